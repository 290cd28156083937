// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A one-blow W01 record as the field analyser itself writes it, which is
// not what the program's Save As writes: the analyser stores what its
// converters read, acceleration counts of 1 m/s2 about 0 and strain counts
// about its 2048 mid-scale with the gauge's own zero offset, as signed
// 16-bit samples. The program's reader takes the accelerometer counts as
// they are and the strain counts less the mean of their first 80 samples,
// divided by 200 c_L (c_L in km/s), as strain channels.
struct InstrumentW01Blow {
    std::string project;
    std::string pileId;
    // The analyser's wall-clock reading, broken down as UTC.
    std::int32_t clock = 0;
    float area = 0.0f;       // m2
    float waveSpeed = 0.0f;  // km/s
    float density = 0.0f;   // kg/m3
    float jc = 0.0f;
    float testLength = 0.0f; // m, below the gauges
    float dt = 0.0f;         // ms
    std::array<float, 2> accelSensitivity{};
    std::array<float, 2> strainSensitivity{};
    // What the gauges read: acceleration (m/s2) and strain as a strain
    // channel holds it (force / (c^2 rho A), c in km/s), 1024 samples each.
    std::array<std::vector<float>, 2> acceleration;
    std::array<std::vector<float>, 2> strain;
    // The zero offset of each strain gauge's converter, in counts.
    std::array<int, 2> strainZero{};
};

// The file's bytes; empty when a channel does not hold 1024 samples.
std::vector<std::uint8_t> InstrumentW01Image(const InstrumentW01Blow& blow);
