// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportTwo.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

ResultPageBands CReportTwo::Bands(const LogicalRect& content, int dpiY)
{
    const auto [L, T, R, B] = content;
    ResultPageBands bands = ResultPageTitleBands(content);
    const int r = bands.rowUnit;
    const int s = r / 3;
    bands.capacity = {L, T + 2 * r, R, T + 7 * r};
    bands.chart = {L, T + 7 * r + s, R, T + 27 * r + s};
    PlaceInfoGrid(bands, content, dpiY);
    return bands;
}

void CReportTwo::DrawPage(int subPage, QRect pageRect, DeviceContext* context)
{
    DeviceContext& dc = *context;
    const LogicalRect rect = ToLogicalRect(pageRect);
    const CaseReportDrawing drawing = ReportPageDrawing(*m_pOwner);
    LogicalRect content;
    if (!BeginResultPage(*this, *m_pOwner, subPage, rect, dc, QStringLiteral("新宋体"), content))
        return;
    const ResultPageBands bands = Bands(content, dc.LogPixelsY());
    CReportBlockPainter painter(*m_pOwner, &dc);
    SetReportBlockFonts(painter, bands.rowUnit);
    painter.DrawCaseCapacityLine(bands.capacity);
    DrawFourWaveformChart(dc, drawing, bands.chart, 1);
    DrawInfoGridRule(dc, content, bands);
    painter.DrawInfoGrid(bands.infoGrid);
}
