// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportCharts.h"

#include "AppSettings.h"
#include "CPrintWaveChart.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "RecordingDC.h"
#include "TriangleBlowDrawing.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kEpsilon(QChar(0x03B5));

bool Inside(const LogicalRect& r, const QPoint& p)
{
    return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

// The texts of the given set, in the order they were drawn.
std::vector<QString> DrawnOf(const RecordingDC& dc, const std::vector<QString>& wanted)
{
    std::vector<QString> found;
    for (const DrawnText& t : dc.texts)
        if (std::find(wanted.begin(), wanted.end(), t.text) != wanted.end())
            found.push_back(t.text);
    return found;
}

// Whether a drawn text ends with the suffix: the value axis writes its unit
// after its top label.
bool DrawnEnding(const RecordingDC& dc, const QString& suffix)
{
    return std::any_of(dc.texts.begin(), dc.texts.end(), [&](const DrawnText& t) { return t.text.endsWith(suffix); });
}

class CaseReportChartsTest : public TriangleBlowDrawingTest {};

TEST(CaseReportGeometry, GapsMarkersAndCells)
{
    // The gap grows with the group only past 900 pixels.
    const std::pair<int, int> gaps[] = {{0, 2}, {899, 2}, {900, 3}, {3000, 10}};
    for (const auto& [height, gap] : gaps)
        EXPECT_EQ(ChartGap(height), gap) << height;

    // 1000 pixels showing 100 ms: t1 at 10 ms is 100 pixels in; showing half
    // the time (S 2) moves it twice as far.
    EXPECT_EQ(MarkerX(10.0f, 50, 1000, 100.0f, 1.0f), 150);
    EXPECT_EQ(MarkerX(10.0f, 50, 1000, 100.0f, 2.0f), 250);
    EXPECT_EQ(MarkerX(1.0e30f, 0, 1000, 100.0f, 1.0f), 100000000) << "a damaged marker stays an int";
    EXPECT_EQ(MarkerX(10.0f, 50, 1000, 0.0f, 1.0f), 50) << "no record, no division by zero";

    // Printed at 96 dpi the gap is 20: 2x2 cells of 490 x 390.
    const auto grid = FourWaveformCells({0, 0, 1000, 800}, 1, true, 96);
    EXPECT_EQ(grid[0], (LogicalRect{0, 0, 490, 390})) << "k0 top left";
    EXPECT_EQ(grid[1], (LogicalRect{510, 0, 1000, 390})) << "k1 top right";
    EXPECT_EQ(grid[2], (LogicalRect{510, 410, 1000, 800})) << "k2 bottom right";
    EXPECT_EQ(grid[3], (LogicalRect{0, 410, 490, 800})) << "k3 bottom left";
    // The column reads k0, k3, k1, k2 from the top.
    const auto column = FourWaveformCells({0, 0, 1000, 800}, 0, true, 96);
    EXPECT_EQ(column[0], (LogicalRect{0, 0, 980, 180}));
    EXPECT_EQ(column[3], (LogicalRect{0, 200, 980, 380}));
    EXPECT_EQ(column[1], (LogicalRect{0, 400, 980, 580}));
    EXPECT_EQ(column[2], (LogicalRect{0, 600, 980, 780}));
    // A Word picture at 600 dpi: shrunk by 5 a side, gap 10 x 6.
    const auto word = FourWaveformCells({0, 0, 1000, 800}, 1, false, 600);
    EXPECT_EQ(word[0], (LogicalRect{5, 5, 470, 370}));
    EXPECT_EQ(word[2], (LogicalRect{530, 430, 995, 795}));
}

TEST(CaseReportGeometry, ShownMeasuredChannels)
{
    struct Case {
        const char* name;
        std::array<bool, 4> strain;
        std::array<bool, 4> accel;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"3 strain, 4 acceleration: A1 e1 A2 e2", {true, true, true, false}, {true, true, true, true}, {4, 0, 5, 1}},
        {"later channels fill in", {false, false, true, true}, {false, true, false, true}, {5, 2, 7, 3}},
        {"acceleration only", {false, false, false, false}, {true, false, true, false}, {4, 6}},
        {"nothing", {false, false, false, false}, {false, false, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownOriginChannels(MakeChannelRecord(c.strain, c.accel)), c.shown);
    }
}

TEST(CaseReportGeometry, KindsAndPens)
{
    InitGlobalTables();
    EXPECT_EQ(CheckedKinds({0, 1, 0, 1, 1, 0, 0, 1}), (std::vector<int>{1, 3, 4, 7}));
    const char* captions[] = {"F-ZV", "DW-UW", "Energy-D", "UW-D", "Energy", "D", "Rsk", "Tp"};
    for (int k = 0; k < kResultKindCount; ++k)
        EXPECT_STREQ(GetResultKind(k).caption, captions[k]);
    // UW-D shares WU's pen with DW-UW and D's with Energy-D.
    EXPECT_EQ(FirstCurvePen(3, 1).color(), FirstCurvePen(1, 1).color());
    EXPECT_EQ(SecondCurvePen(3, 1).color(), SecondCurvePen(2, 1).color());
    EXPECT_EQ(FirstCurvePen(0, 6).widthF(), 6.0 * FirstCurvePen(0, 1).widthF());
    EXPECT_EQ(SecondCurvePen(4, 1).style(), Qt::NoPen) << "Energy has no second curve";
    EXPECT_EQ(FirstCurvePen(9, 1).style(), Qt::NoPen);
}

TEST_F(CaseReportChartsTest, ResultGroupDrawsTheTwoLowestCheckedKinds)
{
    m_data.curveChecks = {0, 1, 1, 0, 0, 0, 1, 0};
    Canvas canvas(1000, 800);
    RecordingDC dc(canvas.painter, true);
    const LogicalRect rect{0, 0, 1000, 800};
    DrawResultCurves(dc, m_data, rect);
    // DW-UW above, Energy-D below; Rsk is checked but not drawn.
    const std::vector<QString> legends = {"WU", "WD", "Energy   ", "D        ", "Rsk       "};
    EXPECT_EQ(DrawnOf(dc, legends), (std::vector<QString>{"WU", "WD", "Energy   ", "D        "}));
    EXPECT_LT(dc.FindText("WU")->at.y(), 400 - 2);
    EXPECT_GT(dc.FindText("Energy   ")->at.y(), 400 + 2);
    // Energy-D has its displacement scale on the right.
    EXPECT_TRUE(DrawnEnding(dc, "(mm)"));
    // The grey between the charts: 2 g = 4 pixels around the middle.
    EXPECT_EQ(canvas.image.pixelColor(500, 399), QColor(100, 100, 100));
    EXPECT_EQ(canvas.image.pixelColor(500, 401), QColor(100, 100, 100));

    // Markers at t0, t1 (8 ms) and t2 (18 ms) over the curves of both
    // charts, on the charts' time scale; the band from t1 to t2 sits at the
    // foot of the upper curves.
    const LogicalRect upper = CPrintWaveChart::PlotArea({0, 0, 1000, 398}, false);
    const LogicalRect lower = CPrintWaveChart::PlotArea({0, 402, 1000, 800}, false);
    const float d = m_calc.GetDuration();
    const int x1 = MarkerX(8.0f, upper.left, upper.Width(), d, 1.0f);
    const int x2 = MarkerX(18.0f, upper.left, upper.Width(), d, 1.0f);
    const auto vertical = [&](int x) {
        return std::any_of(dc.lines.begin(), dc.lines.end(), [&](const DrawnLine& l) {
            return l.from == QPoint(x, upper.top) && l.to == QPoint(x, lower.bottom);
        });
    };
    EXPECT_TRUE(vertical(x1));
    EXPECT_TRUE(vertical(x2));
    const int bandTop = upper.bottom - upper.Height() / 8;
    EXPECT_TRUE(std::any_of(dc.lines.begin(), dc.lines.end(), [&](const DrawnLine& l) {
        return l.from == QPoint(x1, bandTop) && l.to == QPoint(x2, bandTop);
    }));
    EXPECT_EQ(dc.GetPen().color(), QColor(Qt::black)) << "the band's outline";
}

TEST_F(CaseReportChartsTest, SingleKindFillsTheRectangleWithItsBandAtTheFoot)
{
    m_data.curveChecks = {0, 0, 0, 0, 0, 0, 0, 1};
    Canvas canvas(1000, 800);
    RecordingDC dc(canvas.painter, false);
    DrawResultCurves(dc, m_data, {0, 0, 1000, 800});
    EXPECT_NE(dc.FindText("TS       "), nullptr);
    EXPECT_TRUE(DrawnEnding(dc, "(MPa)"));
    const LogicalRect plot = CPrintWaveChart::PlotArea({0, 0, 1000, 800}, false);
    const int x1 = MarkerX(8.0f, plot.left, plot.Width(), m_calc.GetDuration(), 1.0f);
    const int bandTop = plot.bottom - plot.Height() / 8;
    EXPECT_TRUE(std::any_of(dc.lines.begin(), dc.lines.end(), [&](const DrawnLine& l) {
        return l.from == QPoint(x1, bandTop) && l.to.y() == bandTop;
    }));
    // In a Word picture the dashes are green.
    int green = 0;
    for (int y = plot.top; y < bandTop; ++y)
        green += canvas.image.pixelColor(x1, y) == QColor(0, 150, 0) ? 1 : 0;
    EXPECT_GT(green, plot.Height() / 4);
}

TEST_F(CaseReportChartsTest, ForceUnitTonnesOnlyOnForceCharts)
{
    m_data.forceUnit = "t";
    struct Case {
        int kind;
        const char* unit;
    };
    const Case cases[] = {{0, "(t)"}, {1, "(t)"}, {3, "(t)"}, {6, "(t)"},
                          {2, "(kN.m)"}, {4, "(kN.m)"}, {5, "(mm)"}, {7, "(MPa)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Canvas canvas(800, 400);
        RecordingDC dc(canvas.painter, true);
        CPrintWaveChart chart;
        DrawResultChart(dc, m_data, {0, 0, 800, 400}, c.kind, chart);
        EXPECT_TRUE(DrawnEnding(dc, c.unit));
        EXPECT_FALSE(DrawnEnding(dc, "(kN)"));
    }
}

TEST_F(CaseReportChartsTest, FourWaveformsInTheirCells)
{
    m_data.curveChecks = {1, 1, 1, 0, 0, 1, 0, 0};
    Canvas canvas(1000, 800);
    RecordingDC dc(canvas.painter, true);
    DrawFourWaveformChart(dc, m_data, {0, 0, 1000, 800}, 1);
    const auto cells = FourWaveformCells({0, 0, 1000, 800}, 1, true, 96);
    // The first legend of each kind: F-ZV, DW-UW, Energy-D, D.
    const char* firsts[] = {"F", "WU", "Energy   ", "D         "};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(firsts[i]);
        const DrawnText* legend = dc.FindText(firsts[i]);
        ASSERT_NE(legend, nullptr);
        EXPECT_TRUE(Inside(cells[i], legend->at));
    }
    EXPECT_TRUE(dc.lines.empty() || std::none_of(dc.lines.begin(), dc.lines.end(), [](const DrawnLine& l) {
        return l.from.x() == l.to.x() && l.from.y() == 0 && l.to.y() == 390;
    })) << "two by two draws no markers";
}

TEST_F(CaseReportChartsTest, FourWaveformsNeedFourKinds)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    m_data.curveChecks = {1, 1, 1, 0, 0, 0, 0, 0};
    Canvas canvas(1000, 800);
    RecordingDC dc(canvas.painter, true);
    DrawFourWaveformChart(dc, m_data, {0, 0, 1000, 800}, 0);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "When the report format is not Format 1, choose exactly 4 waveforms!");
    EXPECT_TRUE(dc.texts.empty());
    EXPECT_TRUE(dc.lines.empty());
}

TEST_F(CaseReportChartsTest, MeasuredChannelChartsAndTheirLabels)
{
    const CBlowRecord record = MakeChannelRecord({true, true, true, false}, {true, true, true, true});
    m_data.record = &record;
    const std::vector<QString> labels = {"A1", "A2", "A3", "A4", kEpsilon + "1", kEpsilon + "2", kEpsilon + "3"};
    {
        Canvas canvas(800, 800);
        RecordingDC dc(canvas.painter, true);
        DrawOriginCurves(dc, m_data, {0, 0, 800, 800});
        EXPECT_EQ(DrawnOf(dc, labels), (std::vector<QString>{"A1", kEpsilon + "1", "A2", kEpsilon + "2"}));
        // Each label ends over the right end of its curves, in the row above
        // them; the second chart spans 800/4 less the gaps.
        const DrawnText* second = dc.FindText(kEpsilon + "1");
        const LogicalRect plot = CPrintWaveChart::PlotArea({0, 202, 800, 398}, false);
        EXPECT_EQ(second->at, QPoint(plot.right, 202));
        EXPECT_EQ(second->align & DeviceContext::AlignCenter, DeviceContext::AlignRight);
        EXPECT_TRUE(DrawnEnding(dc, QStringLiteral("(u") + kEpsilon + ")"));
    }
    // Sensor mode 1: the strain inputs hold the third and fourth
    // accelerometers.
    m_data.sensorMode = 1;
    Canvas canvas(800, 800);
    RecordingDC dc(canvas.painter, true);
    DrawOriginCurves(dc, m_data, {0, 0, 800, 800});
    EXPECT_EQ(DrawnOf(dc, labels), (std::vector<QString>{"A1", "A3", "A2", "A4"}));
    EXPECT_FALSE(DrawnEnding(dc, QStringLiteral("(u") + kEpsilon + ")"));
    EXPECT_TRUE(DrawnEnding(dc, "(m/s²)"));
    EXPECT_EQ(GetOriginChannel(0, 1).labelFactor, 1.0f) << "labelled as acceleration, scaled as one";
    EXPECT_EQ(GetOriginChannel(0, 0).labelFactor, 1000.0f);
}

TEST_F(CaseReportChartsTest, NothingToDrawLeavesGrey)
{
    Canvas canvas(400, 400);
    RecordingDC dc(canvas.painter, true);
    DrawResultCurves(dc, m_data, {0, 0, 400, 400});
    const CBlowRecord empty = MakeChannelRecord({false, false, false, false}, {false, false, false, false});
    m_data.record = &empty;
    DrawOriginCurves(dc, m_data, {0, 0, 400, 400});
    EXPECT_TRUE(dc.texts.empty());
    EXPECT_EQ(canvas.image.pixelColor(200, 200), QColor(100, 100, 100));
}

} // namespace
