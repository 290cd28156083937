// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace pilesim {

double SimulatedPile::WaveSpeed() const
{
    return std::sqrt(youngModulus * 1000.0 / density);
}

double SimulatedPile::Length() const
{
    double sum = 0.0;
    for (const PileSection& s : sections)
        sum += s.length;
    return sum;
}

namespace {

// The static shaft resistance of the layers' shape over [from, to] (depths
// below grade): each layer's linear unit resistance integrated over where
// it overlaps the interval.
double ShapeIntegral(const std::vector<ShaftLayer>& layers, double from, double to)
{
    double sum = 0.0;
    for (const ShaftLayer& layer : layers) {
        const double a = std::max(from, layer.top);
        const double b = std::min(to, layer.bottom);
        if (b <= a || layer.bottom <= layer.top)
            continue;
        const double mid = 0.5 * (a + b);
        const double unit = layer.unitAtTop + (layer.unitAtBottom - layer.unitAtTop) *
                                                  (mid - layer.top) / (layer.bottom - layer.top);
        sum += unit * (b - a);
    }
    return sum;
}

// What holds one node to the soil: its share of the shaft and, at the toe,
// the toe. Springs keep the displacement at which they are unloaded.
struct NodeSoil {
    double shaftRu = 0.0;
    double shaftK = 0.0;
    double shaftZero = 0.0; // m: displacement at which the shaft spring holds 0
    double shaftC = 0.0;    // kN.s/m
    bool toe = false;
    double toeRu = 0.0;
    double toeK = 0.0;
    double toeZero = 0.0;   // m: where the toe meets the soil
    double toeC = 0.0;
};

double ShaftForce(const NodeSoil& s, double u)
{
    return std::clamp(s.shaftK * (u - s.shaftZero), -s.shaftRu, s.shaftRu);
}

// The toe's force, static and damping, at displacement u moving at v: none
// off the soil, never a pull.
double ToeForce(const NodeSoil& s, double u, double v)
{
    if (u <= s.toeZero)
        return 0.0;
    const double stat = std::min(s.toeK * (u - s.toeZero), s.toeRu);
    return std::max(0.0, stat + s.toeC * v);
}

// The out-of-balance force on a toe node moving at v this step: what the
// arriving waves push with (drive), less the pile's own reaction and the
// soil's. It falls as v rises.
double ToeBalance(const NodeSoil& s, double drive, double impedance, double u0, double tau, double v)
{
    const double u = u0 + v * tau;
    return drive - impedance * v - ShaftForce(s, u) - s.shaftC * v - ToeForce(s, u, v);
}

// The toe node's velocity: the root of its balance, which is piecewise
// linear and falling, found by Newton's steps kept inside a bracket.
double SolveToe(const NodeSoil& s, double drive, double impedance, double u0, double tau, double guess)
{
    const double z = impedance + s.shaftC;
    // The resistances lie in [-shaftRu, shaftRu + toeRu (+ damping, only
    // for v > 0)], which bounds the root.
    double lo = std::min(0.0, (drive - s.shaftRu - s.toeRu) / z);
    double hi = (drive + s.shaftRu) / z;
    double v = std::clamp(guess, lo, hi);
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double g = ToeBalance(s, drive, impedance, u0, tau, v);
        if (g == 0.0)
            return v;
        if (g > 0.0)
            lo = v;
        else
            hi = v;
        if (hi - lo <= 1e-13 * std::max(1.0, std::fabs(v)))
            break;
        // The local slope, one-sided from the right: on a linear piece the
        // step lands on the root.
        const double dv = 1e-7 * std::max(1e-3, std::fabs(v));
        const double slope = (ToeBalance(s, drive, impedance, u0, tau, v + dv) - g) / dv;
        double next = slope < 0.0 ? v - g / slope : 0.5 * (lo + hi);
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        v = next;
    }
    return 0.5 * (lo + hi);
}

// A cushion: a spring that takes no tension and unloads along a line stiffer
// by the square of its restitution, so that it keeps part of the work a blow
// put into it.
class Cushion {
public:
    Cushion(double stiffness, double restitution)
        : m_Stiffness(stiffness), m_Unload(stiffness / std::max(1e-6, restitution * restitution))
    {
    }

    // The force (kN) at a squeeze (m), the largest squeeze remembered.
    double Force(double squeeze)
    {
        if (squeeze >= m_Max) {
            m_Max = squeeze;
            return m_Stiffness * squeeze;
        }
        return std::max(0.0, m_Stiffness * m_Max - m_Unload * (m_Max - squeeze));
    }

private:
    double m_Stiffness;
    double m_Unload;
    double m_Max = 0.0;
};

} // namespace

SimulatedBlow SimulatePile(const SimulatedPile& pile, const SimulationSettings& settings)
{
    SimulatedBlow blow;
    const double c = pile.WaveSpeed();
    int perSample = settings.stepsPerSample;
    if (perSample <= 0)
        perSample = std::max(1, static_cast<int>(std::ceil(c * settings.recordStep / settings.maxElementLength - 1e-9)));
    const double tau = settings.recordStep / perSample;
    const double dx = c * tau;

    // Elements and their impedances, top down.
    std::vector<double> z;
    for (const PileSection& section : pile.sections) {
        const auto n = std::max<long>(1, std::lround(section.length / dx));
        const double zi = pile.density * c * section.area / 1000.0;
        z.insert(z.end(), static_cast<std::size_t>(n), zi);
    }
    const auto elements = static_cast<int>(z.size());
    const int gauge = std::clamp(static_cast<int>(std::lround(pile.gaugeDepth / dx)), 0, elements - 1);
    blow.elementLength = dx;
    blow.recordStep = settings.recordStep;
    blow.lengthBelowGauges = (elements - gauge) * dx;
    blow.gradeBelowGauges = pile.gradeDepth - gauge * dx;
    blow.gaugeImpedance = z[static_cast<std::size_t>(gauge)];

    // The shaft: each element's share below grade, half to each of its
    // nodes, scaled so that the whole is the pile's shaft resistance.
    std::vector<NodeSoil> soil(static_cast<std::size_t>(elements) + 1);
    std::vector<double> share(soil.size(), 0.0);
    double shapeTotal = 0.0;
    for (int i = 0; i < elements; ++i) {
        const double from = i * dx - pile.gradeDepth;
        const double to = (i + 1) * dx - pile.gradeDepth;
        if (to <= 0.0)
            continue;
        const double part = ShapeIntegral(pile.shaftLayers, std::max(0.0, from), to);
        share[static_cast<std::size_t>(i)] += 0.5 * part;
        share[static_cast<std::size_t>(i) + 1] += 0.5 * part;
        shapeTotal += part;
    }
    blow.nodeShaft.assign(soil.size(), 0.0);
    for (std::size_t j = 0; j < soil.size(); ++j) {
        NodeSoil& s = soil[j];
        if (shapeTotal > 0.0 && pile.shaftResistance > 0.0 && share[j] > 0.0) {
            s.shaftRu = pile.shaftResistance * share[j] / shapeTotal;
            s.shaftK = s.shaftRu / pile.shaftQuake;
            s.shaftC = pile.shaftDamping * s.shaftRu;
        }
        blow.nodeShaft[j] = s.shaftRu;
    }
    NodeSoil& toe = soil.back();
    toe.toe = true;
    toe.toeRu = pile.toeResistance;
    toe.toeK = pile.toeQuake > 0.0 ? pile.toeResistance / pile.toeQuake : 0.0;
    toe.toeC = pile.toeDamping * pile.toeResistance;

    // down[i]: the wave in element i travelling to node i + 1; up[i]: the
    // wave in element i travelling to node i. Both arrive next step.
    const auto n = static_cast<std::size_t>(elements);
    std::vector<double> down(n, 0.0), up(n, 0.0), nextDown(n, 0.0), nextUp(n, 0.0);
    std::vector<double> u(n + 1, 0.0), lastV(n + 1, 0.0);

    // The hammer: the ram, and the helmet where there is one.
    double ramU = 0.0;
    double ramV = pile.ram.impactVelocity;
    Cushion ramCushion(pile.ram.cushionStiffness, pile.ram.restitution);
    const bool helmet = pile.ram.helmetMass > 0.0;
    Cushion pileCushion(pile.ram.pileCushionStiffness, pile.ram.restitution);
    double helmetU = 0.0, helmetV = 0.0;
    const long impactStep = std::lround(settings.impactAt / tau);
    const long recordSteps = static_cast<long>(settings.samples) * perSample;
    const long totalSteps = recordSteps + std::lround(settings.settleTime / tau);
    const long restFrom = totalSteps - std::lround(0.01 / tau);
    double restTop = 0.0, restToe = 0.0;
    long restCount = 0;

    blow.force.reserve(static_cast<std::size_t>(settings.samples));
    blow.velocity.reserve(static_cast<std::size_t>(settings.samples));
    for (long step = 0; step < totalSteps; ++step) {
        const double t = static_cast<double>(step - impactStep) * tau;
        // The force on the top, from the state at the start of the step.
        double topForce = 0.0;
        double ramForce = 0.0;
        if (step >= impactStep) {
            if (pile.useRam) {
                ramForce = ramCushion.Force(ramU - (helmet ? helmetU : u[0]));
                topForce = helmet ? pileCushion.Force(helmetU - u[0]) : ramForce;
            } else if (t < pile.pulse.duration) {
                topForce = pile.pulse.peak * std::sin(std::numbers::pi * t / pile.pulse.duration);
            }
        }

        double gaugeForce = 0.0, gaugeV = 0.0;
        for (int j = 0; j <= elements; ++j) {
            const auto at = static_cast<std::size_t>(j);
            double v = 0.0;
            double force = 0.0; // the pile's force just below the node
            if (j == 0) {
                v = (topForce - 2.0 * up[0]) / z[0];
                nextDown[0] = topForce - up[0];
                force = topForce;
                blow.energyIn += topForce * v * tau;
            } else if (j == elements) {
                const double arriving = down[at - 1];
                const double za = z[at - 1];
                NodeSoil& s = soil[at];
                double resistance = 0.0;
                if (pile.toeFixed) {
                    v = 0.0;
                    resistance = 2.0 * arriving;
                } else {
                    v = SolveToe(s, 2.0 * arriving, za, u[at], tau, lastV[at]);
                    const double un = u[at] + v * tau;
                    const double shaft = ShaftForce(s, un);
                    if (s.shaftRu > 0.0 && std::fabs(s.shaftK * (un - s.shaftZero)) > s.shaftRu)
                        s.shaftZero = un - std::copysign(s.shaftRu / s.shaftK, un - s.shaftZero);
                    const double toeForce = ToeForce(s, un, v);
                    if (s.toeRu > 0.0 && s.toeK * (un - s.toeZero) > s.toeRu) {
                        const double moved = un - s.toeRu / s.toeK - s.toeZero;
                        s.toeZero += moved;
                        blow.toeSlip += moved;
                    }
                    resistance = shaft + s.shaftC * v + toeForce;
                }
                nextUp[at - 1] = arriving - za * v;
                blow.energyToSoil += resistance * v * tau;
            } else {
                const double fromAbove = down[at - 1];
                const double fromBelow = up[at];
                const double zs = z[at - 1] + z[at];
                const double drive = 2.0 * fromAbove - 2.0 * fromBelow;
                NodeSoil& s = soil[at];
                double resistance = 0.0;
                if (s.shaftRu > 0.0) {
                    // Elastic first; a slip holds the spring at +-Ru and moves
                    // its zero with the node.
                    const double zc = zs + s.shaftC;
                    v = (drive - s.shaftK * (u[at] - s.shaftZero)) / (zc + s.shaftK * tau);
                    double stat = s.shaftK * (u[at] + v * tau - s.shaftZero);
                    if (std::fabs(stat) > s.shaftRu) {
                        stat = std::copysign(s.shaftRu, stat);
                        v = (drive - stat) / zc;
                        s.shaftZero = u[at] + v * tau - stat / s.shaftK;
                    }
                    resistance = stat + s.shaftC * v;
                } else {
                    v = drive / zs;
                }
                nextUp[at - 1] = fromAbove - z[at - 1] * v;
                nextDown[at] = fromBelow + z[at] * v;
                force = 2.0 * fromBelow + z[at] * v;
                blow.energyToSoil += resistance * v * tau;
            }
            if (j == gauge) {
                gaugeForce = force;
                gaugeV = v;
            }
            u[at] += v * tau;
            lastV[at] = v;
        }
        if (pile.useRam && step >= impactStep) {
            ramV -= ramForce * 1000.0 / pile.ram.ramMass * tau;
            ramU += ramV * tau;
            if (helmet) {
                helmetV += (ramForce - topForce) * 1000.0 / pile.ram.helmetMass * tau;
                helmetU += helmetV * tau;
            }
        }
        std::swap(down, nextDown);
        std::swap(up, nextUp);

        blow.maxToeDisplacement = std::max(blow.maxToeDisplacement, u[n]);
        if (step < recordSteps && step % perSample == 0) {
            blow.force.push_back(gaugeForce);
            blow.velocity.push_back(gaugeV);
        }
        if (step >= restFrom) {
            restTop += u[0];
            restToe += u[n];
            ++restCount;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        blow.energyInPile += (down[i] * down[i] + up[i] * up[i]) * tau / z[i];
    blow.finalTopDisplacement = restCount > 0 ? restTop / static_cast<double>(restCount) : u[0];
    blow.finalToeDisplacement = restCount > 0 ? restToe / static_cast<double>(restCount) : u[n];
    return blow;
}

} // namespace pilesim
