// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBaselineTool.h"

int CBaselineTool::FindRiseStart(const float* x, int count) const
{
    if (x == nullptr || count < 1)
        return 0;
    int p = 0;
    for (int i = 1; i < count; ++i) {
        if (x[i] > x[p])
            p = i;
    }
    if (p <= 1)
        return 0;
    const float threshold = x[p] / static_cast<float>(p);
    for (int i = 1; i < p; ++i) {
        if (x[i] - x[i - 1] > threshold)
            return i;
    }
    return 0;
}

void CBaselineTool::RemoveTailDrift(float* x, int count, int start) const
{
    if (x == nullptr || start < 0 || start >= count - 1)
        return;
    const int last = count - 2;
    // Read before the loop: the loop brings this sample itself to 0.
    const float drift = x[last];
    const float span = static_cast<float>(last - start);
    for (int i = start + 1; i <= last; ++i)
        x[i] -= static_cast<float>(i - start) * drift / span;
    x[count - 1] = x[last];
}
