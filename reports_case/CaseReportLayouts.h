// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CReportBuilder.h"
#include "CaseReportCharts.h"

#include <QString>

#include <memory>

class CReportBlockPainter;

// What the five page layouts share.

// The layout of the report format (0 to 4, One to Five); null for any other
// format. The report dialog's makeBuilder.
std::unique_ptr<CReportBuilder> MakeCaseReportBuilder(int format, CCaseReportModel& model);

// The parts of a fixed result page (formats Two, Three and Five); the parts
// a format has not stay empty.
struct ResultPageBands {
    int rowUnit = 0;
    LogicalRect title;
    LogicalRect capacity;
    LogicalRect chart;
    LogicalRect jcTable;
    LogicalRect infoGrid;
    LogicalRect resultList;
    // The line over the information grid; -1 for none.
    int ruleY = -1;
    // How the four-waveform chart stands: 1 two by two, 0 one column.
    int chartArrangement = 1;
    // The Jc table runs down the page, a row for each Jc, beside the chart.
    bool jcDown = false;
};

// The row unit of a page printed on landscape paper: the row unit a
// portrait page of the same paper and page setup has (a fortieth of its
// content's height), so that the landscape page's texts are as large as
// the portrait page's. 0 on portrait paper and off the printed page.
int UprightRowUnit(const DeviceContext& dc, const LogicalRect& content);
// The row unit a landscape layout works in: the upright one, made smaller
// only where the content is too low for leastRows of it.
int LandscapeRowUnit(int uprightRowUnit, const LogicalRect& content, int leastRows);

// The row unit and the title band every fixed result page starts from:
// a fortieth of the content's height, or rowUnit when it is given.
ResultPageBands ResultPageTitleBands(const LogicalRect& content, int rowUnit = 0);
// The information grid at the foot of the page and the line over it
// (formats Two and Three), for a device of dpiY dots per inch.
void PlaceInfoGrid(ResultPageBands& bands, const LogicalRect& content, int dpiY);
// The line over the information grid, across the content.
void DrawInfoGridRule(DeviceContext& dc, const LogicalRect& content, const ResultPageBands& bands);

// What the page's charts and tables are drawn from: the loaded item, or
// the open record the model points at while it holds none.
CaseReportDrawing ReportPageDrawing(const CCaseReportModel& model);
// A font of the block layouts: Arial, or the Chinese face.
LogicalFont ReportBlockFont(int height, int weight, const QString& chineseFace = QStringLiteral("新宋体"));
// The painter's title, item and header fonts for the row unit.
void SetReportBlockFonts(CReportBlockPainter& painter, int rowUnit);
// The "Case Result" line centred in the band.
void DrawReportTitleLine(DeviceContext& dc, const LogicalRect& band, const LogicalFont& font);
// The frame (without a border) of a fixed result page (formats Two, Three
// and Five); sub-page 1 is the summary and later ones stay empty. True,
// with the content rectangle, when the caller draws sub-page 0.
bool BeginResultPage(const CReportBuilder& builder, const CCaseReportModel& model, int subPage,
                     const LogicalRect& rect, DeviceContext& dc, LogicalRect& content);
// The "Case Result" title of a fixed result page in its band, a row unit
// high.
void DrawResultPageTitle(DeviceContext& dc, const ResultPageBands& bands, const QString& chineseTitleFace);
