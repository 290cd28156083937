// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportFour.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kOrigin = 8;
constexpr std::size_t kResultsInfo = 9;

// The lists' heights in row units, top to bottom: results, pile, project,
// sensors. The results end (results + 1) units below the content's top
// whatever the title's height; the pile and project lists take a unit for
// their title and one for every entry; the sensor list one for every entry.
// An empty list takes no room.
std::array<int, 4> ListUnits(const BlockItemCounts& counts, int titleUnits)
{
    const auto units = [](int entries, int extra) { return entries > 0 ? std::max(entries + extra, 0) : 0; };
    return {units(counts.result, 1 - titleUnits), units(counts.pile, 1), units(counts.project, 1),
            units(counts.sensor, 0)};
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
    // Many checked items would run the column past the content's bottom,
    // into the footer: then every list shrinks alike until the column fits.
    const std::array<int, 4> units = ListUnits(counts, k);
    const int top = T + k * r;
    const long total = static_cast<long>(units[0]) + units[1] + units[2] + units[3];
    const long room = std::max(B - top, 0);
    int y = top;
    long stacked = 0;
    const auto stack = [&](int listUnits) {
        stacked += listUnits;
        const long scaled = total * r > room ? stacked * room / total : stacked * r;
        const LogicalRect list{x0, y, R, top + static_cast<int>(scaled)};
        y = list.bottom;
        return list;
    };
    bands.result = stack(units[0]);
    bands.pile = stack(units[1]);
    bands.project = stack(units[2]);
    bands.sensor = stack(units[3]);
    return bands;
}

void CReportFour::DrawPage(int subPage, QRect pageRect, DeviceContext* context)
{
    DeviceContext& dc = *context;
    const LogicalRect rect = ToLogicalRect(pageRect);
    const CaseReportDrawing drawing = ReportPageDrawing(*m_pOwner);
    const LogicalRect content = DrawFrame(rect, dc, false);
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
