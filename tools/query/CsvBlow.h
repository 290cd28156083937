// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The columns of the header line, in order: each value is read whole, with
// a point, or the file is refused naming the line, the column and its text.
inline constexpr std::array<std::string_view, 3> kCsvColumns{"time_ms", "force_kN", "zv_kN"};

// One blow read from a CSV file: a header line naming the columns
// time_ms,force_kN,zv_kN, then one sample a line at a fixed interval.
struct CsvBlow {
    std::vector<float> force;
    std::vector<float> zv;
    float dt = 0.0f;
};

// Fills blow from the file; false with a message naming the file (and the
// line) when the file cannot be read, a value is not a finite number, the
// times are not at a fixed increasing interval, or there are fewer than 2 or
// more than maxSamples samples.
bool ReadCsvBlow(const std::string& path, int maxSamples, CsvBlow& blow, std::string& error);
