// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CStaticLoadSim.h"

#include "CPileSoilModel.h"
#include "CShaftSoilElement.h"
#include "CToeSoilElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kLength = 20.0f;
constexpr float kArea = 0.1f;
constexpr float kPerimeter = 1.2f;
// c^2 x density with c = 4 km/s and 2450 kg/m3: 39200 MPa, so a force in kN
// times a length in m over A x E gives mm.
constexpr float kModulus = 4.0f * 4.0f * 2450.0f;

class CStaticLoadSimTest : public ::testing::Test {
protected:
    // A 20 m pile of 40 segments with the given shaft resistance and quake on
    // every segment and the given toe, standard soil laws.
    void MakePile(float shaftR, float shaftQ, float toeR, float toeQ, float toeGap = 0.0f)
    {
        ASSERT_TRUE(g_PileSoilModel.Setup(kLength, 0.5f, 4.0f, 4.0f, kArea, kPerimeter, 2450.0f,
                                          0.05f, static_cast<int>(curve.size()), curve.data(),
                                          curve.data()));
        for (int i = 0; i < g_PileSoilModel.segmentCount; ++i) {
            g_PileSoilModel.segments[i][kSegR] = shaftR;
            g_PileSoilModel.segments[i][kSegQ] = shaftQ;
        }
        g_PileSoilModel.toe[kToeR] = toeR;
        g_PileSoilModel.toe[kToeQ] = toeQ;
        g_PileSoilModel.toe[kToeG] = toeGap;
        sim.Setup(g_PileSoilModel, 1.5f * toeQ);
        sim.Run();
    }

    void TearDown() override { g_PileSoilModel.Free(); }

    std::vector<float> curve = std::vector<float>(1024, 0.0f);
    CStaticLoadSim sim;
};

// The unloading ends at the first top force <= 0, moved to the crossing.
void ExpectUnloadedToZero(const CStaticLoadSim& sim)
{
    const auto top = sim.GetTopRecords();
    ASSERT_GT(top.size(), static_cast<std::size_t>(sim.GetLoadingCount()));
    EXPECT_LT(top.size(), static_cast<std::size_t>(CStaticLoadSim::kMaxRecords));
    EXPECT_EQ(top.back().F, 0.0f);
    for (std::size_t k = static_cast<std::size_t>(sim.GetLoadingCount()); k + 1 < top.size(); ++k)
        EXPECT_GT(top[k].F, 0.0f) << k;
}

} // namespace

// A toe quake of 2.5 mm: setup value 3.75, maximum 3.75 / 0.12 + 3.81 =
// 35.06 mm in 150 steps of 0.23373 mm.
TEST_F(CStaticLoadSimTest, SetupSizesTheTest)
{
    MakePile(10.0f, 2.5f, 600.0f, 2.5f);
    EXPECT_FLOAT_EQ(sim.GetSetupValue(), 3.75f);
    EXPECT_FLOAT_EQ(sim.GetMaximum(), 35.06f);
    EXPECT_NEAR(sim.GetStep(), 0.2337333f, 1e-6f);
    EXPECT_EQ(sim.GetNodeCount(), 40);

    // Loading covers x = 0, step, ... up to the maximum; the toe records hold
    // the prescribed displacement.
    const auto toe = sim.GetToeRecords();
    const int loading = sim.GetLoadingCount();
    // 151 values of x when the sum of the steps meets the maximum exactly;
    // rounding of the sum moves it by one.
    ASSERT_GE(loading, 150);
    ASSERT_LE(loading, 152);
    EXPECT_FLOAT_EQ(toe[0].u, 0.0f);
    EXPECT_NEAR(toe[10].u, 10.0f * sim.GetStep(), 1e-4f);
    EXPECT_LE(toe[static_cast<std::size_t>(loading - 1)].u, sim.GetMaximum());
    // The first unloading step is computed one step beyond the maximum.
    EXPECT_GT(toe[static_cast<std::size_t>(loading)].u, sim.GetMaximum());

    // A new Setup starts with fresh, empty records.
    sim.Setup(g_PileSoilModel, 3.0f);
    EXPECT_EQ(sim.GetRecordCount(), 0);
    EXPECT_TRUE(sim.GetTopRecords().empty());
    sim.Free();
    sim.Run();
    EXPECT_EQ(sim.GetRecordCount(), 0);
}

// Toe only: the top force rises with the toe spring (R x / Q) and levels at
// the toe resistance; the top settles by the toe displacement plus the
// elastic shortening R L / (E A) of the pile. Unloading runs back down the
// spring, (x - s) R / Q with the set s = the deepest x - Q, and its last
// step is taken at the set itself, where the toe force is zero.
TEST_F(CStaticLoadSimTest, ToeOnlyLevelsAtTheToeResistance)
{
    MakePile(0.0f, 2.5f, 600.0f, 2.5f);
    const auto top = sim.GetTopRecords();
    const auto toe = sim.GetToeRecords();
    const auto loading = static_cast<std::size_t>(sim.GetLoadingCount());
    const float step = sim.GetStep();
    EXPECT_NEAR(top[5].F, 600.0f * 5.0f * step / 2.5f, 1e-2f);
    EXPECT_NEAR(top[loading - 1].F, 600.0f, 1e-3f);
    EXPECT_NEAR(toe[loading - 1].F, 600.0f, 1e-3f);
    EXPECT_NEAR(top[loading - 1].u, toe[loading - 1].u + 600.0f * kLength / (kModulus * kArea),
                1e-3f);

    ASSERT_GT(top.size(), loading + 2);
    const float set = toe[loading].u - 2.5f;
    for (std::size_t k = loading + 1; k < top.size(); ++k)
        EXPECT_NEAR(top[k].F, (toe[k].u - set) * 600.0f / 2.5f, 1e-2f) << k;
    ExpectUnloadedToZero(sim);
    EXPECT_NEAR(toe.back().u, set, 1e-4f);
    EXPECT_GT(top[top.size() - 2].F, 0.0f);
    EXPECT_LE(top[top.size() - 2].F, 600.0f * step / 2.5f + 1e-2f);
}

// A pile whose shaft takes part unloads until the top force reaches zero:
// the shaft reverses within its quake, before the toe spring is slack.
TEST_F(CStaticLoadSimTest, UnloadingEndsAtZeroForce)
{
    MakePile(20.0f, 2.5f, 600.0f, 3.0f);
    ExpectUnloadedToZero(sim);
    const auto top = sim.GetTopRecords();
    // The crossing lies between the two last computed steps.
    const PileNodeState& before = top[top.size() - 2];
    EXPECT_LT(top.back().u, before.u);
    EXPECT_LE(sim.GetRecordCount(), CStaticLoadSim::kMaxRecords);
}

// Shaft only: the top force levels at the sum of R x C x h over the segments,
// 20 kPa x 1.2 m x 20 m.
TEST_F(CStaticLoadSimTest, ShaftOnlyLevelsAtTheShaftResistance)
{
    MakePile(20.0f, 2.5f, 0.0f, 2.5f);
    const auto top = sim.GetTopRecords();
    const auto last = static_cast<std::size_t>(sim.GetLoadingCount() - 1);
    EXPECT_NEAR(top[last].F, 20.0f * kPerimeter * kLength, 1e-2f);
    EXPECT_FLOAT_EQ(sim.GetToeRecords()[last].F, 0.0f);
    ExpectUnloadedToZero(sim);
}

// Without any resistance the top force is 0 at every step, the first
// unloading step is the last, and the zero crossing (0 on both sides) leaves
// the step where it was instead of dividing by zero.
TEST_F(CStaticLoadSimTest, NoResistanceEndsAtTheFirstUnloadingStep)
{
    MakePile(0.0f, 2.5f, 0.0f, 2.5f);
    const auto top = sim.GetTopRecords();
    ASSERT_EQ(sim.GetRecordCount(), sim.GetLoadingCount() + 1);
    for (const PileNodeState& record : top) {
        EXPECT_EQ(record.F, 0.0f);
        EXPECT_TRUE(std::isfinite(record.u));
    }
    EXPECT_NEAR(top.back().u, sim.GetToeRecords().back().u, 1e-6f);
}

// A shaft that stays elastic (quake 50 mm, far beyond the 10.06 mm reached)
// over an open toe gap unloads all the way back to x = 0: 151 loading and
// 152 unloading records, one more than the arrays hold. The run stops at the
// last record, still unloading.
TEST_F(CStaticLoadSimTest, NeverWritesPastItsRecords)
{
    MakePile(20.0f, 50.0f, 0.0f, 0.5f, 500.0f);
    ASSERT_EQ(sim.GetLoadingCount(), 151);
    EXPECT_EQ(sim.GetRecordCount(), CStaticLoadSim::kMaxRecords);
    EXPECT_GT(sim.GetTopRecords().back().F, 0.0f);
    EXPECT_GT(sim.GetToeRecords().back().u, 0.0f);
}
