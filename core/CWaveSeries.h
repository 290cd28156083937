// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// A read-only view of one sampled curve: a pointer to samples that somebody
// else owns, the sample count and the sample interval. Copying copies the
// three fields; nothing is ever freed here, so the array must outlive every
// view of it.
//
// Two guards recur: the basic guard gives 0 for an empty view or dt < 0, the
// strict guard gives 0 for an empty view or dt < 1e-9.
class CWaveSeries {
public:
    CWaveSeries() = default;
    CWaveSeries(float* samples, int count, float dt);
    CWaveSeries(const CWaveSeries&) = default;
    CWaveSeries& operator=(const CWaveSeries&) = default;
    ~CWaveSeries();

    void SetData(float* samples, int count, float dt);

    int GetCount() const { return m_nCount; }
    float GetDt() const { return m_fDt; }

    // Sample i; 0 outside the view.
    float ValueAt(int i) const;
    // Value at time t (in the unit of dt): the first sample below 0.2 dt, the
    // last sample beyond (count - 2) dt, interpolated in between.
    float ValueAtTime(float t) const;
    // Value under a cursor at fraction f of the curve's length.
    float ValueAtFraction(float f) const;
    // count * f * dt (count, not count - 1).
    float TimeAtFraction(float f) const;

    // First largest sample, over the first half only when firstHalf is set.
    int PeakIndex(bool firstHalf = false) const;
    float PeakValue(bool firstHalf = false) const;
    float PeakTime() const;
    // First smallest sample over the whole view.
    int MinIndex() const;
    float MinValue() const;
    float MinTime() const;
    // Where the rise to the peak begins.
    int OnsetIndex() const;
    float OnsetTime() const;
    // Where the rise to the given peak begins: the onset rule measured
    // against that sample instead of the largest one.
    int OnsetIndex(int peak) const;
    // The first peak: the first local maximum that reaches a third of the
    // largest sample, where a dip of up to 3 % of the largest sample does not
    // end the rise. It is the largest sample when no earlier maximum stands
    // out, or when the largest sample is not above 0.
    int FirstPeakIndex() const;
    float FirstPeakTime() const;
    // The onset of the rise to the first peak.
    float FirstPeakOnsetTime() const;
    // Larger magnitude of peak and minimum; 1e-5 when that is not above 1e-7,
    // so that it can always serve as an axis limit.
    float AbsPeak() const;
    // (count - 1) * dt.
    float Duration() const;

    // A tidy axis limit above v (2, 4, 5, 6, 8 or 10 times a power of ten).
    static float NiceScale(float v);
    float PeakNiceScale() const;
    float DurationNiceScale() const;

    // Last sample; 0 for an empty view.
    float LastValue() const;
    // Mean of the last 100 samples (of all samples when there are fewer; 0
    // for an empty view). The two arguments are accepted for old callers and
    // not used.
    float TailMean(float unusedWaveSpeed = 0.0f, float unusedLength = 0.0f) const;

private:
    bool IsEmpty() const { return m_pSamples == nullptr || m_nCount <= 0; }
    bool BasicGuard() const { return IsEmpty() || m_fDt < 0.0f; }
    bool StrictGuard() const { return IsEmpty() || m_fDt < 1e-9f; }

    float* m_pSamples = nullptr;
    int m_nCount = 0;
    float m_fDt = 0.0f;
};
