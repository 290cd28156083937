// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportItemList.h"

#include <utility>

namespace {

// Where the test date stands among the project values.
constexpr std::size_t kTestDate = 7;
constexpr std::size_t kTestTime = 8;

bool HoldsTime(const std::string& date)
{
    return date.find(':') != std::string::npos;
}

} // namespace

void CReportItemList::Add(const CReportItem& item)
{
    m_Items.push_back(item);
}

void CReportItemList::Add(CReportItem&& item)
{
    m_Items.push_back(std::move(item));
}

const CReportItem& CReportItemList::GetAt(int index) const
{
    // One empty item for every list: it is const and never filled, so
    // sharing it cannot carry texts from one list to another.
    static const CReportItem empty;
    if (index < 0 || index >= GetCount())
        return empty;
    return m_Items[static_cast<std::size_t>(index)];
}

int CReportItemList::GetCount() const
{
    return static_cast<int>(m_Items.size());
}

void CReportItemList::Clear()
{
    m_Items.clear();
}

bool CReportItemList::IsFirstDateOnly() const
{
    for (const CReportItem& item : m_Items) {
        if (item.HasData())
            return !HoldsTime(item.m_strProject[kTestDate]);
    }
    return false;
}

bool CReportItemList::FirstDateHoldsOwnTime() const
{
    for (const CReportItem& item : m_Items) {
        if (!item.HasData())
            continue;
        const std::string& date = item.m_strProject[kTestDate];
        if (!HoldsTime(date))
            return false;
        const std::string joined = " " + item.m_strProject[kTestTime];
        const bool endsWithTime = date.size() > joined.size()
                                  && date.compare(date.size() - joined.size(), joined.size(), joined) == 0;
        return !endsWithTime || HoldsTime(date.substr(0, date.size() - joined.size()));
    }
    return true;
}

void CReportItemList::AdjustDates(int format)
{
    for (CReportItem& item : m_Items) {
        if (!item.HasData())
            continue;
        // Format One prints the time inside the date; every other format
        // the date alone, whichever format ran before.
        std::string& date = item.m_strProject[kTestDate];
        if (format == 0) {
            if (!HoldsTime(date))
                date += " " + item.m_strProject[kTestTime];
        } else if (HoldsTime(date)) {
            const std::size_t blank = date.rfind(' ');
            date.erase(blank == std::string::npos ? 0 : blank);
        }
    }
}
