// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cmath>
#include <initializer_list>
#include <vector>

// Embedded lengths of drives as engineers record them, blow by blow.

// Blows counted per step: counts[k] blows in the step k steps below start,
// spread evenly from the step's start, typed to the millimetre.
inline std::vector<float> CountedLengths(double start, double step, std::initializer_list<int> counts)
{
    std::vector<float> lengths;
    int k = 0;
    for (const int count : counts) {
        for (int j = 0; j < count; ++j) {
            const double at = start + step * (k + static_cast<double>(j) / count);
            lengths.push_back(static_cast<float>(std::round(at * 1000.0) / 1000.0));
        }
        ++k;
    }
    return lengths;
}

// 38 blows measured to the mm from 6.000 m, at uneven sets: 7, 8, 11 and
// 12 of them in the steps of 0.25 m from 6.000 m, the first blow of the
// second step on its start, 6.250 m.
inline std::vector<float> MeasuredLengths()
{
    std::vector<float> lengths;
    const int counts[] = {7, 8, 11, 12};
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < counts[k]; ++j) {
            const double at = j == 0 ? (k == 1 ? 0.0 : 0.004 * k) : (j + 0.35 * ((j * 7 + k) % 3)) / (counts[k] + 1);
            lengths.push_back(static_cast<float>(std::round((6.0 + 0.25 * (k + at)) * 1000.0) / 1000.0));
        }
    }
    return lengths;
}
