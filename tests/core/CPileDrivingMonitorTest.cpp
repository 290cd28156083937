// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileDrivingMonitor.h"

#include "DrivingLengths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr float kTol = 1e-4f;

float kN(float value)
{
    return value;
}

float tonnes(float value)
{
    return value / 9.8f;
}

// Blows 1..n (those not in `invalid`), each with RMX = 100 * blow kN and
// its own embedded length from `own` (the test length when none given).
std::vector<DrivingBlowValues> blows(int n, float testLength, const std::vector<float>& own = {},
                                     const std::vector<int>& invalid = {})
{
    std::vector<DrivingBlowValues> values;
    for (int b = 1; b <= n; ++b) {
        if (std::find(invalid.begin(), invalid.end(), b) != invalid.end())
            continue;
        DrivingBlowValues v;
        v.blow = b;
        v.testLength = testLength;
        v.embeddedLength = own.empty() ? testLength : own[static_cast<std::size_t>(b - 1)];
        v.rmx = 100.0f * static_cast<float>(b);
        v.csx = static_cast<float>(b);
        values.push_back(v);
    }
    return values;
}

struct Group {
    std::int32_t number;
    float length;
    std::int32_t count;
    std::int32_t first;
    bool operator==(const Group&) const = default;
};

std::vector<Group> groupsOf(const CPileDrivingMonitor& m)
{
    std::vector<Group> out;
    for (const PileDrivingBlowEntry& g : m.Groups())
        out.push_back({g.number, g.embeddedLength, g.hammerCount, g.firstBlow});
    return out;
}

// A monitor whose records were computed and whose groups were made from the
// side panel's values.
struct Monitor {
    CPileDrivingMonitor m;
    PileDrivingLengths lengths;

    Monitor(int n, float initial, float last, float increment, const std::vector<int>& invalid = {})
    {
        m.BuildBlowRecords(blows(n, 20.0f, {}, invalid), 20.0f, n, lengths, &kN);
        lengths = {false, initial, last, increment};
        m.RequestRebuild();
        rows = m.RebuildGroupTable(lengths);
    }
    bool rows = false;

    std::vector<Group> groups() const { return groupsOf(m); }
};

void expectGroups(const std::vector<Group>& actual, const std::vector<Group>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("group row " + std::to_string(i));
        EXPECT_EQ(actual[i].number, expected[i].number);
        EXPECT_NEAR(actual[i].length, expected[i].length, kTol);
        EXPECT_EQ(actual[i].count, expected[i].count);
        EXPECT_EQ(actual[i].first, expected[i].first);
    }
}

// The default groups: one step per increment from the initial length down,
// the deepest step on the last blow, the shallowest taking every blow
// before it; where the steps do not divide evenly the deepest is shortened
// to end at the last length (a saved record groups its blows by whole steps
// from the shallowest); no increment or no rise makes none. Groups are
// numbered from the shallowest.
TEST(CPileDrivingMonitorTest, DefaultGroupsFromTheSidePanelValues)
{
    struct Case {
        const char* name;
        int blows;
        float initial, last, increment;
        std::vector<Group> groups;
    };
    const Case cases[] = {
        {"5 blows 0 to 2 by 0.5: blow 1 driven from the initial length too", 5, 0.0f, 2.0f, 0.5f,
         {{4, 1.5f, 1, 5}, {3, 1.0f, 1, 4}, {2, 0.5f, 1, 3}, {1, 0.0f, 2, 1}}},
        {"0 to 1.2 by 0.5: the deepest step shortened", 10, 0.0f, 1.2f, 0.5f,
         {{3, 1.0f, 1, 10}, {2, 0.5f, 1, 9}, {1, 0.0f, 8, 1}}},
        {"more steps than blows", 3, 0.0f, 2.0f, 0.5f, {{3, 1.5f, 1, 3}, {2, 1.0f, 1, 2}, {1, 0.5f, 1, 1}}},
        {"increment 0", 5, 0.0f, 2.0f, 0.0f, {}},
        {"last below initial", 5, 2.0f, 1.0f, 0.5f, {}},
        {"a step far too small for the blows", 4, 0.0f, 1.0f, 1e-9f,
         {{4, 1.0f, 1, 4}, {3, 1.0f, 1, 3}, {2, 1.0f, 1, 2}, {1, 1.0f, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Monitor mon(c.blows, c.initial, c.last, c.increment);
        expectGroups(mon.groups(), c.groups);
        EXPECT_EQ(mon.rows, !c.groups.empty());
        EXPECT_EQ(mon.m.SelectedGroup(), c.groups.empty() ? -1 : 0);
    }
}

// Each default group spreads its length over its blows, and its average is
// theirs; these lengths were the engineer's choice, so they are the ones a
// saved record takes.
TEST(CPileDrivingMonitorTest, DefaultGroupsGiveTheirBlowsTheirLengths)
{
    Monitor mon(5, 0.0f, 2.0f, 0.5f);
    EXPECT_NEAR(mon.m.Records().FindRecord(5)->embeddedLength, 1.5f, kTol);
    EXPECT_NEAR(mon.m.Records().FindRecord(1)->embeddedLength, 0.0f, kTol);
    EXPECT_NEAR(mon.m.Records().FindRecord(2)->embeddedLength, 0.25f, kTol);
    EXPECT_FLOAT_EQ(mon.m.GetEntry(0).average.rmx, 500.0f);
    EXPECT_EQ(mon.m.GroupBlows(mon.m.GetEntry(3)).size(), 2u);
    EXPECT_EQ(mon.m.GetEntry(9).firstBlow, PileDrivingBlowRecord::kNoBlow);
    // Shallowest first in the charts' series.
    EXPECT_EQ(mon.m.GetQuantitySeries(CPileDrivingMonitor::kRmx), (std::vector<float>{150, 300, 400, 500}));
    EXPECT_EQ(mon.m.GetQuantitySeries(99), (std::vector<float>{0, 0, 0, 0}));
    const auto rows = mon.m.EmbeddedLengths();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].first, 2);
    EXPECT_NEAR(rows[1].second, 0.25f, kTol);
}

// Hammer counts: the edited group ends where the deeper one begins, every
// shallower group moves up behind it with its count and the shallowest
// takes the blows before them, from blow 1. A count is taken only where
// every group keeps a blow and every other group its count; one that would
// need more blows, or leave blows before the first group, changes nothing,
// each for its own reason.
TEST(CPileDrivingMonitorTest, HammerCountEdits)
{
    using Edit = CPileDrivingMonitor::HammerEdit;
    {
        SCOPED_TRACE("count 3 on the deepest of 10 blows");
        Monitor mon(10, 0.0f, 2.0f, 0.5f);
        ASSERT_EQ(mon.m.ApplyHammerCount(0, 3), Edit::Applied);
        expectGroups(mon.groups(), {{4, 1.5f, 3, 8}, {3, 1.0f, 1, 7}, {2, 0.5f, 1, 6}, {1, 0.0f, 5, 1}});
        const std::vector<PileDrivingBlowRecord> rows = mon.m.GroupBlows(mon.m.GetEntry(0));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows.front().blowNumber, 8);
        EXPECT_EQ(rows.back().blowNumber, 10);
        // Averages over blows 8..10; the lengths spread over the step.
        EXPECT_FLOAT_EQ(mon.m.GetEntry(0).average.rmx, 900.0f);
        EXPECT_NEAR(mon.m.Records().FindRecord(9)->embeddedLength, 1.5f + 0.5f / 3.0f, kTol);
        // Lowered again: the blows it gives up go to the shallower groups.
        ASSERT_EQ(mon.m.ApplyHammerCount(0, 1), Edit::Applied);
        expectGroups(mon.groups(), {{4, 1.5f, 1, 10}, {3, 1.0f, 1, 9}, {2, 0.5f, 1, 8}, {1, 0.0f, 7, 1}});
    }
    {
        // 10 blows in groups at 1.5, 1.0, 0.5 and 0 m: blows 10, 9, 8 and
        // 1-7. Each row takes at most the blows before the deeper group,
        // less the counts of the groups between it and the shallowest, less
        // one for the shallowest: 10 - 2 - 1, 9 - 1 - 1, 8 - 1, and the
        // shallowest exactly the 7 before blow 8.
        const struct {
            int row;
            std::int64_t count;
            Edit edit;
            std::vector<Group> groups; // after it; empty: as before
        } cases[] = {
            {0, 7, Edit::Applied, {{4, 1.5f, 7, 4}, {3, 1.0f, 1, 3}, {2, 0.5f, 1, 2}, {1, 0.0f, 1, 1}}},
            {0, 8, Edit::OutOfRange, {}},
            {1, 7, Edit::Applied, {{4, 1.5f, 1, 10}, {3, 1.0f, 7, 3}, {2, 0.5f, 1, 2}, {1, 0.0f, 1, 1}}},
            {1, 8, Edit::OutOfRange, {}},
            {2, 7, Edit::Applied, {{4, 1.5f, 1, 10}, {3, 1.0f, 1, 9}, {2, 0.5f, 7, 2}, {1, 0.0f, 1, 1}}},
            {2, 8, Edit::OutOfRange, {}},
            {3, 7, Edit::Applied, {}},
            {3, 8, Edit::OutOfRange, {}},
            {3, 6, Edit::LeavesBlowsOut, {}},
            {0, 11, Edit::OutOfRange, {}},
            {0, INT64_C(1) << 40, Edit::OutOfRange, {}},
            {0, 0, Edit::OutOfRange, {}},
            {4, 1, Edit::NoGroup, {}},
            {-1, 1, Edit::NoGroup, {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "row " << c.row << ", count " << c.count);
            Monitor mon(10, 0.0f, 2.0f, 0.5f);
            const auto before = mon.groups();
            EXPECT_EQ(mon.m.MostHammerCount(c.row), c.row >= 0 && c.row < 4 ? 7 : 0);
            EXPECT_EQ(mon.m.ApplyHammerCount(c.row, c.count), c.edit);
            expectGroups(mon.groups(), c.groups.empty() ? before : c.groups);
            for (const PileDrivingBlowEntry& g : mon.m.Groups())
                EXPECT_FALSE(mon.m.GroupBlows(g).empty()) << "group " << g.number << " holds no blow";
        }
    }
    {
        SCOPED_TRACE("room made by a deeper group");
        Monitor mon(10, 0.0f, 2.0f, 0.5f);
        ASSERT_EQ(mon.m.ApplyHammerCount(2, 7), Edit::Applied);
        // Group 2 holds blows 2-8: the deepest may now take one blow more
        // only by taking it from group 2, which keeps its count.
        EXPECT_EQ(mon.m.ApplyHammerCount(0, 2), Edit::OutOfRange);
        ASSERT_EQ(mon.m.ApplyHammerCount(2, 6), Edit::Applied);
        expectGroups(mon.groups(), {{4, 1.5f, 1, 10}, {3, 1.0f, 1, 9}, {2, 0.5f, 6, 3}, {1, 0.0f, 2, 1}});
        ASSERT_EQ(mon.m.ApplyHammerCount(0, 2), Edit::Applied);
        expectGroups(mon.groups(), {{4, 1.5f, 2, 9}, {3, 1.0f, 1, 8}, {2, 0.5f, 6, 2}, {1, 0.0f, 1, 1}});
    }
}

// A click outside the rows chooses nothing.
TEST(CPileDrivingMonitorTest, SelectingGroups)
{
    Monitor mon(5, 0.0f, 2.0f, 0.5f);
    mon.m.SelectGroup(2);
    EXPECT_EQ(mon.m.SelectedGroup(), 2);
    mon.m.SelectGroup(-1);
    EXPECT_EQ(mon.m.SelectedGroup(), -1);
    mon.m.SelectGroup(4);
    EXPECT_EQ(mon.m.SelectedGroup(), -1);
}

// A record's blows through the monitor's grouping: each blow stays at the
// length its record holds, belongs to exactly one group, and the groups'
// counts add up to the blows.
TEST(CPileDrivingMonitorTest, EveryBlowStaysAtItsRecordedLength)
{
    const auto rising = [](int n, float from, float step) {
        std::vector<float> own;
        for (int b = 0; b < n; ++b)
            own.push_back(from + step * static_cast<float>(b));
        return own;
    };
    const auto runs = [](const std::vector<int>& counts, float from, float step) {
        std::vector<float> own;
        for (std::size_t k = 0; k < counts.size(); ++k)
            own.insert(own.end(), static_cast<std::size_t>(counts[k]), from + step * static_cast<float>(k));
        return own;
    };
    // Lengths as InterpolateLength spreads groups of 3, 3 and 2 blows from
    // 1.0 m by 1.0 m over their blows.
    const std::vector<float> spread = {1.0f, 1.0f + 1.0f / 3, 1.0f + 2.0f / 3, 2.0f, 2.0f + 1.0f / 3,
                                       2.0f + 2.0f / 3, 3.0f, 3.5f};
    struct Case {
        const char* name;
        std::vector<float> own;
        float initial, last, increment;
        std::vector<Group> groups; // deepest first; empty: one group per blow
    };
    const std::vector<Case> cases = {
        {"20 blows rising 0.5 m", rising(20, 7.5f, 0.5f), 7.5f, 17.0f, 0.5f, {}},
        {"72 blows rising 0.05 m", rising(72, 7.5f, 0.05f), 7.5f, 7.5f + 71 * 0.05f, 0.05f, {}},
        {"3, 4, 5 and 6 blows a 0.5 m step", runs({3, 4, 5, 6}, 10.0f, 0.5f), 10.0f, 11.5f, 0.5f,
         {{4, 11.5f, 6, 13}, {3, 11.0f, 5, 8}, {2, 10.5f, 4, 4}, {1, 10.0f, 3, 1}}},
        {"spread over groups of 3, 3 and 2", spread, 1.0f, 3.5f, 1.0f,
         {{3, 3.0f, 2, 7}, {2, 2.0f, 3, 4}, {1, 1.0f, 3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.own.size());
        CPileDrivingMonitor m;
        PileDrivingLengths lengths;
        m.BuildBlowRecords(blows(n, 19.0f, c.own), 19.0f, n, lengths, &kN);
        EXPECT_TRUE(m.RebuildGroupTable(lengths));
        EXPECT_NEAR(lengths.initial, c.initial, kTol);
        EXPECT_NEAR(lengths.last, c.last, kTol);
        EXPECT_NEAR(lengths.increment, c.increment, kTol);
        if (c.groups.empty()) {
            ASSERT_EQ(m.Groups().size(), c.own.size());
            for (int b = 1; b <= n; ++b) {
                const PileDrivingBlowEntry g = m.GetEntry(n - b);
                EXPECT_EQ(g.firstBlow, b);
                EXPECT_EQ(g.hammerCount, 1);
                EXPECT_EQ(g.number, b);
                EXPECT_FLOAT_EQ(g.embeddedLength, c.own[static_cast<std::size_t>(b - 1)]);
            }
        } else {
            expectGroups(groupsOf(m), c.groups);
        }
        std::int64_t counted = 0;
        for (const PileDrivingBlowEntry& g : m.Groups())
            counted += g.hammerCount;
        EXPECT_EQ(counted, n);
        for (int b = 1; b <= n; ++b)
            EXPECT_FLOAT_EQ(m.Records().FindRecord(b)->embeddedLength, c.own[static_cast<std::size_t>(b - 1)]);
        EXPECT_TRUE(m.EmbeddedLengths().empty()) << "nothing to store that the engineer did not enter";
        EXPECT_TRUE(m.RebuildGroupTable({false, 0.0f, 0.0f, 0.0f})) << "no request: the groups stay";
    }
}

// The side panel on a record whose blows hold their lengths: the values the
// record gave make its groups again; another increment alone regroups the
// blows' own lengths; other lengths make the default groups, which move the
// blows and so are the lengths a saved record takes.
TEST(CPileDrivingMonitorTest, SidePanelOnRecordedLengths)
{
    std::vector<float> own;
    for (int b = 0; b < 20; ++b)
        own.push_back(7.5f + 0.5f * static_cast<float>(b));
    CPileDrivingMonitor m;
    PileDrivingLengths lengths;
    m.BuildBlowRecords(blows(20, 19.0f, own), 19.0f, 20, lengths, &kN);
    m.RebuildGroupTable(lengths);

    lengths.reset = false;
    lengths.increment = 1.0f;
    m.RequestRebuild();
    ASSERT_TRUE(m.RebuildGroupTable(lengths));
    ASSERT_EQ(m.Groups().size(), 10u);
    EXPECT_EQ(m.GetEntry(0).firstBlow, 19);
    EXPECT_EQ(m.GetEntry(0).hammerCount, 2);
    EXPECT_FLOAT_EQ(m.GetEntry(0).embeddedLength, 16.5f);
    EXPECT_FLOAT_EQ(m.Records().FindRecord(20)->embeddedLength, 17.0f);
    EXPECT_TRUE(m.EmbeddedLengths().empty());

    // A hammer count moves the blows of the groups it changes.
    ASSERT_EQ(m.ApplyHammerCount(0, 3), CPileDrivingMonitor::HammerEdit::Applied);
    const auto moved = m.EmbeddedLengths();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back().first, 20);
    EXPECT_NEAR(moved.back().second, 16.5f + 2.0f / 3.0f, kTol);

    lengths.initial = 0.0f;
    lengths.last = 2.0f;
    lengths.increment = 0.5f;
    m.RequestRebuild();
    ASSERT_TRUE(m.RebuildGroupTable(lengths));
    EXPECT_EQ(m.Groups().size(), 4u);
    EXPECT_EQ(m.Groups().back().firstBlow, 1);
    EXPECT_EQ(m.EmbeddedLengths().size(), 20u);

    // The record's own values again: every blow back at its own length.
    lengths = {false, 7.5f, 17.0f, 0.5f};
    m.RequestRebuild();
    ASSERT_TRUE(m.RebuildGroupTable(lengths));
    EXPECT_EQ(m.Groups().size(), 20u);
    EXPECT_FLOAT_EQ(m.Records().FindRecord(20)->embeddedLength, 17.0f);
    EXPECT_TRUE(m.EmbeddedLengths().empty());
}

// The step the engineer types groups the blows' own lengths and is the one
// a saved record keeps; a record saved with a step is grouped by it again,
// not by the step its lengths suggest, until another is typed. Each group's
// averages are those of its own blows (RMX 100 kN x blow number).
TEST(CPileDrivingMonitorTest, TheStepTheEngineerGaveWinsAndIsKept)
{
    std::vector<float> own;
    for (int b = 1; b <= 20; ++b)
        own.push_back(7.0f + 0.5f * static_cast<float>(b));
    own[19] = 17.2f; // the last blow went in 0.7 m
    const auto expectAverages = [](const CPileDrivingMonitor& m) {
        for (const PileDrivingBlowEntry& g : m.Groups()) {
            float sum = 0.0f;
            for (int b = g.firstBlow; b < g.firstBlow + g.hammerCount; ++b)
                sum += 100.0f * static_cast<float>(b);
            EXPECT_NEAR(g.average.rmx, sum / static_cast<float>(g.hammerCount), 1e-3f) << "group " << g.number;
        }
    };
    {
        SCOPED_TRACE("as recorded");
        CPileDrivingMonitor m;
        PileDrivingLengths lengths;
        m.BuildBlowRecords(blows(20, 19.0f, own), 19.0f, 20, lengths, &kN);
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        EXPECT_NEAR(lengths.increment, 0.5f, kTol);
        EXPECT_EQ(m.Groups().size(), 20u);
        expectGroups({groupsOf(m).front()}, {{20, 17.2f, 1, 20}});
        EXPECT_EQ(m.TypedIncrement(), 0.0f) << "no step typed";
        expectAverages(m);

        lengths.reset = false;
        lengths.increment = 1.0f;
        m.RequestRebuild();
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        EXPECT_EQ(m.Groups().size(), 10u);
        EXPECT_EQ(m.TypedIncrement(), 1.0f);
        expectAverages(m);
        lengths.increment = 0.5f;
        m.RequestRebuild();
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        EXPECT_EQ(m.Groups().size(), 20u);
        EXPECT_EQ(m.TypedIncrement(), 0.0f) << "the record's own step again";

    }
    {
        SCOPED_TRACE("a hammer count");
        // The first two blows in one step: the deepest group may take two.
        std::vector<float> paired = own;
        paired[1] = 7.75f;
        CPileDrivingMonitor m;
        PileDrivingLengths lengths;
        m.BuildBlowRecords(blows(20, 19.0f, paired), 19.0f, 20, lengths, &kN);
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        ASSERT_EQ(m.Groups().size(), 19u);
        EXPECT_EQ(m.TypedIncrement(), 0.0f) << "no step typed";
        // A hammer count spreads lengths by the step: the saved record
        // keeps it with them.
        ASSERT_EQ(m.ApplyHammerCount(0, 2), CPileDrivingMonitor::HammerEdit::Applied);
        EXPECT_NEAR(m.TypedIncrement(), 0.5f, kTol);
    }
    {
        SCOPED_TRACE("saved with a step of 1 m");
        CPileDrivingMonitor m;
        PileDrivingLengths lengths;
        m.BuildBlowRecords(blows(20, 19.0f, own), 19.0f, 20, lengths, &kN, 1.0f);
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        EXPECT_NEAR(lengths.increment, 1.0f, kTol);
        EXPECT_EQ(m.TypedIncrement(), 1.0f);
        expectGroups(groupsOf(m), {{10, 16.5f, 2, 19}, {9, 15.5f, 2, 17}, {8, 14.5f, 2, 15}, {7, 13.5f, 2, 13},
                                   {6, 12.5f, 2, 11}, {5, 11.5f, 2, 9}, {4, 10.5f, 2, 7}, {3, 9.5f, 2, 5},
                                   {2, 8.5f, 2, 3}, {1, 7.5f, 2, 1}});
        expectAverages(m);
        // The panel's values entered unchanged keep the saved step.
        lengths.reset = false;
        m.RequestRebuild();
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        EXPECT_EQ(m.Groups().size(), 10u);
        EXPECT_EQ(m.TypedIncrement(), 1.0f);
    }
}

// A step the engineer gives (typed, or kept in the record) is no estimate
// and groups the blows by whole steps of it from the initial length, a
// blow on a step's start opening that step, whether the lengths were
// measured blow by blow or spread by hammer counts. Typed 0.25 m over 38
// blows measured to the mm from 6.000 m, the groups stood at 6.00, 6.08,
// 6.34, 6.60 and 6.83 m with 2, 7, 9, 14 and 6 blows; a step typed finer
// than the counted one cut at 6.17, 6.33, 6.67 m.
TEST(CPileDrivingMonitorTest, AStepGivenGroupsByWholeStepsFromTheInitialLength)
{
    // 7, 8, 11 and 12 blows measured in the steps of 0.25 m from 6.000 m.
    const std::vector<float> measured = MeasuredLengths();
    // 3, 5 and 4 blows spread over steps of 0.5 m from 6.0 m.
    std::vector<float> counted;
    const int perHalf[] = {3, 5, 4};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < perHalf[k]; ++j)
            counted.push_back(6.0f + 0.5f * static_cast<float>(k) + 0.5f * static_cast<float>(j) / static_cast<float>(perHalf[k]));
    // 8, 10, 12, 12 and 16 blows over steps of 0.25 m from 6.0 m (their
    // lengths fit 0.125 m as well).
    const std::vector<float> shared = CountedLengths(6.0, 0.25, {8, 10, 12, 12, 16});
    struct Case {
        const char* name;
        std::vector<float> own;
        float typed;
        bool kept; // saved with the record, else typed in the panel
        std::vector<Group> groups;
    };
    const std::vector<Case> cases = {
        {"measured, typed", measured, 0.25f, false,
         {{4, 6.75f, 12, 27}, {3, 6.5f, 11, 16}, {2, 6.25f, 8, 8}, {1, 6.0f, 7, 1}}},
        {"measured, kept", measured, 0.25f, true,
         {{4, 6.75f, 12, 27}, {3, 6.5f, 11, 16}, {2, 6.25f, 8, 8}, {1, 6.0f, 7, 1}}},
        {"counted over 0.5 m, typed 0.25 m", counted, 0.25f, false,
         {{6, 7.25f, 2, 11}, {5, 7.0f, 2, 9}, {4, 6.75f, 2, 7}, {3, 6.5f, 3, 4}, {2, 6.25f, 1, 3}, {1, 6.0f, 2, 1}}},
        {"counted over 0.25 m, typed so", shared, 0.25f, false,
         {{5, 7.0f, 16, 43}, {4, 6.75f, 12, 31}, {3, 6.5f, 12, 19}, {2, 6.25f, 10, 9}, {1, 6.0f, 8, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.own.size());
        CPileDrivingMonitor m;
        PileDrivingLengths lengths;
        m.BuildBlowRecords(blows(n, 20.0f, c.own), 20.0f, n, lengths, &kN, c.kept ? c.typed : 0.0f);
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        if (!c.kept) {
            lengths.reset = false;
            lengths.increment = c.typed;
            m.RequestRebuild();
            ASSERT_TRUE(m.RebuildGroupTable(lengths));
        }
        EXPECT_FALSE(m.IncrementEstimated());
        EXPECT_EQ(m.EstimatedIncrement(), 0.0f);
        expectGroups(groupsOf(m), c.groups);
    }

    // The estimate entered as it stands is the engineer's step too.
    CPileDrivingMonitor m;
    PileDrivingLengths lengths;
    m.BuildBlowRecords(blows(58, 20.0f, shared), 20.0f, 58, lengths, &kN);
    ASSERT_TRUE(m.RebuildGroupTable(lengths));
    ASSERT_TRUE(m.IncrementEstimated());
    EXPECT_NEAR(m.EstimatedIncrement(), 0.125f, kTol);
    lengths.reset = false;
    m.RequestRebuild();
    ASSERT_TRUE(m.RebuildGroupTable(lengths));
    EXPECT_TRUE(m.IncrementEstimated()) << "only the initial length entered";
    lengths.incrementEntered = true;
    m.RequestRebuild();
    ASSERT_TRUE(m.RebuildGroupTable(lengths));
    EXPECT_FALSE(m.IncrementEstimated());
    EXPECT_EQ(m.Groups().size(), 10u);
}

// Blows without lengths of their own (all at one length, a pile at
// refusal): one group at their length, so that no table or chart shows a
// depth no blow has. The panel's ends are the blows' length (0 and the
// test length where that is the blows' length), its step a twentieth of
// the way down to the test length; entered with a last length, they spread
// the blows over them as the engineer's edit.
TEST(CPileDrivingMonitorTest, BlowsWithoutLengthsAreOneGroupAtTheirLength)
{
    CPileDrivingMonitor d;
    PileDrivingLengths dl;
    d.BuildBlowRecords(blows(8, 10.0f), 10.0f, 8, dl, &kN);
    EXPECT_FALSE(d.LengthsFromBlows());
    EXPECT_FLOAT_EQ(dl.initial, 0.0f);
    EXPECT_FLOAT_EQ(dl.last, 10.0f);
    EXPECT_FLOAT_EQ(dl.increment, 0.5f);
    ASSERT_TRUE(d.RebuildGroupTable(dl));
    expectGroups(groupsOf(d), {{1, 10.0f, 8, 1}});
    EXPECT_TRUE(d.EmbeddedLengths().empty()) << "nothing moved";

    // A pile at refusal: 60 blows at 15.00 m, 18.8 m below the gauges.
    CPileDrivingMonitor e;
    PileDrivingLengths el;
    e.BuildBlowRecords(blows(60, 18.8f, std::vector<float>(60, 15.0f)), 18.8f, 60, el, &kN);
    ASSERT_TRUE(e.RebuildGroupTable(el));
    expectGroups(groupsOf(e), {{1, 15.0f, 60, 1}});

    // The panel's last length is the blows' own, not the 18.8 m below the
    // gauges no blow reached. The engineer's steps entered: 20 steps from
    // 15.0 m down to the 18.8 m typed, the deepest on the last blow, and
    // the blows spread over them.
    EXPECT_FLOAT_EQ(el.last, 15.0f);
    el.reset = false;
    el.last = 18.8f;
    e.RequestRebuild();
    ASSERT_TRUE(e.RebuildGroupTable(el));
    ASSERT_EQ(e.Groups().size(), 20u);
    EXPECT_EQ(e.Groups().back().firstBlow, 1);
    EXPECT_EQ(e.Groups().back().hammerCount, 41);
    EXPECT_NEAR(e.Records().FindRecord(60)->embeddedLength, 18.8f - 0.19f, 1e-3f);
    // Every blow but the first moved, by the engineer: the shallowest step's
    // 41 blows spread over it too.
    EXPECT_EQ(e.EmbeddedLengths().size(), 59u);
}

// Blows whose lengths do not move, or creep by less than any unit a length
// is typed in (float noise of 1e-7 m a blow), tell no step: one group of
// every blow at the first blow's length, and the panel's step an estimate
// said so, never 0 nor a step given as known (20 blows at 5.00 m gave 0.7
// as known; 2,000 creeping blows 0, an estimate, and two groups). The
// report names no step of its charts: they show one group. The panel's
// last length is where the blows stand, not the 19 m below the gauges no
// blow reached. Lengths typed a unit deeper every few blows, evenly (1 cm
// every 5 blows, 1 mm every 3), went in at one rate: no step is known
// either: the step offered is the unit, and every group stands on one of
// its lines, opened by the first blow typed at it (they were grouped at
// 4.00 and 4.23 m by steps of 0.4 m, and at 4.00 and 4.02 m by steps of
// 0.025 m). So is a record so driven three times over, the pile pulled
// and driven anew (it was grouped by a round step of 0.5 m, twice the
// time the search takes).
TEST(CPileDrivingMonitorTest, LengthsThatDoNotMoveTellNoStep)
{
    struct Drive {
        const char* name;
        int n;
        float creep;    // m a blow
        double unit;    // typed to it (0: as the float holds it)
        int every = 1;  // a unit deeper every that many blows
        int passes = 1; // driven from 5.00 m that many times over
    };
    for (const Drive& drive : {Drive{"20 blows at 5.00 m", 20, 0.0f, 0.0},
                               Drive{"2,001 blows at 5.00 m", 2001, 0.0f, 0.0},
                               Drive{"2,000 blows creeping by 1e-7 m", 2000, 1e-7f, 0.0},
                               Drive{"300 blows creeping by 3e-6 m", 300, 3e-6f, 0.0},
                               Drive{"200 blows typed 1 cm deeper every 5 blows", 200, 0.0f, 0.01, 5},
                               Drive{"120 blows typed 1 mm deeper every 3 blows", 120, 0.0f, 0.001, 3},
                               Drive{"3 passes of 400 blows typed 1 cm deeper every 2 blows", 1200, 0.0f, 0.01, 2, 3}}) {
        SCOPED_TRACE(drive.name);
        std::vector<float> own;
        const int perPass = drive.n / drive.passes;
        for (int b = 0; b < drive.n; ++b) {
            own.push_back(drive.unit > 0.0
                              ? static_cast<float>(5.0 + drive.unit * static_cast<double>(b % perPass / drive.every))
                              : 5.0f + drive.creep * static_cast<float>(b));
        }
        CPileDrivingMonitor m;
        PileDrivingLengths lengths;
        m.BuildBlowRecords(blows(drive.n, 19.0f, own), 19.0f, drive.n, lengths, &kN);
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        EXPECT_TRUE(lengths.estimated);
        EXPECT_TRUE(m.IncrementEstimated());
        EXPECT_GT(lengths.increment, 0.0f);
        EXPECT_NEAR(lengths.initial, 5.0f, kTol);
        // The deepest blow's length; the one length of blows that creep by
        // less than a unit.
        EXPECT_NEAR(lengths.last, drive.unit > 0.0 ? own.back() : 5.0f, kTol);
        EXPECT_TRUE(m.EmbeddedLengths().empty()) << "nothing moved";
        if (drive.unit > 0.0) {
            EXPECT_NEAR(lengths.increment, drive.unit, kTol);
            // Driven over and over, a line's blows lie in every pass.
            if (drive.passes > 1)
                continue;
            // Each group at a line of the step from 5.00 m, opened by the
            // first blow typed at or past it.
            const std::vector<PileDrivingBlowEntry>& groups = m.Groups();
            ASSERT_GE(groups.size(), 2u);
            for (const PileDrivingBlowEntry& g : groups) {
                SCOPED_TRACE("group " + std::to_string(g.number));
                const double at = static_cast<double>(g.embeddedLength);
                const double k = std::round((at - 5.0) / static_cast<double>(lengths.increment));
                EXPECT_NEAR(at, 5.0 + k * static_cast<double>(lengths.increment), 1e-4) << "on a line";
                const auto opener = std::find_if(own.begin(), own.end(),
                                                 [&](float l) { return static_cast<double>(l) >= at - 1e-4; });
                EXPECT_EQ(g.firstBlow, opener - own.begin() + 1);
            }
            continue;
        }
        expectGroups(groupsOf(m), {{1, 5.0f, drive.n, 1}});
        EXPECT_EQ(m.EstimatedIncrement(), 0.0f) << "the report names no step";
        // Entered as they stand, the panel's ends span no step: the blows
        // stay one group at their length.
        lengths.reset = false;
        m.RequestRebuild();
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        expectGroups(groupsOf(m), {{1, 5.0f, drive.n, 1}});
        EXPECT_TRUE(m.IncrementEstimated());
    }
}

// A drive typed from its deepest blow (7.48 m down to 4.00 m, as the log
// is read bottom up): its lengths tell no step, so the step is an offer
// said to be an estimate, never 0 (which the panel and the tool refuse; it
// was given so), the ends are the blows' own, and every group stands where
// its first blow does (one group of every blow stood at 4.00 m, its first
// blow at 7.48 m). Half metres of 20 to 33 blows typed to the
// mm, to the cm and in whole inches.
TEST(CPileDrivingMonitorTest, LengthsTypedFromTheDeepestBlowTellNoStep)
{
    const std::vector<float> upward = CountedLengths(4.0, 0.5, {20, 27, 23, 31, 26, 33, 29});
    const struct {
        const char* name;
        double unit;
    } typings[] = {{"to the mm", 0.001}, {"to the cm", 0.01}, {"in whole inches", 0.0254}};
    for (const auto& typing : typings) {
        SCOPED_TRACE(typing.name);
        std::vector<float> own;
        for (auto l = upward.rbegin(); l != upward.rend(); ++l)
            own.push_back(static_cast<float>(std::round(static_cast<double>(*l) / typing.unit) * typing.unit));
        const int n = static_cast<int>(own.size());
        CPileDrivingMonitor m;
        PileDrivingLengths lengths;
        m.BuildBlowRecords(blows(n, 19.0f, own), 19.0f, n, lengths, &kN);
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        EXPECT_GE(lengths.increment, CPileDrivingStats::kShortestIncrement);
        EXPECT_TRUE(lengths.estimated);
        EXPECT_TRUE(m.IncrementEstimated());
        EXPECT_NEAR(lengths.initial, own.back(), kTol);
        EXPECT_NEAR(lengths.last, own.front(), kTol);
        const auto expectGroupsAtTheirFirstBlows = [&]() {
            std::int32_t blowsInGroups = 0;
            for (const PileDrivingBlowEntry& g : m.Groups()) {
                SCOPED_TRACE("group " + std::to_string(g.number));
                ASSERT_TRUE(g.IsValid());
                EXPECT_NEAR(g.embeddedLength, own[static_cast<std::size_t>(g.firstBlow - 1)], kTol)
                    << "where its first blow stands";
                blowsInGroups += g.hammerCount;
            }
            EXPECT_EQ(blowsInGroups, n);
        };
        expectGroupsAtTheirFirstBlows();
        EXPECT_TRUE(m.EmbeddedLengths().empty()) << "nothing moved";
        // Entered as they stand, the panel's values keep the blows where
        // they are, the step still an offer.
        lengths.reset = false;
        m.RequestRebuild();
        ASSERT_TRUE(m.RebuildGroupTable(lengths));
        EXPECT_TRUE(m.IncrementEstimated());
        expectGroupsAtTheirFirstBlows();
        EXPECT_TRUE(m.EmbeddedLengths().empty());
    }
}

// A change of force unit converts every record and every average; the
// current blow computed again changes its record but keeps its length.
TEST(CPileDrivingMonitorTest, UnitChangeAndRefreshOfOneBlow)
{
    Monitor mon(10, 0.0f, 2.0f, 0.5f, {3});
    EXPECT_EQ(mon.m.Records().FindRecord(3), nullptr);
    mon.m.ConvertForces(&tonnes);
    EXPECT_FLOAT_EQ(mon.m.Records().FindRecord(10)->rmx, 1000.0f / 9.8f);
    EXPECT_FLOAT_EQ(mon.m.GetEntry(0).average.rmx, 1000.0f / 9.8f);
    EXPECT_FLOAT_EQ(mon.m.Records().FindRecord(10)->csx, 10.0f);

    DrivingBlowValues again = mon.m.Values().back();
    again.rmx = 4900.0f;
    mon.m.RefreshBlow(again, &tonnes);
    EXPECT_FLOAT_EQ(mon.m.GetEntry(0).average.rmx, 500.0f);
    EXPECT_NEAR(mon.m.Records().FindRecord(10)->embeddedLength, 1.5f, kTol);
}

} // namespace
