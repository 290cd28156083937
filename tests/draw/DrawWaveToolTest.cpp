// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrawWaveTool.h"

#include "CWaveSeries.h"
#include "DrawnPlotAxes.h"
#include "FrameState.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct DrawnText {
    QPoint at;
    QString text;
};

// A plotter that remembers every text it writes, in order.
class RecordingTool : public DrawWaveTool {
public:
    using DrawWaveTool::DrawWaveTool;

    void TextOut(int x, int y, const QString& text) override
    {
        texts.push_back({QPoint(x, y), text});
        DrawWaveTool::TextOut(x, y, text);
    }

    // The texts written above (upper) or below the time axis row y.
    std::vector<QString> TextsWhere(bool above, int axisY) const
    {
        std::vector<QString> result;
        for (const DrawnText& t : texts) {
            if ((t.at.y() < axisY) == above)
                result.push_back(t.text);
        }
        return result;
    }
    std::vector<QString> Texts() const
    {
        std::vector<QString> result;
        for (const DrawnText& t : texts)
            result.push_back(t.text);
        return result;
    }

    std::vector<DrawnText> texts;
};

class DrawWaveToolAxes : public ::testing::Test {
protected:
    void SetUp() override { frame.SetFunctionMode(FrameState::ModeOriginalWaves); }
    FrameState frame;
};

std::vector<QString> Q(std::initializer_list<const char*> texts)
{
    std::vector<QString> result;
    for (const char* t : texts)
        result.push_back(QString::fromUtf8(t));
    return result;
}

bool IsColour(const QImage& image, int x, int y, QColor colour)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixelColor(x, y) == colour;
}

// Whether the colour appears within radius pixels of (x, y).
bool ColourNear(const QImage& image, int x, int y, QColor colour, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (IsColour(image, x + dx, y + dy, colour))
                return true;
        }
    }
    return false;
}

bool AllWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return false;
        }
    }
    return true;
}

} // namespace

// Guards the mapping every tick, curve and mark relies on: xMin on column
// 0, xMax on width - 1, yMax on row 1 and yMin one row below the picture.
TEST(DrawWaveToolTest, ToPixelMapsTheWorldCorners)
{
    struct Case {
        const char* name;
        int width, height;
        float xMin, xMax, yMax, yMin;
        float x, y;
        QPoint expected;
    };
    const Case cases[] = {
        {"bottom left", 101, 51, 0.0f, 100.0f, 10.0f, -10.0f, 0.0f, -10.0f, {0, 51}},
        {"top right", 101, 51, 0.0f, 100.0f, 10.0f, -10.0f, 100.0f, 10.0f, {100, 1}},
        {"bottom right", 101, 51, 0.0f, 100.0f, 10.0f, -10.0f, 100.0f, -10.0f, {100, 51}},
        {"centre", 101, 51, 0.0f, 100.0f, 10.0f, -10.0f, 50.0f, 0.0f, {50, 26}},
        {"negative x range", 41, 11, -20.0f, 20.0f, 5.0f, -5.0f, 0.0f, 0.0f, {20, 6}},
        // trunc(2.5 * 40 / 40) = 2: truncation, not rounding.
        {"truncates", 41, 11, 0.0f, 40.0f, 10.0f, 0.0f, 2.99f, 0.0f, {2, 11}},
        {"outside is not clipped", 101, 51, 0.0f, 100.0f, 10.0f, -10.0f, 200.0f, 20.0f, {200, -24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawWaveTool tool;
        tool.Create(c.width, c.height);
        tool.SetRange(c.xMin, c.xMax, c.yMax, c.yMin);
        EXPECT_EQ(tool.ToPixel(c.x, c.y), c.expected);
    }
}

// Guards against a division by zero for a flat or empty curve: the world
// side of zero length gets a small range around its value.
TEST(DrawWaveToolTest, FlatRangeMapsToTheMiddle)
{
    DrawWaveTool tool;
    tool.Create(101, 51);
    tool.SetRange(5.0f, 5.0f, 0.0f, 0.0f);
    const QPoint p = tool.ToPixel(5.0f, 0.0f);
    EXPECT_NEAR(p.x(), 50, 1);
    EXPECT_NEAR(p.y(), 26, 1);
    EXPECT_LT(tool.GetXMin(), tool.GetXMax());
    EXPECT_LT(tool.GetYMin(), tool.GetYMax());
}

// Guards the ordinate labels: tonnes by the gravity, the thresholds of the
// three formats, the blank before positive labels and where the unit goes.
TEST_F(DrawWaveToolAxes, OrdinateLabelTexts)
{
    struct Case {
        const char* name;
        const char* unit;
        float yStep, yMax;
        std::vector<QString> upper, lower;
    };
    const Case cases[] = {
        {"tonnes", "t", 500.0f, 2000.0f, Q({" 51", " 102", " 153(t)"}), Q({"-51", "-102", "-153"})},
        {"one exactly", "kN", 1.0f, 4.0f, Q({" 1.00", " 2.00", " 3.00(kN)"}), Q({"-1.00", "-2.00", "-3.00"})},
        // A float 0.01 lies below the double 0.01.
        {"hundredth", "kN", 0.01f, 0.04f, Q({" 1.00e-02", " 2.00e-02", " 3.00e-02(kN)"}),
         Q({"-1.00e-02", "-2.00e-02", "-3.00e-02"})},
        {"half", "kN", 0.5f, 2.0f, Q({" 0.50", " 1.00", " 1.50(kN)"}), Q({"-0.50", "-1.00", "-1.50"})},
        // The top tick's label would leave the picture: the unit goes to
        // the one below, whose successor is that hidden label.
        {"unit below a hidden top label", "kN", 500.0f, 2010.0f, Q({" 500", " 1000", " 1500(kN)"}),
         Q({"-500", "-1000", "-1500"})},
        // Every fourth step labelled: n = 10, k = 2.
        {"thinned velocity", "m/s", 1.0f, 10.0f, Q({" 1.00", " 4.00", " 7.00(m/s)"}),
         Q({"-1.00", "-4.00", "-7.00"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTool tool(&frame);
        tool.Create(400, 300);
        tool.SetGravity(9.8f);
        tool.SetRange(0.0f, 40.0f, c.yMax, -c.yMax);
        tool.PaintAxes(c.yStep, -1.0f, -1.0f, QString::fromUtf8(c.unit), 1.0f);
        const int axisY = tool.GetOriginPixel().y();
        EXPECT_EQ(tool.TextsWhere(true, axisY), c.upper);
        EXPECT_EQ(tool.TextsWhere(false, axisY), c.lower);
    }
}

// Guards the thinning of the tick lines themselves, not only of the labels.
TEST_F(DrawWaveToolAxes, ThinnedTicksAreDrawnAtOneFourSevenOnly)
{
    DrawWaveTool tool(&frame);
    tool.Create(400, 300);
    tool.SetRange(0.0f, 40.0f, 10.0f, -10.0f);
    tool.PaintAxes(1.0f, -1.0f, -1.0f, QStringLiteral("m/s"), 1.0f);
    for (int v = 1; v <= 9; ++v) {
        SCOPED_TRACE(v);
        const QPoint p = tool.ToPixel(0.0f, static_cast<float>(v));
        const bool tick = v == 1 || v == 4 || v == 7;
        EXPECT_EQ(IsColour(tool.GetImage(), p.x() + 5, p.y(), Qt::black), tick);
    }
}

// Guards the two time rows: tick indices (not times) above and below the
// axis, each ending with "0" at the origin.
TEST_F(DrawWaveToolAxes, TimeRowsCountTicks)
{
    RecordingTool tool(&frame);
    tool.Create(400, 300);
    tool.SetRange(0.0f, 40.0f, 10.0f, -10.0f);
    tool.PaintAxes(-1.0f, 10.0f, 4.0f, QStringLiteral("kN"), 1.0f);
    const int axisY = tool.GetOriginPixel().y();
    EXPECT_EQ(tool.TextsWhere(true, axisY), Q({"1", "2", "3", "0"}));
    EXPECT_EQ(tool.TextsWhere(false, axisY), Q({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}));
}

// Guards the label rows of a picture drawn with its labels outside the
// curves, pinned with known sizes. An 800 x 300 picture writes its legends
// in 300 / 4 = 75 tenths of a point, 10 px at 96 dpi, and its axis numbers
// in 300 / 6 = 50 tenths raised to the smallest 70, 9 px. The installed
// sans face (DejaVu Sans: ascent 1901 and descent 483 of 2048 units) rounds
// them to lines of 9 + 2 = 11 and 8 + 2 = 10 rows. Above the curves, the
// legend's line with a pad of 11 / 6 = 1 row each side: the curves' top on
// row 13. Below them, two time rows of 10 rows, each after a gap of
// 10 / 4 = 2 rows, and a last gap of 2: 26 rows, so the curves' foot (the
// time axis) on row 300 - 26 - 1 = 273. The legend and the time rows'
// names lie in those rows.
TEST_F(DrawWaveToolAxes, LabelRowsOfA300RowPictureKeepTheirKnownHeights)
{
    QImage image(800, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    std::vector<float> samples(200);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 80.0f * std::sin(static_cast<float>(i) * 0.05f);
    const CWaveSeries series(samples.data(), static_cast<int>(samples.size()), 0.1f);
    RecordingTool tool(&frame);
    tool.DrawOnto(painter, QPoint(0, 0));
    tool.SetLabelsOutside(true);
    ASSERT_TRUE(tool.Create(800, 300));
    tool.SetRange(0.0f, 20.0f, 100.0f, -100.0f);
    tool.PaintAxes(50.0f, 2.0f, 4.0f, QStringLiteral("kN"), 1.0f);
    const QPen pen(QColor(200, 0, 0), 1);
    tool.DrawCurve(&series, QStringLiteral("F"), &pen);
    painter.end();

    const DrawnPlotAxes axes = FindDrawnPlotAxes(image, image.rect());
    ASSERT_TRUE(axes.Found());
    // The drawn lines are two pixels wide: a row either side.
    EXPECT_NEAR(axes.top, 13, 1);
    EXPECT_NEAR(axes.foot, 273, 1);
    // The face the pictures ask for, as the installed fonts give it.
    QFont face(QStringLiteral("Verdana"));
    face.setPixelSize(10);
    const QFontMetrics legend(face);
    face.setPixelSize(9);
    const QFontMetrics numbers(face);
    EXPECT_EQ(legend.height(), 11);
    EXPECT_EQ(numbers.height(), 10);
    for (const DrawnText& t : tool.texts) {
        SCOPED_TRACE(t.text.toStdString());
        if (t.text == QLatin1String("F")) {
            EXPECT_LE(t.at.y() + legend.height(), 13);
        } else if (t.text == QLatin1String("T(/10ms)") || t.text == QLatin1String("2L/C")) {
            EXPECT_GT(t.at.y(), 273);
        }
    }
}

TEST_F(DrawWaveToolAxes, NegativeStepsDrawTheAxisLinesOnly)
{
    RecordingTool tool(&frame);
    tool.Create(400, 300);
    tool.SetRange(0.0f, 40.0f, 10.0f, -10.0f);
    tool.PaintAxes(-1.0f, -1.0f, -1.0f, QStringLiteral("kN"), 1.0f);
    EXPECT_TRUE(tool.texts.empty());
    const QImage& image = tool.GetImage();
    const QPoint origin = tool.GetOriginPixel();
    EXPECT_TRUE(IsColour(image, 200, origin.y(), Qt::black)) << "time axis";
    EXPECT_TRUE(IsColour(image, 0, 150, Qt::black)) << "ordinate axis";
    const QPoint one = tool.ToPixel(0.0f, 1.0f);
    EXPECT_FALSE(IsColour(image, one.x() + 5, one.y(), Qt::black)) << "no tick";
}

// Guards that no axes appear while no file is loaded, and that every mode
// with a file draws them.
TEST(DrawWaveToolTest, AxesOnlyWithAFileLoaded)
{
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        FrameState frame;
        frame.SetFunctionMode(mode);
        RecordingTool tool(&frame);
        tool.Create(200, 100);
        tool.SetRange(0.0f, 40.0f, 10.0f, -10.0f);
        tool.PaintAxes(5.0f, 10.0f, 4.0f, QStringLiteral("kN"), 1.0f);
        EXPECT_EQ(AllWhite(tool.GetImage()), mode == 0);
        EXPECT_EQ(tool.texts.empty(), mode == 0);
    }
}

// Guards the right-hand axis: labels in the quantity's own unit (no
// tonnes), written left of the axis, the unit on the highest shown label.
TEST_F(DrawWaveToolAxes, SecondAxisLabels)
{
    RecordingTool tool(&frame);
    tool.Create(400, 300);
    tool.SetGravity(9.8f);
    tool.SetRange(0.0f, 40.0f, 2000.0f, -2000.0f);
    tool.DrawXYAxes(500.0f, QStringLiteral("t"), 1.0f);
    EXPECT_EQ(tool.Texts(), Q({" 500", " 1000", " 1500(t)", "-500", "-1000", "-1500"}));
    for (const DrawnText& t : tool.texts)
        EXPECT_LT(t.at.x(), tool.GetWidth() - 1) << t.text.toStdString();
}

// Guards the curve and its legend: pixels of the pen's colour along the
// samples, the legend line in its row, and an unnamed curve still taking a
// legend row.
TEST(DrawWaveToolTest, CurvesAndLegends)
{
    std::vector<float> samples(200);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 2.5f * std::sin(static_cast<float>(i) * 0.05f) - 3.0f; // below the legends
    CWaveSeries series(samples.data(), static_cast<int>(samples.size()), 0.1f);

    DrawWaveTool tool;
    tool.Create(400, 300);
    tool.SetRange(0.0f, 20.0f, 6.0f, -6.0f);
    const QColor red(200, 0, 0);
    const QColor blue(0, 0, 200);
    const QPen unnamedPen(blue, 1);
    const QPen namedPen(red, 1);
    tool.DrawCurve(&series, QString(), &unnamedPen);
    tool.DrawCurve(&series, QStringLiteral("B"), &namedPen);
    EXPECT_EQ(tool.GetCurveCount(), 2);

    const QImage& image = tool.GetImage();
    for (int i : {0, 31, 60, 95, 150, 199}) {
        SCOPED_TRACE(i);
        const QPoint p = tool.ToPixel(static_cast<float>(i) * 0.1f, samples[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(ColourNear(image, p.x(), p.y(), red, 1));
    }
    // Legend rows at trunc(n * (0.05 * 300 + 5)) = 20 n, the line from
    // 0.8 * 400 = 320 back to 300.
    EXPECT_TRUE(IsColour(image, 310, 40, red)) << "second row";
    EXPECT_FALSE(ColourNear(image, 310, 20, blue, 1)) << "no legend for the unnamed curve";
    EXPECT_FALSE(ColourNear(image, 310, 20, red, 1));
    // The legend's text is black, not in the curve's colour.
    int reddish = 0;
    int dark = 0;
    for (int y = 30; y < 46; ++y) {
        for (int x = 322; x < 340; ++x) {
            const QColor c = image.pixelColor(x, y);
            reddish += c.red() > c.green() + 40 ? 1 : 0;
            dark += c.lightness() < 100 ? 1 : 0;
        }
    }
    EXPECT_EQ(reddish, 0);
    EXPECT_GT(dark, 0);
}

// Guards that an empty series draws nothing and does not fail.
TEST(DrawWaveToolTest, EmptySeriesDrawsNothing)
{
    CWaveSeries empty;
    DrawWaveTool tool;
    tool.Create(100, 50);
    tool.SetRange(0.0f, 10.0f, 1.0f, -1.0f);
    tool.DrawCurve(&empty, QString(), nullptr);
    tool.DrawCurve(nullptr, QString(), nullptr);
    EXPECT_TRUE(AllWhite(tool.GetImage()));
}
