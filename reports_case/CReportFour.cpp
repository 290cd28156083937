// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportFour.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

namespace {

constexpr std::size_t kOrigin = 8;
constexpr std::size_t kResultsInfo = 9;

// One row for the title and one for every entry; nothing for no entry.
int ListHeight(int entries, int rowUnit)
{
    return entries > 0 ? (entries + 1) * rowUnit : 0;
}

} // namespace

ReportFourContent ReportFourSubPage(const std::array<int, 10>& curveChecks, int subPage)
{
    switch (subPage) {
    case 0:
        return ReportFourContent::FourWaveform;
    case 1:
        if (curveChecks[kOrigin] != 0)
            return ReportFourContent::OriginCurves;
        return curveChecks[kResultsInfo] != 0 ? ReportFourContent::Summary : ReportFourContent::Nothing;
    case 2:
        return ReportFourContent::Summary;
    default:
        return ReportFourContent::Nothing;
    }
}

ReportFourBands MakeReportFourBands(const LogicalRect& content, bool twoHeaderRows, const BlockItemCounts& counts)
{
    const auto [L, T, R, B] = content;
    ReportFourBands bands;
    const int r = (B - T) / 40;
    const int c = (R - L) / 8;
    const int k = twoHeaderRows ? 2 : 1;
    const int x0 = static_cast<int>(R - 2.6 * c);
    bands.rowUnit = r;
    bands.title = {L, T, R, T + k * r};
    bands.chart = {L, T + k * r, static_cast<int>(L + 5.4 * c), B};
    int y = T + k * r;
    const auto stack = [&y, x0, R, r](int entries) {
        const LogicalRect list{x0, y, R, y + ListHeight(entries, r)};
        y = list.bottom;
        return list;
    };
    bands.result = stack(counts.result);
    bands.pile = stack(counts.pile);
    bands.project = stack(counts.project);
    bands.sensor = stack(counts.sensor);
    return bands;
}

void CReportFour::DrawPage(int subPage, QRect pageRect, DeviceContext* context)
{
    DeviceContext& dc = *context;
    const LogicalRect rect = ToLogicalRect(pageRect);
    const CaseReportDrawing drawing = ReportPageDrawing(*m_pOwner);
    const LogicalRect content = DrawFrame(rect, dc);
    WhiteOutBorder(dc, content);
    dc.SelectPen(ReportLinePen());
    const CCaseReportModel& model = *m_pOwner;
    const BlockItemCounts counts = CountBlockItems();
    const ReportFourBands bands = MakeReportFourBands(content, m_pOwner->m_bTwoHeaderRows, counts);
    CReportBlockPainter painter(*m_pOwner, &dc);
    SetReportBlockFonts(painter, bands.rowUnit);

    const ReportFourContent what = ReportFourSubPage(model.m_nCurveChecks, subPage);
    switch (what) {
    case ReportFourContent::FourWaveform:
        DrawFourWaveformChart(dc, drawing, bands.chart, 0);
        break;
    case ReportFourContent::OriginCurves:
        DrawOriginCurves(dc, drawing, bands.chart);
        break;
    case ReportFourContent::Summary:
        DrawResultSummary(dc, drawing, content);
        return;
    case ReportFourContent::Nothing:
        break;
    }

    DrawReportTitleLine(dc, bands.title, ReportBlockFont(bands.rowUnit, 700));
    painter.DrawPileBlock(bands.pile, counts.pile, false);
    painter.DrawResultBlock(bands.result, counts.result, false);
    painter.DrawProjectBlock(bands.project, counts.project, false);
    painter.DrawSensorBlock(bands.sensor, counts.sensor, false);
}
