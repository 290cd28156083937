// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileSoilModel.h"

#include <functional>
#include <vector>

class CTvxModel;

// The automatic fit of the signal matching: it moves the soil of the model on
// screen until the computed curve matches the measured one, in stages, as an
// engineer works by hand:
//
//  1. the level: one shift of the whole shaft resistance and the toe
//     resistance, which settles the total and a first split;
//  2. the distribution: the shaft resistance at a few depths below the
//     ground line, interpolated between them, with the toe resistance;
//  3. everything ticked in the fit settings together: the distribution, the
//     shaft quake and damping, the toe resistance, quake and damping and the
//     unloading ratios; this stage starts again from its best model while
//     that still improves the match.
//
// Every value is scaled to its bounds, so that each stage works on numbers of
// one size, and starts from the model on screen: the knots from its shaft
// resistance around them, the quake and damping as changes of its own.
// Each stage is a downhill simplex (Nelder-Mead) whose trials are held inside
// the bounds. Segments above the ground line and values whose group is not
// ticked are never moved; with a fit window only its segments are.
//
// The simplex walks a smooth measure of the mismatch (root mean squares in
// the match quality's windows and weights). The model keeps the trial with
// the best match quality (GetMatchQuality, the figure the views and reports
// print), never one worse than it started from: a fit run again from its own
// result can only improve it.
class CStagedFit {
public:
    // An engineer waits a few seconds at most: the fit stops after this many
    // trials whatever is left.
    static constexpr int kMaxTrials = 10000;

    explicit CStagedFit(CTvxModel& model);

    // Fits the model, calling onTrial(trials done, best match quality so
    // far) after every trial; when it returns false the fit stops there (the
    // engineer cancelled). Leaves the best model found in the model, run once
    // more so that its curves and match quality are its own. Returns the
    // number of trials. A model without a match curve or without anything
    // to move is only run.
    int Run(const std::function<bool(int trials, float bestMatchQuality)>& onTrial, int maxTrials = kMaxTrials);

    float StartMatchQuality() const { return m_fStart; }
    float BestMatchQuality() const { return m_fBest; }
    bool Cancelled() const { return m_bCancelled; }
    // The number of values the last run could move.
    int ParameterCount() const { return static_cast<int>(m_Params.size()); }

private:
    enum class Kind { ShaftKnot, ShaftQuake, ShaftDamping, ToeResistance, ToeQuake, ToeDamping, RuRatio, QuRatio };
    // One value the fit moves: the physical value is lo + x (hi - lo) with x
    // in [0, 1]. The shaft quake and damping are changes added to every
    // segment's value on screen; the rest are the values themselves.
    struct Param {
        Kind kind;
        int knot = 0;
        float lo = 0.0f;
        float hi = 0.0f;
        float start = 0.0f; // x of the model on screen
    };

    void CollectParams();
    // Writes the model of the scaled values x into the pile model.
    void Apply(const std::vector<float>& x);
    // The share of knot k in the shaft resistance at a depth below the ground.
    float KnotWeight(int k, float depth) const;
    // What the simplex minimises: the mismatch in the match quality's windows
    // and weights, as root mean squares.
    float SearchValue() const;
    // The weighted differences of the match curve of the last trial.
    void Residuals(std::vector<float>& out) const;
    // Levenberg-Marquardt over the given values from origin; the root of its
    // last cost.
    float LeastSquares(const std::vector<float>& origin, const std::vector<int>& params, int trials);
    static bool SolveSymmetric(std::vector<double>& m, std::vector<double> b, std::vector<double>& x, std::size_t d);
    // Applies x, runs the match and gives the search value; keeps x when its
    // match quality is the best yet. False once the fit must stop.
    bool Trial(const std::vector<float>& x, float& value);
    // One downhill simplex over groups of scaled values: group j shifts every
    // value of its list by the same amount. Starts from origin with steps of
    // size, stops when the simplex has shrunk or its trials are spent.
    // Returns the best match quality of its trials, their best x in found.
    float Simplex(const std::vector<float>& origin, const std::vector<std::vector<int>>& groups, float size,
                  int trials, std::vector<float>& found);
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
    // Segments the fit may move (in the window, below the ground), their
    // depths below the ground, and the knots' depths.
    std::vector<int> m_Segments;
    std::vector<float> m_SegmentDepths;
    std::vector<float> m_KnotDepths;
    std::vector<Param> m_Params;

    std::vector<float> m_BestX;
    float m_fStart = 0.0f;
    float m_fBest = 0.0f;
    // Whether the best model is the one on screen (no trial beat it).
    bool m_bBestIsBase = true;
};
