// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportFour.h"

#include "CCaseReportModel.h"
#include "CReportBlockPainter.h"
#include "CaseResultTables.h"

#include <algorithm>
#include <array>
#include <span>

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

namespace {

// The lists stacked from top in the column from x0 to x1, their heights in
// units of r. Many checked items would run the column past the content's
// bottom, into the footer: then every list shrinks alike until the column
// fits.
std::array<LogicalRect, 4> StackLists(std::span<const int> units, int x0, int x1, int top, int bottom, int r)
{
    long total = 0;
    for (const int u : units)
        total += u;
    const long room = std::max(bottom - top, 0);
    std::array<LogicalRect, 4> lists{};
    int y = top;
    long stacked = 0;
    for (std::size_t i = 0; i < units.size() && i < lists.size(); ++i) {
        stacked += units[i];
        const long scaled = total * r > room ? stacked * room / total : stacked * r;
        lists[i] = {x0, y, x1, top + static_cast<int>(scaled)};
        y = lists[i].bottom;
    }
    return lists;
}

} // namespace

ReportFourBands MakeReportFourBands(const LogicalRect& content, bool twoHeaderRows, const BlockItemCounts& counts,
                                    int uprightRowUnit)
{
    const auto [L, T, R, B] = content;
    ReportFourBands bands;
    const int r = uprightRowUnit > 0 ? LandscapeRowUnit(uprightRowUnit, content, 20) : (B - T) / 40;
    const int c = (R - L) / 8;
    const int k = twoHeaderRows ? 2 : 1;
    const int x0 = static_cast<int>(R - 2.6 * c);
    bands.rowUnit = r;
    bands.title = {L, T, R, T + k * r};
    bands.chart = {L, T + k * r, static_cast<int>(L + 5.4 * c), B};
    const std::array<int, 4> units = ListUnits(counts, k);
    // Over the lists the title's tall glyphs (a Chinese face's) need room
    // below its band.
    const int top = T + k * r + (uprightRowUnit > 0 ? r / 2 : 0);
    std::array<LogicalRect, 4> lists;
    const long total = static_cast<long>(units[0]) + units[1] + units[2] + units[3];
    if (uprightRowUnit > 0 && total * r > B - top) {
        // A landscape page is too low for the lists one under the other:
        // the results and the pile stand in one column, the project and the
        // sensors in a second beside it, each wider than the column of a
        // portrait page.
        const int x1 = R - 2 * c;
        const int xa = R - 4 * c;
        bands.chart.right = xa;
        const auto first = StackLists(std::span<const int>(units).first(2), xa, x1, top, B, r);
        const auto second = StackLists(std::span<const int>(units).last(2), x1, R, top, B, r);
        lists = {first[0], first[1], second[0], second[1]};
    } else {
        lists = StackLists(units, x0, R, top, B, r);
    }
    // Across landscape paper the page's middle lies over the chart's
    // legend: the title heads the lists.
    if (uprightRowUnit > 0)
        bands.title.left = lists[0].left;
    bands.result = lists[0];
    bands.pile = lists[1];
    bands.project = lists[2];
    bands.sensor = lists[3];
    return bands;
}

void CReportFour::DrawPage(int subPage, QRect pageRect, DeviceContext* context)
{
    DeviceContext& dc = *context;
    const LogicalRect rect = ToLogicalRect(pageRect);
    const CaseReportDrawing drawing = ReportPageDrawing(*m_pOwner);
    const CCaseReportModel& model = *m_pOwner;
    const ReportFourContent what = ReportFourSubPage(model.m_nCurveChecks, subPage);
    const LogicalRect content =
        DrawFrame(rect, dc,
                  what == ReportFourContent::Summary ? ReportShownValues(model, {ReportValuePart::Summary})
                                                     : FormatPageShownValues(model, m_nFormat),
                  false);
    dc.SelectPen(ReportLinePen());
    const BlockItemCounts counts = CountBlockItems();
    const ReportFourBands bands =
        MakeReportFourBands(content, m_pOwner->m_bTwoHeaderRows, counts, UprightRowUnit(dc, content));
    CReportBlockPainter painter(*m_pOwner, &dc);
    SetReportBlockFonts(painter, bands.rowUnit);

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
