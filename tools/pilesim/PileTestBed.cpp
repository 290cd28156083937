// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileTestBed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <numbers>

namespace pilesim {

namespace {

// Precast concrete and steel, as driven piles are made.
constexpr double kConcreteModulus = 4.0e7; // kPa
constexpr double kConcreteDensity = 2450.0;
constexpr double kSteelModulus = 2.1e8;
constexpr double kSteelDensity = 7850.0;
constexpr double kGravity = 9.81;

double SquareArea(double side)
{
    return side * side;
}

double PipeArea(double diameter, double wall)
{
    const double inner = diameter - 2.0 * wall;
    return std::numbers::pi * (diameter * diameter - inner * inner) / 4.0;
}

// Rolled H sections (m2): HP 310x110, HP 360x174, HP 360x132.
constexpr double kHp310x110 = 0.0141;
constexpr double kHp360x174 = 0.0222;
constexpr double kHp360x132 = 0.0168;

SimulatedPile Concrete(double side, double length)
{
    SimulatedPile p;
    p.youngModulus = kConcreteModulus;
    p.density = kConcreteDensity;
    p.sections = {{length, SquareArea(side)}};
    return p;
}

// Spun (centrifuged) prestressed concrete pipe, of a stronger and stiffer
// concrete than a square precast pile's.
constexpr double kSpunModulus = 4.4e7; // kPa
constexpr double kSpunDensity = 2500.0;

SimulatedPile SpunPipe(double diameter, double wall, double length)
{
    SimulatedPile p;
    p.youngModulus = kSpunModulus;
    p.density = kSpunDensity;
    p.sections = {{length, PipeArea(diameter, wall)}};
    return p;
}

SimulatedPile Steel(std::vector<PileSection> sections)
{
    SimulatedPile p;
    p.youngModulus = kSteelModulus;
    p.density = kSteelDensity;
    p.sections = std::move(sections);
    return p;
}

RamHammer Ram(double mass, double drop, double cushion, double restitution)
{
    return {mass, std::sqrt(2.0 * kGravity * drop * kHammerEfficiency), cushion, restitution};
}

// A ram striking a helmet through its cushion, the helmet on the pile's own
// cushion (packing).
RamHammer RamOnHelmet(double mass, double drop, double cushion, double restitution, double helmetMass,
                      double pileCushion)
{
    RamHammer ram = Ram(mass, drop, cushion, restitution);
    ram.helmetMass = helmetMass;
    ram.pileCushionStiffness = pileCushion;
    return ram;
}

// The shaft's shape below grade: one layer from top to bottom whose unit
// resistance goes linearly from atTop to atBottom.
std::vector<ShaftLayer> Layer(double top, double bottom, double atTop, double atBottom)
{
    return {{top, bottom, atTop, atBottom}};
}

// A generator of its own, so the blows are the same on every library.
class Noise {
public:
    explicit Noise(unsigned seed) : m_State(0x9E3779B97F4A7C15ull * (seed + 1u)) {}

    // A standard normal number (Box-Muller).
    double Normal()
    {
        const double a = Uniform();
        const double b = Uniform();
        return std::sqrt(-2.0 * std::log(a)) * std::cos(2.0 * std::numbers::pi * b);
    }

private:
    // In (0, 1]: splitmix64.
    double Uniform()
    {
        m_State += 0x9E3779B97F4A7C15ull;
        std::uint64_t x = m_State;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        return (static_cast<double>(x >> 11) + 1.0) / 9007199254740992.0;
    }

    std::uint64_t m_State;
};

// A blow's record ends at rest: the last 1 ms at rest, the pile's velocity
// fading to rest over the 5 ms before. The pile still moves a little 50 ms
// after the impact; the fade touches only what comes long after the toe's
// reflection.
constexpr double kRest = 0.001;  // s
constexpr double kFade = 0.005;  // s

// The share of the pile's velocity kept at timeLeft (s) before the record's
// last sample.
double RestFade(double timeLeft)
{
    if (timeLeft <= kRest)
        return 0.0;
    if (timeLeft >= kRest + kFade)
        return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * (timeLeft - kRest) / kFade);
}

} // namespace

std::vector<BedPile> TestBedPiles()
{
    // One pile of the bed: the pile as made and driven (its material and
    // sections, the perimeter the engineer gives, the gauges and the ground
    // below its top), the soil that the fit must find and the ram.
    struct Row {
        const char* id;
        const char* description;
        SimulatedPile pile;
        double perimeter;  // m
        double gaugeDepth; // m below the top
        double gradeDepth; // m below the top
        double shaftResistance; // kN below grade
        std::vector<ShaftLayer> shaftLayers;
        double shaftQuake;   // m
        double shaftDamping; // s/m
        double toeResistance; // kN
        double toeQuake;      // m
        double toeDamping;    // s/m
        RamHammer ram;
        double recordStep = SimulationSettings{}.recordStep; // s
        bool embeddedLengthGiven = true;
        // About 0.2 % of a blow's peak force in noise; an accelerometer
        // offset that drifts the velocity by 0.02 m/s over 50 ms.
        Instruments instruments = {6.0, 12.0, 4.0, 0.4};
        // Set aside from the fit's tuning (the note after the table).
        bool heldOut = false;
    };
    constexpr double k20kHz = 0.00005;
    // id, description,
    // pile, perimeter, gauges, grade,
    // shaft: resistance, layers, quake, damping; toe: resistance, quake, damping,
    // ram (mass, drop, cushion, restitution[, helmet, its cushion])[, record
    // step[, embedded length given[, instruments (force noise and offset,
    // acceleration noise and offset)]]]
    const Row rows[] = {
        // 610 x 12.7 mm open pipe, sand getting denser with depth.
        {"B01", "steel pipe, friction rising with depth",
         Steel({{30.0, PipeArea(0.610, 0.0127)}}), std::numbers::pi * 0.610, 0.8, 2.3,
         1800.0, Layer(0.0, 30.0, 0.15, 1.0), 0.0025, 0.5, 500.0, 0.0025, 0.4,
         Ram(7000.0, 0.8, 3.0e6, 0.8)},
        {"B02", "short concrete pile, end bearing",
         Concrete(0.5, 10.0), 2.0, 0.6, 1.0,
         450.0, Layer(0.0, 10.0, 0.6, 1.0), 0.0025, 0.3, 2800.0, 0.002, 0.3,
         Ram(8000.0, 0.35, 0.8e6, 0.75)},
        // Soft clay over sand: the shaft holds only in the sand.
        {"B03", "resistance only in a lower layer",
         Concrete(0.4, 20.0), 1.6, 0.8, 1.8,
         1500.0, Layer(11.0, 20.0, 1.0, 1.0), 0.0025, 0.2, 700.0, 0.003, 0.5,
         Ram(5000.0, 0.9, 0.7e6, 0.75)},
        {"B04", "toe quake 6 mm",
         Concrete(0.45, 18.0), 1.8, 0.8, 1.5,
         1100.0, Layer(0.0, 18.0, 0.3, 1.0), 0.002, 0.3, 1300.0, 0.006, 0.5,
         Ram(7000.0, 1.0, 0.6e6, 0.75)},
        {"B05", "easy driving, little resistance",
         Steel({{16.0, PipeArea(0.508, 0.0127)}}), std::numbers::pi * 0.508, 0.6, 1.2,
         350.0, Layer(0.0, 16.0, 1.0, 1.0), 0.0025, 0.6, 250.0, 0.0025, 0.5,
         Ram(3000.0, 0.7, 2.0e6, 0.8)},
        // The ground at the gauges: the shaft starts at once.
        {"B06", "concrete, no embedded length given, shaft rising from the top",
         Concrete(0.4, 16.0), 1.6, 0.5, 0.5,
         1400.0, Layer(0.0, 16.0, 0.0, 1.0), 0.0025, 0.3, 1000.0, 0.0025, 0.3,
         Ram(5000.0, 0.9, 0.7e6, 0.75), SimulationSettings{}.recordStep, false},
        // Driven from a barge: 4 m of the pile below the gauges stand in water.
        {"B07", "concrete, part of the pile above grade",
         Concrete(0.4, 18.0), 1.6, 0.8, 4.8,
         900.0, Layer(0.0, 14.0, 0.4, 1.0), 0.0025, 0.4, 1400.0, 0.003, 0.4,
         Ram(6000.0, 0.85, 0.7e6, 0.75)},
        {"B08", "steel H, friction in one clay layer",
         Steel({{25.0, kHp310x110}}), 2.0 * (0.310 + 0.310), 0.6, 1.4,
         1200.0, Layer(0.0, 25.0, 1.0, 1.0), 0.002, 0.8, 400.0, 0.002, 0.3,
         Ram(4000.0, 0.8, 2.0e6, 0.8), 0.00004},
        // A stiff crust over soft clay, the toe in the clay.
        {"B09", "concrete, stiff soil above a weak layer",
         Concrete(0.45, 22.0), 1.8, 0.8, 1.6,
         1300.0, {{0.0, 8.0, 1.0, 1.0}, {8.0, 22.0, 0.15, 0.15}}, 0.003, 0.7, 300.0, 0.004, 0.6,
         Ram(5000.0, 0.9, 0.9e6, 0.75)},
        // A 914 mm pipe with a 25 mm wall in its head, 16 mm below.
        {"B10", "long steel pipe, thicker wall in the head (impedance change)",
         Steel({{6.0, PipeArea(0.914, 0.025)}, {34.0, PipeArea(0.914, 0.016)}}), std::numbers::pi * 0.914, 1.0, 3.0,
         3500.0, Layer(0.0, 40.0, 0.3, 1.0), 0.0025, 0.4, 1500.0, 0.003, 0.5,
         Ram(12000.0, 0.5, 4.0e6, 0.8), 0.0001},
        // Spliced: a lighter section below 12 m, the toe on weathered rock.
        {"B11", "spliced steel H, lighter section below (impedance change)",
         Steel({{12.0, kHp360x174}, {14.0, kHp360x132}}), 2.0 * (0.37 + 0.36), 0.7, 1.5,
         900.0, Layer(0.0, 26.0, 0.5, 1.0), 0.0015, 0.2, 700.0, 0.001, 0.1,
         Ram(4000.0, 0.6, 2.0e6, 0.8)},
        // A light blow on a pile with a large toe: the toe stays elastic.
        {"B12", "concrete, toe not mobilised (set below the toe quake)",
         Concrete(0.5, 15.0), 2.0, 0.6, 1.2,
         900.0, Layer(0.0, 15.0, 0.5, 1.0), 0.0025, 0.3, 3500.0, 0.005, 0.3,
         Ram(4000.0, 0.4, 1.5e6, 0.75)},
        {"B13", "steel pipe in clay, quakes 1 mm, damping 1.0 s/m",
         Steel({{14.0, PipeArea(0.508, 0.0127)}}), std::numbers::pi * 0.508, 0.6, 1.0,
         800.0, Layer(0.0, 14.0, 0.4, 1.0), 0.001, 1.0, 400.0, 0.001, 1.0,
         Ram(4000.0, 0.6, 2.0e6, 0.8)},
        {"B14", "short steel H on rock, hard driving",
         Steel({{8.0, kHp310x110}}), 2.0 * (0.310 + 0.310), 0.5, 1.0,
         150.0, Layer(0.0, 8.0, 1.0, 1.0), 0.002, 0.2, 2000.0, 0.001, 0.1,
         Ram(4000.0, 0.4, 2.0e6, 0.8)},
        // The piles below bring what real tests bring and B01 to B14 lack:
        // long piles whose toe and the shaft just above it answer at nearly
        // the same time, large open pipes, spun concrete pipes, resistance
        // falling with depth or in two layers apart, the pulses of other
        // hammers and gauges further off.
        {"B15", "long steel pipe, shaft strongest near the toe",
         Steel({{42.0, PipeArea(0.762, 0.016)}}), std::numbers::pi * 0.762, 1.0, 2.5,
         2600.0, Layer(0.0, 39.5, 0.1, 1.0), 0.0025, 0.35, 1000.0, 0.003, 0.45,
         Ram(9000.0, 1.0, 3.0e6, 0.8), k20kHz, true, {8.0, -20.0, 6.0, 0.6}},
        // Loose fill over dense sand in the last 7.5 m above the toe.
        {"B16", "long concrete pile, dense sand just above the toe",
         Concrete(0.6, 34.0), 2.4, 0.8, 1.5,
         2200.0, {{0.0, 25.0, 0.2, 0.4}, {25.0, 32.5, 1.0, 1.0}}, 0.0025, 0.3, 2000.0, 0.003, 0.4,
         Ram(10000.0, 1.0, 1.0e6, 0.75), k20kHz, true, {10.0, 25.0, 5.0, -0.5}, true},
        {"B17", "long steel H, 45 m, toe in dense gravel",
         Steel({{45.0, kHp360x174}}), 2.0 * (0.37 + 0.36), 0.7, 1.5,
         2000.0, Layer(0.0, 43.5, 0.3, 1.0), 0.002, 0.3, 800.0, 0.002, 0.5,
         Ram(5000.0, 1.1, 2.0e6, 0.8), k20kHz, true, {5.0, -15.0, 6.0, 0.8}, true},
        // A hydraulic hammer's heavy ram on a stiff cushion: the force rises
        // sharply and falls slowly, as the ram slows against the pile.
        {"B18", "large open-ended pipe, hydraulic hammer (sharp rise, long tail)",
         Steel({{38.0, PipeArea(1.219, 0.022)}}), std::numbers::pi * 1.219, 1.5, 3.0,
         5000.0, Layer(0.0, 35.0, 0.2, 1.0), 0.0025, 0.3, 1500.0, 0.004, 0.5,
         Ram(30000.0, 0.4, 8.0e6, 0.9), k20kHz, true, {15.0, 30.0, 8.0, -0.6}},
        {"B19", "spun concrete pipe, a helmet on packing (double peak)",
         SpunPipe(0.6, 0.1, 24.0), std::numbers::pi * 0.6, 0.8, 1.3,
         1300.0, Layer(0.0, 22.7, 0.4, 1.0), 0.002, 0.25, 1100.0, 0.0025, 0.4,
         RamOnHelmet(6000.0, 0.7, 3.0e6, 0.8, 1500.0, 0.8e6), k20kHz, true, {8.0, 18.0, 5.0, 0.5}, true},
        // An overconsolidated crust over softer clay.
        {"B20", "spun concrete pipe, resistance falling with depth, soft cushion (slow rise)",
         SpunPipe(0.5, 0.09, 28.0), std::numbers::pi * 0.5, 0.7, 1.2,
         1100.0, Layer(0.0, 26.8, 1.0, 0.3), 0.003, 0.2, 900.0, 0.002, 0.3,
         Ram(5000.0, 0.75, 0.45e6, 0.7), k20kHz, true, {6.0, -10.0, 4.0, -0.4}, true},
        // Sand from 3 to 8 m and from 15 to 21 m below grade, soft clay
        // around and between.
        {"B21", "concrete, resistance in two layers apart",
         Concrete(0.45, 24.0), 1.8, 0.8, 1.5,
         1400.0, {{3.0, 8.0, 1.0, 1.0}, {15.0, 21.0, 1.0, 1.2}}, 0.0025, 0.3, 900.0, 0.003, 0.5,
         Ram(6000.0, 1.0, 0.8e6, 0.75), k20kHz, true, {7.0, 15.0, 5.0, 0.5}},
        {"B22", "steel H, resistance falling with depth, a helmet (double peak)",
         Steel({{30.0, kHp310x110}}), 2.0 * (0.310 + 0.310), 0.6, 1.2,
         1000.0, Layer(0.0, 28.8, 1.0, 0.4), 0.0015, 0.6, 500.0, 0.002, 0.4,
         RamOnHelmet(4000.0, 0.8, 3.0e6, 0.8, 600.0, 0.5e6), k20kHz, true, {6.0, 20.0, 6.0, -0.7}, true},
        {"B23", "long steel pipe, two sand layers apart, soft cushion (slow rise)",
         Steel({{36.0, PipeArea(0.610, 0.0127)}}), std::numbers::pi * 0.610, 0.8, 2.0,
         1600.0, {{5.0, 12.0, 1.0, 1.0}, {22.0, 33.0, 0.8, 1.2}}, 0.002, 0.4, 700.0, 0.0025, 0.6,
         Ram(6000.0, 1.0, 0.5e6, 0.8), k20kHz, true, {6.0, -25.0, 5.0, 0.6}, true},
        {"B24", "long concrete pile, hydraulic hammer (sharp rise, long tail)",
         Concrete(0.5, 40.0), 2.0, 0.8, 1.8,
         2400.0, Layer(0.0, 38.2, 0.2, 1.0), 0.0025, 0.3, 1800.0, 0.003, 0.4,
         Ram(12000.0, 0.5, 4.0e6, 0.85), k20kHz, true, {10.0, 20.0, 5.0, 0.5}},
        {"B25", "steel H, quakes 4 and 5 mm",
         Steel({{20.0, kHp310x110}}), 2.0 * (0.310 + 0.310), 0.6, 1.0,
         800.0, Layer(0.0, 19.0, 0.5, 1.0), 0.004, 0.15, 600.0, 0.005, 0.9,
         Ram(4000.0, 1.0, 2.0e6, 0.8), k20kHz, true, {5.0, -12.0, 4.0, 0.4}, true},
        {"B26", "large open pipe, resistance falling with depth, noisy gauges",
         Steel({{32.0, PipeArea(1.016, 0.019)}}), std::numbers::pi * 1.016, 1.2, 2.5,
         3000.0, Layer(0.0, 29.5, 1.0, 0.5), 0.0015, 0.2, 1200.0, 0.003, 0.5,
         Ram(14000.0, 0.7, 5.0e6, 0.85), k20kHz, true, {18.0, -35.0, 10.0, -1.0}, true},
        // Four more, added after the fit's method had been chosen and before
        // the fit ever ran on them: the check of the method on piles it has
        // not seen.
        // Clay over a sand layer that ends 2 m above the toe, soft clay below.
        {"B27", "long spun concrete pipe, sand ending above the toe, a helmet (double peak)",
         SpunPipe(0.8, 0.12, 38.0), std::numbers::pi * 0.8, 1.0, 2.0,
         2400.0, {{4.0, 14.0, 0.3, 0.5}, {20.0, 33.0, 1.0, 1.0}}, 0.0025, 0.35, 1500.0, 0.0035, 0.5,
         RamOnHelmet(9000.0, 0.9, 3.5e6, 0.8, 2000.0, 1.2e6), k20kHz, true, {8.0, 15.0, 5.0, 0.5}, true},
        {"B28", "long steel H, friction rising with depth, soft cushion (slow rise), quakes 3 and 4 mm",
         Steel({{41.0, kHp360x174}}), 2.0 * (0.37 + 0.36), 0.7, 1.2,
         1600.0, Layer(0.0, 39.8, 0.3, 1.0), 0.003, 0.5, 900.0, 0.004, 0.2,
         Ram(6000.0, 1.0, 0.5e6, 0.8), k20kHz, true, {6.0, -20.0, 6.0, -0.6}, true},
        // Soft clay down to 18 m below grade, then sand.
        {"B29", "large open pipe, resistance only in a lower layer, hydraulic hammer (sharp rise, long tail)",
         Steel({{35.0, PipeArea(1.2, 0.02)}}), std::numbers::pi * 1.2, 1.5, 3.0,
         3500.0, Layer(18.0, 32.0, 0.8, 1.0), 0.002, 0.25, 2000.0, 0.002, 0.8,
         Ram(25000.0, 0.5, 7.0e6, 0.9), k20kHz, true, {14.0, -30.0, 8.0, 0.7}, true},
        {"B30", "concrete, resistance falling with depth, damping 0.9 s/m, hydraulic hammer",
         Concrete(0.45, 29.0), 1.8, 0.8, 1.5,
         1500.0, Layer(0.0, 27.5, 1.0, 0.3), 0.0012, 0.9, 700.0, 0.002, 0.15,
         Ram(9000.0, 0.5, 3.5e6, 0.85), k20kHz, true, {9.0, 25.0, 5.0, -0.8}, true},
    };

    // Set aside before the fit's method was tuned on B01 to B15, B18, B21
    // and B24: a long pile of each kind, both spun concrete pipes, the
    // double peaks, the slow rises, the falling and the layered resistance
    // and the noisiest gauges.

    std::vector<BedPile> bed;
    for (const Row& row : rows) {
        BedPile b;
        b.id = row.id;
        b.description = row.description;
        b.pile = row.pile;
        b.pile.gaugeDepth = row.gaugeDepth;
        b.pile.gradeDepth = row.gradeDepth;
        b.pile.shaftResistance = row.shaftResistance;
        b.pile.shaftLayers = row.shaftLayers;
        b.pile.shaftQuake = row.shaftQuake;
        b.pile.shaftDamping = row.shaftDamping;
        b.pile.toeResistance = row.toeResistance;
        b.pile.toeQuake = row.toeQuake;
        b.pile.toeDamping = row.toeDamping;
        b.pile.ram = row.ram;
        b.perimeter = row.perimeter;
        b.settings.recordStep = row.recordStep;
        b.embeddedLengthGiven = row.embeddedLengthGiven;
        b.heldOut = row.heldOut;
        b.instruments = row.instruments;
        b.instruments.seed = static_cast<unsigned>(bed.size() + 1);
        bed.push_back(std::move(b));
    }
    return bed;
}

BedBlow MakeBedBlow(const BedPile& bedPile)
{
    const SimulatedPile& p = bedPile.pile;
    const SimulatedBlow sim = SimulatePile(p, bedPile.settings);
    const Instruments& ins = bedPile.instruments;

    BedBlow blow;
    blow.dtMs = static_cast<float>(sim.recordStep * 1000.0);
    Noise noise(ins.seed);
    const auto count = sim.force.size();
    blow.force.resize(count);
    blow.zv.resize(count);
    // The velocity integrated from the accelerometer wanders off the pile's
    // by its offset and noise. The analyser takes that wander off as a
    // straight line from the impact to where the record comes to rest, and
    // holds it at rest from there, as a record ends: a constant offset is
    // taken off but for what it gathered before the impact, and the noise
    // leaves a wander that no line removes.
    std::vector<double> velocity(count);
    double wander = 0.0; // m/s
    for (std::size_t i = 0; i < count; ++i) {
        const double f = sim.force[i] + ins.forceOffset + ins.forceNoise * noise.Normal();
        if (i > 0)
            wander += (ins.accelOffset + ins.accelNoise * noise.Normal()) * sim.recordStep;
        const double fade = bedPile.endsAtRest ? RestFade(static_cast<double>(count - 1 - i) * sim.recordStep) : 1.0;
        velocity[i] = sim.velocity[i] * fade + wander;
        blow.force[i] = static_cast<float>(f);
        blow.maxForce = std::max(blow.maxForce, sim.force[i]);
        blow.maxVelocity = std::max(blow.maxVelocity, sim.velocity[i]);
    }
    const auto impact = static_cast<std::size_t>(std::lround(bedPile.settings.impactAt / sim.recordStep));
    const auto restSamples = static_cast<std::size_t>(std::lround(kRest / sim.recordStep));
    const std::size_t rest = count > restSamples ? count - 1 - restSamples : 0;
    if (impact < rest && bedPile.endsAtRest) {
        const double atRest = velocity[rest];
        const auto span = static_cast<double>(rest - impact);
        for (std::size_t i = impact + 1; i <= rest; ++i)
            velocity[i] -= atRest * static_cast<double>(i - impact) / span;
    }
    for (std::size_t i = rest; i < count && bedPile.endsAtRest; ++i)
        velocity[i] = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        blow.zv[i] = static_cast<float>(sim.gaugeImpedance * velocity[i]);

    const double c = p.WaveSpeed();
    blow.length = sim.lengthBelowGauges;
    blow.embeddedLength = sim.lengthBelowGauges - std::max(0.0, sim.gradeBelowGauges);
    blow.embeddedLengthGiven = bedPile.embeddedLengthGiven;
    blow.waveSpeed = c / 1000.0;
    blow.density = p.density;
    blow.area = sim.gaugeImpedance * 1000.0 / (p.density * c);
    blow.perimeter = bedPile.perimeter;
    double sectionTop = 0.0;
    for (std::size_t k = 0; k < p.sections.size(); ++k) {
        if (k > 0 && sectionTop > p.gaugeDepth && p.sections[k].area != p.sections[k - 1].area)
            blow.sectionChanges.push_back({sectionTop - p.gaugeDepth, p.sections[k].area});
        sectionTop += p.sections[k].length;
    }

    blow.shaft = 0.0;
    for (const double r : sim.nodeShaft)
        blow.shaft += r;
    blow.toe = p.toeResistance;
    blow.total = blow.shaft + blow.toe;
    blow.maxToeDisplacement = sim.maxToeDisplacement * 1000.0;
    blow.toeQuake = p.toeQuake * 1000.0;
    blow.set = sim.finalTopDisplacement * 1000.0;
    blow.toeMobilised = sim.toeSlip > 0.0;
    blow.energy = sim.energyIn;
    return blow;
}

bool WriteBlowCsv(const BedBlow& blow, const std::string& path)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "w"), std::fclose);
    if (!file)
        return false;
    std::fputs("time_ms,force_kN,zv_kN\n", file.get());
    for (std::size_t i = 0; i < blow.force.size(); ++i) {
        std::fprintf(file.get(), "%.5f,%.3f,%.3f\n", static_cast<double>(blow.dtMs) * static_cast<double>(i),
                     static_cast<double>(blow.force[i]), static_cast<double>(blow.zv[i]));
    }
    return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

std::vector<std::string> FitCommandOptions(const BedBlow& blow, const std::string& csvPath)
{
    const auto number = [](double x) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", x);
        return std::string(text);
    };
    std::vector<std::string> options = {"--csv",        csvPath,
                                        "--length",     number(blow.length),
                                        "--wave-speed", number(blow.waveSpeed),
                                        "--material-wave-speed", number(blow.waveSpeed),
                                        "--density",    number(blow.density),
                                        "--area",       number(blow.area),
                                        "--perimeter",  number(blow.perimeter)};
    if (blow.embeddedLengthGiven) {
        options.push_back("--embedded-length");
        options.push_back(number(blow.embeddedLength));
    }
    if (!blow.sectionChanges.empty()) {
        std::string list;
        for (const BedBlow::SectionChange& change : blow.sectionChanges)
            list += (list.empty() ? "" : ",") + number(change.depth) + ":" + number(change.area);
        options.push_back("--area-below");
        options.push_back(list);
    }
    return options;
}

} // namespace pilesim
