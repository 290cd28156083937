// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Conversions to int that stay defined for any value. Sample indices come
// from times, lengths and intervals that data files and the engineer supply,
// and casting NaN, an infinity or a value beyond int to int is undefined
// behaviour. Two policies, chosen per caller: an index is either held within
// a bound (a time far beyond any record then reads like one just beyond it),
// or an unrepresentable value gives a fallback the caller treats as "no such
// sample".

// Indices far beyond any curve all publish or read the same (nothing, or a
// clamp at an end); holding them within this bound keeps the conversion and
// the sums after it defined.
constexpr int kIndexBound = 1000000000;

// trunc(x) held within -kIndexBound..kIndexBound; NaN gives 0.
inline int TruncToIndex(float x)
{
    if (std::isnan(x))
        return 0;
    const float bound = static_cast<float>(kIndexBound);
    return static_cast<int>(std::clamp(x, -bound, bound));
}

// a + b held within -kIndexBound..kIndexBound.
inline int AddClamped(int a, int b)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b);
    return static_cast<int>(std::clamp<std::int64_t>(sum, -kIndexBound, kIndexBound));
}

// Whether trunc(x) is an int: false for NaN, the infinities and values at or
// beyond 2^31 in size (apart from -2^31 itself, whose truncation fits).
inline bool TruncFitsInt(double x)
{
    return x > -2147483649.0 && x < 2147483648.0;
}

inline bool TruncFitsInt(float x)
{
    return TruncFitsInt(static_cast<double>(x));
}

// trunc(x) when it fits an int, fallback otherwise.
inline int TruncOr(double x, int fallback)
{
    return TruncFitsInt(x) ? static_cast<int>(x) : fallback;
}

// The same for a float quotient; widening to double is exact, so the result
// is what the float itself truncates to.
inline int TruncOr(float x, int fallback)
{
    return TruncOr(static_cast<double>(x), fallback);
}

// i held to the samples 0..count - 1 of a curve; 0 for an empty curve.
inline int ClampIndex(int i, int count)
{
    return std::clamp(i, 0, std::max(count - 1, 0));
}

// An interval in whole microseconds, the nearest one: every format that
// keeps whole microseconds rounds, as a truncation of 18.99 us to 18 left
// a copy's time base 5 % short. 0 for a NaN or an interval below half a
// microsecond; held at the end of the 32-bit range.
inline std::int32_t NearestWholeUs(double us)
{
    if (!(us >= 0.5))
        return 0;
    if (us >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::lround(us));
}

// Whether keeping an interval of us microseconds as the nearest whole one
// moves the record's time base by more than 0.05 %, what the writers and
// the readers then name ("97.66 µs read as 98 µs", 0.35 %); 49.9975 µs kept
// as 50 (0.005 %) moves a peak at 10 ms by half a µs, and goes unnamed.
inline bool WholeUsMovesInterval(double us)
{
    return std::fabs(static_cast<double>(NearestWholeUs(us)) - us) > 0.0005 * us;
}

// An interval to the nearest whole microsecond in a 16-bit field, held at
// the ends of its range, 0 for a NaN: as TruncToI16, no value turns into
// another by wrapping, and one no reader takes (a negative one) is written
// as it was given, for the reader to refuse by its value.
inline std::int16_t NearestWholeUsI16(double us)
{
    if (std::isnan(us))
        return 0;
    const double r = std::round(us);
    if (r <= static_cast<double>(std::numeric_limits<std::int16_t>::min()))
        return std::numeric_limits<std::int16_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<std::int16_t>::max()))
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(r);
}

// trunc(v) as a 16-bit field: the ends of the range where it does not fit,
// 0 for a NaN, so that no value turns into another by wrapping.
inline std::int16_t TruncToI16(float v)
{
    if (std::isnan(v))
        return 0;
    const float t = std::trunc(v);
    if (t <= static_cast<float>(std::numeric_limits<std::int16_t>::min()))
        return std::numeric_limits<std::int16_t>::min();
    if (t >= static_cast<float>(std::numeric_limits<std::int16_t>::max()))
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(t);
}
