// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TvxAnViewLogic.h"

#include <gtest/gtest.h>

#include <string>

using namespace TvxAnViewLogic;

// Columns truncate towards zero; an empty axis or panel maps to 0 instead of
// dividing by zero.
TEST(TvxAnViewLogicTest, TimeAndPixel)
{
    EXPECT_EQ(TimeToPixel(10.0f, 40.0f, 400), 100);
    EXPECT_EQ(TimeToPixel(10.0f, 40.0f, 333), 83); // 83.25
    EXPECT_EQ(TimeToPixel(40.0f, 40.0f, 333), 333);
    EXPECT_EQ(TimeToPixel(10.0f, 0.0f, 400), 0);
    EXPECT_FLOAT_EQ(PixelToTime(100, 400, 40.0f), 10.0f);
    EXPECT_FLOAT_EQ(PixelToTime(100, 0, 40.0f), 0.0f);
}

// Segment k spans tp + 2k dL/c to tp + 2(k + 1) dL/c; a marker at t2L of a
// 20-segment pile gives index 20, one past the last.
TEST(TvxAnViewLogicTest, TimeAndSegment)
{
    const float tp = 2.0f;
    const float dL = 1.0f;
    const float c = 4.0f; // 2 dL / c = 0.5 ms a segment
    EXPECT_EQ(SegmentAtTime(2.25f, tp, dL, c), 0);
    EXPECT_EQ(SegmentAtTime(2.75f, tp, dL, c), 1);
    EXPECT_EQ(SegmentAtTime(11.75f, tp, dL, c), 19);
    EXPECT_EQ(MarkerSegment(2.0f, tp, dL, c), 0);
    EXPECT_EQ(MarkerSegment(2.75f, tp, dL, c), 1);
    EXPECT_EQ(MarkerSegment(12.0f, tp, dL, c), 20);
    EXPECT_EQ(SegmentAtTime(3.0f, tp, 0.0f, c), -1);
    EXPECT_EQ(MarkerSegment(3.0f, tp, 0.0f, c), -1);
}

TEST(TvxAnViewLogicTest, LabelTable)
{
    struct Row {
        bool result;
        char letter;
        const char* caption;
        const char* rows[4];
    };
    const Row rows[] = {
        // After new data and before a calculation the measured pair shows.
        {false, 'N', "F-ZV(kN)", {"F_Src MAX", "ZV_Src MAX", "F_Src", "ZV_Src"}},
        {false, 'V', "F-ZV(kN)", {"F_Src MAX", "ZV_Src MAX", "F_Src", "ZV_Src"}},
        {true, 'F', "F(kN)", {"F_Src MAX", "F_Res MAX", "F_Src", "F_Res"}},
        {true, 'V', "ZV(kN)", {"ZV_Src MAX", "ZV_Res MAX", "ZV_Src", "ZV_Res"}},
        {true, 'U', "Up Wave(kN)", {"UW_Src MAX", "UW_Res MAX", "UW_Src", "UW_Res"}},
        {true, 'D', "Down Wave(kN)", {"DW_Src MAX", "DW_Res MAX", "DW_Src", "DW_Res"}},
        {true, 'N', "F-ZV(kN)", {"F_Src MAX", "ZV_Src MAX", "F_Src", "ZV_Src"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(1, r.letter) + (r.result ? " result" : ""));
        const ValueLabels l = ValueLabelsFor(r.result, r.letter);
        EXPECT_EQ(l.caption, r.caption);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(l.rows[k], r.rows[k]);
    }
}

TEST(TvxAnViewLogicTest, MatchQualityTexts)
{
    EXPECT_EQ(MatchQualityText(false, false, 0.5f, false), "Select CmpType First");
    EXPECT_EQ(MatchQualityText(false, true, 0.5f, false), "Need to Manual/Auto Compute");
    EXPECT_EQ(MatchQualityText(false, false, 0.5f, true), "未设置计算方向");
    EXPECT_EQ(MatchQualityText(false, true, 0.5f, true), "请先进行计算");
    EXPECT_EQ(MatchQualityText(true, true, 1.234f, false), "1.23");
    EXPECT_EQ(MatchQualityText(true, false, 0.0f, true), "0.00");
}

// New data closes all four; a comparison opens the fitting pair; the first
// calculation opens storing and viewing, which a later comparison keeps.
TEST(TvxAnViewLogicTest, ButtonStates)
{
    const ButtonState fresh = ButtonsAfterNewData();
    EXPECT_EQ(fresh, (ButtonState{false, false, false, false}));
    const ButtonState chosen = ButtonsAfterComparison(fresh);
    EXPECT_EQ(chosen, (ButtonState{true, true, false, false}));
    const ButtonState computed = ButtonsAfterCalculation(chosen);
    EXPECT_EQ(computed, (ButtonState{true, true, true, true}));
    EXPECT_EQ(ButtonsAfterComparison(computed), computed);
}

TEST(TvxAnViewLogicTest, WindowMenu)
{
    struct Row {
        float tm;
        int segment, first, last;
        bool start, end;
    };
    const float tp = 2.0f;
    const float t2L = 12.0f;
    const Row rows[] = {
        {2.0f, 0, 0, 19, true, true},    // marker at tp right after new data
        {1.9f, 0, 0, 19, false, false},  // before tp
        {12.1f, 20, 0, 19, false, false}, // after t2L
        {8.0f, 12, 0, 10, false, true},  // past the window's end
        {4.0f, 4, 5, 19, true, false},   // before the window's start
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tm);
        const WindowMenuState s = WindowMenuFor(r.tm, tp, t2L, r.segment, r.first, r.last);
        EXPECT_EQ(s.startEnabled, r.start);
        EXPECT_EQ(s.endEnabled, r.end);
    }
    EXPECT_TRUE(WindowSegmentValid(19, 20));
    EXPECT_FALSE(WindowSegmentValid(20, 20));
    EXPECT_FALSE(WindowSegmentValid(-1, 20));
}

TEST(TvxAnViewLogicTest, MatchWindowBarsAndFitWindow)
{
    // 4h/5 = 240 on a 300-pixel panel.
    EXPECT_EQ(MatchWindowBarY(300, 0), 260);
    EXPECT_EQ(MatchWindowBarY(300, 1), 250);
    EXPECT_EQ(MatchWindowBarY(300, 2), 240);
    EXPECT_EQ(MatchWindowBarY(300, 3), 230);
    // Segments 0..19 of 0.5 ms from tp = 2 on a 40 ms axis 400 pixels wide:
    // 2 ms to 12 ms, the end line one pixel inside.
    const FitWindowPixels all = FitWindowToPixels(0, 19, 1.0f, 4.0f, 2.0f, 40.0f, 400);
    EXPECT_EQ(all.xs, 20);
    EXPECT_EQ(all.xe, 119);
    EXPECT_EQ(FitWindowToPixels(0, 19, 1.0f, 4.0f, 2.0f, 10.0f, 400).xe, 400); // capped at w
}

TEST(TvxAnViewLogicTest, ScalesOfTheResultPagesAndCharts)
{
    ResultScale s = ResultPageScale(2.5f);
    EXPECT_FLOAT_EQ(s.nice, 4.0f);
    EXPECT_FLOAT_EQ(s.top, 3.2f);
    s = ResultPageScale(450.0f);
    EXPECT_FLOAT_EQ(s.nice, 500.0f);
    EXPECT_FLOAT_EQ(s.top, 450.0f); // no multiple up to 400 lies above it
    // 730 kN: n = 800, 160 x 5 is the first above, so 6 divisions to 960.
    AxisDivisions d = DivisionsFor(730.0f);
    EXPECT_FLOAT_EQ(d.top, 960.0f);
    EXPECT_EQ(d.divisions, 6);
    d = DivisionsFor(100.0f); // n = 200: 40 x 3 = 120 > 100
    EXPECT_FLOAT_EQ(d.top, 160.0f);
    EXPECT_EQ(d.divisions, 4);
}

// A field that is not a number, or lies outside its range, is refused and
// the caller keeps the old value.
TEST(TvxAnViewLogicTest, ModelFieldInput)
{
    struct Row {
        const char* text;
        FieldCheck check;
        float value;
    };
    const Row rows[] = {
        {"2.5", FieldCheck::Ok, 2.5f},
        {" 12 ", FieldCheck::Ok, 12.0f},
        {"+3", FieldCheck::Ok, 3.0f},
        {"-50", FieldCheck::Ok, -50.0f},
        {"", FieldCheck::NotANumber, 7.0f},
        {"abc", FieldCheck::NotANumber, 7.0f},
        {"1,5", FieldCheck::NotANumber, 7.0f},
        {"2.5mm", FieldCheck::NotANumber, 7.0f},
        {"nan", FieldCheck::NotANumber, 7.0f},
        {"inf", FieldCheck::NotANumber, 7.0f},
        {"600", FieldCheck::OutOfRange, 7.0f},
        {"-101", FieldCheck::OutOfRange, 7.0f},
        {"1e40", FieldCheck::OutOfRange, 7.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        float v = 7.0f;
        EXPECT_EQ(ReadModelField(r.text, -100.0f, 500.0f, v), r.check);
        EXPECT_FLOAT_EQ(v, r.value);
    }
    const std::string msg = FieldRefusedMessage(FieldCheck::NotANumber, "Rl(kN)", 120.5f, -100.0f, 5000.0f, false);
    EXPECT_NE(msg.find("Rl(kN)"), std::string::npos);
    EXPECT_NE(msg.find("120.5"), std::string::npos);
    const std::string range = FieldRefusedMessage(FieldCheck::OutOfRange, "Gap(mm)", 0.0f, 0.0f, 500.0f, false);
    EXPECT_NE(range.find("0 .. 500"), std::string::npos);
    // The toe's cap is told in full digits, the bounds as typed.
    const std::string cap = FieldRefusedMessage(FieldCheck::OutOfRange, "Ru(kN)", 0.0f, -100.0f, 1000000.0f, false);
    EXPECT_NE(cap.find("-100 .. 1000000"), std::string::npos) << cap;
    const std::string quake = FieldRefusedMessage(FieldCheck::OutOfRange, "Ql(mm)", 1.0f, 0.01f, 9.99f, false);
    EXPECT_NE(quake.find("0.01 .. 9.99"), std::string::npos) << quake;
    EXPECT_EQ(FormatModelField(0.5f), "0.5");
    EXPECT_EQ(FormatModelField(1234567.0f), "1.23457e+06");
}
