// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TypedNumber.h"

#include "AppSettings.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace TypedNumber {

namespace {

// Reads numbers typed into a box or held in a file's text field, and accepts only a trimmed text
// that is wholly one decimal number written with a point. IsDecimal checks the form first.
// ReadDouble then converts with from_chars and turns an out-of-range result into 0 or infinity.
// Read narrows that to float, and ReadInteger runs its own digit loop. NotANumber words a refusal
// in the interface language, and the Field readers keep only the first refusal in the caller's
// fault string.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text)
{
    // Only spaces and tabs are trimmed; a newline around the number makes the text no number.
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits from i on; returns how many.
std::size_t SkipDigits(std::string_view s, std::size_t& i)
{
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    return i - start;
}

// [sign] digits [. digits] [e [sign] digits], with a digit before or after
// the point: the whole of s.
bool IsDecimal(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = SkipDigits(s, i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        digits += SkipDigits(s, i);
    }
    // A digit must stand on one side of the point: ".5" and "5." pass, while "." and "-" fail.
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        // An exponent needs a digit after its optional sign, so "1e" and "1e+" fail.
        if (SkipDigits(s, i) == 0)
            return false;
    }
    // Anything left over, such as "2.5mm" or "9,81", makes the text no number.
    return i == s.size();
}

} // namespace

std::optional<double> ReadDouble(std::string_view text)
{
    const std::string_view s = Trimmed(text);
    if (!IsDecimal(s))
        return std::nullopt;
    const bool negative = s.front() == '-';
    // from_chars reads no leading '+', and reads with a point whatever the
    // locale.
    const std::string_view digits = s.front() == '+' || s.front() == '-' ? s.substr(1) : s;
    double d = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (end != digits.data() + digits.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large for a double, or too small to tell from 0: its exponent
        // tells which.
        const std::size_t e = digits.find_first_of("eE");
        // IsDecimal ensured a sign or digit after any e. So "1e-400" becomes 0, while "1e400", or
        // a long digit string with no exponent, becomes infinity; the sign is put back below.
        const bool tiny = e != std::string_view::npos && digits.substr(e + 1).front() == '-';
        d = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return negative ? -d : d;
}

std::optional<float> Read(std::string_view text)
{
    const std::optional<double> d = ReadDouble(text);
    if (!d)
        return std::nullopt;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // A double beyond FLT_MAX becomes an infinity of its sign here, not through the narrowing
    // cast.
    if (std::fabs(*d) > static_cast<double>(FLT_MAX))
        return *d < 0.0 ? -kInfinity : kInfinity;
    return static_cast<float>(*d);
}

std::optional<int> ReadInteger(std::string_view text)
{
    const std::string_view s = Trimmed(text);
    std::size_t i = 0;
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        ++i;
    const std::size_t first = i;
    if (SkipDigits(s, i) == 0 || i != s.size())
        return std::nullopt;
    long long value = 0;
    constexpr long long kLargest = std::numeric_limits<int>::max();
    // The loop stops once the value passes INT_MAX, so long long never overflows: "2147483648"
    // gives INT_MAX, "-2147483648" gives INT_MIN, and leading zeros add nothing.
    for (std::size_t k = first; k < s.size() && value <= kLargest; ++k)
        value = value * 10 + (s[k] - '0');
    if (value > kLargest)
        return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return static_cast<int>(negative ? -value : value);
}

std::string NotANumber(std::string_view field, std::string_view text, bool whole)
{
    const std::string name(field);
    // Language 1 gets the English texts and any other value the Chinese ones; the text is quoted
    // as given, untrimmed.
    if (g_UiLanguage == 1) {
        if (Trimmed(text).empty())
            return name + " is empty where the file states a number";
        return name + " \"" + std::string(text) + "\" is no " + (whole ? "whole number" : "number written with a point");
    }
    if (Trimmed(text).empty())
        return name + " 为空，此处应为数值";
    return name + "“" + std::string(text) + "”" + (whole ? "不是整数" : "不是以小数点书写的数值");
}

std::optional<float> ReadField(std::string_view field, std::string_view text, std::string& fault)
{
    const std::optional<float> value = Read(text);
    // An earlier fault is kept, so the first bad field of a file is the one reported.
    if (!value && fault.empty())
        fault = NotANumber(field, text);
    return value;
}

std::optional<int> ReadIntegerField(std::string_view field, std::string_view text, std::string& fault)
{
    const std::optional<int> value = ReadInteger(text);
    if (!value && fault.empty())
        fault = NotANumber(field, text, true);
    return value;
}

} // namespace TypedNumber
