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
    double start = -1.0;     // where the shallowest group stands
    double increment = 0.0;
    double last = -1.0; // the side panel's last length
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
    if (!groups.isEmpty())
        grouped.start = groups.last().toObject().value("embedded_length").toDouble();
    grouped.increment = json.value("increment").toDouble();
    grouped.last = json.value("last").toDouble(-1.0);
    grouped.estimated = json.value("increment_estimated").toBool(true);
    return grouped;
}

// What a drive's step found on its own is checked for: its counts and that
// it is told, its counts and that it is said to be an estimate, its counts
// only (it may be called an estimate), or nothing (the step typed only).
enum class Found { Told, Estimate, Counts, None };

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
        // The groups where blows share the typed length of a step's line
        // (none: the counts).
        std::vector<int> grouped = {};
        Found found = Found::Told;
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
        // them): the step found is the foot, and the foot typed runs from
        // 4 m, not from 157 in.
        {"inches-from-4-m", "0.3048", "in", "0.3048", 0.3048, "4", {3, 5, 7, 4, 6}},
        // Half metres typed from 157 in gave 13, 16, 21, 16, 11: a blow
        // typed 196 in, an inch short of 5 m, opened the third.
        // Found on its own, the half metre is an estimate.
        {"half-metres-in-inches-from-4-m", "0.5", "in", "0.5", 0.5, "4", {13, 17, 21, 15, 11}, {}, Found::Counts},
        // Half metres from 4.5 m typed in hundredths of a foot (14.76 ft,
        // 1 mm short of the mark), hard driving: the last blow, 19.68 ft,
        // opened a step of its own.
        {"half-metres-in-hundredths-from-4.5-m", "0.5", "ft", "0.5", 0.5, "4.5", {177, 133, 196}, {}, Found::None},
        // 0.75 m in hundredths of a foot was 0.752856 m.
        {"hundredths", "0.75", "ft", "0.75", 0.75, "3.9624", {3, 5, 7, 4, 6}},
        // To the cm, every seventh length to the mm: a step of 0.1 m.
        {"cm-mm", "0.3048", "cm-mm", "0.3048", 0.3048, "4", sixSteps},
        // Hard driving typed to the cm, about 600 blows a metre: the metre
        // found is an estimate. Each length is shared by about six blows;
        // those within half a cm below a line are typed at it and open its
        // group (the last step's such blows a group at the line past the
        // drive). Blow j of a metre of 596 (from 0) lies j / 596 m on, so
        // 594 and 595 (0.9966 m and on) move on; of 608, 605 to 607.
        {"hard-cm", "1", "cm", "1", 1.0, "5", {596, 608}, {594, 607, 3}, Found::Estimate},
        // Counts rising steadily (587, 601, 613 a metre): a step 2.5 cm
        // longer or shorter bends the blows' line where theirs bends to
        // within less than the typing hides, and was found as 1.025 m; the
        // metre counted over fits as well and is the step found. Of 587,
        // blows 585 and 586 lie within half a cm of 6 m; of 601, 598 to
        // 600 within half a cm of 7 m; of 613, 610 to 612 of 8 m.
        {"hard-cm-rising", "1", "cm", "1", 1.0, "5", {587, 601, 613}, {585, 600, 613, 3}, Found::Estimate},
        // Hard driving read down to the mm, counts near alike: quarters
        // from the first blow, said to be an estimate (from the second blow
        // they would group 2, 150, 141, 138).
        {"hard-mm-down", "0.25", "mm-down", "0.25", 0.25, "5", {150, 141, 140}, {}, Found::Estimate},
        // Found over whole inches from 4 m (157 in), no blow's inch holding
        // a line but the one that reached it: a third of a metre gave its
        // lines from 3.9878 m, a blow typed an inch short of 4.6667 m
        // opening its step; quarters of 4 to 13 blows 0.0508 m, 40 groups;
        // 0.2 m 0.45 m.
        {"thirds-in-inches-from-4-m", "0.333333333333", "in", "0.3333", 1.0 / 3.0, "4", {9, 5, 12, 5, 13, 4, 13, 7},
         {}, Found::Counts},
        {"quarters-in-inches-from-4-m", "0.25", "in", "0.25", 0.25, "4", {7, 4, 12, 4, 9, 5, 10, 13}, {},
         Found::Counts},
        {"fifths-in-inches-from-4-m", "0.2", "in", "0.2", 0.2, "4", {8, 5, 9, 5, 9, 12, 9, 6}, {}, Found::Counts},
        // A soft drive in whole inches, one or two blows a step, every line
        // with a blow on it: quarters were found as 0.85 m, feet as 1.2 m,
        // from where the count of blows bends.
        {"soft-quarters-in-inches-from-4-m", "0.25", "in", "0.25", 0.25, "4",
         {1, 2, 1, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2}},
        {"soft-feet-in-inches-from-4-m", "0.3048", "in", "0.3048", 0.3048, "4",
         {2, 1, 1, 1, 2, 2, 1, 2, 2, 1, 1, 2, 1, 2, 2, 1}},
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
        const std::vector<int>& grouped = d.grouped.empty() ? counts : d.grouped;
        // A step typed runs whole from the mark the drive was counted from.
        if (*d.increment != '\0') {
            const Grouped typed = DrivingOf({"driving", record, "--increment", d.increment});
            EXPECT_EQ(typed.counts, grouped) << "the step typed";
            EXPECT_FALSE(typed.estimated);
            EXPECT_NEAR(typed.start, QByteArray(d.from).toDouble(), 1e-4) << "the first group of the step typed";
            // The mark counted from typed as the initial length, as the
            // program shows it: 4 with half metres in inches from 157 in
            // kept 198 blows at 4.00 m and gave the others a group each.
            const Grouped marked = DrivingOf({"driving", record, "--initial", d.from, "--increment", d.increment});
            EXPECT_EQ(marked.counts, grouped) << "the step typed from the mark";
            EXPECT_FALSE(marked.estimated);
            EXPECT_NEAR(marked.start, QByteArray(d.from).toDouble(), 1e-4) << "the first group from the mark";
        }
        if (d.found == Found::None)
            continue;
        const Grouped found = DrivingOf({"driving", record});
        EXPECT_EQ(found.counts, grouped) << "the step found";
        EXPECT_NEAR(found.increment, d.counted, 1e-4);
        if (d.found != Found::Counts) {
            EXPECT_EQ(found.estimated, d.found == Found::Estimate);
        }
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

// Blows that all stand at one length tell no step: one group of them at
// their length, and the step the tool offers (down to the gauges) said to
// be an estimate, not 0.7 m given as known; the last length is theirs, not
// the length below the gauges (19 m) no blow reached.
TEST(CountedDriveToolTest, BlowsAtOneLengthTellNoStep)
{
    const scratch::ScratchFolder folder;
    const std::string record = folder / "one-length.VMDX";
    ASSERT_EQ(RunSampleGen({"--drive", record, "--blows", "20", "--from", "5", "--step", "0"}).exitCode, 0);
    const Grouped grouped = DrivingOf({"driving", record});
    EXPECT_EQ(grouped.counts, std::vector<int>{20});
    EXPECT_NEAR(grouped.start, 5.0, 1e-6);
    EXPECT_NEAR(grouped.last, 5.0, 1e-6);
    EXPECT_GT(grouped.increment, 0.0);
    EXPECT_TRUE(grouped.estimated);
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
