// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

// A copy of a file's channel samples at least as long as the blow record's
// sample count: when the record keeps a longer count than the file holds,
// the channel setters read zeros there instead of past the file's array.
class PaddedChannel {
public:
    PaddedChannel(std::span<const float> samples, int count)
        : m_Data(std::max(samples.size(), static_cast<std::size_t>(std::max(count, 0))), 0.0f)
    {
        std::copy(samples.begin(), samples.end(), m_Data.begin());
    }
    const float* data() const { return m_Data.data(); }

private:
    std::vector<float> m_Data;
};
