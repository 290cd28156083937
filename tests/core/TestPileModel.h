// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPileSoilModel.h"

#include <memory>

// Builds g_PileSoilModel by hand with n segments, so that tests of the
// parameter groups and the schedule know every value they start from:
// working and reference field f of segment s hold 100 + s (reference) and
// 1000 + s (working) for every field, the upper bounds 500 + s, the lower
// bounds 0, all ratios 0.8, and the initial copies are the reference set.
inline void MakeTestPileModel(int n)
{
    CPileSoilModel& m = g_PileSoilModel;
    m.Free();
    const auto table = [n] { return std::make_unique<SegmentRecord[]>(static_cast<std::size_t>(n)); };
    m.segmentCount = n;
    m.segments = table();
    m.upper = table();
    m.lower = table();
    m.working = table();
    m.initial = table();
    for (int s = 0; s < n; ++s) {
        for (int f = 0; f < kSegFieldCount; ++f) {
            m.initial[s][f] = 100.0f + static_cast<float>(s);
            m.segments[s][f] = 1000.0f + static_cast<float>(s);
            m.upper[s][f] = 500.0f + static_cast<float>(s);
            m.lower[s][f] = 0.0f;
        }
    }
    m.toe = ToeRecord{};
    m.toeInitial = ToeRecord{};
    m.toeUpper = ToeRecord{};
    m.toeLower = ToeRecord{};
    m.toeWorking = ToeRecord{};
    m.shaftRuRatio = 0.8f;
    m.shaftQuRatio = 0.8f;
    m.shaftRnRatio = 0.8f;
    m.toeQuRatio = 0.8f;
    m.toeRnRatio = 0.8f;
    m.paramCount = 0;
    m.SelectInitialReference();
}
