// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBlowRecord.h"

#include "AppSettings.h"
#include "CChannelSettings.h"
#include "CWaveSeries.h"
#include "NumericGuards.h"
#include "RecordedNothing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Keeps one blow's strain and acceleration channels, kChannels of each, with the pile parameters,
// and fills the record's derived slots from them: per-sample averages over the channels that
// measured the blow, a chosen channel or the mean of a pair, and the displacement and energy
// summed from those. Init sets count, dt and parameters first; each Set*Data call then loads every
// channel and ends by judging all of them against the blow read off the whole record.
// UpdateDerivedCurves fills the slots, and BindDerivedCurves points the derived curve references
// at them with the current count and dt. Edits go through the selected adjuster and
// ApplySelectedAdjust, or through the filter helpers that recompute what each adjuster feeds. Free
// functions place the match windows from onset, peak, length and wave speed, and resample a curve
// linearly onto another step.
std::size_t U(int i)
{
    return static_cast<std::size_t>(i);
}

// The samples a channel's published curve comes from, scaled * f2 / f1, for
// a copy to load; null when the channel holds none or its factors are too
// small to undo.
const float* Unscaled(bool valid, const float* scaled, float f1, float f2, int n,
                      std::array<float, CBlowRecord::kMaxSamples>& raw)
{
    // The bounds differ: f2 may be exactly 0.001 in magnitude, f1 must be larger. Undoes the
    // accelerometer's scaling (s1 multiplies, s2 divides): scaled 2.0 with f1 = 4 and f2 = 0.5
    // gives 0.25, which loading with the same pair scales back to 2.0.
    if (!(valid && std::fabs(f2) >= 0.001f && std::fabs(f1) > 0.001f))
        return nullptr;
    // n is at most kMaxSamples here, because callers pass a count already capped by TakeValuesOf.
    // raw is the caller's buffer and is overwritten on each call.
    for (std::size_t i = 0; i < U(n); ++i)
        raw[i] = scaled[i] * f2 / f1;
    return raw.data();
}

template <typename Channel>
using Channels = std::array<Channel, CBlowRecord::kChannels>;
using ChannelCurves = const float* [CBlowRecord::kChannels];

// The given curve of every channel that measured the blow, in channel
// order; returns how many. A channel that recorded nothing would pull the
// mean towards its zeros.
template <typename Channel>
int ValidCurves(const Channels<Channel>& channels, const float* (Channel::*curve)() const,
                ChannelCurves& curves)
{
    // n never passes kChannels: each channel adds at most one curve to the fixed-size array.
    int n = 0;
    for (const Channel& ch : channels) {
        // Only channels judged to have measured the blow count, so dead channels stay out of
        // averages.
        if (ch.IsMeasured())
            curves[n++] = (ch.*curve)();
    }
    return n;
}

// Filters the curve that the given adjuster of every valid channel edits,
// switching filtering on where it is off, and recomputes the channel.
template <typename Channel>
void FilterChannels(Channels<Channel>& channels, CWaveAdjust& (Channel::*adjustOf)(),
                    float highPassHz, float lowPassHz)
{
    for (Channel& ch : channels) {
        // A channel with no curve to show has nothing for its adjuster to filter.
        if (!ch.HasCurveToShow())
            continue;
        CWaveAdjust& adjust = (ch.*adjustOf)();
        if (!adjust.IsFilterOn())
            adjust.FilterOn();
        adjust.ApplyFilters(highPassHz, lowPassHz);
        // For an acceleration channel this integrates the filtered curve again, which drops any
        // velocity edit.
        ch.Rescale();
    }
}

// Runs op on every adjuster of a valid channel whose filtering is on, then
// recomputes what that adjuster feeds: the force, the integration of the
// acceleration, or the carry of a velocity edit into the acceleration.
template <typename Op>
void ForEachFilteringAdjust(Channels<CStrainChannel>& strain, Channels<CAccelChannel>& accel, Op op)
{
    for (std::size_t k = 0; k < CBlowRecord::kChannels; ++k) {
        CStrainChannel& s = strain[k];
        // A strain channel is touched only when its one adjuster filters; the acceleration channel
        // of the same index is handled next either way.
        if (s.HasCurveToShow() && s.GetAdjust().IsFilterOn()) {
            op(s.GetAdjust());
            s.Rescale();
        }
        CAccelChannel& a = accel[k];
        if (!a.HasCurveToShow())
            continue;
        if (a.GetAccelAdjust().IsFilterOn()) {
            op(a.GetAccelAdjust());
            a.Rescale();
        }
        // Runs after the acceleration's Rescale, which drops velocity edits, so the velocity
        // adjuster's result is carried into the acceleration last and survives.
        if (a.GetVelocityAdjust().IsFilterOn()) {
            op(a.GetVelocityAdjust());
            a.ApplyVelocityEdit();
        }
    }
}

} // namespace

CBlowRecord::CBlowRecord() = default;

// Default-constructing first gives the copy its own arrays and curve references before the
// assignment loads them.
CBlowRecord::CBlowRecord(const CBlowRecord& other)
    : CBlowRecord()
{
    *this = other;
}

CBlowRecord& CBlowRecord::operator=(const CBlowRecord& other)
{
    // Self-assignment returns unchanged; reloading channels from their own published curves
    // through the shared buffer is avoided.
    if (this == &other)
        return *this;
    // The chosen curves may be left as they are by the update below (no blow
    // shown); the copy then shows what the source showed.
    TakeValuesOf(other);

    // The copy's channels load the source's published curves, so that its
    // adjusters start from the edited curve and point into its own arrays.
    auto raw = std::make_unique<std::array<float, kMaxSamples>>();
    // A negative count loads no samples; the upper bound was already applied when the count was
    // copied.
    const int n = std::max(m_nCount, 0);
    for (std::size_t k = 0; k < kChannels; ++k) {
        CStrainChannel& strain = m_Strain[k];
        const CStrainChannel& srcStrain = other.m_Strain[k];
        // The sensor mode comes from the application settings, not from the source channel.
        strain.SetForceMode(appSettings().m_nSensorMode);
        strain.SetHammerWeight(m_fHammerWeight, false);
        const float k1 = srcStrain.GetFactor1();
        const float k2 = srcStrain.GetFactor2();
        // The one buffer serves both channels of index k: the strain channel loads from it at the
        // next step before the acceleration's Unscaled overwrites it.
        const float* strainRaw =
            Unscaled(srcStrain.HasCurveToShow(), srcStrain.GetScaledData(), k1, k2, n, *raw);
        // A null source loads a count of 0, leaving the channel empty. The factors are the
        // source's own, so a strain channel that divides by its second factor and multiplies by
        // its first, as the accelerometer does with s2 and s1, scales back to the source's values;
        // -1 is passed for both alternative factors.
        strain.Load(strainRaw, strainRaw != nullptr ? n : 0, m_fDt, m_fRho, m_fC, m_fArea, k1, k2,
                    -1.0f, -1.0f);

        CAccelChannel& accel = m_Accel[k];
        const CAccelChannel& srcAccel = other.m_Accel[k];
        const float s1 = srcAccel.GetSensitivity();
        const float s2 = srcAccel.GetBaseSensitivity();
        // Velocity edits were carried into the scaled curve when they were made.
        const float* accelRaw =
            Unscaled(srcAccel.HasCurveToShow(), srcAccel.GetScaledData(), s1, s2, n, *raw);
        // With s2alt at -1 the source's pair stands, and a count of 0 leaves the channel not
        // valid.
        accel.SetData(accelRaw, accelRaw != nullptr ? n : 0, m_fDt, m_fRho, m_fC, m_fArea, s1, s2,
                      -1.0f, -1.0f);
        // The copy is the same blow: its channels keep the judgement made
        // on the file's samples, whatever the edits did to the curves.
        strain.TakeHeard(srcStrain);
        strain.SetRecordedNothing(srcStrain.RecordedNothing());
        accel.TakeHeard(srcAccel);
        accel.SetRecordedNothing(srcAccel.RecordedNothing());
    }
    // Recomputes the averages from the reloaded channels; the chosen slots are rewritten only when
    // a current blow is set, otherwise they keep the values copied with m_Derived.
    UpdateDerivedCurves();
    // Binding last points the copy's derived curve references at its own arrays with the copied
    // count and dt.
    BindDerivedCurves();
    return *this;
}

void CBlowRecord::TakeValuesOf(const CBlowRecord& other)
{
    // A source count above kMaxSamples is capped.
    m_nCount = std::min(other.m_nCount, kMaxSamples);
    m_fDt = other.m_fDt;
    m_fRho = other.m_fRho;
    m_fArea = other.m_fArea;
    m_fAreaCopy = other.m_fAreaCopy;
    m_fC = other.m_fC;
    m_fWaveSpeed = other.m_fWaveSpeed;
    m_fLength = other.m_fLength;
    m_nSelChannel = other.m_nSelChannel;
    m_fHammerWeight = other.m_fHammerWeight;
    m_cSelKind = other.m_cSelKind;
    m_nCurrentBlow = other.m_nCurrentBlow;
    m_nStrainChoice = other.m_nStrainChoice;
    m_nAccelChoice = other.m_nAccelChoice;
    // Copies all derived arrays whole; operator= then recomputes them, TakeStateOf keeps them.
    m_Derived = other.m_Derived;
}

void CBlowRecord::TakeStateOf(const CBlowRecord& other)
{
    if (this == &other)
        return;
    TakeValuesOf(other);
    // Unlike operator=, the chosen-measured flags are taken as they are, not worked out again from
    // the channels.
    m_bChosenForceMeasured = other.m_bChosenForceMeasured;
    m_bChosenVelocityMeasured = other.m_bChosenVelocityMeasured;
    for (std::size_t k = 0; k < kChannels; ++k) {
        m_Strain[k].TakeStateOf(other.m_Strain[k]);
        m_Accel[k].TakeStateOf(other.m_Accel[k]);
    }
    // The derived arrays are not recomputed: they stay what the source computed, matching the
    // channels' taken state.
    BindDerivedCurves();
}

bool CBlowRecord::Init(float rho, float c, float waveSpeed, float area, float length, int count,
                       float dt, float hammerWeight)
{
    // The load counter and the chosen-measured flags change even when the arguments are rejected
    // below.
    ++m_nLoadCount;
    m_bChosenForceMeasured = true;
    m_bChosenVelocityMeasured = true;
    // rho, c, wave speed, area and hammer weight are not checked here; a rejected call keeps the
    // earlier values.
    if (count < 1 || dt < 1e-9f || length < 1e-9f)
        return false;
    m_fRho = rho;
    m_fC = c;
    m_fWaveSpeed = waveSpeed;
    m_fArea = area;
    m_fLength = length;
    m_nCount = std::min(count, kMaxSamples);
    m_fDt = dt;
    m_fHammerWeight = hammerWeight;
    // A fresh record selects the acceleration curve of channel 0.
    m_cSelKind = 'A';
    m_nSelChannel = 0;
    // Bound after count and dt change so the derived references cover the new length.
    BindDerivedCurves();
    return true;
}

void CBlowRecord::BindDerivedCurves()
{
    for (std::size_t k = 0; k < kDerivedCurves; ++k)
        m_DerivedRef[k].Set(m_Derived[k].data(), m_nCount, m_fDt, nullptr);
}

void CBlowRecord::SetStrainData(const ChannelSamples& raw, const ChannelFactors& k1,
                                const ChannelFactors& k2, const ChannelFactors& k1alt,
                                const ChannelFactors& k2alt)
{
    // Mode 0 is the plain load.
    SetStrainDataEx(0, raw, k1, k2, k1alt, k2alt);
}

void CBlowRecord::SetStrainDataEx(int mode, const ChannelSamples& raw, const ChannelFactors& k1,
                                  const ChannelFactors& k2, const ChannelFactors& k1alt,
                                  const ChannelFactors& k2alt)
{
    for (std::size_t k = 0; k < kChannels; ++k) {
        CStrainChannel& ch = m_Strain[k];
        ch.SetForceMode(appSettings().m_nSensorMode);
        ch.SetHammerWeight(m_fHammerWeight, false);
        // Every channel reads m_nCount samples, so Init must have set the count and dt before
        // this.
        ch.LoadEx(mode, raw[k], m_nCount, m_fDt, m_fRho, m_fC, m_fArea, k1[k], k2[k], k1alt[k],
                  k2alt[k]);
    }
    // The gauges' samples may move the impact the accelerometers were
    // judged against.
    JudgeChannels();
}

void CBlowRecord::SetAccelData(const ChannelSamples& raw, const ChannelFactors& s1,
                               const ChannelFactors& s2, const ChannelFactors& s1alt,
                               const ChannelFactors& s2alt)
{
    for (std::size_t k = 0; k < kChannels; ++k) {
        // Uses the record's count, dt and pile parameters, so Init must have run first; each
        // channel then validates its own inputs.
        m_Accel[k].SetData(raw[k], m_nCount, m_fDt, m_fRho, m_fC, m_fArea, s1[k], s2[k], s1alt[k],
                           s2alt[k]);
    }
    JudgeChannels();
}

void CBlowRecord::SetAccelDataEx(int mode, const ChannelSamples& raw, const ChannelFactors& s1,
                                 const ChannelFactors& s2, const ChannelFactors& s1alt,
                                 const ChannelFactors& s2alt)
{
    for (std::size_t k = 0; k < kChannels; ++k) {
        m_Accel[k].SetDataEx(mode, raw[k], m_nCount, m_fDt, m_fRho, m_fC, m_fArea, s1[k], s2[k],
                             s1alt[k], s2alt[k]);
    }
    JudgeChannels();
}

void CBlowRecord::HearFileSamples(const HeardChannels& accel, const HeardChannels& strain)
{
    for (std::size_t k = 0; k < kChannels; ++k) {
        // A channel with an empty list keeps whatever samples it heard before.
        if (!accel[k].empty())
            m_Accel[k].HearFileSamples(accel[k]);
        if (!strain[k].empty())
            m_Strain[k].HearFileSamples(strain[k]);
    }
    JudgeChannels();
}

void CBlowRecord::JudgeChannels()
{
    // The blow is the record's, read on every channel that holds samples:
    // a dead channel has none of its own, and its noise is read before it.
    // Each channel's samples were looked at once, as they were heard.
    if (!ChannelJudgementOn()) {
        // With judgement off every channel counts as having recorded something, so none is left
        // out of averages or choices.
        for (CStrainChannel& ch : m_Strain)
            ch.SetRecordedNothing(false);
        for (CAccelChannel& ch : m_Accel)
            ch.SetRecordedNothing(false);
        return;
    }
    // A reader that hands one stored curve to both channels of a pair (a
    // .000's force, its velocity) gives one channel twice, not two that
    // leave their levels together: a gauge's jump is no blow's fall for
    // being read twice.
    std::vector<ChannelLook> looks;
    // A channel's look is kept only if no earlier channel of the same group with a curve heard
    // exactly the same samples. Example: strain channels 0 and 1 hearing identical samples give
    // one look, from channel 0.
    const auto lookOnce = [&looks](const auto& channels) {
        for (std::size_t k = 0; k < channels.size(); ++k) {
            const std::span<const float> heard = channels[k].HeardSamples();
            const bool again = std::any_of(channels.begin(), channels.begin() + static_cast<std::ptrdiff_t>(k),
                                           [&heard](const auto& earlier) {
                                               return earlier.HasCurveToShow()
                                                      && std::ranges::equal(earlier.HeardSamples(), heard);
                                           });
            // Channels with no curve to show add no look, so the blow is read only from channels
            // holding data.
            if (channels[k].HasCurveToShow() && !again)
                looks.push_back(channels[k].Look());
        }
    };
    lookOnce(m_Strain);
    lookOnce(m_Accel);
    // The blow is read once from the looks kept above.
    const RecordBlow blow = BlowOfRecord(looks);
    // Every channel, the duplicates and those without a curve included, is judged against that one
    // blow.
    for (CStrainChannel& ch : m_Strain)
        ch.SetRecordedNothing(!MeasuredTheBlow(ch.HeardSamples(), ch.Look(), blow));
    for (CAccelChannel& ch : m_Accel)
        ch.SetRecordedNothing(!MeasuredTheBlow(ch.HeardSamples(), ch.Look(), blow));
}

void CBlowRecord::SetChannelChoices(int currentBlow, const CChannelSettings& settings)
{
    m_nCurrentBlow = currentBlow;
    // currentBlow counts from 1; the settings are indexed from 0.
    m_nAccelChoice = settings.GetBlowAccelChoice(currentBlow - 1);
    m_nStrainChoice = settings.GetBlowStrainChoice(currentBlow - 1);
}

void CBlowRecord::SetImpedanceParams(float rho, float c, float area)
{
    m_fRho = rho;
    m_fC = c;
    m_fArea = area;
    // The record's own values are updated first, so channels loaded later get the same parameters.
    for (CStrainChannel& ch : m_Strain)
        ch.SetPileParams(rho, c, area);
    for (CAccelChannel& ch : m_Accel)
        ch.SetImpedanceParams(rho, c, area);
}

void CBlowRecord::SetHammerWeight(float w)
{
    // Only the strain channels take the hammer weight; true here versus false where channels are
    // loaded.
    m_fHammerWeight = w;
    for (CStrainChannel& ch : m_Strain)
        ch.SetHammerWeight(w, true);
}

CStrainChannel* CBlowRecord::GetStrainChannel(int k)
{
    // Returns null for an index outside the channel range.
    return IsChannel(k) ? &m_Strain[U(k)] : nullptr;
}

const CStrainChannel* CBlowRecord::GetStrainChannel(int k) const
{
    return IsChannel(k) ? &m_Strain[U(k)] : nullptr;
}

CAccelChannel* CBlowRecord::GetAccelChannel(int k)
{
    return IsChannel(k) ? &m_Accel[U(k)] : nullptr;
}

const CAccelChannel* CBlowRecord::GetAccelChannel(int k) const
{
    return IsChannel(k) ? &m_Accel[U(k)] : nullptr;
}

CCurveRef* CBlowRecord::GetDerivedCurve(int slot)
{
    // Slot numbers outside 0..kDerivedCurves-1 give null.
    return slot >= 0 && slot < kDerivedCurves ? &m_DerivedRef[U(slot)] : nullptr;
}

const CCurveRef* CBlowRecord::GetDerivedCurve(int slot) const
{
    return slot >= 0 && slot < kDerivedCurves ? &m_DerivedRef[U(slot)] : nullptr;
}

const float* CBlowRecord::GetDerivedData(int slot) const
{
    return slot >= 0 && slot < kDerivedCurves ? m_Derived[U(slot)].data() : nullptr;
}

void CBlowRecord::AverageOf(int slot, const float* const* curves, int n)
{
    float* out = Slot(slot);
    // A negative count writes nothing.
    const std::size_t count = U(std::max(m_nCount, 0));
    // With no measured channel the slot shows zeros rather than what it last held.
    if (n == 0) {
        std::fill(out, out + count, 0.0f);
        return;
    }
    const float divisor = static_cast<float>(n);
    // Summed in float per sample. Example: two channels at 1.0 and 3.0 give 2.0.
    for (std::size_t i = 0; i < count; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < n; ++c)
            sum += curves[c][i];
        out[i] = sum / divisor;
    }
}

void CBlowRecord::Energy(int slot, int forceSlot, int velocitySlot)
{
    float* e = Slot(slot);
    const float* f = Slot(forceSlot);
    const float* v = Slot(velocitySlot);
    // With no samples the slot keeps what it held.
    if (m_nCount < 1)
        return;
    e[0] = 0.0f;
    // Trapezoid rule: the mean force of each step times its mean velocity times dt. Example: f 10
    // then 20, v 1 then 3, dt 0.1 add 15 × 2 × 0.1 = 3.0.
    for (std::size_t i = 1; i < U(m_nCount); ++i)
        e[i] = e[i - 1] + (f[i] + f[i - 1]) / 2.0f * ((v[i] + v[i - 1]) / 2.0f * m_fDt);
}

void CBlowRecord::Displacement(int slot, int velocitySlot)
{
    float* d = Slot(slot);
    const float* v = Slot(velocitySlot);
    if (m_nCount < 1)
        return;
    d[0] = 0.0f;
    // Rectangle rule with the step's end velocity; v[0] never enters. Example: v 1, 2, 3 with dt
    // 0.5 gives 0, 1, 2.5.
    for (std::size_t i = 1; i < U(m_nCount); ++i)
        d[i] = d[i - 1] + v[i] * m_fDt;
}

void CBlowRecord::Chosen(int slot, int choice, const float* first, bool firstValid,
                         const float* second, bool secondValid)
{
    float* out = Slot(slot);
    const std::size_t count = U(std::max(m_nCount, 0));
    // Choice 1 takes the first channel, 2 the second; any other value takes the mean of the two,
    // or whichever one is valid.
    if (choice == 1 || choice == 2) {
        // A choice of a channel without data shows an empty curve rather
        // than whatever that channel's arrays last held.
        const float* src = choice == 1 ? first : second;
        const bool valid = choice == 1 ? firstValid : secondValid;
        if (valid)
            std::copy(src, src + count, out);
        else
            std::fill(out, out + count, 0.0f);
    } else if (firstValid && secondValid) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = (first[i] + second[i]) / 2.0f;
    } else if (firstValid) {
        std::copy(first, first + count, out);
    } else if (secondValid) {
        std::copy(second, second + count, out);
    } else {
        std::fill(out, out + count, 0.0f);
    }
}

namespace {

// Whether Chosen takes a channel's data for the choice: the first, the
// second, or either.
bool ChoiceHasData(int choice, bool firstValid, bool secondValid)
{
    // Follows Chosen's branches, so the flag says whether the chosen slot holds data or zeros.
    if (choice == 1)
        return firstValid;
    if (choice == 2)
        return secondValid;
    return firstValid || secondValid;
}

} // namespace

bool CBlowRecord::ChosenMeasured(bool force) const
{
    return force ? m_bChosenForceMeasured : m_bChosenVelocityMeasured;
}

void CBlowRecord::UpdateAverageForce()
{
    ChannelCurves curves = {};
    const int n = ValidCurves(m_Strain, &CStrainChannel::GetForceData, curves);
    AverageOf(kAvgForce, curves, n);
}

void CBlowRecord::UpdateAverageZv()
{
    ChannelCurves curves = {};
    const int n = ValidCurves(m_Accel, &CAccelChannel::GetZvData, curves);
    AverageOf(kAvgZv, curves, n);
}

void CBlowRecord::UpdateDerivedCurves()
{
    // The averaged force and velocity must be in their slots before displacement and energy read
    // them.
    UpdateAverageForce();
    ChannelCurves curves = {};
    const int n = ValidCurves(m_Accel, &CAccelChannel::GetVelocityData, curves);
    AverageOf(kAvgVelocity, curves, n);
    UpdateAverageZv();
    Displacement(kAvgDisplacement, kAvgVelocity);
    Energy(kAvgEnergy, kAvgForce, kAvgVelocity);

    // Without a current blow the chosen slots and flags keep their previous values.
    if (m_nCurrentBlow < 1)
        return;
    // The choice is always between the first two channels.
    const CStrainChannel& e1 = m_Strain[0];
    const CStrainChannel& e2 = m_Strain[1];
    const CAccelChannel& a1 = m_Accel[0];
    const CAccelChannel& a2 = m_Accel[1];
    Chosen(kChosenForce, m_nStrainChoice, e1.GetForceData(), e1.IsMeasured(), e2.GetForceData(),
           e2.IsMeasured());
    // Worked with the same rule Chosen applies, so each flag matches what its slot was filled
    // from.
    m_bChosenForceMeasured = ChoiceHasData(m_nStrainChoice, e1.IsMeasured(), e2.IsMeasured());
    m_bChosenVelocityMeasured = ChoiceHasData(m_nAccelChoice, a1.IsMeasured(), a2.IsMeasured());
    Chosen(kChosenVelocity, m_nAccelChoice, a1.GetVelocityData(), a1.IsMeasured(),
           a2.GetVelocityData(), a2.IsMeasured());
    // The ZV follows the acceleration choice, as the chosen velocity does.
    Chosen(kChosenZv, m_nAccelChoice, a1.GetZvData(), a1.IsMeasured(), a2.GetZvData(), a2.IsMeasured());
    Displacement(kChosenDisplacement, kChosenVelocity);
    Energy(kChosenEnergy, kChosenForce, kChosenVelocity);
}

void CBlowRecord::SelectCurve(char kind, int channel)
{
    // 'E' selects the force curve as 'F' does; any unknown kind selects nothing.
    switch (kind) {
    case 'A':
    case 'V':
        m_cSelKind = kind;
        break;
    case 'E':
    case 'F':
        m_cSelKind = 'F';
        break;
    default:
        m_cSelKind = 'N';
        break;
    }
    // An out-of-range channel clears the selection and leaves the previous channel index in place.
    if (IsChannel(channel))
        m_nSelChannel = channel;
    else
        m_cSelKind = 'N';
}

bool CBlowRecord::AreWavesAsLoaded() const
{
    for (int k = 0; k < kChannels; ++k) {
        const CAccelChannel& accel = m_Accel[U(k)];
        const CStrainChannel& strain = m_Strain[U(k)];
        // A channel with no curve to show never counts as edited; an acceleration channel counts
        // when either of its two adjusters moved.
        if (accel.HasCurveToShow() && (!accel.GetAccelAdjust().IsAsLoaded() || !accel.GetVelocityAdjust().IsAsLoaded()))
            return false;
        if (strain.HasCurveToShow() && !strain.GetAdjust().IsAsLoaded())
            return false;
    }
    return true;
}

std::uint64_t CBlowRecord::WavesFingerprint() const
{
    std::uint64_t hash = 0;
    // Each part is mixed by xor then multiply-add, so the order of the parts matters and a 0 for a
    // channel with no curve still changes the hash.
    const auto combine = [&hash](std::uint64_t part) { hash = (hash ^ part) * 1099511628211ull + 0x9e3779b97f4a7c15ull; };
    for (int k = 0; k < kChannels; ++k) {
        const CAccelChannel& accel = m_Accel[U(k)];
        const CStrainChannel& strain = m_Strain[U(k)];
        combine(accel.HasCurveToShow() ? accel.GetAccelAdjust().Fingerprint() : 0);
        combine(accel.HasCurveToShow() ? accel.GetVelocityAdjust().Fingerprint() : 0);
        combine(strain.HasCurveToShow() ? strain.GetAdjust().Fingerprint() : 0);
    }
    return hash;
}

CWaveAdjust* CBlowRecord::GetSelectedAdjust()
{
    if (!IsChannel(m_nSelChannel))
        return nullptr;
    CStrainChannel& strain = m_Strain[U(m_nSelChannel)];
    CAccelChannel& accel = m_Accel[U(m_nSelChannel)];
    switch (m_cSelKind) {
    case 'A':
        // Null where the selected channel has no curve, so a caller edits nothing there.
        return accel.HasCurveToShow() ? &accel.GetAccelAdjust() : nullptr;
    case 'F':
        return strain.HasCurveToShow() ? &strain.GetAdjust() : nullptr;
    case 'V':
        return accel.HasCurveToShow() ? &accel.GetVelocityAdjust() : nullptr;
    default:
        return nullptr;
    }
}

// Recomputes what the selected adjuster feeds; call it after editing through GetSelectedAdjust.
// Unlike that getter, it does not check that the channel has a curve.
void CBlowRecord::ApplySelectedAdjust()
{
    if (!IsChannel(m_nSelChannel))
        return;
    switch (m_cSelKind) {
    case 'A':
        m_Accel[U(m_nSelChannel)].Rescale();
        break;
    case 'F':
        m_Strain[U(m_nSelChannel)].Rescale();
        break;
    case 'V':
        // A velocity edit is carried into the acceleration rather than integrated again.
        m_Accel[U(m_nSelChannel)].ApplyVelocityEdit();
        break;
    default:
        break;
    }
}

void CBlowRecord::FilterAccelChannels(float highPassHz, float lowPassHz)
{
    FilterChannels(m_Accel, &CAccelChannel::GetAccelAdjust, highPassHz, lowPassHz);
}

void CBlowRecord::FilterStrainChannels(float highPassHz, float lowPassHz)
{
    FilterChannels(m_Strain, &CStrainChannel::GetAdjust, highPassHz, lowPassHz);
}

void CBlowRecord::FilterOffAll(bool keep)
{
    // The keep flag is passed to every filtering adjuster alike.
    ForEachFilteringAdjust(m_Strain, m_Accel,
                           [keep](CWaveAdjust& adjust) { adjust.FilterOff(keep); });
}

void CBlowRecord::UndoFiltersAll()
{
    ForEachFilteringAdjust(m_Strain, m_Accel, [](CWaveAdjust& adjust) { adjust.UndoFilter(); });
}

void DetectMatchWindows(MatchWindows& windows, const float* samples, float L, float c, float dt,
                        int count)
{
    // The series only reads; it takes a mutable pointer because other users
    // hand it arrays they own.
    const CWaveSeries curve(const_cast<float*>(samples), count, dt);
    SetMatchWindowIndices(windows, curve.OnsetIndex(), curve.PeakIndex(false), L, c, dt, count);
}

void SetMatchWindowIndices(MatchWindows& windows, int w0, int w1, float L, float c, float dt,
                           int count)
{
    // float on purpose: trunc(3.0f / 0.05f) is 60 in float but 59 in double.
    const int64_t last = static_cast<int64_t>(count) - 1;
    // Only the onset is capped before use; w1 enters the rise as given.
    const int64_t onset = std::min<int64_t>(w0, last);
    const int64_t rise = static_cast<int64_t>(w1) - onset;
    // 2·L/c in samples of dt, truncated. Example: L = 20, c = 4, dt = 0.5 gives 20 samples.
    const int64_t n2L = TruncToIndex(2.0f * L / c / dt);
    int64_t w[6];
    w[0] = onset;
    w[1] = w1;
    w[2] = onset + n2L;
    // Windows 3 and 4 lie after the reflection's onset by the rise plus 3 and 5 time units: with
    // dt 0.05 that is 60 and 100 samples.
    w[3] = w[2] + rise + TruncToIndex(3.0f / dt);
    w[4] = w[2] + rise + TruncToIndex(5.0f / dt);
    // Window 5 is capped at count here, then at last with the others below.
    w[5] = std::min<int64_t>(w[3] + TruncToIndex(20.0f / dt), count);
    for (std::size_t k = 0; k < windows.size(); ++k) {
        // Each window is capped at the last sample and fitted into int; values below 0 stay as
        // computed.
        const int64_t capped = std::min(w[k], last);
        windows[k] = static_cast<int>(
            std::clamp<int64_t>(capped, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
}

void SetMatchWindowsFromTimes(MatchWindows& windows, float onsetTime, float peakTime, float L,
                              float c, float dt, int count)
{
    // Times are turned into sample indices by truncating time over dt.
    SetMatchWindowIndices(windows, TimeToIndex(onsetTime, dt), TimeToIndex(peakTime, dt), L, c,
                          dt, count);
}

int TimeToIndex(float time, float dt)
{
    // Truncates: time 1.25 with dt 0.5 gives index 2.
    return TruncToIndex(time / dt);
}

int ResampleCurve(const float* source, float sourceDt, int sourceCount, float* target,
                  float targetDt, int targetCount)
{
    // A target step of 0 is accepted and gives every target sample the source's first value.
    if (source == nullptr || target == nullptr || sourceCount < 1 || targetCount < 1
        || !(sourceDt > 0.0f) || !std::isfinite(sourceDt) || !(targetDt >= 0.0f)
        || !std::isfinite(targetDt))
        return 0;
    // Target times past the source's end hold its last sample.
    const float last = source[sourceCount - 1];
    for (int k = 0; k < targetCount; ++k) {
        const float t = static_cast<float>(k) * targetDt;
        // i is the source sample at or before time t. Example: source 0, 10, 20 with sourceDt 1
        // and targetDt 0.25: at k = 3, t = 0.75 and i = 0, giving 7.5; from k = 8 on, i reaches 2
        // and the value is 20.
        const int i = TruncToIndex(t / sourceDt);
        const float ti = static_cast<float>(i) * sourceDt;
        if (i >= sourceCount - 1)
            target[k] = last;
        else if (ti == t)
            target[k] = source[i];
        else
            target[k] = source[i] + (source[i + 1] - source[i]) * (t - ti) / sourceDt;
    }
    // The count written; 0 where the inputs were rejected.
    return targetCount;
}
