// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "OptBase.h"

#include <array>
#include <vector>

// The six parameter groups. Each owns one kind of value of g_PileSoilModel;
// start values come from the reference set (g_RefSegments / g_RefToe).

// A group that varies one field of the segments through the segment shapes
// (kinds 10 to 33): its parameter counts, start values and plain
// application are the shape's; each group sets its own upper values.
class OptSegmentGroup : public OptBase {
public:
    void Apply(const COptDescriptor& descriptor, CParamVector vector) override;
    int GetParamCount(int kind) const override;
    void GetStartValues(const COptDescriptor& descriptor, CParamVector& vector) override;
    void Prepare() override {}

protected:
    // field: the segment field the group varies (kSegZ, kSegQ, kSegJ).
    explicit OptSegmentGroup(int field) : m_field(field) {}

private:
    int m_field;
};

// The impedance Z of the segments (kinds 10 to 33); upper values are the
// model's upper bounds of Z.
class OptZ final : public OptSegmentGroup {
public:
    OptZ();
    void GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector) override;
};

// The static shaft resistance R of the segments: kinds 10 to 33, plus
//   100 R(i) = p0 x distribution(i) on f..l
//   110 five-point profile on f..l through p0..p4
//   111 five-point profile on f-1..l through X(f-1), p0..p3
//   112 five-point profile on f..l+1 through p0..p3, X(l+1)
//   113 five-point profile on f-1..l+1 through X(f-1), p0..p2, X(l+1)
// Applying a vector carries the new R into Ru and Rn through the stored
// shaft ratios.
class OptRu final : public OptBase {
public:
    void Apply(const COptDescriptor& descriptor, CParamVector vector) override;
    int GetParamCount(int kind) const override;
    void GetStartValues(const COptDescriptor& descriptor, CParamVector& vector) override;
    void GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector) override;
    // Derives the resistance distribution of kind 100 from the measured top
    // curves of the pile model; runs while the model is being built.
    void Prepare() override;

    // Evens out dips and spikes of a distribution, drops negative values
    // and keeps the ends in line with their neighbours.
    static void SmoothDistribution(std::vector<float>& d);

    // One value per segment of the model at the last Prepare; empty before.
    const std::vector<float>& GetDistribution() const { return m_distribution; }

private:
    // Two parabolas from a to b through y0..y4 at the knots a, (3a + b)/4,
    // (a + b)/2, (a + 3b)/4, b; on fewer than six segments the values are
    // per-segment values from a on.
    static void WriteFivePoint(int a, int b, const std::array<float, 5>& y);

    std::vector<float> m_distribution;
};

// The quake Q of the segments (kinds 10 to 33). Applying a vector carries the
// new Q into Qu through the stored shaft ratio.
class OptQk final : public OptSegmentGroup {
public:
    OptQk();
    void Apply(const COptDescriptor& descriptor, CParamVector vector) override;
    void GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector) override;
};

// The shaft damping J of the segments (kinds 10 to 33).
class OptJs final : public OptSegmentGroup {
public:
    OptJs();
    void GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector) override;
};

// The toe: kind 1 varies its R, Q and J; kind 2 counts ten parameters but
// writes none.
class OptBtm final : public OptBase {
public:
    void Apply(const COptDescriptor& descriptor, CParamVector vector) override;
    int GetParamCount(int kind) const override;
    void GetStartValues(const COptDescriptor& descriptor, CParamVector& vector) override;
    void GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector) override;
    void Prepare() override {}
};

// The shaft unloading ratios: kind 1 Ru/Rl, kind 2 Qu/Ql, kind 3 both.
class OptOther final : public OptBase {
public:
    void Apply(const COptDescriptor& descriptor, CParamVector vector) override;
    int GetParamCount(int kind) const override;
    void GetStartValues(const COptDescriptor& descriptor, CParamVector& vector) override;
    void GetMaxValues(const COptDescriptor& descriptor, CParamVector& vector) override;
    void Prepare() override {}
};
