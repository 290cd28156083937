// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>

class CCaseCalc;

// One column of the table that compares the CASE capacities for damping
// factors Jc = 0.0 to 1.0: the capacities (kN) at that Jc with the stored
// markers.
struct JcTableRow {
    float jc = 0.0f;
    float rsp = 0.0f;
    float rmx = 0.0f;
    float rsu = 0.0f;
    // The record ended before RMX's scan did: rmx is the least it can be.
    bool rmxAtLeast = false;
};

constexpr int kJcTableRows = 11;

// The table's title in the language of the interface, on the printed page
// and in the Word document alike.
const char* JcTableTitle();

// Every row is computed at its own Jc, the first one at Jc 0 too, whatever
// Jc the computation stores.
std::array<JcTableRow, kJcTableRows> ComputeJcTable(const CCaseCalc& calc);
