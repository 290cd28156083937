// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <vector>
#include <cstdint>
#include <string>

// One hammer blow of the other analyser's numbered text files (.000, .001):
// what the import fills and the export writes from. Every field starts at
// 0, and a value the file does not hold stays 0.
struct PdaRecord {
    static constexpr int kSamples = 1024;

    // AR of the file in cm2; after scaling AR / 10, in 0.001 m2.
    float area = 0.0f;
    // WS of the file, m/s; 4000 when outside 1500 to 10000 after scaling.
    float waveSpeed = 0.0f;
    float rawLength = 0.0f;          // LE as read
    float rawSpecificWeight = 0.0f;  // SP as read
    std::int32_t sampleCount = 0;    // from "SAM:", or the estimate (512 or 1024)
    std::int32_t sampleInterval = 0; // us, the nearest whole one to statedInterval
    // The interval the header states, us: a frequency's (FRE: 10240 states
    // 97.656) is no whole number of them.
    double statedInterval = 0.0;
    float length = 0.0f;             // LE: the pile below the gauges, m
    float pileLength = 0.0f;         // LP: the whole pile, m; 0 when the file has none
    float waveSpeed2 = 0.0f;         // m/s
    float density1 = 0.0f;           // kg/m3
    float density2 = 0.0f;           // kg/m3
    float accelSensitivity1 = 0.0f;
    float accelSensitivity2 = 0.0f;
    float strainSensitivity1 = 0.0f;
    float strainSensitivity2 = 0.0f;
    // Line 2's "Project Name - ..., Pile Name - ..., PD -".
    std::string projectName;
    std::string pileName;
    // The header's test date and clock (line 4, local time); year 0 when
    // the file has none, or one that is no day (the export then writes
    // none).
    int testYear = 0;
    int testMonth = 0;
    int testDay = 0;
    int testHour = 0;
    int testMinute = 0;
    int testSecond = 0;
    // Force samples; after scaling strain values.
    std::array<float, kSamples> forceBlock{};
    // Velocity samples as read; after scaling the accelerations.
    std::array<float, kSamples> velocityBlock{};
    // The two blocks as the file holds them (counts), kept by the scaling:
    // whether a channel measured the blow is asked of these.
    // Empty until scaled.
    std::vector<float> forceCounts;
    std::vector<float> velocityCounts;
};
