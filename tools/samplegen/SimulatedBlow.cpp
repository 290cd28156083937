// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SimulatedBlow.h"

#include "CBlowRecord.h"
#include "CForwardSimulation.h"
#include "CPileSoilModel.h"
#include "CToeSoilElement.h"
#include "CTvxModel.h"
#include "PileNodeState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace {

// Gives every segment of the built model the soil of its depth: a segment
// above the ground has none, one that the ground line cuts gets the share
// of the resistance that lies in the soil.
void ApplySoil(CTvxModel& model, float embeddedLength)
{
    using namespace DrivingSample;
    const float ground = kTestLength - embeddedLength;
    const float h = model.GetSegmentLength();
    for (int i = 0; i < model.GetSegmentCount(); ++i) {
        const float top = static_cast<float>(i) * h - ground;
        const float bottom = top + h;
        const float inSoil = std::clamp(bottom / h, 0.0f, 1.0f);
        const float z = (std::max(top, 0.0f) + std::max(bottom, 0.0f)) / 2.0f;
        model.SetSegmentValue('R', i, ShaftResistance(z) * inSoil);
        model.SetSegmentValue('Q', i, kShaftQuake);
        model.SetSegmentValue('J', i, ShaftDamping(z));
    }
    model.SetToeValue('G', 0.0f);
    model.SetToeValue('R', ToeResistance(embeddedLength));
    model.SetToeValue('Q', kToeQuake);
    model.SetToeValue('J', kToeDamping);
}

// The hammer falling onto the cushion, then pushed back by it. Displacements
// in mm, velocities in m/s, times in ms, as in the model.
class Hammer {
public:
    explicit Hammer(float dropHeight)
    {
        using namespace DrivingSample;
        m_fMass = kHammerWeight * 1000.0f / kGravity;
        m_fVelocity = std::sqrt(2.0f * kFallEfficiency * kGravity * dropHeight);
    }

    // The force (kN) the cushion passes while the hammer stands at its
    // displacement and the pile top at top. It loads along its stiffness k
    // and unloads along k / r from the largest squeeze, r the share of the
    // energy it gives back, so the force is gone before the squeeze is.
    // Only the first impact is kept: in easy driving the pile runs away from
    // the hammer, which would land again late in the record and blur the set
    // of the blow the sample stands for.
    float CushionForce(float top)
    {
        using namespace DrivingSample;
        if (m_bReleased)
            return 0.0f;
        const float squeeze = m_fDisplacement - top;
        if (squeeze >= m_fMaxSqueeze) {
            m_fMaxSqueeze = squeeze;
            return kCushionStiffness * squeeze;
        }
        const float unloading = kCushionStiffness / kCushionReturn;
        const float f = kCushionStiffness * m_fMaxSqueeze - unloading * (m_fMaxSqueeze - squeeze);
        if (f > 0.0f)
            return f;
        m_bReleased = true;
        return 0.0f;
    }

    // One step of step ms under its weight and the cushion force.
    void Advance(float force, float step)
    {
        const float acceleration = DrivingSample::kGravity - force * 1000.0f / m_fMass;
        m_fVelocity += acceleration * step / 1000.0f;
        m_fDisplacement += m_fVelocity * step;
    }

private:
    float m_fMass = 0.0f;         // kg
    float m_fVelocity = 0.0f;     // m/s, downwards
    float m_fDisplacement = 0.0f; // mm, from where it lands
    float m_fMaxSqueeze = 0.0f;   // mm
    bool m_bReleased = false;
};

// The model's soil sends no energy away into the ground, so in soft clay
// the pile keeps ringing long after a real one would have stopped. The
// program reads whatever velocity is left at the end of a record as drift
// of the accelerometer and tilts the whole velocity to remove it, which
// would move the set by a few millimetres, up or down with the phase of the
// ringing. So the last samples fade the velocity smoothly to rest, the last
// three to exact zeros: the acceleration then ends in zeros and the record
// is read as it was simulated.
void FadeToRest(std::vector<float>& velocity)
{
    constexpr std::size_t kFade = 100;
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

bool SimulatedBlow::Simulate(const DrivingSample::Blow& blow, int count, float dt)
{
    using namespace DrivingSample;
    force.clear();
    velocity.clear();

    // The model is built from a measured pair, which only places its match
    // windows and first toe guess; both are replaced below.
    std::vector<float> none(static_cast<std::size_t>(count), 0.0f);
    auto model = std::make_unique<CTvxModel>();
    model->SetPileParams(kDensity, kWaveSpeed, kWaveSpeed, kTestLength, kArea, kPerimeter, count, dt);
    if (!model->SetMeasuredArrays(none.data(), none.data()))
        return false;
    ApplySoil(*model, blow.embeddedLength);

    const CPileSoilModel& pile = g_PileSoilModel;
    const auto nodes = static_cast<std::size_t>(pile.segmentCount);
    const auto steps = static_cast<std::size_t>(pile.stepCount);
    CForwardSimulation simulation(pile.segments.get(), pile.toe, pile.segmentLength, pile.step,
                                  pile.segmentCount, pile.stepCount);
    std::vector<PileNodeState> previous(nodes);
    std::vector<PileNodeState> next(nodes);
    ToeSoilState toe;
    Hammer hammer(blow.dropHeight);
    std::vector<float> stepForce(steps, 0.0f);
    std::vector<float> stepVelocity(steps, 0.0f);
    for (std::size_t s = 0; s < steps; ++s) {
        const float t = static_cast<float>(s) * pile.step;
        float f = 0.0f;
        if (t >= kOnset) {
            f = hammer.CushionForce(previous[0].u);
            hammer.Advance(f, pile.step);
        }
        simulation.Step(f, previous, next, toe, CForwardSimulation::kForcePrescribed);
        stepForce[s] = f;
        stepVelocity[s] = next[0].v;
        previous.swap(next);
    }

    force.assign(static_cast<std::size_t>(count), 0.0f);
    velocity.assign(static_cast<std::size_t>(count), 0.0f);
    ResampleCurve(stepForce.data(), pile.step, pile.stepCount, force.data(), dt, count);
    ResampleCurve(stepVelocity.data(), pile.step, pile.stepCount, velocity.data(), dt, count);
    FadeToRest(velocity);
    return true;
}

std::vector<float> SimulatedBlow::Strain(float gain) const
{
    using namespace DrivingSample;
    const float ea = kWaveSpeed * kWaveSpeed * kDensity * kArea;
    std::vector<float> out(force.size());
    for (std::size_t i = 0; i < force.size(); ++i)
        out[i] = gain * force[i] / ea;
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
