// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrivingSample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace DrivingSample {

namespace {

// A hammer lifted by a winch never falls twice the same height: the drop of
// each kept blow differs from the nominal one by this many 2 % steps. A fixed
// table, so that every run makes the same files.
constexpr std::array<int, kBlowCount> kStrikeScatter = {0, 1, -1, 2, 0, -2, 1, 0, -1, 1,
                                                        2, -1, 0, 1, -2, 0, 1, -1, 0, 2};


} // namespace

std::vector<Blow> MakeDrive(int count, float firstEmbedded, float step)
{
    std::vector<Blow> blows;
    for (int k = 0; k < count; ++k) {
        Blow blow;
        blow.number = k + 1;
        blow.embeddedLength = firstEmbedded + step * static_cast<float>(k);
        const int scatter = kStrikeScatter[static_cast<std::size_t>(k) % kStrikeScatter.size()];
        blow.dropHeight = kDropHeight * (1.0f + 0.02f * static_cast<float>(scatter));
        blow.testTime = kFirstBlowTime + kBlowSpacing * k;
        blows.push_back(blow);
    }
    return blows;
}

float TypedLength(double at, Reading reading, int n)
{
    // A hair above, so that a length on a mark reads as that mark.
    constexpr double kOnTheMark = 1e-9;
    constexpr double kInch = 0.0254;
    constexpr double kHundredthFoot = 0.003048;
    switch (reading) {
    case Reading::Inch:
        return static_cast<float>(std::round(at / kInch) * kInch);
    case Reading::HundredthFoot:
        return static_cast<float>(std::round(at / kHundredthFoot) * kHundredthFoot);
    case Reading::TenthFoot:
        return static_cast<float>(std::round(at / (10.0 * kHundredthFoot)) * 10.0 * kHundredthFoot);
    case Reading::HalfCentimetre:
        return static_cast<float>(std::round(at * 200.0) / 200.0);
    case Reading::CentimetreSomeMillimetre:
        return TypedLength(at, n % 7 == 4 ? Reading::Millimetre : Reading::Centimetre);
    case Reading::Millimetre:
        return static_cast<float>(std::round(at * 1000.0) / 1000.0);
    case Reading::Centimetre:
        return static_cast<float>(std::round(at * 100.0) / 100.0);
    case Reading::MillimetreDown:
        return static_cast<float>(std::floor(at * 1000.0 + kOnTheMark) / 1000.0);
    case Reading::CentimetreDown:
        return static_cast<float>(std::floor(at * 100.0 + kOnTheMark) / 100.0);
    case Reading::Exact:
        break;
    }
    return static_cast<float>(at);
}

double CountedDepth(int n, double firstEmbedded, double step, const std::vector<int>& counts)
{
    int k = 0;
    int left = n - 1; // blows before it
    for (;; ++k) {
        const int c = counts.empty() ? 1 : std::max(counts[static_cast<std::size_t>(k) % counts.size()], 1);
        if (left < c)
            return firstEmbedded + step * (static_cast<double>(k) + static_cast<double>(left) / c);
        left -= c;
    }
}

std::vector<Blow> MakeCountedDrive(int count, double firstEmbedded, double step, const std::vector<int>& counts,
                                   Reading reading)
{
    std::vector<Blow> blows = MakeDrive(count, static_cast<float>(firstEmbedded), 0.0f);
    for (Blow& blow : blows)
        blow.embeddedLength = TypedLength(CountedDepth(blow.number, firstEmbedded, step, counts), reading, blow.number);
    return blows;
}

std::vector<int> CountsOver(int count, double firstEmbedded, double step, const std::vector<int>& counts,
                            double over)
{
    std::vector<int> held;
    for (int n = 1; n <= count; ++n) {
        const double at = CountedDepth(n, firstEmbedded, step, counts) - firstEmbedded;
        // A blow on a step's mark opens it, the step as a float holds it.
        const auto k = static_cast<std::size_t>(std::floor(at / over + 1e-6));
        if (held.size() <= k)
            held.resize(k + 1, 0);
        ++held[k];
    }
    return held;
}

std::vector<Blow> MakeBlows()
{
    return MakeDrive(kBlowCount, kFirstEmbedded, kEmbeddedStep);
}

bool IsDrivableDepth(float embeddedLength)
{
    return embeddedLength > 0.0f && embeddedLength < kTestLength;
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
    const ShaftLayer* at = &kShaftLayers.front();
    for (const ShaftLayer& layer : kShaftLayers) {
        if (z >= layer.top)
            at = &layer;
    }
    return at->unitAtTop + at->slope * (std::max(z, 0.0f) - at->top);
}

namespace {

// The integral of the unit shaft resistance (kPa.m) from the ground down to
// depth z: each layer's linear unit integrated in closed form.
double ShaftIntegral(double z)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < kShaftLayers.size(); ++i) {
        const ShaftLayer& layer = kShaftLayers[i];
        const double top = static_cast<double>(layer.top);
        const double bottom = i + 1 < kShaftLayers.size() ? static_cast<double>(kShaftLayers[i + 1].top) : z;
        const double d = std::min(z, bottom) - top;
        if (d > 0.0)
            sum += static_cast<double>(layer.unitAtTop) * d + 0.5 * static_cast<double>(layer.slope) * d * d;
    }
    return sum;
}

} // namespace

double ShaftResistanceBetween(double from, double to)
{
    return to > from ? static_cast<double>(kPerimeter) * (ShaftIntegral(to) - ShaftIntegral(from)) : 0.0;
}

Soil SoilOf(const Blow& blow)
{
    Soil soil;
    soil.shaft = ShaftResistanceBetween(0.0, blow.embeddedLength);
    soil.toe = ToeResistance(blow.embeddedLength);
    return soil;
}

float SegmentShaftResistance(float embeddedLength, float top, float h)
{
    const double ground = static_cast<double>(kTestLength) - static_cast<double>(embeddedLength);
    const double from = std::max(0.0, static_cast<double>(top) - ground);
    const double to = static_cast<double>(top) + static_cast<double>(h) - ground;
    return static_cast<float>(ShaftResistanceBetween(from, to) / (static_cast<double>(kPerimeter) * static_cast<double>(h)));
}

float ToeResistance(float z)
{
    // Unit end bearing (kPa) times the area: low in the clay, rising fast
    // once the toe is in the sand.
    constexpr float kSandTop = kShaftLayers.back().top;
    const float unit = z < kSandTop ? 600.0f + 50.0f * z : 3500.0f + 500.0f * (z - kSandTop);
    return unit * kArea;
}

} // namespace DrivingSample
