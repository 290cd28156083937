// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CForwardSimulation.h"

#include "CPileSoilModel.h"
#include "CShaftSoilElement.h"
#include "CToeSoilElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The model step of every fixture below: 0.5 m segments at cL = 4 m/ms give
// 0.25 ms, and the measured curves are sampled at that same interval so that
// resampling hands them over unchanged.
constexpr float kStep = 0.25f;
constexpr float kZ = 1000.0f; // density 2500 x c 4 x area 0.1
constexpr double kZd = 1000.0;
constexpr int kSteps = 200;

// A smooth pulse: amplitude x sin^2 over 5 ms, starting at 1 ms.
std::vector<float> Pulse(float amplitude)
{
    std::vector<float> curve(kSteps, 0.0f);
    for (int k = 0; k < kSteps; ++k) {
        const double t = k * 0.25 - 1.0;
        if (t > 0.0 && t < 5.0) {
            const double s = std::sin(3.141592653589793 * t / 5.0);
            curve[static_cast<std::size_t>(k)] = static_cast<float>(static_cast<double>(amplitude) * s * s);
        }
    }
    return curve;
}

// A plateau with a sharp rise: amplitude from step `first` for `length` steps.
std::vector<float> Plateau(float amplitude, int first, int length)
{
    std::vector<float> curve(kSteps, 0.0f);
    for (int k = first; k < first + length; ++k)
        curve[static_cast<std::size_t>(k)] = amplitude;
    return curve;
}

// d'Alembert for a uniform pile of impedance Z without soil, whose toe sends
// every arriving wave back with the sign `toeSign` after a round trip of T
// steps. With the top velocity v prescribed the top reflects like a fixed end,
// so every return adds 2Z v(t - mT) with the sign toeSign^m.
std::vector<double> TopForce(const std::vector<float>& v, int T, int toeSign)
{
    std::vector<double> F(v.size());
    for (std::size_t k = 0; k < v.size(); ++k) {
        double sum = kZd * static_cast<double>(v[k]);
        double sign = toeSign;
        for (std::size_t back = static_cast<std::size_t>(T); back <= k; back += static_cast<std::size_t>(T)) {
            sum += 2.0 * kZd * sign * static_cast<double>(v[k - back]);
            sign *= toeSign;
        }
        F[k] = sum;
    }
    return F;
}

// With the top force F prescribed the top reflects like a free end: the wave
// up is Wu(t) = sum over m of (-1)^(m+1) toeSign^m F(t - mT), and v = (F - 2Wu)/Z.
std::vector<double> TopVelocity(const std::vector<float>& F, int T, int toeSign)
{
    std::vector<double> v(F.size());
    for (std::size_t k = 0; k < F.size(); ++k) {
        double up = 0.0;
        double sign = -1.0;
        for (std::size_t back = static_cast<std::size_t>(T); back <= k; back += static_cast<std::size_t>(T)) {
            sign *= -toeSign;
            up += sign * static_cast<double>(F[k - back]);
        }
        v[k] = (static_cast<double>(F[k]) - 2.0 * up) / kZd;
    }
    return v;
}

class CForwardSimulationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ShaftModel = 'S';
        g_ToeModel = 'S';
        SetPileDamping(0.0f);
    }

    void TearDown() override
    {
        g_PileSoilModel.Free();
        g_ShaftModel = 'S';
        g_ToeModel = 'S';
        SetPileDamping(0.02f);
    }

    // A pile of length L in 0.5 m segments at cL = 4 m/ms, with the given
    // measured top curves at the model step.
    void Build(float L, std::vector<float> topForce, std::vector<float> topVelocity)
    {
        force = std::move(topForce);
        velocity = std::move(topVelocity);
        ASSERT_TRUE(model.Setup(L, 0.5f, 4.0f, 4.0f, 0.1f, 1.2f, 2500.0f, kStep, kSteps,
                                force.data(), velocity.data()));
        ASSERT_EQ(model.stepCount, kSteps);
        ASSERT_FLOAT_EQ(model.step, kStep);
        ASSERT_FLOAT_EQ(model.segments[0][kSegZ], kZ);
    }

    // No shaft soil, no toe soil: a free toe.
    void RemoveSoil()
    {
        for (int i = 0; i < model.segmentCount; ++i) {
            model.segments[i][kSegR] = 0.0f;
            model.segments[i][kSegRu] = 0.0f;
            model.segments[i][kSegRn] = 0.0f;
            model.segments[i][kSegJ] = 0.0f;
        }
        model.toe[kToeR] = 0.0f;
        model.toe[kToeJ] = 0.0f;
    }

    // A toe spring of stiffness k = R/Q = 2Z/step that never yields. A spring
    // reflects like a fixed end delayed by 2Z/k (its response is
    // (1 - s tau)/(1 + s tau) with tau = Z/k), and with this stiffness the
    // trapezoidal displacement update makes that delay exactly one step. It
    // is also the stiffest spring the toe iteration resolves: its averaging
    // converges only while k x step / 2Z < 3, and at 1 in a single pass.
    void FixToe()
    {
        const float k = 2.0f * kZ / kStep;
        model.toe[kToeR] = 8.0e6f;
        model.toe[kToeQ] = model.toe[kToeR] / k;
    }

    // Wave up at the top, (F - Zv)/2, of the velocity-prescribed run.
    double TopWaveUp(int k) const
    {
        return (static_cast<double>(model.computedForce[k]) -
                kZd * static_cast<double>(model.velocityAtStep[k])) / 2.0;
    }

    CPileSoilModel& model = g_PileSoilModel;
    std::vector<float> force;
    std::vector<float> velocity;
};

// Without soil and pile damping every inner node passes the wave down and
// the wave up on unchanged, so the model is an exact delay line: only float
// rounding (a few ulps of the largest force per step) separates it from the
// closed form. Node 0 is the top and node n - 1 the toe, n - 1 elements of
// 0.5 m apart: a round trip takes n - 1 steps, 2(L - h)/c.
TEST_F(CForwardSimulationTest, FreeToeFollowsDAlembert)
{
    ASSERT_NO_FATAL_FAILURE(Build(20.0f, Pulse(5000.0f), Pulse(5.0f)));
    RemoveSoil();
    const int T = model.segmentCount - 1;

    ASSERT_TRUE(SimulateForceFromVelocity());
    const std::vector<double> F = TopForce(velocity, T, -1);
    for (int k = 0; k < kSteps; ++k)
        ASSERT_NEAR(model.computedForce[k], F[static_cast<std::size_t>(k)], 0.1) << "step " << k;

    ASSERT_TRUE(SimulateVelocityFromForce());
    const std::vector<double> v = TopVelocity(force, T, -1);
    for (int k = 0; k < kSteps; ++k)
        ASSERT_NEAR(model.computedVelocity[k], v[static_cast<std::size_t>(k)], 1e-4) << "step " << k;
}

// The toe iteration accepts a toe velocity guess within 0.05 m/s of the
// velocity it yields; with this spring that leaves the emitted wave up to
// Z x 0.05 = 50 kN off, which the top doubles (100 kN of force, 0.1 m/s of
// velocity) on every passage through the toe. The tolerance grows by that
// much per return. A one-step timing error would be off by about 1500 kN.
TEST_F(CForwardSimulationTest, FixedToeFollowsDAlembert)
{
    ASSERT_NO_FATAL_FAILURE(Build(20.0f, Pulse(5000.0f), Pulse(5.0f)));
    RemoveSoil();
    FixToe();
    const int T = model.segmentCount; // n - 1 elements plus the spring's step
    const int pulseStart = 5;

    ASSERT_TRUE(SimulateForceFromVelocity());
    const std::vector<double> F = TopForce(velocity, T, +1);
    for (int k = 0; k < kSteps; ++k) {
        const int returns = std::max(0, (k - pulseStart) / T);
        ASSERT_NEAR(model.computedForce[k], F[static_cast<std::size_t>(k)], 0.1 + 100.0 * returns)
            << "step " << k;
    }

    // With the force prescribed the first return leaves the top as a tension
    // wave, and the toe takes no tension: the closed form of a fixed toe holds
    // until that wave reaches the toe again.
    ASSERT_TRUE(SimulateVelocityFromForce());
    const std::vector<double> v = TopVelocity(force, T, +1);
    for (int k = 0; k < pulseStart + 2 * T - 1; ++k) {
        const int returns = std::max(0, (k - pulseStart) / T);
        ASSERT_NEAR(model.computedVelocity[k], v[static_cast<std::size_t>(k)], 1e-4 + 0.1 * returns)
            << "step " << k;
    }
}

// An impedance change Z1 -> Z2 at node 19 (segments 20 on have Z2) sends
// back r = (Z2 - Z1)/(Z1 + Z2) of the wave down after 19 steps and passes on
// 2 Z2/(Z1 + Z2); the free toe turns that round, and the change passes
// 2 Z1/(Z1 + Z2) of it back up, after the full n - 1 steps. The top mirrors
// the first return down again, which comes back r^2 after 38 steps. Nothing
// else arrives before 57 steps after the start of the pulse.
TEST_F(CForwardSimulationTest, ImpedanceChangeReflectsAndTransmitsByTheClosedForm)
{
    ASSERT_NO_FATAL_FAILURE(Build(20.0f, Pulse(5000.0f), Pulse(5.0f)));
    RemoveSoil();
    const double Z1 = kZd;
    const double Z2 = 500.0;
    for (int i = 20; i < model.segmentCount; ++i)
        model.segments[i][kSegZ] = static_cast<float>(Z2);
    const double r = (Z2 - Z1) / (Z1 + Z2);
    const double toe = -(2.0 * Z2 / (Z1 + Z2)) * (2.0 * Z1 / (Z1 + Z2));
    const int pulseStart = 5;

    ASSERT_TRUE(SimulateForceFromVelocity());
    const auto v = [&](int k) { return k < 0 ? 0.0 : static_cast<double>(velocity[static_cast<std::size_t>(k)]); };
    for (int k = 0; k < pulseStart + 57; ++k) {
        const double expected = Z1 * v(k) + 2.0 * Z1 * (r * v(k - 19) + r * r * v(k - 38) + toe * v(k - 39));
        ASSERT_NEAR(model.computedForce[k], expected, 0.1) << "step " << k;
    }
}

// Two segments: the top node is followed directly by the toe node, and a
// round trip takes one step.
TEST_F(CForwardSimulationTest, TwoSegmentPileIsTopAndToeOnly)
{
    ASSERT_NO_FATAL_FAILURE(Build(1.0f, Pulse(5000.0f), Pulse(5.0f)));
    ASSERT_EQ(model.segmentCount, 2);
    RemoveSoil();

    ASSERT_TRUE(SimulateForceFromVelocity());
    const std::vector<double> F = TopForce(velocity, 1, -1);
    for (int k = 0; k < kSteps; ++k)
        ASSERT_NEAR(model.computedForce[k], F[static_cast<std::size_t>(k)], 0.1) << "step " << k;
}

// The relation the CASE method rests on. A rigid-plastic toe (quake 0.01 mm,
// no damping) under a wave down Wd > R/2 moves and pushes back with exactly
// R, so the wave it sends up is R - Wd instead of the free toe's -Wd: at the
// top, Wd(t) + Wu(t + 2L/c) = R, and Wu steps by the whole R against a free
// toe (the free end doubles the toe force into the reflected wave).
TEST_F(CForwardSimulationTest, RigidPlasticToeShowsItsResistanceAtTheTop)
{
    const double V = 2.0; // Zv = 2000 kN, so 2Wd = 4000 > R
    const double R = 1500.0;
    const int first = 4;
    const int length = 20;
    ASSERT_NO_FATAL_FAILURE(Build(20.0f, std::vector<float>(kSteps, 0.0f), Plateau(static_cast<float>(V), first, length)));
    RemoveSoil();
    model.toe[kToeR] = static_cast<float>(R);
    model.toe[kToeQ] = 0.01f;
    const int T = model.segmentCount - 1;

    ASSERT_TRUE(SimulateForceFromVelocity());
    for (int k = 0; k < first + T; ++k)
        ASSERT_NEAR(TopWaveUp(k), 0.0, 0.01) << "before the return, step " << k;
    for (int t1 = first; t1 < first + length; ++t1) {
        SCOPED_TRACE(testing::Message() << "t1 = step " << t1);
        const double waveDown = (static_cast<double>(model.computedForce[t1]) +
                                 kZd * static_cast<double>(model.velocityAtStep[t1])) / 2.0;
        EXPECT_NEAR(waveDown, kZd * V, 0.01);
        EXPECT_NEAR(TopWaveUp(t1 + T), R - kZd * V, 0.5);
        EXPECT_NEAR(waveDown + TopWaveUp(t1 + T), R, 0.5);
    }
}

// A shaft resistance splits into equal halves: a rigid-plastic shaft node
// sends R x C x h / 2 up and takes as much from the wave going down, so the
// wave up at the top steps by half the node's resistance once the wave has
// been to the node and back.
TEST_F(CForwardSimulationTest, RigidPlasticShaftShowsHalfItsResistanceAtTheTop)
{
    const int first = 4;
    const int node = 20; // 10 m down
    ASSERT_NO_FATAL_FAILURE(Build(20.0f, std::vector<float>(kSteps, 0.0f), Plateau(2.0f, first, 20)));
    RemoveSoil();
    model.segments[node][kSegR] = 200.0f;
    model.segments[node][kSegQ] = 0.05f;
    const double half = 200.0 * 1.2 * 0.5 / 2.0; // R x C x h / 2 = 60 kN
    const int toeReturn = first + model.segmentCount - 1;

    ASSERT_TRUE(SimulateForceFromVelocity());
    for (int k = 0; k < first + node; ++k)
        ASSERT_NEAR(TopWaveUp(k), 0.0, 0.01) << "step " << k;
    for (int k = first + node; k < toeReturn; ++k)
        ASSERT_NEAR(TopWaveUp(k), half, 0.01) << "step " << k;
}

TEST_F(CForwardSimulationTest, PileAtRestStaysAtRest)
{
    for (const char law : {'S', 'I'}) {
        SCOPED_TRACE(law);
        g_ShaftModel = law;
        g_ToeModel = law;
        SetPileDamping(0.02f);
        ASSERT_NO_FATAL_FAILURE(Build(20.0f, std::vector<float>(kSteps, 0.0f), std::vector<float>(kSteps, 0.0f)));
        ASSERT_TRUE(SimulateForceFromVelocity());
        ASSERT_TRUE(SimulateVelocityFromForce());
        for (int k = 0; k < kSteps; ++k) {
            ASSERT_EQ(model.computedForce[k], 0.0f) << "step " << k;
            ASSERT_EQ(model.computedVelocity[k], 0.0f) << "step " << k;
        }
    }
}

TEST_F(CForwardSimulationTest, FullPileDampingFreezesTheWaves)
{
    SetPileDamping(1.0f);
    ASSERT_NO_FATAL_FAILURE(Build(20.0f, Pulse(5000.0f), Pulse(5.0f)));
    ASSERT_TRUE(SimulateForceFromVelocity());
    ASSERT_TRUE(SimulateVelocityFromForce());
    for (int k = 0; k < kSteps; ++k) {
        ASSERT_EQ(model.computedForce[k], 0.0f) << "step " << k;
        ASSERT_EQ(model.computedVelocity[k], 0.0f) << "step " << k;
    }
}

// A run writes its one computed curve and nothing else, and no state
// survives it: the same run twice gives the same curve.
TEST_F(CForwardSimulationTest, RunWritesOnlyItsCurveAndKeepsNoState)
{
    g_ShaftModel = 'I';
    g_ToeModel = 'I';
    SetPileDamping(0.02f);
    ASSERT_NO_FATAL_FAILURE(Build(20.0f, Pulse(5000.0f), Pulse(5.0f)));
    const auto bytesOf = [&](const SegmentRecord* table) {
        std::vector<unsigned char> bytes(sizeof(SegmentRecord) * static_cast<std::size_t>(model.segmentCount));
        std::memcpy(bytes.data(), table, bytes.size());
        return bytes;
    };
    const auto curve = [&](const float* values) { return std::vector<float>(values, values + kSteps); };
    const auto segments = bytesOf(model.segments.get());
    const auto toe = model.toe.values;
    const auto forceAtStep = curve(model.forceAtStep.get());
    const auto velocityAtStep = curve(model.velocityAtStep.get());

    ASSERT_TRUE(SimulateForceFromVelocity());
    const auto firstForce = curve(model.computedForce.get());
    EXPECT_NE(firstForce, std::vector<float>(kSteps, 0.0f));
    EXPECT_EQ(curve(model.computedVelocity.get()), std::vector<float>(kSteps, 0.0f));
    ASSERT_TRUE(SimulateVelocityFromForce());
    const auto firstVelocity = curve(model.computedVelocity.get());
    EXPECT_EQ(curve(model.computedForce.get()), firstForce);

    ASSERT_TRUE(SimulateForceFromVelocity());
    ASSERT_TRUE(SimulateVelocityFromForce());
    EXPECT_EQ(curve(model.computedForce.get()), firstForce);
    EXPECT_EQ(curve(model.computedVelocity.get()), firstVelocity);

    EXPECT_EQ(bytesOf(model.segments.get()), segments);
    EXPECT_EQ(model.toe.values, toe);
    EXPECT_EQ(curve(model.forceAtStep.get()), forceAtStep);
    EXPECT_EQ(curve(model.velocityAtStep.get()), velocityAtStep);
}

// Run is a sequence of Steps from rest, each recording the top node; it must
// give the same records bit for bit however it orders or groups its node
// updates. Real models: soil that differs from node to node (none on some, so
// the extended law meets its zero-resistance case), an impedance step, both
// laws, both prescribed curves, pile damping, and piles of 2 to 40 nodes.
TEST_F(CForwardSimulationTest, RunEqualsStepByStep)
{
    SetPileDamping(0.02f);
    for (const char law : {'S', 'I'})
        for (const int mode : {CForwardSimulation::kVelocityPrescribed,
                               CForwardSimulation::kForcePrescribed})
            for (const float L : {20.0f, 1.0f, 1.5f, 3.5f, 150.0f}) {
                SCOPED_TRACE(testing::Message() << "law " << law << ", mode " << mode << ", L = " << L);
                g_ShaftModel = law;
                g_ToeModel = law;
                ASSERT_NO_FATAL_FAILURE(Build(L, Pulse(5000.0f), Pulse(5.0f)));
                const int n = model.segmentCount;
                for (int i = 0; i < n; ++i) {
                    SegmentRecord& S = model.segments[i];
                    S[kSegR] *= static_cast<float>(i % 5) * 0.6f;
                    S[kSegQ] *= 1.0f + static_cast<float>(i % 3) * 0.4f;
                    S[kSegJ] *= static_cast<float>(i % 4) * 0.5f;
                    if (i >= n / 2)
                        S[kSegZ] *= 0.7f;
                }
                const float* input = mode == CForwardSimulation::kVelocityPrescribed
                                         ? model.velocityAtStep.get()
                                         : model.forceAtStep.get();
                CForwardSimulation run(model.segments.get(), model.toe, model.segmentLength,
                                       model.step, n, kSteps);
                run.Run(input, mode);

                CForwardSimulation stepper(model.segments.get(), model.toe, model.segmentLength,
                                           model.step, n, kSteps);
                std::vector<PileNodeState> previous(static_cast<std::size_t>(n));
                std::vector<PileNodeState> next(static_cast<std::size_t>(n));
                ToeSoilState toeState;
                for (int k = 0; k < kSteps; ++k) {
                    stepper.Step(input[k], previous, next, toeState, mode);
                    const PileNodeState& record = run.GetRecords()[static_cast<std::size_t>(k)];
                    ASSERT_EQ(std::memcmp(&record, &next[0], sizeof(PileNodeState)), 0) << "step " << k;
                    std::swap(previous, next);
                }
            }
}

// One step of a two-node pile, worked by hand: pile damping 0.5, a plastic
// shaft at the top node (Rmax = 100 x 1.2 = 120 kN/m, quake 0.05 mm), a
// resistance of 10 kN/m left at the toe node by the previous step, and a free
// toe. Top: F = 1000 x 2 + 2 x 50 + 10 x 0.5 = 2105; waves 52.5 and 2052.5
// pulled half way back to 100 and 300: 76.25 and 1176.25, so F = 1252.5 and
// v = 1.1. Toe: 2 x 1176.25 - 120 x 0.5 = 2292.5 drives v = 2.2925, and the
// toe moves at it from rest: u = 2.2925 / 2 x 0.25 = 0.2865625, to within
// the 1 mm/s the toe's velocity settles to (0.000125 mm); waves -1146.25 and
// 1146.25 pulled half way back to 50 and 0.
TEST(CForwardSimulationStepTest, OneStepWorkedByHand)
{
    g_ShaftModel = 'S';
    g_ToeModel = 'S';
    SetPileDamping(0.5f);
    SegmentRecord top;
    top[kSegZ] = kZ;
    top[kSegR] = 100.0f;
    top[kSegQ] = 0.05f;
    top[kSegC] = 1.2f;
    SegmentRecord bottom;
    bottom[kSegZ] = kZ;
    bottom[kSegQ] = 2.5f;
    bottom[kSegC] = 1.2f;
    const SegmentRecord segments[2] = {top, bottom};
    CForwardSimulation sim(segments, ToeRecord{}, 0.5f, kStep, 2, 1);

    PileNodeState previous[2];
    previous[0].Wu = 100.0f;
    previous[0].Wd = 300.0f;
    previous[1].Wu = 50.0f;
    previous[1].R = 10.0f;
    PileNodeState next[2];
    ToeSoilState toeState;
    sim.Step(2.0f, previous, next, toeState, CForwardSimulation::kVelocityPrescribed);
    SetPileDamping(0.02f);

    struct Field {
        const char* name;
        float PileNodeState::*field;
        float top, toe;
    };
    const Field fields[] = {
        {"v", &PileNodeState::v, 1.1f, 1.12125f},
        {"F", &PileNodeState::F, 1252.5f, 25.0f},
        {"R", &PileNodeState::R, 120.0f, 0.0f},
        {"u", &PileNodeState::u, 0.25f, 0.2865625f},
        {"p", &PileNodeState::p, 0.2f, 0.0f},
        {"Wu", &PileNodeState::Wu, 76.25f, -548.125f},
        {"Wd", &PileNodeState::Wd, 1176.25f, 573.125f},
        {"Rx", &PileNodeState::Rx, 120.0f, 0.0f},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_NEAR(next[0].*f.field, f.top, 1e-3f);
        EXPECT_NEAR(next[1].*f.field, f.toe, 1e-3f);
    }
    EXPECT_NEAR(toeState.u, 0.2865625f, 1.25e-4f);
}

// One step of a two-node pile whose toe is rigid-plastic (quake 0.01 mm, so
// the toe force is R from the first guess on): the toe velocity is
// v = (2Wd - R)/Z with Wd = 2000, whatever the guess, which starts at
// (A.v + O.v)/2 = 1. From rest the toe then moves u = v / 2 x dt in the step,
// to within the 1 mm/s its velocity settles to, however far the first guess
// lay from it.
// One step from rest of a two-node pile of impedance z, 0.5 m segments
// without shaft resistance or pile damping, the standard laws, its top moved
// at topV: both nodes after the step, and the toe's state.
struct TwoNodeStep {
    PileNodeState top;
    PileNodeState toe;
    ToeSoilState toeState;
};

TwoNodeStep StepTwoNodesFromRest(float z, const ToeRecord& toe, float topV)
{
    g_ToeModel = 'S';
    g_ShaftModel = 'S';
    SetPileDamping(0.0f);
    SegmentRecord segment;
    segment[kSegZ] = z;
    segment[kSegQ] = 2.5f;
    segment[kSegC] = 1.2f;
    const SegmentRecord segments[2] = {segment, segment};
    CForwardSimulation sim(segments, toe, 0.5f, kStep, 2, 1);
    const PileNodeState rest[2];
    PileNodeState next[2];
    TwoNodeStep step;
    sim.Step(topV, rest, next, step.toeState, CForwardSimulation::kVelocityPrescribed);
    SetPileDamping(0.02f);
    step.top = next[0];
    step.toe = next[1];
    return step;
}

TEST(CForwardSimulationStepTest, TheToeMovesAtTheVelocityItsForceGives)
{
    struct Row {
        const char* name;
        float R;
        float v;
    };
    const Row rows[] = {
        {"the first guess is close", 2999.6f, 1.0004f},
        {"a little faster", 2850.0f, 1.15f},
        {"two and a half times the guess", 1500.0f, 2.5f},
        {"the guess far too fast", 3900.0f, 0.1f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ToeRecord toe;
        toe[kToeR] = row.R;
        toe[kToeQ] = 0.01f;
        const TwoNodeStep step = StepTwoNodesFromRest(kZ, toe, 2.0f);
        EXPECT_FLOAT_EQ(step.top.Wd, 2000.0f);
        EXPECT_NEAR(step.toe.u, row.v / 2.0f * kStep, 0.001f / 2.0f * kStep);
        EXPECT_NEAR(step.toe.F, row.R, 0.01f);
        EXPECT_NEAR(step.toe.v, row.v, 1e-5f);
        EXPECT_FLOAT_EQ(step.toeState.u, step.toe.u);
    }
}

// A toe whose damper and spring over a step outweigh three times the pile's
// impedance, which averaging a guess with the velocity its force gives cannot
// settle: J 1.5 s/m and R 3200 kN on Z 1568 kN.s/m give R J / Z = 3.06. The
// top moves at 2 m/s from rest, so the wave down is Wd = Z x 2 = 3136 and
// drives the toe with 2 Wd = 6272 kN; the toe moves u = v / 2 x 0.25 ms in
// the step. On each piece where the law is linear in v the balance
// 6272 = Z v + R(v) solves by hand:
//  - quake 0.01 mm, so the toe is plastic at once: 6272 = 1568 v + 3200 +
//    4800 v gives v = 3072 / 6368 = 0.482412 m/s (u = 0.0603 mm, past the
//    quake) and F = 3200 + 4800 v = 5515.58 kN;
//  - quake 2.5 mm, so it stays elastic: R u / Q = 1280 x 0.125 v = 160 v,
//    and 6272 = (1568 + 160 + 4800) v gives v = 0.960784 m/s (u = 0.1201 mm,
//    short of the quake) and F = 6272 - 1568 v = 4765.49 kN;
//  - a gap of 0.05 mm and the top at 0.5 m/s (drive 1568): the toe lands on
//    the soil within the step, at v = 0.05 / 0.125 = 0.4 m/s. Off the soil
//    the pile would move it at 1568 / 1568 = 1 m/s, on it the damper alone
//    (4800 x 0.4 = 1920 kN) would throw it back: it moves at 0.4 m/s, the
//    damper holding it with what the balance leaves, 1568 - 1568 x 0.4 =
//    940.8 kN.
TEST(CForwardSimulationStepTest, AStronglyDampedToeSettlesWhereAveragingCannot)
{
    struct Row {
        const char* name;
        float topV;
        float gap;
        float quake;
        float v;
        float F;
    };
    const Row rows[] = {
        {"plastic", 2.0f, 0.0f, 0.01f, 0.482412f, 5515.58f},
        {"elastic", 2.0f, 0.0f, 2.5f, 0.960784f, 4765.49f},
        {"landing within the step", 0.5f, 0.05f, 2.5f, 0.4f, 940.8f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ToeRecord toe;
        toe[kToeR] = 3200.0f;
        toe[kToeJ] = 1.5f;
        toe[kToeQ] = row.quake;
        toe[kToeG] = row.gap;
        const TwoNodeStep step = StepTwoNodesFromRest(1568.0f, toe, row.topV);
        // Within the 1 mm/s the toe settles to, and the force within Z x 1 mm/s.
        EXPECT_NEAR(step.toe.v, row.v, 0.001f);
        EXPECT_NEAR(step.toe.u, row.v / 2.0f * kStep, 0.001f / 2.0f * kStep);
        EXPECT_NEAR(step.toe.F, row.F, 1.6f);
    }
}

// Over the whole range the fit's bounds allow and beyond (toe resistance 500
// kN to 20 MPa over 1 m2, damping 0.1 to 1.5 s/m, quakes 0.5 to 6 mm, a gap
// or none, soft and hard blows on light and heavy piles), the toe moves in
// its step at the velocity its force gives, within 1 mm/s: from rest it
// moves u = v / 2 x dt, so the velocity it moved at is 2u / dt; with no
// gap, its force is what its law gives there.
TEST(CForwardSimulationStepTest, TheToeSettlesAtEveryValueTheBoundsAllow)
{
    for (const float z : {572.0f, 3400.0f})
        for (const float R : {500.0f, 3200.0f, 20000.0f})
            for (const float J : {0.1f, 1.5f})
                for (const float Q : {0.5f, 6.0f})
                    for (const float G : {0.0f, 0.3f})
                        for (const float topV : {0.5f, 4.0f}) {
                            SCOPED_TRACE(testing::Message() << "Z " << z << ", R " << R << ", J " << J << ", Q "
                                                            << Q << ", G " << G << ", top " << topV);
                            ToeRecord toe;
                            toe[kToeR] = R;
                            toe[kToeJ] = J;
                            toe[kToeQ] = Q;
                            toe[kToeG] = G;
                            const TwoNodeStep step = StepTwoNodesFromRest(z, toe, topV);
                            EXPECT_NEAR(step.toe.v, 2.0f * step.toe.u / kStep, 0.001f);
                            EXPECT_GE(step.toe.F, 0.0f);
                            if (G == 0.0f) {
                                // With no gap the toe's force is its law's,
                                // worked by hand where it moved (u in mm,
                                // the step in ms): the spring up to its
                                // quake, then R, and the damper J R v.
                                const double u = static_cast<double>(step.toe.u);
                                const double v = 2.0 * u / static_cast<double>(kStep);
                                const double law = std::min(static_cast<double>(R) * u / static_cast<double>(Q),
                                                            static_cast<double>(R))
                                                   + static_cast<double>(J) * static_cast<double>(R) * v;
                                EXPECT_NEAR(static_cast<double>(step.toe.F), law, 0.5 + 1.0e-4 * law);
                            }
                        }
}

} // namespace
