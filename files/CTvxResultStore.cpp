// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxResultStore.h"

#include "CTvxModel.h"
#include "FitVerdict.h"

// Blow number and file path must both match exactly, so the same blow number in another file does
// not count.
bool StoredFitResult::IsFromCurrentBlow(const FrameState& state) const
{
    return blow == state.GetCurrentBlow() && file == state.GetFilePath();
}

// Replaces every field of result, including any record it held; the toe verdict is worked from the
// model as it stands at the call.
void CTvxResultStore::SaveState(const FrameState& state, StoredFitResult& result)
{
    result.record = state.MakeFitRecord(false);
    result.shaftQuRatio = state.GetTvxModel().GetShaftQuRatio();
    const ToeMobilisation verdict = FindToeMobilisation(state.GetTvxModel());
    result.toeMobilised = verdict.mobilised;
    result.toeAtLeast = verdict.resistance;
    result.totalIsFloor = verdict.totalIsFloor;
    result.blow = state.GetCurrentBlow();
    result.file = state.GetFilePath();
}

void CTvxResultStore::StoreResult(const FrameState& state)
{
    // The index advances before the write, so after ResetResults the first store goes to slot 1
    // and slot 0 is reached only on wrapping.
    m_nLastResult = (m_nLastResult + 1) % kRingSize;
    SaveState(state, m_Results[static_cast<std::size_t>(m_nLastResult)]);
    if (m_nResultCount < kRingSize)
        ++m_nResultCount;
}

void CTvxResultStore::StoreAutoResult(const FrameState& state)
{
    m_bAutoResultValid = true;
    SaveState(state, m_AutoResult);
}

void CTvxResultStore::StoreCurState(const FrameState& state)
{
    SaveState(state, m_CurState);
}

// Only the counters and the flag change; m_CurState is not touched, so CurState still returns the
// last entered state.
void CTvxResultStore::ResetResults()
{
    m_nResultCount = 0;
    m_nLastResult = 0;
    m_bAutoResultValid = false;
}

const StoredFitResult* CTvxResultStore::NewestResult(int c) const
{
    if (c < 1 || c > m_nResultCount)
        return nullptr;
    // Counts back from the newest slot; the second modulo keeps the index non-negative. Example:
    // last 2, c 5 gives (2 + 1 - 5) % 10 = -2, then (-2 + 10) % 10 = 8.
    const int slot = ((m_nLastResult + 1 - c) % kRingSize + kRingSize) % kRingSize;
    return &m_Results[static_cast<std::size_t>(slot)];
}
