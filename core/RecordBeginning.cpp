// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RecordBeginning.h"

#include "CCaseCalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The noise of a curve's samples, from the median size of their second
// differences: a pulse, a slowly moving end or a ringing pile bends few of
// them, while each noise sample reaches six of them (one sample's noise
// weighs 1, -2, 1 in a second difference, sqrt(6) of it in all).
double SampleNoise(const CWaveSeries& x)
{
    const int n = x.GetCount();
    if (n < 3)
        return 0.0;
    std::vector<double> d;
    d.reserve(static_cast<std::size_t>(n - 2));
    for (int i = 1; i + 1 < n; ++i) {
        d.push_back(std::fabs(static_cast<double>(x.ValueAt(i + 1)) - 2.0 * static_cast<double>(x.ValueAt(i)) +
                              static_cast<double>(x.ValueAt(i - 1))));
    }
    const auto middle = d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2);
    std::nth_element(d.begin(), middle, d.end());
    // The median of a normal variable's size is 0.6745 of its standard
    // deviation.
    return *middle / 0.6745 / std::sqrt(6.0);
}

// How many standard deviations of its noise a sample stands clear of it by.
constexpr double kClear = 4.0;
// The first samples a stored force's rise is taken back along.
constexpr int kFitSamples = 8;

// The rest the record shows before its impact: its first samples while each
// stays within the noise of those before them, holding one level (no rise
// among them that stands out of their noise), from which the pulse rises by
// most of its range, however few and wherever they lie (a gauge whose zero
// stands off the stored one). held is the number of such samples; 0 where
// the first already leaves the rest, or the level is no rest: the top or
// the fall of a pulse the record begins on, or a few samples of a rise
// whose steps the force's noise hides. The pile rests there too: a rise
// moves it, and its ZV, which the force's noise does not reach, changes
// over those samples as the force does; and a velocity that holds the
// pile's speed (a stored one) stands at 0 there, not with the force.
struct Rest {
    double level = 0.0;
    int held = 0;
};

// The least-squares slope of samples [0, count) of a curve, and the
// square root of the spread of their indices about their middle: slope ×
// root is what the rise over them stands out of one noise by.
struct Trend {
    double slope = 0.0;
    double root = 0.0;
};

Trend TrendOver(const CWaveSeries& x, int count)
{
    const double middle = (count - 1) / 2.0;
    double moment = 0.0;
    double spread = 0.0;
    for (int i = 0; i < count; ++i) {
        moment += (i - middle) * static_cast<double>(x.ValueAt(i));
        spread += (i - middle) * (i - middle);
    }
    return {spread > 0.0 ? moment / spread : 0.0, std::sqrt(spread)};
}

// The noise of a curve's steps from one sample to the next, from their
// median size: a ZV summed from an accelerometer wanders by its steps, and
// its rise over a few samples stands out of them, not of its samples' own
// noise.
double ZvStepNoise(const CWaveSeries& x)
{
    const int n = x.GetCount();
    if (n < 2)
        return 0.0;
    std::vector<double> d;
    d.reserve(static_cast<std::size_t>(n - 1));
    for (int i = 1; i < n; ++i)
        d.push_back(std::fabs(static_cast<double>(x.ValueAt(i)) - static_cast<double>(x.ValueAt(i - 1))));
    const auto middle = d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2);
    std::nth_element(d.begin(), middle, d.end());
    return *middle / 0.6745;
}

// The noise of the force and of the ZV: of their samples, and of the ZV's
// steps.
struct Noises {
    double force = 0.0;
    double zv = 0.0;
    double zvStep = 0.0;
};

// Whether the pile moves over the record's first `held` samples, whose
// force holds `level` off the stored zero: its ZV rises or falls across
// them by more than the noise of its samples or of its steps lets a rest
// move it (a summed ZV rises with the force from its first sample), or
// stands off 0 with the force over a run too short for a rise to show (a
// stored velocity holds the speed the force drives). `run` is the whole
// run of the rest, of which the first `held` samples are weighed.
bool PileMovesOver(const CWaveSeries& zv, int held, int run, double level, const Noises& noise, double range)
{
    if (zv.GetCount() < held || held < 2)
        return false;
    const double floor = 1e-9 * range;
    const Trend t = TrendOver(zv, held);
    if (std::fabs(t.slope) * t.root > kClear * std::max({noise.force, noise.zv, floor}))
        return true;
    const double step =
        (static_cast<double>(zv.ValueAt(held - 1)) - static_cast<double>(zv.ValueAt(0))) / (held - 1);
    if (std::fabs(step) > kClear * std::max(noise.zvStep, floor) / std::sqrt(static_cast<double>(held - 1)))
        return true;
    // Over a run as long as a stored force's rise is taken back along, a
    // rise shows in the trend of the force and the ZV: a level held flat on
    // both there is the gauges' rest off their stored zero (a pile holds no
    // speed under a held force before its blow), however long the run.
    // Over fewer, a rise's steps may hide in the noise, and a stored ZV
    // standing off 0 with the force tells the pile moves.
    if (run >= kFitSamples)
        return false;
    double mean = 0.0;
    for (int i = 0; i < held; ++i)
        mean += static_cast<double>(zv.ValueAt(i));
    mean /= held;
    return mean * level > 0.0 &&
           std::fabs(mean) > std::max(0.5 * std::fabs(level), kClear * noise.zv / std::sqrt(static_cast<double>(held)));
}

Rest RestBeforeImpact(const CWaveSeries& force, const CWaveSeries& zv, const Noises& noises, bool zeroKept, bool stored)
{
    const double noise = noises.force;
    const int n = force.GetCount();
    double sum = static_cast<double>(force.ValueAt(0));
    int held = 1;
    for (; held < n; ++held) {
        const double mean = sum / held;
        const double bound = kClear * noise * std::sqrt(1.0 + 1.0 / held);
        if (std::fabs(static_cast<double>(force.ValueAt(held)) - mean) > bound)
            break;
        sum += static_cast<double>(force.ValueAt(held));
    }
    if (held < 2 || held >= n)
        return {};
    double top = static_cast<double>(force.ValueAt(0));
    double bottom = top;
    for (int i = 0; i < n; ++i) {
        top = std::max(top, static_cast<double>(force.ValueAt(i)));
        bottom = std::min(bottom, static_cast<double>(force.ValueAt(i)));
    }
    const double range = top - bottom;
    // The last two samples may be the foot of the rise that follows a
    // rest, its first steps hidden in the noise: left out of a long run,
    // and of a short one where it would otherwise show a trend.
    const int longest = held > 4 ? held - 2 : held;
    const int shortest = held > 4 ? held - 2 : std::max(2, held - 2);
    for (int fitted = longest; fitted >= shortest; --fitted) {
        double kept = 0.0;
        const int levelled = held > 4 ? held : fitted;
        for (int i = 0; i < levelled; ++i)
            kept += static_cast<double>(force.ValueAt(i));
        const double level = kept / levelled;
        if (!(top - level > 0.5 * range))
            return {};
        // The least-squares slope over the samples, against the noise: a
        // rise hidden sample by sample stands out over several.
        const Trend trend = TrendOver(force, fitted);
        if (std::fabs(trend.slope) * trend.root > 3.0 * std::max(noise, 1e-9 * range))
            continue;
        // Off the gauges' stored zero, a few samples whose force's steps
        // the noise hides may be a slow rise the record begins on: the
        // pile tells, resting there or moving with the force.
        if (zeroKept && std::fabs(level) > std::max(kClear * noise, kFirstForceShare * range)) {
            if (PileMovesOver(zv, fitted, levelled, level, noises, range))
                continue;
            // Where the run rose at its end, its first samples are rest
            // only where the pile would show a rise the force's noise
            // hides: by its steps where they are quieter than that (a ZV
            // summed from an accelerometer), or by its speed where the
            // velocity is stored (it moves with the force, off 0 as far);
            // not by a summed ZV whose noise is as wide as the force's.
            const bool footLeftOut = fitted < longest;
            const double hidden = 3.0 * noise / trend.root;
            const double seen = kClear * noises.zvStep / std::sqrt(static_cast<double>(fitted - 1));
            const bool speedSeen =
                stored && std::fabs(level) > 2.0 * kClear * noises.zv / std::sqrt(static_cast<double>(fitted));
            if (footLeftOut && !(seen < hidden) && !speedSeen)
                continue;
        }
        return {level, levelled};
    }
    return {};
}

// Whether the samples after the first hold one level within their noise,
// as many of them as a rise would show its trend over (kFitSamples), flat,
// from which the pulse later rises by most of the record's range: a rise
// the record begins on moves those samples.
bool RestFromSecondSample(const CWaveSeries& force, double noise)
{
    const int n = force.GetCount();
    if (n <= 2 * kFitSamples)
        return false;
    const auto at = [&force](int i) { return static_cast<double>(force.ValueAt(i)); };
    double sum = at(1);
    for (int held = 1; held < kFitSamples; ++held) {
        if (std::fabs(at(held + 1) - sum / held) > kClear * noise * std::sqrt(1.0 + 1.0 / held))
            return false;
        sum += at(held + 1);
    }
    const double level = sum / kFitSamples;
    double top = at(0);
    double bottom = top;
    for (int i = 0; i < n; ++i) {
        top = std::max(top, at(i));
        bottom = std::min(bottom, at(i));
    }
    const double range = top - bottom;
    // No trend over them beyond the noise.
    const double middle = (kFitSamples + 1) / 2.0;
    double moment = 0.0;
    double spread = 0.0;
    for (int i = 1; i <= kFitSamples; ++i) {
        moment += (i - middle) * at(i);
        spread += (i - middle) * (i - middle);
    }
    if (std::fabs(moment / spread) * std::sqrt(spread) > 3.0 * std::max(noise, 1e-9 * range))
        return false;
    return top - level > 0.5 * range;
}

// The record's first peak: the first sample from which the force falls by
// more than a ripple of the rise; and the first sample past it where it has
// so fallen (the count where it never does).
struct FirstPeak {
    int at = 0;
    int fallen = 0;
};

FirstPeak FirstForcePeak(const CWaveSeries& force, double ripple)
{
    const int n = force.GetCount();
    int at = 0;
    for (int i = 1; i < n; ++i) {
        const double v = static_cast<double>(force.ValueAt(i));
        if (v > static_cast<double>(force.ValueAt(at)))
            at = i;
        else if (static_cast<double>(force.ValueAt(at)) - v > ripple)
            return {at, i};
    }
    return {at, n};
}

// Whether a stored force that stands off rest at its first sample holds
// there the rise's first step from rest: the line through its first samples
// up to its first peak (eight at most, so that the noise of one moves it
// little), taken back one sample, meets the rest within half a step. A
// record begun later meets it higher: by a step for each sample of the rise
// before it.
bool RoseFromRestAtFirstSample(const CWaveSeries& force, double level, int firstPeak)
{
    const int m = std::min(kFitSamples, firstPeak + 1);
    if (m < 2)
        return false;
    double meanX = 0.0;
    double meanY = 0.0;
    for (int i = 0; i < m; ++i) {
        meanX += i;
        meanY += static_cast<double>(force.ValueAt(i)) - level;
    }
    meanX /= m;
    meanY /= m;
    double sxy = 0.0;
    double sxx = 0.0;
    for (int i = 0; i < m; ++i) {
        sxy += (i - meanX) * (static_cast<double>(force.ValueAt(i)) - level - meanY);
        sxx += (i - meanX) * (i - meanX);
    }
    const double slope = sxy / sxx;
    const double before = meanY + (-1.0 - meanX) * slope;
    return !(before > 0.5 * std::max(slope, 0.0));
}

} // namespace

RecordBeginning FindRecordBeginning(const CCaseCalc& calc, VelocitySource source, int zeroLineSamples)
{
    RecordBeginning beginning;
    CWaveSeries force = calc.GetForceSeries();
    const CWaveSeries& zv = calc.GetZVSeries();
    if (force.GetCount() < 2 || zv.GetCount() < 2 || calc.HasNoForceChannel() || calc.HasNoVelocityChannel())
        return beginning;
    const int n = force.GetCount();
    // A force that holds one value from its first sample to its last (the
    // neutral record shown before any file is read) has no blow to begin
    // inside.
    bool flat = true;
    for (int i = 1; i < n && flat; ++i)
        flat = force.ValueAt(i) == force.ValueAt(0);
    if (flat)
        return beginning;
    const double forceNoise = SampleNoise(force);
    const double zvNoise = SampleNoise(zv);

    // The reader's zero line leaves the samples it is taken from about 0:
    // where one of them, over a few samples together, stands off 0 by more
    // than a share of the pulse and five times their noise, the blow lies
    // among them, and the zero is not the gauges' rest.
    const int first = std::min(kBeginSamples, std::min(n, zv.GetCount()));
    double largest = 0.0;
    for (int i = 0; i < n; ++i)
        largest = std::max(largest, static_cast<double>(force.ValueAt(i)));
    if (zeroLineSamples > 0 && n >= zeroLineSamples) {
        const double bound = std::max(static_cast<double>(kBeginShare) * largest,
                                      5.0 * forceNoise / std::sqrt(static_cast<double>(first)));
        for (int i = 0; i + first <= zeroLineSamples && !beginning.forceZeroMissing; ++i) {
            double sum = 0.0;
            for (int j = i; j < i + first; ++j)
                sum += static_cast<double>(force.ValueAt(j));
            beginning.forceZeroMissing = std::fabs(sum / static_cast<double>(first)) > bound;
        }
        beginning.zeroLineSamples = zeroLineSamples;
    }
    // The rest the first force is weighed from: the record's own samples
    // before its impact, however few, with their noise; where it holds none,
    // the gauges' zero as the format keeps it (0), unless the reader's zero
    // line took in the blow: such a record holds no rest to tell from.
    // Never the record's end, which may lie off rest (a pile still moving,
    // a gauge whose zero the blow shifted).
    const Noises noises{forceNoise, zvNoise, ZvStepNoise(zv)};
    Rest rest = RestBeforeImpact(force, zv, noises, zeroLineSamples == 0, source == VelocitySource::Stored);
    // A lone first sample off the rest the record holds from its second on,
    // from which the pulse rises later (a converter's glitch as the
    // instrument starts), is no late start: the record is judged from that
    // rest, as though its first sample held it too.
    std::vector<float> mended;
    if (rest.held == 0 && RestFromSecondSample(force, forceNoise)) {
        mended.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            mended[static_cast<std::size_t>(i)] = force.ValueAt(i);
        mended[0] = mended[1];
        force = CWaveSeries(mended.data(), n, force.GetDt());
        rest = RestBeforeImpact(force, zv, noises, zeroLineSamples == 0, source == VelocitySource::Stored);
    }
    const bool restUnknown = rest.held == 0 && beginning.forceZeroMissing;
    beginning.restUnknown = restUnknown;
    const double level = rest.level;
    const auto at = [&force, level](int i) { return static_cast<double>(force.ValueAt(i)) - level; };
    const double peak = largest - level;
    if (!(peak > 0.0) || !std::isfinite(peak))
        return beginning;
    beginning.forceShare = static_cast<float>(at(0) / peak);
    // The speed the record lacks stands between the force and ZV of every
    // sample alike until the pile's resistance answers: taken over the first
    // few samples, so that one sample's noise does not decide it.
    double missing = 0.0;
    for (int i = 0; i < first; ++i)
        missing += at(i) - static_cast<double>(zv.ValueAt(i));
    missing /= static_cast<double>(first);
    beginning.missingShare = static_cast<float>(missing / peak);
    // A first sample at rest: off it by no more than its noise and that of
    // the rest it is weighed from, and a hundredth of the peak for a record
    // without noise.
    const double restNoise = rest.held > 0 ? forceNoise / std::sqrt(static_cast<double>(rest.held)) : 0.0;
    const double clear = std::max(kClear * std::hypot(forceNoise, restNoise), kFirstForceShare * peak);
    const double above = at(0);
    if (!restUnknown && !(above > clear))
        return beginning;
    // A rest held from the first sample over as many samples as a rise
    // would show its trend over holds that sample too: one sample further
    // off it than its noise usually reaches (a glitch) is no late start.
    if (rest.held >= kFitSamples)
        return beginning;
    // The speed before the first sample: a velocity summed from it lacks
    // what the force there carries, beyond the two curves' noise over the
    // samples compared and a share of the pulse by which they may differ
    // while they rise together.
    const double missingNoise = std::hypot(forceNoise, zvNoise) / std::sqrt(static_cast<double>(first));
    const double missingFloor = std::max(kMissingShare * peak, kClear * missingNoise);
    const bool summedShort = source != VelocitySource::Stored && (restUnknown || std::fabs(missing) > missingFloor);
    // A velocity summed from the first sample that stands in proportion to
    // the force there gained all of it within that sample: the blow rose
    // from rest, however steeply.
    if (!summedShort && source == VelocitySource::Summed)
        return beginning;
    // The rise to the record's first peak: from the first sample, by more
    // than a share of the peak and the noise. t1 is read on that rise, at
    // its peak or before it: a record begun at or past its peak holds none,
    // and a t1 set past where the force has fallen from its first peak is
    // no longer the blow's.
    const double ripple = std::max(0.03 * peak, kClear * std::sqrt(2.0) * forceNoise);
    const FirstPeak firstPeak = FirstForcePeak(force, ripple);
    if (!summedShort && !restUnknown && RoseFromRestAtFirstSample(force, level, firstPeak.at))
        return beginning;
    const int peakIndex = calc.GetPeakIndex();
    const bool holdsRise = peakIndex > 0 && peakIndex < firstPeak.fallen &&
                           at(firstPeak.at) - at(0) > std::max(static_cast<double>(kBeginShare) * peak, ripple);
    beginning.velocityMissing = summedShort;
    if (!holdsRise) {
        beginning.riseMissing = true;
        beginning.forceMissing = true;
    } else if (!summedShort) {
        // A stored velocity holds the pile's speed, but not the energy, the
        // motion and the rise before the first sample.
        beginning.motionMissing = true;
    }
    return beginning;
}

bool BegunValues::IsNone(CaseValue value) const
{
    const bool fromVelocityAlone = value == CaseValue::VMX || value == CaseValue::VMN || value == CaseValue::AMX ||
                                   value == CaseValue::DMX || value == CaseValue::DFN;
    if (forceZero && !fromVelocityAlone)
        return true;
    if (value >= CaseValue::FMX)
        return force;
    if (value >= CaseValue::EMX)
        return motion;
    return velocity;
}

BegunValues BegunValuesOf(const RecordBeginning& beginning)
{
    BegunValues values;
    values.velocity = beginning.velocityMissing || beginning.riseMissing;
    values.motion = values.velocity || beginning.motionMissing;
    values.force = beginning.forceMissing;
    values.forceZero = beginning.forceZeroMissing;
    return values;
}

std::string BegunInBlowFault(const RecordBeginning& beginning, bool chinese)
{
    if (!BegunValuesOf(beginning).All())
        return {};
    char text[320];
    const double share = 100.0 * static_cast<double>(beginning.forceShare);
    if (beginning.restUnknown) {
        if (chinese)
            std::snprintf(text, sizeof text,
                          "记录在锤击之前没有静止段，而力的零线取自前 %d 个采样点的均值，其中含有锤击：无法判断记录从何处开始，因此没有 CASE 值",
                          beginning.zeroLineSamples);
        else
            std::snprintf(text, sizeof text,
                          "the record holds no rest before its blow, and its force's zero line, the mean of its first "
                          "%d samples, takes in the blow: where the record begins against its blow cannot be told, so "
                          "it has no CASE value",
                          beginning.zeroLineSamples);
        return text;
    }
    if (beginning.riseMissing) {
        if (chinese)
            std::snprintf(text, sizeof text,
                          "记录始于锤击之中，不含到第一峰值 t1 的上升段（第一个采样的力已为其峰值的 %.0f%%）：峰值可能在记录之前，因此没有 CASE 值",
                          share);
        else
            std::snprintf(text, sizeof text,
                          "the record begins inside its blow and holds no rise to its first peak t1 (its first "
                          "sample's force is %.0f %% of its peak): the peak may come before the record, so it has no "
                          "CASE value",
                          share);
        return text;
    }
    if (chinese)
        std::snprintf(text, sizeof text,
                      "记录始于锤击之中（第一个采样的力已为其峰值的 %.0f%%）：第一个采样之前的速度不在记录中，因此没有 CASE 值",
                      share);
    else
        std::snprintf(text, sizeof text,
                      "the record begins inside its blow (its first sample's force is %.0f %% of its peak): the "
                      "velocity before that sample is not in the record, so it has no CASE value",
                      share);
    return text;
}

std::string BegunValuesNote(const RecordBeginning& beginning, bool chinese)
{
    const BegunValues values = BegunValuesOf(beginning);
    if (!values.Any() || values.All())
        return {};
    char text[480];
    const double share = 100.0 * static_cast<double>(beginning.forceShare);
    if (values.forceZero && !values.velocity) {
        if (chinese)
            std::snprintf(text, sizeof text,
                          "力的零线取自记录的前 %d 个采样点的均值，而锤击落在其中：由力得出的各值（FMX、CSX、"
                          "承载力、EMX、TSX、BTA 等）无值（\u2014）；VMX、DMX 与 DFN 为加速度计所测。",
                          beginning.zeroLineSamples);
        else
            std::snprintf(text, sizeof text,
                          "The record's force takes its zero line from the mean of its first %d samples, and its "
                          "blow lies among them: every value worked from the force (FMX, CSX, the capacities, "
                          "EMX, TSX, BTA) is none (\u2014); VMX, DMX and DFN are the accelerometers'.",
                          beginning.zeroLineSamples);
        return text;
    }
    if (values.velocity) {
        if (chinese)
            std::snprintf(text, sizeof text,
                          "记录始于锤击之中（第一个采样的力已为其峰值的 %.0f%%）：第一个采样之前的速度不在记录中，"
                          "由速度得出的各值（VMX、承载力、EMX、DMX、DFN、TSX、BTA 等）无值（\u2014）；FMX 与 CSX 为记录所含之力。",
                          share);
        else
            std::snprintf(text, sizeof text,
                          "The record begins inside its blow (its first sample's force is %.0f %% of its peak): the "
                          "velocity before that sample is not in the record, so every value worked from it (VMX, the "
                          "capacities, EMX, DMX, DFN, TSX, BTA) is none (\u2014); FMX and CSX are the force it holds.",
                          share);
        return text;
    }
    if (chinese)
        std::snprintf(text, sizeof text,
                      "记录始于锤击之中（第一个采样的力已为其峰值的 %.0f%%）：第一个采样之前的能量、位移与上升段不在记录中，"
                      "EMX、EFN、ETR、DMX、DFN、AMX 与 BTA 无值（\u2014）。",
                      share);
    else
        std::snprintf(text, sizeof text,
                      "The record begins inside its blow (its first sample's force is %.0f %% of its peak): the "
                      "energy, the motion and the rise before that sample are not in the record, so EMX, EFN, ETR, "
                      "DMX, DFN, AMX and BTA are none (\u2014).",
                      share);
    return text;
}
