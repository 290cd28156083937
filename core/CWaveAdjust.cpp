// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWaveAdjust.h"

#include "NumericGuards.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

CWaveAdjust::CWaveAdjust(const CWaveAdjust& other)
{
    *this = other;
}

CWaveAdjust& CWaveAdjust::operator=(const CWaveAdjust& other)
{
    if (this == &other)
        return *this;
    m_pOut = other.m_pOut;
    m_Loaded = other.m_Loaded;
    m_Adjusted = other.m_Adjusted;
    m_nCount = other.m_nCount;
    m_fDt = other.m_fDt;
    m_nLastZeroIndex = other.m_nLastZeroIndex;
    m_nShift = other.m_nShift;
    m_nShiftStep = other.m_nShiftStep;
    m_fPendingOffset = other.m_fPendingOffset;
    m_fMoveStep = other.m_fMoveStep;
    m_fScale = other.m_fScale;
    m_fScaleStep = other.m_fScaleStep;
    m_fRotateStep = other.m_fRotateStep;
    m_fAbsPeak = other.m_fAbsPeak;
    m_Filter = other.m_Filter;
    // The filter works on the working copy of its own adjuster; a copy that
    // kept the source's pointer would write into (or after) another object.
    if (m_Filter.GetTarget() != nullptr)
        m_Filter.SetTarget(m_Adjusted.data());
    m_bFilterOn = other.m_bFilterOn;
    m_fStartSlope = other.m_fStartSlope;
    m_fEndSlope = other.m_fEndSlope;
    m_nZeroClick = other.m_nZeroClick;
    m_MoveBase = other.m_MoveBase;
    m_MoveResult = other.m_MoveResult;
    m_dMoveOffset = other.m_dMoveOffset;
    m_RotateBase = other.m_RotateBase;
    m_RotateResult = other.m_RotateResult;
    m_dRotateSteps = other.m_dRotateSteps;
    m_nRotatePivot = other.m_nRotatePivot;
    return *this;
}

void CWaveAdjust::Attach(float* out, int count, float dt)
{
    m_pOut = out;
    m_nCount = std::clamp(count, 0, kMaxSamples);
    m_fDt = dt;
    m_Loaded.fill(0.0f);
    if (out != nullptr)
        std::copy(out, out + m_nCount, m_Loaded.begin());
    m_Adjusted = m_Loaded;

    m_fAbsPeak = 0.0f;
    for (int i = 0; i < m_nCount; ++i)
        m_fAbsPeak = std::max(m_fAbsPeak, std::fabs(m_Loaded[static_cast<size_t>(i)]));

    m_nShift = 0;
    m_nShiftStep = 1;
    m_fPendingOffset = 0.0f;
    m_fScale = 1.0f;
    m_fScaleStep = 1.05f;
    m_fMoveStep = m_fAbsPeak / 100.0f;
    m_fRotateStep = m_fAbsPeak / 100.0f;
    m_nLastZeroIndex = 0;
    m_nZeroClick = 0;
    m_bFilterOn = false;
    NewSlopes();
}

void CWaveAdjust::SetDt(float dt)
{
    m_fDt = dt;
}

void CWaveAdjust::SetShiftStep(int samples)
{
    m_nShiftStep = samples;
}

void CWaveAdjust::SetMoveStepPercent(int percent)
{
    m_fMoveStep = static_cast<float>(percent) * m_fAbsPeak / 100.0f;
}

void CWaveAdjust::SetRotateStepPercent(int percent)
{
    m_fRotateStep = static_cast<float>(percent) * m_fAbsPeak / 100.0f;
}

void CWaveAdjust::SetScaleStepPercent(int percent)
{
    m_fScaleStep = 1.0f + static_cast<float>(percent) / 100.0f;
}

bool CWaveAdjust::IsReady() const
{
    return m_fDt > 0.0f && m_nCount >= 1 && m_pOut != nullptr;
}

void CWaveAdjust::MoveUp(float amount)
{
    if (!IsReady())
        return;
    MoveVertically(amount < 0.0f ? m_fMoveStep : amount);
    Rebuild();
}

void CWaveAdjust::MoveDown(float amount)
{
    if (!IsReady())
        return;
    MoveVertically(-(amount < 0.0f ? m_fMoveStep : amount));
    Rebuild();
}

void CWaveAdjust::MoveVertically(float offset)
{
    const auto n = static_cast<std::size_t>(std::clamp(m_nCount, 0, kMaxSamples));
    const auto adjusted = m_Adjusted.begin();
    // Any other edit since the last move starts a new run.
    const bool inRun = m_MoveResult.size() == n && std::equal(m_MoveResult.begin(), m_MoveResult.end(), adjusted);
    if (!inRun) {
        m_MoveBase.assign(adjusted, adjusted + static_cast<std::ptrdiff_t>(n));
        m_dMoveOffset = 0.0;
    }
    m_dMoveOffset += static_cast<double>(offset);
    if (m_dMoveOffset == 0.0) {
        std::copy(m_MoveBase.begin(), m_MoveBase.end(), adjusted);
    } else {
        const auto total = static_cast<float>(m_dMoveOffset);
        for (std::size_t i = 0; i < n; ++i)
            m_Adjusted[i] = m_MoveBase[i] + total;
    }
    m_MoveResult.assign(adjusted, adjusted + static_cast<std::ptrdiff_t>(n));
}

void CWaveAdjust::MoveLeft(float time)
{
    if (!IsReady())
        return;
    const int step = time < 0.0f ? m_nShiftStep : TruncToIndex(time / m_fDt);
    m_nShift = AddClamped(m_nShift, -std::max(step, -kIndexBound));
    Rebuild();
}

void CWaveAdjust::MoveRight(float time)
{
    if (!IsReady())
        return;
    const int step = time < 0.0f ? m_nShiftStep : TruncToIndex(time / m_fDt);
    m_nShift = AddClamped(m_nShift, step);
    Rebuild();
}

void CWaveAdjust::Magnify(float factor)
{
    if (!IsReady())
        return;
    m_fScale *= factor > 1e-4f ? factor : m_fScaleStep;
    Rebuild();
}

void CWaveAdjust::Reduce(float factor)
{
    if (!IsReady())
        return;
    m_fScale /= factor > 1e-4f ? factor : m_fScaleStep;
    Rebuild();
}

void CWaveAdjust::AddRamp(float t, float sign)
{
    if (!IsReady())
        return;
    const int k = AddClamped(TruncToIndex(t / m_fDt), -m_nShift);
    if (k >= 0 && k <= m_nCount - 1) {
        const auto n = static_cast<std::size_t>(std::clamp(m_nCount, 0, kMaxSamples));
        const auto adjusted = m_Adjusted.begin();
        // A run of rotations about one sample is worked from the curve
        // before it, as a run of vertical moves is: rotations that cancel
        // (up, then down) give that curve back bit for bit. Any other edit
        // since, or another pivot, starts a new run.
        const bool inRun = k == m_nRotatePivot && m_RotateResult.size() == n
                           && std::equal(m_RotateResult.begin(), m_RotateResult.end(), adjusted);
        if (!inRun) {
            m_RotateBase.assign(adjusted, adjusted + static_cast<std::ptrdiff_t>(n));
            m_dRotateSteps = 0.0;
            m_nRotatePivot = k;
        }
        m_dRotateSteps += static_cast<double>(sign * m_fRotateStep);
        std::copy(m_RotateBase.begin(), m_RotateBase.end(), adjusted);
        if (m_dRotateSteps != 0.0) {
            const float count = static_cast<float>(m_nCount);
            const auto total = static_cast<float>(m_dRotateSteps);
            for (int j = k; j < m_nCount; ++j)
                m_Adjusted[static_cast<size_t>(j)] += static_cast<float>(j - k) * total / count;
        }
        m_RotateResult.assign(adjusted, adjusted + static_cast<std::ptrdiff_t>(n));
    }
    NewSlopes();
    Rebuild();
}

void CWaveAdjust::RotateUp(float t, float)
{
    AddRamp(t, 1.0f);
}

void CWaveAdjust::RotateDown(float t, float)
{
    AddRamp(t, -1.0f);
}

void CWaveAdjust::Invert()
{
    for (int i = 0; i < m_nCount; ++i)
        m_Adjusted[static_cast<size_t>(i)] = -m_Adjusted[static_cast<size_t>(i)];
    m_fPendingOffset = -m_fPendingOffset;
    NewSlopes();
    Rebuild();
}

void CWaveAdjust::ZeroTail()
{
    if (m_nCount < 1)
        return;
    int p = 0;
    for (int i = 1; i < m_nCount; ++i) {
        if (m_Adjusted[static_cast<size_t>(i)] > m_Adjusted[static_cast<size_t>(p)])
            p = i;
    }
    const float last = m_Adjusted[static_cast<size_t>(m_nCount - 1)];
    const float span = static_cast<float>(m_nCount - 1 - p);
    for (int j = p + 1; j < m_nCount; ++j)
        m_Adjusted[static_cast<size_t>(j)] -= static_cast<float>(j - p) * last / span;
    Rebuild();
}

void CWaveAdjust::ZeroAt(float t)
{
    if (!IsReady())
        return;
    const int n = m_nCount;
    m_nZeroClick = TruncToIndex(t / m_fDt);
    int k = AddClamped(m_nZeroClick, -m_nShift);
    const int lo = std::max(m_nShift, 0);
    const int hi = std::min(n - 1, n - 1 + m_nShift);
    if (lo >= n || hi <= 0)
        return;

    // A click beyond either end of the shifted curve zeroes next to that end
    // and copies the neighbour into the end sample afterwards.
    const bool firstSample = lo != 0 && m_nZeroClick <= lo;
    const bool lastSample = lo == 0 && m_nZeroClick >= hi;
    if (firstSample)
        k = 1;
    else if (lastSample)
        k = n - 2;
    if (k < 0 || k > n - 1)
        return;

    int z = m_nLastZeroIndex;
    if (k < z)
        z = 0;
    if (k == z) {
        if (k == 0) {
            k = 1;
            z = 0;
        } else if (k == n - 2) {
            z = 0;
        } else {
            return; // the curve already passes through zero here
        }
    }
    // A one-sample curve has no second sample to zero.
    if (k > n - 1 || k == z)
        return;

    const float v = m_Adjusted[static_cast<size_t>(k)];
    const float span = static_cast<float>(k - z);
    for (int j = z; j <= k; ++j)
        m_Adjusted[static_cast<size_t>(j)] -= static_cast<float>(j - z) * v / span;
    for (int j = k + 1; j < n; ++j)
        m_Adjusted[static_cast<size_t>(j)] -= v;

    // Near the start of a curve moved to the right, the samples before the
    // zero point are flattened to it, so the exposed start fills level.
    if (lo != 0 && k < 12 && z < k) {
        for (int j = 0; j < k; ++j)
            m_Adjusted[static_cast<size_t>(j)] = m_Adjusted[static_cast<size_t>(k)];
    }
    if (firstSample)
        m_Adjusted[0] = m_Adjusted[1];
    else if (lastSample)
        m_Adjusted[static_cast<size_t>(n - 1)] = m_Adjusted[static_cast<size_t>(n - 2)];

    NewSlopes();
    m_nLastZeroIndex = k;
    Rebuild();
}

void CWaveAdjust::FilterOn()
{
    if (m_bFilterOn)
        return;
    m_Filter.Attach(m_Adjusted.data(), m_nCount, m_fDt / 1000.0f, true);
    m_bFilterOn = true;
}

void CWaveAdjust::ApplyFilters(float highPassHz, float lowPassHz)
{
    if (!m_bFilterOn)
        return;
    // Low-pass first: the order is part of the result the engineer sees.
    m_Filter.LowPass(lowPassHz);
    m_Filter.HighPass(highPassHz);
    NewSlopes();
    Rebuild();
}

void CWaveAdjust::FilterOff(bool keep)
{
    if (!m_bFilterOn)
        return;
    m_bFilterOn = false;
    if (keep)
        return;
    m_Filter.Restore();
    NewSlopes();
    Rebuild();
}

void CWaveAdjust::UndoFilter()
{
    if (!m_bFilterOn)
        return;
    m_Filter.Restore();
    Rebuild();
}

void CWaveAdjust::Restore()
{
    m_Adjusted = m_Loaded;
    m_fScale = 1.0f;
    m_nShift = 0;
    m_fPendingOffset = 0.0f;
    m_nLastZeroIndex = 0;
    m_nZeroClick = 0;
    NewSlopes();
    Rebuild();
}

void CWaveAdjust::Rebuild()
{
    if (m_pOut == nullptr || m_nCount < 1)
        return;
    const int n = m_nCount;
    float* out = m_pOut;
    std::fill(out, out + n, 0.0f);

    const int shift = m_nShift;
    const int lo = std::max(shift, 0);
    const int hi = std::min(n - 1, n - 1 + shift);
    if (!(lo < n && hi > 0))
        return;
    for (int i = lo; i <= hi; ++i)
        out[i] = m_Adjusted[static_cast<size_t>(i - shift)] * m_fScale;

    if (shift < 0) {
        // The end is exposed: continue it with its own slope for 10 samples,
        // ease off at a fifth of it for 4, then hold, so that derived curves
        // (velocity, displacement) do not jump where the data stops.
        if (m_nZeroClick >= hi || m_nLastZeroIndex > n - 12) {
            m_fEndSlope = 0.0f;
            out[hi] = m_Adjusted[static_cast<size_t>(m_nLastZeroIndex)];
        }
        const float v = out[hi];
        const float s = m_fEndSlope;
        for (int i = hi; i < n; ++i) {
            const int k = i - hi;
            if (k <= 10)
                out[i] = v + static_cast<float>(k) * s;
            else if (k <= 14)
                out[i] = out[hi + 10] + static_cast<float>(k - 11) * s / 5.0f;
            else
                out[i] = out[hi + 14];
        }
    } else if (shift > 0) {
        // The start is exposed: fill it back from the first shifted sample
        // (or the zero point) in the same manner.
        float v;
        if (m_nLastZeroIndex < 12 || (m_nZeroClick != 0 && m_nZeroClick < lo)) {
            m_fStartSlope = 0.0f;
            v = m_Adjusted[static_cast<size_t>(m_nLastZeroIndex)];
        } else {
            v = out[lo];
        }
        const float s = m_fStartSlope;
        for (int j = lo; j >= 0; --j) {
            const int k = lo + 1 - j;
            if (k <= 10)
                out[j] = v - static_cast<float>(k) * s;
            else if (k <= 14)
                out[j] = out[lo - 9] + static_cast<float>(k - 11) * s / 5.0f;
            else
                out[j] = out[lo - 13];
        }
    }
}

float CWaveAdjust::GetBaseline(int which) const
{
    // A window of 12 samples at the chosen edge; a shorter curve uses what
    // it has.
    const int n = std::min(m_nCount, 12);
    if (n < 1)
        return 0.0f;
    const bool atStart = which != 0;
    const float* w = atStart ? m_Adjusted.data() : m_Adjusted.data() + (m_nCount - n);

    // Narrow the range until its extremes sit at its two ends, so that a
    // spike or a bend near the edge does not set the slope.
    int from = 0;
    int to = n - 1;
    for (int pass = 0; pass < 10; ++pass) {
        const int m = to - from + 1;
        int iMin = from;
        int iMax = from;
        for (int i = from + 1; i <= to; ++i) {
            if (w[i] < w[iMin])
                iMin = i;
            else if (w[i] > w[iMax])
                iMax = i;
        }
        if (iMin == iMax)
            return 0.0f;
        if ((iMin <= from + 1 && iMax >= to - 1) || (iMax <= from + 1 && iMin >= to - 1))
            return (w[iMax] - w[iMin]) / static_cast<float>(iMax - iMin);

        const bool atEdge = atStart ? (iMin <= 1 || iMax <= 1) : (iMin >= n - 2 || iMax >= n - 2);
        if (atEdge && iMin - iMax >= m / 2 - 1 && m == n) {
            from = iMax;
            to = iMin;
        } else {
            // Keep the part between the window's own edge and the nearer
            // extreme.
            const int nearer = atStart ? std::min(iMin, iMax) : std::max(iMin, iMax);
            from = atStart ? 0 : nearer;
            to = atStart ? nearer : n - 1;
        }
    }
    return 0.0f;
}

void CWaveAdjust::NewSlopes()
{
    m_fEndSlope = GetBaseline(0);
    m_fStartSlope = GetBaseline(1);
}

std::uint64_t CWaveAdjust::Fingerprint() const
{
    // FNV-1a over the bytes that decide the published curve.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    mix(&m_nCount, sizeof m_nCount);
    mix(m_Adjusted.data(), static_cast<std::size_t>(m_nCount) * sizeof(float));
    mix(&m_nShift, sizeof m_nShift);
    mix(&m_fScale, sizeof m_fScale);
    return hash;
}
