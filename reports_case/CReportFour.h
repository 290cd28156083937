// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CaseReportLayouts.h"

// What a sub-page of format Four shows beside (or instead of) its lists.
enum class ReportFourContent { Nothing, FourWaveform, OriginCurves, Summary };
ReportFourContent ReportFourSubPage(const std::array<int, 10>& curveChecks, int subPage);

// Format Four's bands: the title line, the chart column on the left and the
// four lists stacked on the right, each one row for its title and one for
// every entry; a list of no entries takes no room.
struct ReportFourBands {
    int rowUnit = 0;
    LogicalRect title;
    LogicalRect chart;
    LogicalRect result;
    LogicalRect pile;
    LogicalRect project;
    LogicalRect sensor;
};
// Where a page puts its parts. On landscape paper (uprightRowUnit, see
// UprightRowUnit) the lists keep the portrait page's row unit; when they
// do not fit one under the other they stand in two columns beside the
// chart.
ReportFourBands MakeReportFourBands(const LogicalRect& content, bool twoHeaderRows, const BlockItemCounts& counts,
                                    int uprightRowUnit = 0);

// Format Four: "Case Result", the four-waveform chart in a column on the
// left and unruled information lists on the right; free item choice.
class CReportFour : public CReportBuilder {
public:
    explicit CReportFour(CCaseReportModel* owner) : CReportBuilder(owner, 3) {}
    void DrawPage(int subPage, QRect rect, DeviceContext* dc) override;
};
