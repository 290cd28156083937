// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportGroupList.h"

#include "ProgramUtils.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

// The fake clock returns this value, so a test sets it before an AddItem whose copied item should
// carry a known analysis time.
std::time_t s_now = 0;
std::time_t TestClock()
{
    return s_now;
}

// Only the names and paths are set, and the analysis path defaults to empty, so two items can be
// told apart by their original file alone.
CReportPileItem Item(const std::string& project, const std::string& pile, const std::string& original,
                     const std::string& analysis = {})
{
    CReportPileItem item;
    item.ProjectName = project;
    item.PileName = pile;
    item.OriginalFile = original;
    item.AnalysisFile = analysis;
    return item;
}

// Placeholder text stands in for a null group or item, so a wrong index fails as a readable
// mismatch rather than a null dereference.
std::string PileAt(const CReportGroupList& list, int group, int item)
{
    const CReportGroup* g = list.GetAt(group);
    if (g == nullptr)
        return "(no group)";
    const CReportPileItem* i = g->GetItem(item);
    return i == nullptr ? "(no item)" : i->PileName;
}

} // namespace

TEST(CReportGroupListTest, GroupsByProjectInFirstSeenOrder)
{
    CReportGroupList list;
    list.AddItem(Item("A", "a1", "/a1.cas"));
    list.AddItem(Item("B", "b1", "/b1.cas"));
    list.AddItem(Item("A", "a2", "/a2.cas"));
    list.AddItem(Item("a", "x1", "/x1.cas")); // letter case counts

    // Four items under the names "A", "B", "A" and "a" make three groups: the second "A" joins the
    // first group, while "a" starts its own.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(0)->GetProjectName(), "A");
    EXPECT_EQ(list.GetAt(0)->GetCount(), 2);
    EXPECT_EQ(PileAt(list, 0, 0), "a1");
    EXPECT_EQ(PileAt(list, 0, 1), "a2");
    EXPECT_EQ(list.GetAt(1)->GetProjectName(), "B");
    EXPECT_EQ(list.GetAt(1)->GetCount(), 1);
    EXPECT_EQ(list.GetAt(2)->GetProjectName(), "a");
    // Both ends are bounds-checked: -1 and an index equal to the count each give null, as does an
    // item index equal to the group's count.
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(0)->GetItem(2), nullptr);
}

TEST(CReportGroupListTest, SameFilesReplaceTheItemInPlace)
{
    // The previous clock is kept, and it is restored before any ASSERT can return, so a failure
    // here cannot leave the fake clock installed for later tests.
    const ClockFunction previous = SetClockFunction(&TestClock);
    s_now = 1700000000;
    CReportGroupList list;
    CReportPileItem first = Item("A", "old", "/p.VMD", "/p.cas");
    first.ProjectType = "Kept";
    list.AddItem(first);
    list.AddItem(Item("A", "other", "/q.VMD", "/q.cas"));
    s_now = 1700000100;
    // Both paths match the first item, so this one replaces it at position 0 rather than being
    // appended; the clock moved 100 seconds so the new stamp can be seen.
    list.AddItem(Item("A", "new", "/p.VMD", "/p.cas"));
    SetClockFunction(previous);

    ASSERT_EQ(list.GetCount(), 1);
    const CReportGroup& group = *list.GetAt(0);
    ASSERT_EQ(group.GetCount(), 2);
    EXPECT_EQ(group.GetItem(0)->PileName, "new");
    // An appended item is a copy, whose project type is the default.
    EXPECT_EQ(group.GetItem(0)->ProjectType, "声波");
    // The stamp is the clock at the replacement, 100 seconds after the first add, not the first
    // item's time.
    EXPECT_EQ(group.GetItem(0)->AnalysisTime, "2023-11-14 22:15:00");
    EXPECT_EQ(group.GetItem(1)->PileName, "other");
}

// Items without a project name never share a group, even for one file.
TEST(CReportGroupListTest, EmptyProjectNamesMakeGroupsOfOne)
{
    CReportGroupList list;
    list.AddItem(Item("", "p1", "/same.cas"));
    // Even with identical names and paths, an empty project name starts a new group each time.
    list.AddItem(Item("", "p1", "/same.cas"));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetCount(), 1);
    EXPECT_EQ(list.GetAt(1)->GetCount(), 1);
}

TEST(CReportGroupListTest, DefaultItemIsTheFirstThatNamesAFile)
{
    CReportGroupList list;
    // With neither path set the item counts as empty, so it is not taken as the default.
    list.AddItem(Item("A", "nameless", ""));
    EXPECT_TRUE(list.GetDefaultItem().IsEmpty());
    list.AddItem(Item("B", "b1", "/b1.cas"));
    list.AddItem(Item("A", "a1", "/a1.cas"));
    // The default is b1, the first item added that has a path, even though group "A" was created
    // first.
    EXPECT_EQ(list.GetDefaultItem().PileName, "b1");

    // Clear drops both the groups and the default item.
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.GetDefaultItem().IsEmpty());
    EXPECT_TRUE(list.GetDefaultItem().PileName.empty());

    // After a clear, an item joining no new group still becomes the default.
    list.AddItem(Item("A", "a2", "/a2.cas"));
    EXPECT_EQ(list.GetDefaultItem().PileName, "a2");
}
