// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseResultTables.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CCaseReportModel.h"
#include "CPrintTable.h"
#include "CaseJcTable.h"
#include "CaseResultValues.h"
#include "EmfPaintDevice.h"
#include "ResultSummary.h"
#include "StaticCapacity.h"

#include <QBrush>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

// The shared table maker takes its force conversion as a plain function;
// the report's own g reaches it through this for the length of one call.
thread_local float t_reportGravity = 9.8f;

// Converts kN to tonnes with the g that MakeSummaryTables stored for this thread. At g = 9.8, 98
// kN gives 10.
float ReportTonnes(float kN)
{
    return kN / t_reportGravity;
}

// Passed when the report unit is kN, so the shared table maker keeps its values unchanged.
float ReportKilonewtons(float kN)
{
    return kN;
}

// Any unit other than "kN" counts as tonnes and is divided by the drawing's own g rather than the
// thread-local copy.
float ToReportForce(const CaseReportDrawing& data, float kN)
{
    return data.forceUnit == "kN" ? kN : kN / data.gravity;
}

// snprintf cuts output longer than 63 characters. The float is widened to double, as the printf
// formats expect.
std::string Format(const char* format, float value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

LogicalFont ArialFont(int height, int weight, int escapement)
{
    return LogicalFont{height, weight, escapement, QStringLiteral("Arial")};
}

template <std::size_t Rows, std::size_t Columns>
void DrawSidewaysTable(DeviceContext& dc, const LogicalRect& r,
                       const std::array<std::array<std::string, Columns>, Rows>& cells, const LogicalFont& font)
{
    // The grid keeps the stored shape of Rows by Columns. The caller passes the turned font, so
    // the text runs with the page turned.
    CPrintTable table;
    table.Attach(&dc, r.left, r.top, r.right, r.bottom);
    table.DrawGrid(static_cast<int>(Rows), static_cast<int>(Columns), QPen(Qt::black, 1), true);
    // Top grid row first: the captions come before the values they head.
    for (int row = static_cast<int>(Rows) - 1; row >= 0; --row)
        for (std::size_t c = 0; c < Columns; ++c)
            table.DrawCellTextCentered(row, static_cast<int>(c),
                                       QString::fromStdString(cells[static_cast<std::size_t>(row)][c]), font,
                                       true);
}

// The same table for a reader who holds the page upright: the bottom grid
// row of the sideways table becomes the first column, its left grid column
// the top row.
template <std::size_t Rows, std::size_t Columns>
void DrawUprightTable(DeviceContext& dc, const LogicalRect& r,
                      const std::array<std::array<std::string, Columns>, Rows>& cells, const LogicalFont& font)
{
    CPrintTable table;
    table.Attach(&dc, r.left, r.top, r.right, r.bottom);
    // Rows and Columns swap here. The 12 by 7 capacities become a grid of 7 rows by 12 columns,
    // and cell (0, 0) takes stored row 11, column 0, which is "Case".
    table.DrawGrid(static_cast<int>(Columns), static_cast<int>(Rows), QPen(Qt::black, 1), true);
    for (std::size_t row = 0; row < Columns; ++row)
        for (std::size_t column = 0; column < Rows; ++column)
            table.DrawCellTextCentered(static_cast<int>(row), static_cast<int>(column),
                                       QString::fromStdString(cells[Rows - 1 - column][row]), font, false);
}

// The summary on a page wider than tall (landscape paper): the title band
// across the top and the three tables under it, each across the page, in
// the proportions the sideways summary has on a portrait page.
void DrawUprightSummary(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect, int s)
{
    const int w = rect.Width();
    const int h = rect.Height();
    dc.SelectFont(ArialFont(h / 32, 700, 0));
    dc.SetTextAlign(DeviceContext::AlignCenter | DeviceContext::AlignTop);
    dc.TextOut(rect.left + w / 2, rect.top + 5 * s, QString::fromStdString(SummaryTitle()));
    // With h = 1600: a = 1500, and the tables span 100–800, 850–1050 and 1100–1600, with gaps of
    // a/30 between them.
    const int a = (h * 15) / 16;
    const int top1 = rect.top + h / 16;
    const int top2 = rect.top + h / 16 + a / 2;
    const int top3 = rect.top + h / 16 + a * 2 / 3;
    const LogicalRect capacities{rect.left, top1, rect.right, top1 + a * 7 / 15};
    const LogicalRect further{rect.left, top2, rect.right, top2 + a * 2 / 15};
    const LogicalRect maxima{rect.left, top3, rect.right, top3 + a * 5 / 15};
    const CaseSummaryTables tables = MakeSummaryTables(data);
    // One font for all three tables, sized from the tallest table's height.
    const LogicalFont font = ArialFont(capacities.Height() / 25, 400, 0);
    DrawUprightTable(dc, capacities, tables.capacities, font);
    DrawUprightTable(dc, further, tables.further, font);
    DrawUprightTable(dc, maxima, tables.maxima, font);
}

void DrawSummaryTitle(DeviceContext& dc, int x, int y, int titleWidth)
{
    dc.SelectFont(ArialFont(titleWidth / 2, 700, 900));
    dc.SetTextAlign(DeviceContext::AlignCenter | DeviceContext::AlignTop);
    dc.TextOut(x, y, QString::fromStdString(SummaryTitle()));
}

LogicalRect Moved(const LogicalRect& r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

} // namespace

CaseSummaryTables MakeSummaryTables(const CaseReportDrawing& data)
{
    CaseSummaryTables t;
    // Without a calc every cell stays empty.
    if (data.calc == nullptr)
        return t;
    const CCaseCalc& calc = *data.calc;
    const std::string& unit = data.forceUnit;
    // This must come before MakeCaseValueTables, which calls ReportTonnes. Because it is
    // thread_local, a report drawn on another thread keeps its own g.
    t_reportGravity = data.gravity;
    const CaseValueTables shared =
        MakeCaseValueTables(calc, unit, unit == "kN" ? &ReportKilonewtons : &ReportTonnes, data.fileType);

    // The capacities are those of the Jc table, so that the two tables of a
    // report never disagree.
    t.capacities[11] = {"Case", "RSP(" + unit + ")", "RSP(MPa)", "RMX(" + unit + ")", "RMX(MPa)",
                        "RSU(" + unit + ")", "RSU(MPa)"};
    const float area = calc.GetArea();
    // For example, 2000 kN over an area of 0.1 gives 2000 / 0.1 / 1000 = 20, which FormatFixed2
    // then formats.
    const auto stress = [area](float kN) { return FormatFixed2(kN / area / 1000.0f); };
    const auto rows = ComputeJcTable(calc);
    // The row for Jc index i goes to grid row 10 - i, so eleven rows fill grid rows 10 to 0. Jc 0
    // sits next to the caption row once the page is turned.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const JcTableRow& r = rows[i];
        t.capacities[10 - i] = {Format("Jc=%.2f", r.jc),
                                CapacityText(ToReportForce(data, r.rsp)),
                                stress(r.rsp) + (IsNoCapacity(r.rsp) ? kNoCapacityMark : ""),
                                AtLeastText(r.rmxAtLeast, CapacityText(ToReportForce(data, r.rmx))),
                                AtLeastText(r.rmxAtLeast,
                                            stress(r.rmx) + (IsNoCapacity(r.rmx) ? kNoCapacityMark : "")),
                                CapacityText(ToReportForce(data, r.rsu)),
                                stress(r.rsu) + (IsNoCapacity(r.rsu) ? kNoCapacityMark : "")};
    }
    // Shared item k goes to row 5 - k: k = 0 fills row 5, and k = 5 fills row 0.
    for (std::size_t k = 0; k < 6; ++k)
        t.further[5 - k] = {shared.singles[0][k], shared.singles[1][k]};
    for (std::size_t k = 0; k < 10; ++k)
        t.maxima[9 - k] = {shared.maxima[0][k], shared.maxima[1][k], shared.maxima[2][k], shared.maxima[3][k],
                           shared.maxima[4][k]};
    // Row 0 holds the last maximum (k = 9). Its two unit cells are overwritten here with
    // acceleration units.
    t.maxima[0][1] = "m/s²";
    t.maxima[0][3] = "ft/s²";
    return t;
}

JcTableTexts MakeJcTableTexts(const CaseReportDrawing& data)
{
    JcTableTexts t;
    const std::string& unit = data.forceUnit;
    t[0][0] = "Case Jc";
    t[1][0] = "RSP(" + unit + ")";
    t[2][0] = "RMX(" + unit + ")";
    t[3][0] = "RSU(" + unit + ")";
    // The captions are written before the null check, so a table without a calc still shows its
    // row names beside empty cells.
    if (data.calc == nullptr)
        return t;
    const auto rows = ComputeJcTable(*data.calc);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Column 0 holds the captions, so Jc index i goes to column i + 1. Jc prints with one
        // decimal here but with two in the summary.
        t[0][i + 1] = Format("%.1f", rows[i].jc);
        t[1][i + 1] = CapacityText(ToReportForce(data, rows[i].rsp));
        t[2][i + 1] = AtLeastText(rows[i].rmxAtLeast, CapacityText(ToReportForce(data, rows[i].rmx)));
        t[3][i + 1] = CapacityText(ToReportForce(data, rows[i].rsu));
    }
    return t;
}

std::string SummaryTitle()
{
    // A language of 1 gives the English title; any other value gives the Chinese one.
    return g_UiLanguage == 1 ? "Case Result Summary " : "Case 结果汇总表 ";
}

void DrawResultSummary(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect)
{
    // s is the device's logical pixels per inch divided by 96, truncated: 192 gives 2, and 144
    // gives 1.
    const int s = static_cast<int>(static_cast<double>(dc.LogPixelsX()) / 96.0);
    // The summary keeps to its own rectangle: the page's running header and
    // footer lie just outside it.
    dc.FillRect(rect, QBrush(Qt::white));
    const int ox = rect.left;
    const int oy = rect.top;
    const int w = rect.Width();
    const int h = rect.Height();
    // Sideways, the summary reads when a portrait page is turned; on paper
    // that is already wider than tall it stands upright.
    if (w > h) {
        DrawUprightSummary(dc, data, rect, s);
        return;
    }
    // The turned title is centred at half the height, in the first sixteenth of the width. Its
    // font height is half of that column.
    DrawSummaryTitle(dc, ox + 5 * s, oy + h / 2, w / 16);
    // With w = 1600, the tables span x = 100–800, 850–1050 and 1100–1600 before being moved by the
    // rectangle's origin.
    const int a = (w * 15) / 16;
    const int left1 = w / 16;
    const int left2 = w / 16 + a / 2;
    const int left3 = w / 16 + a * 2 / 3;
    DrawResultTable(dc, data,
                    {Moved({left1, 0, left1 + a * 7 / 15, h}, ox, oy), Moved({left2, 0, left2 + a * 2 / 15, h}, ox, oy),
                     Moved({left3, 0, left3 + a * 5 / 15, h}, ox, oy)});
}

bool SaveResultSummaryEmf(const CaseReportDrawing& data, const std::string& path, const LogicalRect& rect)
{
    const int width = rect.Width();
    const int height = rect.Height();
    std::unique_ptr<EmfPaintDevice> emf = CreateEmfDC(path, width, height);
    // No device means the file could not be made, so nothing is drawn.
    if (!emf)
        return false;
    {
        // The painter lives in this block so that painting ends before Close finishes the file.
        QPainter painter(emf.get());
        DeviceContext dc(painter, false);
        dc.FillRect(rect, QBrush(Qt::white));
        // With width 1610, v = 1600: the tables span x = 100–800, 850–1050 and 1100–1600, and y
        // runs from 5 to height - 5.
        const int v = width - 10;
        const int e = height - 10;
        // Everything below sits 5 pixels down, inside the picture's frame.
        constexpr int kDown = 5;
        DrawSummaryTitle(dc, 5, height / 2 + kDown, width / 16);
        const int left1 = width / 16;
        const int left2 = width / 16 + v * 15 / 32;
        const int left3 = width / 16 + v * 5 / 8;
        DrawResultTable(dc, data,
                        {{left1, kDown, left1 + v * 7 / 16, e + kDown},
                         {left2, kDown, left2 + v * 2 / 16, e + kDown},
                         {left3, kDown, left3 + v * 5 / 16, e + kDown}});
    }
    return emf->Close();
}

void DrawResultTable(DeviceContext& dc, const CaseReportDrawing& data, const std::vector<LogicalRect>& rects)
{
    // Fewer than three rectangles draw nothing.
    if (rects.size() < 3)
        return;
    const CaseSummaryTables tables = MakeSummaryTables(data);
    // The font is sized from the first rectangle's width and turned with escapement 900, like the
    // title. All three tables use it.
    const LogicalFont font = ArialFont(rects[0].Width() / 25, 400, 900);
    DrawSidewaysTable(dc, rects[0], tables.capacities, font);
    DrawSidewaysTable(dc, rects[1], tables.further, font);
    DrawSidewaysTable(dc, rects[2], tables.maxima, font);
}

void DrawJcTable(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect)
{
    // The title takes the top third. With height 300 the band is 100, the title font is 50 and the
    // cell font starts at 25.
    const int bandBottom = rect.top + rect.Height() / 3;
    const int t = (bandBottom - rect.top) / 2;
    // OR-ing keeps the current vertical alignment flags and adds horizontal centring.
    dc.SetTextAlign(dc.GetTextAlign() | DeviceContext::AlignCenter);
    dc.SelectFont(ArialFont(t, 700, 0));
    dc.TextOut((rect.left + rect.right) / 2, (rect.top + bandBottom) / 2, QString::fromUtf8(JcTableTitle()));

    const JcTableTexts texts = MakeJcTableTexts(data);
    CPrintTable table;
    table.Attach(&dc, rect.left, bandBottom, rect.right, rect.bottom);
    // A grid of 4 by 12 matches JcTableTexts exactly.
    table.DrawGrid(4, 12, QPen(Qt::black, 1), false);
    const LogicalFont cell = AtLeastPrintedSize(dc, ArialFont(t / 2, 400, 0));
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t c = 0; c < 12; ++c)
            table.DrawCellTextLeft(static_cast<int>(row), static_cast<int>(c), QString::fromStdString(texts[row][c]),
                                   cell);
}

void DrawJcTableDown(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect, int rowUnit)
{
    const int t = rowUnit;
    const int bandBottom = std::min(rect.top + 2 * t, rect.bottom);
    dc.SetTextAlign(dc.GetTextAlign() | DeviceContext::AlignCenter);
    dc.SelectFont(ArialFont(t, 700, 0));
    dc.TextOut((rect.left + rect.right) / 2, (rect.top + bandBottom) / 2, QString::fromUtf8(JcTableTitle()));

    const JcTableTexts texts = MakeJcTableTexts(data);
    // kRows is the inner size (12) and kColumns the outer size (4). Reading texts[c][row]
    // transposes the table, so each Jc gets its own grid row.
    constexpr int kRows = static_cast<int>(std::tuple_size_v<JcTableTexts::value_type>);
    constexpr int kColumns = static_cast<int>(std::tuple_size_v<JcTableTexts>);
    CPrintTable table;
    // With t = 40, the title band is 80 high and the table 480, each shortened to fit the
    // rectangle.
    table.Attach(&dc, rect.left, bandBottom, rect.right, std::min(rect.bottom, bandBottom + kRows * t));
    table.DrawGrid(kRows, kColumns, QPen(Qt::black, 1), false);
    const LogicalFont cell = AtLeastPrintedSize(dc, ArialFont(t / 2, 400, 0));
    for (int row = 0; row < kRows; ++row)
        for (int c = 0; c < kColumns; ++c)
            table.DrawCellTextLeft(row, c,
                                   QString::fromStdString(texts[static_cast<std::size_t>(c)][static_cast<std::size_t>(row)]),
                                   cell);
}

std::vector<ShownCaseValue> ReportShownValues(const CCaseReportModel& model, std::initializer_list<ReportValuePart> parts)
{
    using Kind = ShownCaseValue::Kind;
    std::vector<ShownCaseValue> shown;
    const auto add = [&shown](Kind kind, const std::string& text) { shown.push_back({kind, text}); };
    // The result values by their place in the item: RMX, RSU, RSP and RMN
    // are capacities, the seventh is DFN.
    const auto kindOfResult = [](std::size_t i) {
        // Index 0 is RMX, 5 RSU, 8 RSP and 13 RMN. Index 6 is DFN, whose kind is Set.
        return i == 0 || i == 5 || i == 8 || i == 13 ? Kind::Capacity : i == 6 ? Kind::Set : Kind::Other;
    };
    const auto& values = model.m_strResultValues;
    for (const ReportValuePart part : parts) {
        switch (part) {
        case ReportValuePart::ResultBlock:
            // Only ticked results are added, and the loop stops at the shorter of the two vectors.
            for (std::size_t i = 0; i < values.size() && i < model.m_nResultChecks.size(); ++i)
                if (model.m_nResultChecks[i] != 0)
                    add(kindOfResult(i), values[i]);
            break;
        case ReportValuePart::CapacityLine:
            // The values are taken in the order RSP, RMX, RSU, as the capacity line prints them.
            for (const std::size_t i : {std::size_t{8}, std::size_t{0}, std::size_t{5}})
                add(Kind::Capacity, values[i]);
            break;
        case ReportValuePart::JcTable: {
            const JcTableTexts table = MakeJcTableTexts(MakeReportDrawing(model, nullptr, nullptr));
            // Row 0 (the Jc values) and column 0 (the captions) are skipped, so only capacities
            // are added.
            for (std::size_t row = 1; row < table.size(); ++row)
                for (std::size_t c = 1; c < table[row].size(); ++c)
                    add(Kind::Capacity, table[row][c]);
            break;
        }
        case ReportValuePart::ResultList:
            // RSP, RSU, RMN and RMX, then DFN, among the fifteen.
            for (std::size_t k = 0; 2 * k + 1 < model.m_strResultBlock.size(); ++k)
                add(k == 1 || k == 7 || k == 8 || k == 9 ? Kind::Capacity : k == 14 ? Kind::Set : Kind::Other,
                    model.m_strResultBlock[2 * k + 1]);
            break;
        case ReportValuePart::Summary: {
            const CaseSummaryTables t = MakeSummaryTables(MakeReportDrawing(model, nullptr, nullptr));
            // The condition row + 1 < size leaves out caption row 11. Column 0, the Jc labels, is
            // skipped too.
            for (std::size_t row = 0; row + 1 < t.capacities.size(); ++row)
                for (std::size_t c = 1; c < t.capacities[row].size(); ++c)
                    add(Kind::Capacity, t.capacities[row][c]);
            for (const auto& further : t.further)
                add(Kind::Capacity, further[1]);
            for (const auto& maximum : t.maxima)
                for (std::size_t c = 2; c < maximum.size(); c += 2)
                    add(maximum[0] == "DFN" ? Kind::Set : Kind::Other, maximum[c]);
            break;
        }
        }
    }
    return shown;
}

std::vector<ShownCaseValue> FormatPageShownValues(const CCaseReportModel& model, int format)
{
    // Format 1 gives the capacity line, 2 gives the line plus the Jc table, and 4 gives the result
    // list. Format 0, format 3 and any other value give the ticked result block.
    switch (format) {
    case 1: return ReportShownValues(model, {ReportValuePart::CapacityLine});
    case 2: return ReportShownValues(model, {ReportValuePart::CapacityLine, ReportValuePart::JcTable});
    case 4: return ReportShownValues(model, {ReportValuePart::ResultList});
    default: return ReportShownValues(model, {ReportValuePart::ResultBlock});
    }
}
