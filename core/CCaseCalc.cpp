// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseCalc.h"

#include "AppSettings.h"
#include "MathOperation.h"
#include "NumericGuards.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Tolerance of the markers and the capacities.
constexpr float kEps = 0.0001f;
// Tolerance of the automatic capacity search.
constexpr float kAutoEps = 0.005f;
// The stresses are forces over the section. A square millimetre is far
// below any pile's section: only an area below it (none entered, or 0)
// leaves the stresses at 0 rather than dividing by it.
constexpr float kLeastStressArea = 0.000001f;

// Truncation towards zero as the processor does it: a value that does not
// fit an int (or NaN, from a zero dt or wave speed) gives INT_MIN, and every
// caller treats that as "no such sample".
int TruncToInt(double x)
{
    return TruncOr(x, INT_MIN);
}

int TruncToInt(float x)
{
    return TruncOr(x, INT_MIN);
}

// The stored markers are rounded: the quotient in float, the 0.5 added in
// double.
int RoundIndex(float t, float dt)
{
    return TruncToInt(static_cast<double>(t / dt) + 0.5);
}

bool PercentMode()
{
    return appSettings().m_nSensorMode != 0;
}

} // namespace

CCaseCalc::CCaseCalc()
{
    SetPileParams(1.0f, 1.0f, 1.0f, 1.0f, 0.2f, 1.0f, 10000.0f);
    Samples ones{};
    ones.fill(1.0f);
    SetData(ones.data(), ones.data(), 1024, 1.0f);
    SetPileLength(100.0f);
    // The default record is only a placeholder until a blow is loaded; the
    // wave speed is set apart from the markers, which stay as they are.
    m_fWaveSpeed = 1000.0f;
    m_nMethod = MethodRSP;
    m_cLengthLock = 'L';
    m_nBetaMethod = 0;
    m_nIntegrityClass = -1;
    m_fDefectOnset = -1.0f;
    m_bKeepDefect = 0;
}

CCaseCalc::CCaseCalc(const CCaseCalc& other)
    : m_nCount(std::min(other.m_nCount, kMaxSamples)),
      m_fDt(other.m_fDt),
      m_fDensity(other.m_fDensity),
      m_fMaterialWaveSpeed(other.m_fMaterialWaveSpeed),
      m_fWaveSpeed(other.m_fWaveSpeed),
      m_fArea(other.m_fArea),
      m_fBeta(other.m_fBeta),
      m_nMethod(other.m_nMethod),
      m_cLengthLock(other.m_cLengthLock),
      m_fT0(other.m_fT0),
      m_fT1(other.m_fT1),
      m_fT2(other.m_fT2),
      m_fDefect(other.m_fDefect),
      m_fJc(other.m_fJc),
      m_fBetaDefectTime(other.m_fBetaDefectTime),
      m_fLength(other.m_fLength),
      m_fSavedMaterialWaveSpeed(other.m_fSavedMaterialWaveSpeed),
      m_fSavedWaveSpeed(other.m_fSavedWaveSpeed),
      m_fSavedLength(other.m_fSavedLength),
      m_fDropHeight(other.m_fDropHeight),
      m_fHammerWeight(other.m_fHammerWeight),
      m_fAccelSensitivity(other.m_fAccelSensitivity),
      m_fStrainSensitivity(other.m_fStrainSensitivity),
      m_nBetaMethod(other.m_nBetaMethod),
      m_nIntegrityClass(other.GetIntegrityClass()),
      m_bKeepDefect(0),
      m_fDefectOnset(other.m_fDefectOnset),
      m_bNoForceChannel(other.m_bNoForceChannel),
      m_bNoVelocityChannel(other.m_bNoVelocityChannel),
      m_nSilentForce(other.m_nSilentForce),
      m_nSilentVelocity(other.m_nSilentVelocity),
      m_nLeftOutForce(other.m_nLeftOutForce),
      m_nLeftOutVelocity(other.m_nLeftOutVelocity)
{
    // The source's edited waves become the copy's loaded waves, so a report
    // item shows what the engineer saw even after the source is edited again.
    const int count = std::max(m_nCount, 0);
    std::copy_n(other.m_VelocitySource.begin(), count, m_VelocitySource.begin());
    std::copy_n(other.m_Strain.begin(), count, m_Strain.begin());
    AttachAdjusters();
    RecalcAll();
    // The BETA search of that recompute derives its own class; a report
    // keeps the class the engineer saw, forced or computed.
    m_nIntegrityClass = other.GetIntegrityClass();
    BindSeries();
}

// --- Inputs -----------------------------------------------------------------

bool CCaseCalc::SetPileParams(float rho, float c, float waveSpeed, float area, float jc,
                              float dropHeight, float hammerWeight)
{
    if (rho < 0.0f || c < 0.0f || area < 0.0f || jc < 0.0f)
        return false;
    m_fDensity = rho;
    m_fMaterialWaveSpeed = c;
    m_fWaveSpeed = waveSpeed;
    m_fArea = area;
    m_fJc = jc;
    m_fDropHeight = std::max(dropHeight, 0.00001f);
    m_fHammerWeight = std::max(hammerWeight, 0.00001f);
    m_fSavedMaterialWaveSpeed = c;
    m_fSavedWaveSpeed = waveSpeed;
    return true;
}

bool CCaseCalc::SetData(const float* force, const float* zv, int count, float dt)
{
    if (force == nullptr || zv == nullptr || count < 1 || count > kMaxSamples || dt < 0.0f)
        return false;
    m_nCount = count;
    m_fDt = dt;
    m_bNoForceChannel = false;
    m_bNoVelocityChannel = false;
    m_nSilentForce = 0;
    m_nSilentVelocity = 0;
    m_nLeftOutForce = 0;
    m_nLeftOutVelocity = 0;
    const float c = m_fMaterialWaveSpeed;
    const float strainFactor = c * c * m_fDensity * m_fArea;
    const float velocityFactor = m_fDensity * c * m_fArea * dt;
    const bool percent = PercentMode();
    for (int i = 0; i < count; ++i) {
        m_Strain[static_cast<std::size_t>(i)] =
            percent ? force[i] / m_fHammerWeight * 100.0f : force[i] / strainFactor;
        m_VelocitySource[static_cast<std::size_t>(i)] = zv[i] / velocityFactor;
    }
    AttachAdjusters();

    // The series only reads; it never writes through the pointer.
    const CWaveSeries given(const_cast<float*>(zv), count, dt);
    PlaceAutoMarkers(given);
    ClearDefects();
    RecalcAll();
    BindSeries();
    return true;
}

void CCaseCalc::SetPileSection(float rho, float c, float area)
{
    m_fDensity = rho;
    m_fMaterialWaveSpeed = c;
    m_fArea = area;
    RecalcAll();
}

void CCaseCalc::SetHammerWeight(float hammerWeight)
{
    m_fHammerWeight = hammerWeight;
    RecalcAll();
}

void CCaseCalc::SetSensitivities(float accel, float strain)
{
    m_fAccelSensitivity = accel;
    m_fStrainSensitivity = strain;
}

void CCaseCalc::RestoreFrom(const CCaseCalc& other)
{
    if (this == &other)
        return;
    *this = other;
    m_VelocityAdjust.SetOutput(m_VelocitySource.data());
    m_ForceAdjust.SetOutput(m_Strain.data());
    BindSeries();
}

void CCaseCalc::SetMissingChannels(bool force, bool velocity)
{
    m_bNoForceChannel = force;
    m_bNoVelocityChannel = velocity;
}

void CCaseCalc::SetSilentChannels(std::uint8_t force, std::uint8_t velocity)
{
    m_nSilentForce = force;
    m_nSilentVelocity = velocity;
}

void CCaseCalc::SetLeftOutChannels(std::uint8_t force, std::uint8_t velocity)
{
    m_nLeftOutForce = force;
    m_nLeftOutVelocity = velocity;
}

std::uint64_t CCaseCalc::ShapedWavesFingerprint() const
{
    std::uint64_t hash = 0;
    const auto combine = [&hash](std::uint64_t part) { hash = (hash ^ part) * 1099511628211ull + 0x9e3779b97f4a7c15ull; };
    combine(m_VelocityAdjust.Fingerprint());
    combine(m_ForceAdjust.Fingerprint());
    combine(m_nLeftOutForce);
    combine(m_nLeftOutVelocity);
    return hash;
}

bool CCaseCalc::AreWavesTheBlowsOwn() const
{
    return m_nLeftOutForce == 0 && m_nLeftOutVelocity == 0 && m_VelocityAdjust.IsAsLoaded()
           && m_ForceAdjust.IsAsLoaded();
}

void CCaseCalc::AttachAdjusters()
{
    const std::array<int, 4>& steps = appSettings().m_nAdjustSteps;
    CWaveAdjust* adjusters[] = {&m_VelocityAdjust, &m_ForceAdjust};
    m_VelocityAdjust.Attach(m_VelocitySource.data(), m_nCount, m_fDt);
    m_ForceAdjust.Attach(m_Strain.data(), m_nCount, m_fDt);
    for (CWaveAdjust* adjust : adjusters) {
        adjust->SetScaleStepPercent(steps[2]);
        adjust->SetShiftStep(steps[0]);
        adjust->SetMoveStepPercent(steps[1]);
        adjust->SetRotateStepPercent(steps[3]);
    }
}

// --- Markers ----------------------------------------------------------------

bool CCaseCalc::CheckMarkers(float t0, float t1, float t2) const
{
    if (t0 < 0.0f)
        t0 = m_fT0;
    if (t1 < 0.0f)
        t1 = m_fT1;
    if (t2 < 0.0f)
        t2 = m_fT2;
    if (!(t0 < t1 && t1 < t2 && t0 < t2))
        return false;
    if (m_cLengthLock == 'L') {
        // The markers give c_L = 2L / (t2 - t1): one no pile has, which a
        // saved record would be refused with, is no marker.
        const float waveSpeed = 2.0f * m_fLength / (t2 - t1);
        if (!RangeOf(PileParam::OverallWaveSpeed).Holds(waveSpeed))
            return false;
    }
    return true;
}

void CCaseCalc::SetMarkers(float t0, float t1, float t2)
{
    if (!CheckMarkers(t0, t1, t2))
        return;
    if (t1 > 0.0f)
        m_fT1 = t1;
    if (t2 > 0.0f) {
        m_fT2 = t2;
        if (MathOperation::IsLessOrEqual(m_fT2, m_fDefect, kEps))
            ClearDefects();
    }
    if (t0 > 0.0f)
        m_fT0 = t0;
    if (m_cLengthLock == 'C') {
        m_fLength = (m_fT2 - m_fT1) * m_fWaveSpeed / 2.0f;
        RecalcMarkerCurves();
    } else if (m_cLengthLock == 'L') {
        m_fWaveSpeed = 2.0f * m_fLength / (m_fT2 - m_fT1);
    }
}

bool CCaseCalc::SetPileLength(float length)
{
    m_fLength = length;
    m_fSavedLength = length;
    m_fT2 = m_fT1 + 2.0f * m_fLength / m_fWaveSpeed;
    const float recordEnd = static_cast<float>(m_nCount) * m_fDt;
    if (m_cLengthLock == 'C' && m_fT2 > recordEnd)
        m_fLength = (recordEnd - m_fT1) * m_fWaveSpeed / 2.0f - 1.0f;
    m_fT2 = m_fT1 + 2.0f * m_fLength / m_fWaveSpeed;
    ClearDefects();
    RecalcMarkerCurves();
    m_bKeepDefect = 0;
    return true;
}

void CCaseCalc::SetWaveSpeed(float waveSpeed)
{
    if (!RangeOf(PileParam::OverallWaveSpeed).Holds(waveSpeed))
        return;
    m_fWaveSpeed = waveSpeed;
    ClearDefects();
    if (m_cLengthLock == 'C') {
        m_fLength = (m_fT2 - m_fT1) * m_fWaveSpeed / 2.0f;
        RecalcMarkerCurves();
    } else if (m_cLengthLock == 'L') {
        m_fT2 = m_fT1 + 2.0f * m_fLength / m_fWaveSpeed;
    }
}

bool CCaseCalc::SetTimes(float t0, float t1, float t2)
{
    m_fT0 = t0;
    m_fT1 = t1;
    m_fT2 = t2;
    m_fLength = (m_fT2 - m_fT1) * m_fWaveSpeed / 2.0f;
    m_fSavedLength = m_fLength;
    RecalcAll();
    return true;
}

void CCaseCalc::SetDefect(float t)
{
    if (t >= m_fT1 && t <= m_fT2) {
        m_fDefect = t;
        if (m_fDefectOnset > t)
            m_fDefectOnset = -1.0f;
    } else {
        m_fDefect = -1.0f;
    }
}

void CCaseCalc::SetDefectOnset(float t)
{
    if (t > m_fDefect)
        m_fDefect = -1.0f;
    m_fDefectOnset = t;
}

void CCaseCalc::AutoDetermine()
{
    m_fMaterialWaveSpeed = m_fSavedMaterialWaveSpeed;
    m_fWaveSpeed = m_fSavedWaveSpeed;
    PlaceAutoMarkers(m_ZVSeries);
    m_fLength = m_fSavedLength;
    m_fT2 = m_fT1 + 2.0f * m_fLength / m_fWaveSpeed;
    SetMarkers(-1.0f, -1.0f, -1.0f);
    ClearDefects();
}

void CCaseCalc::PlaceAutoMarkers(const CWaveSeries& zv)
{
    // t1 is the first peak of ZV, not its largest sample: in easy driving,
    // and once the hammer has left the pile, the toe reflection can bring the
    // velocity above its impact peak, and capacities read there are
    // meaningless. t0 is the onset of the rise to that peak.
    m_fT1 = zv.FirstPeakTime();
    m_fT0 = zv.FirstPeakOnsetTime();
}

void CCaseCalc::ClearDefects()
{
    m_fDefect = -1.0f;
    m_fDefectOnset = -1.0f;
}

// --- Recompute --------------------------------------------------------------

void CCaseCalc::RecalcAll()
{
    CalcForce();
    CalcVelocity();
    CalcZV();
    RecalcWaves();
}

void CCaseCalc::RecalcWaves()
{
    CalcWaveSplit();
    CalcDisplacement();
    CalcEnergy();
    RecalcMarkerCurves();
}

void CCaseCalc::RecalcMarkerCurves()
{
    CalcResistanceCurves();
    CalcBeta();
    CalcStressCurves();
}

void CCaseCalc::BindSeries()
{
    const int n = m_nCount;
    const float dt = m_fDt;
    m_ZVSeries.SetData(m_ZV.data(), n, dt);
    m_ForceSeries.SetData(m_Force.data(), n, dt);
    m_FMinusZVSeries.SetData(m_FMinusZV.data(), n, dt);
    m_TotalResistanceSeries.SetData(m_TotalResistance.data(), n, dt);
    m_StaticResistanceSeries.SetData(m_StaticResistance.data(), n, dt);
    m_DisplacementSeries.SetData(m_Displacement.data(), n, dt);
    m_EnergySeries.SetData(m_Energy.data(), n, dt);
    m_WUSeries.SetData(m_WU.data(), n, dt);
    m_WDSeries.SetData(m_WD.data(), n, dt);
    m_TensionStressSeries.SetData(m_TensionStress.data(), n, dt);
    m_CompressionStressSeries.SetData(m_CompressionStress.data(), n, dt);
}

void CCaseCalc::CalcForce()
{
    const float c = m_fMaterialWaveSpeed;
    const bool percent = PercentMode();
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_nCount); ++i) {
        m_Force[i] = percent ? m_Strain[i] * m_fHammerWeight / 100.0f
                             : c * c * m_fDensity * m_Strain[i] * m_fArea;
    }
}

void CCaseCalc::CalcVelocity()
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_nCount); ++i)
        m_Velocity[i] = m_VelocitySource[i] * m_fDt;
}

void CCaseCalc::CalcZV()
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_nCount); ++i)
        m_ZV[i] = m_Velocity[i] * m_fDensity * m_fMaterialWaveSpeed * m_fArea;
}

void CCaseCalc::CalcWaveSplit()
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_nCount); ++i) {
        m_WD[i] = (m_Force[i] + m_ZV[i]) / 2.0f;
        m_WU[i] = (m_Force[i] - m_ZV[i]) / 2.0f;
    }
}

void CCaseCalc::CalcDisplacement()
{
    if (m_nCount < 1)
        return;
    m_Displacement[0] = 0.0f;
    for (std::size_t i = 1; i < static_cast<std::size_t>(m_nCount); ++i)
        m_Displacement[i] = m_Displacement[i - 1] + m_fDt * m_Velocity[i];
}

void CCaseCalc::CalcEnergy()
{
    if (m_nCount < 1)
        return;
    m_Energy[0] = 0.0f;
    for (std::size_t i = 1; i < static_cast<std::size_t>(m_nCount); ++i) {
        m_Energy[i] = m_Energy[i - 1] + (m_Force[i] + m_Force[i - 1]) / 2.0f *
                                            ((m_Velocity[i] + m_Velocity[i - 1]) / 2.0f * m_fDt);
    }
}

void CCaseCalc::CalcResistanceCurves()
{
    const auto count = static_cast<std::size_t>(m_nCount);
    std::fill_n(m_FMinusZV.begin(), count, 0.0f);
    std::fill_n(m_TotalResistance.begin(), count, 0.0f);
    std::fill_n(m_StaticResistance.begin(), count, 0.0f);
    // F - ZV pairs no later wave: it runs from t1 to t2 wherever the record
    // holds them.
    const int first = std::max(GetPeakIndex(), 0);
    const int last = std::min(GetReflectIndex(), m_nCount - 1);
    for (int i = first; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_FMinusZV[k] = m_Force[k] - m_ZV[k];
    }
    // The total and static resistances pair WD with the WU 2L/c later, at
    // any travel time: they end where that WU lies past the record rather
    // than pair WD with nothing.
    const int n = TravelSamples();
    if (n < 0)
        return;
    const int paired = std::min(last, m_nCount - 1 - n);
    for (int i = first; i <= paired; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float wu = m_WU[k + static_cast<std::size_t>(n)];
        m_TotalResistance[k] = m_WD[k] + wu;
        m_StaticResistance[k] = (1.0f - m_fJc) * m_WD[k] + (1.0f + m_fJc) * wu;
    }
}

void CCaseCalc::CalcStressCurves()
{
    const auto count = static_cast<std::size_t>(m_nCount);
    std::fill_n(m_CompressionStress.begin(), count, 0.0f);
    // Without an area there is no stress to show; the curves stay 0, as the
    // maximum compression stress does.
    if (HasStressArea()) {
        const int first = std::max(GetPeakIndex(), 0);
        const int last = std::min(GetReflectIndex(), m_nCount - 1);
        for (int i = first; i <= last; ++i) {
            const auto k = static_cast<std::size_t>(i);
            m_CompressionStress[k] = m_Force[k] / m_fArea;
        }
    }
    CalcTensionStressCurve();
}

void CCaseCalc::CalcTensionStressCurve()
{
    if (m_nCount < 1)
        return;
    std::fill_n(m_TensionStress.begin(), static_cast<std::size_t>(m_nCount), 0.0f);
    if (!HasStressArea())
        return;
    const long long i1 = GetPeakIndex();
    const long long nt = TensionTravelSamples();
    // The wave up 2L/c after t1 meets each wave down before it. A record
    // that ends before that wave up has no pair: a shorter travel time would
    // pair waves the pile never brought together, so the curve stays 0.
    if (nt <= 0 || i1 + nt > m_nCount - 1)
        return;
    const long long top = i1 + nt;
    for (long long k = 0; k <= nt; ++k) {
        const float up = At(m_ZV, top) - At(m_Force, top);
        const float down = At(m_ZV, top - k) + At(m_Force, top - k);
        m_TensionStress[static_cast<std::size_t>(i1 + k)] = (up - down) / (2.0f * m_fArea);
    }
}

// --- Helpers ------------------------------------------------------------------

float CCaseCalc::At(const Samples& curve, long long i) const
{
    if (i < 0 || i >= m_nCount)
        return 0.0f;
    return curve[static_cast<std::size_t>(i)];
}

bool CCaseCalc::HasStressArea() const
{
    return m_fArea >= kLeastStressArea;
}

int CCaseCalc::TravelSamples() const
{
    return TruncToInt(2.0f * m_fLength / m_fWaveSpeed / m_fDt);
}

int CCaseCalc::TensionTravelSamples() const
{
    return TruncToInt(2000.0f * m_fLength / (1000.0f * m_fWaveSpeed) / m_fDt);
}

int CCaseCalc::GivenIndex(float t, int storedIndex) const
{
    if (t > 0.0f)
        return TruncToInt(t / m_fDt);
    return storedIndex;
}

float CCaseCalc::JcForRsp(float jc) const
{
    return jc >= 0.0f ? jc : m_fJc;
}

float CCaseCalc::JcForOthers(float jc) const
{
    return jc > 0.0f ? jc : m_fJc;
}

// --- Getters ------------------------------------------------------------------

float CCaseCalc::GetDuration() const
{
    return static_cast<float>(m_nCount - 1) * m_fDt;
}

float CCaseCalc::GetTimeAfterPeak(float t) const
{
    if (t < m_fT1)
        return 0.0f;
    return t - m_fT1;
}

float CCaseCalc::GetDepthAtTime(float t) const
{
    return GetTimeAfterPeak(t) * m_fWaveSpeed / 2.0f;
}

int CCaseCalc::GetPeakIndex() const
{
    return ClampIndex(RoundIndex(m_fT1, m_fDt), m_nCount);
}

int CCaseCalc::GetReflectIndex() const
{
    return ClampIndex(RoundIndex(m_fT2, m_fDt), m_nCount);
}

int CCaseCalc::GetDefectIndex() const
{
    return ClampIndex(TruncToInt(m_fDefect / m_fDt), m_nCount);
}

int CCaseCalc::GetOnsetIndex() const
{
    return RoundIndex(m_fT0, m_fDt);
}

int CCaseCalc::GetDefectOnsetIndex() const
{
    if (MathOperation::IsEqual(m_fDefectOnset, -1.0f, kEps))
        return -1;
    return RoundIndex(m_fDefectOnset, m_fDt);
}

// --- Capacities ---------------------------------------------------------------

float CCaseCalc::CalcByMethod() const
{
    switch (m_nMethod) {
    case MethodRMX:
        return CalcRMX();
    case MethodRMN:
        return CalcRMN();
    case MethodRSU:
        return CalcRSU();
    default:
        return CalcRSP();
    }
}

float CCaseCalc::CalcRSP(float jc, float t1, float t2) const
{
    const float j = JcForRsp(jc);
    const int i1 = std::min(GivenIndex(t1, GetPeakIndex()), m_nCount - 1);
    const int i2 = std::min(GivenIndex(t2, GetReflectIndex()), m_nCount - 1);
    return (1.0f - j) * m_WDSeries.ValueAt(i1) + (1.0f + j) * m_WUSeries.ValueAt(i2);
}

float CCaseCalc::CalcRMX(float jc, float t1, float t2) const
{
    return CalcRMXScan(jc, t1, t2).value;
}

CCaseCalc::RmxScan CCaseCalc::CalcRMXScan(float jc, float t1, float t2) const
{
    const float j = JcForOthers(jc);
    const long long count = m_nCount;
    const long long i1 = std::min<long long>(GivenIndex(t1, GetPeakIndex()), count - 1);
    const long long i2 = GivenIndex(t2, GetReflectIndex());
    const long long w = TruncToInt(30.0f / m_fDt);
    // Every shift keeps WD and WU t2 - t1 apart, the travel time the pair
    // needs. A record that ends less than 30 ms after t2 scans the shifts it
    // holds; moving t2 back instead would add a WU that left the toe at
    // another time than the WD beside it (on a long pile or a late impact,
    // a capacity far above the soil's). The larger RSP of a later shift is
    // not in the record, so RMX of such a scan is the least it can be. No
    // shift in the record gives 0.
    // Only shifts k with both i1 + k and i2 + k in the record count; the
    // range is worked out first so that a tiny dt cannot make the loop long.
    const long long kFirst = std::max({0LL, -i1, -i2});
    const long long kLast = std::min({w, count - 1 - i1, count - 1 - i2});
    RmxScan scan;
    for (long long k = kFirst; k <= kLast; ++k) {
        const float r = (1.0f - j) * At(m_WD, i1 + k) + (1.0f + j) * At(m_WU, i2 + k);
        if (MathOperation::IsGreater(r, scan.value, kEps))
            scan.value = r;
    }
    scan.cut = w > 0 && (kFirst > 0 || kLast < w);
    scan.scannedMs = kLast > kFirst ? static_cast<float>(kLast - kFirst) * m_fDt : 0.0f;
    scan.fullMs = w > 0 ? static_cast<float>(w) * m_fDt : 0.0f;
    return scan;
}

float CCaseCalc::CalcRMN(float jc, float t1, float t2) const
{
    const float j = JcForOthers(jc);
    const long long count = m_nCount;
    const long long i1 = GivenIndex(t1, GetPeakIndex());
    const long long i2 = std::min<long long>(GivenIndex(t2, GetReflectIndex()), count - 1);
    const float travel = 2.0f * m_fLength / m_fWaveSpeed;
    const long long m = TruncToInt(static_cast<double>(travel) * 0.2 / static_cast<double>(m_fDt));
    const float down = (1.0f - j) * At(m_WD, i1);
    // The window starts at sample 0 when it would reach below the record.
    const long long kFirst = std::max(-m, -i2);
    float best = down + (1.0f + j) * At(m_WU, i2 + kFirst);
    for (long long k = kFirst; k <= m; ++k) {
        if (i2 + k >= count)
            break;
        const float r = down + (1.0f + j) * At(m_WU, i2 + k);
        best = std::min(best, r);
    }
    return best;
}

float CCaseCalc::CalcRSU(float jc, float t1, float t2) const
{
    const float r0 = CalcRSP(jc, t1, t2);
    const float j = JcForOthers(jc);
    const long long count = m_nCount;
    long long i1 = GivenIndex(t1, GetPeakIndex());
    const long long i2 = GivenIndex(t2, GetReflectIndex());
    // The last sample after t1, up to t2, before the velocity turns negative:
    // the pile is unloading from there on.
    const int reflect = GetReflectIndex();
    int iu = GetPeakIndex() + 1;
    while (iu <= reflect && m_ZV[static_cast<std::size_t>(iu)] >= 0.0f)
        ++iu;
    --iu;
    const long long jIndex = std::min(i1 + i2 - iu, count - 1);
    i1 = std::min(i1, count - 1);
    return r0 + (1.0f + j) * (At(m_WU, jIndex) - At(m_WU, i1));
}

float CCaseCalc::CalcAutoResistance(int mode) const
{
    return CalcAutoResistanceScan(mode).value;
}

CCaseCalc::AutoScan CCaseCalc::CalcAutoResistanceScan(int mode) const
{
    AutoScan scan;
    const long long n = TravelSamples();
    if (n < 1 || (mode != 0 && mode != 1))
        return scan;
    const long long end = m_nCount - n;
    const long long i1 = GetPeakIndex();
    if (i1 < 0)
        return scan;
    // From here on a search that finds nothing ran into the record's end.
    scan.none = true;
    scan.searchedMs = end > i1 ? static_cast<float>(end - 1 - i1) * m_fDt : 0.0f;
    for (long long i = i1; i < end; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float up = m_WU[static_cast<std::size_t>(i + n)];
        const bool found = mode == 0
                               ? MathOperation::IsLessOrEqual(m_WD[k], up, kAutoEps)
                               : MathOperation::IsLessOrEqual(2.0f * m_ZV[k], m_WD[k] + up, kAutoEps);
        if (found) {
            const float r = m_WD[k] + up;
            scan.value = MathOperation::IsLess(r, 0.0f, kEps) ? 0.0f : r;
            scan.none = false;
            return scan;
        }
    }
    return scan;
}

float CCaseCalc::CalcRSW(float jc, float t1, float t2) const
{
    const float j = JcForOthers(jc);
    const long long count = m_nCount;
    const long long i1 = std::min<long long>(GivenIndex(t1, GetPeakIndex()), count - 1);
    const long long i2 = std::min<long long>(GivenIndex(t2, GetReflectIndex()), count - 1);
    const float r0 = (1.0f - j) * At(m_WD, i1) + (1.0f + j) * At(m_WU, i2);
    const double damping = std::min(0.01 * static_cast<double>(j), 0.002);
    const float x = std::pow(2.7182817f, m_fLength * static_cast<float>(damping) / 2.0f);
    return r0 + (1.0f - x) * (2.0f * At(m_ZV, i1) - (1.0f + j) * x * (At(m_WU, i2) - At(m_WU, i1)));
}

float CCaseCalc::CalcTotalResistance(float /*jc*/, float t1, float t2) const
{
    const int i1 = std::min(GivenIndex(t1, GetPeakIndex()), m_nCount - 1);
    const int i2 = std::min(GivenIndex(t2, GetReflectIndex()), m_nCount - 1);
    return m_WDSeries.ValueAt(i1) + m_WUSeries.ValueAt(i2);
}

float CCaseCalc::CalcCFB() const
{
    return CalcTotalResistance() - CalcRSP();
}

float CCaseCalc::CalcSFT() const
{
    return 2.0f * m_WUSeries.ValueAtTime(m_fT2);
}

// --- Stresses and driving values ------------------------------------------------

float CCaseCalc::CalcMaxCompressionStress() const
{
    if (!HasStressArea())
        return 0.0f;
    // The blow's compression peak, wherever in the record the blow lies: a
    // record cut shortly after a late impact holds it in its second half.
    return m_ForceSeries.PeakValue(false) / m_fArea;
}

float CCaseCalc::CalcTensionStressAt(int j) const
{
    if (m_nCount < 1 || !HasStressArea())
        return 0.0f;
    const long long nt = TensionTravelSamples();
    if (j >= m_nCount - nt)
        return 0.0f;
    // The stresses of the pair fill nt + 1 samples of a record that is 0
    // elsewhere, so the largest of them is never below 0 while a sample is
    // left over.
    float best = 0.0f;
    bool any = false;
    const long long top = static_cast<long long>(j) + nt;
    for (long long k = 0; k <= nt; ++k) {
        const float up = At(m_ZV, top) - At(m_Force, top);
        const float down = At(m_ZV, top - k) + At(m_Force, top - k);
        const float s = (up - down) / (2.0f * m_fArea);
        if (!any || s > best)
            best = s;
        any = true;
    }
    if (!any || nt + 1 < m_nCount)
        best = std::max(best, 0.0f);
    return best;
}

float CCaseCalc::CalcMaxTensionStress() const
{
    // The largest CalcTensionStressAt(j) from t1 on. At each j the wave up
    // at j + nt meets the waves down j..j + nt, and the largest stress of
    // them is the one with the smallest wave down: a sliding minimum over
    // the window, so that a long record costs one pass, not one window a
    // sample.
    if (m_nCount < 1 || !HasStressArea())
        return 0.0f;
    const long long nt = TensionTravelSamples();
    if (nt < 0)
        return 0.0f;
    const long long first = GetPeakIndex();
    const long long last = static_cast<long long>(m_nCount) - 1 - nt;
    const auto down = [this](long long i) { return At(m_ZV, i) + At(m_Force, i); };
    // The window's candidates for its least wave down, their waves down
    // rising from the front.
    std::vector<long long> window;
    window.reserve(static_cast<std::size_t>(std::max(0LL, last - first + nt + 1)));
    std::size_t front = 0;
    long long next = first;
    float best = 0.0f;
    for (long long j = first; j <= last; ++j) {
        const long long top = j + nt;
        for (; next <= top; ++next) {
            const float d = down(next);
            while (window.size() > front && down(window.back()) >= d)
                window.pop_back();
            window.push_back(next);
        }
        while (window[front] < j)
            ++front;
        const float up = At(m_ZV, top) - At(m_Force, top);
        best = std::max(best, (up - down(window[front])) / (2.0f * m_fArea));
    }
    return best < 0.0000001f ? 0.0f : best;
}

bool CCaseCalc::IsHammerStated(float weight, float drop)
{
    // Written so that NaN is no hammer.
    const bool inRange = weight >= kHammerWeightMin && weight <= kHammerWeightMax && drop >= kDropHeightMin &&
                         drop <= kDropHeightMax;
    return inRange && !(weight == kHammerNotGiven && drop == kHammerNotGiven);
}

bool CCaseCalc::HasHammer() const
{
    return IsHammerStated(m_fHammerWeight, m_fDropHeight);
}

EnergyTransfer CCaseCalc::CalcEnergyTransfer() const
{
    // EMX in kN.m (the energy series is in J = kN.mm) against W H in kN.m.
    return EnergyTransferOf(m_EnergySeries.PeakValue() / 1000.0f, GetHammerEnergy(), HasHammer());
}

float CCaseCalc::CalcEnergyFormula(float rebound) const
{
    // A record that states no hammer gives no formula capacity; the
    // placeholder hammer would give one of its own.
    if (!HasHammer())
        return 0.0f;
    const float pileWeight =
        static_cast<float>(static_cast<double>(m_fArea * m_fLength * m_fDensity / 1000.0f) * 9.81);
    const float set = m_DisplacementSeries.LastValue();
    const float q = rebound > 0.0f ? rebound : set;
    const float w = m_fHammerWeight;
    if (q / 2.0f + set < 0.000001f || w + pileWeight < 0.000001f)
        return 0.0f;
    return w * m_fDropHeight / (q / 2.0f + set) * ((0.25f * pileWeight + w) / (w + pileWeight)) *
           1000.0f;
}
