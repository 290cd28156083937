// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseJcTable.h"

#include "CCaseCalc.h"

#include <limits>

std::array<JcTableRow, kJcTableRows> ComputeJcTable(const CCaseCalc& calc)
{
    std::array<JcTableRow, kJcTableRows> rows{};
    for (int i = 0; i < kJcTableRows; ++i) {
        // float on purpose: the table prints the single-precision steps.
        const float jc = static_cast<float>(i) * 0.1f;
        // RMX and RSU read a Jc of 0 as "the stored Jc". The smallest
        // positive float is a Jc they take as given, and 1 - j and 1 + j
        // round to exactly 1 with it (the damping term of RSU underflows to
        // 0), so the values are those at Jc 0.
        const float given = jc > 0.0f ? jc : std::numeric_limits<float>::denorm_min();
        JcTableRow& row = rows[static_cast<std::size_t>(i)];
        row.jc = jc;
        row.rsp = calc.CalcRSP(jc, -1.0f, -1.0f);
        row.rmx = calc.CalcRMX(given, -1.0f, -1.0f);
        row.rsu = calc.CalcRSU(given, -1.0f, -1.0f);
    }
    return rows;
}
