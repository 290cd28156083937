// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDrawPileDrivingReport.h"

#include "AppSettings.h"
#include "CDrawIntergrityReport.h"
#include "CPileDrivingStats.h"
#include "CPrintTable.h"
#include "CPrintPageSettings.h"
#include "CReportDictionary.h"
#include "DrawTextInBox.h"
#include "EmfPaintDevice.h"
#include "PileDrivingReportLayout.h"
#include "PrintUpright.h"
#include "ReportPrintArea.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// True only when g_UiLanguage is 1; every English-or-Chinese choice in this file goes through it.
bool English()
{
    return g_UiLanguage == 1;
}

// Measured text widths are scaled by this before they are compared with a cell, so a header text
// is split a little before it would actually overflow.
constexpr double kWrapFactor = 1.2;
// Slack added to the cell width so that a text whose scaled width equals the cell does not count
// as overflowing.
constexpr double kWrapTolerance = 0.0001;

// Sets the selected face no taller than two thirds of a table row: the
// rows share the page's height, and on landscape paper or between wide
// margins they are lower than the report's size, whose texts would then
// touch or cross the rows' borders.
void FitFontToRow(DeviceContext& dc, int rowHeight)
{
    LogicalFont font = dc.GetFont();
    // The limit keeps the font's sign. For example, a row height of -60 gives a limit of 40, and a
    // face of height -50 becomes -40. A zero row height leaves the face unchanged.
    const int most = std::abs(rowHeight) * 2 / 3;
    if (most > 0 && std::abs(font.height) > most) {
        font.height = font.height < 0 ? -most : most;
        dc.SelectFont(font);
    }
}

// What measure gives on a printed sheet of paper of that size (whole mm),
// in 0.1 mm, for the area the settings (null: the report's defaults) leave
// inside its margins and bands.
int MeasureOnPaper(const CPrintPageSettings* settings, int paperWidthMm, int paperHeightMm,
                   const std::function<int(DeviceContext&, const LogicalRect&)>& measure)
{
    CPrintPageSettings defaults;
    defaults.SetPileDrivingDefaults();
    // Ten pixels per millimetre, so one pixel is 0.1 mm. The dots-per-metre values below say the
    // same thing to Qt, which lets text measured here match 0.1 mm logical units.
    QImage page(paperWidthMm * 10, paperHeightMm * 10, QImage::Format_RGB32);
    page.setDotsPerMeterX(10000);
    page.setDotsPerMeterY(10000);
    QPainter painter(&page);
    DeviceContext dc(painter, true);
    // One logical unit is 0.1 mm, which on this image is one pixel.
    dc.SetMapMode(DeviceContext::MapLoMetric);
    // The local defaults stand in for null settings and live until measure has returned.
    return measure(dc, CDrawPileDrivingReport::PaperPrintArea(settings != nullptr ? *settings : defaults,
                                                              paperWidthMm, paperHeightMm));
}

} // namespace

// m_Content is built from *content, or from an empty content when content is null. The dictionary
// is kept in the base and also as its driving type for SetBlowValues.
CDrawPileDrivingReport::CDrawPileDrivingReport(CPileDrivingPrintContent* content,
                                               CPileDrivingReportDictionary* dictionary)
    : CDrawBaseReport(content, dictionary),
      m_Content(content != nullptr ? *content : CPileDrivingPrintContent(nullptr, std::string())),
      m_pDrivingDictionary(dictionary)
{
}

void CDrawPileDrivingReport::SetBlows(std::vector<PileDrivingBlowEntry> entries)
{
    // Entries are stored shallowest first. The table pages index m_entries in this order, and the
    // row numbers printed are positions in it.
    CPileDrivingStats::SortEntries(entries, CPileDrivingStats::kShallowestFirst);
    m_entries = std::move(entries);
}

void CDrawPileDrivingReport::DrawPage(DeviceContext& dc, const LogicalRect& area, int page)
{
    // Stored before the base draw so that LayoutPage, which reads m_nCurPage, lays the page out as
    // a table page or a figure page.
    m_nCurPage = page;
    CDrawBaseReport::DrawPage(dc, area, page);
    // One bold face in the report's size for every text of the page.
    const LogicalFont previous = SelectReportFont(dc, m_Content.m_fFontSize, QString::fromStdString(m_Content.GetFontName()));
    LogicalFont bold = dc.GetFont();
    bold.weight = 700;
    dc.SelectFont(bold);
    // The bold face is kept within two thirds of the row height computed by the last LayoutPage.
    FitFontToRow(dc, m_nRowHeight);
    const QPen previousPen = dc.GetPen();
    // A width-0 pen is Qt's cosmetic pen, one device pixel wide at any scale.
    dc.SelectPen(QPen(Qt::black, 0));
    // Pages below m_nTablePageCount are blow-table pages; the rest are figure pages, counted from
    // the first figure.
    if (page < m_Content.m_nTablePageCount)
        DrawTablePage(dc, page);
    else
        DrawFigurePage(dc, page);
    dc.SelectPen(previousPen);
    dc.SelectFont(previous);
}

void CDrawPileDrivingReport::LayoutPage(DeviceContext& dc, const LogicalRect& area)
{
    m_rcPage = area;
    const LogicalFont previous = SelectReportFont(dc, m_Content.m_fFontSize, QString::fromStdString(m_Content.GetFontName()));
    m_nLineHeight = GetLineHeight(&dc);
    dc.SelectFont(previous);
    // Heights are multiplied by down, so every vertical size below carries the sign of the page's
    // y direction.
    const int down = Down(dc);
    const int headerRows = static_cast<int>(LayoutHeaderTable(m_Content).size());
    const int rows = std::max(0, m_Content.m_nRowsPerPage);
    const bool tablePage = m_nCurPage < m_Content.m_nTablePageCount;
    // A table page opens with its title line.
    const int titleHeight = tablePage ? TitleHeight() * down : 0;
    // The rows share what is left after two text lines and the title. For example, with height
    // -2700, line height 50, down -1, 5 header rows and 20 rows: (-2700 + 100 + 100) / 25 gives
    // -100 per row. With no rows at all, the row height is 0.
    m_nRowHeight = headerRows + rows == 0
        ? 0
        : (area.Height() - 2 * m_nLineHeight * down - titleHeight) / (headerRows + rows);
    // A non-negative fixed count is used as it is. Otherwise the header is measured, which needs
    // the m_nRowHeight just computed.
    m_nHeaderExtraRows = m_nFixedHeaderRows >= 0 ? m_nFixedHeaderRows : MeasureHeaderExtraRows(dc, area);
    // The header grows by the lines its texts wrap into, and the table gives
    // those rows up, so nothing is drawn over the table.
    const int headerTop = area.top + titleHeight;
    m_rcHeader = {area.left, headerTop, area.right, headerTop + (headerRows + m_nHeaderExtraRows) * m_nRowHeight};
    if (tablePage) {
        const int top = m_rcHeader.bottom + down * m_nLineHeight;
        // The body is the page's rows less the extra header rows, starting one text line below the
        // header.
        m_rcBody = {area.left, top, area.right, top + (rows - m_nHeaderExtraRows) * m_nRowHeight};
        // Measured after m_rcBody is set, because MeasureNoteRows reads the body's width and
        // bottom.
        m_nNoteRows = m_nFixedNoteRows >= 0 ? m_nFixedNoteRows : MeasureNoteRows(dc, area);
    } else {
        // On a figure page, the first row holds the figure caption drawn by DrawFigurePage, and
        // the body takes the rest of the area.
        m_rcBody = {area.left, area.top + m_nRowHeight, area.right, area.bottom};
    }
}

LogicalFont CDrawPileDrivingReport::SelectValueFont(DeviceContext& dc) const
{
    // The caller gets back the face that was selected before, so it can restore it.
    const LogicalFont previous =
        SelectReportFont(dc, m_Content.m_fFontSize, QString::fromStdString(m_Content.GetFontName()));
    FitFontToRow(dc, m_nRowHeight);
    LogicalFont regular = dc.GetFont();
    regular.weight = 400;
    dc.SelectFont(regular);
    return previous;
}

std::vector<std::string> CDrawPileDrivingReport::TableNotes() const
{
    // A step-estimate note is added only when it has text.
    std::vector<std::string> notes = DrivingTableNotes(m_leftOut, m_entries, m_drift, m_silent, English());
    if (std::string step = DrivingStepEstimateNote(m_fEstimatedStep, English()); !step.empty())
        notes.push_back(std::move(step));
    return notes;
}

QStringList CDrawPileDrivingReport::NoteLines(DeviceContext& dc, int width) const
{
    QStringList lines;
    // Each note is wrapped on its own, so a note always starts on a new line.
    for (const std::string& note : TableNotes())
        lines += WrapToWidth(dc, QString::fromStdString(note), width);
    return lines;
}

int CDrawPileDrivingReport::MeasureNoteRows(DeviceContext& dc, const LogicalRect& area)
{
    // With no row height there are no rows to give, so 0 is returned before any measuring.
    if (m_nRowHeight == 0)
        return 0;
    const LogicalFont previous = SelectValueFont(dc);
    // The page is measured before a printer is known: texts a few
    // thousandths wider there wrap onto a line more than they did here, so
    // the lines are counted a little narrower than the table.
    const int width = std::abs(m_rcBody.Width());
    // The wrapping width is 2% narrower. For example, 1900 becomes 1862. This can only add lines,
    // so the rows reserved here cover the wider wrap used when drawing.
    const QStringList lines = NoteLines(dc, width - width / 50);
    // The product is taken in 64 bits; absolute values make the sign of the y axis irrelevant.
    const long long need = static_cast<long long>(lines.size()) * std::abs(GetLineHeight(&dc));
    dc.SelectFont(previous);
    // The line the layout keeps free under the table holds what it can.
    const long long free = std::abs(area.bottom - m_rcBody.bottom);
    if (need <= free)
        return 0;
    const long long row = std::abs(m_nRowHeight);
    // Rounds up to whole rows. For example, need 300, free 100 and a row of 100 give 2 rows.
    return static_cast<int>((need - free + row - 1) / row);
}

int CDrawPileDrivingReport::MeasureNoteRowsOnPaper(const CPrintPageSettings* settings, int paperWidthMm,
                                                   int paperHeightMm)
{
    // This is a trial table-page layout on the given paper. The page, the table-page count and the
    // fixed counts are forced and then restored, but the layout members keep this trial's values
    // until the next LayoutPage.
    return MeasureOnPaper(settings, paperWidthMm, paperHeightMm, [this](DeviceContext& dc, const LogicalRect& area) {
        // Laid out as a table page is, before the pages are counted.
        const int page0 = m_nCurPage;
        const int tablePages = m_Content.m_nTablePageCount;
        const int fixedHeader = m_nFixedHeaderRows;
        const int fixedNotes = m_nFixedNoteRows;
        m_nCurPage = 0;
        // At least one table page, so that page 0 is laid out as a table page.
        m_Content.m_nTablePageCount = std::max(1, tablePages);
        // -1 makes LayoutPage measure both the header and the notes instead of taking fixed
        // counts.
        m_nFixedHeaderRows = m_nFixedNoteRows = -1;
        LayoutPage(dc, area);
        m_nCurPage = page0;
        m_Content.m_nTablePageCount = tablePages;
        m_nFixedHeaderRows = fixedHeader;
        m_nFixedNoteRows = fixedNotes;
        return m_nNoteRows;
    });
}

int CDrawPileDrivingReport::MeasureHeaderExtraRows(DeviceContext& dc, const LogicalRect& area)
{
    // HeaderRowLines splits the width of m_rcPage, so it must be this area.
    m_rcPage = area;
    // Measured in the bold face the page is drawn in: a text that fits in
    // the regular face may not in the bold one.
    const LogicalFont previous = SelectReportFont(dc, m_Content.m_fFontSize, QString::fromStdString(m_Content.GetFontName()));
    LogicalFont bold = dc.GetFont();
    bold.weight = 700;
    dc.SelectFont(bold);
    FitFontToRow(dc, m_nRowHeight);
    int extra = 0;
    // A row whose texts need two lines adds one row.
    for (const int lines : HeaderRowLines(dc))
        extra += lines - 1;
    dc.SelectFont(previous);
    // The table keeps its caption rows and at least one data row.
    return std::min(extra, std::max(0, m_Content.m_nRowsPerPage - kDrivingCaptionRows - 1));
}

LogicalRect CDrawPileDrivingReport::PaperPrintArea(const CPrintPageSettings& settings, int paperWidthMm,
                                                   int paperHeightMm)
{
    // The margins come from the settings. The sign of top and bottom is flipped to fit the 0.1 mm
    // mapping that MeasureOnPaper sets up.
    const LogicalRect paper = ::PaperPrintArea(WantedMarginsMm(settings), paperWidthMm, paperHeightMm);
    return {paper.left, -paper.top, paper.right, -paper.bottom};
}

LogicalRect CDrawPileDrivingReport::A4PrintArea(const CPrintPageSettings& settings)
{
    // A4 is 210 × 297 mm.
    return PaperPrintArea(settings, 210, 297);
}

int CDrawPileDrivingReport::MeasureHeaderExtraRowsOnA4(const CPrintPageSettings* settings)
{
    return MeasureHeaderExtraRowsOnPaper(settings, 210, 297);
}

int CDrawPileDrivingReport::MeasureHeaderExtraRowsOnPaper(const CPrintPageSettings* settings, int paperWidthMm,
                                                          int paperHeightMm)
{
    return MeasureOnPaper(settings, paperWidthMm, paperHeightMm,
                          [this](DeviceContext& dc, const LogicalRect& area) { return MeasureHeaderExtraRows(dc, area); });
}

std::string CDrawPileDrivingReport::HeaderValue(int item) const
{
    // Values are looked up by the item's caption. Without a dictionary, or for a caption it lacks,
    // the value is empty.
    return m_pDictionary != nullptr
               ? m_pDictionary->Lookup(CPileDrivingPrintContent::GetProjectItemCaption(item), std::string())
               : std::string();
}

std::vector<int> CDrawPileDrivingReport::HeaderRowLines(DeviceContext& dc)
{
    std::vector<int> lines;
    for (const HeaderRowCells& row : LayoutHeaderTable(m_Content)) {
        // Each item takes three units of the row: one for its caption and two for its value. For
        // example, a width of 1800 with 2 items gives a unit of 300, a caption of 300 and a value
        // of 600.
        const int unit = m_rcPage.Width() / (3 * static_cast<int>(row.items.size()));
        int most = 1;
        for (const HeaderItemCells& item : row.items) {
            // Only the widths matter when measuring, so the boxes start at 0.
            const LogicalRect captionBox{0, 0, unit, m_nRowHeight};
            const LogicalRect valueBox{0, 0, 2 * unit, m_nRowHeight};
            most = std::max(most, DrawHeaderCellText(dc, QString::fromStdString(
                                                             CPileDrivingPrintContent::GetProjectItemCaption(item.item)),
                                                     captionBox, true));
            most = std::max(most, DrawHeaderCellText(dc, QString::fromStdString(HeaderValue(item.item)), valueBox, true));
        }
        // Each row's count is the largest over its cells, so it is 1 or 2.
        lines.push_back(most);
    }
    return lines;
}

int CDrawPileDrivingReport::DrawHeaderCellText(DeviceContext& dc, const QString& text, const LogicalRect& box,
                                              bool measureOnly)
{
    const double extent = dc.GetTextExtent(text).width() * kWrapFactor;
    // Only the first blank splits a text. A text without a blank stays on one line however wide it
    // is.
    const int blank = static_cast<int>(text.indexOf(QLatin1Char(' ')));
    // For example, an extent of 500 scales to 600, which exceeds a 400-wide box; a text with a
    // blank is then split into two halves of the box.
    if (extent > std::abs(box.Width()) + kWrapTolerance && blank >= 0) {
        if (!measureOnly) {
            const int half = box.Height() / 2;
            DrawTextInBox(dc, text.left(blank), box.left, box.top, box.Width(), half, 1, 1);
            DrawTextInBox(dc, text.mid(blank + 1), box.left, box.top + half, box.Width(), box.Height() - half, 1, 1);
        }
        // The second part is not measured again, so it is drawn in its half even if it is still
        // wide.
        return 2;
    }
    if (!measureOnly)
        DrawTextInBox(dc, text, box.left, box.top, box.Width(), box.Height(), 1, 1);
    return 1;
}

void CDrawPileDrivingReport::DrawHeaderTable(DeviceContext& dc)
{
    const std::vector<HeaderRowCells> rows = LayoutHeaderTable(m_Content);
    if (rows.empty())
        return;
    const std::vector<int> lines = HeaderRowLines(dc);
    int y = m_rcHeader.top;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const HeaderRowCells& row = rows[r];
        const int unit = m_rcHeader.Width() / (3 * static_cast<int>(row.items.size()));
        // Earlier rows are as tall as their line counts. The last row reaches m_rcHeader.bottom,
        // so it takes whatever the fixed or measured extra rows added.
        const int bottom = r + 1 == rows.size() ? m_rcHeader.bottom : y + lines[r] * m_nRowHeight;
        for (std::size_t i = 0; i < row.items.size(); ++i) {
            const int x = m_rcHeader.left + static_cast<int>(i) * 3 * unit;
            // The last item's value box reaches the right edge and absorbs the remainder of the
            // integer division.
            const int valueRight = i + 1 == row.items.size() ? m_rcHeader.right : x + 3 * unit;
            const LogicalRect caption{x, y, x + unit, bottom};
            const LogicalRect value{x + unit, y, valueRight, bottom};
            DrawCornerLines(dc, caption.left, caption.top, caption.right, caption.bottom, false);
            DrawCornerLines(dc, value.left, value.top, value.right, value.bottom, false);
            DrawHeaderCellText(dc, QString::fromStdString(CPileDrivingPrintContent::GetProjectItemCaption(row.items[i].item)),
                               caption, false);
            DrawHeaderCellText(dc, QString::fromStdString(HeaderValue(row.items[i].item)), value, false);
        }
        y = bottom;
    }
    // The outer frame is drawn last, with the flag set, over the cell lines.
    DrawCornerLines(dc, m_rcHeader.left, m_rcHeader.top, m_rcHeader.right, m_rcHeader.bottom, true);
}

int CDrawPileDrivingReport::TitleHeight() const
{
    // Unsigned; callers multiply it by down.
    return m_nLineHeight * 2;
}

void CDrawPileDrivingReport::DrawTablePage(DeviceContext& dc, int page)
{
    {
        // The title, centred in a face half again as large.
        const LogicalFont font = dc.GetFont();
        LogicalFont title = font;
        // For example, a face of height -40 becomes -60 for the title.
        title.height = font.height * 3 / 2;
        dc.SelectFont(title);
        // The title fills the space LayoutPage reserved between the page top and the header.
        DrawTextInRect(dc, {m_rcPage.left, m_rcPage.top, m_rcPage.right, m_rcHeader.top},
                       QString::fromUtf8(DrivingReportTitle(English())), 1, 1);
        dc.SelectFont(font);
    }
    DrawHeaderTable(dc);
    const std::vector<int> columns = ShownColumns(m_Content);
    const std::vector<DrivingTablePage> pages =
        PaginateBlowTable(BlowCount(), m_Content.m_nRowsPerPage, m_nHeaderExtraRows, m_nNoteRows);
    // With no shown columns, or a page outside the pagination, only the title and header are
    // drawn.
    if (columns.empty() || page < 0 || static_cast<std::size_t>(page) >= pages.size())
        return;
    const DrivingTablePage& rows = pages[static_cast<std::size_t>(page)];
    // Integer column width; the last column reaches the body's right edge.
    const int width = m_rcBody.Width() / static_cast<int>(columns.size());
    const auto columnLeft = [&](std::size_t c) { return m_rcBody.left + static_cast<int>(c) * width; };
    const auto columnRight = [&](std::size_t c) { return c + 1 == columns.size() ? m_rcBody.right : columnLeft(c) + width; };

    // Caption row, two rows high: a caption with a line break puts the unit
    // in the lower row.
    const int captionBottom = m_rcBody.top + kDrivingCaptionRows * m_nRowHeight;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const QString caption = QString::fromStdString(m_Content.GetColumnCaption(columns[c]));
        const int x1 = columnLeft(c);
        const int x2 = columnRight(c);
        DrawCornerLines(dc, x1, m_rcBody.top, x2, captionBottom, false);
        // Text before the break goes in the first caption row, and the rest goes in the row below
        // it.
        const qsizetype brk = caption.indexOf(QStringLiteral("\r\n"));
        if (brk >= 0) {
            DrawTextInBox(dc, caption.left(brk), x1, m_rcBody.top, x2 - x1, m_nRowHeight, 1, 1);
            DrawTextInBox(dc, caption.mid(brk + 2), x1, m_rcBody.top + m_nRowHeight, x2 - x1, m_nRowHeight, 1, 1);
        } else {
            DrawTextInBox(dc, caption, x1, m_rcBody.top, x2 - x1, captionBottom - m_rcBody.top, 1, 1);
        }
    }

    // The page with the average row gives the notes under the table the
    // rows they need.
    const int capacity = DataRowsPerPage(m_Content.m_nRowsPerPage, m_nHeaderExtraRows);
    // The notes are clamped to leave at least one data row. For example, a capacity of 15 and 4
    // note rows give 11 data rows, and the table's bottom rises by 4 rows.
    const int noteRows = rows.average ? std::clamp(m_nNoteRows, 0, capacity - 1) : 0;
    const int dataRows = capacity - noteRows;
    const int bodyBottom = m_rcBody.bottom - noteRows * m_nRowHeight;
    const int n = BlowCount();
    // binary_search below needs this list in ascending blow-number order.
    const std::vector<std::int32_t> outOfOrder = DrivingOutOfDepthOrder(m_entries);
    for (int r = 0; r < dataRows; ++r) {
        const int y1 = captionBottom + r * m_nRowHeight;
        // The last data row reaches bodyBottom, taking up the rounding.
        const int y2 = r + 1 == dataRows ? bodyBottom : y1 + m_nRowHeight;
        bool filled = false;
        // The dictionary is loaded with one row's values before the columns are looked up by
        // caption, so SetBlowValues must come first. Rows past the page's blows stay as empty
        // framed cells.
        if (m_pDrivingDictionary != nullptr) {
            if (r < rows.count) {
                const int index = rows.first + r;
                const PileDrivingBlowRecord& blow = m_entries[static_cast<std::size_t>(index)].average;
                // The printed row number is the entry's position plus one.
                m_pDrivingDictionary->SetBlowValues(
                    index + 1, blow, false,
                    std::binary_search(outOfOrder.begin(), outOfOrder.end(), blow.blowNumber));
                filled = true;
            } else if (r == rows.count && rows.average) {
                m_pDrivingDictionary->SetBlowValues(n + 1, CPileDrivingStats::AverageAll(m_entries),
                                                    DrivingNoCapacityBlows(m_entries) > 0);
                filled = true;
            }
        }
        // The values in regular weight under their bold captions.
        const LogicalFont bold = dc.GetFont();
        LogicalFont regular = bold;
        regular.weight = 400;
        dc.SelectFont(regular);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int x1 = columnLeft(c);
            const int x2 = columnRight(c);
            DrawCornerLines(dc, x1, y1, x2, y2, false);
            if (filled) {
                const std::string text = m_pDrivingDictionary->Lookup(m_Content.GetColumnCaption(columns[c]), std::string());
                DrawTextInBox(dc, QString::fromStdString(text), x1, y1, x2 - x1, y2 - y1, 1, 1);
            }
        }
        // Bold is restored for the rest of the page.
        dc.SelectFont(bold);
    }
    // The frame stops at bodyBottom; the notes below it are not framed.
    DrawCornerLines(dc, m_rcBody.left, m_rcBody.top, m_rcBody.right, bodyBottom, true);
    // Under the table with the average row, each note wrapped onto the
    // lines it needs in the face and size of the table's values.
    if (!rows.average)
        return;
    const LogicalFont font = SelectValueFont(dc);
    // Each line steps in the page's y direction.
    const int line = Down(dc) * std::abs(GetLineHeight(&dc));
    int y = bodyBottom;
    // The notes are drawn at the full body width, which is wider than the width they were counted
    // at.
    for (const QString& text : NoteLines(dc, std::abs(m_rcBody.Width()))) {
        DrawTextInRect(dc, {m_rcBody.left, y, m_rcBody.right, y + line}, text, 0, 1);
        y += line;
    }
    dc.SelectFont(font);
}

void CDrawPileDrivingReport::DrawFigure(QPainter& painter, const QRect& area, int figure, int mode) const
{
    // Without a chart callback, nothing is drawn.
    if (!m_drawChart)
        return;
    if (m_Content.IsMergeCurve()) {
        // The gap is at least 5, or 0.5% of the width when that is larger.
        const int gap = std::max(5, area.width() / 200);
        const LogicalRect figureArea{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
        std::vector<int> quantities;
        for (const int curve : ChosenCurves(m_Content))
            quantities.push_back(CPileDrivingPrintContent::GetCurveQuantityIndex(curve));
        PlaceMergedFigure(figureArea, gap, quantities, [&](int quantity, const LogicalRect& cell) {
            // Quantity indexes outside 0 to 6 get no chart, and the cell reports false.
            if (quantity < 0 || quantity > 6)
                return false;
            return m_drawChart(quantity, painter, QRect(cell.left, cell.top, cell.Width(), cell.Height()), mode);
        });
        return;
    }
    // Without merging, each figure shows the single curve chosen for that figure index.
    const int quantity = CPileDrivingPrintContent::GetCurveQuantityIndex(m_Content.GetSelectedCurve(figure));
    if (quantity >= 0 && quantity <= 6)
        m_drawChart(quantity, painter, area, mode);
}

void CDrawPileDrivingReport::DrawFigurePage(DeviceContext& dc, int page)
{
    const int figure = page - m_Content.m_nTablePageCount;
    // Mode 1 is used when printing; mode 2 is used on screen, and the picture renders below use it
    // too.
    const int mode = dc.IsPrinting() ? 1 : 2;
    PrintUpright(dc, m_rcBody, [&](QPainter& painter, const QRect& r) {
        // Margin of at least 5, or 0.5% of the width when that is larger.
        const int m = std::max(5, r.width() / 200);
        DrawFigure(painter, r.adjusted(m, m, -m, -m), figure, mode);
    });
    DrawTextInRect(dc, {m_rcPage.left, m_rcPage.top, m_rcPage.right, m_rcPage.top + m_nRowHeight},
                   English() ? QStringLiteral("Figure") : QStringLiteral("附图"), 0, 0);
}

QImage CDrawPileDrivingReport::RenderFigure(int figure, int widthMm, int heightMm) const
{
    // Sides are in pixels at 96 per inch.
    QImage image(PictureSidePixels(widthMm), PictureSidePixels(heightMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    // A null image, such as one with a side of zero, is returned without drawing.
    if (image.isNull())
        return image;
    QPainter painter(&image);
    DrawFigure(painter, image.rect(), figure, 2);
    return image;
}

bool CDrawPileDrivingReport::ExportFigureEmf(int figure, int widthMm, int heightMm, const std::string& path) const
{
    const int width = PictureSidePixels(widthMm);
    const int height = PictureSidePixels(heightMm);
    // Non-positive sides fail before any file is created.
    if (width <= 0 || height <= 0)
        return false;
    std::unique_ptr<EmfPaintDevice> device = CreateEmfDC(path, width, height, EmfReference{});
    if (device == nullptr)
        return false;
    {
        QPainter painter(device.get());
        painter.fillRect(QRect(0, 0, width, height), Qt::white);
        DrawFigure(painter, QRect(0, 0, width, height), figure, 2);
    }
    // The result is whatever Close reports.
    return device->Close();
}
