// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CParamVector.h"

#include <array>

// Downhill-simplex minimiser written as a state machine: every call of
// NextPoint takes the objective of the vector the previous call returned and
// hands out the next vector to evaluate. It evaluates nothing itself and has
// no stopping rule; the caller decides how many steps to run.
//
// States: 'B' begin, 'I' evaluating the initial vertices, 'O' last initial
// vertex, 'R' reflection pending, 'E' expansion pending, 'S' contraction
// pending. A contraction that fails shrinks the simplex toward its best
// vertex and all vertices are evaluated again.
class CSimplexOptimizer {
public:
    static constexpr int kMaxRows = CParamVector::kSize + 1;

    // The dimension is the pile model's parameter count. Vertex i moves
    // coordinate i from start to upper (to upper - 0.05 when the two nearly
    // coincide); the last vertex is the start itself.
    void Begin(CParamVector start, CParamVector upper);
    // With no parameter to optimise the start vector is returned unchanged.
    CParamVector NextPoint(float value);
    void End();

    char GetState() const { return m_state; }
    int GetDimension() const { return m_d; }
    int GetRowCount() const { return m_rowCount; }
    int GetWorst() const { return m_worst; }
    int GetSecondWorst() const { return m_secondWorst; }
    int GetBest() const { return m_best; }
    const CParamVector& GetRow(int i) const { return m_rows[static_cast<std::size_t>(i)]; }
    float GetValue(int i) const { return m_values[static_cast<std::size_t>(i)]; }

private:
    CParamVector Reflect();
    CParamVector Contract();
    CParamVector Expand();
    void Shrink(int toward);
    void Centroid();
    void Rank();
    void Accept(char which);
    CParamVector FirstVertex();
    CParamVector NextVertex();
    CParamVector& Row(int i) { return m_rows[static_cast<std::size_t>(i)]; }
    float& Value(int i) { return m_values[static_cast<std::size_t>(i)]; }

    std::array<CParamVector, kMaxRows> m_rows{};
    std::array<float, kMaxRows> m_values{};
    CParamVector m_centroid;
    CParamVector m_reflected;
    CParamVector m_contracted;
    CParamVector m_expanded;
    float m_fR = 0.0f;
    float m_fS = 0.0f;
    float m_fE = 0.0f;
    char m_state = 'B';
    int m_current = 0;
    int m_rowCount = 1;
    int m_d = 0;
    int m_worst = 0;
    int m_secondWorst = 0;
    int m_best = 0;
};
