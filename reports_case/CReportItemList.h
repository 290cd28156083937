// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CReportItem.h"

#include <vector>

// The items of one CASE report, in the order they were made.
class CReportItemList {
public:
    // Appends a copy of the item (or the item itself, when moved in).
    void Add(const CReportItem& item);
    void Add(CReportItem&& item);
    // The item at index; for any index the list does not hold, an empty item
    // that is never filled. Read-only, so that a stray index cannot write
    // into the item every other stray index shares.
    const CReportItem& GetAt(int index) const;
    int GetCount() const;
    // Drops every item with its copies.
    void Clear();

    // The test date of the first item with data holds no time (no ':');
    // false when it does or when no item has data.
    bool IsFirstDateOnly() const;
    // The test date of the first item with data holds a time of its own,
    // not the test time an output in format One joined to it; true when no
    // item has data.
    bool FirstDateHoldsOwnTime() const;
    // Joins or cuts the test dates of the items with data for a report
    // format: format One (0) appends the test time to a date without one,
    // format Four (3) cuts a date with a time before its last blank; other
    // formats leave them.
    void AdjustDates(int format);

private:
    std::vector<CReportItem> m_Items;
};
