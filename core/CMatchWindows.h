// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBlowRecord.h"
#include "CPileSoilModel.h"

// What the match quality and the bound penalty read of the signal-matching
// model: the six window indices at the model time step and the bound tables
// of the pile model. The bounds are referenced, not copied, so that bounds
// edited after the windows were filled still count.
struct CMatchWindows {
    MatchWindows w{};                     // w0 onset, w1 peak, w2 onset + 2L/c, w3, w4, w5
    const SegmentRecord* upper = nullptr; // segmentCount records
    const SegmentRecord* lower = nullptr; // segmentCount records
    const ToeRecord* toeUpper = nullptr;
    const ToeRecord* toeLower = nullptr;
    float L = 0.0f;
    float cL = 0.0f;
    int segmentCount = 0;
    int stepCount = 0; // length of the curves the windows index
};
