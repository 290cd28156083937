// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Blows of the pile simulator's bed (soil known, made apart from the
// program), recorded by accelerometers that took an offset in the impact,
// written as the record the engineer opens and read back through the open
// routine. The velocity drift correction removes the accelerometer's drift,
// never the pile's motion: a record that reaches rest gives the values of
// the same blow recorded without the offset, or is worked as measured and
// says so; a record whose pile still moves at its end (steadily, slowing,
// ringing) is never corrected and says so; a correction that moved ZV far
// says how far; and in every record nothing before the impact moves.
#include "BedRecordWriter.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "DriftNotice.h"
#include "DrivingSample.h"
#include "FrameState.h"
#include "PileSimulator.h"
#include "PileTestBed.h"
#include "QueryToolRun.h"
#include "ResultSummary.h"
#include "SimulatedBlow.h"
#include "ToolJsonValue.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The pile comes to rest, or takes up the motion of its tail, this long
// after the toe's reflection, over the last 6 ms of it.
constexpr double kRestAfterReflectionMs = 12.0;
constexpr double kStopMs = 6.0;

// How the pile moves at the record's end.
enum class Tail { AtRest, Steady, Slowing, Ringing };

const char* TailName(Tail tail)
{
    switch (tail) {
    case Tail::AtRest:
        return "at rest";
    case Tail::Steady:
        return "moving steadily";
    case Tail::Slowing:
        return "slowing";
    case Tail::Ringing:
        return "ringing";
    }
    return "";
}

// A bed pile's blow as the simulator gives it, once per pile: the force and
// the pile's velocity at the gauges, and the pile's parameters as the
// engineer enters them.
struct KnownBlow {
    pilesim::BedPile pile;
    pilesim::BedBlow blow; // parameters only; the samples come with each row
    std::vector<double> force;    // kN
    std::vector<double> velocity; // m/s, the pile's own
    double dtMs = 0.0;
    double impedance = 0.0;    // kN.s/m at the gauges
    double reflectionMs = 0.0; // t1 + 2L/c
    double topVelocity = 0.0;  // m/s, the impact's
};

// The velocity's first peak, t1, where the CASE method reads the toe's
// reflection 2L/c later: where the velocity's rise ends.
int VelocityPeakOf(const KnownBlow& k)
{
    std::size_t t1 = 1;
    while (t1 + 1 < k.velocity.size() && !(k.velocity[t1] > 0.0 && k.velocity[t1 + 1] <= k.velocity[t1]))
        ++t1;
    return static_cast<int>(t1);
}

KnownBlow SimulateBlow(const std::string& id, double recordStep, int samples)
{
    KnownBlow k;
    for (const pilesim::BedPile& p : pilesim::TestBedPiles())
        if (p.id == id)
            k.pile = p;
    EXPECT_EQ(k.pile.id, id);
    pilesim::SimulationSettings& settings = k.pile.settings;
    if (recordStep > 0.0)
        settings.recordStep = recordStep;
    if (samples > 0)
        settings.samples = samples;
    settings.settleTime = 0.0;
    const pilesim::SimulatedBlow sim = pilesim::SimulatePile(k.pile.pile, settings);
    k.dtMs = sim.recordStep * 1000.0;
    k.impedance = sim.gaugeImpedance;
    k.force = sim.force;
    k.velocity = sim.velocity;
    const double c = k.pile.pile.WaveSpeed();
    k.reflectionMs = VelocityPeakOf(k) * k.dtMs + 2.0 * sim.lengthBelowGauges / c * 1000.0;
    k.topVelocity = *std::max_element(sim.velocity.begin(), sim.velocity.end());
    // What the engineer enters of the pile.
    pilesim::BedBlow& b = k.blow;
    b.dtMs = static_cast<float>(k.dtMs);
    b.length = sim.lengthBelowGauges;
    b.embeddedLength = sim.lengthBelowGauges - std::max(0.0, sim.gradeBelowGauges);
    b.waveSpeed = c / 1000.0;
    b.density = k.pile.pile.density;
    b.area = sim.gaugeImpedance * 1000.0 / (k.pile.pile.density * c);
    b.perimeter = k.pile.perimeter;
    return k;
}

// The sample drive's last blow, P07-20, as the bed takes a blow: the force
// and the pile's velocity at the gauges from the project's pile simulator
// (tools/samplegen: a 20 m, 400 mm square pile 17 m in the ground under a
// 25 kN ram, recorded 1024 samples at 50 us), and the pile as the engineer
// enters it. Its ram lands on its cushion in one sample; the velocity rises
// for 1.85 ms after that, well past the acceleration's peak.
KnownBlow SampleBlow()
{
    using namespace DrivingSample;
    const auto d = [](float value) { return static_cast<double>(value); };
    KnownBlow k;
    SimulatedBlow sim;
    EXPECT_TRUE(sim.Simulate(MakeBlows().back(), kSamples, kDt));
    k.dtMs = d(kDt);
    k.impedance = d(kDensity) * d(kWaveSpeed) * d(kArea);
    k.force.assign(sim.force.begin(), sim.force.end());
    k.velocity.assign(sim.velocity.begin(), sim.velocity.end());
    k.topVelocity = *std::max_element(k.velocity.begin(), k.velocity.end());
    k.reflectionMs = VelocityPeakOf(k) * k.dtMs + 2.0 * d(kTestLength) / d(kWaveSpeed);
    k.pile.id = "P07-20";
    k.pile.pile.sections = {{d(kPileLength), d(kArea)}};
    k.pile.pile.ram.ramMass = d(kHammerWeight) * 1000.0 / 9.81;
    pilesim::BedBlow& b = k.blow;
    b.dtMs = kDt;
    b.length = d(kTestLength);
    b.embeddedLength = d(MakeBlows().back().embeddedLength);
    b.waveSpeed = d(kWaveSpeed);
    b.density = d(kDensity);
    b.area = d(kArea);
    b.perimeter = d(kPerimeter);
    return k;
}

// The pile's acceleration (m/s2) when, from kRestAfterReflectionMs after
// the toe's reflection, it moves as its tail says, taken up smoothly over
// kStopMs: at rest; at a tenth of its impact's velocity to the end; slowing
// from there to stop 10 ms after the record ends; swinging about rest by a
// tenth of it, every 8 ms, fading over 40 ms.
std::vector<double> PileAcceleration(const KnownBlow& k, Tail tail)
{
    const std::size_t n = k.velocity.size();
    const double from = k.reflectionMs + kRestAfterReflectionMs - kStopMs;
    const double endMs = static_cast<double>(n - 1) * k.dtMs;
    const double moving = 0.1 * k.topVelocity;
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * k.dtMs;
        const double x = std::clamp((t - from) / kStopMs, 0.0, 1.0);
        const double s = x * x * (3.0 - 2.0 * x);
        const double after = std::max(t - from, 0.0);
        double shape = 0.0;
        switch (tail) {
        case Tail::AtRest:
            break;
        case Tail::Steady:
            shape = moving;
            break;
        case Tail::Slowing:
            shape = moving * (1.0 - after / (endMs + 10.0 - from));
            break;
        case Tail::Ringing:
            shape = moving * std::sin(2.0 * std::numbers::pi * after / 8.0) * std::exp(-after / 40.0);
            break;
        }
        v[i] = k.velocity[i] * (1.0 - s) + shape * s;
    }
    std::vector<double> a(n, 0.0);
    for (std::size_t i = 1; i < n; ++i)
        a[i] = (v[i] - v[i - 1]) / (k.dtMs / 1000.0);
    return a;
}

// Where an offset begins, in the pile's acceleration.
enum class Start { None, FirstRising, IntoRise, MidRise, MidVelocityRise, Peak, AfterPeak, AfterVelocityPeak };

const char* StartName(Start start)
{
    switch (start) {
    case Start::None:
        return "no offset";
    case Start::FirstRising:
        return "offset from the rise's first sample";
    case Start::IntoRise:
        return "offset from 0.3 ms into the rise";
    case Start::MidRise:
        return "offset from half-way up the rise";
    case Start::MidVelocityRise:
        return "offset from half-way up the velocity's rise";
    case Start::AfterVelocityPeak:
        return "offset from 2 ms after the velocity's peak";
    case Start::Peak:
        return "offset from the peak";
    case Start::AfterPeak:
        return "offset from 2 ms after the peak";
    }
    return "";
}

enum class Glitch { None, Late, BeforeImpact };

const char* GlitchName(Glitch glitch)
{
    switch (glitch) {
    case Glitch::None:
        return "no glitch";
    case Glitch::Late:
        return "a glitch late in the record";
    case Glitch::BeforeImpact:
        return "a glitch before the impact";
    }
    return "";
}

// The impact of the pile's own acceleration: its first sample, its peak.
struct PileImpact {
    int first = 0;
    int peak = 0;
    double peakAccel = 0.0;
};

PileImpact ImpactOf(const std::vector<double>& a)
{
    PileImpact p;
    p.first = static_cast<int>(std::find_if(a.begin(), a.end(), [](double x) { return x != 0.0; }) - a.begin());
    p.peak = static_cast<int>(std::max_element(a.begin(), a.end()) - a.begin());
    p.peakAccel = a[static_cast<std::size_t>(p.peak)];
    return p;
}

// What the accelerometers add to the pile's acceleration.
struct Meter {
    double noiseShare = 0.0;  // of the impact's peak, standard deviation of each sample
    Start start = Start::None;
    double offsetShare = 0.0; // of the impact's peak
    Glitch glitch = Glitch::None;
};

int StartIndex(const KnownBlow& k, const PileImpact& p, Start start)
{
    switch (start) {
    case Start::None:
        return -1;
    case Start::FirstRising:
        return p.first;
    case Start::IntoRise:
        return p.first + static_cast<int>(std::lround(0.3 / k.dtMs));
    case Start::MidRise:
        return (p.first + p.peak) / 2;
    case Start::MidVelocityRise:
        return (p.first + VelocityPeakOf(k)) / 2;
    case Start::AfterVelocityPeak:
        return VelocityPeakOf(k) + static_cast<int>(std::lround(2.0 / k.dtMs));
    case Start::Peak:
        return p.peak;
    case Start::AfterPeak:
        return p.peak + static_cast<int>(std::lround(2.0 / k.dtMs));
    }
    return -1;
}

// The blow recorded with that meter, written as a record: both
// accelerometers read the pile's acceleration with the noise and the
// offset, the second one the glitch as well (one sample of 1.5 times the
// impact's peak).
void WriteRecord(const KnownBlow& k, const std::vector<double>& accel, const Meter& meter, const std::string& path,
                 std::vector<float> secondAdds = {})
{
    const std::size_t count = accel.size();
    const PileImpact p = ImpactOf(accel);
    std::mt19937 random(17);
    std::normal_distribution<double> normal;
    pilesim::BedBlow blow = k.blow;
    blow.force.resize(count);
    blow.zv.resize(count);
    const int start = StartIndex(k, p, meter.start);
    const double offset = meter.offsetShare * p.peakAccel;
    double velocity = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        double a = accel[i] + meter.noiseShare * p.peakAccel * normal(random);
        if (start >= 0 && static_cast<int>(i) >= start)
            a += offset;
        if (i > 0)
            velocity += a * k.dtMs / 1000.0;
        blow.force[i] = static_cast<float>(k.force[i]);
        blow.zv[i] = static_cast<float>(k.impedance * velocity);
    }
    std::vector<float> glitch = std::move(secondAdds);
    if (meter.glitch != Glitch::None) {
        glitch.assign(count, 0.0f);
        const std::size_t at = meter.glitch == Glitch::Late ? count * 4 / 5 : static_cast<std::size_t>(p.first / 2);
        glitch[at] = static_cast<float>(1.5 * p.peakAccel);
    }
    BedRecordWriter writer;
    EXPECT_TRUE(writer.Write(k.pile, blow, path, glitch));
}

// What the program reads from the record: the values, the notice, and
// whether it corrected either accelerometer.
struct Worked {
    double vmx = 0.0, emx = 0.0, dmx = 0.0, dfn = 0.0;
    DriftNotice notice;
    std::string text;
    bool corrected = false;
    bool firstCorrected = false; // the accelerometer without the glitch
};

Worked Open(const std::string& path, int firstRising)
{
    Worked w;
    auto frame = std::make_unique<FrameState>();
    EXPECT_TRUE(frame->OpenDataFile(path)) << path;
    const CBlowRecord& record = frame->GetBlowRecord();
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(*frame);
    const double z = static_cast<double>(calc->GetArea() * calc->GetMaterialWaveSpeed() * calc->GetDensity());
    w.vmx = static_cast<double>(calc->GetZVSeries().PeakValue()) / z;
    w.emx = static_cast<double>(calc->GetEnergySeries().PeakValue()) / 1000.0;
    w.dmx = static_cast<double>(calc->GetDisplacementSeries().PeakValue());
    w.dfn = static_cast<double>(FinalDisplacementDFN(calc->GetDisplacementSeries(), appSettings().m_nFileType));
    w.notice = FindDriftNotice(record, *calc);
    w.text = DriftNoticeText(w.notice, false);
    // Nothing before the impact moves: the velocity, ZV and displacement of
    // every sample before it are those the recorded acceleration sums to.
    const double dt = static_cast<double>(record.GetDt());
    const double zr = static_cast<double>(record.GetDensity() * record.GetImpedanceWaveSpeed() * record.GetArea());
    for (int c = 0; c < 2; ++c) {
        const CAccelChannel* ch = record.GetAccelChannel(c);
        EXPECT_TRUE(ch->HasCurveToShow());
        w.corrected = w.corrected || ch->GetOffsetFrom() >= 0;
        if (c == 0)
            w.firstCorrected = ch->GetOffsetFrom() >= 0;
        const float* accel = ch->GetAccelData();
        const CWaveSeries* displacement = ch->GetDisplacementCurve()->GetSeries();
        double v = 0.0;
        double d = 0.0;
        for (int i = 1; i < firstRising; ++i) {
            v += static_cast<double>(accel[i]) * dt / 1000.0;
            d += v * dt;
            EXPECT_NEAR(ch->GetVelocityData()[i], v, 1e-6) << "channel " << c << " sample " << i;
            EXPECT_NEAR(ch->GetZvData()[i], v * zr, 1e-3) << "channel " << c << " sample " << i;
            EXPECT_NEAR(displacement->ValueAt(i), d, 1e-6) << "channel " << c << " sample " << i;
            if (::testing::Test::HasFailure())
                return w;
        }
    }
    return w;
}

// The force and ZV the program worked from the record, as the CSV the fit
// reads: what the window's signal matching is built from.
std::string WorkedCsv(const std::string& path, const std::string& csv)
{
    auto frame = std::make_unique<FrameState>();
    EXPECT_TRUE(frame->OpenDataFile(path));
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(*frame);
    std::ofstream out(csv);
    out << "time_ms,force_kN,zv_kN\n";
    char line[96];
    for (int i = 0; i < calc->GetCount(); ++i) {
        std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n", static_cast<double>(calc->GetDt()) * i,
                      static_cast<double>(calc->GetForceSeries().ValueAt(i)),
                      static_cast<double>(calc->GetZVSeries().ValueAt(i)));
        out << line;
    }
    return csv;
}

struct Fit {
    double total = 0.0;
    double loadAt = 0.0; // kN the static load test carries at the settlement asked
};

// The fit of the record's worked waves by `tarvex-inspect fit`, and the load
// its static load test carries at settlementMm.
Fit FitRecord(const KnownBlow& k, const std::string& path, double settlementMm)
{
    const std::string csv = WorkedCsv(path, path + ".csv");
    QStringList arguments{QStringLiteral("fit")};
    for (const std::string& option : pilesim::FitCommandOptions(k.blow, csv))
        arguments << QString::fromStdString(option);
    const ToolRun run = RunQueryTool(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Fit fit;
    fit.total = Value(run.out, "total");
    // The loading branch: [settlement, force] pairs until the settlement
    // first turns back.
    std::size_t at = run.out.find("\"static_load\": [");
    double lastS = -1.0;
    double lastF = 0.0;
    while (at != std::string::npos) {
        at = run.out.find('[', at + 1);
        if (at == std::string::npos || run.out[at + 1] == '[')
            continue;
        char* end = nullptr;
        const double s = std::strtod(run.out.c_str() + at + 1, &end);
        const double f = std::strtod(end + 1, nullptr);
        if (s < lastS || end == nullptr || *end != ',')
            break;
        if (s >= settlementMm && lastS >= 0.0) {
            fit.loadAt = lastF + (f - lastF) * (settlementMm - lastS) / (s - lastS);
            break;
        }
        lastS = s;
        lastF = f;
    }
    return fit;
}

struct Pile {
    const char* id;
    double recordStep; // s; 0: the bed's own
    int samples;       // 0: the bed's own
    const char* kind;
};

// An impact that rises in one sample (a ram on its cushion), one over
// several with a helmet's double peak, and a 45 m pile recorded at 100 us
// over 100 ms.
constexpr Pile kPiles[] = {
    {"B02", 0.0, 0, "rising in one sample"},
    {"B19", 0.0, 0, "a helmet's double peak"},
    {"B17", 0.0001, 1024, "45 m, recorded at 100 us"},
};

constexpr Tail kTails[] = {Tail::AtRest, Tail::Steady, Tail::Slowing, Tail::Ringing};
constexpr double kNoises[] = {0.0, 0.0001, 0.001};
constexpr Start kStarts[] = {Start::FirstRising, Start::MidRise, Start::Peak, Start::AfterPeak};
constexpr double kSizes[] = {0.005, 0.01, 0.03};
constexpr Glitch kGlitches[] = {Glitch::None, Glitch::Late, Glitch::BeforeImpact};

// The notes of a record worked as measured: a pile that may still move, an
// offset the end cannot place.
const std::string kEndsBeforeRest = "The record may end before the pile came to rest: its velocity is worked as "
                                    "measured, without a drift correction.";
const std::string kUnplaced = "The record's end shows an accelerometer offset it cannot place in the impact: ";

} // namespace

// Every row of tails x noise x offset x glitch, each blow simulated once:
// where the pile comes to rest, the values against the same blow recorded
// without offset (VMX within 1 %, EMX and DMX within 2 %, DFN within 0.2 mm
// or 10 %) or the note; an offset of 1 % or more from within the rise under
// noise of 0.01 % (any offset without noise) is taken off; where the pile
// still moves, the note and no correction; a correction that moved ZV by
// 2L/c by 1.5 % of its peak or more says so; and in every row the samples
// before the impact as recorded.
TEST(DriftOnBlowsOfKnownSoilTest, TheCorrectionRemovesDriftNotMotion)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("row.VMD").toStdString();
    for (const Pile& pile : kPiles) {
        SCOPED_TRACE(std::string(pile.id) + ", " + pile.kind);
        const KnownBlow k = SimulateBlow(pile.id, pile.recordStep, pile.samples);
        for (const Tail tail : kTails) {
            const std::vector<double> accel = PileAcceleration(k, tail);
            const PileImpact impact = ImpactOf(accel);
            for (const double noise : kNoises) {
                SCOPED_TRACE(std::string(TailName(tail)) + ", noise " + std::to_string(noise * 100.0) + " %");
                WriteRecord(k, accel, {noise}, path);
                const Worked ref = Open(path, impact.first);
                const bool atRest = tail == Tail::AtRest;
                EXPECT_EQ(ref.notice.mayEndBeforeRest, !atRest) << ref.text;
                for (const Glitch glitch : kGlitches) {
                    for (const Start start : kStarts) {
                        for (const double size : kSizes) {
                            SCOPED_TRACE(std::string(GlitchName(glitch)) + ", " + StartName(start) + " of " +
                                         std::to_string(size * 100.0) + " %");
                            WriteRecord(k, accel, {noise, start, size, glitch}, path);
                            const Worked row = Open(path, impact.first);
                            // A pile still moving: never corrected, and the note
                            // names the motion, or the offset the meter did take
                            // where its line is what the end shows (the end
                            // cannot tell it from the motion, and says so).
                            if (!atRest) {
                                EXPECT_FALSE(row.corrected);
                                EXPECT_TRUE(row.text.find(kEndsBeforeRest) != std::string::npos ||
                                            row.text.find(kUnplaced) != std::string::npos)
                                    << row.text;
                                continue;
                            }
                            // A glitch on the second accelerometer leaves the first
                            // one's correction as it is without it.
                            const bool placeable = start != Start::AfterPeak &&
                                                   (noise == 0.0 || (noise <= 0.0001 && size >= 0.01));
                            if (placeable) {
                                EXPECT_TRUE(row.firstCorrected);
                            }
                            if (placeable && glitch == Glitch::None) {
                                EXPECT_FALSE(row.notice.mayEndBeforeRest) << row.text;
                            }
                            if (row.notice.mayEndBeforeRest) {
                                // The pile is at rest: the note names the offset
                                // its end could not place, never a pile still
                                // moving, and where one accelerometer was
                                // corrected and the other not, which was which.
                                EXPECT_EQ(row.text.find("may end before the pile came to rest"), std::string::npos)
                                    << row.text;
                                EXPECT_NE(row.text.find(kUnplaced), std::string::npos) << row.text;
                                if (row.firstCorrected) {
                                    EXPECT_NE(row.text.find(kUnplaced + "the velocity of A2 is worked as measured"),
                                              std::string::npos)
                                        << row.text;
                                }
                                continue;
                            }
                            EXPECT_TRUE(row.corrected);
                            EXPECT_NEAR(row.vmx, ref.vmx, 0.01 * ref.vmx);
                            EXPECT_NEAR(row.emx, ref.emx, 0.02 * ref.emx);
                            EXPECT_NEAR(row.dmx, ref.dmx, 0.02 * ref.dmx);
                            EXPECT_NEAR(row.dfn, ref.dfn, std::max(0.2, 0.1 * std::fabs(ref.dfn)));
                            // The ZV the offset summed to by t1 + 2L/c, against the
                            // blow's: said from 1.5 % of it on.
                            const double startMs = StartIndex(k, impact, start) * k.dtMs;
                            const double moved =
                                size * impact.peakAccel * (k.reflectionMs - startMs) / 1000.0 / k.topVelocity;
                            const bool said = row.text.find("The velocity drift correction took off an "
                                                            "accelerometer offset from the impact on: it moved ZV "
                                                            "by ") != std::string::npos;
                            if (moved >= 0.016 || moved <= 0.014) {
                                EXPECT_EQ(said, moved >= 0.016) << moved << " " << row.text;
                            }
                        }
                    }
                }
            }
        }
    }
}

// A few rows fitted, recorded to rest: where the correction applies (an
// offset from the rise's first sample, one from the peak), the fit's total
// and its static load test hold to the same blow without offset, and the
// total to the soil the blow was made with.
TEST(DriftOnBlowsOfKnownSoilTest, AFitOfACorrectedRecordFindsTheSoil)
{
    QTemporaryDir folder;
    for (const char* id : {"B02", "B19"}) {
        SCOPED_TRACE(id);
        const KnownBlow k = SimulateBlow(id, 0.0, 0);
        // The truth of the bed's blow: its soil, and its set once the pile
        // has settled.
        pilesim::BedBlow truth;
        for (const pilesim::BedPile& p : pilesim::TestBedPiles())
            if (p.id == id)
                truth = pilesim::MakeBedBlow(p);
        const std::vector<double> accel = PileAcceleration(k, Tail::AtRest);
        const std::string refPath = folder.filePath("ref.VMD").toStdString();
        WriteRecord(k, accel, {}, refPath);
        // The load test compared where it carries most of the soil: at the
        // toe's quake and the pile's set together.
        const double settlement = truth.toeQuake + truth.set;
        const Fit ref = FitRecord(k, refPath, settlement);
        EXPECT_NEAR(ref.total, truth.total, 0.05 * truth.total);
        ASSERT_GT(ref.loadAt, 0.0) << "no load at " << settlement << " mm";
        for (const Meter& meter : {Meter{0.0, Start::FirstRising, 0.03}, Meter{0.0, Start::Peak, 0.01}}) {
            SCOPED_TRACE(std::string(StartName(meter.start)) + " of " + std::to_string(meter.offsetShare * 100.0) +
                         " %");
            const std::string path = folder.filePath("row.VMD").toStdString();
            WriteRecord(k, accel, meter, path);
            ASSERT_FALSE(Open(path, ImpactOf(accel).first).notice.mayEndBeforeRest);
            const Fit fit = FitRecord(k, path, settlement);
            EXPECT_NEAR(fit.total, truth.total, 0.05 * truth.total);
            EXPECT_NEAR(fit.total, ref.total, 0.03 * ref.total);
            EXPECT_NEAR(fit.loadAt, ref.loadAt, 0.05 * ref.loadAt);
        }
    }
}

// The blow: B17, 45 m, recorded at 100 us to rest, an offset of 1 %
// of the impact's peak from the rise's first sample. `tarvex-inspect open`
// gives its values as the blow without offset has them and says how far
// the correction moved ZV by t1 + 2L/c: the offset summed from its start,
// against ZV's peak (within the rounding of the sentence's whole kN and the
// 2L/c the program reads from the record, a sample either way).
TEST(DriftOnBlowsOfKnownSoilTest, OpenSaysHowFarTheCorrectionMovedZv)
{
    QTemporaryDir folder;
    const KnownBlow k = SimulateBlow("B17", 0.0001, 1024);
    const std::vector<double> accel = PileAcceleration(k, Tail::AtRest);
    const PileImpact impact = ImpactOf(accel);
    const std::string refPath = folder.filePath("ref.VMD").toStdString();
    const std::string path = folder.filePath("row.VMD").toStdString();
    WriteRecord(k, accel, {}, refPath);
    WriteRecord(k, accel, {0.0, Start::FirstRising, 0.01}, path);
    const ToolRun ref = RunQueryTool({QStringLiteral("open"), QString::fromStdString(refPath)});
    const ToolRun run = RunQueryTool({QStringLiteral("open"), QString::fromStdString(path)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::size_t at = run.out.find("\"case\"");
    const std::size_t refAt = ref.out.find("\"case\"");
    EXPECT_NEAR(Value(run.out, "VMX", at), Value(ref.out, "VMX", refAt), 0.01 * Value(ref.out, "VMX", refAt));
    EXPECT_NEAR(Value(run.out, "EMX", at), Value(ref.out, "EMX", refAt), 0.02 * Value(ref.out, "EMX", refAt));
    EXPECT_NEAR(Value(run.out, "DFN", at), Value(ref.out, "DFN", refAt), 0.2);
    // ZV moved by the offset summed from the first rising sample to t1 +
    // 2L/c, the blow's ZV peak the impedance times its top velocity.
    const double offset = 0.01 * impact.peakAccel;
    const double samples = k.reflectionMs / k.dtMs - impact.first;
    const double moved = offset * samples * k.dtMs / 1000.0 * k.impedance;
    const double slack = offset * 1.5 * k.dtMs / 1000.0 * k.impedance + 1.0;
    const std::size_t drift = run.out.find("\"drift\"");
    const std::string tag = "\"notice\": \"";
    const std::size_t n = run.out.find(tag, drift);
    ASSERT_NE(n, std::string::npos) << run.out;
    const std::string notice = run.out.substr(n + tag.size(), run.out.find('"', n + tag.size()) - n - tag.size());
    const std::string lead = "The velocity drift correction took off an accelerometer offset from the impact on: it "
                             "moved ZV by ";
    ASSERT_EQ(notice.rfind(lead, 0), 0u) << notice;
    const double said = std::strtod(notice.c_str() + lead.size(), nullptr);
    EXPECT_NEAR(said, moved, slack) << notice;
    EXPECT_EQ(notice.find("may end before"), std::string::npos) << notice;
}

// Where one accelerometer took an offset and the other did not, the notes
// say which was corrected: B02 at rest, an offset of 3 % of the impact's
// peak on A2 alone from the rise's first sample is taken off A2 and named
// ("an offset of A2"), A1 standing as recorded; with an offset on both from
// the rise, A2's own shifted again 2 ms after the peak, A1 is corrected and
// A2, whose line the end cannot place in the rise, is named as worked as
// measured for that cause, not for a pile still moving.
TEST(DriftOnBlowsOfKnownSoilTest, TheNotesNameTheAccelerometerAndTheCause)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("one.VMD").toStdString();
    const KnownBlow k = SimulateBlow("B02", 0.0, 0);
    const std::vector<double> accel = PileAcceleration(k, Tail::AtRest);
    const PileImpact impact = ImpactOf(accel);
    const auto offsetFrom = [&](int from, double share) {
        std::vector<float> adds(accel.size(), 0.0f);
        for (std::size_t i = static_cast<std::size_t>(from); i < adds.size(); ++i)
            adds[i] = static_cast<float>(share * impact.peakAccel);
        return adds;
    };

    WriteRecord(k, accel, {}, path, offsetFrom(impact.first, 0.03));
    const Worked a2 = Open(path, impact.first);
    EXPECT_FALSE(a2.firstCorrected);
    EXPECT_TRUE(a2.corrected);
    EXPECT_FALSE(a2.notice.mayEndBeforeRest) << a2.text;
    EXPECT_EQ(a2.text.rfind("The velocity drift correction took off an offset of A2 from the impact on: it moved ZV "
                            "by ",
                            0),
              0u)
        << a2.text;

    const int late = StartIndex(k, impact, Start::AfterPeak);
    WriteRecord(k, accel, {0.0, Start::FirstRising, 0.03}, path, offsetFrom(late, 0.03));
    const Worked split = Open(path, impact.first);
    EXPECT_TRUE(split.firstCorrected);
    EXPECT_EQ(split.text.rfind("The record's end shows an accelerometer offset it cannot place in the impact: the "
                               "velocity of A2 is worked as measured, without a drift correction.",
                               0),
              0u)
        << split.text;
    EXPECT_EQ(split.text.find("may end before the pile came to rest"), std::string::npos) << split.text;
    EXPECT_NE(split.text.find("took off an offset of A1 from the impact on"), std::string::npos) << split.text;
}

// P07-20, whose velocity rises for 1.85 ms after its acceleration's
// one-sample peak, with an accelerometer offset of 1 or 3 % of the
// acceleration's peak from 0.3 ms into the rise, from half-way up the
// velocity's rise (0.9 ms past the acceleration's peak) or from 2 ms after
// the velocity's peak:
// - brought to rest 12 ms after the toe's reflection: the offset from 0.3 ms
//   is taken off, the blow's values those without it; one from later in the
//   velocity's rise sums to a line the end cannot tell from two offsets, one
//   in the shock and one later, which cross 0 between them, and is named as
//   an offset the end cannot place, never as a pile still moving;
// - left moving (steadily, slowing, ringing), or as the sample generator
//   writes it, its ringing faded to rest over the record's last 10 ms: never
//   corrected, and named a pile still moving where the end shows nothing
//   else (without an offset; with one its line may be what the end shows).
TEST(DriftOnBlowsOfKnownSoilTest, AnOffsetLateInTheVelocitysRiseIsNamedAsOne)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("P07-20.VMD").toStdString();
    const KnownBlow k = SampleBlow();
    // The pile's acceleration as the sample's record holds it: the
    // velocity's own changes, faded to rest at the end.
    std::vector<double> faded(k.velocity.size(), 0.0);
    for (std::size_t i = 1; i < faded.size(); ++i)
        faded[i] = (k.velocity[i] - k.velocity[i - 1]) / (k.dtMs / 1000.0);
    // The faded record's acceleration ends in exact zeros, which state rest:
    // without an offset it is worked as recorded, with no note.
    struct Row {
        const char* name;
        std::vector<double> accel;
        bool atRest;
        bool endsInZeros;
    };
    std::vector<Row> rows;
    for (const Tail tail : kTails)
        rows.push_back({TailName(tail), PileAcceleration(k, tail), tail == Tail::AtRest, false});
    rows.push_back({"faded to rest over the last 10 ms", faded, false, true});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const PileImpact impact = ImpactOf(r.accel);
        WriteRecord(k, r.accel, {}, path);
        const Worked ref = Open(path, impact.first);
        EXPECT_FALSE(ref.corrected);
        EXPECT_EQ(ref.text.find(kEndsBeforeRest) != std::string::npos, !r.atRest && !r.endsInZeros) << ref.text;
        for (const Start start : {Start::IntoRise, Start::MidVelocityRise, Start::AfterVelocityPeak}) {
            for (const double size : {0.01, 0.03}) {
                SCOPED_TRACE(std::string(StartName(start)) + " of " + std::to_string(size * 100.0) + " %");
                WriteRecord(k, r.accel, {0.0, start, size}, path);
                const Worked row = Open(path, impact.first);
                if (!r.atRest) {
                    EXPECT_FALSE(row.corrected);
                    EXPECT_TRUE(row.text.find(kEndsBeforeRest) != std::string::npos ||
                                row.text.find(kUnplaced) != std::string::npos)
                        << row.text;
                    continue;
                }
                if (start != Start::IntoRise) {
                    EXPECT_FALSE(row.corrected);
                    EXPECT_EQ(row.text.rfind(kUnplaced + "its velocity is worked as measured", 0), 0u) << row.text;
                    continue;
                }
                EXPECT_TRUE(row.corrected) << row.text;
                EXPECT_FALSE(row.notice.mayEndBeforeRest) << row.text;
                EXPECT_NEAR(row.vmx, ref.vmx, 0.01 * ref.vmx);
                EXPECT_NEAR(row.emx, ref.emx, 0.02 * ref.emx);
                EXPECT_NEAR(row.dmx, ref.dmx, 0.02 * ref.dmx);
                EXPECT_NEAR(row.dfn, ref.dfn, std::max(0.2, 0.1 * std::fabs(ref.dfn)));
            }
        }
    }
}
