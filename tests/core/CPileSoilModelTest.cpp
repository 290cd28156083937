// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileSoilModel.h"

#include "CForwardSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A 20 m pile of 0.1 m2 at c = cL = 4 m/ms and density 2500: Z = 1000,
// modulus c^2 x density = 40000, perimeter 1.2, 1024 samples at 0.05 ms.
struct PileInput {
    float L = 20.0f;
    float nominal = 0.5f;
    float c = 4.0f;
    float cL = 4.0f;
    float area = 0.1f;
    float perimeter = 1.2f;
    float density = 2500.0f;
    float dt = 0.05f;
    int count = 1024;
};

class CPileSoilModelTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_PileSoilModel.Free();
        g_RefSegments = nullptr;
        g_RefToe = ToeRecord{};
    }

    bool Build(const PileInput& in)
    {
        force.assign(static_cast<std::size_t>(std::max(in.count, 1)), 0.0f);
        velocity.assign(force.size(), 0.0f);
        if (bumpHeight != 0.0f)
            force[900] = bumpHeight;
        return model.Setup(in.L, in.nominal, in.c, in.cL, in.area, in.perimeter, in.density, in.dt,
                           in.count, force.data(), velocity.data());
    }

    CPileSoilModel& model = g_PileSoilModel;
    std::vector<float> force;
    std::vector<float> velocity;
    float bumpHeight = 0.0f;
};

// Fields of one record, so that a failing row names its table and field.
void ExpectRecord(const char* table, const SegmentRecord& got, const std::array<float, 10>& want)
{
    for (int f = 0; f < kSegFieldCount; ++f) {
        SCOPED_TRACE(testing::Message() << table << " field " << f);
        EXPECT_NEAR(got[f], want[static_cast<std::size_t>(f)], 1e-4f * std::max(1.0f, std::fabs(want[static_cast<std::size_t>(f)])));
    }
}

TEST_F(CPileSoilModelTest, TwentyMetrePileSegmentsStartFromDepthDefaults)
{
    ASSERT_TRUE(Build(PileInput{}));
    ASSERT_EQ(model.segmentCount, 40);
    EXPECT_FLOAT_EQ(model.segmentLength, 0.5f);

    // Worked by hand: k = whole 2 m steps of the segment's top depth;
    // initial R = min(5 + 15k, 95), lowest R = min(5k, 45), highest
    // min(15k + 20, 145); after set-up the working Ru = Rn = 0.8 R, Qu = 2.0.
    // Segment 0 (k = 0).
    ExpectRecord("initial 0", model.initial[0],
                 {1000, 1.0f, 5, 2.5f, 2.5f, 1.25f, 10.0f / 3.0f, 0.1f, 40000, 1.2f});
    ExpectRecord("working 0", model.segments[0],
                 {1000, 1.0f, 0, 2.5f, 0, 2.0f, 0, 0.1f, 40000, 1.2f});
    ExpectRecord("lower 0", model.lower[0],
                 {1.0f, 0.3f, 0, 1.5f, 0, 0.1f, 10.0f / 3.0f, 0.1f, 0.1f, 1.2f});
    ExpectRecord("upper 0", model.upper[0],
                 {5000, 1.5f, 20, 5.0f, 500, 3.5f, 0, 0.5f, 200000, 0});
    // Segment 24, top at 12 m (k = 6).
    ExpectRecord("initial 24", model.initial[24],
                 {1000, 1.0f, 95, 2.5f, 47.5f, 1.25f, 190.0f / 3.0f, 0.1f, 40000, 1.2f});
    ExpectRecord("working 24", model.segments[24],
                 {1000, 1.0f, 30, 2.5f, 24, 2.0f, 24, 0.1f, 40000, 1.2f});
    EXPECT_FLOAT_EQ(model.upper[24][kSegR], 110.0f);
    EXPECT_FLOAT_EQ(model.lower[24][kSegR], 30.0f);
    // Segment 36, top at 18 m (k = 9): every cap reached.
    EXPECT_FLOAT_EQ(model.initial[36][kSegR], 95.0f);
    EXPECT_FLOAT_EQ(model.segments[36][kSegR], 45.0f);
    EXPECT_FLOAT_EQ(model.upper[36][kSegR], 145.0f);
    EXPECT_FLOAT_EQ(model.lower[36][kSegR], 45.0f);
}

TEST_F(CPileSoilModelTest, SegmentCountAndTimeStepFollowLengthAndWaveSpeed)
{
    struct Row {
        const char* name;
        float L, nominal, cL;
        int segments;
        float segmentLength, step;
        int steps; // trunc(1024 x 0.05 / step)
    };
    const Row rows[] = {
        {"20 m in 0.5 m segments", 20.0f, 0.5f, 4.0f, 40, 0.5f, 0.25f, 204},
        {"10 m in 0.5 m segments", 10.0f, 0.5f, 4.0f, 20, 0.5f, 0.25f, 204},
        {"30 m in 0.75 m segments", 30.0f, 0.75f, 4.0f, 40, 0.75f, 0.375f, 136},
        {"4.2 m: 8 segments of 0.525 m", 4.2f, 0.5f, 3.5f, 8, 0.525f, 0.3f, 170},
        {"two segments is the shortest pile", 1.0f, 0.5f, 4.0f, 2, 0.5f, 0.25f, 204},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PileInput in;
        in.L = row.L;
        in.nominal = row.nominal;
        in.cL = row.cL;
        ASSERT_TRUE(Build(in));
        EXPECT_EQ(model.segmentCount, row.segments);
        EXPECT_FLOAT_EQ(model.segmentLength, row.segmentLength);
        EXPECT_FLOAT_EQ(model.step, row.step);
        EXPECT_EQ(model.stepCount, row.steps);
    }
}

TEST_F(CPileSoilModelTest, MeasuredCurvesAreResampledToTheModelStep)
{
    // Ramps survive linear resampling exactly: F = i and v = -2i at dt
    // 0.05 ms read 5k and -10k at the model step of 0.25 ms. Different slopes
    // catch the two curves being swapped.
    PileInput in;
    force.resize(1024);
    velocity.resize(1024);
    for (int i = 0; i < 1024; ++i) {
        force[static_cast<std::size_t>(i)] = static_cast<float>(i);
        velocity[static_cast<std::size_t>(i)] = -2.0f * static_cast<float>(i);
    }
    ASSERT_TRUE(model.Setup(in.L, in.nominal, in.c, in.cL, in.area, in.perimeter, in.density, in.dt,
                            in.count, force.data(), velocity.data()));
    ASSERT_EQ(model.stepCount, 204);
    for (int k : {0, 1, 7, 100, 203}) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(model.forceAtStep[k], 5.0f * static_cast<float>(k), 1e-3f);
        EXPECT_NEAR(model.velocityAtStep[k], -10.0f * static_cast<float>(k), 2e-3f);
        EXPECT_EQ(model.computedForce[k], 0.0f);
        EXPECT_EQ(model.computedVelocity[k], 0.0f);
    }
    EXPECT_EQ(model.measuredForce, force.data());
    EXPECT_EQ(model.measuredVelocity, velocity.data());
}

TEST_F(CPileSoilModelTest, ToeStartsFromItsDefaultsAndBounds)
{
    ASSERT_TRUE(Build(PileInput{}));
    // Flat curves estimate nothing, so R is the lowest estimate, 500. The
    // working toe has Qu = 0.8 Q and Rn = 0.8 R; the initial copy keeps the
    // values before the ratios.
    const float initial[] = {0, 0.7f, 0.5f, 500, 2.5f, 1.0f, 100, 1000, 0.5f, 120};
    const float working[] = {0, 0.7f, 0.5f, 500, 2.5f, 2.0f, 100, 1000, 0.5f, 400};
    const float upper[] = {1.0f, 1.5f, 1.0f, 1000, 3.5f, 1.5f, 0, 0, 0, 0};
    const float lower[] = {0, 0.1f, 0, 500, 1.5f, 0.75f, 0, 0, 0, 0};
    for (int f = 0; f < kToeFieldCount; ++f) {
        SCOPED_TRACE(f);
        EXPECT_FLOAT_EQ(model.toeInitial[f], initial[f]);
        EXPECT_FLOAT_EQ(model.toe[f], working[f]);
        EXPECT_FLOAT_EQ(model.toeUpper[f], upper[f]);
        EXPECT_FLOAT_EQ(model.toeLower[f], lower[f]);
    }
    EXPECT_EQ(model.objective, 0.0f);
}

TEST_F(CPileSoilModelTest, ToeEstimateIsClampedTo500To800)
{
    // With v = 0 the windows are w0 = w1 = 0 and w2 = 2L/c = 200 samples, and
    // F - Zv is the force: a single bump at sample 900 is its largest value
    // and the comparison sample is w2, where the force is 0. The estimate is
    // then 0.43 x the bump.
    struct Row {
        float estimate;
        float toeR;
    };
    for (const Row& row : {Row{450.0f, 500.0f}, Row{650.0f, 650.0f}, Row{900.0f, 800.0f}}) {
        SCOPED_TRACE(row.estimate);
        bumpHeight = row.estimate / 0.43f;
        ASSERT_TRUE(Build(PileInput{}));
        EXPECT_NEAR(model.toeInitial[kToeR], row.toeR, 1e-3f);
        EXPECT_NEAR(model.toe[kToeRn], 0.8f * row.toeR, 1e-3f);
    }
}

TEST_F(CPileSoilModelTest, ToeUpperBoundGrowsWithArea)
{
    struct Row {
        float area;
        float upperR;
    };
    for (const Row& row : {Row{0.1f, 1000.0f}, Row{0.2f, 1600.0f}, Row{0.5f, 4000.0f}}) {
        SCOPED_TRACE(row.area);
        PileInput in;
        in.area = row.area;
        ASSERT_TRUE(Build(in));
        EXPECT_FLOAT_EQ(model.toeUpper[kToeR], row.upperR);
    }
}

TEST_F(CPileSoilModelTest, RatioSettersClampAndRefreshTheDerivedFields)
{
    using Setter = void (*)(CPileSoilModel&, float);
    using Stored = float (*)(const CPileSoilModel&);
    const Setter shaftRu = [](CPileSoilModel& m, float r) { m.SetShaftRuRatio(r); };
    const Setter shaftQu = [](CPileSoilModel& m, float r) { m.SetShaftQuRatio(r); };
    const Setter shaftRn = [](CPileSoilModel& m, float r) { m.SetShaftRnRatio(r); };
    const Setter toeQu = [](CPileSoilModel& m, float r) { m.SetToeQuRatio(r); };
    const Setter toeRn = [](CPileSoilModel& m, float r) { m.SetToeRnRatio(r); };
    const Stored shaftRuStored = [](const CPileSoilModel& m) { return m.shaftRuRatio; };
    const Stored shaftQuStored = [](const CPileSoilModel& m) { return m.shaftQuRatio; };
    const Stored shaftRnStored = [](const CPileSoilModel& m) { return m.shaftRnRatio; };
    const Stored toeQuStored = [](const CPileSoilModel& m) { return m.toeQuRatio; };
    const Stored toeRnStored = [](const CPileSoilModel& m) { return m.toeRnRatio; };
    struct Row {
        const char* name;
        Setter set;
        Stored stored;
        float ratio;
        float expected;
    };
    const Row rows[] = {
        {"shaft Ru 0 stays 0", shaftRu, shaftRuStored, 0.0f, 0.0f},
        {"shaft Ru negative", shaftRu, shaftRuStored, -0.2f, 0.001f},
        {"shaft Ru above 1", shaftRu, shaftRuStored, 1.3f, 1.0f},
        {"shaft Ru inside", shaftRu, shaftRuStored, 0.6f, 0.6f},
        {"shaft Qu negative", shaftQu, shaftQuStored, -0.2f, 0.001f},
        {"shaft Qu above 1", shaftQu, shaftQuStored, 1.3f, 1.0f},
        {"shaft Rn below 0.5", shaftRn, shaftRnStored, 0.2f, 0.5f},
        {"shaft Rn above 1", shaftRn, shaftRnStored, 1.3f, 1.0f},
        {"toe Qu below 0.4", toeQu, toeQuStored, 0.3f, 0.4f},
        {"toe Qu at 0.4", toeQu, toeQuStored, 0.4f, 0.4f},
        {"toe Rn below 0.5", toeRn, toeRnStored, 0.2f, 0.5f},
        {"toe Rn above 1", toeRn, toeRnStored, 1.3f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Build(PileInput{}));
        row.set(model, row.ratio);
        EXPECT_EQ(row.stored(model), row.expected);
    }

    // The derived fields follow the working R and Q: segment 24 has R = 30
    // and Q = 2.5, the toe R = 500 and Q = 2.5.
    ASSERT_TRUE(Build(PileInput{}));
    model.SetShaftRuRatio(0.0f);
    model.SetShaftQuRatio(0.6f);
    model.SetShaftRnRatio(0.2f);
    model.SetToeQuRatio(0.3f);
    model.SetToeRnRatio(0.6f);
    for (int i = 0; i < model.segmentCount; ++i)
        EXPECT_EQ(model.segments[i][kSegRu], 0.0f) << "segment " << i;
    EXPECT_FLOAT_EQ(model.segments[24][kSegQu], 1.5f);
    EXPECT_FLOAT_EQ(model.segments[24][kSegRn], 15.0f);
    EXPECT_FLOAT_EQ(model.toe[kToeQu], 1.0f);
    EXPECT_FLOAT_EQ(model.toe[kToeRn], 300.0f);
    // The initial copies are the optimiser's start values and stay put.
    EXPECT_FLOAT_EQ(model.initial[24][kSegRu], 47.5f);
    EXPECT_FLOAT_EQ(model.toeInitial[kToeQu], 1.0f);
}

TEST_F(CPileSoilModelTest, ReferenceSetPointsAtTheInitialCopies)
{
    bumpHeight = 650.0f / 0.43f;
    ASSERT_TRUE(Build(PileInput{}));
    model.toe[kToeR] = 777.0f;
    model.SelectInitialReference();
    EXPECT_EQ(g_RefSegments, model.initial.get());
    EXPECT_NEAR(g_RefToe[kToeR], 650.0f, 1e-3f);
    EXPECT_FLOAT_EQ(g_RefToe[kToeRn], 120.0f);
}

// A pile shorter than two segments, or inputs that give no usable time step,
// is refused: the model is left empty, so nothing can be simulated and no
// loop over the segment tables can run.
TEST_F(CPileSoilModelTest, SetupRefusesPilesThatCannotBeSimulated)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        float L, nominal, cL, dt;
        int count;
    };
    const Row rows[] = {
        {"shorter than one segment", 0.4f, 0.5f, 4.0f, 0.05f, 1024},
        {"one segment", 0.7f, 0.5f, 4.0f, 0.05f, 1024},
        {"just under two segments", 0.99f, 0.5f, 4.0f, 0.05f, 1024},
        {"zero nominal segment length", 20.0f, 0.0f, 4.0f, 0.05f, 1024},
        {"NaN length", nan, 0.5f, 4.0f, 0.05f, 1024},
        {"zero wave speed", 20.0f, 0.5f, 0.0f, 0.05f, 1024},
        {"negative wave speed", 20.0f, 0.5f, -4.0f, 0.05f, 1024},
        {"zero sample interval", 20.0f, 0.5f, 4.0f, 0.0f, 1024},
        {"no samples", 20.0f, 0.5f, 4.0f, 0.05f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A good model first, so that the refusal must release it.
        ASSERT_TRUE(Build(PileInput{}));
        model.SelectInitialReference();
        PileInput in;
        in.L = row.L;
        in.nominal = row.nominal;
        in.cL = row.cL;
        in.dt = row.dt;
        in.count = row.count;
        EXPECT_FALSE(Build(in));
        EXPECT_EQ(model.segmentCount, 0);
        EXPECT_EQ(model.stepCount, 0);
        EXPECT_EQ(model.segments, nullptr);
        EXPECT_EQ(model.initial, nullptr);
        EXPECT_EQ(model.computedForce, nullptr);
        EXPECT_EQ(g_RefSegments, nullptr);
        EXPECT_FALSE(SimulateForceFromVelocity());
        EXPECT_FALSE(SimulateVelocityFromForce());
        // The setters walk the (empty) tables without touching memory.
        model.SetShaftRuRatio(0.5f);
    }
}

// A length of absurd size with a segment length to match (a damaged file)
// puts segment tops further down than an int counts 2 m steps: the step
// count is held at its bound, so every depth-dependent value sits at its
// cap instead of coming from a wrapped (negative) count.
TEST_F(CPileSoilModelTest, SegmentsBeyondAnyCountedDepthTakeTheDeepestValues)
{
    PileInput in;
    in.L = 1e12f;
    in.nominal = 1e11f;
    ASSERT_TRUE(Build(in));
    ASSERT_EQ(model.segmentCount, 10);
    // Segment 1's top lies 1e11 m down: 5e10 whole 2 m steps.
    for (int i : {1, 9}) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(model.initial[i][kSegR], 95.0f);
        EXPECT_FLOAT_EQ(model.segments[i][kSegR], 45.0f);
        EXPECT_FLOAT_EQ(model.upper[i][kSegR], 145.0f);
    }
    EXPECT_FLOAT_EQ(model.initial[0][kSegR], 5.0f);
}

TEST_F(CPileSoilModelTest, FreeEmptiesTheModel)
{
    ASSERT_TRUE(Build(PileInput{}));
    model.Free();
    EXPECT_EQ(model.segmentCount, 0);
    EXPECT_EQ(model.stepCount, 0);
    EXPECT_EQ(model.forceAtStep, nullptr);
    EXPECT_EQ(model.upper, nullptr);
    EXPECT_EQ(model.measuredForce, nullptr);
    EXPECT_EQ(model.measuredVelocity, nullptr);
    EXPECT_FALSE(SimulateForceFromVelocity());
}

} // namespace
