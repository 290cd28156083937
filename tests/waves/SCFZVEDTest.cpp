// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SCFZVED.h"

#include "AppSettings.h"
#include "DrawnPlotAxes.h"
#include "DataFileType.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "SyntheticBlow.h"
#include "TestParamBlock.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"
#include "WavePageProbe.h"
#include "WaveViewState.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using WavePageProbe::ColourNear;
using WavePageProbe::ColumnHas;
using WavePageProbe::OnNextDialog;
using WavePageProbe::PenColour;

// The synthetic blow's F and ZV with an energy and a displacement that rise
// and settle: E (kN·mm) climbs to 45000 at sample 200, falls back to 38000
// by sample 300 and stays there; D (mm) climbs to 14 at sample 250, falls
// back to 11 by sample 400 and stays there. With unsettled, D creeps from
// 11 to 12 over its last 100 samples (mean 11.5).
void FillEnergyBlow(CBlowRecord& record, bool unsettled = false)
{
    SyntheticBlow::Fill(record);
    auto* energy = const_cast<float*>(record.GetDerivedData(CBlowRecord::kChosenEnergy));
    auto* displacement = const_cast<float*>(record.GetDerivedData(CBlowRecord::kChosenDisplacement));
    for (int i = 0; i < SyntheticBlow::kSamples; ++i) {
        const auto x = static_cast<float>(i);
        energy[i] = i < 80 ? 0.0f : i <= 200 ? 45000.0f * (x - 80.0f) / 120.0f
                               : i <= 300  ? 45000.0f - 7000.0f * (x - 200.0f) / 100.0f
                                           : 38000.0f;
        displacement[i] = i < 80 ? 0.0f : i <= 250 ? 14.0f * (x - 80.0f) / 170.0f
                                     : i <= 400  ? 14.0f - 3.0f * (x - 250.0f) / 150.0f
                                                 : 11.0f;
        if (unsettled && i >= SyntheticBlow::kSamples - 100)
            displacement[i] = 11.0f + (x - 924.0f) / 99.0f;
    }
}

class SCFZVEDTest : public ::testing::Test {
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
        FillEnergyBlow(state.GetBlowRecord());
        page = std::make_unique<SCFZVED>(state, view);
        SetPlotWidth(1023);
        page->SetBlowRecord(&state.GetBlowRecord());
    }
    void TearDown() override { appSettings() = AppSettings{}; }

    // The plot's width; 1023 makes pixel x read sample x.
    void SetPlotWidth(int width) { page->resize(width + 160, 600); }

    void MoveMouse(int x) { WavePageProbe::MoveMouse(page.get(), x); }

    void DoubleClick(int y) { WavePageProbe::DoubleClick(page.get(), 50, y); }

    const QImage& Render() { return *page->RenderBitmap(page->GetPlotRect()); }
    QString Value(int row) const { return page->GetValueField(row)->text(); }

    const LanguageScope english{kEnglish};
    FrameState state;
    WaveViewState view;
    std::unique_ptr<SCFZVED> page;
};

} // namespace

// Guards the peak and final values against their definitions: EMX the
// largest energy, EFN the mean of its last 100 samples, both in kN·m; DMX
// the largest displacement; DFN the last sample of a single-blow QTV record
// and the mean of the last 100 samples of any other, whatever dialog filter
// the record was opened through.
TEST_F(SCFZVEDTest, PeakAndFinalValuesFollowTheirDefinitions)
{
    struct Case {
        int fileType;
        bool unsettled;
        const char* dfn;
    };
    const Case cases[] = {
        {DataFileType::Vmd, false, "11.00"}, {DataFileType::Qtv, false, "11.00"},
        {DataFileType::Vmd, true, "11.50"},  {DataFileType::Numbered, true, "11.50"},
        {DataFileType::Qtv, true, "12.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileType << (c.unsettled ? " unsettled" : " settled"));
        appSettings().m_nFileType = c.fileType;
        FillEnergyBlow(state.GetBlowRecord(), c.unsettled);
        page->Refresh();
        EXPECT_EQ(Value(SCFZVED::kEmx), QStringLiteral("45.00"));
        EXPECT_EQ(Value(SCFZVED::kEfn), QStringLiteral("38.00"));
        EXPECT_EQ(Value(SCFZVED::kDmx), QStringLiteral("14.00"));
        EXPECT_EQ(Value(SCFZVED::kDfn), QString::fromLatin1(c.dfn));
        EXPECT_EQ(Value(SCFZVED::kFmx), QStringLiteral("900.00"));
        EXPECT_EQ(Value(SCFZVED::kZvmx), QStringLiteral("1000.00"));
    }
}

// Guards the cursor readouts: fraction 0 reads time 0; between samples the
// values are interpolated (sample 121.5 of the straight rises of E and D).
TEST_F(SCFZVEDTest, CursorValuesAreInterpolated)
{
    EXPECT_EQ(Value(SCFZVED::kT), QStringLiteral("0.00"));
    EXPECT_EQ(Value(SCFZVED::kE), QStringLiteral("0.00"));
    Render();
    MoveMouse(120);
    EXPECT_EQ(Value(SCFZVED::kT), QStringLiteral("6.00"));
    EXPECT_EQ(Value(SCFZVED::kTd), QStringLiteral("6.00"));
    EXPECT_EQ(Value(SCFZVED::kF), QStringLiteral("900.00"));
    EXPECT_EQ(Value(SCFZVED::kZv), QStringLiteral("1000.00"));
    EXPECT_EQ(Value(SCFZVED::kE), QStringLiteral("15.00"));

    SetPlotWidth(2046);
    MoveMouse(243);
    // 45000 x 41.5 / 120 kN·mm and 14 x 41.5 / 170 mm.
    EXPECT_EQ(Value(SCFZVED::kE), QStringLiteral("15.56"));
    EXPECT_EQ(Value(SCFZVED::kD), QStringLiteral("3.42"));

    page->ResetCursor();
    EXPECT_EQ(Value(SCFZVED::kT), QStringLiteral("0.00"));
    EXPECT_EQ(Value(SCFZVED::kD), QStringLiteral("0.00"));
}

// Guards the record's energy curve: drawing it in kN·m must not scale the
// record's own samples, however often the page renders, under the lock or
// not.
TEST_F(SCFZVEDTest, RepeatedRendersLeaveTheEnergyCurveUnchanged)
{
    const float* energy = state.GetBlowRecord().GetDerivedData(CBlowRecord::kChosenEnergy);
    const std::vector<float> before(energy, energy + SyntheticBlow::kSamples);
    for (int render = 0; render < 3; ++render) {
        view.m_bYAxisLock = render == 1;
        Render();
        page->Recompute();
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), energy));
    EXPECT_EQ(Value(SCFZVED::kEmx), QStringLiteral("45.00"));
}

// Guards the picture: F and ZV above, E (in kN·m) and D below on one
// ordinate of 1.1 x 45, each curve in its pen; the markers at the ZV peak
// (sample 120) and 2L/c = 200 samples later.
TEST_F(SCFZVEDTest, PictureShowsBothPanelsAndTheMarkers)
{
    const QImage& image = Render();
    // The values read against the value axes drawn in each panel, whose
    // ranges run from -ymax to ymax; the 51.2 ms record spans the columns.
    const DrawnPlotAxes upper = FindDrawnPlotAxes(image, QRect(0, 0, image.width(), 300));
    const DrawnPlotAxes lower = FindDrawnPlotAxes(image, QRect(0, 300, image.width(), 300));
    ASSERT_TRUE(upper.Found());
    ASSERT_TRUE(lower.Found());
    const auto column = [](float ms) { return static_cast<int>(ms * 1022.0f / 51.2f); };
    EXPECT_TRUE(ColourNear(image, column(6.0f), upper.Row(1000.0, -1100.0, 1100.0), PenColour(1), 2)) << "ZV peak";
    EXPECT_TRUE(ColourNear(image, column(6.0f), upper.Row(900.0, -1100.0, 1100.0), PenColour(0), 2)) << "F peak";
    EXPECT_TRUE(ColourNear(image, column(10.0f), lower.Row(45.0, -49.5, 49.5), PenColour(4), 2)) << "E peak";
    EXPECT_TRUE(ColourNear(image, column(12.5f), lower.Row(14.0, -49.5, 49.5), PenColour(5), 2)) << "D peak";

    const QColor green(0, 150, 0);
    EXPECT_EQ(page->GetFirstMarker(), 120);
    EXPECT_EQ(page->GetSecondMarker(), 320);
    EXPECT_TRUE(ColumnHas(image, 120, green, 0, 300));
    EXPECT_TRUE(ColumnHas(image, 320, green, 300, 600));
    EXPECT_FALSE(ColumnHas(image, 220, green));
}

// Guards the force unit: forces and their labels in tonnes, energies stay
// in kN·m with their labels.
TEST_F(SCFZVEDTest, TonnesChangeForcesNotEnergies)
{
    appSettings().m_nForceUnit = 1;
    appSettings().m_fGravity = 9.8f;
    page->UpdateUnitLabels();
    page->UpdateValues();
    EXPECT_EQ(Value(SCFZVED::kFmx), QStringLiteral("91.84"));
    EXPECT_EQ(page->GetValueLabel(SCFZVED::kFmx)->text(), QStringLiteral("FMX(t)"));
    EXPECT_EQ(page->GetValueLabel(SCFZVED::kZv)->text(), QStringLiteral("ZV(t)"));
    EXPECT_EQ(Value(SCFZVED::kEmx), QStringLiteral("45.00"));
    EXPECT_EQ(page->GetValueLabel(SCFZVED::kEmx)->text(), QStringLiteral("EMX(kN.m)"));
    EXPECT_EQ(page->GetValueLabel(SCFZVED::kE)->text(), QStringLiteral("E(kN.m)"));
    EXPECT_EQ(page->GetValueLabel(SCFZVED::kDfn)->text(), QStringLiteral("DFN(mm)"));
}

// Guards the lock of the lower panel: the first render stores 1.1 x the
// larger of |E|max / 1000 and |D|max; with the lock off it is cleared.
TEST_F(SCFZVEDTest, LockStoresTheEnergyMaximum)
{
    view.m_bYAxisLock = true;
    Render();
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kEnergy], 49.5f);
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kForce], 1100.0f);
    view.m_bYAxisLock = false;
    Render();
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kEnergy], WaveViewState::kNotSet);
}

// Guards the double clicks under the lock: the lower half asks for the
// energy maximum (only it changes on OK, nothing on Cancel), the upper half
// for the force maximum; outside the original-wave mode nothing is asked.
TEST_F(SCFZVEDTest, DoubleClicksAskForTheOrdinateOfTheirHalf)
{
    view.m_bYAxisLock = true;
    Render();
    QString prompt;
    QString shown;
    const auto answer = [&](const char* typed, bool ok) {
        OnNextDialog([&prompt, &shown, typed, ok](CDlgYMaxSet* dialog) {
            ASSERT_NE(dialog, nullptr);
            prompt = dialog->findChild<QLabel*>(QStringLiteral("prompt"))->text();
            auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("value"));
            shown = value->text();
            value->setText(QString::fromLatin1(typed));
            ClickBoxButton(*dialog, ok ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
        });
    };

    answer("60", true);
    DoubleClick(450);
    EXPECT_EQ(prompt, QStringLiteral("Energy-Max Ordinate(kN.m)"));
    EXPECT_EQ(shown, QStringLiteral("49.50"));
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kEnergy], 60.0f);
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kForce], 1100.0f);

    answer("80", false);
    DoubleClick(450);
    EXPECT_EQ(shown, QStringLiteral("60.00"));
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kEnergy], 60.0f);

    answer("2000", true);
    DoubleClick(100);
    EXPECT_EQ(prompt, QStringLiteral("Force-Max Ordinate(kN)"));
    EXPECT_FLOAT_EQ(view.m_fLockedMax[WaveViewState::kForce], 2000.0f);

    state.SetFunctionMode(FrameState::ModeCaseAnalysis);
    bool asked = false;
    OnNextDialog([&asked](CDlgYMaxSet* dialog) {
        if (dialog != nullptr) {
            asked = true;
            ClickBoxButton(*dialog, QDialogButtonBox::RejectRole);
        }
    });
    DoubleClick(450);
    QApplication::processEvents();
    EXPECT_FALSE(asked);
}
