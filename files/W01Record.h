// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <vector>
#include <cstdint>
#include <string>

// The header groups of a W01 record file: project, pile and date texts,
// the parameter table and the blow count. A plain value copied as a unit.
struct W01Info {
    std::string strProject;
    std::string strPileId;
    // The writer stores only the first five bytes of its date text (the
    // year and a dash); a read delivers those five bytes.
    std::string strDateText;
    // Parameter table, by the codes 'w', 't', 's', 'z', 'v', '|', 'u'. As
    // read: c_L and c in km/s ('w', 'v'), length below the gauges, area,
    // density (kg/m3, 'z'), Jc ('|') and modulus in MPa ('u').
    float fTableW = 0.0f;
    float fTableT = 0.0f;
    float fTableS = 0.0f;
    float fTableZ = 0.0f;
    float fTableV = 0.0f;
    float fTableBar = 0.0f;
    float fTableU = 0.0f;
    std::int32_t nBlowCount = 0;
};

// One blow of a W01 record file. Units are those a read delivers; the
// writer's units are given where they differ.
struct W01Blow {
    static constexpr int kSamples = 1024;
    static constexpr int kChannels = 4;

    // Seconds since 1970: the stored wall-clock reading counted as UTC.
    std::int32_t tStamp = 0;
    // Whether the blow holds a date and time that is one (tStamp 0 when
    // not); the writer stores an undated blow as such.
    bool bDated = true;
    float fArea = 0.0f;       // m2
    float fWaveSpeed = 0.0f;  // c, km/s (writer: m/s)
    float fInterval = 0.0f;   // s
    float fDensity = 0.0f;    // kg/m3 (writer: density x 9.81)
    float fModulus = 0.0f;    // MPa (writer: Pa)
    float fJc = 0.0f;
    float fTestLength = 0.0f; // m, pile below the gauges
    float fWaveSpeedL = 0.0f; // c_L, km/s (writer: m/s)
    // Samples each channel holds; the writer stores that many (1024 for a
    // count below 3 or above 1024).
    std::array<std::uint16_t, 2> nAccelCount{};
    // Sensitivity (writer: sensitivity x 9.8 x 5000).
    std::array<float, 2> fAccelSens{};
    std::array<std::uint16_t, 2> nStrainCount{};
    // Sensitivity (writer: 1000 / sensitivity).
    std::array<float, 2> fStrainSens{};
    // Accelerometer 1, accelerometer 2, strain 1, strain 2.
    std::array<std::array<float, kSamples>, kChannels> fCh{};
    // The channels as the file holds them (counts), kept by the reader's
    // conversion: whether a channel measured the blow is asked of these.
    // Empty in a record not read from a file.
    std::array<std::vector<float>, kChannels> fHeard{};
    // The pile's section, which the analyser's layout has no item for: the
    // program keeps it in an item of its own behind a tag, which other
    // readers pass over. The shape code, four dimensions (m), perimeter (m).
    bool bHasSection = false;
    std::int32_t nSectionShape = 0;
    std::array<float, 4> fSectionDims{};
    float fPerimeter = 0.0f;
};

// The in-memory form of one blow of a W01 file with the file's header.
struct W01Record {
    W01Info info;
    W01Blow blow;
};
