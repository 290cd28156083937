// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// Drives counted per step, written by tarvex-samplegen --drive --counts with
// each blow's length typed as the engineer reads it, grouped by
// tarvex-inspect driving with the step typed (--increment) and found on its
// own: the hammer counts are those the drive was counted with. Per foot,
// typed to the mm, the tool gave 3, 5, 8, 9, 10, 13 with the foot typed and
// "1.219 m, an estimate" of its own; per third typed down to the cm and per
// half foot to the cm no better.
#include "../files/ScratchFolder.h"
#include "PdfWords.h"
#include "ShellToolRun.h"
#include "TestPaths.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

ShellToolRun RunSampleGen(const std::vector<std::string>& args)
{
    return RunThroughShell("'" + SampleGenProgram() + "'", args, " 2>/dev/null");
}

ShellToolRun RunInspect(const std::vector<std::string>& args)
{
    return RunThroughShell("'" + InspectProgram() + "'", args, " 2>/dev/null");
}

struct Grouped {
    std::vector<int> counts; // shallowest first
    double increment = 0.0;
    bool estimated = true;
};

Grouped DrivingOf(const std::vector<std::string>& args)
{
    const ShellToolRun run = RunInspect(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.output)).object();
    Grouped grouped;
    const QJsonArray groups = json.value("groups").toArray();
    for (auto g = groups.end(); g != groups.begin();) {
        --g;
        grouped.counts.push_back(g->toObject().value("hammer_count").toInt());
    }
    grouped.increment = json.value("increment").toDouble();
    grouped.estimated = json.value("increment_estimated").toBool(true);
    return grouped;
}

} // namespace

TEST(CountedDriveToolTest, TheToolCountsEachStepAsTheEngineerDid)
{
    const scratch::ScratchFolder folder;
    const std::vector<int> sixSteps = {3, 5, 7, 9, 11, 13};
    const struct {
        const char* name;
        const char* step;  // the generator's
        const char* typed; // the lengths
        const char* increment; // as the engineer types it
        double counted;
        const char* from = "4";
        std::vector<int> counts = {3, 5, 7, 9, 11, 13};
    } drives[] = {
        {"foot", "0.3048", "mm", "0.3048", 0.3048},
        {"third", "0.333333333333", "cm-down", "0.3333", 1.0 / 3.0},
        {"half-foot", "0.1524", "cm", "0.1524", 0.1524},
        // Hard driving: the step was found as 2 mm, 750 groups of one or
        // two blows.
        {"hard", "0.5", "mm", "0.5", 0.5, "5", {293, 307, 301}},
        // In whole inches from 13 ft: the count of every foot was halved
        // by steps of half a foot.
        {"inches", "0.3048", "in", "0.3048", 0.3048, "3.9624", {3, 5, 7, 4, 6}},
        // From 4 m, whose feet lie between the inch marks (12 mm above
        // them): the step found is the foot.
        {"inches-from-4-m", "0.3048", "in", "", 0.3048, "4", {3, 5, 7, 4, 6}},
        // 0.75 m in hundredths of a foot was 0.752856 m.
        {"hundredths", "0.75", "ft", "0.75", 0.75, "3.9624", {3, 5, 7, 4, 6}},
        // To the cm, every seventh length to the mm: a step of 0.1 m.
        {"cm-mm", "0.3048", "cm-mm", "0.3048", 0.3048, "4", sixSteps},
    };
    for (const auto& d : drives) {
        SCOPED_TRACE(std::string(d.name) + ", lengths " + d.typed);
        const std::vector<int>& counts = d.counts;
        const std::string record = folder / (std::string(d.name) + ".VMDX");
        std::string countList;
        int blows = 0;
        for (const int c : counts) {
            countList += (countList.empty() ? "" : ",") + std::to_string(c);
            blows += c;
        }
        ASSERT_EQ(RunSampleGen({"--drive", record, "--blows", std::to_string(blows), "--from", d.from, "--step",
                                d.step, "--counts", countList, "--typed", d.typed})
                      .exitCode,
                  0);
        // A step typed runs whole from the initial length as typed.
        if (*d.increment != '\0') {
            const Grouped typed = DrivingOf({"driving", record, "--increment", d.increment});
            EXPECT_EQ(typed.counts, counts) << "the step typed";
            EXPECT_FALSE(typed.estimated);
        }
        const Grouped found = DrivingOf({"driving", record});
        EXPECT_EQ(found.counts, counts) << "the step found";
        EXPECT_NEAR(found.increment, d.counted, 1e-4);
        EXPECT_FALSE(found.estimated);
    }
    // The printed report of the foot's drive groups its charts by the step
    // counted over, which it does not call an estimate ("The charts group
    // the blows by steps of 1.219 m, an estimate").
    const std::string pdf = folder / "foot.pdf";
    ASSERT_EQ(RunInspect({"report", "driving", folder / "foot.VMDX", "--pdf", pdf, "--lang", "en"}).exitCode, 0);
    PdfWords words;
    ASSERT_TRUE(ReadPdfWords(pdf, words));
    ASSERT_FALSE(words.words.empty());
    for (const PdfWord& w : words.words)
        EXPECT_EQ(w.text.find("estimate"), std::string::npos) << "page " << w.page;
}

// Hard driving whose blows share each length typed to the cm, and hard
// driving read down to the mm with counts near alike, through the tool:
// the step found is the one counted over, said to be an estimate. Typed to
// the cm, the blows of a step within half a cm below the next step's line
// are typed at that line and open its group (the last step's such blows a
// group at the line past the drive): a metre of 596 blows spreads them
// 1/596 m apart, and those at 1 - 0.005 m or deeper, 594 and 595 of the
// step's 0 to 595, move on. Metres of 596 and 608 blows typed to the cm
// were found as 0.1 m; quarter metres of 150, 141 and 140 blows read down
// to the mm were told as quarters from the second blow (2, 150, 141, 138).
TEST(CountedDriveToolTest, HardDrivingIsCountedOverTheEngineersStep)
{
    const scratch::ScratchFolder folder;
    const struct {
        const char* name;
        double step;
        const char* typed;
        std::vector<int> counts;
    } drives[] = {
        {"metres", 1.0, "cm", {596, 608}},
        {"quarters-read-down", 0.25, "mm-down", {150, 141, 140}},
    };
    for (const auto& d : drives) {
        SCOPED_TRACE(std::string(d.name) + ", lengths " + d.typed);
        const std::string record = folder / (std::string(d.name) + ".VMDX");
        std::string countList;
        int blows = 0;
        for (const int c : d.counts) {
            countList += (countList.empty() ? "" : ",") + std::to_string(c);
            blows += c;
        }
        const std::string step = std::to_string(d.step);
        ASSERT_EQ(RunSampleGen({"--drive", record, "--blows", std::to_string(blows), "--from", "5", "--step", step,
                                "--counts", countList, "--typed", d.typed})
                      .exitCode,
                  0);
        // The groups the engineer's counts make of the lengths as typed:
        // to the cm, blow j of a step of c (from 0) lies j / c of the step
        // on and is typed at the next line from half a cm below it.
        std::vector<int> expected;
        int moved = 0;
        for (const int c : d.counts) {
            int typedAtNext = 0;
            if (std::string(d.typed) == "cm") {
                for (int j = 0; j < c; ++j)
                    typedAtNext += d.step * (c - j) / c <= 0.005 ? 1 : 0;
            }
            expected.push_back(c + moved - typedAtNext);
            moved = typedAtNext;
        }
        if (moved > 0)
            expected.push_back(moved);
        const Grouped typed = DrivingOf({"driving", record, "--increment", step});
        EXPECT_EQ(typed.counts, expected) << "the step typed";
        EXPECT_FALSE(typed.estimated);
        const Grouped found = DrivingOf({"driving", record});
        EXPECT_EQ(found.counts, expected) << "the step found";
        EXPECT_NEAR(found.increment, d.step, 1e-4);
        EXPECT_TRUE(found.estimated);
    }
}

// Counts and readings the generator does not know are usage errors that
// write no record.
TEST(CountedDriveToolTest, TheGeneratorRefusesCountsItCannotDrive)
{
    const scratch::ScratchFolder folder;
    const std::string record = folder / "P.VMDX";
    const std::vector<std::vector<std::string>> cases = {
        {"--counts", "3,0,5"},         // a step of no blow
        {"--counts", "3,,5"},          // a count left out
        {"--counts", "3,5.5"},         // half a blow
        {"--counts", "3,-5"},          // a count below none
        {"--counts", "3,5", "--typed", "inch"}, // no such reading
        {"--typed", "mm"},             // a reading of no counts
    };
    for (const std::vector<std::string>& extra : cases) {
        std::vector<std::string> args = {"--drive", record, "--blows", "8", "--from", "4", "--step", "0.25"};
        args.insert(args.end(), extra.begin(), extra.end());
        SCOPED_TRACE(extra[0] + " " + extra[1]);
        EXPECT_EQ(RunSampleGen(args).exitCode, 2);
        EXPECT_FALSE(std::filesystem::exists(record));
    }
}
