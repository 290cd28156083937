// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileDrivingMonitor.h"

#include <gtest/gtest.h>

#include <algorithm>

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

    std::vector<Group> groups() const
    {
        std::vector<Group> out;
        for (const PileDrivingBlowEntry& g : m.Groups())
            out.push_back({g.number, g.embeddedLength, g.hammerCount, g.firstBlow});
        return out;
    }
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

// The default groups: one step per increment from the last length upwards,
// the deepest step on the last blow; steps that do not divide evenly end
// clamped at the initial length; no increment or no rise makes none.
TEST(CPileDrivingMonitorTest, DefaultGroupsFromTheSidePanelValues)
{
    struct Case {
        const char* name;
        int blows;
        float initial, last, increment;
        std::vector<Group> groups;
    };
    const Case cases[] = {
        {"5 blows 0 to 2 by 0.5", 5, 0.0f, 2.0f, 0.5f,
         {{4, 1.5f, 1, 5}, {3, 1.0f, 1, 4}, {2, 0.5f, 1, 3}, {1, 0.0f, 1, 2}}},
        {"0 to 1.2 by 0.5: the shallowest clamped", 10, 0.0f, 1.2f, 0.5f,
         {{3, 0.7f, 1, 10}, {2, 0.2f, 1, 9}, {1, 0.0f, 1, 8}}},
        {"more steps than blows", 3, 0.0f, 2.0f, 0.5f, {{4, 1.5f, 1, 3}, {3, 1.0f, 1, 2}, {2, 0.5f, 1, 1}}},
        {"increment 0", 5, 0.0f, 2.0f, 0.0f, {}},
        {"last below initial", 5, 2.0f, 1.0f, 0.5f, {}},
        {"a step far too small for the blows", 4, 0.0f, 1.0f, 1e-9f,
         {{1000000000, 1.0f, 1, 4}, {999999999, 1.0f, 1, 3}, {999999998, 1.0f, 1, 2}, {999999997, 1.0f, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Monitor mon(c.blows, c.initial, c.last, c.increment);
        expectGroups(mon.groups(), c.groups);
        EXPECT_EQ(mon.rows, !c.groups.empty());
        EXPECT_EQ(mon.m.SelectedGroup(), c.groups.empty() ? -1 : 0);
    }
}

// Each default group spreads its length over its blow, and its average is
// that blow's values; blow 1 of the 5-blow case belongs to no group.
TEST(CPileDrivingMonitorTest, DefaultGroupsGiveTheirBlowsTheirLengths)
{
    Monitor mon(5, 0.0f, 2.0f, 0.5f);
    EXPECT_NEAR(mon.m.Records().FindRecord(5)->embeddedLength, 1.5f, kTol);
    EXPECT_NEAR(mon.m.Records().FindRecord(2)->embeddedLength, 0.0f, kTol);
    EXPECT_FLOAT_EQ(mon.m.GetEntry(0).average.rmx, 500.0f);
    EXPECT_TRUE(mon.m.GroupBlows(mon.m.GetEntry(3)).size() == 1);
    EXPECT_EQ(mon.m.GetEntry(9).firstBlow, PileDrivingBlowRecord::kNoBlow);
    // Shallowest first in the charts' series.
    EXPECT_EQ(mon.m.GetQuantitySeries(CPileDrivingMonitor::kRmx), (std::vector<float>{200, 300, 400, 500}));
    EXPECT_TRUE(mon.m.GetQuantitySeries(99).size() == 4);
    EXPECT_EQ(mon.m.GetQuantitySeries(99)[0], 0.0f);
}

// Hammer counts: the edited group ends where the deeper one begins, every
// shallower group moves up behind it; an edit that would need more blows
// than the record has, up to the edited group or for a later one, changes
// nothing.
TEST(CPileDrivingMonitorTest, HammerCountEdits)
{
    using Edit = CPileDrivingMonitor::HammerEdit;
    {
        SCOPED_TRACE("count 3 on the deepest of 10 blows");
        Monitor mon(10, 0.0f, 2.0f, 0.5f);
        ASSERT_EQ(mon.m.ApplyHammerCount(0, 3), Edit::Applied);
        expectGroups(mon.groups(), {{4, 1.5f, 3, 8}, {3, 1.0f, 1, 7}, {2, 0.5f, 1, 6}, {1, 0.0f, 1, 5}});
        const std::vector<PileDrivingBlowRecord> rows = mon.m.GroupBlows(mon.m.GetEntry(0));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows.front().blowNumber, 8);
        EXPECT_EQ(rows.back().blowNumber, 10);
        // Averages over blows 8..10; the lengths spread over the step.
        EXPECT_FLOAT_EQ(mon.m.GetEntry(0).average.rmx, 900.0f);
        EXPECT_NEAR(mon.m.Records().FindRecord(9)->embeddedLength, 1.5f + 0.5f / 3.0f, kTol);
    }
    {
        SCOPED_TRACE("refusals");
        Monitor mon(10, 0.0f, 2.0f, 0.5f);
        const auto before = mon.groups();
        EXPECT_EQ(mon.m.ApplyHammerCount(0, 11), Edit::OutOfRange);
        EXPECT_EQ(mon.m.ApplyHammerCount(0, INT64_C(1) << 40), Edit::OutOfRange);
        EXPECT_EQ(mon.m.ApplyHammerCount(0, 0), Edit::OutOfRange);
        // Group 2 after 1 + 1 blows: 8 more fit up to it, but group 3 would
        // then start at blow 0.
        EXPECT_EQ(mon.m.ApplyHammerCount(2, 8), Edit::OutOfRange);
        EXPECT_EQ(mon.m.ApplyHammerCount(4, 1), Edit::NoGroup);
        EXPECT_EQ(mon.m.ApplyHammerCount(-1, 1), Edit::NoGroup);
        EXPECT_EQ(mon.groups(), before);
        EXPECT_EQ(mon.m.ApplyHammerCount(2, 7), Edit::Applied);
        EXPECT_EQ(mon.m.GetEntry(3).firstBlow, 1);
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

// Blows whose own embedded lengths lie above the test length give the
// records those lengths and the groups from them; the initial length is the
// shallowest, the last the test length, the increment the estimate.
TEST(CPileDrivingMonitorTest, LengthsFromTheBlows)
{
    CPileDrivingMonitor m;
    PileDrivingLengths lengths;
    // Two runs: 0.25 m per blow over blows 1-4, 0.5 m per blow after.
    const std::vector<float> own = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f, 3.5f};
    m.BuildBlowRecords(blows(8, 10.0f, own), 10.0f, 8, lengths, &kN);
    ASSERT_TRUE(m.LengthsFromBlows());
    EXPECT_FLOAT_EQ(lengths.initial, 1.0f);
    EXPECT_FLOAT_EQ(lengths.last, 10.0f);
    EXPECT_NEAR(lengths.increment, 1.0f, kTol);
    lengths.reset = true;
    EXPECT_TRUE(m.RebuildGroupTable(lengths));
    ASSERT_FALSE(m.Groups().empty());
    EXPECT_NEAR(m.Records().FindRecord(6)->embeddedLength, 2.5f, kTol);
    // The shallowest group starts at blow 1 at 1.0 m.
    EXPECT_EQ(m.Groups().back().firstBlow, 1);
    EXPECT_NEAR(m.Groups().back().embeddedLength, 1.0f, kTol);

    // Blows all at the test length: default lengths, a twentieth apart.
    CPileDrivingMonitor d;
    PileDrivingLengths dl;
    d.BuildBlowRecords(blows(8, 10.0f), 10.0f, 8, dl, &kN);
    EXPECT_FALSE(d.LengthsFromBlows());
    EXPECT_FLOAT_EQ(dl.initial, 0.0f);
    EXPECT_FLOAT_EQ(dl.last, 10.0f);
    EXPECT_FLOAT_EQ(dl.increment, 0.5f);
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
