// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// When the toe's reflection of one blow returns to the gauges: t2 = t1 +
// 2L/c_L after the first peak t1. Every CASE value reads the wave up at
// t2, so a blow whose t2 lies at or past its record's last sample has none.
struct ToeReflection {
    float testLength = 0.0f;       // L, m below the gauges
    float overallWaveSpeed = 0.0f; // c_L, km/s
    float peakTime = 0.0f;         // t1, ms
    int count = 0;                 // samples per channel
    float dt = 0.0f;               // ms
    // The length was typed as the pile length (a record that keeps one
    // length): the reason speaks of the pile length.
    bool pileLength = false;

    float ReturnTime() const; // t2, ms
    float RecordEnd() const;  // the last sample's time, (count - 1)·dt
    // The test length whose reflection returns at the record's last
    // sample: every test length inside the record is below it.
    float Reach() const;
};

// Empty when the reflection returns inside the record; otherwise why the
// blow has no CASE value, naming the test length, the wave speed, t1 +
// 2L/c, the record's end and length and the reach, in the interface
// language. A record without samples is the reader's to refuse: empty.
std::string CheckToeReflection(const ToeReflection& toe);
