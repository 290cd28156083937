// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileDrivingReportLayout.h"

#include "CPileDrivingPrintContent.h"
#include "CPrintPageSettings.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using P = DrivingTablePage;

CPileDrivingPrintContent NoFlags(CPrintPageSettings& settings)
{
    CPileDrivingPrintContent content(&settings, "");
    content.m_nFlags.fill(0);
    return content;
}

TEST(PileDrivingPagination, PagesAndRowsPerPage)
{
    struct Case {
        int blows;
        std::vector<P> pages;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {1, {{0, 1, true}}},
        {34, {{0, 34, true}}},
        {35, {{0, 35, false}, {35, 0, true}}},
        {36, {{0, 35, false}, {35, 1, true}}},
        {70, {{0, 35, false}, {35, 35, false}, {70, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blows);
        EXPECT_EQ(PaginateBlowTable(c.blows, 37), c.pages);
        EXPECT_EQ(CountTablePages(c.blows, 37), static_cast<int>(c.pages.size()));
    }
    EXPECT_TRUE(PaginateBlowTable(-3, 37).empty());
}

// Every blow on exactly one page, in order, and one average row after the
// last blow; rows a taller header takes from the table move on.
TEST(PileDrivingPagination, EveryBlowOnceWhateverTheHeaderTakes)
{
    for (int loss : {0, 1, 2, 5, 34, 40}) {
        for (int blows = 1; blows <= 120; ++blows) {
            SCOPED_TRACE(testing::Message() << "loss " << loss << " blows " << blows);
            const std::vector<P> pages = PaginateBlowTable(blows, 37, loss);
            ASSERT_FALSE(pages.empty());
            std::vector<int> seen(static_cast<std::size_t>(blows), 0);
            int next = 0;
            int averages = 0;
            for (std::size_t i = 0; i < pages.size(); ++i) {
                const P& page = pages[i];
                EXPECT_EQ(page.first, next);
                const int capacity = std::max(1, 35 - loss);
                EXPECT_LE(page.count + (page.average ? 1 : 0), capacity);
                for (int b = page.first; b < page.first + page.count; ++b)
                    ++seen[static_cast<std::size_t>(b)];
                next = page.first + page.count;
                averages += page.average ? 1 : 0;
            }
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), blows);
            EXPECT_EQ(averages, 1);
            EXPECT_TRUE(pages.back().average);
        }
    }
    // 34 blows fit with the average row; a header two rows taller pushes the
    // last blow and the average on.
    EXPECT_EQ(PaginateBlowTable(34, 37, 2), (std::vector<P>{{0, 33, false}, {33, 1, true}}));
    EXPECT_EQ(PaginateBlowTable(70, 37, 1), (std::vector<P>{{0, 34, false}, {34, 34, false}, {68, 2, true}}));
}

// The notes under the table need rows of the page with the average row:
// where the blows leave them too few, the average row and the notes go on
// to a page of their own, and no blow is lost. A page holds 35 data rows.
TEST(PileDrivingPagination, TheNotesTakeRowsOfTheAveragePage)
{
    const struct {
        int blows;
        int noteRows;
        std::vector<P> pages;
    } cases[] = {
        // 30 blows, the average and 3 rows of notes: 34 of 35 rows.
        {30, 3, {{0, 30, true}}},
        // 31 and 3 fill the page to its last row: it still holds them.
        {31, 3, {{0, 31, true}}},
        // 32 blows leave the average row, not the notes, room.
        {32, 3, {{0, 32, false}, {32, 0, true}}},
        {35, 3, {{0, 35, false}, {35, 0, true}}},
        // Notes longer than a page keep a row for the average.
        {10, 80, {{0, 10, false}, {10, 0, true}}},
        {0, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blows << " blows, " << c.noteRows << " rows of notes");
        EXPECT_EQ(PaginateBlowTable(c.blows, 37, 0, c.noteRows), c.pages);
        EXPECT_EQ(CountTablePages(c.blows, 37, 0, c.noteRows), static_cast<int>(c.pages.size()));
    }
}

TEST(PileDrivingHeaderTable, SpansFollowTheItemsOfARow)
{
    CPrintPageSettings settings;
    CPileDrivingPrintContent content = NoFlags(settings);
    EXPECT_TRUE(LayoutHeaderTable(content).empty());

    // Row 0 with 1, 2 and 3 items: spans 6/12, 3/6, 2/4 over 18 columns.
    content.m_nFlags[CPileDrivingPrintContent::printPileID] = 1;
    auto rows = LayoutHeaderTable(content);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].items, (std::vector<HeaderItemCells>{{1, 0, 6, 6, 12}}));

    content.m_nFlags[CPileDrivingPrintContent::printTestDate] = 1;
    rows = LayoutHeaderTable(content);
    EXPECT_EQ(rows[0].items, (std::vector<HeaderItemCells>{{1, 0, 3, 3, 6}, {2, 9, 3, 12, 6}}));

    content.m_nFlags[CPileDrivingPrintContent::printProject] = 1;
    content.m_nFlags[CPileDrivingPrintContent::printOperatcr] = 1;
    rows = LayoutHeaderTable(content);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].items,
              (std::vector<HeaderItemCells>{{0, 0, 2, 2, 4}, {1, 6, 2, 8, 4}, {2, 12, 2, 14, 4}}));
    EXPECT_EQ(rows[1].group, 1);
    EXPECT_EQ(rows[1].items, (std::vector<HeaderItemCells>{{4, 0, 6, 6, 12}}));
}

TEST(PileDrivingHeaderTable, OnlyTheSecondGroupMakesOneRow)
{
    CPrintPageSettings settings;
    CPileDrivingPrintContent content = NoFlags(settings);
    content.m_nFlags[CPileDrivingPrintContent::printTestUnit] = 1;
    content.m_nFlags[CPileDrivingPrintContent::printTestInstrument] = 1;
    const auto rows = LayoutHeaderTable(content);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].group, 1);
    EXPECT_EQ(rows[0].items, (std::vector<HeaderItemCells>{{3, 0, 3, 3, 6}, {5, 9, 3, 12, 6}}));
    EXPECT_EQ(content.GetProjectRowCount(), 1);
}

// Each column flag shows its own column and caption, and the columns keep
// their order whatever else is on.
TEST(PileDrivingColumns, FlagShowsItsColumn)
{
    LanguageScope english(kEnglish);
    CPrintPageSettings settings;
    CPileDrivingPrintContent content = NoFlags(settings);
    content.m_strDrivingForceUnit = "kN";
    const std::vector<std::pair<int, std::string>> expected = {
        {CPileDrivingPrintContent::printNum, "No."},
        {CPileDrivingPrintContent::printHammerID, "BL#"},
        {CPileDrivingPrintContent::printEmbeddedLength, "E-depth\r\n(m)"},
        {CPileDrivingPrintContent::printCSX, "CSX\r\n(MPa)"},
        {CPileDrivingPrintContent::printCSI, "CSI\r\n(MPa)"},
        {CPileDrivingPrintContent::printEMX, "EMX\r\n(kN.m)"},
        {CPileDrivingPrintContent::printFMX, "FMX\r\n(kN)"},
        {CPileDrivingPrintContent::printRSP, "RSP\r\n(kN)"},
        {CPileDrivingPrintContent::printRMX, "RMX\r\n(kN)"},
        {CPileDrivingPrintContent::printRSU, "RSU\r\n(kN)"},
        {CPileDrivingPrintContent::printETR, "ETR(%)"},
        {CPileDrivingPrintContent::printTestTime, "Time"},
    };
    for (const auto& [flag, caption] : expected) {
        SCOPED_TRACE(caption);
        CPileDrivingPrintContent one = NoFlags(settings);
        one.m_strDrivingForceUnit = "kN";
        one.m_nFlags[static_cast<std::size_t>(flag)] = 1;
        const std::vector<int> columns = ShownColumns(one);
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(one.GetColumnCaption(columns[0]), caption);
    }
    content.m_nFlags[CPileDrivingPrintContent::printTestTime] = 1;
    content.m_nFlags[CPileDrivingPrintContent::printNum] = 1;
    content.m_nFlags[CPileDrivingPrintContent::printRMX] = 1;
    EXPECT_EQ(ShownColumns(content), (std::vector<int>{0, 8, 11}));
    EXPECT_EQ(static_cast<int>(ShownColumns(content).size()), content.GetSelectedColumnCount());
}

TEST(PileDrivingFigure, MergedSlotsAndRefusedCharts)
{
    const LogicalRect area{0, 0, 320, 225};
    const int gap = 5;
    std::vector<int> drawnCurves;
    auto drawAll = [&](int curve, const LogicalRect&) {
        drawnCurves.push_back(curve);
        return true;
    };
    // Four curves: three in the first row, one in the second.
    const auto cells = PlaceMergedFigure(area, gap, {0, 1, 2, 3}, drawAll);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], (LogicalRect{5, 5, 105, 110}));
    EXPECT_EQ(cells[2], (LogicalRect{215, 5, 315, 110}));
    EXPECT_EQ(cells[3], (LogicalRect{5, 115, 105, 220}));
    EXPECT_EQ(drawnCurves, (std::vector<int>{0, 1, 2, 3}));

    // Three curves fill one row of full height.
    EXPECT_EQ(PlaceMergedFigure(area, gap, {0, 1, 2}, drawAll)[0], (LogicalRect{5, 5, 105, 220}));

    // A refused chart leaves its place to the next of its row.
    auto refuseSecond = [](int curve, const LogicalRect&) { return curve != 1; };
    const auto shifted = PlaceMergedFigure(area, gap, {0, 1, 2, 3}, refuseSecond);
    ASSERT_EQ(shifted.size(), 3u);
    EXPECT_EQ(shifted[1], cells[1]);
    EXPECT_EQ(shifted[2], cells[3]);

    // On a printed page the figure runs upward and so do its cells.
    const auto up = PlaceMergedFigure({0, 0, 320, -225}, gap, {4}, drawAll);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0], (LogicalRect{5, -5, 105, -220}));
    EXPECT_TRUE(PlaceMergedFigure(area, gap, {}, drawAll).empty());
}

TEST(PileDrivingFigure, PagesAndChosenCurves)
{
    CPrintPageSettings settings;
    CPileDrivingPrintContent content = NoFlags(settings);
    content.m_nFlags[CPileDrivingPrintContent::printRSUCurve] = 1;
    content.m_nFlags[CPileDrivingPrintContent::printCSXCurve] = 1;
    content.m_nFlags[CPileDrivingPrintContent::printCSICurve] = 1;
    EXPECT_EQ(ChosenCurves(content), (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(CountFigurePages(content), 3);
    content.m_nFlags[CPileDrivingPrintContent::printMergeCurve] = 1;
    EXPECT_EQ(CountFigurePages(content), 1);
}

} // namespace
