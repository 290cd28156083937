// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// The samples' truth as the engineer can ask for it: the soil each sample
// blow was made with (tarvex-samplegen --soil), the fit sample holding that
// soil, and a driving record of any length whose blows stand where they
// were asked to and read the capacity of the soil they were driven through.
#include "../files/ScratchFolder.h"
#include "ShellToolRun.h"
#include "TestPaths.h"
#include "ToolJsonValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

ShellToolRun RunSampleGen(const std::vector<std::string>& args)
{
    return RunThroughShell("'" + SampleGenProgram() + "'", args, " 2>/dev/null");
}

ShellToolRun RunInspect(const std::vector<std::string>& args)
{
    return RunThroughShell("'" + InspectProgram() + "'", args, " 2>/dev/null");
}

// The sample pile, worked by hand: 0.4 m square (perimeter 1.6 m, area
// 0.16 m2); unit shaft resistance 10 kPa in the clay to 3 m, 18 rising to
// 30 kPa in the silty clay to 7 m, 35 + 3 (z - 7) kPa in the sand below;
// unit end bearing 3500 + 500 (z - 7) kPa in the sand.
double ShaftOfHand(double embedded)
{
    const double sand = embedded - 7.0;
    return 1.6 * (10.0 * 3.0 + (18.0 + 30.0) / 2.0 * 4.0 + (35.0 + 35.0 + 3.0 * sand) / 2.0 * sand);
}

double ToeOfHand(double embedded)
{
    return 0.16 * (3500.0 + 500.0 * (embedded - 7.0));
}

} // namespace

// The soil a sample blow was made with is what the engineer checks the
// program's capacities against: P07-20 stood 17 m deep, 1.6 x 626 =
// 1001.6 kN on its shaft and 0.16 x 8500 = 1360 kN at its toe; the damaged
// P12 16 m deep, 1.6 x 562.5 = 900 kN and 0.16 x 8000 = 1280 kN. The fit
// sample holds exactly that soil, as the program reads it back, and
// reproduces its blow with it: a model
// whose segments took the unit resistance at their top holds some 17 kN
// less.
TEST(SampleSoilTest, TheFitSampleHoldsTheSoilItsBlowWasMadeWith)
{
    const struct {
        const char* name;
        double embedded;
    } samples[] = {{"P07-20", 17.0}, {"P12", 16.0}, {"P07-01", 7.5}};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.name);
        const ShellToolRun soil = RunSampleGen({"--soil", s.name});
        ASSERT_EQ(soil.exitCode, 0);
        EXPECT_NEAR(Value(soil.output, "embedded_length"), s.embedded, 1e-9) << soil.output;
        EXPECT_NEAR(Value(soil.output, "shaft"), ShaftOfHand(s.embedded), 0.01) << soil.output;
        EXPECT_NEAR(Value(soil.output, "toe"), ToeOfHand(s.embedded), 0.01) << soil.output;
        EXPECT_NEAR(Value(soil.output, "total"), ShaftOfHand(s.embedded) + ToeOfHand(s.embedded), 0.01)
            << soil.output;
    }

    const ShellToolRun fit = RunInspect({"open", Sample("P07-20.fit")});
    ASSERT_EQ(fit.exitCode, 0);
    const auto at = fit.output.find("\"fit\": {");
    ASSERT_NE(at, std::string::npos) << fit.output;
    EXPECT_NEAR(Value(fit.output, "shaft", at), ShaftOfHand(17.0), 1.0);
    EXPECT_NEAR(Value(fit.output, "toe", at), ToeOfHand(17.0), 1.0);
    EXPECT_NEAR(Value(fit.output, "total", at), ShaftOfHand(17.0) + ToeOfHand(17.0), 1.0);
    // With every other parameter of that soil (its quakes and damping, its
    // full unloading, no pile damping) the model reproduces its blow: the
    // match quality lies far below the level of a model that does not
    // match, and near the fits of the bed's piles.
    EXPECT_LT(Value(fit.output, "mq", at), 0.1) << fit.output;
    EXPECT_NE(fit.output.find("\"matches_blow\": true", at), std::string::npos) << fit.output;

    // No blow of that name: a usage error, and nothing printed.
    const ShellToolRun none = RunSampleGen({"--soil", "P07-21"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.output, "");
}

// A driving record of 72 blows through the sand, from 7.5 m embedded every
// 0.125 m down to 16.375 m, as the pile-driving monitor computes it: every
// blow where it was asked to stand, one group a blow, and the CASE capacity
// RMX of each within the method's 20 % of the static resistance of the soil
// the blow was driven through (worked by hand as above). A generator that
// drops or repeats a blow, or drives every blow through the same soil,
// fails here. (Higher up, in the clay, the pile runs away from a blow that
// meets a few hundred kN and RMX's search over t1 reads several times the
// soil: the method's limit, not the record's.)
TEST(SampleSoilTest, ADrivingRecordOfAnyLengthFollowsThePileDown)
{
    const scratch::ScratchFolder folder;
    const std::string record = folder / "P07-72.VMDX";
    ASSERT_EQ(RunSampleGen({"--drive", record, "--blows", "72", "--from", "7.5", "--step", "0.125"}).exitCode, 0);
    const ShellToolRun run = RunInspect({"driving", record});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& json = run.output;

    std::size_t at = 0;
    for (int blow = 1; blow <= 72; ++blow) {
        SCOPED_TRACE(blow);
        at = json.find("\"blow\": " + std::to_string(blow) + ",", at);
        ASSERT_NE(at, std::string::npos) << json;
        const double depth = 7.5 + 0.125 * (blow - 1);
        EXPECT_NEAR(Value(json, "embedded_length", at), depth, 1e-4);
        const double ru = ShaftOfHand(depth) + ToeOfHand(depth);
        EXPECT_NEAR(Value(json, "RMX", at), ru, 0.2 * ru) << "static resistance " << ru << " kN";
    }
    EXPECT_EQ(json.find("\"blow\": 73,"), std::string::npos);
    int groups = 0;
    for (auto g = json.find("\"first_blow\": "); g != std::string::npos; g = json.find("\"first_blow\": ", g + 1))
        ++groups;
    EXPECT_EQ(groups, 72);
    EXPECT_EQ(json.find("\"reason\""), std::string::npos) << "no blow is left out";
}

// Depths no blow of the pile can stand at (the toe out of the ground, the
// gauges 1 m below the top of a 20 m pile in it) and options missing or
// malformed are usage errors that write no record.
TEST(SampleSoilTest, ADrivingRecordRefusesDepthsThePileCannotStandAt)
{
    const scratch::ScratchFolder folder;
    const std::string record = folder / "P.VMDX";
    const std::vector<std::vector<std::string>> cases = {
        {"--drive", record, "--blows", "72", "--from", "1.0", "--step", "0.5"},   // the last at 36.5 m
        {"--drive", record, "--blows", "3", "--from", "0", "--step", "0.5"},      // the first on the ground
        {"--drive", record, "--blows", "0", "--from", "1.0", "--step", "0.5"},    // no blow
        {"--drive", record, "--blows", "2.5", "--from", "1.0", "--step", "0.5"},  // half a blow
        {"--drive", record, "--blows", "3", "--from", "1.0", "--step", "-0.5"},   // the pile rising
        {"--drive", record, "--blows", "3", "--from", "1.0m", "--step", "0.5"},   // not a number
        {"--drive", record, "--blows", "3", "--from", " 7.5", "--step", "0.5"},   // a blank before it
        {"--drive", record, "--blows", "3", "--from", "1.0", "--depth", "0.5"},   // no such option
        {"--drive", record, "--blows", "3", "--from", "1.0"},                     // no step
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args[3] + " " + args[5] + " " + (args.size() > 7 ? args[7] : ""));
        EXPECT_EQ(RunSampleGen(args).exitCode, 2);
        EXPECT_FALSE(fs::exists(record));
    }
    // A record or folder with no name is no place to write to.
    EXPECT_EQ(RunSampleGen({"--drive", "", "--blows", "3", "--from", "7.5", "--step", "0.5"}).exitCode, 2);
    EXPECT_EQ(RunSampleGen({""}).exitCode, 2);
}
