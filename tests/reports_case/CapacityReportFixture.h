// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once
// A CASE report of the sample result file P12.cas, as the report dialog
// holds one: the open record's texts and tables, then items made from the
// file, in the chosen format with its default selection.
#include "CCaseReportModel.h"
#include "CPrintPageSettings.h"
#include "CReportItem.h"
#include "CaseReportValues.h"

#include "AppSettings.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct SampleCaseReport {
    CPrintPageSettings page;
    FrameState open;
    std::unique_ptr<CCaseReportModel> model;

    // format 0 to 4; curves: the ten curve checks when given (the format's
    // defaults otherwise).
    void Make(int format, int items, const std::string& forceUnit = "kN")
    {
        appSettings() = AppSettings();
        InitGlobalTables();
        page.SetDefaults();
        const std::string path = Sample("P12.cas");
        ASSERT_TRUE(open.OpenDataFile(path));
        model = std::make_unique<CCaseReportModel>(&page);
        model->SetForceUnit(forceUnit, 9.8f);
        const float factor = model->GetForceFactor();
        model->BuildReportTexts(open.GetTestInfo(), open.GetTestParams(), open.GetCaseCalc(), open.GetBlowRecord(),
                                MakeFrameReportContext(open, factor));
        model->m_nFormat = format;
        model->ApplyFormatDefaults(format);
        for (int i = 0; i < items; ++i) {
            CReportItem item;
            ASSERT_TRUE(MakeCasFileReportItem(path, "", factor, item));
            model->m_Items.Add(std::move(item));
        }
    }
};
