// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileDrivingStats.h"
#include "EnergyTransferRatio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr float kTol = 1e-4f;

PileDrivingBlowRecord makeRecord(std::int32_t blow, float length)
{
    PileDrivingBlowRecord r;
    r.blowNumber = blow;
    r.embeddedLength = length;
    return r;
}

// Records of blows 1, 2, ... at the given lengths.
CPileDrivingStats recordsAt(const std::vector<float>& lengths)
{
    CPileDrivingStats stats;
    for (std::size_t i = 0; i < lengths.size(); ++i)
        stats.Append(makeRecord(static_cast<std::int32_t>(i + 1), lengths[i]));
    return stats;
}

// Lengths as the monitor makes them: groups of the given hammer counts from
// start, one increment apart, spread deepest group first over blows 1 .. n,
// the way an edit of the hammer counts spreads them. Blows listed in
// `missing` have no record (marked invalid).
CPileDrivingStats spreadGroups(const std::vector<int>& counts, float start, float increment,
                               const std::vector<int>& missing = {})
{
    int total = 0;
    for (int c : counts)
        total += c;
    CPileDrivingStats stats;
    for (int b = 1; b <= total; ++b) {
        if (std::find(missing.begin(), missing.end(), b) == missing.end())
            stats.Append(makeRecord(b, 0.0f));
    }
    int next = total + 1;
    for (std::size_t g = counts.size(); g-- > 0;) {
        next -= counts[g];
        stats.InterpolateLength(next, counts[g], start + static_cast<float>(g) * increment, increment);
    }
    return stats;
}

struct Group {
    int number;
    float length;
    int count;
    int first;
};

// Every record must lie in exactly one group.
void expectEveryRecordGroupedOnce(const CPileDrivingStats& stats, const std::vector<PileDrivingBlowEntry>& entries)
{
    for (const PileDrivingBlowRecord& r : stats.Records()) {
        int holders = 0;
        for (const PileDrivingBlowEntry& e : entries)
            holders += r.blowNumber >= e.firstBlow && r.blowNumber < e.firstBlow + e.hammerCount ? 1 : 0;
        EXPECT_EQ(holders, 1) << "blow " << r.blowNumber;
    }
}

} // namespace

// The step shrinks only when the next group begins less than one increment
// deeper; otherwise the blows are spread over the whole increment.
TEST(CPileDrivingStatsTest, InterpolateLengthEndsWhereTheNextGroupBegins)
{
    struct Case {
        const char* name;
        bool hasBlow15;
        float length15;
        std::vector<float> expected; // blows 11..14
    };
    const Case cases[] = {
        {"next group 0.4 m deeper", true, 2.4f, {2.0f, 2.1f, 2.2f, 2.3f}},
        {"next group a full increment deeper", true, 2.5f, {2.0f, 2.125f, 2.25f, 2.375f}},
        {"no next record", false, 0.0f, {2.0f, 2.125f, 2.25f, 2.375f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPileDrivingStats stats;
        for (int b = 11; b <= 14; ++b)
            stats.Append(makeRecord(b, 9.0f));
        if (c.hasBlow15)
            stats.Append(makeRecord(15, c.length15));
        stats.InterpolateLength(11, 4, 2.0f, 0.5f);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(stats.FindRecord(11 + k)->embeddedLength, c.expected[static_cast<std::size_t>(k)], 1e-6f);
        if (c.hasBlow15) {
            EXPECT_EQ(stats.FindRecord(15)->embeddedLength, c.length15);
        }
    }
}

namespace {

// Lengths from `from`, each blow going in by the next set of `sets`.
std::vector<float> driven(float from, const std::vector<std::pair<int, double>>& sets)
{
    std::vector<float> lengths{from};
    double at = static_cast<double>(from);
    for (const auto& [blows, set] : sets) {
        for (int k = 0; k < blows; ++k) {
            at += set;
            lengths.push_back(static_cast<float>(at));
        }
    }
    return lengths;
}

// P07's drive: blow b at 7.0 + 0.5 b m, with some blows typed otherwise.
std::vector<float> p07(std::initializer_list<std::pair<int, float>> typed = {})
{
    std::vector<float> lengths;
    for (int b = 1; b <= 20; ++b)
        lengths.push_back(7.0f + 0.5f * static_cast<float>(b));
    for (const auto& [blow, length] : typed)
        lengths[static_cast<std::size_t>(blow - 1)] = length;
    return lengths;
}

// A group's blows lie less than one increment deeper than its first blow,
// which gives the group its length; a blow that goes in by more than the
// increment is alone in its group.
void expectGroupsWithinOneStep(const CPileDrivingStats& stats, const std::vector<PileDrivingBlowEntry>& entries,
                               float increment)
{
    for (const PileDrivingBlowEntry& e : entries) {
        const PileDrivingBlowRecord* first = stats.FindRecord(e.firstBlow);
        ASSERT_NE(first, nullptr) << "group " << e.number;
        EXPECT_EQ(e.embeddedLength, first->embeddedLength) << "group " << e.number;
        for (int b = e.firstBlow; b < e.firstBlow + e.hammerCount; ++b) {
            const PileDrivingBlowRecord* r = stats.FindRecord(b);
            if (r == nullptr)
                continue;
            EXPECT_GE(r->embeddedLength, e.embeddedLength - kTol) << "blow " << b;
            EXPECT_LT(r->embeddedLength, e.embeddedLength + increment - kTol) << "blow " << b;
            const PileDrivingBlowRecord* next = stats.FindRecord(b + 1);
            if (next != nullptr && next->embeddedLength - r->embeddedLength > increment + kTol) {
                EXPECT_EQ(e.hammerCount, 1) << "blow " << b << " went in by more than a step";
            }
        }
    }
}

} // namespace

// The increment estimate and the groups made with it, for lengths typed in
// and for lengths the monitor spread itself: the step the blows were
// counted over, the groups as they were made (by the blows' own numbers,
// every blow in one group, none holding blows a step or more apart).
TEST(CPileDrivingStatsTest, EstimateAndGroups)
{
    struct Case {
        std::string name;
        CPileDrivingStats stats;
        float estimate;
        std::vector<Group> groups; // deepest first; empty: BuildEntries fails
    };
    const std::vector<Case> cases = {
        // Counts of 4 and 2 over 1.0 m share a factor: the lengths fit
        // steps of 0.5 m as well, and the shortest step is taken.
        {"six records: groups of 4 and 2 from 1.0 m",
         recordsAt({1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f}), 0.5f,
         {{4, 2.5f, 1, 6}, {3, 2.0f, 1, 5}, {2, 1.5f, 2, 3}, {1, 1.0f, 2, 1}}},
        {"groups of 3, 3, 2: the last group of two blows spread over the whole step",
         spreadGroups({3, 3, 2}, 1.0f, 1.0f), 1.0f, {{3, 3.0f, 2, 7}, {2, 2.0f, 3, 4}, {1, 1.0f, 3, 1}}},
        {"one set throughout: every blow a step", spreadGroups({2, 2, 2}, 1.0f, 1.0f), 0.5f,
         {{6, 3.5f, 1, 6}, {5, 3.0f, 1, 5}, {4, 2.5f, 1, 4}, {3, 2.0f, 1, 3}, {2, 1.5f, 1, 2}, {1, 1.0f, 1, 1}}},
        {"two records", recordsAt({1.0f, 2.0f}), 1.0f, {{2, 2.0f, 1, 2}, {1, 1.0f, 1, 1}}},
        {"one record", recordsAt({1.0f}), -1.0f, {}},
        {"no blow deeper than the one before", recordsAt({2.0f, 2.0f, 1.5f}), -1.0f, {}},
        {"sets of 0.5 m, then 0.25 m: counted over 0.5 m",
         recordsAt({0.75f, 1.25f, 1.75f, 2.25f, 2.5f, 2.75f, 3.0f}), 0.5f,
         {{5, 2.75f, 2, 6}, {4, 2.25f, 2, 4}, {3, 1.75f, 1, 3}, {2, 1.25f, 1, 2}, {1, 0.75f, 1, 1}}},
        {"single-blow shallowest group", spreadGroups({1, 3, 2}, 1.0f, 1.0f), 1.0f,
         {{3, 3.0f, 2, 5}, {2, 2.0f, 3, 2}, {1, 1.0f, 1, 1}}},
        // Cut from the end by runs of equal sets, this gave 2.25 m from
        // blow 4 and 1.5 m from blow 2 and left blow 1 out.
        {"seven records: sets of 0.5 m, then 0.25 m, a last blow alone",
         recordsAt({1.0f, 1.5f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f}), 0.5f,
         {{5, 3.0f, 1, 7}, {4, 2.5f, 2, 5}, {3, 2.0f, 2, 3}, {2, 1.5f, 1, 2}, {1, 1.0f, 1, 1}}},
        // By position the gap at blow 3 reads as a double step.
        {"blow 3 invalid: groups of 4 and 3 by blow number",
         spreadGroups({4, 3}, 1.0f, 1.0f, {3}), 1.0f, {{2, 2.0f, 3, 5}, {1, 1.0f, 4, 1}}},
        {"the last blow of a group invalid", spreadGroups({4, 3, 5}, 1.0f, 0.5f, {4}), 0.5f,
         {{3, 2.0f, 5, 8}, {2, 1.5f, 3, 5}, {1, 1.0f, 4, 1}}},
        // Near refusal, counted over 0.5 m: one blow a step, then two, then
        // five; the drive stops two blows into its last step. The estimate
        // was 0.7 m, a step no blow has, and the groups spanned 3 m.
        {"sets shrinking from 0.5 to 0.25 to 0.1 m",
         recordsAt({7.5f, 8.0f, 8.5f, 9.0f, 9.5f, 10.0f, 10.5f, 11.0f, 11.25f, 11.5f, 11.75f, 12.0f, 12.25f, 12.5f,
                    12.6f, 12.7f, 12.8f, 12.9f, 13.0f, 13.1f}),
         0.5f,
         {{12, 13.0f, 2, 19}, {11, 12.5f, 5, 14}, {10, 12.0f, 2, 12}, {9, 11.5f, 2, 10}, {8, 11.0f, 2, 8},
          {7, 10.5f, 1, 7}, {6, 10.0f, 1, 6}, {5, 9.5f, 1, 5}, {4, 9.0f, 1, 4}, {3, 8.5f, 1, 3}, {2, 8.0f, 1, 2},
          {1, 7.5f, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.stats.EstimateIncrement(), c.estimate, kTol);
        float increment = 0.0f;
        std::vector<PileDrivingBlowEntry> entries(1); // must be cleared
        const bool built = c.stats.BuildEntries(increment, entries);
        EXPECT_EQ(built, !c.groups.empty());
        EXPECT_NEAR(increment, c.estimate, kTol);
        ASSERT_EQ(entries.size(), c.groups.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(entries[i].number, c.groups[i].number);
            EXPECT_NEAR(entries[i].embeddedLength, c.groups[i].length, kTol);
            EXPECT_EQ(entries[i].hammerCount, c.groups[i].count);
            EXPECT_EQ(entries[i].firstBlow, c.groups[i].first);
            EXPECT_EQ(entries[i].average.blowNumber, c.groups[i].first);
        }
        if (built) {
            expectEveryRecordGroupedOnce(c.stats, entries);
            expectGroupsWithinOneStep(c.stats, entries, increment);
        }
    }
}

// Drives as engineers type or the monitor spreads them: the estimate is
// the step they were counted over whatever a single blow typed off or a
// last short step does, and the groups keep every blow within a step of
// its group's length. Cases of each kind the estimate was not tuned on.
TEST(CPileDrivingStatsTest, TheStepOfDrivesWhoseSetsChange)
{
    struct Case {
        std::string name;
        CPileDrivingStats stats;
        float step;
        std::size_t groups;
        bool told; // else the step is said to be an estimate
    };
    const std::vector<Case> cases = {
        {"P07 as recorded", recordsAt(p07()), 0.5f, 20, false},
        // The estimate was 0.4 m and blows 1 to 18 one group at 7.5 m.
        {"last blow typed short of a step, at 16.70 m", recordsAt(p07({{20, 16.7f}})), 0.5f, 19, false},
        // The estimate was 1.4 m.
        {"last blow typed past a step, at 17.20 m", recordsAt(p07({{20, 17.2f}})), 0.5f, 20, false},
        {"a blow in the middle typed 0.2 m deep", recordsAt(p07({{10, 12.2f}})), 0.5f, 20, false},
        // Runs of one count fit steps of 3 m too, but no one counts over
        // more than 2 m.
        {"a 35 m pile counted over 1 m, sets shrinking to a tenth",
         recordsAt(driven(2.0f, {{10, 1.0f}, {12, 0.5f}, {15, 0.2f}, {17, 0.1f}})), 1.0f, 10 + 6 + 3 + 2, true},
        {"counts 5, 7, 4, 9, 6, 3 spread over 0.25 m", spreadGroups({5, 7, 4, 9, 6, 3}, 10.0f, 0.25f), 0.25f, 6,
         true},
        // A factor of 2 in every count: the lengths fit steps of 0.25 m as
        // well as the 0.5 m counted over, an estimate; the blows' rate bends
        // at the 0.5 m lines only (0.25 m was given, its counts alike by
        // twos).
        {"counts 4, 6, 8, 6, 4 (a common factor) spread over 0.5 m, the last step short",
         spreadGroups({4, 6, 8, 6, 4, 2}, 8.0f, 0.5f), 0.5f, 6, false},
        {"a blow invalid inside counts spread over 1 m", spreadGroups({3, 5, 4, 2}, 0.0f, 1.0f, {6}), 1.0f, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float increment = 0.0f;
        std::vector<PileDrivingBlowEntry> entries;
        ASSERT_TRUE(c.stats.BuildEntries(increment, entries));
        EXPECT_NEAR(increment, c.step, kTol);
        EXPECT_EQ(c.stats.EstimateStep().told, c.told);
        EXPECT_EQ(entries.size(), c.groups);
        expectEveryRecordGroupedOnce(c.stats, entries);
        expectGroupsWithinOneStep(c.stats, entries, increment);
    }
}

// Drives made here as a field record holds them: blows counted per step
// (0.1 to 1 m), each step's count drawn at random, its blows spread evenly
// from the step's start, the lengths kept exact or typed to the mm or the
// cm, the record beginning at a step's start or inside a step, their counts
// sharing a factor or not. Every drive gets either the step counted over,
// told, and its groups (the first of them the blows the record holds of
// its step), or an estimate said; never another step given as known.
// Where the counts share no factor the estimate is the step counted over
// even where another step fits as well.
namespace {

enum class Typed { Exact, Millimetre, Centimetre };

struct CountedDrive {
    float step = 0.0f;
    std::vector<int> counts; // per step, the first one whole before the record's start
    int skipped = 0;         // blows of the first step before the record begins
    Typed typed = Typed::Exact;
    double start = 0.0;
    std::string Describe() const
    {
        std::string text = "step " + std::to_string(step) + " from " + std::to_string(start) + ", typed "
                           + (typed == Typed::Exact ? "exactly" : typed == Typed::Millimetre ? "to the mm" : "to the cm")
                           + ", first " + std::to_string(skipped) + " blows unrecorded, counts";
        for (int c : counts)
            text += " " + std::to_string(c);
        return text;
    }
};

double TypedAs(double length, Typed typed)
{
    switch (typed) {
    case Typed::Millimetre:
        return std::round(length * 1000.0) / 1000.0;
    case Typed::Centimetre:
        return std::round(length * 100.0) / 100.0;
    case Typed::Exact:
        break;
    }
    return length;
}

CPileDrivingStats RecordOf(const CountedDrive& d)
{
    CPileDrivingStats stats;
    std::int32_t blow = 0;
    for (std::size_t k = 0; k < d.counts.size(); ++k) {
        for (int j = k == 0 ? d.skipped : 0; j < d.counts[k]; ++j) {
            const auto step = static_cast<double>(d.step);
            const double at = d.start + static_cast<double>(k) * step
                              + static_cast<double>(j) * step / static_cast<double>(d.counts[k]);
            stats.Append(makeRecord(++blow, static_cast<float>(TypedAs(at, d.typed))));
        }
    }
    return stats;
}

int CommonFactor(const std::vector<int>& counts)
{
    int g = 0;
    for (int c : counts)
        g = std::gcd(g, c);
    return g;
}

void ExpectCountedSteps(const CountedDrive& d)
{
    SCOPED_TRACE(d.Describe());
    const CPileDrivingStats stats = RecordOf(d);
    float increment = 0.0f;
    std::vector<PileDrivingBlowEntry> entries;
    ASSERT_TRUE(stats.BuildEntries(increment, entries));
    EXPECT_NEAR(increment, d.step, 1e-4f);
    ASSERT_EQ(entries.size(), d.counts.size());
    // Shallowest first.
    std::int32_t first = 1;
    for (std::size_t k = 0; k < d.counts.size(); ++k) {
        const PileDrivingBlowEntry& g = entries[entries.size() - 1 - k];
        const int count = d.counts[k] - (k == 0 ? d.skipped : 0);
        EXPECT_EQ(g.firstBlow, first) << "step " << k;
        EXPECT_EQ(g.hammerCount, count) << "step " << k;
        const PileDrivingBlowRecord* own = stats.FindRecord(first);
        ASSERT_NE(own, nullptr);
        EXPECT_FLOAT_EQ(g.embeddedLength, own->embeddedLength) << "step " << k;
        first += count;
    }
}

// The counts the lengths show: those of the steps recorded whole (a last
// step of one blow shows no set).
std::vector<int> ShownCounts(const CountedDrive& d)
{
    std::vector<int> shown = d.counts;
    if (shown.size() > 1 && shown.back() == 1)
        shown.pop_back();
    if (d.skipped > 0)
        shown.erase(shown.begin());
    return shown;
}

void ExpectCountedStepsOrAnEstimate(const CountedDrive& d)
{
    const std::vector<int> shown = ShownCounts(d);
    if (RecordOf(d).EstimateStep().told || (!shown.empty() && CommonFactor(shown) == 1))
        ExpectCountedSteps(d);
}

} // namespace

TEST(CPileDrivingStatsTest, TheEstimateIsTheStepTheBlowsWereCountedOver)
{
    // Drives of the kinds engineers record, named.
    const std::vector<CountedDrive> named = {
        {0.25f, {6, 6, 6, 5, 5, 5}, 0, Typed::Exact, 10.0},
        {0.5f, {10, 10, 10, 2, 2, 2, 1, 1, 1}, 0, Typed::Exact, 8.0},
        {0.5f, {2, 2, 10, 10, 1, 1, 10, 3}, 0, Typed::Centimetre, 6.0}, // hard, easy, hard again
        {1.0f, {5, 7, 7, 9, 9, 11}, 0, Typed::Exact, 3.0},
        {0.5f, {7, 6, 4, 3, 5}, 0, Typed::Centimetre, 8.0},
        {0.5f, {3, 4, 6, 6}, 0, Typed::Millimetre, 12.0},
        {0.5f, {7, 6, 4, 3, 6}, 0, Typed::Centimetre, 8.0}, // last step a blow longer
        {0.5f, {7, 6, 4, 3, 7}, 0, Typed::Centimetre, 8.0}, // two blows longer
        {0.5f, {5, 4, 3, 6, 8}, 3, Typed::Exact, 10.0},     // begins at 10.30 m inside a step from 10.0 m
        {0.25f, {6, 6, 6, 5, 5, 2}, 0, Typed::Millimetre, 20.0}, // a last step of fewer blows
        {0.2f, {1, 4, 4, 4, 3}, 0, Typed::Centimetre, 4.0}, // a first step of one blow
        {0.25f, {17, 20, 14}, 0, Typed::Centimetre, 6.0},   // near 0.24 m within the cm
    };
    for (const CountedDrive& d : named)
        ExpectCountedStepsOrAnEstimate(d);

    // Counts that share a factor fit steps that many times shorter (8, 10,
    // 12, 12, 16 per 0.25 m fit 4, 4, 5, 5, ... per 0.125 m); lengths typed
    // to the cm over a short drive fit a step a centimetre off too. The
    // shorter or rounder step was given as known, with blows per step
    // halved or worse.
    const std::vector<CountedDrive> untold = {
        {0.25f, {8, 10, 12, 12, 16}, 0, Typed::Millimetre, 6.0},
        {0.75f, {6, 4, 10, 8, 8}, 0, Typed::Millimetre, 6.0},
        {0.1f, {14, 16, 18}, 0, Typed::Millimetre, 6.0},
        {0.2f, {6, 12, 18}, 0, Typed::Millimetre, 6.0},
        {0.2f, {6, 12, 18}, 0, Typed::Exact, 6.0},
        {0.5f, {6, 8, 10, 12, 14}, 0, Typed::Millimetre, 6.0},
        {0.3f, {6, 9, 12, 15}, 0, Typed::Millimetre, 6.0},
        {0.5f, {20, 20, 25, 30}, 0, Typed::Centimetre, 6.0},
        {0.5f, {4, 6, 8, 6, 4, 2}, 0, Typed::Exact, 8.0},
        {0.1f, {3, 4, 1}, 0, Typed::Centimetre, 6.0}, // fits 0.11 m
        {0.1f, {4, 6, 9}, 0, Typed::Centimetre, 6.0}, // fits 0.09 m
    };
    for (const CountedDrive& d : untold) {
        SCOPED_TRACE(d.Describe());
        const CPileDrivingStats::StepFit fit = RecordOf(d).EstimateStep();
        EXPECT_GT(fit.increment, 0.0f);
        EXPECT_FALSE(fit.told);
        // Of steps a rounding apart, the round one counted over.
        if (CommonFactor(ShownCounts(d)) == 1)
            ExpectCountedSteps(d);
    }

    // And drives drawn at random (the same ones every run).
    std::mt19937 random(20261216);
    const std::vector<float> steps = {0.1f, 0.2f, 0.25f, 0.3f, 0.5f, 1.0f};
    for (const float step : steps) {
        for (const Typed typed : {Typed::Exact, Typed::Millimetre, Typed::Centimetre}) {
            for (int n = 0; n < 40; ++n) {
                CountedDrive d;
                d.step = step;
                d.typed = typed;
                // Lengths typed to the cm tell a count only while its set
                // is wider than their rounding.
                const int most = typed == Typed::Centimetre ? std::max(2, static_cast<int>(step / 0.02f)) : 12;
                std::uniform_int_distribution<int> count(1, std::min(most, 12));
                std::uniform_int_distribution<int> length(2, 14);
                const int stepCount = length(random);
                for (int k = 0; k < stepCount; ++k)
                    d.counts.push_back(count(random));
                // Runs of one count, as hard and easy layers give.
                for (std::size_t k = 1; k < d.counts.size(); ++k) {
                    if (random() % 3 == 0)
                        d.counts[k] = d.counts[k - 1];
                }
                d.skipped = n % 2 == 1 ? static_cast<int>(random() % static_cast<unsigned>(d.counts.front())) : 0;
                // Every count doubled or tripled in a fourth of the drives
                // (sets staying wider than the lengths' rounding): counts
                // that share a factor.
                const int factor = 2 + static_cast<int>(random() % 2);
                if (n % 4 == 2 && factor * *std::max_element(d.counts.begin(), d.counts.end()) <= (typed == Typed::Centimetre ? most : 24)) {
                    for (int& c : d.counts)
                        c *= factor;
                }
                const auto wide = static_cast<double>(step);
                d.start = std::round(std::uniform_real_distribution<double>(0.0, 30.0)(random) / wide) * wide;
                ExpectCountedStepsOrAnEstimate(d);
            }
        }
    }
}

// Lengths that every blow went in by alike cannot tell the step: the
// estimate is a blow's set, and says so.
TEST(CPileDrivingStatsTest, LengthsOfOneSetDoNotTellTheStep)
{
    const CPileDrivingStats even = RecordOf({0.5f, {4, 4, 4, 4}, 0, Typed::Exact, 10.0});
    const CPileDrivingStats::StepFit fit = even.EstimateStep();
    EXPECT_NEAR(fit.increment, 0.125f, 1e-4f);
    EXPECT_FALSE(fit.told);
    const CPileDrivingStats::StepFit counted = RecordOf({0.5f, {4, 3, 4, 4}, 0, Typed::Exact, 10.0}).EstimateStep();
    EXPECT_NEAR(counted.increment, 0.5f, 1e-4f);
    EXPECT_TRUE(counted.told);
}

// A drive of one set whose first or last blow is typed off shows no count:
// every step it was counted over held the same blows. The first or last
// step cut where a longer step makes the odd blow a whole share of it
// (0.2 m is a fifth of 1 m, 0.3 m a fifth of 1.5 m) must not pass for the
// counted step: the increment is the set, said to be an estimate.
TEST(CPileDrivingStatsTest, OneSetWithAnEndBlowTypedOffTellsNoStep)
{
    std::vector<float> quarter;
    for (int k = 0; k < 20; ++k)
        quarter.push_back(10.0f + 0.25f * static_cast<float>(k));
    quarter.push_back(15.1f);
    const struct {
        const char* name;
        std::vector<float> lengths;
        float set;
        std::size_t groups; // the odd blow with its neighbour in the set's step
    } cases[] = {
        {"P07, last blow at 16.70 m", p07({{20, 16.7f}}), 0.5f, 19},
        {"P07, last blow at 16.80 m", p07({{20, 16.8f}}), 0.5f, 19},
        {"P07, last blow at 16.60 m", p07({{20, 16.6f}}), 0.5f, 19},
        {"P07, first blow at 7.70 m", p07({{1, 7.7f}}), 0.5f, 20},
        {"0.25 m a blow, the last 0.35 m", quarter, 0.25f, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPileDrivingStats stats = recordsAt(c.lengths);
        const CPileDrivingStats::StepFit fit = stats.EstimateStep();
        EXPECT_NEAR(fit.increment, c.set, kTol);
        EXPECT_FALSE(fit.told);
        float increment = 0.0f;
        std::vector<PileDrivingBlowEntry> entries;
        ASSERT_TRUE(stats.BuildEntries(increment, entries));
        EXPECT_EQ(entries.size(), c.groups);
        expectEveryRecordGroupedOnce(stats, entries);
    }
}

// Hard driving typed to the cm: blows that go in by less than a centimetre
// repeat their lengths, and any step of a centimetre or more spreads them as
// evenly within the rounding (the estimate was 0.01 m, given as the counted
// step): the estimate says it is one, and the engineer is asked for the
// step. Typed to the mm, the same drive tells its step.
TEST(CPileDrivingStatsTest, LengthsTypedCoarserThanTheSetDoNotTellTheStep)
{
    const std::vector<int> counts = {40, 31, 55, 47, 36};
    for (const Typed typed : {Typed::Centimetre, Typed::Millimetre}) {
        const bool cm = typed == Typed::Centimetre;
        SCOPED_TRACE(cm ? "to the cm" : "to the mm");
        const CPileDrivingStats stats = RecordOf({0.25f, counts, 0, typed, 12.0});
        const CPileDrivingStats::StepFit fit = stats.EstimateStep();
        EXPECT_EQ(fit.told, !cm);
        if (!cm) {
            EXPECT_NEAR(fit.increment, 0.25f, 1e-4f);
        }
    }
}

// A blow typed a metre short, or a metre deep, breaks the depth order: it
// is named, places no step, and stays in the group of its number.
TEST(CPileDrivingStatsTest, ABlowOutOfDepthOrder)
{
    struct Case {
        const char* name;
        std::vector<float> lengths;
        std::vector<std::int32_t> out;
        std::size_t groups; // the blow out of order with the one before it
    };
    const std::vector<Case> cases = {
        {"blow 10 typed 1 m short", p07({{10, 11.0f}}), {10}, 19},
        {"blow 10 typed 1 m deep", p07({{10, 13.0f}}), {10}, 19},
        {"the first blow typed deep", p07({{1, 30.0f}}), {1}, 19},
        // The lengths typed from blow 3 on: blows 1 and 2 at 0 m place no
        // step and go with the first group.
        {"two blows without a length", p07({{1, 0.0f}, {2, 0.0f}}), {}, 18},
        {"in order", p07(), {}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPileDrivingStats stats = recordsAt(c.lengths);
        EXPECT_EQ(stats.OutOfDepthOrder(), c.out);
        float increment = 0.0f;
        std::vector<PileDrivingBlowEntry> entries;
        ASSERT_TRUE(stats.BuildEntries(increment, entries));
        EXPECT_NEAR(increment, 0.5f, kTol);
        EXPECT_EQ(entries.size(), c.groups);
        expectEveryRecordGroupedOnce(stats, entries);
    }
}

// A crew that typed the stick-up for 300 blows in the middle of a step
// (2.99 m down to 2.00 m, each shallower than the one before) leaves every
// one of them out of depth order, however far they stretch: each is named,
// places no step and stays in the group of its number, and the step the
// drive was counted over is found and told from the blows around them.
// The blow after them, typed short at the length of the second blow
// before them, is named too, not the blow between that one and it, which
// goes in as the blows around it do.
TEST(CPileDrivingStatsTest, ALongStretchOfBlowsOutOfDepthOrder)
{
    const std::vector<int> counts = {40, 55, 47, 400, 51, 44, 58, 49};
    const int strayFrom = 40 + 55 + 47 + 50 + 1; // the 51st blow of the fourth step
    const int strays = 300;
    std::vector<float> lengths;
    std::vector<std::int32_t> firsts;
    std::vector<std::int32_t> out;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        firsts.push_back(static_cast<std::int32_t>(lengths.size() + 1));
        for (int j = 0; j < counts[k]; ++j) {
            const auto blow = static_cast<int>(lengths.size() + 1);
            const double at = 4.0 + 0.25 * (static_cast<double>(k) + static_cast<double>(j) / counts[k]);
            const bool stray = blow >= strayFrom && blow < strayFrom + strays;
            lengths.push_back(static_cast<float>(stray ? 2.99 - 0.01 * (blow - strayFrom) * 99.0 / (strays - 1) : at));
            if (stray || blow == strayFrom + strays)
                out.push_back(blow);
        }
    }
    const auto typedShort = static_cast<std::size_t>(strayFrom + strays - 1); // blow strayFrom + strays
    lengths[typedShort] = lengths[static_cast<std::size_t>(strayFrom - 3)];     // blow strayFrom - 2
    const CPileDrivingStats stats = recordsAt(lengths);
    EXPECT_EQ(stats.OutOfDepthOrder(), out);
    const CPileDrivingStats::StepFit fit = stats.EstimateStep();
    EXPECT_NEAR(fit.increment, 0.25f, kTol);
    EXPECT_TRUE(fit.told);
    float increment = 0.0f;
    std::vector<PileDrivingBlowEntry> entries;
    ASSERT_TRUE(stats.BuildEntries(increment, entries));
    std::vector<std::int32_t> found;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        found.push_back(it->firstBlow);
    EXPECT_EQ(found, firsts);
    expectEveryRecordGroupedOnce(stats, entries);
}

// A step whose first blow has no record (deleted, or marked invalid) is
// still told by the sets of its other blows, and the blow leaves no trace
// in the group it opened: the group begins at the step's next blow and
// stands at its length, and the blow is in no group, as in a copy of the
// record without it.
TEST(CPileDrivingStatsTest, AStepWhoseFirstBlowHasNoRecord)
{
    const CPileDrivingStats stats = spreadGroups({3, 5, 4, 2}, 10.0f, 0.5f, {4, 9});
    float increment = 0.0f;
    std::vector<PileDrivingBlowEntry> entries;
    ASSERT_TRUE(stats.BuildEntries(increment, entries));
    EXPECT_NEAR(increment, 0.5f, kTol);
    EXPECT_TRUE(stats.EstimateStep().told);
    ASSERT_EQ(entries.size(), 4u);
    const std::vector<std::pair<int, int>> counted = {{13, 2}, {10, 3}, {5, 4}, {1, 3}}; // first blow, count
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].firstBlow, counted[i].first) << i;
        EXPECT_EQ(entries[i].hammerCount, counted[i].second) << i;
    }
    EXPECT_NEAR(entries[2].embeddedLength, 10.6f, kTol) << "at its first blow with a length";
}

// A driving record of thousands of blows is grouped whole, its last blow
// included: nothing stops at blow 2000.
TEST(CPileDrivingStatsTest, LongRecordIsGroupedToItsLastBlow)
{
    std::vector<int> counts;
    for (int g = 0; g < 250; ++g)
        counts.push_back(g % 2 == 0 ? 13 : 28); // 5125 blows
    const CPileDrivingStats stats = spreadGroups(counts, 0.5f, 0.25f);
    float increment = 0.0f;
    std::vector<PileDrivingBlowEntry> entries;
    ASSERT_TRUE(stats.BuildEntries(increment, entries));
    EXPECT_NEAR(increment, 0.25f, kTol);
    ASSERT_EQ(entries.size(), counts.size());
    EXPECT_EQ(entries.front().firstBlow, 5125 - 28 + 1);
    EXPECT_EQ(entries.front().hammerCount, 28);
    EXPECT_EQ(entries.front().number, 250);
    EXPECT_NEAR(entries.front().embeddedLength, 0.5f + 249 * 0.25f, 1e-3f);
    expectEveryRecordGroupedOnce(stats, entries);
}

// Averages come from the blows the group names, by number; the first blow
// with a record gives the number and time; a group without records keeps
// its length and nothing else.
TEST(CPileDrivingStatsTest, AverageRange)
{
    CPileDrivingStats stats;
    PileDrivingBlowRecord r = makeRecord(5, 3.0f);
    r.csx = 10.0f;
    r.etr = 80.0f;
    r.time = 500;
    stats.Append(r);
    r = makeRecord(7, 3.5f);
    r.csx = 20.0f;
    r.etr = 100.0f;
    r.time = 700;
    stats.Append(r);

    PileDrivingBlowEntry group;
    group.embeddedLength = 2.75f;
    group.firstBlow = 4;
    group.hammerCount = 4; // blows 4..7; 4 and 6 invalid
    stats.AverageRange(group);
    EXPECT_EQ(group.average.blowNumber, 5);
    EXPECT_EQ(group.average.time, 500u);
    EXPECT_EQ(group.average.embeddedLength, 2.75f);
    EXPECT_EQ(group.average.csx, 15.0f);
    EXPECT_EQ(group.average.etr, 90.0f);

    PileDrivingBlowEntry empty;
    empty.embeddedLength = 1.5f;
    empty.firstBlow = 1;
    empty.hammerCount = 3;
    stats.AverageRange(empty);
    EXPECT_EQ(empty.average.blowNumber, -1);
    EXPECT_EQ(empty.average.embeddedLength, 1.5f);
    EXPECT_EQ(empty.average.csx, 0.0f);
    EXPECT_EQ(empty.average.etr, 0.0f);

    PileDrivingBlowEntry invalid = group; // first blow 0: the old average stays
    invalid.firstBlow = 0;
    stats.AverageRange(invalid);
    EXPECT_EQ(invalid.average.blowNumber, 5);

    // A count that reaches past the largest int neither wraps nor walks
    // every missing blow.
    PileDrivingBlowEntry huge = group;
    huge.firstBlow = 6;
    huge.hammerCount = INT32_MAX;
    stats.AverageRange(huge);
    EXPECT_EQ(huge.average.blowNumber, 7);
}

// The overall average counts valid groups with an average; its time is the
// mean of their times, the first counted (from the end) among them.
TEST(CPileDrivingStatsTest, AverageAll)
{
    const auto entry = [](int first, float length, float csx, std::uint32_t time) {
        PileDrivingBlowEntry e;
        e.firstBlow = first;
        e.hammerCount = 1;
        e.embeddedLength = length;
        e.average = makeRecord(first, length);
        e.average.csx = csx;
        e.average.time = time;
        return e;
    };
    PileDrivingBlowEntry invalid = entry(0, 99.0f, 99.0f, 1);
    PileDrivingBlowEntry noAverage = entry(9, 99.0f, 99.0f, 1);
    noAverage.average.blowNumber = -1;
    // Visited from the last entry: times 100, 160, 190.
    const std::vector<PileDrivingBlowEntry> entries = {entry(3, 3.0f, 30.0f, 190), invalid,
                                                       entry(2, 2.0f, 20.0f, 160), noAverage,
                                                       entry(1, 1.0f, 10.0f, 100)};
    const PileDrivingBlowRecord all = CPileDrivingStats::AverageAll(entries);
    EXPECT_EQ(all.time, 150u);
    EXPECT_EQ(all.blowNumber, 0);
    EXPECT_EQ(all.embeddedLength, 2.0f);
    EXPECT_EQ(all.csx, 20.0f);

    EXPECT_EQ(CPileDrivingStats::AverageAll({entry(4, 1.0f, 5.0f, 42)}).time, 42u);
    // Times far apart and falling from the first counted: still the mean.
    EXPECT_EQ(CPileDrivingStats::AverageAll({entry(1, 1.0f, 1.0f, 4000000000u), entry(2, 2.0f, 1.0f, 10u)}).time,
              2000000005u);
    EXPECT_EQ(CPileDrivingStats::AverageAll({}).blowNumber, -1);
    EXPECT_EQ(CPileDrivingStats::AverageAll({invalid, noAverage}).blowNumber, -1);
}

// A blow whose record states no hammer has no energy transfer ratio (not a
// number): a mean takes the ratios of the blows that have one, and is none
// where none has, never a 0 % or a NaN that spoils the others'.
TEST(CPileDrivingStatsTest, AverageTakesTheRatioOfTheBlowsThatHaveOne)
{
    const float none = std::numeric_limits<float>::quiet_NaN();
    CPileDrivingStats stats;
    const float ratios[] = {60.0f, none, 80.0f};
    for (int b = 1; b <= 3; ++b) {
        PileDrivingBlowRecord r = makeRecord(b, static_cast<float>(b));
        r.csx = 10.0f * static_cast<float>(b);
        r.etr = ratios[b - 1];
        stats.Append(r);
    }
    PileDrivingBlowEntry all3;
    all3.firstBlow = 1;
    all3.hammerCount = 3;
    stats.AverageRange(all3);
    EXPECT_FLOAT_EQ(all3.average.csx, 20.0f); // every blow counts for the rest
    EXPECT_FLOAT_EQ(all3.average.etr, 70.0f);

    PileDrivingBlowEntry second;
    second.firstBlow = 2;
    second.hammerCount = 1;
    stats.AverageRange(second);
    EXPECT_TRUE(std::isnan(second.average.etr));

    // Over the groups alike: the group without a ratio adds none.
    EXPECT_FLOAT_EQ(CPileDrivingStats::AverageAll({all3, second}).etr, 70.0f);
    EXPECT_TRUE(std::isnan(CPileDrivingStats::AverageAll({second}).etr));
}

// A mean that takes in a blow whose RMX is only the least (the record cut
// its scan short) is only a least too, and keeps the shortest span scanned;
// a mean of whole scans is none. The group and the overall average alike.
TEST(CPileDrivingStatsTest, AverageOverACutRmxScanIsTheLeast)
{
    const auto blow = [](int number, bool cut, float scannedMs) {
        PileDrivingBlowRecord r = makeRecord(number, 1.0f);
        r.rmx = 1000.0f + static_cast<float>(number);
        r.rmxAtLeast = cut;
        r.rmxScannedMs = cut ? scannedMs : 30.0f;
        r.rmxFullMs = 30.0f;
        return r;
    };
    struct Case {
        const char* name;
        std::vector<PileDrivingBlowRecord> blows;
        bool atLeast;
        float scannedMs;
    };
    const std::vector<Case> cases = {
        {"all whole", {blow(1, false, 0), blow(2, false, 0)}, false, 0.0f},
        {"last cut", {blow(1, false, 0), blow(2, false, 0), blow(3, true, 4.5f)}, true, 4.5f},
        {"first cut", {blow(1, true, 0.75f), blow(2, false, 0)}, true, 0.75f},
        {"two cut, the shorter kept", {blow(1, true, 2.0f), blow(2, true, 0.75f), blow(3, true, 1.5f)}, true, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPileDrivingStats stats;
        std::vector<PileDrivingBlowEntry> single;
        for (const PileDrivingBlowRecord& r : c.blows) {
            stats.Append(r);
            PileDrivingBlowEntry e;
            e.firstBlow = r.blowNumber;
            e.hammerCount = 1;
            e.average = r;
            single.push_back(e);
        }
        PileDrivingBlowEntry group;
        group.firstBlow = 1;
        group.hammerCount = static_cast<int>(c.blows.size());
        stats.AverageRange(group);
        for (const PileDrivingBlowRecord& average : {group.average, CPileDrivingStats::AverageAll(single)}) {
            EXPECT_EQ(average.rmxAtLeast, c.atLeast);
            if (c.atLeast) {
                EXPECT_EQ(average.rmxScannedMs, c.scannedMs);
                EXPECT_EQ(average.rmxFullMs, 30.0f);
            }
        }
    }
}

TEST(CPileDrivingStatsTest, SumHammerCountsBefore)
{
    std::vector<PileDrivingBlowEntry> entries(4);
    const int counts[] = {3, 5, 7, 11};
    const int firsts[] = {20, -1, 10, 1}; // the second is invalid
    for (std::size_t i = 0; i < 4; ++i) {
        entries[i].hammerCount = counts[i];
        entries[i].firstBlow = firsts[i];
    }
    const struct {
        int index;
        std::int64_t sum;
    } cases[] = {{0, 0}, {1, 3}, {2, 3}, {3, 10}, {4, 21}, {9, 21}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CPileDrivingStats::SumHammerCountsBefore(entries, c.index), c.sum) << c.index;

    entries[0].hammerCount = INT32_MAX;
    entries[2].hammerCount = INT32_MAX;
    EXPECT_EQ(CPileDrivingStats::SumHammerCountsBefore(entries, 3), 2 * std::int64_t{INT32_MAX});
}

// Deeper first puts invalid groups (and empty records) first, shallower
// first puts them last; lookups by blow number still work after a sort.
TEST(CPileDrivingStatsTest, SortGroupsAndRecords)
{
    const auto entry = [](int first, float length) {
        PileDrivingBlowEntry e;
        e.firstBlow = first;
        e.hammerCount = first < 1 ? 0 : 1;
        e.embeddedLength = length;
        return e;
    };
    const std::vector<PileDrivingBlowEntry> entries = {entry(1, 2.0f), entry(-1, 9.0f), entry(2, 3.0f),
                                                       entry(3, 1.0f)};
    const struct {
        int order;
        std::vector<int> firsts;
    } cases[] = {{CPileDrivingStats::kDeepestFirst, {-1, 2, 1, 3}},
                 {CPileDrivingStats::kShallowestFirst, {3, 1, 2, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        std::vector<PileDrivingBlowEntry> sorted = entries;
        CPileDrivingStats::SortEntries(sorted, c.order);
        std::vector<int> firsts;
        for (const PileDrivingBlowEntry& e : sorted)
            firsts.push_back(e.firstBlow);
        EXPECT_EQ(firsts, c.firsts);

        CPileDrivingStats stats;
        for (const PileDrivingBlowEntry& e : entries)
            stats.Append(makeRecord(e.firstBlow, e.embeddedLength));
        stats.SortRecords(c.order);
        std::vector<int> blows;
        for (const PileDrivingBlowRecord& r : stats.Records())
            blows.push_back(r.blowNumber);
        EXPECT_EQ(blows, c.firsts);
        ASSERT_NE(stats.FindRecord(2), nullptr);
        EXPECT_EQ(stats.FindRecord(2)->embeddedLength, 3.0f);
        EXPECT_EQ(stats.FindRecord(-1), nullptr);
        EXPECT_EQ(stats.FindRecord(4), nullptr);
    }
}

// The notes under a driving table say why ETR shows its dash and for which
// blows: one line a reason, naming its blows as runs, in either language;
// none where every blow has a ratio.
TEST(CPileDrivingStatsTest, NoEtrNotesNameTheirBlows)
{
    const float none = std::numeric_limits<float>::quiet_NaN();
    const auto row = [none](int blow, EtrNone why) {
        PileDrivingBlowRecord r = makeRecord(blow, static_cast<float>(blow));
        r.etr = why == EtrNone::Ratio ? 55.0f : none;
        r.etrNone = why;
        return r;
    };
    const std::vector<PileDrivingBlowRecord> rows = {
        row(1, EtrNone::NoHammer), row(2, EtrNone::NoHammer), row(3, EtrNone::NoHammer),
        row(4, EtrNone::Ratio),    row(7, EtrNone::BeyondHammer),
    };
    const std::vector<std::string> english = DrivingNoEtrNotes(rows, false);
    ASSERT_EQ(english.size(), 2u);
    EXPECT_EQ(english[0], "Blows 1\u20133: " + NoEtrNote(EtrNone::NoHammer, false));
    EXPECT_EQ(english[1], "Blow 7: " + NoEtrNote(EtrNone::BeyondHammer, false));
    const std::vector<std::string> chinese = DrivingNoEtrNotes(rows, true);
    ASSERT_EQ(chinese.size(), 2u);
    EXPECT_EQ(chinese[1], "第 7 锤：" + NoEtrNote(EtrNone::BeyondHammer, true));
    EXPECT_TRUE(DrivingNoEtrNotes({row(4, EtrNone::Ratio)}, false).empty());
}
