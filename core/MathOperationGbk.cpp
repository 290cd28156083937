// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MathOperation.h"

#include "TextScan.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <limits>

using TextScan::Utf16Length;
using TextScan::Utf8SequenceLength;

// The program's UTF-8 text against the GBK code page of the data files.

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Well-formed UTF-8: every malformed byte becomes U+FFFD.
std::string sanitizeUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t len = Utf8SequenceLength(s, i);
        if (len == 0) {
            out += kReplacement;
            ++i;
        } else {
            out.append(s.substr(i, len));
            i += len;
        }
    }
    return out;
}

// The texts of the data files are GBK, as the instruments write them,
// whatever language the interface speaks. GB18030 reads every GBK text the
// same and can write every character, so a text typed in any script keeps
// its bytes through a save and a read.
constexpr const char* kFileCharset = "GB18030";

// A byte that starts no character of the files' code page (a lone lead
// byte, 0x80, 0xFF, a lead cut off by the end of its field) is kept as the
// private-use character U+F780 + (byte - 0x80), and written back as that
// byte: a record from another writer keeps its bytes through a round trip.
constexpr char32_t kEscapeBase = 0xF700;

bool isEscapedByte(std::string_view s, std::size_t i, std::size_t len, unsigned char& byte)
{
    // U+F780..U+F7FF is EF 9E 80..EF 9F BF in UTF-8.
    if (len != 3 || static_cast<unsigned char>(s[i]) != 0xEF)
        return false;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    const char32_t cp = (char32_t{0xF} << 12) | (char32_t{b1 & 0x3Fu} << 6) | char32_t{b2 & 0x3Fu};
    if (cp < kEscapeBase + 0x80 || cp > kEscapeBase + 0xFF)
        return false;
    byte = static_cast<unsigned char>(cp - kEscapeBase);
    return true;
}

void appendEscapedByte(std::string& out, unsigned char byte)
{
    const char32_t cp = kEscapeBase + byte;
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
    }
    ~IconvHandle()
    {
        if (valid())
            iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

constexpr std::size_t kIconvError = static_cast<std::size_t>(-1);

// The files' form of the text, at most maxBytes long and cut only between
// characters. Malformed UTF-8 becomes '?'.
std::string encodeAnsi(std::string_view text, std::size_t maxBytes)
{
    std::string out;
    IconvHandle cd(kFileCharset, "UTF-8");
    std::size_t i = 0;
    while (i < text.size()) {
        std::array<char, 16> piece{};
        std::size_t pieceLen = 1;
        piece[0] = '?';
        const std::size_t len = Utf8SequenceLength(text, i);
        unsigned char raw = 0;
        if (len == 1) {
            // ASCII is the same in the code page.
            piece[0] = text[i];
        } else if (isEscapedByte(text, i, len, raw)) {
            piece[0] = static_cast<char>(raw);
        } else if (len > 1 && cd.valid()) {
            std::string in(text.substr(i, len));
            char* inPtr = in.data();
            std::size_t inLeft = in.size();
            char* outPtr = piece.data();
            std::size_t outLeft = piece.size();
            if (iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) != kIconvError && inLeft == 0) {
                pieceLen = piece.size() - outLeft;
            } else {
                piece[0] = '?';
                pieceLen = 1;
                iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            }
        }
        if (pieceLen > maxBytes - out.size())
            break;
        out.append(piece.data(), pieceLen);
        i += len == 0 ? 1 : len;
    }
    return out;
}

std::string decodeAnsi(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    std::string out;
    IconvHandle cd("UTF-8", kFileCharset);
    if (!cd.valid()) {
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80)
                out += c;
            else
                appendEscapedByte(out, static_cast<unsigned char>(c));
        }
        return out;
    }
    std::string in(bytes);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    std::array<char, 256> buffer{};
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t r = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (r == kIconvError && errno != E2BIG) {
            // A byte that starts no character of the code page, or a
            // double-byte character cut off at the end: kept as it is.
            appendEscapedByte(out, static_cast<unsigned char>(*inPtr));
            ++inPtr;
            --inLeft;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace

int MathOperation::AnsiCodePage()
{
    return 936;
}

std::string MathOperation::WideToAnsi(const std::string& text)
{
    return encodeAnsi(text, std::numeric_limits<std::size_t>::max());
}

std::string MathOperation::WideToUtf8(const std::string& text)
{
    return sanitizeUtf8(text);
}

int MathOperation::WideToAnsiBuffer(const std::string& text, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const std::string ansi = encodeAnsi(text, std::min<std::size_t>(size - 1, INT_MAX));
    std::copy(ansi.begin(), ansi.end(), buffer);
    buffer[ansi.size()] = '\0';
    return static_cast<int>(ansi.size());
}

std::string MathOperation::AnsiToWide(std::string_view bytes)
{
    return decodeAnsi(bytes);
}

int MathOperation::Utf8ToWide(const char* utf8, std::string& text)
{
    if (utf8 == nullptr)
        return 0;
    text = sanitizeUtf8(utf8);
    return static_cast<int>(std::min<std::size_t>(Utf16Length(text), INT_MAX));
}

bool MathOperation::ReadFileText(std::span<const std::uint8_t> data, std::size_t& offset, std::string& text)
{
    if (offset > data.size() || data.size() - offset < 4)
        return false;
    const std::uint32_t count = static_cast<std::uint32_t>(data[offset]) |
                                static_cast<std::uint32_t>(data[offset + 1]) << 8 |
                                static_cast<std::uint32_t>(data[offset + 2]) << 16 |
                                static_cast<std::uint32_t>(data[offset + 3]) << 24;
    if (count > data.size() - offset - 4)
        return false;
    const auto* bytes = reinterpret_cast<const char*>(data.data() + offset + 4);
    text = decodeAnsi(std::string_view(bytes, count));
    offset += 4 + static_cast<std::size_t>(count);
    return true;
}
