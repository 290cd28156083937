// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportPages.h"

#include <algorithm>
#include <cstddef>

namespace {

// Indices into the curve checks: 0 to 7 are the result curves, so kResultCurves is a count while
// kOrigin, also 8, is an index.
constexpr std::size_t kResultCurves = 8;
constexpr std::size_t kOrigin = 8;
constexpr std::size_t kResultsInfo = 9;

bool Checked(std::span<const int> checks, std::size_t index)
{
    return index < checks.size() && checks[index] != 0;
}

} // namespace

int PagesPerItem(std::span<const int> curveChecks)
{
    // A shorter span is cut to its own size. Example: {0,1,0,0,0,0,0,0,1} gives 1 + 1 + 0 = 2
    // pages.
    const std::span<const int> curves = curveChecks.first(std::min(curveChecks.size(), kResultCurves));
    const bool anyCurve = std::any_of(curves.begin(), curves.end(), [](int state) { return state != 0; });
    return (anyCurve ? 1 : 0) + (Checked(curveChecks, kOrigin) ? 1 : 0) + (Checked(curveChecks, kResultsInfo) ? 1 : 0);
}

int CountReportPages(int pagesPerItem, int itemCount)
{
    if (pagesPerItem <= 0)
        return 0;
    // An empty list still counts one item's pages.
    return pagesPerItem * std::max(itemCount, 1);
}

ReportPagePlace PlaceOfPage(int page, int pagesPerItem)
{
    if (pagesPerItem <= 0 || page < 1)
        return {};
    // Example: two pages per item, page 5 gives item 2, sub-page 0.
    return {(page - 1) / pagesPerItem, (page - 1) % pagesPerItem};
}
