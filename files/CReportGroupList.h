// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CReportGroup.h"
#include "CReportPileItem.h"

#include <memory>
#include <vector>

// The piles of a batch report run grouped by project, groups in the order
// their first pile was added, and the default pile: the first item added
// since the list was made or cleared that names a file.
class CReportGroupList {
public:
    CReportGroupList() = default;
    // The groups are owned; GetAt's pointers stay valid until Clear.
    CReportGroupList(const CReportGroupList&) = delete;
    CReportGroupList& operator=(const CReportGroupList&) = delete;

    // Into the first group of the item's project (replacing an item with
    // the same files), else into a new group appended for it. The default
    // item, while empty, becomes a copy of the item.
    void AddItem(const CReportPileItem& item);
    // The number of groups.
    int GetCount() const { return static_cast<int>(m_Groups.size()); }
    // nullptr outside 0..GetCount()-1.
    CReportGroup* GetAt(int index) const;
    const CReportPileItem& GetDefaultItem() const { return m_DefaultItem; }
    // No groups, and the default item reset.
    void Clear();

private:
    std::vector<std::unique_ptr<CReportGroup>> m_Groups;
    CReportPileItem m_DefaultItem;
};
