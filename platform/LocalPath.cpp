// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "LocalPath.h"

#include "MathOperation.h"
#include "PathText.h"

#include <cstddef>
#include <cstdint>

#include <sys/stat.h>

namespace localpath {

namespace {

// Escaped bytes live at U+F780..U+F7FF; a name holding such a character in
// UTF-8 has its three bytes escaped, so that every name comes back whole.
constexpr char32_t kEscapeBase = 0xF700;

bool IsEscape(char32_t cp)
{
    return cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF;
}

// The code point of the well-formed UTF-8 sequence at i and its length;
// length 0 when the bytes there start none.
std::size_t DecodeAt(const std::string& s, std::size_t i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1Fu;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0Fu;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() - i < len)
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

void AppendCodePoint(QString& out, char32_t cp)
{
    out.append(QString::fromUcs4(&cp, 1));
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

QString FromBytes(const std::string& bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeAt(bytes, i, cp);
        if (len == 0 || IsEscape(cp)) {
            const std::size_t n = len == 0 ? 1 : len;
            for (std::size_t k = 0; k < n; ++k)
                AppendCodePoint(out, kEscapeBase + static_cast<unsigned char>(bytes[i + k]));
            i += n;
            continue;
        }
        AppendCodePoint(out, cp);
        i += len;
    }
    return out;
}

std::string ToBytes(const QString& path)
{
    std::string out;
    const std::u32string points = path.toStdU32String();
    out.reserve(points.size());
    for (const char32_t cp : points) {
        if (IsEscape(cp)) {
            out += static_cast<char>(cp - kEscapeBase);
            continue;
        }
        const QByteArray utf8 = QString::fromUcs4(&cp, 1).toUtf8();
        out.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    return out;
}

QString DisplayName(const std::string& bytes)
{
    return QString::fromStdString(ShownPathText(bytes));
}

std::string FindByShownName(const QString& path)
{
    const std::string bytes = ToBytes(path);
    if (bytes.empty() || Exists(bytes))
        return bytes;
    const std::size_t slash = bytes.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : bytes.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? bytes : bytes.substr(slash + 1);
    // The name as the Chinese system that wrote it would have spelt it.
    const std::string gbk = folder + MathOperation::WideToAnsi(name);
    return gbk != bytes && Exists(gbk) ? gbk : bytes;
}

} // namespace localpath
