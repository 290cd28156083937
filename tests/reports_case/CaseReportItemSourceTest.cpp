// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportItemSource.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CCaseReportModel.h"
#include "CTestInfo.h"
#include "CaseReportCharts.h"
#include "CaseReportValues.h"
#include "CaseResultTables.h"
#include "DataFileType.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ResultSummary.h"
#include "TestPaths.h"

#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using scratch::ScratchFolder;

const std::string kSamples = SamplesDir();

void ResetProgram()
{
    appSettings() = AppSettings();
    InitGlobalTables();
}

void Mark(FrameState& frame, const std::string& path)
{
    TestFileInfo entry;
    entry.m_strPath = path;
    entry.m_strName = std::filesystem::path(path).filename().string();
    entry.m_nType = DataFileType::CaseResult;
    entry.m_nExpanded = 1;
    frame.GetTestFiles().Add(entry);
}

// A non-CASE record gives one item of its own, loaded at once.
TEST(CaseReportItemSourceTest, OpenRecordIsTheOnlyItem)
{
    ResetProgram();
    FrameState frame;
    ASSERT_TRUE(frame.OpenDataFile(kSamples + "/P07-20.QTV"));
    ASSERT_NE(appSettings().m_nFileType, DataFileType::CaseResult);
    CCaseReportModel model;
    // A stale list from the last opening is dropped.
    model.m_Items.Add(CReportItem());
    model.m_Items.Add(CReportItem());

    EXPECT_EQ(BuildReportItems(model, frame, ""), ReportItemsFrom::OpenRecord);
    ASSERT_EQ(model.m_Items.GetCount(), 1);
    EXPECT_EQ(model.m_nLoadedItem, 0);
    const CReportItem& item = model.m_Items.GetAt(0);
    EXPECT_TRUE(item.HasData());
    EXPECT_NE(item.GetBlowRecord(), &frame.GetBlowRecord()) << "the item keeps its own copy";
    EXPECT_EQ(item.m_strProject[6], "P07-20.QTV");
    EXPECT_EQ(model.m_strProjectValues[6], "P07-20.QTV");
    EXPECT_EQ(model.m_pReportRecord, item.GetBlowRecord());
}

// Three marked CASE result files, one of them unreadable: two items, the
// open record as it stands (its unsaved edit included), and the open
// record is neither closed nor reloaded.
TEST(CaseReportItemSourceTest, MarkedFilesSkipTheUnreadableAndKeepTheOpenRecord)
{
    ResetProgram();
    ScratchFolder folder;
    const std::string open = folder / "A1.cas";
    const std::string other = folder / "B2.cas";
    const std::string broken = folder / "C3.cas";
    std::filesystem::copy_file(kSamples + "/P12.cas", open);
    std::filesystem::copy_file(kSamples + "/P12.cas", other);
    scratch::WriteText(broken, "not a CASE result");

    FrameState frame;
    ASSERT_TRUE(frame.OpenDataFile(open));
    ASSERT_EQ(appSettings().m_nFileType, DataFileType::CaseResult);
    CTestInfo edited = frame.GetTestInfo();
    edited.m_strPileId = "P12-edited";
    frame.SetTestInfo(edited);
    const CBlowRecord* record = &frame.GetBlowRecord();
    Mark(frame, open);
    Mark(frame, broken);
    Mark(frame, other);
    TestFileInfo unmarked;
    unmarked.m_strPath = kSamples + "/P12.cas";
    frame.GetTestFiles().Add(unmarked);

    RecordingMessageSink sink;
    CCaseReportModel model;
    EXPECT_EQ(BuildReportItems(model, frame, ""), ReportItemsFrom::MarkedFiles);
    ASSERT_EQ(model.m_Items.GetCount(), 2);
    EXPECT_EQ(model.m_nLoadedItem, -1);
    EXPECT_EQ(model.m_Items.GetAt(0).m_strHeader[1], "P12-edited");
    EXPECT_EQ(model.m_Items.GetAt(0).m_strProject[6], "A1.cas");
    EXPECT_EQ(model.m_Items.GetAt(1).m_strProject[6], "B2.cas");
    EXPECT_NE(model.m_Items.GetAt(1).m_strHeader[1], "P12-edited");
    EXPECT_TRUE(model.m_Items.GetAt(1).HasData());
    EXPECT_EQ(sink.count(), 1u) << "the reader's own refusal, nothing more";

    EXPECT_EQ(frame.GetFilePath(), open);
    EXPECT_EQ(frame.GetTestInfo().m_strPileId, "P12-edited");
    EXPECT_EQ(&frame.GetBlowRecord(), record);
    EXPECT_EQ(appSettings().m_nFileType, DataFileType::CaseResult);
}

// A CASE result file open and nothing marked: an empty list; the message is
// the dialog's.
TEST(CaseReportItemSourceTest, NothingMarkedLeavesTheListEmpty)
{
    ResetProgram();
    FrameState frame;
    ASSERT_TRUE(frame.OpenDataFile(kSamples + "/P12.cas"));
    TestFileInfo unmarked;
    unmarked.m_strPath = kSamples + "/P12.cas";
    frame.GetTestFiles().Add(unmarked);
    CCaseReportModel model;
    RecordingMessageSink sink;
    EXPECT_EQ(BuildReportItems(model, frame, ""), ReportItemsFrom::NoneMarked);
    EXPECT_EQ(model.m_Items.GetCount(), 0);
    EXPECT_EQ(model.m_nLoadedItem, -1);
    EXPECT_EQ(sink.count(), 0u);
}

// The printed pages load their item once, as the page run reaches it.
TEST(CaseReportItemSourceTest, PageRunLoadsEachItemOnce)
{
    ResetProgram();
    ScratchFolder folder;
    CCaseReportModel model;
    FrameState frame;
    ASSERT_TRUE(frame.OpenDataFile(kSamples + "/P12.cas"));
    const std::string paths[] = {kSamples + "/P12.cas", folder / "none.cas"};
    RecordingMessageSink sink;
    EXPECT_EQ(AddCasFileItems(model, paths, frame, ""), 1);
    AddOpenRecordItem(model, frame, "");
    AddOpenRecordItem(model, frame, "");
    model.m_nCurveChecks = {1, 1, 0, 0, 0, 0, 0, 0, 1, 1};
    ASSERT_EQ(model.CountPages(), 9);
    int loads = 0;
    model.m_fnMapItemHeader = [&loads](const CReportItem&) { ++loads; };
    EXPECT_EQ(model.LoadPageItem(5), 1);
    EXPECT_EQ(model.m_nLoadedItem, 1);
    EXPECT_EQ(model.m_pReportCalc, model.m_Items.GetAt(1).GetCaseCalc());
    EXPECT_EQ(model.LoadPageItem(6), 2);
    EXPECT_EQ(loads, 1) << "page 6 is the same item";
    EXPECT_EQ(model.LoadPageItem(7), 0);
    EXPECT_EQ(model.m_nLoadedItem, 2);
    EXPECT_EQ(loads, 2);

    // An empty list keeps the open record's texts for every page.
    CCaseReportModel empty;
    empty.m_strProjectValues[1] = "open";
    empty.m_nCurveChecks = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    ASSERT_EQ(empty.CountPages(), 2);
    EXPECT_EQ(empty.LoadPageItem(2), 1);
    EXPECT_EQ(empty.m_nLoadedItem, 0);
    EXPECT_EQ(empty.m_strProjectValues[1], "open");
}

} // namespace

// With a QTV record open, the report item of a CASE result file prints in
// the summary table the DFN of its own record, the one its item list shows:
// how DFN is taken depends on the kind of record the values come from, not
// on the record open in the program.
TEST(CaseReportItemSourceTest, SummaryTakesTheDfnOfTheItemsOwnRecord)
{
    ResetProgram();
    FrameState frame;
    ASSERT_TRUE(frame.OpenDataFile(kSamples + "/P07-20.QTV"));
    ASSERT_EQ(appSettings().m_nFileType, DataFileType::Qtv);
    CCaseReportModel model;
    CReportItem item;
    ASSERT_TRUE(MakeCasFileReportItem(kSamples + "/P12.cas", std::string(), model.GetForceFactor(), item));
    const std::string listed = item.m_strResult[6];
    // The fault shows only where the two kinds take DFN apart.
    char asQtv[32];
    std::snprintf(asQtv, sizeof asQtv, "%.2f",
                  static_cast<double>(FinalDisplacementDFN(item.GetCaseCalc()->GetDisplacementSeries(), DataFileType::Qtv)));
    ASSERT_NE(listed, asQtv);
    model.m_Items.Add(std::move(item));
    ASSERT_TRUE(model.LoadItem(0));

    const CaseSummaryTables tables =
        MakeSummaryTables(MakeReportDrawing(model, &frame.GetCaseCalc(), &frame.GetBlowRecord()));
    bool found = false;
    for (const auto& row : tables.maxima) {
        if (row[0] == "DFN") {
            found = true;
            EXPECT_EQ(row[2], listed);
        }
    }
    EXPECT_TRUE(found);
}
