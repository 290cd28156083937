// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MathOperation.h"

#include "AppSettings.h"
#include "MessageSink.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iconv.h>
#include <limits>
#include <utility>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of the well-formed UTF-8 sequence starting at i, 0 when there is none
// (stray continuation byte, overlong form, surrogate, cut-off sequence).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0)
            lo = 0xA0;
        else if (lead == 0xED)
            hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0)
            lo = 0x90;
        else if (lead == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (len > s.size() - i)
        return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi)
        return 0;
    for (std::size_t k = 2; k < len; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return len;
}

// Well-formed UTF-8: every malformed byte becomes U+FFFD.
std::string sanitizeUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t len = utf8SequenceLength(s, i);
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

// Length in UTF-16 code units: characters beyond the basic plane count twice.
std::size_t utf16Length(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            n += b >= 0xF0 ? 2 : 1;
    }
    return n;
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
        const std::size_t len = utf8SequenceLength(text, i);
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

// The C library's %d conversion: blanks, an optional sign, at least one digit.
// Values beyond int are clamped.
bool scanInt(std::string_view s, std::size_t& pos, int& value)
{
    std::size_t p = pos;
    while (p < s.size() && isCSpace(s[p]))
        ++p;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    const std::size_t digits = p;
    long long v = 0;
    while (p < s.size() && isAsciiDigit(s[p])) {
        if (v <= static_cast<long long>(INT_MAX) + 1)
            v = v * 10 + (s[p] - '0');
        ++p;
    }
    if (p == digits)
        return false;
    if (negative)
        v = -v;
    value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    pos = p;
    return true;
}

// The leading integer of the text as atoi reads it; 0 when there is none.
int leadingInt(std::string_view s)
{
    std::size_t pos = 0;
    int value = 0;
    return scanInt(s, pos, value) ? value : 0;
}

// Reads "<int><sep1><int><sep2><int>" as scanf does: stops at the first
// mismatch, and the numbers not read keep their values.
void scanThree(std::string_view s, std::string_view sep1, std::string_view sep2, int& a, int& b, int& c)
{
    std::size_t pos = 0;
    if (!scanInt(s, pos, a) || s.substr(pos, sep1.size()) != sep1)
        return;
    pos += sep1.size();
    if (!scanInt(s, pos, b) || s.substr(pos, sep2.size()) != sep2)
        return;
    pos += sep2.size();
    scanInt(s, pos, c);
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Every form a record's date comes in, in either interface language: the
// numbers are read in turn and whatever lies between them separates them
// ("2025Y4M18D", "2025年4月18日", "2025-04-18", "2025.4.18", "2025/4/18",
// a time of day after the date). A last number above 31 is the year of a
// month/day/year text (day.month.year when the first number cannot be a
// month). A text of fewer than three numbers names no day.
bool readDate(std::string_view text, int& year, int& month, int& day)
{
    std::array<int, 3> numbers{};
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size() && count < numbers.size()) {
        if (!isAsciiDigit(text[pos])) {
            ++pos;
            continue;
        }
        long long value = 0;
        while (pos < text.size() && isAsciiDigit(text[pos])) {
            if (value < 100000)
                value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        numbers[count++] = static_cast<int>(value);
    }
    if (count < 3)
        return false;
    int y = numbers[0];
    int m = numbers[1];
    int d = numbers[2];
    if (numbers[2] > 31 && numbers[0] <= 31) {
        y = numbers[2];
        const bool dayFirst = numbers[0] > 12 && numbers[1] <= 12;
        m = dayFirst ? numbers[1] : numbers[0];
        d = dayFirst ? numbers[0] : numbers[1];
    }
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return false;
    year = y;
    month = m;
    day = d;
    return true;
}

void today(int& year, int& month, int& day)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
}

struct RomanDigit {
    int value;
    const char* symbol;
};

constexpr std::array<RomanDigit, 13> kRomanDigits{{
    {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
    {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"},
}};

} // namespace

bool MathOperation::IsEqual(float a, float b, float eps)
{
    return eps >= std::abs(a - b);
}

bool MathOperation::IsGreater(float a, float b, float eps)
{
    return !IsEqual(a, b, eps) && a > b;
}

bool MathOperation::IsGreaterOrEqual(float a, float b, float eps)
{
    return IsEqual(a, b, eps) || a > b;
}

bool MathOperation::IsLess(float a, float b, float eps)
{
    return !IsEqual(a, b, eps) && a < b;
}

bool MathOperation::IsLessOrEqual(float a, float b, float eps)
{
    return IsEqual(a, b, eps) || a < b;
}

void MathOperation::Swap(std::int32_t& a, std::int32_t& b)
{
    std::swap(a, b);
}

float MathOperation::DegToRad(float degrees)
{
    // pi as the nearest float, which the stored angles were computed with
    constexpr float kPi = 3.1415927410125732f;
    return degrees * kPi / 180.0f;
}

int MathOperation::AnsiCodePage()
{
    return 936;
}

int MathOperation::WideToInt(const std::string& text, int& value)
{
    // Digits, signs and blanks are the same bytes in UTF-8 and in the ANSI
    // code pages, so the text is read as it is.
    value = leadingInt(text);
    return 1;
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
    return static_cast<int>(std::min<std::size_t>(utf16Length(text), INT_MAX));
}

int MathOperation::SplitString(const std::string& text, char separator, std::vector<std::string>& parts)
{
    parts.clear();
    std::size_t start = 0;
    for (std::size_t pos = text.find(separator); pos != std::string::npos; pos = text.find(separator, start)) {
        parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    parts.push_back(text.substr(start));
    return static_cast<int>(std::min<std::size_t>(parts.size(), INT_MAX));
}

bool MathOperation::StartsWith(const std::string& text, const std::string& prefix)
{
    if (text.empty() || prefix.empty() || prefix.size() > text.size())
        return false;
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool MathOperation::EndsWith(const std::string& text, const std::string& suffix)
{
    if (text.empty() || suffix.empty() || suffix.size() > text.size())
        return false;
    return text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int MathOperation::CheckInputRange(const std::string& text, float& value)
{
    if (utf16Length(text) < 120) {
        value = CStringToFloat(text);
        return 1;
    }
    if (g_UiLanguage == 1)
        ShowMessage("You've entered data serious beyond range! Program will record last effective data！", "ERROR",
                    MsgBox::MB_OK);
    else
        ShowMessage("您所输入的数据严重超出范围！程序将记录上次有效的数据", "错误", MsgBox::MB_OK);
    return -1;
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

bool MathOperation::ToRoman(int n, std::string& text)
{
    if (n < 0 || n > 1000)
        return false;
    text = ToRomanText(n);
    return true;
}

std::string MathOperation::ToRomanText(int n)
{
    std::string out;
    for (const RomanDigit& digit : kRomanDigits) {
        while (n >= digit.value) {
            out += digit.symbol;
            n -= digit.value;
        }
    }
    return out;
}

std::string MathOperation::FormatNumber(double value, char style, int precision)
{
    std::chars_format format = std::chars_format::fixed;
    switch (style) {
    case 'e':
    case 'E':
        format = std::chars_format::scientific;
        break;
    case 'g':
    case 'G':
        format = std::chars_format::general;
        break;
    default:
        break;
    }
    // As in printf, a negative precision counts as none given.
    if (precision < 0)
        precision = 6;
    // Room for the 309 integer digits of the largest double plus sign, point
    // and exponent; to_chars reports when it is still too small.
    std::string out(static_cast<std::size_t>(precision) + 330, '\0');
    for (;;) {
        const auto [end, ec] = std::to_chars(out.data(), out.data() + out.size(), value, format, precision);
        if (ec == std::errc()) {
            out.resize(static_cast<std::size_t>(end - out.data()));
            break;
        }
        out.resize(out.size() * 2);
    }
    if (style == 'E' || style == 'G')
        std::transform(out.begin(), out.end(), out.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return out;
}

bool MathOperation::ReadDate(const std::string& text, int& year, int& month, int& day)
{
    return readDate(text, year, month, day);
}

bool MathOperation::ParseDateParts(const std::string& text, int& year, int& month, int& day)
{
    if (readDate(text, year, month, day))
        return true;
    today(year, month, day);
    return false;
}

std::time_t MathOperation::ParseDate(const std::string& text, std::time_t timeOfDay)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // A text that names no date leaves the stamp the record has.
    if (!readDate(text, year, month, day))
        return timeOfDay;
    std::tm clock{};
    if (localtime_r(&timeOfDay, &clock) == nullptr)
        clock = std::tm{};
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = clock.tm_hour >= 0 && clock.tm_hour <= 24 ? clock.tm_hour : 0;
    tm.tm_min = clock.tm_min >= 0 && clock.tm_min <= 60 ? clock.tm_min : 0;
    tm.tm_sec = clock.tm_sec >= 0 && clock.tm_sec <= 60 ? clock.tm_sec : 0;
    tm.tm_isdst = -1;
    const std::time_t result = std::mktime(&tm);
    return result == static_cast<std::time_t>(-1) ? timeOfDay : result;
}

std::string MathOperation::ReformatDate(const std::string& text, int style)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!readDate(text, year, month, day)) {
        // A record without a date shows "/" where its date goes; a text that
        // names no date is shown as the record holds it, never as today.
        const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return isCSpace(c); });
        return blank ? "/" : text;
    }
    // Month and day with two digits, as every printed date: "2025-04-18".
    char written[64];
    switch (style) {
    case 0:
    case 1:
    case 255:
        std::snprintf(written, sizeof written, "%04d-%02d-%02d", year, month, day);
        break;
    case 2:
    case 3:
        if (g_UiLanguage == 1)
            std::snprintf(written, sizeof written, "%04d/%02d/%02d", year, month, day);
        else
            std::snprintf(written, sizeof written, "%d年%d月%d日", year, month, day);
        break;
    default:
        std::snprintf(written, sizeof written, "%04d%02d%02d", year, month, day);
        break;
    }
    return written;
}

std::time_t MathOperation::SystemTimeToTime(const SystemTime& time)
{
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    tm.tm_wday = time.dayOfWeek;
    tm.tm_isdst = 0;
    return std::mktime(&tm);
}

bool MathOperation::ParseTime(const std::string& text, int& hours, int& minutes, int& seconds)
{
    scanThree(text, ":", ":", hours, minutes, seconds);
    return true;
}

std::string MathOperation::ReformatTime(const std::string& text)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &hours, &minutes, &seconds, &rest) != 3 || hours < 0 || hours > 23
        || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return text;
    char written[48];
    std::snprintf(written, sizeof written, "%02d:%02d:%02d", hours, minutes, seconds);
    return written;
}

std::string MathOperation::LocalTimeText(std::time_t t)
{
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return "00:00:00";
    char written[48];
    std::snprintf(written, sizeof written, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return written;
}

void MathOperation::WriteLog(const std::string& /*message*/, const std::string& /*logFileName*/)
{
}
