// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CChannelBase.h"
#include "CCurveRef.h"
#include "CWaveAdjust.h"

#include <array>
#include <vector>

// One velocity channel of a blow: the raw samples of an accelerometer scaled
// by two sensitivities (s1 multiplies, s2 divides), integrated to velocity
// (m/s, dt in ms) and displacement, with the drift of the tail removed, and
// the impedance times velocity ZV = v rho c A.
//
// The acceleration stays the measurement with the engineer's edits: it is
// what the pages show and what the writers and a copy take. The drift
// corrections are worked out from it at every integration and reach only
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

    CCurveRef* GetAccelCurve() { return &m_AccelRef; }
    CCurveRef* GetVelocityCurve() { return &m_VelRef; }
    CCurveRef* GetDisplacementCurve() { return &m_DispRef; }
    CCurveRef* GetZvCurve() { return &m_ZvRef; }
    const CCurveRef* GetAccelCurve() const { return &m_AccelRef; }
    const CCurveRef* GetVelocityCurve() const { return &m_VelRef; }
    const CCurveRef* GetDisplacementCurve() const { return &m_DispRef; }
    const CCurveRef* GetZvCurve() const { return &m_ZvRef; }

    // Where the velocity as last integrated or edited starts to rise; -1
    // when none has been found.
    int GetDriftIndex() const;
    // Removes the velocity's tail drift after index, from the velocity as
    // integrated, and keeps doing so at every later integration; nothing
    // until a drift index has been found.
    void ApplyDriftCorrection(int index);
    // The velocity (m/s) the drift correction took off the end of the record,
    // and the sample it ramps up from; 0 and -1 while no correction is
    // applied. A record that ends while the pile still moves loses that
    // motion to the correction, along the ramp.
    float GetDriftRemoved() const { return m_bDriftApplied ? m_fDriftRemoved : 0.0f; }
    int GetDriftStart() const { return m_bDriftApplied ? m_nDriftIndex : -1; }
    // The ZV (kN) the drift corrections took off sample i: the ramp taken
    // off the acceleration of a record that does not end at rest (a curve in
    // velocity, from the acceleration's rise) and the ramp taken off the
    // velocity (from the velocity's rise).
    float GetDriftZvRemovedAt(int i) const;
    // The velocity (m/s) the two corrections took off sample i.
    float GetDriftVelocityRemovedAt(int i) const;
    // The displacement (mm) they took off the record's last sample: how far
    // they moved the set.
    float GetDriftSetRemoved() const;
    // The displacement (mm) they took off each sample, count samples.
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
    // Whether the acceleration ends at rest (its last two samples within
    // 1e-5 of 0 as loaded); else its tail drift is removed before it is
    // integrated.
    bool IsTailAtRest() const { return m_bTailAtRest; }

private:
    void Reset();
    void Load(const float* raw, float s1alt, float s2alt);
    void Integrate();
    // The acceleration the velocity is integrated from: the scaled curve,
    // less its tail drift when it does not end at rest.
    void CorrectAcceleration();
    void DeriveCurves();
    void ComputeDisplacementAndZv();
    // The velocity (m/s) the corrections took off sample i, given the
    // acceleration the correction took off samples 1..i summed.
    float DriftVelocityAt(int i, double accelRemovedSum) const;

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
    bool m_bDriftFound = false;
    // The velocity's rise as last found, and the index its correction
    // ramps from.
    int m_nFoundIndex = -1;
    int m_nDriftIndex = -1;
    bool m_bDriftApplied = false;
    float m_fDriftRemoved = 0.0f;
    // s1 / s2 as the scaled curve was loaded with them.
    float m_fLoadedRatio = 1.0f;
    // What the last integration's correction took off each sample of the
    // scaled acceleration (a curve that does not end at rest); all 0
    // otherwise.
    std::array<float, kMaxSamples> m_AccelDriftRemoved{};
    // What the correction took off at the last integration, which the sum
    // holds; and, after an edit of the velocity, what the sum lacks of the
    // edited curve's own correction, summed (0 otherwise).
    std::array<float, kMaxSamples> m_IntegratedRemoved{};
    std::array<float, kMaxSamples> m_SumMoved{};
};
