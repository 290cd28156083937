// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "../core/RecoveryBlow.h"
#include "CCasFile.h"
#include "CsvBlow.h"
#include "CVmdFile.h"
#include "DrivingRecordCopy.h"
#include "X01Record.h"

#include "../files/ScratchFolder.h"
#include "RigidToeBlow.h"
#include "ShellToolRun.h"
#include "TestPaths.h"
#include "ToolJsonValue.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using Result = ShellToolRun;

// Runs tarvex-inspect with the arguments; stderr joins stdout when asked.
Result RunQueryTool(const std::vector<std::string>& args, bool withErrors = false)
{
    return RunThroughShell("'" + InspectProgram() + "'", args, withErrors ? " 2>&1" : " 2>/dev/null");
}


std::vector<std::string> CaseArgs(const std::string& csv, const std::string& jc)
{
    return {"case", "--csv", csv, "--length", "20", "--wave-speed", "4",
            "--material-wave-speed", "4", "--density", "2048", "--area", "0.125", "--jc", jc};
}

// The arguments with one option's value replaced.
std::vector<std::string> WithOption(std::vector<std::string> args, const std::string& option,
                                    const std::string& value)
{
    const auto at = std::find(args.begin(), args.end(), option);
    EXPECT_NE(at, args.end()) << option;
    if (at != args.end() && at + 1 != args.end())
        *(at + 1) = value;
    return args;
}

// The fixture is a blow built from its waves: down a triangle from 0 at
// 5 ms to P = 2400 kN at 8 ms and back to 0 at 11 ms; up the reflection of a
// rigid-plastic toe of R = 1200 kN at L = 20 m, c = 4 km/s (2L/c = 10 ms),
// Z = 1024, dt = 0.125 ms.
const std::string kFixture = TestData("case_rigid_plastic_toe.csv");

std::string WriteFile(const std::string& name, const std::string& text)
{
    // The process id keeps two builds running this test at once apart.
    const std::string path
        = testing::TempDir() + "tarvex_inspect_" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path) << text;
    return path;
}

} // namespace

// The values of the closed-form blow: RSP = R + Jc (R - 2P), the capacities
// that look for the toe at rest give R, the tension is what the toe lets
// through, P - R.
TEST(TarvexInspectTest, CaseValuesOfARigidPlasticToe)
{
    const Result run = RunQueryTool(CaseArgs(kFixture, "0.3"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& json = run.output;
    struct Expected {
        const char* key;
        double value;
        double tolerance;
    };
    const Expected expected[] = {
        {"t0", 5.125, 1e-6},   // the first sample of the rise
        {"t1", 8.0, 1e-6},
        {"t2", 18.0, 1e-6},
        {"L", 20.0, 1e-6},
        {"cL", 4.0, 1e-6},
        {"Jc", 0.3, 1e-6},
        {"RSP", 120.0, 1e-2},
        {"RMX", 1200.0, 1e-2},
        {"RSU", 120.0, 1e-2},  // the reflection starts after the blow has passed
        {"RAU", 1200.0, 1e-2},
        {"RA2", 1200.0, 1e-2},
        // RSP + (1 - X)(2 ZV(t1) + 1.3 X R) with X = e^(20 * 0.002 / 2)
        {"RSW", -9.11715, 1e-3},
        {"RMN", 120.0, 1e-2},
        {"CFB", 1080.0, 1e-2},
        {"SFT", -2400.0, 1e-2},
        {"VMX", 2400.0 / 1024.0, 1e-6},
        {"VMN", -600.0 / 1024.0, 1e-6},
        {"FMX", 2400.0, 1e-3},
        // The set: the blow's velocity less the reflection's, 64800 kN of ZV
        // samples times dt / Z; the largest displacement comes before the
        // last 3600 kN of rebound.
        {"DMX", 68400.0 * 0.125 / 1024.0, 1e-4},
        {"DFN", 64800.0 * 0.125 / 1024.0, 1e-4},
        // The integral of F^2 / Z over the triangle, P^2 T / (3Z) with T = 6 ms;
        // the sampled triangle lies below it by (100 kN)^2 dt / (12 Z) a sample.
        {"EMX", 2400.0 * 2400.0 * 6.0 / (3.0 * 1024.0), 6.0},
        {"CSX", 2400.0 / 0.125, 1e-1},
        {"TSX", (2400.0 - 1200.0) / 0.125, 1e-1},
        // 100 kN a sample of ZV: 100 / 1024 m/s in 0.125 ms.
        {"AMX", 100.0 / 1024.0 / 0.000125, 1e-3},
        {"total", 1200.0, 1e-2},
    };
    for (const Expected& e : expected)
        EXPECT_NEAR(Value(json, e.key), e.value, e.tolerance) << e.key;
    EXPECT_NE(json.find("\"method\": \"rsp\""), std::string::npos) << json;
    // The record holds the 30 ms after t2 that RMX scans; a CSV states no
    // hammer, so the driving formula gives nothing.
    EXPECT_NE(json.find("\"RMX_at_least\": false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"RMX_text\": \"1200.00\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"RAU_RA2_note\": \"\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"energy_formula\": null"), std::string::npos) << json;
}

// The same blow cut 0.75 ms after t2 = 18 ms (150 samples, the last at
// 18.625 ms) and one sample after t2 (146 samples): RMX scans only the
// shifts the record holds and is given as the least it can be, with the
// span scanned. RAU and RA2, read where the waves down and up 2L/c later
// meet (1200 kN on the whole record), are none there: the record ends as
// many ms into their search from t1, before the waves meet.
TEST(TarvexInspectTest, CaseGivesRmxOfACutScanAsTheLeast)
{
    const std::string text = scratch::ReadText(kFixture);
    struct Case {
        int samples;
        const char* rmx;
        double scanned;
    };
    for (const Case& c : {Case{150, "\u2265 420.00", 0.625}, Case{146, "\u2265 180.00", 0.125}}) {
        SCOPED_TRACE(c.samples);
        // The header line and the first samples.
        std::size_t end = 0;
        for (int line = 0; line <= c.samples; ++line)
            end = text.find('\n', end) + 1;
        const Result run = RunQueryTool(CaseArgs(WriteFile("cut.csv", text.substr(0, end)), "0.3"), true);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string& json = run.output;
        EXPECT_NE(json.find("\"RMX_at_least\": true"), std::string::npos) << json;
        EXPECT_NE(json.find(std::string("\"RMX_text\": \"") + c.rmx + "\""), std::string::npos) << json;
        EXPECT_NEAR(Value(json, "RMX_scanned_ms"), c.scanned, 1e-6);
        EXPECT_NEAR(Value(json, "RMX_scan_ms"), 30.0, 1e-6);
        EXPECT_NE(json.find("RMX is at least the value shown"), std::string::npos) << json;
        EXPECT_NE(json.find("\"RAU\": null"), std::string::npos) << json;
        EXPECT_NE(json.find("\"RA2\": null"), std::string::npos) << json;
        EXPECT_NE(json.find("RAU and RA2 \u2014: the record ends " + std::string(c.scanned == 0.625 ? "0.625" : "0.125")
                            + " ms into the search from t1"),
                  std::string::npos)
            << json;
    }
}

// Moving t2 with the length fixed changes the wave speed; RSP then pairs the
// apex with the reflection of the sample 2 ms later (800 kN going down, so
// 1200 - 800 coming up).
TEST(TarvexInspectTest, CaseMovesTheMarkers)
{
    std::vector<std::string> args = CaseArgs(kFixture, "0");
    args.insert(args.end(), {"--t2", "20", "--method", "rmx"});
    const Result run = RunQueryTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NEAR(Value(run.output, "t2"), 20.0, 1e-6);
    EXPECT_NEAR(Value(run.output, "cL"), 40.0 / 12.0, 1e-5);
    EXPECT_NEAR(Value(run.output, "L"), 20.0, 1e-6);
    EXPECT_NEAR(Value(run.output, "RSP"), 2800.0, 1e-2);
    EXPECT_NE(run.output.find("\"method\": \"rmx\""), std::string::npos) << run.output;
}

// The closed-form blow of a toe that holds rigid up to R and then yields
// (RigidToeBlow.h): at Jc 0 RMX is R, the tension the toe lets through
// (P - R) / A and the compression P / A, on records that end less than
// 30 ms after t2 and at the smallest section the tool takes. A record that
// ends before the toe's reflection returns has no CASE value, and the
// tool says why.
TEST(TarvexInspectTest, CaseValuesPairTheWavesOnRecordsEndingSoonAfterT2)
{
    struct Case {
        const char* name;
        RigidToeBlow blow;
        const char* area;
        double areaValue;
    };
    const Case cases[] = {
        {"28 ms record", {.dt = 0.125f, .count = 225, .apex = 8.0f, .length = 20.0f}, "0.125", 0.125},
        {"35 m pile, 1024 x 50 us", {.dt = 0.05f, .count = 1024, .apex = 9.65f, .length = 35.0f}, "0.125", 0.125},
        {"impact at 43.8 ms of 81.9 ms", {.dt = 0.05f, .count = 1639, .apex = 43.8f, .length = 20.0f}, "0.125",
         0.125},
        // 2.4 kN on 0.0001 m²: 732 µε, 2.9 m/s.
        {"section of 0.0001 m²",
         {.dt = 0.05f, .count = 1024, .apex = 9.65f, .length = 35.0f, .peak = 2.4f, .toe = 1.5f}, "0.0001", 0.0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RigidToeBlow& b = c.blow;
        const std::string csv = WriteFile("pairing.csv", b.Csv());
        const Result run = RunQueryTool({"case", "--csv", csv, "--length", std::to_string(b.length), "--wave-speed",
                                         "4", "--material-wave-speed", "4", "--density", "2048", "--area", c.area,
                                         "--jc", "0"},
                                        true);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const double p = b.peak;
        const double r = b.toe;
        EXPECT_NEAR(Value(run.output, "t1"), b.apex, 1e-4);
        EXPECT_NEAR(Value(run.output, "RSP"), r, 1e-2 * r / 1500.0);
        EXPECT_NEAR(Value(run.output, "RMX"), r, 1e-2 * r / 1500.0);
        // Each record ends less than 30 ms after t2.
        EXPECT_NE(run.output.find("\"RMX_at_least\": true"), std::string::npos) << run.output;
        // kPa
        EXPECT_NEAR(Value(run.output, "CSX"), p / c.areaValue, 1e-5 * p / c.areaValue);
        EXPECT_NEAR(Value(run.output, "TSX"), (p - r) / c.areaValue, 1e-5 * p / c.areaValue);
    }

    // t1 + 2L/c = 9.65 + 20 ms, past the record's end at 592 x 0.05 = 29.6 ms.
    const RigidToeBlow late{.dt = 0.05f, .count = 593, .apex = 9.65f, .length = 40.0f};
    const Result run = RunQueryTool(WithOption(CaseArgs(WriteFile("late.csv", late.Csv()), "0"), "--length", "40"),
                                    true);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("returns at t1 + 2L/c = 9.65 + 20.00 = 29.65 ms, at or past the record's end at "
                              "29.60 ms (593 samples at 50 µs), so the blow has no CASE value"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("\"RMX\""), std::string::npos) << run.output;
}

TEST(TarvexInspectTest, CaseRefusesBadInput)
{
    std::string many = "time_ms,force_kN,zv_kN\n";
    for (int i = 0; i <= 4096; ++i)
        many += std::to_string(i) + ",1,1\n";
    // The rigid-plastic toe's blow with its second sample (0.125 ms, both
    // waves 0) replaced: a blow the CASE method takes but for that sample.
    const auto withSample2 = [](const std::string& name, const std::string& row) {
        std::string text = scratch::ReadText(kFixture);
        const std::string sound = "\n0.125,0,0\n";
        const std::size_t at = text.find(sound);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            text.replace(at, sound.size(), "\n" + row + "\n");
        return WriteFile(name, text);
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", CaseArgs("/nonexistent/blow.csv", "0"), 1, "cannot open the file"},
        {"bad number",
         CaseArgs(WriteFile("bad.csv", "time_ms,force_kN,zv_kN\n0,1,1\n1,abc,1\n"), "0"), 1,
         "line 3: force_kN 'abc' is not a finite number"},
        {"one sample", CaseArgs(WriteFile("one.csv", "time_ms,force_kN,zv_kN\n0,1,1\n"), "0"), 1,
         "at least 2 samples"},
        {"4097 samples", CaseArgs(WriteFile("many.csv", many), "0"), 1, "more than 4096 samples"},
        {"no header", CaseArgs(WriteFile("nohead.csv", "0,1,1\n1,1,1\n"), "0"), 1,
         "header time_ms,force_kN,zv_kN"},
        {"uneven times",
         CaseArgs(WriteFile("uneven.csv", "time_ms,force_kN,zv_kN\n0,1,1\n1,1,1\n3,1,1\n"), "0"), 1,
         "not at a fixed interval"},
        {"negative Jc", CaseArgs(kFixture, "-0.1"), 1, "--jc: Jc -0.1 (a pile has 0 to 1)"},
        // What no record may hold is no case from a CSV either: 1e9 kN gave
        // RMX 250 million kN, a wave speed of 500 m/s, 90,000 kg/m³ and Jc 5
        // a CASE result. The pile: EA = 4² × 2048 × 0.125 = 4096 kN per
        // thousandth, Z = 2048 × 4 × 0.125 = 1024 kN·s/m.
        {"force of 1e9 kN", CaseArgs(withSample2("huge.csv", "0.125,1e9,0"), "0"), 1,
         "force sample 2 is 1e+09 kN, a strain of 244140624 µε (no strain gauge on a pile reads more than 10000 µε)"},
        // 1e5 kN of ZV is 97.65625 m/s.
        {"ZV of 1e5 kN", CaseArgs(withSample2("fast.csv", "0.125,0,100000"), "0"), 1,
         "velocity (ZV) sample 2 is 100000 kN, 97.65625 m/s (a pile head moves at most 50 m/s)"},
        {"wave speed 0.5 km/s", WithOption(CaseArgs(kFixture, "0"), "--material-wave-speed", "0.5"), 1,
         "--material-wave-speed: wave speed 500 m/s (a pile has 1500 to 10000 m/s)"},
        {"overall wave speed 12 km/s", WithOption(CaseArgs(kFixture, "0"), "--wave-speed", "12"), 1,
         "--wave-speed: overall wave speed 12000 m/s (a pile has 1500 to 10000 m/s)"},
        {"density 90000", WithOption(CaseArgs(kFixture, "0"), "--density", "90000"), 1,
         "--density: density 90000 kg/m³ (a pile has 100 to 23000 kg/m³)"},
        {"Jc 5", CaseArgs(kFixture, "5"), 1, "--jc: Jc 5 (a pile has 0 to 1)"},
        {"area 100 m²", WithOption(CaseArgs(kFixture, "0"), "--area", "100"), 1,
         "--area: area 100 m² (a pile has 0.0001 to 20 m²)"},
        {"length 2000 m", WithOption(CaseArgs(kFixture, "0"), "--length", "2000"), 1,
         "--length: test length (below the gauges) 2000 m (a pile has 1 to 1000 m)"},
        // Both were told only "must be above 0", without the value or range.
        {"length 0", WithOption(CaseArgs(kFixture, "0"), "--length", "0"), 1,
         "--length: test length (below the gauges) 0 m (a pile has 1 to 1000 m)"},
        {"wave speed 0", WithOption(CaseArgs(kFixture, "0"), "--wave-speed", "0"), 1,
         "--wave-speed: overall wave speed 0 m/s (a pile has 1500 to 10000 m/s)"},
        {"bad option value", CaseArgs(kFixture, "x"), 2, "--jc: 'x' is not a number"},
        {"markers out of order", [] {
             std::vector<std::string> a = CaseArgs(kFixture, "0");
             a.insert(a.end(), {"--t2", "5"});
             return a;
         }(), 1, "t0 < t1 < t2"},
        // t1 is 8 ms on this blow: a t2 of 48 ms gives the 20 m pile 2 x 20 m
        // / 40 ms = 1 km/s, which a CASE record's reader refuses; the tool
        // took it (the markers took 0.3 km/s and more).
        {"markers giving no pile's wave speed", [] {
             std::vector<std::string> a = CaseArgs(kFixture, "0");
             a.insert(a.end(), {"--t2", "48"});
             return a;
         }(), 1,
         "--t2: t1 8 ms and t2 48 ms give 2L/(t2 - t1) = overall wave speed 1000 m/s (a pile has 1500 to 10000 m/s)"},
        {"a marker at 0 ms", [] {
             std::vector<std::string> a = CaseArgs(kFixture, "0");
             a.insert(a.end(), {"--t1", "0"});
             return a;
         }(), 2, "--t1: '0' is not a time above 0 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result run = RunQueryTool(c.args, true);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('{'), std::string::npos) << run.output;
    }
}

// A CSV written on a comma-decimal desktop or edited by hand: every value
// of every column is read whole, with a point, or the blow is refused
// naming the file, the line, the column and the text; a decimal comma
// splits its line into four values. The columns are the reader's own.
TEST(TarvexInspectTest, CaseReadsEveryCsvValueWhole)
{
    const std::string sound = "\n0.125,0,0\n";
    for (std::size_t k = 0; k < kCsvColumns.size(); ++k) {
        for (const std::string text : {"2,45", "2.45x", "2 45", "", "1e39"}) {
            SCOPED_TRACE(std::string(kCsvColumns[k]) + " '" + text + "'");
            std::array<std::string, 3> values{"0.125", "0", "0"};
            values[k] = text;
            std::string csv = scratch::ReadText(kFixture);
            const std::size_t at = csv.find(sound);
            ASSERT_NE(at, std::string::npos);
            csv.replace(at, sound.size(), "\n" + values[0] + "," + values[1] + "," + values[2] + "\n");
            const std::string path = WriteFile("values.csv", csv);
            const Result run = RunQueryTool(CaseArgs(path, "0"), true);
            EXPECT_EQ(run.exitCode, 1) << run.output;
            const std::string told = text.find(',') != std::string::npos
                                         ? "expected three values time_ms,force_kN,zv_kN"
                                         : std::string(kCsvColumns[k]) + " '" + text + "' is not a finite number";
            EXPECT_NE(run.output.find(path + " line 3: " + told), std::string::npos) << run.output;
        }
    }
}

// A spreadsheet saving "CSV UTF-8" starts the file with a byte-order mark;
// the blow was refused as having no header. The same blow with the mark
// gives the same values as without it.
TEST(TarvexInspectTest, CaseReadsACsvThatStartsWithAByteOrderMark)
{
    const std::string marked = WriteFile("bom.csv", "\xEF\xBB\xBF" + scratch::ReadText(kFixture));
    const Result plain = RunQueryTool(CaseArgs(kFixture, "0"));
    const Result withMark = RunQueryTool(CaseArgs(marked, "0"));
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(withMark.exitCode, 0) << withMark.output;
    EXPECT_EQ(withMark.output, plain.output);
}

// The integrity values: the rigid-plastic toe's pile is sound (BETA 1 at the
// end of the search, t2 - (t1 - t0)); a pile whose impedance falls to 0.7 of
// its top value at 8 m gives BETA 0.7, class III, on the reflected top 4 to
// 5.5 ms after t1. That blow: a 0.5 ms rise to 1000 kN, a 1.5 ms
// top and a 0.5 ms fall from 4 ms, the step sending back (0.7 - 1)/(0.7 + 1)
// of it 4 ms later, with dt = 1/16 ms.
TEST(TarvexInspectTest, CaseIntegrity)
{
    const Result sound = RunQueryTool(CaseArgs(kFixture, "0.3"));
    ASSERT_EQ(sound.exitCode, 0) << sound.output;
    EXPECT_NEAR(Value(sound.output, "BETA"), 1.0, 1e-6);
    EXPECT_NEAR(Value(sound.output, "beta_time"), 18.0 - (8.0 - 5.125), 1e-6);
    EXPECT_EQ(Value(sound.output, "class"), 1.0);

    const float r = (0.7f - 1.0f) / (0.7f + 1.0f);
    std::vector<float> down(1024, 0.0f);
    for (int k = 0; k <= 40; ++k)
        down[static_cast<std::size_t>(64 + k)] =
            1000.0f * (k <= 8 ? static_cast<float>(k) / 8.0f : k <= 32 ? 1.0f : static_cast<float>(40 - k) / 8.0f);
    std::string csv = "time_ms,force_kN,zv_kN\n";
    char line[96];
    for (int i = 0; i < 1024; ++i) {
        const float d = down[static_cast<std::size_t>(i)];
        const float u = i >= 64 ? r * down[static_cast<std::size_t>(i - 64)] : 0.0f;
        std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n", static_cast<double>(i) * 0.0625,
                      static_cast<double>(d + u), static_cast<double>(d - u));
        csv += line;
    }
    // Through a concrete pile: BETA is a ratio of impedances, free of the
    // pile's own.
    const Result step = RunQueryTool({"case", "--csv", WriteFile("step.csv", csv), "--length", "20",
                                    "--wave-speed", "4", "--material-wave-speed", "4", "--density",
                                    "2450", "--area", "0.1", "--jc", "0.5"});
    ASSERT_EQ(step.exitCode, 0) << step.output;
    EXPECT_NEAR(Value(step.output, "BETA"), 0.7, 1e-4);
    EXPECT_EQ(Value(step.output, "class"), 3.0);
    const double afterPeak = Value(step.output, "beta_time") - Value(step.output, "t1");
    EXPECT_GT(afterPeak, 4.0);
    EXPECT_LT(afterPeak, 5.5);
}

namespace {

// Every number inside the bracketed value after "key": (a list, or a list of
// lists, flattened).
std::vector<double> Numbers(const std::string& json, const std::string& key)
{
    std::vector<double> numbers;
    const std::string tag = "\"" + key + "\": [";
    const auto at = json.find(tag);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no list " << key;
        return numbers;
    }
    int depth = 0;
    for (std::size_t i = at + tag.size() - 1; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (--depth == 0)
                break;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            char* end = nullptr;
            numbers.push_back(std::strtod(json.c_str() + i, &end));
            i = static_cast<std::size_t>(end - json.c_str()) - 1;
        }
    }
    return numbers;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The blow of a known pile and soil as a CSV file.
std::string WriteRecoveryBlow()
{
    auto model = std::make_unique<CTvxModel>();
    RecoveryBlow blow;
    blow.Make(*model);
    std::string csv = "time_ms,force_kN,zv_kN\n";
    char line[96];
    for (std::size_t i = 0; i < blow.force.size(); ++i) {
        std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n",
                      static_cast<double>(i) * static_cast<double>(RecoveryBlow::kDt),
                      static_cast<double>(blow.force[i]), static_cast<double>(blow.zv[i]));
        csv += line;
    }
    return WriteFile("recovery.csv", csv);
}

std::vector<std::string> FitArgs(const std::string& csv, const std::string& length = "20")
{
    return {"fit", "--csv", csv, "--length", length, "--wave-speed", "4",
            "--material-wave-speed", "4", "--density", "2450", "--area", "0.1"};
}

} // namespace

// Fitted until it stops improving, the model finds the known soil's total
// static resistance again, and its static load test levels at that total and
// unloads to zero force.
TEST(TarvexInspectTest, FitRecoversAKnownSoil)
{
    const Result run = RunQueryTool(FitArgs(WriteRecoveryBlow()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& json = run.output;
    const double total = Value(json, "total");
    EXPECT_LT(Value(json, "mq_end"), Value(json, "mq_start") / 10.0);
    EXPECT_NEAR(total, RecoveryBlow::KnownTotal(), 0.1 * RecoveryBlow::KnownTotal());
    EXPECT_NEAR(Value(json, "shaft") + Value(json, "toe"), total, 1e-3 * total);
    EXPECT_GT(Value(json, "steps"), 0.0);

    EXPECT_EQ(Count(json, "\"depth_below_gauges\""), 40u);
    EXPECT_NE(json.find("{\"depth_below_gauges\": 0.5, \"depth_below_grade\": 0.5, \"ru\": "), std::string::npos);
    EXPECT_NE(json.find("{\"depth_below_gauges\": 20, \"depth_below_grade\": 20, \"ru\": "), std::string::npos);
    const std::string toe = json.substr(json.find("\"toe_params\": {"));
    EXPECT_EQ(toe.find("\"toe_params\": {\"G\": "), 0u);
    EXPECT_DOUBLE_EQ(Value(toe, "R"), Value(json, "toe"));
    EXPECT_GT(Value(toe, "Q"), 0.0);
    EXPECT_EQ(Numbers(json, "computed_force").size(), 512u);
    EXPECT_EQ(Numbers(json, "computed_zv").size(), 512u);

    const std::vector<double> load = Numbers(json, "static_load");
    ASSERT_GE(load.size(), 2u * 152u);
    EXPECT_LE(load.size(), 2u * 302u);
    EXPECT_EQ(load[0], 0.0);
    EXPECT_EQ(load[1], 0.0);
    double largest = 0.0;
    for (std::size_t k = 1; k < load.size(); k += 2)
        largest = std::max(largest, load[k]);
    EXPECT_NEAR(largest, total, 1e-3 * total);
    EXPECT_EQ(load.back(), 0.0);
}

// No fit step: the model as the build leaves it, the initial shaft of
// min(5 + 15 k, 95) kPa for the k-th 2 m of depth. Over 40 segments of 0.5 m
// that is 4 x (5 + 20 + ... + 95 + 3 x 95) = 2540 kPa x m / 0.5 m, so the
// shaft is 2540 x C x 0.5: 2540 kN with --perimeter 2, and 1270 kN without,
// on the 1.0 m a record that keeps no section gives in the window too.
TEST(TarvexInspectTest, FitStepsAndPerimeter)
{
    const std::string csv = WriteRecoveryBlow();
    std::vector<std::string> args = FitArgs(csv);
    args.insert(args.end(), {"--steps", "0", "--perimeter", "2"});
    const Result given = RunQueryTool(args);
    ASSERT_EQ(given.exitCode, 0) << given.output;
    EXPECT_EQ(Value(given.output, "steps"), 0.0);
    EXPECT_EQ(Value(given.output, "mq_end"), Value(given.output, "mq_start"));
    EXPECT_NEAR(Value(given.output, "shaft"), 2540.0, 1e-2);

    args = FitArgs(csv);
    args.insert(args.end(), {"--steps", "0"});
    const Result none = RunQueryTool(args);
    ASSERT_EQ(none.exitCode, 0) << none.output;
    EXPECT_NEAR(Value(none.output, "shaft"), 1270.0, 1e-2);

    // 3 m of the 20 m pile stand in air: its six segments carry nothing
    // and lie above the ground, the next one 0.5 m below it.
    args = FitArgs(csv);
    args.insert(args.end(), {"--steps", "0", "--embedded-length", "17"});
    const Result inAir = RunQueryTool(args);
    ASSERT_EQ(inAir.exitCode, 0) << inAir.output;
    EXPECT_NE(inAir.output.find("{\"depth_below_gauges\": 3, \"depth_below_grade\": 0, \"ru\": 0,"),
              std::string::npos);
    EXPECT_NE(inAir.output.find("{\"depth_below_gauges\": 0.5, \"depth_below_grade\": -2.5, \"ru\": 0,"),
              std::string::npos);
    EXPECT_NE(inAir.output.find("{\"depth_below_gauges\": 3.5, \"depth_below_grade\": 0.5, \"ru\": "),
              std::string::npos);

    args = FitArgs(csv);
    args.insert(args.end(), {"--steps", "25"});
    const Result few = RunQueryTool(args);
    ASSERT_EQ(few.exitCode, 0) << few.output;
    EXPECT_EQ(Value(few.output, "steps"), 25.0);
}

// A pile whose section changes along it: a change the model does not hold
// reflects like soil, and the fit takes it for resistance. The sections the
// engineer gives reach the model: each segment takes the impedance of the
// section at its top, the gauge section's 2450 kg/m3 x 4 km/s x 0.1 m2 =
// 980 kN.s/m scaled by the areas: 0.05 m2 from 5 m down gives 490, 0.08 m2
// from 12.2 m down 784. Over segments of 0.5 m the segment from 5 to 5.5 m
// starts at the change and takes the new section (it kept the section above
// and put the change half a metre deeper than the pile has it); the one from
// 12 to 12.5 m, which the second change cuts, keeps the section above.
TEST(TarvexInspectTest, FitTakesTheSectionsOfThePile)
{
    std::vector<std::string> args = FitArgs(WriteRecoveryBlow());
    args.insert(args.end(), {"--steps", "0", "--area-below", "5:0.05,12.2:0.08"});
    const Result run = RunQueryTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const struct {
        const char* bottom; // of the segment, below the gauges
        double impedance;
    } segments[] = {{"0.5", 980.0}, {"5", 980.0}, {"5.5", 490.0}, {"12.5", 490.0}, {"13", 784.0}, {"20", 784.0}};
    for (const auto& s : segments) {
        SCOPED_TRACE(s.bottom);
        const auto at = run.output.find(std::string("{\"depth_below_gauges\": ") + s.bottom + ",");
        ASSERT_NE(at, std::string::npos) << run.output;
        const std::string line = run.output.substr(at, run.output.find('}', at) - at + 1);
        EXPECT_NEAR(Value(line, "impedance"), s.impedance, 1e-3 * s.impedance) << line;
    }
}

TEST(TarvexInspectTest, FitRefusesBadInput)
{
    const std::string csv = WriteRecoveryBlow();
    const auto with = [&](std::vector<std::string> extra, const std::string& length = "20") {
        std::vector<std::string> a = FitArgs(csv, length);
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"missing csv", {"fit", "--length", "20", "--wave-speed", "4", "--material-wave-speed",
                         "4", "--density", "2450", "--area", "0.1"}, 2, "missing --csv"},
        {"missing area", {"fit", "--csv", csv, "--length", "20", "--wave-speed", "4",
                          "--material-wave-speed", "4", "--density", "2450"}, 2, "missing --area"},
        {"negative steps", with({"--steps", "-1"}), 2, "--steps: '-1' is not a whole number"},
        {"fractional steps", with({"--steps", "2.5"}), 2, "--steps: '2.5' is not a whole number"},
        {"perimeter not a number", with({"--perimeter", "x"}), 2, "--perimeter: 'x' is not a number"},
        {"unknown option", with({"--method", "rsp"}), 2, "unknown option --method"},
        {"missing file", FitArgs("/nonexistent/blow.csv"), 1, "cannot open the file"},
        {"one segment", with({}, "0.9"), 1, "--length: test length (below the gauges) 0.9 m (a pile has 1 to 1000 m)"},
        // The toe of a 1,000 m pile at 4 km/s answers 2L/c = 500 ms after
        // the peak, long after this record ends: it left no trace the fit
        // could match (it gave toe 1,000 kN, "mobilised", "matches").
        {"a toe reflection past the record's end", with({}, "1000"), 1,
         "test length 1000 m at a wave speed of 4000 m/s: the toe's reflection returns at t1 + 2L/c = "},
        {"embedded length 2000 m", with({"--embedded-length", "2000"}), 1,
         "--embedded-length: embedded length 2000 m (a pile has 0 to 1000 m)"},
        {"section of 100 m²", with({"--area-below", "5:100"}), 1, "--area-below: area 100 m² (a pile has 0.0001 to 20 m²)"},
        {"density 90000", WithOption(FitArgs(csv), "--density", "90000"), 1,
         "--density: density 90000 kg/m³ (a pile has 100 to 23000 kg/m³)"},
        {"section without area", with({"--area-below", "5"}), 2, "--area-below: '5' is not DEPTH:AREA"},
        {"sections upwards", with({"--area-below", "8:0.05,6:0.04"}), 2,
         "--area-below: the depths must grow down the pile ('6:0.04' after 8 m)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result run = RunQueryTool(c.args, true);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('{'), std::string::npos) << run.output;
    }
}

// Each option the engineer adds to a pile is held to what the window's side
// panel and the records' readers hold it to, at both ends of its range:
// the tool took a perimeter of 150 m (and of 1,000,000 m: a shaft of 1.2
// million kN), of 0.0099 m, and an embedded length of 36 m for a 35 m pile,
// which the window refuses. A value at an end is taken as given (the shaft
// of the start model, 2540 x C x 0.5 kN, follows the perimeter; a pile
// embedded all its length has its first segment 0.5 m below the ground);
// one past it is refused with the option, its value and the range.
TEST(TarvexInspectTest, FitHoldsEachOptionToItsRange)
{
    const std::string csv = WriteRecoveryBlow(); // a 20 m pile of 0.1 m2
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int exitCode;
        std::string message; // empty: taken
        double shaft = -1.0; // the start model's shaft where the case sets it
    };
    const std::string depthRange = "(a section changes more than 0, less than 20 m below the gauges, above the toe)";
    const std::string embeddedRange = "(a pile in the ground is embedded more than 0 m)";
    const Case cases[] = {
        {"perimeter 0.01 m", {"--perimeter", "0.01"}, 0, "", 1270.0 * 0.01},
        // Taken, but a shaft of 127,000 kN on this pile leaves the start
        // model nothing finite to compute: no result, and why.
        {"perimeter 100 m", {"--perimeter", "100"}, 1,
         "the model left the physical: a value it computed is not a finite number"},
        {"perimeter 0.0099 m", {"--perimeter", "0.0099"}, 1, "--perimeter: perimeter 0.0099 m (a pile has 0.01 to 100 m)"},
        {"perimeter 0", {"--perimeter", "0"}, 1, "--perimeter: perimeter 0 m (a pile has 0.01 to 100 m)"},
        {"perimeter 150 m", {"--perimeter", "150"}, 1, "--perimeter: perimeter 150 m (a pile has 0.01 to 100 m)"},
        {"perimeter 1,000,000 m", {"--perimeter", "1000000"}, 1,
         "--perimeter: perimeter 1000000 m (a pile has 0.01 to 100 m)"},
        {"embedded all 20 m", {"--embedded-length", "20"}, 0, ""},
        {"embedded 0.01 m", {"--embedded-length", "0.01"}, 0, ""},
        // A pile in the ground by less than a float's step at its toe is a
        // pile in air all the same, whatever the size of the hair: no
        // segment below the ground, no shaft (1e-30 m fitted the whole pile
        // as embedded).
        {"embedded 1e-6 m", {"--embedded-length", "1e-6"}, 0, "", 0.0},
        {"embedded 1e-30 m", {"--embedded-length", "1e-30"}, 0, "", 0.0},
        {"embedded 0 m", {"--embedded-length", "0"}, 1, "--embedded-length: embedded length 0 m " + embeddedRange},
        {"embedded 2000 m", {"--embedded-length", "2000"}, 1,
         "--embedded-length: embedded length 2000 m (a pile has 0 to 1000 m)"},
        // Taken, but segments of 1 cm² on their soil leave the model's step
        // unstable: no result, and why.
        {"section of 0.0001 m2", {"--area-below", "5:0.0001"}, 1,
         "the model left the physical: a value it computed is not a finite number"},
        {"section of 20 m2 just above the toe", {"--area-below", "19.99:20"}, 0, ""},
        {"section of 21 m2", {"--area-below", "5:21"}, 1, "--area-below: area 21 m² (a pile has 0.0001 to 20 m²)"},
        {"section of no area", {"--area-below", "5:0"}, 1, "--area-below: area 0 m² (a pile has 0.0001 to 20 m²)"},
        {"section at the gauges", {"--area-below", "0:0.05"}, 1, "--area-below: depth 0 m " + depthRange},
        {"section at the toe", {"--area-below", "20:0.05"}, 1, "--area-below: depth 20 m " + depthRange},
        {"Jc 1", {"--jc", "1"}, 0, ""},
        {"Jc 1.01", {"--jc", "1.01"}, 1, "--jc: Jc 1.01 (a pile has 0 to 1)"},
        {"steps 1000001", {"--steps", "1000001"}, 2, "--steps: '1000001' is not a whole number of 0 to 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = FitArgs(csv);
        // The start model only: what is checked is what the tool takes.
        if (c.options[0] != "--steps")
            args.insert(args.end(), {"--steps", "0"});
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result run = RunQueryTool(args, true);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        if (c.message.empty()) {
            ASSERT_NE(run.output.find('{'), std::string::npos) << run.output;
            if (c.shaft >= 0.0) {
                EXPECT_NEAR(Value(run.output, "shaft"), c.shaft, 1e-4 * c.shaft);
            }
        } else {
            EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find('{'), std::string::npos) << run.output;
        }
    }
}

// The measured force and ZV of P07's blow 20, as its fit record keeps them
// (the wave block at 289: dt, n, then 4096 forces and 4096 ZVs), as a CSV.
std::string WriteP07Blow20(const std::string& fit)
{
    std::ifstream in(fit, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    float dt = 0.0f;
    std::int32_t n = 0;
    std::memcpy(&dt, bytes.data() + 289, sizeof dt);
    std::memcpy(&n, bytes.data() + 293, sizeof n);
    std::string csv = "time_ms,force_kN,zv_kN\n";
    char line[96];
    for (std::int32_t i = 0; i < n; ++i) {
        float f = 0.0f;
        float zv = 0.0f;
        std::memcpy(&f, bytes.data() + 297 + 4 * i, sizeof f);
        std::memcpy(&zv, bytes.data() + 297 + 16384 + 4 * i, sizeof zv);
        std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n", static_cast<double>(i) * static_cast<double>(dt),
                      static_cast<double>(f), static_cast<double>(zv));
        csv += line;
    }
    const std::string path = ::testing::TempDir() + "tarvex_p07_blow20.csv";
    std::ofstream(path) << csv;
    return path;
}

// A neck the engineer gives (--area-below) makes segments light enough that
// the model's step leaves the physical: with a hundredth of P07's 0.16 m²
// from 5 m down a node moved 1.4 km (the toe 9.1e14 mm in another run)
// under a blow that moved the top 6.6 mm, and with 1 cm² the model gave
// NaN (MQ null, the toe 6.2e36 mm); both printed their capacities, exit 0.
// The bound worked from the blow: the largest measured force, some 3,500
// kN, shortens the 14 m of the 0.01 m² neck (EA = 2450 kg/m³ x (4000 m/s)²
// x 0.01 m² = 392,000 kN) by 3,500 x 14 / 392,000 m = 125 mm and the 5 m of
// 0.16 m² above it (EA = 6,272,000 kN) by under 3 mm: twice that and the
// top's few millimetres is some 270 mm, four orders of magnitude below the
// 1.4 km. The pile without the neck fits to a result.
TEST(TarvexInspectTest, AFitThatLeftThePhysicalGivesNoCapacity)
{
    const std::string fit = SamplesDir() + "/P07-20.fit";
    const std::vector<std::string> args = {"fit", "--csv", WriteP07Blow20(fit), "--length", "19", "--wave-speed", "4",
                                           "--material-wave-speed", "4", "--density", "2450", "--area", "0.16"};
    const Result sound = RunQueryTool(args, true);
    ASSERT_EQ(sound.exitCode, 0) << sound.output;
    // The sample's soil: 1001.6 kN of shaft and 1360 kN at the toe.
    EXPECT_NEAR(Value(sound.output, "total"), 2361.6, 0.05 * 2361.6);

    const struct {
        const char* neck;
        const char* reason;
    } cases[] = {
        {"5:0.01", "the model left the physical: a point of the pile moves "},
        {"5:0.0001", "the model left the physical: a value it computed is not a finite number, so it gives no result "
                     "and no capacity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.neck);
        std::vector<std::string> necked = args;
        necked.insert(necked.end(), {"--area-below", c.neck});
        const Result run = RunQueryTool(necked, true);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('{'), std::string::npos) << run.output;
    }
}

namespace {

// The samples: a 20 m pile (19 m below the gauges) driven from 7.5 m to
// 17.0 m into the ground, one kept blow every 0.5 m and 75 s from 09:30:00
// UTC on 18 April 2025, and the last blow again in the single-blow formats;
// a damaged pile's blow and its CASE analysis.
const std::string kSamples = SamplesDir();
const std::string kRecord = kSamples + "/P07.VMDX";

// The text of the value after "key": up to its closing bracket: an object
// or list member whose keys are searched apart from those of the others.
std::string Section(const std::string& json, const std::string& key)
{
    const std::string tag = "\"" + key + "\": ";
    const auto at = json.find(tag);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << key << " in " << json;
        return {};
    }
    const std::size_t start = at + tag.size();
    int depth = 0;
    for (std::size_t i = start; i < json.size(); ++i) {
        if (json[i] == '{' || json[i] == '[') {
            ++depth;
        } else if (json[i] == '}' || json[i] == ']') {
            if (--depth == 0)
                return json.substr(start, i + 1 - start);
        }
    }
    ADD_FAILURE() << "unclosed " << key;
    return {};
}

// The text after "key": "...".
std::string Text(const std::string& json, const std::string& key)
{
    const std::string tag = "\"" + key + "\": \"";
    const auto at = json.find(tag);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no text " << key << " in " << json;
        return {};
    }
    const std::size_t start = at + tag.size();
    return json.substr(start, json.find('"', start) - start);
}

Result OpenSample(const std::string& path, int blow = 0)
{
    std::vector<std::string> args = {"open", path};
    if (blow > 0)
        args.insert(args.end(), {"--blow", std::to_string(blow)});
    return RunQueryTool(args);
}

// The static resistance of the sample's soil with the toe d metres deep in
// the sand (d >= 7): 10 kPa of shaft friction to 3 m, 18 + 3 (z - 3) to 7 m,
// 35 + 3 (z - 7) below, on the 1.6 m perimeter, and an end bearing of
// 3500 + 500 (d - 7) kPa on 0.16 m2.
double KnownSandResistance(double d)
{
    const double sand = d - 7.0;
    const double shaft = 10.0 * 3.0 + (18.0 * 4.0 + 1.5 * 16.0) + (35.0 * sand + 1.5 * sand * sand);
    return 1.6 * shaft + 0.16 * (3500.0 + 500.0 * sand);
}

} // namespace

// A fit record opened with the tool: the match quality the file stores (its
// four bytes where the format keeps it), the one this program's model gives
// the stored soil, the soil's capacities and the notice the window shows
// when the two differ by more than 0.02. The fit saved before the program's
// toe law changed gets the notice; the shipped sample, whose match this
// program's model computed when it was saved, reproduces it and gets none.
TEST(TarvexInspectTest, OpenOfAFitSaysWhetherItReproducesItsMatch)
{
    const std::string earlier = TestData("P07-20-earlier-toe-law.fit");
    std::ifstream bytes(earlier, std::ios::binary);
    bytes.seekg(289 + 163860);
    float stored = 0.0f;
    bytes.read(reinterpret_cast<char*>(&stored), sizeof stored);
    ASSERT_TRUE(bytes.good());

    const Result old = OpenSample(earlier);
    ASSERT_EQ(old.exitCode, 0) << old.output;
    const std::string fit = Section(old.output, "fit");
    const double storedMq = static_cast<double>(stored);
    EXPECT_NEAR(Value(fit, "mq_stored"), storedMq, 1e-6);
    EXPECT_GT(std::fabs(Value(fit, "mq") - storedMq), 0.02);
    EXPECT_EQ(Text(fit, "notice").rfind("This fit was made with another model", 0), 0u) << fit;
    EXPECT_GT(Value(fit, "shaft"), 0.0);

    const Result sample = OpenSample(kSamples + "/P07-20.fit");
    ASSERT_EQ(sample.exitCode, 0) << sample.output;
    const std::string own = Section(sample.output, "fit");
    EXPECT_LE(std::fabs(Value(own, "mq") - Value(own, "mq_stored")), 0.02) << own;
    EXPECT_NE(own.find("\"notice\": null"), std::string::npos) << own;

    // Any other record has no fit.
    EXPECT_NE(OpenSample(kRecord).output.find("\"fit\": null"), std::string::npos);
}

// The driving record opens as the program opens it: its kind, sensors,
// texts and parameters, the one file of its kind in the folder, the two
// strain transducers and accelerometers, and the CASE set-up of blow 1.
TEST(TarvexInspectTest, OpenReadsTheDrivingRecord)
{
    const Result run = OpenSample(kRecord);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& json = run.output;
    EXPECT_EQ(Value(json, "file_type"), 0.0);
    EXPECT_EQ(Value(json, "record_kind"), 3.0);
    EXPECT_EQ(Value(json, "sensor_mode"), 0.0);
    EXPECT_EQ(Value(json, "current_blow"), 1.0);

    const std::string info = Section(json, "test_info");
    EXPECT_EQ(Text(info, "project_name"), "Harbour Road Bridge");
    EXPECT_EQ(Text(info, "test_company"), "Demo Pile Testing");
    EXPECT_EQ(Text(info, "operator"), "L. Chen");
    EXPECT_EQ(Text(info, "test_date"), "2025Y4M18D");
    EXPECT_EQ(Text(info, "construction_date"), "2025Y3M20D");
    EXPECT_EQ(Text(info, "pile_id"), "P07");
    EXPECT_EQ(Text(info, "test_time"), "9:30:0");
    EXPECT_EQ(Value(info, "blow_count"), 20.0);
    EXPECT_EQ(Value(json.substr(json.find("\"params\"")), "blow_count"), 20.0);

    const std::string params = Section(json, "params");
    const struct {
        const char* key;
        double value;
    } words[] = {
        {"pile_length", 20.0}, {"embedded_length", 7.5}, {"test_length", 19.0},
        {"area", 0.16},        {"wave_speed", 4.0},      {"overall_wave_speed", 4.0},
        {"jc", 0.5},           {"perimeter", 1.6},       {"density", 2450.0},
        {"ratio", 0.02},       {"rated_energy", 25.0},   {"drop_height", 1.0},
        {"hammer_weight", 25.0}, {"test_time", 1744968600.0}, {"section_shape", 2.0},
        {"section_dim_1", 0.4}, {"section_dim_2", 0.4},  {"section_dim_3", 0.0},
        {"accel_sensitivity_1", 0.35}, {"strain_sensitivity_2", 1.5}, {"strain_replay_1", 1.0},
    };
    for (const auto& w : words)
        EXPECT_NEAR(Value(params, w.key), w.value, 1e-6 * (1.0 + w.value)) << w.key;
    EXPECT_NE(params.find("\"accel_pairs\": [true, true, false, false]"), std::string::npos) << params;
    EXPECT_NE(params.find("\"strain_pairs\": [true, true, false, false]"), std::string::npos) << params;
    // One word a member, the pair flags' word a list of four.
    EXPECT_EQ(Count(params, "\": "), 37u);

    EXPECT_EQ(Section(json, "folder"),
              "[{\"name\": \"P07.VMDX\", \"date\": \"2025-4-18\", \"time\": \"9:30:0\", \"blows\": 20}]");
    const std::string channels = Section(json, "channels");
    EXPECT_EQ(Count(channels, "\"valid\": true"), 4u);
    const char* absent[] = {
        "{\"kind\": \"strain\", \"number\": 3, \"valid\": false, \"recorded_nothing\": false, \"peak\": null}",
        "{\"kind\": \"acceleration\", \"number\": 4, \"valid\": false, \"recorded_nothing\": false, \"peak\": null}",
    };
    for (const char* channel : absent)
        EXPECT_NE(channels.find(channel), std::string::npos) << channels;
    // The blow's choice takes both transducers of each kind.
    const std::string selection = Section(json, "wave_selection");
    EXPECT_NE(selection.find("\"force_channels\": [1, 2], \"velocity_channels\": [1, 2]"), std::string::npos)
        << selection;

    const std::string cas = Section(json, "case");
    EXPECT_EQ(Value(cas, "L"), 19.0);
    EXPECT_EQ(Value(cas, "cL"), 4.0);
    EXPECT_EQ(Value(cas, "Jc"), 0.5);
    EXPECT_EQ(Text(cas, "method"), "rsp");
}

// Blow by blow the record shows the drive: each blow's own embedded length
// and clock from its header, and a resistance that grows with every blow
// towards the soil's as the pile goes deeper, while the pile moves less.
// The hammer cannot give the pile more than its 25 kN falling the blow's
// drop height.
TEST(TarvexInspectTest, OpenFollowsTheDriveBlowByBlow)
{
    std::vector<double> rmx;
    std::vector<double> dmx;
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const Result run = OpenSample(kRecord, n);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string& json = run.output;
        EXPECT_EQ(Value(json, "current_blow"), n);
        const std::string params = Section(json, "params");
        EXPECT_NEAR(Value(params, "embedded_length"), 7.5 + 0.5 * (n - 1), 1e-5);
        EXPECT_EQ(Value(params, "test_time"), 1744968600.0 + 75.0 * (n - 1));
        const int clock = 9 * 3600 + 30 * 60 + 75 * (n - 1);
        EXPECT_EQ(Text(Section(json, "test_info"), "test_time"),
                  std::to_string(clock / 3600) + ":" + std::to_string(clock / 60 % 60) + ":"
                      + std::to_string(clock % 60));
        const std::string cas = Section(json, "case");
        EXPECT_GT(Value(cas, "EMX"), 0.0);
        EXPECT_LT(Value(cas, "EMX"), Value(params, "drop_height") * 25.0 * 1000.0);
        rmx.push_back(Value(cas, "RMX"));
        dmx.push_back(Value(cas, "DMX"));
    }
    ASSERT_EQ(rmx.size(), 20u);
    for (std::size_t k = 1; k < rmx.size(); ++k)
        EXPECT_LT(rmx[k - 1], rmx[k]) << "blow " << k + 1;
    EXPECT_LT(dmx.back(), 0.8 * dmx.front());
    EXPECT_NEAR(rmx.back(), KnownSandResistance(17.0), 0.1 * KnownSandResistance(17.0));
}

// The last blow in the single-blow formats opens with the force the record
// holds for it. Each format keeps what it can: the QTV, W01 and fit files
// the length below the gauges, so their CASE values match the record's; the
// numbered text file only the pile length.
TEST(TarvexInspectTest, OpenReadsTheSingleBlowSamples)
{
    const Result record = OpenSample(kRecord, 20);
    ASSERT_EQ(record.exitCode, 0) << record.output;
    const std::string recordCase = Section(record.output, "case");
    const double fmx = Value(recordCase, "FMX");

    const struct {
        const char* file;
        int type;
        const char* pileId;
        double length;
        bool sameCase;
        bool hammer;  // the file states the hammer's weight and drop
    } samples[] = {
        {"/P07-20.QTV", 1, "P07-20", 19.0, true, true},
        // The numbered text file names the pile and keeps the length below
        // the gauges; it has no field for Jc.
        {"/P07-20.000", 2, "P07", 19.0, false, false},
        {"/P07-20.W01", 4, "P07", 19.0, true, false},
        {"/P07-20.fit", 6, "P07", 19.0, true, true},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.file);
        const Result run = OpenSample(kSamples + s.file);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string& json = run.output;
        EXPECT_EQ(Value(json, "file_type"), s.type);
        EXPECT_EQ(Value(json, "current_blow"), 1.0);
        EXPECT_EQ(Value(Section(json, "test_info"), "blow_count"), 1.0);
        EXPECT_EQ(Text(Section(json, "test_info"), "pile_id"), s.pileId);
        EXPECT_EQ(Count(Section(json, "folder"), "\"blows\": 1}"), 1u);
        const std::string cas = Section(json, "case");
        EXPECT_EQ(Value(cas, "L"), s.length);
        EXPECT_NEAR(Value(cas, "FMX"), fmx, 0.005 * fmx);
        if (s.sameCase) {
            for (const char* key : {"t1", "t2", "RMX", "DFN", "EMX"}) {
                // A QTV blow's DFN is its last displacement sample, the
                // record's the mean of the last 100 (5 ms): the pile still
                // rises a few cm/s at the record's end, so they differ by
                // up to a tenth of a millimetre.
                const bool lastSample = s.type == 1 && std::string(key) == "DFN";
                EXPECT_NEAR(Value(cas, key), Value(recordCase, key),
                            lastSample ? 0.1 : 0.01 * std::fabs(Value(recordCase, key)))
                    << key;
            }
        }
        // The driving formula from the file's own hammer, none without one.
        EXPECT_EQ(cas.find("\"energy_formula\": null") == std::string::npos, s.hammer) << cas;
        if (s.type == 1) {
            // The QTV's hammer, 25 kN dropped 1.04 m, on its final set s (DFN,
            // its last displacement sample), the rebound taken as s too:
            // W H / (1.5 s) (0.25 P + W) / (W + P), P the weight of the pile
            // of 0.16 m² x 19 m at 2450 kg/m³.
            const std::string params = Section(json, "params");
            const double w = Value(params, "hammer_weight");
            const double h = Value(params, "drop_height");
            ASSERT_NEAR(w, 25.0, 1e-6);
            ASSERT_NEAR(h, 1.04, 1e-6);
            const double pile = 0.16 * 19.0 * 2450.0 / 1000.0 * 9.81;
            const double set = Value(cas, "DFN");
            const double expected = w * h / (1.5 * set) * (0.25 * pile + w) / (w + pile) * 1000.0;
            EXPECT_NEAR(Value(cas, "energy_formula"), expected, 1e-4 * expected);
        }
    }
}

// A CASE result record opens in the CASE analysis with the markers it
// stores, and the tool reports that analysis; a data file of the same blow
// gets the analysis computed afresh, with the automatic markers.
TEST(TarvexInspectTest, OpenReportsTheAnalysisACaseRecordRestores)
{
    const std::string path = kSamples + "/P12.cas";
    CCasFile stored;
    ASSERT_TRUE(stored.Read(path));
    const Result record = OpenSample(path);
    const Result blow = OpenSample(kSamples + "/P12.VMD");
    ASSERT_EQ(record.exitCode, 0) << record.output;
    ASSERT_EQ(blow.exitCode, 0) << blow.output;
    const std::string restored = Section(record.output, "case");
    const std::string fresh = Section(blow.output, "case");
    EXPECT_NEAR(Value(restored, "t1"), static_cast<double>(stored.GetCaseData().t1), 1e-4);
    EXPECT_NEAR(Value(restored, "t2"), static_cast<double>(stored.GetCaseData().t2), 1e-4);
    // The engineer moved the markers off the automatic ones.
    EXPECT_GT(std::fabs(Value(fresh, "t1") - static_cast<double>(stored.GetCaseData().t1)), 0.04);
    EXPECT_NE(Value(restored, "RSP"), Value(fresh, "RSP"));
    EXPECT_EQ(Value(restored, "FMX"), Value(fresh, "FMX"));
}

TEST(TarvexInspectTest, OpenRefusesWhatTheProgramRefuses)
{
    // A folder of its own with the record (runs side by side must not
    // remove it for each other), and the name of one that is not there.
    std::string folder = testing::TempDir() + "tarvex_inspect_open_XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    std::filesystem::copy_file(kRecord, folder + "/P07.VMDX",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string x01 = folder + "/P07-20.X01";
    CX01File x01Writer;
    ASSERT_TRUE(x01Writer.Write(X01Record{}, x01, 0));
    // A copy cut in its third blow, and one grown by a hole to 5 GiB.
    const std::string cut = folder + "/cut.VMDX";
    const std::string huge = folder + "/huge.VMDX";
    std::filesystem::copy_file(kRecord, cut);
    std::filesystem::copy_file(kRecord, huge);
    std::filesystem::resize_file(cut, 166 + 2 * 33052 + 500);
    std::filesystem::resize_file(huge, std::uintmax_t{5} << 30);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        // X01 files are only read blow by blow, never opened: the message
        // says so, not merely that the format is invalid.
        {"X01", {"open", x01}, 1, "The file's format is invalid: X01 records are written by Save As only; the program does not open them."},
        // The window's reason, naming the file.
        {"missing file", {"open", folder + "/gone.VMDX"}, 1, "gone.VMDX:\nThe file does not exist."},
        {"cut record", {"open", cut}, 1,
         "cut.VMDX:\n.VMD File Error: cut short at byte 66770 (the record needs at least "
             + std::to_string(std::filesystem::file_size(kRecord)) + " bytes)."},
        {"5 GiB record", {"open", huge}, 1, "huge.VMDX:\n.VMD File Error: too large for the format: 5368709120 bytes"},
        {"a folder", {"open", folder}, 1, folder + ":\nIt is a folder, not a file."},
        {"no data-file extension", {"open", WriteFile("notes.txt", "x")}, 1, "no extension of a record"},
        {"blow beyond the record", {"open", kRecord, "--blow", "21"}, 1, "the record has 20 blows"},
        {"blow 0", {"open", kRecord, "--blow", "0"}, 2, "'0' is not a blow number"},
        {"blow without number", {"open", kRecord, "--blow"}, 2, "--blow needs a value"},
        {"no file", {"open"}, 2, "missing FILE"},
        {"two files", {"open", kRecord, kRecord}, 2, "unexpected argument"},
        {"unknown option", {"open", kRecord, "--csv", "x"}, 2, "unknown option --csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result run = RunQueryTool(c.args, true);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('{'), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(folder);
}

// The pile-driving commands come with the program's widgets, which a
// core-only build leaves out.
#ifdef TARVEX_INSPECT_HAS_DRIVING
namespace {

// A record of P07's blows (taken in turn) whose blow b holds the embedded
// length lengths[b - 1], written as a .VMDX file.
std::string WriteDrivingRecord(const scratch::ScratchFolder& folder, const std::string& name,
                               const std::vector<float>& lengths)
{
    const std::string path = folder / name;
    WriteDrivingRecordCopy(path, lengths);
    return path;
}

struct DrivingGroup {
    int number = 0;
    double length = 0.0;
    int count = 0;
    int first = 0;
};

// The "groups" of the driving command's output, in order.
std::vector<DrivingGroup> DrivingGroups(const std::string& json)
{
    std::vector<DrivingGroup> groups;
    const std::regex pattern(R"re(\{"number": (\d+), "embedded_length": ([-0-9.e]+), "hammer_count": (\d+), "first_blow": (-?\d+),)re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), pattern); it != std::sregex_iterator(); ++it)
        groups.push_back({std::stoi((*it)[1]), std::stod((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    return groups;
}

// The "blows" of the driving command's output: blow number and length.
std::vector<std::pair<int, double>> DrivingBlows(const std::string& json)
{
    std::vector<std::pair<int, double>> blows;
    const std::regex pattern(R"re(\{"blow": (\d+), "embedded_length": ([-0-9.e]+),)re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), pattern); it != std::sregex_iterator(); ++it)
        blows.emplace_back(std::stoi((*it)[1]), std::stod((*it)[2]));
    return blows;
}

} // namespace

// Records through the monitor's grouping as `driving` prints it: every blow
// stays at the length its record holds and lies in exactly one group; the
// groups' hammer counts add up to the blows.
TEST(TarvexInspectTest, DrivingKeepsEveryBlowAtItsRecordedLength)
{
    const auto rising = [](int n, float from, float step) {
        std::vector<float> own;
        for (int b = 0; b < n; ++b)
            own.push_back(from + step * static_cast<float>(b));
        return own;
    };
    const scratch::ScratchFolder folder;
    std::vector<float> runs;
    for (int k = 0; k < 4; ++k)
        runs.insert(runs.end(), static_cast<std::size_t>(3 + k), 10.0f + 0.5f * static_cast<float>(k));
    struct Case {
        const char* name;
        std::string path;
        std::vector<float> own;
        std::size_t groups;
        std::vector<int> counts; // deepest first; empty: one blow each
    };
    const std::vector<Case> cases = {
        {"P07", Sample("P07.VMDX"), rising(20, 7.5f, 0.5f), 20, {}},
        {"72 blows rising 0.05 m", WriteDrivingRecord(folder, "tarvex-72.VMDX", rising(72, 7.5f, 0.05f)),
         rising(72, 7.5f, 0.05f), 72, {}},
        {"3, 4, 5, 6 blows a step", WriteDrivingRecord(folder, "tarvex-runs.VMDX", runs), runs, 4, {6, 5, 4, 3}},
        {"spread over groups of 3, 3, 2",
         WriteDrivingRecord(folder, "tarvex-spread.VMDX", {1.0f, 1.0f + 1.0f / 3, 1.0f + 2.0f / 3, 2.0f, 2.0f + 1.0f / 3,
                                                   2.0f + 2.0f / 3, 3.0f, 3.5f}),
         {1.0f, 1.0f + 1.0f / 3, 1.0f + 2.0f / 3, 2.0f, 2.0f + 1.0f / 3, 2.0f + 2.0f / 3, 3.0f, 3.5f}, 3, {2, 3, 3}},
        {"no lengths", WriteDrivingRecord(folder, "tarvex-none.VMDX", std::vector<float>(30, 10.0f)),
         std::vector<float>(30, 10.0f), 1, {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result run = RunQueryTool({"driving", c.path}, true);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<std::pair<int, double>> blows = DrivingBlows(run.output);
        ASSERT_EQ(blows.size(), c.own.size());
        for (std::size_t k = 0; k < blows.size(); ++k) {
            EXPECT_EQ(blows[k].first, static_cast<int>(k) + 1);
            EXPECT_NEAR(blows[k].second, c.own[k], 1e-4) << "blow " << k + 1;
        }
        const std::vector<DrivingGroup> groups = DrivingGroups(run.output);
        ASSERT_EQ(groups.size(), c.groups);
        // Deepest first, the groups follow on down to blow 1.
        int next = static_cast<int>(c.own.size()) + 1;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            EXPECT_EQ(groups[g].first + groups[g].count, next) << "group row " << g;
            next = groups[g].first;
            if (!c.counts.empty()) {
                EXPECT_EQ(groups[g].count, c.counts[g]) << "group row " << g;
            } else if (c.groups == c.own.size()) {
                EXPECT_NEAR(groups[g].length, c.own[static_cast<std::size_t>(groups[g].first - 1)], 1e-4);
            }
        }
        EXPECT_EQ(next, 1);
    }
}

// The groups `driving` prints for drives whose sets change, each at the
// depth of its own blows: the increment is the step they were counted over
// (or the one a saved record keeps), every blow lies in one group within a
// step of the group's length, the first at it, and a group's RMX is the
// mean of its blows'.
TEST(TarvexInspectTest, DrivingGroupsEveryDriveAtTheDepthsOfItsBlows)
{
    const auto driven = [](double from, std::initializer_list<std::pair<int, double>> sets) {
        std::vector<float> lengths{static_cast<float>(from)};
        for (const auto& [blows, set] : sets) {
            for (int k = 0; k < blows; ++k) {
                from += set;
                lengths.push_back(static_cast<float>(from));
            }
        }
        return lengths;
    };
    std::vector<float> shortLast = driven(7.5, {{19, 0.5}});
    shortLast[19] = 16.7f;
    std::vector<float> longLast = driven(7.5, {{19, 0.5}});
    longLast[19] = 17.2f;
    const scratch::ScratchFolder folder;
    const std::string stepped = WriteDrivingRecord(folder, "tarvex-stepped.VMDX", driven(7.5, {{19, 0.5}}));
    ASSERT_TRUE(CVmdFile::WriteDrivingStep(stepped, 1.0f));
    struct Case {
        const char* name;
        std::string path;
        double increment;
        std::size_t groups;
    };
    const std::vector<Case> cases = {
        {"near refusal: 0.5, 0.25, then 0.1 m a blow",
         WriteDrivingRecord(folder, "tarvex-refusal.VMDX", driven(7.5, {{7, 0.5}, {6, 0.25}, {6, 0.1}})), 0.5, 12},
        // One set, the last blow short: the set, blows 19 and 20 in one group.
        {"a last blow 0.2 m", WriteDrivingRecord(folder, "tarvex-short.VMDX", shortLast), 0.5, 19},
        {"a last blow 0.7 m", WriteDrivingRecord(folder, "tarvex-long.VMDX", longLast), 0.5, 20},
        {"saved with a step of 1 m", stepped, 1.0, 10},
    };
    const std::regex blowPattern(R"re(\{"blow": (\d+), "embedded_length": ([-0-9.e]+),[^}]*"RMX": ([-0-9.e]+))re");
    const std::regex groupPattern(
        R"re(\{"number": \d+, "embedded_length": ([-0-9.e]+), "hammer_count": (\d+), "first_blow": (-?\d+), "average": \{[^}]*"RMX": ([-0-9.e]+))re");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result run = RunQueryTool({"driving", c.path}, true);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NEAR(Value(run.output, "increment"), c.increment, 1e-4);
        std::map<int, std::pair<double, double>> blows; // length, RMX
        for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), blowPattern);
             it != std::sregex_iterator(); ++it)
            blows[std::stoi((*it)[1])] = {std::stod((*it)[2]), std::stod((*it)[3])};
        ASSERT_EQ(blows.size(), 20u);
        std::size_t groups = 0;
        std::map<int, int> held;
        for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), groupPattern);
             it != std::sregex_iterator(); ++it) {
            ++groups;
            const double length = std::stod((*it)[1]);
            const int count = std::stoi((*it)[2]);
            const int first = std::stoi((*it)[3]);
            SCOPED_TRACE("group from blow " + std::to_string(first));
            EXPECT_NEAR(blows.at(first).first, length, 1e-6);
            double rmx = 0.0;
            for (int b = first; b < first + count; ++b) {
                EXPECT_GE(blows.at(b).first, length - 1e-6) << "blow " << b;
                EXPECT_LT(blows.at(b).first, length + c.increment - 1e-4) << "blow " << b;
                rmx += blows.at(b).second;
                ++held[b];
            }
            EXPECT_NEAR(std::stod((*it)[4]), rmx / count, 0.01);
        }
        EXPECT_EQ(groups, c.groups);
        for (int b = 1; b <= 20; ++b)
            EXPECT_EQ(held[b], 1) << "blow " << b;
    }
}

// Any grouping the side panel can make is reported from a script, and the
// records report lists every blow once whatever the grouping, its average
// row the mean of the blows: 72 blows and the average take three pages of
// 35 rows, in print and in Word alike.
TEST(TarvexInspectTest, DrivingRecordsReportListsEveryBlow)
{
    const scratch::ScratchFolder folder;
    std::vector<float> own;
    for (int b = 0; b < 72; ++b)
        own.push_back(7.5f + 0.05f * static_cast<float>(b));
    const std::string record = WriteDrivingRecord(folder, "tarvex-report-72.VMDX", own);
    const Result steps = RunQueryTool({"driving", record, "--increment", "0.5"}, true);
    ASSERT_EQ(steps.exitCode, 0) << steps.output;
    const std::vector<DrivingGroup> groups = DrivingGroups(steps.output);
    ASSERT_EQ(groups.size(), 8u) << steps.output;
    EXPECT_EQ(groups.front().count, 2) << "blows 71 and 72 from 11.0 m";
    EXPECT_EQ(groups.back().count, 10);
    EXPECT_EQ(RunQueryTool({"driving", record, "--lang", "fr"}).exitCode, 2);

    // The average row's time is the mean of the blow times: P07's blows
    // 75 s apart from 9:30:00 to 9:53:45 average 9:41:52.5.
    const Result p07 = RunQueryTool({"driving", Sample("P07.VMDX")});
    const std::size_t average = p07.output.find("\"average\": {\"embedded_length\"");
    ASSERT_NE(average, std::string::npos) << p07.output;
    EXPECT_NE(p07.output.find("\"time\": \"09:41:52\"", average), std::string::npos) << p07.output.substr(average);

    const std::string pdf = folder / "tarvex-report-72.pdf";
    for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--increment", "0.5"}}) {
        std::vector<std::string> args = {"report", "driving", record, "--pdf", pdf};
        args.insert(args.end(), extra.begin(), extra.end());
        const Result report = RunQueryTool(args, true);
        ASSERT_EQ(report.exitCode, 0) << report.output;
        EXPECT_EQ(Value(report.output, "blows"), 72.0);
        EXPECT_EQ(Value(report.output, "table_pages"), 3.0);
    }
}

// Blow 11 of a drive 0.5 m a blow typed 9.00 m, at blow 4's depth: the
// window marks its length "9.00 !"; `driving` says the same of it alone.
TEST(TarvexInspectTest, DrivingNamesALengthOutOfDepthOrder)
{
    const scratch::ScratchFolder folder;
    std::vector<float> lengths;
    for (int b = 1; b <= 20; ++b)
        lengths.push_back(7.0f + 0.5f * static_cast<float>(b));
    lengths[10] = 9.0f;
    const Result run = RunQueryTool({"driving", WriteDrivingRecord(folder, "typed-off.VMDX", lengths)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::regex blow(R"re(\{"blow": (\d+),([^{}]*)\})re");
    std::vector<int> marked;
    int blows = 0;
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), blow); it != std::sregex_iterator(); ++it) {
        ++blows;
        if ((*it)[2].str().find("\"out_of_depth_order\": true") != std::string::npos)
            marked.push_back(std::stoi((*it)[1]));
    }
    EXPECT_EQ(blows, 20);
    EXPECT_EQ(marked, std::vector<int>{11});
}
#endif
