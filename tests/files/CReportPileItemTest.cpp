// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportPileItem.h"

#include "ClockFunctionScope.h"
#include "ProgramUtils.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The tests run with TZ=UTC.
std::time_t s_now = 0;
std::time_t TestClock()
{
    return s_now;
}

// The base installs TestClock before the body sets s_now, so the first item built inside the scope
// is already stamped with t.
class ClockScope : public ClockFunctionScope {
public:
    explicit ClockScope(std::time_t t) : ClockFunctionScope(&TestClock) { s_now = t; }
};

// Every field differs from its default, with FileType 0 against the default 1, so a copy can be
// checked field by field.
CReportPileItem Filled()
{
    CReportPileItem item;
    item.ProjectType = "Other";
    item.InstrumentNo = "QTV-M5";
    item.ProjectName = "Harbour Pier";
    item.PileName = "P-07";
    item.OriginalFile = "/data/pier/P07.VMD";
    item.AnalysisFile = "/data/pier/P07.cas";
    item.FileType = 0;
    return item;
}

} // namespace

TEST(CReportPileItemTest, DefaultsAndResetStampTheClock)
{
    ClockScope clock(1700000000); // 2023-11-14 22:13:20 UTC
    CReportPileItem item;
    EXPECT_EQ(item.ProjectType, "声波");
    EXPECT_TRUE(item.InstrumentNo.empty());
    EXPECT_TRUE(item.ProjectName.empty());
    EXPECT_TRUE(item.PileName.empty());
    EXPECT_EQ(item.FileType, 1);
    EXPECT_EQ(item.AnalysisTime, "2023-11-14 22:13:20");

    // ProjectType is changed away from the default so that Reset is seen restoring it.
    item = Filled();
    item.ProjectType = "Other";
    // The clock moves before Reset, so the new stamp shows that Reset restamps the item rather
    // than keeping its old time.
    s_now = 1704067199; // 2023-12-31 23:59:59
    item.Reset();
    EXPECT_EQ(item.ProjectType, "声波");
    EXPECT_TRUE(item.OriginalFile.empty());
    EXPECT_EQ(item.FileType, 1);
    EXPECT_EQ(item.AnalysisTime, "2023-12-31 23:59:59");
}

// A list that copies an item in shows when it was copied, and never takes
// the source's project type.
TEST(CReportPileItemTest, CopyAndAssignmentTakeTheTimeOfTheCopy)
{
    ClockScope clock(1700000000);
    const CReportPileItem source = Filled();

    // The copy is made 100 seconds after the source, so its stamp comes from the copy, not from
    // the source.
    s_now = 1700000100; // 22:15:00
    const CReportPileItem copy(source);
    EXPECT_EQ(copy.ProjectType, "声波");
    EXPECT_EQ(copy.InstrumentNo, "QTV-M5");
    EXPECT_EQ(copy.ProjectName, "Harbour Pier");
    EXPECT_EQ(copy.PileName, "P-07");
    EXPECT_EQ(copy.OriginalFile, "/data/pier/P07.VMD");
    EXPECT_EQ(copy.AnalysisFile, "/data/pier/P07.cas");
    EXPECT_EQ(copy.FileType, 0);
    EXPECT_EQ(copy.AnalysisTime, "2023-11-14 22:15:00");

    CReportPileItem target;
    target.ProjectType = "Mine";
    s_now = 1700000200; // 22:16:40
    // Assignment takes the names, paths and type from the source, but keeps the target's own
    // ProjectType and restamps it at 200 seconds.
    target = source;
    EXPECT_EQ(target.ProjectType, "Mine");
    EXPECT_EQ(target.ProjectName, "Harbour Pier");
    EXPECT_EQ(target.AnalysisFile, "/data/pier/P07.cas");
    EXPECT_EQ(target.FileType, 0);
    EXPECT_EQ(target.AnalysisTime, "2023-11-14 22:16:40");
}

TEST(CReportPileItemTest, EmptyAndSameFilesLookAtThePathsOnly)
{
    CReportPileItem item;
    item.ProjectName = "Harbour Pier";
    item.PileName = "P-07";
    // Names alone leave an item empty; only a file path changes that.
    EXPECT_TRUE(item.IsEmpty());
    item.SetAnalysisFile("/r/a.cas");
    EXPECT_FALSE(item.IsEmpty());

    CReportPileItem other = Filled();
    other.SetOriginalFile("");
    other.SetAnalysisFile("/r/a.cas");
    // Only the two paths are compared: the names differ, and an empty original file matches an
    // empty one.
    EXPECT_TRUE(item.IsSameFiles(other));
    other.SetAnalysisFile("/r/A.cas");
    // Path comparison counts letter case.
    EXPECT_FALSE(item.IsSameFiles(other));
    other.SetAnalysisFile("/r/a.cas");
    other.SetOriginalFile("/r/a.VMD");
    // A matching analysis path is not enough when the original paths differ.
    EXPECT_FALSE(item.IsSameFiles(other));
}
