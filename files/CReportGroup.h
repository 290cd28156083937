// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CReportPileItem.h"

#include <string>
#include <utility>
#include <vector>

// The piles of one project in a batch report list, in the order they were
// added; no two of them name the same original and analysis files.
class CReportGroup {
public:
    explicit CReportGroup(std::string projectName) : m_strProjectName(std::move(projectName)) {}

    // An item naming the same files as one already held replaces that one's
    // values in its place; any other is appended as a copy.
    void AddItem(const CReportPileItem& item);
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    // nullptr outside 0..GetCount()-1.
    const CReportPileItem* GetItem(int index) const;
    // The name is not empty and is the item's project name, compared
    // exactly.
    bool IsGroupOf(const CReportPileItem& item) const;
    const std::string& GetProjectName() const { return m_strProjectName; }
    // No name, no items.
    void Clear();

private:
    std::string m_strProjectName;
    std::vector<CReportPileItem> m_Items;
};
