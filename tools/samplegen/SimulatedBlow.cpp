// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SimulatedBlow.h"

#include "PileSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// How fast the bending of an off-centre impact fades (ms).
constexpr float kBendingFade = 3.0f;

// The pile of the blow as the simulator takes it: the whole pile from its
// top, the ground and the soil of the blow's depth, the crack where the blow
// has one, and the ram falling onto its cushion on the top.
pilesim::SimulatedPile PileOf(const DrivingSample::Blow& blow)
{
    using namespace DrivingSample;
    const auto d = [](float value) { return static_cast<double>(value); };
    const double c = d(kWaveSpeed) * 1000.0;
    const double gaugeDepth = d(kPileLength) - d(kTestLength);
    pilesim::SimulatedPile pile;
    pile.density = d(kDensity);
    pile.youngModulus = c * c * d(kDensity) / 1000.0;
    if (blow.damageShare < 1.0f) {
        const double crackTop = gaugeDepth + d(kDamageDepth);
        pile.sections = {{crackTop, d(kArea)},
                         {d(kDamageLength), d(kArea) * d(blow.damageShare)},
                         {d(kPileLength) - crackTop - d(kDamageLength), d(kArea)}};
    } else {
        pile.sections = {{d(kPileLength), d(kArea)}};
    }
    pile.gaugeDepth = gaugeDepth;
    pile.gradeDepth = d(kPileLength) - d(blow.embeddedLength);

    // The unit shaft resistance of each layer down to the toe; the simulator
    // shares the shaft total out by the layers' shape.
    const double embedded = d(blow.embeddedLength);
    for (std::size_t i = 0; i < kShaftLayers.size(); ++i) {
        const ShaftLayer& layer = kShaftLayers[i];
        const double top = d(layer.top);
        const double bottom = i + 1 < kShaftLayers.size() ? std::min(d(kShaftLayers[i + 1].top), embedded) : embedded;
        if (bottom > top)
            pile.shaftLayers.push_back(
                {top, bottom, d(layer.unitAtTop), d(layer.unitAtTop) + d(layer.slope) * (bottom - top)});
    }
    const Soil soil = SoilOf(blow);
    pile.shaftResistance = soil.shaft;
    pile.shaftQuake = d(kShaftQuake) / 1000.0;
    pile.shaftDamping = d(kShaftDamping);
    pile.toeResistance = soil.toe;
    pile.toeQuake = d(kToeQuake) / 1000.0;
    pile.toeDamping = d(kToeDamping);

    pile.useRam = true;
    pile.ram.ramMass = d(kHammerWeight) * 1000.0 / d(kGravity);
    pile.ram.impactVelocity = std::sqrt(2.0 * d(kFallEfficiency) * d(kGravity) * d(blow.dropHeight));
    pile.ram.cushionStiffness = d(kCushionStiffness) * 1000.0;
    // The cushion gives back the square of its restitution of what it stored.
    pile.ram.restitution = std::sqrt(d(kCushionReturn));
    return pile;
}

// The soil sends little energy away into the ground, so in soft clay the
// pile may still ring at the end of the record. The program reads any
// velocity left at the end of a record as drift of the accelerometer and
// tilts the whole velocity to remove it, which would move the set. So the
// last samples fade the velocity smoothly to rest, the last three to exact
// zeros: the acceleration then ends in zeros and the record is read as it
// was simulated.
void FadeToRest(std::vector<float>& velocity)
{
    constexpr std::size_t kFade = 200;
    constexpr std::size_t kAtRest = 3;
    if (velocity.size() < kFade + kAtRest)
        return;
    const std::size_t start = velocity.size() - kAtRest - kFade;
    for (std::size_t i = start; i < velocity.size(); ++i) {
        const float x = std::min(static_cast<float>(i - start) / static_cast<float>(kFade), 1.0f);
        velocity[i] *= 1.0f - x * x * (3.0f - 2.0f * x);
    }
}

} // namespace

bool SimulatedBlow::Simulate(const DrivingSample::Blow& blow, int count, float dt, float impact)
{
    using namespace DrivingSample;
    force.clear();
    velocity.clear();
    if (count <= 0 || !(dt > 0.0f) || !IsDrivableDepth(blow.embeddedLength))
        return false;

    pilesim::SimulationSettings settings;
    settings.recordStep = static_cast<double>(dt) / 1000.0;
    settings.samples = count;
    onset = impact;
    settings.impactAt = static_cast<double>(impact) / 1000.0;
    // Only the record is kept: the pile need not come to rest.
    settings.settleTime = 0.0;
    const pilesim::SimulatedBlow simulated = pilesim::SimulatePile(PileOf(blow), settings);
    if (simulated.force.size() != static_cast<std::size_t>(count))
        return false;
    force.assign(simulated.force.begin(), simulated.force.end());
    velocity.assign(simulated.velocity.begin(), simulated.velocity.end());
    FadeToRest(velocity);
    return true;
}

std::vector<float> SimulatedBlow::Strain(float gain, float bending, float dt) const
{
    using namespace DrivingSample;
    const float ea = kWaveSpeed * kWaveSpeed * kDensity * kArea;
    std::vector<float> out(force.size());
    for (std::size_t i = 0; i < force.size(); ++i) {
        const float t = static_cast<float>(i) * dt - onset;
        const float bent = t > 0.0f ? bending * std::exp(-t / kBendingFade) : 0.0f;
        out[i] = (gain + bent) * force[i] / ea;
    }
    return out;
}

std::vector<float> SimulatedBlow::Acceleration(float gain, float dt) const
{
    std::vector<float> out(velocity.size(), 0.0f);
    const float perSecond = 1000.0f / dt;
    for (std::size_t i = 1; i < velocity.size(); ++i)
        out[i] = gain * (velocity[i] - velocity[i - 1]) * perSecond;
    return out;
}
