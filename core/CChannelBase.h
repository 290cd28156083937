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

    float m_fFactor1 = 0.0f;
    float m_fFactor2 = 0.0f;
    float m_fDt = 0.0f;
    float m_fC = 0.0f;
    float m_fRho = 0.0f;
    float m_fArea = 0.0f;
    int m_nCount = 0;
    bool m_bValid = false;
};
