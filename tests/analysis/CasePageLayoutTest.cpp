// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CasePageLayout.h"

#include "AppSettings.h"
#include "CCaseAnController.h"
#include "CCaseCalc.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Worked by hand: 5 x 400 / 20 = 100, 13 x 400 / 20 = 260; the rows below.
TEST(CasePageLayout, BandsRowsAndCursorColumns)
{
    const CasePageLayout page = LayoutCasePage(960, 400, 7, 0.5f, 0.25f);
    EXPECT_EQ(page.plot.width, 800);
    EXPECT_EQ(page.plot.height, 400);
    EXPECT_EQ(page.y1, 100);
    EXPECT_EQ(page.y2, 260);
    EXPECT_EQ(page.hoverX, 400);
    EXPECT_EQ(page.clickX, 200);
    // Group 0: box at (803, 5), 154 x 90; row 0 at yc = 5 + 80 x 1 / 8 = 15.
    EXPECT_EQ(page.groups[0].x, 803);
    EXPECT_EQ(page.groups[0].y, 5);
    EXPECT_EQ(page.groups[0].width, 154);
    EXPECT_EQ(page.groups[0].height, 90);
    EXPECT_EQ(page.labels[0].y, 18);
    EXPECT_EQ(page.edits[0].x, 888);
    EXPECT_EQ(page.edits[0].y, 13);
    EXPECT_EQ(page.edits[0].width, 59);
    // Group 1 (band 100..260, H = 150): row 10 at yc = 105 + 140 x 13 / 14 = 235.
    EXPECT_EQ(page.labels[10].y, 238);
    // Group 2 (band 260..400, H = 130): row 11 at yc = 265 + 120 / 14 + 8 = 281.
    EXPECT_EQ(page.labels[11].y, 276);
    EXPECT_EQ(page.edits[11].y, 271);
    for (bool shown : page.shown)
        EXPECT_TRUE(shown);
}

// A page with four rows of its own hides rows 15 to 17 and spreads 11 to 14.
TEST(CasePageLayout, FourPageRowsHideTheRest)
{
    const CasePageLayout page = LayoutCasePage(960, 400, 4, 0.0f, 0.0f);
    EXPECT_EQ(page.y1, 5 * 400 / 17);
    for (int row = 11; row < 18; ++row)
        EXPECT_EQ(page.shown[static_cast<std::size_t>(row)], row < 15) << row;
    // yc = y2 + 5 + (H - 10) x 7 / 8 + 8 with y2 = 305, H = 85.
    EXPECT_EQ(page.labels[14].y, 305 + 5 + 75 * 7 / 8 + 8 - 5);
}

class CasePageValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // F = ZV: a ramp to 98 kN at sample 20, then flat; dt 0.5 ms, 200
        // samples; L 10 m at 4 km/s, so t2 = t1 + 5 ms.
        std::vector<float> f(200, 98.0f);
        for (int i = 0; i < 20; ++i)
            f[static_cast<std::size_t>(i)] = 4.9f * static_cast<float>(i);
        ASSERT_TRUE(calc->SetPileParams(2000.0f, 4.0f, 4.0f, 0.1f, 0.5f, 1.0f, 50.0f));
        ASSERT_TRUE(calc->SetData(f.data(), f.data(), 200, 0.5f));
        calc->SetPileLength(10.0f);
        calc->Recalc();
    }
    std::unique_ptr<CCaseCalc> calc = std::make_unique<CCaseCalc>();
};

// Within count / width pixels of the t1 line the hover cursor sits on t1, so
// the rows show T = t1 and dT = 0.00 exactly, whatever the time scale.
TEST_F(CasePageValues, HoverSnapsToThePeakMarker)
{
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        const int width = 100;  // reach 200 / 100 = 2 pixels
        const float duration = calc->GetDuration();
        const int peakX = MarkerColumn(calc->GetPeakTime(), width, duration, scale);
        const int reflectX = MarkerColumn(calc->GetReflectTime(), width, duration, scale);
        const HoverSnap snap = SnapHover(peakX + 1, width, peakX, reflectX, *calc, scale);
        EXPECT_EQ(snap.x, peakX);
        const float t = duration * snap.fraction / scale;
        const CaseInfoRows rows = MakeCaseInfoRows(*calc, t, 0, 9.8f);
        EXPECT_EQ(rows.values[4], FormatCaseValue(calc->GetPeakTime()));
        EXPECT_EQ(rows.values[5], "0.00");
        // Two pixels off is outside the reach: no snap.
        EXPECT_EQ(SnapHover(peakX + 2, width, peakX, reflectX, *calc, scale).x, peakX + 2);
    }
}

// Unit t: the force captions say "(t)" and the values are divided by g.
TEST_F(CasePageValues, ForceUnitTonnes)
{
    const CaseInfoRows kN = MakeCaseInfoRows(*calc, 20.0f, 0, 9.8f);
    EXPECT_EQ(kN.captions[0], "FMX(kN)");
    EXPECT_EQ(kN.values[0], "98.00");
    const CaseInfoRows t = MakeCaseInfoRows(*calc, 20.0f, 1, 9.8f);
    EXPECT_EQ(t.captions[0], "FMX(t)");
    EXPECT_EQ(t.captions[3], "ZV(t)");
    EXPECT_EQ(t.captions[9], "RSP(t)");
    EXPECT_EQ(t.values[0], "10.00");
    EXPECT_EQ(t.values[2], "10.00");  // F at 20 ms
    EXPECT_EQ(t.values[6], "10.00");  // L is no force
    calc->SetMethod(3);
    EXPECT_EQ(MakeCaseInfoRows(*calc, 20.0f, 1, 9.8f).captions[9], "RMN(t)");
}

// Before any file: "C(m/s)" shows 1000 on the neutral record.
TEST(CasePageStart, WaveSpeedOfTheStartRecord)
{
    auto calc = std::make_unique<CCaseCalc>();
    CCaseAnController(*calc).LoadStartRecord();
    const CaseInfoRows rows = MakeCaseInfoRows(*calc, 0.0f, 0, 9.8f);
    EXPECT_EQ(rows.captions[8], "C(m/s)");
    EXPECT_EQ(rows.values[8], "1000");
    EXPECT_EQ(rows.values[6], "100.00");
    EXPECT_EQ(rows.values[0], "1.00");
}

TEST(CasePageMarkers, MarkerColumnRoundsAndScales)
{
    EXPECT_EQ(MarkerColumn(10.0f, 800, 100.0f, 1.0f), 80);
    EXPECT_EQ(MarkerColumn(10.0f, 800, 100.0f, 2.0f), 160);
    EXPECT_EQ(MarkerColumn(10.06f, 800, 100.0f, 1.0f), 80);   // 80.48
    EXPECT_EQ(MarkerColumn(10.07f, 800, 100.0f, 1.0f), 81);   // 80.56
}

} // namespace
