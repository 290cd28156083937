// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DepthOrderMark.h"

#include "CPileDrivingStats.h"

// Empty records are left out before the stats see them, so a blank row is never marked and cannot
// count in the order of the blows around it.
std::vector<std::int32_t> OutOfDepthOrderBlows(const std::vector<PileDrivingBlowRecord>& blows)
{
    CPileDrivingStats order;
    for (const PileDrivingBlowRecord& b : blows) {
        if (!b.IsEmpty())
            order.Append(b);
    }
    return order.OutOfDepthOrder();
}

std::string OutOfDepthOrderNote(bool chinese)
{
    return chinese ? "入土桩长标“!”：顺序异常，此锤的入土桩长与前后各锤的顺序不符。"
                   : "A length marked \"!\" is out of depth order: it breaks the order of the blows around it.";
}
