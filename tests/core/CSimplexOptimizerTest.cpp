// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CSimplexOptimizer.h"

#include "CPileSoilModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

CParamVector Vec(std::initializer_list<float> values)
{
    CParamVector v;
    int i = 0;
    for (float x : values)
        v[i++] = x;
    return v;
}

void ExpectVec(const CParamVector& actual, std::initializer_list<float> expected)
{
    int i = 0;
    for (float x : expected) {
        EXPECT_NEAR(actual[i], x, 1e-5f) << "entry " << i;
        ++i;
    }
}

CSimplexOptimizer Started(int d, CParamVector start, CParamVector upper)
{
    g_PileSoilModel.SetParamCount(d);
    CSimplexOptimizer simplex;
    simplex.Begin(start, upper);
    return simplex;
}

} // namespace

// One parameter: the two vertices come first, then a reflection of the worse
// one through the better.
TEST(CSimplexOptimizerTest, OneDimensionSequence)
{
    CSimplexOptimizer simplex = Started(1, Vec({2.0f}), Vec({3.0f}));
    EXPECT_EQ(simplex.GetRowCount(), 2);
    ExpectVec(simplex.NextPoint(99.0f), {3.0f});
    EXPECT_EQ(simplex.GetState(), 'I');
    ExpectVec(simplex.NextPoint(5.0f), {2.0f});
    EXPECT_EQ(simplex.GetState(), 'O');
    // 2 + 1.3 x (2 - 3)
    ExpectVec(simplex.NextPoint(1.0f), {0.7f});
    EXPECT_EQ(simplex.GetState(), 'R');
    EXPECT_EQ(simplex.GetWorst(), 0);
    EXPECT_EQ(simplex.GetBest(), 1);
    EXPECT_EQ(simplex.GetSecondWorst(), 1);
}

TEST(CSimplexOptimizerTest, VertexBesideANearlyEqualUpperValue)
{
    CSimplexOptimizer simplex = Started(2, Vec({1.0f, 1.0f, 7.0f}), Vec({1.0005f, 3.0f, 9.0f}));
    ExpectVec(simplex.GetRow(0), {1.0005f - 0.05f, 1.0f, 7.0f});
    ExpectVec(simplex.GetRow(1), {1.0f, 3.0f, 7.0f});
    ExpectVec(simplex.GetRow(2), {1.0f, 1.0f, 7.0f});
}

// Two parameters from (0, 0) with vertices (1, 0), (0, 1), (0, 0) valued 3,
// 2, 1: worst row 0, centroid (0, 0.5), reflection (-1.3, 1.15),
// contraction (-0.55, 0.775), expansion (-2.99, 1.995).
class SimplexTwoDimensions : public ::testing::Test {
protected:
    void SetUp() override
    {
        simplex = Started(2, Vec({0.0f, 0.0f}), Vec({1.0f, 1.0f}));
        ExpectVec(simplex.NextPoint(0.0f), {1.0f, 0.0f});
        ExpectVec(simplex.NextPoint(3.0f), {0.0f, 1.0f});
        ExpectVec(simplex.NextPoint(2.0f), {0.0f, 0.0f});
        ExpectVec(simplex.NextPoint(1.0f), {-1.3f, 1.15f});
    }

    CSimplexOptimizer simplex;
};

TEST_F(SimplexTwoDimensions, FailedContractionShrinksTowardTheBest)
{
    ExpectVec(simplex.NextPoint(5.0f), {-0.55f, 0.775f});
    EXPECT_EQ(simplex.GetState(), 'S');
    // The shrunk vertices come back in row order, starting with row 0.
    ExpectVec(simplex.NextPoint(5.0f), {0.5f, 0.0f});
    EXPECT_EQ(simplex.GetState(), 'I');
    ExpectVec(simplex.NextPoint(4.0f), {0.0f, 0.5f});
    ExpectVec(simplex.NextPoint(3.0f), {0.0f, 0.0f});
    EXPECT_EQ(simplex.GetState(), 'O');
}

TEST_F(SimplexTwoDimensions, AcceptedContractionReplacesTheWorst)
{
    ExpectVec(simplex.NextPoint(5.0f), {-0.55f, 0.775f});
    simplex.NextPoint(1.5f); // beats the second-worst 2
    EXPECT_EQ(simplex.GetState(), 'R');
    ExpectVec(simplex.GetRow(0), {-0.55f, 0.775f});
    EXPECT_EQ(simplex.GetValue(0), 1.5f);
    EXPECT_EQ(simplex.GetWorst(), 1);
}

TEST_F(SimplexTwoDimensions, ExpansionKeepsTheBetterOfTheTwo)
{
    // Reflection 0.5 beats the second-worst 2: expand.
    ExpectVec(simplex.NextPoint(0.5f), {-2.99f, 1.995f});
    EXPECT_EQ(simplex.GetState(), 'E');
    simplex.NextPoint(0.1f);
    ExpectVec(simplex.GetRow(0), {-2.99f, 1.995f});
    EXPECT_EQ(simplex.GetValue(0), 0.1f);
    EXPECT_EQ(simplex.GetState(), 'R');
}

TEST_F(SimplexTwoDimensions, FailedExpansionKeepsTheReflection)
{
    simplex.NextPoint(0.5f);
    simplex.NextPoint(0.7f);
    ExpectVec(simplex.GetRow(0), {-1.3f, 1.15f});
    EXPECT_EQ(simplex.GetValue(0), 0.5f);
}

TEST(CSimplexOptimizerTest, RankingTakesTheLastAmongEquals)
{
    CSimplexOptimizer simplex = Started(3, Vec({0.0f, 0.0f, 0.0f}), Vec({1.0f, 1.0f, 1.0f}));
    for (int i = 0; i < 5; ++i)
        simplex.NextPoint(2.0f);
    EXPECT_EQ(simplex.GetWorst(), 3);
    EXPECT_EQ(simplex.GetBest(), 3);
    EXPECT_EQ(simplex.GetSecondWorst(), 2);

    // Worst row 0: the second-worst is the largest of the others.
    simplex.Begin(Vec({0.0f, 0.0f, 0.0f}), Vec({1.0f, 1.0f, 1.0f}));
    for (float value : {0.0f, 9.0f, 3.0f, 5.0f, 1.0f})
        simplex.NextPoint(value);
    EXPECT_EQ(simplex.GetWorst(), 0);
    EXPECT_EQ(simplex.GetSecondWorst(), 2);
    EXPECT_EQ(simplex.GetBest(), 3);
}

TEST(CSimplexOptimizerTest, NothingToOptimise)
{
    CSimplexOptimizer simplex = Started(0, Vec({4.0f, 5.0f}), Vec({6.0f, 7.0f}));
    EXPECT_EQ(simplex.GetRowCount(), 1);
    ExpectVec(simplex.NextPoint(1.0f), {4.0f, 5.0f});
    ExpectVec(simplex.NextPoint(1.0f), {4.0f, 5.0f});
    EXPECT_EQ(simplex.GetState(), 'B');

    simplex = Started(2, Vec({0.0f, 0.0f}), Vec({1.0f, 1.0f}));
    simplex.NextPoint(0.0f);
    simplex.End();
    EXPECT_EQ(simplex.GetState(), 'B');
    EXPECT_EQ(simplex.GetDimension(), 0);
    EXPECT_EQ(simplex.GetRowCount(), 1);
}

namespace {

// Drives the state machine as the fit does, feeding back the objective of
// every returned vector; returns the best point seen.
struct Minimum {
    CParamVector point;
    float value;
};

Minimum Minimise(int d, CParamVector start, CParamVector upper, int calls,
                 const std::function<float(const CParamVector&)>& objective)
{
    CSimplexOptimizer simplex = Started(d, start, upper);
    Minimum best{start, objective(start)};
    float value = 0.0f;
    for (int k = 0; k < calls; ++k) {
        const CParamVector p = simplex.NextPoint(value);
        value = objective(p);
        if (value < best.value)
            best = {p, value};
    }
    return best;
}

} // namespace

// About 100 calls bring the best value below 1e-6.
TEST(CSimplexOptimizerTest, MinimisesAQuadraticInTwoDimensions)
{
    const auto f = [](const CParamVector& p) {
        return (p[0] - 1.0f) * (p[0] - 1.0f) + 10.0f * (p[1] + 2.0f) * (p[1] + 2.0f);
    };
    const Minimum m = Minimise(2, Vec({0.0f, 0.0f}), Vec({0.5f, 0.5f}), 150, f);
    EXPECT_LT(m.value, 1e-6f);
    EXPECT_NEAR(m.point[0], 1.0f, 1e-3f);
    EXPECT_NEAR(m.point[1], -2.0f, 1e-3f);
}

// Ten parameters, as in a default fit, with the minimum inside the span of
// the start and upper values. The contraction only ever looks on the
// reflection side and a failed one shrinks the whole simplex, so ten
// dimensions take many calls: about 24,000 to get below 1e-6.
TEST(CSimplexOptimizerTest, MinimisesAQuadraticInTenDimensions)
{
    // Sum of (i + 1)(x_i - c_i)^2 with c_i = 0.5 + 0.05 i.
    const auto target = [](int i) { return 0.5f + 0.05f * static_cast<float>(i); };
    const auto f = [&](const CParamVector& p) {
        float sum = 0.0f;
        for (int i = 0; i < 10; ++i) {
            const float e = p[i] - target(i);
            sum += static_cast<float>(i + 1) * e * e;
        }
        return sum;
    };
    CParamVector upper;
    for (int i = 0; i < 10; ++i)
        upper[i] = 1.0f;
    const Minimum m = Minimise(10, CParamVector{}, upper, 30000, f);
    EXPECT_LT(m.value, 1e-6f);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(m.point[i], target(i), 1e-3f) << i;
    // Entries past the dimension are never moved.
    for (int i = 10; i < CParamVector::kSize; ++i)
        EXPECT_EQ(m.point[i], 0.0f);
}
