// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CStrainChannel.h"

#include "ChannelLoadCheck.h"

#include <cstddef>

void CStrainChannel::Load(const float* raw, int count, float dt, float rho, float c, float area,
                          float k1, float k2, float k1alt, float k2alt)
{
    // Mode 0 never returns early for held samples: whenever StoreParams accepts the parameters,
    // the samples, curves and references are taken afresh.
    LoadEx(0, raw, count, dt, rho, c, area, k1, k2, k1alt, k2alt);
}

void CStrainChannel::LoadEx(int mode, const float* raw, int count, float dt, float rho, float c,
                            float area, float k1, float k2, float k1alt, float k2alt)
{
    // Read before StoreParams, so that mode 1 asks whether the channel held samples before this
    // call; if it did, only the new parameters and factors are kept.
    const bool held = HoldsSamples();
    if (!StoreParams(raw, count, dt, rho, c, area, k1, k2, 1e-8f))
        return;
    if (mode == 1 && held)
        return;
    HearSamples(raw);
    TakeAlternativeFactors(k1alt, k2alt);
    // Scaled = raw k1 / k2 with the factors TakeAlternativeFactors leaves; for example, raw 2, k1
    // 3 and k2 1.5 give 4.
    for (int i = 0; i < m_nCount; ++i)
        m_Scaled[static_cast<std::size_t>(i)] = raw[i] * m_fFactor1 / m_fFactor2;
    ComputeStrain();
    ComputeForce();
    // The adjuster is attached to the scaled array first, because each reference below is given
    // its address and reads through it.
    m_Adjust.Attach(m_Scaled.data(), m_nCount, m_fDt);
    m_StrainRef.Set(m_Strain.data(), m_nCount, m_fDt, &m_Adjust);
    m_ForceRef.Set(m_Force.data(), m_nCount, m_fDt, &m_Adjust);
    m_EqStrainRef.Set(m_EqStrain.data(), m_nCount, m_fDt, &m_Adjust);
}

// Divides the scaled curve by the same k1/k2, so before any edit the strain equals the raw samples
// (4 / 2 gives 2 above). Edits made on the scaled curve carry through in proportion.
void CStrainChannel::ComputeStrain()
{
    const float ratio = m_fFactor1 / m_fFactor2;
    for (int i = 0; i < m_nCount; ++i)
        m_Strain[static_cast<std::size_t>(i)] = m_Scaled[static_cast<std::size_t>(i)] / ratio;
}

void CStrainChannel::ComputeForce()
{
    // For example, c 5, rho 7.85 and area 0.01 give 25 x 7.85 x 0.01 = 1.9625.
    const float ea = m_fC * m_fC * m_fRho * m_fArea;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_nCount); ++i) {
        if (m_nForceMode == 1) {
            // The channel value is a percentage of the hammer weight, so the
            // force does not depend on the pile; only the equivalent strain does.
            m_Force[i] = m_Strain[i] * m_fHammerWeight / 100.0f;
            m_EqStrain[i] = m_Force[i] / ea;
        } else {
            m_Force[i] = ea * m_Strain[i];
        }
    }
}

void CStrainChannel::SetPileParams(float rho, float c, float area)
{
    // An invalid channel, or parameters that PileParamsRefused rejects, leave everything as it
    // was. Only force and equivalent strain are recomputed, since the strain does not depend on
    // the pile.
    if (!m_bValid || PileParamsRefused(rho, c, area))
        return;
    m_fRho = rho;
    m_fC = c;
    m_fArea = area;
    ComputeForce();
}

void CStrainChannel::SetFactor1(float k1)
{
    if (!m_bValid || CalibrationFactorTooSmall(k1))
        return;
    // The scaled curve stays as it is and is divided by the new ratio, so the strain, not the
    // scaled curve, follows the new factor.
    m_fFactor1 = k1;
    ComputeStrain();
    ComputeForce();
}

void CStrainChannel::SetFactor2(float k2)
{
    if (!m_bValid || CalibrationFactorTooSmall(k2))
        return;
    m_fFactor2 = k2;
    ComputeStrain();
    ComputeForce();
}

void CStrainChannel::Rescale()
{
    if (!m_bValid)
        return;
    ComputeStrain();
    ComputeForce();
}

CCurveRef* CStrainChannel::GetStrainCurve()
{
    return m_bValid ? &m_StrainRef : nullptr;
}

CCurveRef* CStrainChannel::GetForceCurve()
{
    return m_bValid ? &m_ForceRef : nullptr;
}

CCurveRef* CStrainChannel::GetEquivalentStrainCurve()
{
    return m_bValid ? &m_EqStrainRef : nullptr;
}

const CCurveRef* CStrainChannel::GetStrainCurve() const
{
    return m_bValid ? &m_StrainRef : nullptr;
}

const CCurveRef* CStrainChannel::GetForceCurve() const
{
    return m_bValid ? &m_ForceRef : nullptr;
}

const CCurveRef* CStrainChannel::GetEquivalentStrainCurve() const
{
    return m_bValid ? &m_EqStrainRef : nullptr;
}

void CStrainChannel::SetHammerWeight(float w, bool recompute)
{
    // The weight is stored even on an invalid channel or without recompute, and the next
    // ComputeForce uses it.
    m_fHammerWeight = w;
    if (recompute && m_bValid)
        ComputeForce();
}

void CStrainChannel::TakeStateOf(const CStrainChannel& other)
{
    if (this == &other)
        return;
    CChannelBase::operator=(other);
    m_Scaled = other.m_Scaled;
    m_Strain = other.m_Strain;
    m_Force = other.m_Force;
    m_EqStrain = other.m_EqStrain;
    m_nForceMode = other.m_nForceMode;
    m_fHammerWeight = other.m_fHammerWeight;
    // The copied adjuster still writes into the other channel's scaled array. SetOutput points it
    // at this channel's own array, and each reference is rebuilt over this channel's arrays and
    // adjuster.
    m_Adjust = other.m_Adjust;
    m_Adjust.SetOutput(m_Scaled.data());
    m_StrainRef.SetLike(other.m_StrainRef, m_Strain.data(), &m_Adjust);
    m_ForceRef.SetLike(other.m_ForceRef, m_Force.data(), &m_Adjust);
    m_EqStrainRef.SetLike(other.m_EqStrainRef, m_EqStrain.data(), &m_Adjust);
}
