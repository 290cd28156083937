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
#include <set>

namespace {

using pilesim::BedBlow;
using pilesim::BedPile;

// Every blow lies where real driving lies: forces of a few thousand kN,
// stresses the pile takes (precast concrete of about 50 MPa to about 25 MPa,
// steel of 355 MPa to about 0.9 fy = 320 MPa), velocities of 1 to 5 m/s, a
// set of at most 15 mm, and energy of a few kJ to some 100 kJ. The truth
// adds up: the total is shaft plus toe, and a toe that moved less than its
// quake never slipped.
TEST(PileTestBedTest, EveryBlowIsOneARealHammerGivesARealPile)
{
    const std::vector<BedPile> bed = pilesim::TestBedPiles();
    ASSERT_GE(bed.size(), 12u);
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

// The bed holds every kind of pile and soil the fit must find: concrete,
// steel pipe and H; 8 to 40 m; quakes from 1 to 6 mm and damping from 0.1 to
// 1.0 s/m at the shaft and the toe; easy and hard driving (sets below 2 mm
// and above 10 mm); an impedance change; part of the pile above grade; an
// embedded length the engineer does not give; and a blow that does not
// mobilise the toe.
TEST(PileTestBedTest, TheBedCoversThePilesTheFitMustFind)
{
    std::set<std::string> kinds;
    double shortest = 1e9, longest = 0.0, minQuake = 1e9, maxQuake = 0.0, minJ = 1e9, maxJ = 0.0;
    double minSet = 1e9, maxSet = 0.0;
    bool impedanceChange = false, aboveGrade = false, noEmbedded = false, toeNotMobilised = false;
    for (const BedPile& p : pilesim::TestBedPiles()) {
        const BedBlow b = pilesim::MakeBedBlow(p);
        kinds.insert(p.pile.density < 5000.0 ? "concrete" : p.description.find("pipe") != std::string::npos ? "pipe" : "H");
        shortest = std::min(shortest, p.pile.Length());
        longest = std::max(longest, p.pile.Length());
        for (const double q : {p.pile.shaftQuake, p.pile.toeQuake}) {
            minQuake = std::min(minQuake, q);
            maxQuake = std::max(maxQuake, q);
        }
        for (const double j : {p.pile.shaftDamping, p.pile.toeDamping}) {
            minJ = std::min(minJ, j);
            maxJ = std::max(maxJ, j);
        }
        minSet = std::min(minSet, b.set);
        maxSet = std::max(maxSet, b.set);
        impedanceChange |= p.pile.sections.size() > 1;
        aboveGrade |= p.pile.gradeDepth - p.pile.gaugeDepth >= 2.0;
        noEmbedded |= !p.embeddedLengthGiven;
        toeNotMobilised |= !b.toeMobilised && b.maxToeDisplacement < b.toeQuake && b.set < b.toeQuake;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"concrete", "pipe", "H"}));
    EXPECT_LE(shortest, 8.0);
    EXPECT_GE(longest, 40.0);
    EXPECT_LE(minQuake, 0.001);
    EXPECT_GE(maxQuake, 0.006);
    EXPECT_LE(minJ, 0.1);
    EXPECT_GE(maxJ, 1.0);
    EXPECT_LT(minSet, 2.0);
    EXPECT_GT(maxSet, 10.0);
    EXPECT_TRUE(impedanceChange);
    EXPECT_TRUE(aboveGrade);
    EXPECT_TRUE(noEmbedded);
    EXPECT_TRUE(toeNotMobilised);
}

} // namespace
