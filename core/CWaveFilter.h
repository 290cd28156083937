// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>

// Second-order Butterworth high-pass and low-pass filters that work in place
// on an array owned elsewhere (a wave adjuster's working copy), with a saved
// unfiltered copy to go back to.
class CWaveFilter {
public:
    static constexpr int kMaxSamples = 4096;

    // Remembers the target, count and interval (seconds); with save set,
    // copies the target into the saved copy. Counts above kMaxSamples use
    // the first kMaxSamples samples.
    void Attach(float* target, int count, float dtSec, bool save);
    // Butterworth high-pass with prewarping, computed in double precision.
    void HighPass(float fc);
    // Butterworth low-pass without prewarping, in single precision.
    void LowPass(float fc);
    // Copies the saved samples back into the target.
    void Restore();

    float* GetTarget() const { return m_pTarget; }
    void SetTarget(float* target) { m_pTarget = target; }

private:
    float* m_pTarget = nullptr;
    std::array<float, kMaxSamples> m_Saved{};
    float m_fDtSec = 0.0f;
    int m_nCount = 0;
};
