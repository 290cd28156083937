// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Where a record begins against its blow, told from the rest the record
// shows before its impact, or the gauges' zero where it holds none; never
// from its end. Blows of 9, 23, 41 and 63 m piles, made by the independent
// pile simulator, each ending at rest, still moving, or at rest with its
// force's zero shifted up or down by the blow; its gauges resting at their
// stored zero, or off it up and down by 2 to 10 % of the peak, the force
// alone or with the stored velocity beside it (before the rise only: a
// record that holds no rest has only the stored zero); the record begun 21,
// 19, 7, 6, 4, 2, 1 and 0 samples before the rise (a rest of 22 samples
// down to one), with 10 to 20 samples of rest after a first force raised by
// a converter's glitch of 5 to 33 % of the peak, 2 samples into it, where its force reaches 5,
// 15, 45 and 80 % of its peak, at the peak, or half-way from the peak to
// t1 + 2L/c; written as QTV and VMD (force with acceleration) and .000
// (force with velocity) by the program's writers and opened through the
// open routine, and as a CSV of force and ZV (stored, or summed from the
// first sample) handed to `tarvex-inspect case`; clean, or with noise of
// ±3 to ±30 counts of a 12-bit converter. Each value is the one the whole
// record gives, within what the counts allow, or none with the note saying
// the record begins inside its blow; a record that rises from rest keeps
// every value, one whose first samples already carry the blow says so, and
// one begun at or past its peak gives no CASE value.
#include "AppSettings.h"
#include "CBlowRecord.h"
#include "ChannelShapes.h"
#include "DrivingSample.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "GaugeChannels.h"
#include "PileSimulator.h"
#include "CaseCommand.h"
#include "ResultSummary.h"
#include "SampleWriter.h"
#include "SimulatedBlow.h"
#include "ToolJsonValue.h"

#include <QTemporaryDir>

#include <sstream>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kN = 1024;
constexpr float kDt = 0.05f; // ms
constexpr double kDtS = 0.00005;
// Samples of rest the simulation keeps before the impact.
constexpr int kLeadIn = 40;

// A 400 mm square concrete pile of the sample section (the writers state
// its area, wave speed and density), gauges and grade 1 m below its top.
struct PileRow {
    const char* name;
    double length; // m
    double shaft;  // kN
    double toe;    // kN
    double cushion; // kN/m: the stiffer, the shorter the rise
};
constexpr PileRow kPiles[] = {{"9 m", 9.0, 250.0, 1200.0, 2.0e6},
                              {"23 m", 23.0, 900.0, 900.0, 1.5e6},
                              {"41 m", 41.0, 1500.0, 700.0, 1.0e6},
                              {"63 m", 63.0, 1600.0, 400.0, 0.8e6}};

// How the record ends.
enum class End { AtRest, Moving, ZeroUp, ZeroDown };
constexpr End kEnds[] = {End::AtRest, End::Moving, End::ZeroUp, End::ZeroDown};
const char* EndName(End e)
{
    switch (e) {
    case End::AtRest:
        return "ending at rest";
    case End::Moving:
        return "still moving at its end";
    case End::ZeroUp:
        return "its force's zero shifted up by the blow";
    case End::ZeroDown:
        return "its force's zero shifted down by the blow";
    }
    return "";
}

// Noise of up to this many counts either way, the converter's steps with
// it; 0 without either (the samples as simulated).
constexpr int kNoises[] = {0, 3, 10, 30};

// Where the record begins.
enum class Kind { Before, Into, Share, AtPeak, PastPeak };
struct Beginning {
    const char* name;
    Kind kind;
    int amount; // samples before or into the rise, or the force's share of its peak, %
    // A converter's glitch as the instrument starts: the first sample's
    // force raised by this share of the peak, the record at rest after it.
    double glitch = 0.0;
};
// Before the rise, the record holds amount + 1 samples of rest (the last
// sample at rest, the foot, among them).
constexpr Beginning kBeginnings[] = {
    {"21 samples before the rise", Kind::Before, 21}, {"19 samples before the rise", Kind::Before, 19},
    {"7 samples before the rise", Kind::Before, 7},   {"6 samples before the rise", Kind::Before, 6},
    {"4 samples before the rise", Kind::Before, 4},   {"2 samples before the rise", Kind::Before, 2},
    {"1 sample before the rise", Kind::Before, 1},    {"0 samples before the rise", Kind::Before, 0},
    {"19 samples before the rise, its first force a glitch of 33 % of the peak", Kind::Before, 19, 0.33},
    {"12 samples before the rise, its first force a glitch of 11 % of the peak", Kind::Before, 12, 0.11},
    {"9 samples before the rise, its first force a glitch of 5 % of the peak", Kind::Before, 9, 0.05},
    {"2 samples into the rise", Kind::Into, 2},
    {"5 % into the rise", Kind::Share, 5},            {"15 % into the rise", Kind::Share, 15},
    {"45 % into the rise", Kind::Share, 45},          {"80 % into the rise", Kind::Share, 80},
    {"at the peak", Kind::AtPeak, 0},                 {"between the peak and t1 + 2L/c", Kind::PastPeak, 0}};

// One pile's blow as the simulator gives it, long enough for every
// beginning to keep kN samples.
struct Blow {
    double lengthBelowGauges = 0.0;
    std::vector<double> force;    // kN
    std::vector<double> velocity; // m/s
    int foot = 0;   // the last sample at rest before the rise
    int top = 0;    // the force's first peak
    int travel = 0; // 2L/c in samples
    double peak = 0.0;
};

Blow Simulate(const PileRow& row)
{
    using namespace DrivingSample;
    pilesim::SimulatedPile p;
    p.density = kDensity;
    p.youngModulus = static_cast<double>(kDensity) * 1.6e7 / 1000.0; // kPa, c = 4,000 m/s
    p.sections = {{row.length, static_cast<double>(kArea)}};
    p.gaugeDepth = 1.0;
    p.gradeDepth = 1.0;
    p.shaftResistance = row.shaft;
    p.shaftLayers = {{0.0, row.length - 1.0, 0.3, 1.0}};
    p.shaftDamping = 0.3;
    p.toeResistance = row.toe;
    p.toeDamping = 0.4;
    p.ram = {5000.0, std::sqrt(2.0 * 9.81 * 1.0 * 0.9), row.cushion, 0.8};
    pilesim::SimulationSettings settings;
    settings.recordStep = kDtS;
    settings.impactAt = kLeadIn * kDtS;
    settings.samples = kN + kLeadIn + 2 * static_cast<int>(row.length / 4000.0 / kDtS) + 200;
    settings.settleTime = 0.0;
    const pilesim::SimulatedBlow sim = pilesim::SimulatePile(p, settings);
    Blow b;
    b.lengthBelowGauges = sim.lengthBelowGauges;
    b.force = sim.force;
    b.velocity = sim.velocity;
    b.peak = *std::max_element(b.force.begin(), b.force.end());
    while (b.force[static_cast<std::size_t>(b.foot + 1)] <= 1e-3 * b.peak)
        ++b.foot;
    b.top = b.foot + 1;
    while (!(b.force[static_cast<std::size_t>(b.top + 1)] < b.force[static_cast<std::size_t>(b.top)] &&
             b.force[static_cast<std::size_t>(b.top)] > 0.5 * b.peak))
        ++b.top;
    b.travel = static_cast<int>(std::lround(2.0 * sim.lengthBelowGauges / 4000.0 / kDtS));
    return b;
}

int FirstSample(const Blow& b, const Beginning& at)
{
    switch (at.kind) {
    case Kind::Before:
        return b.foot - at.amount;
    case Kind::Into:
        return b.foot + at.amount;
    case Kind::Share: {
        int i = b.foot;
        while (b.force[static_cast<std::size_t>(i)] < at.amount / 100.0 * b.force[static_cast<std::size_t>(b.top)])
            ++i;
        return i;
    }
    case Kind::AtPeak:
        return b.top;
    case Kind::PastPeak:
        return b.top + b.travel / 2;
    }
    return 0;
}

// The blow as its record ends: at rest (the force and velocity fading to 0
// over the 6 ms before the last sample of a record begun 21 samples before
// the rise, and 0 after), as simulated, or at rest with the force's zero
// moved by a tenth of its peak over the 2 ms from 2 ms after t1 + 2L/c.
Blow Ending(Blow b, End end)
{
    if (end == End::Moving)
        return b;
    const int last = b.foot - 21 + kN - 1;
    constexpr int fade = 120;
    for (std::size_t i = 0; i < b.force.size(); ++i) {
        const int k = static_cast<int>(i);
        const double w = k <= last - fade ? 1.0
                         : k >= last      ? 0.0
                                          : 0.5 + 0.5 * std::cos(std::numbers::pi * (k - (last - fade)) / fade);
        b.force[i] *= w;
        b.velocity[i] *= w;
    }
    if (end == End::ZeroUp || end == End::ZeroDown) {
        const double shift = (end == End::ZeroUp ? 0.1 : -0.1) * b.peak;
        const int from = b.top + b.travel + 40;
        for (std::size_t i = 0; i < b.force.size(); ++i)
            b.force[i] += shift * std::clamp((static_cast<int>(i) - from) / 40.0, 0.0, 1.0);
    }
    return b;
}

// How far off their stored zero the gauges rest, a share of the peak.
constexpr double kOffsets[] = {0.02, 0.05, 0.07, 0.10};

// The blow as gauges whose zero stands `shift` kN off the stored zero keep
// it: every force sample moved by it.
// With `both`, the velocity stored beside it stands off its zero with it,
// as far (F = Z v): both gauges of a numbered text file or a CSV held off
// together, the pulse rising from there.
Blow GaugeOffBy(Blow b, double shift, bool both = false)
{
    for (double& f : b.force)
        f += shift;
    if (both) {
        const double impedance =
            static_cast<double>(DrivingSample::kDensity) * 4.0 * static_cast<double>(DrivingSample::kArea);
        for (double& v : b.velocity)
            v += shift / impedance;
    }
    return b;
}

// A curve as a converter of 1,500 counts at its largest size keeps it, with
// noise of up to `counts` either way; as given where counts is negative.
std::vector<float> Coded(const std::vector<double>& x, int counts, channelshapes::Noise& draws)
{
    double largest = 0.0;
    for (const double v : x)
        largest = std::max(largest, std::fabs(v));
    const double count = largest / 1500.0;
    std::vector<float> out;
    for (const double v : x) {
        if (counts < 0) {
            out.push_back(static_cast<float>(v));
            continue;
        }
        const int added = counts > 0 ? draws.Next(-counts, counts, false) : 0;
        out.push_back(static_cast<float>((std::round(v / count) + added) * count));
    }
    return out;
}

std::vector<double> Window(const std::vector<double>& x, int from)
{
    return {x.begin() + from, x.begin() + from + kN};
}

// A numbered text file stores the velocity as the instrument worked it, in
// counts of 1/819.2 m/s: the program's writer keeps the velocity summed from
// the frame's accelerometers, which a record begun inside its blow lacks the
// pile's speed in, so the block is written as the instrument would, from the
// pile's velocity, with the same noise in counts.
void StoreVelocity(const std::string& path, const std::vector<double>& velocity, int counts, std::uint32_t seed)
{
    std::vector<std::string> lines;
    {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    }
    std::size_t row = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("VEL:", 0) == 0)
            row = i + 1;
    ASSERT_GT(row, 0u) << path;
    ASSERT_GE(lines.size(), row + 64) << path;
    channelshapes::Noise draws(seed);
    for (std::size_t r = 0; r < 64; ++r) {
        std::string line;
        for (std::size_t k = 0; k < 16; ++k) {
            const int added = counts > 0 ? draws.Next(-counts, counts, false) : 0;
            char column[8];
            std::snprintf(column, sizeof column, "%5ld",
                          std::lround(velocity[16 * r + k] * 819.2) + static_cast<long>(added));
            line += column;
        }
        lines[row + r] = line;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << "\r\n";
}

// The values each format shows, in one form: none where the dash is shown,
// absent where the record has no CASE value.
constexpr const char* kKeys[] = {"FMX", "CSX", "VMX", "RSP", "RMX", "RSU", "TSX", "EMX", "DMX", "DFN", "BETA"};
struct Values {
    bool caseValues = false;
    std::map<std::string, std::optional<double>> of;
    std::string note;  // which are none, and why
    std::string fault; // why there is no CASE value
};

std::optional<double> Shown(const std::string& text)
{
    if (text == kNoValueDash)
        return std::nullopt;
    const auto at = text.find_first_of("-0123456789");
    return at == std::string::npos ? std::nan("") : std::strtod(text.c_str() + at, nullptr);
}

Values OfSummary(const ResultSummary& s)
{
    Values v;
    v.caseValues = !s.fmx.empty() && !s.vmx.empty();
    v.note = s.begunNote;
    v.fault = s.description;
    const std::pair<const char*, const std::string*> fields[] = {
        {"FMX", &s.fmx}, {"CSX", &s.csx}, {"VMX", &s.vmx}, {"RSP", &s.rsp}, {"RMX", &s.rmx}, {"RSU", &s.rsu},
        {"TSX", &s.tsx}, {"EMX", &s.emx}, {"DMX", &s.dmx}, {"DFN", &s.dfn}, {"BETA", &s.bta}};
    for (const auto& [key, text] : fields)
        v.of[key] = Shown(*text);
    return v;
}

// What `tarvex-inspect case` prints and its exit code.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Values OfTool(const ToolRun& run)
{
    Values v;
    v.caseValues = run.exitCode == 0;
    v.fault = run.err;
    const auto at = run.out.find("\"begun_note\": \"");
    if (at != std::string::npos)
        v.note = run.out.substr(at + 15, run.out.find('"', at + 15) - at - 15);
    for (const char* key : kKeys) {
        if (run.out.find(std::string("\"") + key + "\": null") != std::string::npos)
            v.of[key] = std::nullopt;
        else
            v.of[key] = Value(run.out, key);
    }
    return v;
}

// What the values of a record may differ from the whole record's by: the
// counts of noise moving a peak, summed into a velocity, a set or a
// capacity (the difference of two waves); the extra samples a later
// record holds of a pile still moving at its end.
double Allowed(const std::string& key, const Values& whole, int counts, double moved)
{
    const double n = std::max(counts, 1) / 1500.0;
    const double fmx = whole.of.at("FMX").value_or(0.0);
    const double value = std::fabs(whole.of.at(key).value_or(0.0));
    if (key == "FMX" || key == "CSX")
        return 0.01 * value + 2.0 * n * value;
    if (key == "VMX" || key == "EMX")
        return 0.015 * value + 4.0 * n * value;
    if (key == "RSP" || key == "RMX" || key == "RSU")
        return (0.015 + 4.0 * n) * fmx;
    if (key == "TSX")
        return (0.015 + 4.0 * n) * whole.of.at("CSX").value_or(0.0);
    if (key == "DMX" || key == "DFN")
        return 0.2 + 0.03 * value + 40.0 * n * value + moved;
    return 0.03 + 4.0 * n; // BETA
}

} // namespace

class RecordBeginningTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
        InitGlobalTables();
    }

    QTemporaryDir folder;
    int written = 0;

    std::string Path(const char* ext) { return folder.filePath(QString::number(++written)).toStdString() + ext; }

    // The record from sample `from` of the blow, its gauges coded with
    // `counts`, loaded as the program would read it.
    std::unique_ptr<SampleWriter> Record(const PileRow& row, const Blow& b, int from, int counts, std::uint32_t seed)
    {
        ::SimulatedBlow window;
        for (const double f : Window(b.force, from))
            window.force.push_back(static_cast<float>(f));
        for (const double v : Window(b.velocity, from))
            window.velocity.push_back(static_cast<float>(v));
        window.onset = 0.0f;
        // The accelerometer's change from the sample before, the first's too.
        std::vector<double> accel(kN);
        std::vector<double> strain(kN);
        // Strain as a gauge channel holds it: F / (c^2 rho A), c in km/s.
        const auto d = [](float x) { return static_cast<double>(x); };
        const double ea = d(DrivingSample::kWaveSpeed) * d(DrivingSample::kWaveSpeed) * d(DrivingSample::kDensity) *
                          d(DrivingSample::kArea);
        for (int i = 0; i < kN; ++i) {
            const auto k = static_cast<std::size_t>(from + i);
            accel[static_cast<std::size_t>(i)] = (b.velocity[k] - b.velocity[k - 1]) / kDtS;
            strain[static_cast<std::size_t>(i)] = b.force[k] / ea;
        }
        auto writer = std::make_unique<SampleWriter>();
        EXPECT_TRUE(writer->LoadBlow(DrivingSample::MakeBlows().back(), window, kDt, "T1"));
        channelshapes::Noise draws(seed);
        GaugeChannels gauges;
        const int coding = counts > 0 ? counts : -1;
        gauges.strain1 = Coded(strain, coding, draws);
        gauges.strain2 = Coded(strain, coding, draws);
        gauges.accel1 = Coded(accel, coding, draws);
        gauges.accel2 = Coded(accel, coding, draws);
        gauges.strainSensitivity = DrivingSample::kStrainSensitivity;
        gauges.accelSensitivity = DrivingSample::kAccelSensitivity;
        EXPECT_TRUE(gauges.LoadInto(writer->GetFrame()));
        TestParamBlock p = writer->GetFrame().GetTestParams();
        p.pileLength = static_cast<float>(row.length);
        p.testLength = static_cast<float>(b.lengthBelowGauges);
        p.embeddedLength = static_cast<float>(b.lengthBelowGauges);
        writer->GetFrame().ApplyTestParams(p);
        writer->GetFrame().SetChannelSelection(true);
        return writer;
    }

    Values Opened(const std::string& path)
    {
        FrameState frame;
        EXPECT_TRUE(frame.OpenDataFile(path)) << path;
        const std::optional<ResultSummary> s =
            ComputeResultSummary(frame, FrameState::ModeOriginalWaves, [](float kilonewtons) { return kilonewtons; });
        EXPECT_TRUE(s.has_value()) << path;
        return OfSummary(s.value_or(ResultSummary{}));
    }

    // The force and ZV of the blow from sample `from`, coded as the gauges
    // of a 12-bit converter, with ZV as stored or summed from the first
    // sample (without the speed the pile had before it).
    Values Csv(const Blow& b, int from, int counts, bool summed, std::uint32_t seed)
    {
        const double impedance = static_cast<double>(DrivingSample::kDensity) * 4.0 * static_cast<double>(DrivingSample::kArea);
        std::vector<double> zv = Window(b.velocity, from);
        const double lacked = summed ? b.velocity[static_cast<std::size_t>(from - 1)] : 0.0;
        for (double& v : zv)
            v = (v - lacked) * impedance;
        channelshapes::Noise draws(seed);
        const int coding = counts > 0 ? counts : -1;
        const std::vector<float> force = Coded(Window(b.force, from), coding, draws);
        const std::vector<float> coded = Coded(zv, coding, draws);
        const std::string path = Path(".csv");
        {
            std::ofstream out(path);
            out << "time_ms,force_kN,zv_kN\n";
            char line[96];
            for (int i = 0; i < kN; ++i) {
                const auto k = static_cast<std::size_t>(i);
                std::snprintf(line, sizeof line, "%.5f,%.6g,%.6g\n", static_cast<double>(kDt) * i,
                              static_cast<double>(force[k]), static_cast<double>(coded[k]));
                out << line;
            }
        }
        char length[32];
        std::snprintf(length, sizeof length, "%.6g", b.lengthBelowGauges);
        // The tool's own command, as `tarvex-inspect case` runs it.
        std::ostringstream out;
        std::ostringstream err;
        ToolRun run;
        run.exitCode = RunCaseCommand({"--csv", path, "--length", length, "--wave-speed", "4",
                                       "--material-wave-speed", "4", "--density", "2450", "--area", "0.16", "--jc",
                                       "0.5"},
                                      out, err);
        run.out = out.str();
        run.err = err.str();
        return OfTool(run);
    }
};

// The values read from the velocity as it stands, and those worked from the
// blow's start (energy, motion, BETA).
bool FromStart(const std::string& key)
{
    return key == "EMX" || key == "DMX" || key == "DFN" || key == "BETA";
}

TEST_F(RecordBeginningTableTest, EachValueIsTheWholeRecordsOrNoneWithTheNote)
{
    ASSERT_TRUE(folder.isValid());
    std::uint32_t seed = 1;
    std::uint32_t extraSeed = 1000003;
    for (std::size_t p = 0; p < std::size(kPiles); ++p) {
        const PileRow& row = kPiles[p];
        const Blow simulated = Simulate(row);
        ASSERT_GT(simulated.foot, 21) << row.name;
        ASSERT_GT(simulated.top - simulated.foot, 8) << row.name;
        for (std::size_t e = 0; e < std::size(kEnds); ++e) {
            const End end = kEnds[e];
            const Blow b = Ending(simulated, end);
            // Each pile meets every noise over its four ends.
            const int counts = kNoises[(p + e) % std::size(kNoises)];
            const int reference = FirstSample(b, kBeginnings[0]);
            // The gauges' zero as stored, or off it up and down by 2 to
            // 10 % of the peak (a gauge offset standing through the
            // record): the rest the record shows is its own.
            const double off = kOffsets[(p + e) % std::size(kOffsets)];
            for (const auto& [offShare, both] : {std::pair{0.0, false}, {off, false}, {-off, false}, {off, true}}) {
                const Blow g = GaugeOffBy(b, offShare * b.peak, both);
                const std::string offName =
                    offShare == 0.0 ? "the gauges at their stored zero"
                                    : std::string(both ? "the force's and the stored velocity's" : "the gauges'") +
                                          " rest " + std::to_string(std::lround(100.0 * offShare)) +
                                          " % of the peak off their stored zero";
                // The rows of both gauges off and of a glitch draw their
                // noise apart, so that the others keep theirs.
                std::uint32_t& wholeSeed = both ? extraSeed : seed;
                const auto wholeWriter = Record(row, g, reference, counts, ++wholeSeed);
                std::map<std::string, Values> whole;
                {
                    const std::string stem = Path("");
                    ASSERT_TRUE(wholeWriter->WriteVmd(stem + ".VMD"));
                    wholeWriter->WriteQtv(stem + ".QTV");
                    wholeWriter->Write000(stem + ".000");
                    StoreVelocity(stem + ".000", Window(g.velocity, reference), counts, ++wholeSeed);
                    for (const char* ext : {".QTV", ".VMD", ".000"})
                        whole[ext] = Opened(stem + ext);
                    whole["CSV"] = Csv(g, reference, counts, false, ++wholeSeed);
                    whole["CSV summed"] = whole["CSV"];
                }
                for (const auto& [format, w] : whole) {
                    ASSERT_TRUE(w.caseValues)
                        << row.name << ", " << EndName(end) << ", " << offName << ", " << format << ": " << w.fault;
                    ASSERT_EQ(w.note, "") << row.name << ", " << EndName(end) << ", " << offName << ", " << format;
                }
                for (const Beginning& at : kBeginnings) {
                    // A record that holds no rest has only the stored zero to
                    // be read from: the offset rows are those with a rest.
                    if (offShare != 0.0 && at.kind != Kind::Before)
                        continue;
                    // A glitch is weighed on gauges resting at their zero.
                    if (offShare != 0.0 && at.glitch != 0.0)
                        continue;
                    const int from = FirstSample(b, at);
                    const double firstShare =
                        b.force[static_cast<std::size_t>(from)] / b.force[static_cast<std::size_t>(b.top)];
                    // One sample holds no level: a record whose only sample
                    // at rest lies off the stored zero has that zero to be
                    // read from, and may be taken as begun inside (none with
                    // the note), never given a wrong value.
                    // Both gauges off their zero together over fewer
                    // samples than a rise shows its trend over (8) may be
                    // taken as a rise hidden in the noise (none with the
                    // note), never given a wrong value.
                    const bool fromRest = (from < b.foot && (!both || b.foot - from + 1 >= 8))
                                          || (from == b.foot && offShare == 0.0);
                    const bool pastRise = from >= b.top || firstShare > 0.95;
                    // The first sample carries the blow clearly: two steps of
                    // its rise or more, and off rest by four times the noise.
                    const bool clearlyInside =
                        !fromRest && from >= b.foot + 2 && firstShare > 4.0 * std::max(counts, 1) / 1500.0;
                    // The set a later record adds of a pile still moving.
                    double moved = 0.0;
                    for (int i = reference + kN; i < from + kN; ++i)
                        moved += b.velocity[static_cast<std::size_t>(i)] * kDtS * 1000.0;
                    moved = std::fabs(moved);
                    std::uint32_t& rowSeed = both || at.glitch != 0.0 ? extraSeed : seed;
                    Blow recorded = g;
                    recorded.force[static_cast<std::size_t>(from)] += at.glitch * b.peak;
                    const auto writer = Record(row, recorded, from, counts, ++rowSeed);
                    const std::string stem = Path("");
                    ASSERT_TRUE(writer->WriteVmd(stem + ".VMD"));
                    writer->WriteQtv(stem + ".QTV");
                    writer->Write000(stem + ".000");
                    StoreVelocity(stem + ".000", Window(g.velocity, from), counts, ++rowSeed);
                    std::map<std::string, Values> got;
                    for (const char* ext : {".QTV", ".VMD", ".000"})
                        got[ext] = Opened(stem + ext);
                    got["CSV"] = Csv(recorded, from, counts, false, ++rowSeed);
                    got["CSV summed"] = Csv(recorded, from, counts, true, ++rowSeed);
                    for (const auto& [format, v] : got) {
                        // An accelerometer, and a ZV summed from the first
                        // sample, keep no velocity's offset: those rows are
                        // the force's alone.
                        if (both && format != ".000" && format != "CSV")
                            continue;
                        SCOPED_TRACE(std::string(row.name) + ", " + EndName(end) + ", " + offName + ", ±" +
                                     std::to_string(counts) + " counts, " + format + ", the record begun " + at.name +
                                     " (first force " +
                                     std::to_string(static_cast<int>(std::lround(100.0 * firstShare))) + " %): " +
                                     v.note + v.fault);
                        const Values& w = whole.at(format);
                        if (pastRise) {
                            // No rise to a first peak: nothing read at t1 is the
                            // blow's.
                            EXPECT_FALSE(v.caseValues);
                            EXPECT_NE(v.fault.find("the record begins inside its blow"), std::string::npos);
                            continue;
                        }
                        ASSERT_TRUE(v.caseValues);
                        // A ZV summed from the first sample whose noise is as
                        // wide as the force's shows the pile's rest no better
                        // than the force does: two or three samples of rest off
                        // the stored zero, the rise's foot hidden in that
                        // noise, may be taken as a slow rise begun on (none
                        // with the note), never given a wrong value.
                        const bool restSeen = !(format == "CSV summed" && offShare != 0.0 && counts > 0 &&
                                                b.foot - from + 1 <= 3);
                        if (fromRest && restSeen) {
                            EXPECT_EQ(v.note, "") << "a record rising from rest keeps every value";
                        }
                        if (clearlyInside) {
                            EXPECT_EQ(v.note.rfind("The record begins inside its blow", 0), 0u);
                        }
                        for (const char* key : kKeys) {
                            const std::optional<double>& value = v.of.at(key);
                            if (!value) {
                                EXPECT_NE(v.note, "") << key << " is none without the note";
                                EXPECT_FALSE(fromRest && restSeen) << key << " is none";
                                continue;
                            }
                            // A record begun inside its blow holds neither the
                            // energy nor the motion before its first sample.
                            if (clearlyInside) {
                                EXPECT_FALSE(FromStart(key)) << key << " " << *value << " given";
                            }
                            const double expected = w.of.at(key).value_or(std::nan(""));
                            EXPECT_NEAR(*value, expected, Allowed(key, w, counts, moved)) << key;
                        }
                    }
                }
            }
        }
    }
}
