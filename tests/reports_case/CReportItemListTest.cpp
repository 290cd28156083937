// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportItemList.h"

#include "ReportTestBlow.h"

#include <gtest/gtest.h>

namespace {

CReportItem ItemWithDate(const std::string& date, const std::string& time, bool withData)
{
    CReportItem item;
    item.m_strProject[7] = date;
    item.m_strProject[8] = time;
    if (withData) {
        CCaseCalc calc;
        const CBlowRecord record = MakeChannelRecord({true, true, false, false}, {true, true, false, false});
        EXPECT_TRUE(LoadTriangleBlow(calc, 980.0f, 0.0f, 0.0f));
        item.SetCopies(&calc, &record);
    }
    return item;
}

// A stray index must get an empty item, never another item's texts or a
// copy that a caller could draw from.
TEST(CReportItemListTest, OutOfRangeGivesTheEmptyItem)
{
    CReportItemList list;
    list.Add(ItemWithDate("2021-05-06", "10:11:12", true));
    for (const int index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        const CReportItem& item = list.GetAt(index);
        EXPECT_FALSE(item.HasData());
        EXPECT_EQ(item.GetCaseCalc(), nullptr);
        EXPECT_EQ(item.GetBlowRecord(), nullptr);
        EXPECT_EQ(item.m_strProject[7], "");
    }
    EXPECT_EQ(list.GetAt(0).m_strProject[7], "2021-05-06");
    EXPECT_TRUE(list.GetAt(0).HasData());
}

// Items hold private copies: a copy of an item must own new objects with
// the same values, so that drawing item 2 never reads item 1's blow and
// dropping one item cannot free what another draws from.
TEST(CReportItemListTest, CopiesAreDeepAndOwned)
{
    CReportItem original = ItemWithDate("2021-05-06", "10:11:12", true);
    const CReportItem copy(original);
    ASSERT_TRUE(copy.HasData());
    EXPECT_NE(copy.GetCaseCalc(), original.GetCaseCalc());
    EXPECT_NE(copy.GetBlowRecord(), original.GetBlowRecord());
    EXPECT_FLOAT_EQ(copy.GetCaseCalc()->CalcRSP(), original.GetCaseCalc()->CalcRSP());
    EXPECT_EQ(copy.GetBlowRecord()->GetCount(), 256);

    CReportItem assigned;
    assigned = copy;
    EXPECT_NE(assigned.GetCaseCalc(), copy.GetCaseCalc());
    const CReportItem& same = assigned;
    assigned = same; // self-assignment must keep the copies
    EXPECT_TRUE(assigned.HasData());

    original.Reset();
    EXPECT_FALSE(original.HasData());
    EXPECT_EQ(original.m_strProject[7], "");
    EXPECT_TRUE(copy.HasData());

    // An item with only one copy has no data, and its copy keeps the null.
    CReportItem half;
    CCaseCalc calc;
    half.SetCopies(&calc, nullptr);
    EXPECT_FALSE(half.HasData());
    EXPECT_EQ(CReportItem(half).GetBlowRecord(), nullptr);
}

// Growing, copying and clearing a list of several items: under the
// sanitizer build any copy freed twice, or never, fails this test.
TEST(CReportItemListTest, GrowingCopyingAndClearingFreesEveryCopyOnce)
{
    CReportItemList list;
    const CReportItem item = ItemWithDate("2021-05-06", "10:11:12", true);
    for (int i = 0; i < 9; ++i)
        list.Add(item);
    list.Add(ItemWithDate("2021-05-07", "", false));
    ASSERT_EQ(list.GetCount(), 10);
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(list.GetAt(i).GetCaseCalc(), item.GetCaseCalc());
    EXPECT_NE(list.GetAt(0).GetCaseCalc(), list.GetAt(1).GetCaseCalc());

    CReportItemList copy = list;
    EXPECT_NE(copy.GetAt(3).GetBlowRecord(), list.GetAt(3).GetBlowRecord());
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(copy.GetAt(3).HasData());

    // Assigning a list over another frees the items it held.
    CReportItemList assigned;
    assigned.Add(item);
    assigned = copy;
    EXPECT_EQ(assigned.GetCount(), 10);
    assigned = CReportItemList();
    EXPECT_EQ(assigned.GetCount(), 0);
}

TEST(CReportItemListTest, FirstDateOnlyLooksAtTheFirstItemWithData)
{
    CReportItemList list;
    EXPECT_FALSE(list.IsFirstDateOnly());
    list.Add(ItemWithDate("2021-05-06", "", false));
    EXPECT_FALSE(list.IsFirstDateOnly()) << "items without copies do not count";
    list.Add(ItemWithDate("2021-05-06 10:11:12", "", true));
    list.Add(ItemWithDate("2021-05-07", "", true));
    EXPECT_FALSE(list.IsFirstDateOnly());

    CReportItemList dateOnly;
    dateOnly.Add(ItemWithDate("2021-05-06", "10:11:12", true));
    EXPECT_TRUE(dateOnly.IsFirstDateOnly());
}

TEST(CReportItemListTest, AdjustDatesJoinsForOneAndCutsForTheOthers)
{
    struct Case {
        const char* name;
        int format;
        const char* date;
        const char* time;
        const char* expected;
    };
    const Case cases[] = {
        {"One joins date and time", 0, "2021-05-06", "10:11:12", "2021-05-06 10:11:12"},
        {"One keeps a date with a time", 0, "2021-05-06 09:00:00", "10:11:12", "2021-05-06 09:00:00"},
        {"Four cuts the time", 3, "2021-05-06 10:11:12", "", "2021-05-06"},
        {"Four cuts before the last blank", 3, "6 May 2021 10:11:12", "", "6 May 2021"},
        {"Four empties a colon without blank", 3, "10:11:12", "", ""},
        {"Four keeps a date only", 3, "2021-05-06", "10:11:12", "2021-05-06"},
        {"Two keeps a date only", 1, "2021-05-06", "10:11:12", "2021-05-06"},
        {"Two cuts the time an earlier One joined", 1, "2021-05-06 10:11:12", "10:11:12", "2021-05-06"},
        {"Five cuts it too", 4, "2021-05-06 10:11:12", "10:11:12", "2021-05-06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReportItemList list;
        list.Add(ItemWithDate(c.date, c.time, true));
        list.Add(ItemWithDate(c.date, c.time, false));
        list.AdjustDates(c.format);
        EXPECT_EQ(list.GetAt(0).m_strProject[7], c.expected);
        EXPECT_EQ(list.GetAt(1).m_strProject[7], c.date) << "an item without data is left";
    }

    // A second run of format One must not append the time again.
    CReportItemList list;
    list.Add(ItemWithDate("2021-05-06", "10:11:12", true));
    list.AdjustDates(0);
    list.AdjustDates(0);
    EXPECT_EQ(list.GetAt(0).m_strProject[7], "2021-05-06 10:11:12");
}

} // namespace
