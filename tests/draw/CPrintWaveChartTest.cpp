// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintWaveChart.h"

#include "CWaveSeries.h"
#include "RecordingDC.h"

#include <QPen>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The value-axis labels in the order drawn: those above the time axis
// first, upwards, then those below it, downwards.
std::vector<QString> ValueLabels(const RecordingDC& dc, int axisX, int valueTick)
{
    std::vector<QString> labels;
    for (const DrawnText& t : dc.texts) {
        if (t.at.x() == static_cast<int>(axisX + 1.5 * valueTick))
            labels.push_back(t.text);
    }
    return labels;
}

} // namespace

TEST(CPrintWaveChartTest, WorldCornersMapToTheRectangle)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    CPrintWaveChart chart;
    chart.Attach(&dc, 100, 50, 1100, 450, nullptr);
    chart.SetWorldRect(0.0f, 100.0f, 10.0f, -10.0f);
    // xmin at the left edge, ymin at the bottom edge, ymax one unit below
    // the top edge, xmax one unit inside the right edge.
    EXPECT_EQ(chart.WorldToDevice(0.0f, -10.0f), QPoint(100, 450));
    EXPECT_EQ(chart.WorldToDevice(100.0f, 10.0f), QPoint(1099, 51));
    EXPECT_EQ(chart.GetOrigin(), QPoint(100, 451 - 200));
}

TEST(CPrintWaveChartTest, TickLabelsFollowTheValueOfAStep)
{
    const struct {
        const char* name;
        float step;
        float ymax;
        const char* unit;
        std::vector<QString> labels;
    } cases[] = {
        // 98 kN a step shown in tonnes at 9.8 kN per t.
        {"tonnes", 98.0f, 350.0f, "t", {" 10", " 20", " 30(t)", "-10", "-20", "-30"}},
        {"kN", 98.0f, 350.0f, "kN", {" 98", " 196", " 294(kN)", "-98", "-196", "-294"}},
        {"decimals", 0.5f, 1.6f, "m/s", {" 0.50", " 1.00", " 1.50(m/s)", "-0.50", "-1.00", "-1.50"}},
        {"exactly one", 1.0f, 2.5f, "mm", {" 1.00", " 2.00(mm)", "-1.00", "-2.00"}},
        {"exponent", 0.005f, 0.012f, "m", {" 5.00e-03", " 1.00e-02(m)", "-5.00e-03", "-1.00e-02"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        RecordingDC dc(canvas.painter);
        CPrintWaveChart chart;
        chart.Attach(&dc, 0, 0, 1000, 400, nullptr);
        chart.SetWorldRect(0.0f, 100.0f, c.ymax, -c.ymax);
        chart.SetUnitFactor(9.8f);
        chart.DrawTimeAxes(c.step, 0.0f, 0.0f, QString::fromLatin1(c.unit), 1.0f);
        EXPECT_EQ(ValueLabels(dc, 0, 7), c.labels);
        // The captions stand whatever the steps.
        EXPECT_NE(dc.FindText(QStringLiteral("2L/C")), nullptr);
        EXPECT_NE(dc.FindText(QStringLiteral("T(/10ms)")), nullptr);
    }
}

// On a page whose y axis points up the chart is given with its top above
// its bottom; its ticks, marks and captions must turn round with it, so that
// on paper both charts look the same.
TEST(CPrintWaveChartTest, UpwardRectangleMirrorsTicksAndCaptions)
{
    struct Sides {
        int timeTick = 0;     // end of a time tick relative to the axis
        int timeLabel = 0;    // top of its label relative to the axis
        int travelMark = 0;   // end of a travel-time mark
        int travelLabel = 0;  // top of its label
        int caption2L = 0;    // "2L/C" relative to the axis
        int captionT = 0;     // "T(/10ms)" relative to the axis
    };
    const auto draw = [](int top, int bottom) {
        Canvas canvas;
        RecordingDC dc(canvas.painter);
        CPrintWaveChart chart;
        chart.Attach(&dc, 0, top, 1000, bottom, nullptr);
        chart.SetWorldRect(-5.0f, 50.0f, 10.0f, -10.0f);
        chart.DrawTimeAxes(0.0f, 10.0f, 8.0f, QStringLiteral("kN"), 1.0f);
        const int axis = chart.GetOrigin().y();
        const int at10 = chart.WorldToDevice(10.0f, 0.0f).x();
        const int at8 = chart.WorldToDevice(8.0f, 0.0f).x();
        Sides sides;
        for (const DrawnLine& line : dc.lines) {
            if (line.from.x() == at10 && line.to.x() == at10 && line.from.y() == axis)
                sides.timeTick = line.to.y() - axis;
            if (line.from.x() == at8 && line.to.x() == at8 && line.from.y() == axis)
                sides.travelMark = line.to.y() - axis;
        }
        for (const DrawnText& t : dc.texts) {
            if (t.at.x() == at10 && t.text == QLatin1String("1"))
                sides.timeLabel = t.at.y() - axis;
            if (t.at.x() == at8 && t.text == QLatin1String("1"))
                sides.travelLabel = t.at.y() - axis;
        }
        sides.caption2L = dc.FindText(QStringLiteral("2L/C"))->at.y() - axis;
        sides.captionT = dc.FindText(QStringLiteral("T(/10ms)"))->at.y() - axis;
        return sides;
    };
    const Sides down = draw(0, 400);
    const Sides up = draw(400, 0);

    // Time ticks and their labels above the axis on paper, travel-time marks
    // and "2L/C" below it, "T(/10ms)" above it.
    EXPECT_LT(down.timeTick, 0);
    EXPECT_LT(down.timeLabel, down.timeTick);
    EXPECT_GT(down.travelMark, 0);
    EXPECT_GT(down.travelLabel, 0);
    EXPECT_GT(down.caption2L, 0);
    EXPECT_LT(down.captionT, 0);
    // Label places are truncated toward zero, so a mirrored one may lie a
    // unit nearer the axis.
    EXPECT_EQ(up.timeTick, -down.timeTick);
    EXPECT_NEAR(up.timeLabel, -down.timeLabel, 1);
    EXPECT_EQ(up.travelMark, -down.travelMark);
    EXPECT_NEAR(up.travelLabel, -down.travelLabel, 1);
    EXPECT_NEAR(up.caption2L, -down.caption2L, 1);
    EXPECT_NEAR(up.captionT, -down.captionT, 1);
}

TEST(CPrintWaveChartTest, CurveStaysInsideTheRectangleAndAddsItsLegend)
{
    std::vector<float> samples(200);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i % 20) - 10.0f;
    const CWaveSeries wave(samples.data(), static_cast<int>(samples.size()), 0.5f);

    Canvas canvas;
    RecordingDC dc(canvas.painter);
    CPrintWaveChart chart;
    chart.Attach(&dc, 100, 0, 1100, 400, nullptr);
    // The record runs from 0 to 99.5; the chart shows 10 to 60.
    chart.SetWorldRect(10.0f, 60.0f, 12.0f, -12.0f);
    chart.DrawSeries(wave, QStringLiteral("F"), QPen(Qt::red, 2));
    chart.DrawSeries(wave, QStringLiteral("ZV"), QPen(Qt::blue, 2));

    int curveSegments = 0;
    for (const DrawnLine& line : dc.lines) {
        if (line.from.y() == line.to.y() && line.from.x() == 900)
            continue; // legend strokes
        EXPECT_GE(line.from.x(), 100);
        EXPECT_GE(line.to.x(), 100);
        EXPECT_LE(line.to.x(), 1100);
        ++curveSegments;
    }
    // Samples 20 to 120 of each curve lie inside (10 ms to 60 ms).
    EXPECT_EQ(curveSegments, 2 * 101);

    // Legend rows: a stroke W/20 long ending 0.8 W in, the text after it.
    const DrawnText* f = dc.FindText(QStringLiteral("F"));
    const DrawnText* zv = dc.FindText(QStringLiteral("ZV"));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(zv, nullptr);
    EXPECT_EQ(f->at, QPoint(902, 25 + 5));
    EXPECT_EQ(zv->at, QPoint(902, 50 + 5));
    EXPECT_EQ(f->align, DeviceContext::AlignLeft | DeviceContext::AlignBaseline);
    EXPECT_EQ(chart.GetCurveCount(), 2);
}

TEST(CPrintWaveChartTest, FontSizesFollowTheRectangle)
{
    const struct {
        int width;
        int height;
        bool wide;
        int tick;
        int caption;
    } cases[] = {
        {1000, 400, false, 119, 143},   // diagonal 1077.0
        {1000, -400, false, 119, 143},  // upward: the same size
        {1000, 400, true, 226, 271},    // width counted double: 2039.6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Canvas canvas;
        RecordingDC dc(canvas.painter);
        CPrintWaveChart chart;
        chart.Attach(&dc, 0, c.height < 0 ? -c.height : 0, c.width, c.height < 0 ? 0 : c.height, nullptr);
        chart.SetWide(c.wide);
        EXPECT_EQ(chart.TickFontTenths(), c.tick);
        EXPECT_EQ(chart.CaptionFontTenths(), c.caption);
    }
}

// The second axis stands at the right edge; its labels end left of their
// ticks and only the topmost carries the unit.
TEST(CPrintWaveChartTest, RightValueAxisLabelsEndBeforeTheirTicks)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    CPrintWaveChart chart;
    chart.Attach(&dc, 0, 0, 1000, 400, nullptr);
    chart.SetWorldRect(0.0f, 100.0f, 3.5f, -3.5f);
    chart.DrawValueAxes(1.0f, QStringLiteral("m/s"), 1.0f);

    // Axis at x 999, ticks 7 long, a tick font 16 high: a label starts
    // 10.5 plus 8 per character left of the axis.
    std::vector<QString> labels;
    for (const DrawnText& t : dc.texts) {
        SCOPED_TRACE(t.text.toStdString());
        labels.push_back(t.text);
        EXPECT_EQ(t.at.x(), t.text.size() == 5 ? 948 : 908);
    }
    EXPECT_EQ(labels, (std::vector<QString>{" 1.00", " 2.00", " 3.00(m/s)", "-1.00", "-2.00", "-3.00"}));
}
