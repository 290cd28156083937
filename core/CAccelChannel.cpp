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

} // namespace

void CAccelChannel::Reset()
{
    m_bValid = false;
    m_bTailAtRest = true;
    m_bEndsBeforeRest = false;
    m_eUncorrected = CBaselineTool::Uncorrected::kNone;
    m_nOffsetFrom = -1;
    m_Scaled.fill(0.0f);
    m_Sum.fill(0.0f);
    m_Accel.fill(0.0f);
    m_Velocity.fill(0.0f);
    m_Displacement.fill(0.0f);
    m_Zv.fill(0.0f);
    m_SumMoved.fill(0.0f);
}

void CAccelChannel::SetData(const float* raw, int count, float dt, float rho, float c,
                            float area, float s1, float s2, float s1alt, float s2alt)
{
    Reset();
    if (!StoreParams(raw, count, dt, rho, c, area, s1, s2, 1e-6f))
        return;
    Load(raw, s1alt, s2alt);
}

void CAccelChannel::SetDataEx(int mode, const float* raw, int count, float dt, float rho,
                              float c, float area, float s1, float s2, float s1alt, float s2alt)
{
    const bool held = HoldsSamples();
    if (!StoreParams(raw, count, dt, rho, c, area, s1, s2, 1e-6f))
        return;
    if (mode == 1 && held)
        return;
    Load(raw, s1alt, s2alt);
}

void CAccelChannel::Load(const float* raw, float s1alt, float s2alt)
{
    HearSamples(raw);
    TakeAlternativeFactors(s1alt, s2alt);
    m_fLoadedRatio = m_fFactor1 / m_fFactor2;
    for (int i = 0; i < m_nCount; ++i)
        m_Scaled[static_cast<std::size_t>(i)] = raw[i] * m_fFactor1 / m_fFactor2;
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
    m_IntegratedFrom = m_Scaled;
    CorrectAcceleration();
    m_IntegratedRemoved = m_AccelDriftRemoved;
    m_SumMoved.fill(0.0f);
    // The sum starts with the first sample's acceleration: a record that
    // begins as the blow strikes holds its first step there, and the
    // velocity of every later sample stands on it.
    if (m_nCount > 0)
        m_Sum[0] = m_Corrected[0];
    for (std::size_t i = 1; i < static_cast<std::size_t>(m_nCount); ++i)
        m_Sum[i] = m_Corrected[i] + m_Sum[i - 1];
    m_VelAdjust.Attach(m_Sum.data(), m_nCount, m_fDt);
    DeriveCurves();
}

void CAccelChannel::CorrectAcceleration()
{
    // Judged on the samples as the file holds them (the factors the curve
    // was loaded with undone), so that the edited curve, written and read
    // again, is judged alike.
    const std::size_t n = static_cast<std::size_t>(m_nCount);
    m_bTailAtRest = n >= 2 && NearZero(m_Scaled[n - 1] / m_fLoadedRatio) && NearZero(m_Scaled[n - 2] / m_fLoadedRatio);
    m_Corrected = m_Scaled;
    m_AccelDriftRemoved.fill(0.0f);
    CBaselineTool tool;
    const CBaselineTool::TailDrift drift = tool.FindTailDrift(m_Scaled.data(), m_nCount, m_fDt, m_bTailAtRest);
    m_bEndsBeforeRest = !drift.atRest;
    m_eUncorrected = drift.cause;
    m_nOffsetFrom = drift.from;
    if (drift.from < 0)
        return;
    for (std::size_t i = static_cast<std::size_t>(drift.from); i < n; ++i) {
        m_Corrected[i] = m_Scaled[i] - drift.offset;
        m_AccelDriftRemoved[i] = drift.offset;
    }
}

void CAccelChannel::DeriveCurves()
{
    const float ratio = m_fFactor1 / m_fFactor2;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_nCount); ++i) {
        m_Accel[i] = m_Scaled[i] / ratio;
        m_Velocity[i] = (m_Sum[i] + m_SumMoved[i]) / ratio * m_fDt / 1000.0f;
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
        m_Scaled = m_IntegratedFrom;
    } else {
        // The sum was integrated from the corrected acceleration: what that
        // correction took off goes back on, so that the curve keeps the
        // recorded samples with the edit.
        for (std::size_t i = 1; i < static_cast<std::size_t>(m_nCount); ++i)
            m_Scaled[i] = m_Sum[i] - m_Sum[i - 1] + m_IntegratedRemoved[i];
    }
    // The edited curve is corrected as the blow written and read again is:
    // where the edit moved its tail or its rise, the sum gains what the new
    // correction takes off less than the one it was integrated with.
    CorrectAcceleration();
    if (m_nCount > 0)
        m_SumMoved[0] = m_IntegratedRemoved[0] - m_AccelDriftRemoved[0];
    for (std::size_t i = 1; i < static_cast<std::size_t>(m_nCount); ++i)
        m_SumMoved[i] = m_SumMoved[i - 1] + m_IntegratedRemoved[i] - m_AccelDriftRemoved[i];
    m_AccelAdjust.Attach(m_Scaled.data(), m_nCount, m_fDt);
    DeriveCurves();
}

float CAccelChannel::GetOffsetRemoved() const
{
    if (m_nOffsetFrom < 0 || m_nCount < 1)
        return 0.0f;
    return m_AccelDriftRemoved[static_cast<std::size_t>(m_nOffsetFrom)] / (m_fFactor1 / m_fFactor2);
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
    return DriftVelocityAt(sum);
}

float CAccelChannel::DriftVelocityAt(double accelRemovedSum) const
{
    const double ratio = static_cast<double>(m_fFactor1) / static_cast<double>(m_fFactor2);
    return static_cast<float>(accelRemovedSum / ratio * static_cast<double>(m_fDt) / 1000.0);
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
        const float velocity = DriftVelocityAt(accel);
        set += static_cast<double>(velocity) * static_cast<double>(m_fDt);
        removed[static_cast<std::size_t>(i)] = static_cast<float>(set);
    }
    return removed;
}

void CAccelChannel::TakeStateOf(const CAccelChannel& other)
{
    if (this == &other)
        return;
    CChannelBase::operator=(other);
    m_Scaled = other.m_Scaled;
    m_Sum = other.m_Sum;
    m_IntegratedFrom = other.m_IntegratedFrom;
    m_Corrected = other.m_Corrected;
    m_Accel = other.m_Accel;
    m_Velocity = other.m_Velocity;
    m_Displacement = other.m_Displacement;
    m_Zv = other.m_Zv;
    m_bTailAtRest = other.m_bTailAtRest;
    m_bEndsBeforeRest = other.m_bEndsBeforeRest;
    m_eUncorrected = other.m_eUncorrected;
    m_nOffsetFrom = other.m_nOffsetFrom;
    m_fLoadedRatio = other.m_fLoadedRatio;
    m_AccelDriftRemoved = other.m_AccelDriftRemoved;
    m_IntegratedRemoved = other.m_IntegratedRemoved;
    m_SumMoved = other.m_SumMoved;
    m_AccelAdjust = other.m_AccelAdjust;
    m_AccelAdjust.SetOutput(m_Scaled.data());
    m_VelAdjust = other.m_VelAdjust;
    m_VelAdjust.SetOutput(m_Sum.data());
    m_AccelRef.SetLike(other.m_AccelRef, m_Accel.data(), &m_AccelAdjust);
    m_VelRef.SetLike(other.m_VelRef, m_Velocity.data(), &m_VelAdjust);
    m_DispRef.SetLike(other.m_DispRef, m_Displacement.data(), nullptr);
    m_ZvRef.SetLike(other.m_ZvRef, m_Zv.data(), &m_VelAdjust);
}
