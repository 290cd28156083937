// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportFive.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

// The chart keeps everything between two row units under the content's top and six above its
// bottom, and the result list takes those last six. With r = 100 and content from 0 to 4000, the
// chart runs from 200 to 3400 and the list from 3400 to 4000.
ResultPageBands CReportFive::Bands(const LogicalRect& content, int dpiY, int uprightRowUnit)
{
    static_cast<void>(dpiY);
    const auto [L, T, R, B] = content;
    // The title and the result list take 8 units; four charts two by two
    // keep their curves in 8 more.
    ResultPageBands bands = ResultPageTitleBands(
        content, uprightRowUnit > 0 ? LandscapeRowUnit(uprightRowUnit, content, 16) : 0);
    // Arrangement 1 (two by two) is chosen only when a landscape row unit was given, and 0
    // otherwise.
    bands.chartArrangement = uprightRowUnit > 0 ? 1 : 0;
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
    // When BeginResultPage returns false the page ends here, before any band is laid out or drawn.
    if (!BeginResultPage(*this, *m_pOwner, subPage, rect, dc, content))
        return;
    const ResultPageBands bands = Bands(content, dc.LogPixelsY(), UprightRowUnit(dc, content));
    DrawResultPageTitle(dc, bands, QStringLiteral("新宋体"));
    DrawFourWaveformChart(dc, drawing, bands.chart, bands.chartArrangement);
    CReportBlockPainter painter(*m_pOwner, &dc);
    SetReportBlockFonts(painter, bands.rowUnit);
    painter.DrawResultList(bands.resultList, false);
}
