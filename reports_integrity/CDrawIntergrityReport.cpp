// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDrawIntergrityReport.h"

#include "AppSettings.h"
#include "CReportDictionary.h"
#include "CBmpWriter.h"
#include "CCaseCalc.h"
#include "DriftNotice.h"
#include "PageNotice.h"
#include "CPrintWaveChart.h"
#include "CurvePen.h"
#include "DateText.h"
#include "DrawTextInBox.h"
#include "EmfPaintDevice.h"
#include "FileErrorMessage.h"
#include "GlobalTables.h"
#include "MathOperation.h"
#include "NumericGuards.h"
#include "ProgramUtils.h"
#include "MessageSink.h"

#include <QBrush>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>

namespace {

using Flag = CIntergrityPrintContent::Flag;

// The project and pile tables are split into six equal column units; a cell's span counts these
// units, so a caption (one unit) plus a value of span 5 fills a row.
constexpr int kColumns = 6;

// Reads one option of the flags array by its enum index; any nonzero entry counts as on.
bool On(const IntergrityFlags& flags, Flag flag)
{
    return flags[static_cast<std::size_t>(flag)] != 0;
}

// Both arguments are string literals at every call here, so the returned pointer stays valid for
// the whole program.
const char* Pick(bool english, const char* en, const char* zh)
{
    return english ? en : zh;
}

// Appends a caption and its value cell; the value spans span columns.
void AddPair(std::vector<ReportTableCell>& row, int& column, const std::string& caption, int span)
{
    // The caption cell prints the caption itself; the value cell carries the same caption as its
    // key, which DrawTable looks up in the dictionary to print the value. Example: column 0, span
    // 3 puts the caption at 0 and the value over 1 to 3, and column becomes 4.
    row.push_back({false, caption, column, 1});
    row.push_back({true, caption, column + 1, span});
    column += 1 + span;
}

} // namespace

// Cuts the area into bands measured from its top: title, project table (style 0 only), pile table,
// curves and a footer line at the bottom. The curves take whatever lies between the pile table and
// the footer. down is the sign of a step down the page, so the same tenths work with y running
// either way.
IntergrityPageLayout LayOutIntergrityPage(const LogicalRect& area, int style, bool description, int down)
{
    // Tenths of a millimetre on every context: the page is laid out for
    // paper.
    const auto at = [&](int y, int tenths) { return y + down * tenths; };
    IntergrityPageLayout layout;
    const int L = area.left;
    const int R = area.right;
    const int T = area.top;
    // The description flag adds the fourth pile row, which holds the integrity evaluation
    // (PileTableRow case 3).
    layout.pileRows = description ? 4 : 3;
    // Style 0 has a 16.5 mm title and two 8 mm project rows, ending at 32.5 mm. Other styles have
    // no project table, and the title takes the full 38 mm.
    if (style == 0) {
        layout.projectRows = 2;
        layout.title = {L, T, R, at(T, 165)};
        layout.project = {L, at(T, 165), R, at(T, 165 + 2 * 80)};
    } else {
        layout.projectRows = 0;
        layout.title = {L, T, R, at(T, 380)};
    }
    // The pile table starts 38 mm below the top in both styles, at 10 mm a row: 3 rows end at 68
    // mm and 4 rows at 78 mm.
    layout.pile = {L, at(T, 380), R, at(T, 380 + layout.pileRows * 100)};
    // at(area.bottom, -80) steps 8 mm up from the area's bottom, which gives the footer an 8 mm
    // band.
    layout.footer = {L, at(area.bottom, -80), R, area.bottom};
    layout.curves = {L, layout.pile.bottom, R, layout.footer.top};
    return layout;
}

// Row 0 is project name and reviewer, row 1 test unit and tester. With the second pair the columns
// add up to 1+3+1+1 = 6; without it they add up to 1+5.
std::vector<ReportTableCell> ProjectTableRow(int row, const IntergrityFlags& flags, bool english)
{
    std::vector<ReportTableCell> cells;
    int column = 0;
    const bool second = On(flags, row == 0 ? Flag::printReviewer : Flag::printOperatcr);
    const std::string caption = row == 0 ? Pick(english, "Project Name", "工程名称") : Pick(english, "Test Unit", "检测单位");
    AddPair(cells, column, caption, second ? 3 : 5);
    if (second)
        AddPair(cells, column, row == 0 ? Pick(english, "Reviewer", "审核人") : Pick(english, "Tester", "测试人"), 1);
    return cells;
}

std::vector<ReportTableCell> PileTableRow(int row, const IntergrityFlags& flags, bool english)
{
    std::vector<ReportTableCell> cells;
    int column = 0;
    const std::string area = Pick(english, "CSA(m²)", "截面积(m²)");
    switch (row) {
    case 0: {
        const bool ar = On(flags, Flag::printAR);
        const bool date = On(flags, Flag::printTestDate);
        const bool time = On(flags, Flag::printTestTime);
        // The time is shown as part of the date; with the date off it still
        // takes the date's place, and the area keeps its own pair.
        const bool datePair = date || (time && ar);
        const std::string dateCaption =
            time ? Pick(english, "Date Test/Time", "检测日期/时间") : Pick(english, "Date Test", "检测日期");
        // Traces: AR and a date pair give span 1, so pile ID, area and date each take two columns.
        // AR alone gives span 3 with the area pair at columns 4 and 5. A date pair alone gives
        // span 3 with the date pair there. Neither gives span 5, and the pile ID fills the row.
        const int span = ar && datePair ? 1 : (ar || datePair ? 3 : 5);
        AddPair(cells, column, Pick(english, "Pile ID", "桩号"), span);
        // Only when both optional pairs are shown does the area get a pair of its own before the
        // date.
        if (span == 1)
            AddPair(cells, column, area, 1);
        if (span <= 3)
            AddPair(cells, column, datePair ? dateCaption : area, 1);
        break;
    }
    case 1:
        AddPair(cells, column, Pick(english, "LE(m)", "测点下桩长(m)"), 1);
        AddPair(cells, column, Pick(english, "WC(m/s)", "波速（m/s）"), 1);
        AddPair(cells, column, Pick(english, "Reflex Time(µs)", "桩底反射时间（µs）"), 1);
        break;
    case 2:
        AddPair(cells, column, Pick(english, "Beta", "完整性系数"), 1);
        AddPair(cells, column, Pick(english, "Pile Level", "桩类别"), 1);
        // Without DFN the pair stays as empty bordered cells.
        AddPair(cells, column, On(flags, Flag::printDFN) ? Pick(english, "Penetration(mm)", "贯入度(mm)") : "", 1);
        break;
    case 3:
        // Span 5 fills the row; DrawTable also stretches any cell of span 5 to the right edge.
        AddPair(cells, column, Pick(english, "Integrity", "完整性评价"), 5);
        break;
    // Rows past 3 give no cells, so DrawTable draws only the outer lines there.
    default:
        break;
    }
    return cells;
}

// Lays out a caption strip at the top, then one or two charts with gaps of 1/150 of the height
// between them. Every value keeps the height's sign. Example, printing: h = -1500 gives gap -10
// and caption -80, and for two charts chartHeight = (-1500+30+80)/2 = -695. Chart 0 runs from T-90
// to T-785, and chart 1 from T-795 to B.
CurveBlockLayout LayOutCurveBlock(const LogicalRect& block, bool printing, double unitsPerMm, bool twoCharts)
{
    CurveBlockLayout layout;
    const int L = block.left;
    const int R = block.right;
    const int T = block.top;
    const int B = block.bottom;
    const int h = B - T;
    const int sign = h < 0 ? -1 : 1;
    // Integer division on purpose: the gap carries the height's sign.
    const int gap = h / 150;
    const int side = gap < 0 ? -gap : gap;
    // Pictures get no caption strip, which matches DrawCurvesBlock, since it prints the caption
    // only when printing.
    const int captionHeight = printing ? TruncOr(8.0 * unitsPerMm * sign, 0) : 0;
    layout.gap = gap;
    layout.caption = {L + side, T, R - side, T + captionHeight};
    layout.chartCount = twoCharts ? 2 : 1;
    const int n = layout.chartCount;
    const int chartHeight = (h - (n + 1) * gap - captionHeight) / n;
    for (int i = 0; i < n; ++i) {
        const int top = T + captionHeight + gap + (chartHeight + gap) * i;
        // The last chart ends exactly at B, so the remainder of the integer division goes to it.
        layout.charts[static_cast<std::size_t>(i)] = {L + side, top, R - side, i == n - 1 ? B : top + chartHeight};
    }
    if (n == 2) {
        const int top1 = layout.charts[1].top;
        // The strip of one gap between the two charts, which DrawCurvesBlock fills grey.
        layout.band = {L + side, top1 - gap, R - side, top1};
    }
    return layout;
}

// Maps each time through timeToX. A marker is shown only strictly inside the horizontal extent of
// curves. The hatch and defect bars sit low in the chart, from 7/8 to 11/12 of its height.
// Example: h = 1200 gives barTop T+1050 and barBottom T+1100.
CurveMarkerPlan PlanCurveMarkers(const LogicalRect& curves, int chartIndex, const CurveMarkerTimes& times,
                                 const TimeToX& timeToX, const IntergrityFlags& flags)
{
    CurveMarkerPlan plan;
    // A record without duration has no time axis to place markers on.
    if (!(times.duration > 0.0f) || !timeToX)
        return plan;
    const int L = curves.left;
    const int R = curves.right;
    const int T = curves.top;
    const int B = curves.bottom;
    const int h = B - T;
    const auto& x = timeToX;
    const auto inside = [&](int at) { return L < at && at < R; };
    // Compared with exactly 1, unlike On, which accepts any nonzero value.
    const bool atPeak = flags[static_cast<std::size_t>(Flag::printTopOrRise)] == 1;
    // Marked at the onset, the toe and the defect move with the head by
    // onset - peak: each marker stands where the rise of its wave begins.
    const float shift = atPeak ? 0.0f : times.onset - times.peak;

    // Example: onset 0.8 and peak 1.2 in the marked-at-onset mode give shift -0.4, so the head
    // marker stands at x(0.8) and a reflection at 5.0 stands at x(4.6).
    plan.headX = x(times.peak + shift);
    plan.headShown = inside(plan.headX);
    plan.bottomX = x(times.reflection + shift);
    plan.bottomShown = inside(plan.bottomX);
    plan.barTop = T + h - h / 8;
    plan.barBottom = T + h - h / 12;
    // A negative defect time means the record has no defect.
    if (On(flags, Flag::printDefect) && times.defect >= 0.0f) {
        plan.defectX = x(times.defect + shift);
        plan.defectShown = inside(plan.defectX);
        // The short defect bar is drawn only on the first chart; the dashed line appears on both.
        plan.defectBarShown = plan.defectShown && chartIndex == 0;
    }
    if (chartIndex == 0 && On(flags, Flag::printDummyPile)) {
        // Kept inside the chart: a pile bottom beyond the displayed time
        // would otherwise hatch the page beside it.
        plan.dummyLeft = std::clamp(plan.headX, L, R);
        plan.dummyRight = std::clamp(plan.bottomX, L, R);
        // If the head lies at or right of the bottom after clamping, no hatch is drawn.
        plan.dummyShown = plan.dummyLeft < plan.dummyRight;
    }
    // The reflection time is written on the last chart drawn: the second one when two charts are
    // shown.
    const int lastChart = On(flags, Flag::printDW2UW) ? 1 : 0;
    if (chartIndex == lastChart && On(flags, Flag::printReflectTime)) {
        // The text starts 1/24 of the chart's height right of the bottom marker. The height is
        // taken as an absolute value because h is negative on a printing context.
        const int left = plan.bottomX + (h < 0 ? -h : h) / 24;
        plan.reflectText = {left, (T + B) / 2, R, T + h - h / 8};
        plan.reflectTextShown = left < R;
    }
    return plan;
}

// Example: 100 mm / 0.26458332 is about 377.95, truncated to 377 pixels. A size of zero or less
// gives no pixels, and both export paths refuse it.
int PictureSidePixels(int mm)
{
    // 25.4 / 96 in single precision: the sizes pictures have always had.
    return TruncOr(static_cast<float>(mm) / 0.26458332f, 0);
}

namespace {

bool English()
{
    return g_UiLanguage == 1;
}

// A rectangle of straight lines with the selected pen.
void DrawFrame(DeviceContext& dc, const LogicalRect& r)
{
    // One closed path that starts and ends at the top-left corner.
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
    dc.LineTo(r.right, r.bottom);
    dc.LineTo(r.left, r.bottom);
    dc.LineTo(r.left, r.top);
}

// Hatches the rectangle with lines falling from left to right, spacing
// logical units apart, with the selected pen. Drawn as lines, so the hatch
// is the same on paper, in a bitmap and in a metafile.
void HatchDown(DeviceContext& dc, const LogicalRect& rect, int spacing)
{
    // Example: width 10, height 4, spacing 3. k runs from -1 to 3. For k = -1, c = -3, d0 = 3 and
    // d1 = 4, which gives a short line from (left, top+3) to (left+1, top+4) that enters through
    // the left edge.
    const int left = std::min(rect.left, rect.right);
    const int right = std::max(rect.left, rect.right);
    // "Down" on the page: toward rect.bottom.
    const int top = rect.top;
    const int down = rect.bottom >= rect.top ? 1 : -1;
    const int height = std::abs(rect.Height());
    const int width = right - left;
    if (width <= 0 || height <= 0 || spacing <= 0)
        return;
    // Line k runs through the points whose distance along the page
    // (x - left) - (depth below the top) equals k * spacing.
    for (int k = -(height / spacing); k * spacing < width; ++k) {
        const int c = k * spacing;
        const int d0 = std::max(0, -c);
        const int d1 = std::min(height, width - c);
        // The clipped segment is empty when the line would enter below the bottom or beyond the
        // right edge.
        if (d0 > d1)
            continue;
        dc.MoveTo(left + c + d0, top + down * d0);
        dc.LineTo(left + c + d1, top + down * d1);
    }
}

} // namespace

// With no content, a content object built from null and an empty string is used instead, so the
// draw methods always have flags and a style to read.
CDrawIntergrityReport::CDrawIntergrityReport(CIntergrityPrintContent* content, CReportDictionary* dictionary)
    : CDrawBaseReport(content, dictionary),
      m_Content(content != nullptr ? *content : CIntergrityPrintContent(nullptr, std::string()))
{
    // The row counts before the first LayoutPage; LayoutPage replaces the whole layout for each
    // page.
    m_Layout.projectRows = 2;
    m_Layout.pileRows = 4;
}

// Null without a dictionary; the charts and markers are then skipped.
const CCaseCalc* CDrawIntergrityReport::CurrentCalc() const
{
    return m_pDictionary != nullptr ? m_pDictionary->GetCurrentCalc() : nullptr;
}

void CDrawIntergrityReport::DrawPage(DeviceContext& dc, const LogicalRect& area, int page)
{
    // The base draws the header and footer, runs LayoutPage and fills the area white. Only after
    // that are the blocks drawn on top, from the page's top down.
    CDrawBaseReport::DrawPage(dc, area, page);
    DrawTitle(dc);
    // Only style 0 draws the project table, matching the rows LayOutIntergrityPage reserves for
    // it.
    if (m_Content.m_nReportStyle == 0)
        DrawProjectTable(dc);
    DrawPileTable(dc);
    DrawCurvesBlock(dc);
    DrawFooterBlock(dc);
}

void CDrawIntergrityReport::LayoutPage(DeviceContext& dc, const LogicalRect& area)
{
    m_rcPage = area;
    const bool description = m_Content.m_nFlags[CIntergrityPrintContent::printDescription] != 0;
    // Laid out again on each page with this context's direction, so the same content prints on
    // paper and on screen.
    m_Layout = LayOutIntergrityPage(area, m_Content.m_nReportStyle, description, Down(dc));
}

void CDrawIntergrityReport::DrawTitle(DeviceContext& dc)
{
    const LogicalFont previous = SelectReportFont(dc, 14.0f, ReportFace());
    DrawTextInRect(dc, m_Layout.title,
                   English() ? QStringLiteral("DERVO Single Pile Integrity Report")
                             : QStringLiteral("高应变单桩完整性检测报告单"),
                   1, 1);
    dc.SelectFont(previous);
}

void CDrawIntergrityReport::DrawProjectTable(DeviceContext& dc)
{
    DrawTable(dc, m_Layout.project, m_Layout.projectRows, &ProjectTableRow);
}

void CDrawIntergrityReport::DrawPileTable(DeviceContext& dc)
{
    DrawTable(dc, m_Layout.pile, m_Layout.pileRows, &PileTableRow);
}

// Rows share the height equally, and the last row takes the remainder. A column unit is 1/6 of the
// width. Example: width 1900 gives unit 316, so six units reach 1896; a cell that ends the row is
// stretched to 1900 to close the gap. Value cells print the dictionary's value for their caption,
// and print empty without a dictionary.
void CDrawIntergrityReport::DrawTable(DeviceContext& dc, const LogicalRect& rect, int rows,
                                      std::vector<ReportTableCell> (*rowCells)(int, const IntergrityFlags&, bool))
{
    if (rows <= 0)
        return;
    const LogicalFont previous = SelectReportFont(dc, 9.0f, ReportFace());
    const QPen previousPen = dc.GetPen();
    // A Qt pen of width 0 is cosmetic: one device pixel on every context.
    dc.SelectPen(QPen(Qt::black, 0));
    const int unit = rect.Width() / kColumns;
    const int rowHeight = rect.Height() / rows;
    DrawCornerLines(dc, rect.left, rect.top, rect.right, rect.bottom, true);
    for (int row = 0; row < rows; ++row) {
        const int y1 = rect.top + row * rowHeight;
        const int y2 = row == rows - 1 ? rect.bottom : y1 + rowHeight;
        for (const ReportTableCell& cell : rowCells(row, m_Content.m_nFlags, English())) {
            const int x1 = rect.left + cell.column * unit;
            const bool endsRow = cell.column + cell.span >= kColumns || cell.span == 5;
            const int x2 = endsRow ? rect.right : x1 + cell.span * unit;
            DrawCornerLines(dc, x1, y1, x2, y2, false);
            const std::string text =
                cell.isValue ? (m_pDictionary != nullptr ? m_pDictionary->Lookup(cell.text, "") : std::string())
                             : cell.text;
            DrawTextInBox(dc, QString::fromStdString(text), x1, y1, x2 - x1, y2 - y1, 1, 1);
        }
    }
    // The pen and font are restored, so the blocks drawn later see the context as it was.
    dc.SelectPen(previousPen);
    dc.SelectFont(previous);
}

void CDrawIntergrityReport::DrawFooterBlock(DeviceContext& dc)
{
    const LogicalFont previous = SelectReportFont(dc, 9.0f, ReportFace());
    QString text;
    if (m_Content.m_nReportStyle == 0) {
        // Left blank for the day the report is handed in, written by hand.
        text = English() ? QStringLiteral("Report Date:    /  /   ") : QStringLiteral("提交报告时间：    年  月  日");
    } else {
        // Looks up the pile table's date caption, so the footer shows the same test date as that
        // table.
        const std::string caption = English() ? "Date Test" : "检测日期";
        const std::string value = m_pDictionary != nullptr ? m_pDictionary->Lookup(caption, "") : std::string();
        text = (English() ? QStringLiteral("Date Test:") : QStringLiteral("检测日期：")) + QString::fromStdString(value);
    }
    // Right-aligned and centred in the 8 mm footer band.
    DrawTextInRect(dc, m_Layout.footer, text, 2, 1);
    dc.SelectFont(previous);
}

QPen CDrawIntergrityReport::CreateCurvePen(int chart) const
{
    // The first curve of chart 0 uses display entry 0, the first curve of chart 1 entry 2. The
    // nominal pixel width is scaled and truncated.
    const int entry = chart == 0 ? 0 : 2;
    QPen pen = CurvePen(entry, 1);
    const int width = g_DisplaySettings[static_cast<std::size_t>(entry)].width;
    pen.setWidth(TruncOr(static_cast<float>(width) * m_fUnitScale, 0));
    return pen;
}

QPen CDrawIntergrityReport::CreateSecondCurvePen(int chart) const
{
    const int entry = chart == 0 ? 1 : 3;
    QPen pen = CurvePen(entry, 1);
    const int width = g_DisplaySettings[static_cast<std::size_t>(entry)].width;
    // The second curve is rounded rather than truncated. Example: width 1 at about 2.65 units per
    // pixel gives 2 for the first pen and 3 for this one.
    pen.setWidth(TruncOr(static_cast<float>(width) * m_fUnitScale + 0.5f, 0));
    return pen;
}

void CDrawIntergrityReport::DrawCurvesBlock(DeviceContext& dc)
{
    const LogicalRect& frame = m_Layout.curves;
    LogicalRect block = frame;
    // Where the pile's drift correction moved ZV far, the notice stands at
    // the foot of the block, under the charts it bent and the BETA read
    // from them: on the page and in the block's picture the Word report
    // holds.
    const QString drift = m_pDictionary != nullptr
                              ? QString::fromStdString(DriftNoticeText(m_pDictionary->GetCurrentDrift(), !English()))
                              : QString();
    // Without a dictionary, or when the drift notice text is empty, the block keeps its full
    // height.
    if (!drift.isEmpty()) {
        const QPointF a = dc.ToDevice(frame.left, frame.top);
        const QPointF b = dc.ToDevice(frame.right, frame.bottom);
        // Normalised, because a printing context runs y upward. The rect is shrunk by one pixel on
        // the left, right and bottom.
        const QRect device = QRectF(a, b).normalized().toAlignedRect().adjusted(1, 0, -1, -1);
        QFont font(ReportFace());
        font.setPointSizeF(8.0);
        const QRect band = PageNoticeBand(dc.Painter(), device, drift, font);
        DrawPageNotice(dc.Painter(), band, drift, font);
        // Logical units per device pixel, from the vertical scale; max keeps a zero scale from
        // dividing by zero. Example: 0.1 mm units at 600 dpi come to about 0.42 units a pixel, so
        // a 40-pixel notice takes 17 units off the block.
        const double unitsPerPixel = 1.0 / std::max(1e-9, std::fabs(dc.ToDevice(0.0, 1.0).y()));
        block.bottom -= Down(dc) * static_cast<int>(std::ceil(band.height() * unitsPerPixel));
    }
    const bool twoCharts = m_Content.m_nFlags[CIntergrityPrintContent::printDW2UW] != 0;
    const CurveBlockLayout layout = LayOutCurveBlock(block, dc.IsPrinting(), UnitsPerMm(dc), twoCharts);

    const LogicalFont previousFont = dc.GetFont();
    const QPen previousPen = dc.GetPen();
    const int previousAlign = dc.GetTextAlign();
    if (dc.IsPrinting()) {
        dc.SelectPen(QPen(Qt::black, 0));
        DrawFrame(dc, frame);
        // The returned font is not kept; previousFont restores it at the end.
        SelectReportFont(dc, 9.0f, ReportFace());
        DrawTextInRect(dc, layout.caption, English() ? QStringLiteral("Signal Curve:") : QStringLiteral("信号曲线："),
                       0, 1);
    }
    for (int i = 0; i < layout.chartCount; ++i) {
        const LogicalRect& chart = layout.charts[static_cast<std::size_t>(i)];
        // A fresh plot for each chart; markers are drawn only when the chart itself was drawn.
        CPrintWaveChart plot;
        if (DrawCurveChart(dc, chart, i, plot))
            DrawCurveMarkers(dc, chart, i, plot);
        // The grey strip is filled after the second chart and lies in the gap between the charts.
        if (i == 1)
            dc.FillRect(layout.band, QBrush(QColor(128, 128, 128)));
    }
    dc.SetTextAlign(previousAlign);
    dc.SelectFont(previousFont);
    dc.SelectPen(previousPen);
}

bool CDrawIntergrityReport::DrawCurveChart(DeviceContext& dc, const LogicalRect& rc, int chart, CPrintWaveChart& plot)
{
    const CCaseCalc* calc = CurrentCalc();
    if (calc == nullptr)
        return false;
    plot.Attach(&dc, rc.left, rc.top, rc.right, rc.bottom, nullptr);
    const float timeScale = appSettings().m_fTimeScale;
    // The time span on the axis is the record's duration divided by the user's time scale.
    const float span = timeScale > 0.0f ? calc->GetDuration() / timeScale : 0.0f;
    // A record without duration (or a time scale of 0) leaves the chart
    // empty: there is no time axis to draw on.
    if (!(span > 0.0f) || !std::isfinite(span))
        return false;
    const CWaveSeries& first = chart == 0 ? calc->GetForceSeries() : calc->GetWU();
    const CWaveSeries& second = chart == 0 ? calc->GetZVSeries() : calc->GetWD();
    // 10% headroom above the larger absolute peak of the two curves; the value axis runs
    // symmetrically from +peak to -peak.
    float peak = std::max(first.AbsPeak(), second.AbsPeak()) * 1.1f;
    const float t0 = calc->GetPeakTime();
    const QString unit = QString::fromStdString(m_Content.m_strForceUnit);

    // For the axes, time 0 sits at the peak time, so the time labels count from the peak.
    plot.SetWorldRect(-t0, span - t0, peak, -peak);
    const bool ordinate = m_Content.m_nFlags[CIntergrityPrintContent::printOrdinate] != 0;
    const float valueStep = ordinate ? CWaveSeries::NiceScale(peak / 4.0f) : 0.0f;
    plot.SetUnitFactor(m_Content.m_fGravity);
    const float waveSpeed = calc->GetWaveSpeed();
    // 2·length/wave speed, 0 when the speed isn't positive. Example: length 20 and speed 4000 give
    // 0.01.
    const float travel = waveSpeed > 0.0f ? 2.0f * calc->GetLength() / waveSpeed : 0.0f;
    plot.DrawTimeAxes(valueStep, 10.0f, travel, unit, 1.0f);

    // Without a force unit, the curves are scaled to 1.2 times the first curve's peak alone, after
    // the axes were drawn with the combined peak.
    if (unit.isEmpty())
        peak = 1.2f * first.AbsPeak();
    // The curves are drawn with time starting at 0. DrawCurveMarkers maps its times through this
    // last world rect.
    plot.SetWorldRect(0.0f, span, peak, -peak);
    plot.DrawSeries(first, chart == 0 ? QStringLiteral("F") : QStringLiteral("WU"), CreateCurvePen(chart));
    plot.DrawSeries(second, chart == 0 ? QStringLiteral("ZV       ") : QStringLiteral("WD"),
                    CreateSecondCurvePen(chart));
    return true;
}

void CDrawIntergrityReport::DrawCurveMarkers(DeviceContext& dc, const LogicalRect& rc, int chart,
                                             const CPrintWaveChart& plot)
{
    const CCaseCalc* calc = CurrentCalc();
    if (calc == nullptr)
        return;
    CurveMarkerTimes times;
    times.duration = calc->GetDuration();
    times.onset = calc->GetOnsetTime();
    times.peak = calc->GetPeakTime();
    times.reflection = calc->GetReflectTime();
    times.defect = calc->GetDefectTime();
    // The markers stand on the curves: in the area they run in, at the x
    // the plot gave their samples, never on the chart's outer rectangle,
    // whose room above and below holds the legends and the time rows.
    const LogicalRect curves = CPrintWaveChart::PlotArea(rc, false);
    const CurveMarkerPlan plan = PlanCurveMarkers(
        curves, chart, times, [&plot](float t) { return plot.WorldToDevice(t, 0.0f).x(); }, m_Content.m_nFlags);

    const QPen previousPen = dc.GetPen();
    // Black on paper; green on screen and in pictures.
    const QColor markerColour = dc.IsPrinting() ? QColor(0, 0, 0) : QColor(0, 150, 0);
    const QPen markerPen(markerColour, 1, Qt::DashLine);
    const auto vertical = [&](int x) {
        dc.MoveTo(x, curves.top);
        dc.LineTo(x, curves.bottom);
    };
    dc.SelectPen(markerPen);
    if (plan.headShown)
        vertical(plan.headX);
    if (plan.bottomShown)
        vertical(plan.bottomX);
    if (plan.defectShown)
        vertical(plan.defectX);
    if (plan.defectBarShown) {
        // The defect bar is 3 nominal pixels wide, at least 1 unit.
        dc.SelectPen(QPen(Qt::black, TruncOr(3.0f * m_fUnitScale, 1), Qt::DashLine));
        dc.MoveTo(plan.defectX, plan.barTop);
        dc.LineTo(plan.defectX, plan.barBottom);
    }
    if (plan.dummyShown) {
        const LogicalRect bar{plan.dummyLeft, plan.barTop, plan.dummyRight, plan.barBottom};
        dc.SelectPen(QPen(Qt::black, 0));
        // The hatch lines are 8 nominal pixels apart, at least 1 unit. The frame is drawn after
        // the hatch, so the outline lies on top.
        HatchDown(dc, bar, std::max(1, TruncOr(8.0f * m_fUnitScale, 8)));
        dc.SelectPen(QPen(Qt::black, 1));
        DrawFrame(dc, bar);
    }
    if (plan.reflectTextShown) {
        const std::string caption = English() ? "ReflexTime" : "桩底反射时间";
        const std::string value = m_pDictionary != nullptr ? m_pDictionary->Lookup(caption, "") : std::string();
        const LogicalFont previousFont = SelectReportFont(dc, 10.0f, ReportFace());
        const int previousAlign = dc.GetTextAlign();
        // Left-aligned at the bottom of its rect; an empty lookup still prints the unit.
        DrawTextInRect(dc, plan.reflectText, QString::fromStdString(value) + QStringLiteral("µs"), 0, 2);
        dc.SetTextAlign(previousAlign);
        dc.SelectFont(previousFont);
    }
    dc.SelectPen(previousPen);
}

void CDrawIntergrityReport::DrawCurvesPicture(DeviceContext& dc, const LogicalRect& rc)
{
    // DrawPage does not run for a picture, so the pen scale is set here from the picture's dpi:
    // 1.0 at 96 dpi.
    m_fUnitScale = static_cast<float>(dc.LogPixelsY()) / 96.0f;
    // The whole picture is the curves block; no page layout is made.
    m_Layout.curves = rc;
    dc.FillRect(rc, QBrush(QColor(255, 255, 255)));
    DrawCurvesBlock(dc);
}

QImage CDrawIntergrityReport::RenderCurvesImage(int widthMm, int heightMm)
{
    const int width = PictureSidePixels(widthMm);
    const int height = PictureSidePixels(heightMm);
    // A null image tells ExportBmp that there was nothing to write.
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    // 96 pixels per inch, as the picture's size was computed.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DeviceContext dc(painter, false);
    DrawCurvesPicture(dc, {0, 0, width, height});
    // The painter is ended before the image is returned, so all drawing is in it.
    painter.end();
    return image;
}

bool CDrawIntergrityReport::ExportBmp(int widthMm, int heightMm, const std::string& path)
{
    const QImage image = RenderCurvesImage(widthMm, heightMm);
    if (image.isNull()) {
        ShowMessageBox(English() ? "Open bmp File Failed" : "打开Bmp文件失败！", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return false;
    }
    if (!CBmpWriter::SaveBitmapBmp24(path, image)) {
        // errno is read straight after the failed save, before other calls can change it.
        ShowMessageBox(WriteErrorText(path, errno), MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return false;
    }
    return true;
}

bool CDrawIntergrityReport::ExportEmf(int widthMm, int heightMm, const std::string& path)
{
    const int width = PictureSidePixels(widthMm);
    const int height = PictureSidePixels(heightMm);
    // The metafile is measured against a 96 dpi screen, so the picture is
    // the same on every machine.
    std::unique_ptr<EmfPaintDevice> device =
        width > 0 && height > 0 ? CreateEmfDC(path, width, height, EmfReference{}) : nullptr;
    bool written = false;
    int error = 0;
    if (device != nullptr) {
        {
            QPainter painter(device.get());
            DeviceContext dc(painter, false);
            DrawCurvesPicture(dc, {0, 0, width, height});
        }
        written = device->Close();
        if (!written)
            error = errno;
    } else {
        error = errno;
        MathOperation::WriteLog("CreateEnhMetaFile failed !!!", "Tarvex.log");
    }
    if (!written) {
        // Said here, so that neither the picture command nor the Word report
        // goes on as if the picture existed.
        // A picture of no size never had a file to fail on.
        ShowMessageBox(width <= 0 || height <= 0 ? std::string(English() ? "Open emf File Failed" : "打开Emf文件失败！")
                                                 : WriteErrorText(path, error),
                       MsgBox::MB_OK | MsgBox::MB_ICONERROR);
    }
    // False after the message is shown; callers are expected to stop without the picture.
    return written;
}
