// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>

struct TestParamBlock;

// Which fields of the information side panel the engineer may edit, by
// function mode. A mode switch sets every group the mode concerns; a
// refresh within the same mode only follows the channels of the record.
struct SideInfoEnabling {
    enum State { Unchanged, Enabled, Disabled };

    State projectFields = Unchanged;
    State pileFields = Unchanged;
    // Per channel (A1 to A4, e1 to e4): its sensitivity and replay-factor
    // fields.
    std::array<State, 8> sensorFields{};
    // Per channel: its replay check box.
    std::array<State, 8> checkBoxes{};
    // The blow tree: browsing blows is for the original-wave mode; in CASE
    // analysis only a list of CASE results may be browsed.
    State tree = Unchanged;
};

// mode: the function mode refreshed; modeChanged: it differs from the mode
// of the previous refresh. dataVersion: the open record's kind; with -1 the
// check boxes follow the replay factors and keep their enabling within the
// original-wave mode. The channel-present flags and sensitivities come from
// the parameter block: a channel whose sensitivity is 0.001 or less is
// disabled on entering the original-wave mode.
SideInfoEnabling GetSideInfoEnabling(int mode, bool modeChanged, int dataVersion, const TestParamBlock& params,
                                     bool caseResultOpen);
