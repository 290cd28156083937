// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBlowRecord.h"

#include <algorithm>
#include <array>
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

// Loads a record of two accelerometers and two strain gauges (the analysers'
// single-blow layouts) into channels 1 and 2 of the blow, with the replay
// factors and the file's sensitivities as the further factors; channels 3
// and 4 stay empty. The second-factor entry 2 serves both strain channels,
// as the analysers' files carry one.
inline void LoadTwoPairChannels(CBlowRecord& blow, int mode, std::array<const float*, 2> accel,
                                std::array<const float*, 2> strain, std::array<float, 2> accelSens,
                                std::array<float, 2> strainSens, const std::array<float, 2>& accelReplay,
                                const std::array<float, 2>& strainReplay, const std::array<float, 4>& fileSens,
                                const std::array<float, 4>& secondFactors)
{
    blow.SetAccelDataEx(mode, {accel[0], accel[1], nullptr, nullptr},
                        {accelSens[0], accelSens[1], 0.0f, 0.0f},
                        {accelReplay[0], accelReplay[1], 1.0f, 1.0f},
                        {fileSens[0], fileSens[1], -1.0f, -1.0f},
                        {secondFactors[0], secondFactors[1], -1.0f, -1.0f});
    blow.SetStrainDataEx(mode, {strain[0], strain[1], nullptr, nullptr},
                         {strainSens[0], strainSens[1], 0.0f, 0.0f},
                         {strainReplay[0], strainReplay[1], 1.0f, 1.0f},
                         {fileSens[2], fileSens[3], -1.0f, -1.0f},
                         {secondFactors[2], secondFactors[3], -1.0f, -1.0f});
}
