// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportThree.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

ResultPageBands CReportThree::Bands(const LogicalRect& content, int dpiY, int uprightRowUnit)
{
    const auto [L, T, R, B] = content;
    if (uprightRowUnit > 0) {
        // The blocks take 10 units across; beside the chart the Jc table
        // needs 2 for its title and about one for each of its 12 rows.
        ResultPageBands bands = ResultPageTitleBands(content, LandscapeRowUnit(uprightRowUnit, content, 22));
        const int r = bands.rowUnit;
        const int s = r / 3;
        bands.capacity = {L, T + 2 * r, R, T + 7 * r};
        PlaceInfoGrid(bands, content, dpiY);
        const int top = T + 7 * r + s;
        const int bottom = bands.ruleY - s;
        // Room for the table's title, a row unit high and bold, and for
        // its widest value in each of four columns.
        const int tableLeft = R - 3 * (R - L) / 8;
        bands.jcTable = {tableLeft, top, R, bottom};
        bands.jcDown = true;
        bands.chart = {L, top, tableLeft - r, bottom};
        return bands;
    }
    ResultPageBands bands = ResultPageTitleBands(content);
    const int r = bands.rowUnit;
    const int s = r / 3;
    bands.chart = {L, T + 7 * r + s, R, T + 29 * r + s};
    const int c = bands.chart.bottom;
    bands.jcTable = {L, c + s, R, c + s + 6 * r};
    bands.capacity = {L, T + 2 * r, R, T + 7 * r};
    PlaceInfoGrid(bands, content, dpiY);
    return bands;
}

void CReportThree::DrawPage(int subPage, QRect pageRect, DeviceContext* context)
{
    DeviceContext& dc = *context;
    const LogicalRect rect = ToLogicalRect(pageRect);
    const CaseReportDrawing drawing = ReportPageDrawing(*m_pOwner);
    LogicalRect content;
    if (!BeginResultPage(*this, *m_pOwner, subPage, rect, dc, content))
        return;
    const ResultPageBands bands = Bands(content, dc.LogPixelsY(), UprightRowUnit(dc, content));
    DrawResultPageTitle(dc, bands, QStringLiteral("宋体"));
    DrawFourWaveformChart(dc, drawing, bands.chart, bands.chartArrangement);
    if (bands.jcDown)
        DrawJcTableDown(dc, drawing, bands.jcTable, bands.rowUnit);
    else
        DrawJcTable(dc, drawing, bands.jcTable);
    CReportBlockPainter painter(*m_pOwner, &dc);
    SetReportBlockFonts(painter, bands.rowUnit);
    DrawInfoGridRule(dc, content, bands);
    painter.DrawCaseCapacityLine(bands.capacity);
    painter.DrawInfoGrid(bands.infoGrid);
}
