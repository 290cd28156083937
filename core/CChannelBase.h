// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What a strain channel and an acceleration channel keep alike of a load:
// the sample interval (ms), the pile's rho, c and area, the sample count
// and the two calibration factors (the first multiplies the raw samples,
// the second divides them).
class CChannelBase {
public:
    static constexpr int kMaxSamples = 4096;

    bool IsValid() const { return m_bValid; }
    int GetCount() const { return m_nCount; }
    // The samples of the last load recorded nothing (RecordedNothing): the
    // channel keeps them and shows them, but they are no measurement.
    bool RecordedNothing() const { return m_bValid && m_bSilent; }
    // Loaded with samples that recorded something: the channels a blow's
    // force, velocity and everything read from them are made of.
    bool IsMeasured() const { return m_bValid && !m_bSilent; }

protected:
    // Takes the parameters, min(count, kMaxSamples) and the first factor
    // pair and marks the channel valid. False, with the channel not valid,
    // for a load it must refuse: no samples, a factor below 1e-4 in
    // magnitude, rho or c below 1e-4, dt below minDt (the kinds of channel
    // differ only there).
    bool StoreParams(const float* raw, int count, float dt, float rho, float c, float area, float factor1,
                     float factor2, float minDt);
    // An alternative factor pair with factor2alt > 0 replaces the pair.
    void TakeAlternativeFactors(float factor1alt, float factor2alt);
    // Judges the raw samples of a load that keeps them (m_nCount of them).
    void JudgeSamples(const float* raw);

    float m_fFactor1 = 0.0f;
    float m_fFactor2 = 0.0f;
    float m_fDt = 0.0f;
    float m_fC = 0.0f;
    float m_fRho = 0.0f;
    float m_fArea = 0.0f;
    int m_nCount = 0;
    bool m_bValid = false;
    bool m_bSilent = false;
};
