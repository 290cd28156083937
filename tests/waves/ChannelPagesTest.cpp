// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CAEPage.h"
#include "CFZVPage.h"
#include "CVDPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CWaveSeries.h"
#include "DataFileType.h"
#include "DrawWaveTool.h"
#include "FrameState.h"
#include "ForceUnit.h"
#include "GlobalTables.h"
#include "UiLanguageScope.h"
#include "WaveViewState.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kSamples = 1024;
constexpr float kDt = 0.05f;

// A pulse of peak `peak` over samples 150..250.
std::vector<float> Pulse(float peak)
{
    std::vector<float> samples(kSamples, 0.0f);
    for (int i = 150; i < 250; ++i)
        samples[static_cast<std::size_t>(i)] = peak * std::sin(3.14159265f * static_cast<float>(i - 150) / 100.0f);
    samples[200] = peak;
    return samples;
}

const std::vector<float> kNoData;

class ChannelPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTables();
        appSettings() = AppSettings();
        state.SetFunctionMode(FrameState::ModeOriginalWaves);
    }
    void TearDown() override { appSettings() = AppSettings(); }

    // Acceleration channel k and strain channel k hold the given samples;
    // an empty vector is a channel without data.
    void Load(const std::array<std::vector<float>, 4>& accel, const std::array<std::vector<float>, 4>& strain)
    {
        record.Init(49.0f, 4.0f, 4.0f, 1.0f, 20.0f, kSamples, kDt, 10.0f);
        const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
        CBlowRecord::ChannelSamples raw{};
        CBlowRecord::ChannelFactors factors{};
        for (std::size_t k = 0; k < 4; ++k) {
            raw[k] = accel[k].empty() ? nullptr : accel[k].data();
            factors[k] = accel[k].empty() ? 0.0f : 1.0f;
        }
        record.SetAccelData(raw, factors, factors, none, none);
        for (std::size_t k = 0; k < 4; ++k) {
            raw[k] = strain[k].empty() ? nullptr : strain[k].data();
            factors[k] = strain[k].empty() ? 0.0f : 1.0f;
        }
        record.SetStrainData(raw, factors, factors, none, none);
        for (CBaseWaveOrgPage* page : {static_cast<CBaseWaveOrgPage*>(&vd), static_cast<CBaseWaveOrgPage*>(&ae),
                                       static_cast<CBaseWaveOrgPage*>(&fzv)}) {
            page->SetBlowRecord(&record);
            page->ResetPage();
            page->InitCurves();
        }
    }

    static QString Readout(const CBaseWaveOrgPage& page, int slot, int row)
    {
        return page.GetCurveValueEdit(slot, row)->text();
    }

    FrameState state;
    WaveViewState view;
    CBlowRecord record;
    CVDPage vd{state, view};
    CAEPage ae{state, view};
    CFZVPage fzv{state, view};
    LanguageScope english{kEnglish};
};

// Guards DFN: on a blow whose displacement still moves at its end, the
// final value is the mean of the last 100 samples, not the last sample;
// on a single-blow QTV record it is the last sample.
TEST_F(ChannelPagesTest, FinalDisplacementByRecordType)
{
    Load({Pulse(100.0f), kNoData, kNoData, kNoData}, {kNoData, kNoData, kNoData, kNoData});
    EXPECT_EQ(vd.GetCurveLabel(1, 1)->text(), QStringLiteral("DFN1(mm)"));
    EXPECT_EQ(vd.GetCurveLabel(0, 1)->text(), QStringLiteral("VMN1(m/s)"));
    // A tail that settles to 4 mm after a last slide: samples 0..1023 with
    // the last 100 at 4.0 except the final one at 5.0.
    std::vector<float> d(kSamples, 0.0f);
    for (int i = kSamples - 100; i < kSamples; ++i)
        d[static_cast<std::size_t>(i)] = 4.0f;
    d.back() = 5.0f;
    record.GetAccelChannel(0)->GetDisplacementCurve()->GetSeries()->SetData(d.data(), kSamples, kDt);

    appSettings().m_nFileType = DataFileType::Vmd;
    vd.UpdateValues();
    EXPECT_EQ(Readout(vd, 1, 1), QStringLiteral("4.01"));
    EXPECT_EQ(Readout(vd, 1, 0), QStringLiteral("5.00"));
    appSettings().m_nFileType = DataFileType::Qtv;
    vd.UpdateValues();
    EXPECT_EQ(Readout(vd, 1, 1), QStringLiteral("5.00"));
}

// Guards the bands: the first two channels always keep theirs; a channel
// with data adds its pair; a channel without data reads "0".
TEST_F(ChannelPagesTest, OnlyChannelThreeWithDataGivesSixBands)
{
    Load({kNoData, kNoData, Pulse(100.0f), kNoData}, {kNoData, kNoData, Pulse(0.1f), kNoData});
    for (const CBaseWaveOrgPage* page : {static_cast<CBaseWaveOrgPage*>(&vd), static_cast<CBaseWaveOrgPage*>(&ae)}) {
        EXPECT_EQ(page->CountVisibleCurves(), 6);
        EXPECT_TRUE(page->IsCurveVisible(4));
        EXPECT_TRUE(page->IsCurveVisible(5));
        EXPECT_FALSE(page->IsCurveVisible(6));
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(Readout(*page, 0, row), QStringLiteral("0"));
        EXPECT_NE(Readout(*page, 4, 0), QStringLiteral("0"));
    }
}

// Guards the Y-axis lock: the first velocity drawn (1.5 m/s peak) fixes
// ±1.8 for the next one (3.0 m/s peak), which is cut off; the tick step
// still follows each curve's own peak. Unlocked, every band has its own
// scale and the stored maximum is unset again.
TEST_F(ChannelPagesTest, LockSharesTheFirstVelocityOrdinate)
{
    std::vector<float> v1 = Pulse(1.5f);
    std::vector<float> v2 = Pulse(3.0f);
    const CWaveSeries s1(v1.data(), kSamples, kDt);
    const CWaveSeries s2(v2.data(), kSamples, kDt);
    const QPen pen(Qt::red);
    view.m_bYAxisLock = true;
    DrawWaveTool plot1(&state);
    vd.RenderCurve(plot1, s1, pen, QStringLiteral("V1"), QRect(0, 0, 600, 150), false);
    DrawWaveTool plot2(&state);
    vd.RenderCurve(plot2, s2, pen, QStringLiteral("V2"), QRect(0, 0, 600, 150), false);
    EXPECT_FLOAT_EQ(plot2.GetYMax(), 1.8f);
    EXPECT_FLOAT_EQ(plot2.GetYMin(), -1.8f);
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kVelocity], 1.8f);
    // Displacements keep their own locked maximum.
    EXPECT_LT(view.m_fLockedMax[WaveViewState::kDisplacement], 0.0f);

    view.m_bYAxisLock = false;
    DrawWaveTool plot3(&state);
    vd.RenderCurve(plot3, s2, pen, QStringLiteral("V2"), QRect(0, 0, 600, 150), false);
    EXPECT_FLOAT_EQ(plot3.GetYMax(), 3.6f);
    EXPECT_LT(view.m_fLockedMax[WaveViewState::kVelocity], 0.0f);
}

// Guards the strain readouts: microstrain in sensor mode 0, the value as
// it is in sensor mode 1, where the strain positions hold accelerometers.
TEST_F(ChannelPagesTest, StrainReadoutsBySensorMode)
{
    Load({Pulse(100.0f), kNoData, kNoData, kNoData}, {Pulse(0.25f), kNoData, kNoData, kNoData});
    EXPECT_EQ(ae.GetCurveLabel(1, 0)->text(), QStringLiteral("εMX1(uε)"));
    EXPECT_EQ(Readout(ae, 1, 0), QStringLiteral("250.00"));
    EXPECT_EQ(Readout(ae, 0, 0), QStringLiteral("100.00"));

    appSettings().m_nSensorMode = 1;
    ae.ResetPage();
    ae.UpdateValues();
    EXPECT_EQ(ae.GetCurveLabel(1, 0)->text(), QStringLiteral("AMX3(m/s^2)"));
    EXPECT_EQ(Readout(ae, 1, 0), QStringLiteral("0.25"));
}

// Guards what a click edits: a strain slot selects its strain channel's
// wave (filed under the force kind), a displacement slot its velocity, and
// a click between bands no wave at all.
TEST_F(ChannelPagesTest, SelectionTargetsTheSlotsWave)
{
    Load({Pulse(100.0f), Pulse(100.0f), kNoData, kNoData}, {Pulse(0.1f), Pulse(0.1f), kNoData, kNoData});
    ae.SelectCurve(3, false);
    EXPECT_EQ(record.GetSelectedKind(), 'F');
    EXPECT_EQ(record.GetSelectedChannel(), 1);
    ae.SelectCurve(2, false);
    EXPECT_EQ(record.GetSelectedKind(), 'A');
    EXPECT_EQ(record.GetSelectedChannel(), 1);
    vd.SelectCurve(3, false);
    EXPECT_EQ(record.GetSelectedKind(), 'V');
    EXPECT_EQ(record.GetSelectedChannel(), 1);
    vd.SelectCurve(-1, false);
    EXPECT_EQ(record.GetSelectedAdjust(), nullptr);
}

// Guards the filter loops: "4 Channels" visits the accelerations and then
// the strains of the channels with data; the velocity page every velocity.
TEST_F(ChannelPagesTest, ChannelLoops)
{
    Load({Pulse(100.0f), kNoData, Pulse(100.0f), kNoData}, {Pulse(0.1f), Pulse(0.1f), kNoData, kNoData});
    QStringList modes;
    EXPECT_EQ(ae.FillChannelModes(modes), 4);
    EXPECT_EQ(modes.last(), QStringLiteral("4 Channels"));
    const auto visits = [&](CBaseWaveOrgPage& page, int mode) {
        std::vector<std::pair<char, int>> seen;
        page.BeginChannelLoop(&mode);
        while (page.NextChannel())
            seen.emplace_back(record.GetSelectedKind(), record.GetSelectedChannel());
        page.EndChannelLoop();
        return seen;
    };
    using V = std::vector<std::pair<char, int>>;
    EXPECT_EQ(visits(ae, 3), (V{{'A', 0}, {'A', 2}, {'F', 0}, {'F', 1}}));
    EXPECT_EQ(visits(ae, 1), (V{{'A', 0}, {'A', 2}}));
    EXPECT_EQ(visits(ae, 2), (V{{'F', 0}, {'F', 1}}));
    EXPECT_EQ(visits(vd, 1), (V{{'V', 0}, {'V', 2}}));
}

} // namespace

namespace {

int CountColour(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return n;
}

} // namespace

// Guards the force and ZV page's bands: a channel whose accelerometer holds
// data and whose strain gauge holds none shows its ZV band, which stays
// empty and still reads its values: the peak and the last sample, in kN
// whatever the force unit.
TEST_F(ChannelPagesTest, ForceZvBandWithoutItsForce)
{
    Load({Pulse(100.0f), kNoData, kNoData, kNoData}, {kNoData, kNoData, kNoData, kNoData});
    EXPECT_FALSE(fzv.IsCurveVisible(0));
    EXPECT_TRUE(fzv.IsCurveVisible(1));
    EXPECT_EQ(fzv.CountVisibleCurves(), 1);
    EXPECT_EQ(fzv.GetCurveGroup(1)->title(), QStringLiteral("ZV1"));
    const QStringList rows = {fzv.GetCurveLabel(1, 0)->text(), fzv.GetCurveLabel(1, 1)->text(),
                              fzv.GetCurveLabel(1, 2)->text(), fzv.GetCurveLabel(1, 3)->text()};
    EXPECT_EQ(rows, QStringList({"ZVMX1(kN)", "ZVMN1(kN)", "ZV1(kN)", "T(ms)"}));

    std::vector<float> zv(kSamples, 0.0f);
    zv[100] = 300.0f;
    zv[200] = -40.0f;
    zv.back() = 12.0f;
    record.GetAccelChannel(0)->GetZvCurve()->GetSeries()->SetData(zv.data(), kSamples, kDt);
    appSettings().m_nForceUnit = 1;
    fzv.UpdateValues();
    EXPECT_EQ(Readout(fzv, 1, 0), QStringLiteral("300.00"));
    EXPECT_EQ(Readout(fzv, 1, 1), QStringLiteral("12.00"));

    fzv.SetPictureMode(true);
    const QImage picture = fzv.PaintWaves(600, 400);
    EXPECT_EQ(CountColour(picture, QColor(0, 0, 150)), 0);
}

// Guards the force and ZV page's drawing and editing: fixed one-pixel pens
// that a changed pen table does not reach, one force ordinate for both
// quantities under the lock, and a click on a ZV band editing the
// channel's velocity; the page offers no channel modes and loops over none.
TEST_F(ChannelPagesTest, ForceZvPensOrdinateAndSelection)
{
    Load({Pulse(100.0f), kNoData, kNoData, kNoData}, {Pulse(0.001f), kNoData, kNoData, kNoData});
    ASSERT_EQ(fzv.CountVisibleCurves(), 2);
    const std::array<PenDefinition, kCurvePenCount> saved = g_DisplaySettings;
    for (PenDefinition& pen : g_DisplaySettings)
        pen.color = 0x00C800; // RGB(0, 200, 0)
    fzv.SetPictureMode(true);
    const QImage picture = fzv.PaintWaves(600, 400);
    g_DisplaySettings = saved;
    EXPECT_EQ(CountColour(picture, QColor(0, 200, 0)), 0);
    EXPECT_GT(CountColour(picture.copy(0, 0, 600, 200), QColor(150, 0, 0)), 50);
    EXPECT_GT(CountColour(picture.copy(0, 200, 600, 200), QColor(0, 0, 150)), 50);

    // ZV peaks at 300 kN: under the lock the first band drawn fixes 360 kN
    // and the force band draws to it.
    std::vector<float> zv = Pulse(300.0f);
    const CWaveSeries zvSeries(zv.data(), kSamples, kDt);
    std::vector<float> f = Pulse(100.0f);
    const CWaveSeries force(f.data(), kSamples, kDt);
    view.m_bYAxisLock = true;
    DrawWaveTool first(&state);
    fzv.RenderCurve(first, zvSeries, CFZVPage::SlotPen(1), QStringLiteral("ZV1"), QRect(0, 0, 600, 150), false);
    DrawWaveTool second(&state);
    fzv.RenderCurve(second, force, CFZVPage::SlotPen(0), QStringLiteral("F1"), QRect(0, 0, 600, 150), false);
    EXPECT_FLOAT_EQ(second.GetYMax(), 360.0f);
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kForce], 360.0f);

    fzv.SelectCurve(1, false);
    EXPECT_EQ(record.GetSelectedKind(), 'V');
    EXPECT_EQ(record.GetSelectedChannel(), 0);
    fzv.SelectCurve(0, false);
    EXPECT_EQ(record.GetSelectedKind(), 'F');
    QStringList modes{QStringLiteral("left over")};
    EXPECT_EQ(fzv.FillChannelModes(modes), 0);
    EXPECT_TRUE(modes.isEmpty());
    int mode = 1;
    fzv.BeginChannelLoop(&mode);
    EXPECT_FALSE(fzv.NextChannel());
}
