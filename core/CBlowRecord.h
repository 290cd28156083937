// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CAccelChannel.h"
#include "CCurveRef.h"
#include "CStrainChannel.h"

#include <array>
#include <span>
#include <cstddef>
#include <cstdint>

class CChannelSettings;
class CWaveAdjust;

// One hammer blow as the program works on it: four strain (force) channels,
// four acceleration (velocity) channels, the pile and sampling parameters
// they share, the curve selected for editing and ten derived curves.
//
// Derived curve slots: 0 average force, 1 average velocity, 2 average energy,
// 3 average displacement, 4 average ZV; 5 to 9 the same for the channels
// chosen for the blow (force, velocity, energy, displacement, ZV).
//
// The record is a value: a copy is loaded afresh from the source's published
// (edited) curves, so that its channels, references and adjusters all point
// into its own arrays and its edits start from what the source showed.
// It is large (about 1.4 MB); keep it on the heap or as a member.
class CBlowRecord {
public:
    static constexpr int kMaxSamples = 4096;
    static constexpr int kChannels = 4;
    static constexpr int kDerivedCurves = 10;

    enum DerivedSlot {
        kAvgForce = 0,
        kAvgVelocity,
        kAvgEnergy,
        kAvgDisplacement,
        kAvgZv,
        kChosenForce,
        kChosenVelocity,
        kChosenEnergy,
        kChosenDisplacement,
        kChosenZv,
    };

    // Raw samples of the four channels (null: no data) and one factor per
    // channel. Each raw array must hold the record's count of samples.
    using ChannelSamples = std::array<const float*, kChannels>;
    using ChannelFactors = std::array<float, kChannels>;

    CBlowRecord();
    CBlowRecord(const CBlowRecord& other);
    CBlowRecord& operator=(const CBlowRecord& other);
    ~CBlowRecord() = default;

    // Becomes the very state of other, a record of the same blow: its
    // parameters, selection, channels and derived curves, every adjuster
    // with its edits and the curve it was loaded with (a Restore goes back
    // to the blow as loaded, not as other was copied). Only the load count
    // stays this record's own. Copying (above) starts the edits afresh.
    void TakeStateOf(const CBlowRecord& other);

    // Refuses (false, only the load count grows) count < 1, dt < 1e-9 or length < 1e-9.
    // A count above kMaxSamples is cut to it. Selects acceleration channel 0
    // and binds the derived references; the channels are not touched.
    bool Init(float rho, float c, float waveSpeed, float area, float length, int count,
              float dt, float hammerWeight);
    // Loads the four strain channels with the record's parameters, in the
    // force mode of the program's sensor mode. An alternative pair with
    // k2alt > 0 replaces a channel's k1, k2.
    void SetStrainData(const ChannelSamples& raw, const ChannelFactors& k1,
                       const ChannelFactors& k2, const ChannelFactors& k1alt,
                       const ChannelFactors& k2alt);
    void SetStrainDataEx(int mode, const ChannelSamples& raw, const ChannelFactors& k1,
                         const ChannelFactors& k2, const ChannelFactors& k1alt,
                         const ChannelFactors& k2alt);
    // Loads the four acceleration channels; each removes its own drift
    // where its record's end tells it.
    void SetAccelData(const ChannelSamples& raw, const ChannelFactors& s1,
                      const ChannelFactors& s2, const ChannelFactors& s1alt,
                      const ChannelFactors& s2alt);
    void SetAccelDataEx(int mode, const ChannelSamples& raw, const ChannelFactors& s1,
                        const ChannelFactors& s2, const ChannelFactors& s1alt,
                        const ChannelFactors& s2alt);
    // Every load judges the channels on the samples it was given: whether
    // each measured the blow (MeasuredTheBlow) that struck where the
    // channels show it. A reader that converts the file's samples before it
    // loads them (counts to units, velocities to accelerations) hands the
    // samples as the file holds them here after loading, so that the
    // channels are judged on those; an empty span keeps a channel's own.
    using HeardChannels = std::array<std::span<const float>, kChannels>;
    void HearFileSamples(const HeardChannels& accel, const HeardChannels& strain);

    // The channel choices of the blow shown: the current blow number
    // (1-based) and its entry in the per-blow tables. Below 1 there is no
    // blow, and the chosen curves (slots 5 to 9) are left as they are.
    // Set it again whenever the blow or its choices change.
    void SetChannelChoices(int currentBlow, const CChannelSettings& settings);
    int GetCurrentBlow() const { return m_nCurrentBlow; }

    void SetImpedanceParams(float rho, float c, float area);
    void SetHammerWeight(float w);
    void SetWaveSpeed(float waveSpeed) { m_fWaveSpeed = waveSpeed; }
    void SetPileLength(float length) { m_fLength = length; }
    // A second copy of the area that the loaders keep; nothing here reads it.
    void SetAreaCopy(float area) { m_fAreaCopy = area; }

    int GetCount() const { return m_nCount; }
    float GetDt() const { return m_fDt; }
    float GetDensity() const { return m_fRho; }
    float GetArea() const { return m_fArea; }
    float GetAreaCopy() const { return m_fAreaCopy; }
    float GetImpedanceWaveSpeed() const { return m_fC; }
    float GetWaveSpeed() const { return m_fWaveSpeed; }
    float GetPileLength() const { return m_fLength; }
    float GetHammerWeight() const { return m_fHammerWeight; }

    // Channel k of 0..3; null outside.
    CStrainChannel* GetStrainChannel(int k);
    const CStrainChannel* GetStrainChannel(int k) const;
    CAccelChannel* GetAccelChannel(int k);
    const CAccelChannel* GetAccelChannel(int k) const;
    // Slot 0..9 (see DerivedSlot); null outside.
    // Whether the chosen force (or velocity) of the blow shown, as the last
    // update of the derived curves made it, holds a channel that measured
    // the blow: without one its chosen curves are zeros, and nothing worked
    // from them is a value of the blow. True until an update says otherwise.
    bool ChosenMeasured(bool force) const;
    CCurveRef* GetDerivedCurve(int slot);
    const CCurveRef* GetDerivedCurve(int slot) const;
    const float* GetDerivedData(int slot) const;

    // Recomputes slots 0, 1, 4, 3, 2, then 5, 6, 9, 8, 7.
    void UpdateDerivedCurves();
    void UpdateAverageForce();
    void UpdateAverageZv();

    // 'A' acceleration, 'E' or 'F' force, 'V' velocity; anything else, or a
    // channel outside 0..3, selects nothing ('N').
    void SelectCurve(char kind, int channel);
    char GetSelectedKind() const { return m_cSelKind; }
    int GetSelectedChannel() const { return m_nSelChannel; }
    // Null when nothing is selected or the channel holds no data.
    CWaveAdjust* GetSelectedAdjust();
    // Recomputes the selected channel after its adjuster was edited; the
    // caller then updates the derived curves.
    void ApplySelectedAdjust();

    // Whether every measured wave is as its blow was loaded: no move,
    // rotation, reversal, zeroing or filter in force (a restore brings it
    // back).
    bool AreWavesAsLoaded() const;
    // Grows with every Init, refused or not: another blow comes into the
    // record, and edits of the one before are gone with it.
    int GetLoadCount() const { return m_nLoadCount; }
    // Tells apart the measured waves as edited: equal for the same curves
    // on every channel, whatever edits led there.
    std::uint64_t WavesFingerprint() const;

    void FilterAccelChannels(float highPassHz, float lowPassHz);
    void FilterStrainChannels(float highPassHz, float lowPassHz);
    void FilterOffAll(bool keep);
    void UndoFiltersAll();

private:
    static bool IsChannel(int k) { return k >= 0 && k < kChannels; }
    // The blow's values and its derived curves as other holds them; the
    // channels are each copy's own business.
    void TakeValuesOf(const CBlowRecord& other);
    // Judges every loaded channel against the impact of the whole blow.
    void JudgeChannels();
    float* Slot(int slot) { return m_Derived[static_cast<std::size_t>(slot)].data(); }
    void BindDerivedCurves();
    void AverageOf(int slot, const float* const* curves, int n);
    void Energy(int slot, int forceSlot, int velocitySlot);
    void Displacement(int slot, int velocitySlot);
    void Chosen(int slot, int choice, const float* first, bool firstValid, const float* second,
                bool secondValid);

    std::array<CStrainChannel, kChannels> m_Strain;
    std::array<CAccelChannel, kChannels> m_Accel;
    std::array<CCurveRef, kDerivedCurves> m_DerivedRef;
    std::array<std::array<float, kMaxSamples>, kDerivedCurves> m_Derived{};
    int m_nCount = 0;
    float m_fDt = 0.0f;
    float m_fRho = 0.0f;
    float m_fArea = 0.0f;
    float m_fAreaCopy = 0.0f;
    int m_nLoadCount = 0;
    bool m_bChosenForceMeasured = true;
    bool m_bChosenVelocityMeasured = true;
    float m_fC = 0.0f;
    float m_fWaveSpeed = 0.0f;
    float m_fLength = 0.0f;
    int m_nSelChannel = 0;
    float m_fHammerWeight = 1.0f;
    char m_cSelKind = 'N';
    // The blow shown and its force (strain) and velocity (accelerometer)
    // channel choices: 0 the mean of channels 1 and 2, 1 or 2 that channel.
    int m_nCurrentBlow = 0;
    int m_nStrainChoice = 0;
    int m_nAccelChoice = 0;
};

// Six sample indices w0..w5 over which a measured curve is matched: onset,
// peak, onset + 2L/c, then the rise time + 3 ms, + 5 ms and + 20 ms after it.
using MatchWindows = std::array<int, 6>;

// w0 = onset and w1 = peak index of the curve, then as SetMatchWindowIndices.
void DetectMatchWindows(MatchWindows& windows, const float* samples, float L, float c, float dt,
                        int count);
// L in m, c in km/s, dt in ms. Every index is capped at count - 1.
void SetMatchWindowIndices(MatchWindows& windows, int w0, int w1, float L, float c, float dt,
                           int count);
void SetMatchWindowsFromTimes(MatchWindows& windows, float onsetTime, float peakTime, float L,
                              float c, float dt, int count);
// trunc(time / dt).
int TimeToIndex(float time, float dt);
// Linear resampling of source onto targetCount samples at targetDt; times at
// or past the last source sample take that sample. Returns targetCount, or 0
// (writing nothing) when there is nothing to resample from.
int ResampleCurve(const float* source, float sourceDt, int sourceCount, float* target,
                  float targetDt, int targetCount);
