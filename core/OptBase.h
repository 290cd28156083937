// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "COptDescriptor.h"
#include "CParamVector.h"

#include <array>

// A parameter group: translates between a share of the optimiser's parameter
// vector and one kind of value of the pile and soil model (g_PileSoilModel).
// Over the descriptor's segment range a group lays a shape whose few
// parameters are what the optimiser sees.
//
// The shapes shared by the segment groups (kinds 10 to 33, one field each):
//   10 constant p0 on f..l                 11 constant X(f-1) on f-1..l
//   12 constant X(l+1) on f..l+1           20 line p0 at f to p1 at l
//   21 line X(f-1) at f-1 to p0 at l       22 line p0 at f to X(l+1) at l+1
//   23 line X(f-1) at f-1 to X(l+1) at l+1
//   30 parabola through (f, p0), (mid, p1), (l, p2)
//   31 parabola through (f-1, X(f-1)), (mid, p0), (l, p1)
//   32 parabola through (f, p0), (mid, p1), (l+1, X(l+1))
//   33 parabola through (f-1, X(f-1)), (mid, p0), (l+1, X(l+1))
// X(s) is the field of segment s before the write; mid is the middle of the
// shape's own end points.
class OptBase {
public:
    // The schedule holds its groups by value, but a group is polymorphic, so
    // deleting one through the base must still be sound.
    virtual ~OptBase() = default;

    // Writes the shape of the descriptor's kind, with the parameters from
    // vector[offset], into the pile model.
    virtual void Apply(const COptDescriptor& descriptor, CParamVector vector) = 0;
    // Number of parameters of a kind; 0 for a kind the group does not know.
    virtual int GetParamCount(int kind) const = 0;
    // Writes the start value of every parameter at vector[offset...].
    virtual void GetStartValues(const COptDescriptor& descriptor, CParamVector& vector) = 0;
    // Writes the upper value of every parameter at vector[offset...].
    virtual void GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector) = 0;
    // Per-group preparation at each rebuild of the schedule.
    virtual void Prepare() = 0;

    // Whether a segment shape of this kind can be laid over first..last of a
    // pile of segmentCount segments: the range lies inside the pile, a shape
    // tied above has a segment above it, one tied below a segment below it, a
    // line spans two points and a parabola three. Kinds without a segment
    // shape always fit.
    static bool SegmentRangeFits(int kind, int first, int last, int segmentCount);

protected:
    // Parameter count of kinds 10 to 33; 0 for any other kind.
    static int SegmentShapeParamCount(int kind);
    // Writes a shape of kinds 10 to 33 into the given segment field; false
    // (nothing written) for any other kind.
    static bool ApplySegmentShape(int field, const COptDescriptor& descriptor,
                                  const CParamVector& vector);
    // The segments at which the parameters of a kind 10 to 33 start, in
    // parameter order; returns how many (0 for any other kind).
    static int SegmentShapeKnots(int kind, int first, int last, std::array<int, 3>& segments);
    // Start values of kinds 10 to 33 from the reference set.
    static void WriteSegmentShapeStart(int field, const COptDescriptor& descriptor,
                                       CParamVector& vector);
    // Upper values of kinds 10 to 33: the reference times factor.
    static void WriteSegmentShapeScaled(int field, float factor, const COptDescriptor& descriptor,
                                        CParamVector& vector);

    // Field of reference segment s; 0 while no reference is selected.
    static float RefSegmentValue(int segment, int field);
    // Field of working segment s.
    static float& SegmentValue(int segment, int field);

    // Line from a at i0 to b at i1 (i1 > i0).
    static void WriteLine(int field, int i0, float a, int i1, float b);
    // Lagrange parabola through (i0, a), (m, b), (i2, c) over i0..i2, the
    // three knots distinct and in this order.
    static void WriteParabola(int field, int i0, float a, int m, float b, int i2, float c);
};
