// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCurveRef.h"

CCurveRef::~CCurveRef()
{
    // The array and the adjuster belong to the channel; only forget them.
    m_pOwner = nullptr;
    m_Series.SetData(nullptr, 0, 0.0f);
}

void CCurveRef::Set(float* samples, int count, float dt, CWaveAdjust* owner)
{
    m_Series.SetData(samples, count, dt);
    m_pOwner = owner;
    m_bValid = samples != nullptr && count >= 1 && dt >= 1e-10f;
}

void CCurveRef::SetLike(const CCurveRef& other, float* samples, CWaveAdjust* owner)
{
    if (other.m_bValid)
        Set(samples, other.m_Series.GetCount(), other.m_Series.GetDt(), other.m_pOwner != nullptr ? owner : nullptr);
    else
        Set(nullptr, 0, 0.0f, nullptr);
}
