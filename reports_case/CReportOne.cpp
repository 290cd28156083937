// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportOne.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

#include <algorithm>

namespace {

constexpr std::size_t kOrigin = 8;
constexpr std::size_t kResultsInfo = 9;

// Entries 0 to 7 are the result curves; Origin and Results Info, at 8 and 9, do not count.
bool AnyResultCurve(const std::array<int, 10>& checks)
{
    return std::any_of(checks.begin(), checks.begin() + 8, [](int c) { return c != 0; });
}

} // namespace

// Traced: with result curves, Origin and Results Info all checked, sub-page 0 gets the result
// curves, 1 gets Origin and 2 onwards the summary. With Origin and Results Info alone, 0 gets
// Origin and 1 the summary. With Results Info alone, 0 and 1 both get the summary.
ReportOneContent ReportOneSubPage(const std::array<int, 10>& curveChecks, int subPage)
{
    const bool curves = AnyResultCurve(curveChecks);
    const bool origin = curveChecks[kOrigin] != 0;
    const bool info = curveChecks[kResultsInfo] != 0;
    if (subPage <= 0) {
        if (curves)
            return ReportOneContent::ResultCurves;
        if (origin)
            return ReportOneContent::OriginCurves;
        return info ? ReportOneContent::Summary : ReportOneContent::Nothing;
    }
    if (subPage == 1) {
        // The Origin curves took sub-page 0 when no result curve did.
        const bool originOnFirst = !curves && origin;
        if (info && (originOnFirst || !origin))
            return ReportOneContent::Summary;
        return origin ? ReportOneContent::OriginCurves : ReportOneContent::Nothing;
    }
    return ReportOneContent::Summary;
}

ReportOneBands MakeReportOneBands(const LogicalRect& content, bool twoHeaderRows, const BlockItemCounts& counts,
                                  int uprightRowUnit)
{
    const auto [L, T, R, B] = content;
    ReportOneBands bands;
    const int k = twoHeaderRows ? 2 : 1;
    // Blocks side by side share one height, so each band needs the rows of its longer block.
    bands.projectSensorRows = std::max(counts.project, counts.sensor);
    bands.pileResultRows = std::max(counts.pile, counts.result);
    if (uprightRowUnit > 0) {
        // Beside the chart the blocks have the page's height: their rows
        // share it, and only a page too low for a row unit each makes the
        // row unit, and with it the texts, smaller.
        const int rows = bands.projectSensorRows + bands.pileResultRows + 2;
        const int r = LandscapeRowUnit(uprightRowUnit, content, k + rows);
        bands.rowUnit = r;
        const int top = T + k * r;
        const int xs = L + (R - L) / 2;
        const int xMid = xs + (R - xs) / 2;
        // The upper band gets its share of the rows: with top 100, B 2100 and 11 of 20 rows, y2 =
        // 100 + 2000 * 11 / 20 = 1200.
        const int y2 = top + (B - top) * (bands.projectSensorRows + 1) / rows;
        bands.header = {L, T, R, top};
        bands.project = {xs, top, xMid, y2};
        bands.sensor = {xMid, top, R, y2};
        bands.pile = {xs, y2, xMid, B};
        bands.result = {xMid, y2, R, B};
        bands.chart = {L, top, xs, B};
        return bands;
    }
    // Upright, the page has 40 row units. The blocks stack up from the content's bottom and the
    // chart gets what is left under the header. With B - T = 4000, r = 100, 8 pile/result rows and
    // 10 project/sensor rows, y2 = B - 900 and y1 = B - 2000.
    const int r = (B - T) / 40;
    bands.rowUnit = r;
    const int xMid = L + (R - L) / 2;
    const int y2 = B - (bands.pileResultRows + 1) * r;
    const int y1 = y2 - (bands.projectSensorRows + 1) * r;
    bands.header = {L, T, R, T + k * r};
    bands.pile = {L, y2, xMid, B};
    bands.result = {xMid, y2, R, B};
    bands.project = {L, y1, xMid, y2};
    bands.sensor = {xMid, y1, R, y2};
    bands.chart = {L, T + k * r, R, y1};
    return bands;
}

void CReportOne::DrawPage(int subPage, QRect pageRect, DeviceContext* context)
{
    DeviceContext& dc = *context;
    const LogicalRect rect = ToLogicalRect(pageRect);
    const CaseReportDrawing drawing = ReportPageDrawing(*m_pOwner);
    const CCaseReportModel& model = *m_pOwner;
    const ReportOneContent what = ReportOneSubPage(model.m_nCurveChecks, subPage);
    const LogicalRect content =
        DrawFrame(rect, dc,
                  what == ReportOneContent::Summary ? ReportShownValues(model, {ReportValuePart::Summary})
                                                    : FormatPageShownValues(model, m_nFormat));
    const ReportOneBands bands =
        MakeReportOneBands(content, m_pOwner->m_bTwoHeaderRows, CountBlockItems(), UprightRowUnit(dc, content));
    CReportBlockPainter painter(*m_pOwner, &dc);
    SetReportBlockFonts(painter, bands.rowUnit);

    switch (what) {
    case ReportOneContent::ResultCurves:
        DrawResultCurves(dc, drawing, bands.chart);
        break;
    case ReportOneContent::OriginCurves:
        DrawOriginCurves(dc, drawing, bands.chart);
        break;
    case ReportOneContent::Summary:
        DrawResultSummary(dc, drawing, content);
        break;
    case ReportOneContent::Nothing:
        break;
    }
    // A summary page fills the content itself, so no blocks and no border are drawn over it.
    if (what == ReportOneContent::Summary)
        return;

    painter.DrawHeaderBlock(bands.header);
    painter.DrawPileBlock(bands.pile, bands.pileResultRows, true);
    painter.DrawResultBlock(bands.result, bands.pileResultRows, true);
    painter.DrawProjectBlock(bands.project, bands.projectSensorRows, true);
    painter.DrawSensorBlock(bands.sensor, bands.projectSensorRows, true);
    // The border is drawn last, after the blocks, so it lies over their edges.
    DrawReportBorder(dc, content);
}
