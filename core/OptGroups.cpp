// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "OptGroups.h"

#include "CPileSoilModel.h"

#include <cmath>

namespace {

float UpperBound(int segment, int field)
{
    // The per-segment upper values the model keeps, used as the optimiser's upper values where a
    // group takes them.
    return g_PileSoilModel.upper[segment][field];
}

// Knots of the five-point profile over the descriptor's own range.
struct FiveKnots {
    int f, q1, mid, q3, l;
};

FiveKnots KnotsOf(const COptDescriptor& d)
{
    // Integer division rounds toward zero: first = 0, last = 8 gives knots 0, 2, 4, 6, 8; first =
    // 0, last = 3 gives 0, 0, 1, 2, 3.
    return {d.first, (3 * d.first + d.last) / 4, (d.first + d.last) / 2, (d.first + 3 * d.last) / 4,
            d.last};
}

} // namespace

// ---- OptSegmentGroup --------------------------------------------------------

void OptSegmentGroup::Apply(const COptDescriptor& descriptor, CParamVector vector)
{
    // The result is dropped: an unknown kind leaves the model unchanged.
    ApplySegmentShape(m_field, descriptor, vector);
}

int OptSegmentGroup::GetParamCount(int kind) const
{
    return SegmentShapeParamCount(kind);
}

void OptSegmentGroup::GetStartValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    WriteSegmentShapeStart(m_field, descriptor, vector);
}

// ---- OptZ -------------------------------------------------------------------

OptZ::OptZ() : OptSegmentGroup(kSegZ) {}

void OptZ::GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    // Z's upper values are read at the knots from the model's upper table, not scaled from the
    // reference set.
    std::array<int, 3> knots{};
    const int n = SegmentShapeKnots(descriptor.kind, descriptor.first, descriptor.last, knots);
    for (int k = 0; k < n; ++k)
        vector[descriptor.offset + k] = UpperBound(knots[static_cast<std::size_t>(k)], kSegZ);
}

// ---- OptRu ------------------------------------------------------------------

void OptRu::Apply(const COptDescriptor& descriptor, CParamVector vector)
{
    const int f = descriptor.first;
    const int l = descriptor.last;
    const auto p = [&](int k) { return vector[descriptor.offset + k]; };
    const auto x = [](int s) { return SegmentValue(s, kSegR); };

    switch (descriptor.kind) {
    // Kind 100 is a single scale factor laid over the distribution that Prepare built.
    case 100:
        for (int i = f; i <= l; ++i) {
            // The distribution follows the model it was prepared from; a
            // segment it does not cover keeps its R.
            if (i >= 0 && static_cast<std::size_t>(i) < m_distribution.size())
                SegmentValue(i, kSegR) = p(0) * m_distribution[static_cast<std::size_t>(i)];
        }
        break;
    // A five-point profile over f..l from five parameters; the tied kinds below replace an end
    // with the neighbour's current R and take one or two fewer parameters.
    case 110: WriteFivePoint(f, l, {p(0), p(1), p(2), p(3), p(4)}); break;
    case 111: WriteFivePoint(f - 1, l, {x(f - 1), p(0), p(1), p(2), p(3)}); break;
    case 112: WriteFivePoint(f, l + 1, {p(0), p(1), p(2), p(3), x(l + 1)}); break;
    case 113: WriteFivePoint(f - 1, l + 1, {x(f - 1), p(0), p(1), p(2), x(l + 1)}); break;
    default:
        // Shared shapes 10 to 33 write R; an unknown kind returns here, before the ratios are
        // touched.
        if (!ApplySegmentShape(kSegR, descriptor, vector))
            return;
        break;
    }
    // Ru and Rn follow R through the stored ratios.
    g_PileSoilModel.SetShaftRuRatio(g_PileSoilModel.shaftRuRatio);
    g_PileSoilModel.SetShaftRnRatio(g_PileSoilModel.shaftRnRatio);
}

int OptRu::GetParamCount(int kind) const
{
    switch (kind) {
    case 100: return 1;
    case 110: return 5;
    case 111: return 4;
    case 112: return 4;
    case 113: return 3;
    default: return SegmentShapeParamCount(kind);
    }
}

void OptRu::GetStartValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    const int o = descriptor.offset;
    const FiveKnots k = KnotsOf(descriptor);
    const auto ref = [](int s) { return RefSegmentValue(s, kSegR); };
    switch (descriptor.kind) {
    // Kind 100's factor starts at 0.07, with 0.16 as its upper value.
    case 100: vector[o] = 0.07f; break;
    case 110:
        // This matches WriteFivePoint's test for kind 110 (b - a >= 5 with a = f, b = l): on f =
        // 10, l = 12 parameters 0..2 start at the reference R of segments 10..12 and parameters 3
        // and 4 stay at 200.
        if (k.l - k.f < 5) {
            // Too short for the profile: one value per segment, and the
            // parameters past the last segment have no effect.
            for (int j = 0; j < 5; ++j)
                vector[o + j] = 200.0f;
            for (int j = 0; j <= k.l - k.f; ++j)
                vector[o + j] = ref(k.f + j);
        } else {
            vector[o] = ref(k.f);
            vector[o + 1] = ref(k.q1);
            vector[o + 2] = ref(k.mid);
            vector[o + 3] = ref(k.q3);
            vector[o + 4] = ref(k.l);
        }
        break;
    case 111:
        // The tied end f-1 takes no parameter, so the four parameters start at the descriptor's
        // quarter points, middle and last segment.
        vector[o] = ref(k.q1);
        vector[o + 1] = ref(k.mid);
        vector[o + 2] = ref(k.q3);
        vector[o + 3] = ref(k.l);
        break;
    case 112:
        vector[o] = ref(k.f);
        vector[o + 1] = ref(k.q1);
        vector[o + 2] = ref(k.mid);
        vector[o + 3] = ref(k.q3);
        break;
    case 113:
        vector[o] = ref(k.q1);
        vector[o + 1] = ref(k.mid);
        vector[o + 2] = ref(k.q3);
        break;
    default: WriteSegmentShapeStart(kSegR, descriptor, vector); break;
    }
}

void OptRu::GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    const int o = descriptor.offset;
    const FiveKnots k = KnotsOf(descriptor);
    const auto ref = [](int s) { return RefSegmentValue(s, kSegR); };
    switch (descriptor.kind) {
    case 100: vector[o] = 0.16f; break;
    case 110:
        // The same split as the start values, but with the model's upper R of each segment.
        if (k.l - k.f < 5) {
            for (int j = 0; j < 5; ++j)
                vector[o + j] = 200.0f;
            for (int j = 0; j <= k.l - k.f; ++j)
                vector[o + j] = UpperBound(k.f + j, kSegR);
        } else {
            vector[o] = UpperBound(k.f, kSegR);
            vector[o + 1] = UpperBound(k.q1, kSegR);
            vector[o + 2] = UpperBound(k.mid, kSegR);
            vector[o + 3] = UpperBound(k.q3, kSegR);
            vector[o + 4] = UpperBound(k.l, kSegR);
        }
        break;
    case 111:
        // Tied above, each upper value is the reference R at its knot times 1.37.
        vector[o] = ref(k.q1) * 1.37f;
        vector[o + 1] = ref(k.mid) * 1.37f;
        vector[o + 2] = ref(k.q3) * 1.37f;
        vector[o + 3] = ref(k.l) * 1.37f;
        break;
    case 112:
        // Tied below, the first knot takes 1.37 and the others 1.47.
        vector[o] = ref(k.f) * 1.37f;
        vector[o + 1] = ref(k.q1) * 1.47f;
        vector[o + 2] = ref(k.mid) * 1.47f;
        vector[o + 3] = ref(k.q3) * 1.47f;
        break;
    case 113:
        vector[o] = ref(k.q1) * 1.47f;
        vector[o + 1] = ref(k.mid) * 1.47f;
        vector[o + 2] = ref(k.q3) * 1.47f;
        break;
    // Shared shapes allow up to 1.47 times the reference R.
    default: WriteSegmentShapeScaled(kSegR, 1.47f, descriptor, vector); break;
    }
}

void OptRu::WriteFivePoint(int a, int b, const std::array<float, 5>& y)
{
    // Two parabolas need at least six segments: a = 0, b = 5 gives k1 = 1, k2 = 2, k3 = 3, so each
    // parabola has three distinct knots; a = 0, b = 8 gives 2, 4, 6.
    if (b - a >= 5) {
        const int k1 = (3 * a + b) / 4;
        const int k2 = (2 * (a + b)) / 4;
        const int k3 = (3 * b + a) / 4;
        // Both parabolas write the shared knot k2 with the same value y2.
        WriteParabola(kSegR, a, y[0], k1, y[1], k2, y[2]);
        WriteParabola(kSegR, k2, y[2], k3, y[3], b, y[4]);
        return;
    }
    // With b - a at most 4 this writes at most the five values of y, one per segment; for b < a it
    // writes nothing.
    for (int k = 0; k <= b - a; ++k)
        SegmentValue(a + k, kSegR) = y[static_cast<std::size_t>(k)];
}

void OptRu::Prepare()
{
    const CPileSoilModel& m = g_PileSoilModel;
    const int n = m.segmentCount;
    // If preparation stops early, the distribution stays all zero and kind 100 then writes R = 0
    // on every segment it covers.
    m_distribution.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0f);
    if (n < 1 || m.measuredForce == nullptr || m.measuredVelocity == nullptr ||
        m.sampleCount < 1 || !(m.dt > 0.0f) || !(m.cL > 0.0f))
        return;

    const float* force = m.measuredForce;
    const float* velocity = m.measuredVelocity;
    // The index of the largest measured velocity; on equal values the first one is kept.
    int peak = 0;
    for (int k = 1; k < m.sampleCount; ++k) {
        if (velocity[k] > velocity[peak])
            peak = k;
    }

    // Each segment's window is the stretch of the record, counted from the
    // velocity peak, that its two-way travel time covers.
    const float travel = 2.0f * m.segmentLength / m.cL;
    // The number of samples after the peak at which the window of segment i begins: with a 1 m
    // segment, cL = 5000 m/s and dt = 0.1 ms, travel is 0.4 ms, 4 samples per segment, and segment
    // 2 reads samples peak + 8 to peak + 11.
    const auto position = [&](int i) { return static_cast<float>(i) * travel / m.dt; };
    const auto sampleIndex = [&](float pos) {
        // Never beyond the last measured sample.
        if (!(pos < static_cast<float>(m.sampleCount - peak)))
            return m.sampleCount;
        // The position is truncated; a NaN position fails the test above and gives sampleCount
        // too.
        return static_cast<int>(pos) + peak;
    };
    // The top segment's impedance serves for every window.
    const float z0 = m.segments[0][kSegZ];

    // sum is cumulative over all windows from the peak, so each segment's own share is the
    // difference from the previous total.
    float sum = 0.0f;
    float previous = 0.0f;
    for (int i = 0; i < n; ++i) {
        const int begin = sampleIndex(position(i));
        const int end = sampleIndex(position(i + 1));
        for (int k = begin; k < end; ++k)
            sum += force[k] - velocity[k] * z0;
        float& d = m_distribution[static_cast<std::size_t>(i)];
        if (i == 0) {
            // The first segment keeps its total, clipped at 0, rather than a mean per sample.
            d = sum > 0.0f ? sum : 0.0f;
        } else {
            // The width of the window in whole samples, taken from the truncated start.
            const float width = std::trunc(position(i + 1) - std::trunc(position(i)));
            // A segment shorter than one sample has an empty window and no
            // mean of its own; 0/0 would spread NaN into R.
            d = width > 0.0f ? (sum - previous) / width : 0.0f;
        }
        previous = sum;
    }
    SmoothDistribution(m_distribution);
}

void OptRu::SmoothDistribution(std::vector<float>& d)
{
    const std::size_t n = d.size();
    // The comparison is made in double.
    const auto above = [](float a, float b) {
        return static_cast<double>(a) > 1.5 * static_cast<double>(b);
    };
    // Interior entries, left to right; a change made to d[i + 1] is seen at the next step.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // For 10, 4, 10 at i = 1: 10 > 8 and 10 > 6, so both d[1] and d[2] become 7.
        if (d[i + 1] > 2.0f * d[i] && above(d[i - 1], d[i])) { // a dip
            d[i] = (d[i] + d[i + 1]) / 2.0f;
            d[i + 1] = d[i];
        }
        if (d[i] > 2.0f * d[i - 1] && above(d[i], d[i + 1]) && d[i] > 0.0f) { // a spike
            d[i] = (d[i + 1] + d[i]) / 2.0f;
            d[i + 1] = d[i];
        }
        // Only interior entries are clipped at 0 here.
        if (d[i] < 0.0f)
            d[i] = 0.0f;
    }
    // The steps below read d[n - 2] and d[1], which need two entries.
    if (n < 2)
        return;
    if (d[n - 1] <= 0.0f || d[n - 1] > 3.0f * d[n - 2])
        d[n - 1] = d[n - 2];
    // With the test above, the last entry ends equal to the one before it unless, for finite
    // values, it is positive and exactly three times that one.
    if (3.0f * d[n - 2] > d[n - 1])
        d[n - 1] = d[n - 2];
    // A first entry more than 1.5 times the second becomes the second divided by 1.5: 30 over 10
    // becomes about 6.67.
    if (above(d[0], d[1]))
        d[0] = static_cast<float>(static_cast<double>(d[1]) / 1.5);
}

// ---- OptQk ------------------------------------------------------------------

OptQk::OptQk() : OptSegmentGroup(kSegQ) {}

void OptQk::Apply(const COptDescriptor& descriptor, CParamVector vector)
{
    // Qu is set again from the stored ratio only when a shape was written.
    if (ApplySegmentShape(kSegQ, descriptor, vector))
        g_PileSoilModel.SetShaftQuRatio(g_PileSoilModel.shaftQuRatio);
}

void OptQk::GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    // Tied parabolas may grow to 1.47 times the reference quake; every other kind, the tied lines
    // included, to 1.27.
    const bool tied = descriptor.kind == 31 || descriptor.kind == 32 || descriptor.kind == 33;
    WriteSegmentShapeScaled(kSegQ, tied ? 1.47f : 1.27f, descriptor, vector);
}

// ---- OptJs ------------------------------------------------------------------

OptJs::OptJs() : OptSegmentGroup(kSegJ) {}

void OptJs::GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    // Factors by kind: 1.37 for the lines tied at one end, 1.23 for the free parabola, 1.47 for
    // the tied parabolas, 1.27 for the rest.
    float factor = 1.27f;
    switch (descriptor.kind) {
    case 21:
    case 22: factor = 1.37f; break;
    case 30: factor = 1.23f; break;
    case 31:
    case 32:
    case 33: factor = 1.47f; break;
    default: break;
    }
    WriteSegmentShapeScaled(kSegJ, factor, descriptor, vector);
}

// ---- OptBtm -----------------------------------------------------------------

namespace {

void ReapplyToeRatios()
{
    // Sets the toe's Qu and Rn again from their stored ratios; the toe group does this, instead of
    // writing parameters, for every kind but 1.
    g_PileSoilModel.SetToeQuRatio(g_PileSoilModel.toeQuRatio);
    g_PileSoilModel.SetToeRnRatio(g_PileSoilModel.toeRnRatio);
}

} // namespace

void OptBtm::Apply(const COptDescriptor& descriptor, CParamVector vector)
{
    // Only kind 1 writes the model: the toe's R, Q and J from three consecutive parameters.
    if (descriptor.kind != 1)
        return;
    const int o = descriptor.offset;
    g_PileSoilModel.toe[kToeR] = vector[o];
    g_PileSoilModel.toe[kToeQ] = vector[o + 1];
    g_PileSoilModel.toe[kToeJ] = vector[o + 2];
}

int OptBtm::GetParamCount(int kind) const
{
    switch (kind) {
    case 1: return 3;
    case 2: return 10;
    default: return 0;
    }
}

void OptBtm::GetStartValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    // For other kinds no parameter is written; only the toe ratios are set again.
    if (descriptor.kind != 1) {
        ReapplyToeRatios();
        return;
    }
    const int o = descriptor.offset;
    const float refR = g_RefToe[kToeR];
    // The toe search starts from at least 500 kN.
    vector[o] = refR > 500.0f ? refR : 500.0f;
    vector[o + 1] = g_RefToe[kToeQ];
    vector[o + 2] = g_RefToe[kToeJ];
}

void OptBtm::GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    if (descriptor.kind != 1) {
        ReapplyToeRatios();
        return;
    }
    const int o = descriptor.offset;
    const float refR = g_RefToe[kToeR];
    // A reference R of 1000 kN gives 1000 * 2.33 + 400 = 2730 kN; one of 550 kN or less is
    // replaced by 150, giving 749.5 kN.
    vector[o] = (refR > 550.0f ? refR : 150.0f) * 2.33f + 400.0f;
    vector[o + 1] = g_RefToe[kToeQ] * 1.27f;
    vector[o + 2] = g_RefToe[kToeJ] * 1.37f;
}

// ---- OptOther ---------------------------------------------------------------

void OptOther::Apply(const COptDescriptor& descriptor, CParamVector vector)
{
    const int o = descriptor.offset;
    switch (descriptor.kind) {
    // Kind 1 sets the shaft Ru ratio, kind 2 the Qu ratio, kind 3 both, Ru from the first
    // parameter and Qu from the second.
    case 1: g_PileSoilModel.SetShaftRuRatio(vector[o]); break;
    case 2: g_PileSoilModel.SetShaftQuRatio(vector[o]); break;
    case 3:
        g_PileSoilModel.SetShaftRuRatio(vector[o]);
        g_PileSoilModel.SetShaftQuRatio(vector[o + 1]);
        break;
    default: break;
    }
}

int OptOther::GetParamCount(int kind) const
{
    switch (kind) {
    case 1: return 1;
    case 2: return 1;
    case 3: return 2;
    default: return 0;
    }
}

void OptOther::GetStartValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    // Every ratio starts at 0.7 with 1.0 as its upper value; a kind with no parameters writes
    // nothing.
    for (int k = 0; k < GetParamCount(descriptor.kind); ++k)
        vector[descriptor.offset + k] = 0.7f;
}

void OptOther::GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector)
{
    for (int k = 0; k < GetParamCount(descriptor.kind); ++k)
        vector[descriptor.offset + k] = 1.0f;
}
