// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "OptGroups.h"

#include "CPileSoilModel.h"
#include "COptSet.h"
#include "TestPileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int kSegments = 12;

COptDescriptor Descriptor(char letter, int kind, int first, int last, int offset = 0)
{
    COptDescriptor d;
    d.letter = letter;
    d.kind = kind;
    d.first = first;
    d.last = last;
    d.offset = offset;
    d.enabled = 1;
    return d;
}

CParamVector Params(std::initializer_list<float> values, int offset = 0)
{
    CParamVector v;
    for (float x : values)
        v[offset++] = x;
    return v;
}

// Working J of every segment.
std::vector<float> FieldOfAll(int field)
{
    std::vector<float> out;
    for (int s = 0; s < g_PileSoilModel.segmentCount; ++s)
        out.push_back(g_PileSoilModel.segments[s][field]);
    return out;
}

class OptGroupsTest : public ::testing::Test {
protected:
    void SetUp() override { MakeTestPileModel(kSegments); }
    void TearDown() override { g_PileSoilModel.Free(); }
};

} // namespace

// The shapes are the heart of what the optimiser can express: a wrong knot,
// a tied end read from the wrong segment or an off-by-one range would move
// the soil where the fit never asked. Quadratics must come out exactly
// through the parabola kinds, lines through the line kinds.
TEST_F(OptGroupsTest, SegmentShapesWriteTheirRangeOnly)
{
    struct Case {
        const char* name;
        int kind;
        int first, last;
        std::vector<float> params;
        std::vector<std::pair<int, float>> before; // X(s) set before the write
        std::vector<std::pair<int, float>> expected;
    };
    const std::vector<Case> cases = {
        {"10 constant on 4..9", 10, 4, 9, {3.0f}, {},
         {{4, 3.0f}, {5, 3.0f}, {6, 3.0f}, {7, 3.0f}, {8, 3.0f}, {9, 3.0f}}},
        {"11 tied above", 11, 3, 5, {}, {{2, 7.0f}}, {{2, 7.0f}, {3, 7.0f}, {4, 7.0f}, {5, 7.0f}}},
        {"12 tied below", 12, 3, 5, {}, {{6, 9.0f}}, {{3, 9.0f}, {4, 9.0f}, {5, 9.0f}, {6, 9.0f}}},
        {"20 line on 0..4", 20, 0, 4, {1.0f, 2.0f}, {},
         {{0, 1.0f}, {1, 1.25f}, {2, 1.5f}, {3, 1.75f}, {4, 2.0f}}},
        {"21 line tied above", 21, 3, 6, {20.0f}, {{2, 10.0f}},
         {{2, 10.0f}, {3, 12.5f}, {4, 15.0f}, {5, 17.5f}, {6, 20.0f}}},
        {"22 line tied below", 22, 0, 3, {0.0f}, {{4, 8.0f}},
         {{0, 0.0f}, {1, 2.0f}, {2, 4.0f}, {3, 6.0f}, {4, 8.0f}}},
        {"23 line tied both", 23, 1, 3, {}, {{0, 0.0f}, {4, 8.0f}},
         {{0, 0.0f}, {1, 2.0f}, {2, 4.0f}, {3, 6.0f}, {4, 8.0f}}},
        {"30 parabola on 0..4", 30, 0, 4, {1.0f, 5.0f, 1.0f}, {},
         {{0, 1.0f}, {1, 4.0f}, {2, 5.0f}, {3, 4.0f}, {4, 1.0f}}},
        // s^2 through (0, 0), (2, 4), (4, 16) in every variant.
        {"31 parabola tied above", 31, 1, 4, {4.0f, 16.0f}, {{0, 0.0f}},
         {{0, 0.0f}, {1, 1.0f}, {2, 4.0f}, {3, 9.0f}, {4, 16.0f}}},
        {"32 parabola tied below", 32, 0, 3, {0.0f, 4.0f}, {{4, 16.0f}},
         {{0, 0.0f}, {1, 1.0f}, {2, 4.0f}, {3, 9.0f}, {4, 16.0f}}},
        {"33 parabola tied both", 33, 1, 3, {4.0f}, {{0, 0.0f}, {4, 16.0f}},
         {{0, 0.0f}, {1, 1.0f}, {2, 4.0f}, {3, 9.0f}, {4, 16.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTestPileModel(kSegments);
        for (auto [s, value] : c.before)
            g_PileSoilModel.segments[s][kSegJ] = value;
        CParamVector v;
        // An offset other than 0 shows that the parameters are read from it.
        for (std::size_t k = 0; k < c.params.size(); ++k)
            v[7 + static_cast<int>(k)] = c.params[k];
        OptJs group;
        EXPECT_EQ(group.GetParamCount(c.kind), static_cast<int>(c.params.size()));
        group.Apply(Descriptor('J', c.kind, c.first, c.last, 7), v);

        std::vector<float> expected = FieldOfAll(kSegJ);
        for (int s = 0; s < kSegments; ++s)
            expected[static_cast<std::size_t>(s)] = 1000.0f + static_cast<float>(s);
        for (auto [s, value] : c.before)
            expected[static_cast<std::size_t>(s)] = value;
        for (auto [s, value] : c.expected)
            expected[static_cast<std::size_t>(s)] = value;
        const std::vector<float> actual = FieldOfAll(kSegJ);
        for (int s = 0; s < kSegments; ++s)
            EXPECT_NEAR(actual[static_cast<std::size_t>(s)], expected[static_cast<std::size_t>(s)], 1e-5f)
                << "segment " << s;
    }
}

// Each group owns one field; R and Q carry into their derived fields through
// the stored ratios, Z and J into nothing.
TEST_F(OptGroupsTest, EachGroupWritesItsOwnField)
{
    struct Case {
        char letter;
        int field;
        std::vector<int> alsoChanged;
    };
    const Case cases[] = {{'Z', kSegZ, {}},
                          {'R', kSegR, {kSegRu, kSegRn}},
                          {'Q', kSegQ, {kSegQu}},
                          {'J', kSegJ, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        MakeTestPileModel(kSegments);
        g_PileSoilModel.shaftRuRatio = 0.5f;
        g_PileSoilModel.shaftQuRatio = 0.25f;
        g_PileSoilModel.shaftRnRatio = 0.75f;
        COptSet set;
        set.Apply(Descriptor(c.letter, 10, 2, 3), Params({8.0f}));
        for (int s = 0; s < kSegments; ++s) {
            for (int f = 0; f < kSegFieldCount; ++f) {
                const float value = g_PileSoilModel.segments[s][f];
                const bool derived =
                    std::find(c.alsoChanged.begin(), c.alsoChanged.end(), f) != c.alsoChanged.end();
                if (f == c.field && (s == 2 || s == 3)) {
                    EXPECT_EQ(value, 8.0f);
                } else if (!derived) {
                    EXPECT_EQ(value, 1000.0f + static_cast<float>(s)) << "segment " << s << " field " << f;
                }
            }
            const SegmentRecord& seg = g_PileSoilModel.segments[s];
            if (c.letter == 'R') {
                EXPECT_FLOAT_EQ(seg[kSegRu], seg[kSegR] * 0.5f);
                EXPECT_FLOAT_EQ(seg[kSegRn], seg[kSegR] * 0.75f);
            }
            if (c.letter == 'Q') {
                EXPECT_FLOAT_EQ(seg[kSegQu], seg[kSegQ] * 0.25f);
            }
        }
    }
    // Letters without a group reach nothing.
    MakeTestPileModel(kSegments);
    COptSet set;
    EXPECT_EQ(set.GetParamCount('X', 10), 0);
    set.Apply(Descriptor('X', 10, 0, 11), Params({8.0f}));
    EXPECT_EQ(g_PileSoilModel.segments[0][kSegZ], 1000.0f);
}

// Start values sit at the segments where the shape places its parameters;
// upper values scale them by the group's factor for that kind.
TEST_F(OptGroupsTest, SegmentShapeStartAndUpperValues)
{
    // Range 2..9: mid = 5. Reference value of segment s is 100 + s in every
    // field, the upper bound 500 + s.
    struct Case {
        char letter;
        int kind;
        std::vector<float> start;
        std::vector<float> upper;
    };
    const std::vector<Case> cases = {
        {'R', 10, {102.0f}, {102.0f * 1.47f}},
        {'R', 33, {105.0f}, {105.0f * 1.47f}},
        {'Q', 20, {102.0f, 109.0f}, {102.0f * 1.27f, 109.0f * 1.27f}},
        {'Q', 30, {102.0f, 105.0f, 109.0f}, {102.0f * 1.27f, 105.0f * 1.27f, 109.0f * 1.27f}},
        {'Q', 31, {105.0f, 109.0f}, {105.0f * 1.47f, 109.0f * 1.47f}},
        {'J', 20, {102.0f, 109.0f}, {102.0f * 1.27f, 109.0f * 1.27f}},
        {'J', 21, {109.0f}, {109.0f * 1.37f}},
        {'J', 22, {102.0f}, {102.0f * 1.37f}},
        {'J', 30, {102.0f, 105.0f, 109.0f}, {102.0f * 1.23f, 105.0f * 1.23f, 109.0f * 1.23f}},
        {'J', 32, {102.0f, 105.0f}, {102.0f * 1.47f, 105.0f * 1.47f}},
        {'Z', 30, {102.0f, 105.0f, 109.0f}, {502.0f, 505.0f, 509.0f}},
        {'Z', 11, {}, {}},
    };
    COptSet set;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " kind " + std::to_string(c.kind));
        const COptDescriptor d = Descriptor(c.letter, c.kind, 2, 9, 4);
        EXPECT_EQ(set.GetParamCount(c.letter, c.kind), static_cast<int>(c.start.size()));
        CParamVector start;
        CParamVector upper;
        set.GetStartValues(d, start);
        set.GetMaxValues(d, upper);
        for (int k = 0; k < CParamVector::kSize; ++k) {
            const bool inside = k >= 4 && k < 4 + static_cast<int>(c.start.size());
            EXPECT_FLOAT_EQ(start[k], inside ? c.start[static_cast<std::size_t>(k - 4)] : 0.0f) << k;
            EXPECT_FLOAT_EQ(upper[k], inside ? c.upper[static_cast<std::size_t>(k - 4)] : 0.0f) << k;
        }
    }
}

// Kind 110 over the default 40 segments: knots 0, 9, 19, 29, 39, and the
// two parabolas meet at segment 19 with the same value. A quadratic through
// the five knots comes out at every segment.
TEST_F(OptGroupsTest, FivePointProfileOverFortySegments)
{
    MakeTestPileModel(40);
    OptRu ru;
    const COptDescriptor d = Descriptor('R', 110, 0, 39, 0);
    EXPECT_EQ(ru.GetParamCount(110), 5);
    ru.Apply(d, Params({0.0f, 81.0f, 361.0f, 841.0f, 1521.0f}));
    for (int s = 0; s < 40; ++s)
        EXPECT_NEAR(g_PileSoilModel.segments[s][kSegR], static_cast<float>(s * s), 1e-3f) << s;
    EXPECT_EQ(g_PileSoilModel.segments[19][kSegR], 361.0f);
    EXPECT_FLOAT_EQ(g_PileSoilModel.segments[29][kSegRu], 841.0f * 0.8f);

    CParamVector start;
    CParamVector upper;
    ru.GetStartValues(d, start);
    ru.GetMaxValues(d, upper);
    EXPECT_EQ(start, Params({100.0f, 109.0f, 119.0f, 129.0f, 139.0f}));
    EXPECT_EQ(upper, Params({500.0f, 509.0f, 519.0f, 529.0f, 539.0f}));
}

// Too short a range for two parabolas: one value per segment; the fifth
// parameter has nowhere to go, and its start and upper values are 200.
TEST_F(OptGroupsTest, FivePointProfileOnShortRange)
{
    OptRu ru;
    const COptDescriptor d = Descriptor('R', 110, 0, 3, 0);
    ru.Apply(d, Params({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(FieldOfAll(kSegR)[0], 1.0f);
    EXPECT_EQ(FieldOfAll(kSegR)[3], 4.0f);
    EXPECT_EQ(FieldOfAll(kSegR)[4], 1004.0f);

    CParamVector start;
    CParamVector upper;
    ru.GetStartValues(d, start);
    ru.GetMaxValues(d, upper);
    EXPECT_EQ(start, Params({100.0f, 101.0f, 102.0f, 103.0f, 200.0f}));
    EXPECT_EQ(upper, Params({500.0f, 501.0f, 502.0f, 503.0f, 200.0f}));
}

// The tied profiles take their outer values from the segments beyond the
// range; their start knots are those of the range itself.
TEST_F(OptGroupsTest, TiedFivePointProfiles)
{
    MakeTestPileModel(16);
    OptRu ru;
    // 113 on 1..11: a profile from 0 to 12 with knots 0, 3, 6, 9, 12.
    g_PileSoilModel.segments[0][kSegR] = 0.0f;
    g_PileSoilModel.segments[12][kSegR] = 144.0f;
    ru.Apply(Descriptor('R', 113, 1, 11), Params({9.0f, 36.0f, 81.0f}));
    for (int s = 0; s <= 12; ++s)
        EXPECT_NEAR(g_PileSoilModel.segments[s][kSegR], static_cast<float>(s * s), 1e-3f) << s;
    EXPECT_EQ(g_PileSoilModel.segments[13][kSegR], 1013.0f);

    // Start knots over 1..11: q1 = 3, mid = 6, q3 = 8.
    CParamVector start;
    CParamVector upper;
    ru.GetStartValues(Descriptor('R', 113, 1, 11), start);
    ru.GetMaxValues(Descriptor('R', 113, 1, 11), upper);
    EXPECT_EQ(start, Params({103.0f, 106.0f, 108.0f}));
    EXPECT_EQ(upper, Params({103.0f * 1.47f, 106.0f * 1.47f, 108.0f * 1.47f}));

    // 112 on 2..9: start at 2, q1 = 3, mid = 5, q3 = 7; the first upper value
    // has its own factor.
    start = upper = CParamVector{};
    ru.GetStartValues(Descriptor('R', 112, 2, 9), start);
    ru.GetMaxValues(Descriptor('R', 112, 2, 9), upper);
    EXPECT_EQ(start, Params({102.0f, 103.0f, 105.0f, 107.0f}));
    EXPECT_EQ(upper, Params({102.0f * 1.37f, 103.0f * 1.47f, 105.0f * 1.47f, 107.0f * 1.47f}));

    // 111 on 1..3 is short: segment 0 keeps its own value, 1..3 take p0..p2.
    MakeTestPileModel(16);
    ru.Apply(Descriptor('R', 111, 1, 3), Params({5.0f, 6.0f, 7.0f, 8.0f}));
    EXPECT_EQ(FieldOfAll(kSegR)[0], 1000.0f);
    EXPECT_EQ(FieldOfAll(kSegR)[1], 5.0f);
    EXPECT_EQ(FieldOfAll(kSegR)[3], 7.0f);
    EXPECT_EQ(FieldOfAll(kSegR)[4], 1004.0f);
}

// The toe group: the search starts from at least 500 kN, and the upper R
// reaches well beyond a small reference.
TEST_F(OptGroupsTest, ToeStartUpperAndApply)
{
    OptBtm btm;
    EXPECT_EQ(btm.GetParamCount(1), 3);
    EXPECT_EQ(btm.GetParamCount(2), 10);
    EXPECT_EQ(btm.GetParamCount(3), 0);

    struct Case {
        float refR;
        float startR;
        float upperR;
    };
    const Case cases[] = {{450.0f, 500.0f, 749.5f}, {500.0f, 500.0f, 749.5f},
                          {550.0f, 550.0f, 749.5f}, {600.0f, 600.0f, 1798.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refR);
        g_RefToe[kToeR] = c.refR;
        g_RefToe[kToeQ] = 2.5f;
        g_RefToe[kToeJ] = 0.7f;
        CParamVector start;
        CParamVector upper;
        btm.GetStartValues(Descriptor('B', 1, 0, 11, 2), start);
        btm.GetMaxValues(Descriptor('B', 1, 0, 11, 2), upper);
        EXPECT_EQ(start, Params({c.startR, 2.5f, 0.7f}, 2));
        EXPECT_FLOAT_EQ(upper[2], c.upperR);
        EXPECT_FLOAT_EQ(upper[3], 3.175f);
        EXPECT_FLOAT_EQ(upper[4], 0.959f);
    }

    btm.Apply(Descriptor('B', 1, 0, 11, 2), Params({700.0f, 3.0f, 0.9f}, 2));
    EXPECT_EQ(g_PileSoilModel.toe[kToeR], 700.0f);
    EXPECT_EQ(g_PileSoilModel.toe[kToeQ], 3.0f);
    EXPECT_EQ(g_PileSoilModel.toe[kToeJ], 0.9f);

    // Kind 2 writes nothing, but asking for its values carries the toe's R
    // and Q into Rn and Qu.
    const ToeRecord before = g_PileSoilModel.toe;
    btm.Apply(Descriptor('B', 2, 0, 11, 0), Params({1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(g_PileSoilModel.toe.values, before.values);
    CParamVector untouched;
    btm.GetStartValues(Descriptor('B', 2, 0, 11, 0), untouched);
    EXPECT_EQ(untouched, CParamVector{});
    EXPECT_FLOAT_EQ(g_PileSoilModel.toe[kToeQu], 3.0f * 0.8f);
    EXPECT_FLOAT_EQ(g_PileSoilModel.toe[kToeRn], 700.0f * 0.8f);
}

// The ratio group: p0 to Ru/Rl and p1 to Qu/Ql for kind 3, never swapped.
TEST_F(OptGroupsTest, OtherGroupSetsShaftRatios)
{
    OptOther other;
    EXPECT_EQ(other.GetParamCount(1), 1);
    EXPECT_EQ(other.GetParamCount(2), 1);
    EXPECT_EQ(other.GetParamCount(3), 2);
    EXPECT_EQ(other.GetParamCount(4), 0);

    other.Apply(Descriptor('O', 3, 0, 11, 5), Params({0.3f, 0.6f}, 5));
    EXPECT_EQ(g_PileSoilModel.shaftRuRatio, 0.3f);
    EXPECT_EQ(g_PileSoilModel.shaftQuRatio, 0.6f);
    EXPECT_FLOAT_EQ(g_PileSoilModel.segments[4][kSegRu], 1004.0f * 0.3f);
    EXPECT_FLOAT_EQ(g_PileSoilModel.segments[4][kSegQu], 1004.0f * 0.6f);

    other.Apply(Descriptor('O', 2, 0, 11, 0), Params({0.9f}));
    EXPECT_EQ(g_PileSoilModel.shaftRuRatio, 0.3f);
    EXPECT_EQ(g_PileSoilModel.shaftQuRatio, 0.9f);

    CParamVector start;
    CParamVector upper;
    other.GetStartValues(Descriptor('O', 3, 0, 11, 1), start);
    other.GetMaxValues(Descriptor('O', 3, 0, 11, 1), upper);
    EXPECT_EQ(start, Params({0.7f, 0.7f}, 1));
    EXPECT_EQ(upper, Params({1.0f, 1.0f}, 1));
}

// Kind 100 scales the prepared distribution; its start and upper values are
// fixed.
TEST_F(OptGroupsTest, DistributionKindScalesThePreparedDistribution)
{
    // Three segments of 1 m at cL = 2 m/ms: two samples of 0.5 ms each,
    // counted from the velocity peak at sample 1. F - v Z0 over the windows:
    // 1 + 1, 4 + 4 and 6 + 6, so the running sums are 2, 10, 22 and the
    // window means 2 (first segment: its sum), 4 and 6; smoothing brings the
    // last in line with its neighbour.
    MakeTestPileModel(3);
    CPileSoilModel& m = g_PileSoilModel;
    m.segments[0][kSegZ] = 1.0f;
    const float force[] = {0.0f, 6.0f, 1.0f, 4.0f, 4.0f, 6.0f, 6.0f, 0.0f};
    const float velocity[] = {0.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    m.measuredForce = force;
    m.measuredVelocity = velocity;
    m.sampleCount = 8;
    m.dt = 0.5f;
    m.segmentLength = 1.0f;
    m.cL = 2.0f;

    OptRu ru;
    ru.Prepare();
    EXPECT_EQ(ru.GetDistribution(), (std::vector<float>{2.0f, 4.0f, 4.0f}));

    ru.Apply(Descriptor('R', 100, 1, 2, 3), Params({0.5f}, 3));
    EXPECT_EQ(FieldOfAll(kSegR), (std::vector<float>{1000.0f, 2.0f, 2.0f}));

    CParamVector start;
    CParamVector upper;
    ru.GetStartValues(Descriptor('R', 100, 1, 2, 3), start);
    ru.GetMaxValues(Descriptor('R', 100, 1, 2, 3), upper);
    EXPECT_EQ(start[3], 0.07f);
    EXPECT_EQ(upper[3], 0.16f);
}

// Windows that run off the end of the record stop at its last sample, and a
// segment shorter than one sample has no mean of its own: 0, never NaN.
TEST_F(OptGroupsTest, DistributionStaysInsideTheRecord)
{
    MakeTestPileModel(8);
    CPileSoilModel& m = g_PileSoilModel;
    m.segments[0][kSegZ] = 1.0f;
    // A segment is half a sample: T = 2 x 0.25 / 2 = 0.25 ms against 0.5 ms.
    std::vector<float> force(5, 3.0f);
    std::vector<float> velocity = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    m.measuredForce = force.data();
    m.measuredVelocity = velocity.data();
    m.sampleCount = static_cast<int>(force.size());
    m.dt = 0.5f;
    m.segmentLength = 0.25f;
    m.cL = 2.0f;

    OptRu ru;
    ru.Prepare();
    ASSERT_EQ(ru.GetDistribution().size(), 8u);
    for (float d : ru.GetDistribution())
        EXPECT_TRUE(std::isfinite(d));

    // Without measured curves the distribution is all zeros.
    m.measuredVelocity = nullptr;
    ru.Prepare();
    EXPECT_EQ(ru.GetDistribution(), std::vector<float>(8, 0.0f));
}

TEST(OptRuSmoothTest, DipsSpikesNegativesAndEnds)
{
    struct Case {
        const char* name;
        std::vector<float> in;
        std::vector<float> out;
    };
    const std::vector<Case> cases = {
        // The dip at 1 is filled from the right; then the first value is
        // pulled down to 2.5 / 1.5.
        {"dip", {4.0f, 1.0f, 4.0f, 4.0f, 4.0f}, {2.5f / 1.5f, 2.5f, 2.5f, 4.0f, 4.0f}},
        {"spike", {1.0f, 5.0f, 1.0f, 1.0f}, {1.0f, 3.0f, 3.0f, 3.0f}},
        {"negative", {1.0f, -2.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
        // The last value follows its neighbour unless it is exactly three
        // times as large.
        {"last tripled", {1.0f, 1.0f, 3.0f}, {1.0f, 1.0f, 3.0f}},
        {"single", {7.0f}, {7.0f}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> d = c.in;
        OptRu::SmoothDistribution(d);
        ASSERT_EQ(d.size(), c.out.size());
        for (std::size_t i = 0; i < d.size(); ++i)
            EXPECT_FLOAT_EQ(d[i], c.out[i]) << i;
    }
}

// The schedule keeps shapes off ranges they cannot be laid over.
TEST(OptBaseTest, SegmentRangeFits)
{
    struct Case {
        int kind, first, last;
        bool fits;
    };
    const Case cases[] = {
        {10, 0, 0, true},    {10, 0, 11, true},  {10, 0, 12, false}, {10, -1, 3, false},
        {10, 5, 4, false},   {11, 0, 5, false},  {11, 1, 5, true},   {12, 3, 11, false},
        {12, 3, 10, true},   {20, 4, 4, false},  {20, 4, 5, true},   {21, 4, 4, true},
        {23, 1, 10, true},   {30, 0, 1, false},  {30, 0, 2, true},   {31, 1, 1, false},
        {31, 1, 2, true},    {33, 1, 1, true},   {110, 0, 0, true},  {111, 0, 11, false},
        {112, 0, 11, false}, {113, 1, 10, true}, {100, 0, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " on " << c.first << ".." << c.last);
        EXPECT_EQ(OptBase::SegmentRangeFits(c.kind, c.first, c.last, 12), c.fits);
    }
}
