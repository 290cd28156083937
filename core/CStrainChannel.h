// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CChannelBase.h"
#include "CCurveRef.h"
#include "CWaveAdjust.h"

#include <array>

// One force channel of a blow: the raw samples of a strain transducer scaled
// by two calibration factors (k1 multiplies, k2 divides), editable through
// its wave adjuster, and the strain, force and equivalent strain derived from
// the scaled curve.
//
// Force = c^2 rho A strain, with c in km/s. In force mode 1 the channel holds
// a percentage of the hammer weight instead: force = value W / 100 (kN), and
// the equivalent strain is that force divided by c^2 rho A.
//
// The curve references and the adjuster point into the channel's own arrays,
// so a channel cannot be copied; a blow record copies its channels by loading
// the published curves into new ones.
class CStrainChannel : public CChannelBase {
public:
    CStrainChannel() = default;
    CStrainChannel(const CStrainChannel&) = delete;
    CStrainChannel& operator=(const CStrainChannel&) = delete;

    // Reads min(count, kMaxSamples) samples of raw. Factors below 1e-4 in
    // magnitude, rho or c below 1e-4, dt below 1e-8 or no samples leave the
    // channel not valid. An alternative pair with k2alt > 0 replaces k1, k2.
    void Load(const float* raw, int count, float dt, float rho, float c, float area,
              float k1, float k2, float k1alt, float k2alt);
    // Mode 1 only takes the parameters and the first factor pair and marks the
    // channel valid; the samples, curves and references stay as they were.
    void LoadEx(int mode, const float* raw, int count, float dt, float rho, float c,
                float area, float k1, float k2, float k1alt, float k2alt);

    void SetPileParams(float rho, float c, float area);
    void SetFactor1(float k1);
    void SetFactor2(float k2);
    // Recomputes strain and force after the adjuster edited the scaled curve.
    void Rescale();
    // Becomes the very state of other: its curves, and its adjuster with
    // the edits and what they started from, over this channel's own arrays.
    void TakeStateOf(const CStrainChannel& other);

    // Null when the channel is not valid.
    CCurveRef* GetStrainCurve();
    CCurveRef* GetForceCurve();
    CCurveRef* GetEquivalentStrainCurve();
    const CCurveRef* GetStrainCurve() const;
    const CCurveRef* GetForceCurve() const;
    const CCurveRef* GetEquivalentStrainCurve() const;

    void SetForceMode(int mode) { m_nForceMode = mode; }
    void SetHammerWeight(float w, bool recompute);

    CWaveAdjust& GetAdjust() { return m_Adjust; }
    const CWaveAdjust& GetAdjust() const { return m_Adjust; }
    // The published (scaled, edited) curve and the derived arrays.
    const float* GetScaledData() const { return m_Scaled.data(); }
    const float* GetStrainData() const { return m_Strain.data(); }
    const float* GetForceData() const { return m_Force.data(); }
    const float* GetEquivalentStrainData() const { return m_EqStrain.data(); }
    float GetFactor1() const { return m_fFactor1; }
    float GetFactor2() const { return m_fFactor2; }
    int GetForceMode() const { return m_nForceMode; }
    float GetHammerWeight() const { return m_fHammerWeight; }

private:
    void ComputeStrain();
    void ComputeForce();

    CWaveAdjust m_Adjust;
    CCurveRef m_StrainRef;
    CCurveRef m_ForceRef;
    CCurveRef m_EqStrainRef;
    std::array<float, kMaxSamples> m_Scaled{};
    std::array<float, kMaxSamples> m_Strain{};
    std::array<float, kMaxSamples> m_Force{};
    std::array<float, kMaxSamples> m_EqStrain{};
    int m_nForceMode = 0;
    float m_fHammerWeight = 1.0f;
};
