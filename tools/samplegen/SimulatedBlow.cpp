// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SimulatedBlow.h"

#include "CBlowRecord.h"
#include "CForwardSimulation.h"
#include "CPileSoilModel.h"
#include "CToeSoilElement.h"
#include "PileNodeState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace {

// The model's segments: short, so that its time step (the travel time of a
// segment and back) is half the finest sample interval and the cushion is
// followed closely.
constexpr float kSegmentLength = 0.05f;
// The unloading shares of the soil springs, as the signal matching starts
// them.
constexpr float kUnloadingShare = 0.8f;
// How fast the bending of an off-centre impact fades (ms).
constexpr float kBendingFade = 3.0f;
// The gauges stand this far below the pile top.
constexpr float kGaugeDepth = DrivingSample::kPileLength - DrivingSample::kTestLength;

// Gives every node of the built model of the whole pile the soil of its
// depth and the element above it the blow's damage. Node i stands i segment
// lengths below the pile top, the gauges kPileLength - kTestLength below it;
// segment i is the element above node i.
void ApplySoil(CPileSoilModel& pile, const DrivingSample::Blow& blow)
{
    using namespace DrivingSample;
    const float h = pile.segmentLength;
    for (int i = 0; i < pile.segmentCount; ++i) {
        SegmentRecord& segment = pile.segments[static_cast<std::size_t>(i)];
        const float depth = static_cast<float>(i) * h - kGaugeDepth;
        segment[kSegR] = NodeShaftResistance(blow.embeddedLength, depth, h);
        segment[kSegQ] = kShaftQuake;
        segment[kSegJ] = NodeShaftDamping(blow.embeddedLength, depth);
        const float above = depth - h;
        if (above >= kDamageDepth - h / 2.0f && above < kDamageDepth + kDamageLength - h / 2.0f)
            segment[kSegZ] *= blow.damageShare;
    }
    pile.SetShaftRuRatio(kUnloadingShare);
    pile.SetShaftQuRatio(kUnloadingShare);
    pile.SetShaftRnRatio(kUnloadingShare);
    pile.toe[kToeG] = 0.0f;
    pile.toe[kToeR] = ToeResistance(blow.embeddedLength);
    pile.toe[kToeQ] = kToeQuake;
    pile.toe[kToeJ] = kToeDamping;
    pile.SetToeQuRatio(kUnloadingShare);
    pile.SetToeRnRatio(kUnloadingShare);
}

// The ram falling onto the cushion, then pushed back by it. Displacements in
// mm, velocities in m/s, times in ms, as in the model.
class Hammer {
public:
    explicit Hammer(float dropHeight)
    {
        using namespace DrivingSample;
        m_fMass = kHammerWeight * 1000.0f / kGravity;
        m_fVelocity = std::sqrt(2.0f * kFallEfficiency * kGravity * dropHeight);
    }

    // The force (kN) the cushion passes while the ram stands at its
    // displacement and the pile top at top. It loads along its stiffness k
    // and unloads along k / r from the largest squeeze, r the share of the
    // energy it gives back. Only the first contact is kept: in easy driving
    // the pile runs away from the ram, which would land again late in the
    // record and blur the set of the blow the sample stands for.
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

// The model's soil sends little energy away into the ground, so in soft clay
// the pile may still ring at the end of the record. The program reads any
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

bool SimulatedBlow::Simulate(const DrivingSample::Blow& blow, int count, float dt)
{
    using namespace DrivingSample;
    force.clear();
    velocity.clear();

    // The model of the whole pile, the ram landing on its top, is set up
    // from a measured pair, which only gives its first toe guess; the soil
    // replaces it below.
    const std::vector<float> none(static_cast<std::size_t>(count), 0.0f);
    auto pile = std::make_unique<CPileSoilModel>();
    if (!pile->Setup(kPileLength, kSegmentLength, kWaveSpeed, kWaveSpeed, kArea, kPerimeter, kDensity, dt,
                     count, none.data(), none.data()))
        return false;
    ApplySoil(*pile, blow);
    // The node of the gauges.
    const auto gauges = static_cast<std::size_t>(std::lround(kGaugeDepth / pile->segmentLength));

    const auto nodes = static_cast<std::size_t>(pile->segmentCount);
    const auto steps = static_cast<std::size_t>(pile->stepCount);
    CForwardSimulation simulation(pile->segments.get(), pile->toe, pile->segmentLength, pile->step,
                                  pile->segmentCount, pile->stepCount);
    std::vector<PileNodeState> previous(nodes);
    std::vector<PileNodeState> next(nodes);
    ToeSoilState toe;
    Hammer hammer(blow.dropHeight);
    std::vector<float> stepForce(steps, 0.0f);
    std::vector<float> stepVelocity(steps, 0.0f);
    for (std::size_t s = 0; s < steps; ++s) {
        const float t = static_cast<float>(s) * pile->step;
        float f = 0.0f;
        if (t >= kOnset) {
            f = hammer.CushionForce(previous[0].u);
            hammer.Advance(f, pile->step);
        }
        simulation.Step(f, previous, next, toe, CForwardSimulation::kForcePrescribed);
        stepForce[s] = next[gauges].F;
        stepVelocity[s] = next[gauges].v;
        previous.swap(next);
    }

    force.assign(static_cast<std::size_t>(count), 0.0f);
    velocity.assign(static_cast<std::size_t>(count), 0.0f);
    ResampleCurve(stepForce.data(), pile->step, pile->stepCount, force.data(), dt, count);
    ResampleCurve(stepVelocity.data(), pile->step, pile->stepCount, velocity.data(), dt, count);
    FadeToRest(velocity);
    return true;
}

std::vector<float> SimulatedBlow::Strain(float gain, float bending, float dt) const
{
    using namespace DrivingSample;
    const float ea = kWaveSpeed * kWaveSpeed * kDensity * kArea;
    std::vector<float> out(force.size());
    for (std::size_t i = 0; i < force.size(); ++i) {
        const float t = static_cast<float>(i) * dt - kOnset;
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
