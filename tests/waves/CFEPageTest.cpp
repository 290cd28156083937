// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CFEPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CWaveSeries.h"
#include "DrawnPlotAxes.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "UiLanguageScope.h"
#include "WavePageProbe.h"
#include "WaveViewState.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kSamples = 1024;
constexpr float kDt = 0.05f;
// c^2 rho A = 4^2 * 49 * 1 = 784 kN per unit strain, so a strain of 0.125
// is a force of 98 kN.
constexpr float kWaveSpeed = 4.0f;
constexpr float kDensity = 49.0f;
constexpr float kArea = 1.0f;

const QColor kForcePen(150, 0, 0);
const QColor kStrainPen(0, 0, 150);
const QColor kSelection(200, 200, 255);

// A strain pulse of peak `peak` at sample 200 and a dip of `dip` at 500.
std::vector<float> Pulse(float peak, float dip)
{
    std::vector<float> samples(kSamples, 0.0f);
    for (int i = 150; i < 250; ++i)
        samples[static_cast<std::size_t>(i)] = peak * std::sin(3.14159265f * static_cast<float>(i - 150) / 100.0f);
    samples[200] = peak;
    for (int i = 450; i < 550; ++i)
        samples[static_cast<std::size_t>(i)] = dip * std::sin(3.14159265f * static_cast<float>(i - 450) / 100.0f);
    samples[500] = dip;
    return samples;
}

// A channel without data.
const std::vector<float> kNoData;

bool BandHas(const QImage& image, int top, int bottom, QColor colour)
{
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

class CFEPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTables();
        appSettings() = AppSettings();
        state.SetFunctionMode(FrameState::ModeOriginalWaves);
    }
    void TearDown() override { appSettings() = AppSettings(); }

    // Channel k holds the pulse of strains[k] when it is given; the others
    // hold no data. The sensor mode must be set before.
    void Load(const std::array<std::vector<float>, 4>& strains)
    {
        record.Init(kDensity, kWaveSpeed, kWaveSpeed, kArea, 20.0f, kSamples, kDt, 10.0f);
        CBlowRecord::ChannelSamples raw{};
        CBlowRecord::ChannelFactors factors{};
        for (std::size_t k = 0; k < 4; ++k) {
            raw[k] = strains[k].empty() ? nullptr : strains[k].data();
            factors[k] = strains[k].empty() ? 0.0f : 1.0f;
        }
        const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
        record.SetStrainData(raw, factors, factors, none, none);
        page.SetBlowRecord(&record);
        page.ResetPage();
    }

    QString Readout(int slot, int row) const { return page.GetCurveValueEdit(slot, row)->text(); }
    QString Label(int slot, int row) const { return page.GetCurveLabel(slot, row)->text(); }

    FrameState state;
    WaveViewState view;
    CBlowRecord record;
    CFEPage page{state, view};
    LanguageScope english{kEnglish};
};

// Guards the captions and readouts of both sensor modes: strains in
// microstrain, forces in the chosen unit once the tab view applies it, and
// in sensor mode 1 the second channel pair as accelerations, unscaled.
TEST_F(CFEPageTest, CaptionsAndReadoutsBySensorMode)
{
    Load({Pulse(0.125f, -0.05f), Pulse(0.01f, -0.002f), kNoData, kNoData});
    EXPECT_EQ(page.GetCurveGroup(0)->title(), QStringLiteral("F1"));
    EXPECT_EQ(page.GetCurveGroup(1)->title(), QStringLiteral("ε1"));
    const QString forceRows[] = {"FMX1(kN)", "FMN1(kN)", "F1(kN)", "T(ms)"};
    const QString strainRows[] = {"εMX1(uε)", "εMN1(uε)", "ε1(uε)", "T(ms)"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Label(0, row), forceRows[row]);
        EXPECT_EQ(Label(1, row), strainRows[row]);
    }
    EXPECT_EQ(Readout(1, 0), QStringLiteral("125.00"));
    EXPECT_EQ(Readout(1, 1), QStringLiteral("-50.00"));
    EXPECT_EQ(Readout(0, 0), QStringLiteral("98.00"));

    appSettings().m_nForceUnit = 1;
    appSettings().m_fGravity = 9.8f;
    page.UpdateForceUnitLabels();
    page.UpdateValues();
    EXPECT_EQ(Label(0, 0), QStringLiteral("FMX1(t)"));
    EXPECT_EQ(Readout(0, 0), QStringLiteral("10.00"));
    EXPECT_EQ(Label(1, 0), QStringLiteral("εMX1(uε)"));

    appSettings() = AppSettings();
    appSettings().m_nSensorMode = 1;
    Load({Pulse(0.125f, -0.05f), Pulse(0.01f, -0.002f), Pulse(1.0f, 0.0f), Pulse(1.0f, 0.0f)});
    EXPECT_EQ(page.GetCurveGroup(1)->title(), QStringLiteral("A3"));
    EXPECT_EQ(page.GetCurveGroup(3)->title(), QStringLiteral("A4"));
    const QString accelRows[] = {"AMX3(m/s^2)", "AMN3(m/s^2)", "A3(m/s^2)", "T(ms)"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Label(1, row), accelRows[row]);
    // The second channel pair follows the mode too, under its own number.
    EXPECT_EQ(page.GetCurveGroup(5)->title(), QStringLiteral("ε3"));
    EXPECT_EQ(Label(7, 0), QStringLiteral("εMX4(m/s^2)"));
    EXPECT_EQ(Readout(1, 1), QStringLiteral("-0.05"));
    EXPECT_EQ(Readout(3, 0), QStringLiteral("0.01"));
}

// Guards which bands a blow shows: the first two channels always, the
// others only with data; a band without data reads 0.
TEST_F(CFEPageTest, BandsByChannelData)
{
    Load({kNoData, Pulse(0.01f, -0.002f), kNoData, kNoData});
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(page.IsCurveVisible(slot), slot < 4) << slot;
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Readout(0, row), QStringLiteral("0"));
    EXPECT_EQ(Readout(3, 0), QStringLiteral("10.00"));

    Load({Pulse(0.01f, 0.0f), kNoData, Pulse(0.01f, 0.0f), kNoData});
    EXPECT_EQ(page.CountVisibleCurves(), 6);
    EXPECT_TRUE(page.IsCurveVisible(5));
    EXPECT_FALSE(page.IsCurveVisible(6));
}

// Guards the ordinate of a band and the lock that keeps one ordinate per
// quantity: peak 100 and minimum -150 kN give +-180 kN in steps of 80.
TEST_F(CFEPageTest, OrdinateRules)
{
    std::vector<float> force(100, 0.0f);
    force[10] = 100.0f;
    force[20] = -150.0f;
    const CWaveSeries series(force.data(), 100, kDt);
    EXPECT_FLOAT_EQ(CFEPage::OrdinateMaximum(series, true), 180.0f);
    EXPECT_FLOAT_EQ(CFEPage::OrdinateStep(180.0f), 80.0f);
    std::vector<float> flat(100, 0.0f);
    EXPECT_FLOAT_EQ(CFEPage::OrdinateMaximum(CWaveSeries(flat.data(), 100, kDt), false), 1.2e-5f);

    float stored = WaveViewState::kNotSet;
    EXPECT_FLOAT_EQ(CFEPage::ApplyYAxisLock(180.0f, true, stored), 180.0f);
    EXPECT_FLOAT_EQ(stored, 180.0f);
    EXPECT_FLOAT_EQ(CFEPage::ApplyYAxisLock(50.0f, true, stored), 180.0f);
    EXPECT_FLOAT_EQ(CFEPage::ApplyYAxisLock(50.0f, false, stored), 50.0f);
    EXPECT_FLOAT_EQ(stored, WaveViewState::kNotSet);
}

// Guards the lock as the page draws: the first force band drawn sets the
// force ordinate of every later one, and a drawing without the lock unsets
// it again.
TEST_F(CFEPageTest, DrawingUnderTheLock)
{
    Load({Pulse(0.125f, -0.05f), Pulse(0.01f, -0.002f), kNoData, kNoData});
    view.m_bYAxisLock = true;
    page.PaintWaves(600, 400);
    EXPECT_NEAR(view.m_fLockedMax[WaveViewState::kForce], 1.2f * 98.0f, 1e-3f);
    EXPECT_NEAR(view.m_fLockedMax[WaveViewState::kStrain], 1.2f * 0.125f, 1e-6f);
    view.m_bYAxisLock = false;
    page.PaintWaves(600, 400);
    EXPECT_EQ(view.m_fLockedMax[WaveViewState::kForce], WaveViewState::kNotSet);
    EXPECT_EQ(view.m_fLockedMax[WaveViewState::kStrain], WaveViewState::kNotSet);
}

// Guards the picture: every curve in its pen's colour in its own band, the
// selected band on light blue on the screen and never in a picture for
// export; a flat curve still draws its line across the middle of its band.
TEST_F(CFEPageTest, PictureBandsAndSelection)
{
    Load({Pulse(0.125f, -0.05f), std::vector<float>(kSamples, 0.0f), kNoData, kNoData});
    page.SelectCurve(1, true);
    const QImage screen = page.PaintWaves(600, 400);
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        const QColor pen = slot % 2 == 0 ? kForcePen : kStrainPen;
        const QColor other = slot % 2 == 0 ? kStrainPen : kForcePen;
        EXPECT_TRUE(BandHas(screen, slot * 100 + 4, slot * 100 + 96, pen));
        EXPECT_FALSE(BandHas(screen, slot * 100 + 4, slot * 100 + 96, other));
        EXPECT_EQ(BandHas(screen, slot * 100, slot * 100 + 100, kSelection), slot == 1);
    }
    // The flat force of channel 2 lies on its time axis, halfway up the
    // value axis drawn in its band, whose range runs from -ymax to ymax.
    const DrawnPlotAxes band = FindDrawnPlotAxes(screen, QRect(0, 200, 600, 100));
    ASSERT_TRUE(band.Found());
    const int zero = band.Row(0.0, -1.0, 1.0);
    EXPECT_TRUE(BandHas(screen, zero - 5, zero + 5, kForcePen));

    page.SetPictureMode(true);
    const QImage picture = page.PaintWaves(600, 400);
    EXPECT_FALSE(BandHas(picture, 0, 400, kSelection));
    EXPECT_TRUE(BandHas(picture, 104, 196, kStrainPen));
}

// Guards selection by click: a band selects its curve and the record's wave
// to edit, a band edge selects nothing and no wave.
TEST_F(CFEPageTest, ClickSelectsTheBandUnderIt)
{
    Load({Pulse(0.125f, -0.05f), Pulse(0.01f, -0.002f), kNoData, kNoData});
    page.resize(800, 400);
    page.show();
    // Four bands of 100 pixels.
    QWidget* panel = page.GetWavePanel();
    const auto click = [](QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at); };
    // Force and strain of a channel are one wave to edit ('F').
    click(panel, QPoint(100, 150));
    EXPECT_EQ(page.GetSelectedCurve(), 1);
    EXPECT_EQ(record.GetSelectedKind(), 'F');
    EXPECT_EQ(record.GetSelectedChannel(), 0);
    click(panel, QPoint(100, 250));
    EXPECT_EQ(page.GetSelectedCurve(), 2);
    EXPECT_EQ(record.GetSelectedChannel(), 1);
    click(panel, QPoint(100, 302));
    EXPECT_EQ(page.GetSelectedCurve(), -1);
    EXPECT_EQ(record.GetSelectedAdjust(), nullptr);
    // Right of the panel nothing happens.
    ASSERT_LT(panel->mapTo(&page, QPoint(panel->width(), 0)).x(), 790);
    QWidget* right = page.childAt(QPoint(790, 150));
    click(right != nullptr ? right : &page, (right != nullptr ? right : &page)->mapFrom(&page, QPoint(790, 150)));
    EXPECT_EQ(page.GetSelectedCurve(), -1);
}

// Guards the cursor: the readouts follow the mouse, and a resize keeps the
// cursor line at its place along the curves.
TEST_F(CFEPageTest, CursorFollowsMouseAndWidth)
{
    Load({Pulse(0.125f, -0.05f), Pulse(0.01f, -0.002f), kNoData, kNoData});
    page.resize(980, 400);
    page.show();
    ASSERT_EQ(page.GetWavePanel()->width(), 800);
    WavePageProbe::MoveMouse(page.GetWavePanel(), 400, 50);
    EXPECT_EQ(Readout(0, 3), QStringLiteral("25.60"));
    EXPECT_EQ(Readout(1, 3), QStringLiteral("25.60"));
    page.resize(580, 400);
    page.show();
    EXPECT_EQ(page.GetMovePoint().x(), 200);
}

// Guards the layout of more than four bands: the page grows to a quarter of
// the window per curve and scrolls.
TEST_F(CFEPageTest, FiveBandsScroll)
{
    Load({Pulse(0.125f, -0.05f), Pulse(0.01f, -0.002f), Pulse(0.01f, 0.0f), kNoData});
    page.HideCurve(5);
    page.resize(800, 400);
    page.show();
    EXPECT_EQ(page.widget()->height(), 500);
    EXPECT_EQ(page.GetCurveGroup(4)->geometry().top(), 405);
    EXPECT_EQ(page.GetCurveAtY(450), 4);
}

// Guards the all-channel loop: every channel with data once, in order, and
// the slot's wave selected again afterwards.
TEST_F(CFEPageTest, ChannelLoopVisitsChannelsWithData)
{
    Load({Pulse(0.01f, 0.0f), kNoData, Pulse(0.01f, 0.0f), kNoData});
    page.SelectCurve(1, false);
    QStringList modes;
    EXPECT_EQ(page.FillChannelModes(modes), 2);
    EXPECT_EQ(modes, QStringList({"Selected Channel", "2 Strain Channels"}));
    int mode = 1;
    page.BeginChannelLoop(&mode);
    std::vector<int> visited;
    while (page.NextChannel())
        visited.push_back(record.GetSelectedChannel());
    page.EndChannelLoop();
    EXPECT_EQ(visited, (std::vector<int>{0, 2}));
    EXPECT_EQ(record.GetSelectedKind(), 'F');
    EXPECT_EQ(record.GetSelectedChannel(), 0);
}

} // namespace
