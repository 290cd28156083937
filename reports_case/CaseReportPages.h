// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <span>

// Page arithmetic of a printed CASE report. Every report item gets the same
// pages: one for the result curves when any of the eight is checked, one
// for the measured (Origin) curves, one for the result summary. Page p
// (from 1) is then sub-page (p - 1) mod n of item (p - 1) / n.

// Where a printed page belongs.
struct ReportPagePlace {
    int item = 0;
    int subPage = 0;
};

// The pages of one item for the ten curve checks (eight curves, Origin,
// Results Info); fewer entries count as unchecked.
int PagesPerItem(std::span<const int> curveChecks);
// The pages of a run: pagesPerItem per item, and one item's pages when the
// list is empty (the open record's own texts print then). 0 when nothing
// is checked.
int CountReportPages(int pagesPerItem, int itemCount);
// Item and sub-page of page (from 1). With no page per item, or a page
// before the first, item 0 sub-page 0: a page asked for anyway draws the
// first item.
ReportPagePlace PlaceOfPage(int page, int pagesPerItem);
