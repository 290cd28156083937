// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrivingSample.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace DrivingSample {

namespace {

// A hammer lifted by a winch never falls twice the same height: the drop of
// each kept blow differs from the nominal one by this many 2 % steps. A fixed
// table, so that every run makes the same files.
constexpr std::array<int, kBlowCount> kStrikeScatter = {0, 1, -1, 2, 0, -2, 1, 0, -1, 1,
                                                        2, -1, 0, 1, -2, 0, 1, -1, 0, 2};

// The layers: soft clay to 3 m, silty clay to 7 m, then dense sand.
constexpr float kSiltTop = 3.0f;
constexpr float kSandTop = 7.0f;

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

Blow MakeDamagedBlow()
{
    Blow blow;
    blow.number = 1;
    blow.embeddedLength = kDamagedEmbedded;
    blow.dropHeight = kDropHeight;
    blow.testTime = kDamagedPileTime;
    blow.damageShare = kDamageShare;
    return blow;
}

float ShaftResistance(float z)
{
    if (z < kSiltTop)
        return 10.0f;
    if (z < kSandTop)
        return 18.0f + 3.0f * (z - kSiltTop);
    return 35.0f + 3.0f * (z - kSandTop);
}

float ShaftDamping(float z)
{
    if (z < kSiltTop)
        return 0.65f;
    if (z < kSandTop)
        return 0.5f;
    return 0.2f;
}

float NodeShaftResistance(float embeddedLength, float depth, float h)
{
    const float ground = kTestLength - embeddedLength;
    const float inSoil = std::clamp((depth + h / 2.0f - ground) / h, 0.0f, 1.0f);
    return ShaftResistance(std::max(depth - ground, 0.0f)) * inSoil;
}

float NodeShaftDamping(float embeddedLength, float depth)
{
    return ShaftDamping(std::max(depth - (kTestLength - embeddedLength), 0.0f));
}

float ToeResistance(float z)
{
    // Unit end bearing (kPa) times the area: low in the clay, rising fast
    // once the toe is in the sand.
    const float unit = z < kSandTop ? 600.0f + 50.0f * z : 3500.0f + 500.0f * (z - kSandTop);
    return unit * kArea;
}

} // namespace DrivingSample
