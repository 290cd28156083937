// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CChannelBase.h"

#include "ChannelLoadCheck.h"

#include <algorithm>

bool CChannelBase::StoreParams(const float* raw, int count, float dt, float rho, float c, float area, float factor1,
                               float factor2, float minDt)
{
    // A refused load also drops the samples and look of any earlier load, so the channel reads
    // Absent, HoldsSamples is false and no old curve stays on show.
    if (ChannelLoadRefused(raw, factor1, factor2, rho, c, dt, minDt)) {
        m_bValid = false;
        m_bSilent = false;
        m_Heard.clear();
        m_Look = {};
        return false;
    }
    m_fDt = dt;
    m_fRho = rho;
    m_fC = c;
    m_fArea = area;
    m_bValid = true;
    // The count is held to 0..kMaxSamples: 5000 keeps 4096 and -3 keeps 0.
    m_nCount = std::clamp(count, 0, kMaxSamples);
    m_fFactor1 = factor1;
    m_fFactor2 = factor2;
    return true;
}

void CChannelBase::TakeAlternativeFactors(float factor1alt, float factor2alt)
{
    // Only a factor2alt above zero replaces the pair, so a zero or negative alternative divisor
    // leaves the stored pair as it was.
    if (factor2alt > 0.0f) {
        m_fFactor1 = factor1alt;
        m_fFactor2 = factor2alt;
    }
}

void CChannelBase::HearSamples(const float* raw)
{
    // Reads m_nCount samples from raw, so StoreParams must have set the count first and raw must
    // hold at least that many.
    m_Heard.assign(raw, raw + m_nCount);
    m_Look = ChannelJudgementOn() ? LookAt(m_Heard) : ChannelLook{};
    m_bSilent = false;
}

void CChannelBase::HearFileSamples(std::span<const float> samples)
{
    if (!m_bValid)
        return;
    // As many as the channel keeps; a file holding fewer leaves the rest
    // at rest.
    m_Heard.assign(static_cast<std::size_t>(m_nCount), samples.empty() ? 0.0f : samples.back());
    // With m_nCount 1000 and a file of 600 samples, samples 600 to 999 repeat the file's last
    // sample; an empty file gives 1000 zeros.
    std::copy_n(samples.begin(), std::min(samples.size(), m_Heard.size()), m_Heard.begin());
    m_Look = ChannelJudgementOn() ? LookAt(m_Heard) : ChannelLook{};
}
