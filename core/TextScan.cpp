// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TextScan.h"

#include <algorithm>
#include <climits>

namespace TextScan {

// Scans UTF-8 text without allocating. It offers digit and blank tests that match the C library's,
// a count of UTF-16 code units, a check of one UTF-8 sequence, and an int reader after %d. ScanInt
// moves the caller's position only when it reads a number.
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t Utf16Length(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        // Each byte that is not a continuation byte starts a character, and leads from 0xF0 start
        // one that UTF-16 stores as a pair: "a", "€" and U+1F600 count 1 + 1 + 2 = 4.
        if ((b & 0xC0) != 0x80)
            n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

std::size_t Utf8SequenceLength(std::string_view s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t len = 0;
    // lo and hi bound only the second byte. Narrowing them rejects overlong forms (after E0 and
    // F0), surrogates (after ED) and code points past U+10FFFF (after F4).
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
    // Written as a subtraction so it cannot overflow, given i inside s.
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

bool ScanInt(std::string_view s, std::size_t& pos, int& value)
{
    std::size_t p = pos;
    while (p < s.size() && IsCSpace(s[p]))
        ++p;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    const std::size_t digits = p;
    long long v = 0;
    while (p < s.size() && IsAsciiDigit(s[p])) {
        // Digits past INT_MAX + 1 are still consumed but no longer added, so v stays well inside
        // long long and the clamp gives INT_MAX or INT_MIN; "-2147483648" reaches exactly INT_MAX
        // + 1 and negates to INT_MIN.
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

} // namespace TextScan
