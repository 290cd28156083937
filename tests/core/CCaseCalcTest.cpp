// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseCalc.h"
#include "StaticCapacity.h"

#include "AppSettings.h"
#include "RigidToeBlow.h"
#include "SimulatedPileBlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A pile whose numbers survive every float round trip: impedance
// Z = rho c A = 1024, c^2 rho A = 4096, dt = 1/8 ms. L = 20 m at 4 km/s gives
// 2L/c = 10 ms = 80 samples.
constexpr float kRho = 2048.0f;
constexpr float kC = 4.0f;
constexpr float kArea = 0.125f;
constexpr float kZ = 1024.0f;
constexpr float kDt = 0.125f;
constexpr float kLength = 20.0f;
constexpr int kCount = 1024;
constexpr int kTravel = 80;

// The blow going down: a triangle from sample 40 to its apex P = 2400 kN at
// sample 64 (t1 = 8 ms) and back to 0 at sample 88, 100 kN a sample, so it
// has passed the gauges before its toe reflection arrives.
constexpr int kRise = 40;
constexpr int kApex = 64;
constexpr float kPeak = 2400.0f;

std::vector<float> Triangle(int count)
{
    std::vector<float> wd(static_cast<std::size_t>(count), 0.0f);
    for (int k = 0; k <= 48; ++k)
        wd[static_cast<std::size_t>(kRise + k)] = 100.0f * static_cast<float>(k <= 24 ? k : 48 - k);
    return wd;
}

enum class Toe { Free, Fixed, Lumped };

// The wave coming up at the gauges 2L/c after the wave down: a free toe
// reflects it as tension, a fixed toe as compression. A rigid-plastic toe of
// capacity r stays fixed while the toe force 2 WD is within r and then moves
// with the toe force held at r, sending up r - WD.
std::vector<float> Reflection(const std::vector<float>& wd, Toe toe, float r = 0.0f)
{
    std::vector<float> wu(wd.size(), 0.0f);
    for (std::size_t i = kTravel; i < wd.size(); ++i) {
        const float x = wd[i - kTravel];
        switch (toe) {
        case Toe::Free:
            wu[i] = -x;
            break;
        case Toe::Fixed:
            wu[i] = x;
            break;
        case Toe::Lumped:
            wu[i] = 2.0f * x <= r ? x : r - x;
            break;
        }
    }
    return wu;
}

struct Blow {
    std::vector<float> force;
    std::vector<float> zv;
};

Blow FromWaves(const std::vector<float>& wd, const std::vector<float>& wu)
{
    Blow blow;
    for (std::size_t i = 0; i < wd.size(); ++i) {
        blow.force.push_back(wd[i] + wu[i]);
        blow.zv.push_back(wd[i] - wu[i]);
    }
    return blow;
}

// Loaded the way the wave selection loads a blow.
std::unique_ptr<CCaseCalc> Load(const Blow& blow, float jc, float dt = kDt, float length = kLength)
{
    auto calc = std::make_unique<CCaseCalc>();
    EXPECT_TRUE(calc->SetPileParams(kRho, kC, kC, kArea, jc, 1.0f, 10000.0f));
    EXPECT_TRUE(calc->SetData(blow.force.data(), blow.zv.data(), static_cast<int>(blow.force.size()), dt));
    EXPECT_TRUE(calc->SetPileLength(length));
    return calc;
}

std::unique_ptr<CCaseCalc> LoadToe(Toe toe, float jc, float r = 0.0f)
{
    const std::vector<float> wd = Triangle(kCount);
    return Load(FromWaves(wd, Reflection(wd, toe, r)), jc);
}

// A small record worked by hand, dt = 1 ms and Z = 1, markers at samples 2
// and 10, L = 4 m (2L/c = 8 samples):
//   i   0    1    2  3  4  5  6    7  8  9   10
//   WD  0    5    10 8  6  4  2    0  0  0   0
//   WU  0.5  0.5  1  1  1  1  1.5  3  2  -6  -4
//   ZV -0.5  4.5  9  7  5  3  0.5 -3 -2  6   4
// ZV first turns negative at sample 7 after t1.
std::unique_ptr<CCaseCalc> LoadHandRecord(float jc)
{
    const std::vector<float> wd = {0, 5, 10, 8, 6, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<float> wu = {0.5f, 0.5f, 1, 1, 1, 1, 1.5f, 3, 2, -6, -4, 0, 0, 0, 0, 0};
    const Blow blow = FromWaves(wd, wu);
    auto calc = std::make_unique<CCaseCalc>();
    EXPECT_TRUE(calc->SetPileParams(1.0f, 1.0f, 1.0f, 1.0f, jc, 2.0f, 10.0f));
    EXPECT_TRUE(calc->SetData(blow.force.data(), blow.zv.data(), 16, 1.0f));
    calc->SetTimes(1.0f, 2.0f, 10.0f);
    return calc;
}

class CCaseCalcTest : public ::testing::Test {
protected:
    void SetUp() override { m_Saved = appSettings(); }
    void TearDown() override { appSettings() = m_Saved; }

private:
    AppSettings m_Saved;
};

} // namespace

// A freshly built object must be usable before any blow is loaded: views
// draw it at start-up.
TEST_F(CCaseCalcTest, DefaultStateIsAUsablePlaceholder)
{
    const auto calc = std::make_unique<CCaseCalc>();
    EXPECT_EQ(calc->GetCount(), 1024);
    EXPECT_FLOAT_EQ(calc->GetDt(), 1.0f);
    EXPECT_FLOAT_EQ(calc->GetPeakTime(), 0.0f);
    EXPECT_FLOAT_EQ(calc->GetReflectTime(), 200.0f);
    EXPECT_FLOAT_EQ(calc->GetLength(), 100.0f);
    EXPECT_FLOAT_EQ(calc->GetWaveSpeed(), 1000.0f);
    EXPECT_FLOAT_EQ(calc->GetJc(), 0.2f);
    EXPECT_EQ(calc->GetMethod(), 1);
    EXPECT_EQ(calc->GetLengthLock(), 'L');
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), -1.0f);
    EXPECT_FLOAT_EQ(calc->GetDefectOnset(), -1.0f);
    EXPECT_FLOAT_EQ(calc->GetHammerEnergy(), 10000.0f);
}

// The split into waves down and up is what every capacity reads: the waves a
// blow was built from must come back, and the markers must sit on the apex
// and one travel time later.
TEST_F(CCaseCalcTest, LoadSplitsTheBlowAndPlacesTheMarkers)
{
    const std::vector<float> wd = Triangle(kCount);
    const std::vector<float> wu = Reflection(wd, Toe::Lumped, 1200.0f);
    const auto calc = Load(FromWaves(wd, wu), 0.0f);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NEAR(calc->GetWD().ValueAt(i), wd[static_cast<std::size_t>(i)], 1e-3);
        ASSERT_NEAR(calc->GetWU().ValueAt(i), wu[static_cast<std::size_t>(i)], 1e-3);
    }
    EXPECT_FLOAT_EQ(calc->GetPeakTime(), 8.0f);
    EXPECT_FLOAT_EQ(calc->GetReflectTime(), 18.0f);
    EXPECT_EQ(calc->GetPeakIndex(), kApex);
    EXPECT_EQ(calc->GetReflectIndex(), kApex + kTravel);
    // The rise of the triangle starts one sample after its first zero.
    EXPECT_FLOAT_EQ(calc->GetOnsetTime(), 41.0f * kDt);
}

// The automatic markers on blows of a pile simulated on its own (20 m at
// 4 km/s, the hammer's half sine from 4 ms, the top free after it). t1 is the
// first peak of ZV and t0 the onset of its rise. When the toe reflection
// brings ZV above its impact peak (easy driving, a free top), the largest
// sample is the reflection, and capacities read there are nonsense; in hard
// driving the impact peak is the largest sample and the markers are where
// the largest sample puts them. A ripple on the rise is no peak; a dip
// of more than 3 % of the peak is.
TEST_F(CCaseCalcTest, AutomaticMarkersOnSimulatedBlows)
{
    simblow::PileBlowSetup easy;
    easy.shaftResistance = 300.0f;
    easy.shaftDamping = 150.0f;
    easy.toeResistance = 300.0f;
    easy.toeDamping = 150.0f;
    simblow::PileBlowSetup noSoil;
    simblow::PileBlowSetup hard;
    hard.riseMs = 1.5f;
    hard.shaftResistance = 1200.0f;
    hard.shaftDamping = 600.0f;
    hard.toeResistance = 1800.0f;
    hard.toeQuake = 1.0f;
    hard.toeDamping = 300.0f;
    // Dips in the force 0.8 ms up the rise (at 74 % of the 3000 kN pulse),
    // 0.2 ms long. The blow's ZV peaks at about 2850 kN, so 3 % of it is
    // about 85 kN; with the shaft resistance met meanwhile the dips in ZV
    // are about 50 and 190 kN.
    simblow::PileBlowSetup ripple = hard;
    ripple.dipAtMs = 0.8f;
    ripple.dipWidthMs = 0.2f;
    ripple.dipDepth = 40.0f;
    simblow::PileBlowSetup twoHumps = ripple;
    twoHumps.dipDepth = 180.0f;

    struct Case {
        const char* name;
        simblow::PileBlowSetup setup;
        bool reflectionIsLargest;
        float t1; // ms; negative: where the largest sample and its onset put them
    };
    const Case cases[] = {
        {"easy driving", easy, true, 5.0f},
        {"no soil, free toe", noSoil, true, 5.0f},
        {"hard driving", hard, false, -1.0f},
        {"ripple of 40 kN on the rise", ripple, false, -1.0f},
        {"dip of 180 kN on the rise", twoHumps, false, 4.8f},
    };
    for (const Case& c : cases) {
        for (const float dt : {0.05f, 0.1f}) {
            SCOPED_TRACE(testing::Message() << c.name << ", dt " << dt);
            simblow::PileBlowSetup setup = c.setup;
            setup.dt = dt;
            simblow::PileBlow blow = simblow::Simulate(setup);
            auto calc = std::make_unique<CCaseCalc>();
            ASSERT_TRUE(calc->SetPileParams(1.0f, 1.0f, setup.waveSpeed, 1.0f, 0.2f, 1.0f, 100.0f));
            ASSERT_TRUE(calc->SetData(blow.force.data(), blow.zv.data(),
                                      static_cast<int>(blow.zv.size()), dt));
            ASSERT_TRUE(calc->SetPileLength(setup.length));
            const CWaveSeries zv(blow.zv.data(), static_cast<int>(blow.zv.size()), dt);
            const float travel = 2.0f * setup.length / setup.waveSpeed;
            ASSERT_EQ(zv.PeakTime() > 12.0f, c.reflectionIsLargest) << zv.PeakTime();

            if (c.t1 < 0.0f) {
                EXPECT_FLOAT_EQ(calc->GetPeakTime(), zv.PeakTime());
                EXPECT_FLOAT_EQ(calc->GetOnsetTime(), zv.OnsetTime());
            } else {
                EXPECT_NEAR(calc->GetPeakTime(), c.t1, dt / 2.0f + 1e-4f);
                EXPECT_NEAR(calc->GetOnsetTime(), setup.startMs, 2.0f * dt);
            }
            EXPECT_FLOAT_EQ(calc->GetReflectTime(), calc->GetPeakTime() + travel);
            // The soil's damping is 0.2 Z in all, the Jc loaded.
            if (setup.toeResistance > 0.0f) {
                EXPECT_GT(calc->CalcRSP(), 0.0f);
            }

            // Moved away by hand, the markers come back to the same place.
            const float t0 = calc->GetOnsetTime();
            const float t1 = calc->GetPeakTime();
            calc->SetMarkers(t0 + dt, t1 + 2.0f, t1 + 2.0f + travel);
            ASSERT_FLOAT_EQ(calc->GetPeakTime(), t1 + 2.0f);
            calc->AutoDetermine();
            EXPECT_FLOAT_EQ(calc->GetPeakTime(), t1);
            EXPECT_FLOAT_EQ(calc->GetOnsetTime(), t0);
        }
    }
}

// Closed forms of a pile without shaft resistance: a free toe returns the
// blow as tension (no resistance), a fixed toe as compression (twice the
// wave down), a rigid-plastic toe of capacity R gives R. With damping the
// toe velocity v enters as RSP = R - Jc Z v, linear in Jc.
TEST_F(CCaseCalcTest, CapacitiesOfClosedFormToes)
{
    const float r = 1200.0f;
    struct Case {
        const char* name;
        Toe toe;
        float total;      // WD(t1) + WU(t2)
        float rspSlope;   // d RSP / d Jc = -Z v_toe(t1 + L/c)
        float rsp0;       // RSP at Jc = 0
        float rmx0;       // RMX at Jc = 0
        float tsx;        // tension stress from the toe reflection
    };
    const Case cases[] = {
        {"free toe", Toe::Free, 0.0f, -2.0f * kPeak, 0.0f, 0.0f, kPeak / kArea},
        {"fixed toe", Toe::Fixed, 2.0f * kPeak, 0.0f, 2.0f * kPeak, 2.0f * kPeak, 0.0f},
        {"rigid-plastic toe", Toe::Lumped, r, r - 2.0f * kPeak, r, r, (kPeak - r) / kArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto calc = LoadToe(c.toe, 0.0f, r);
        EXPECT_NEAR(calc->CalcTotalResistance(), c.total, 1e-2);
        EXPECT_NEAR(calc->CalcRSP(0.0f), c.rsp0, 1e-2);
        EXPECT_NEAR(calc->CalcRMX(), c.rmx0, 1e-2);
        EXPECT_NEAR(calc->CalcMaxCompressionStress(), kPeak / kArea, 1e-1);
        EXPECT_NEAR(calc->CalcMaxTensionStress(), c.tsx, 1e-1);
        for (const float jc : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            SCOPED_TRACE(jc);
            const float rsp = calc->CalcRSP(jc);
            EXPECT_NEAR(rsp, c.rsp0 + jc * c.rspSlope, 1e-2);
            EXPECT_NEAR(calc->CalcTotalResistance(jc), c.total, 1e-2);
            // RMX scans later pairs too but never goes below RSP or 0.
            const float rmx = calc->CalcRMX(jc);
            EXPECT_GE(rmx, rsp - 1e-3f);
            EXPECT_GE(rmx, 0.0f);
        }
    }
}

// RSU only corrects for the part of the blow after the pile starts to
// unload; while ZV stays >= 0 from t1 to t2 there is none.
TEST_F(CCaseCalcTest, RsuEqualsRspWhileThePileKeepsMovingDown)
{
    const auto calc = LoadToe(Toe::Free, 0.4f);
    for (int i = calc->GetPeakIndex(); i <= calc->GetReflectIndex(); ++i)
        ASSERT_GE(calc->GetZVSeries().ValueAt(i), 0.0f) << i;
    for (const float jc : {-1.0f, 0.0f, 0.3f, 0.7f}) {
        SCOPED_TRACE(jc);
        EXPECT_FLOAT_EQ(calc->CalcRSU(jc), calc->CalcRSP(jc));
    }
}

// Every value of the hand-worked record (see LoadHandRecord).
TEST_F(CCaseCalcTest, HandWorkedRecord)
{
    const auto calc = LoadHandRecord(0.2f);
    ASSERT_EQ(calc->GetPeakIndex(), 2);
    ASSERT_EQ(calc->GetReflectIndex(), 10);
    ASSERT_FLOAT_EQ(calc->GetLength(), 4.0f);
    // RSP = 0.8 * 10 + 1.2 * (-4).
    EXPECT_NEAR(calc->CalcRSP(), 3.2f, 1e-5);
    EXPECT_NEAR(calc->CalcByMethod(), 3.2f, 1e-5);
    EXPECT_NEAR(calc->CalcTotalResistance(), 6.0f, 1e-5);
    EXPECT_NEAR(calc->CalcCFB(), 2.8f, 1e-5);
    // Unloading from sample 7: the mirror of sample 6 about the markers is
    // sample 2 + 10 - 6 = 6, so RSU = RSP + 1.2 * (WU[6] - WU[2]).
    EXPECT_NEAR(calc->CalcRSU(), 3.8f, 1e-5);
    // m = trunc(8 * 0.2) = 1: the smallest of WU[9..11] is -6.
    EXPECT_NEAR(calc->CalcRMN(), 0.8f, 1e-5);
    // X = e^(4 * 0.002 / 2); RSW = 3.2 + (1 - X)(18 + 1.2 X 5).
    EXPECT_NEAR(calc->CalcRSW(), 3.1037114f, 1e-5);
    EXPECT_NEAR(calc->CalcSFT(), -8.0f, 1e-5);
    // Set 34 mm (the sum of ZV after sample 0), pile weight 0.03924 kN,
    // hammer 10 kN falling 2 m.
    EXPECT_NEAR(calc->CalcEnergyFormula(0.0f), 391.00726f, 1e-2);
    EXPECT_NEAR(calc->CalcEnergyFormula(5.0f), 546.33891f, 1e-2);
    EXPECT_FLOAT_EQ(calc->GetHammerEnergy(), 20.0f);
}

// A Jc argument of 0 is a real Jc for RSP but "use the stored one" for the
// other methods; RSU mixes the two rules in its two terms.
TEST_F(CCaseCalcTest, JcArgumentOfZero)
{
    const auto calc = LoadHandRecord(0.5f);
    EXPECT_NEAR(calc->CalcRSP(0.0f), 6.0f, 1e-5);
    EXPECT_NEAR(calc->CalcRSP(-1.0f), -1.0f, 1e-5);
    EXPECT_NEAR(calc->CalcRSU(0.0f), 6.75f, 1e-5);
    EXPECT_NEAR(calc->CalcRSU(-1.0f), -0.25f, 1e-5);
    EXPECT_NEAR(calc->CalcRMN(0.0f), -4.0f, 1e-5);
    EXPECT_NEAR(calc->CalcRSW(0.0f), -1.1023248f, 1e-5);
    EXPECT_FLOAT_EQ(calc->CalcRMX(0.0f), calc->CalcRMX(0.5f));
    EXPECT_FLOAT_EQ(calc->CalcRMN(0.0f), calc->CalcRMN(0.5f));
    EXPECT_FLOAT_EQ(calc->CalcRSW(0.0f), calc->CalcRSW(0.5f));
}

// RMN's window around t2 reaches below the record when t2 is near its start;
// it then starts at sample 0: with t2 at sample 0 and m = 1 it covers WU[0]
// and WU[1] (both 0.5) and nothing before them.
TEST_F(CCaseCalcTest, RmnWindowStartsAtTheFirstSample)
{
    const auto calc = LoadHandRecord(0.2f);
    EXPECT_NEAR(calc->CalcRMN(-1.0f, -1.0f, 0.5f), 0.8f * 10.0f + 1.2f * 0.5f, 1e-5);
}

// Given times are truncated to a sample, stored markers rounded: the same
// time can read neighbouring samples. WD[i] = i and WU[i] = 10000 i make
// RSP at Jc = 0 spell out both sample indices.
TEST_F(CCaseCalcTest, GivenTimesTruncateStoredMarkersRound)
{
    std::vector<float> wd(kCount), wu(kCount);
    for (int i = 0; i < kCount; ++i) {
        wd[static_cast<std::size_t>(i)] = static_cast<float>(i);
        wu[static_cast<std::size_t>(i)] = 10000.0f * static_cast<float>(i);
    }
    const auto calc = Load(FromWaves(wd, wu), 0.0f);
    calc->SetTimes(1.0f, 8.0625f, 18.0625f);  // samples 64.5 and 144.5
    struct Case {
        float t1, t2;
        int i1, i2;
    };
    const Case cases[] = {
        {-1.0f, -1.0f, 65, 145},         // stored: rounded
        {8.0625f, 18.0625f, 64, 144},    // given: truncated
        {8.1f, -1.0f, 64, 145},
        {0.0f, 0.0f, 65, 145},           // 0 is "not given"
        {500.0f, 500.0f, kCount - 1, kCount - 1},  // past the end: last sample
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t1 << " " << c.t2);
        const float expected = static_cast<float>(c.i1) + 10000.0f * static_cast<float>(c.i2);
        EXPECT_FLOAT_EQ(calc->CalcRSP(0.0f, c.t1, c.t2), expected);
        EXPECT_FLOAT_EQ(calc->CalcTotalResistance(0.0f, c.t1, c.t2), expected);
    }
    EXPECT_EQ(calc->GetPeakIndex(), 65);
    EXPECT_EQ(calc->GetReflectIndex(), 145);
    calc->SetTimes(1.0f, 8.0f, 400.0f);
    EXPECT_EQ(calc->GetReflectIndex(), kCount - 1);
}

// RMX pairs WD(t1 + k) with WU(t2 + k), 2L/c apart, for every shift k of
// its 30 ms (240 samples) that the record holds. On a record ending 31
// samples after t2 (sample 480 of 512) only a WU from t2 to the last sample
// counts; a lone spike in WU shows which. A spike before t2 (300) belongs to
// no pair of the scan.
TEST_F(CCaseCalcTest, RmxScansOnlyThePairsTheRecordHolds)
{
    constexpr int count = 512;  // 64 ms; t2 at 60 ms is sample 480
    struct Case {
        int spike;
        float expected;  // (1 + Jc) * 100 inside the scan, else 0
    };
    const Case cases[] = {{300, 0.0f}, {479, 0.0f}, {480, 150.0f}, {495, 150.0f}, {511, 150.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spike);
        std::vector<float> wd(count, 0.0f), wu(count, 0.0f);
        wu[static_cast<std::size_t>(c.spike)] = 100.0f;
        const auto calc = Load(FromWaves(wd, wu), 0.0f);
        calc->SetTimes(1.0f, 2.0f, 60.0f);
        EXPECT_NEAR(calc->CalcRMX(0.5f), c.expected, 1e-3);
    }
}

// RMX whose scan the record cuts short is the least it can be, and says so
// with the span it scanned: the rigid-plastic toe of 1200 kN at Jc 0.5,
// t2 = 18 ms. Whole, the record holds the 30 ms after t2; cut 0.75 ms after
// t2 (its last sample 0.625 ms after), the scan ends there; cut at t2, it
// holds one shift.
TEST_F(CCaseCalcTest, RmxOfAScanTheRecordCutsShortIsTheLeast)
{
    const std::vector<float> wd = Triangle(kCount);
    const Blow whole = FromWaves(wd, Reflection(wd, Toe::Lumped, 1200.0f));
    struct Case {
        int count;
        bool cut;
        float scannedMs;
    };
    const Case cases[] = {{kCount, false, 30.0f}, {150, true, 0.625f}, {145, true, 0.0f}};
    float wholeRmx = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Blow blow = whole;
        blow.force.resize(static_cast<std::size_t>(c.count));
        blow.zv.resize(static_cast<std::size_t>(c.count));
        const auto calc = Load(blow, 0.5f);
        ASSERT_NEAR(calc->GetReflectTime(), 18.0f, 1e-4);
        const CCaseCalc::RmxScan scan = calc->CalcRMXScan();
        EXPECT_EQ(scan.cut, c.cut);
        EXPECT_NEAR(scan.scannedMs, c.scannedMs, 1e-4);
        EXPECT_NEAR(scan.fullMs, 30.0f, 1e-4);
        EXPECT_FLOAT_EQ(scan.value, calc->CalcRMX());
        if (!c.cut)
            wholeRmx = scan.value;
        else
            EXPECT_LT(scan.value, wholeRmx);
    }
    EXPECT_NEAR(wholeRmx, 1200.0f, 1e-2);
}

// A toe that holds rigid up to R = 1500 kN and then yields, under a blow of
// P = 2400 kN: every pair 2L/c apart gives min(2 WD, R), so RMX at Jc 0 is
// R wherever the record ends after t2, and the tension the toe lets through
// is (P - R) / A. Records that end less than 30 ms after t2: a short one,
// a 35 m pile at 50 us over 1,024 samples, a late impact.
TEST_F(CCaseCalcTest, CapacitiesKeepTheirPairingOnRecordsEndingSoonAfterT2)
{
    struct Case {
        const char* name;
        RigidToeBlow blow;
    };
    const Case cases[] = {
        {"28 ms record, 20 m", {.dt = 0.125f, .count = 225, .apex = 8.0f, .length = 20.0f}},
        {"35 m pile, 1024 x 50 us", {.dt = 0.05f, .count = 1024, .apex = 9.65f, .length = 35.0f}},
        {"impact at 43.8 ms of 81.9 ms", {.dt = 0.05f, .count = 1639, .apex = 43.8f, .length = 20.0f}},
        {"t2 2 ms before the end", {.dt = 0.05f, .count = 1024, .apex = 29.15f, .length = 40.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RigidToeBlow& b = c.blow;
        ASSERT_LT(b.End() - (b.apex + b.Travel()), 30.0f);
        auto calc = std::make_unique<CCaseCalc>();
        ASSERT_TRUE(calc->SetPileParams(RigidToeBlow::kDensity, RigidToeBlow::kWaveSpeed, RigidToeBlow::kWaveSpeed,
                                        RigidToeBlow::kArea, 0.0f, 1.0f, 10000.0f));
        const std::vector<float> force = b.Force();
        const std::vector<float> zv = b.Zv();
        ASSERT_TRUE(calc->SetData(force.data(), zv.data(), b.count, b.dt));
        ASSERT_TRUE(calc->SetPileLength(b.length));
        ASSERT_NEAR(calc->GetPeakTime(), b.apex, 1e-4);
        EXPECT_NEAR(calc->CalcRSP(), b.toe, 1e-2);
        EXPECT_NEAR(calc->CalcRMX(), b.toe, 1e-2);
        EXPECT_NEAR(calc->CalcMaxTensionStress(), (b.peak - b.toe) / RigidToeBlow::kArea, 1e-1);
        EXPECT_NEAR(calc->GetTensionStressSeries().PeakValue(), (b.peak - b.toe) / RigidToeBlow::kArea, 1e-1);
    }
}

// A record that ends before the wave up of t1 + 2L/c returns holds no pair:
// no tension is paired from it, rather than a wave up of an earlier time.
TEST_F(CCaseCalcTest, ARecordEndingBeforeTheReflectionPairsNoTension)
{
    // 2L/c = 20 ms = 400 samples from t1 = 9.65 ms: past the record's end at
    // 9.65 + 19.95 ms.
    const RigidToeBlow b{.dt = 0.05f, .count = 593, .apex = 9.65f, .length = 40.0f};
    auto calc = std::make_unique<CCaseCalc>();
    ASSERT_TRUE(calc->SetPileParams(RigidToeBlow::kDensity, RigidToeBlow::kWaveSpeed, RigidToeBlow::kWaveSpeed,
                                    RigidToeBlow::kArea, 0.0f, 1.0f, 10000.0f));
    const std::vector<float> force = b.Force();
    const std::vector<float> zv = b.Zv();
    ASSERT_TRUE(calc->SetData(force.data(), zv.data(), b.count, b.dt));
    calc->SetPileLength(b.length);
    calc->Recalc();
    for (int i = 0; i < b.count; ++i)
        ASSERT_FLOAT_EQ(calc->GetTensionStressSeries().ValueAt(i), 0.0f) << i;
    EXPECT_FLOAT_EQ(calc->CalcMaxTensionStress(), 0.0f);
}

// RAU and RA2 are read where the waves meet 2L/c apart. On the hand
// record they meet within it (RAU 0 at sample 7, RA2 2 kN at sample 6: a
// value, though 0); cut at t2 + 2 ms the record ends 2 ms into the search,
// before they meet, and neither has a value: none, not 0.
TEST_F(CCaseCalcTest, AutomaticCapacitiesOfARecordThatEndsBeforeTheWavesMeetAreNone)
{
    const auto whole = LoadHandRecord(0.0f);
    const CCaseCalc::AutoScan rau = whole->CalcAutoResistanceScan(0);
    const CCaseCalc::AutoScan ra2 = whole->CalcAutoResistanceScan(1);
    EXPECT_FALSE(rau.none);
    EXPECT_FLOAT_EQ(rau.value, 0.0f);
    EXPECT_FALSE(ra2.none);
    EXPECT_FLOAT_EQ(ra2.value, 2.0f);

    const std::vector<float> wd = {0, 5, 10, 8, 6, 4, 2, 0, 0, 0, 0, 0, 0};
    const std::vector<float> wu = {0.5f, 0.5f, 1, 1, 1, 1, 1.5f, 3, 2, -6, -4, 0, 0};
    const Blow blow = FromWaves(wd, wu);
    auto cut = std::make_unique<CCaseCalc>();
    ASSERT_TRUE(cut->SetPileParams(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 2.0f, 10.0f));
    ASSERT_TRUE(cut->SetData(blow.force.data(), blow.zv.data(), 13, 1.0f));
    cut->SetTimes(1.0f, 2.0f, 10.0f);
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        const CCaseCalc::AutoScan scan = cut->CalcAutoResistanceScan(mode);
        EXPECT_TRUE(scan.none);
        EXPECT_FLOAT_EQ(scan.searchedMs, 2.0f);
    }
    EXPECT_EQ(NoAutoResistanceNote(true, true, 2.0f, false),
              "RAU and RA2 \u2014: the record ends 2 ms into the search from t1, before the waves down and up 2L/c "
              "later meet, so they have no value.");
}

// RMX keeps the largest shifted RSP but never reports below 0.
TEST_F(CCaseCalcTest, RmxOfAWindowOfNegativeValuesIsZero)
{
    std::vector<float> wd(kCount, 0.0f), wu(kCount, -50.0f);
    const auto calc = Load(FromWaves(wd, wu), 0.0f);
    EXPECT_LT(calc->CalcRSP(), 0.0f);
    EXPECT_FLOAT_EQ(calc->CalcRMX(), 0.0f);
}

// The automatic capacities find the rigid-plastic toe where the wave down
// falls to R/2 (exactly a sample of the triangle), and give 0 when 2L/c is
// shorter than a sample, when nothing meets the condition and when the sum
// found is negative.
TEST_F(CCaseCalcTest, AutomaticCapacities)
{
    {
        SCOPED_TRACE("rigid-plastic toe");
        const auto calc = LoadToe(Toe::Lumped, 0.0f, 1200.0f);
        EXPECT_NEAR(calc->CalcRAU(), 1200.0f, 1e-2);
        EXPECT_NEAR(calc->CalcRA2(), 1200.0f, 1e-2);
        EXPECT_FLOAT_EQ(calc->CalcAutoResistance(2), 0.0f);
    }
    {
        SCOPED_TRACE("2L/c below one sample");
        const auto calc = LoadToe(Toe::Lumped, 0.0f, 1200.0f);
        calc->SetTimes(1.0f, 8.0f, 8.1f);
        EXPECT_FLOAT_EQ(calc->CalcRAU(), 0.0f);
        EXPECT_FLOAT_EQ(calc->CalcRA2(), 0.0f);
    }
    {
        SCOPED_TRACE("no sample meets the condition");
        std::vector<float> wd(kCount, 100.0f), wu(kCount, 0.0f);
        const auto calc = Load(FromWaves(wd, wu), 0.0f);
        EXPECT_FLOAT_EQ(calc->CalcRAU(), 0.0f);
        EXPECT_FLOAT_EQ(calc->CalcRA2(), 0.0f);
    }
    {
        SCOPED_TRACE("negative sum");
        std::vector<float> wd(kCount, -5.0f), wu(kCount, -1.0f);
        const auto calc = Load(FromWaves(wd, wu), 0.0f);
        EXPECT_FLOAT_EQ(calc->CalcRAU(), 0.0f);
        EXPECT_FLOAT_EQ(calc->CalcRA2(), 0.0f);
    }
}

// The resistance curves between the markers: the static curve is RSP as a
// function of time.
TEST_F(CCaseCalcTest, ResistanceCurves)
{
    const auto calc = LoadToe(Toe::Lumped, 0.0f, 1200.0f);
    const int i1 = calc->GetPeakIndex();
    EXPECT_NEAR(calc->GetStaticResistanceSeries().ValueAt(i1), calc->CalcRSP(), 1e-3);
    EXPECT_NEAR(calc->GetTotalResistanceSeries().ValueAt(i1), 1200.0f, 1e-2);
    EXPECT_NEAR(calc->GetFMinusZVSeries().ValueAt(i1), 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(calc->GetTotalResistanceSeries().ValueAt(i1 - 1), 0.0f);
}

// Each curve runs over the span its method pairs: F - ZV pairs no later
// wave and runs from t1 to t2; the total and static resistances pair WD(t)
// with WU(t + 2L/c) and run from t1 to t2 wherever that WU lies in the
// record, at any travel time. Long piles on short records, where t2 + 2L/c
// lies past the end, and a travel time of more than 1,024 samples. The
// blow is the closed-form toe of RigidToeBlow.h, WD and WU known apart.
TEST_F(CCaseCalcTest, ResistanceCurvesRunOverTheSpanTheirMethodPairs)
{
    struct Case {
        const char* name;
        RigidToeBlow blow;
    };
    const Case cases[] = {
        {"50 m at 200 us, 51 ms", {.dt = 0.2f, .count = 256, .apex = 9.6f, .length = 50.0f}},
        {"50 m at 50 us, 1,024 samples", {.dt = 0.05f, .count = 1024, .apex = 9.65f, .length = 50.0f}},
        {"60 m at 25 us, 4,096 samples: 1,200 of travel",
         {.dt = 0.025f, .count = 4096, .apex = 9.65f, .length = 60.0f}},
    };
    constexpr float jc = 0.4f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RigidToeBlow& b = c.blow;
        auto calc = std::make_unique<CCaseCalc>();
        ASSERT_TRUE(calc->SetPileParams(RigidToeBlow::kDensity, RigidToeBlow::kWaveSpeed, RigidToeBlow::kWaveSpeed,
                                        RigidToeBlow::kArea, jc, 1.0f, 50.0f));
        const std::vector<float> force = b.Force();
        const std::vector<float> zv = b.Zv();
        ASSERT_TRUE(calc->SetData(force.data(), zv.data(), b.count, b.dt));
        ASSERT_TRUE(calc->SetPileLength(b.length));
        const int i1 = static_cast<int>(std::lround(b.apex / b.dt));
        const int n = static_cast<int>(std::lround(b.Travel() / b.dt));
        const int i2 = i1 + n;
        ASSERT_LT(i2, b.count);
        const int paired = std::min(i2, b.count - 1 - n);
        float rskMax = 0.0f;
        for (int i = 0; i < b.count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const bool between = i >= i1 && i <= i2;
            const float rsk = between ? force[k] - zv[k] : 0.0f;
            rskMax = std::max(rskMax, rsk);
            ASSERT_NEAR(calc->GetFMinusZVSeries().ValueAt(i), rsk, 1e-2) << i;
            const bool pairs = i >= i1 && i <= paired;
            const float total = pairs ? b.Down(i) + b.Up(i + n) : 0.0f;
            const float statical = pairs ? (1.0f - jc) * b.Down(i) + (1.0f + jc) * b.Up(i + n) : 0.0f;
            ASSERT_NEAR(calc->GetTotalResistanceSeries().ValueAt(i), total, 1e-2) << i;
            ASSERT_NEAR(calc->GetStaticResistanceSeries().ValueAt(i), statical, 1e-2) << i;
        }
        // The toe's reflection arrives before t2: F - ZV = 2 WU rises to about
        // the toe's R there, whatever the record holds after t2.
        EXPECT_GT(rskMax, 0.9f * b.toe);
        EXPECT_NEAR(calc->GetFMinusZVSeries().PeakValue(), rskMax, 1e-2);
    }
}

// Stress curves: compression F/A between the markers, tension from the
// free-toe reflection at most P/A; an area of 0 gives no stress at all
// rather than NaN.
TEST_F(CCaseCalcTest, StressCurves)
{
    const auto calc = LoadToe(Toe::Free, 0.0f);
    const int i1 = calc->GetPeakIndex();
    EXPECT_NEAR(calc->GetCompressionStressSeries().ValueAt(i1), kPeak / kArea, 1e-1);
    EXPECT_FLOAT_EQ(calc->GetCompressionStressSeries().ValueAt(i1 - 1), 0.0f);
    EXPECT_NEAR(calc->GetTensionStressSeries().PeakValue(), kPeak / kArea, 1e-1);
    EXPECT_NEAR(calc->CalcTensionStressAt(i1), kPeak / kArea, 1e-1);
    // Less than 2L/c before the end there is no pair to look at.
    EXPECT_FLOAT_EQ(calc->CalcTensionStressAt(kCount - 1), 0.0f);
    // A fixed toe sends up only compression: the pair's largest value is one
    // of the zeros around it.
    EXPECT_FLOAT_EQ(LoadToe(Toe::Fixed, 0.0f)->CalcTensionStressAt(i1), 0.0f);

    calc->SetPileSection(kRho, kC, 0.0f);
    for (int i = 0; i < kCount; ++i) {
        ASSERT_FLOAT_EQ(calc->GetCompressionStressSeries().ValueAt(i), 0.0f) << i;
        ASSERT_FLOAT_EQ(calc->GetTensionStressSeries().ValueAt(i), 0.0f) << i;
    }
    EXPECT_FLOAT_EQ(calc->CalcMaxCompressionStress(), 0.0f);
    EXPECT_FLOAT_EQ(calc->CalcMaxTensionStress(), 0.0f);
}

// For F = Z v (no reflection) the energy is the integral of F v = F^2 / Z.
// Half-sine of height P over T: P^2 T / (2Z). Rectangle: P^2 / Z per unit of
// time, the sampled edges adding at most one interval's worth; the set is the
// integral of v.
TEST_F(CCaseCalcTest, EnergyAndDisplacementOfAKnownPulse)
{
    const float p = 1600.0f;
    const double pd = 1600.0;
    const double z = 1024.0;
    const double dt = 0.125;
    const double pi = 3.14159265358979323846;
    {
        SCOPED_TRACE("half-sine");
        constexpr int width = 400;  // 50 ms
        std::vector<float> wd(kCount, 0.0f);
        for (int k = 0; k <= width; ++k)
            wd[static_cast<std::size_t>(10 + k)] =
                p * static_cast<float>(std::sin(pi * k / width));
        const auto calc = Load(FromWaves(wd, std::vector<float>(kCount, 0.0f)), 0.0f);
        const double t = width * dt;
        const double energy = pd * pd * t / (2.0 * z);
        EXPECT_NEAR(calc->GetEnergySeries().PeakValue(), energy, energy * 1e-4);
        const double set = pd / z * 2.0 * t / pi;
        EXPECT_NEAR(calc->GetDisplacementSeries().LastValue(), set, set * 1e-4);
    }
    {
        SCOPED_TRACE("rectangle");
        constexpr int first = 100;
        constexpr int last = 500;  // 50 ms between the edges
        std::vector<float> wd(kCount, 0.0f);
        for (int i = first; i <= last; ++i)
            wd[static_cast<std::size_t>(i)] = p;
        const auto calc = Load(FromWaves(wd, std::vector<float>(kCount, 0.0f)), 0.0f);
        const double power = pd * pd / z;
        const double t = (last - first) * dt;
        EXPECT_NEAR(calc->GetEnergySeries().PeakValue(), power * t, power * dt);
        // Inside the plateau the power and the velocity are constant.
        const CWaveSeries& e = calc->GetEnergySeries();
        const CWaveSeries& d = calc->GetDisplacementSeries();
        const double span = 200 * dt;
        EXPECT_NEAR(e.ValueAt(400) - e.ValueAt(200), power * span, power * span * 1e-5);
        EXPECT_NEAR(d.ValueAt(400) - d.ValueAt(200), pd / z * span, 1e-5);
    }
}

TEST_F(CCaseCalcTest, EnergyFormulaWithoutSetOrReboundIsZero)
{
    // WD = WU: no velocity, so no set.
    const std::vector<float> wd = Triangle(kCount);
    const auto calc = Load(FromWaves(wd, wd), 0.0f);
    EXPECT_FLOAT_EQ(calc->GetDisplacementSeries().LastValue(), 0.0f);
    EXPECT_FLOAT_EQ(calc->CalcEnergyFormula(0.0f), 0.0f);
}

// A record that states no hammer carries the program's placeholder of 90 kN
// dropped 90 m; a weight or a drop of 0, of a trace (1e-9) or past what Pile
// Setting takes (0.01 to 1,000,000 kN, 0.01 to 100 m) is no hammer either.
// None gives a driving-formula capacity or an energy transfer ratio (never
// 0 % or the 100 % of EMX over next to nothing), where any hammer inside
// the ranges, their edges too, gives both: ETR = EMX / (W H), at most 100 %.
TEST_F(CCaseCalcTest, EnergyFormulaAndRatioOnlyFromAHammerOfTheRecord)
{
    const std::vector<float> wd = Triangle(kCount);
    const auto calc = Load(FromWaves(wd, Reflection(wd, Toe::Lumped, 1200.0f)), 0.0f);
    ASSERT_GT(calc->GetDisplacementSeries().LastValue(), 0.0f);
    // EMX in kN.m (the energy is in J = kN.mm).
    const float emx = calc->GetEnergySeries().PeakValue() / 1000.0f;
    ASSERT_GT(emx, 0.0f);
    const struct {
        float drop;
        float weight;
        bool given;
    } hammers[] = {{CCaseCalc::kHammerNotGiven, CCaseCalc::kHammerNotGiven, false},
                   {1.0f, 0.0f, false},
                   {1.0f, 1e-9f, false},
                   {0.0f, 25.0f, false},
                   {1e-9f, 25.0f, false},
                   {1.0f, 0.0099f, false},
                   {1.0f, 1.01e6f, false},
                   {0.0099f, 25.0f, false},
                   {100.5f, 25.0f, false},
                   {1.0f, 90.0f, true},
                   {90.0f, 25.0f, true},
                   {1.0f, 25.0f, true},
                   {0.01f, 0.01f, true},
                   {100.0f, 1.0e6f, true}};
    for (const auto& h : hammers) {
        SCOPED_TRACE(testing::Message() << h.weight << " kN, " << h.drop << " m");
        ASSERT_TRUE(calc->SetPileParams(kRho, kC, kC, kArea, 0.0f, h.drop, h.weight));
        calc->Recalc();
        EXPECT_EQ(calc->HasHammer(), h.given);
        // A hammer whose drop gives less than the blow's EMX cannot have
        // given it: no ratio, never 100 %.
        const float ratio = emx / (h.weight * h.drop) * 100.0f;
        const EnergyTransfer etr = calc->CalcEnergyTransfer();
        if (h.given) {
            EXPECT_GT(calc->CalcEnergyFormula(-1.0f), 0.0f);
            if (ratio <= 100.0f) {
                EXPECT_FLOAT_EQ(etr.percent, ratio);
                EXPECT_EQ(etr.none, EtrNone::Ratio);
            } else {
                EXPECT_TRUE(std::isnan(etr.percent)) << etr.percent;
                EXPECT_EQ(etr.none, EtrNone::BeyondHammer);
            }
        } else {
            EXPECT_FLOAT_EQ(calc->CalcEnergyFormula(-1.0f), 0.0f);
            EXPECT_TRUE(std::isnan(etr.percent)) << etr.percent;
            EXPECT_EQ(etr.none, EtrNone::NoHammer);
        }
    }
    // A copy, as a report item keeps one, keeps the record's hammer.
    ASSERT_TRUE(calc->SetPileParams(kRho, kC, kC, kArea, 0.0f, 2.0f, 25.0f));
    const float twoMetres = calc->CalcEnergyFormula(-1.0f);
    EXPECT_FLOAT_EQ(CCaseCalc(*calc).CalcEnergyFormula(-1.0f), twoMetres);
    ASSERT_TRUE(calc->SetPileParams(kRho, kC, kC, kArea, 0.0f, 1.0f, 25.0f));
    EXPECT_NEAR(calc->CalcEnergyFormula(-1.0f), twoMetres / 2.0f, 1e-3f * twoMetres);
}

// Markers under the two length locks: under 'L' moving t2 changes the wave
// speed, under 'C' the length; under 'C' a length past the record end is cut
// to fit while the requested length is kept for AutoDetermine.
TEST_F(CCaseCalcTest, MarkersAndLengthLock)
{
    const auto calc = LoadToe(Toe::Free, 0.0f);
    calc->SetMarkers(-1.0f, -1.0f, 28.0f);
    EXPECT_FLOAT_EQ(calc->GetWaveSpeed(), 2.0f);  // 2 * 20 / (28 - 8)
    EXPECT_FLOAT_EQ(calc->GetLength(), 20.0f);

    calc->SetLengthLock('C');
    calc->SetMarkers(-1.0f, -1.0f, 18.0f);
    EXPECT_FLOAT_EQ(calc->GetLength(), 10.0f);  // (18 - 8) * 2 / 2
    calc->SetWaveSpeed(4.0f);
    EXPECT_FLOAT_EQ(calc->GetLength(), 20.0f);
    EXPECT_FLOAT_EQ(calc->GetReflectTime(), 18.0f);

    // 128 ms record, t1 = 8 ms: 300 m would put t2 at 158 ms.
    calc->SetPileLength(300.0f);
    EXPECT_FLOAT_EQ(calc->GetLength(), (128.0f - 8.0f) * 4.0f / 2.0f - 1.0f);
    EXPECT_FLOAT_EQ(calc->GetReflectTime(), 127.5f);
    calc->AutoDetermine();
    EXPECT_FLOAT_EQ(calc->GetLength(), 300.0f);
    EXPECT_FLOAT_EQ(calc->GetReflectTime(), 158.0f);

    calc->SetLengthLock('L');
    calc->SetPileLength(20.0f);
    calc->SetWaveSpeed(5.0f);
    EXPECT_FLOAT_EQ(calc->GetReflectTime(), 16.0f);
    calc->SetWaveSpeed(12.0f);  // outside a pile's 1.5..10: ignored
    EXPECT_FLOAT_EQ(calc->GetWaveSpeed(), 5.0f);
    calc->SetMarkers(-1.0f, 9.0f, 20.0f);
    calc->AutoDetermine();  // back to the given wave speed and the ZV peak
    EXPECT_FLOAT_EQ(calc->GetWaveSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(calc->GetPeakTime(), 8.0f);
    EXPECT_FLOAT_EQ(calc->GetReflectTime(), 18.0f);
}

TEST_F(CCaseCalcTest, MarkerChecks)
{
    const auto calc = LoadToe(Toe::Free, 0.0f);  // t0 5.125, t1 8, t2 18, L 20
    struct Case {
        const char* name;
        char lock;
        float t0, t1, t2;
        bool ok;
    };
    const Case cases[] = {
        {"stored", 'L', -1.0f, -1.0f, -1.0f, true},
        {"t1 before t0", 'L', -1.0f, 5.0f, -1.0f, false},
        {"t2 at t1", 'L', -1.0f, -1.0f, 8.0f, false},
        {"0 takes part as 0", 'L', 0.0f, -1.0f, -1.0f, true},
        {"0 for t1 is before t0", 'L', -1.0f, 0.0f, -1.0f, false},
        {"wave speed 0.2 under L", 'L', -1.0f, -1.0f, 208.0f, false},
        {"wave speed 0.2 under C", 'C', -1.0f, -1.0f, 208.0f, true},
        // 2 x 20 m / (48 - 8) ms = 1 km/s: no pile's, and refused as a saved
        // record with it would be; 40 / 25 = 1.6 km/s is a pile's.
        {"wave speed 1 under L", 'L', -1.0f, -1.0f, 48.0f, false},
        {"wave speed 1.6 under L", 'L', -1.0f, -1.0f, 33.0f, true},
        {"wave speed 10 under L", 'L', -1.0f, -1.0f, 12.0f, true},
        {"wave speed 20 under L", 'L', -1.0f, -1.0f, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calc->SetLengthLock(c.lock);
        EXPECT_EQ(calc->CheckMarkers(c.t0, c.t1, c.t2), c.ok);
    }

    // A refused move changes nothing; an argument of 0 is checked, not stored.
    calc->SetLengthLock('L');
    calc->SetMarkers(-1.0f, 5.0f, 30.0f);
    EXPECT_FLOAT_EQ(calc->GetPeakTime(), 8.0f);
    EXPECT_FLOAT_EQ(calc->GetReflectTime(), 18.0f);
    calc->SetMarkers(0.0f, -1.0f, -1.0f);
    EXPECT_FLOAT_EQ(calc->GetOnsetTime(), 5.125f);
}

// Moving t2 onto the defect (within 0.0001) drops the defect and its onset.
TEST_F(CCaseCalcTest, DefectMarkers)
{
    const auto calc = LoadToe(Toe::Free, 0.0f);
    calc->SetDefect(20.0f);  // outside t1..t2
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), -1.0f);
    calc->SetDefect(12.0f);
    calc->SetDefectOnset(11.0f);
    calc->SetMarkers(-1.0f, -1.0f, 12.5f);
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), 12.0f);
    EXPECT_FLOAT_EQ(calc->GetDefectOnset(), 11.0f);
    calc->SetMarkers(-1.0f, -1.0f, 12.00005f);
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), -1.0f);
    EXPECT_FLOAT_EQ(calc->GetDefectOnset(), -1.0f);
    EXPECT_EQ(calc->GetDefectOnsetIndex(), -1);

    calc->SetDefect(12.0f);
    calc->SetDefectOnset(13.0f);  // after the defect: the defect goes
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), -1.0f);
    EXPECT_EQ(calc->GetDefectOnsetIndex(), 104);
}

TEST_F(CCaseCalcTest, RefusedInputsChangeNothing)
{
    const auto calc = LoadToe(Toe::Free, 0.3f);
    std::vector<float> big(CCaseCalc::kMaxSamples + 1, 1.0f);
    EXPECT_FALSE(calc->SetData(big.data(), big.data(), 0, kDt));
    EXPECT_FALSE(calc->SetData(big.data(), big.data(), CCaseCalc::kMaxSamples + 1, kDt));
    EXPECT_FALSE(calc->SetData(big.data(), big.data(), 16, -0.5f));
    EXPECT_EQ(calc->GetCount(), kCount);
    EXPECT_FLOAT_EQ(calc->GetPeakTime(), 8.0f);
    EXPECT_TRUE(calc->SetData(big.data(), big.data(), CCaseCalc::kMaxSamples, kDt));
    EXPECT_EQ(calc->GetCount(), CCaseCalc::kMaxSamples);

    EXPECT_FALSE(calc->SetPileParams(-1.0f, kC, kC, kArea, 0.3f, 1.0f, 1.0f));
    EXPECT_FALSE(calc->SetPileParams(kRho, -1.0f, kC, kArea, 0.3f, 1.0f, 1.0f));
    EXPECT_FALSE(calc->SetPileParams(kRho, kC, kC, -1.0f, 0.3f, 1.0f, 1.0f));
    EXPECT_FALSE(calc->SetPileParams(kRho, kC, kC, kArea, -0.1f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(calc->GetJc(), 0.3f);
    EXPECT_FLOAT_EQ(calc->GetHammerEnergy(), 10000.0f);
    // The hammer is never weightless nor without a drop.
    EXPECT_TRUE(calc->SetPileParams(kRho, kC, kC, kArea, 0.3f, 0.0f, -5.0f));
    EXPECT_NEAR(calc->GetHammerEnergy(), 1e-10, 1e-12);
}

// In percent mode the force channel holds F as a percentage of the hammer
// weight: the section takes no part in F, the hammer weight scales it.
TEST_F(CCaseCalcTest, PercentChannelMode)
{
    appSettings().m_nSensorMode = 1;
    const auto calc = LoadToe(Toe::Free, 0.0f);
    EXPECT_NEAR(calc->GetForceSeries().ValueAt(kApex), kPeak, 1e-2);
    calc->SetPileSection(1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(calc->GetForceSeries().ValueAt(kApex), kPeak, 1e-2);
    EXPECT_NEAR(calc->GetZVSeries().ValueAt(kApex), kPeak / kZ, 1e-5);
    calc->SetHammerWeight(20000.0f);
    EXPECT_NEAR(calc->GetForceSeries().ValueAt(kApex), 2.0f * kPeak, 1e-2);

    appSettings().m_nSensorMode = 0;
    const auto plain = LoadToe(Toe::Free, 0.0f);
    plain->SetPileSection(kRho, 2.0f * kC, kArea);  // F ~ c^2, ZV ~ c
    EXPECT_NEAR(plain->GetForceSeries().ValueAt(kApex), 4.0f * kPeak, 1e-1);
    EXPECT_NEAR(plain->GetZVSeries().ValueAt(kApex), 2.0f * kPeak, 1e-1);
    plain->SetHammerWeight(20000.0f);
    EXPECT_NEAR(plain->GetForceSeries().ValueAt(kApex), 4.0f * kPeak, 1e-1);
}

// A report item copies the edited waves as its own loaded waves: a restore on
// the copy goes back to the edit, not to the original blow.
TEST_F(CCaseCalcTest, CopyStartsFromTheEditedWaves)
{
    const auto calc = LoadToe(Toe::Free, 0.3f);
    calc->GetVelocityAdjust().Magnify(2.0f);
    calc->Recalc();
    ASSERT_NEAR(calc->GetZVSeries().ValueAt(kApex), 2.0f * kPeak, 1e-2);

    const auto copy = std::make_unique<CCaseCalc>(*calc);
    EXPECT_NEAR(copy->GetZVSeries().ValueAt(kApex), 2.0f * kPeak, 1e-2);
    EXPECT_FLOAT_EQ(copy->CalcRSP(), calc->CalcRSP());
    EXPECT_FLOAT_EQ(copy->GetReflectTime(), 18.0f);
    EXPECT_FLOAT_EQ(copy->GetJc(), 0.3f);
    copy->GetVelocityAdjust().Restore();
    copy->Recalc();
    EXPECT_NEAR(copy->GetZVSeries().ValueAt(kApex), 2.0f * kPeak, 1e-2);

    // The source's own edits stay its own.
    calc->GetVelocityAdjust().Restore();
    calc->Recalc();
    EXPECT_NEAR(calc->GetZVSeries().ValueAt(kApex), kPeak, 1e-2);
    EXPECT_NEAR(copy->GetZVSeries().ValueAt(kApex), 2.0f * kPeak, 1e-2);
}

// A view that puts back the computation it showed (a cancelled filter) gets
// the very state: the edit stays undoable, the markers stay where the
// engineer had them, and neither object's later edits reach the other.
TEST_F(CCaseCalcTest, RestoreFromTakesTheStateWithItsEdits)
{
    const auto calc = LoadToe(Toe::Free, 0.3f);
    calc->GetVelocityAdjust().Magnify(2.0f);
    calc->SetTimes(calc->GetOnsetTime(), calc->GetPeakTime() + 0.5f, calc->GetReflectTime() + 0.5f);
    calc->Recalc();
    const float t1 = calc->GetPeakTime();
    const float rsp = calc->CalcRSP();

    const auto kept = std::make_unique<CCaseCalc>();
    kept->RestoreFrom(*calc);
    // Another computation meanwhile, then back.
    calc->GetVelocityAdjust().Restore();
    calc->GetForceAdjust().Magnify(3.0f);
    calc->SetTimes(0.0f, 1.0f, 2.0f);
    calc->Recalc();
    calc->RestoreFrom(*kept);
    EXPECT_FLOAT_EQ(calc->GetPeakTime(), t1);
    EXPECT_FLOAT_EQ(calc->CalcRSP(), rsp);
    EXPECT_NEAR(calc->GetZVSeries().ValueAt(kApex), 2.0f * kPeak, 1e-2);

    // The kept state is the source's own no more: a restore of the edit on
    // the source goes back to the blow as loaded and leaves the kept one.
    calc->GetVelocityAdjust().Restore();
    calc->Recalc();
    EXPECT_NEAR(calc->GetZVSeries().ValueAt(kApex), kPeak, 1e-2);
    EXPECT_NEAR(kept->GetZVSeries().ValueAt(kApex), 2.0f * kPeak, 1e-2);
}

TEST_F(CCaseCalcTest, CalcByMethodFollowsTheStoredMethod)
{
    const auto calc = LoadHandRecord(0.2f);
    const float expected[] = {calc->CalcRSP(), calc->CalcRMX(), calc->CalcRMN(), calc->CalcRSU()};
    for (int method = 1; method <= 4; ++method) {
        calc->SetMethod(method);
        EXPECT_FLOAT_EQ(calc->CalcByMethod(), expected[method - 1]) << method;
    }
    calc->SetMethod(9);
    EXPECT_FLOAT_EQ(calc->CalcByMethod(), calc->CalcRSP());
}

// A record cut 7 ms after a late impact: the triangle's apex at sample 64
// of 120 lies in the record's second half. CSX is the blow's compression
// peak over the area, FMX / A = 2400 / 0.125 = 19200 kPa, wherever in the
// record the blow lies; t1 sits at the apex, 8 ms.
TEST_F(CCaseCalcTest, CsxIsThePeakOfALateBlow)
{
    constexpr int kCut = 120;
    const std::vector<float> wd = Triangle(kCut);
    const auto calc = Load(FromWaves(wd, std::vector<float>(wd.size(), 0.0f)), 0.5f);
    EXPECT_FLOAT_EQ(calc->GetPeakTime(), static_cast<float>(kApex) * kDt);
    EXPECT_NEAR(calc->CalcMaxCompressionStress(), kPeak / kArea, 1e-1);
}
