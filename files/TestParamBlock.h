// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The 37 numeric test parameters of the open file, four bytes each, in the
// order the result files store them. The frame checks and stores them in
// FrameState::ApplyTestParams; readers fill them, the side panel and the
// dialogs edit them, writers and reports read them.
//
// A plain value: copying copies all 37 words, the flag bytes included.
struct TestParamBlock {
    static constexpr int kWords = 37;

    float pileLength = 0.0f;       // 0, m
    float embeddedLength = 0.0f;   // 1, m
    float testLength = 0.0f;       // 2, m: pile below the gauges
    float area = 0.0f;             // 3, m2
    float waveSpeed = 0.0f;        // 4, c at the gauges, km/s
    float overallWaveSpeed = 0.0f; // 5, c_L, km/s
    float jc = 0.0f;               // 6, CASE damping factor
    std::array<float, 4> accelSensitivity{}; // 7-10: A1 to A4, mV/g
    std::array<float, 4> accelReplay{};      // 11-14
    std::array<bool, 4> accelPair{};         // 15: one byte per channel
    std::array<float, 4> strainSensitivity{}; // 16-19: e1 to e4, uV/ue
    std::array<float, 4> strainReplay{};      // 20-23
    std::array<bool, 4> strainPair{};         // 24
    float perimeter = 0.0f;        // 25, m
    float density = 0.0f;          // 26, kg/m3
    // 27: carried, checked and stored, read by no computation; every reader
    // sets 0.02.
    float ratio = 0.0f;
    float ratedEnergy = 0.0f;      // 28, kN.m: drop height x hammer weight
    float dropHeight = 0.0f;       // 29, m
    float hammerWeight = 0.0f;     // 30, kN
    std::int32_t testTime = 0;     // 31, seconds since 1970-01-01 00:00 UTC
    // 32: in the order of the pile-section names.
    std::int32_t sectionShape = 2;
    std::array<float, 4> sectionDims{1.0f, 1.0f, 0.1f, 0.0f}; // 33-36, m
};

// The perimeter (m) the block holds for a record that gives no section. The
// fit of a blow given without one (the command-line tool's) takes it too,
// so that the window and the tool build the same model from the same blow.
constexpr float kPerimeterNotGiven = 1.0f;

// The result files store the block as its 148-byte image.
static_assert(sizeof(bool) == 1);
static_assert(sizeof(TestParamBlock) == 4 * TestParamBlock::kWords);
static_assert(offsetof(TestParamBlock, accelPair) == 4 * 15);
static_assert(offsetof(TestParamBlock, strainPair) == 4 * 24);
static_assert(offsetof(TestParamBlock, perimeter) == 4 * 25);
static_assert(offsetof(TestParamBlock, testTime) == 4 * 31);
static_assert(offsetof(TestParamBlock, sectionDims) == 4 * 33);
