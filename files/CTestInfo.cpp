// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTestInfo.h"

#include "DateText.h"
#include "ProgramUtils.h"
#include "ResultHeaderBlocks.h"

#include <array>
#include <ctime>

// Copies every field. Only when the copied test time is empty does the target take the local clock
// time instead; if that conversion or formatting fails, the time stays empty.
CTestInfo& CTestInfo::operator=(const CTestInfo& other)
{
    // Self-assignment returns before any copy, so an empty test time is not replaced by the clock
    // here.
    if (this == &other)
        return *this;
    m_strProjectName = other.m_strProjectName;
    m_strTestCompany = other.m_strTestCompany;
    m_strOperator = other.m_strOperator;
    m_strTestDate = other.m_strTestDate;
    m_strConstructionDate = other.m_strConstructionDate;
    m_nBlowCount = other.m_nBlowCount;
    m_strPileId = other.m_strPileId;
    m_strInstrumentModel = other.m_strInstrumentModel;
    m_strTestTime = other.m_strTestTime;
    if (m_strTestTime.empty()) {
        const std::time_t now = GetClockTime();
        std::tm local{};
        std::array<char, 16> text{};
        // The 16-byte buffer holds the eight characters of "%H:%M:%S" and the closing zero;
        // strftime returns 0 when nothing was written.
        if (localtime_r(&now, &local) != nullptr
            && std::strftime(text.data(), text.size(), "%H:%M:%S", &local) > 0)
            m_strTestTime = text.data();
    }
    return *this;
}

void CTestInfo::SetUndated()
{
    m_strTestDate.assign(1, ' ');
    m_strConstructionDate.assign(1, ' ');
    m_strTestTime = kNoTestTimeText;
}

bool CTestInfo::IsDated() const
{
    // The parsed day is thrown away; only whether ParseDateText succeeds on the stored text
    // counts.
    CalendarDate date;
    return ParseDateText(m_strTestDate, date);
}
