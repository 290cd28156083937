// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileSoilModel.h"
#include "FitVerdict.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CTvxModel;

// The automatic fit of the signal matching: it moves the soil of the model on
// screen until the computed curve matches the measured one, in stages, as an
// engineer works by hand:
//
//  1. the level: one shift of the whole shaft resistance and the toe
//     resistance, which settles the total and a first split;
//  2. the distribution: the shaft resistance at a few depths below the
//     ground line, interpolated between them, with the toe resistance, from
//     several starts: the shaft as the level left it, spread evenly and
//     rising from the ground, each with the toe taking several shares of the
//     total. The toe and the shaft just above it answer at nearly the same
//     time, so one start alone settles in whichever valley lies nearest;
//  3. everything ticked in the fit settings together, from the best few ends
//     of stage 2: the distribution, the shaft quake and damping, the toe
//     resistance, quake and damping, the unloading ratios and, with the
//     damping over the whole pile, the pile's own damping (the model's
//     default of 0.02 damps a steel pile's waves far more than its steel
//     does); each start goes on from its own best while that still pays.
//
// The three stages run twice from the model on screen: once moving the toe's
// quake and damping as they are, once as the toe's stiffness R/Q and its
// damping constant R J, which a larger toe keeps; the best trial of both is
// kept. A search in one of them alone stalls on some blows where the other
// passes through (an end-bearing pile whose toe quake and damping lie far
// from the model's defaults).
//
// Every value is scaled to its bounds, so that each stage works on numbers of
// one size, and starts from the model on screen: the knots from its shaft
// resistance around them, the quake and damping as changes of its own.
// Stage 1 is a downhill simplex (Nelder-Mead), stages 2 and 3 are
// Levenberg-Marquardt on the weighted differences, all held inside the
// bounds (a value on its bound that the slopes drive outwards is held there
// for the step). Segments above the ground line and values whose group is not
// ticked are never moved; with a fit window only its segments are.
//
// The search minimises a smooth measure of the mismatch (root mean squares in
// the match quality's windows and weights, where the match quality takes mean
// absolute differences). Squared, a few large differences late in the
// record, after the pile rebounds, can outweigh a closer match everywhere
// else, so the fit does not simply keep the trial that is best by it: of the
// ends of its searches and that best trial, of those whose match quality
// (GetMatchQuality, the figure the views and reports print) lies within a
// tenth of the best, it keeps the one that matches the blow best from the
// onset through the toe's answer (the match quality's first two windows).
// Ends whose shaft and toe lie within a tenth of the total of each other
// sit in one flat valley and count as one, by the best match quality among
// them: which of them a search reaches hangs on the record's last digits,
// and the same blow read from another file must give the same soil.
//
// Five knots draw the shaft as four straight lines, which cannot end a layer
// a metre above the toe: the line to the knot at the toe puts resistance
// where there is none and a softer toe makes up for it. So, while trials are
// left, the chosen end is searched once more with knots at most 5 m apart
// and that end kept where its match quality is at least a third better: more
// knots also follow the gauges' noise, and a little better match is no sign
// of a truer shaft. The model ends with the end kept unless its match
// quality is worse than the start's: a fit never ends worse than it began,
// and one run again from its own result can only improve it. The start is
// the model on screen with every value the fit moves brought inside its
// bounds first, so that keeping the start never leaves a value outside the
// bounds the engineer set.
class CStagedFit {
public:
    // An engineer waits a few seconds at most: the fit stops after this many
    // trials whatever is left.
    static constexpr int kMaxTrials = 20000;

    explicit CStagedFit(CTvxModel& model);

    // Fits the model, calling onTrial(trials done, best match quality so
    // far) after every trial; when it returns false the fit stops there (the
    // engineer cancelled). Leaves the best model found in the model, run once
    // more so that its curves and match quality are its own. Returns the
    // number of trials. A model without a match curve or without anything
    // to move is only run.
    int Run(const std::function<bool(int trials, float bestMatchQuality)>& onTrial, int maxTrials = kMaxTrials);

    float StartMatchQuality() const { return m_fStart; }
    // The values of the model on screen the fit found outside their bounds
    // and brought onto them before it searched.
    const std::vector<BroughtInside>& BroughtInsideBounds() const { return m_BroughtInside; }
    bool Cancelled() const { return m_bCancelled; }

private:
    enum class Kind {
        ShaftKnot,
        ShaftQuake,
        ShaftDamping,
        ToeResistance,
        ToeQuake,
        ToeDamping,
        RuRatio,
        QuRatio,
        PileDamping
    };
    // One value the fit moves: the physical value is lo + x (hi - lo) with x
    // in [0, 1]. The shaft quake and damping are changes added to every
    // segment's value on screen; the rest are the values themselves.
    struct Param {
        Kind kind;
        int knot = 0;
        float lo = 0.0f;
        float hi = 0.0f;
        float start = 0.0f; // x of the model on screen

        float ValueAt(float x) const { return lo + std::clamp(x, 0.0f, 1.0f) * (hi - lo); }
    };

    // How the fit moves the toe's quake and damping: as they are, or as the
    // toe's stiffness R/Q and damping constant R J, which keep the toe's
    // answer to a small motion while its resistance changes.
    enum class ToeScale { Values, Coupled };
    // The model on screen a trial leaves behind.
    struct Snapshot {
        std::vector<SegmentRecord> segments;
        ToeRecord toe;
        float ruRatio = 0.0f;
        float quRatio = 0.0f;
        float pileDamping = 0.0f;
    };

    // One end of the search: its model, its match quality and its match
    // quality from the onset through the toe's answer.
    struct End {
        Snapshot model;
        float mq = 0.0f;
        float loading = 0.0f;
        float shaft = 0.0f; // kN
        float toe = 0.0f;   // kN
    };

    // Brings every value the fit searches that lies outside its bounds onto
    // the bound it passed, in the model on screen, and notes it: the search
    // starts inside the engineer's bounds and so ends inside them.
    void BringInsideBounds();
    Snapshot TakeSnapshot() const;
    void PutSnapshot(const Snapshot& snapshot);
    // The match quality of the windows from the onset through the toe's
    // answer, before the pile rebounds.
    float LoadingMismatch() const;
    // Runs the model of x and keeps it as an end of the search.
    void KeepEnd(const std::vector<float>& x);
    // Makes the end the fit keeps its best.
    void ChooseAmongEnds();
    // The model the search starts from and moves its values from, which
    // RestoreBase puts back into the pile model: the model on screen when
    // the fit began, or the chosen end while the shaft is refined.
    void SetBase(const Snapshot& model);
    // Puts the base model back into the pile model.
    void RestoreBase();
    // Searches the chosen end once more with a finer shaft and keeps it
    // where it matches the blow clearly better.
    void RefineShaft();
    // Rounds of the least squares over params from x, each starting afresh
    // from its own end while that still pays; the last end.
    std::vector<float> Settle(const std::vector<float>& x, const std::vector<int>& params);
    // The values the fit moves, from the model in the pile model; with a fine
    // shaft the knots lie at most 5 m apart instead of five along it.
    void CollectParams(bool fineShaft = false);
    // One search of the three stages from the model on screen, in the
    // current toe scale, until the trials reach stopAt.
    void Pass(int stopAt);
    bool PassOver() const;
    // Sets the toe's quake and damping from the values the fit moves.
    void ApplyToe(std::optional<float> quake, std::optional<float> damping);
    // Writes the model of the scaled values x into the pile model.
    void Apply(const std::vector<float>& x);
    // The share of knot k in the shaft resistance at a depth below the ground.
    float KnotWeight(int k, float depth) const;
    // What the simplex minimises: the mismatch in the match quality's windows
    // and weights, as root mean squares. Leaves the differences it took in
    // m_Residuals, where a search reads them without taking them again.
    float SearchValue();
    // The weighted differences of the match curve of the last trial.
    void Residuals(std::vector<float>& out) const;
    // Levenberg-Marquardt over the given values from origin, its slopes taken
    // over slopeStep; the root of its last cost, its last point in end.
    float LeastSquares(const std::vector<float>& origin, const std::vector<int>& params, int trials,
                       std::vector<float>& end, float slopeStep);
    static bool SolveSymmetric(std::vector<double>& m, std::vector<double> b, std::vector<double>& x, std::size_t d);
    // Applies x, runs the match and gives the search value; keeps the model
    // when its search value is the best yet. False once the fit must stop.
    bool Trial(const std::vector<float>& x, float& value);
    // One downhill simplex over groups of scaled values: group j shifts every
    // value of its list by the same amount. Starts from origin with steps of
    // size, stops when the simplex has shrunk or its trials are spent.
    // Returns the best match quality of its trials, their best x in found.
    float Simplex(const std::vector<float>& origin, const std::vector<std::vector<int>>& groups, float size,
                  int trials, std::vector<float>& found);
    // x with the same shaft resistance spread evenly over the knots, or
    // rising from nothing at the ground.
    std::vector<float> Shaped(const std::vector<float>& x, const std::vector<int>& knots, bool rising);
    // x with the pile's own damping at 0, where the fit moves it.
    std::vector<float> WithoutPileDamping(const std::vector<float>& x) const;
    // The toe resistance of x, read from its scaled value without touching
    // the model.
    float ToeResistance(const std::vector<float>& x) const;
    // The match quality of the model the fit keeps so far.
    float KeptMatchQuality() const;
    // x with the same total, the toe taking the given share of it.
    std::vector<float> Split(const std::vector<float>& x, const std::vector<int>& knots, int toe, float share);

    CTvxModel& m_Model;
    CPileSoilModel& m_Pile;
    std::function<bool(int, float)> m_OnTrial;
    int m_nMaxTrials = kMaxTrials;
    int m_nTrials = 0;
    bool m_bCancelled = false;
    bool m_bStopped = false;

    // The model on screen when the fit began.
    std::vector<SegmentRecord> m_BaseSegments;
    ToeRecord m_BaseToe;
    float m_fBaseRuRatio = 0.0f;
    float m_fBaseQuRatio = 0.0f;
    float m_fBasePileDamping = 0.0f;
    // Segments the fit may move (in the window, below the ground), their
    // depths below the ground, and the knots' depths.
    std::vector<int> m_Segments;
    std::vector<float> m_SegmentDepths;
    std::vector<float> m_KnotDepths;
    std::vector<Param> m_Params;
    // The weighted differences of the last trial, kept so that a search
    // works on them without taking them twice per trial.
    std::vector<float> m_Residuals;

    ToeScale m_ToeScale = ToeScale::Values;
    int m_nPassStop = 0;
    // The best trial of this pass, in its scaled values.
    std::vector<float> m_PassBestX;
    float m_fPassBestValue = 0.0f;
    // The best model of the whole fit.
    Snapshot m_Best;
    float m_fStart = 0.0f;
    float m_fBest = 0.0f;
    float m_fBestValue = 0.0f;
    float m_fStartWorst = 0.0f;
    // The ends of the searches of stage 3.
    std::vector<End> m_Ends;
    std::vector<BroughtInside> m_BroughtInside;
    // Whether the best model is the one on screen (no trial beat it).
    bool m_bBestIsBase = true;
};
