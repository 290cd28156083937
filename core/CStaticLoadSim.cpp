// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CStaticLoadSim.h"

#include "CStaticPileStepper.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kRecords = static_cast<std::size_t>(CStaticLoadSim::kMaxRecords);

// The pile head above node 0: node 0's force plus its own shaft resistance,
// and node 0's displacement plus the shortening of segment 0.
PileNodeState TopRecord(const PileNodeState& node, const SegmentRecord& segment0, float h)
{
    PileNodeState top;
    top.F = node.R * h + node.F;
    top.u = (top.F + node.F) * h / (2.0f * segment0[kSegA] * segment0[kSegModulus]) + node.u;
    return top;
}

} // namespace

void CStaticLoadSim::Setup(const CPileSoilModel& model, float setupValue)
{
    m_pSegments = model.segments.get();
    m_Toe = model.toe;
    m_fSegmentLength = model.segmentLength;
    m_nNodeCount = model.segmentCount;
    m_fSetupValue = setupValue;
    m_fMaximum = static_cast<float>(static_cast<double>(setupValue) / 0.12 + 3.81);
    m_fStep = m_fMaximum / 150.0f;
    m_bLimited = false;
    m_TopRecords = std::make_unique<PileNodeState[]>(kRecords);
    m_ToeRecords = std::make_unique<PileNodeState[]>(kRecords);
    m_nRecordCount = 0;
    m_nLoadingCount = 0;
}

void CStaticLoadSim::LimitToeDisplacement(float mm)
{
    if (!(mm > 0.0f) || !(mm < m_fMaximum))
        return;
    m_fMaximum = mm;
    m_fStep = mm / 150.0f;
    m_bLimited = true;
}

void CStaticLoadSim::Free()
{
    m_TopRecords.reset();
    m_ToeRecords.reset();
    m_nRecordCount = 0;
    m_nLoadingCount = 0;
}

std::span<const PileNodeState> CStaticLoadSim::GetTopRecords() const
{
    if (m_TopRecords == nullptr)
        return {};
    return {m_TopRecords.get(), static_cast<std::size_t>(m_nRecordCount)};
}

std::span<const PileNodeState> CStaticLoadSim::GetToeRecords() const
{
    if (m_ToeRecords == nullptr)
        return {};
    return {m_ToeRecords.get(), static_cast<std::size_t>(m_nRecordCount)};
}

void CStaticLoadSim::Run()
{
    m_nRecordCount = 0;
    m_nLoadingCount = 0;
    const int n = m_nNodeCount;
    if (m_TopRecords == nullptr || m_ToeRecords == nullptr || m_pSegments == nullptr || n < 2 ||
        !(m_fStep > 0.0f))
        return;

    std::vector<PileNodeState> previous(static_cast<std::size_t>(n));
    std::vector<PileNodeState> next(static_cast<std::size_t>(n));
    ToeSoilState toeState;
    CStaticPileStepper stepper(m_pSegments, m_Toe, m_fSegmentLength, n);
    const auto toe = static_cast<std::size_t>(n - 1);
    PileNodeState* const top = m_TopRecords.get();
    PileNodeState* const bottom = m_ToeRecords.get();
    const SegmentRecord& segment0 = m_pSegments[0];
    const float h = m_fSegmentLength;

    // Loading: about 151 records; rounding of x can add one, and the records
    // are never written past their arrays.
    float x = 0.0f;
    std::size_t k = 0;
    while (m_fMaximum >= x && k < kRecords) {
        stepper.StepAll(previous, next, x, toeState);
        x = x + m_fStep;
        bottom[k] = next[toe];
        top[k] = TopRecord(next[0], segment0, h);
        ++k;
        toeState = stepper.GetToeState();
        std::swap(previous, next);
    }
    m_nLoadingCount = static_cast<int>(k);

    // Unloading, from one step beyond the maximum back down. Once the next
    // step would fall below the toe set, one last step is taken at the set
    // itself: there the toe carries nothing, so a pile resting on its toe
    // alone unloads to zero force instead of stopping a step short of it.
    bool last = false;
    bool atSet = false;
    while (!last && k < kRecords) {
        const float set = toeState.s;
        stepper.StepAll(previous, next, x, toeState);
        if (atSet) {
            last = true;
        } else {
            x = x - m_fStep;
            if (set > x) {
                x = set;
                atSet = true;
            }
        }
        toeState = stepper.GetToeState();
        bottom[k] = next[toe];
        top[k] = TopRecord(next[0], segment0, h);
        if (top[k].F <= 0.0f) {
            last = true;
            // Move the step back to where the top force crossed zero. Without
            // any force on either side there is no crossing to find, and the
            // step stays where it was computed.
            const float f0 = k > 0 ? top[k - 1].F : 0.0f;
            const float f1 = top[k].F;
            if (k > 0 && f0 - f1 != 0.0f) {
                const float r = f0 / (f0 - f1);
                top[k].u = top[k - 1].u - (top[k - 1].u - top[k].u) * r;
                bottom[k].F = bottom[k - 1].F - (bottom[k - 1].F - bottom[k].F) * r;
                bottom[k].u = bottom[k - 1].u - (bottom[k - 1].u - bottom[k].u) * r;
            }
            top[k].F = 0.0f;
        }
        ++k;
        std::swap(previous, next);
    }
    m_nRecordCount = static_cast<int>(k);
}
