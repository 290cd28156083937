// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The embedded lengths the pile-driving monitor makes its steps from, in
// metres, kept with the open record: set back to these values whenever a
// data file opens, edited in the side panel and overwritten by the monitor
// when it takes them from the blows.
struct PileDrivingLengths {
    // Set until the monitor has computed the records of the open file.
    bool reset = true;
    float initial = 0.0f;
    float last = 1.0f;
    float increment = 0.01f;
    // The increment is the monitor's estimate and the blows' lengths do
    // not tell it (every blow went in alike, or another step fits them as
    // well): the engineer's step is wanted.
    bool estimated = false;
    // The engineer entered the increment (Enter in its field, or the
    // tool's option): it is the step counted over, whatever the monitor
    // suggested.
    bool incrementEntered = false;
};
