// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileSoilModel.h"
#include "PileNodeState.h"

#include <memory>
#include <span>

// The static load test that the fitted pile and soil model would give: the
// toe is pushed down in small steps of prescribed displacement up to a
// maximum and then let back until the top force returns to zero; every step
// records the top (force and settlement) and the toe node.
//
// Setup before every Run: it borrows the segments of the pile model, copies
// its toe and sizes the test from the setup value (1.5 x the toe quake).
class CStaticLoadSim {
public:
    static constexpr int kMaxRecords = 302;

    CStaticLoadSim() = default;
    CStaticLoadSim(const CStaticLoadSim&) = delete;
    CStaticLoadSim& operator=(const CStaticLoadSim&) = delete;

    // maximum = setupValue / 0.12 + 3.81 mm (in double precision), step =
    // maximum / 150; both record arrays are allocated afresh and zeroed. The
    // model's segment table must outlive the next Run.
    void Setup(const CPileSoilModel& model, float setupValue);
    // After Setup: pushes the toe no further than mm where that is short of
    // the maximum (a fit that did not settle the toe vouches for no more
    // than the blow moved it); the step follows, a 150th of it.
    void LimitToeDisplacement(float mm);
    // Whether LimitToeDisplacement cut the test short.
    bool IsLimited() const { return m_bLimited; }
    // Loading while the prescribed toe displacement x <= maximum, then
    // unloading until the top force is <= 0 (the last record is moved to the
    // zero crossing) or x falls below the toe set. Never writes more than
    // kMaxRecords records. Without Setup, or on a pile of fewer than two
    // nodes, it records nothing.
    void Run();
    void Free();

    float GetStep() const { return m_fStep; }
    float GetMaximum() const { return m_fMaximum; }
    float GetSetupValue() const { return m_fSetupValue; }
    int GetNodeCount() const { return m_nNodeCount; }
    int GetRecordCount() const { return m_nRecordCount; }
    int GetLoadingCount() const { return m_nLoadingCount; }
    // Top curve: F top force (kN) and u top settlement (mm), every other field 0.
    std::span<const PileNodeState> GetTopRecords() const;
    // The toe node of every step: F toe force, u prescribed toe displacement.
    std::span<const PileNodeState> GetToeRecords() const;

private:
    float m_fStep = 0.0f;
    int m_nNodeCount = 0;
    float m_fSegmentLength = 0.0f;
    const SegmentRecord* m_pSegments = nullptr;
    ToeRecord m_Toe;
    float m_fSetupValue = 0.0f;
    std::unique_ptr<PileNodeState[]> m_TopRecords;
    std::unique_ptr<PileNodeState[]> m_ToeRecords;
    int m_nRecordCount = 0;
    float m_fMaximum = 0.0f;
    int m_nLoadingCount = 0;
    bool m_bLimited = false;
};
