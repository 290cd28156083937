// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CWaveAdjust.h"
#include "CWaveSeries.h"
#include "EnergyTransferRatio.h"
#include "RangeTable.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

// The CASE-method computation of one hammer blow. It is given the force F and
// the impedance times velocity ZV (kN, sampled at a fixed interval) with the
// pile parameters, keeps every wave the method reads (velocity, wave down and
// up, displacement, energy, the resistance curves between the markers and the
// stress curves) and computes the capacities, stresses and energy values on
// demand from them.
//
// Units: times and dt in ms, L in m, the wave speed c_L in km/s (m/ms, so
// 2L/c_L is a time in ms), forces and resistances in kN. With the density in
// kg/m3, c in km/s and the area in m2, the velocity is in m/s, the
// displacement in mm, the energy in J (kN.mm) and the stresses in kPa.
//
// The object is large (fixed arrays of kMaxSamples samples); keep it on the
// heap or as a member. A copy starts from the source's edited waves as its
// loaded waves and recomputes everything once.
class CCaseCalc {
public:
    static constexpr int kMaxSamples = 4096;

    // Capacity methods, in the order the method setting numbers them.
    enum Method { MethodRSP = 1, MethodRMX = 2, MethodRMN = 3, MethodRSU = 4 };

    CCaseCalc();
    CCaseCalc(const CCaseCalc& other);
    ~CCaseCalc() = default;

    // Becomes the very state of other: its loaded and edited waves, the
    // edits' history, the markers, the class and every result, with nothing
    // recomputed (unlike the copy, which starts afresh from other's edited
    // waves). For a view that puts back what it showed before a change the
    // engineer cancelled.
    void RestoreFrom(const CCaseCalc& other);

    // --- Inputs ---------------------------------------------------------
    // False, nothing stored, when rho, c, area or jc is negative. H and W are
    // raised to at least 0.00001. Recomputes nothing.
    bool SetPileParams(float rho, float c, float waveSpeed, float area, float jc,
                       float dropHeight, float hammerWeight);
    // False, nothing stored, when count < 1, count > kMaxSamples or dt < 0.
    // Takes t1 from the first peak of zv and t0 from the onset of its rise;
    // t2 stays (callers follow with SetPileLength).
    bool SetData(const float* force, const float* zv, int count, float dt);
    // New section; the stored strain and velocity are kept, so F and ZV scale.
    void SetPileSection(float rho, float c, float area);
    void SetHammerWeight(float hammerWeight);
    // Stored as given; only the hammer energy reads it.
    void SetDropHeight(float dropHeight) { m_fDropHeight = dropHeight; }
    void SetJc(float jc) { m_fJc = jc; }
    void SetMethod(int method) { m_nMethod = method; }
    // 'L': moving the markers changes c_L; 'C': moving them changes L.
    void SetLengthLock(char lock) { m_cLengthLock = lock; }
    void SetBetaMethod(const std::uint8_t& method) { m_nBetaMethod = method; }
    // The sensitivities of the channels the wave selection chose; no
    // computation uses them.
    void SetSensitivities(float accel, float strain);
    // Which of the two waves no channel of the blow gave (the wave
    // selection found no force or no velocity channel to combine): such a
    // wave is zeros, so the computation holds no CASE value. SetData clears
    // both; the wave selection sets them after it.
    void SetMissingChannels(bool force, bool velocity);
    bool HasNoForceChannel() const { return m_bNoForceChannel; }
    bool HasNoVelocityChannel() const { return m_bNoVelocityChannel; }
    // The chosen channels that recorded nothing and were left out of the
    // waves, bit k for channel k + 1 (strain channels for the force,
    // accelerometers for the velocity). SetData clears them; the wave
    // selection sets them after it.
    void SetSilentChannels(std::uint8_t force, std::uint8_t velocity);
    std::uint8_t GetSilentForceChannels() const { return m_nSilentForce; }
    std::uint8_t GetSilentVelocityChannels() const { return m_nSilentVelocity; }
    // The channels that measured the blow and were left out of the waves
    // by the engineer's choice, bit k for channel k + 1. SetData clears
    // them; the wave selection sets them after it.
    void SetLeftOutChannels(std::uint8_t force, std::uint8_t velocity);
    std::uint8_t GetLeftOutForceChannels() const { return m_nLeftOutForce; }
    std::uint8_t GetLeftOutVelocityChannels() const { return m_nLeftOutVelocity; }
    // F and ZV as the engineer made them of the blow: the channels left out
    // and the curve adjustments in force. Equal for the same waves, whatever
    // edits led there.
    std::uint64_t ShapedWavesFingerprint() const;
    // The waves are the blow's own: every channel that measured it taken
    // and no adjustment in force (a restore brings them back).
    bool AreWavesTheBlowsOwn() const;
    // Binds the two adjusters to the velocity-source and strain arrays with
    // the application's wave-edit steps.
    void AttachAdjusters();
    CWaveAdjust& GetVelocityAdjust() { return m_VelocityAdjust; }
    CWaveAdjust& GetForceAdjust() { return m_ForceAdjust; }

    // --- Markers (ms); a negative argument stands for the stored marker ---
    bool CheckMarkers(float t0, float t1, float t2) const;
    void SetMarkers(float t0, float t1, float t2);
    bool SetPileLength(float length);
    bool SetLength(float length) { return SetPileLength(length); }
    void SetWaveSpeed(float waveSpeed);
    // Stores the markers unchecked and derives L from them.
    bool SetTimes(float t0, float t1, float t2);
    void SetDefect(float t);
    void SetDefectOnset(float t);
    void AutoDetermine();

    // --- Recompute ------------------------------------------------------
    void Recalc() { RecalcAll(); }
    void BindSeries();

    // --- Getters --------------------------------------------------------
    float GetDensity() const { return m_fDensity; }
    float GetMaterialWaveSpeed() const { return m_fMaterialWaveSpeed; }
    float GetWaveSpeed() const { return m_fWaveSpeed; }
    float GetArea() const { return m_fArea; }
    float GetLength() const { return m_fLength; }
    float GetDt() const { return m_fDt; }
    int GetCount() const { return m_nCount; }
    float GetJc() const { return m_fJc; }
    float GetDropHeight() const { return m_fDropHeight; }
    float GetHammerWeight() const { return m_fHammerWeight; }
    int GetMethod() const { return m_nMethod; }
    char GetLengthLock() const { return m_cLengthLock; }
    float GetOnsetTime() const { return m_fT0; }
    float GetPeakTime() const { return m_fT1; }
    float GetReflectTime() const { return m_fT2; }
    float GetDefectTime() const { return m_fDefect; }
    float GetDefectOnset() const { return m_fDefectOnset; }
    float GetBeta() const { return m_fBeta; }
    float GetBetaDefectTime() const { return m_fBetaDefectTime; }
    float GetAccelSensitivity() const { return m_fAccelSensitivity; }
    float GetStrainSensitivity() const { return m_fStrainSensitivity; }
    float GetDuration() const;
    float GetTimeAfterPeak(float t) const;
    // Depth below the gauges of a reflection arriving at t.
    float GetDepthAtTime(float t) const;

    // Marker sample indices: t1 and t2 rounded and clamped to the record,
    // the defect truncated and clamped, t0 and the defect onset rounded only.
    int GetPeakIndex() const;
    int GetReflectIndex() const;
    int GetDefectIndex() const;
    int GetOnsetIndex() const;
    int GetDefectOnsetIndex() const;

    const CWaveSeries& GetForceSeries() const { return m_ForceSeries; }
    const CWaveSeries& GetZVSeries() const { return m_ZVSeries; }
    const CWaveSeries& GetWD() const { return m_WDSeries; }
    const CWaveSeries& GetWU() const { return m_WUSeries; }
    const CWaveSeries& GetDisplacementSeries() const { return m_DisplacementSeries; }
    const CWaveSeries& GetEnergySeries() const { return m_EnergySeries; }
    const CWaveSeries& GetFMinusZVSeries() const { return m_FMinusZVSeries; }
    const CWaveSeries& GetTotalResistanceSeries() const { return m_TotalResistanceSeries; }
    const CWaveSeries& GetStaticResistanceSeries() const { return m_StaticResistanceSeries; }
    const CWaveSeries& GetTensionStressSeries() const { return m_TensionStressSeries; }
    const CWaveSeries& GetCompressionStressSeries() const { return m_CompressionStressSeries; }

    // --- Capacities (kN) --------------------------------------------------
    // Arguments of -1 stand for the stored Jc and markers. A given time is
    // truncated to a sample (t/dt); the stored markers are rounded. CalcRSP
    // takes a Jc argument >= 0 as given; the other methods only one > 0, so
    // that 0 there means the stored Jc.
    float CalcByMethod() const;
    float CalcRSP(float jc = -1.0f, float t1 = -1.0f, float t2 = -1.0f) const;
    float CalcRMX(float jc = -1.0f, float t1 = -1.0f, float t2 = -1.0f) const;
    // RMX with how much of its 30 ms scan the record held. A record that
    // ends before the scan's last shift cuts it short: value is then the
    // least RMX can be.
    struct RmxScan {
        float value = 0.0f;     // kN
        bool cut = false;       // the record ends before the scan's last shift
        float scannedMs = 0.0f; // the shifts the record held, first to last
        float fullMs = 0.0f;    // the whole scan
    };
    RmxScan CalcRMXScan(float jc = -1.0f, float t1 = -1.0f, float t2 = -1.0f) const;
    float CalcRMN(float jc = -1.0f, float t1 = -1.0f, float t2 = -1.0f) const;
    float CalcRSU(float jc = -1.0f, float t1 = -1.0f, float t2 = -1.0f) const;
    float CalcRAU() const { return CalcAutoResistance(0); }
    float CalcRA2() const { return CalcAutoResistance(1); }
    // Mode 0 searches for the wave down meeting the wave up, mode 1 for the
    // doubled ZV meeting the total resistance; always on the stored markers.
    float CalcAutoResistance(int mode) const;
    // RAU (mode 0) or RA2 (mode 1) with whether the record held the sample
    // it is read at. The search runs from t1 to the last sample with a wave
    // up 2L/c after it; a record that ends before the waves meet holds no
    // such sample, and the blow has no value of it (none, where
    // CalcAutoResistance gives 0).
    struct AutoScan {
        float value = 0.0f;      // kN
        bool none = false;       // the record ends before the waves meet
        float searchedMs = 0.0f; // from t1 to the last sample searched
    };
    AutoScan CalcAutoResistanceScan(int mode) const;
    float CalcRSW(float jc = -1.0f, float t1 = -1.0f, float t2 = -1.0f) const;
    // WD(t1) + WU(t2); the Jc argument is not used.
    float CalcTotalResistance(float jc = -1.0f, float t1 = -1.0f, float t2 = -1.0f) const;
    float CalcCFB() const;
    float CalcSFT() const;

    // --- Stresses and driving values --------------------------------------
    float CalcMaxCompressionStress() const;
    float CalcMaxTensionStress() const;
    float CalcTensionStressAt(int j) const;
    // The weight (kN) and drop (m) the program gives a record that states no
    // hammer: no hammer drops 90 m.
    static constexpr float kHammerNotGiven = 90.0f;
    // The hammers a record may hold, both ends included: the same ranges
    // the readers and Pile Setting hold a drop and a weight to.
    static constexpr float kDropHeightMin = RangeOf(PileParam::DropHeight).low;
    static constexpr float kDropHeightMax = RangeOf(PileParam::DropHeight).high;
    static constexpr float kHammerWeightMin = RangeOf(PileParam::HammerWeight).low;
    static constexpr float kHammerWeightMax = RangeOf(PileParam::HammerWeight).high;
    // Whether a weight (kN) and a drop (m) are a hammer a record states:
    // each inside its range, and not the placeholder of a record that
    // states none. A weight or drop of 0 (or of a trace, 1e-9) is no
    // hammer: every value made from it (the formula capacity, the energy
    // transfer ratio) would be one the record does not give.
    static bool IsHammerStated(float weight, float drop);
    // Whether the hammer weight and drop are a hammer the record states.
    bool HasHammer() const;
    // The pile-driving formula capacity; a rebound not above 0 is replaced by
    // the final set. 0 without a hammer the record states.
    float CalcEnergyFormula(float rebound) const;
    float GetHammerEnergy() const { return m_fHammerWeight * m_fDropHeight; }
    // ETR in %: EMX against the energy of the stated hammer's drop. None
    // (not a number, with the reason) where the record states no hammer, or
    // where EMX is above W·H: never 0 % or 100 % then.
    EnergyTransfer CalcEnergyTransfer() const;

    // --- Integrity --------------------------------------------------------
    // BETA from the defect and defect-onset markers; a missing one is taken
    // one rise (t1 - t0) from the other. BETA is recomputed by the recompute
    // chain; the BETA method chooses this or the automatic search.
    void CalcBetaFromMarkers();
    // Low-passes the first GetCount() samples of x in place and returns twice
    // their 25-to-75 % rise in samples, kept within 2..10 ms.
    int EstimateRiseSamples(std::span<float> x) const;
    // Forward differences, the last one repeated; source and destination may
    // be the same array.
    static void Differentiate(const float* source, float* destination, int count, float dt);
    // A forced class, or the class 1..4 of BETA against g_BetaThresholds.
    int GetIntegrityClass() const;
    // Drops a forced class; stores and returns the class of BETA.
    int RecalcIntegrityClass();
    // Forces a class, clamped to 1..4.
    void SetIntegrityClass(const int& integrityClass);
    // "Integrity", or where the pile is defective, in the interface language.
    std::string GetIntegrityText() const;
    // Holds the defect marker and the class through the recomputes of one
    // load; SetPileLength clears it.
    void SetKeepDefect() { m_bKeepDefect = 1; }

private:
    using Samples = std::array<float, kMaxSamples>;

    // The adjusters and series point into the object's own arrays, so this
    // member-wise assignment leaves them pointing into the source: only
    // RestoreFrom uses it, and points them home again.
    CCaseCalc& operator=(const CCaseCalc&) = default;

    void RecalcAll();
    void RecalcWaves();
    void RecalcMarkerCurves();
    void CalcForce();
    void CalcVelocity();
    void CalcZV();
    void CalcWaveSplit();
    void CalcDisplacement();
    void CalcEnergy();
    void CalcResistanceCurves();
    void CalcStressCurves();
    void CalcTensionStressCurve();
    void CalcBeta();
    int ComputeIntegrityClass() const;

    // t1 at the first peak of the given ZV curve, t0 at the onset of its rise.
    void PlaceAutoMarkers(const CWaveSeries& zv);
    void ClearDefects();
    // Sample i of a curve of this record; 0 outside the loaded samples, so
    // that shifted windows never read past the record.
    float At(const Samples& curve, long long i) const;
    // The samples of 2L/c_L and of the tension travel time.
    int TravelSamples() const;
    int TensionTravelSamples() const;
    // Whether the section is one a stress can be given for.
    bool HasStressArea() const;
    int GivenIndex(float t, int storedIndex) const;
    float JcForRsp(float jc) const;
    float JcForOthers(float jc) const;

    CWaveAdjust m_VelocityAdjust;
    CWaveAdjust m_ForceAdjust;
    CWaveSeries m_ZVSeries;
    Samples m_VelocitySource{};
    Samples m_Velocity{};
    Samples m_ZV{};
    CWaveSeries m_ForceSeries;
    Samples m_Strain{};
    Samples m_Force{};
    CWaveSeries m_FMinusZVSeries;
    Samples m_FMinusZV{};
    CWaveSeries m_TotalResistanceSeries;
    Samples m_TotalResistance{};
    CWaveSeries m_StaticResistanceSeries;
    Samples m_StaticResistance{};
    CWaveSeries m_DisplacementSeries;
    Samples m_Displacement{};
    CWaveSeries m_EnergySeries;
    Samples m_Energy{};
    CWaveSeries m_WUSeries;
    Samples m_WU{};
    CWaveSeries m_WDSeries;
    Samples m_WD{};
    CWaveSeries m_TensionStressSeries;
    Samples m_TensionStress{};
    CWaveSeries m_CompressionStressSeries;
    Samples m_CompressionStress{};

    int m_nCount = 0;
    float m_fDt = 0.0f;
    float m_fDensity = 0.0f;
    float m_fMaterialWaveSpeed = 0.0f;
    float m_fWaveSpeed = 0.0f;
    float m_fArea = 0.0f;
    float m_fBeta = 1.0f;
    int m_nMethod = MethodRSP;
    char m_cLengthLock = 'L';
    float m_fT0 = 0.0f;
    float m_fT1 = 0.0f;
    float m_fT2 = 0.0f;
    float m_fDefect = -1.0f;
    float m_fJc = 0.0f;
    float m_fBetaDefectTime = 0.0f;
    float m_fLength = 0.0f;
    float m_fSavedMaterialWaveSpeed = 0.0f;
    float m_fSavedWaveSpeed = 0.0f;
    float m_fSavedLength = 0.0f;
    float m_fDropHeight = 0.0f;
    float m_fHammerWeight = 0.0f;
    float m_fAccelSensitivity = 0.0f;
    float m_fStrainSensitivity = 0.0f;
    std::uint8_t m_nBetaMethod = 0;
    int m_nIntegrityClass = -1;
    std::uint8_t m_bKeepDefect = 0;
    float m_fDefectOnset = -1.0f;
    bool m_bNoForceChannel = false;
    bool m_bNoVelocityChannel = false;
    std::uint8_t m_nSilentForce = 0;
    std::uint8_t m_nSilentVelocity = 0;
    std::uint8_t m_nLeftOutForce = 0;
    std::uint8_t m_nLeftOutVelocity = 0;
};
