// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CasePagePlots.h"

#include "CCaseCalc.h"
#include "CasePageLayout.h"
#include "CaseTestBlow.h"
#include "DataFileType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A 1000 kN triangle (peak at sample 30 of 257, 1/8 ms apart) with ZV
// running offset above F, three times more at the peak: WU = (F - ZV)/2
// stays below zero, and the constant velocity keeps the pile moving.
bool LoadOffsetBlow(CCaseCalc& calc, float offset, float area = 0.125f)
{
    constexpr int kCount = 257;
    std::vector<float> force(kCount);
    std::vector<float> zv(kCount);
    for (int i = 0; i < kCount; ++i) {
        const float pulse = i >= 20 && i <= 40 ? 100.0f * static_cast<float>(10 - std::abs(i - 30)) : 0.0f;
        force[static_cast<std::size_t>(i)] = pulse;
        zv[static_cast<std::size_t>(i)] = pulse + offset + (i == 30 ? 3.0f * offset : 0.0f);
    }
    if (!calc.SetPileParams(2048.0f, 4.0f, 4.0f, area, 0.5f, 1.0f, 50.0f)
        || !calc.SetData(force.data(), zv.data(), kCount, 0.125f))
        return false;
    calc.SetPileLength(4.0f);
    calc.Recalc();
    return true;
}

// The wave rows: signed maxima, the cursor's nearest sample, the unit t.
TEST(CasePagePlots, WaveRowsAreSignedAndFollowTheForceUnit)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadOffsetBlow(calc, 2.0f));
    // Cursor at sample 29.5 (all exact in binary: 256 intervals of 1/8 ms):
    // rounds half up to sample 30.
    ASSERT_FLOAT_EQ(calc.GetDuration(), 32.0f);
    const HoverCursor cursor{29.5f * 0.125f / 32.0f, 1.0f};
    const PageRows kn = WaveRows(calc, cursor, 0, 9.8f);
    EXPECT_EQ(kn.caption, "WD-WU");
    EXPECT_EQ(kn.labels, (std::vector<std::string>{"WDX(kN)", "WUX(kN)", "WD(kN)", "WU(kN)"}));
    // WD = (F + ZV)/2 peaks at 1000 + 4; WU's largest sample is -1, not 4.
    EXPECT_EQ(kn.values, (std::vector<std::string>{"1004.00", "-1.00", "1004.00", "-4.00"}));

    const PageRows t = WaveRows(calc, cursor, 1, 9.8f);
    EXPECT_EQ(t.labels, (std::vector<std::string>{"WDX(t)", "WUX(t)", "WD(t)", "WU(t)"}));
    EXPECT_EQ(t.values[0], "102.45");  // 1004 / 9.8

    // The time scale halves the cursor time: the same fraction reads
    // sample 15, before the blow, where WD is 1.
    EXPECT_EQ(WaveRows(calc, {cursor.fraction, 2.0f}, 0, 9.8f).values[2], "1.00");
}

// Resistance rows: F - ZV is zero outside t1..t2, so RskMN is at most 0 and
// the cursor before t1 reads 0; the unit t divides by g.
TEST(CasePagePlots, ResistanceRows)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadFreeToeBlow(calc));
    const CWaveSeries& rsk = calc.GetFMinusZVSeries();
    const PageRows rows = ResistanceRows(calc, {0.0f, 1.0f}, 1, 9.8f);
    EXPECT_EQ(rows.caption, "Rsk");
    EXPECT_EQ(rows.labels, (std::vector<std::string>{"RskMX(t)", "RskMN(t)", "Rsk(t)"}));
    EXPECT_EQ(rows.values[0], FormatCaseValue(rsk.PeakValue() / 9.8f));
    EXPECT_LE(rsk.MinValue(), 0.0f);
    EXPECT_EQ(rows.values[2], "0.00");
}

// Energy rows: fixed units, DFN by the record type, no ETR from a hammer
// that could not have given the blow, and none without a hammer.
TEST(CasePagePlots, EnergyRows)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadOffsetBlow(calc, 400.0f));
    const CWaveSeries& d = calc.GetDisplacementSeries();
    // The pile keeps moving: the last sample is not the tail mean.
    ASSERT_GT(std::fabs(d.LastValue() - d.TailMean()), 0.01f);

    const PageRows other = EnergyRows(calc, {0.5f, 1.0f}, DataFileType::Qtv + 1);
    EXPECT_EQ(other.caption, "D-Energy");
    EXPECT_EQ(other.labels, (std::vector<std::string>{"EMX(kN.m)", "DMX(mm)", "EFN(kN.m)", "DFN(mm)", "ETR(%)",
                                                      "E(kN.m)", "D(mm)"}));
    EXPECT_EQ(other.values[0], FormatCaseValue(calc.GetEnergySeries().PeakValue() / 1000.0f));
    EXPECT_EQ(other.values[3], FormatCaseValue(d.TailMean()));
    EXPECT_EQ(EnergyRows(calc, {0.5f, 1.0f}, DataFileType::Qtv).values[3], FormatCaseValue(d.LastValue()));

    // A hammer whose energy is below EMX (a weight of 0.01 kN dropped
    // 0.01 m, the least Pile Setting takes) could not have given the blow:
    // its ratio is no ratio, a dash, never a 100.00 that reads as measured.
    ASSERT_TRUE(calc.SetPileParams(2048.0f, 4.0f, 4.0f, 0.125f, 0.5f, 0.01f, 0.01f));
    EXPECT_EQ(EnergyRows(calc, {0.5f, 1.0f}, 0).values[4], "\u2014");

    // A record that states no hammer (the placeholder, a weight of 0) has no
    // ratio: a dash, never 100.00 or 0.00.
    const struct {
        float drop, weight;
    } none[] = {{CCaseCalc::kHammerNotGiven, CCaseCalc::kHammerNotGiven}, {1.0f, 0.0f}};
    for (const auto& h : none) {
        SCOPED_TRACE(testing::Message() << h.weight << " kN, " << h.drop << " m");
        ASSERT_TRUE(calc.SetPileParams(2048.0f, 4.0f, 4.0f, 0.125f, 0.5f, h.drop, h.weight));
        EXPECT_EQ(EnergyRows(calc, {0.5f, 1.0f}, 0).values[4], "\u2014");
    }
}

// Stress rows in MPa: 12340 kN/m2 shows as 12.34.
TEST(CasePagePlots, StressRowsInMegapascal)
{
    CCaseCalc calc;
    // The peak force 1000 kN over this area is 12340 kN/m2.
    ASSERT_TRUE(LoadOffsetBlow(calc, 2.0f, 1000.0f / 12340.0f));
    const PageRows rows = StressRows(calc, {0.0f, 1.0f});
    EXPECT_EQ(rows.caption, "TS-CS");
    EXPECT_EQ(rows.labels, (std::vector<std::string>{"CSX(MPa)", "TSX(MPa)", "CS(MPa)", "TS(MPa)"}));
    EXPECT_EQ(rows.values[0], "12.34");
}

// Ranges: a flat range gets a small symmetric one; the resistance reaches a
// quarter below zero on screen and a tenth in print; print ranges of a
// record without any motion still have a scale.
TEST(CasePagePlots, RangesAlwaysHaveHeight)
{
    const struct {
        float ymax, ymin, top, bottom;
    } flat[] = {{0.0f, 0.0f, 1.0f, -1.0f}, {5.0f, 5.0f, 5.5f, 4.5f}, {-10.0f, -10.0f, -9.0f, -11.0f},
                {3.0f, -3.0f, 3.0f, -3.0f}};
    for (const auto& c : flat) {
        const PlotRange r = NonFlatRange(c.ymax, c.ymin);
        EXPECT_FLOAT_EQ(r.ymax, c.top) << c.ymax;
        EXPECT_FLOAT_EQ(r.ymin, c.bottom) << c.ymax;
    }

    CCaseCalc calc;
    ASSERT_TRUE(LoadFreeToeBlow(calc));
    // F - ZV of a free toe never rises above zero: the range still reaches
    // a quarter of its depth above.
    const float m = calc.GetFMinusZVSeries().MinValue();
    ASSERT_EQ(calc.GetFMinusZVSeries().PeakValue(), 0.0f);
    ASSERT_LT(m, 0.0f);
    const PlotRange screen = ResistanceScreenRange(calc);
    EXPECT_FLOAT_EQ(screen.ymin, 1.1f * m);
    EXPECT_FLOAT_EQ(screen.ymax, 1.1f * -m / 4.0f);

    // Zero force and velocity: every curve is zero.
    std::vector<float> zeros(256, 0.0f);
    CCaseCalc still;
    ASSERT_TRUE(still.SetPileParams(2048.0f, 4.0f, 4.0f, 0.125f, 0.5f, 1.0f, 50.0f));
    ASSERT_TRUE(still.SetData(zeros.data(), zeros.data(), 256, 0.125f));
    still.SetPileLength(10.0f);
    still.Recalc();
    for (const PlotRange r : {ResistanceScreenRange(still), ResistancePrintRange(still), WavePrintRange(still),
                              ForcePrintRange(still), EnergyPrintRange(still).displacement,
                              EnergyPrintRange(still).energy}) {
        EXPECT_TRUE(std::isfinite(r.ymax) && std::isfinite(r.ymin));
        EXPECT_GT(r.ymax, r.ymin);
    }
}

// The printed energy shares the displacement's zero line: the same ratio of
// bottom to top.
TEST(CasePagePlots, PrintedEnergySharesTheZeroLine)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadFreeToeBlow(calc));
    const EnergyPrintRanges r = EnergyPrintRange(calc);
    EXPECT_FLOAT_EQ(r.energy.ymax, 1.1f * calc.GetEnergySeries().PeakValue());
    EXPECT_FLOAT_EQ(r.energy.ymin / r.energy.ymax, r.displacement.ymin / r.displacement.ymax);
}

// The printed resistance plot draws R[T] and R[S]: its captions give their
// peaks, not that of F - ZV (a curve it does not draw) nor a fixed 1000.0.
TEST(CasePagePlots, ResistanceCaptionsNameTheCurvesDrawn)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadOffsetBlow(calc, 50.0f));
    const PrintCaptionValues captions = ResistancePrintCaptions(calc);
    char total[32];
    char stat[32];
    std::snprintf(total, sizeof total, "%.1f", static_cast<double>(calc.GetTotalResistanceSeries().AbsPeak()));
    std::snprintf(stat, sizeof stat, "%.1f", static_cast<double>(calc.GetStaticResistanceSeries().AbsPeak()));
    EXPECT_EQ(captions.left, total);
    EXPECT_EQ(captions.right, stat);
    EXPECT_NE(captions.right, "1000.0");
    EXPECT_NE(calc.GetTotalResistanceSeries().AbsPeak(), calc.GetFMinusZVSeries().AbsPeak());
}

} // namespace
