// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrawTextInBox.h"

#include "RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const LogicalFont kFont{-20, 400, 0, QStringLiteral("DejaVu Sans Mono")};

} // namespace

TEST(DrawTextInBoxTest, CornerLinesDrawTwoSidesOfTheBox)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    DrawCornerLines(dc, 10, 20, 110, 220, true);
    DrawCornerLines(dc, 10, 20, 110, 220, false);
    ASSERT_EQ(dc.lines.size(), 4u);
    // Top and left sides, then right and bottom sides.
    EXPECT_EQ(dc.lines[0].from, QPoint(110, 20));
    EXPECT_EQ(dc.lines[0].to, QPoint(10, 20));
    EXPECT_EQ(dc.lines[1].to, QPoint(10, 220));
    EXPECT_EQ(dc.lines[2].from, QPoint(110, 20));
    EXPECT_EQ(dc.lines[2].to, QPoint(110, 220));
    EXPECT_EQ(dc.lines[3].to, QPoint(10, 220));
}

TEST(DrawTextInBoxTest, AlignsByTheTextsExtent)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    dc.SelectFont(kFont);
    const QString text = QStringLiteral("Pile 7");
    const QSize extent = dc.GetTextExtent(text);
    const struct {
        int h;
        int v;
        QPoint at;
    } cases[] = {
        {1, 1, {100 + (300 - extent.width()) / 2, 50 + (80 - extent.height()) / 2}},
        {0, 0 + 2, {100, 50 + 80 - extent.height()}},
        {2, 1, {static_cast<int>(100 + 300 - 1.1 * extent.width()), 50 + (80 - extent.height()) / 2}},
        {1, 0, {100 + (300 - extent.width()) / 2, 52}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h * 10 + c.v);
        dc.texts.clear();
        DrawTextInBox(dc, text, 100, 50, 300, 80, c.h, c.v);
        ASSERT_EQ(dc.texts.size(), 1u);
        EXPECT_EQ(dc.texts[0].at, c.at);
    }
}

TEST(DrawTextInBoxTest, WrapsIntoEqualRows)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    dc.SelectFont(kFont);
    const QString text = QStringLiteral("ABCDEFGHIJ");
    const int average = static_cast<int>(dc.GetTextExtent(text).width() / 10.0 + 0.5);
    const int cy = dc.GetTextExtent(text).height();
    ASSERT_GT(average, 0);

    // Room for four characters a row: three rows of 4, 4 and 2.
    DrawTextInBox(dc, text, 0, 0, 4 * average + average / 2, 90, 0, 0);
    EXPECT_EQ(dc.TextsOnly(), (std::vector<QString>{"ABCD", "EFGH", "IJ"}));
    ASSERT_EQ(dc.texts.size(), 3u);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(dc.texts[row].at, QPoint(0, row * 30 + (30 - cy) / 2));

    // A text that fits stays on one line in the middle of the box.
    dc.texts.clear();
    DrawTextInBox(dc, QStringLiteral("AB"), 0, 0, 4 * average + average / 2, 90, 0, 0);
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].at, QPoint(0, (90 - cy) / 2));
}

// A box narrower than one character would leave no character for a row;
// it shows one character a row instead.
TEST(DrawTextInBoxTest, BoxNarrowerThanOneCharacterTakesOneCharacterARow)
{
    for (const bool printing : {false, true}) {
        SCOPED_TRACE(printing);
        Canvas canvas;
        RecordingDC dc(canvas.painter, printing);
        dc.SelectFont(kFont);
        DrawTextInBox(dc, QStringLiteral("桩号7"), 40, 0, 2, 300, 0, 0);
        EXPECT_EQ(dc.TextsOnly(), (std::vector<QString>{"桩", "号", "7"}));
        ASSERT_EQ(dc.texts.size(), 3u);
        EXPECT_EQ(dc.texts[1].at.y() - dc.texts[0].at.y(), 100);
        EXPECT_EQ(dc.texts[2].at.y() - dc.texts[1].at.y(), 100);
    }
}

// A caption with a unit in brackets, too wide for its cell, breaks between
// its words: "（µs）" stays whole on the next line rather than leaving its
// "）" alone there, and a block of lines that would fill the cell from
// border to border is set smaller so that it keeps clear of them.
TEST(DrawTextInBoxTest, BrokenCaptionKeepsItsBracketsAndClearOfTheBorders)
{
    const struct {
        QString text;
        std::vector<QString> lines;
    } cases[] = {
        {QStringLiteral("桩底反射时间（µs）"), {QStringLiteral("桩底反射时间"), QStringLiteral("（µs）")}},
        {QStringLiteral("波速（m/s）"), {QStringLiteral("波速"), QStringLiteral("（m/s）")}},
        {QStringLiteral("Reflex Time(µs)"), {QStringLiteral("Reflex"), QStringLiteral("Time(µs)")}},
    };
    for (const bool printing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text.toStdString() + (printing ? ", printing" : ""));
            Canvas canvas;
            RecordingDC dc(canvas.painter, printing);
            dc.SelectFont(kFont);
            const int cy = std::abs(dc.GetTextExtent(c.text).height());
            int widest = 0;
            for (const QString& line : c.lines)
                widest = std::max(widest, dc.GetTextExtent(line).width());
            // Room for the wider line beside a fifth of a line's height
            // on either side, and for four lines down.
            const int width = widest + 2 * (cy / 5) + 2;
            const int d = printing ? -1 : 1;
            DrawTextInBox(dc, c.text, 0, 0, width, d * 4 * cy, 1, 1);
            EXPECT_EQ(dc.TextsOnly(), c.lines);

            // Two lines' height and no more: the lines are set smaller.
            dc.texts.clear();
            DrawTextInBox(dc, c.text, 0, 0, width, d * 2 * cy, 1, 1);
            ASSERT_EQ(dc.texts.size(), 2u);
            for (const DrawnText& t : dc.texts)
                EXPECT_LT(std::abs(t.font.height), std::abs(kFont.height)) << t.text.toStdString();
        }
    }
}
