// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CMatchWindows.h"
#include "COptSchedule.h"
#include "CParamVector.h"
#include "CPileSoilModel.h"
#include "CSimplexOptimizer.h"
#include "CWaveSeries.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>

// The signal-matching model: the measured force and ZV of one blow, the pile
// and soil model built from them (g_PileSoilModel) with its soil layers and
// bounds, the measured and computed top curves at the model time step, and
// the fit that moves the soil values until the computed curve matches the
// measured one.
//
// Loading is SetPileParams, then SetMeasuredRecords (the build), then
// SetMatchWindowTimes. A fit is BeginFit, any number of FitStep, EndFit; the
// caller decides when to stop. The values of the last trial stay in the pile
// model and EndFit keeps them as the new reference.
//
// Units: times in ms, lengths in m, wave speeds in km/s, forces in kN; the
// density in kg/m3, so that density x c x area is the impedance in kN.s/m.
// Segment letters: 'Z' impedance, 'J' damping, 'R' static resistance per unit
// of shaft area, 'Q' quake, 'A' area, 'C' perimeter. Toe letters: 'G' gap,
// 'J', 'R', 'Q', 'M' soil plug weight, 'm' radiation weight, 'j' radiation
// damping.
//
// The pile and soil model, its reference set, the soil laws and the pile
// damping are the program's one set (g_PileSoilModel and its companions),
// which every model works on. A model made while another lives (a record
// read back or reported beside the window's analysis) holds the other's set
// aside for its own life and gives it back when it goes, so that building
// and loading it never changes the analysis on screen. Models held so go in
// the reverse order of their making.
//
// The object is large (fixed sample arrays); keep it on the heap.
class CTvxModel {
public:
    static constexpr int kMaxSamples = 4096;
    static constexpr int kMaxLayers = 50;
    static constexpr int kCurveCount = 8;
    // Default bounds: unit shaft resistance 0 to 300 kPa in every layer and
    // unit toe resistance 0 to 20 MPa (times the toe's bearing area). Driven
    // piles reach about 115 kPa on the shaft and 12 MPa at the toe in very
    // dense sand and gravel, more in stiff clay and weak rock; the bounds hold
    // them all. Quakes of 0.5 to 6 mm on the shaft and up to 10 mm at the toe
    // of a large displacement pile, damping of 0.1 to 1.5 s/m: the range of
    // soils from rock and dense sand to soft clay.
    static constexpr float kDefaultShaftUpper = 300.0f;
    static constexpr float kDefaultToeUnitUpper = 20000.0f;
    static constexpr float kDefaultShaftQuakeLower = 0.5f;
    static constexpr float kDefaultShaftQuakeUpper = 6.0f;
    static constexpr float kDefaultToeQuakeLower = 0.5f;
    static constexpr float kDefaultToeQuakeUpper = 9.99f;
    static constexpr float kDefaultDampingLower = 0.1f;
    static constexpr float kDefaultDampingUpper = 1.5f;
    // The area the toe's default bound is taken over: the section's area,
    // or that of a circle with the section's perimeter where that is
    // larger, as under an H section or an open pipe, whose soil plug the
    // blow drives with it. A record gives no shape, so a solid section
    // other than a round one gets more than its area (1.27 times a
    // square's).
    static float ToeBearingArea(float area, float perimeter);
    // The default upper bound of the toe resistance (kN): the default unit
    // resistance over the toe's bearing area, at most what the toe can hold
    // (ModelRanges).
    static float DefaultToeResistanceUpper(float area, float perimeter);

    // Built at once from a 20 m test pile and sine test curves, so that every
    // operation has a model to work on.
    CTvxModel();
    ~CTvxModel();
    CTvxModel(const CTvxModel&) = delete;
    CTvxModel& operator=(const CTvxModel&) = delete;

    // --- Loading ------------------------------------------------------------
    // Stores the parameters of the next build; c, cL and L go straight into
    // the pile model. Nothing is rebuilt.
    void SetPileParams(float density, float c, float cL, float L, float area, float perimeter,
                       int n, float dt);
    // The two arrays hold the n samples given to SetPileParams.
    bool SetMeasuredArrays(float* force, float* zv);
    // Builds the whole model: pile and soil, curves, windows, schedule, layers,
    // bounds and flags. False, leaving the model as it was, when the top
    // impedance is below 1e-7 or the pile would get fewer than two segments
    // (or no sample, no time step); false with an empty model when the pile
    // model refuses anything else.
    bool SetMeasuredRecords(const CWaveSeries& force, const CWaveSeries& zv);
    void SetMatchWindowTimes(float onset, float peak);
    // Window 0 (w0, w2), 1 (w2, w3), 2 (w2, w4), 3 (w4, w5); (0, 0) else.
    void GetMatchWindowIndices(int k, int& a, int& b) const;
    void GetMatchWindowTimes(int k, float& ta, float& tb) const;
    const CMatchWindows& GetMatchWindows() const { return m_Windows; }

    // The measured force and ZV the model was built from, at the record's
    // sample interval (GetSampleDt), as many samples as it was given.
    std::span<const float> GetMeasuredForceSamples() const { return {m_MeasuredForce.data(), SampleCount()}; }
    std::span<const float> GetMeasuredZvSamples() const { return {m_MeasuredZv.data(), SampleCount()}; }
    float GetSampleDt() const { return m_fDt; }

    // --- Curves at the model time step ---------------------------------------
    const CWaveSeries& GetMeasuredForce() const { return m_Series[kMeasuredF]; }
    const CWaveSeries& GetMeasuredZv() const { return m_Series[kMeasuredZv]; }
    const CWaveSeries& GetMeasuredWaveUp() const { return m_Series[kMeasuredWu]; }
    const CWaveSeries& GetMeasuredWaveDown() const { return m_Series[kMeasuredWd]; }
    const CWaveSeries& GetComputedForce() const { return m_Series[kComputedF]; }
    const CWaveSeries& GetComputedZv() const { return m_Series[kComputedZv]; }
    const CWaveSeries& GetComputedWaveUp() const { return m_Series[kComputedWu]; }
    const CWaveSeries& GetComputedWaveDown() const { return m_Series[kComputedWd]; }

    // --- Geometry and results -------------------------------------------------
    int GetSegmentCount() const;
    float GetSegmentLength() const;
    float GetImpedanceWaveSpeed() const;
    float GetWaveSpeed() const;
    float GetPileLength() const;
    float GetTimeStep() const;
    int GetStepCount() const;
    float GetDensity() const { return m_fDensity; }
    float GetArea() const { return m_fArea; }
    float GetPerimeter() const { return m_fPerimeter; }
    float GetMatchQuality() const { return m_fMatchQuality; }
    // step x (step count - 1).
    float GetAnalysisLength() const;
    // w1 x step, at most the analysis length.
    float GetPeakTime() const;
    // The peak time + 2L/cL, at most the analysis length.
    float GetReflectionTime() const;
    // Sum of R x C x segment length over the segments (kN).
    float GetShaftResistance() const;
    float GetToeResistance() const;
    float GetTotalResistance() const;

    // --- The ground line ----------------------------------------------------------
    // The ground stands depth metres below the gauges, 0 when they stand at
    // it (the test length less the embedded length). A depth that is negative,
    // not finite or not above 0 and below the pile length means no pile in air.
    // The depth is kept through rebuilds; the caller sets it with each load.
    void SetGradeDepth(float depth);
    float GetGradeDepth() const;
    // Segment i reaches (i + 1) x segment length below the gauges.
    float GetSegmentDepth(int segment) const;
    // That depth less the depth of the ground: not positive for a segment in
    // air, which carries no shaft resistance: its R stays 0 and so do its R
    // bounds, so that no fit and no edit gives it any.
    float GetDepthBelowGrade(int segment) const;
    bool IsAboveGrade(int segment) const;

    // --- Segment and toe values -----------------------------------------------
    // Ignored for a segment outside the pile and for a value outside the
    // letter's range (ModelRanges; a quake below it is taken at its least),
    // and an R other than 0 for a segment above the ground; a stored R or Q
    // carries into Ru, Rn or Qu.
    void SetSegmentValue(char letter, int segment, float value);
    // -1 for another letter or a segment outside the pile.
    float GetSegmentValue(char letter, int segment) const;
    // Ignored for a value outside the letter's range (ModelRanges; a quake
    // below it is taken at its least).
    void SetToeValue(char letter, float value);
    // -1 for another letter.
    float GetToeValue(char letter) const;

    // 'S' for 'S', 'I' for anything else.
    void SetShaftModel(char law);
    void SetToeModel(char law);
    char GetShaftModel() const;
    char GetToeModel() const;
    void SetShaftRuRatio(float ratio);
    void SetShaftRnRatio(float ratio);
    void SetShaftQuRatio(float ratio);
    void SetToeRnRatio(float ratio);
    void SetToeQuRatio(float ratio);
    float GetShaftRuRatio() const;
    float GetShaftRnRatio() const;
    float GetShaftQuRatio() const;
    float GetToeRnRatio() const;
    float GetToeQuRatio() const;
    // Ignored outside ModelRanges::PileDamping.
    void SetPileDamping(float damping);
    float GetPileDamping() const;

    // --- Layers and bounds ------------------------------------------------------
    // Ignored when negative; at most kMaxLayers.
    void SetLayerCount(int count);
    int GetLayerCount() const { return m_nLayerCount; }
    // 'R', 'Q' or 'J'; each bound is stored only when it lies in the
    // segment's range of the letter (ModelRanges). A layer outside
    // 0..kMaxLayers-1 is ignored.
    void SetLayerBounds(char letter, int layer, float upper, float lower);
    // -1 for another letter or layer.
    float GetLayerUpper(char letter, int layer) const;
    // 0 for another letter or layer.
    float GetLayerLower(char letter, int layer) const;
    // 0 for a layer outside the table.
    float GetLayerThickness(int layer) const;
    // Ignored outside ModelRanges::LayerThickness.
    void SetLayerThickness(int layer, float thickness);
    // The toe bounds of 'R', 'Q' or 'J'; each is stored only when it lies in
    // the toe's range of the letter (ModelRanges).
    void SetDefaultBounds(char letter, float upper, float lower);
    float GetDefaultUpper(char letter) const;
    float GetDefaultLower(char letter) const;
    // Fifty 2 m layers and the toe bounds for the area, wide enough for the
    // soils driven piles meet, dense sand and gravel and weak rock included
    // (kDefaultShaftUpper, kDefaultToeUnitUpper), then ApplyLayerBounds.
    void ApplyDefaultLayers();
    // Takes as many layers as reach the pile length L; when all are needed the
    // last one is stretched to end at L.
    void FitLayersToLength(float L);
    // Gives every segment the bounds of the layer it starts in and the toe the
    // default bounds; a segment above the ground keeps R and its R bounds 0.
    void ApplyLayerBounds();

    // --- Optimisation flags -------------------------------------------------------
    // 'R', 'Q', 'J', 'B' switch on with the given kind or their default (110,
    // 10, 10, 1) when it is below 1; other letters need a kind of at least 1.
    // 'r' and 'q' switch the Ru/Rl and Qu/Ql ratios in the kind of 'O'.
    void SetOptimiseFlag(char letter, bool on, int kind = 0);
    bool IsOptimised(char letter) const;
    // Only 0 <= first <= last <= segment count - 1 is taken.
    void SetOptimiseRange(int first, int last);
    // Times from the onset, one model step a segment.
    void SetOptimiseRangeTimes(float t1, float t2);
    void GetOptimiseRange(int& first, int& last) const;
    void GetOptimiseRangeTimes(float& t1, float& t2) const;
    bool HasOptimiseRange() const;
    // The whole pile; no stored range.
    void ResetOptimiseRange();
    const COptSchedule& GetSchedule() const { return m_Schedule; }

    // --- Matching -------------------------------------------------------------------
    // 'F' force, 'V' ZV, 'U' wave up, 'D' wave down; anything else compares
    // nothing.
    void SetMatchCurve(char letter) { m_cMatchCurve = letter; }
    char GetMatchCurve() const { return m_cMatchCurve; }
    void ComputeMeasuredCurves();
    void ComputeTopCurves();
    // Both simulations of the pile model, then the computed top curves.
    void Simulate();
    // Only the simulation that the match curve compares ('F' needs the force
    // from the measured velocity, 'V' the velocity from the measured force,
    // the waves both), then Evaluate: what a fit's trial needs. The curve
    // not simulated keeps its last values until the next Run.
    void SimulateAndEvaluateMatch();
    // Match quality of the match curve and the optimiser's objective (match
    // quality plus bound penalty).
    void Evaluate();
    void Run();
    void BeginFit();
    // Applies the optimiser's next trial vector to the reference model.
    void NextTrial();
    void FitStep();
    void EndFit();

private:
    enum CurveSlot {
        kMeasuredF = 0,
        kMeasuredZv,
        kMeasuredWu,
        kMeasuredWd,
        kComputedF,
        kComputedZv,
        kComputedWu,
        kComputedWd,
    };

    struct SoilLayer {
        float thickness = 0.0f;
        float upperR = 0.0f;
        float lowerR = 0.0f;
        float upperQ = 0.0f;
        float lowerQ = 0.0f;
        float upperJ = 0.0f;
        float lowerJ = 0.0f;
    };

    // Whether the pile model holds a pile the simulation can run and curves to
    // compare.
    bool HasCurves() const;
    void AllocateCurves(int stepCount, float step);
    void FreeCurves();
    float* Curve(int slot) { return m_Curves[static_cast<std::size_t>(slot)].get(); }
    const float* Curve(int slot) const { return m_Curves[static_cast<std::size_t>(slot)].get(); }
    // Index of a toe bound in m_DefaultBounds; -1 for another letter.
    static int DefaultBoundIndex(char letter, bool upper);

    std::array<float, kMaxSamples> m_MeasuredForce{};
    std::array<float, kMaxSamples> m_MeasuredZv{};
    // The top velocity of the last build; the pile model keeps a pointer to
    // it, so it lives as long as the model object.
    std::array<float, kMaxSamples> m_Velocity{};
    int m_nSamples = 0;
    std::size_t SampleCount() const { return static_cast<std::size_t>(std::clamp(m_nSamples, 0, kMaxSamples)); }
    float m_fDt = 0.0f;
    std::array<std::unique_ptr<float[]>, kCurveCount> m_Curves;
    int m_nCurveSteps = 0; // length of every curve array
    std::array<CWaveSeries, kCurveCount> m_Series;
    CMatchWindows m_Windows;
    CSimplexOptimizer m_Simplex;
    COptSchedule m_Schedule;
    CParamVector m_Vector;
    CPileSoilModel* m_pPile = &g_PileSoilModel;
    // The set of the model that lived when this one was made, held aside
    // while this one lives; null for the first model.
    struct HeldPileSet;
    std::unique_ptr<HeldPileSet> m_pHeld;
    int m_nRangeFirst = -1;
    int m_nRangeLast = -1;
    char m_cMatchCurve = 'N';
    std::array<SoilLayer, kMaxLayers> m_Layers{};
    int m_nLayerCount = 0;
    // Toe bounds: R upper, R lower, Q upper, Q lower, J upper, J lower.
    std::array<float, 6> m_DefaultBounds{};
    float m_fDensity = 0.0f;
    float m_fArea = 0.0f;
    // Kept apart from the match quality, so that a rebuild never takes the
    // last match quality for the perimeter.
    float m_fPerimeter = 0.0f;
    float m_fMatchQuality = 0.0f;
    float m_fGradeDepth = 0.0f;
    // The ground's depth below the gauges when it lies inside the pile, else 0.
    float EffectiveGradeDepth() const;
    // Holds R, Ru, Rn and the R bounds of every segment above the ground at 0.
    void ApplyGrade();
};
