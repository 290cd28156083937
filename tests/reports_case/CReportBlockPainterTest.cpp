// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportBlockPainter.h"

#include "CReportBuilder.h"
#include "RecordingDC.h"
#include "StaticCapacity.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test gets a fresh model, a recording device context over a 1000 x 1000 canvas and a painter
// bound to both, so texts and lines recorded by one test never reach another.
class CReportBlockPainterTest : public testing::Test {
protected:
    // Every pile caption and value is set from its index, so an expected text such as "P4:p4"
    // follows from index 4 alone. All pile checks are cleared, and the three fonts get one fixed
    // height.
    void SetUp() override
    {
        // The captions are indexed with the values' bound, so there must be at least as many
        // captions as values.
        for (std::size_t i = 0; i < m_model.m_strPileValues.size(); ++i) {
            m_model.m_strPileCaptions[i] = "P" + std::to_string(i);
            m_model.m_strPileValues[i] = "p" + std::to_string(i);
        }
        m_model.m_nPileChecks.fill(0);
        m_painter.m_itemFont.height = 20;
        m_painter.m_titleFont.height = 20;
        m_painter.m_headerFont.height = 20;
    }

    // Counts the recorded lines that are level (same y at both ends), start at or right of r.left
    // and end strictly left of r.right. In rect {100, 100, 500, 700}, a line from x 100 to 499
    // counts and one ending at 500 does not. The y position is not checked.
    int HorizontalLinesIn(const LogicalRect& r) const
    {
        return static_cast<int>(std::count_if(dc.lines.begin(), dc.lines.end(), [&r](const DrawnLine& l) {
            return l.from.y() == l.to.y() && l.from.x() >= r.left && l.to.x() < r.right;
        }));
    }

    // Members are built in declaration order. The English scope is in force before the painter
    // exists, the canvas is built before the DC takes its painter, and the model and DC are built
    // before the painter that is given them.
    const LanguageScope m_english{kEnglish};
    CCaseReportModel m_model;
    Canvas m_canvas{1000, 1000};
    RecordingDC dc{m_canvas.painter, true};
    CReportBlockPainter m_painter{m_model, &dc};
};

TEST_F(CReportBlockPainterTest, BlockRows)
{
    // `rows` is passed straight to DrawPileBlock, where -1 asks the painter to count the checked
    // entries itself. `gridRows` is the number of ruled rows, including the title.
    struct Case {
        const char* name;
        std::vector<int> checked;
        int rows;
        std::vector<QString> texts;
        int gridRows;
    };
    // Two checked entries counted give the title plus 2 rows, that is 3 grid rows and 4 level
    // lines. Asking for 4 rows gives 5 grid rows with only two filled. Asking for 2 rows with
    // three entries checked drops P9. A rows value of 0 draws nothing, even with entries checked.
    const Case cases[] = {
        {"rows 0 draws nothing", {1, 4}, 0, {}, 0},
        {"counted, none checked", {}, -1, {}, 0},
        {"counted", {1, 4}, -1, {"Pile Information", "P1:p1", "P4:p4"}, 3},
        {"more rows than entries", {1, 4}, 4, {"Pile Information", "P1:p1", "P4:p4"}, 5},
        {"fewer rows than entries", {1, 4, 9}, 2, {"Pile Information", "P1:p1", "P4:p4"}, 3},
    };
    const LogicalRect rect{100, 100, 500, 700};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Texts, lines and checks are reset on each pass so one case's output does not carry into
        // the next.
        dc.texts.clear();
        dc.lines.clear();
        m_model.m_nPileChecks.fill(0);
        for (const int i : c.checked)
            m_model.m_nPileChecks[static_cast<std::size_t>(i)] = 1;
        m_painter.DrawPileBlock(rect, c.rows, true);
        EXPECT_EQ(dc.TextsOnly(), c.texts);
        // Every row has its top line, and the grid its bottom line.
        EXPECT_EQ(HorizontalLinesIn(rect), c.gridRows == 0 ? 0 : c.gridRows + 1);
    }
}

// The printed sensor block is titled as the Word report's: one block, one
// name, whichever of the two the engineer reads.
TEST_F(CReportBlockPainterTest, SensorBlockHasTheWordReportsTitle)
{
    for (const auto& [language, title] : {std::pair{kEnglish, "Sensor Information"}, std::pair{kChinese, "传感器参数"}}) {
        SCOPED_TRACE(title);
        // This scope overrides the fixture's English for the rest of the loop body only.
        const LanguageScope scope(language);
        dc.texts.clear();
        m_model.m_nSensorChecks.fill(0);
        // One checked sensor gives the block content, so its title comes out as the first recorded
        // text.
        m_model.m_nSensorChecks[0] = 1;
        m_painter.DrawSensorBlock({100, 100, 500, 700}, -1, true);
        ASSERT_FALSE(dc.texts.empty());
        EXPECT_EQ(dc.texts[0].text, QString::fromUtf8(title));
    }
}

TEST_F(CReportBlockPainterTest, UnruledListPutsValuesOnTheRightThird)
{
    m_model.m_nPileChecks[2] = 1;
    // With `false` the block draws no rules. On a 900-wide rect, captions stay left-aligned left
    // of x 600, and values are right-aligned at or beyond it, the last third.
    m_painter.DrawPileBlock({0, 0, 900, 300}, -1, false);
    EXPECT_EQ(dc.lines.size(), 0U);
    const DrawnText* caption = dc.FindText("P2");
    const DrawnText* value = dc.FindText("p2");
    ASSERT_TRUE(caption != nullptr && value != nullptr);
    EXPECT_LT(caption->at.x(), 600);
    EXPECT_EQ(caption->align & DeviceContext::AlignCenter, DeviceContext::AlignLeft);
    EXPECT_GE(value->at.x(), 600);
    EXPECT_EQ(value->align & DeviceContext::AlignCenter, DeviceContext::AlignRight);
}

TEST_F(CReportBlockPainterTest, TestTimeInsideTheDateIsPrintedOnce)
{
    m_model.m_nProjectChecks.fill(0);
    m_model.m_nProjectChecks[CCaseReportModel::kTestDate] = 1;
    m_model.m_nProjectChecks[CCaseReportModel::kTestTime] = 1;
    m_model.m_strProjectValues[CCaseReportModel::kTestTime] = "10:11:12";
    // The expected time row is the caption, a colon, then the value, as in "<caption>:10:11:12".
    const QString time = QString::fromStdString(m_model.m_strProjectCaptions[CCaseReportModel::kTestTime])
                         + ":10:11:12";

    m_model.m_strProjectValues[CCaseReportModel::kTestDate] = "2026-12-01";
    m_painter.DrawProjectBlock({0, 0, 400, 300}, -1, true);
    EXPECT_NE(dc.FindText(time), nullptr) << "a date alone leaves the time";

    dc.texts.clear();
    // Once the date value already holds the same time, no separate time row is drawn, yet the
    // time's check in the model is left set.
    m_model.m_strProjectValues[CCaseReportModel::kTestDate] = "2026-12-01 10:11:12";
    m_painter.DrawProjectBlock({0, 0, 400, 300}, -1, true);
    EXPECT_EQ(dc.FindText(time), nullptr);
    EXPECT_EQ(dc.texts.size(), 2U);
    EXPECT_EQ(m_model.m_nProjectChecks[CCaseReportModel::kTestTime], 1) << "the engineer's check stays";
}

TEST_F(CReportBlockPainterTest, CapacityLinesByBetaMode)
{
    m_model.m_strResultValues[0] = "2295.24";
    m_model.m_strResultValues[5] = "1800.00";
    m_model.m_strResultValues[8] = "2100.10";
    m_model.m_strResultValues[CCaseReportModel::kIntegrity] = "0.95 / II";
    m_model.m_strResultCaptions[CCaseReportModel::kIntegrity] = "Integrity";
    m_model.m_nBetaMode = 1;
    // The values at result indices 8, 0 and 5 come out as RSP, RMX and RSU, in that order, on one
    // line. With beta mode 1, the integrity value is labelled "BETA / LEVEL".
    m_painter.DrawCaseCapacityLine({0, 0, 900, 500});
    EXPECT_NE(dc.FindText("CASE Ultimate Capacity(kN)"), nullptr);
    EXPECT_NE(dc.FindText("2100.10 (RSP);     2295.24 (RMX);     1800.00 (RSU)"), nullptr);
    EXPECT_NE(dc.FindText("Integrity"), nullptr);
    EXPECT_NE(dc.FindText("BETA / LEVEL = 0.95 / II"), nullptr);

    m_model.m_nBetaMode = 0;
    m_model.m_strResultValues[CCaseReportModel::kIntegrity] = "0.95";
    dc.texts.clear();
    m_painter.DrawCaseCapacityLine({0, 0, 900, 500});
    // Beta mode 0 labels the same value "BETA" alone.
    EXPECT_NE(dc.FindText("BETA = 0.95"), nullptr);
}

// The briefs of the marks follow the values while the cell holds them; with
// RSP below 0 and RMX of a cut scan both on a narrow page, what would run
// past the cell's border is left to the page's notes.
TEST_F(CReportBlockPainterTest, CapacityLineKeepsInsideItsCell)
{
    m_model.m_strResultValues[0] = AtLeastText(true, "12977.18");
    m_model.m_strResultValues[5] = "-10521.48*";
    m_model.m_strResultValues[8] = "-10555.06*";
    for (const auto& [language, width] : {std::pair{kEnglish, 4000}, std::pair{kEnglish, 1400},
                                          std::pair{kEnglish, 900}, std::pair{kChinese, 1400}}) {
        SCOPED_TRACE(width);
        const LanguageScope scope(language);
        dc.texts.clear();
        const LogicalRect rect{0, 0, width, 500};
        m_painter.DrawCaseCapacityLine(rect);
        const auto line = std::find_if(dc.texts.begin(), dc.texts.end(),
                                       [](const DrawnText& t) { return t.text.contains(QStringLiteral("(RSP)")); });
        ASSERT_NE(line, dc.texts.end());
        // The font the line was drawn in is selected first, so the measured extent matches what
        // was printed.
        dc.SelectFont(line->font);
        EXPECT_LE(line->at.x() + dc.GetTextExtent(line->text).width(), rect.right) << line->text.toStdString();
        const bool english = language == kEnglish;
        // Only the widest cell must keep both briefs. The narrower ones just must not run past
        // rect.right.
        if (width == 4000) {
            EXPECT_TRUE(line->text.contains(QString::fromStdString(NoCapacityBrief(!english))));
            EXPECT_TRUE(line->text.contains(QString::fromStdString(RmxAtLeastBrief(!english))));
        }
    }
}

TEST_F(CReportBlockPainterTest, HeaderGridAndResultList)
{
    for (std::size_t i = 0; i < 6; ++i) {
        m_model.m_strHeaderCaptions[i] = "H" + std::to_string(i);
        m_model.m_strHeaderValues[i] = "v" + std::to_string(i);
    }
    m_painter.DrawHeaderBlock({0, 0, 900, 100});
    // With one header row only the first three caption:value pairs show; two rows show all six.
    EXPECT_EQ(dc.TextsOnly(), (std::vector<QString>{"H0:v0", "H1:v1", "H2:v2"}));
    dc.texts.clear();
    m_model.m_bTwoHeaderRows = true;
    m_painter.DrawHeaderBlock({0, 0, 900, 100});
    EXPECT_EQ(dc.texts.size(), 6U);
    EXPECT_NE(dc.FindText("H5:v5"), nullptr);

    // The grid leaves out its bottom-left cell.
    for (std::size_t i = 0; i < m_model.m_strHeaderBlock.size(); ++i)
        m_model.m_strHeaderBlock[i] = "b" + std::to_string(i);
    dc.texts.clear();
    m_painter.DrawInfoGrid({0, 0, 900, 300});
    // The grid reads its entries in groups of six: three captions, then their three values, so
    // cells are b0:b3, b1:b4, b2:b5, then b6:b9 and so on. That makes nine cells; leaving out the
    // bottom-left b12:b15 leaves eight texts.
    EXPECT_EQ(dc.texts.size(), 8U);
    EXPECT_NE(dc.FindText("b0:b3"), nullptr);
    EXPECT_EQ(dc.FindText("b12:b15"), nullptr);
    EXPECT_NE(dc.FindText("b14:b17"), nullptr);

    m_model.m_strResultBlock.fill("");
    m_model.m_strResultBlock[0] = "RMX(kN)";
    m_model.m_strResultBlock[1] = "2295.24";
    m_model.m_strResultBlock[2] = "JC";
    m_model.m_strResultBlock[3] = "0.50";
    dc.texts.clear();
    m_painter.DrawResultList({0, 0, 900, 600}, false);
    EXPECT_EQ(dc.texts.size(), 15U);
    // "RMX(kN)" is 7 characters padded to 10, then a colon, then "2295.24" right-aligned in 12
    // characters. "JC" in a later column is padded to 12 instead.
    EXPECT_NE(dc.FindText("RMX(kN)   :     2295.24"), nullptr) << "first column: %-10s:%12s";
    EXPECT_NE(dc.FindText("JC          :        0.50"), nullptr) << "elsewhere: %-12s:%12s";
}

} // namespace
