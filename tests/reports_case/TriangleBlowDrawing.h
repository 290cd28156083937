// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "AppSettings.h"
#include "CaseReportCharts.h"
#include "GlobalTables.h"
#include "ReportTestBlow.h"

#include <gtest/gtest.h>

// The report's charts and tables drawn from the triangle blow, with the
// program's settings and tables fresh: RSP(Jc) = 3600 - 1200 Jc kN by hand;
// the pile's section is 0.125 m2.
class TriangleBlowDrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        InitGlobalTables();
        ASSERT_TRUE(LoadTriangleBlow(m_calc, 2400.0f, 0.5f, 0.5f));
        m_data.calc = &m_calc;
    }
    CCaseCalc m_calc;
    CaseReportDrawing m_data;
};
