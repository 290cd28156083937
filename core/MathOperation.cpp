// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MathOperation.h"

#include "AppSettings.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "TextScan.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <utility>


bool MathOperation::IsEqual(float a, float b, float eps)
{
    // A NaN on either side makes the difference NaN, so IsEqual is false. The ordered comparisons
    // are then false as well, since a > b and a < b are false with a NaN.
    return eps >= std::abs(a - b);
}

bool MathOperation::IsGreater(float a, float b, float eps)
{
    // Only a difference beyond eps counts: IsGreater(1.05, 1.0, 0.1) is false, since the two count
    // as equal.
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

int MathOperation::SplitString(const std::string& text, char separator, std::vector<std::string>& parts)
{
    parts.clear();
    std::size_t start = 0;
    // Each search starts just past the previous separator, so two separators in a row yield an
    // empty piece.
    for (std::size_t pos = text.find(separator); pos != std::string::npos; pos = text.find(separator, start)) {
        parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    // The piece after the last separator is always added: "a,,b," gives "a", "", "b", "" (4), and
    // an empty text gives one empty piece.
    parts.push_back(text.substr(start));
    return static_cast<int>(std::min<std::size_t>(parts.size(), INT_MAX));
}

bool MathOperation::StartsWith(const std::string& text, const std::string& prefix)
{
    // An empty prefix or an empty text gives false, even though every text begins with the empty
    // string; EndsWith keeps the same rule.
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
    // The buffer doubles until to_chars fits; fixed format with a large precision can need more
    // than the first size.
    for (;;) {
        const auto [end, ec] = std::to_chars(out.data(), out.data() + out.size(), value, format, precision);
        if (ec == std::errc()) {
            out.resize(static_cast<std::size_t>(end - out.data()));
            break;
        }
        out.resize(out.size() * 2);
    }
    // Upper case is applied to the whole text after formatting, so the exponent letter and "inf"
    // or "nan" all come out in capitals.
    if (style == 'E' || style == 'G')
        std::transform(out.begin(), out.end(), out.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return out;
}

void MathOperation::WriteLog(const std::string& /*message*/, const std::string& /*logFileName*/)
{
}
