// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SWUWDWPAGE.h"

#include "AppSettings.h"
#include "CDlgYMaxSet.h"
#include "DrawnPlotAxes.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "SyntheticBlow.h"
#include "TestParamBlock.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"
#include "WavePageProbe.h"
#include "WaveViewState.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using WavePageProbe::BandHas;
using WavePageProbe::ColourNear;
using WavePageProbe::ColumnHas;
using WavePageProbe::OnNextDialog;

// Readout rows of the value column.
enum Row { kFmx, kZvmx, kF, kZv, kT, kWdx, kWux, kWd, kWu, kT2 };

const QColor kGrey(180, 180, 180);
const QColor kMarkerGreen(0, 150, 0);
// Curve pens 0 to 3 at start: F blue, ZV red, WU blue, WD red.
const QColor kBlue(0, 0, 150);
const QColor kRed(150, 0, 0);

class SWUWDWPAGETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTables();
        state.SetFunctionMode(FrameState::ModeOriginalWaves);
        TestParamBlock params = state.GetTestParams();
        params.waveSpeed = SyntheticBlow::kWaveSpeed;
        params.area = SyntheticBlow::kArea;
        params.density = SyntheticBlow::kDensity;
        state.ApplyTestParams(params);
        SyntheticBlow::Fill(state.GetBlowRecord());
        page = std::make_unique<SWUWDWPAGE>(state, view);
        SetPlotWidth(1023);
        page->SetBlowRecord(&state.GetBlowRecord());
    }
    void TearDown() override { appSettings() = AppSettings{}; }

    // The plot's width; 1023 makes pixel x read sample x.
    void SetPlotWidth(int width) { page->resize(width + SWUWDWPAGE::kValueColumnWidth, 600); }

    void MoveMouse(int x) { WavePageProbe::MoveMouse(page.get(), x); }

    void DoubleClick() { WavePageProbe::DoubleClick(page.get(), 50, 50); }

    const QImage& Render() { return *page->RenderBitmap(page->GetPlotRect()); }

    QString Value(int row) const { return page->GetValueField(row)->text(); }

    const LanguageScope english{kEnglish};
    FrameState state;
    WaveViewState view;
    std::unique_ptr<SWUWDWPAGE> page;
};

} // namespace

// Guards the computed waves and the readouts: WD = (F + ZV) / 2 and
// WU = (F - ZV) / 2 under the cursor, the peaks, and T in ms.
TEST_F(SWUWDWPAGETest, ReadoutsUnderTheCursor)
{
    struct Case {
        int x;
        const char* f;
        const char* zv;
        const char* t;
        const char* wd;
        const char* wu;
    };
    const Case cases[] = {
        {0, "0.00", "0.00", "0.00", "0.00", "0.00"},
        {120, "900.00", "1000.00", "6.00", "950.00", "-50.00"},
        {240, "-300.00", "0.00", "12.00", "-150.00", "-150.00"},
    };
    Render();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        MoveMouse(c.x);
        EXPECT_EQ(Value(kF), QString::fromLatin1(c.f));
        EXPECT_EQ(Value(kZv), QString::fromLatin1(c.zv));
        EXPECT_EQ(Value(kT), QString::fromLatin1(c.t));
        EXPECT_EQ(Value(kWd), QString::fromLatin1(c.wd));
        EXPECT_EQ(Value(kWu), QString::fromLatin1(c.wu));
        EXPECT_EQ(Value(kT2), QString::fromLatin1(c.t));
    }
    EXPECT_EQ(Value(kFmx), QStringLiteral("900.00"));
    EXPECT_EQ(Value(kZvmx), QStringLiteral("1000.00"));
    EXPECT_EQ(Value(kWdx), QStringLiteral("950.00"));
    // WU is never above 0 here: its first largest sample is a 0.
    EXPECT_EQ(Value(kWux), QStringLiteral("0.00"));
    EXPECT_EQ(page->GetWaveDown().GetCount(), SyntheticBlow::kSamples);
    EXPECT_FLOAT_EQ(page->GetWaveUp().GetDt(), SyntheticBlow::kDt);
}

// Guards the cursor line when the plot changes width (the side panel
// hidden, the window restored): it stays on the place in the record its
// readouts are taken from.
TEST_F(SWUWDWPAGETest, CursorLineFollowsItsReadoutsThroughAResize)
{
    page->show();
    Render();
    MoveMouse(400);
    const QString t = Value(kT);
    SetPlotWidth(2046);
    EXPECT_EQ(page->GetCursorPoint().x(), 800);
    EXPECT_EQ(Value(kT), t);
}

// Guards the cursor's start: fraction 0 reads sample 0.
TEST_F(SWUWDWPAGETest, ResetCursorReadsTheFirstSample)
{
    Render();
    MoveMouse(120);
    page->ResetCursor();
    EXPECT_FLOAT_EQ(page->GetCursorFraction(), 0.0f);
    EXPECT_EQ(Value(kT), QStringLiteral("0.00"));
    EXPECT_EQ(Value(kWd), QStringLiteral("0.00"));
}

// Guards the markers: the ZV peak in the window (sample 120, 6 ms) and 2L/c
// = 10 ms later, drawn as green lines across the page.
TEST_F(SWUWDWPAGETest, MarkersAtThePeakAndTwoLOverCLater)
{
    SetPlotWidth(256);
    const QImage& image = Render();
    EXPECT_EQ(page->GetWindowPeakIndex(), SyntheticBlow::kPeakIndex);
    EXPECT_NEAR(page->GetWindowPeakTime(), 6.0f, 1e-5f);
    EXPECT_NEAR(page->Get2LcEndTime(), 16.0f, 1e-5f);
    // trunc(6 x 256 / 51.15 + 0.5) and trunc(256 x 16 / 51.15 + 0.5).
    EXPECT_EQ(page->GetFirstMarker(), 30);
    EXPECT_EQ(page->GetSecondMarker(), 80);
    EXPECT_TRUE(ColumnHas(image, 30, kMarkerGreen));
    EXPECT_TRUE(ColumnHas(image, 80, kMarkerGreen));
    EXPECT_FALSE(ColumnHas(image, 55, kMarkerGreen));
}

// Guards the snapping: within (1024 / 256 =) 4 pixels of a marker the
// cursor jumps onto it and reads the peak time or the 2L/c end time.
TEST_F(SWUWDWPAGETest, CursorSnapsToTheMarkers)
{
    SetPlotWidth(256);
    Render();
    struct Case {
        int x;
        int cursorX;
        const char* t;
        const char* wd;
    };
    const Case cases[] = {
        {32, 30, "6.00", "950.00"},   // onto the peak marker
        {27, 30, "6.00", "950.00"},
        {78, 80, "16.00", "0.00"},    // onto the 2L/c marker
        {40, 40, "7.99", nullptr},    // too far from both: stays
        {26, 26, "5.19", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        MoveMouse(c.x);
        EXPECT_EQ(page->GetCursorPoint().x(), c.cursorX);
        EXPECT_EQ(Value(kT), QString::fromLatin1(c.t));
        if (c.wd != nullptr) {
            EXPECT_EQ(Value(kWd), QString::fromLatin1(c.wd));
        }
    }
}

// Guards the decided reset: a blow without a ZV peak in the window does
// not keep the markers of the blow before.
TEST_F(SWUWDWPAGETest, WindowPeakIsFoundAfreshForEveryBlow)
{
    EXPECT_EQ(page->GetWindowPeakIndex(), SyntheticBlow::kPeakIndex);
    SyntheticBlow::Fill(state.GetBlowRecord(), 0.0f);
    page->ComputeWaves();
    EXPECT_EQ(page->GetWindowPeakIndex(), SWUWDWPAGE::kInitialPeakIndex);
}

// A blow whose impact lies late in the record, 500 samples (25 ms) later
// than the synthetic one: its peak at sample 620, 31 ms, and 2L/c = 10 ms
// after it, where the CASE analysis puts t1 and t2, not at the start of the
// record where no blow is.
TEST_F(SWUWDWPAGETest, MarkersFollowALateImpact)
{
    SyntheticBlow::Fill(state.GetBlowRecord(), 1.0f, 500);
    page->ComputeWaves();
    SetPlotWidth(256);
    const QImage& image = Render();
    EXPECT_EQ(page->GetWindowPeakIndex(), SyntheticBlow::kPeakIndex + 500);
    EXPECT_NEAR(page->GetWindowPeakTime(), 31.0f, 1e-4f);
    EXPECT_NEAR(page->Get2LcEndTime(), 41.0f, 1e-4f);
    // trunc(31 x 256 / 51.15 + 0.5) and trunc(41 x 256 / 51.15 + 0.5).
    EXPECT_TRUE(ColumnHas(image, 155, kMarkerGreen));
    EXPECT_TRUE(ColumnHas(image, 205, kMarkerGreen));
}

// Guards the picture: grey bands, F and ZV in the upper panel with their
// legends, WD in the lower one.
TEST_F(SWUWDWPAGETest, RenderedPictureShowsCurvesAndLegends)
{
    const QImage& image = Render();
    const int w = 1023;
    const int panelH = 300;
    EXPECT_EQ(image.size(), QSize(w, 600));
    EXPECT_EQ(image.pixelColor(500, 0), kGrey);
    EXPECT_EQ(image.pixelColor(500, panelH - 1), kGrey);

    // The values are read against each panel's drawn value axis, whose
    // range runs from -ymax to ymax; the 51.2 ms record spans the columns.
    const DrawnPlotAxes upper = FindDrawnPlotAxes(image, QRect(0, 0, w, panelH));
    const DrawnPlotAxes lower = FindDrawnPlotAxes(image, QRect(0, panelH, w, panelH));
    ASSERT_TRUE(upper.Found());
    ASSERT_TRUE(lower.Found());
    // Upper panel: ymax = 1.1 x 1000; ZV's peak at 6 ms of 51.2 ms.
    const int peakX = static_cast<int>(6.0f * static_cast<float>(w - 1) / 51.2f);
    EXPECT_TRUE(ColourNear(image, peakX, upper.Row(1000.0, -1100.0, 1100.0), kRed, 2)) << "ZV peak";
    EXPECT_TRUE(ColourNear(image, peakX, upper.Row(900.0, -1100.0, 1100.0), kBlue, 2)) << "F peak";
    // The legends stand in the row above the curves, each in its pen.
    EXPECT_TRUE(BandHas(image, 2, upper.top, kBlue)) << "F legend";
    EXPECT_TRUE(BandHas(image, 2, upper.top, kRed)) << "ZV legend";

    // Lower panel: ymax = 1.1 x 950 without the lock.
    EXPECT_TRUE(ColourNear(image, peakX, lower.Row(950.0, -1045.0, 1045.0), kRed, 2)) << "WD peak";
    EXPECT_TRUE(BandHas(image, panelH + 2, lower.top, kRed)) << "WD legend";
    EXPECT_TRUE(BandHas(image, panelH + 2, lower.top, kBlue)) << "WU legend";
}

// Guards the page without a record: grey only, no values.
TEST_F(SWUWDWPAGETest, WithoutARecordThePageIsGrey)
{
    SWUWDWPAGE bare(state, view);
    bare.resize(500, 300);
    const QImage& image = *bare.RenderBitmap(bare.GetPlotRect());
    for (const QPoint p : {QPoint(0, 0), QPoint(170, 150), QPoint(339, 299)})
        EXPECT_EQ(image.pixelColor(p), kGrey);
    EXPECT_TRUE(bare.GetValueField(0)->text().isEmpty());
}

// Guards the force unit: eight force readouts and labels in tonnes, the
// two time rows untouched.
TEST_F(SWUWDWPAGETest, TonnesChangeForcesNotTimes)
{
    Render();
    MoveMouse(120);
    appSettings().m_nForceUnit = 1;
    appSettings().m_fGravity = 9.8f;
    page->UpdateUnitLabels();
    page->UpdateValues();
    EXPECT_EQ(Value(kFmx), QStringLiteral("91.84"));
    EXPECT_EQ(Value(kWd), QStringLiteral("96.94"));
    EXPECT_EQ(Value(kT), QStringLiteral("6.00"));
    EXPECT_EQ(page->GetValueLabel(kFmx)->text(), QStringLiteral("FMX(t)"));
    EXPECT_EQ(page->GetValueLabel(kWu)->text(), QStringLiteral("WU(t)"));
    EXPECT_EQ(page->GetValueLabel(kT)->text(), QStringLiteral("T(ms)"));
    EXPECT_EQ(page->GetValueLabel(kT2)->text(), QStringLiteral("T(ms)"));
}

// Guards the Y-axis lock: the first render stores 1.1 x the upper peak and
// the lower panel is drawn to it; with the lock off the store is cleared.
TEST_F(SWUWDWPAGETest, LockSharesTheUpperMaximum)
{
    view.m_bYAxisLock = true;
    const QImage& image = Render();
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kForce], 1100.0f);
    const DrawnPlotAxes lower = FindDrawnPlotAxes(image, QRect(0, 300, image.width(), 300));
    ASSERT_TRUE(lower.Found());
    const int peakX = static_cast<int>(6.0f * 1022.0f / 51.2f);
    EXPECT_TRUE(ColourNear(image, peakX, lower.Row(950.0, -1100.0, 1100.0), kRed, 2)) << "WD to the shared scale";

    view.m_bYAxisLock = false;
    Render();
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kForce], WaveViewState::kNotSet);
}

// Guards the ordinate dialog: a double click under the lock asks, and the
// typed force sets the locked maxima of every quantity.
TEST_F(SWUWDWPAGETest, DoubleClickAsksForTheForceMaximum)
{
    view.m_bYAxisLock = true;
    Render();
    QString prompt;
    QString shown;
    OnNextDialog([&](CDlgYMaxSet* dialog) {
        ASSERT_NE(dialog, nullptr);
        prompt = dialog->findChild<QLabel*>(QStringLiteral("prompt"))->text();
        auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("value"));
        shown = value->text();
        value->setText(QStringLiteral("2000"));
        ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
    });
    DoubleClick();
    EXPECT_EQ(prompt, QStringLiteral("Force-Max Ordinate(kN)"));
    EXPECT_EQ(shown, QStringLiteral("1100.00"));
    const auto& locked = view.m_fLockedMax;
    EXPECT_FLOAT_EQ(locked[WaveViewState::kForce], 2000.0f);
    EXPECT_FLOAT_EQ(locked[WaveViewState::kEnergy], 30.0f);
    // 2000 x 1000 / (4 x 0.1 x 2450 x 1000) and 2000 / (0.1 x 2450 x 16).
    EXPECT_NEAR(locked[WaveViewState::kVelocity], 2.040816f, 1e-5f);
    EXPECT_FLOAT_EQ(locked[WaveViewState::kDisplacement], 50.0f);
    EXPECT_NEAR(locked[WaveViewState::kAcceleration], 2040.816f, 1e-2f);
    EXPECT_NEAR(locked[WaveViewState::kStrain], 0.5102041f, 1e-6f);
}

// Guards the round trip through the shown text: OK without a change keeps
// the maximum to the two decimals shown, in tonnes too.
TEST_F(SWUWDWPAGETest, UnchangedOkKeepsTheMaximumInTonnes)
{
    appSettings().m_nForceUnit = 1;
    appSettings().m_fGravity = 9.8f;
    view.m_bYAxisLock = true;
    view.m_fLockedMax[WaveViewState::kForce] = 1100.0f;
    QString prompt;
    QString shown;
    OnNextDialog([&](CDlgYMaxSet* dialog) {
        ASSERT_NE(dialog, nullptr);
        prompt = dialog->findChild<QLabel*>(QStringLiteral("prompt"))->text();
        shown = dialog->findChild<QLineEdit*>(QStringLiteral("value"))->text();
        ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
    });
    DoubleClick();
    EXPECT_EQ(prompt, QStringLiteral("Force-Max Ordinate(t)"));
    EXPECT_EQ(shown, QStringLiteral("112.24"));
    EXPECT_NEAR(view.m_fLockedMax[WaveViewState::kForce], 1100.0f, 0.005f * 9.8f);
}

// Guards Cancel: every maximum stays.
TEST_F(SWUWDWPAGETest, CancelKeepsEveryMaximum)
{
    view.m_bYAxisLock = true;
    view.m_fLockedMax = {1500.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    OnNextDialog([](CDlgYMaxSet* dialog) {
        ASSERT_NE(dialog, nullptr);
        ClickBoxButton(*dialog, QDialogButtonBox::RejectRole);
    });
    DoubleClick();
    const std::array<float, WaveViewState::kLockedCount> expected{1500.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    EXPECT_EQ(view.m_fLockedMax, expected);
}

// Guards that double clicks ask only in the original-wave mode with the
// lock on.
TEST_F(SWUWDWPAGETest, DoubleClickWithoutLockOnlyRepaints)
{
    struct Case {
        int mode;
        bool lock;
    };
    for (const Case c : {Case{FrameState::ModeOriginalWaves, false}, Case{FrameState::ModeCaseAnalysis, true}}) {
        SCOPED_TRACE(c.mode);
        state.SetFunctionMode(c.mode);
        view.m_bYAxisLock = c.lock;
        bool asked = false;
        OnNextDialog([&](CDlgYMaxSet* dialog) {
            if (dialog != nullptr) {
                asked = true;
                ClickBoxButton(*dialog, QDialogButtonBox::RejectRole);
            }
        });
        DoubleClick();
        QApplication::processEvents();
        EXPECT_FALSE(asked);
    }
}

// Guards wave speeds a damaged file can bring: 2L/c of zero width or
// infinite length must neither hang the tick rows nor leave the markers
// undefined.
TEST_F(SWUWDWPAGETest, ExtremeWaveSpeedsStillRender)
{
    for (const float waveSpeed : {0.0f, 1e30f, 1e-30f}) {
        SCOPED_TRACE(waveSpeed);
        state.GetBlowRecord().SetWaveSpeed(waveSpeed);
        const QImage& image = Render();
        EXPECT_EQ(image.size(), page->GetPlotRect().size());
        EXPECT_EQ(page->GetFirstMarker(), 120);
        MoveMouse(500);
        EXPECT_EQ(Value(kT), QStringLiteral("25.00"));
    }
}
