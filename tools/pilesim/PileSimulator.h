// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// A pile struck by a hammer, simulated on its own terms to make blows whose
// soil is known: the test bed of the signal matching and the CASE method.
// It shares nothing with the program's pile and soil model, so that a fault
// there is not repeated here.
//
// The pile is cut into elements of one travel time, so that waves pass from
// node to node exactly, a node a step (the method of characteristics); the
// element length is the wave speed times that step, chosen fine (about
// 0.1 m). The nodes are massless joints between elements of possibly
// different impedance. Each node below grade carries the shaft resistance of
// the half elements beside it: an elastic-plastic spring (stiffness Ru /
// quake, slipping at +-Ru) and a damper J * Ru * v. The toe node carries the
// toe's elastic-plastic spring, which takes no tension (the toe lifts off the
// soil and meets it again where it left it), and its damper, which acts
// while the toe is on the soil; the toe's force is never a pull. A node's
// velocity solves its equilibrium implicitly in the springs and dampers, so
// a stiff toe (a quake near 0) stays stable.
//
// The top is struck either by a ram through a cushion (the ram a rigid mass,
// the cushion a spring that takes no tension and unloads along a stiffer
// line, losing energy by its coefficient of restitution), with or without a
// helmet of its own mass on a second such cushion, or by a prescribed
// force pulse (a half sine), after which the top is free.
//
// Units: kN, m, s, kN.s/m, kg inside; the inputs name theirs.

#include <vector>

namespace pilesim {

// One length of the pile, top down, of one cross-section.
struct PileSection {
    double length = 0.0; // m
    double area = 0.0;   // m2
};

// Unit shaft resistance varying linearly from its top to its bottom, over
// depths below grade (m). Only its shape counts: the shaft resistance of all
// layers together is scaled to the pile's shaft total.
struct ShaftLayer {
    double top = 0.0;
    double bottom = 0.0;
    double unitAtTop = 1.0;
    double unitAtBottom = 1.0;
};

struct RamHammer {
    double ramMass = 0.0;        // kg
    double impactVelocity = 0.0; // m/s
    double cushionStiffness = 0.0; // kN/m
    double restitution = 0.8;    // of the cushion, 0..1
    // A helmet between the ram's cushion and the pile top, on a cushion of
    // its own (a concrete pile's packing), or none where its mass is 0. The
    // helmet rings between its two cushions: the force at the top rises in
    // two peaks. Its cushion unloads by the same restitution.
    double helmetMass = 0.0;           // kg
    double pileCushionStiffness = 0.0; // kN/m
};

struct ForcePulse {
    double peak = 0.0;     // kN
    double duration = 0.0; // s, of the half sine
};

struct SimulatedPile {
    double youngModulus = 0.0; // kPa (kN/m2)
    double density = 0.0;      // kg/m3
    std::vector<PileSection> sections;
    double gaugeDepth = 0.0;   // below the top, m
    double gradeDepth = 0.0;   // below the top, m: the soil starts here

    double shaftResistance = 0.0; // kN, below grade, in all
    std::vector<ShaftLayer> shaftLayers;
    double shaftQuake = 0.0025;   // m
    double shaftDamping = 0.0;    // J, s/m
    double toeResistance = 0.0;   // kN
    double toeQuake = 0.0025;     // m
    double toeDamping = 0.0;      // J, s/m
    // A toe fixed in place (no resistance limit): for checks only.
    bool toeFixed = false;

    bool useRam = true;
    RamHammer ram;
    ForcePulse pulse;

    double WaveSpeed() const; // m/s
    double Length() const;    // m, top to toe
};

// The waves at the gauges and what the blow did, sampled every recordStep.
struct SimulatedBlow {
    double recordStep = 0.0; // s
    std::vector<double> force;    // kN at the gauges
    std::vector<double> velocity; // m/s at the gauges
    double gaugeImpedance = 0.0;  // kN.s/m of the section at the gauges

    // Energy the hammer passed into the pile top, kJ, and where it went: the
    // soil's springs and dampers (work done on them), what the pile holds
    // (strain and motion) at the end.
    double energyIn = 0.0;
    double energyToSoil = 0.0;
    double energyInPile = 0.0;

    double maxToeDisplacement = 0.0; // m
    double finalToeDisplacement = 0.0;
    double finalTopDisplacement = 0.0; // m: the permanent set once at rest
    double toeSlip = 0.0; // m: how far the toe spring slipped in all

    // The modelled lengths (whole elements): the gauges below the top and
    // the toe below the gauges, the grade below the gauges.
    double elementLength = 0.0;
    double lengthBelowGauges = 0.0;
    double gradeBelowGauges = 0.0;
    // Per node from the top (elementLength apart): the static shaft
    // resistance the simulation gave it (kN).
    std::vector<double> nodeShaft;
};

struct SimulationSettings {
    double recordStep = 0.00005; // s between recorded samples
    int samples = 1024;
    double impactAt = 0.005;     // s after the record starts
    // Steps of the simulation per recorded sample; 0 chooses the fewest that
    // keep the elements at most maxElementLength long.
    int stepsPerSample = 0;
    double maxElementLength = 0.1; // m
    // After the record, the blow runs on this long so the pile comes to
    // rest and its set can be read.
    double settleTime = 0.25; // s
};

SimulatedBlow SimulatePile(const SimulatedPile& pile, const SimulationSettings& settings);

} // namespace pilesim
