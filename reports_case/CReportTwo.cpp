// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportTwo.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

// The capacity block takes rows 2 to 7 of the row unit r, and the chart starts a third of r below
// it. On landscape the chart runs down to a third of r above the info grid's rule; otherwise it is
// a fixed 20 units tall. With r = 60: s = 20, the capacity block runs from T+120 to T+420, the
// chart top is T+440 and the portrait bottom is T+1640.
ResultPageBands CReportTwo::Bands(const LogicalRect& content, int dpiY, int uprightRowUnit)
{
    const auto [L, T, R, B] = content;
    // The blocks take 10 units; a chart lower than 8 would lose its curves.
    ResultPageBands bands = ResultPageTitleBands(
        content, uprightRowUnit > 0 ? LandscapeRowUnit(uprightRowUnit, content, 18) : 0);
    const int r = bands.rowUnit;
    const int s = r / 3;
    bands.capacity = {L, T + 2 * r, R, T + 7 * r};
    PlaceInfoGrid(bands, content, dpiY);
    bands.chart = {L, T + 7 * r + s, R, uprightRowUnit > 0 ? bands.ruleY - s : T + 27 * r + s};
    return bands;
}

void CReportTwo::DrawPage(int subPage, QRect pageRect, DeviceContext* context)
{
    DeviceContext& dc = *context;
    const LogicalRect rect = ToLogicalRect(pageRect);
    const CaseReportDrawing drawing = ReportPageDrawing(*m_pOwner);
    LogicalRect content;
    // Nothing is drawn when BeginResultPage declines the sub-page; content is read only after it
    // returns true.
    if (!BeginResultPage(*this, *m_pOwner, subPage, rect, dc, content))
        return;
    const ResultPageBands bands = Bands(content, dc.LogPixelsY(), UprightRowUnit(dc, content));
    DrawResultPageTitle(dc, bands, QStringLiteral("新宋体"));
    CReportBlockPainter painter(*m_pOwner, &dc);
    // The painter's fonts follow the page's row unit and must be set before it draws the capacity
    // line and the grid.
    SetReportBlockFonts(painter, bands.rowUnit);
    painter.DrawCaseCapacityLine(bands.capacity);
    DrawFourWaveformChart(dc, drawing, bands.chart, bands.chartArrangement);
    DrawInfoGridRule(dc, content, bands);
    painter.DrawInfoGrid(bands.infoGrid);
}
