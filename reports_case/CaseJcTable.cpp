// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseJcTable.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CapacityJc.h"

const char* JcTableTitle()
{
    // Only language 1 gets the English title; any other value gives the other text.
    return g_UiLanguage == 1 ? "CASE Capacities at Different Jc" : "不同CASE Jc值计算的结果";
}

// Eleven columns at Jc 0.0, 0.1, … 1.0, each made as i × 0.1f. RSP is computed at the step itself,
// while RMX and RSU take the value that JcTakenAsGiven returns for it.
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
        const CCaseCalc::RmxScan rmx = calc.CalcRMXScan(given, -1.0f, -1.0f);
        row.rmx = rmx.value;
        // The scan's cut flag marks this RMX as a lower bound.
        row.rmxAtLeast = rmx.cut;
        row.rsu = calc.CalcRSU(given, -1.0f, -1.0f);
    }
    return rows;
}
