// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <vector>

// The made-up test that the sample records show: a 400 mm square precast
// concrete pile, 20 m long with its gauges 1 m below the top, driven through
// clay into dense sand by a 60 kN drop hammer falling 1.5 m. The record
// keeps one blow every 0.6 m of penetration, from 6.0 m to 17.4 m embedded,
// so its resistance grows and its set shrinks from blow to blow.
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
constexpr float kDropHeight = 1.5f;
constexpr float kHammerWeight = 60.0f;

// The record: 1024 samples 0.25 ms apart, one a metre of wave travel as the
// analyser of the X01 files samples, long enough for the pile to come to
// rest; the hammer lands after 22.5 ms. The quiet lead-in is long on
// purpose: the W01 reader takes the zero line of its strain channels from
// the mean of their first 80 samples.
constexpr int kSamples = 1024;
constexpr float kDt = 0.25f;
constexpr float kOnset = 22.5f;

constexpr int kBlowCount = 20;
constexpr float kFirstEmbedded = 6.0f;
constexpr float kEmbeddedStep = 0.6f;

// Sensor factors of the two strain transducers and the two accelerometers.
constexpr float kStrainSensitivity = 1.5f;
constexpr float kAccelSensitivity = 0.35f;

// 2025-04-18 09:30:00 UTC, when the first kept blow was struck; one blow is
// kept every 75 s.
constexpr std::int32_t kFirstBlowTime = 1744968600;
constexpr std::int32_t kBlowSpacing = 75;

// One kept blow: how deep the pile stood and how far the hammer fell.
struct Blow {
    int number = 0;              // from 1
    float embeddedLength = 0.0f; // m
    float dropHeight = 0.0f;     // m
    std::int32_t testTime = 0;   // s
};

// The kept blows in driving order.
std::vector<Blow> MakeBlows();

// Unit shaft resistance (kPa) and Smith damping (s/m) at depth z (m) below
// the ground; the toe's resistance (kN) when it stands at depth z.
float ShaftResistance(float z);
float ShaftDamping(float z);
float ToeResistance(float z);
constexpr float kShaftQuake = 2.5f; // mm
constexpr float kToeQuake = 3.0f;   // mm
constexpr float kToeDamping = 0.5f; // s/m

// The hammer lands with this share of the free-fall energy (the winch line
// and the guides take the rest) on a cushion: a spring of the stiffness
// below (kN/mm) while it is squeezed that gives back the share kCushionReturn
// of its energy (stiffer unloading), and pushes only while compressed.
constexpr float kFallEfficiency = 0.7f;
constexpr float kCushionStiffness = 250.0f;
constexpr float kCushionReturn = 0.25f;
constexpr float kGravity = 9.81f; // m/s2

} // namespace DrivingSample
