// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "OptBase.h"

#include "CPileSoilModel.h"

namespace {

// Kinds whose shape starts at segment f-1 with that segment's current value, the shared shapes 11,
// 21, 23, 31 and 33 as well as the five-point kinds 111 and 113.
bool TiedAbove(int kind)
{
    return kind == 11 || kind == 21 || kind == 23 || kind == 31 || kind == 33 || kind == 111 ||
           kind == 113;
}

// Kinds whose shape ends at segment l+1 with that segment's current value.
bool TiedBelow(int kind)
{
    return kind == 12 || kind == 22 || kind == 23 || kind == 32 || kind == 33 || kind == 112 ||
           kind == 113;
}

} // namespace

bool OptBase::SegmentRangeFits(int kind, int first, int last, int segmentCount)
{
    // The descriptor's own range must be non-empty and inside 0..segmentCount-1.
    if (first < 0 || first > last || last > segmentCount - 1)
        return false;
    if (TiedAbove(kind) && first < 1)
        return false;
    // A shape tied below needs last + 1 to be a segment, so last is at most segmentCount - 2.
    if (TiedBelow(kind) && last > segmentCount - 2)
        return false;
    // i0..i1 are the shape's own end points, the tied neighbours included.
    const int i0 = TiedAbove(kind) ? first - 1 : first;
    const int i1 = TiedBelow(kind) ? last + 1 : last;
    // A line needs two distinct end points: kind 21 with first = last = 3 spans 2..3 and fits,
    // kind 20 with first = last does not, as WriteLine would divide by zero.
    if (kind >= 20 && kind <= 23)
        return i1 > i0;
    // A parabola needs its end points at least two apart so that its middle knot differs from
    // both: kind 30 on 4..6 has its middle at 5, on 4..5 the middle would fall on 4 and
    // WriteParabola would divide by zero.
    if (kind >= 30 && kind <= 33)
        return i1 - i0 >= 2;
    // Constants and every other kind need only the range checks above.
    return true;
}

int OptBase::SegmentShapeParamCount(int kind)
{
    // The count is the number of shape points not taken from a neighbour: a line has 2, 1 with one
    // end tied, 0 with both.
    switch (kind) {
    case 10: return 1;
    case 11: return 0;
    case 12: return 0;
    case 20: return 2;
    case 21: return 1;
    case 22: return 1;
    case 23: return 0;
    case 30: return 3;
    case 31: return 2;
    case 32: return 2;
    case 33: return 1;
    default: return 0;
    }
}

bool OptBase::ApplySegmentShape(int field, const COptDescriptor& descriptor,
                                const CParamVector& vector)
{
    const int f = descriptor.first;
    const int l = descriptor.last;
    const int o = descriptor.offset;
    // Parameters are read only by the kinds that have them, so a kind
    // without parameters never touches vector[-1].
    const auto p = [&](int k) { return vector[o + k]; };
    // x reads the working value as it is at the time of the call, so a tied end is read before the
    // loop rewrites that segment.
    const auto x = [&](int s) { return SegmentValue(s, field); };

    switch (descriptor.kind) {
    case 10:
        for (int i = f; i <= l; ++i)
            SegmentValue(i, field) = p(0);
        return true;
    case 11: {
        // Segment f-1 is written too, with the value it already holds.
        const float above = x(f - 1);
        for (int i = f - 1; i <= l; ++i)
            SegmentValue(i, field) = above;
        return true;
    }
    case 12: {
        const float below = x(l + 1);
        for (int i = f; i <= l + 1; ++i)
            SegmentValue(i, field) = below;
        return true;
    }
    case 20: WriteLine(field, f, p(0), l, p(1)); return true;
    case 21: WriteLine(field, f - 1, x(f - 1), l, p(0)); return true;
    case 22: WriteLine(field, f, p(0), l + 1, x(l + 1)); return true;
    case 23: WriteLine(field, f - 1, x(f - 1), l + 1, x(l + 1)); return true;
    // The middle knot of a parabola is the middle of its own end points.
    case 30: WriteParabola(field, f, p(0), (f + l) / 2, p(1), l, p(2)); return true;
    // The middle comes from the shape's own end points, f-1 and l: for f = 3, l = 7 it is (2 + 7)
    // / 2 = 4.
    case 31: WriteParabola(field, f - 1, x(f - 1), (f - 1 + l) / 2, p(0), l, p(1)); return true;
    case 32: WriteParabola(field, f, p(0), (f + l + 1) / 2, p(1), l + 1, x(l + 1)); return true;
    case 33:
        WriteParabola(field, f - 1, x(f - 1), (f - 1 + l + 1) / 2, p(0), l + 1, x(l + 1));
        return true;
    default: return false;
    }
}

int OptBase::SegmentShapeKnots(int kind, int first, int last, std::array<int, 3>& segments)
{
    // Here the middle is that of first..last.
    const int mid = (first + last) / 2;
    switch (kind) {
    // The parameter at a tied end belongs to the neighbour and is dropped, so the knot lists skip
    // it and keep parameter order.
    case 10: segments = {first, 0, 0}; return 1;
    case 20: segments = {first, last, 0}; return 2;
    case 21: segments = {last, 0, 0}; return 1;
    case 22: segments = {first, 0, 0}; return 1;
    case 30: segments = {first, mid, last}; return 3;
    case 31: segments = {mid, last, 0}; return 2;
    case 32: segments = {first, mid, 0}; return 2;
    case 33: segments = {mid, 0, 0}; return 1;
    default: return 0;
    }
}

void OptBase::WriteSegmentShapeStart(int field, const COptDescriptor& descriptor,
                                     CParamVector& vector)
{
    // Only the first n entries are set by SegmentShapeKnots and only they are read.
    std::array<int, 3> knots{};
    const int n = SegmentShapeKnots(descriptor.kind, descriptor.first, descriptor.last, knots);
    // Start values are the reference set's values at the knots, all 0 while no reference is
    // selected.
    for (int k = 0; k < n; ++k)
        vector[descriptor.offset + k] = RefSegmentValue(knots[static_cast<std::size_t>(k)], field);
}

void OptBase::WriteSegmentShapeScaled(int field, float factor, const COptDescriptor& descriptor,
                                      CParamVector& vector)
{
    std::array<int, 3> knots{};
    const int n = SegmentShapeKnots(descriptor.kind, descriptor.first, descriptor.last, knots);
    for (int k = 0; k < n; ++k)
        vector[descriptor.offset + k] =
            RefSegmentValue(knots[static_cast<std::size_t>(k)], field) * factor;
}

float OptBase::RefSegmentValue(int segment, int field)
{
    if (g_RefSegments == nullptr)
        return 0.0f;
    // The segment index is not checked here; the callers' ranges must lie inside the reference
    // set.
    return g_RefSegments[segment][field];
}

float& OptBase::SegmentValue(int segment, int field)
{
    return g_PileSoilModel.segments[segment][field];
}

void OptBase::WriteLine(int field, int i0, float a, int i1, float b)
{
    // Linear interpolation needing i1 > i0: from a = 10 at 2 to b = 30 at 6, segment 4 gets 0.5 *
    // 20 + 10 = 20.
    for (int i = i0; i <= i1; ++i)
        SegmentValue(i, field) =
            static_cast<float>(i - i0) / static_cast<float>(i1 - i0) * (b - a) + a;
}

void OptBase::WriteParabola(int field, int i0, float a, int m, float b, int i2, float c)
{
    // Each product of index differences is formed in integers and converted
    // once, so the weights are exact at the knots.
    for (int i = i0; i <= i2; ++i) {
        // Each weight is 1 at its own knot and 0 at the other two; through (0, 0), (2, 4), (4, 0),
        // segment 1 gets wb = 4 * (-1 * 3) / (-2 * 2) = 3, wa = wc = 0.
        const float wa = a * static_cast<float>((m - i) * (i2 - i)) /
                         static_cast<float>((m - i0) * (i2 - i0));
        const float wb = b * static_cast<float>((i0 - i) * (i2 - i)) /
                         static_cast<float>((i0 - m) * (i2 - m));
        const float wc = c * static_cast<float>((m - i) * (i0 - i)) /
                         static_cast<float>((m - i2) * (i0 - i2));
        SegmentValue(i, field) = wa + wb + wc;
    }
}
