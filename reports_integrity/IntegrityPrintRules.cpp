// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "IntegrityPrintRules.h"

#include "AppSettings.h"

#include <algorithm>

namespace {

using C = CIntergrityPrintContent;

// Checks the flags from first to last, both ends included, so the end iterator is last + 1; a
// group is a run of adjacent item indices.
bool AnyChecked(const std::array<int, C::kFlagCount>& flags, int first, int last)
{
    return std::any_of(flags.begin() + first, flags.begin() + last + 1, [](int flag) { return flag != 0; });
}

} // namespace

IntegrityItemStates IntegrityItemsEnabled(int format, bool dateChecked)
{
    IntegrityItemStates enabled;
    enabled.fill(true);
    // These items stay disabled in every format, whatever the date box says.
    for (const int fixed : {C::printProject, C::printTestUnit, C::printPileName, C::printLE, C::printDeltaT, C::printWC,
                            C::printBeta, C::printIntergrityLevel, C::printFZV, C::printPileHead, C::printPileBottom})
        enabled[static_cast<std::size_t>(fixed)] = false;
    const bool universal = format == 0;
    // Only format 0 enables the text items; format 1, or any other value, leaves them disabled.
    for (const int text : {C::printOperatcr, C::printReviewer, C::printTestDate, C::printAR, C::printDescription,
                           C::printDFN})
        enabled[static_cast<std::size_t>(text)] = universal;
    // The test time needs both the Universal format and a checked date.
    enabled[C::printTestTime] = universal && dateChecked;
    return enabled;
}

bool CurveItemsEmpty(const std::array<int, C::kFlagCount>& flags)
{
    // Either curve item being nonzero is enough to keep a curve printed.
    return flags[C::printFZV] == 0 && flags[C::printDW2UW] == 0;
}

int ShownReportStyle(int storedStyle, bool english)
{
    // Only stored style 1 under a Chinese interface stays 1; for example (1, english) gives 0, and
    // (2, not english) gives 0.
    if (storedStyle == 1 && !english)
        return 1;
    return 0;
}

EmptyItemGroup FindEmptyItemGroup(int format, const std::array<int, C::kFlagCount>& flags)
{
    // Groups are tried in the order Project, Pile, Result, and the first with nothing checked is
    // returned; format 1 skips the project range.
    if (format != 1 && !AnyChecked(flags, C::printProject, C::printTestTime))
        return EmptyItemGroup::Project;
    if (!AnyChecked(flags, C::printPileName, C::printWC))
        return EmptyItemGroup::Pile;
    if (!AnyChecked(flags, C::printBeta, C::printDFN))
        return EmptyItemGroup::Result;
    return EmptyItemGroup::None;
}

std::string EmptyItemQuestion(EmptyItemGroup group)
{
    const bool english = g_UiLanguage == 1;
    switch (group) {
    case EmptyItemGroup::Project:
        return english ? "No project information item is selected. Do you want to continue?"
                       : "您未勾选任何工程信息打印项，是否继续操作？";
    case EmptyItemGroup::Pile:
        return english ? "No pile information item is selected. Do you want to continue?"
                       : "您未勾选任何桩信息打印项，是否继续操作？";
    case EmptyItemGroup::Result:
        return english ? "No result parameter item is selected. Do you want to continue?"
                       : "您未勾选任何结果参数打印项，是否继续操作？";
    case EmptyItemGroup::None:
        break;
    }
    return {};
}

int PileOfPage(int page, int pageCount)
{
    // Integer division: page 5 with pageCount 2 gives pile 2; a pageCount of 0 gives pile 0
    // instead of dividing by zero.
    return pageCount == 0 ? 0 : page / pageCount;
}
