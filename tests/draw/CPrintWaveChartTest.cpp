// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintWaveChart.h"

#include "CWaveSeries.h"
#include "RecordingDC.h"

#include <QPen>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A rectangle with its top above its bottom on paper, whichever way y runs.
QRect Upright(const LogicalRect& r)
{
    return QRect(QPoint(std::min(r.left, r.right), std::min(r.top, r.bottom)),
                 QPoint(std::max(r.left, r.right), std::max(r.top, r.bottom)));
}

// Where a drawn text lies on the page, from its anchor, its alignment and
// its size in the font it was drawn in; s is -1 on a page whose y runs up.
QRect TextBox(RecordingDC& dc, const DrawnText& t, int s)
{
    dc.SelectFont(t.font);
    const QSize size = dc.GetTextExtent(t.text);
    const DeviceContext::TextMetrics metrics = dc.GetTextMetrics();
    const int horizontal = t.align & DeviceContext::AlignCenter;
    int left = t.at.x();
    if (horizontal == DeviceContext::AlignCenter)
        left -= size.width() / 2;
    else if (horizontal == DeviceContext::AlignRight)
        left -= size.width();
    int top = t.at.y();
    if ((t.align & DeviceContext::AlignBaseline) == DeviceContext::AlignBaseline)
        top -= metrics.ascent * s;
    const int bottom = top + size.height() * s;
    return QRect(QPoint(left, std::min(top, bottom)), QPoint(left + size.width(), std::max(top, bottom)));
}

// A chart with every label it can carry: value axes left and right, time
// ticks and travel marks with their captions, two legends.
struct FullChart {
    FullChart(RecordingDC& dc, const LogicalRect& rect, bool wide)
    {
        std::vector<float> samples(200);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(i % 20) - 10.0f;
        const CWaveSeries wave(samples.data(), static_cast<int>(samples.size()), 0.5f);
        chart.SetWide(wide);
        chart.Attach(&dc, rect.left, rect.top, rect.right, rect.bottom, nullptr);
        chart.SetWorldRect(-5.0f, 95.0f, 12.0f, -12.0f);
        chart.DrawTimeAxes(4.0f, 10.0f, 8.0f, QStringLiteral("kN"), 1.0f);
        chart.SetWorldRect(0.0f, 100.0f, 12.0f, -12.0f);
        chart.DrawSeries(wave, QStringLiteral("WD"), QPen(Qt::red, 2));
        chart.DrawValueAxes(4.0f, QStringLiteral("mm"), 1.0f);
        chart.DrawSeries(wave, QStringLiteral("Energy"), QPen(Qt::blue, 2));
    }
    CPrintWaveChart chart;
};

} // namespace

TEST(CPrintWaveChartTest, WorldCornersMapToTheCurvesArea)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    CPrintWaveChart chart;
    const LogicalRect rect{100, 50, 1100, 450};
    chart.Attach(&dc, rect.left, rect.top, rect.right, rect.bottom, nullptr);
    chart.SetWorldRect(0.0f, 100.0f, 10.0f, -10.0f);
    const LogicalRect plot = CPrintWaveChart::PlotArea(rect, false);
    // Room is left on every side for the labels.
    EXPECT_GT(plot.left, rect.left);
    EXPECT_LT(plot.right, rect.right);
    EXPECT_GT(plot.top, rect.top);
    EXPECT_LT(plot.bottom, rect.bottom);
    // xmin at the area's left edge, ymin at its bottom edge, ymax one unit
    // below its top edge, xmax one unit inside its right edge.
    EXPECT_EQ(chart.WorldToDevice(0.0f, -10.0f), QPoint(plot.left, plot.bottom));
    EXPECT_EQ(chart.WorldToDevice(100.0f, 10.0f), QPoint(plot.right - 1, plot.top + 1));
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
        {"tonnes", 98.0f, 350.0f, "t", {"0", "10", "20", "30", "-10", "-20", "-30", "(t)"}},
        {"kN", 98.0f, 350.0f, "kN", {"0", "98", "196", "294", "-98", "-196", "-294", "(kN)"}},
        {"decimals", 0.5f, 1.8f, "m/s", {"0.00", "0.50", "1.00", "1.50", "-0.50", "-1.00", "-1.50", "(m/s)"}},
        {"exponent", 0.005f, 0.012f, "m", {"0.00e+00", "5.00e-03", "1.00e-02", "-5.00e-03", "-1.00e-02", "(m)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        RecordingDC dc(canvas.painter);
        CPrintWaveChart chart;
        const LogicalRect rect{0, 0, 1000, 400};
        chart.Attach(&dc, rect.left, rect.top, rect.right, rect.bottom, nullptr);
        chart.SetWorldRect(0.0f, 100.0f, c.ymax, -c.ymax);
        chart.SetUnitFactor(9.8f);
        chart.DrawTimeAxes(c.step, 10.0f, 8.0f, QString::fromLatin1(c.unit), 1.0f);
        // The value labels are those that end left of the curves' area.
        const int left = CPrintWaveChart::PlotArea(rect, false).left;
        std::vector<QString> labels;
        for (const DrawnText& t : dc.texts) {
            if (t.at.x() < left)
                labels.push_back(t.text);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_NE(dc.FindText(QStringLiteral("2L/C")), nullptr);
        EXPECT_NE(dc.FindText(QStringLiteral("T(/10ms)")), nullptr);
    }
}

// Every number, unit, caption and legend stands outside the curves' area,
// inside the chart's rectangle and clear of every other text, on pages whose
// y runs down or up and for narrow and wide charts.
TEST(CPrintWaveChartTest, LabelsStandOutsideTheCurvesAndApart)
{
    const struct {
        const char* name;
        LogicalRect rect;
        bool wide;
    } cases[] = {
        {"page", {0, 0, 1400, 500}, false},
        {"wide cell", {0, 0, 700, 300}, true},
        // A page in 0.01 inch whose y runs up from its top edge.
        {"y up", {0, 0, 1400, -500}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(1500, 600);
        RecordingDC dc(canvas.painter);
        if (c.rect.bottom < c.rect.top)
            dc.SetMapMode(DeviceContext::MapLoEnglish);
        FullChart full(dc, c.rect, c.wide);
        const int s = c.rect.bottom < c.rect.top ? -1 : 1;
        const QRect outer = Upright(c.rect);
        const QRect plot = Upright(CPrintWaveChart::PlotArea(c.rect, c.wide));
        std::vector<QRect> boxes;
        for (const DrawnText& t : dc.texts) {
            SCOPED_TRACE(t.text.toStdString());
            const QRect box = TextBox(dc, t, s);
            EXPECT_FALSE(box.adjusted(1, 1, -1, -1).intersects(plot)) << "over the curves";
            EXPECT_TRUE(outer.adjusted(-1, -1, 1, 1).contains(box)) << "outside the chart";
            for (const QRect& other : boxes)
                EXPECT_FALSE(box.adjusted(1, 1, -1, -1).intersects(other)) << "over another text";
            boxes.push_back(box);
        }
        for (const char* expected : {"T(/10ms)", "2L/C", "WD", "Energy", "(kN)", "(mm)"})
            EXPECT_NE(dc.FindText(QString::fromLatin1(expected)), nullptr) << expected;
    }
}

TEST(CPrintWaveChartTest, CurveStaysInsideItsAreaAndLegendsStandSideBySide)
{
    std::vector<float> samples(200);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i % 20) - 10.0f;
    const CWaveSeries wave(samples.data(), static_cast<int>(samples.size()), 0.5f);

    Canvas canvas;
    RecordingDC dc(canvas.painter);
    CPrintWaveChart chart;
    const LogicalRect rect{100, 0, 1100, 400};
    chart.Attach(&dc, rect.left, rect.top, rect.right, rect.bottom, nullptr);
    const LogicalRect plot = CPrintWaveChart::PlotArea(rect, false);
    // The record runs from 0 to 99.5; the chart shows 10 to 60.
    chart.SetWorldRect(10.0f, 60.0f, 12.0f, -12.0f);
    chart.DrawSeries(wave, QStringLiteral("F"), QPen(Qt::red, 2));
    chart.DrawSeries(wave, QStringLiteral("ZV"), QPen(Qt::blue, 2));

    int curveSegments = 0;
    for (const DrawnLine& line : dc.lines) {
        if (line.from.y() == line.to.y() && line.from.y() < plot.top)
            continue; // legend strokes, above the curves
        EXPECT_GE(line.from.x(), plot.left);
        EXPECT_GE(line.to.x(), plot.left);
        EXPECT_LE(line.to.x(), plot.right);
        ++curveSegments;
    }
    // Samples 20 to 120 of each curve lie inside (10 ms to 60 ms).
    EXPECT_EQ(curveSegments, 2 * 101);

    const DrawnText* f = dc.FindText(QStringLiteral("F"));
    const DrawnText* zv = dc.FindText(QStringLiteral("ZV"));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(zv, nullptr);
    EXPECT_EQ(f->at.y(), zv->at.y());
    EXPECT_GT(zv->at.x(), f->at.x() + TextBox(dc, *f, 1).width());
    EXPECT_LT(f->at.y(), plot.top);
    EXPECT_EQ(chart.GetCurveCount(), 2);
}

// The fonts grow with the chart: the captions' size in tenths of a point is
// the chart's diagonal (in logical units) / 1.5 x 0.2 = diagonal / 7.5, the
// tick numbers' a sixth smaller, diagonal / 9, both cut to whole tenths. A
// 1000 x 400 chart's diagonal is sqrt(1000^2 + 400^2) = 1077.03: captions
// 143.6 -> 143, ticks 119.7 -> 119. A wide chart counts its width twice:
// sqrt(2000^2 + 400^2) = 2039.6, captions 271.9 -> 271, ticks 226.6 -> 226.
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
        chart.SetWide(c.wide);
        chart.Attach(&dc, 0, c.height < 0 ? -c.height : 0, c.width, c.height < 0 ? 0 : c.height, nullptr);
        EXPECT_EQ(chart.TickFontTenths(), c.tick);
        EXPECT_EQ(chart.CaptionFontTenths(), c.caption);
    }
}

// The second axis stands at the right edge of the curves' area; its labels
// start right of it, its unit above them.
TEST(CPrintWaveChartTest, RightValueAxisLabelsStandRightOfTheCurves)
{
    Canvas canvas;
    RecordingDC dc(canvas.painter);
    CPrintWaveChart chart;
    const LogicalRect rect{0, 0, 1000, 400};
    chart.Attach(&dc, rect.left, rect.top, rect.right, rect.bottom, nullptr);
    chart.SetWorldRect(0.0f, 100.0f, 3.5f, -3.5f);
    chart.DrawValueAxes(1.0f, QStringLiteral("m/s"), 1.0f);
    const LogicalRect plot = CPrintWaveChart::PlotArea(rect, false);

    std::vector<QString> labels;
    for (const DrawnText& t : dc.texts) {
        SCOPED_TRACE(t.text.toStdString());
        labels.push_back(t.text);
        EXPECT_GT(t.at.x(), plot.right);
        EXPECT_EQ(t.align & DeviceContext::AlignCenter, DeviceContext::AlignLeft);
    }
    EXPECT_EQ(labels, (std::vector<QString>{"0.00", "1.00", "2.00", "3.00", "-1.00", "-2.00", "-3.00", "(m/s)"}));
    EXPECT_LT(dc.FindText(QStringLiteral("(m/s)"))->at.y(), plot.top);
}
