// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportPages.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Curve checks: eight curves, Origin, Results Info.
using Checks = std::array<int, 10>;

TEST(CaseReportPagesTest, PagesPerItemAndPageCount)
{
    struct Case {
        const char* name;
        Checks checks;
        int items;
        int perItem;
        int pages;
    };
    const Case cases[] = {
        {"2 curves, Origin, Info, 3 items", {1, 1, 0, 0, 0, 0, 0, 0, 1, 1}, 3, 3, 9},
        {"4 curves make one page", {1, 1, 0, 0, 0, 1, 1, 0, 0, 0}, 2, 1, 2},
        {"Origin only", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 4, 1, 4},
        {"empty list prints one item's pages", {0, 0, 0, 0, 0, 0, 0, 1, 0, 1}, 0, 2, 2},
        {"nothing checked", {}, 3, 0, 0},
        {"nothing checked, empty list", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PagesPerItem(c.checks), c.perItem);
        EXPECT_EQ(CountReportPages(c.perItem, c.items), c.pages);
    }
    // A short array counts the missing boxes as unchecked.
    EXPECT_EQ(PagesPerItem(std::array<int, 9>{0, 0, 0, 0, 0, 0, 0, 0, 1}), 1);
}

TEST(CaseReportPagesTest, PageToItemAndSubPage)
{
    struct Case {
        int page, perItem, item, subPage;
    };
    const Case cases[] = {
        {1, 3, 0, 0}, {3, 3, 0, 2}, {4, 3, 1, 0}, {5, 3, 1, 1}, {9, 3, 2, 2},
        {7, 1, 6, 0},
        // No page per item: a page asked for anyway is the first item's.
        {1, 0, 0, 0}, {5, 0, 0, 0},
        // Not a page.
        {0, 3, 0, 0}, {-4, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " of " << c.perItem);
        const ReportPagePlace place = PlaceOfPage(c.page, c.perItem);
        EXPECT_EQ(place.item, c.item);
        EXPECT_EQ(place.subPage, c.subPage);
    }
}

} // namespace
