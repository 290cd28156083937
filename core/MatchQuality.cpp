// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MatchQuality.h"

#include "NumericGuards.h"

#include <cmath>

// Read on each call of ComputeBoundPenalty, so a change takes effect at the next penalty computed.
float g_BoundPenaltyFactor = 20.0f;

namespace {

// Mean absolute difference over [from, to), 0 for an empty window.
float WindowMean(const float* measured, const float* computed, int from, int to, float norm)
{
    // A window whose end is not past its start adds nothing and never divides by zero; this
    // includes a reversed window.
    if (to - from < 1)
        return 0.0f;
    float sum = 0.0f;
    for (int i = from; i < to; ++i)
        sum += std::fabs(measured[i] - computed[i]);
    // The mean per sample is then divided by the level: ten samples that sum to 5, with norm 2.5,
    // give 0.2.
    return sum / static_cast<float>(to - from) / norm;
}

} // namespace

float ComputeMatchQuality(const CMatchWindows& windows, const float* measured,
                          const float* computed)
{
    // A missing curve or an empty record scores 0, the same as a perfect match.
    if (measured == nullptr || computed == nullptr || windows.stepCount < 1)
        return 0.0f;
    // The windows are detected inside the curves; one set from outside times
    // is held to them so that no index reads past either curve.
    const auto at = [&](int k) {
        return ClampIndex(windows.w[static_cast<std::size_t>(k)], windows.stepCount);
    };
    const int w0 = at(0);
    const int w1 = at(1);
    const int w2 = at(2);
    const int w4 = at(4);
    const int w5 = at(5);

    // The level is the mean of the measured values at w0 and w1. Opposite values such as 1000 and
    // -1000 give 0, and the floor of 0.001 keeps the windows from dividing by zero.
    float norm = std::fabs((measured[w0] + measured[w1]) / 2.0f);
    if (static_cast<double>(norm) < 0.001)
        norm = 0.001f;
    const float q1 = WindowMean(measured, computed, w0, w2, norm);
    const float q2 = WindowMean(measured, computed, w2, w4, norm);
    const float q3 = WindowMean(measured, computed, w4, w5, norm);
    return 2.0f * q1 + 4.0f * q2 + 1.0f * q3;
}

float BoundExcess(float x, float upper, float lower)
{
    const float mid = (upper + lower) / 2.0f;
    // With bounds 0 and 10 the middle is 5, so x = 12 gives (12 - 10) / 5 = 0.4.
    const float den = static_cast<double>(std::fabs(mid)) < 0.01 ? 0.01f : mid;
    if (x > upper)
        return (x - upper) / den;
    if (x < lower)
        return (lower - x) / den;
    return 0.0f;
}

float ComputeBoundPenalty(const CMatchWindows& windows, const SegmentRecord* segments,
                          ToeRecord toe)
{
    float total = 0.0f;
    // Segment bounds and toe bounds are checked apart. A set whose pointers are null is skipped,
    // and the other set still counts.
    if (segments != nullptr && windows.upper != nullptr && windows.lower != nullptr) {
        for (int i = 0; i < windows.segmentCount; ++i) {
            for (int field : {kSegJ, kSegQ, kSegR})
                total += BoundExcess(segments[i][field], windows.upper[i][field],
                                     windows.lower[i][field]);
        }
    }
    if (windows.toeUpper != nullptr && windows.toeLower != nullptr) {
        for (int field : {kToeJ, kToeQ, kToeR})
            total +=
                BoundExcess(toe[field], (*windows.toeUpper)[field], (*windows.toeLower)[field]);
    }
    return total * g_BoundPenaltyFactor;
}
