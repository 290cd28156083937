// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseResultValues.h"

#include "CCaseCalc.h"
#include "CasePageLayout.h"
#include "CaseTestBlow.h"
#include "DataFileType.h"
#include "RigidToeBlow.h"
#include "../support/UiLanguageScope.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <set>
#include <utility>
#include <vector>

namespace {

float InKN(float kN)
{
    return kN;
}

float InTonnes(float kN)
{
    return kN / 9.8f;
}

// The free-toe blow has no soil: the total resistance is 0, so the damping
// capacity is RSP = -Jc (F1 + ZV1) = -4800 Jc kN, which puts each column on
// its own Jc.
TEST(CaseValueTables, CapacityColumnsFollowTheirJc)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadFreeToeBlow(calc));
    calc.SetJc(0.7f);
    const CaseValueTables t = MakeCaseValueTables(calc, "kN", &InKN, DataFileType::Vmd);
    EXPECT_EQ(t.capacities[0][0], "Case");
    const char* const names[] = {"Case", "RSP(kN)", "RSP(MPa)", "RMX(kN)", "RMX(MPa)", "RSU(kN)", "RSU(MPa)"};
    for (std::size_t row = 0; row < 7; ++row)
        EXPECT_EQ(t.capacities[row][0], names[row]);
    const std::pair<std::size_t, const char*> cases[] = {
        {1, "Jc=0.00"}, {2, "Jc=0.10"}, {3, "Jc=0.20"}, {4, "Jc=0.30"}, {6, "Jc=0.50"}, {11, "Jc=1.00"}};
    for (const auto& [col, header] : cases) {
        SCOPED_TRACE(header);
        EXPECT_EQ(t.capacities[0][col], header);
        const float jc = static_cast<float>(col - 1) / 10.0f;
        EXPECT_NEAR(std::stof(t.capacities[1][col]), -4800.0f * jc, 0.02f);
        // Over the 0.125 m² section, in MPa.
        EXPECT_NEAR(std::stof(t.capacities[2][col]), -4800.0f * jc / 0.125f / 1000.0f, 0.01f);
    }
}

// The Jc 0.2 column is the RSP the CASE analysis page shows at Jc 0.2 with
// the same markers.
TEST(CaseValueTables, JcColumnMatchesTheAnalysisPage)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadFreeToeBlow(calc));
    calc.SetMethod(1);
    calc.SetJc(0.2f);
    const CaseInfoRows rows = MakeCaseInfoRows(calc, 0.0f, 0, 9.8f);
    const CaseValueTables t = MakeCaseValueTables(calc, "kN", &InKN, DataFileType::Vmd);
    EXPECT_EQ(t.capacities[1][3], rows.values[9]);
    // A free toe holds nothing: an RSP below 0 is no capacity and says so.
    EXPECT_EQ(t.capacities[1][3], "-960.00*");
}

// The toe of RigidToeBlow.h on a 35 m pile recorded for 1,024 samples at
// 50 us: the record ends 24 ms after t2, before RMX's 30 ms scan does. The
// CASE result page marks RMX as the least it can be in kN and MPa at every
// Jc, and the line under the table says why with the span scanned; the
// CASE analysis page does the same where RMX is the method. The same blow
// recorded for 2,048 samples holds the whole scan and no value is marked.
TEST(CaseValueTables, RmxOfAScanTheRecordCutsShortIsMarkedAsTheLeast)
{
    for (const int count : {1024, 2048}) {
        SCOPED_TRACE(count);
        const RigidToeBlow b{.dt = 0.05f, .count = count, .apex = 9.65f, .length = 35.0f};
        const std::vector<float> force = b.Force();
        const std::vector<float> zv = b.Zv();
        CCaseCalc calc;
        ASSERT_TRUE(calc.SetPileParams(RigidToeBlow::kDensity, RigidToeBlow::kWaveSpeed, RigidToeBlow::kWaveSpeed,
                                       RigidToeBlow::kArea, 0.0f, 1.0f, 50.0f));
        ASSERT_TRUE(calc.SetData(force.data(), zv.data(), b.count, b.dt));
        calc.SetPileLength(b.length);
        calc.SetMethod(CCaseCalc::MethodRMX);
        const bool cut = count == 1024;
        const CaseValueTables t = MakeCaseValueTables(calc, "kN", &InKN, DataFileType::Vmd);
        for (std::size_t col = 1; col <= 11; ++col) {
            for (const std::size_t row : {std::size_t{3}, std::size_t{4}})
                EXPECT_EQ(t.capacities[row][col].rfind("\u2265 ", 0) == 0, cut) << t.capacities[row][col];
            EXPECT_EQ(t.capacities[1][col].find("\u2265"), std::string::npos);
        }
        EXPECT_EQ(t.capacities[3][1], cut ? "\u2265 1500.00" : "1500.00");
        EXPECT_EQ(t.note.find(" 24 ms") != std::string::npos, cut) << t.note;
        const CaseInfoRows rows = MakeCaseInfoRows(calc, 0.0f, 0, 9.8f);
        EXPECT_EQ(rows.values[9], cut ? "\u2265 1500.00" : "1500.00");
    }
}

// Peak 2400 kN down and half of it back up from the soil: RSP = RMX = RSU =
// (1 - Jc) 2400 + (1 + Jc) 1200 = 3600 - 1200 Jc. The Jc=0.00 column holds
// the value at Jc 0, not a repeat of the stored Jc (the capacity calls read
// a Jc of 0 as "the stored one").
TEST(CaseValueTables, FirstJcColumnIsAtJcZero)
{
    constexpr std::size_t kCount = 1024;
    std::vector<float> force(kCount, 0.0f);
    std::vector<float> zv(kCount, 0.0f);
    for (int k = 0; k <= 48; ++k) {
        const float wd = 100.0f * static_cast<float>(k <= 24 ? k : 48 - k);
        const auto down = static_cast<std::size_t>(40 + k);
        force[down] += wd;
        zv[down] += wd;
        // 2L/c = 2 x 20 m / 4 m/ms = 10 ms = 80 samples of 0.125 ms.
        force[down + 80] += 0.5f * wd;
        zv[down + 80] -= 0.5f * wd;
    }
    CCaseCalc calc;
    ASSERT_TRUE(calc.SetPileParams(2048.0f, 4.0f, 4.0f, 0.125f, 0.5f, 1.0f, 50.0f));
    ASSERT_TRUE(calc.SetData(force.data(), zv.data(), static_cast<int>(kCount), 0.125f));
    calc.SetPileLength(20.0f);
    calc.Recalc();
    const CaseValueTables t = MakeCaseValueTables(calc, "kN", &InKN, DataFileType::Vmd);
    for (const std::size_t row : {1, 3, 5}) {
        SCOPED_TRACE(t.capacities[row][0]);
        EXPECT_EQ(t.capacities[row][1], "3600.00");
        EXPECT_EQ(t.capacities[row][6], "3000.00") << "the stored Jc 0.5";
    }
}

// Unit t divides exactly the force cells by g and renames them (CFB and
// SFT are forces too); stresses, the imperial force and every other maximum
// stay as they were.
TEST(CaseValueTables, TonnesChangeOnlyTheForceCells)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadFreeToeBlow(calc));
    const CaseValueTables kn = MakeCaseValueTables(calc, "kN", &InKN, DataFileType::Vmd);
    const CaseValueTables t = MakeCaseValueTables(calc, "t", &InTonnes, DataFileType::Vmd);
    const auto check = [](const std::string& a, const std::string& b, bool force, const std::string& where) {
        SCOPED_TRACE(where);
        if (!force) {
            EXPECT_EQ(a, b);
        } else if (a.find("kN") != std::string::npos) {
            EXPECT_EQ(b, a.substr(0, a.find("kN")) + "t" + a.substr(a.find("kN") + 2));
        } else {
            EXPECT_NEAR(std::stof(b), std::stof(a) / 9.8f, 0.006f);
        }
    };
    for (std::size_t r = 0; r < 7; ++r)
        for (std::size_t c = 0; c < 12; ++c)
            check(kn.capacities[r][c], t.capacities[r][c], r % 2 == 1, "capacities " + std::to_string(r) + "," + std::to_string(c));
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < 6; ++c)
            check(kn.singles[r][c], t.singles[r][c], true, "singles " + std::to_string(r) + "," + std::to_string(c));
    for (std::size_t r = 0; r < 5; ++r)
        for (std::size_t c = 0; c < 10; ++c) {
            const bool force = c == 2 && (r == 1 || r == 2);
            check(kn.maxima[r][c], t.maxima[r][c], force, "maxima " + std::to_string(r) + "," + std::to_string(c));
        }
    EXPECT_EQ(t.maxima[1][2], "t");
    EXPECT_EQ(kn.maxima[1][2], "kN");
}

// The maxima of the free-toe blow by hand: ZV peaks at 2400 kN over Z 1024,
// the force peaks at 2400 kN over 0.125 m² (19.2 MPa), and a ksi is
// 6.895 MPa.
TEST(CaseValueTables, MaximaInBothUnitSystems)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadFreeToeBlow(calc));
    const CaseValueTables t = MakeCaseValueTables(calc, "kN", &InKN, DataFileType::Vmd);
    const std::vector<std::string> names = {"VMX", "VMN", "FMX", "DMX", "DFN", "EMX", "EFN", "CSX", "TSX", "AMX"};
    const std::vector<std::string> imperial = {"ft/s", "ft/s", "kips", "inch", "inch", "kipft", "kipft", "ksi",
                                               "ksi", "ft/s²"};
    for (std::size_t c = 0; c < 10; ++c) {
        EXPECT_EQ(t.maxima[0][c], names[c]);
        EXPECT_EQ(t.maxima[3][c], imperial[c]);
    }
    EXPECT_EQ(t.maxima[2][0], "2.34");
    EXPECT_EQ(t.maxima[4][0], "7.69");
    EXPECT_EQ(t.maxima[2][2], "2400.00");
    EXPECT_EQ(t.maxima[4][2], "539.52");
    EXPECT_EQ(t.maxima[2][7], "19.20");
    EXPECT_EQ(t.maxima[4][7], "2.78");
    // DMX in mm and inch agree.
    EXPECT_NEAR(std::stof(t.maxima[4][3]), std::stof(t.maxima[2][3]) / 25.4f, 0.006f);
}

// A velocity ramp of 1 m/s per 0.1 ms is an acceleration of 10,000 m/s²; the
// fall after it does not count.
TEST(CaseValueTables, PeakAccelerationOfARamp)
{
    constexpr int kCount = 512;
    std::vector<float> zv(kCount, 0.0f);
    for (int i = 0; i < kCount; ++i)
        zv[static_cast<std::size_t>(i)] = 1024.0f * static_cast<float>(i < 20 ? i : std::max(0, 40 - i));
    CCaseCalc calc;
    ASSERT_TRUE(calc.SetPileParams(2048.0f, 4.0f, 4.0f, 0.125f, 0.5f, 1.0f, 50.0f));
    ASSERT_TRUE(calc.SetData(zv.data(), zv.data(), kCount, 0.1f));
    calc.SetPileLength(20.0f);
    calc.Recalc();
    EXPECT_NEAR(PeakAcceleration(calc), 10000.0f, 1.0f);
    const CaseValueTables t = MakeCaseValueTables(calc, "kN", &InKN, DataFileType::Vmd);
    EXPECT_EQ(t.maxima[1][9], "m/s²");
    EXPECT_NEAR(std::stof(t.maxima[2][9]), 10000.0f, 1.0f);
    EXPECT_NEAR(std::stof(t.maxima[4][9]), 32808.4f, 4.0f);
}

// At fraction 0 the cursor rows read the first samples; the maxima do not
// depend on the cursor.
TEST(CaseReadouts, CursorRowsAndMaxima)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadFreeToeBlow(calc));
    const CaseReadouts start = MakeCaseReadouts(calc, 0.0f, "t", &InTonnes);
    EXPECT_EQ(start.labels[0][0], "FMX(t)");
    EXPECT_EQ(start.labels[1][3], "WU(t)");
    EXPECT_EQ(start.labels[2][0], "TSX(MPa)");
    EXPECT_EQ(start.labels[3][2], "Energy(kN.m)");
    EXPECT_EQ(start.values[0][0], "244.90");
    EXPECT_EQ(start.values[0][2], "0.00");
    EXPECT_EQ(start.values[2][1], "19.20");
    // Sample 64 of 1023 intervals: the peak of the blow going down.
    const CaseReadouts peak = MakeCaseReadouts(calc, 64.0f / 1023.0f, "kN", &InKN);
    EXPECT_EQ(peak.values[0][2], "2400.00");
    EXPECT_EQ(peak.values[1][2], "2400.00");
    EXPECT_EQ(peak.values[0][0], "2400.00");
}

// The page of 960 x 400 worked by hand: q = 100, group 1 boxed at
// (803, 105)-(957, 195), its rows 20 pixels apart from y = 113.
TEST(CaseResultLayout, GroupsAndRows)
{
    const CaseResultLayout page = LayoutCaseResultPage(960, 400);
    EXPECT_EQ(page.plot.width, 800);
    EXPECT_EQ(page.plot.height, 400);
    const ResultRect& box = page.groups[1];
    EXPECT_EQ(box.x, 803);
    EXPECT_EQ(box.y, 105);
    EXPECT_EQ(box.width, 154);
    EXPECT_EQ(box.height, 90);
    const int ys[] = {113, 133, 153, 173};
    for (std::size_t row = 0; row < 4; ++row) {
        EXPECT_EQ(page.values[1][row].y, ys[row]);
        EXPECT_EQ(page.labels[1][row].y, ys[row] + 5);
    }
    EXPECT_EQ(page.labels[1][0].x, 813);
    EXPECT_EQ(page.values[1][0].x, 888);
    EXPECT_EQ(page.values[1][0].width, 59);
    EXPECT_EQ(page.groups[3].y, 305);
}

} // namespace

// A blow whose velocity goes on falling after the toe's answer, down to a
// displacement below 0 at the record's end: DFN is no set, marked as a
// capacity below 0 is in both units, and the note says why. Where the drift
// corrections moved the set (5 mm of it here, by the notice handed in) the
// note names them and how far; where they did not, the velocity's drift.
TEST(CaseValueTables, ADfnBelow0IsMarkedAsNoSetWithItsReason)
{
    LanguageScope english(kEnglish);
    constexpr std::size_t kCount = 1024;
    std::vector<float> force(kCount, 0.0f);
    std::vector<float> zv(kCount, 0.0f);
    for (int k = 0; k <= 48; ++k) {
        force[static_cast<std::size_t>(40 + k)] = 100.0f * static_cast<float>(k <= 24 ? k : 48 - k);
        zv[static_cast<std::size_t>(40 + k)] = force[static_cast<std::size_t>(40 + k)];
    }
    // 1 m/s upwards from 20 ms on: the 2.4 mm the pulse drove the pile down
    // are taken back in about 2.4 ms, and far more by the end.
    for (std::size_t i = 160; i < kCount; ++i)
        zv[i] = -1024.0f;
    CCaseCalc calc;
    ASSERT_TRUE(calc.SetPileParams(2048.0f, 4.0f, 4.0f, 0.125f, 0.5f, 1.0f, 50.0f));
    ASSERT_TRUE(calc.SetData(force.data(), zv.data(), static_cast<int>(kCount), 0.125f));
    calc.SetPileLength(20.0f);
    calc.Recalc();
    ASSERT_LT(calc.GetDisplacementSeries().LastValue(), 0.0f);

    DriftNotice moved;
    moved.setMovedTail = 5.0f;
    moved.setMovedAtEnd = 5.0f;
    DriftNotice endsBeforeRest;
    endsBeforeRest.mayEndBeforeRest = true;
    const std::pair<DriftNotice, const char*> cases[] = {
        {DriftNotice(), "the velocity record drifts."},
        {moved, "the velocity drift correction moved it by -5.00 mm."},
        {endsBeforeRest, "the record may end before the pile came to rest."},
    };
    for (const auto& [notice, reason] : cases) {
        SCOPED_TRACE(reason);
        const CaseValueTables t = MakeCaseValueTables(calc, "kN", &InKN, DataFileType::Vmd, notice);
        ASSERT_EQ(t.maxima[0][4], "DFN");
        EXPECT_EQ(t.maxima[2][4].back(), '*') << t.maxima[2][4];
        EXPECT_EQ(t.maxima[4][4].back(), '*') << t.maxima[4][4];
        EXPECT_LT(std::stof(t.maxima[2][4]), 0.0f);
        EXPECT_EQ(t.setNote.rfind("* DFN below 0", 0), 0u) << t.setNote;
        EXPECT_NE(t.setNote.find(reason), std::string::npos) << t.setNote;
    }
}
