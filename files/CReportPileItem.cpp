// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportPileItem.h"

#include "ProgramUtils.h"

#include <array>
#include <ctime>

namespace {

std::string LocalTimeText(std::time_t t)
{
    std::tm tm{};
    // When the seconds do not break down the stamp is empty.
    if (localtime_r(&t, &tm) == nullptr)
        return {};
    std::array<char, 64> text{};
    // n is 0 when the text does not fit, giving an empty stamp; the 19 characters of a four-digit
    // year fit well within 64.
    const std::size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &tm);
    return std::string(text.data(), n);
}

} // namespace

CReportPileItem::CReportPileItem()
{
    StampAnalysisTime();
}

CReportPileItem::CReportPileItem(const CReportPileItem& other)
{
    // ProjectType keeps its default initializer, since CopyFields never touches it; the time is
    // then stamped now.
    CopyFields(other);
    StampAnalysisTime();
}

CReportPileItem& CReportPileItem::operator=(const CReportPileItem& other)
{
    // Self-assignment copies nothing but still restamps the time.
    if (this != &other)
        CopyFields(other);
    StampAnalysisTime();
    return *this;
}

// Six fields; ProjectType and AnalysisTime are not among them.
void CReportPileItem::CopyFields(const CReportPileItem& other)
{
    InstrumentNo = other.InstrumentNo;
    ProjectName = other.ProjectName;
    PileName = other.PileName;
    OriginalFile = other.OriginalFile;
    AnalysisFile = other.AnalysisFile;
    FileType = other.FileType;
}

void CReportPileItem::Reset()
{
    ProjectType = kDefaultProjectType;
    InstrumentNo.clear();
    ProjectName.clear();
    PileName.clear();
    OriginalFile.clear();
    AnalysisFile.clear();
    FileType = 1;
    StampAnalysisTime();
}

void CReportPileItem::StampAnalysisTime()
{
    AnalysisTime = LocalTimeText(GetClockTime());
}

bool CReportPileItem::IsEmpty() const
{
    // The group list uses this to decide whether its default item is still unset.
    return OriginalFile.empty() && AnalysisFile.empty();
}

bool CReportPileItem::IsSameFiles(const CReportPileItem& other) const
{
    // Paths are compared as texts, so one file named by two different path texts counts as two.
    return OriginalFile == other.OriginalFile && AnalysisFile == other.AnalysisFile;
}
