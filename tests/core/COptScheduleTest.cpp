// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "COptSchedule.h"

#include "CPileSoilModel.h"
#include "TestPileModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A pile whose working values sit inside their bounds, so that only what a
// trial writes is clamped: J 1 in [0.5, 2], Q 2.5 in [1.5, 5], R 10 in
// [0, 45]; the toe J 0.7, Q 2.5, R 600 in [0.1, 1.5], [1.5, 3.5], [500, 1000].
void MakeBoundedModel(int n)
{
    MakeTestPileModel(n);
    CPileSoilModel& m = g_PileSoilModel;
    for (int s = 0; s < n; ++s) {
        m.segments[s][kSegJ] = 1.0f;
        m.segments[s][kSegQ] = 2.5f;
        m.segments[s][kSegR] = 10.0f;
        m.lower[s][kSegJ] = 0.5f;
        m.upper[s][kSegJ] = 2.0f;
        m.lower[s][kSegQ] = 1.5f;
        m.upper[s][kSegQ] = 5.0f;
        m.lower[s][kSegR] = 0.0f;
        m.upper[s][kSegR] = 45.0f;
    }
    m.toe[kToeJ] = 0.7f;
    m.toe[kToeQ] = 2.5f;
    m.toe[kToeR] = 600.0f;
    m.toeLower[kToeJ] = 0.1f;
    m.toeUpper[kToeJ] = 1.5f;
    m.toeLower[kToeQ] = 1.5f;
    m.toeUpper[kToeQ] = 3.5f;
    m.toeLower[kToeR] = 500.0f;
    m.toeUpper[kToeR] = 1000.0f;
    m.toeInitial = m.toe;
    m.SelectInitialReference();
}

// The letters switched as the signal-matching model's build leaves them.
void ApplyBuildFlags(COptSchedule& schedule)
{
    schedule.SetKind(110, 'R');
    schedule.SetKind(10, 'Q');
    schedule.SetKind(10, 'J');
    schedule.SetKind(0, 'Z');
    schedule.SetKind(0, 'O');
    schedule.SetKind(1, 'B');
}

class COptScheduleTest : public ::testing::Test {
protected:
    void SetUp() override { MakeBoundedModel(12); }
    void TearDown() override { g_PileSoilModel.Free(); }

    COptSchedule schedule;
};

} // namespace

TEST(SoftClampTest, PullsValuesIntoTheOuterQuarter)
{
    struct Case {
        float x, lo, hi, expected;
    };
    const Case cases[] = {
        {-2.0f, 0.0f, 4.0f, 1.0f / 3.0f}, // 0 + (-2)/(-6) x 1
        {6.0f, 0.0f, 4.0f, 4.0f - 1.0f / 3.0f},
        {3.0f, 0.0f, 4.0f, 3.0f},
        {0.0f, 0.0f, 4.0f, 0.0f},
        {4.0f, 0.0f, 4.0f, 4.0f},
        {-1000.0f, 0.0f, 4.0f, 1.0f - 4.0f / 1004.0f}, // far out: near the quarter
        {7.0f, 2.0f, 2.000001f, 2.0f},                // degenerate bounds give lo
        {-7.0f, 2.0f, 2.000001f, 2.0f},
        {7.0f, 3.0f, 1.0f, 3.0f},                     // reversed bounds give lo too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " in [" << c.lo << ", " << c.hi << "]");
        EXPECT_FLOAT_EQ(SoftClamp(c.x, c.lo, c.hi), c.expected);
    }
}

// The schedule's own defaults, and the state the model's build leaves: R 110,
// Q 10, J 10, B 1, Z and O off, ten parameters.
TEST_F(COptScheduleTest, DefaultKindsAndTheBuildState)
{
    schedule.BuildDefault();
    EXPECT_EQ(schedule.GetKind('R'), 110);
    EXPECT_EQ(schedule.GetKind('Q'), 30);
    EXPECT_EQ(schedule.GetKind('J'), 30);
    EXPECT_EQ(schedule.GetKind('Z'), -1);
    EXPECT_EQ(schedule.GetKind('B'), 1);
    EXPECT_EQ(schedule.GetKind('O'), -1);
    EXPECT_EQ(schedule.GetKind('X'), 0);

    ApplyBuildFlags(schedule);
    EXPECT_EQ(schedule.GetKind('R'), 110);
    EXPECT_EQ(schedule.GetKind('Q'), 10);
    EXPECT_EQ(schedule.GetKind('J'), 10);
    EXPECT_EQ(schedule.GetKind('Z'), -1);
    EXPECT_EQ(schedule.GetKind('B'), 1);
    EXPECT_EQ(schedule.GetKind('O'), -1);

    schedule.Compile();
    EXPECT_EQ(g_PileSoilModel.paramCount, 10);
    const std::vector<COptDescriptor>& active = schedule.GetActiveList();
    ASSERT_EQ(active.size(), 4u);
    const char letters[] = {'R', 'Q', 'J', 'B'};
    const int offsets[] = {0, 5, 6, 7};
    const int counts[] = {5, 1, 1, 3};
    for (std::size_t i = 0; i < active.size(); ++i) {
        EXPECT_EQ(active[i].letter, letters[i]);
        EXPECT_EQ(active[i].offset, offsets[i]);
        EXPECT_EQ(active[i].count, counts[i]);
        EXPECT_EQ(active[i].first, 0);
        EXPECT_EQ(active[i].last, 11);
    }
    // R: reference (100 + s) at the knots 0, 2, 5, 8, 11 up to the R bound;
    // Q and J at segment 0; the toe from its reference.
    const float start[] = {100.0f, 102.0f, 105.0f, 108.0f, 111.0f, 100.0f, 100.0f, 600.0f, 2.5f, 0.7f};
    const float upper[] = {45.0f, 45.0f, 45.0f, 45.0f, 45.0f, 127.0f, 127.0f, 1798.0f, 3.175f, 0.959f};
    for (int k = 0; k < 10; ++k) {
        EXPECT_FLOAT_EQ(schedule.GetStartVector()[k], start[k]) << k;
        EXPECT_FLOAT_EQ(schedule.GetUpperVector()[k], upper[k]) << k;
    }
}

TEST_F(COptScheduleTest, KindsWithoutParametersStayEnabled)
{
    schedule.BuildDefault();
    ApplyBuildFlags(schedule);
    schedule.SetRange(2, 5);
    schedule.SetKind(23, 'Z'); // line between the segments around the range
    EXPECT_EQ(schedule.GetKind('Z'), 23);
    schedule.SetKind(0, 'J');
    EXPECT_EQ(schedule.GetKind('J'), -1);

    schedule.Compile();
    const std::vector<COptDescriptor>& active = schedule.GetActiveList();
    ASSERT_EQ(active.size(), 4u);
    EXPECT_EQ(active[2].letter, 'Z');
    EXPECT_EQ(active[2].offset, -1);
    EXPECT_EQ(active[3].letter, 'B');
    EXPECT_EQ(active[3].offset, 6);
    EXPECT_EQ(g_PileSoilModel.paramCount, 9);

    // Without parameters the line still runs from Z(1) to Z(6).
    g_PileSoilModel.segments[1][kSegZ] = 100.0f;
    g_PileSoilModel.segments[6][kSegZ] = 600.0f;
    schedule.ApplyVector(schedule.GetStartVector());
    for (int s = 1; s <= 6; ++s)
        EXPECT_FLOAT_EQ(g_PileSoilModel.segments[s][kSegZ], 100.0f * static_cast<float>(s)) << s;
}

// A shape the range cannot hold would read past the pile or divide by zero;
// the letter sits the fit out instead.
TEST_F(COptScheduleTest, ShapesThatDoNotFitTheirRangeAreLeftOut)
{
    schedule.BuildDefault();
    ApplyBuildFlags(schedule);
    schedule.SetKind(21, 'Q'); // tied above: not over the whole pile
    schedule.SetKind(30, 'J'); // parabola: needs three segments
    schedule.SetRange(0, 1);
    schedule.Compile();
    std::vector<char> letters;
    for (const COptDescriptor& d : schedule.GetActiveList())
        letters.push_back(d.letter);
    EXPECT_EQ(letters, (std::vector<char>{'R', 'B'}));
    EXPECT_EQ(g_PileSoilModel.paramCount, 8);

    schedule.Finish();
    schedule.SetRange(1, 3);
    schedule.Compile();
    EXPECT_EQ(schedule.GetActiveList().size(), 4u);

    // A range past the last segment is never used.
    schedule.Finish();
    schedule.SetRange(10, 12);
    schedule.Compile();
    ASSERT_EQ(schedule.GetActiveList().size(), 1u);
    EXPECT_EQ(schedule.GetActiveList()[0].letter, 'B');
    schedule.SetFullRange();
    schedule.Finish();
    schedule.Compile();
    EXPECT_EQ(schedule.GetActiveList().size(), 3u); // the tied Q stays out
}

// Every trial starts from the reference saved at Compile; values pushed
// beyond their bounds come back softly; Ru, Qu and Rn follow R and Q.
TEST_F(COptScheduleTest, ApplyVectorClampsAndCarriesRatios)
{
    schedule.BuildDefault();
    ApplyBuildFlags(schedule);
    schedule.SetKind(0, 'R');
    schedule.SetKind(0, 'B');
    schedule.SetRange(2, 4);
    schedule.Compile(); // Q at offset 0, J at 1
    ASSERT_EQ(g_PileSoilModel.paramCount, 2);

    CParamVector trial;
    trial[0] = 6.0f;  // Q above 5: 5 - 1/4.5 x 0.875
    trial[1] = -1.0f; // J below 0.5: 0.5 + (-1.5)/(-3) x 0.375
    schedule.RestoreModel();
    schedule.ApplyVector(trial);
    const CPileSoilModel& m = g_PileSoilModel;
    EXPECT_FLOAT_EQ(m.segments[3][kSegQ], 5.0f - 0.875f / 4.5f);
    EXPECT_FLOAT_EQ(m.segments[3][kSegJ], 0.6875f);
    EXPECT_FLOAT_EQ(m.segments[3][kSegQu], m.segments[3][kSegQ] * 0.8f);
    EXPECT_FLOAT_EQ(m.segments[1][kSegQ], 2.5f);
    EXPECT_FLOAT_EQ(m.segments[1][kSegQu], 2.0f);
    EXPECT_FLOAT_EQ(m.segments[1][kSegRu], 8.0f);
    EXPECT_FLOAT_EQ(m.segments[1][kSegRn], 8.0f);
    EXPECT_FLOAT_EQ(m.toe[kToeQu], 2.0f);
    EXPECT_FLOAT_EQ(m.toe[kToeRn], 480.0f);

    // The next trial does not build on this one.
    trial[0] = 3.0f;
    trial[1] = 1.5f;
    schedule.RestoreModel();
    schedule.ApplyVector(trial);
    EXPECT_EQ(m.segments[3][kSegQ], 3.0f);
    EXPECT_EQ(m.segments[3][kSegJ], 1.5f);
    schedule.RestoreModel();
    EXPECT_EQ(m.segments[3][kSegQ], 2.5f);
}

// Finish keeps the last trial as the new reference; a fit without active
// letters keeps the old one.
TEST_F(COptScheduleTest, FinishKeepsTheModelAsReference)
{
    schedule.BuildDefault();
    for (char letter : {'R', 'Q', 'J', 'Z', 'B', 'O'})
        schedule.SetKind(0, letter);
    schedule.Compile();
    EXPECT_TRUE(schedule.GetActiveList().empty());
    EXPECT_EQ(g_PileSoilModel.paramCount, 0);
    g_PileSoilModel.segments[5][kSegR] = 33.0f;
    schedule.Finish();
    schedule.RestoreModel();
    EXPECT_EQ(g_PileSoilModel.segments[5][kSegR], 10.0f);

    schedule.SetKind(10, 'J');
    schedule.Compile();
    g_PileSoilModel.segments[5][kSegR] = 33.0f;
    schedule.Finish();
    EXPECT_TRUE(schedule.GetActiveList().empty());
    g_PileSoilModel.segments[5][kSegR] = 44.0f;
    schedule.RestoreModel();
    EXPECT_EQ(g_PileSoilModel.segments[5][kSegR], 33.0f);
}

// On a model built from measured curves the default R profile starts from
// the initial resistances at its knots and may go up to their upper bounds.
TEST(COptScheduleOnBuiltModelTest, StartsFromTheInitialResistance)
{
    std::vector<float> force(1024);
    std::vector<float> velocity(1024);
    for (std::size_t i = 0; i < force.size(); ++i) {
        force[i] = 2000.0f * std::sin(static_cast<float>(i) / 300.0f);
        velocity[i] = 2000.0f * std::cos(static_cast<float>(i) / 300.0f) / 310.0f;
    }
    ASSERT_TRUE(g_PileSoilModel.Setup(20.0f, 0.5f, 3.1f, 3.1f, 1.0f, 4.0f, 100.0f, 0.025f, 1024,
                                      force.data(), velocity.data()));
    COptSchedule schedule;
    schedule.BuildDefault();
    ApplyBuildFlags(schedule);
    schedule.Compile();
    EXPECT_EQ(g_PileSoilModel.paramCount, 10);
    // Knots 0, 9, 19, 29, 39 at 0.5 m: tops at 0, 4.5, 9.5, 14.5 and 19.5 m.
    const float start[] = {5.0f, 35.0f, 65.0f, 95.0f, 95.0f};
    const float upper[] = {20.0f, 50.0f, 80.0f, 125.0f, 145.0f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(schedule.GetStartVector()[k], start[k]) << k;
        EXPECT_EQ(schedule.GetUpperVector()[k], upper[k]) << k;
    }
    // The working model starts from the lower R; a trial of the start vector
    // puts the initial values back at the knots.
    EXPECT_EQ(g_PileSoilModel.segments[9][kSegR], 10.0f);
    schedule.RestoreModel();
    schedule.ApplyVector(schedule.GetStartVector());
    EXPECT_FLOAT_EQ(g_PileSoilModel.segments[9][kSegR], 35.0f);
    g_PileSoilModel.Free();
}
