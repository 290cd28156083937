// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// A gauge or accelerometer that recorded nothing (a broken cable records
// zeros, and keeps its sensitivity) is no measurement, in every output of
// the tool: a blow of which no channel of a kind recorded anything has no
// CASE value and no fit, and one dead channel of two leaves the blow of the
// live one, as a channel marked absent (sensitivity 0) does.
#include "ChannelShapes.h"
#include "DocxContents.h"
#include "DrivingSample.h"
#include "FileBytes.h"
#include "QueryToolRun.h"
#include "SimulatedBlow.h"
#include "TestPaths.h"
#include "VmdxSampleLayout.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using filebytes::Bytes;
using filebytes::ReadBytes;
using filebytes::WriteBytes;

// Channel (0 A1 … 3 A4, 4 e1 … 7 e4) of blow (from 1): all its samples 0.
void ZeroChannel(Bytes& bytes, int blow, int channel)
{
    const std::size_t at = vmdxlayout::SampleAt(blow, channel);
    ASSERT_LE(at + 4 * vmdxlayout::kSamples, bytes.size());
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 4 * vmdxlayout::kSamples, std::uint8_t{0});
}

void PutF32(Bytes& bytes, std::size_t at, float value)
{
    ASSERT_LE(at + 4, bytes.size());
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The largest stored sample of a channel of blow 1.
float LargestSample(const Bytes& bytes, int channel)
{
    float largest = 0.0f;
    for (std::size_t i = 0; i < vmdxlayout::kSamples; ++i) {
        float x = 0.0f;
        std::memcpy(&x, bytes.data() + vmdxlayout::SampleAt(1, channel) + 4 * i, sizeof x);
        largest = std::max(largest, x);
    }
    return largest;
}

// The "case" object of `open`, as printed.
std::string CaseBlock(const std::string& out)
{
    const std::size_t from = out.find("\"case\": {");
    const std::size_t to = out.find("\n  }", from);
    return from == std::string::npos || to == std::string::npos ? std::string() : out.substr(from, to - from);
}

// A JSON number member's value as printed after "key": ; NaN when missing.
double Number(const std::string& out, const std::string& key)
{
    const std::size_t at = out.find("\"" + key + "\": ");
    if (at == std::string::npos)
        return std::nan("");
    std::istringstream in(out.substr(at + key.size() + 4));
    double value = std::nan("");
    in >> value;
    return value;
}

constexpr const char* kNothing =
    " recorded nothing (from the impact on, the samples stay within the noise shown at rest before the impact "
    "or at the record's quiet end, or hold one level)";

// A folder of its own for the records a test writes and the tool's
// settings, and P12.VMD's bytes to change.
class RecordedNothingToolTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const Bytes p12 = ReadBytes(Sample("P12.VMD"));
};

} // namespace

// P12.VMD with both strain channels' samples set to 0 opened with RSP 1,188,
// RMX 1,698 and RSU 2,830 kN beside FMX 0 in every output, exit 0, and its
// signal matching printed "Total TARVEX Capacity: 1605.7" under an MQ of
// 4,598,887; the same with both accelerometers. Every output that shows the
// blow's CASE values or a fit made from them refuses it, naming the channels,
// and writes nothing; the driving table leaves the blow out and names it.
TEST_F(RecordedNothingToolTest, ABlowWhoseEveryGaugeOrAccelerometerRecordedNothingHasNoValue)
{
    const struct {
        const char* name;
        int first;
        std::string reason;
    } records[] = {
        {"P12-no-strain.VMD", 4, std::string("the force channels e1 and e2") + kNothing + ", so the blow has no CASE value"},
        {"P12-no-accel.VMD", 0, std::string("the velocity channels A1 and A2") + kNothing + ", so the blow has no CASE value"},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        const std::string path = folder + "/" + r.name;
        Bytes bytes = p12;
        ZeroChannel(bytes, 1, r.first);
        ZeroChannel(bytes, 1, r.first + 1);
        WriteBytes(path, bytes);
        const QString file = QString::fromStdString(path);

        const ToolRun open = RunQueryTool({"open", file}, dir.path());
        EXPECT_EQ(open.exitCode, 1) << open.out;
        EXPECT_EQ(open.out, "");
        EXPECT_NE(open.err.find(path + ": " + r.reason), std::string::npos) << open.err;

        const QString pdf = dir.path() + QStringLiteral("/out.pdf");
        const QString docx = dir.path() + QStringLiteral("/out.docx");
        const QString png = dir.path() + QStringLiteral("/out.png");
        const std::vector<QStringList> refused = {
            {"report", "case", file, "--format", "1", "--pdf", pdf},
            {"report", "record", file, "--mode", "4", "--out", docx},
            {"render", file, "--mode", "2", "--tab", "x", "--out", png},
            {"render", file, "--mode", "3", "--tab", "x", "--out", png},
            {"print", file, "--mode", "4", "--pdf", pdf},
            {"print", file, "--mode", "5", "--pdf", pdf},
        };
        for (const QStringList& command : refused) {
            SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
            const ToolRun run = RunQueryTool(command, dir.path());
            EXPECT_EQ(run.exitCode, 1) << run.out;
            EXPECT_NE(run.err.find(r.reason), std::string::npos) << run.err;
            for (const QString& written : {pdf, docx, png})
                EXPECT_FALSE(std::filesystem::exists(written.toStdString()));
        }

        const ToolRun driving = RunQueryTool({"driving", file}, dir.path());
        EXPECT_EQ(driving.exitCode, 1) << driving.out;
        EXPECT_NE(driving.err.find("Blow 1: " + r.reason + "\nThe pile-driving records show no blow"),
                  std::string::npos)
            << driving.err;
    }

    // A driving record: the one blow whose gauges recorded nothing is left
    // out and named, the other 19 are shown; blow 7, whose e2 recorded
    // nothing, is worked from e1 and named in the table and the spreadsheet.
    Bytes p07 = ReadBytes(Sample("P07.VMDX"));
    ZeroChannel(p07, 5, 4);
    ZeroChannel(p07, 5, 5);
    ZeroChannel(p07, 7, 5);
    const std::string path = folder + "/P07-blow5.VMDX";
    WriteBytes(path, p07);
    const ToolRun driving = RunQueryTool({"driving", QString::fromStdString(path)}, dir.path());
    EXPECT_EQ(driving.exitCode, 3) << driving.err;
    EXPECT_NE(driving.err.find("Blow 5: " + records[0].reason), std::string::npos) << driving.err;
    for (int b = 1; b <= 20; ++b) {
        const bool listed =
            driving.out.find("\"blow\": " + std::to_string(b) + ", \"embedded_length\"") != std::string::npos;
        EXPECT_EQ(listed, b != 5) << b;
    }
    const std::string blow7 = "Blow 7: Channel e2 recorded nothing and is left out of the force";
    EXPECT_NE(driving.out.find("\"channels_note\": \"" + blow7), std::string::npos) << driving.out;
    const QString xlsx = dir.path() + QStringLiteral("/driving.xlsx");
    const ToolRun exported =
        RunQueryTool({"export", QString::fromStdString(path), "--kind", "driving", "--out", xlsx}, dir.path());
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.out.find("\"rows\": 19,"), std::string::npos) << exported.out;
    const docx::Parts parts = docx::Unzip(xlsx.toStdString());
    ASSERT_EQ(parts.count("xl/sharedStrings.xml"), 1u);
    EXPECT_NE(parts.at("xl/sharedStrings.xml").find(blow7), std::string::npos);
}

// One gauge (or accelerometer) of two that recorded nothing was averaged in:
// P12 with its e2 all 0 gave FMX 1,740.38, half of its e1's 3,480.77, and
// every capacity with it; a dead A2 halved EMX and DFN. The blow is the live
// channel's alone, exactly as when the dead one is marked absent
// (sensitivity 0), and the dead one is named.
TEST_F(RecordedNothingToolTest, ADeadSecondChannelLeavesTheBlowOfTheLiveOneAndIsNamed)
{
    // Sensitivities in the blow header: A1..A4 at 120, e1..e4 at 168.
    const struct {
        const char* name;
        int channel;
        std::size_t sensitivity;
        std::string note;
    } cases[] = {
        {"e2", 5, 168 + 4, "Channel e2 recorded nothing and is left out of the force"},
        {"A2", 1, 120 + 4, "Channel A2 recorded nothing and is left out of the velocity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes dead = p12;
        ZeroChannel(dead, 1, c.channel);
        Bytes absent = p12;
        PutF32(absent, vmdxlayout::kFirstBlow + c.sensitivity, 0.0f);
        const std::string deadPath = folder + "/dead-" + c.name + ".VMD";
        const std::string absentPath = folder + "/absent-" + c.name + ".VMD";
        WriteBytes(deadPath, dead);
        WriteBytes(absentPath, absent);

        const ToolRun deadOpen = RunQueryTool({"open", QString::fromStdString(deadPath)}, dir.path());
        const ToolRun absentOpen = RunQueryTool({"open", QString::fromStdString(absentPath)}, dir.path());
        ASSERT_EQ(deadOpen.exitCode, 0) << deadOpen.err;
        ASSERT_EQ(absentOpen.exitCode, 0) << absentOpen.err;
        ASSERT_FALSE(CaseBlock(deadOpen.out).empty()) << deadOpen.out;
        EXPECT_EQ(CaseBlock(deadOpen.out), CaseBlock(absentOpen.out));
        EXPECT_NE(deadOpen.out.find(c.note), std::string::npos) << deadOpen.out;
        EXPECT_NE(absentOpen.out.find("\"channels_note\": \"\""), std::string::npos) << absentOpen.out;

        const ToolRun deadDriving = RunQueryTool({"driving", QString::fromStdString(deadPath)}, dir.path());
        const ToolRun absentDriving = RunQueryTool({"driving", QString::fromStdString(absentPath)}, dir.path());
        ASSERT_EQ(deadDriving.exitCode, 0) << deadDriving.err;
        for (const char* value : {"FMX", "EMX", "RSP", "RMX", "RSU", "CSX"})
            EXPECT_EQ(Number(deadDriving.out, value), Number(absentDriving.out, value)) << value;
        EXPECT_NE(deadDriving.out.find("\"channels_note\": \"Blow 1: " + c.note), std::string::npos)
            << deadDriving.out;
    }

    // FMX worked from the file: e1's largest stored strain (strain / 1000)
    // times 1000 through EA = c² ρ A of P12 (4 km/s, 2450 kg/m³, 0.16 m²).
    Bytes dead = p12;
    ZeroChannel(dead, 1, 5);
    const std::string path = folder + "/P12-e2.VMD";
    WriteBytes(path, dead);
    const ToolRun open = RunQueryTool({"open", QString::fromStdString(path)}, dir.path());
    const double fmx = 1000.0 * static_cast<double>(LargestSample(p12, 4)) * 16.0 * 2450.0 * 0.16;
    EXPECT_NEAR(Number(CaseBlock(open.out), "FMX"), fmx, 0.01) << open.out;
}

// A CSV whose force (or ZV) column is all 0 gave `case` RSP 650 and RMX
// 1,326 kN and a fitted shaft of 1,330 kN; with ZV all 0, RMX 700 and fitted
// totals of 1,507 to 1,997 kN. Both refuse it with the column that recorded
// nothing.
TEST_F(RecordedNothingToolTest, ACsvColumnThatRecordedNothingHasNoCaseValueAndNoFit)
{
    std::ifstream in(TestData("case_rigid_plastic_toe.csv"));
    std::string header;
    ASSERT_TRUE(std::getline(in, header));
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        rows.push_back(line);
    const struct {
        const char* name;
        int zeroColumn; // 1 force, 2 ZV
        const char* what;
    } cases[] = {{"force", 1, "the force"}, {"zv", 2, "the ZV"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path().toStdString() + "/" + c.name + ".csv";
        std::ofstream out(path);
        out << header << "\n";
        for (const std::string& row : rows) {
            std::vector<std::string> cells;
            std::istringstream split(row);
            for (std::string cell; std::getline(split, cell, ',');)
                cells.push_back(cell);
            ASSERT_EQ(cells.size(), 3u) << row;
            cells[static_cast<std::size_t>(c.zeroColumn)] = "0";
            out << cells[0] << "," << cells[1] << "," << cells[2] << "\n";
        }
        out.close();
        const QStringList pile = {"--csv", QString::fromStdString(path), "--length", "20", "--wave-speed", "4",
                                  "--material-wave-speed", "4", "--density", "2048", "--area", "0.125"};
        for (const QString& command : {QStringLiteral("case"), QStringLiteral("fit")}) {
            SCOPED_TRACE(command.toStdString());
            QStringList args = QStringList{command} + pile;
            if (command == QStringLiteral("case"))
                args << "--jc" << "0.3";
            const ToolRun run = RunQueryTool(args, dir.path());
            EXPECT_EQ(run.exitCode, 1) << run.out;
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(path + ": " + c.what + kNothing + ", so the blow has no CASE value"),
                      std::string::npos)
                << run.err;
        }
    }
}

// A live channel is never called dead: no channel of the sample records
// (each blow of the driving record too), whose blows are quiet for their
// first samples, recorded nothing.
TEST_F(RecordedNothingToolTest, NoChannelOfTheSampleRecordsRecordedNothing)
{
    std::vector<QStringList> opens;
    for (const char* name : {"P07-20.000", "P07-20.QTV", "P07-20.W01", "P07-20.fit", "P12.VMD", "P12.cas"})
        opens.push_back({"open", QString::fromStdString(Sample(name))});
    for (int blow = 1; blow <= 20; ++blow)
        opens.push_back({"open", QString::fromStdString(Sample("P07.VMDX")), "--blow", QString::number(blow)});
    for (const QStringList& command : opens) {
        SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = RunQueryTool(command, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("\"recorded_nothing\": false"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("\"recorded_nothing\": true"), std::string::npos) << run.out;
    }
}

// A force and a ZV with no noise (closed-form waves: every sample at rest
// exactly 0) were called dead when the pulse passed few levels: "the force
// and the ZV recorded nothing" for a pulse rising in 1, 2 or 4 samples, as
// its own steps were taken for its noise. They are a blow, and give the
// closed form's values.
//
// The pile: L = 20 m, c = 4 km/s, rho = 2048 kg/m³, A = 0.125 m², so
// Z = rho c A = 2048 × 4000 × 0.125 = 1,024,000 kg/s = 1024 kN·s/m and
// 2L/c = 10 ms. The blow: force = ZV, a pulse of 2,000 kN from 5 ms
// (sample 40 at 0.125 ms), rising evenly over r samples, holding and
// falling as evenly, 32 samples (4 ms) from its first sample to its last,
// a free pulse: nothing comes back within the record. t1 is the end of the
// rise, sample 40 + r − 1; at t2 = t1 + 10 ms the pulse has passed, so
// F2 = ZV2 = 0 and RSP = (1 − Jc)/2 (F1 + ZV1) + (1 + Jc)/2 (F2 − ZV2)
// = 0.7 × 2000 = 1400 kN with Jc = 0.3, as is every RSP with t1 on the
// flat top (RMX). FMX = 2000 kN, VMX = 2000 / 1024 = 1.953125 m/s.
TEST_F(RecordedNothingToolTest, ANoiseFreePulseGivesTheClosedFormsValues)
{
    constexpr int kSamples = 1024;
    constexpr int kStart = 40;
    constexpr int kWidth = 32;
    for (const int rise : {1, 2, 4, 8}) {
        SCOPED_TRACE("rising in " + std::to_string(rise) + " samples");
        const std::string path = folder + "/pulse-" + std::to_string(rise) + ".csv";
        std::ofstream out(path);
        out << "time_ms,force_kN,zv_kN\n";
        for (int i = 0; i < kSamples; ++i) {
            double value = 0.0;
            if (i >= kStart && i < kStart + kWidth) {
                const int inward = std::min(i - kStart + 1, kStart + kWidth - i);
                value = 2000.0 * std::min(1.0, static_cast<double>(inward) / rise);
            }
            char row[64];
            std::snprintf(row, sizeof row, "%.3f,%.3f,%.3f\n", 0.125 * i, value, value);
            out << row;
        }
        out.close();
        const ToolRun run = RunQueryTool({"case", "--csv", QString::fromStdString(path), "--length", "20",
                                          "--wave-speed", "4", "--material-wave-speed", "4", "--density", "2048",
                                          "--area", "0.125", "--jc", "0.3"},
                                         dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_DOUBLE_EQ(Number(run.out, "t1"), 0.125 * (kStart + rise - 1)) << run.out;
        EXPECT_NEAR(Number(run.out, "RSP"), 1400.0, 1e-3) << run.out;
        EXPECT_NEAR(Number(run.out, "RMX"), 1400.0, 1e-3) << run.out;
        EXPECT_NEAR(Number(run.out, "FMX"), 2000.0, 1e-3) << run.out;
        EXPECT_NEAR(Number(run.out, "VMX"), 1.953125, 1e-6) << run.out;
    }
}

// The force and ZV of the sample pile's last blow (the project's pile
// simulator, the ram landing 12 samples into a record of 1,024 at 50 µs),
// as a CSV holds them: the record begun 12, 3 or 0 samples before the rise
// or 10, 30 or 60 % into the force pulse; the values as simulated, coded
// in whole counts of a 12-bit converter over the blow's range, or with
// noise of ±3 or ±30 counts; with and without a spike of 150 counts 20
// samples before the end. Both columns measured the blow: neither is said
// to have recorded nothing. A ZV column of the converter's noise alone (its
// zeros where there is none) recorded nothing, and says so.
TEST_F(RecordedNothingToolTest, ASimulatedBlowsCsvColumnsAreJudgedByWhatTheyHold)
{
    using namespace DrivingSample;
    constexpr int kN = 1024;
    constexpr float kDt = 0.05f;
    const Blow blow = MakeBlows().back();
    SimulatedBlow whole;
    ASSERT_TRUE(whole.Simulate(blow, kN, kDt, 12 * kDt));
    const int rise = static_cast<int>(std::find_if(whole.force.begin(), whole.force.end(),
                                                   [](float f) { return f > 0.0f; })
                                      - whole.force.begin());
    const auto peak = std::max_element(whole.force.begin(), whole.force.end());
    const int pulse = static_cast<int>(std::find_if(peak, whole.force.end(),
                                                    [top = *peak](float f) { return f < top / 10.0f; })
                                       - whole.force.begin())
                      - rise;
    ASSERT_GE(rise, 12);
    // Z = rho c A in kN·s/m.
    const double z = kDensity * kWaveSpeed * kArea;
    const struct {
        const char* name;
        int before;
        int percentInto;
    } starts[] = {{"12 samples before the rise", 12, 0}, {"3 before", 3, 0}, {"at the rise", 0, 0},
                  {"10 % into the pulse", 0, 10},       {"30 %", 0, 30},    {"60 %", 0, 60}};
    const struct {
        const char* name;
        bool coded;
        int counts;
    } noises[] = {{"as simulated", false, 0}, {"coded", true, 0}, {"±3 counts", true, 3}, {"±30 counts", true, 30}};
    const QStringList pile = {"--length", "19", "--wave-speed", "4", "--material-wave-speed", "4", "--density",
                              "2450", "--area", QString::number(static_cast<double>(kArea)), "--jc", "0.5"};
    std::uint32_t seed = 0;
    for (const auto& start : starts) {
        const int cut = rise - start.before + pulse * start.percentInto / 100;
        SimulatedBlow simulated;
        ASSERT_TRUE(simulated.Simulate(blow, kN + cut, kDt, 12 * kDt));
        std::vector<double> force(simulated.force.begin() + cut, simulated.force.end());
        std::vector<double> zv(simulated.velocity.begin() + cut, simulated.velocity.end());
        for (double& v : zv)
            v *= z;
        const double forceCount = *std::max_element(force.begin(), force.end()) / 1500.0;
        const double zvCount = *std::max_element(zv.begin(), zv.end()) / 1500.0;
        for (const auto& noise : noises) {
            for (const bool spike : {false, true}) {
                for (const bool zvLive : {true, false}) {
                    SCOPED_TRACE(std::string(start.name) + ", " + noise.name + (spike ? ", a spike" : "")
                                 + (zvLive ? "" : ", the ZV noise alone"));
                    channelshapes::Noise draws(++seed);
                    const auto recorded = [&](double value, double count, int i) {
                        if (noise.coded)
                            value = std::round(value / count) * count;
                        value += draws.Next(-noise.counts, noise.counts, false) * count;
                        return i == kN - 20 && spike ? value + 150.0 * count : value;
                    };
                    const std::string path = folder + "/blow-" + std::to_string(seed) + ".csv";
                    std::ofstream out(path);
                    out << "time_ms,force_kN,zv_kN\n";
                    for (int i = 0; i < kN; ++i) {
                        const auto k = static_cast<std::size_t>(i);
                        char row[96];
                        std::snprintf(row, sizeof row, "%.2f,%.4f,%.4f\n", 0.05 * i, recorded(force[k], forceCount, i),
                                      recorded(zvLive ? zv[k] : 0.0, zvCount, i));
                        out << row;
                    }
                    out.close();
                    const ToolRun run = RunQueryTool(QStringList{"case", "--csv", QString::fromStdString(path)} + pile,
                                                     dir.path());
                    EXPECT_EQ(run.err.find("the force recorded nothing"), std::string::npos) << run.err;
                    EXPECT_EQ(run.err.find("the ZV recorded nothing") == std::string::npos, zvLive) << run.err;
                }
            }
        }
    }
}
