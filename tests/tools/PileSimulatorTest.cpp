// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// The pile simulator that makes the fit's test bed, held to closed forms of
// one-dimensional wave theory: a bed whose blows are wrong would judge the
// fit against a soil that never made them.
#include "PileSimulator.h"
#include "PileTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using pilesim::SimulatedBlow;
using pilesim::SimulatedPile;
using pilesim::SimulationSettings;

// E = 4e7 kPa and 2500 kg/m3 give c = sqrt(4e10 / 2500) = 4000 m/s: with
// 0.05 ms samples of two steps each, the elements are 0.1 m long, and a 0.4 m
// gauge depth is two samples of travel.
constexpr double kModulus = 4.0e7;
constexpr double kDensity = 2500.0;
constexpr double kWaveSpeed = 4000.0;
constexpr double kArea = 0.16;
constexpr double kImpedance = kDensity * kWaveSpeed * kArea / 1000.0; // 1600 kN.s/m
constexpr double kStep = 0.00005;
constexpr double kImpactAt = 0.002;
constexpr double kPulse = 0.001; // s
constexpr double kPeak = 1000.0; // kN

SimulatedPile PulsedPile(double length)
{
    SimulatedPile p;
    p.youngModulus = kModulus;
    p.density = kDensity;
    p.sections = {{length, kArea}};
    p.gaugeDepth = 0.4;
    p.useRam = false;
    p.pulse = {kPeak, kPulse};
    return p;
}

SimulationSettings ShortRecord()
{
    SimulationSettings s;
    s.recordStep = kStep;
    s.samples = 600;
    s.impactAt = kImpactAt;
    s.settleTime = 0.0;
    return s;
}

// The force pulse as it passes the gauges, gaugeDelay after the top.
double Pulse(double t)
{
    return t > 0.0 && t < kPulse ? kPeak * std::sin(std::numbers::pi * t / kPulse) : 0.0;
}

double Down(const SimulatedBlow& b, std::size_t i)
{
    return 0.5 * (b.force[i] + b.gaugeImpedance * b.velocity[i]);
}

double Up(const SimulatedBlow& b, std::size_t i)
{
    return 0.5 * (b.force[i] - b.gaugeImpedance * b.velocity[i]);
}

// The sample at which the pulse, started at the top at kImpactAt, passes the
// gauges 0.4 m lower (0.1 ms).
constexpr std::size_t kPassesGauges = 42;
// 2L/c of the 19.6 m below the gauges of a 20 m pile: 9.8 ms, 196 samples.
constexpr std::size_t kToeReturn = 196;
constexpr std::size_t kPulseSamples = 20;

// A toe with no soil sends the wave back as tension, a toe held rigid as
// compression of the same size, 2L/c after it passed the gauges; before
// that nothing comes up.
TEST(PileSimulatorTest, FreeAndFixedToeReflectTheWaveAfterTwoLOverC)
{
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed toe" : "free toe");
        SimulatedPile pile = PulsedPile(20.0);
        pile.toeFixed = fixed;
        const SimulatedBlow b = pilesim::SimulatePile(pile, ShortRecord());
        ASSERT_EQ(b.force.size(), 600u);
        EXPECT_NEAR(b.gaugeImpedance, kImpedance, 1e-9);
        EXPECT_NEAR(b.lengthBelowGauges, 19.6, 1e-9);
        for (std::size_t k = 0; k <= kPulseSamples; ++k) {
            const std::size_t i = kPassesGauges + k;
            const double t = static_cast<double>(k) * kStep;
            EXPECT_NEAR(Down(b, i), Pulse(t), 1e-6) << "sample " << i;
            EXPECT_NEAR(Up(b, i + kToeReturn), (fixed ? 1.0 : -1.0) * Pulse(t), 1e-6) << "sample " << i;
        }
        for (std::size_t i = 0; i < kPassesGauges + kToeReturn; ++i)
            ASSERT_NEAR(Up(b, i), 0.0, 1e-9) << "sample " << i;
    }
}

// A toe that holds rigid up to Ru and then slips (a quake near 0, no
// damping): it sends back the arriving wave d while 2d <= Ru and Ru - d while
// it slips, and it slips (1/Z) x integral of (2d - Ru) where 2d > Ru. For the
// half sine of peak Ru that is Ru T (2 sqrt 3 / pi - 2/3) / Z: the wave
// exceeds Ru/2 from T/6 to 5T/6.
TEST(PileSimulatorTest, RigidPlasticToeCapsTheReflectionAndSlipsByTheExcess)
{
    SimulatedPile pile = PulsedPile(20.0);
    pile.toeResistance = kPeak; // Ru = P: the toe slips while d > P/2
    pile.toeQuake = 1e-9;
    const SimulatedBlow b = pilesim::SimulatePile(pile, ShortRecord());
    for (std::size_t k = 0; k <= kPulseSamples; ++k) {
        const std::size_t i = kPassesGauges + k;
        const double d = Down(b, i);
        const double expected = 2.0 * d <= kPeak ? d : kPeak - d;
        // A quake of 1 nm: the spring gives back F q / Ru over a step, far below 1 kN.
        EXPECT_NEAR(Up(b, i + kToeReturn), expected, 1.0) << "sample " << i;
    }
    const double slip = kPeak * kPulse * (2.0 * std::sqrt(3.0) / std::numbers::pi - 2.0 / 3.0) / kImpedance;
    // 40 steps of the half sine: the sum of the slip's steps is within a percent.
    EXPECT_NEAR(b.toeSlip, slip, 0.01 * slip);
    EXPECT_NEAR(b.maxToeDisplacement, slip, 0.01 * slip);
}

// Where the impedance changes from Z1 to Z2, a wave d sends back
// d (Z2 - Z1) / (Z2 + Z1); the ratio of the reflection r gives
// Z2 / Z1 = (1 + r) / (1 - r), the integrity factor BETA of the crack or
// the widening. The step is 8 m below the gauges: 4 ms, 80 samples.
TEST(PileSimulatorTest, ImpedanceStepReflectsByTheRatioOfImpedances)
{
    for (const double ratio : {0.5, 0.8, 1.5}) {
        SCOPED_TRACE(ratio);
        SimulatedPile pile = PulsedPile(20.0);
        pile.sections = {{8.4, kArea}, {11.6, kArea * ratio}};
        const SimulatedBlow b = pilesim::SimulatePile(pile, ShortRecord());
        const double r = (ratio - 1.0) / (ratio + 1.0);
        for (std::size_t k = 0; k <= kPulseSamples; ++k) {
            const std::size_t i = kPassesGauges + k;
            EXPECT_NEAR(Up(b, i + 80), r * Down(b, i), 1e-6) << "sample " << i;
        }
        // At the peak of the reflection, Z2/Z1 from the ratio of the waves.
        const std::size_t peak = kPassesGauges + kPulseSamples / 2;
        const double measured = Up(b, peak + 80) / Down(b, peak);
        EXPECT_NEAR((1.0 + measured) / (1.0 - measured), ratio, 1e-6);
    }
}

// A crack: the impedance falls to Z2 over a length and rises back to Z1
// below it. A wave d meets the crack's top 8 m below the gauges and sends
// back r d, r = (Z2 - Z1) / (Z2 + Z1), 4 ms later; what passes, d 2 Z2 /
// (Z1 + Z2), meets the crack's bottom 2 m lower and sends back -r of
// itself, of which 2 Z1 / (Z1 + Z2) passes the top again: -r (1 - r^2) d,
// 1 ms (2 x 2 m / 4000 m/s) after the first. The 1 ms pulse ends as the
// second reflection begins, so the two are seen apart. A fault that lets
// the crack's bottom send back nothing, or the crack's length drift,
// shows here.
TEST(PileSimulatorTest, CrackSendsBackItsTopAndItsBottom)
{
    for (const double ratio : {0.4, 0.7}) {
        SCOPED_TRACE(ratio);
        SimulatedPile pile = PulsedPile(20.0);
        pile.sections = {{8.4, kArea}, {2.0, kArea * ratio}, {9.6, kArea}};
        const SimulatedBlow b = pilesim::SimulatePile(pile, ShortRecord());
        const double r = (ratio - 1.0) / (ratio + 1.0);
        for (std::size_t k = 0; k <= kPulseSamples; ++k) {
            const std::size_t i = kPassesGauges + k;
            EXPECT_NEAR(Up(b, i + 80), r * Down(b, i), 1e-6) << "sample " << i;
            EXPECT_NEAR(Up(b, i + 100), -r * (1.0 - r * r) * Down(b, i), 1e-6) << "sample " << i;
        }
    }
}

// What the ram passes into the pile either leaves it into the soil (slip,
// damping and the springs' stored energy) or stays in the pile as strain
// and motion, on a pile with every feature of the bed: an impedance change,
// ground below the gauges, a shaft by layers, a toe with a gap, dampers. The
// cushion loses energy, so the pile gets less than the ram brought.
TEST(PileSimulatorTest, EnergyIntoThePileEqualsWhatTheSoilTookPlusWhatThePileHolds)
{
    SimulatedPile pile;
    pile.youngModulus = kModulus;
    pile.density = kDensity;
    pile.sections = {{6.0, kArea}, {10.0, 0.7 * kArea}};
    pile.gaugeDepth = 0.5;
    pile.gradeDepth = 2.0;
    pile.shaftResistance = 800.0;
    pile.shaftLayers = {{0.0, 5.0, 1.0, 1.0}, {5.0, 14.0, 0.2, 1.0}};
    pile.shaftQuake = 0.002;
    pile.shaftDamping = 0.5;
    pile.toeResistance = 900.0;
    pile.toeQuake = 0.004;
    pile.toeDamping = 0.4;
    pile.ram = {5000.0, 4.0, 1.0e6, 0.8};
    SimulationSettings settings = ShortRecord();
    settings.settleTime = 0.05;
    const SimulatedBlow b = pilesim::SimulatePile(pile, settings);

    const double ramEnergy = 0.5 * 5000.0 * 4.0 * 4.0 / 1000.0; // kJ
    EXPECT_GT(b.energyIn, 0.3 * ramEnergy);
    EXPECT_LT(b.energyIn, ramEnergy);
    EXPECT_NEAR(b.energyToSoil + b.energyInPile, b.energyIn, 1e-9 * b.energyIn);
    // The blow drove the pile: the toe slipped, the soil took most of it.
    EXPECT_GT(b.toeSlip, 0.0);
    EXPECT_GT(b.energyToSoil, 0.5 * b.energyIn);
}

// The element length is the simulator's own choice, not the pile's: halving
// it must leave the blow as it was. Two bed piles with the sharpest fronts
// (light steel sections, stiff toes): the force at the gauges within 1 % of
// its peak (root mean square over the record: a front shifts by a fraction
// of a sample) and the set within 1 %.
TEST(PileSimulatorTest, TheBlowDoesNotHangOnTheElementLength)
{
    for (const pilesim::BedPile& p : pilesim::TestBedPiles()) {
        if (p.id != "B05" && p.id != "B11")
            continue;
        SCOPED_TRACE(p.id);
        SimulationSettings fine = p.settings;
        fine.maxElementLength = 0.5 * p.settings.maxElementLength;
        const SimulatedBlow a = pilesim::SimulatePile(p.pile, p.settings);
        const SimulatedBlow b = pilesim::SimulatePile(p.pile, fine);
        ASSERT_LT(b.elementLength, 0.6 * a.elementLength);
        ASSERT_EQ(a.force.size(), b.force.size());
        double peak = 0.0, sum = 0.0;
        for (std::size_t i = 0; i < a.force.size(); ++i) {
            peak = std::max(peak, a.force[i]);
            sum += (a.force[i] - b.force[i]) * (a.force[i] - b.force[i]);
        }
        EXPECT_LT(std::sqrt(sum / static_cast<double>(a.force.size())), 0.01 * peak);
        EXPECT_NEAR(a.finalTopDisplacement, b.finalTopDisplacement, 0.01 * b.finalTopDisplacement);
    }
}

} // namespace
