// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBaseWaveAvgPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "DrawnPlotAxes.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "UiLanguageScope.h"
#include "WavePageProbe.h"
#include "WaveViewState.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using WavePageProbe::BandHas;
using WavePageProbe::ColourNear;
using WavePageProbe::PenColour;

constexpr int kSamples = 1024;
constexpr float kDt = 0.05f;

// A half sine of that peak over samples 80..160 (peak at sample 120, 6 ms).
float Pulse(int i, float peak)
{
    if (i < 80 || i > 160)
        return 0.0f;
    return i == 120 ? peak : peak * std::sin(std::numbers::pi_v<float> * static_cast<float>(i - 80) / 80.0f);
}

// A blow whose force (strain) and ZV (acceleration) channels with a peak
// hold that pulse; a channel with peak 0 has no data.
void FillChannels(CBlowRecord& record, const std::array<float, 4>& forcePeaks, const std::array<float, 4>& zvPeaks)
{
    record.Init(2450.0f, 4.0f, 4.0f, 0.1f, 20.0f, kSamples, kDt, 10.0f);
    // The channels load samples that recorded something (a channel of zeros
    // is no measurement and is left out of the averages); their force and
    // ZV are then set to the pulse.
    static const std::vector<float> raw = [] {
        std::vector<float> ramp(kSamples);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<float>(i);
        return ramp;
    }();
    const auto load = [](const std::array<float, 4>& peaks) {
        CBlowRecord::ChannelSamples samples{};
        for (std::size_t k = 0; k < 4; ++k)
            samples[k] = peaks[k] != 0.0f ? raw.data() : nullptr;
        return samples;
    };
    const CBlowRecord::ChannelFactors ones = {1.0f, 1.0f, 1.0f, 1.0f};
    const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
    record.SetStrainData(load(forcePeaks), ones, ones, none, none);
    record.SetAccelData(load(zvPeaks), ones, ones, none, none);
    for (int k = 0; k < 4; ++k) {
        const auto u = static_cast<std::size_t>(k);
        auto* force = const_cast<float*>(record.GetStrainChannel(k)->GetForceData());
        auto* zv = const_cast<float*>(record.GetAccelChannel(k)->GetZvData());
        for (int i = 0; i < kSamples; ++i) {
            force[i] = Pulse(i, forcePeaks[u]);
            zv[i] = Pulse(i, zvPeaks[u]);
        }
    }
    record.UpdateDerivedCurves();
}

class CBaseWaveAvgPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTables();
        state.SetFunctionMode(FrameState::ModeOriginalWaves);
        page = std::make_unique<CBaseWaveAvgPage>(state, view);
        page->resize(1023 + 160, 600);
    }
    void TearDown() override { appSettings() = AppSettings{}; }

    void Attach(char mode, const std::array<float, 4>& forcePeaks, const std::array<float, 4>& zvPeaks)
    {
        FillChannels(state.GetBlowRecord(), forcePeaks, zvPeaks);
        page->SetBlowRecord(&state.GetBlowRecord());
        page->SetMode(mode);
        page->UpdateValues();
    }

    void MoveMouse(int x) { WavePageProbe::MoveMouse(page.get(), x); }

    const QImage& Render() { return *page->RenderBitmap(page->GetPlotRect()); }
    QString Value(int row) const { return page->GetValueField(row)->text(); }

    const LanguageScope english{kEnglish};
    FrameState state;
    WaveViewState view;
    std::unique_ptr<CBaseWaveAvgPage> page;
};

} // namespace

// Guards the channels without data: with only channels 1 and 3 the rows of
// 2 and 4 are hidden, the six rows left fill the upper group in row order,
// and the picture draws the two curves (F1, F3) in the pens of channels 1
// and 3 only.
TEST_F(CBaseWaveAvgPageTest, OnlyChannelsWithDataAreShown)
{
    Attach('F', {1000.0f, 0.0f, 800.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    const std::vector<int> shownRows = {0, 2, 4, 5, 7, 9};
    for (int row = 0; row < 10; ++row) {
        const bool shown = std::find(shownRows.begin(), shownRows.end(), row) != shownRows.end();
        EXPECT_EQ(!page->GetValueField(row)->isHidden(), shown) << row;
        EXPECT_EQ(!page->GetValueLabel(row)->isHidden(), shown) << row;
    }
    EXPECT_TRUE(page->IsChannelShown(0));
    EXPECT_FALSE(page->IsChannelShown(1));
    EXPECT_TRUE(page->IsChannelShown(2));

    // Six rows in a group of ((2 x 2 + 2) x 600) / 9 = 400 pixels, shrunk to
    // 5..395: centres 5 + (380 x (2j + 1)) / 12 + 8.
    const QRect upper = page->GetGroup(0)->geometry();
    EXPECT_EQ(upper, QRect(page->width() - 160 + 3, 5, 154, 390));
    for (std::size_t j = 0; j < shownRows.size(); ++j) {
        const int centre = 5 + 380 * (2 * static_cast<int>(j) + 1) / 12 + 8;
        EXPECT_EQ(page->GetValueField(shownRows[j])->geometry().top(), centre - 10) << shownRows[j];
    }
    EXPECT_EQ(page->GetGroup(1)->geometry().top(), 405);

    const QImage& image = Render();
    EXPECT_TRUE(BandHas(image, 0, 300, PenColour(10))) << "F1";
    EXPECT_FALSE(BandHas(image, 0, 300, PenColour(11))) << "no F2";
    EXPECT_TRUE(BandHas(image, 0, 300, PenColour(12))) << "F3";
    EXPECT_FALSE(BandHas(image, 0, 300, PenColour(13))) << "no F4";
    EXPECT_TRUE(BandHas(image, 300, 600, PenColour(9))) << "FAvg";
}

// Guards the peak ratio: largest over smallest channel peak, the same in
// kN and in tonnes; 0.00 without a channel or with a smallest peak about 0.
TEST_F(CBaseWaveAvgPageTest, PeakRatio)
{
    struct Case {
        std::array<float, 4> peaks;
        int forceUnit;
        const char* ratio;
    };
    const Case cases[] = {
        {{1000.0f, 800.0f, 0.0f, 0.0f}, 0, "1.25"},
        {{1000.0f, 800.0f, 0.0f, 0.0f}, 1, "1.25"},
        {{0.0f, 800.0f, 900.0f, 1000.0f}, 0, "1.25"},
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0, "0.00"},
        {{1000.0f, 1e-6f, 0.0f, 0.0f}, 0, "0.00"},
    };
    appSettings().m_fGravity = 9.8f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.peaks[0] << " " << c.peaks[1] << " unit " << c.forceUnit);
        appSettings().m_nForceUnit = c.forceUnit;
        Attach('F', c.peaks, {});
        EXPECT_EQ(Value(CBaseWaveAvgPage::kRatioRow), QString::fromLatin1(c.ratio));
    }
    appSettings().m_nForceUnit = 1;
    page->UpdateValues();
    EXPECT_EQ(Value(0), QStringLiteral("102.04")) << "1000 kN in tonnes";
}

// Guards the average panel's floor: an average whose peak is below 10 is
// drawn on a ±11 ordinate, a larger one on ±1.1 x its peak.
TEST_F(CBaseWaveAvgPageTest, SmallAverageIsDrawnOnElevenAtLeast)
{
    const int peakX = static_cast<int>(6.0f * 1022.0f / 51.2f);
    // The average's value read against the lower panel's drawn value axis.
    const auto row = [](const QImage& image, double y, double ymax) {
        const DrawnPlotAxes lower = FindDrawnPlotAxes(image, QRect(0, 300, image.width(), 300));
        EXPECT_TRUE(lower.Found());
        return lower.Row(y, -ymax, ymax);
    };
    Attach('V', {}, {8.0f, 2.0f, 0.0f, 0.0f});
    const QImage& small = Render();
    EXPECT_EQ(Value(10), QStringLiteral("5.00"));
    EXPECT_TRUE(ColourNear(small, peakX, row(small, 5.0, 11.0), PenColour(9), 2)) << "5 on ±11";

    Attach('V', {}, {800.0f, 400.0f, 0.0f, 0.0f});
    const QImage& large = Render();
    EXPECT_TRUE(ColourNear(large, peakX, row(large, 600.0, 660.0), PenColour(9), 2)) << "600 on ±660";
}

// Guards the captions of both modes and units.
TEST_F(CBaseWaveAvgPageTest, CaptionsByModeAndUnit)
{
    Attach('F', {1.0f, 1.0f, 1.0f, 1.0f}, {});
    const QStringList force = {"FMX1(kN)", "FMX2(kN)", "FMX3(kN)", "FMX4(kN)", "FR(kN)",   "F1(kN)", "F2(kN)",
                               "F3(kN)",   "F4(kN)",   "T(ms)",    "FMX(kN)",  "F(kN)",    "T(ms)"};
    for (int row = 0; row < CBaseWaveAvgPage::kRows; ++row)
        EXPECT_EQ(page->GetValueLabel(row)->text(), force[row]) << row;
    EXPECT_EQ(page->GetGroup(0)->title(), QStringLiteral("F"));
    EXPECT_EQ(page->GetGroup(1)->title(), QStringLiteral("F-AVG"));

    page->SetMode('V');
    appSettings().m_nForceUnit = 1;
    page->UpdateUnitLabels();
    EXPECT_EQ(page->GetValueLabel(0)->text(), QStringLiteral("ZVMX1(t)"));
    EXPECT_EQ(page->GetValueLabel(4)->text(), QStringLiteral("ZVR(t)"));
    EXPECT_EQ(page->GetValueLabel(11)->text(), QStringLiteral("ZV(t)"));
    EXPECT_EQ(page->GetValueLabel(12)->text(), QStringLiteral("T(ms)"));
    EXPECT_EQ(page->GetGroup(1)->title(), QStringLiteral("ZV-AVG"));
}

// Guards the cursor: channel and average values under it, T = fraction x
// count x interval; a resize keeps the cursor at its fraction of the plot.
TEST_F(CBaseWaveAvgPageTest, CursorReadoutsAndResize)
{
    page->show();
    Attach('F', {1000.0f, 800.0f, 0.0f, 0.0f}, {});
    Render();
    MoveMouse(120);
    EXPECT_EQ(Value(5), QStringLiteral("1000.00"));
    EXPECT_EQ(Value(6), QStringLiteral("800.00"));
    EXPECT_EQ(Value(11), QStringLiteral("900.00"));
    // 120 / 1023 x 1024 x 0.05 ms.
    EXPECT_EQ(Value(CBaseWaveAvgPage::kTimeRow), QStringLiteral("6.01"));
    EXPECT_EQ(Value(12), QStringLiteral("6.01"));

    // A quarter of the plot stays a quarter.
    page->resize(1024 + 160, 600);
    MoveMouse(256);
    page->resize(2048 + 160, 600);
    EXPECT_EQ(page->GetCursorPoint().x(), 512);
    EXPECT_FLOAT_EQ(page->GetCursorFraction(), 0.25f);
    page->ResetCursor();
    page->UpdateValues();
    EXPECT_EQ(Value(CBaseWaveAvgPage::kTimeRow), QStringLiteral("0.00"));
}

// Guards the shared lock: the channel panel of either averaged page stores
// or uses the one force maximum of the force pages.
TEST_F(CBaseWaveAvgPageTest, LockSharesTheForceMaximum)
{
    Attach('V', {}, {1000.0f, 0.0f, 0.0f, 0.0f});
    view.m_bYAxisLock = true;
    Render();
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kForce], 1100.0f);

    view.m_fLockedMax[WaveViewState::kForce] = 2000.0f;
    const QImage& image = Render();
    const DrawnPlotAxes upper = FindDrawnPlotAxes(image, QRect(0, 0, image.width(), 300));
    ASSERT_TRUE(upper.Found());
    const int peakX = static_cast<int>(6.0f * 1022.0f / 51.2f);
    EXPECT_TRUE(ColourNear(image, peakX, upper.Row(1000.0, -2000.0, 2000.0), PenColour(10), 2)) << "ZV1 on ±2000";
    view.m_bYAxisLock = false;
    Render();
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kForce], WaveViewState::kNotSet);
}
