// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileTestBed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>

namespace pilesim {

namespace {

// Precast concrete and steel, as driven piles are made.
constexpr double kConcreteModulus = 4.0e7; // kPa
constexpr double kConcreteDensity = 2450.0;
constexpr double kSteelModulus = 2.1e8;
constexpr double kSteelDensity = 7850.0;
constexpr double kGravity = 9.81;

double SquareArea(double side)
{
    return side * side;
}

double PipeArea(double diameter, double wall)
{
    const double inner = diameter - 2.0 * wall;
    return std::numbers::pi * (diameter * diameter - inner * inner) / 4.0;
}

// Rolled H sections (m2): HP 310x110, HP 360x174, HP 360x132.
constexpr double kHp310x110 = 0.0141;
constexpr double kHp360x174 = 0.0222;
constexpr double kHp360x132 = 0.0168;

SimulatedPile Concrete(double side, double length)
{
    SimulatedPile p;
    p.youngModulus = kConcreteModulus;
    p.density = kConcreteDensity;
    p.sections = {{length, SquareArea(side)}};
    return p;
}

SimulatedPile Steel(std::vector<PileSection> sections)
{
    SimulatedPile p;
    p.youngModulus = kSteelModulus;
    p.density = kSteelDensity;
    p.sections = std::move(sections);
    return p;
}

RamHammer Ram(double mass, double drop, double cushion, double restitution)
{
    return {mass, std::sqrt(2.0 * kGravity * drop * kHammerEfficiency), cushion, restitution};
}

// The shaft's shape below grade: one layer from top to bottom whose unit
// resistance goes linearly from atTop to atBottom.
std::vector<ShaftLayer> Layer(double top, double bottom, double atTop, double atBottom)
{
    return {{top, bottom, atTop, atBottom}};
}

// A generator of its own, so the blows are the same on every library.
class Noise {
public:
    explicit Noise(unsigned seed) : m_State(0x9E3779B97F4A7C15ull * (seed + 1u)) {}

    // A standard normal number (Box-Muller).
    double Normal()
    {
        const double a = Uniform();
        const double b = Uniform();
        return std::sqrt(-2.0 * std::log(a)) * std::cos(2.0 * std::numbers::pi * b);
    }

private:
    // In (0, 1]: splitmix64.
    double Uniform()
    {
        m_State += 0x9E3779B97F4A7C15ull;
        std::uint64_t x = m_State;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        return (static_cast<double>(x >> 11) + 1.0) / 9007199254740992.0;
    }

    std::uint64_t m_State;
};

// The share of the velocity kept at timeLeft (s) before the record's last
// sample: the last 6 ms fade to rest, the last 1 ms at rest. The program
// takes a record whose acceleration does not end at 0 for one that drifted
// and straightens it, and a blow's record ends at rest; the fade touches
// only what comes long after the toe's reflection.
double RestFade(double timeLeft)
{
    constexpr double kRest = 0.001;
    constexpr double kFade = 0.005;
    if (timeLeft <= kRest)
        return 0.0;
    if (timeLeft >= kRest + kFade)
        return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * (timeLeft - kRest) / kFade);
}

} // namespace

std::vector<BedPile> TestBedPiles()
{
    std::vector<BedPile> bed;
    const auto add = [&bed](const char* id, const char* description, SimulatedPile pile, double perimeter) -> BedPile& {
        BedPile b;
        b.id = id;
        b.description = description;
        b.pile = std::move(pile);
        b.perimeter = perimeter;
        // About 0.2 % of a blow's peak force in noise; an accelerometer
        // offset that drifts the velocity by 0.02 m/s over 50 ms.
        b.instruments = {6.0, 12.0, 4.0, 0.4, static_cast<unsigned>(bed.size() + 1)};
        bed.push_back(std::move(b));
        return bed.back();
    };

    {
        // 610 x 12.7 mm open pipe, sand getting denser with depth.
        SimulatedPile p = Steel({{30.0, PipeArea(0.610, 0.0127)}});
        p.gaugeDepth = 0.8;
        p.gradeDepth = 2.3;
        p.shaftResistance = 1800.0;
        p.shaftLayers = Layer(0.0, 30.0, 0.15, 1.0);
        p.shaftQuake = 0.0025;
        p.shaftDamping = 0.5;
        p.toeResistance = 500.0;
        p.toeQuake = 0.0025;
        p.toeDamping = 0.4;
        p.ram = Ram(7000.0, 0.8, 3.0e6, 0.8);
        add("B01", "steel pipe, friction rising with depth", p, std::numbers::pi * 0.610);
    }
    {
        SimulatedPile p = Concrete(0.5, 10.0);
        p.gaugeDepth = 0.6;
        p.gradeDepth = 1.0;
        p.shaftResistance = 450.0;
        p.shaftLayers = Layer(0.0, 10.0, 0.6, 1.0);
        p.shaftQuake = 0.0025;
        p.shaftDamping = 0.3;
        p.toeResistance = 2800.0;
        p.toeQuake = 0.002;
        p.toeDamping = 0.3;
        p.ram = Ram(8000.0, 0.35, 0.8e6, 0.75);
        add("B02", "short concrete pile, end bearing", p, 2.0);
    }
    {
        // Soft clay over sand: the shaft holds only in the sand.
        SimulatedPile p = Concrete(0.4, 20.0);
        p.gaugeDepth = 0.8;
        p.gradeDepth = 1.8;
        p.shaftResistance = 1500.0;
        p.shaftLayers = Layer(11.0, 20.0, 1.0, 1.0);
        p.shaftQuake = 0.0025;
        p.shaftDamping = 0.2;
        p.toeResistance = 700.0;
        p.toeQuake = 0.003;
        p.toeDamping = 0.5;
        p.ram = Ram(5000.0, 0.9, 0.7e6, 0.75);
        add("B03", "resistance only in a lower layer", p, 1.6);
    }
    {
        SimulatedPile p = Concrete(0.45, 18.0);
        p.gaugeDepth = 0.8;
        p.gradeDepth = 1.5;
        p.shaftResistance = 1100.0;
        p.shaftLayers = Layer(0.0, 18.0, 0.3, 1.0);
        p.shaftQuake = 0.002;
        p.shaftDamping = 0.3;
        p.toeResistance = 1300.0;
        p.toeQuake = 0.006;
        p.toeDamping = 0.5;
        p.ram = Ram(7000.0, 1.0, 0.6e6, 0.75);
        add("B04", "toe quake 6 mm", p, 1.8);
    }
    {
        SimulatedPile p = Steel({{16.0, PipeArea(0.508, 0.0127)}});
        p.gaugeDepth = 0.6;
        p.gradeDepth = 1.2;
        p.shaftResistance = 350.0;
        p.shaftLayers = Layer(0.0, 16.0, 1.0, 1.0);
        p.shaftQuake = 0.0025;
        p.shaftDamping = 0.6;
        p.toeResistance = 250.0;
        p.toeQuake = 0.0025;
        p.toeDamping = 0.5;
        p.ram = Ram(3000.0, 0.7, 2.0e6, 0.8);
        add("B05", "easy driving, little resistance", p, std::numbers::pi * 0.508);
    }
    {
        // The ground at the gauges: the shaft starts at once.
        SimulatedPile p = Concrete(0.4, 16.0);
        p.gaugeDepth = 0.5;
        p.gradeDepth = 0.5;
        p.shaftResistance = 1400.0;
        p.shaftLayers = Layer(0.0, 16.0, 0.0, 1.0);
        p.shaftQuake = 0.0025;
        p.shaftDamping = 0.3;
        p.toeResistance = 1000.0;
        p.toeQuake = 0.0025;
        p.toeDamping = 0.3;
        p.ram = Ram(5000.0, 0.9, 0.7e6, 0.75);
        BedPile& b = add("B06", "concrete, no embedded length given, shaft rising from the top", p, 1.6);
        b.embeddedLengthGiven = false;
    }
    {
        // Driven from a barge: 4 m of the pile below the gauges stand in water.
        SimulatedPile p = Concrete(0.4, 18.0);
        p.gaugeDepth = 0.8;
        p.gradeDepth = 4.8;
        p.shaftResistance = 900.0;
        p.shaftLayers = Layer(0.0, 14.0, 0.4, 1.0);
        p.shaftQuake = 0.0025;
        p.shaftDamping = 0.4;
        p.toeResistance = 1400.0;
        p.toeQuake = 0.003;
        p.toeDamping = 0.4;
        p.ram = Ram(6000.0, 0.85, 0.7e6, 0.75);
        add("B07", "concrete, part of the pile above grade", p, 1.6);
    }
    {
        SimulatedPile p = Steel({{25.0, kHp310x110}});
        p.gaugeDepth = 0.6;
        p.gradeDepth = 1.4;
        p.shaftResistance = 1200.0;
        p.shaftLayers = Layer(0.0, 25.0, 1.0, 1.0);
        p.shaftQuake = 0.002;
        p.shaftDamping = 0.8;
        p.toeResistance = 400.0;
        p.toeQuake = 0.002;
        p.toeDamping = 0.3;
        p.ram = Ram(4000.0, 0.8, 2.0e6, 0.8);
        BedPile& b = add("B08", "steel H, friction in one clay layer", p, 2.0 * (0.310 + 0.310));
        b.settings.recordStep = 0.00004;
    }
    {
        // A stiff crust over soft clay, the toe in the clay.
        SimulatedPile p = Concrete(0.45, 22.0);
        p.gaugeDepth = 0.8;
        p.gradeDepth = 1.6;
        p.shaftResistance = 1300.0;
        p.shaftLayers = {{0.0, 8.0, 1.0, 1.0}, {8.0, 22.0, 0.15, 0.15}};
        p.shaftQuake = 0.003;
        p.shaftDamping = 0.7;
        p.toeResistance = 300.0;
        p.toeQuake = 0.004;
        p.toeDamping = 0.6;
        p.ram = Ram(5000.0, 0.9, 0.9e6, 0.75);
        add("B09", "concrete, stiff soil above a weak layer", p, 1.8);
    }
    {
        // A 914 mm pipe with a 25 mm wall in its head, 16 mm below.
        SimulatedPile p = Steel({{6.0, PipeArea(0.914, 0.025)}, {34.0, PipeArea(0.914, 0.016)}});
        p.gaugeDepth = 1.0;
        p.gradeDepth = 3.0;
        p.shaftResistance = 3500.0;
        p.shaftLayers = Layer(0.0, 40.0, 0.3, 1.0);
        p.shaftQuake = 0.0025;
        p.shaftDamping = 0.4;
        p.toeResistance = 1500.0;
        p.toeQuake = 0.003;
        p.toeDamping = 0.5;
        p.ram = Ram(12000.0, 0.5, 4.0e6, 0.8);
        BedPile& b = add("B10", "long steel pipe, thicker wall in the head (impedance change)", p,
                         std::numbers::pi * 0.914);
        b.settings.recordStep = 0.0001;
    }
    {
        // Spliced: a lighter section below 12 m, the toe on weathered rock.
        SimulatedPile p = Steel({{12.0, kHp360x174}, {14.0, kHp360x132}});
        p.gaugeDepth = 0.7;
        p.gradeDepth = 1.5;
        p.shaftResistance = 900.0;
        p.shaftLayers = Layer(0.0, 26.0, 0.5, 1.0);
        p.shaftQuake = 0.0015;
        p.shaftDamping = 0.2;
        p.toeResistance = 700.0;
        p.toeQuake = 0.001;
        p.toeDamping = 0.1;
        p.ram = Ram(4000.0, 0.6, 2.0e6, 0.8);
        add("B11", "spliced steel H, lighter section below (impedance change)", p, 2.0 * (0.37 + 0.36));
    }
    {
        // A light blow on a pile with a large toe: the toe stays elastic.
        SimulatedPile p = Concrete(0.5, 15.0);
        p.gaugeDepth = 0.6;
        p.gradeDepth = 1.2;
        p.shaftResistance = 900.0;
        p.shaftLayers = Layer(0.0, 15.0, 0.5, 1.0);
        p.shaftQuake = 0.0025;
        p.shaftDamping = 0.3;
        p.toeResistance = 3500.0;
        p.toeQuake = 0.005;
        p.toeDamping = 0.3;
        p.ram = Ram(4000.0, 0.4, 1.5e6, 0.75);
        add("B12", "concrete, toe not mobilised (set below the toe quake)", p, 2.0);
    }
    {
        SimulatedPile p = Steel({{14.0, PipeArea(0.508, 0.0127)}});
        p.gaugeDepth = 0.6;
        p.gradeDepth = 1.0;
        p.shaftResistance = 800.0;
        p.shaftLayers = Layer(0.0, 14.0, 0.4, 1.0);
        p.shaftQuake = 0.001;
        p.shaftDamping = 1.0;
        p.toeResistance = 400.0;
        p.toeQuake = 0.001;
        p.toeDamping = 1.0;
        p.ram = Ram(4000.0, 0.6, 2.0e6, 0.8);
        add("B13", "steel pipe in clay, quakes 1 mm, damping 1.0 s/m", p, std::numbers::pi * 0.508);
    }
    {
        SimulatedPile p = Steel({{8.0, kHp310x110}});
        p.gaugeDepth = 0.5;
        p.gradeDepth = 1.0;
        p.shaftResistance = 150.0;
        p.shaftLayers = Layer(0.0, 8.0, 1.0, 1.0);
        p.shaftQuake = 0.002;
        p.shaftDamping = 0.2;
        p.toeResistance = 2000.0;
        p.toeQuake = 0.001;
        p.toeDamping = 0.1;
        p.ram = Ram(4000.0, 0.4, 2.0e6, 0.8);
        add("B14", "short steel H on rock, hard driving", p, 2.0 * (0.310 + 0.310));
    }
    return bed;
}

BedBlow MakeBedBlow(const BedPile& bedPile)
{
    const SimulatedPile& p = bedPile.pile;
    const SimulatedBlow sim = SimulatePile(p, bedPile.settings);
    const Instruments& ins = bedPile.instruments;

    BedBlow blow;
    blow.dtMs = static_cast<float>(sim.recordStep * 1000.0);
    Noise noise(ins.seed);
    const auto count = sim.force.size();
    blow.force.resize(count);
    blow.zv.resize(count);
    double wander = 0.0; // m/s
    for (std::size_t i = 0; i < count; ++i) {
        const double f = sim.force[i] + ins.forceOffset + ins.forceNoise * noise.Normal();
        if (i > 0)
            wander += (ins.accelOffset + ins.accelNoise * noise.Normal()) * sim.recordStep;
        const double v = (sim.velocity[i] + wander) * RestFade(static_cast<double>(count - 1 - i) * sim.recordStep);
        blow.force[i] = static_cast<float>(f);
        blow.zv[i] = static_cast<float>(sim.gaugeImpedance * v);
        blow.maxForce = std::max(blow.maxForce, sim.force[i]);
        blow.maxVelocity = std::max(blow.maxVelocity, sim.velocity[i]);
    }

    const double c = p.WaveSpeed();
    blow.length = sim.lengthBelowGauges;
    blow.embeddedLength = sim.lengthBelowGauges - std::max(0.0, sim.gradeBelowGauges);
    blow.embeddedLengthGiven = bedPile.embeddedLengthGiven;
    blow.waveSpeed = c / 1000.0;
    blow.density = p.density;
    blow.area = sim.gaugeImpedance * 1000.0 / (p.density * c);
    blow.perimeter = bedPile.perimeter;
    double sectionTop = 0.0;
    for (std::size_t k = 0; k < p.sections.size(); ++k) {
        if (k > 0 && sectionTop > p.gaugeDepth && p.sections[k].area != p.sections[k - 1].area)
            blow.sectionChanges.push_back({sectionTop - p.gaugeDepth, p.sections[k].area});
        sectionTop += p.sections[k].length;
    }

    blow.shaft = 0.0;
    for (const double r : sim.nodeShaft)
        blow.shaft += r;
    blow.toe = p.toeResistance;
    blow.total = blow.shaft + blow.toe;
    blow.maxToeDisplacement = sim.maxToeDisplacement * 1000.0;
    blow.toeQuake = p.toeQuake * 1000.0;
    blow.set = sim.finalTopDisplacement * 1000.0;
    blow.toeMobilised = sim.toeSlip > 0.0;
    blow.energy = sim.energyIn;
    return blow;
}

bool WriteBlowCsv(const BedBlow& blow, const std::string& path)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "w"), std::fclose);
    if (!file)
        return false;
    std::fputs("time_ms,force_kN,zv_kN\n", file.get());
    for (std::size_t i = 0; i < blow.force.size(); ++i) {
        std::fprintf(file.get(), "%.5f,%.3f,%.3f\n", static_cast<double>(blow.dtMs) * static_cast<double>(i),
                     static_cast<double>(blow.force[i]), static_cast<double>(blow.zv[i]));
    }
    return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

std::vector<std::string> FitCommandOptions(const BedBlow& blow, const std::string& csvPath)
{
    const auto number = [](double x) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", x);
        return std::string(text);
    };
    std::vector<std::string> options = {"--csv",        csvPath,
                                        "--length",     number(blow.length),
                                        "--wave-speed", number(blow.waveSpeed),
                                        "--material-wave-speed", number(blow.waveSpeed),
                                        "--density",    number(blow.density),
                                        "--area",       number(blow.area),
                                        "--perimeter",  number(blow.perimeter)};
    if (blow.embeddedLengthGiven) {
        options.push_back("--embedded-length");
        options.push_back(number(blow.embeddedLength));
    }
    if (!blow.sectionChanges.empty()) {
        std::string list;
        for (const BedBlow::SectionChange& change : blow.sectionChanges)
            list += (list.empty() ? "" : ",") + number(change.depth) + ":" + number(change.area);
        options.push_back("--area-below");
        options.push_back(list);
    }
    return options;
}

} // namespace pilesim
