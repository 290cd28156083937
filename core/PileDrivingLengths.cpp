// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileDrivingLengths.h"

#include "AppSettings.h"
#include "PileParamCheck.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Lengths are typed and shown to four decimals.
constexpr float kShownLength = 0.0001f;

// PileParamCheck::Number prints a near-whole value as a whole number before the unit is added.
std::string Metres(float value)
{
    return PileParamCheck::Number(value) + " m";
}

} // namespace

// The ten-thousandth of slack takes in a typed value within display rounding of an end: with low
// 2.0, the value 1.99995 holds.
bool DrivingLengthSpan::Holds(float value) const
{
    // Written so that a NaN holds nowhere.
    return range.Holds(value) && value >= low - kShownLength && value <= high + kShownLength;
}

// Each length's span comes from the other two, so that at least one step fits. With last 10 and
// increment 0.5, initial may be at most 9.5, and increment at most last minus initial.
DrivingLengthSpan GetDrivingLengthSpan(DrivingLength which, const PileDrivingLengths& l, float pileLength)
{
    const PileParamRange embedded = PileParamCheck::Range(PileParam::EmbeddedLength);
    const PileParamRange step = PileParamCheck::Range(PileParam::DrivingStep);
    // A pile length outside its own range counts as not given, and only the embedded maximum then
    // bounds the last length.
    const bool pileGiven = PileParamCheck::Range(PileParam::PileLength).Holds(pileLength);
    switch (which) {
    case DrivingLength::Initial:
        // High may fall below low when the other two leave no room; this is returned as it is, and
        // DrivingLengthsFault tests for it.
        return {embedded.low, std::min(l.last - l.increment, embedded.high), false, embedded};
    case DrivingLength::Increment:
        return {step.low, std::min(l.last - l.initial, step.high), false, step};
    case DrivingLength::Last:
        break;
    }
    const float deepest = pileGiven ? std::min(pileLength, embedded.high) : embedded.high;
    return {std::max(l.initial + l.increment, embedded.low), deepest, pileGiven, embedded};
}

std::string DrivingLengthsFault(const PileDrivingLengths& l, float pileLength)
{
    const bool english = g_UiLanguage == 1;
    struct Named {
        DrivingLength which;
        float value;
        const char* english;
        const char* chinese;
    };
    // This order decides which fault is reported when several lengths are out of their spans.
    const std::array<Named, 3> lengths{{
        {DrivingLength::Initial, l.initial, "initial", "初始"},
        {DrivingLength::Last, l.last, "last", "最终"},
        {DrivingLength::Increment, l.increment, "increment", "增量"},
    }};
    for (const Named& n : lengths) {
        const DrivingLengthSpan span = GetDrivingLengthSpan(n.which, l, pileLength);
        if (span.Holds(n.value))
            continue;
        const std::string all = english ? "the lengths (initial " + Metres(l.initial) + ", last " + Metres(l.last)
                                              + ", increment " + Metres(l.increment) + ")"
                                        : "入土桩长（初始 " + Metres(l.initial) + "，最终 " + Metres(l.last) + "，增量 "
                                              + Metres(l.increment) + "）";
        const std::string pile = span.byPile ? (english ? ", the pile's length" : "，即桩长") : "";
        // Example: with pile 8, initial 7.8 and increment 0.5, low is 8.3 and high is 8, so the
        // message quotes 8 m.
        if (n.which == DrivingLength::Last && !(span.high >= span.low - kShownLength)) {
            // The steps reach past the pile.
            return english ? all + ": the last takes at most " + Metres(span.high) + pile
                           : all + "：最终取值不超过 " + Metres(span.high) + pile;
        }
        // For initial or increment, an empty span means last minus increment lies below the
        // embedded minimum, or last minus initial lies below the step minimum.
        if (!(span.high >= span.low - kShownLength)) {
            // No value of this one fits the other two.
            const std::string least = Metres(l.initial + l.increment);
            // Clamping at zero keeps a last length below the initial one from quoting a negative
            // increment.
            const std::string most = Metres(std::max(l.last - l.initial, 0.0f));
            return english ? all + ": the last lies less than an increment beyond the initial one (it takes " + least
                                 + " or more, the increment at most " + most + "), so no group would hold a blow"
                           : all + "：最终入土桩长与初始入土桩长之差小于一个增量（最终须不小于 " + least
                                 + "，或增量不超过 " + most + "），没有一组含有锤击";
        }
        const std::string low = Metres(std::max(span.low, 0.0f));
        const std::string high = Metres(span.high);
        return english ? all + ": the " + n.english + " takes " + low + " to " + high + pile
                       : all + "：" + n.chinese + "取值为 " + low + " 至 " + high + pile;
    }
    // The result is empty only when every one of the three lengths holds in its span.
    return {};
}
