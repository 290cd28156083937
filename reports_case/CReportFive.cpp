// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportFive.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

ResultPageBands CReportFive::Bands(const LogicalRect& content, int dpiY)
{
    static_cast<void>(dpiY);
    const auto [L, T, R, B] = content;
    ResultPageBands bands = ResultPageTitleBands(content);
    const int r = bands.rowUnit;
    bands.chart = {L, T + 2 * r, R, B - 6 * r};
    bands.resultList = {L, B - 6 * r, R, B};
    return bands;
}

void CReportFive::DrawPage(int subPage, QRect pageRect, DeviceContext* context)
{
    DeviceContext& dc = *context;
    const LogicalRect rect = ToLogicalRect(pageRect);
    const CaseReportDrawing drawing = ReportPageDrawing(*m_pOwner);
    LogicalRect content;
    if (!BeginResultPage(*this, *m_pOwner, subPage, rect, dc, QStringLiteral("新宋体"), content))
        return;
    const ResultPageBands bands = Bands(content, dc.LogPixelsY());
    DrawFourWaveformChart(dc, drawing, bands.chart, 0);
    CReportBlockPainter painter(*m_pOwner, &dc);
    SetReportBlockFonts(painter, bands.rowUnit);
    painter.DrawResultList(bands.resultList, false);
}
