// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CaseReportCharts.h"
#include "CaseReportValues.h"
#include "DeviceContext.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

// The numeric results of a report item as printed tables: the result
// summary (on portrait paper a title column and three tables written
// sideways, so that they read when the page is turned a quarter turn
// clockwise; on landscape paper the same upright) and the table comparing
// the capacities for Jc = 0.0 to 1.0.

// Cell texts by grid row (from the top of the page) and column. Turned a
// quarter turn, the bottom grid row is the first column of the table read.
struct CaseSummaryTables {
    // Row 11 the captions, row 10 - i the capacities at Jc = i / 10: RSP,
    // RSP/A, RMX, RMX/A, RSU, RSU/A (the stress columns in MPa).
    std::array<std::array<std::string, 7>, 12> capacities;
    // RAU, RA2, RSW, RMN (force unit), CFB and SFT (kN) from row 5 down.
    std::array<std::array<std::string, 2>, 6> further;
    // VMX ... AMX from row 9 down: name, metric unit and value, imperial
    // unit and value.
    std::array<std::array<std::string, 5>, 10> maxima;
};
CaseSummaryTables MakeSummaryTables(const CaseReportDrawing& data);

// Row 0 "Case Jc" and the Jc values, rows 1 to 3 RSP, RMX and RSU in the
// force unit; the capacities the summary's first table shows.
using JcTableTexts = std::array<std::array<std::string, 12>, 4>;
JcTableTexts MakeJcTableTexts(const CaseReportDrawing& data);

// The summary title of the interface language (it ends with a blank).
std::string SummaryTitle();

// The summary on a page: sideways when rect is taller than wide, upright
// (the tables turned to read across the page) when it is wider.
void DrawResultSummary(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect);
// The summary as a metafile picture of rect's size at path (".emf" made its
// extension); everything stays inside the picture. False, nothing written,
// when the file cannot be made.
bool SaveResultSummaryEmf(const CaseReportDrawing& data, const std::string& path, const LogicalRect& rect);
// The three summary tables into the first three rectangles; fewer than
// three rectangles draw nothing.
void DrawResultTable(DeviceContext& dc, const CaseReportDrawing& data, const std::vector<LogicalRect>& rects);
// The Jc comparison table under its title, without grid lines.
void DrawJcTable(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect);
// The same table turned to run down the page, for a column beside a chart:
// its title two row units high, then a row for the captions and one for
// each Jc, a row unit each (less where the rectangle is lower). Its texts
// are as large as those of the table across a page of that row unit.
void DrawJcTableDown(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect, int rowUnit);

// The parts of the report's pages that show CASE values, and the values
// each shows for the loaded item, as drawn (marks included): the page's
// notes explain these and no other.
enum class ReportValuePart {
    ResultBlock,  // the ticked calculation results (formats One and Four)
    CapacityLine, // RSP, RMX and RSU on one line (formats Two and Three)
    JcTable,      // RSP, RMX and RSU at each Jc (format Three)
    ResultList,   // the fifteen results (format Five)
    Summary,      // the result summary page
};
std::vector<ShownCaseValue> ReportShownValues(const CCaseReportModel& model, std::initializer_list<ReportValuePart> parts);
// The parts the main page of a format (0 to 4) shows.
std::vector<ShownCaseValue> FormatPageShownValues(const CCaseReportModel& model, int format);
