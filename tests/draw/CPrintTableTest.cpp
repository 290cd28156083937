// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintTable.h"

#include "RecordingDC.h"
#include "UiLanguageScope.h"

#include <QPen>

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

enum class Placement { Centred, WithUnit, Left, Right };

void DrawIn(CPrintTable& table, Placement placement, const QString& text, const LogicalFont& font)
{
    switch (placement) {
    case Placement::Centred: table.DrawCellTextCentered(0, 0, text, font, false); break;
    case Placement::WithUnit: table.DrawCellTextWithUnit(0, 0, text, font); break;
    case Placement::Left: table.DrawCellTextLeft(0, 0, text, font); break;
    case Placement::Right: table.DrawCellTextRight(0, 0, text, font); break;
    }
}

QString WithoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

// What a printed cell holds: the whole text, every line inside the cell and
// none over another; a text wider than the cell wraps at its blanks (a
// name(unit) before its unit), a word is broken only when the cell cannot
// hold it, and a text that fits stays on one line in the font asked for.
TEST(CPrintTableTest, TextsStayWholeInsideTheirCells)
{
    const QString face = QStringLiteral("DejaVu Sans");
    struct Case {
        const char* name;
        Placement placement;
        int width;
        int height;
        QString text;
        std::vector<QString> lines;  // empty: only the general rules
    };
    const QString longId = QStringLiteral("WMWMWMWMWM-MWMWMW-0");
    const QString project = QStringLiteral("Harbour Road Bridge Extension Second Stage North");
    const Case cases[] = {
        {"caption that fits", Placement::WithUnit, 400, 100, QStringLiteral("Pile ID"), {QStringLiteral("Pile ID")}},
        // Width 0: a cell narrower than the text, wider than its longest part.
        {"caption in a narrow cell", Placement::WithUnit, 0, 100, QStringLiteral("Pile ID"),
         {QStringLiteral("Pile"), QStringLiteral("ID")}},
        {"unit on its own line", Placement::WithUnit, 0, 100, QStringLiteral("Force(kN)"),
         {QStringLiteral("Force"), QStringLiteral("(kN)")}},
        {"longest pile ID, centred", Placement::Centred, 120, 40, longId, {}},
        {"longest pile ID, left", Placement::Left, 150, 40, longId, {}},
        {"long project name, left", Placement::Left, 300, 60, project, {}},
        {"long project name, right", Placement::Right, 300, 60, project, {}},
        {"Chinese name", Placement::Centred, 100, 60, QString::fromUtf8("港口大道桥梁扩建工程二期北段"), {}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        RecordingDC dc(canvas.painter);
        const LogicalFont font{20, 400, 0, face};
        if (c.width == 0) {
            dc.SelectFont(font);
            const int whole = dc.GetTextExtent(c.text).width();
            int longest = 0;
            for (const QString& part : c.lines)
                longest = std::max(longest, dc.GetTextExtent(part).width());
            c.width = (whole + longest) / 2 + 2 * (dc.GetTextMetrics().height / 6 + 1);
        }
        CPrintTable table;
        table.Attach(&dc, 0, 0, c.width + 1, c.height + 1);
        table.DrawGrid(1, 1, QPen(Qt::black), false);
        DrawIn(table, c.placement, c.text, font);
        ASSERT_FALSE(dc.texts.empty());
        if (!c.lines.empty()) {
            EXPECT_EQ(dc.TextsOnly(), c.lines);
        }

        QString joined;
        int previousBottom = 0;
        for (const DrawnText& t : dc.texts) {
            SCOPED_TRACE(t.text.toStdString());
            joined += t.text;
            dc.SelectFont({t.fontHeight, 400, 0, face});
            const int w = dc.GetTextExtent(t.text).width();
            const int h = dc.GetTextMetrics().height;
            const int horizontal = t.align & DeviceContext::AlignCenter;
            int left = t.at.x();
            if (horizontal == DeviceContext::AlignCenter)
                left = t.at.x() - w / 2;
            else if (horizontal == DeviceContext::AlignRight)
                left = t.at.x() - w;
            EXPECT_GE(left, 0);
            EXPECT_LE(left + w, c.width);
            EXPECT_GE(t.at.y(), previousBottom);
            EXPECT_LE(t.at.y() + h, c.height + 1);
            previousBottom = t.at.y() + h;
            // A piece of a word only where the word is wider than the cell.
            for (const QString& word : c.text.split(QLatin1Char(' '))) {
                if (word.contains(t.text) && word != t.text && !t.text.contains(QLatin1Char(' '))) {
                    dc.SelectFont(font);
                    const bool unitPart = t.text.startsWith(QLatin1Char('('))
                                          || word.startsWith(t.text + QLatin1Char('('));
                    EXPECT_TRUE(unitPart || dc.GetTextExtent(word).width() > c.width) << word.toStdString();
                }
            }
        }
        EXPECT_EQ(WithoutBlanks(joined), WithoutBlanks(c.text));
    }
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

// A turned font runs the text up the cell. A text longer than the cell is
// high is set smaller until it fits whole, never cut and never over the
// borders; it stands centred both ways, the middle of its line at the
// cell's centre.
TEST(CPrintTableTest, VerticalTextFitsTheCellWhole)
{
    for (const int count : {3, 60}) {
        SCOPED_TRACE(count);
        Canvas canvas;
        RecordingDC dc(canvas.painter);
        CPrintTable table;
        table.Attach(&dc, 0, 0, 61, 201);
        table.DrawGrid(1, 1, QPen(Qt::black), false);
        const LogicalFont font{-20, 400, 900, QStringLiteral("DejaVu Sans")};
        const QString text(count, QLatin1Char('8'));
        table.DrawCellTextCentered(0, 0, text, font, true);
        ASSERT_EQ(dc.texts.size(), 1u);
        const DrawnText& drawn = dc.texts[0];
        EXPECT_EQ(drawn.text, text);
        EXPECT_EQ(drawn.align & DeviceContext::AlignCenter, DeviceContext::AlignCenter);
        dc.SelectFont(drawn.font);
        const int length = dc.GetTextExtent(text).width();
        EXPECT_LE(length, 200) << "runs over the cell's borders";
        if (count == 3) {
            EXPECT_EQ(drawn.font.height, -20) << "a short text keeps its size";
        }
        EXPECT_EQ(drawn.at, QPoint(30 - dc.GetTextMetrics().height / 2, 100));
    }
}
