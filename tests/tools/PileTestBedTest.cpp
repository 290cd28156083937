// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// The test bed the automatic fit is judged on: its piles must differ the
// way real tests do, and each blow must be one a real hammer gives a real
// pile. A bed of implausible blows would judge the fit on piles no engineer
// meets.
#include "PileTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using pilesim::BedBlow;
using pilesim::BedPile;

// An accelerometer whose zero is off by a: the velocity integrated from it
// drifts by a t from the record's start, and the analyser takes the drift at
// the point of rest off along a straight line from the impact. What is left
// of the offset, worked by hand: a t before the impact, then
// a t_impact (t_rest - t) / (t_rest - t_impact), nothing from the point of
// rest (1 ms before the record's end) on.
TEST(PileTestBedTest, AnAccelerometersOffsetLeavesOnlyWhatItGatheredBeforeTheImpact)
{
    BedPile pile = pilesim::TestBedPiles().front();
    pile.instruments = {};
    const BedBlow clean = pilesim::MakeBedBlow(pile);
    constexpr double a = 1.0; // m/s2
    pile.instruments.accelOffset = a;
    const BedBlow offset = pilesim::MakeBedBlow(pile);
    ASSERT_EQ(offset.zv.size(), clean.zv.size());

    const double z = clean.density * clean.waveSpeed * clean.area; // kN.s/m
    const double dt = static_cast<double>(clean.dtMs) / 1000.0;   // s
    const double impact = pile.settings.impactAt;
    const double rest = static_cast<double>(clean.zv.size() - 1) * dt - 0.001;
    for (std::size_t i = 0; i < clean.zv.size(); ++i) {
        const double t = static_cast<double>(i) * dt;
        double left = 0.0; // m/s
        if (t <= impact)
            left = a * t;
        else if (t < rest)
            left = a * impact * (rest - t) / (rest - impact);
        EXPECT_NEAR(offset.zv[i] - clean.zv[i], z * left, 0.01) << "at " << t * 1000.0 << " ms";
        EXPECT_EQ(offset.force[i], clean.force[i]);
    }
}

// Every blow lies where real driving lies: forces of a few thousand kN,
// stresses the pile takes (precast concrete of about 50 MPa to about 25 MPa,
// steel of 355 MPa to about 0.9 fy = 320 MPa), velocities of 1 to 5 m/s, a
// set of at most 15 mm, and energy of a few kJ to some 100 kJ. The truth
// adds up: the total is shaft plus toe, and a toe that moved less than its
// quake never slipped.
TEST(PileTestBedTest, EveryBlowIsOneARealHammerGivesARealPile)
{
    const std::vector<BedPile> bed = pilesim::TestBedPiles();
    ASSERT_GE(bed.size(), 24u);
    for (const BedPile& p : bed) {
        SCOPED_TRACE(p.id + ": " + p.description);
        const BedBlow b = pilesim::MakeBedBlow(p);
        const bool steel = p.pile.density > 5000.0;
        const double stressMpa = b.maxForce / b.area / 1000.0;
        EXPECT_GT(b.maxForce, 1000.0);
        EXPECT_LT(b.maxForce, 12000.0);
        EXPECT_LT(stressMpa, steel ? 320.0 : 25.0);
        EXPECT_GT(b.maxVelocity, 1.0);
        EXPECT_LT(b.maxVelocity, 5.0);
        EXPECT_GT(b.set, 0.2);
        EXPECT_LT(b.set, 15.0);
        EXPECT_GT(b.energy, 3.0);
        EXPECT_LT(b.energy, 150.0);
        EXPECT_NEAR(b.shaft, p.pile.shaftResistance, 1e-6 * p.pile.shaftResistance);
        EXPECT_DOUBLE_EQ(b.total, b.shaft + b.toe);
        if (b.maxToeDisplacement < b.toeQuake) {
            EXPECT_FALSE(b.toeMobilised);
        }
        // The record holds the whole blow: the toe's reflection 2L/c after
        // the impact, and time after it for the pile to come to rest.
        const double twoLOverC = 2.0 * b.length / b.waveSpeed; // ms
        EXPECT_GT(static_cast<double>(b.force.size()) * static_cast<double>(b.dtMs), p.settings.impactAt * 1000.0 + 2.0 * twoLOverC);
    }
}

// The force the hammer sends down the pile, read at the gauges of the same
// pile without soil before the toe's reflection comes back: the pulse alone.
std::vector<double> IncomingPulse(const BedPile& p)
{
    pilesim::SimulatedPile bare = p.pile;
    bare.shaftResistance = 0.0;
    bare.toeResistance = 0.0;
    pilesim::SimulationSettings settings = p.settings;
    settings.settleTime = 0.0;
    const pilesim::SimulatedBlow blow = pilesim::SimulatePile(bare, settings);
    const double twoLOverC = 2.0 * (p.pile.Length() - p.pile.gaugeDepth) / p.pile.WaveSpeed();
    const auto first = static_cast<std::size_t>(settings.impactAt / blow.recordStep);
    const auto last = static_cast<std::size_t>((settings.impactAt + twoLOverC) / blow.recordStep);
    return {blow.force.begin() + static_cast<std::ptrdiff_t>(first),
            blow.force.begin() + static_cast<std::ptrdiff_t>(std::min(last, blow.force.size()))};
}

// What the pulse of a hammer looks like: its rise from a tenth of its peak
// to the peak (ms), what is left of it 5 ms after the peak, and whether it
// comes in two peaks (a second of at least 70 % of the first, after the force
// fell below 85 % of it).
struct PulseShape {
    double riseMs = 0.0;
    double tail = 0.0;
    bool doublePeak = false;
};

PulseShape Shape(const std::vector<double>& pulse, double stepMs)
{
    PulseShape shape;
    const auto peakAt = static_cast<std::size_t>(std::max_element(pulse.begin(), pulse.end()) - pulse.begin());
    const double peak = pulse[peakAt];
    std::size_t from = 0;
    while (from < peakAt && pulse[from] < 0.1 * peak)
        ++from;
    shape.riseMs = static_cast<double>(peakAt - from) * stepMs;
    const auto later = peakAt + static_cast<std::size_t>(5.0 / stepMs);
    shape.tail = later < pulse.size() ? pulse[later] / peak : 0.0;
    // The first peak, then a dip, then a second.
    std::size_t k = from;
    while (k + 1 < pulse.size() && pulse[k + 1] >= pulse[k])
        ++k;
    const double first = pulse[k];
    double dip = first;
    for (; k < pulse.size(); ++k) {
        dip = std::min(dip, pulse[k]);
        if (dip < 0.85 * first && pulse[k] >= 0.7 * first && pulse[k] > dip + 0.2 * first) {
            shape.doublePeak = true;
            break;
        }
    }
    return shape;
}

// The bed holds every kind of pile and soil the fit must find: concrete,
// spun concrete pipe, steel pipe (open pipes of 1 m and more among them) and
// H; 8 to 45 m, and at least three of 30 to 45 m; quakes from 1 to 6 mm and
// damping from 0.1 to 1.0 s/m at the shaft and the toe; resistance rising
// and falling with depth and in two layers apart; easy and hard driving
// (sets below 2 mm and above 10 mm); an impedance change; part of the pile
// above grade; an embedded length the engineer does not give; a blow that
// does not mobilise the toe; the pulses of several hammers (a sharp rise with
// a long tail, a double peak, a rise over 3 to 4 ms); gauges whose force and
// acceleration are off either way.
TEST(PileTestBedTest, TheBedCoversThePilesTheFitMustFind)
{
    std::set<std::string> kinds;
    double shortest = 1e9, longest = 0.0, minQuake = 1e9, maxQuake = 0.0, minJ = 1e9, maxJ = 0.0;
    double minSet = 1e9, maxSet = 0.0;
    int longPiles = 0;
    bool impedanceChange = false, aboveGrade = false, noEmbedded = false, toeNotMobilised = false;
    bool largePipe = false, falling = false, twoLayers = false;
    bool sharpLongTail = false, doublePeak = false, slowRise = false;
    std::set<bool> forceOffsets, accelOffsets;
    for (const BedPile& p : pilesim::TestBedPiles()) {
        SCOPED_TRACE(p.id);
        const BedBlow b = pilesim::MakeBedBlow(p);
        const bool concrete = p.pile.density < 5000.0;
        const bool pipe = p.description.find("pipe") != std::string::npos;
        kinds.insert(concrete ? (pipe ? "spun pipe" : "concrete") : pipe ? "pipe" : "H");
        largePipe |= !concrete && pipe && p.perimeter >= std::numbers::pi * 1.0;
        shortest = std::min(shortest, p.pile.Length());
        longest = std::max(longest, p.pile.Length());
        longPiles += p.pile.Length() >= 30.0 && p.pile.Length() <= 45.0 ? 1 : 0;
        for (const double q : {p.pile.shaftQuake, p.pile.toeQuake}) {
            minQuake = std::min(minQuake, q);
            maxQuake = std::max(maxQuake, q);
        }
        for (const double j : {p.pile.shaftDamping, p.pile.toeDamping}) {
            minJ = std::min(minJ, j);
            maxJ = std::max(maxJ, j);
        }
        // The shaft's unit resistance along the depth: falling where it is
        // lower at the bottom than at the top; in layers apart where it is
        // nothing over a length between two lengths that hold.
        const std::vector<pilesim::ShaftLayer>& layers = p.pile.shaftLayers;
        falling |= layers.size() == 1 && layers[0].unitAtBottom < 0.5 * layers[0].unitAtTop;
        for (std::size_t k = 1; k < layers.size(); ++k)
            twoLayers |= layers[k].top - layers[k - 1].bottom >= 3.0 && layers[k - 1].unitAtBottom > 0.0;
        minSet = std::min(minSet, b.set);
        maxSet = std::max(maxSet, b.set);
        impedanceChange |= p.pile.sections.size() > 1;
        aboveGrade |= p.pile.gradeDepth - p.pile.gaugeDepth >= 2.0;
        noEmbedded |= !p.embeddedLengthGiven;
        toeNotMobilised |= !b.toeMobilised && b.maxToeDisplacement < b.toeQuake && b.set < b.toeQuake;
        const PulseShape shape = Shape(IncomingPulse(p), static_cast<double>(b.dtMs));
        sharpLongTail |= shape.riseMs <= 1.5 && shape.tail >= 0.5;
        doublePeak |= shape.doublePeak;
        slowRise |= shape.riseMs >= 3.0 && shape.riseMs <= 4.0 && !shape.doublePeak;
        forceOffsets.insert(p.instruments.forceOffset > 0.0);
        accelOffsets.insert(p.instruments.accelOffset > 0.0);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"concrete", "spun pipe", "pipe", "H"}));
    EXPECT_TRUE(largePipe);
    EXPECT_LE(shortest, 8.0);
    EXPECT_GE(longest, 45.0);
    EXPECT_GE(longPiles, 3);
    EXPECT_LE(minQuake, 0.001);
    EXPECT_GE(maxQuake, 0.006);
    EXPECT_LE(minJ, 0.1);
    EXPECT_GE(maxJ, 1.0);
    EXPECT_TRUE(falling);
    EXPECT_TRUE(twoLayers);
    EXPECT_LT(minSet, 2.0);
    EXPECT_GT(maxSet, 10.0);
    EXPECT_TRUE(impedanceChange);
    EXPECT_TRUE(aboveGrade);
    EXPECT_TRUE(noEmbedded);
    EXPECT_TRUE(toeNotMobilised);
    EXPECT_TRUE(sharpLongTail);
    EXPECT_TRUE(doublePeak);
    EXPECT_TRUE(slowRise);
    EXPECT_EQ(forceOffsets, (std::set<bool>{false, true}));
    EXPECT_EQ(accelOffsets, (std::set<bool>{false, true}));
}

} // namespace
