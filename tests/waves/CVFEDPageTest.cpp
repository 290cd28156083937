// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CVFEDPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "UiLanguageScope.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kSamples = 1001;
constexpr float kDt = 0.05f; // 50 ms from the first sample to the last

float* Curve(CBlowRecord& record, CBlowRecord::DerivedSlot slot)
{
    return const_cast<float*>(record.GetDerivedData(slot));
}

class CVFEDPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTables();
        appSettings() = AppSettings();
        state.SetFunctionMode(FrameState::ModeOriginalWaves);
        record.Init(2450.0f, 4.0f, 4.0f, 0.1f, 20.0f, kSamples, kDt, 10.0f);
        // Force swings from 800 to -200 kN; the energy climbs to 1234.9 J
        // and stays; the displacement settles at 6 mm after a 9 mm peak.
        for (int i = 0; i < kSamples; ++i) {
            Curve(record, CBlowRecord::kAvgForce)[i] = i == 100 ? 800.0f : i == 300 ? -200.0f : 0.0f;
            Curve(record, CBlowRecord::kAvgEnergy)[i] = std::min(static_cast<float>(i) * 10.0f, 1234.9f);
            Curve(record, CBlowRecord::kAvgDisplacement)[i] = i < 400 ? 0.0f : i == 400 ? 9.0f : 6.0f;
        }
    }
    void TearDown() override { appSettings() = AppSettings(); }

    QString Value(int panel, int row) const { return page.GetEdit(panel, row)->text(); }
    void MoveMouse(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), page.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&page, &move);
    }

    LanguageScope english{kEnglish};
    FrameState state;
    CBlowRecord record;
    CVFEDPage page{state};
};

} // namespace

// Guards the readout column: four panels of q = cy / 4, the group 3 pixels
// in at the sides and 5 at top and bottom, rows at 1/8 .. 7/8 of the group
// less 10, captions 65 wide at +13, edits from +88 to 10 short of the group.
TEST(CVFEDPageLayout, PanelsAndRows)
{
    struct Case {
        int cx, cy, panel;
        QRect group, caption0, edit0, caption3, edit3;
    };
    const Case cases[] = {
        // q 150: band 150..300, group 155..295 (h 140), rows at 171 and 268.
        {800, 600, 1, {623, 155, 174, 140}, {633, 174, 65, 20}, {708, 169, 79, 20}, {633, 271, 65, 20},
         {708, 266, 79, 20}},
        // q 10: a group of no height puts every row at its top less one.
        {400, 41, 3, {223, 35, 174, 0}, {233, 37, 65, 20}, {308, 32, 79, 20}, {233, 30, 65, 20}, {308, 25, 79, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cy);
        const CVFEDPage::PanelPlace place = CVFEDPage::PlacePanel(c.cx, c.cy, c.panel);
        EXPECT_EQ(place.group, c.group);
        EXPECT_EQ(place.captions[0], c.caption0);
        EXPECT_EQ(place.edits[0], c.edit0);
        EXPECT_EQ(place.captions[3], c.caption3);
        EXPECT_EQ(place.edits[3], c.edit3);
    }
}

// Guards the readouts: peaks and minimums of force and velocity, final
// values of energy and displacement, energy in kN·m (1234.9 J reads 1.23),
// the time rows at the cursor's share of the record; the cursor follows the
// mouse over the plot only.
TEST_F(CVFEDPageTest, ReadoutsFollowTheCursorOverThePlot)
{
    page.SetBlowRecord(&record);
    EXPECT_EQ(Value(0, 0), QStringLiteral("800.00"));
    EXPECT_EQ(Value(0, 1), QStringLiteral("-200.00"));
    EXPECT_EQ(Value(2, 0), QStringLiteral("1.23"));
    EXPECT_EQ(Value(2, 1), QStringLiteral("1.23"));
    EXPECT_EQ(Value(3, 0), QStringLiteral("9.00"));
    EXPECT_EQ(Value(3, 1), QStringLiteral("6.00"));
    EXPECT_EQ(Value(2, 3), QStringLiteral("0.00"));

    page.resize(980, 600);
    // Plot 800 wide: x 400 is half of the 50 ms record.
    MoveMouse(QPoint(400, 300));
    EXPECT_FLOAT_EQ(page.GetCursorFraction(), 0.5f);
    EXPECT_EQ(Value(2, 2), QStringLiteral("1.23"));
    for (int panel = 0; panel < CVFEDPage::kPanels; ++panel)
        EXPECT_EQ(Value(panel, 3), QStringLiteral("25.00"));
    MoveMouse(QPoint(900, 300));
    EXPECT_EQ(page.GetCursorX(), 400);
    EXPECT_EQ(Value(0, 3), QStringLiteral("25.00"));
    const QImage shown = page.grab().toImage();
    EXPECT_EQ(shown.pixelColor(400, 10), QColor(Qt::black));

    page.SetPanelTexts(QStringLiteral("F"), QStringLiteral("t"), 0);
    EXPECT_EQ(page.GetCaption(0, 0)->text(), QStringLiteral("FMAX(t)"));
    EXPECT_EQ(page.GetCaption(0, 1)->text(), QStringLiteral("FMIN(t)"));
    EXPECT_EQ(page.GetCaption(0, 2)->text(), QStringLiteral("F(t)"));
    EXPECT_EQ(page.GetGroup(0)->title(), QStringLiteral("F"));
}

// Guards the page as the view holds it, with no record: it paints grey and
// leaves its readouts empty.
TEST_F(CVFEDPageTest, WithoutARecordThePlotIsGrey)
{
    page.UpdateValues();
    EXPECT_TRUE(Value(0, 0).isEmpty());
    const QImage& plot = page.RenderPlot(200, 100);
    EXPECT_EQ(plot.pixelColor(0, 0), QColor(180, 180, 180));
    EXPECT_EQ(plot.pixelColor(199, 99), QColor(180, 180, 180));
    EXPECT_EQ(page.GetCaption(2, 2)->text(), QStringLiteral("e(kN.m)"));
}
