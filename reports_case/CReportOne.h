// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CaseReportLayouts.h"

#include <array>

// What a sub-page of format One shows above its blocks.
enum class ReportOneContent { Nothing, ResultCurves, OriginCurves, Summary };

// Format One's choice for the sub-page from the curve checks (the eight
// result curves, Origin, Results Info): the result curves, the Origin
// curves and the summary follow each other as they are checked; the
// summary fills every sub-page after the second. Worked out from the checks
// alone, so any page can be printed on its own.
ReportOneContent ReportOneSubPage(const std::array<int, 10>& curveChecks, int subPage);

// Format One's bands: the report header over the whole width, the chart
// area, then project and sensor side by side and pile and result side by
// side, the blocks of a band equally tall.
struct ReportOneBands {
    int rowUnit = 0;
    int projectSensorRows = 0;
    int pileResultRows = 0;
    LogicalRect header;
    LogicalRect chart;
    LogicalRect project;
    LogicalRect sensor;
    LogicalRect pile;
    LogicalRect result;
};
// Where a page puts its parts. On landscape paper (uprightRowUnit, see
// UprightRowUnit) the texts keep the portrait page's row unit, the chart
// takes the left half of the page under the header and the four blocks
// stand in the right half, two by two as across a portrait page.
ReportOneBands MakeReportOneBands(const LogicalRect& content, bool twoHeaderRows, const BlockItemCounts& counts,
                                  int uprightRowUnit = 0);

// Format One: information blocks under the result or Origin curves; the
// engineer chooses the items.
class CReportOne : public CReportBuilder {
public:
    explicit CReportOne(CCaseReportModel* owner) : CReportBuilder(owner, 0) {}
    void DrawPage(int subPage, QRect rect, DeviceContext* dc) override;
};
