// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CChannelBase.h"

#include "ChannelLoadCheck.h"
#include "RecordedNothing.h"

#include <algorithm>

bool CChannelBase::StoreParams(const float* raw, int count, float dt, float rho, float c, float area, float factor1,
                               float factor2, float minDt)
{
    if (ChannelLoadRefused(raw, factor1, factor2, rho, c, dt, minDt)) {
        m_bValid = false;
        m_bSilent = false;
        return false;
    }
    m_fDt = dt;
    m_fRho = rho;
    m_fC = c;
    m_fArea = area;
    m_bValid = true;
    m_nCount = std::clamp(count, 0, kMaxSamples);
    m_fFactor1 = factor1;
    m_fFactor2 = factor2;
    return true;
}

void CChannelBase::TakeAlternativeFactors(float factor1alt, float factor2alt)
{
    if (factor2alt > 0.0f) {
        m_fFactor1 = factor1alt;
        m_fFactor2 = factor2alt;
    }
}

void CChannelBase::JudgeSamples(const float* raw)
{
    m_bSilent = ::RecordedNothing(std::span<const float>(raw, static_cast<std::size_t>(m_nCount)));
}
