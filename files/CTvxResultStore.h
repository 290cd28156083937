// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseCalc.h"
#include "CFitFile.h"
#include "FrameState.h"
#include "MatchModelLoad.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

// One fit result kept in memory: the fit record of the model, and what the
// record's layout has no room for but a restore needs to give back the
// same model (the shaft's own Qu/Ql ratio) or the engineer needs to know
// (the blow and file the result was fitted to).
struct StoredFitResult {
    // nullptr: nothing held yet.
    std::unique_ptr<CFitFile> record;
    float shaftQuRatio = 0.0f;
    // Whether the blow settled the toe when the result was kept; where it
    // did not (on its upper bound, or not driven past its quake), the least
    // the toe carries, kN.
    bool toeMobilised = true;
    float toeAtLeast = 0.0f;
    // Whether the shaft and that least are a least of the pile: not where
    // the toe ended on its upper bound.
    bool totalIsFloor = true;
    int blow = 0;
    std::string file;

    bool IsHeld() const { return record != nullptr; }
    // Whether the result was fitted to the blow that is current now.
    bool IsFromCurrentBlow(const FrameState& state) const;
};

// The signal matching's result store: a ring of ten stored results, the
// result of the last automatic fit ("Auto Res") and the state in which the
// result mode was last entered ("Cur State").
class CTvxResultStore {
public:
    static constexpr int kRingSize = 10;

    // The model's state as the newest ring entry; the eleventh store
    // overwrites the oldest.
    void StoreResult(const FrameState& state);
    void StoreAutoResult(const FrameState& state);
    void StoreCurState(const FrameState& state);
    // Empties the ring and "Auto Res"; the records are kept for reuse.
    void ResetResults();

    int GetResultCount() const { return m_nResultCount; }
    int GetLastResult() const { return m_nLastResult; }
    // The c-th newest ring entry, c = 1..kRingSize; nullptr when c is
    // outside 1..count.
    const StoredFitResult* NewestResult(int c) const;
    const StoredFitResult* AutoResult() const { return m_bAutoResultValid ? &m_AutoResult : nullptr; }
    // nullptr before the result mode was first entered.
    const StoredFitResult* CurState() const { return m_CurState.IsHeld() ? &m_CurState : nullptr; }

    // Fills result from the current model, CASE computation, test
    // information and signal-matching view state.
    static void SaveState(const FrameState& state, StoredFitResult& result);

private:
    std::array<StoredFitResult, kRingSize> m_Results;
    int m_nResultCount = 0;
    int m_nLastResult = 0;
    bool m_bAutoResultValid = false;
    StoredFitResult m_AutoResult;
    StoredFitResult m_CurState;
};

// Puts a stored result back into the model: the pile model is rebuilt from
// the current CASE waves and markers (so the measured curves are those of
// the current blow), then the stored soil, settings and bounds are applied
// and the model is run once. fillModelGrid runs right after the rebuild,
// while the model holds its defaults. The view's fit window, segment range
// and result mode follow the record. False, with nothing of the record
// applied, when the current waves build no model.
template <class Model, class FillGrid>
bool RestoreFitResult(const StoredFitResult& result, const CCaseCalc& calc, Model& model,
                      FrameState::MatchViewState& view, FillGrid&& fillModelGrid)
{
    static constexpr std::array<char, 6> kFlagLetters = {'R', 'Q', 'J', 'B', 'r', 'q'};
    const CFitFile& rec = *result.record;
    const FitWaveBlock& w = rec.GetWave();
    const FitSettingsBlock& st = rec.GetSettings();
    const FitSoilBlock& soil = rec.GetSoil();

    // The stored segments carry their own perimeter, which the model takes
    // too, and fit the stored length.
    const float perimeter = StoredPerimeter(rec);
    if (!LoadModelFromCase(model, calc, w.pileLength, perimeter > 0.0f ? perimeter : kModelPerimeterNotGiven,
                           w.pileDamping))
        return false;
    fillModelGrid();

    model.SetShaftModel(st.shaftModel);
    model.SetToeModel(st.toeModel);
    for (std::size_t i = 0; i < kFlagLetters.size(); ++i)
        model.SetOptimiseFlag(kFlagLetters[i], st.optimise[i] != 0, 0);
    if (st.fitWindow == 0) {
        model.ResetOptimiseRange();
        view.fitWindow = false;
    } else {
        model.SetOptimiseRange(st.firstSegment, st.lastSegment);
        view.fitWindow = true;
    }
    view.firstSegment = st.firstSegment;
    view.lastSegment = st.lastSegment;
    view.resultMode = true;
    model.SetMatchCurve(st.matchCurve);

    ApplyFitLayers(rec, model);
    model.SetLayerCount(soil.layerCount);
    ApplyFitSegmentsAndToe(rec, result.shaftQuRatio, model);
    model.Run();
    return true;
}
