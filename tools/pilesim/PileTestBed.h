// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The test bed of the signal matching: piles that differ the way real tests
// do (concrete, steel pipe and H sections of 8 to 40 m; end bearing and
// friction; soil in one layer, rising with depth, above a weak layer; quakes
// of 1 to 6 mm and damping of 0.1 to 1.0 s/m; easy and hard driving; an
// impedance change along the pile; part of the pile above grade), one blow
// each from PileSimulator, as the instruments give it: with noise, a force
// offset and a velocity that drifts a little, coming to rest over the last
// milliseconds of the record.

#include "PileSimulator.h"

#include <string>
#include <vector>

namespace pilesim {

// The share of the ram's fall that reaches the pile as speed at impact: a
// drop or hydraulic hammer loses some to friction.
constexpr double kHammerEfficiency = 0.9;

// What the gauges add to the true waves. The force is read from strain, so
// its noise stays in each sample; the velocity is the integral of the
// accelerometer's reading, so its noise and offset add up along the record
// (a small wander and a steady drift).
struct Instruments {
    double forceNoise = 0.0;   // kN, standard deviation of each sample
    double forceOffset = 0.0;  // kN: a strain zero a little off
    double accelNoise = 0.0;   // m/s2, standard deviation of each sample
    double accelOffset = 0.0;  // m/s2
    unsigned seed = 1;
};

struct BedPile {
    std::string id;          // "B01"
    std::string description; // in an engineer's words
    SimulatedPile pile;
    SimulationSettings settings;
    Instruments instruments;
    double perimeter = 0.0;  // m, as the engineer gives it
    // False where the engineer gives the program no embedded length.
    bool embeddedLengthGiven = true;
    // False for a record cut while the pile still moves: the velocity is
    // recorded as it is to the last sample, neither faded nor held at rest.
    bool endsAtRest = true;
    // Whether the fit's method was left untuned on this pile: chosen before
    // the method was tuned on the others, so that its figures here show how
    // it holds on piles it has not seen.
    bool heldOut = false;
};

// The piles of the bed, B01 first.
std::vector<BedPile> TestBedPiles();

// One blow of a bed pile as the program reads it, with what the engineer
// types about the pile and the truth the blow was made from.
struct BedBlow {
    std::vector<float> force; // kN at the gauges
    std::vector<float> zv;    // kN: the gauge section's impedance times velocity
    float dtMs = 0.0f;

    // The pile parameters as the engineer gives them: the length below the
    // gauges and the embedded length (m), wave speed (km/s), density (kg/m3),
    // the gauge section's area (m2), the shaft perimeter (m).
    double length = 0.0;
    double embeddedLength = 0.0;
    bool embeddedLengthGiven = true;
    double waveSpeed = 0.0;
    double density = 0.0;
    double area = 0.0;
    double perimeter = 0.0;
    // Where the section changes below the gauges, top down, as the pile's
    // drawings give it: from depth (m below the gauges) down, the area (m2).
    struct SectionChange {
        double depth = 0.0;
        double area = 0.0;
    };
    std::vector<SectionChange> sectionChanges;

    // The truth: static resistances (kN; the shaft below grade only), the
    // toe's largest displacement and its quake (mm), the permanent set (mm),
    // whether the toe's soil slipped, the largest force at the gauges (kN),
    // the largest velocity (m/s) and the energy passed to the pile (kJ).
    double shaft = 0.0;
    double toe = 0.0;
    double total = 0.0;
    double maxToeDisplacement = 0.0;
    double toeQuake = 0.0;
    double set = 0.0;
    bool toeMobilised = false;
    double maxForce = 0.0;
    double maxVelocity = 0.0;
    double energy = 0.0;
};

BedBlow MakeBedBlow(const BedPile& bedPile);

// The blow as the CSV that `tarvex-inspect fit --csv` reads.
bool WriteBlowCsv(const BedBlow& blow, const std::string& path);

// The options of `tarvex-inspect fit` for the blow in the CSV at csvPath, as
// the engineer gives them: the pile's parameters, its perimeter and, where
// the engineer knows it, its embedded length and, where the section changes
// along it, its sections.
std::vector<std::string> FitCommandOptions(const BedBlow& blow, const std::string& csvPath);

} // namespace pilesim
