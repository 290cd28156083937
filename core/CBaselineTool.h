// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Finds where a pulse starts to rise and removes a linear drift from a
// curve's tail. Holds no data; make one where needed.
class CBaselineTool {
public:
    // The first index i in 1..p-1, p the first largest sample, whose rise
    // x[i] - x[i-1] exceeds x[p] / p; 0 when there is none.
    int FindRiseStart(const float* x, int count) const;
    // For 0 <= start < count - 1: subtracts the ramp from 0 at start to the
    // value of sample count - 2, so that sample becomes 0, and makes the last
    // sample equal to it. Any other start changes nothing.
    void RemoveTailDrift(float* x, int count, int start) const;
};
