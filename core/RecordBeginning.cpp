// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RecordBeginning.h"

#include "CCaseCalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The noise of a curve's samples, from the differences of its last quarter,
// where the pulse has passed: a steady or slowly moving end adds little to
// them, and each difference holds the noise of two samples.
double EndNoise(const CWaveSeries& x)
{
    const int n = x.GetCount();
    const int from = n - std::max(n / 4, 2);
    if (from < 1)
        return 0.0;
    double sum = 0.0;
    int count = 0;
    for (int i = from; i < n; ++i) {
        const double d = static_cast<double>(x.ValueAt(i)) - static_cast<double>(x.ValueAt(i - 1));
        sum += d * d;
        ++count;
    }
    return std::sqrt(sum / static_cast<double>(count) / 2.0);
}

} // namespace

RecordBeginning FindRecordBeginning(const CCaseCalc& calc, VelocitySource source, int zeroLineSamples)
{
    RecordBeginning beginning;
    const CWaveSeries& force = calc.GetForceSeries();
    const CWaveSeries& zv = calc.GetZVSeries();
    if (force.GetCount() < 2 || zv.GetCount() < 2 || calc.HasNoForceChannel() || calc.HasNoVelocityChannel())
        return beginning;
    // The force's rest at the record's end. A gauge whose zero stands off 0
    // holds that level at both ends, and says nothing of where the record
    // begins; a zero line taken from the record's first samples may stand
    // anywhere, and the force is weighed from that rest.
    const int n = force.GetCount();
    const int tail = std::max(n / 4, 1);
    double rest = 0.0;
    for (int i = n - tail; i < n; ++i)
        rest += static_cast<double>(force.ValueAt(i));
    rest /= static_cast<double>(tail);
    const double level = zeroLineSamples > 0 ? rest : 0.0;
    const auto at = [&force, level](int i) { return static_cast<double>(force.ValueAt(i)) - level; };
    double peak = 0.0;
    for (int i = 0; i < n; ++i)
        peak = std::max(peak, at(i));
    if (!(peak > 0.0) || !std::isfinite(peak))
        return beginning;
    // The speed the record lacks stands between the force and ZV of every
    // sample alike until the pile's resistance answers: taken over the first
    // few samples, so that one sample's noise does not decide it.
    const int first = std::min(kBeginSamples, std::min(n, zv.GetCount()));
    double missing = 0.0;
    for (int i = 0; i < first; ++i)
        missing += at(i) - static_cast<double>(zv.ValueAt(i));
    missing /= static_cast<double>(first);
    beginning.forceShare = static_cast<float>(at(0) / peak);
    beginning.missingShare = static_cast<float>(missing / peak);
    // Three standard deviations of the two curves' noise together, over
    // those samples: a record risen from rest differs by no more.
    const double noise = std::hypot(EndNoise(force), EndNoise(zv)) / std::sqrt(static_cast<double>(first));
    const double floor = std::max(static_cast<double>(kBeginShare) * peak, 3.0 * noise);
    // The reader's zero line leaves the samples it is taken from about 0:
    // where one of them, over a few samples together, stands off 0 by more
    // than a share of the pulse and five times their noise, the blow lies
    // among them.
    if (zeroLineSamples > 0 && n >= zeroLineSamples) {
        const double bound = std::max(static_cast<double>(kBeginShare) * peak,
                                      5.0 * EndNoise(force) / std::sqrt(static_cast<double>(first)));
        for (int i = 0; i + first <= zeroLineSamples && !beginning.forceZeroMissing; ++i) {
            double sum = 0.0;
            for (int j = i; j < i + first; ++j)
                sum += static_cast<double>(force.ValueAt(j));
            beginning.forceZeroMissing = std::fabs(sum / static_cast<double>(first)) > bound;
        }
        beginning.zeroLineSamples = zeroLineSamples;
    }
    // The force off the rest its end shows at the first sample.
    const double above = static_cast<double>(force.ValueAt(0)) - rest;
    if (!(above > floor))
        return beginning;
    // The rise to t1 stands out of the noise: a record begun at or past its
    // peak holds none, whatever sample the noise sets t1 on.
    const int peakIndex = calc.GetPeakIndex();
    const bool holdsRise =
        peakIndex > 0 && static_cast<double>(zv.ValueAt(peakIndex)) - static_cast<double>(zv.ValueAt(0)) > floor;
    if (source != VelocitySource::Stored && std::fabs(missing) > floor) {
        beginning.velocityMissing = true;
        beginning.forceMissing = !holdsRise;
    } else if (source == VelocitySource::Summed) {
        // A velocity summed from the first sample that stands in proportion
        // to the force there gained all of it within that sample: the blow
        // rose from rest.
    } else if (!holdsRise) {
        beginning.riseMissing = true;
        beginning.forceMissing = true;
    } else {
        // A blow that rises at its first sample from rest holds its first
        // step there, no higher than the step that follows: what came before
        // it is rest. Higher, the rise began before the record.
        const double next = at(1) - at(0);
        beginning.motionMissing = above > std::max(next, 0.0) + floor;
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
