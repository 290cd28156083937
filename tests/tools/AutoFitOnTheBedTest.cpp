// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The automatic fit on every blow of the test bed (piles simulated apart from
// the program, with the instruments' noise and offsets), the engineer's way:
// the blow written as the CSV `tarvex-inspect fit` reads, the pile's
// parameters as the engineer types them, the fit from the program's
// defaults. It finds the soil the blow was made with: the total within 5 %,
// shaft and toe each within 15 % (or 60 kN where the part is small), nothing
// above grade; where the blow did not mobilise the toe it says so and gives
// only what the blow called up, never more than the toe has.
#include "../files/ScratchFolder.h"
#include "PileTestBed.h"
#include "ShellToolRun.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Number(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", x);
    return text;
}

std::string RunFit(const std::vector<std::string>& args, int& exitCode)
{
    const ShellToolRun run = RunThroughShell("'" + InspectProgram() + "' fit", args, " 2>&1");
    exitCode = run.exitCode;
    return run.output;
}

// The text after "key": in the tool's JSON, from a position on.
std::string Raw(const std::string& json, const std::string& key, std::size_t from = 0)
{
    const std::string tag = "\"" + key + "\": ";
    const auto at = json.find(tag, from);
    if (at == std::string::npos)
        return {};
    const auto start = at + tag.size();
    return json.substr(start, json.find_first_of(",}\n", start) - start);
}

double Value(const std::string& json, const std::string& key)
{
    const std::string raw = Raw(json, key);
    return raw.empty() || raw == "null" ? std::nan("") : std::strtod(raw.c_str(), nullptr);
}

// The shaft resistance (kN) the fit put on segments that end at or above grade.
double AboveGrade(const std::string& json)
{
    double sum = 0.0;
    const std::string tag = "\"depth_below_grade\": ";
    for (auto at = json.find(tag); at != std::string::npos; at = json.find(tag, at + 1)) {
        const double depth = std::strtod(json.c_str() + at + tag.size(), nullptr);
        if (depth <= 0.0)
            sum += std::strtod(Raw(json, "ru", at).c_str(), nullptr);
    }
    return sum;
}

// The largest top force (kN) of the simulated static load test, whose
// points the JSON gives as [settlement, force].
double LargestStaticLoad(const std::string& json)
{
    const std::string tag = "\"static_load\": [";
    auto at = json.find(tag);
    if (at == std::string::npos)
        return std::nan("");
    double largest = 0.0;
    const auto end = json.find("]]", at);
    for (at = json.find('[', at + tag.size()); at != std::string::npos && at < end; at = json.find('[', at + 1)) {
        const char* point = json.c_str() + at + 1;
        char* comma = nullptr;
        std::strtod(point, &comma);
        largest = std::max(largest, std::strtod(comma + 1, nullptr));
    }
    return largest;
}

// A part within 15 % of what it is, or within 60 kN where it is small.
double PartTolerance(double known)
{
    return std::max(0.15 * known, 60.0);
}

class AutoFitOnTheBed : public testing::TestWithParam<std::size_t> {
protected:
    // The blow's CSV goes into a folder of the test's own, gone afterwards.
    scratch::ScratchFolder m_Folder;
};

} // namespace

TEST_P(AutoFitOnTheBed, FindsTheSoilOrSaysTheToeIsNotMobilised)
{
    const pilesim::BedPile pile = pilesim::TestBedPiles().at(GetParam());
    const pilesim::BedBlow blow = pilesim::MakeBedBlow(pile);
    const std::string csv = m_Folder / (pile.id + ".csv");
    ASSERT_TRUE(pilesim::WriteBlowCsv(blow, csv));
    // The options exactly as the bench passes them, the pile's sections
    // where they change: the fit is chaotic enough that a pile length typed
    // to another digit can end in another valley, and the test and the bench
    // must judge the same fit.
    const std::vector<std::string> args = pilesim::FitCommandOptions(blow, csv);
    int exitCode = -1;
    const std::string json = RunFit(args, exitCode);
    ASSERT_EQ(exitCode, 0) << json;
    // Every soil of the bed is one the model can take: its fit matches.
    EXPECT_EQ(Raw(json, "matches_blow"), "true") << json;

    const double shaft = Value(json, "shaft");
    const double toe = Value(json, "toe");
    const double total = Value(json, "total");
    const std::string found = pile.id + " (" + pile.description + "): fitted shaft " + Number(shaft) + ", toe " +
                              Raw(json, "toe") + ", at least " + Raw(json, "toe_at_least") + ", MQ " +
                              Raw(json, "mq_end") + "; known " + Number(blow.shaft) + " / " + Number(blow.toe);
    EXPECT_EQ(AboveGrade(json), 0.0) << found;
    EXPECT_LT(Value(json, "mq_end"), Value(json, "mq_start")) << found;

    if (!blow.toeMobilised) {
        // Not known from this blow: the fit says so, and what it gives is
        // the least the toe carries.
        EXPECT_EQ(Raw(json, "toe_mobilised"), "false") << found;
        EXPECT_EQ(Raw(json, "toe"), "null") << found;
        EXPECT_EQ(Raw(json, "total"), "null") << found;
        EXPECT_LE(Value(json, "toe_at_least"), 1.05 * blow.toe) << found;
        EXPECT_NEAR(shaft, blow.shaft, PartTolerance(blow.shaft)) << found;
        // Its simulated static load test pushes the toe as far as the blow
        // did and no further, so that it loads the pile to no more than the
        // least it carries.
        EXPECT_NEAR(Value(json, "static_load_toe_limit"), Value(json, "toe_max_displacement"), 1e-3) << found;
        EXPECT_LE(LargestStaticLoad(json), 1.01 * (shaft + Value(json, "toe_at_least"))) << found;
        return;
    }
    EXPECT_EQ(Raw(json, "toe_mobilised"), "true") << found;
    EXPECT_EQ(Raw(json, "static_load_toe_limit"), "") << found;
    EXPECT_GT(LargestStaticLoad(json), 0.5 * blow.total) << found;
    EXPECT_NEAR(total, blow.total, 0.05 * blow.total) << found;
    EXPECT_NEAR(shaft, blow.shaft, PartTolerance(blow.shaft)) << found;
    EXPECT_NEAR(toe, blow.toe, PartTolerance(blow.toe)) << found;
}

// The same blow read from another file differs in the last digits of its
// samples (the window reads strains and accelerations, the tool forces to
// the newton), and an engineer must get the same soil from both. The ends
// of the fit's searches in one flat valley lie a few percent of the shaft
// apart, and which of them a search reaches hangs on those digits: the
// blow's forces and ZV moved by at most 1 N, six ways, give the shaft and
// the toe within 2 % of the total of the blow as written.
TEST(AutoFitOnTheBedDigits, TheSameBlowWithOtherLastDigitsGivesTheSameSoil)
{
    scratch::ScratchFolder folder;
    pilesim::BedPile pile;
    for (pilesim::BedPile& p : pilesim::TestBedPiles()) {
        if (p.id == "B07")
            pile = p;
    }
    ASSERT_EQ(pile.id, "B07");
    const pilesim::BedBlow blow = pilesim::MakeBedBlow(pile);
    const auto fit = [&](const pilesim::BedBlow& b, const std::string& name, double& shaft, double& toe) {
        const std::string csv = folder / name;
        ASSERT_TRUE(pilesim::WriteBlowCsv(b, csv));
        int exitCode = -1;
        const std::string json = RunFit(pilesim::FitCommandOptions(b, csv), exitCode);
        ASSERT_EQ(exitCode, 0) << json;
        shaft = Value(json, "shaft");
        toe = Value(json, "toe");
    };
    double shaft = 0.0;
    double toe = 0.0;
    fit(blow, "B07.csv", shaft, toe);
    const double within = 0.02 * (shaft + toe);
    for (int way = 1; way <= 6; ++way) {
        SCOPED_TRACE(way);
        pilesim::BedBlow moved = blow;
        // -1, 0 or +1 N, scattered by a multiplicative hash.
        const auto step = [](std::uint32_t k) {
            k *= 2654435761u;
            k ^= k >> 16;
            return 0.001f * static_cast<float>(static_cast<int>(k % 3) - 1);
        };
        const auto w = static_cast<std::uint32_t>(way);
        for (std::size_t i = 0; i < moved.force.size(); ++i) {
            const auto n = static_cast<std::uint32_t>(i);
            moved.force[i] += step(n * 31 + w * 1000003u);
            moved.zv[i] += step(n * 17 + w * 7919u + 5);
        }
        double movedShaft = 0.0;
        double movedToe = 0.0;
        fit(moved, "B07-" + std::to_string(way) + ".csv", movedShaft, movedToe);
        EXPECT_NEAR(movedShaft, shaft, within);
        EXPECT_NEAR(movedToe, toe, within);
    }
}

INSTANTIATE_TEST_SUITE_P(Bed, AutoFitOnTheBed, testing::Range<std::size_t>(0, pilesim::TestBedPiles().size()),
                         [](const testing::TestParamInfo<std::size_t>& param) {
                             return pilesim::TestBedPiles().at(param.param).id;
                         });

// A fit stopped after its first few trials leaves the model far off the blow
// (B07's start matches it at about 2.5): the tool says that the model does
// not match the blow, with the level it judged by, instead of giving its
// soil as found.
TEST(AutoFitOnTheBedVerdict, AFitStoppedEarlySaysTheModelDoesNotMatchTheBlow)
{
    scratch::ScratchFolder folder;
    for (const pilesim::BedPile& pile : pilesim::TestBedPiles()) {
        if (pile.id != "B07")
            continue;
        const pilesim::BedBlow blow = pilesim::MakeBedBlow(pile);
        const std::string csv = folder / "B07.csv";
        ASSERT_TRUE(pilesim::WriteBlowCsv(blow, csv));
        std::vector<std::string> args = pilesim::FitCommandOptions(blow, csv);
        args.insert(args.end(), {"--steps", "3"});
        int rc = -1;
        const std::string json = RunFit(args, rc);
        ASSERT_EQ(rc, 0) << json;
        EXPECT_GT(Value(json, "mq_end"), Value(json, "mq_matching_level")) << json;
        EXPECT_EQ(Raw(json, "matches_blow"), "false") << json;
    }
}
