// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CToeSoilElement.h"

#include <gtest/gtest.h>

namespace {

class CToeSoilElementTest : public ::testing::Test {
protected:
    void TearDown() override { g_ToeModel = 'S'; }

    // R = 600 kN, Q = 2.5, Qu = 2, Rn = 480; no damping, plug or radiation
    // unless a test sets them.
    static ToeRecord Toe(float G = 0.0f)
    {
        ToeRecord t;
        t[kToeG] = G;
        t[kToeR] = 600.0f;
        t[kToeQ] = 2.5f;
        t[kToeQu] = 2.0f;
        t[kToeRn] = 480.0f;
        t[kToeRadiationWeight] = 1000.0f;
        return t;
    }

    static ToeSoilState State(float u, float s, float Rx = 0.0f, float vr = 0.0f)
    {
        ToeSoilState st;
        st.u = u;
        st.s = s;
        st.Rx = Rx;
        st.vr = vr;
        return st;
    }
};

struct ToeRow {
    const char* name;
    ToeSoilState previous;
    float u;
    float resistance;
    float set;
    float remembered;
};

void ExpectRows(const ToeRecord& toe, std::initializer_list<ToeRow> rows)
{
    for (const ToeRow& row : rows) {
        SCOPED_TRACE(row.name);
        CToeSoilElement law;
        law.Compute(row.u, row.previous, 0.0f, 0.0f, toe, 0.25f);
        EXPECT_NEAR(law.resistance, row.resistance, 1e-3f);
        EXPECT_FLOAT_EQ(law.state.u, row.u);
        EXPECT_NEAR(law.state.s, row.set, 1e-5f);
        EXPECT_NEAR(law.state.Rx, row.remembered, 1e-3f);
        EXPECT_EQ(law.state.spare, 0.0f);
    }
}

TEST_F(CToeSoilElementTest, StandardLawHasAGapAndTakesNoTension)
{
    g_ToeModel = 'S';
    ExpectRows(Toe(1.0f), {
        {"gap open", State(0.0f, 0.0f), 0.5f, 0.0f, 0.0f, 0.0f},
        {"gap open forgets the set", State(3.0f, 2.0f), 0.5f, 0.0f, 0.0f, 0.0f},
        {"1 mm past the gap: 0.4 R", State(0.0f, 0.0f), 2.0f, 240.0f, 0.0f, 0.0f},
        {"past the quake: R, set moves", State(0.0f, 0.0f), 5.0f, 600.0f, 1.5f, 0.0f},
        {"back up, still on the soil: elastic", State(5.0f, 1.5f), 3.5f, 240.0f, 1.5f, 0.0f},
        {"above the set: off the soil, no tension", State(5.0f, 1.5f), 2.0f, 0.0f, 1.5f, 0.0f},
    });
}

// The soil does not rise with a toe that springs back off it: the toe meets
// it again where it left it. G = 1, set 1.5, so the soil is at 2.5; the toe
// rose to 2.0 and comes back down to 3.0, 0.5 mm into the soil: 0.5 x 240.
TEST_F(CToeSoilElementTest, StandardToeMeetsTheSoilAgainWhereItLeftIt)
{
    g_ToeModel = 'S';
    const ToeRecord toe = Toe(1.0f);
    CToeSoilElement up;
    up.Compute(2.0f, State(5.0f, 1.5f), -1.0f, -1.0f, toe, 0.25f);
    EXPECT_EQ(up.resistance, 0.0f);
    CToeSoilElement above;
    above.Compute(2.4f, up.state, 1.0f, 1.0f, toe, 0.25f);
    EXPECT_EQ(above.resistance, 0.0f) << "still above the soil";
    CToeSoilElement down;
    down.Compute(3.0f, above.state, 0.0f, 0.0f, toe, 0.25f);
    EXPECT_NEAR(down.resistance, 120.0f, 1e-3f);
}

// The damper sits between the toe and the soil: it acts while the toe is on
// the soil, either way it moves, and the toe takes no tension. R = 600,
// Q = 2.5, G = 1, J = 0.5; by hand, with the toe 1 mm past the gap the spring
// gives 0.4 R = 240, and J v R is 600 at 2 m/s and -150 at -0.5 m/s.
TEST_F(CToeSoilElementTest, StandardDampingActsWhileTheToeIsOnTheSoilAndNeverPulls)
{
    g_ToeModel = 'S';
    ToeRecord toe = Toe(1.0f);
    toe[kToeJ] = 0.5f;
    const struct {
        const char* name;
        ToeSoilState previous;
        float u;
        float v;
        float resistance;
    } rows[] = {
        {"on the soil, going down", State(1.9f, 0.0f), 2.0f, 2.0f, 840.0f},
        {"on the soil, springing back slowly", State(2.1f, 0.0f), 2.0f, -0.5f, 90.0f},
        {"on the soil, springing back fast: no tension", State(2.1f, 0.0f), 2.0f, -2.0f, 0.0f},
        {"gap open, going down", State(0.0f, 0.0f), 0.5f, 2.0f, 0.0f},
        {"gap open, going up", State(0.7f, 0.0f), 0.5f, -2.0f, 0.0f},
        // Set 1.5: the toe left the soil at 2.5 and is up at 2.0.
        {"off the soil, going up", State(2.5f, 1.5f), 2.0f, -2.0f, 0.0f},
        {"off the soil, coming back down", State(1.9f, 1.5f), 2.0f, 2.0f, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CToeSoilElement law;
        law.Compute(row.u, row.previous, row.v, row.v, toe, 0.25f);
        EXPECT_NEAR(law.resistance, row.resistance, 1e-3f);
    }
}

TEST_F(CToeSoilElementTest, ExtendedLawRemembersAndReloadsOnItsOwnQuake)
{
    // R = 600, Q = 2.5 (slope 240), Qu = 2 (slope 300), Rn = 480. By hand:
    //   loading 0 -> 1: Rs = 240, set 1 - 240 x 2/600 = 0.2, memory 240
    //   unloading 3 -> 2.5 above the set 1: Rs = 1.5 x 300 = 450
    //   unloading below the set: Rs = 0 and the set follows
    //   reloading with memory 480 from set 1: ur = 480 x 2/600 + 1 = 2.6;
    //     u = 2 is on the reloading line: Rs = 300
    //     2.5 -> 3 crosses ur: Rs = 0.4 x 240 + 480 = 576, set 1.08
    //     2.7 -> 2.9 already past ur: Rs = 1.7 x 300 + 0.2 x 240 = 558,
    //       set 1.04, memory capped at Rn = 480
    g_ToeModel = 'I';
    ExpectRows(Toe(), {
        {"first loading", State(0.0f, 0.0f), 1.0f, 240.0f, 0.2f, 240.0f},
        {"unloading above the set", State(3.0f, 1.0f, 480.0f), 2.5f, 450.0f, 1.0f, 480.0f},
        {"unloading below the set", State(1.0f, 1.0f, 480.0f), 0.5f, 0.0f, 0.5f, 480.0f},
        {"reloading line", State(1.5f, 1.0f, 480.0f), 2.0f, 300.0f, 1.0f, 480.0f},
        {"crossing ur", State(2.5f, 1.0f, 480.0f), 3.0f, 576.0f, 1.08f, 480.0f},
        {"past ur", State(2.7f, 1.0f, 480.0f), 2.9f, 558.0f, 1.04f, 480.0f},
    });
}

TEST_F(CToeSoilElementTest, ExtendedLawWithZeroResistanceGivesNothing)
{
    g_ToeModel = 'I';
    ToeRecord toe = Toe();
    toe[kToeR] = 0.0f;
    toe[kToeRn] = 0.0f;
    ExpectRows(toe, {{"loading", State(0.0f, 0.0f), 2.0f, 0.0f, 2.0f, 0.0f}});
}

TEST_F(CToeSoilElementTest, ExtendedLawForgetsEverythingWhenTheGapOpens)
{
    g_ToeModel = 'I';
    ToeRecord toe = Toe(2.0f);
    toe[kToeJ] = 0.5f;
    toe[kToePlugWeight] = 100.0f;
    toe[kToeRadiationDamping] = 0.5f;
    CToeSoilElement law;
    law.Compute(1.0f, State(3.0f, 1.0f, 300.0f, 0.4f), 1.5f, 1.0f, toe, 0.25f);
    EXPECT_EQ(law.resistance, 0.0f);
    EXPECT_EQ(law.state.u, 1.0f);
    EXPECT_EQ(law.state.s, 0.0f);
    EXPECT_EQ(law.state.Rx, 0.0f);
    EXPECT_EQ(law.state.vr, 0.0f);
}

TEST_F(CToeSoilElementTest, ExtendedLawAddsDampingPlugAndRadiation)
{
    g_ToeModel = 'I';
    ToeRecord toe = Toe();
    toe[kToeJ] = 0.5f;
    toe[kToePlugWeight] = 100.0f;
    toe[kToeRadiationDamping] = 0.5f;
    {
        SCOPED_TRACE("steady motion: no plug or radiation term");
        // v = vOld = vr: the radiation mass keeps v and the plug does not
        // accelerate; static 240 plus damping 0.5 x 1.5 x 600 = 450.
        CToeSoilElement law;
        law.Compute(1.0f, State(0.0f, 0.0f, 0.0f, 1.5f), 1.5f, 1.5f, toe, 0.25f);
        EXPECT_NEAR(law.resistance, 690.0f, 1e-3f);
        EXPECT_FLOAT_EQ(law.state.vr, 1.5f);
    }
    {
        SCOPED_TRACE("accelerating from rest");
        // vr' = 0.5 x 0.25 x (1 - 0) / 1000 = 0.000125; radiation
        // (2 - 0.000125) x 0.5; plug (2 - 1) x 100 / 0.25 = 400 kN;
        // damping 0.5 x 2 x 600 = 600; no displacement, no static part.
        CToeSoilElement law;
        law.Compute(0.0f, State(0.0f, 0.0f), 2.0f, 1.0f, toe, 0.25f);
        EXPECT_FLOAT_EQ(law.state.vr, 0.000125f);
        EXPECT_NEAR(law.resistance, 600.0f + 0.9999375f + 400.0f, 1e-3f);
    }
    {
        SCOPED_TRACE("moving up: no damping");
        CToeSoilElement law;
        law.Compute(0.0f, State(0.0f, 0.0f, 0.0f, -1.0f), -1.0f, -1.0f, toe, 0.25f);
        EXPECT_NEAR(law.resistance, 0.0f, 1e-4f);
    }
}

} // namespace
