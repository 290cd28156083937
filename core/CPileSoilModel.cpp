// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileSoilModel.h"

#include "CBlowRecord.h"
#include "ModelRanges.h"
#include "NumericGuards.h"

#include <algorithm>
#include <utility>

CPileSoilModel g_PileSoilModel;
SegmentRecord* g_RefSegments = nullptr;
ToeRecord g_RefToe;

namespace {

std::unique_ptr<SegmentRecord[]> NewSegmentTable(int count)
{
    return std::make_unique<SegmentRecord[]>(static_cast<std::size_t>(count));
}

std::unique_ptr<float[]> NewCurve(int count)
{
    return std::make_unique<float[]>(static_cast<std::size_t>(count));
}

// The ratios of the derived fields are at most 1, compared in single
// precision; their lower limits differ. Ru/R and Qu/Q: a negative ratio
// becomes 0.001.
float UnloadingRatio(float ratio)
{
    if (ratio > 1.0f)
        ratio = 1.0f;
    if (ratio < 0.0f)
        ratio = 0.001f;
    return ratio;
}

// The ratios with a lower limit (0.4 or 0.5), compared in double precision.
float RatioAtLeast(float ratio, ModelRanges::Ratio which)
{
    const double lowest = static_cast<double>(ModelRanges::RatioRange(which).low);
    if (ratio > 1.0f)
        ratio = 1.0f;
    if (static_cast<double>(ratio) < lowest)
        ratio = static_cast<float>(lowest);
    return ratio;
}

// field = source x ratio in every working segment.
void ScaleSegments(CPileSoilModel& model, int field, int source, float ratio)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(model.segmentCount); ++i)
        model.segments[i][field] = model.segments[i][source] * ratio;
}

} // namespace

bool CPileSoilModel::Setup(float pileLength, float nominalSegmentLength, float impedanceWaveSpeed,
                           float waveSpeed, float area, float perimeter, float density,
                           float sampleDt, int samples, const float* force, const float* velocity,
                           StepTravel travel)
{
    Free();

    // The simulation needs a top node and a toe node, so a pile shorter than
    // two segments is never built: this also keeps L / n away from n = 0. The
    // comparisons are written so that NaN refuses as well.
    const float segmentsExact = pileLength / nominalSegmentLength;
    if (!(segmentsExact >= 2.0f) || !TruncFitsInt(segmentsExact))
        return false;
    if (!(waveSpeed > 0.0f) || !(sampleDt > 0.0f) || samples < 1 || force == nullptr ||
        velocity == nullptr)
        return false;
    const int n = static_cast<int>(segmentsExact);
    const float h = pileLength / static_cast<float>(n);
    const float stepLength =
        travel == StepTravel::PileLength ? pileLength / static_cast<float>(n - 1) : h;
    const float modelStep = 2.0f * stepLength / waveSpeed;
    const float stepsExact = static_cast<float>(samples) * sampleDt / modelStep;
    if (!(stepsExact >= 0.0f) || !TruncFitsInt(stepsExact))
        return false;

    c = impedanceWaveSpeed;
    cL = waveSpeed;
    L = pileLength;
    segmentCount = n;
    segmentLength = h;
    dt = sampleDt;
    sampleCount = samples;
    measuredForce = force;
    measuredVelocity = velocity;
    step = modelStep;
    stepCount = static_cast<int>(stepsExact);

    forceAtStep = NewCurve(stepCount);
    velocityAtStep = NewCurve(stepCount);
    computedForce = NewCurve(stepCount);
    computedVelocity = NewCurve(stepCount);
    ResampleCurve(measuredForce, dt, sampleCount, forceAtStep.get(), step, stepCount);
    ResampleCurve(measuredVelocity, dt, sampleCount, velocityAtStep.get(), step, stepCount);

    SetupSegments(area, perimeter, density);
    SetupToe(area, density);
    objective = 0.0f;

    SetToeQuRatio(0.8f);
    SetToeRnRatio(0.8f);
    SetShaftQuRatio(0.8f);
    SetShaftRuRatio(0.8f);
    SetShaftRnRatio(0.8f);
    return true;
}

void CPileSoilModel::SetupSegments(float area, float perimeter, float density)
{
    const float modulus = c * c * density;
    const float impedance = density * c * area;

    segments = NewSegmentTable(segmentCount);
    upper = NewSegmentTable(segmentCount);
    lower = NewSegmentTable(segmentCount);
    working = NewSegmentTable(segmentCount);
    initial = NewSegmentTable(segmentCount);

    for (std::size_t i = 0; i < static_cast<std::size_t>(segmentCount); ++i) {
        // Shaft resistance grows with the number of whole 2 m steps of the
        // segment's top depth. Every value below is capped from k = 9 on, so
        // holding k within the index bound changes nothing for a real pile
        // and keeps a huge segment length from an undefined conversion.
        const float k =
            static_cast<float>(TruncToIndex(static_cast<float>(i) * segmentLength / 2.0f));

        SegmentRecord& init = initial[i];
        init[kSegZ] = impedance;
        init[kSegJ] = 1.0f;
        init[kSegR] = std::min(5.0f + 15.0f * k, 95.0f);
        init[kSegQ] = 2.5f;
        init[kSegRu] = init[kSegR] / 2.0f;
        init[kSegQu] = init[kSegQ] / 2.0f;
        init[kSegRn] = 2.0f * init[kSegR] / 3.0f;
        init[kSegA] = area;
        init[kSegModulus] = modulus;
        init[kSegC] = perimeter;

        SegmentRecord& lo = lower[i];
        lo = init;
        lo[kSegZ] = 1.0f;
        lo[kSegJ] = 0.3f;
        lo[kSegR] = std::min(5.0f * k, 45.0f);
        lo[kSegQ] = 1.5f;
        lo[kSegRu] = 0.0f;
        lo[kSegQu] = 0.1f;
        lo[kSegA] = 0.1f;
        lo[kSegModulus] = 0.1f;
        lo[kSegC] = perimeter;

        // Rn and C of the upper bounds are never read; they stay 0.
        SegmentRecord& up = upper[i];
        up[kSegZ] = 5.0f * init[kSegZ];
        up[kSegJ] = 1.5f;
        up[kSegR] = std::min(15.0f * k + 20.0f, 145.0f);
        up[kSegQ] = 5.0f;
        up[kSegRu] = 500.0f;
        up[kSegQu] = 3.5f;
        up[kSegA] = 5.0f * area;
        up[kSegModulus] = 5.0f * modulus;

        // The fit starts from the lowest shaft resistance; the optimiser's
        // start values still come from the initial R.
        segments[i] = init;
        segments[i][kSegR] = lo[kSegR];
    }
}

void CPileSoilModel::SetupToe(float area, float density)
{
    // Estimate the toe resistance from the measured top curves: the rise of
    // F - Zv from its largest value back over the rise time, kept between the
    // peak and the return from the toe.
    MatchWindows windows{};
    DetectMatchWindows(windows, measuredVelocity, L, cL, dt, sampleCount);
    const auto difference = [&](int i) {
        return measuredForce[i] - measuredVelocity[i] * density * c * area / 1000.0f;
    };
    int best = 0;
    float bestValue = difference(0);
    for (int i = 1; i < sampleCount; ++i) {
        const float d = difference(i);
        if (d > bestValue) {
            best = i;
            bestValue = d;
        }
    }
    // The windows are capped at sampleCount - 1, so j stays inside the curves.
    int j = best - (windows[1] - windows[0]);
    j = std::min(j, windows[2]);
    j = std::max(j, windows[1]);
    const float estimate = 0.43f * (bestValue - difference(j));
    float toeR = estimate > 500.0f ? estimate : 500.0f;
    toeR = 800.0f > toeR ? toeR : 800.0f;

    toe = ToeRecord{};
    toe[kToeG] = 0.0f;
    toe[kToeJ] = 0.7f;
    toe[kToeSpare] = 0.5f;
    toe[kToeR] = toeR;
    toe[kToeQ] = 2.5f;
    toe[kToeQu] = 1.0f;
    toe[kToePlugWeight] = 100.0f;
    toe[kToeRadiationWeight] = 1000.0f;
    toe[kToeRadiationDamping] = 0.5f;
    toe[kToeRn] = 120.0f;

    // M, m, j and Rn have no bounds; they stay 0.
    toeUpper = ToeRecord{};
    toeUpper[kToeG] = 1.0f;
    toeUpper[kToeJ] = 1.5f;
    toeUpper[kToeSpare] = 1.0f;
    toeUpper[kToeR] = std::max(8000.0f * area, 1000.0f);
    toeUpper[kToeQ] = 3.5f;
    toeUpper[kToeQu] = 1.5f;

    toeLower = ToeRecord{};
    toeLower[kToeG] = 0.0f;
    toeLower[kToeJ] = 0.1f;
    toeLower[kToeSpare] = 0.0f;
    toeLower[kToeR] = 500.0f;
    toeLower[kToeQ] = 1.5f;
    toeLower[kToeQu] = 0.75f;

    toeWorking = ToeRecord{};
    toeInitial = toe;
}

void CPileSoilModel::Free()
{
    if (g_RefSegments != nullptr && g_RefSegments == initial.get())
        g_RefSegments = nullptr;
    forceAtStep.reset();
    velocityAtStep.reset();
    computedForce.reset();
    computedVelocity.reset();
    segments.reset();
    upper.reset();
    lower.reset();
    working.reset();
    initial.reset();
    measuredForce = nullptr;
    measuredVelocity = nullptr;
    // Counts follow the tables, so no loop over a freed table can run.
    segmentCount = 0;
    stepCount = 0;
}

void CPileSoilModel::SetShaftRuRatio(float ratio)
{
    shaftRuRatio = UnloadingRatio(ratio);
    ScaleSegments(*this, kSegRu, kSegR, shaftRuRatio);
}

void CPileSoilModel::SetShaftQuRatio(float ratio)
{
    shaftQuRatio = UnloadingRatio(ratio);
    ScaleSegments(*this, kSegQu, kSegQ, shaftQuRatio);
}

void CPileSoilModel::SetShaftRnRatio(float ratio)
{
    shaftRnRatio = RatioAtLeast(ratio, ModelRanges::Ratio::ShaftRn);
    ScaleSegments(*this, kSegRn, kSegR, shaftRnRatio);
}

void CPileSoilModel::SetToeQuRatio(float ratio)
{
    toeQuRatio = RatioAtLeast(ratio, ModelRanges::Ratio::ToeQu);
    toe[kToeQu] = toe[kToeQ] * toeQuRatio;
}

void CPileSoilModel::SetToeRnRatio(float ratio)
{
    toeRnRatio = RatioAtLeast(ratio, ModelRanges::Ratio::ToeRn);
    toe[kToeRn] = toe[kToeR] * toeRnRatio;
}

void CPileSoilModel::SelectInitialReference()
{
    g_RefSegments = initial.get();
    g_RefToe = toeInitial;
}

void CPileSoilModel::Swap(CPileSoilModel& other) noexcept
{
    using std::swap;
    swap(segments, other.segments);
    swap(segmentCount, other.segmentCount);
    swap(toe, other.toe);
    swap(segmentLength, other.segmentLength);
    swap(c, other.c);
    swap(cL, other.cL);
    swap(L, other.L);
    swap(measuredForce, other.measuredForce);
    swap(measuredVelocity, other.measuredVelocity);
    swap(dt, other.dt);
    swap(sampleCount, other.sampleCount);
    swap(forceAtStep, other.forceAtStep);
    swap(velocityAtStep, other.velocityAtStep);
    swap(step, other.step);
    swap(stepCount, other.stepCount);
    swap(computedForce, other.computedForce);
    swap(computedVelocity, other.computedVelocity);
    swap(upper, other.upper);
    swap(lower, other.lower);
    swap(working, other.working);
    swap(initial, other.initial);
    swap(toeUpper, other.toeUpper);
    swap(toeLower, other.toeLower);
    swap(toeWorking, other.toeWorking);
    swap(toeInitial, other.toeInitial);
    swap(objective, other.objective);
    swap(shaftRuRatio, other.shaftRuRatio);
    swap(shaftQuRatio, other.shaftQuRatio);
    swap(toeQuRatio, other.toeQuRatio);
    swap(shaftRnRatio, other.shaftRnRatio);
    swap(toeRnRatio, other.toeRnRatio);
    swap(paramCount, other.paramCount);
}
