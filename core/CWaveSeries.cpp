// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWaveSeries.h"

#include <algorithm>
#include <cmath>

CWaveSeries::CWaveSeries(float* samples, int count, float dt)
    : m_pSamples(samples), m_nCount(count), m_fDt(dt)
{
}

CWaveSeries::~CWaveSeries()
{
    // The samples belong to the owner of the array; only forget them.
    m_pSamples = nullptr;
}

void CWaveSeries::SetData(float* samples, int count, float dt)
{
    m_pSamples = samples;
    m_nCount = count;
    m_fDt = dt;
}

float CWaveSeries::ValueAt(int i) const
{
    if (BasicGuard() || i < 0 || i > m_nCount - 1)
        return 0.0f;
    return m_pSamples[i];
}

float CWaveSeries::ValueAtTime(float t) const
{
    if (BasicGuard())
        return 0.0f;
    if (0.2 * static_cast<double>(m_fDt) > static_cast<double>(t))
        return m_pSamples[0];
    if (t > static_cast<float>(m_nCount - 2) * m_fDt)
        return m_pSamples[m_nCount - 1];
    // Only a zero interval at t = 0, or a NaN time, gets here without a
    // usable position; both read the first sample.
    const float x = t / m_fDt;
    if (!(x >= 0.0f) || !(x <= static_cast<float>(m_nCount - 1)))
        return m_pSamples[0];
    // Cursor readouts want a smooth value between samples, so the value is the
    // linear interpolation between the two samples around x; a position within
    // 1e-4 samples of an index takes that sample as it is, so that times that
    // fall on a sample (up to rounding of t / dt) read it exactly.
    const int nearest = static_cast<int>(x + 0.5f);
    if (std::fabs(x - static_cast<float>(nearest)) <= 1e-4f)
        return m_pSamples[std::min(nearest, m_nCount - 1)];
    const int i = static_cast<int>(x);
    if (i >= m_nCount - 1)
        return m_pSamples[m_nCount - 1];
    const float frac = x - static_cast<float>(i);
    return m_pSamples[i] + (m_pSamples[i + 1] - m_pSamples[i]) * frac;
}

float CWaveSeries::ValueAtFraction(float f) const
{
    return ValueAtTime(f * m_fDt * static_cast<float>(m_nCount - 1));
}

float CWaveSeries::TimeAtFraction(float f) const
{
    return static_cast<float>(m_nCount) * f * m_fDt;
}

int CWaveSeries::PeakIndex(bool firstHalf) const
{
    if (BasicGuard())
        return 0;
    const int limit = firstHalf ? m_nCount / 2 : m_nCount;
    int best = 0;
    for (int i = 1; i < limit; ++i) {
        if (m_pSamples[i] > m_pSamples[best])
            best = i;
    }
    return best;
}

float CWaveSeries::PeakValue(bool firstHalf) const
{
    if (BasicGuard())
        return 0.0f;
    return m_pSamples[PeakIndex(firstHalf)];
}

float CWaveSeries::PeakTime() const
{
    if (StrictGuard())
        return 0.0f;
    return static_cast<float>(PeakIndex(false)) * m_fDt;
}

int CWaveSeries::MinIndex() const
{
    if (StrictGuard())
        return 0;
    int best = 0;
    for (int i = 1; i < m_nCount; ++i) {
        if (m_pSamples[i] < m_pSamples[best])
            best = i;
    }
    return best;
}

float CWaveSeries::MinValue() const
{
    if (StrictGuard())
        return 0.0f;
    return m_pSamples[MinIndex()];
}

float CWaveSeries::MinTime() const
{
    if (StrictGuard())
        return 0.0f;
    return static_cast<float>(MinIndex()) * m_fDt;
}

int CWaveSeries::OnsetIndex() const
{
    if (StrictGuard())
        return 0;
    return OnsetIndex(PeakIndex(false));
}

int CWaveSeries::OnsetIndex(int p) const
{
    if (StrictGuard() || p < 0 || p >= m_nCount)
        return 0;
    const float* s = m_pSamples;
    const float peak = s[p];

    // The first sample well up the rise (between a half and two thirds of
    // the peak) gives the rise rate the foot of the pulse is judged against.
    int i0 = 0;
    for (int i = 0; i < m_nCount; ++i) {
        if (s[i] > peak / 2.0f && static_cast<double>(s[i]) < static_cast<double>(peak) / 1.5) {
            i0 = i;
            break;
        }
    }
    const float s0 = i0 > 0 ? s[i0] - s[i0 - 1] : 0.0f;

    for (int i = i0; i >= 1; --i) {
        const float rIn = s[i] - s[i - 1];
        // The last sample has no rise out of it; only the level test applies.
        bool kneeStop = false;
        if (i + 1 < m_nCount) {
            const float rOut = s[i + 1] - s[i];
            kneeStop = static_cast<double>(rOut) / 2.5 > static_cast<double>(rIn)
                && rOut <= s0 / 3.0f && s[i] < peak / 6.0f;
        }
        if (kneeStop || s[i] < peak / 15.0f)
            return i > p ? 0 : i;
    }
    return 0;
}

float CWaveSeries::OnsetTime() const
{
    if (StrictGuard())
        return 0.0f;
    return static_cast<float>(OnsetIndex()) * m_fDt;
}

int CWaveSeries::FirstPeakIndex() const
{
    if (BasicGuard())
        return 0;
    const int largest = PeakIndex(false);
    const float top = m_pSamples[largest];
    if (!(top > 0.0f))
        return largest;
    // A dip smaller than this is a ripple on the rise (noise, the ringing
    // of a cushion), not the end of it. Measured against the largest sample,
    // so that a ripple low on the rise counts no more than one near the top.
    const float ripple = 0.03f * top;
    // A maximum below a third of the largest sample is noise before the
    // blow or a small bump ahead of it, not the blow's peak: a toe reflection
    // arriving at a free top comes back at most about twice the impact peak,
    // so the impact peak stays near half the largest sample or above.
    const float lowest = top / 3.0f;
    int candidate = 0;
    for (int i = 1; i < m_nCount; ++i) {
        const float s = m_pSamples[i];
        if (s > m_pSamples[candidate]) {
            candidate = i;
        } else if (m_pSamples[candidate] - s > ripple) {
            if (m_pSamples[candidate] >= lowest)
                return candidate;
            candidate = i;
        }
    }
    // Only reached when the largest sample is followed by no real dip; the
    // candidate is then the largest sample itself.
    return candidate;
}

float CWaveSeries::FirstPeakTime() const
{
    if (StrictGuard())
        return 0.0f;
    return static_cast<float>(FirstPeakIndex()) * m_fDt;
}

float CWaveSeries::FirstPeakOnsetTime() const
{
    if (StrictGuard())
        return 0.0f;
    return static_cast<float>(OnsetIndex(FirstPeakIndex())) * m_fDt;
}

float CWaveSeries::AbsPeak() const
{
    const float a = std::max(std::fabs(PeakValue(false)), std::fabs(MinValue()));
    return a > 1e-7f ? a : 1e-5f;
}

float CWaveSeries::Duration() const
{
    return static_cast<float>(m_nCount - 1) * m_fDt;
}

float CWaveSeries::NiceScale(float v)
{
    if (static_cast<double>(v) < 1e-6)
        return 1.0f;
    // p accumulates in float on purpose: it stays just below the exact power
    // of ten, so an exact power of ten gets twice itself as its limit.
    float p = 1e-6f;
    while (v > 10.0f * p)
        p *= 10.0f;
    for (const float m : {2.0f, 4.0f, 5.0f, 6.0f, 8.0f}) {
        if (m * p > v)
            return m * p;
    }
    return 10.0f * p;
}

float CWaveSeries::PeakNiceScale() const
{
    return NiceScale(PeakValue(false));
}

float CWaveSeries::DurationNiceScale() const
{
    return NiceScale(Duration());
}

float CWaveSeries::LastValue() const
{
    if (IsEmpty())
        return 0.0f;
    return m_pSamples[m_nCount - 1];
}

float CWaveSeries::TailMean(float, float) const
{
    if (IsEmpty())
        return 0.0f;
    // The final value of a displacement or energy curve; a short view (never
    // handed in by the program itself) averages what it has.
    const int n = std::min(m_nCount, 100);
    float sum = 0.0f;
    for (int i = m_nCount - n; i < m_nCount; ++i)
        sum += m_pSamples[i];
    return sum / static_cast<float>(n);
}
