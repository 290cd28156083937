// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The one table of the ranges the program holds its values to. Every reader,
// dialog, box, tool option and writer asks it, through PileParamCheck or,
// for a constant, RangeOf.

#include <array>
#include <cstddef>

// Whether a value can be one of a pile's, its hammer's or its gauges': what
// every reader asks of the values a record states before its blow is shown,
// what every dialog, box and tool option asks of a typed value, and what
// Save As asks before it writes. A blow whose pile has no length, a negative
// area or a wave speed no material carries still gives numbers (t2 before
// the impact, capacities of millions of kN, integrity class I), so such a
// value is refused with its name, its value and its range. The ranges are
// kept in one table (kRangeTable), so that no path takes a value another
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
    Ratio,            // the block's ratio, carried with it
    Jc,               // CASE damping factor
    Sensitivity,      // a channel's sensitivity
    ReplayFactor,     // a channel's replay factor
    DropHeight,       // m, the hammer's
    HammerWeight,     // kN
    SectionDimension, // m, a side, diameter or thickness of the section
    SectionShape,     // the section's shape code, a whole number
    DrivingStep,      // m, the embedded length between pile-driving groups
    Gravity,          // m/s², g for forces shown in tonnes
    // The signal-matching model's values; the bounds of a value take its
    // range.
    Impedance,          // kN.s/m, a segment's
    Damping,            // s/m, a segment's or the toe's
    UnitShaftResistance, // kPa
    ShaftQuake,         // mm
    ToeGap,             // mm
    ToeResistance,      // kN
    ToeQuake,           // mm
    ToeMass,            // kg, the soil plug's or the radiation's
    RadiationDamping,   // the toe's radiation damping
    LayerThickness,     // m, a soil layer's
    PileDamping,        // the pile's own damping
    UnloadingRatio,     // shaft Ru/Rl and Qu/Ql
    ReloadingRatio,     // shaft and toe Rn/Rl
    ToeUnloadingRatio,  // the toe's Qu/Ql
    // Dates, by their calendar year (DateFault).
    TestDate,
    ConstructionDate,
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

inline constexpr std::array<RangedValue, static_cast<std::size_t>(PileParam::ConstructionDate) + 1> kRangeTable{{
    // No pile tested with a hammer is shorter than a metre: the gauges sit a
    // diameter or two below the head, and the signal-matching model needs
    // two segments of at least half a metre. None is a kilometre long.
    // Whether the record lasts long enough for its length is the blow's
    // check.
    {PileParam::PileLength, {1.0f, 1000.0f}, "pile length", "桩长", "m", 1.0f, "a pile", "桩"},
    // Before the first blow a pile may stand on the ground. The pile-driving
    // lengths (initial, last) are embedded lengths too.
    {PileParam::EmbeddedLength, {0.0f, 1000.0f}, "embedded length", "入土深度", "m", 1.0f, "a pile", "桩"},
    {PileParam::TestLength, {1.0f, 1000.0f}, "test length (below the gauges)", "测点下桩长", "m", 1.0f, "a pile",
     "桩"},
    // The slenderest driven pile, a steel bar micropile of 25 mm, has
    // 4.9 cm²: 1 cm² leaves a margin below every pile. The largest bored
    // piles are 5 m across (19.6 m²), a barrette's panel has some 10 m², a
    // driven pile's steel or concrete far less: 20 m² is beyond every one of
    // them (100 m² from a damaged field gave capacities of 1.6 million kN).
    {PileParam::Area, {1e-4f, 20.0f}, "area", "截面积", "m²", 1.0f, "a pile", "桩"},
    // Of the sections the area takes: 1 cm² has 3.5 cm round a circle and
    // 4 cm round a square, so 1 cm is below every one; 20 m² has 16 m round
    // a circle and 24 m round a 2 m x 10 m panel, and the H and thin-walled
    // sections with more perimeter per area are far smaller: 100 m is beyond
    // every pile.
    {PileParam::Perimeter, {0.01f, 100.0f}, "perimeter", "周长", "m", 1.0f, "a pile", "桩"},
    // Every pile material carries a stress wave at 1500 to 10000 m/s: timber
    // and concrete at some 3000 to 4500, steel at 5100 to 5200. Outside it
    // the impedance and 2L/c are no pile's (32767 m/s from a damaged field
    // gave capacities of 80,000 kN).
    {PileParam::WaveSpeed, {1.5f, 10.0f}, "wave speed", "波速", "m/s", 1000.0f, "a pile", "桩"},
    {PileParam::OverallWaveSpeed, {1.5f, 10.0f}, "overall wave speed", "整桩波速", "m/s", 1000.0f, "a pile", "桩"},
    // The lightest pile material, timber, has 400 to 900 kg/m³ (even balsa
    // 150): 100 kg/m³ leaves a margin below every pile. The upper bound,
    // above every metal, is the one the program has always taken from the
    // engineer.
    {PileParam::Density, {100.0f, 23000.0f}, "density", "密度", "kg/m³", 1.0f, "a pile", "桩"},
    // Every reader sets 0.02 and no computation uses it; the block carries
    // it within the range it has always been held to.
    {PileParam::Ratio, {0.0f, 0.3f}, "ratio", "比例", "", 1.0f, "a pile", "桩"},
    // The CASE damping factor is a fraction of the impedance.
    {PileParam::Jc, {0.0f, 1.0f}, "Jc", "Jc", "", 1.0f, "a pile", "桩"},
    // Sensitivities of pile-test transducers are a few tenths to a few
    // hundred (mV/g, µV/µε); a gain of a million or more turns every count
    // into a force or speed no hammer makes. No sensor has a sensitivity of
    // 0 or below: a negative one turns the channel's wave round (tension in
    // a concrete pile, capacities four times the pile's), and below 0.0001
    // the blow record cannot scale a channel. (A record's 0 says a channel
    // has no sensor: its readers take it.)
    {PileParam::Sensitivity, {1.0e-4f, 1.0e6f}, "sensitivity", "灵敏度", "", 1.0f, "a sensor", "传感器"},
    // Replay factors are about 1. The program writes 0 for a channel left
    // out of the choice, and the readers take the size of a signed one, so
    // only the size is bounded.
    {PileParam::ReplayFactor, {0.0f, 1.0e6f, true, true}, "replay factor", "修正系数", "", 1.0f, "a pile", "桩"},
    // A drop of a centimetre to a hundred metres, a ram of 10 N to 100,000 t:
    // what the parameter dialog has always taken. Beyond them a hammer's
    // energy and the capacities worked from it are no hammer's (1e30 kN gave
    // an energy of 2.27e32 kN).
    {PileParam::DropHeight, {0.01f, 100.0f}, "drop height", "落距", "m", 1.0f, "a hammer", "锤"},
    {PileParam::HammerWeight, {0.01f, 1.0e6f}, "hammer weight", "锤重", "kN", 1.0f, "a hammer", "锤"},
    // A side, diameter or wall of a section, 0 where the shape has none: the
    // largest bored piles are 5 m across and a barrette's panel 10 m long;
    // 20 m is beyond every one.
    {PileParam::SectionDimension, {0.0f, 20.0f}, "section dimension", "截面尺寸", "m", 1.0f, "a section", "截面"},
    // The nine section shapes Pile Setting offers, by their codes (round,
    // ..., other): a code past them is no section, and drawn as a round one
    // it gave a perimeter of another pile.
    {PileParam::SectionShape, {0.0f, 8.0f}, "section shape", "截面形状", "", 1.0f, "a section", "截面"},
    // The embedded length between two groups of blows: lengths are typed to
    // the millimetre, and no step is longer than a pile.
    {PileParam::DrivingStep, {0.001f, 1000.0f}, "increment", "入土桩长增量", "m", 1.0f, "a step", "增量"},
    // The gravity forces are turned into tonnes with, as Operation Setting
    // has always taken it: round the 9.78 to 9.83 m/s² of the earth's
    // surface and the 10 some codes take; 0 would turn every force into
    // an infinity.
    {PileParam::Gravity, {1.0f, 20.0f}, "g", "g", "m/s²", 1.0f, "the setting", "设置"},
    // The signal-matching model's values. The setters keep a value only
    // inside its range and Border Set takes a bound only inside it, so that
    // the fit, which moves every value within its bounds, never ends on a
    // value the model cannot hold, and a fit the program saves opens again
    // as it was saved.
    //
    // density x c x area over the ranges a pile's values have (100 to
    // 23,000 kg/m³, 1.5 to 10 km/s, 0.0001 to 20 m²): 0.015 to 4.6 million
    // kN.s/m. A model is built for every pile the program takes, and a
    // section the engineer gives scales that impedance.
    {PileParam::Impedance, {0.01f, 5.0e6f}, "impedance", "阻抗", "kN.s/m", 1.0f, "a model", "模型"},
    {PileParam::Damping, {0.0f, 10.0f}, "damping", "阻尼", "s/m", 1.0f, "a model", "模型"},
    // Above the 300 kPa of the default bounds, which hold every soil from
    // soft clay to weak rock.
    {PileParam::UnitShaftResistance, {0.0f, 500.0f}, "shaft resistance", "桩侧阻力", "kPa", 1.0f, "a model",
     "模型"},
    // Never 0: the soil's stiffness is R over the quake.
    {PileParam::ShaftQuake, {0.1f, 10.0f}, "shaft quake", "桩侧弹限", "mm", 1.0f, "a model", "模型"},
    {PileParam::ToeGap, {0.0f, 500.0f}, "toe gap", "桩端间隙", "mm", 1.0f, "a model", "模型"},
    // 20 MPa, the default upper bound of a toe's unit resistance, over
    // 50 m², more than any pile's toe bears on (a 5 m bored pile has
    // 19.6 m²), with room for an engineer's bound above the default. Down
    // to -100 kN, which the toe page has always taken.
    {PileParam::ToeResistance, {-100.0f, 1.0e6f}, "toe resistance", "桩端阻力", "kN", 1.0f, "a model", "模型"},
    // A large displacement pile's toe may need tens of millimetres.
    {PileParam::ToeQuake, {0.1f, 50.0f}, "toe quake", "桩端弹限", "mm", 1.0f, "a model", "模型"},
    {PileParam::ToeMass, {0.0f, 500000.0f}, "toe mass", "桩端质量", "kg", 1.0f, "a model", "模型"},
    {PileParam::RadiationDamping, {0.0f, 1.0f}, "toe radiation damping", "桩端辐射阻尼", "", 1.0f, "a model",
     "模型"},
    // Fifty layers down the longest pile the program takes (1000 m): the
    // last one takes what the 49 above it leave.
    {PileParam::LayerThickness, {0.0f, 1000.0f}, "thickness", "厚度", "m", 1.0f, "a model", "模型"},
    {PileParam::PileDamping, {0.0f, 1.0f}, "pile damping", "桩身阻尼", "", 1.0f, "a model", "模型"},
    {PileParam::UnloadingRatio, {0.0f, 1.0f}, "unloading ratio", "卸载比", "", 1.0f, "a model", "模型"},
    {PileParam::ReloadingRatio, {0.5f, 1.0f}, "reloading ratio", "再加载比", "", 1.0f, "a model", "模型"},
    {PileParam::ToeUnloadingRatio, {0.4f, 1.0f}, "Qu/Ql", "Qu/Ql", "", 1.0f, "a model", "模型"},
    // Dates, by their year. The formats are those of digital field
    // instruments and PC analysers, none older than 1980: a date before it
    // is a clock never set (a stamp of 0 is 1 January 1970). The VMD family,
    // W01 and X01 keep a date as 32-bit seconds from 1970, which end on
    // 19 January 2038: 2037 is the last year all of them hold, in every
    // zone. A date the table takes is one every writer keeps.
    {PileParam::TestDate, {1980.0f, 2037.0f}, "test date", "检测日期", "", 1.0f, "a test", "检测"},
    {PileParam::ConstructionDate, {1980.0f, 2037.0f}, "construction date", "灌注日期", "", 1.0f, "a test", "检测"},
}};

constexpr bool RangeTableInEnumOrder()
{
    for (std::size_t i = 0; i < kRangeTable.size(); ++i) {
        if (static_cast<std::size_t>(kRangeTable[i].param) != i)
            return false;
    }
    return true;
}
static_assert(RangeTableInEnumOrder(), "the range table is indexed by PileParam");
static_assert(kRangeTable.size() == static_cast<std::size_t>(PileParam::ConstructionDate) + 1,
              "every PileParam has its range");

// The range of a value, usable in a constant expression.
constexpr const PileParamRange& RangeOf(PileParam param)
{
    return kRangeTable[static_cast<std::size_t>(param)].range;
}
