// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstddef>
#include <memory>

// Units throughout the pile and soil model: times in ms, lengths in m,
// displacements and quakes in mm, velocities in m/s (so mm = m/s x ms), wave
// speeds in m/ms, forces and toe resistances in kN, shaft resistances per unit
// of shaft area, damping factors in s/m, plug and radiation weights in kg.

// Fields of a segment record, in record order. The parameter groups, the fit
// file and the signal-matching model address them by these indices.
enum SegmentField : int {
    kSegZ = 0,       // impedance
    kSegJ = 1,       // shaft damping factor (s/m)
    kSegR = 2,       // static shaft resistance on loading, Rl
    kSegQ = 3,       // quake on loading, Ql (mm)
    kSegRu = 4,      // resistance limit on unloading
    kSegQu = 5,      // quake on unloading (mm)
    kSegRn = 6,      // upper limit of the remembered static resistance
    kSegA = 7,       // cross-section area
    kSegModulus = 8, // c^2 x density
    kSegC = 9,       // pile perimeter
    kSegFieldCount = 10
};

// Fields of the toe record, in record order.
enum ToeField : int {
    kToeG = 0,                // gap (mm)
    kToeJ = 1,                // toe damping factor (s/m)
    kToeSpare = 2,            // set up and bounded, read by no soil law
    kToeR = 3,                // static toe resistance (kN)
    kToeQ = 4,                // quake on loading (mm)
    kToeQu = 5,               // quake on unloading (mm)
    kToePlugWeight = 6,       // soil plug weight M (kg)
    kToeRadiationWeight = 7,  // radiation weight m (kg)
    kToeRadiationDamping = 8, // radiation damping j
    kToeRn = 9,               // upper limit of the remembered toe resistance
    kToeFieldCount = 10
};

// One pile segment: ten floats, addressed by SegmentField.
struct SegmentRecord {
    std::array<float, kSegFieldCount> values{};

    float& operator[](int field) { return values[static_cast<std::size_t>(field)]; }
    float operator[](int field) const { return values[static_cast<std::size_t>(field)]; }
};

// The toe soil: ten floats, addressed by ToeField.
struct ToeRecord {
    std::array<float, kToeFieldCount> values{};

    float& operator[](int field) { return values[static_cast<std::size_t>(field)]; }
    float operator[](int field) const { return values[static_cast<std::size_t>(field)]; }
};

// The discretised pile and its soil that the signal matching fits to the
// measured waves: the working segments and toe, their bounds, the initial
// copies, the working snapshot, the measured top curves at the model time
// step and the two computed top curves. A plain structure on purpose: the
// parameter groups, the schedule, the soil laws, the simulation, the penalty
// and the static load test all read and write its fields directly.
//
// Every table holds segmentCount records and every curve stepCount values;
// a model that could not be built has both counts 0 and null tables.
class CPileSoilModel {
public:
    CPileSoilModel() = default;
    CPileSoilModel(const CPileSoilModel&) = delete;
    CPileSoilModel& operator=(const CPileSoilModel&) = delete;

    // Builds the whole model from the measured top force and velocity (both
    // sampleCount values at dt, borrowed). Returns false, leaving the model
    // empty, when the pile would get fewer than two segments (the simulation
    // needs a top node and a toe node) or when the inputs give no usable step
    // count (cL or dt not positive, no samples, no arrays).
    //
    // How far a wave runs in one model step (there and back): the simulation
    // takes the top curve at its top node and finds the toe node
    // segmentCount - 1 segments below it, so a step of one segment length
    // returns the toe's reflection one step before 2L/cL. PileLength spreads
    // the run down the whole pile over those steps instead, so that the toe
    // answers at 2L/cL while every segment keeps its length L / n for the
    // resistance it carries.
    enum class StepTravel { Segment, PileLength };
    bool Setup(float pileLength, float nominalSegmentLength, float impedanceWaveSpeed,
               float waveSpeed, float area, float perimeter, float density, float sampleDt,
               int samples, const float* force, const float* velocity,
               StepTravel travel = StepTravel::Segment);
    // Releases every owned array; both counts become 0 and the borrowed
    // curves are forgotten.
    void Free();

    void SetShaftRuRatio(float ratio);
    void SetShaftQuRatio(float ratio);
    void SetShaftRnRatio(float ratio);
    void SetToeQuRatio(float ratio);
    void SetToeRnRatio(float ratio);
    void SetParamCount(int count) { paramCount = count; }
    // Points the reference set at the initial copies.
    void SelectInitialReference();
    // Exchanges every field, arrays and borrowed curves included, with other.
    void Swap(CPileSoilModel& other) noexcept;

    std::unique_ptr<SegmentRecord[]> segments;
    int segmentCount = 0;
    ToeRecord toe;
    float segmentLength = 0.0f;
    float c = 0.0f;  // wave speed of impedance and modulus
    float cL = 0.0f; // wave speed of the time step
    float L = 0.0f;
    // Borrowed; measuredVelocity is valid only while the caller of Setup runs.
    const float* measuredForce = nullptr;
    const float* measuredVelocity = nullptr;
    float dt = 0.0f;
    int sampleCount = 0;
    std::unique_ptr<float[]> forceAtStep;
    std::unique_ptr<float[]> velocityAtStep;
    float step = 0.0f;
    int stepCount = 0;
    std::unique_ptr<float[]> computedForce;
    std::unique_ptr<float[]> computedVelocity;
    std::unique_ptr<SegmentRecord[]> upper;
    std::unique_ptr<SegmentRecord[]> lower;
    std::unique_ptr<SegmentRecord[]> working;
    std::unique_ptr<SegmentRecord[]> initial;
    ToeRecord toeUpper;
    ToeRecord toeLower;
    ToeRecord toeWorking;
    ToeRecord toeInitial;
    float objective = 0.0f;
    float shaftRuRatio = 0.0f;
    float shaftQuRatio = 0.0f;
    float toeQuRatio = 0.0f;
    float shaftRnRatio = 0.0f;
    float toeRnRatio = 0.0f;
    int paramCount = 0;

private:
    void SetupSegments(float area, float perimeter, float density);
    void SetupToe(float area, float density);
};

// The one pile and soil model of the program.
extern CPileSoilModel g_PileSoilModel;

// Where the parameter groups take their start values from: null and zeros
// until SelectInitialReference.
extern SegmentRecord* g_RefSegments;
extern ToeRecord g_RefToe;
