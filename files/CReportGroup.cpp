// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportGroup.h"

void CReportGroup::AddItem(const CReportPileItem& item)
{
    // Held items are searched in order by their pair of files; assignment keeps the held item's
    // place and project type and restamps its analysis time.
    for (CReportPileItem& held : m_Items) {
        if (held.IsSameFiles(item)) {
            held = item;
            return;
        }
    }
    m_Items.push_back(item);
}

const CReportPileItem* CReportGroup::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_Items[static_cast<std::size_t>(index)];
}

bool CReportGroup::IsGroupOf(const CReportPileItem& item) const
{
    // An empty group name matches no item, even one whose project name is also empty.
    return !m_strProjectName.empty() && m_strProjectName == item.ProjectName;
}

void CReportGroup::Clear()
{
    m_strProjectName.clear();
    m_Items.clear();
}
