// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <optional>
#include <span>
#include <string>

// Whether a value can be one of a pile's, its hammer's or its gauges': what
// every reader asks of the values a record states before its blow is shown,
// what every dialog, box and tool option asks of a typed value, and what
// Save As asks before it writes. A blow whose pile has no length, a negative
// area or a wave speed no material carries still gives numbers (t2 before
// the impact, capacities of millions of kN, integrity class I), so such a
// value is refused with its name, its value and its range. The ranges are
// kept in one table (RangeTable), so that no path takes a value another
// refuses.
enum class PileParam {
    PileLength,       // m
    EmbeddedLength,   // m, also the pile-driving lengths (initial, last)
    TestLength,       // m, the pile below the gauges
    Area,             // m²
    Perimeter,        // m, the section's circumference
    WaveSpeed,        // c at the gauges, km/s (told in m/s)
    OverallWaveSpeed, // c_L, km/s (told in m/s)
    Density,          // kg/m³
    Jc,               // CASE damping factor
    Sensitivity,      // a channel's sensitivity
    ReplayFactor,     // a channel's replay factor
    DropHeight,       // m, the hammer's
    HammerWeight,     // kN
    SectionDimension, // m, a side, diameter or thickness of the section
    DrivingStep,      // m, the embedded length between pile-driving groups
    Gravity,          // m/s², g for forces shown in tonnes
};

// The values a pile can have, in the units the program keeps (those of the
// test parameter block). A gain's range bounds its size: its sign may turn
// a channel round, and below 0.001 the channel is left without data.
struct PileParamRange {
    float low = 0.0f;
    float high = 0.0f;
    bool lowIncluded = true;
    bool ofMagnitude = false; // the range bounds abs(value)

    bool Holds(float value) const;
};

// One row of the table: the value's range and how a refusal tells it.
struct RangedValue {
    PileParam param;
    PileParamRange range;
    const char* english; // "wave speed"
    const char* chinese;
    const char* unit; // as told, "" for none
    // Wave speeds are kept in km/s and told in m/s, as the engineer types
    // and reads them.
    float toTold;
    const char* who; // "a pile" in "a pile has 1 to 1000 m"
    const char* whoZh;
};

// Every ranged value, in the order of PileParam.
std::span<const RangedValue> RangeTable();

// One blow's parameters that the CASE values are computed from.
struct PileBlowParams {
    float testLength = 0.0f;       // m
    float area = 0.0f;             // m²
    float waveSpeed = 0.0f;        // km/s
    float overallWaveSpeed = 0.0f; // km/s
    float density = 0.0f;          // kg/m³
    std::optional<float> jc;       // for the records that carry one
    int count = 0;                 // samples per channel
    float dt = 0.0f;               // ms
};

class PileParamCheck {
public:
    static PileParamRange Range(PileParam param);
    static const RangedValue& Entry(PileParam param);
    // The parameter's name in the interface language ("wave speed", "波速").
    static std::string Name(PileParam param);
    // Empty when a pile can have the value; otherwise the name, the value
    // and the range in the interface language: "wave speed -1 m/s (a pile
    // has 1500 to 10000 m/s)".
    static std::string Check(PileParam param, float value);
    // The first of the blow's parameters that no pile has, then whether the
    // record lasts until the toe's reflection returns (2L/c_L): without it
    // there is no CASE value. The sampling itself (count 1 to 4096, a
    // positive interval) is the reader's to check first. Empty when sound.
    static std::string Check(const PileBlowParams& blow);
    // The shortest text that reads back as the value: 0, -1, 3e+38, nan.
    static std::string Number(float value);
    // A refused value as the refusal names it: Number, unless that text
    // would read as a value the range holds (1.0000001 told "1" against
    // "0 to 1"); then its digits in full, as typed.
    static std::string Refused(float value, float low, float high);
};
