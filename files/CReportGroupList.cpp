// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportGroupList.h"

void CReportGroupList::AddItem(const CReportPileItem& item)
{
    // Only an item naming at least one file fills the default; later items leave it alone, though
    // every item is still grouped.
    if (m_DefaultItem.IsEmpty())
        m_DefaultItem = item;
    for (const std::unique_ptr<CReportGroup>& group : m_Groups) {
        if (group->IsGroupOf(item)) {
            group->AddItem(item);
            return;
        }
    }
    // Every item with an empty project name reaches here, since IsGroupOf refuses it, so each such
    // item gets a group of its own.
    auto group = std::make_unique<CReportGroup>(item.ProjectName);
    group->AddItem(item);
    m_Groups.push_back(std::move(group));
}

CReportGroup* CReportGroupList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_Groups[static_cast<std::size_t>(index)].get();
}

void CReportGroupList::Clear()
{
    m_Groups.clear();
    m_DefaultItem.Reset();
}
