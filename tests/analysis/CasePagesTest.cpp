// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseAnTabView.h"

#include "AppSettings.h"
#include "CCaseBaseDlg.h"
#include "CCaseCalc.h"
#include "CasePrintCharts.h"
#include "CasePrintLayout.h"
#include "CaseTestBlow.h"
#include "DeviceContext.h"
#include "FrameState.h"
#include "DrawnPlotAxes.h"
#include "RigidToeBlow.h"
#include "ResultSummary.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr QRgb kDarkBlue = qRgb(0, 0, 150);
constexpr QRgb kDarkRed = qRgb(150, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

class CasePages : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings{};
        state->SetFunctionMode(FrameState::ModeCaseAnalysis);
        view = std::make_unique<CCaseAnTabView>(*state);
        view->resize(1000, 620);
        view->show();
        ASSERT_TRUE(LoadFreeToeBlow(state->GetCaseCalc()));
        view->SelectFirstTab();
    }
    void TearDown() override { appSettings() = AppSettings{}; }

    QImage Render(int tab, int w, int h, int dpi = 96)
    {
        QImage image(w, h, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(dpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_TRUE(view->paintPage(tab, painter, image.rect()));
        return image;
    }

    std::unique_ptr<FrameState> state = std::make_unique<FrameState>();
    std::unique_ptr<CCaseAnTabView> view;
};

int CountIn(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// Every tab draws its own curves under the F-ZV plot, each in its table
// pen's colour; a curve drawn across the width leaves far more pixels than
// its legend entry (w/20).
TEST_F(CasePages, EveryTabDrawsBothPlots)
{
    const int w = 800;
    const int h = 600;
    const struct {
        const char* tab;
        std::vector<QRgb> lower;
    } tabs[] = {{"FZV/WDWU", {kDarkRed, kDarkBlue}},  // WD, WU
                {"FZV/ED", {kDarkBlue, kDarkRed}},    // energy, D
                {"FZV/Rsk", {kDarkBlue}},             // F - ZV
                {"FZV/TSCS", {kDarkRed, kDarkBlue}}}; // CS, TS
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tabs[tab].tab);
        const QImage image = Render(tab, w, h);
        const QRect upper(0, 2, w, h / 2 - 4);
        const QRect lower(0, h / 2 + 2, w, h / 2 - 4);
        EXPECT_GT(CountIn(image, upper, kDarkBlue), 200) << "F";
        EXPECT_GT(CountIn(image, upper, kDarkRed), 200) << "ZV";
        for (QRgb colour : tabs[tab].lower)
            EXPECT_GT(CountIn(image, lower, colour), 200) << qRed(colour);
    }
}

// The page groups: captions, labels with the force unit on the wave and
// resistance pages only, the row count each page shows.
TEST_F(CasePages, PageGroupsAndUnitLabels)
{
    const struct {
        const char* caption;
        int rows;
        const char* first;
        const char* firstInTonnes;
    } pages[] = {{"WD-WU", 4, "WDX(kN)", "WDX(t)"},
                 {"D-Energy", 7, "EMX(kN.m)", "EMX(kN.m)"},
                 {"Rsk", 3, "RskMX(kN)", "RskMX(t)"},
                 {"TS-CS", 4, "CSX(MPa)", "CSX(MPa)"}};
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(pages[tab].caption);
        view->SelectTab(tab);
        CCaseBaseDlg* page = view->GetPage(tab);
        EXPECT_EQ(page->GetGroupBox(2)->title(), QString::fromLatin1(pages[tab].caption));
        EXPECT_EQ(page->GetInfoLabel(11)->text(), QString::fromLatin1(pages[tab].first));
        for (int row = 11; row < 18; ++row)
            EXPECT_EQ(page->GetInfoEdit(row)->isVisible(), row < 11 + pages[tab].rows) << row;
        EXPECT_FALSE(page->GetInfoEdit(11)->text().isEmpty());
    }
    appSettings().m_nForceUnit = 1;
    for (int tab = 0; tab < 4; ++tab) {
        view->SelectTab(tab);
        EXPECT_EQ(view->GetPage(tab)->GetInfoLabel(11)->text(), QString::fromLatin1(pages[tab].firstInTonnes));
    }
    // WDX 2400 kN shows in tonnes.
    view->SelectTab(0);
    EXPECT_EQ(view->GetPage(0)->GetInfoEdit(11)->text(), QStringLiteral("244.90"));
}

// RskMX is the largest F - ZV from t1 to t2 wherever the record holds them:
// long piles on records that end before t2 + 2L/c, where the reflection of
// the toe (RigidToeBlow.h) arrives before t2, and a travel time of 1,200
// samples. The value is worked from the blow's own force and ZV.
TEST_F(CasePages, RskMaxIsTheLargestFMinusZvFromT1ToT2)
{
    const RigidToeBlow blows[] = {{.dt = 0.2f, .count = 256, .apex = 9.6f, .length = 50.0f},
                                  {.dt = 0.05f, .count = 1024, .apex = 9.65f, .length = 50.0f},
                                  {.dt = 0.025f, .count = 4096, .apex = 9.65f, .length = 60.0f}};
    for (const RigidToeBlow& b : blows) {
        SCOPED_TRACE(testing::Message() << b.length << " m at " << b.dt << " ms");
        const std::vector<float> force = b.Force();
        const std::vector<float> zv = b.Zv();
        CCaseCalc& calc = state->GetCaseCalc();
        ASSERT_TRUE(calc.SetPileParams(RigidToeBlow::kDensity, RigidToeBlow::kWaveSpeed, RigidToeBlow::kWaveSpeed,
                                       RigidToeBlow::kArea, 0.5f, 1.0f, 50.0f));
        ASSERT_TRUE(calc.SetData(force.data(), zv.data(), b.count, b.dt));
        calc.SetPileLength(b.length);
        view->onBlowLoaded(true);
        const auto i1 = static_cast<std::size_t>(std::lround(b.apex / b.dt));
        const auto i2 = static_cast<std::size_t>(std::lround((b.apex + b.Travel()) / b.dt));
        ASSERT_LT(i2, force.size());
        float rskMax = 0.0f;
        for (std::size_t i = i1; i <= i2; ++i)
            rskMax = std::max(rskMax, force[i] - zv[i]);
        ASSERT_GT(rskMax, 0.9f * b.toe);
        view->SelectTab(2);
        EXPECT_EQ(view->GetPage(2)->GetInfoLabel(11)->text(), QStringLiteral("RskMX(kN)"));
        EXPECT_EQ(view->GetPage(2)->GetInfoEdit(11)->text().toStdString(), FormatFixed2(rskMax));
        view->SelectTab(0);
    }
}

// The hover cursor refills the page rows: snapped onto t1 (sample 64 of the
// free-toe blow) the wave page reads the peak of the wave going down.
TEST_F(CasePages, HoverRefillsThePageRows)
{
    CCaseBaseDlg* page = view->GetPage(0);
    page->RenderBitmap(page->GetPlotFrame()->rect());
    page->HoverAt(QPoint(page->GetPeakX(), 50));
    EXPECT_EQ(page->GetInfoEdit(13)->text(), QStringLiteral("2400.00"));  // WD at t1
    EXPECT_EQ(page->GetInfoEdit(14)->text(), QStringLiteral("0.00"));     // nothing has come up yet
}

// The time scale stretches the lower plot as it does the upper one, so the
// marker lines meet both: at scale 2 the peak of WD (t1) lies twice as far
// from the left edge.
TEST_F(CasePages, LowerPlotFollowsTheTimeScale)
{
    const auto peakColumn = [&](float scale) {
        appSettings().m_fTimeScale = scale;
        const QImage image = Render(0, 800, 600);
        // The lower plot's curves, below its legends: from the top of its
        // drawn value axis down.
        const DrawnPlotAxes lower = FindDrawnPlotAxes(image, QRect(0, 300, 800, 300));
        if (!lower.Found())
            return -2;
        for (int y = lower.top; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (image.pixel(x, y) == kDarkRed)
                    return x;
        return -1;
    };
    const int one = peakColumn(1.0f);
    const int two = peakColumn(2.0f);
    ASSERT_GT(one, 0);
    EXPECT_NEAR(two, 2 * one, 3);
}

// Painting the energy page draws the energy in kN.m from a copy: the CASE
// computation keeps its kN.mm, so EMX and EFN never change by repainting.
TEST_F(CasePages, RepaintingLeavesTheEnergyAlone)
{
    const CWaveSeries& energy = state->GetCaseCalc().GetEnergySeries();
    const std::vector<float> before = [&] {
        std::vector<float> v;
        for (int i = 0; i < energy.GetCount(); ++i)
            v.push_back(energy.ValueAt(i));
        return v;
    }();
    view->SelectTab(1);
    const QString emx = view->GetPage(1)->GetInfoEdit(11)->text();
    for (int i = 0; i < 3; ++i)
        Render(1, 600, 400);
    for (int i = 0; i < energy.GetCount(); ++i)
        ASSERT_EQ(energy.ValueAt(i), before[static_cast<std::size_t>(i)]) << i;
    view->GetPage(1)->UpdateInfo();
    EXPECT_EQ(view->GetPage(1)->GetInfoEdit(11)->text(), emx);
}

// Table pens take the device's resolution: at 600 dpi the factor is 6, so
// WU (width 1) is six pixels thick where it lies on the zero line before the
// blow, drawn over WD (width 2, twelve pixels).
TEST_F(CasePages, CurvePensScaleWithTheDeviceResolution)
{
    const int w = 800;
    const int h = 600;
    const QRect beforeBlow(10, h / 2 + 2, 1, h / 2 - 4);
    const QImage screen = Render(0, w, h, 96);
    EXPECT_EQ(CountIn(screen, beforeBlow, kDarkBlue), 1);
    const QImage print = Render(0, w, h, 600);
    EXPECT_EQ(CountIn(print, beforeBlow, kDarkBlue), 6);
    EXPECT_EQ(CountIn(print, beforeBlow, kDarkRed), 6);
}

// The stack in 1000 pixels: plot tops at 25, 275, 525 and 775; the printed
// F-ZV plot's picture starts at its top, the page plots' 20 lower (their
// caption room). The left edge line stands 50 right of the rectangle and
// starts where the plotted range does, below the picture's legend row:
// within the first tenth of the plot, nothing drawn above it.
TEST_F(CasePages, PrintedPlotsStackInTheirRows)
{
    QImage image(700, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view->DrawPrintWaves(painter, image.rect());
    }
    const int pictureTops[] = {25, 275 + 20, 525 + 20, 775 + 20};
    for (int top : pictureTops) {
        SCOPED_TRACE(top);
        int edge = top;
        while (edge < top + 23 && image.pixel(50, edge) != kBlack)
            ++edge;
        EXPECT_LT(edge, top + 23);
        EXPECT_EQ(image.pixel(50, top - 1), kWhite);
    }
    // Printed curves are black on white except the wave plot's table pens.
    EXPECT_GT(CountIn(image, QRect(51, 295, 600, 225), kDarkRed), 100);
    EXPECT_EQ(CountIn(image, QRect(51, 545, 600, 450), kDarkRed), 0);
}

// The upright copy for a page whose y axis points up: the picture's first
// row lands at the rectangle's top, its last at the bottom; on a y-down
// page likewise.
TEST(CasePrintUpright, FirstRowAtTheRectanglesTop)
{
    const auto draw = [](QPainter& painter, const QRect& r) {
        painter.fillRect(r, Qt::blue);
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::red);
    };
    QImage image(400, 400, QImage::Format_RGB32);
    // 100 dpi: one pixel per 0.01 inch.
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    for (const bool upward : {true, false}) {
        SCOPED_TRACE(upward);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            DeviceContext dc(painter, true);
            dc.SetMapMode(upward ? DeviceContext::MapLoEnglish : DeviceContext::MapText);
            const LogicalRect r = upward ? LogicalRect{100, -50, 300, -250} : LogicalRect{100, 50, 300, 250};
            PrintUpright(dc, r, draw);
        }
        EXPECT_EQ(image.pixel(200, 50), qRgb(255, 0, 0));
        EXPECT_EQ(image.pixel(200, 51), qRgb(0, 0, 255));
        EXPECT_EQ(image.pixel(200, 249), qRgb(0, 0, 255));
        EXPECT_EQ(image.pixel(200, 49), kWhite);
        EXPECT_EQ(image.pixel(200, 250), kWhite);
    }
}

// The capacity chart: one bar a capacity, black for a value above zero, a
// red stub below zero; the bars stand on the axis at slots 2, 9, 16, 23.
TEST_F(CasePages, CapacityChartBars)
{
    const CCaseCalc& calc = state->GetCaseCalc();
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view->DrawCapacityChart(painter, image.rect());
    }
    const int left = 50;
    const int bottom = 400 - 30;
    const int u = (600 - 10 - left) / 28;
    const float values[] = {calc.CalcRSP(), calc.CalcRMX(), calc.CalcRSU(), calc.CalcEnergyFormula(-1.0f)};
    float largest = values[0];
    for (float v : values)
        largest = std::max(largest, v);
    const CapacityScale scale = CapacityChartScale(largest);
    const int barSlots[] = {2, 9, 16, 23};
    int shown = 0;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const int b = CapacityBarHeight(values[k], scale.top, bottom - 40);
        const QRgb inside = image.pixel(left + barSlots[k] * u + 3 * u / 2, bottom - 1);
        if (b > 1) {
            EXPECT_EQ(inside, kBlack);
        } else if (b < 0) {
            EXPECT_EQ(inside, qRgb(255, 0, 0));
        }
        shown += b != 0 ? 1 : 0;
    }
    EXPECT_GT(shown, 0);
    // Grid lines in grey, one per interval and the foot.
    int grey = 0;
    for (int y = 40; y <= bottom; ++y)
        grey += image.pixel(left + 1, y) == qRgb(155, 155, 155) ? 1 : 0;
    EXPECT_EQ(grey, scale.intervals);  // the foot is covered by the axis
}

// A blow whose record states no hammer (the placeholder 90 kN dropped 90 m)
// has no driving-formula capacity: no bar stands at its slot and the chart
// scales to the capacities the blow gives, RMX = 1500 kN of the rigid toe
// standing at least half the plot high.
TEST_F(CasePages, CapacityChartScalesToTheCapacitiesTheBlowGives)
{
    const RigidToeBlow b;
    const std::vector<float> force = b.Force();
    const std::vector<float> zv = b.Zv();
    CCaseCalc& calc = state->GetCaseCalc();
    ASSERT_TRUE(calc.SetPileParams(RigidToeBlow::kDensity, RigidToeBlow::kWaveSpeed, RigidToeBlow::kWaveSpeed,
                                   RigidToeBlow::kArea, 0.0f, CCaseCalc::kHammerNotGiven,
                                   CCaseCalc::kHammerNotGiven));
    ASSERT_TRUE(calc.SetData(force.data(), zv.data(), b.count, b.dt));
    calc.SetPileLength(b.length);
    ASSERT_GT(calc.GetDisplacementSeries().LastValue(), 0.0f);
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view->DrawCapacityChart(painter, image.rect());
    }
    const int left = 50;
    const int top = 40;
    const int bottom = 400 - 30;
    const int u = (600 - 10 - left) / 28;
    const auto column = [&](int slot) { return QRect(left + slot * u + 1, top, 3 * u - 2, bottom - top - 1); };
    EXPECT_EQ(CountIn(image, column(23), kBlack), 0);
    const int rmxColumn = left + 9 * u + 3 * u / 2;
    int height = 0;
    while (height < bottom - top && image.pixel(rmxColumn, bottom - 1 - height) == kBlack)
        ++height;
    EXPECT_GE(height, (bottom - top) / 2);
}

// Capacities below zero draw red stubs and no bar: a blow whose force falls
// far below its velocity after the peak gives negative CASE capacities (RMX
// at most 0), and with the pile moving back up the driving formula gives 0;
// the axis then runs from 0 to 0.2.
TEST_F(CasePages, CapacityChartWithNegativeValues)
{
    std::vector<float> force(512, 0.0f);
    std::vector<float> zv(512, 0.0f);
    for (int i = 40; i <= 88; ++i) {
        const float pulse = 100.0f * static_cast<float>(24 - std::abs(i - 64));
        zv[static_cast<std::size_t>(i)] = pulse;
        force[static_cast<std::size_t>(i)] = pulse;
    }
    for (std::size_t i = 89; i < 512; ++i) {
        force[i] = -5000.0f;
        zv[i] = -3000.0f;
    }
    CCaseCalc& calc = state->GetCaseCalc();
    ASSERT_TRUE(calc.SetData(force.data(), zv.data(), 512, 0.125f));
    calc.SetPileLength(20.0f);
    calc.Recalc();
    ASSERT_LT(calc.CalcRSP(), 0.0f);
    ASSERT_LE(calc.CalcRMX(), 0.0f);
    ASSERT_LT(calc.CalcRSU(), 0.0f);
    ASSERT_EQ(calc.CalcEnergyFormula(-1.0f), 0.0f);

    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view->DrawCapacityChart(painter, image.rect());
    }
    // Axis 0 to 0.2 in two intervals: the stubs are a fifth of 165 pixels.
    EXPECT_EQ(CountIn(image, QRect(51, 40, 530, 290), kBlack), 0);
    EXPECT_GT(CountIn(image, QRect(51, 330, 530, 40), qRgb(255, 0, 0)), 2 * 40 * 20);
}

} // namespace
