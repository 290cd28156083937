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

CBaselineTool::Impact CBaselineTool::FindImpact(const float* x, int count) const
{
    Impact impact;
    if (x == nullptr || count < kHeldSamples)
        return impact;
    // How far samples i.. stay above 0 together: the smallest of them.
    const auto held = [x](int i) {
        float least = x[i];
        for (int j = 1; j < kHeldSamples; ++j)
            least = std::min(least, x[i + j]);
        return least;
    };
    int strongest = 0;
    for (int i = 1; i + kHeldSamples <= count; ++i) {
        if (held(i) > held(strongest))
            strongest = i;
    }
    const float largest = held(strongest);
    if (!(largest > 0.0f) || !std::isfinite(largest))
        return impact;
    // The pulse that holds the largest excursion, and its peak: every
    // sample of it stands above kRiseShare of that excursion, so a glitch
    // away from it is no part of it.
    const double floor = kRiseShare * static_cast<double>(largest);
    int lobeFirst = strongest;
    while (lobeFirst > 0 && static_cast<double>(x[lobeFirst - 1]) > floor)
        --lobeFirst;
    int peak = lobeFirst;
    for (int i = lobeFirst; i < count && static_cast<double>(x[i]) > floor; ++i) {
        if (x[i] > x[peak])
            peak = i;
    }
    const double threshold = kRiseShare * static_cast<double>(x[peak]);
    impact.found = true;
    impact.peak = peak;
    impact.end = peak;
    while (impact.end + 1 < count && static_cast<double>(x[impact.end + 1]) > threshold)
        ++impact.end;
    // The blow begins with its first excursion held above the threshold,
    // which may come before the largest (a helmet's first peak, lower than
    // its second): noise at rest and a glitch hold none.
    impact.first = peak;
    for (int i = 0; i <= peak && i + kHeldSamples <= count; ++i) {
        if (static_cast<double>(held(i)) > threshold) {
            impact.first = i;
            break;
        }
    }
    return impact;
}

int CBaselineTool::FindRiseStart(const float* x, int count) const
{
    const Impact impact = FindImpact(x, count);
    return impact.found ? std::max(impact.first - 1, 0) : 0;
}

CBaselineTool::TailDrift CBaselineTool::FindTailDrift(const float* x, int count, float dtMs, bool endsInZeros) const
{
    // Until the end tells otherwise, a record not at rest is one whose pile
    // may still move.
    TailDrift drift;
    drift.cause = Uncorrected::kStillMoving;
    if (x == nullptr || count < 2 || !(dtMs > 0.0f))
        return drift;
    const Impact impact = FindImpact(x, count);
    if (!impact.found)
        return drift;
    // Double: a sum over 4096 samples in float loses the small slope an
    // offset leaves. Every sample counts, the first too: the velocity is
    // judged on what it sums to.
    std::vector<double> v(static_cast<std::size_t>(count), 0.0);
    v[0] = static_cast<double>(x[0]);
    for (std::size_t i = 1; i < v.size(); ++i)
        v[i] = v[i - 1] + static_cast<double>(x[i]);
    const auto at = [&v](int i) { return v[static_cast<std::size_t>(i)]; };
    // The impact's velocity peak, where its pulse ends: its height is the
    // scale of rest.
    const double top = at(impact.end);
    if (!(top > 0.0))
        return drift;
    const double rest = kRestShare * top;
    const int last = count - 1;
    if (endsInZeros) {
        drift.atRest = std::fabs(at(last)) <= rest;
        if (drift.atRest)
            drift.cause = Uncorrected::kNone;
        return drift;
    }

    // The longest end of the record over which the velocity is a straight
    // line, from kTailMs on, doubled while it holds: the longer the line,
    // the surer its slope.
    const double samplesPerMs = 1.0 / static_cast<double>(dtMs);
    const int shortest = std::max(4, static_cast<int>(std::lround(kTailMs * samplesPerMs)));
    if (last - shortest + 1 <= impact.end)
        return drift;
    Line line = FitLine(v, last - shortest + 1, last);
    // Still moving: the velocity bends within the window by more than
    // half the rest share.
    if (line.wander > rest / 2.0)
        return drift;
    for (int window = 2 * shortest; last - window + 1 > impact.end; window *= 2) {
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
        drift.cause = Uncorrected::kNone;
        return drift;
    }
    if (line.slope == 0.0)
        return drift;
    // A sloped line is the mark an offset leaves, which the end cannot
    // place where the velocity stepped: an offset it cannot place.
    const auto unplaced = [&drift] {
        drift.cause = Uncorrected::kUnplacedOffset;
        return drift;
    };
    // Before the impact the pile is at rest, and so is a velocity that
    // holds no more than an offset taken in the impact. A velocity already
    // off rest there (a glitch, an accelerometer that drifted before the
    // blow) crosses 0 wherever that puts it, and says nothing of an offset.
    if (impact.first >= 1 && std::fabs(at(impact.first - 1)) > rest)
        return unplaced();
    // Nor does a glitch after the impact: one sample that stands off both
    // its neighbours by more than the impact's own peak (no wave of the
    // pile does: a reflection returns the impact's acceleration at most)
    // steps the velocity by as much.
    for (int i = impact.end + 2; i + 1 < count; ++i) {
        const double neighbours = 0.5 * (static_cast<double>(x[i - 1]) + static_cast<double>(x[i + 1]));
        const double step = static_cast<double>(x[i]) - neighbours;
        if (std::fabs(step) > static_cast<double>(x[impact.peak]) &&
            std::fabs(static_cast<double>(x[i + 1]) - static_cast<double>(x[i - 1])) < 0.5 * std::fabs(step))
            return unplaced();
    }
    // The line is 0 at the sample before the offset's first: a steady
    // offset from there sums to it exactly. An accelerometer shifts its
    // zero in the shock of the impact, as the acceleration rises; anywhere
    // else the line is no offset but the pile's own motion (a steady motion
    // crosses 0 far away, a pile still slowing after the record's end), or
    // an offset the end cannot tell from such a motion: nothing is taken
    // off. A line that grows away from 0 towards the end (it crossed 0
    // before the end) by more than the rest share is an offset's mark all
    // the same, only one the end cannot place in the rise: no pile speeds
    // up steadily for milliseconds after its blow, and a pile still moving
    // with an offset shows such a line too (the end tells the offset, not
    // the motion). A line flat within the rest share keeps a speed, and
    // one that closes on 0 slows: the pile still moves.
    const double zero = static_cast<double>(last) - line.alpha / line.slope;
    const double tolerance = std::max(2.0, kShiftToleranceMs * samplesPerMs);
    const double pulse = static_cast<double>(impact.end - impact.first + 1);
    const bool inRise = zero >= static_cast<double>(impact.first - 1) - tolerance &&
                        zero <= static_cast<double>(impact.peak) + tolerance;
    const bool grows = zero <= static_cast<double>(last) && std::fabs(line.beta) * line.length > rest;
    if (!inRise) {
        drift.cause = grows ? Uncorrected::kUnplacedOffset : Uncorrected::kStillMoving;
        return drift;
    }
    drift.cause = Uncorrected::kUnplacedOffset;
    // How surely the end places that start: the velocity's end carries the
    // noise summed over the whole record, and the slope its standard error
    // over the line. Never widened by its own uncertainty: a start the end
    // places loosely is refused, not taken somewhere in the pulse.
    const double noise = line.slopeError * std::sqrt(line.length); // per sample
    const double endError = noise * std::sqrt(static_cast<double>(count));
    const double reach = static_cast<double>(last) - zero;
    const double zeroError =
        std::sqrt(endError * endError + reach * reach * line.slopeError * line.slopeError) / std::fabs(line.slope);
    if (!(3.0 * zeroError <= kPlaceShare * pulse))
        return drift;
    // Never before the impact: nothing up to its rise moves.
    const int from = std::max({static_cast<int>(std::lround(zero)) + 1, impact.first, 1});
    // Taken off so that the velocity ends at rest: its end is surer than
    // the line's slope.
    const double taken = static_cast<double>(last - from + 1);
    const double offset = line.alpha / taken;
    // A pile still moving at the end with an offset that began after the
    // impact sums to a line through the rise too, and a correction from
    // there takes the pile's motion off with the offset: it leaves the
    // pile higher than it started, a set below 0, which no driven pile
    // has. Allowed: the set a velocity error sums to that grows from 0 at
    // the impact to the rest share at the end, as a misjudged offset's
    // does.
    double set = 0.0;
    for (int i = 0; i < count; ++i)
        set += at(i);
    set -= offset * taken * (taken + 1.0) / 2.0;
    if (set < -rest * static_cast<double>(last - impact.first) / 2.0) {
        drift.cause = Uncorrected::kStillMoving;
        return drift;
    }
    drift.atRest = true;
    drift.cause = Uncorrected::kNone;
    drift.from = from;
    drift.offset = static_cast<float>(offset);
    return drift;
}
