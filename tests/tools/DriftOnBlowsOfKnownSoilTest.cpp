// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Blows of the pile simulator's bed (soil known, made apart from the
// program), recorded by accelerometers that took an offset in the impact,
// written as the record the engineer opens and read back through the open
// routine and `tarvex-inspect`. The velocity drift correction removes the
// accelerometer's drift, never the pile's motion: a record that reaches rest
// gives the values of the same blow recorded without the offset; one cut
// while the pile still moves is worked as measured and says so; and in every
// record nothing before the impact moves.
#include "BedRecordWriter.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "FrameState.h"
#include "PileSimulator.h"
#include "PileTestBed.h"
#include "QueryToolRun.h"
#include "ResultSummary.h"
#include "ToolJsonValue.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// The pile comes to rest this long after the toe's reflection, slowing
// over the last 6 ms of it, as a pile in the ground stops.
constexpr double kRestAfterReflectionMs = 12.0;
constexpr double kStopMs = 6.0;

// What the accelerometer adds to the pile's acceleration.
struct Accelerometer {
    double offsetShare = 0.0; // of the impact's peak acceleration, from that peak on
    double noise = 0.0;       // m/s2, standard deviation of each sample
};

// A bed pile's blow as the gauges give it: the simulated force, and the
// acceleration of the pile brought to rest, as the accelerometer reads it.
struct KnownBlow {
    pilesim::BedPile pile;
    pilesim::BedBlow blow;     // the pile's parameters and the soil
    std::vector<double> force; // kN
    std::vector<double> accel; // m/s2, the pile's own
    double dtMs = 0.0;
    double impedance = 0.0;    // kN.s/m at the gauges
    double reflectionMs = 0.0; // t1 + 2L/c
    int firstRising = 0;       // the first sample of the impact's acceleration
    int peak = 0;              // the impact's peak acceleration
};

KnownBlow MakeKnownBlow(const std::string& id)
{
    KnownBlow k;
    for (const pilesim::BedPile& p : pilesim::TestBedPiles())
        if (p.id == id)
            k.pile = p;
    EXPECT_EQ(k.pile.id, id);
    k.blow = pilesim::MakeBedBlow(k.pile);
    pilesim::SimulationSettings settings = k.pile.settings;
    settings.settleTime = 0.0;
    const pilesim::SimulatedBlow sim = pilesim::SimulatePile(k.pile.pile, settings);
    k.dtMs = sim.recordStep * 1000.0;
    k.impedance = sim.gaugeImpedance;
    const std::size_t n = sim.velocity.size();
    // t1 is the velocity's first peak, where the CASE method reads the
    // toe's reflection 2L/c later.
    std::size_t t1 = 1;
    while (t1 + 1 < n && !(sim.velocity[t1] > 0.0 && sim.velocity[t1 + 1] <= sim.velocity[t1]))
        ++t1;
    const double twoLc = 2.0 * sim.lengthBelowGauges / k.pile.pile.WaveSpeed() * 1000.0;
    k.reflectionMs = static_cast<double>(t1) * k.dtMs + twoLc;
    const double restAt = k.reflectionMs + kRestAfterReflectionMs;
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = std::clamp((static_cast<double>(i) * k.dtMs - (restAt - kStopMs)) / kStopMs, 0.0, 1.0);
        v[i] = sim.velocity[i] * (1.0 - x * x * (3.0 - 2.0 * x));
    }
    k.force = sim.force;
    k.accel.assign(n, 0.0);
    for (std::size_t i = 1; i < n; ++i)
        k.accel[i] = (v[i] - v[i - 1]) / sim.recordStep;
    k.firstRising = static_cast<int>(std::find_if(k.accel.begin(), k.accel.end(), [](double a) { return a != 0.0; }) -
                                     k.accel.begin());
    k.peak = static_cast<int>(std::max_element(k.accel.begin(), k.accel.end()) - k.accel.begin());
    return k;
}

// The blow recorded with that accelerometer, cut cutMs after the toe's
// reflection (or whole), written as a record.
std::string WriteRecord(const KnownBlow& k, const Accelerometer& meter, std::optional<double> cutMs,
                        const std::string& path)
{
    std::size_t count = k.accel.size();
    if (cutMs)
        count = std::min(count, static_cast<std::size_t>((k.reflectionMs + *cutMs) / k.dtMs) + 1);
    std::mt19937 random(17);
    std::normal_distribution<double> normal;
    pilesim::BedBlow blow = k.blow;
    blow.force.resize(count);
    blow.zv.resize(count);
    const double offset = meter.offsetShare * k.accel[static_cast<std::size_t>(k.peak)];
    double velocity = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        double a = k.accel[i] + meter.noise * normal(random);
        if (static_cast<int>(i) >= k.peak)
            a += offset;
        if (i > 0)
            velocity += a * k.dtMs / 1000.0;
        blow.force[i] = static_cast<float>(k.force[i]);
        blow.zv[i] = static_cast<float>(k.impedance * velocity);
    }
    BedRecordWriter writer;
    EXPECT_TRUE(writer.Write(k.pile, blow, path));
    return path;
}

struct Opened {
    std::string json;
    double vmx = 0.0, emx = 0.0, dmx = 0.0, rsp = 0.0, rmx = 0.0;
    bool endsBeforeRest = false;
    std::string notice;
};

Opened OpenWithTool(const std::string& path)
{
    const ToolRun run = RunQueryTool({QStringLiteral("open"), QString::fromStdString(path)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Opened o;
    o.json = run.out;
    const std::size_t at = run.out.find("\"case\"");
    o.vmx = Value(run.out, "VMX", at);
    o.emx = Value(run.out, "EMX", at);
    o.dmx = Value(run.out, "DMX", at);
    o.rsp = Value(run.out, "RSP", at);
    o.rmx = Value(run.out, "RMX", at);
    const std::size_t drift = run.out.find("\"drift\"");
    o.endsBeforeRest = run.out.find("\"may_end_before_rest\": true", drift) != std::string::npos;
    const std::string tag = "\"notice\": \"";
    if (const std::size_t n = run.out.find(tag, drift); n != std::string::npos)
        o.notice = run.out.substr(n + tag.size(), run.out.find('"', n + tag.size()) - n - tag.size());
    return o;
}

// The record as the program opens it; the samples of its velocity, ZV and
// displacement before the impact are those the recorded acceleration sums
// to, on both accelerometers.
void ExpectNothingBeforeTheImpactMoved(const std::string& path, int firstRising)
{
    auto frame = std::make_unique<FrameState>();
    ASSERT_TRUE(frame->OpenDataFile(path)) << path;
    const CBlowRecord& record = frame->GetBlowRecord();
    for (int k = 0; k < 2; ++k) {
        const CAccelChannel* ch = record.GetAccelChannel(k);
        ASSERT_TRUE(ch->IsValid());
        const float* accel = ch->GetAccelData();
        const float* velocity = ch->GetVelocityData();
        const float* zv = ch->GetZvData();
        const CWaveSeries* displacement = ch->GetDisplacementCurve()->GetSeries();
        double v = 0.0;
        double d = 0.0;
        const double dt = static_cast<double>(record.GetDt());
        const double z = static_cast<double>(record.GetDensity() * record.GetImpedanceWaveSpeed() * record.GetArea());
        for (int i = 1; i < firstRising; ++i) {
            v += static_cast<double>(accel[i]) * dt / 1000.0;
            d += v * dt;
            ASSERT_NEAR(velocity[i], v, 1e-6) << "channel " << k << " sample " << i;
            ASSERT_NEAR(zv[i], v * z, 1e-3) << "channel " << k << " sample " << i;
            ASSERT_NEAR(displacement->ValueAt(i), d, 1e-6) << "channel " << k << " sample " << i;
        }
    }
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

struct Kind {
    const char* name;
    const char* pile;
    double noise;
};

// An impact that rises in one sample (a ram on its cushion), over several
// (a helmet on its packing) and after the accelerometer's noise at rest.
constexpr Kind kKinds[] = {
    {"rising in one sample", "B02", 0.0},
    {"rising over several", "B19", 0.0},
    {"after noise at rest", "B14", 4.0},
};

constexpr double kOffsets[] = {0.0, 0.005, 0.01, 0.03};

// Cut this long after the toe's reflection (ms); none: the whole record,
// which reaches rest.
const std::optional<double> kCuts[] = {std::nullopt, 1.0, 3.0, 10.0, 25.0};

std::string CutName(const std::optional<double>& cut)
{
    return cut ? "cut " + std::to_string(static_cast<int>(*cut)) + " ms after 2L/c" : "ending at rest";
}

} // namespace

// Every row: the CASE values against the same blow whole without offset
// where the correction applies (the record reaches rest: whole, or cut 25 ms
// after the reflection, 13 ms after the pile stopped), the note wherever it
// does not (cut 1, 3 and 10 ms after it, the pile still moving); the samples
// before the impact as recorded in every row.
TEST(DriftOnBlowsOfKnownSoilTest, TheCorrectionRemovesDriftNotMotion)
{
    QTemporaryDir folder;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const KnownBlow k = MakeKnownBlow(kind.pile);
        const Opened ref =
            OpenWithTool(WriteRecord(k, {0.0, kind.noise}, std::nullopt, folder.filePath("ref.VMD").toStdString()));
        ASSERT_FALSE(ref.endsBeforeRest) << ref.json;
        // A capacity reads ZV twice: within 1 % of its peak each time.
        const double zvPeak = ref.vmx * k.impedance;
        for (const std::optional<double>& cut : kCuts) {
            for (const double offset : kOffsets) {
                SCOPED_TRACE(CutName(cut) + ", offset " + std::to_string(offset * 100.0) + " %");
                const std::string path =
                    WriteRecord(k, {offset, kind.noise}, cut, folder.filePath("row.VMD").toStdString());
                ExpectNothingBeforeTheImpactMoved(path, k.firstRising);
                const Opened row = OpenWithTool(path);
                const bool reachesRest = !cut || *cut > kRestAfterReflectionMs;
                EXPECT_EQ(row.endsBeforeRest, !reachesRest) << row.json;
                if (row.endsBeforeRest) {
                    EXPECT_NE(row.notice.find("may end before the pile came to rest"), std::string::npos)
                        << row.notice;
                    EXPECT_NE(row.notice.find("worked as measured"), std::string::npos) << row.notice;
                    continue;
                }
                EXPECT_EQ(row.notice, "");
                EXPECT_NEAR(row.vmx, ref.vmx, 0.01 * ref.vmx);
                EXPECT_NEAR(row.emx, ref.emx, 0.02 * ref.emx);
                EXPECT_NEAR(row.dmx, ref.dmx, 0.02 * ref.dmx);
                EXPECT_NEAR(row.rsp, ref.rsp, 0.02 * zvPeak);
                EXPECT_NEAR(row.rmx, ref.rmx, 0.02 * zvPeak);
            }
        }
    }
}

// A few rows of the table fitted: where the correction applies, the fit's
// total and its static load test hold to the same blow without offset, and
// the total to the soil the blow was made with.
TEST(DriftOnBlowsOfKnownSoilTest, AFitOfACorrectedRecordFindsTheSoil)
{
    QTemporaryDir folder;
    struct Row {
        const char* pile;
        double offset;
        std::optional<double> cut;
    };
    for (const char* pile : {"B02", "B19"}) {
        SCOPED_TRACE(pile);
        const KnownBlow k = MakeKnownBlow(pile);
        const std::string refPath = WriteRecord(k, {}, std::nullopt, folder.filePath("ref.VMD").toStdString());
        // The load test compared where it carries most of the soil: at the
        // toe's quake and the pile's set together.
        const double settlement = k.blow.toeQuake + k.blow.set;
        const Fit ref = FitRecord(k, refPath, settlement);
        EXPECT_NEAR(ref.total, k.blow.total, 0.05 * k.blow.total);
        ASSERT_GT(ref.loadAt, 0.0) << "no load at " << settlement << " mm";
        for (const Row& r : {Row{pile, 0.03, std::nullopt}, Row{pile, 0.01, 25.0}}) {
            SCOPED_TRACE(CutName(r.cut) + ", offset " + std::to_string(r.offset * 100.0) + " %");
            const std::string path = WriteRecord(k, {r.offset, 0.0}, r.cut, folder.filePath("row.VMD").toStdString());
            ASSERT_FALSE(OpenWithTool(path).endsBeforeRest);
            const Fit fit = FitRecord(k, path, settlement);
            EXPECT_NEAR(fit.total, k.blow.total, 0.05 * k.blow.total);
            EXPECT_NEAR(fit.total, ref.total, 0.03 * ref.total);
            EXPECT_NEAR(fit.loadAt, ref.loadAt, 0.05 * ref.loadAt);
        }
    }
}
