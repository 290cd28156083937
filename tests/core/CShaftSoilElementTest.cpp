// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CShaftSoilElement.h"

#include <gtest/gtest.h>

namespace {

class CShaftSoilElementTest : public ::testing::Test {
protected:
    void TearDown() override { g_ShaftModel = 'S'; }

    // R per unit of shaft area and perimeter C give Rmax = R x C.
    static SegmentRecord Segment(float R, float C, float Q, float J, float Ru = 0.0f,
                                 float Qu = 0.0f, float Rn = 0.0f)
    {
        SegmentRecord s;
        s[kSegZ] = 1000.0f;
        s[kSegJ] = J;
        s[kSegR] = R;
        s[kSegQ] = Q;
        s[kSegRu] = Ru;
        s[kSegQu] = Qu;
        s[kSegRn] = Rn;
        s[kSegC] = C;
        return s;
    }

    static PileNodeState Node(float u, float v = 0.0f, float p = 0.0f, float Rx = 0.0f)
    {
        PileNodeState n;
        n.u = u;
        n.v = v;
        n.p = p;
        n.Rx = Rx;
        return n;
    }
};

// A walk along the displacement history of one node: each row feeds the new
// displacement, and the previous state is the one the law produced before.
struct Move {
    float u;
    float resistance;
    float plasticSet;
    float remembered;
};

void Walk(const SegmentRecord& segment, std::initializer_list<Move> moves)
{
    PileNodeState previous;
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "u = " << m.u);
        PileNodeState now;
        now.u = m.u;
        CShaftSoilElement law;
        law.Compute(now, previous, segment);
        EXPECT_NEAR(law.resistance, m.resistance, 1e-3f);
        EXPECT_NEAR(law.plasticSet, m.plasticSet, 1e-5f);
        EXPECT_NEAR(law.remembered, m.remembered, 1e-3f);
        previous = now;
        previous.R = law.resistance;
        previous.p = law.plasticSet;
        previous.Rx = law.remembered;
    }
}

TEST_F(CShaftSoilElementTest, StandardLawIsElasticPlastic)
{
    // Rmax = 25 x 4 = 100, Q = 2.5: elastic to u = 2.5, plastic beyond, and
    // back down the elastic slope from the new set.
    g_ShaftModel = 'S';
    Walk(Segment(25.0f, 4.0f, 2.5f, 0.0f), {
        {1.0f, 40.0f, 0.0f, 100.0f},
        {4.0f, 100.0f, 1.5f, 100.0f},
        {1.0f, -20.0f, 1.5f, 100.0f},
        {-2.0f, -100.0f, 0.5f, 100.0f},
    });
}

TEST_F(CShaftSoilElementTest, StandardDampingUsesMagnitudeOfRmaxAndSignOfVelocity)
{
    g_ShaftModel = 'S';
    struct Row {
        float R, v, resistance;
    };
    // J = 1, no displacement: only damping J x v x |Rmax| remains.
    for (const Row& row : {Row{25.0f, -0.5f, -50.0f}, Row{25.0f, 0.5f, 50.0f},
                           Row{-25.0f, 0.5f, 50.0f}}) {
        SCOPED_TRACE(testing::Message() << "R " << row.R << " v " << row.v);
        CShaftSoilElement law;
        law.Compute(Node(0.0f, row.v), Node(0.0f), Segment(row.R, 4.0f, 2.5f, 1.0f));
        EXPECT_FLOAT_EQ(law.resistance, row.resistance);
    }
}

TEST_F(CShaftSoilElementTest, ExtendedLawUnloadsAndReloadsOnItsOwnQuake)
{
    // Rmax = 100, loading quake Q = 2.5, unloading quake Qu = 1 (slope 100),
    // unloading limit RuC = 50, memory cap RnC = 80. Worked by hand:
    //   loading 0 -> 1: Rs = 1 x 100 / 2.5 = 40, set 1 - 40/100 = 0.6
    //   1 -> 4: ur = 40/100 + 0.6 = 1; Rs = min(100, 3 x 40 + 40) = 100,
    //           set 3, memory capped at 80
    //   unload 4 -> 3.5: 0.5 above the set, Rs = 50
    //   3.5 -> 2: 1 below the set is past the limit -0.5: Rs = -50, set 2.5
    //   reload 2 -> 2.6: ur = 0.8 + 2.5 = 3.3 not reached, Rs = 0.1 x 100
    //   2.6 -> 3.5: crosses ur, Rs = 0.2 x 40 + 80 = 88, set 2.62
    //   3.5 -> 3.6: already past ur = 3.42: Rs = 88 + 0.1 x 40 = 92, set 2.68
    g_ShaftModel = 'I';
    Walk(Segment(25.0f, 4.0f, 2.5f, 0.0f, 12.5f, 1.0f, 20.0f), {
        {1.0f, 40.0f, 0.6f, 40.0f},
        {4.0f, 100.0f, 3.0f, 80.0f},
        {3.5f, 50.0f, 3.0f, 80.0f},
        {2.0f, -50.0f, 2.5f, 80.0f},
        {2.6f, 10.0f, 2.5f, 80.0f},
        {3.5f, 88.0f, 2.62f, 80.0f},
        {3.6f, 92.0f, 2.68f, 80.0f},
    });
}

TEST_F(CShaftSoilElementTest, ExtendedLawWithoutUnloadingLimitNeverPullsBack)
{
    // Ru = 0: once the unloading limit is passed the resistance is 0, not
    // negative, and the set follows the displacement.
    g_ShaftModel = 'I';
    Walk(Segment(25.0f, 4.0f, 2.5f, 0.0f, 0.0f, 1.0f, 25.0f), {
        {4.0f, 100.0f, 3.0f, 100.0f},
        {3.5f, 50.0f, 3.0f, 100.0f},
        {2.0f, 0.0f, 2.0f, 100.0f},
        {1.0f, 0.0f, 1.0f, 100.0f},
    });
}

TEST_F(CShaftSoilElementTest, ExtendedLawWithZeroResistanceGivesNothing)
{
    g_ShaftModel = 'I';
    Walk(Segment(0.0f, 4.0f, 2.5f, 0.0f, 0.0f, 1.0f, 0.0f), {
        {1.0f, 0.0f, 1.0f, 0.0f},
        {3.0f, 0.0f, 3.0f, 0.0f},
        {2.0f, 0.0f, 3.0f, 0.0f},
    });
}

TEST_F(CShaftSoilElementTest, ExtendedDampingUsesRmaxDownAndRuUp)
{
    // J = 1, Rmax = 100, RuC = 50: moving down damps with 100, up with 50.
    g_ShaftModel = 'I';
    const SegmentRecord segment = Segment(25.0f, 4.0f, 2.5f, 1.0f, 12.5f, 1.0f, 20.0f);
    CShaftSoilElement law;
    law.Compute(Node(0.0f, 0.5f), Node(0.0f), segment);
    EXPECT_FLOAT_EQ(law.resistance, 50.0f);
    law.Compute(Node(0.0f, -0.5f), Node(0.0f), segment);
    EXPECT_FLOAT_EQ(law.resistance, -25.0f);
}

} // namespace
