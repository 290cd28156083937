// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CWaveSeries.h"

class CWaveAdjust;

// How a channel hands out one of its curves: whether it can be used, a view
// of the channel's array, and the adjuster that writes the curve (null when
// no adjuster owns it), so that a view can edit or filter what it shows.
class CCurveRef {
public:
    CCurveRef() = default;
    CCurveRef(const CCurveRef&) = default;
    CCurveRef& operator=(const CCurveRef&) = default;
    ~CCurveRef();

    // Valid when samples is not null, count >= 1 and dt >= 1e-10.
    void Set(float* samples, int count, float dt, CWaveAdjust* owner);
    // The reference other is, over samples and owner: another object's
    // arrays and adjuster that hold the same curve.
    void SetLike(const CCurveRef& other, float* samples, CWaveAdjust* owner);

    CWaveSeries* GetSeries() { return &m_Series; }
    const CWaveSeries* GetSeries() const { return &m_Series; }
    CWaveAdjust* GetOwner() const { return m_pOwner; }
    bool IsValid() const { return m_bValid; }

private:
    bool m_bValid = false;
    CWaveSeries m_Series;
    CWaveAdjust* m_pOwner = nullptr;
};
