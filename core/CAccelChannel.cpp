// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CAccelChannel.h"

#include "CBaselineTool.h"
#include "ChannelLoadCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

bool NearZero(float v)
{
    return std::fabs(v) <= 1e-5f;
}

// The sample the tail drift removal brings to 0 (the last but one), as it
// stands before the removal; 0 where a start index changes nothing.
template <class Samples>
float TailValue(const Samples& x, int count, int start)
{
    if (start < 0 || count < 2 || start >= count - 1)
        return 0.0f;
    return x[static_cast<std::size_t>(count - 2)];
}

} // namespace

void CAccelChannel::Reset()
{
    m_bValid = false;
    m_bDriftFound = false;
    m_bDriftApplied = false;
    m_bTailAtRest = true;
    m_nDriftIndex = -1;
    m_fDriftRemoved = 0.0f;
    m_Scaled.fill(0.0f);
    m_Sum.fill(0.0f);
    m_Accel.fill(0.0f);
    m_Velocity.fill(0.0f);
    m_Displacement.fill(0.0f);
    m_Zv.fill(0.0f);
}

void CAccelChannel::SetData(const float* raw, int count, float dt, float rho, float c,
                            float area, float s1, float s2, float s1alt, float s2alt)
{
    Reset();
    if (!StoreParams(raw, count, dt, rho, c, area, s1, s2, 1e-6f))
        return;
    // A curve that ends at rest needs no drift removal before integration.
    m_bTailAtRest = count >= 2 && NearZero(raw[count - 1]) && NearZero(raw[count - 2]);
    Load(raw, s1alt, s2alt);
}

void CAccelChannel::SetDataEx(int mode, const float* raw, int count, float dt, float rho,
                              float c, float area, float s1, float s2, float s1alt, float s2alt)
{
    if (!StoreParams(raw, count, dt, rho, c, area, s1, s2, 1e-6f))
        return;
    if (mode == 1)
        return;
    m_bDriftFound = false;
    m_bDriftApplied = false;
    m_nDriftIndex = -1;
    m_fDriftRemoved = 0.0f;
    m_bTailAtRest = count >= 2 && NearZero(raw[count - 1]) && NearZero(raw[count - 2]);
    Load(raw, s1alt, s2alt);
}

void CAccelChannel::Load(const float* raw, float s1alt, float s2alt)
{
    JudgeSamples(raw);
    TakeAlternativeFactors(s1alt, s2alt);
    for (int i = 0; i < m_nCount; ++i)
        m_Scaled[static_cast<std::size_t>(i)] = raw[i] * m_fFactor1 / m_fFactor2;
    m_AccelDriftRemoved.fill(0.0f);
    if (!m_bTailAtRest) {
        m_AccelDriftRemoved = m_Scaled;
        CBaselineTool tool;
        tool.RemoveTailDrift(m_Scaled.data(), m_nCount, tool.FindRiseStart(m_Scaled.data(), m_nCount));
        for (std::size_t i = 0; i < static_cast<std::size_t>(m_nCount); ++i)
            m_AccelDriftRemoved[i] -= m_Scaled[i];
    }
    // Integrate attaches the velocity's adjuster to the new sum.
    Integrate();
    m_AccelAdjust.Attach(m_Scaled.data(), m_nCount, m_fDt);
    m_AccelRef.Set(m_Accel.data(), m_nCount, m_fDt, &m_AccelAdjust);
    m_VelRef.Set(m_Velocity.data(), m_nCount, m_fDt, &m_VelAdjust);
    m_DispRef.Set(m_Displacement.data(), m_nCount, m_fDt, nullptr);
    m_ZvRef.Set(m_Zv.data(), m_nCount, m_fDt, &m_VelAdjust);
}

void CAccelChannel::Integrate()
{
    // A new integration drops the edits of the velocity.
    m_VelAdjust.Restore();
    m_IntegratedScaled = m_Scaled;
    if (m_nCount > 0)
        m_Sum[0] = 0.0f;
    for (std::size_t i = 1; i < static_cast<std::size_t>(m_nCount); ++i)
        m_Sum[i] = m_Scaled[i] + m_Sum[i - 1];
    m_VelAdjust.Attach(m_Sum.data(), m_nCount, m_fDt);
    DeriveCurves();
}

void CAccelChannel::DeriveCurves()
{
    const float ratio = m_fFactor1 / m_fFactor2;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_nCount); ++i) {
        m_Accel[i] = m_Scaled[i] / ratio;
        m_Velocity[i] = m_Sum[i] / ratio * m_fDt / 1000.0f;
    }
    CBaselineTool tool;
    if (!m_bDriftApplied) {
        // Only remembered here: the blow record corrects every channel of a
        // blow from the earliest rise among them.
        m_nDriftIndex = tool.FindRiseStart(m_Velocity.data(), m_nCount);
        m_bDriftFound = true;
    } else {
        m_fDriftRemoved = TailValue(m_Velocity, m_nCount, m_nDriftIndex);
        tool.RemoveTailDrift(m_Velocity.data(), m_nCount, m_nDriftIndex);
    }
    ComputeDisplacementAndZv();
}

void CAccelChannel::ComputeDisplacementAndZv()
{
    if (m_nCount > 0)
        m_Displacement[0] = 0.0f;
    for (std::size_t i = 1; i < static_cast<std::size_t>(m_nCount); ++i)
        m_Displacement[i] = m_Velocity[i] * m_fDt + m_Displacement[i - 1];
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_nCount); ++i)
        m_Zv[i] = m_Velocity[i] * m_fRho * m_fC * m_fArea;
}

void CAccelChannel::SetImpedanceParams(float rho, float c, float area)
{
    if (!m_bValid || PileParamsRefused(rho, c, area))
        return;
    m_fRho = rho;
    m_fC = c;
    m_fArea = area;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_nCount); ++i)
        m_Zv[i] = m_Velocity[i] * m_fRho * m_fC * m_fArea;
}

void CAccelChannel::SetSensitivity(float s1)
{
    if (!m_bValid || CalibrationFactorTooSmall(s1))
        return;
    m_fFactor1 = s1;
    DeriveCurves();
}

void CAccelChannel::SetBaseSensitivity(float s2)
{
    if (!m_bValid || CalibrationFactorTooSmall(s2))
        return;
    m_fFactor2 = s2;
    DeriveCurves();
}

void CAccelChannel::Rescale()
{
    if (!m_bValid)
        return;
    Integrate();
}

void CAccelChannel::ApplyVelocityEdit()
{
    if (!m_bValid)
        return;
    // Start from the loaded acceleration so that its own edits do not stack
    // on the velocity edit; the first sample keeps its loaded value.
    m_AccelAdjust.Restore();
    if (m_VelAdjust.IsAsLoaded()) {
        // The differences of the sum are the acceleration only up to
        // rounding: a velocity without edits takes the very samples back.
        m_Scaled = m_IntegratedScaled;
    } else {
        for (std::size_t i = 1; i < static_cast<std::size_t>(m_nCount); ++i)
            m_Scaled[i] = m_Sum[i] - m_Sum[i - 1];
    }
    m_AccelAdjust.Attach(m_Scaled.data(), m_nCount, m_fDt);
    DeriveCurves();
}

int CAccelChannel::GetDriftIndex() const
{
    return m_bDriftFound ? m_nDriftIndex : -1;
}

void CAccelChannel::ApplyDriftCorrection(int index)
{
    if (!m_bDriftFound)
        return;
    m_fDriftRemoved = TailValue(m_Velocity, m_nCount, index);
    CBaselineTool().RemoveTailDrift(m_Velocity.data(), m_nCount, index);
    ComputeDisplacementAndZv();
    m_nDriftIndex = index;
    m_bDriftApplied = true;
}

float CAccelChannel::GetDriftVelocityRemovedAt(int i) const
{
    if (!m_bValid || i < 0 || m_nCount < 1)
        return 0.0f;
    i = std::min(i, m_nCount - 1);
    // The acceleration's ramp, integrated as the velocity is.
    double sum = 0.0;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(i); ++k)
        sum += static_cast<double>(m_AccelDriftRemoved[k]);
    return DriftVelocityAt(i, sum);
}

float CAccelChannel::DriftVelocityAt(int i, double accelRemovedSum) const
{
    const double ratio = static_cast<double>(m_fFactor1) / static_cast<double>(m_fFactor2);
    auto removed = static_cast<float>(accelRemovedSum / ratio * static_cast<double>(m_fDt) / 1000.0);
    // The velocity's own ramp.
    const int start = GetDriftStart();
    const int last = m_nCount - 2;
    if (start >= 0 && i > start && last > start)
        removed += static_cast<float>(std::min(i, last) - start) / static_cast<float>(last - start) * m_fDriftRemoved;
    return removed;
}

float CAccelChannel::GetDriftZvRemovedAt(int i) const
{
    return GetDriftVelocityRemovedAt(i) * m_fRho * m_fC * m_fArea;
}

float CAccelChannel::GetDriftSetRemoved() const
{
    const std::vector<float> removed = GetDriftDisplacementRemoved();
    return removed.empty() ? 0.0f : removed.back();
}

std::vector<float> CAccelChannel::GetDriftDisplacementRemoved() const
{
    if (!m_bValid || m_nCount < 1)
        return {};
    std::vector<float> removed(static_cast<std::size_t>(m_nCount), 0.0f);
    // The displacement sums velocity x dt from sample 1 on, as it is
    // computed; the velocity taken off each sample as GetDriftVelocityRemovedAt
    // gives it, summed as it goes.
    double accel = 0.0;
    double set = 0.0;
    for (int i = 1; i < m_nCount; ++i) {
        accel += static_cast<double>(m_AccelDriftRemoved[static_cast<std::size_t>(i)]);
        const float velocity = DriftVelocityAt(i, accel);
        set += static_cast<double>(velocity) * static_cast<double>(m_fDt);
        removed[static_cast<std::size_t>(i)] = static_cast<float>(set);
    }
    return removed;
}
