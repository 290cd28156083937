// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// The two cut-offs (Hz) the wave filters run with: the low-pass filter
// first, then the high-pass one, over the same samples.
struct FilterCutoffs {
    float highPass = 0.0f;
    float lowPass = 3000.0f;
};

// The highest cut-offs the filters are run with; a larger entry is filtered
// with these.
inline constexpr float kMaxHighPassHz = 1000.0f;
inline constexpr float kMaxLowPassHz = 10000.0f;

// Whether a pair as the engineer entered it may be filtered with: both are
// finite numbers and the high-pass cut-off is not above the low-pass one
// (equal is fine). The pair is checked before it is clamped, so 2000 with
// 5000 passes and runs with 1000, while 100 with 50 is refused.
bool AreFilterCutoffsAccepted(const FilterCutoffs& entered);

// The pair the filters run with: the high-pass cut-off brought into
// 0..1000, the low-pass into 0..10000.
FilterCutoffs ClampFilterCutoffs(const FilterCutoffs& entered);

// The message and caption of a refused pair in the interface language
// (1 English, otherwise Chinese), UTF-8.
std::string FilterCutoffRefusalText(int language);
std::string FilterCutoffRefusalCaption(int language);
