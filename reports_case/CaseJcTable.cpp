// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseJcTable.h"

#include "CCaseCalc.h"
#include "CapacityJc.h"

std::array<JcTableRow, kJcTableRows> ComputeJcTable(const CCaseCalc& calc)
{
    std::array<JcTableRow, kJcTableRows> rows{};
    for (int i = 0; i < kJcTableRows; ++i) {
        // float on purpose: the table prints the single-precision steps.
        const float jc = static_cast<float>(i) * 0.1f;
        const float given = JcTakenAsGiven(jc);
        JcTableRow& row = rows[static_cast<std::size_t>(i)];
        row.jc = jc;
        row.rsp = calc.CalcRSP(jc, -1.0f, -1.0f);
        row.rmx = calc.CalcRMX(given, -1.0f, -1.0f);
        row.rsu = calc.CalcRSU(given, -1.0f, -1.0f);
    }
    return rows;
}
