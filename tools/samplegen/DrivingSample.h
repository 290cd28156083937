// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The made-up tests that the sample records show: 400 mm square precast
// concrete piles, 20 m long with their gauges 1 m below the top, driven
// through clay into dense sand by a 25 kN drop hammer. The record of pile
// P07 keeps one blow every 0.5 m of penetration through the sand, from
// 7.5 m to 17.0 m embedded, so its resistance grows and its set shrinks
// from blow to blow.
// Pile P12 of the same kind was broken in handling: over 2 m from 9 m below
// its gauges the cracked section keeps 40 % of the sound impedance. It is
// tested with one blow at the end of its drive.
//
// Units as the parameter block keeps them: lengths in m, the area in m2,
// wave speeds in km/s, the density in kg/m3, forces in kN, times in ms for
// the samples and seconds since 1970 for the clock.
namespace DrivingSample {

constexpr float kPileLength = 20.0f;
// Pile below the gauges: the length the waves see.
constexpr float kTestLength = 19.0f;
constexpr float kSide = 0.4f;
constexpr float kArea = kSide * kSide;
constexpr float kPerimeter = 4.0f * kSide;
constexpr float kDensity = 2450.0f;
constexpr float kWaveSpeed = 4.0f;
constexpr float kJc = 0.5f;
constexpr float kDropHeight = 1.0f;
constexpr float kHammerWeight = 25.0f;

// The record, as a field instrument takes it: 1024 samples at 20 kHz
// (51.2 ms), the hammer landing 7.5 ms after the trigger's pre-trigger
// start. The W01 reader takes the zero line of its strain channels from the
// first 80 samples, which the lead-in keeps quiet.
constexpr int kSamples = 1024;
constexpr float kDt = 0.05f;
constexpr float kOnset = 7.5f;

constexpr int kBlowCount = 20;
constexpr float kFirstEmbedded = 7.5f;
constexpr float kEmbeddedStep = 0.5f;

// Sensor factors of the two strain transducers and the two accelerometers.
constexpr float kStrainSensitivity = 1.5f;
constexpr float kAccelSensitivity = 0.35f;

// 2025-04-18 09:30:00 UTC, when the first kept blow was struck; one blow is
// kept every 75 s. The damaged pile was tested at 14:10:00 the same day.
constexpr std::int32_t kFirstBlowTime = 1744968600;
constexpr std::int32_t kBlowSpacing = 75;
constexpr std::int32_t kDamagedPileTime = 1744985400;

// The damage of pile P12: the impedance falls to kDamageShare of the sound
// section over kDamageLength metres from kDamageDepth below the gauges.
constexpr float kDamagedEmbedded = 16.0f;
constexpr float kDamageDepth = 9.0f;
constexpr float kDamageLength = 2.0f;
constexpr float kDamageShare = 0.4f;

// One blow: how deep the pile stood, how far the hammer fell and how much
// of the pile's impedance is left at the damage (1 for a sound pile).
struct Blow {
    int number = 0;              // from 1
    float embeddedLength = 0.0f; // m
    float dropHeight = 0.0f;     // m
    std::int32_t testTime = 0;   // s
    float damageShare = 1.0f;
};

// The kept blows of P07 in driving order.
std::vector<Blow> MakeBlows();
// A driving record of count blows of the same pile, the first firstEmbedded
// metres deep, each step metres deeper than the one before; the drops scatter
// as P07's do.
std::vector<Blow> MakeDrive(int count, float firstEmbedded, float step);
// How the engineer typed each blow's length: as it stands, to the mm or the
// cm rounded to the nearest, read off the mark below it (rounded down), in
// whole inches or hundredths of a foot (stored in metres, as the record
// keeps every length), or to the cm with every seventh blow (the 4th, 11th,
// ...) to the mm; to the half cm, or in feet to one decimal.
enum class Reading {
    Exact,
    Millimetre,
    Centimetre,
    MillimetreDown,
    CentimetreDown,
    Inch,
    HundredthFoot,
    CentimetreSomeMillimetre,
    HalfCentimetre,
    TenthFoot
};
// The length at of blow n (from 1) as the engineer types it so.
float TypedLength(double at, Reading reading, int n = 1);
// A drive counted per step: counts[k] blows in the k-th step below
// firstEmbedded (the counts taken again from the first when the drive is
// longer than they are), each step's blows spread evenly from its start,
// count blows in all, each length typed as reading says; the drops scatter
// as P07's do.
std::vector<Blow> MakeCountedDrive(int count, double firstEmbedded, double step, const std::vector<int>& counts,
                                   Reading reading);
// Where blow n (from 1) of that drive stands, as the hammer drove it.
double CountedDepth(int n, double firstEmbedded, double step, const std::vector<int>& counts);
// The blows of that drive in each step of length `over` from
// firstEmbedded, shallowest first, by where the hammer drove them: the
// counts the engineer would have counted over that step.
std::vector<int> CountsOver(int count, double firstEmbedded, double step, const std::vector<int>& counts,
                            double over);
// Whether a pile of this test may stand embeddedLength deep: in the ground,
// with the gauges above it.
bool IsDrivableDepth(float embeddedLength);
// The one blow of the damaged pile P12.
Blow MakeDamagedBlow();

// The layers below the ground, top down: soft clay to 3 m, silty clay to
// 7 m, then dense sand. The unit shaft resistance (kPa) rises linearly
// within a layer, from unitAtTop by slope kPa a metre, down to the next
// layer's top (the last has no bottom).
struct ShaftLayer {
    float top = 0.0f; // m below the ground
    float unitAtTop = 0.0f;
    float slope = 0.0f;
};
constexpr std::array<ShaftLayer, 3> kShaftLayers = {{{0.0f, 10.0f, 0.0f}, {3.0f, 18.0f, 3.0f}, {7.0f, 35.0f, 3.0f}}};

// Unit shaft resistance (kPa) at depth z (m) below the ground; the toe's
// resistance (kN) when it stands at depth z.
float ShaftResistance(float z);
float ToeResistance(float z);
// The shaft resistance (kN) between the depths from and to below the ground
// (the unit resistance integrated over the perimeter): exact, as the unit
// resistance is linear within each layer.
double ShaftResistanceBetween(double from, double to);

// The static resistance (kN) of the soil a blow is made with: the shaft over
// the embedded length and the toe.
struct Soil {
    double shaft = 0.0;
    double toe = 0.0;
    double Total() const { return shaft + toe; }
};
Soil SoilOf(const Blow& blow);

// The shaft resistance (kPa) that a model segment from top to top + h below
// the gauges carries when the pile stands embeddedLength deep: the mean unit
// resistance over the segment's length, none in air, so that the segments
// together hold the soil's shaft resistance exactly.
float SegmentShaftResistance(float embeddedLength, float top, float h);
// Smith damping of the shaft (s/m), the same at every depth.
constexpr float kShaftDamping = 0.25f;
constexpr float kShaftQuake = 2.5f; // mm
constexpr float kToeQuake = 3.0f;   // mm
constexpr float kToeDamping = 0.5f; // s/m

// The ram lands with this share of its free-fall energy (the winch line and
// the guides take the rest) on the helmet's cushion: a spring of the
// stiffness below (kN/mm) while it is squeezed, which gives back the share
// kCushionReturn of the energy it stored (it unloads along a stiffer line)
// and pushes only while compressed.
constexpr float kFallEfficiency = 0.8f;
constexpr float kCushionStiffness = 1000.0f;
constexpr float kCushionReturn = 0.5f;
constexpr float kGravity = 9.81f; // m/s2

} // namespace DrivingSample
