// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// The integrity analysis of CCaseCalc: the integrity factor BETA, the time of
// the worst reduction, the integrity class against the thresholds of the
// selected testing standard and the sentence the CASE pages show.
#include "CCaseCalc.h"

#include "AppSettings.h"
#include "GlobalTables.h"
#include "MathOperation.h"
#include "NumericGuards.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

// Tolerance of the markers.
constexpr float kEps = 0.0001f;
// Tolerance of the class boundaries.
constexpr float kClassEps = 0.005f;

std::size_t Idx(long long i)
{
    return static_cast<std::size_t>(i);
}

} // namespace

// --- BETA -------------------------------------------------------------------

void CCaseCalc::Differentiate(const float* source, float* destination, int count, float dt)
{
    if (source == nullptr || destination == nullptr || count < 1)
        return;
    if (count == 1) {
        // No neighbour to take a difference with.
        destination[0] = 0.0f;
        return;
    }
    // Forward order, so that source and destination may be one array: each
    // step reads sample i + 1 before anything overwrites it.
    for (int i = 0; i < count - 1; ++i)
        destination[i] = (source[i + 1] - source[i]) / dt;
    destination[count - 1] = destination[count - 2];
}

int CCaseCalc::EstimateRiseSamples(std::span<float> x) const
{
    const int n = std::clamp(std::min(m_nCount, static_cast<int>(x.size())), 0, kMaxSamples);
    const float dt = m_fDt;
    if (n < 1)
        return 0;

    // Low-pass at 2400 Hz through the same filter the engineer uses, keeping
    // the filtered samples in x.
    CWaveAdjust lowPass;
    lowPass.Attach(x.data(), n, dt);
    lowPass.FilterOn();
    lowPass.ApplyFilters(0.0f, 2400.0f);
    lowPass.FilterOff(true);

    const int baseCount = std::min(n, 32);
    float base = 0.0f;
    for (int i = 0; i < baseCount; ++i)
        base += x[Idx(i)];
    base /= static_cast<float>(baseCount);

    const CWaveSeries series(x.data(), n, dt);
    const int ip = series.PeakIndex(false);
    const float peak = x[Idx(ip)];

    // Going back from the peak to where the curve was at 75 % and 25 %.
    auto lastBelow = [&](float level) {
        for (int i = ip; i >= 0; --i) {
            if (x[Idx(i)] <= level)
                return i;
        }
        return 0;
    };
    const int i75 = lastBelow(0.75f * peak + base);
    const int i25 = lastBelow(0.25f * peak + base);

    // Twice the 25-to-75 % rise, kept between 2 and 10 ms. A limit that does
    // not fit an int (a zero dt) gives 0.
    int w = (i75 - i25) * 2;
    const float width = static_cast<float>(w) * dt;
    if (width < 2.0f)
        w = TruncOr(2.0f / dt, 0);
    else if (width > 10.0f)
        w = TruncOr(10.0f / dt, 0);
    return w;
}

void CCaseCalc::CalcBeta()
{
    if (m_nBetaMethod != 0) {
        CalcBetaFromMarkers();
        return;
    }

    const int n = std::clamp(m_nCount, 0, kMaxSamples);
    if (n < 1)
        return;
    const float dt = m_fDt;

    // The smoothed ZV: low-passed, then a moving mean over about half the
    // rise width, so that only the peaks of real reflections remain.
    Samples s{};
    std::copy_n(m_ZV.begin(), n, s.begin());
    // A rise wider than the record (a zero or tiny dt) would put the windows
    // below outside it.
    const int w = std::clamp(EstimateRiseSamples(std::span<float>(s.data(), Idx(n))), 0, n);
    const int m = std::max(w / 4, 3);
    const int window = 2 * m;

    // a[i] is the mean of the window centred on i (samples i - m to
    // i + m - 1). A window ending at i would lag the curve by m samples, and
    // the search below, which reads F - ZV where the smoothed velocity peaks,
    // would read a reflection after its peak had passed: too high a BETA,
    // too deep a defect. Near the ends, where the window does not fit, the
    // nearest centred mean holds.
    Samples a{};
    const float windowSize = static_cast<float>(window);
    double sum = 0.0;
    for (int i = 0; i < window; ++i)
        sum += static_cast<double>(At(s, i));
    const float headMean = static_cast<float>(sum) / windowSize;
    for (int i = m; i <= n - 1 - m; ++i) {
        a[Idx(i)] = static_cast<float>(sum) / windowSize;
        sum = sum + static_cast<double>(At(s, i + m)) - static_cast<double>(s[Idx(i - m)]);
    }
    for (int i = 0; i < std::min(m, n); ++i)
        a[Idx(i)] = headMean;
    const float tailMean = At(a, n - 1 - m);
    for (int i = std::max(n - m, 0); i < n; ++i)
        a[Idx(i)] = tailMean;

    // The slope of the smoothed curve; the last sample keeps its mean.
    Differentiate(a.data(), a.data(), n - 1, dt);

    // Search from the first peak to where the toe reflection begins.
    const long long i0 = GetOnsetIndex();
    const long long i1 = GetPeakIndex();
    const long long i2 = GetReflectIndex();
    long long iEnd = i2 - (i1 - i0);
    if (iEnd <= i1)
        iEnd = i1 + 1;
    if (iEnd > n - 1)
        iEnd = n - 1;
    long long span = std::max(iEnd - i1, 1LL);
    if (i1 + span > n - 1)
        span = n - 1 - i1;
    const long long last = i1 + span;

    Samples b{};
    std::fill_n(b.begin(), n, 1.0f);
    const float s1 = m_Force[Idx(i1)] + m_ZV[Idx(i1)];

    for (long long i = i1; i <= last; ++i) {
        const long long p = std::max(i - 1, i1);
        const long long q = std::min(i + 1, last);
        if (!(a[Idx(p)] > 0.0f && a[Idx(q)] < 0.0f))
            continue;
        // A peak of the smoothed velocity: the wave up there against the
        // largest resistance seen over the rise width before it.
        const float ux = m_Force[Idx(i)] - m_ZV[Idx(i)];
        float rx = m_Force[Idx(i)] - m_ZV[Idx(i)];
        for (long long k = std::max(i - w, i1); k <= i; ++k)
            rx = std::max(rx, m_Force[Idx(k)] - m_ZV[Idx(k)]);
        if (std::fabs(s1 - ux) > 0.000001f)
            b[Idx(i)] = (s1 - 2.0f * rx + ux) / (s1 - ux);
    }

    long long iMin = CWaveSeries(b.data(), n, dt).MinIndex();
    if (iMin < i1 || iMin > last)
        iMin = last;
    m_fBeta = std::clamp(b[Idx(iMin)], 0.0f, 1.0f);
    m_fBetaDefectTime = static_cast<float>(iMin) * dt;

    if (m_bKeepDefect == 0) {
        RecalcIntegrityClass();
        if (std::fabs(m_fBeta - 1.0f) < 0.01f)
            SetDefect(-1.0f);
        else
            SetDefect(m_fBetaDefectTime);
    }
}

void CCaseCalc::CalcBetaFromMarkers()
{
    const bool noDefect = MathOperation::IsEqual(m_fDefect, -1.0f, kEps);
    const bool noOnset = MathOperation::IsEqual(m_fDefectOnset, -1.0f, kEps);
    if (noDefect && noOnset) {
        m_fBeta = 1.0f;
        RecalcIntegrityClass();
        return;
    }

    // The reflection of a defect rises like the blow itself, so a missing
    // marker lies one rise from the other.
    const long long n = m_nCount;
    const long long i1 = GetPeakIndex();
    const long long r = i1 - GetOnsetIndex();
    if (r <= 0)
        return;
    long long io = GetDefectOnsetIndex();
    long long id = noDefect ? -1 : GetDefectIndex();
    const bool onsetInferred = io < 0;
    const bool defectInferred = id < 0;
    if (onsetInferred)
        io = id - r;
    else if (defectInferred)
        id = io + r;
    auto inRecord = [n](long long i) { return i >= 0 && i <= n - 1; };
    if (!(io < id && i1 <= io && inRecord(io) && inRecord(i1) && inRecord(id)))
        return;

    const float rx = m_Force[Idx(io)] - m_ZV[Idx(io)];
    const float f1 = m_Force[Idx(i1)];
    const float fd = m_Force[Idx(id)];
    const float z1 = m_ZV[Idx(i1)];
    const float zd = m_ZV[Idx(id)];
    const float numerator = f1 + fd + (z1 - zd) - 2.0f * rx;
    const float denominator = f1 - fd + (z1 + zd);
    if (MathOperation::IsEqual(denominator, 0.0f, kEps))
        return;
    m_fBeta = numerator / denominator;
    if (MathOperation::IsGreater(m_fBeta, 1.0f, kEps))
        m_fBeta = 1.0f;

    if (onsetInferred)
        m_fDefectOnset = static_cast<float>(io) * m_fDt;
    else if (defectInferred)
        m_fDefect = static_cast<float>(id) * m_fDt;
    m_fBetaDefectTime = m_fDefect;
    RecalcIntegrityClass();
}

// --- Integrity class --------------------------------------------------------

int CCaseCalc::ComputeIntegrityClass() const
{
    if (MathOperation::IsLess(m_fBeta, g_BetaThresholds[3], kClassEps))
        return 4;
    if (MathOperation::IsLess(m_fBeta, g_BetaThresholds[2], kClassEps))
        return 3;
    if (MathOperation::IsLess(m_fBeta, g_BetaThresholds[1], kClassEps))
        return 2;
    return 1;
}

int CCaseCalc::GetIntegrityClass() const
{
    if (m_nIntegrityClass > 0)
        return m_nIntegrityClass;
    return ComputeIntegrityClass();
}

int CCaseCalc::RecalcIntegrityClass()
{
    m_nIntegrityClass = -1;
    m_nIntegrityClass = ComputeIntegrityClass();
    return m_nIntegrityClass;
}

void CCaseCalc::SetIntegrityClass(const int& integrityClass)
{
    m_nIntegrityClass = std::clamp(integrityClass, 1, 4);
}

std::string CCaseCalc::GetIntegrityText() const
{
    const bool english = g_UiLanguage == 1;
    if (m_nIntegrityClass != 1 && MathOperation::IsLess(m_fBeta, g_BetaThresholds[1], kClassEps)) {
        // Fixed notation with a point whatever the C locale says.
        char depth[64];
        const std::to_chars_result written =
            std::to_chars(depth, depth + sizeof depth,
                          static_cast<double>(GetDepthAtTime(m_fBetaDefectTime)),
                          std::chars_format::fixed, 2);
        const std::string value(depth, written.ec == std::errc() ? written.ptr : depth);
        if (english)
            return "Defective at a depth of about " + value + "m from the test point";
        return "距测点约" + value + "m深度有缺陷";
    }
    return english ? "Integrity" : "桩身完整";
}
