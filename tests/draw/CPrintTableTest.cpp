// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintTable.h"

#include "RecordingDC.h"
#include "UiLanguageScope.h"

#include <QPen>

#include <gtest/gtest.h>

#include <vector>

TEST(CPrintTableTest, GridFontFollowsTheCellsUpTo100)
{
    const struct {
        int rows;
        int columns;
        int expected;
    } cases[] = {
        {2, 5, 100},  // 200 x 100 cells: both quotients exceed 100
        {10, 5, 30},  // 20 units high: 20 * 3 / 2
        {2, 50, 22},  // 20 units wide: 20 * 8 / 7
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows * 100 + c.columns);
        Canvas canvas;
        RecordingDC dc(canvas.painter);
        CPrintTable table;
        table.Attach(&dc, 0, 0, 1000, 200);
        table.DrawGrid(c.rows, c.columns, QPen(Qt::black), false);
        EXPECT_EQ(dc.GetFont().height, c.expected);
        EXPECT_TRUE(dc.lines.empty());
    }
}

TEST(CPrintTableTest, GridFontFaceFollowsTheLanguage)
{
    for (const auto& [language, face] : {std::pair{kEnglish, "Arial"}, {kChinese, "新宋体"}}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        Canvas canvas;
        RecordingDC dc(canvas.painter);
        CPrintTable table;
        table.Attach(&dc, 0, 0, 1000, 200);
        table.DrawGrid(2, 5, QPen(Qt::black), false);
        EXPECT_EQ(dc.GetFont().face, QString::fromUtf8(face));
    }
}

TEST(CPrintTableTest, CellsAndGridLines)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    CPrintTable table;
    table.Attach(&dc, 100, 50, 1100, 250);
    table.DrawGrid(2, 5, QPen(Qt::black), true);

    EXPECT_EQ(table.GetCellRect(0, 0), (LogicalRect{100, 50, 299, 149}));
    EXPECT_EQ(table.GetCellRect(1, 4), (LogicalRect{900, 150, 1099, 249}));
    for (const auto& [row, column] : {std::pair{2, 0}, {-1, 0}, {0, 5}, {0, -1}}) {
        SCOPED_TRACE(row * 10 + column);
        EXPECT_EQ(table.GetCellRect(row, column), LogicalRect{});
    }

    // A row line at the top of every row and the bottom line one unit
    // inside; the same for the columns.
    std::vector<int> rowLines;
    std::vector<int> columnLines;
    for (const DrawnLine& line : dc.lines) {
        if (line.from.y() == line.to.y()) {
            EXPECT_EQ(line.from.x(), 100);
            EXPECT_EQ(line.to.x(), 1099);
            rowLines.push_back(line.from.y());
        } else {
            EXPECT_EQ(line.from.y(), 50);
            EXPECT_EQ(line.to.y(), 249);
            columnLines.push_back(line.from.x());
        }
    }
    EXPECT_EQ(rowLines, (std::vector<int>{50, 150, 249}));
    EXPECT_EQ(columnLines, (std::vector<int>{100, 300, 500, 700, 900, 1099}));
}

// A column title of the form name(unit) breaks before its unit; a word
// without one breaks after the characters that fit.
TEST(CPrintTableTest, TextWithUnitBreaksIntoTwoLines)
{
    const struct {
        const char* text;
        std::vector<QString> lines;
    } cases[] = {
        {"Force(kN)", {QStringLiteral("Force"), QStringLiteral("(kN)")}},
        {"Displacement", {QStringLiteral("Displa"), QStringLiteral("cement")}},
        {"Energy", {QStringLiteral("Energy")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Canvas canvas;
        RecordingDC dc(canvas.painter);
        CPrintTable table;
        // A cell 129 units wide with a font 20 high: room for 6 characters.
        table.Attach(&dc, 0, 0, 130, 100);
        table.DrawGrid(1, 1, QPen(Qt::black), false);
        table.DrawCellTextWithUnit(0, 0, QString::fromLatin1(c.text), {20, 400, 0, QStringLiteral("Arial")});
        ASSERT_EQ(dc.TextsOnly(), c.lines);
        for (const DrawnText& t : dc.texts) {
            EXPECT_EQ(t.at.x(), 64);
            EXPECT_EQ(t.align, DeviceContext::AlignCenter);
        }
        if (c.lines.size() == 1) {
            EXPECT_EQ(dc.texts[0].at.y(), 49 - 10);
        } else {
            // Centred in the upper and in the lower half of the cell.
            EXPECT_EQ(dc.texts[0].at.y(), 24 - 10);
            EXPECT_EQ(dc.texts[1].at.y(), 74 - 10);
        }
    }
}

TEST(CPrintTableTest, CentredTextIsCutToTheCharactersThatFit)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    CPrintTable table;
    table.Attach(&dc, 0, 0, 201, 60);
    table.DrawGrid(1, 1, QPen(Qt::black), false);
    const LogicalFont font{-20, 400, 0, QStringLiteral("DejaVu Sans")};
    dc.SelectFont(font);
    const int average = dc.GetTextMetrics().aveCharWidth;
    ASSERT_GT(average, 0);

    const QString text(60, QLatin1Char('8'));
    table.DrawCellTextCentered(0, 0, text, font, false);
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].text, text.left(200 / average));
    EXPECT_LT(dc.texts[0].text.size(), text.size());
    EXPECT_EQ(dc.texts[0].at.x(), 100);
}

TEST(CPrintTableTest, LeftAndRightTextsSitInsideTheCellMiddle)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    CPrintTable table;
    table.Attach(&dc, 0, 0, 400, 100);
    table.DrawGrid(1, 2, QPen(Qt::black), false);
    const LogicalFont font{30, 400, 0, QStringLiteral("Arial")};
    table.DrawCellTextLeft(0, 0, QStringLiteral("RMX"), font);
    table.DrawCellTextRight(0, 1, QStringLiteral("1234.5"), font);
    ASSERT_EQ(dc.texts.size(), 2u);
    // Cell (0, 0) spans 0..199 across and 0..99 down.
    EXPECT_EQ(dc.texts[0].at, QPoint(15, 34));
    EXPECT_EQ(dc.texts[0].align, DeviceContext::AlignLeft | DeviceContext::AlignTop);
    EXPECT_EQ(dc.texts[1].at, QPoint(399 - 7, 34));
    EXPECT_EQ(dc.texts[1].align, DeviceContext::AlignRight);
}

// A turned font runs the text up the cell: it is cut by the cell's height
// and stands half a line left of and below the centre.
TEST(CPrintTableTest, VerticalTextIsCutByTheCellHeight)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    CPrintTable table;
    table.Attach(&dc, 0, 0, 61, 201);
    table.DrawGrid(1, 1, QPen(Qt::black), false);
    const LogicalFont font{-20, 400, 900, QStringLiteral("DejaVu Sans")};
    dc.SelectFont(font);
    const DeviceContext::TextMetrics metrics = dc.GetTextMetrics();
    ASSERT_GT(metrics.aveCharWidth, 0);

    const QString text(60, QLatin1Char('8'));
    table.DrawCellTextCentered(0, 0, text, font, true);
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].text, text.left(200 / metrics.aveCharWidth));
    EXPECT_EQ(dc.texts[0].at, QPoint(30 - metrics.height / 2, 100 + metrics.height / 2));
}
