// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrawWaveToolVer.h"

#include "CWaveSeries.h"
#include "FrameState.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tick layout of a depth or quantity axis: the last tick carries the end
// of the range, one interval is added for a remainder, the step doubles
// while the band is too short, and no interval is made for none.
TEST(DrawWaveToolVerTest, AxisTicks)
{
    struct Case {
        const char* name;
        float start, end, step;
        int band;
        float minSpacing;
        int count;
        int spacing;
        QStringList labels;
    };
    const Case cases[] = {
        {"0 to 23 by 5", 0.0f, 23.0f, 5.0f, 600, 20.0f, 5, 120,
         {"0.0", "5.0", "10.0", "15.0", "20.0", "23.0"}},
        {"band too short: the step doubles", 0.0f, 23.0f, 5.0f, 100, 30.0f, 3, 33, {"0.0", "10.0", "20.0", "23.0"}},
        {"shorter than a step: one interval", 7.5f, 8.0f, 1.0f, 300, 20.0f, 1, 300, {"7.5", "8.0"}},
        {"never below one interval", 0.0f, 23.0f, 5.0f, 10, 30.0f, 1, 10, {"0.0", "23.0"}},
        {"no range", 2.0f, 2.0f, 1.0f, 300, 20.0f, 0, 0, {}},
        {"no step", 0.0f, 23.0f, 0.0f, 300, 20.0f, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DepthAxisTicks t = LayOutDepthTicks(c.start, c.end, c.step, c.band, c.minSpacing);
        EXPECT_EQ(t.count, c.count);
        EXPECT_EQ(t.spacing, c.spacing);
        EXPECT_EQ(t.labels, c.labels);
    }
}

struct Chart {
    std::unique_ptr<FrameState> frame = std::make_unique<FrameState>();
    DrawWaveToolVer plot{frame.get()};

    Chart(int mode, const QString& title, int width = 400, int height = 600)
    {
        frame->SetFunctionMode(FrameState::ModePileDriving);
        plot.Create(width, height);
        plot.SetShowGrid(1);
        plot.SetMode(mode);
        plot.SetRange(0.0f, 100.0f, 0.0f, 23.0f);
        plot.PaintAxes(5.0f, 25.0f, -1.0f, title, 1.0f);
    }
};

// The title takes two lines of room unless it starts on its second; the
// printed mode uses the large texts.
TEST(DrawWaveToolVerTest, TitleRoomAndTextSizes)
{
    Chart oneLine(2, QStringLiteral("RMX(kN)"));
    Chart secondLine(2, QStringLiteral("\r\nRMX(kN)"));
    Chart none(2, QString());
    const int labelRoom = none.plot.XBand().bottom - none.plot.XBand().top;
    const int twoLines = oneLine.plot.XBand().bottom - none.plot.XBand().bottom;
    const int oneLineRoom = secondLine.plot.XBand().bottom - none.plot.XBand().bottom;
    EXPECT_GT(labelRoom, 0);
    EXPECT_NEAR(twoLines, 2 * oneLineRoom, 1);
    EXPECT_EQ(none.plot.YBand().top, none.plot.XBand().bottom);

    EXPECT_EQ(none.plot.SmallTextSize(), 12);
    EXPECT_EQ(none.plot.LargeTextSize(), 14);
    Chart printed(1, QString());
    EXPECT_EQ(printed.plot.SmallTextSize(), 24);
    EXPECT_EQ(printed.plot.LargeTextSize(), 30);
    EXPECT_GT(printed.plot.XBand().bottom, none.plot.XBand().bottom);
}

// A title that a narrow chart wraps into three lines even in the smaller
// face gets the room of the third, so it is not written over the values
// along the top; a chart just too narrow for the large face keeps two lines
// in a smaller one.
TEST(DrawWaveToolVerTest, WrappedTitleGetsItsRoom)
{
    const QString title = QStringLiteral("CSX(MPa)\r\nMax Measured Compr. Stress");
    Chart wide(2, title, 600);
    Chart narrow(2, title, 120);
    const int wideRoom = wide.plot.XBand().bottom - wide.plot.XBand().top;
    const int narrowRoom = narrow.plot.XBand().bottom - narrow.plot.XBand().top;
    EXPECT_GE(narrowRoom - wideRoom, narrow.plot.SmallTextSize());
    EXPECT_EQ(narrow.plot.YBand().top, narrow.plot.XBand().bottom);

    QFont large(QStringLiteral("Arial"));
    large.setStyleHint(QFont::SansSerif);
    large.setBold(true);
    large.setPixelSize(wide.plot.LargeTextSize());
    const int oneLine = QFontMetrics(large).horizontalAdvance(QStringLiteral("Max Measured Compr. Stress"));
    Chart tight(2, title, oneLine + 4);
    EXPECT_EQ(tight.plot.XBand().bottom - tight.plot.XBand().top, wideRoom);
}

// Depth grows downwards: a sample's depth maps to its tick, its value along
// the top axis; the curve is drawn in the pen's colour between them.
TEST(DrawWaveToolVerTest, CurveAlongTheDepthAxis)
{
    Chart c(2, QStringLiteral("RMX(kN)\r\nMax CASE Method Capacity"));
    const DrawWaveToolVer::Band& x = c.plot.XBand();
    const DrawWaveToolVer::Band& y = c.plot.YBand();
    EXPECT_EQ(c.plot.YTickCount(), 5);
    EXPECT_EQ(c.plot.ToPixel(0.0f, 0.0f), QPoint(x.left, y.top));
    EXPECT_EQ(c.plot.ToPixel(100.0f, 23.0f), QPoint(x.right, y.bottom));
    EXPECT_EQ(c.plot.ToPixel(50.0f, 11.5f).x(), x.left + (x.right - x.left) / 2);

    std::vector<float> values = {20.0f, 40.0f, 60.0f, 80.0f, 80.0f};
    CWaveSeries series(values.data(), static_cast<int>(values.size()), 5.0f);
    const QPen pen(QColor(192, 45, 8), 2);
    c.plot.DrawCurve(&series, QStringLiteral("Embedded Length(m)"), &pen);
    EXPECT_EQ(c.plot.GetCurveCount(), 1);
    const QImage& image = c.plot.GetImage();
    // Halfway between the samples at 5 m and 10 m the line passes 50.
    const QPoint mid = c.plot.ToPixel(50.0f, 7.5f);
    bool found = false;
    for (int dx = -3; dx <= 3 && !found; ++dx)
        found = image.pixelColor(mid.x() + dx, mid.y()) == QColor(192, 45, 8);
    EXPECT_TRUE(found);
}

} // namespace
