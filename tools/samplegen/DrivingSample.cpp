// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrivingSample.h"

#include <array>
#include <cstddef>

namespace DrivingSample {

namespace {

// A hammer lifted by a winch never falls twice the same height: the drop of
// each kept blow differs from the nominal one by this many 2 % steps. A fixed
// table, so that every run makes the same files.
constexpr std::array<int, kBlowCount> kStrikeScatter = {0, 1, -1, 2, 0, -2, 1, 0, -1, 1,
                                                        2, -1, 0, 1, -2, 0, 1, -1, 0, 2};

// The layers: soft clay to 4 m, silty clay to 12 m, then dense sand.
constexpr float kSiltTop = 4.0f;
constexpr float kSandTop = 12.0f;

} // namespace

std::vector<Blow> MakeBlows()
{
    std::vector<Blow> blows;
    for (int k = 0; k < kBlowCount; ++k) {
        Blow blow;
        blow.number = k + 1;
        blow.embeddedLength = kFirstEmbedded + kEmbeddedStep * static_cast<float>(k);
        blow.dropHeight =
            kDropHeight * (1.0f + 0.02f * static_cast<float>(kStrikeScatter[static_cast<std::size_t>(k)]));
        blow.testTime = kFirstBlowTime + kBlowSpacing * k;
        blows.push_back(blow);
    }
    return blows;
}

float ShaftResistance(float z)
{
    if (z < kSiltTop)
        return 10.0f;
    if (z < kSandTop)
        return 18.0f + 3.0f * (z - kSiltTop);
    return 50.0f + 5.0f * (z - kSandTop);
}

float ShaftDamping(float z)
{
    if (z < kSiltTop)
        return 0.65f;
    if (z < kSandTop)
        return 0.5f;
    return 0.2f;
}

float ToeResistance(float z)
{
    // Unit end bearing (kPa) times the area: low in the clay, rising fast
    // once the toe is in the sand.
    const float unit = z < kSandTop ? 600.0f + 50.0f * z : 4000.0f + 800.0f * (z - kSandTop);
    return unit * kArea;
}

} // namespace DrivingSample
