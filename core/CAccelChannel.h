// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBaselineTool.h"
#include "CChannelBase.h"
#include "CCurveRef.h"
#include "CWaveAdjust.h"

#include <array>
#include <vector>

// One velocity channel of a blow: the raw samples of an accelerometer scaled
// by two sensitivities (s1 multiplies, s2 divides), integrated to velocity
// (m/s, dt in ms) and displacement, less the accelerometer's drift where the
// record's end tells it, and the impedance times velocity ZV = v rho c A.
//
// The drift correction removes drift, never motion: only a record whose end
// shows the pile at rest tells an offset the accelerometer took in the
// impact (CBaselineTool::FindTailDrift), and only that offset is taken off,
// from where it began. Nothing before the impact's rise moves. A record that
// ends while the pile still moves is integrated as measured, and says so
// (EndsBeforeRest): the engineer's wave edits remove a drift by hand.
//
// The acceleration stays the measurement with the engineer's edits: it is
// what the pages show and what the writers and a copy take. The drift
// correction is worked out from it at every integration and reaches only
// the velocity and what follows from it, so that a record written and read
// again is corrected alike.
//
// The scaled acceleration and its running sum are each edited through their
// own adjuster; an edit of the sum (the velocity) is carried back into the
// acceleration by ApplyVelocityEdit, an edit of the acceleration is
// integrated again by Rescale, which drops any velocity edit.
//
// The curve references and the adjusters point into the channel's own
// arrays, so a channel cannot be copied.
class CAccelChannel : public CChannelBase {
public:
    CAccelChannel() { Reset(); }
    CAccelChannel(const CAccelChannel&) = delete;
    CAccelChannel& operator=(const CAccelChannel&) = delete;

    // Clears the channel, then reads min(count, kMaxSamples) samples of raw.
    // Sensitivities below 1e-4 in magnitude, rho or c below 1e-4, dt below
    // 1e-6 or no samples leave it not valid. An alternative pair with
    // s2alt > 0 replaces s1, s2.
    void SetData(const float* raw, int count, float dt, float rho, float c, float area,
                 float s1, float s2, float s1alt, float s2alt);
    // As SetData without clearing the arrays. Mode 1 only takes the
    // parameters and the first pair and marks the channel valid; any other
    // mode forgets the drift state and loads.
    void SetDataEx(int mode, const float* raw, int count, float dt, float rho, float c,
                   float area, float s1, float s2, float s1alt, float s2alt);

    void SetImpedanceParams(float rho, float c, float area);
    void SetSensitivity(float s1);
    void SetBaseSensitivity(float s2);
    // Integrates again after the acceleration adjuster edited the scaled curve.
    void Rescale();
    // Carries an edit of the velocity (the running sum) into the acceleration.
    void ApplyVelocityEdit();
    // Becomes the very state of other: its curves, its drift correction and
    // its two adjusters with the edits and what they started from, over
    // this channel's own arrays.
    void TakeStateOf(const CAccelChannel& other);

    CCurveRef* GetAccelCurve() { return &m_AccelRef; }
    CCurveRef* GetVelocityCurve() { return &m_VelRef; }
    CCurveRef* GetDisplacementCurve() { return &m_DispRef; }
    CCurveRef* GetZvCurve() { return &m_ZvRef; }
    const CCurveRef* GetAccelCurve() const { return &m_AccelRef; }
    const CCurveRef* GetVelocityCurve() const { return &m_VelRef; }
    const CCurveRef* GetDisplacementCurve() const { return &m_DispRef; }
    const CCurveRef* GetZvCurve() const { return &m_ZvRef; }

    // The record's end cannot tell the accelerometer's drift from the
    // pile's motion (the pile still moves, or its end is explained by no
    // offset taken in the impact): the velocity is worked as measured.
    bool EndsBeforeRest() const { return m_bValid && m_bEndsBeforeRest; }
    // Why, where it does: the pile still moving, or an offset the end
    // shows but cannot place in the impact.
    CBaselineTool::Uncorrected UncorrectedCause() const
    {
        return EndsBeforeRest() ? m_eUncorrected : CBaselineTool::Uncorrected::kNone;
    }
    // The sample the acceleration offset is taken off from and the offset
    // (in the channel's acceleration units); -1 and 0 where none is.
    int GetOffsetFrom() const { return m_nOffsetFrom; }
    float GetOffsetRemoved() const;
    // The ZV (kN) the drift correction took off sample i: the offset,
    // integrated from where it began.
    float GetDriftZvRemovedAt(int i) const;
    // The velocity (m/s) the correction took off sample i.
    float GetDriftVelocityRemovedAt(int i) const;
    // The displacement (mm) it took off the record's last sample: how far
    // it moved the set.
    float GetDriftSetRemoved() const;
    // The displacement (mm) it took off each sample, count samples.
    std::vector<float> GetDriftDisplacementRemoved() const;

    CWaveAdjust& GetAccelAdjust() { return m_AccelAdjust; }
    CWaveAdjust& GetVelocityAdjust() { return m_VelAdjust; }
    const CWaveAdjust& GetAccelAdjust() const { return m_AccelAdjust; }
    const CWaveAdjust& GetVelocityAdjust() const { return m_VelAdjust; }
    // The published (scaled, edited) acceleration, never drift-corrected,
    // and the derived arrays.
    const float* GetScaledData() const { return m_Scaled.data(); }
    const float* GetAccelData() const { return m_Accel.data(); }
    const float* GetVelocityData() const { return m_Velocity.data(); }
    const float* GetZvData() const { return m_Zv.data(); }
    float GetSensitivity() const { return m_fFactor1; }
    float GetBaseSensitivity() const { return m_fFactor2; }
    // Whether the acceleration ends in zeros (its last two samples within
    // 1e-5 of 0 as loaded): the recording states rest, and no offset is
    // looked for.
    bool IsTailAtRest() const { return m_bTailAtRest; }

private:
    void Reset();
    void Load(const float* raw, float s1alt, float s2alt);
    void Integrate();
    // The acceleration the velocity is integrated from: the scaled curve,
    // less the offset its end at rest tells.
    void CorrectAcceleration();
    void DeriveCurves();
    void ComputeDisplacementAndZv();
    // The velocity (m/s) the correction took off a sample, given the
    // acceleration it took off the samples from 1 to it, summed.
    float DriftVelocityAt(double accelRemovedSum) const;

    CWaveAdjust m_AccelAdjust;
    CWaveAdjust m_VelAdjust;
    CCurveRef m_AccelRef;
    CCurveRef m_VelRef;
    CCurveRef m_DispRef;
    CCurveRef m_ZvRef;
    std::array<float, kMaxSamples> m_Scaled{};
    std::array<float, kMaxSamples> m_Sum{};
    // The scaled curve as the velocity was last integrated from it: what a
    // velocity back as it was gives back, bit for bit; and that curve as
    // corrected and summed.
    std::array<float, kMaxSamples> m_IntegratedFrom{};
    std::array<float, kMaxSamples> m_Corrected{};
    std::array<float, kMaxSamples> m_Accel{};
    std::array<float, kMaxSamples> m_Velocity{};
    std::array<float, kMaxSamples> m_Displacement{};
    std::array<float, kMaxSamples> m_Zv{};
    bool m_bTailAtRest = true;
    bool m_bEndsBeforeRest = false;
    CBaselineTool::Uncorrected m_eUncorrected = CBaselineTool::Uncorrected::kNone;
    int m_nOffsetFrom = -1;
    // s1 / s2 as the scaled curve was loaded with them.
    float m_fLoadedRatio = 1.0f;
    // What the last integration's correction took off each sample of the
    // scaled acceleration; all 0 where it took nothing off.
    std::array<float, kMaxSamples> m_AccelDriftRemoved{};
    // What the correction took off at the last integration, which the sum
    // holds; and, after an edit of the velocity, what the sum lacks of the
    // edited curve's own correction, summed (0 otherwise).
    std::array<float, kMaxSamples> m_IntegratedRemoved{};
    std::array<float, kMaxSamples> m_SumMoved{};
};
