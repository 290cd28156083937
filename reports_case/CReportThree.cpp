// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportThree.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

ResultPageBands CReportThree::Bands(const LogicalRect& content, int dpiY)
{
    const auto [L, T, R, B] = content;
    ResultPageBands bands;
    const int r = (B - T) / 40;
    const int s = r / 3;
    bands.rowUnit = r;
    bands.title = {L, T, R, T + 2 * r - s};
    bands.chart = {L, T + 7 * r + s, R, T + 29 * r + s};
    const int c = bands.chart.bottom;
    bands.jcTable = {L, c + s, R, c + s + 6 * r};
    bands.ruleY = B - 3 * r;
    bands.capacity = {L, T + 2 * r, R, T + 7 * r};
    bands.infoGrid = {L, static_cast<int>(B - 3 * r + dpiY * 10 / 96.0), R, B};
    return bands;
}

void CReportThree::DrawPage(int subPage, QRect pageRect, DeviceContext* context)
{
    DeviceContext& dc = *context;
    const LogicalRect rect = ToLogicalRect(pageRect);
    const CaseReportDrawing drawing = ReportPageDrawing(*m_pOwner);
    LogicalRect content;
    if (!BeginResultPage(*this, *m_pOwner, subPage, rect, dc, QStringLiteral("宋体"), content))
        return;
    const ResultPageBands bands = Bands(content, dc.LogPixelsY());
    DrawFourWaveformChart(dc, drawing, bands.chart, 1);
    DrawJcTable(dc, drawing, bands.jcTable);
    CReportBlockPainter painter(*m_pOwner, &dc);
    SetReportBlockFonts(painter, bands.rowUnit);
    dc.SelectPen(ReportLinePen());
    dc.MoveTo(content.left, bands.ruleY);
    dc.LineTo(content.right, bands.ruleY);
    painter.DrawCaseCapacityLine(bands.capacity);
    painter.DrawInfoGrid(bands.infoGrid);
}
