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

RecordBeginning FindRecordBeginning(const CCaseCalc& calc, VelocitySource source, bool forceZeroFromRecord)
{
    RecordBeginning beginning;
    const CWaveSeries& force = calc.GetForceSeries();
    const CWaveSeries& zv = calc.GetZVSeries();
    if (force.GetCount() < 2 || zv.GetCount() < 2 || calc.HasNoForceChannel() || calc.HasNoVelocityChannel())
        return beginning;
    double peak = 0.0;
    for (int i = 0; i < force.GetCount(); ++i)
        peak = std::max(peak, static_cast<double>(force.ValueAt(i)));
    if (!(peak > 0.0) || !std::isfinite(peak))
        return beginning;
    // The speed the record lacks stands between the force and ZV of every
    // sample alike until the pile's resistance answers: taken over the first
    // few samples, so that one sample's noise does not decide it.
    const int first = std::min(kBeginSamples, std::min(force.GetCount(), zv.GetCount()));
    double missing = 0.0;
    for (int i = 0; i < first; ++i)
        missing += static_cast<double>(force.ValueAt(i)) - static_cast<double>(zv.ValueAt(i));
    missing /= static_cast<double>(first);
    beginning.forceShare = static_cast<float>(static_cast<double>(force.ValueAt(0)) / peak);
    beginning.missingShare = static_cast<float>(missing / peak);
    // Three standard deviations of the two curves' noise together, over
    // those samples: a record risen from rest differs by no more.
    const double noise = std::hypot(EndNoise(force), EndNoise(zv)) / std::sqrt(static_cast<double>(first));
    const double floor = std::max(static_cast<double>(kBeginShare) * peak, 3.0 * noise);
    // The force off the rest its end shows at the first sample: a gauge
    // whose zero stands off 0 holds that level at both ends, and says
    // nothing of where the record begins.
    const int n = force.GetCount();
    const int tail = std::max(n / 4, 1);
    double rest = 0.0;
    for (int i = n - tail; i < n; ++i)
        rest += static_cast<double>(force.ValueAt(i));
    rest /= static_cast<double>(tail);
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
        beginning.forceMissing = forceZeroFromRecord || !holdsRise;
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
        const double next = static_cast<double>(force.ValueAt(1)) - static_cast<double>(force.ValueAt(0));
        beginning.motionMissing = above > std::max(next, 0.0) + floor;
    }
    return beginning;
}

bool BegunValues::IsNone(CaseValue value) const
{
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
                      "EMX、EFN、ETR、DMX、DFN 与 BTA 无值（\u2014）。",
                      share);
    else
        std::snprintf(text, sizeof text,
                      "The record begins inside its blow (its first sample's force is %.0f %% of its peak): the "
                      "energy, the motion and the rise before that sample are not in the record, so EMX, EFN, ETR, "
                      "DMX, DFN and BTA are none (\u2014).",
                      share);
    return text;
}
