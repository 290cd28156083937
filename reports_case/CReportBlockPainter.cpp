// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportBlockPainter.h"

#include "AppSettings.h"
#include "CPrintTable.h"
#include "CReportBuilder.h"
#include "StaticCapacity.h"

#include <algorithm>

namespace {

// Result entries the capacity block names.
constexpr std::size_t kRmx = 0;
// Position of RSU among the result values; together with kRmx and kRsp these are the three
// capacities the capacity line shows and checks for the no-capacity mark.
constexpr std::size_t kRsu = 5;
constexpr std::size_t kRsp = 8;
constexpr std::size_t kIntegrity = CCaseReportModel::kIntegrity;
// The pile table holds its 9 captions first and then their 9 values, so the value under caption i
// sits at index 9 + i.
constexpr int kTableColumns = 9;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Title(const char* english, const char* chinese)
{
    // Only language 1 gives the English text; any other value gives the Chinese one.
    return g_UiLanguage == 1 ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}

// Pads like printf's "%-Ns:%Ms": the caption left in width captionWidth, the
// value right in width valueWidth.
QString PaddedPair(const std::string& caption, const std::string& value, int captionWidth, int valueWidth)
{
    // A negative field width in QString::arg pads on the right (left aligned) and a positive one
    // pads on the left; for example "RMX", "2295", 10 and 12 give "RMX" plus 7 spaces, a colon,
    // then 8 spaces and "2295".
    return QStringLiteral("%1:%2").arg(Q(caption), -captionWidth).arg(Q(value), valueWidth);
}

} // namespace

int BlockRowCount(std::span<const int> checks, int count, int rows)
{
    // For example, checks {1,0,1,1} with count 4 give 3 rows when rows is -1, while rows = 5 gives
    // 5 whatever is checked.
    return rows < 0 ? CCaseReportModel::CountChecked(checks, count) : rows;
}

CReportBlockPainter::CReportBlockPainter(const CCaseReportModel& owner, DeviceContext* dc)
    : m_owner(owner), m_pDC(dc)
{
}

void CReportBlockPainter::DrawHeaderBlock(const LogicalRect& rect)
{
    // Two header rows show six caption and value pairs and one row shows three, taken in order at
    // index 3*r + c.
    const int rows = m_owner.m_bTwoHeaderRows ? 2 : 1;
    CPrintTable table;
    table.Attach(m_pDC, rect.left, rect.top, rect.right, rect.bottom);
    table.DrawGrid(rows, 3, ReportLinePen(), true);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 3; ++c) {
            const auto i = static_cast<std::size_t>(3 * r + c);
            table.DrawCellTextCentered(r, c, Q(m_owner.m_strHeaderCaptions[i] + ":" + m_owner.m_strHeaderValues[i]),
                                       m_headerFont, false);
        }
    }
}

void CReportBlockPainter::DrawProjectBlock(const LogicalRect& rect, int rows, bool ruled)
{
    // The project checks pass through EffectiveProjectChecks first, so a test date that already
    // carries a time hides the separate test-time row.
    const auto checks = EffectiveProjectChecks(m_owner);
    DrawKeyValueGrid(checks, CCaseReportModel::kProjectCount, m_owner.m_strProjectCaptions,
                     m_owner.m_strProjectValues, rect, rows, Title("Project", "工程信息"), ruled);
}

void CReportBlockPainter::DrawSensorBlock(const LogicalRect& rect, int rows, bool ruled)
{
    // The sensor lists are read with a fixed count of 6.
    DrawKeyValueGrid(m_owner.m_nSensorChecks, 6, m_owner.m_strSensorCaptions, m_owner.m_strSensorValues, rect, rows,
                     Title("Sensor Information", "传感器参数"), ruled);
}

void CReportBlockPainter::DrawPileBlock(const LogicalRect& rect, int rows, bool ruled)
{
    DrawKeyValueGrid(m_owner.m_nPileChecks, CCaseReportModel::kPileCount, m_owner.m_strPileCaptions,
                     m_owner.m_strPileValues, rect, rows, Title("Pile Information", "桩参数信息"), ruled);
}

void CReportBlockPainter::DrawResultBlock(const LogicalRect& rect, int rows, bool ruled)
{
    DrawKeyValueGrid(m_owner.m_nResultChecks, CCaseReportModel::kResultCount, m_owner.m_strResultCaptions,
                     m_owner.m_strResultValues, rect, rows, Title("Calculation results", "计算结果"), ruled);
}

void CReportBlockPainter::DrawKeyValueGrid(std::span<const int> checks, int count,
                                           std::span<const std::string> captions,
                                           std::span<const std::string> values, const LogicalRect& rect,
                                           int rows, const QString& title, bool ruled)
{
    // Never read past the shortest of the three lists.
    count = std::min({count, static_cast<int>(checks.size()), static_cast<int>(captions.size()),
                      static_cast<int>(values.size())});
    // A requested row count can be larger than the number of checked entries; the grid then still
    // gets n rows and the rows after the last shown entry stay empty.
    const int n = BlockRowCount(checks, count, rows);
    if (n < 1)
        return;
    std::vector<std::size_t> shown;
    // Collects the indices of checked entries in order and stops once n are found, so with a
    // smaller rows value only the first checked entries appear.
    for (int i = 0; i < count && static_cast<int>(shown.size()) < n; ++i) {
        if (checks[static_cast<std::size_t>(i)] != 0)
            shown.push_back(static_cast<std::size_t>(i));
    }

    if (ruled) {
        CPrintTable table;
        table.Attach(m_pDC, rect.left, rect.top, rect.right, rect.bottom);
        // n + 1 rows, because the title takes row 0 and the entries start at row 1.
        table.DrawGrid(n + 1, 1, ReportLinePen(), true);
        table.DrawCellTextCentered(0, 0, title, m_titleFont, false);
        for (std::size_t k = 0; k < shown.size(); ++k)
            table.DrawCellTextCentered(static_cast<int>(k) + 1, 0, Q(captions[shown[k]] + ":" + values[shown[k]]),
                                       m_itemFont, false);
        return;
    }

    // The names take the left two thirds, e.g. left 0 and right 900 put the split at 600.
    const int split = rect.left + 2 * (rect.right - rect.left) / 3;
    CPrintTable names;
    names.Attach(m_pDC, rect.left, rect.top, split, rect.bottom);
    names.DrawGrid(n + 1, 1, ReportLinePen(), false);
    names.DrawCellTextLeft(0, 0, title, m_titleFont);
    for (std::size_t k = 0; k < shown.size(); ++k)
        names.DrawCellTextLeft(static_cast<int>(k) + 1, 0, Q(captions[shown[k]]), m_itemFont);
    CPrintTable texts;
    texts.Attach(m_pDC, split, rect.top, rect.right, rect.bottom);
    texts.DrawGrid(n + 1, 1, ReportLinePen(), false);
    DeviceContext& dc = *m_pDC;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const int row = static_cast<int>(k) + 1;
        const QString value = Q(values[shown[k]]);
        const LogicalRect cell = texts.GetCellRect(row, 0);
        dc.SelectFont(m_itemFont);
        // The value must fit with one font height of margin to spare; abs is used because the font
        // height may be stored as a negative number.
        if (dc.GetTextExtent(value).width() + std::abs(m_itemFont.height) <= cell.Width()) {
            texts.DrawCellTextRight(row, 0, value, m_itemFont);
            continue;
        }
        // A long value (a project's full name) takes the row's room up to
        // its caption rather than shrinking to an unreadable size in its
        // third of the row.
        const int captionEnd = rect.left + dc.GetTextExtent(Q(captions[shown[k]])).width();
        CPrintTable wide;
        // min keeps the widened cell from starting to the right of the normal value cell when the
        // caption is wide.
        wide.Attach(m_pDC, std::min(captionEnd + std::abs(m_itemFont.height), cell.left), cell.top, cell.right,
                    cell.bottom);
        wide.DrawGrid(1, 1, ReportLinePen(), false);
        wide.DrawCellTextRight(0, 0, value, m_itemFont);
    }
}

void CReportBlockPainter::DrawCaseCapacityLine(const LogicalRect& rect)
{
    DeviceContext& dc = *m_pDC;
    // The height is cut into fifths: the captions take two (room for a unit), the values one, and
    // the last two hold the capacity and BETA lines, split in half at ym.
    const int h = (rect.bottom - rect.top) / 5;
    const auto& table = m_owner.m_strPileTable;

    CPrintTable captions;
    captions.Attach(m_pDC, rect.left, rect.top, rect.right, rect.top + 2 * h);
    captions.DrawGrid(1, kTableColumns, ReportLinePen(), true);
    for (int i = 0; i < kTableColumns; ++i)
        captions.DrawCellTextWithUnit(0, i, Q(table[static_cast<std::size_t>(i)]), m_itemFont);
    CPrintTable values;
    values.Attach(m_pDC, rect.left, rect.top + 2 * h, rect.right, rect.top + 3 * h);
    values.DrawGrid(1, kTableColumns, ReportLinePen(), true);
    for (int i = 0; i < kTableColumns; ++i)
        values.DrawCellTextCentered(0, i, Q(table[static_cast<std::size_t>(kTableColumns + i)]), m_itemFont,
                                    false);

    // Clears centre alignment so TextOut in put places text from the x it is given.
    dc.SetTextAlign(dc.GetTextAlign() & ~DeviceContext::AlignCenter);
    dc.SelectPen(ReportLinePen());
    // Only the left edge under the value row is drawn here; the cells' right and bottom edges come
    // from DrawCellEdges.
    dc.MoveTo(rect.left, rect.top + 3 * h);
    dc.LineTo(rect.left, rect.bottom);

    const int y0 = rect.top + 3 * h;
    const int ym = y0 + (rect.bottom - y0) / 2;
    // The label cell spans two ninths of the width, matching two of the table's nine columns.
    const int xs = rect.left + 2 * (rect.right - rect.left) / 9;
    LogicalRect a{rect.left, y0, xs, ym};
    LogicalRect b{xs, y0, rect.right, ym};
    const int f = m_itemFont.height;
    dc.SelectFont(m_itemFont);
    const auto put = [&dc, f](const LogicalRect& cell, const QString& text) {
        // Text starts one font height in from the cell's left and sits one seventh of the cell
        // height plus one font height above its bottom.
        dc.TextOut(cell.left + f, cell.bottom - ((cell.bottom - cell.top) / 7 + f), text);
    };

    const auto& v = m_owner.m_strResultValues;
    put(a, (g_UiLanguage == 1 ? QStringLiteral("CASE Ultimate Capacity(") : QStringLiteral("CASE 极限承载力("))
               + Q(m_owner.GetForceUnit()) + QStringLiteral(")"));
    // True when any one of the three capacities carries the no-capacity mark.
    const bool none = IsMarkedNoCapacity(v[kRsp]) || IsMarkedNoCapacity(v[kRmx]) || IsMarkedNoCapacity(v[kRsu]);
    QString line = Q(v[kRsp] + " (RSP);     " + v[kRmx] + " (RMX);     " + v[kRsu] + " (RSU)");
    // The marks' briefs follow the values as far as the cell holds them; one
    // that would run past its border is left to the page's notes, which say
    // the same in full.
    for (const std::string& brief : {none ? NoCapacityBrief(g_UiLanguage != 1) : std::string(),
                                     IsMarkedAtLeast(v[kRmx]) ? RmxAtLeastBrief(g_UiLanguage != 1) : std::string()}) {
        const QString longer = line + QStringLiteral("     ") + Q(brief);
        if (!brief.empty() && dc.GetTextExtent(longer).width() + 2 * std::abs(f) <= b.Width())
            line = longer;
    }
    put(b, line);
    DrawCellEdges(dc, a, true);
    DrawCellEdges(dc, b, true);

    // Shifts both cells down by one line so the same put and edge calls draw the BETA row.
    const int step = ym - y0;
    a.top += step;
    a.bottom += step;
    b.top += step;
    b.bottom += step;
    put(a, Q(m_owner.m_strResultCaptions[kIntegrity]));
    // Mode 0 labels the value "BETA = "; any other mode labels it "BETA / LEVEL = ".
    put(b, QString::fromLatin1(m_owner.m_nBetaMode == 0 ? "BETA = " : "BETA / LEVEL = ") + Q(v[kIntegrity]));
    DrawCellEdges(dc, a, true);
    DrawCellEdges(dc, b, true);
}

void CReportBlockPainter::DrawInfoGrid(const LogicalRect& rect)
{
    // The grid starts 5 pixels at 96 dpi below rect.top, scaled to the device; for example top 100
    // at 600 dpi gives 100 + 31.25, truncated to 131.
    const int top = static_cast<int>(static_cast<float>(rect.top) + static_cast<float>(m_pDC->LogPixelsX()) / 96.0f * 5.0f);
    CPrintTable table;
    table.Attach(m_pDC, rect.left, top, rect.right, rect.bottom);
    table.DrawGrid(3, 3, ReportLinePen(), false);
    const auto& block = m_owner.m_strHeaderBlock;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The bottom-left cell is left empty.
            if (r == 2 && c == 0)
                continue;
            // Each row of the header block takes six entries, three captions then their three
            // values; cell (1,2), for example, pairs entries 8 and 11.
            const auto caption = static_cast<std::size_t>(6 * r + c);
            table.DrawCellTextLeft(r, c, Q(block[caption] + ":" + block[caption + 3]), m_itemFont);
        }
    }
}

void CReportBlockPainter::DrawResultList(const LogicalRect& rect, bool ruled)
{
    // The top sixth of rect is left free above the list.
    const int top = rect.top + (rect.bottom - rect.top) / 6;
    CPrintTable table;
    table.Attach(m_pDC, rect.left, top, rect.right, rect.bottom);
    table.DrawGrid(5, 3, ReportLinePen(), ruled);
    const auto& block = m_owner.m_strResultBlock;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Caption and value sit side by side, six entries per row; cell (4,2) reads entries 28
            // and 29, so the block needs 30 entries.
            const auto i = static_cast<std::size_t>(6 * r + 2 * c);
            // The first column of the first two rows pads its captions to 10 characters; every
            // other cell pads to 12.
            const int captionWidth = (c == 0 && r < 2) ? 10 : 12;
            table.DrawCellTextLeft(r, c, PaddedPair(block[i], block[i + 1], captionWidth, 12), m_itemFont);
        }
    }
}

void CReportBlockPainter::DrawCellEdges(DeviceContext& dc, const LogicalRect& rect, bool rightAndBottom)
{
    // Draws top-right down to bottom-right and on to bottom-left; the other case draws bottom-left
    // up to top-left and on to top-right, each as one path with the pen already selected.
    if (rightAndBottom) {
        dc.MoveTo(rect.right, rect.top);
        dc.LineTo(rect.right, rect.bottom);
        dc.LineTo(rect.left, rect.bottom);
    } else {
        dc.MoveTo(rect.left, rect.bottom);
        dc.LineTo(rect.left, rect.top);
        dc.LineTo(rect.right, rect.top);
    }
}
