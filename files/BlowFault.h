// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PileParamCheck.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Why what a record states of one blow cannot be a measured blow: a short
// reason in the interface language for the message that refuses the file
// or the blow, empty when the blow can be one. A damaged blow shown as if
// it were sound reads as a pile (flat waves, integrity class I, capacities
// no pile has), so every reader asks before it shows a blow.
namespace blowfault {

// The sampling every instrument of the program's records stays within:
// from 1 MHz down to 5 kHz. A blow rises from its impact to its first peak
// in 1 to 3 ms; every pile-testing instrument samples at 5 kHz or faster,
// so that the shortest rise holds at least five samples. A coarser interval
// is a damaged field: 1,000 µs read into a 50 µs record gave a pile head
// 44.5 m/s fast and 7,071 kJ from a hammer of 25 kJ.
constexpr std::int64_t kMinIntervalUs = 1;
constexpr std::int64_t kMaxIntervalUs = 200;
constexpr int kMaxSamples = 4096;

// The sample interval in microseconds and the count of samples per channel:
// a whole number of microseconds as an integer field stores it, or a
// float as the formats that store milliseconds give it.
std::string Sampling(std::int64_t intervalUs, std::int64_t count);
std::string Sampling(float intervalUs, std::int64_t count);
// The blow's sampling (its interval dt in milliseconds), then its pile: the
// first of the two that no measured blow has.
std::string SamplingAndPile(const PileBlowParams& blow);
// The first channel whose sensitivity or replay factor no transducer has:
// "channel A1: sensitivity -1 (a sensor has 0.0001 to 1000000)". A channel
// the record loads has a sensor's sensitivity, or exactly 0 for none; a
// channel it does not use may give any finite value of a gain's size.
struct ChannelGain {
    const char* channel; // "A1", "e2"
    float sensitivity = 0.0f;
    float replay = 1.0f;
    bool used = true;
};
std::string Gains(std::span<const ChannelGain> channels);
// The same for a record of four pairs (A1 to A4, e1 to e4) and for one of
// two pairs with unit replay factors (A1, A2, e1, e2); used tells the
// channels the record loads, in the same order.
using FourFlags = std::array<bool, 4>;
std::string FourPairGains(const std::array<float, 4>& accelSens, const std::array<float, 4>& accelReplay,
                          const std::array<float, 4>& strainSens, const std::array<float, 4>& strainReplay,
                          const FourFlags& accelUsed, const FourFlags& strainUsed);
std::string TwoPairGains(const std::array<float, 2>& accelSens, const std::array<float, 2>& strainSens,
                         const FourFlags& used = {true, true, true, true});
// The same for a format that stores the sensitivities in its own unit
// (A1, A2, e1, e2 as stored): the fault is followed by the value the file
// holds, which the engineer finds in it: "... (the file stores -4900)".
std::string TwoPairGains(const std::array<float, 2>& accelSens, const std::array<float, 2>& strainSens,
                         const std::array<double, 4>& stored, const FourFlags& used = {true, true, true, true});
// What a block of samples measures, in the units the blow record keeps,
// with the largest size an instrument on a pile can give. A sample beyond it
// is a damaged byte (one flipped bit in an exponent gave 6.7e16 m/s), never
// a blow: its capacities and integrity class would read as a pile's.
enum class Measure {
    // m/s². Accelerometers of pile testing are rated to 5,000 to 10,000 g,
    // and an instrument's converter saturates near 22,000 g: 50,000 g is
    // beyond every one of them.
    Acceleration,
    // ‰ (a strain of 0.001 reads 1). Steel yields near 2,000 µε, concrete
    // crushes near 3,500 µε, and no strain transducer stays on a pile past a
    // few thousand: 10,000 µε, five times steel's yield.
    Strain,
    // % of the hammer's weight (the force channels of a record whose second
    // pair holds accelerometers): the same 50,000 g.
    HammerWeightShare,
};
// Velocities (m/s) a pile head can have: a drop hammer from 3 m strikes at
// 7.7 m/s, no hammer faster than about 10 m/s, and a pile head moves at
// most twice the ram's speed; 50 m/s is a free fall of 127 m.
constexpr float kMostVelocity = 50.0f;
// The first sample that is not a finite number; block names the curve
// ("force", "velocity", "channel 3") in English, blockZh in Chinese.
std::string Samples(std::span<const float> samples, const char* block, const char* blockZh);
// The same, then the first sample beyond what the measure can give.
std::string Samples(std::span<const float> samples, const char* block, const char* blockZh, Measure measure);
// The stored markers of an analysed blow (ms): the onset t0 within the
// record of count samples at dt, the first peak t1 after it and within the
// record. (Where t2 lies is the toe reflection's check.) A t1 at or before
// the onset recomputes c_L and BETA from a peak the blow never had.
std::string Markers(float t0, float t1, std::int32_t count, float dt);
// An analysed blow's force (kN) and ZV (kN): the strain and the velocity
// they stand for through the pile's EA = c²ρA (kN per ‰: c in km/s) and
// impedance Z = ρcA (kN·s/m) are held to the limits above.
std::string ForceSamples(std::span<const float> force, float ea);
std::string ZvSamples(std::span<const float> zv, float impedance);
// A value of a blow's header that every reading takes as a number (the
// hammer weight, the drop height, the lengths): the first one that is not a
// finite number, told with its field: "hammer weight nan kN (a number)". A
// NaN hammer weight gave the blow an energy transfer ratio of 0. A value
// that has a range is then held to it (told in the range's unit, scale
// turning the stored unit into it): "hammer weight 1e+30 kN (a hammer has
// 0.01 to 1000000 kN)"; where zeroIsNone, a stored 0 says the record does
// not give the value, which passes.
struct HeaderNumber {
    const char* english;
    const char* chinese;
    const char* unit;
    float value;
    std::optional<PileParam> range = std::nullopt;
    float scale = 1.0f;
    bool zeroIsNone = false;
};
std::string HeaderNumbers(std::span<const HeaderNumber> values);
// HeaderNumbers of the hammer: its drop height (m), then its weight (kN),
// each 0 where the record gives no hammer.
std::string HammerNumbers(float dropHeight, float hammerWeight);
// The pile's length and its embedded length (m) as a record states them:
// each in its range, the pile no longer than the record's waves reach (m;
// not asked where 0), the embedded length no longer than the pile.
// Where pileZeroIsNone, a pile length of 0 says the record states none (a
// frame's block may hold it so, and its result records keep it): it passes,
// and holds no embedded length to it.
std::string PileLengths(float pileLength, float embeddedLength, float reach, bool pileZeroIsNone = false);
// A section's shape code, as the table of ranges holds it: "section shape
// 9 (a section has 0 to 8)".
std::string SectionShape(int shape);
// A section a record keeps: its shape code (0 to 8), its four dimensions
// (m) and its perimeter (m), each in its range. Where perimeterWorked, the
// perimeter is the one the dimensions give, and a shape that gives none
// ("other", 0) passes.
std::string Section(int shape, const std::array<float, 4>& dims, float perimeter, bool perimeterWorked = false);
// The same for a section stored as a shape code and four dimensions in mm,
// the perimeter worked from them as the window works it.
std::string WorkedSection(int shape, const std::array<float, 4>& dimsMm);
// A channel's samples named by the channel ("A1", "e2"): "channel A1
// sample 5 ...".
std::string Channel(const char* channel, std::span<const float> samples, Measure measure);
// The four accelerometers and the four strain channels of a record, A1 to
// A4 then e1 to e4, each cut to its first count samples.
using Curve = std::array<float, 4096>;
std::string EightChannels(const std::array<Curve, 4>& accel, const std::array<Curve, 4>& strain, std::size_t count,
                          Measure strainMeasure);
// An analysed blow (a CASE result or a fit record): its force and ZV, then
// its eight channel curves, each cut to count samples; c in km/s, ρ in
// kg/m³, A in m².
std::string AnalysedBlow(const Curve& force, const Curve& zv, const std::array<Curve, 4>& accel,
                         const std::array<Curve, 4>& strain, std::int32_t count, float c, float density, float area,
                         bool hammerShares);
// A blow with no impact, a record of zeros or of one value throughout,
// gives an intact pile of integrity class I and a fit that keeps its start
// model: every curve of it stays within the noise of a gauge of its first
// sample (1 µε, 1 m/s²; for force and ZV the same strain and 1 mm/s).
bool Flat(std::span<const float> samples, Measure measure);
bool FlatWithin(std::span<const float> samples, double noise);
// Whether an analysed blow's force and ZV are both flat (EA and Z as for
// ForceSamples and ZvSamples).
bool FlatForceAndZv(std::span<const float> force, std::span<const float> zv, float ea, float impedance);
// "no blow recorded (...)" in the interface language.
std::string NoBlowRecorded();
// Velocities (m/s) of a record that stores them.
std::string VelocitySamples(std::span<const float> velocity, const char* block, const char* blockZh);
// A block of samples the file ends inside of.
std::string CutBlock(const char* block, const char* blockZh, int read, int expected);

// The reason of one blow of a record of several: "blow 1: ...".
std::string OfBlow(int blow, const std::string& fault);
// The message for blows first..last of the record at path that cannot be
// shown and are marked invalid, with the first one's reason.
std::string MarkedInvalid(const std::string& path, int first, int last, const std::string& fault);

} // namespace blowfault
