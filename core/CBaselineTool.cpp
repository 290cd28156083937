// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBaselineTool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The straight line v = alpha + beta (i - last) through samples first..last
// of v, by least squares, and its largest distance from them.
struct Line {
    double alpha = 0.0;
    double beta = 0.0;
    double wander = 0.0;
    double length = 0.0;
    // The mean acceleration over the line and its standard error: the
    // surer slope where the velocity wanders with the noise it sums.
    double slope = 0.0;
    double slopeError = 0.0;
};

Line FitLine(const std::vector<double>& v, int first, int last)
{
    const auto at = [&v](int i) { return v[static_cast<std::size_t>(i)]; };
    Line line;
    line.length = static_cast<double>(last - first + 1);
    double st = 0.0;
    double sv = 0.0;
    for (int i = first; i <= last; ++i) {
        st += static_cast<double>(i - last);
        sv += at(i);
    }
    const double tMean = st / line.length;
    const double vMean = sv / line.length;
    double stt = 0.0;
    double stv = 0.0;
    for (int i = first; i <= last; ++i) {
        const double t = static_cast<double>(i - last) - tMean;
        stt += t * t;
        stv += t * (at(i) - vMean);
    }
    line.beta = stt > 0.0 ? stv / stt : 0.0;
    line.alpha = vMean - line.beta * tMean;
    for (int i = first; i <= last; ++i)
        line.wander = std::max(line.wander, std::fabs(at(i) - line.alpha - line.beta * static_cast<double>(i - last)));
    if (first < 1)
        return line;
    line.slope = (at(last) - at(first - 1)) / line.length;
    double spread = 0.0;
    for (int i = first; i <= last; ++i) {
        const double d = at(i) - at(i - 1) - line.slope;
        spread += d * d;
    }
    line.slopeError = std::sqrt(spread / (line.length - 1.0) / line.length);
    return line;
}

} // namespace

int CBaselineTool::FindRiseStart(const float* x, int count) const
{
    if (x == nullptr || count < 2)
        return 0;
    int p = 0;
    for (int i = 1; i < count; ++i) {
        if (x[i] > x[p])
            p = i;
    }
    if (p == 0 || !(x[p] > 0.0f))
        return 0;
    // Walked back from the peak, not forward from the start: noise before
    // the impact never reaches the threshold's run up to the peak, and a
    // rise in one sample starts at the sample before it.
    const double threshold = kRiseShare * static_cast<double>(x[p]);
    int i = p;
    while (i > 0 && static_cast<double>(x[i - 1]) > threshold)
        --i;
    return std::max(i - 1, 0);
}

CBaselineTool::TailDrift CBaselineTool::FindTailDrift(const float* x, int count, int rise, float dtMs,
                                                      bool endsInZeros) const
{
    TailDrift drift;
    if (x == nullptr || count < 2 || rise < 0 || rise >= count - 1 || !(dtMs > 0.0f))
        return drift;
    // Double: a sum over 4096 samples in float loses the small slope an
    // offset leaves.
    std::vector<double> v(static_cast<std::size_t>(count), 0.0);
    for (std::size_t i = 1; i < v.size(); ++i)
        v[i] = v[i - 1] + static_cast<double>(x[i]);
    const auto at = [&v](int i) { return v[static_cast<std::size_t>(i)]; };
    // The impact's velocity peak: where the acceleration's pulse ends after
    // its peak (an offset of the accelerometer stays under the rise's
    // threshold). Its height is the scale of rest; the offset must have
    // begun by then (an accelerometer shifts its zero in the shock).
    int peak = rise + 1;
    for (int i = rise + 1; i < count; ++i) {
        if (x[i] > x[peak])
            peak = i;
    }
    const double pulse = kRiseShare * static_cast<double>(x[peak]);
    while (peak + 1 < count && static_cast<double>(x[peak + 1]) > pulse)
        ++peak;
    const double top = at(peak);
    if (!(top > 0.0))
        return drift;
    const double rest = kRestShare * top;
    const int last = count - 1;
    if (endsInZeros) {
        drift.atRest = std::fabs(at(last)) <= rest;
        return drift;
    }

    // The longest end of the record over which the velocity is a straight
    // line, from kTailMs on, doubled while it holds: the longer the line,
    // the surer its slope.
    const int shortest = std::max(4, static_cast<int>(std::lround(kTailMs / static_cast<double>(dtMs))));
    if (last - shortest + 1 <= peak)
        return drift;
    Line line = FitLine(v, last - shortest + 1, last);
    // Still moving: the velocity bends within the window by more than
    // half the rest share, which leaves the other half to where the offset
    // began.
    if (line.wander > rest / 2.0)
        return drift;
    for (int window = 2 * shortest; last - window + 1 > peak; window *= 2) {
        // Held to the wander of the shorter line (noise grows by the root
        // of the length): a line reaching back into the pile's last motion
        // would bend the slope by what it takes in.
        const Line longer = FitLine(v, last - window + 1, last);
        if (longer.wander > std::min(rest / 2.0, std::max(2.0 * line.wander, rest / 10.0)))
            break;
        line = longer;
    }
    // At rest where the velocity ends, and still over the line: an offset
    // taken in the impact would have summed to more by now, so whatever
    // the accelerometer took is too small to be told from its noise.
    if (std::fabs(line.alpha) <= rest && std::fabs(line.beta) * line.length <= rest) {
        drift.atRest = true;
        return drift;
    }
    if (line.slope == 0.0)
        return drift;
    // The line is 0 at the sample before the offset's first: a steady
    // offset from there sums to it exactly. Anywhere but in the impact it
    // is no accelerometer's offset but the pile's own motion (a slow
    // swing, a pile still decelerating): the end cannot tell them apart.
    // Where the line crosses 0 is only as sure as its slope (three of its
    // standard errors) and the velocity's own wander (a start as many
    // samples off as the offset takes to sum to the rest share moves the
    // velocity by no more than that).
    const double zero = static_cast<double>(last) - line.alpha / line.slope;
    const double slack = 3.0 * std::fabs(line.alpha) * line.slopeError / (line.slope * line.slope);
    const double tolerance =
        std::max({2.0, kShiftToleranceMs / static_cast<double>(dtMs), rest / std::fabs(line.slope), slack});
    if (!(zero >= static_cast<double>(rise) - tolerance && zero <= static_cast<double>(peak) + tolerance))
        return drift;
    drift.atRest = true;
    drift.from = std::clamp(static_cast<int>(std::lround(zero)) + 1, rise + 1, peak + 1);
    // Taken off so that the velocity ends at rest: its end is surer than
    // the line's slope.
    drift.offset = static_cast<float>(line.alpha / static_cast<double>(last - drift.from + 1));
    return drift;
}
