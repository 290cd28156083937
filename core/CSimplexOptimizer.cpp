// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CSimplexOptimizer.h"

#include "CPileSoilModel.h"

#include <cmath>

// Begin sets no vertex values. The first NextPoint ignores its argument and returns row 0, and
// each later call records the value of the row returned before it. Example with start (0.2, 0.5)
// and upper (0.8, 0.5): the rows become (0.8, 0.5), (0.2, 0.45) and (0.2, 0.5).
void CSimplexOptimizer::Begin(CParamVector start, CParamVector upper)
{
    m_state = 'B';
    m_d = g_PileSoilModel.paramCount;
    // The vector holds 30 parameters; a larger count cannot come from the
    // schedule and would overrun the rows.
    if (m_d > CParamVector::kSize)
        m_d = CParamVector::kSize;
    if (m_d < 1) {
        m_rowCount = 1;
        Row(0) = start;
        return;
    }
    m_rowCount = m_d + 1;
    for (int i = 0; i < m_d; ++i) {
        Row(i) = start;
        // A vertex on top of the start would make the simplex flat in that
        // coordinate.
        if (static_cast<double>(std::fabs(upper[i] - start[i])) < 0.001)
            Row(i)[i] = upper[i] - 0.05f;
        else
            Row(i)[i] = upper[i];
    }
    Row(m_d) = start;
}

CParamVector CSimplexOptimizer::NextPoint(float value)
{
    if (m_d < 1)
        return Row(0);
    // The state names the vector the previous call returned, so value is filed against that
    // vector; in 'B' the value is ignored.
    switch (m_state) {
    case 'B': return FirstVertex();
    case 'I':
        Value(m_current) = value;
        return NextVertex();
    case 'O':
        Value(m_current) = value;
        Rank();
        Centroid();
        return Reflect();
    case 'R':
        m_fR = value;
        // Expansion is tried whenever the reflection beats the second-worst
        // vertex.
        if (Value(m_secondWorst) > m_fR)
            return Expand();
        return Contract();
    case 'E':
        m_fE = value;
        // Whichever of the expansion and the reflection has the lower value replaces the worst
        // row; on a tie the reflection is kept.
        Accept(m_fR > m_fE ? 'E' : 'R');
        Rank();
        Centroid();
        return Reflect();
    case 'S':
        m_fS = value;
        if (Value(m_secondWorst) > m_fS) {
            Accept('S');
            Rank();
            Centroid();
            return Reflect();
        }
        // Shrink leaves the moved rows with stale values. Restarting at 'I' evaluates every row
        // again, the best one included, before the next ranking.
        Shrink(m_best);
        return FirstVertex();
    default: return FirstVertex();
    }
}

void CSimplexOptimizer::End()
{
    m_state = 'B';
    m_d = 0;
    m_rowCount = 1;
}

CParamVector CSimplexOptimizer::Reflect()
{
    m_state = 'R';
    // With centroid 0.5 and worst 0.1 in one coordinate, the reflection is 0.5 + 1.3 × 0.4 = 1.02.
    m_reflected = m_centroid + 1.3f * (m_centroid - Row(m_worst));
    return m_reflected;
}

CParamVector CSimplexOptimizer::Contract()
{
    m_state = 'S';
    // On the reflection side of the centroid.
    m_contracted = m_centroid + 0.55f * (m_centroid - Row(m_worst));
    return m_contracted;
}

CParamVector CSimplexOptimizer::Expand()
{
    m_state = 'E';
    // With that reflection at 1.02, the expansion lands at 0.5 + 2.3 × 0.52 = 1.696, and
    // Contract's point at 0.72.
    m_expanded = m_centroid + 2.3f * (m_reflected - m_centroid);
    return m_expanded;
}

void CSimplexOptimizer::Shrink(int toward)
{
    for (int i = 0; i < m_rowCount; ++i) {
        if (i != toward)
            Row(i) = (Row(toward) + Row(i)) / 2.0f;
    }
}

void CSimplexOptimizer::Centroid()
{
    CParamVector sum;
    for (int i = 0; i < m_rowCount; ++i)
        sum += Row(i);
    sum -= Row(m_worst);
    // This divides by m_d, which is at least 1 here, because NextPoint returns before any ranking
    // when m_d < 1.
    m_centroid = sum / static_cast<float>(m_rowCount - 1);
}

void CSimplexOptimizer::Rank()
{
    // Among equal values the last row wins every role.
    m_worst = 0;
    m_best = 0;
    for (int i = 0; i < m_rowCount; ++i) {
        if (Value(i) >= Value(m_worst))
            m_worst = i;
        if (Value(i) <= Value(m_best))
            m_best = i;
    }
    // -1 means no candidate yet. With two rows, the second-worst is the other row, which is then
    // also the best.
    m_secondWorst = -1;
    for (int i = 0; i < m_rowCount; ++i) {
        if (i != m_worst && (m_secondWorst < 0 || Value(i) >= Value(m_secondWorst)))
            m_secondWorst = i;
    }
}

void CSimplexOptimizer::Accept(char which)
{
    switch (which) {
    case 'E':
        Row(m_worst) = m_expanded;
        Value(m_worst) = m_fE;
        break;
    case 'R':
        Row(m_worst) = m_reflected;
        Value(m_worst) = m_fR;
        break;
    case 'S':
        Row(m_worst) = m_contracted;
        Value(m_worst) = m_fS;
        break;
    default: break;
    }
}

CParamVector CSimplexOptimizer::FirstVertex()
{
    m_state = 'I';
    m_current = 0;
    return Row(0);
}

CParamVector CSimplexOptimizer::NextVertex()
{
    ++m_current;
    // Reaching the last row switches to 'O', so the next call stores that row's value and then
    // ranks the whole simplex.
    if (m_current == m_rowCount - 1)
        m_state = 'O';
    return Row(m_current);
}
