// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportThree.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

ResultPageBands CReportThree::Bands(const LogicalRect& content, int dpiY)
{
    const auto [L, T, R, B] = content;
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
    if (!BeginResultPage(*this, *m_pOwner, subPage, rect, dc, QStringLiteral("宋体"), content))
        return;
    const ResultPageBands bands = Bands(content, dc.LogPixelsY());
    DrawFourWaveformChart(dc, drawing, bands.chart, 1);
    DrawJcTable(dc, drawing, bands.jcTable);
    CReportBlockPainter painter(*m_pOwner, &dc);
    SetReportBlockFonts(painter, bands.rowUnit);
    DrawInfoGridRule(dc, content, bands);
    painter.DrawCaseCapacityLine(bands.capacity);
    painter.DrawInfoGrid(bands.infoGrid);
}
