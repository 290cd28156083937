// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintTable.h"

#include "AppSettings.h"

#include <QBrush>
#include <QPen>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

int CentreX(const LogicalRect& cell)
{
    return (cell.left + cell.right) / 2;
}

int CentreY(const LogicalRect& cell)
{
    return (cell.top + cell.bottom) / 2;
}

// The top of a one-line text that sits in the middle of the cell.
int MiddleTextTop(const LogicalRect& cell, int fontHeight)
{
    return static_cast<int>(cell.top + ((cell.bottom - cell.top) - fontHeight) / 2.0);
}

// The room kept between a text and the cell's lines.
int Pad(int lineHeight)
{
    return std::max(1, lineHeight / 6);
}

int CellHeight(const LogicalRect& cell)
{
    // The absolute value keeps the height positive whichever way the y axis runs.
    return std::abs(cell.bottom - cell.top);
}

// The width of the text in the font the context has selected.
int TextWidth(const DeviceContext& dc, const QString& text)
{
    return dc.GetTextExtent(text).width();
}

} // namespace

// The text is first cut into words, then the words are packed greedily into lines; each width test
// measures the string in the font currently selected in dc.
QStringList WrapToWidth(const DeviceContext& dc, const QString& text, int width)
{
    // separator is what joins a word to the word before it: a blank after a space, nothing when
    // the word was split off at a "(". For example, "Speed(m/s) max" gives {"Speed", ""},
    // {"(m/s)", ""} and {"max", " "}.
    struct Word {
        QString text;
        QString separator;
    };
    std::vector<Word> words;
    QString separator;
    QString current;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            // Runs of blanks and leading blanks produce no empty words; the separator simply stays
            // a blank.
            if (!current.isEmpty())
                words.push_back({current, separator});
            current.clear();
            separator = QStringLiteral(" ");
        } else if (c == QLatin1Char('(') && !current.isEmpty()) {
            words.push_back({current, separator});
            current = c;
            separator.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        words.push_back({current, separator});

    QStringList lines;
    QString line;
    for (Word& word : words) {
        // A word that starts a line drops its separator.
        const QString joined = line.isEmpty() ? word.text : line + word.separator + word.text;
        if (TextWidth(dc, joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word.text;
        // An over-wide word is cut into the longest prefixes that fit, each at least one
        // character, so the loop always advances. A single character wider than the width still
        // gets its own line. The last piece stays in line so the next word can join it.
        while (line.size() > 1 && TextWidth(dc, line) > width) {
            qsizetype fit = line.size() - 1;
            while (fit > 1 && TextWidth(dc, line.left(fit)) > width)
                --fit;
            lines << line.left(fit);
            line = line.mid(fit);
        }
    }
    // Empty text still yields one empty line.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

namespace {

struct FittedText {
    LogicalFont font;
    QStringList lines;
    int lineHeight = 0;
    // Drawn as asked: on one line in the font given.
    bool asAsked = true;
};

// The text wrapped to the width; when its lines are taller than the height,
// the font shrinks until they fit (down to a fifth of its size). The fitted
// font is left selected.
FittedText FitText(DeviceContext& dc, const QString& text, LogicalFont font, int width, int height)
{
    FittedText fitted;
    dc.SelectFont(font);
    // A height of 0 takes the height the context reports for the selected font, so the shrinking
    // below has a number to scale.
    if (font.height == 0)
        font.height = dc.GetTextMetrics().height;
    // For example, a height of -40 gives a smallest size of 8.
    const int smallest = std::max(1, std::abs(font.height) / 5);
    for (;;) {
        dc.SelectFont(font);
        fitted.font = font;
        fitted.lines = WrapToWidth(dc, text, std::max(width, 1));
        fitted.lineHeight = dc.GetTextMetrics().height;
        // Broken lines keep a little room clear of the top and bottom
        // borders: a block that fills the cell touches its borders.
        const int lines = static_cast<int>(fitted.lines.size());
        // For two lines of 30 units, the block needs 60 + 5 = 65 units of cell height.
        const bool fits = lines * fitted.lineHeight + (lines > 1 ? fitted.lineHeight / 6 : 0) <= height;
        // The loop always ends: at the smallest size the lines are used even if they are still too
        // tall.
        if (fits || std::abs(font.height) <= smallest)
            break;
        fitted.asAsked = false;
        // Each step removes a tenth of the size and keeps the sign, for example -40, -36, -32.
        const int shrunk = std::max(smallest, std::abs(font.height) * 9 / 10);
        font.height = font.height < 0 ? -shrunk : shrunk;
    }
    // Text that wraps is never drawn as asked, even when the font did not shrink.
    if (fitted.lines.size() > 1)
        fitted.asAsked = false;
    return fitted;
}

// The lines, one under the other, as a block in the middle of the cell.
void DrawLines(DeviceContext& dc, const FittedText& fitted, const LogicalRect& cell, int x)
{
    // The block height leaves out the extra sixth that FitText allows. For a cell from 0 to 99
    // holding two lines of 30, the first line starts at y = 19. Lines are drawn in the font
    // FitText left selected, aligned by the caller's current setting.
    const int block = static_cast<int>(fitted.lines.size()) * fitted.lineHeight;
    int y = cell.top + (std::abs(cell.bottom - cell.top) - block) / 2;
    for (const QString& line : fitted.lines) {
        dc.TextOut(x, y, line);
        y += fitted.lineHeight;
    }
}

} // namespace

void CPrintTable::Attach(DeviceContext* dc, int left, int top, int right, int bottom)
{
    m_pDC = dc;
    m_rect = {left, top, right, bottom};
    if (m_pDC != nullptr)
        m_pDC->FillRect(m_rect, QBrush(QColor(255, 255, 255)));
}

int CPrintTable::GridFontHeight(int width, int height, int rows, int columns)
{
    // For a 700 by 200 rectangle with 4 rows and 7 columns: 100*8/7 = 114, 50*3/2 = 75, and the
    // cap is 100, so 75 is chosen.
    return std::min({(width / columns) * 8 / 7, (height / rows) * 3 / 2, 100});
}

void CPrintTable::DrawGrid(int rows, int columns, const QPen& pen, bool drawLines)
{
    // A count of zero or less keeps the previous one, so the cell arithmetic keeps its divisors.
    if (rows > 0)
        m_nRows = rows;
    if (columns > 0)
        m_nColumns = columns;
    // The counts are stored even when there is no context to draw on.
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    dc.SelectPen(pen);

    LogicalFont font;
    font.height = GridFontHeight(m_rect.Width(), m_rect.Height(), m_nRows, m_nColumns);
    // The face follows g_UiLanguage: the value 1 selects Arial, any other value selects the
    // Chinese face.
    font.face = g_UiLanguage == 1 ? QStringLiteral("Arial") : QStringLiteral("新宋体");
    dc.SelectFont(font);

    // The font is selected before this return so that cell texts drawn without grid lines still
    // use it.
    if (!drawLines)
        return;
    // Each row's top edge gets a line. Row m_nRows has no cell, so the bottom line is drawn
    // separately after the loop.
    for (int row = 0; row < m_nRows; ++row) {
        const int y = GetCellRect(row, 0).top;
        dc.MoveTo(m_rect.left, y);
        // Lines end one unit inside the rectangle, where the last cell's right and bottom edges
        // lie.
        dc.LineTo(m_rect.right - 1, y);
    }
    dc.MoveTo(m_rect.left, m_rect.bottom - 1);
    dc.LineTo(m_rect.right - 1, m_rect.bottom - 1);
    for (int column = 0; column < m_nColumns; ++column) {
        const int x = GetCellRect(0, column).left;
        dc.MoveTo(x, m_rect.top);
        dc.LineTo(x, m_rect.bottom - 1);
    }
    dc.MoveTo(m_rect.right - 1, m_rect.top);
    dc.LineTo(m_rect.right - 1, m_rect.bottom - 1);
}

LogicalRect CPrintTable::GetCellRect(int row, int column) const
{
    if (row < 0 || row > m_nRows - 1 || column < 0 || column > m_nColumns - 1)
        return {};
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    // Integer division spreads the remainder across the cells. For a width of 100 and 3 columns,
    // the lefts are 0, 33 and 66 and the rights are 32, 65 and 99; each cell ends one unit before
    // the next begins.
    return {m_rect.left + column * width / m_nColumns, m_rect.top + row * height / m_nRows,
            m_rect.left + (column + 1) * width / m_nColumns - 1,
            m_rect.top + (row + 1) * height / m_nRows - 1};
}

void CPrintTable::DrawCellTextCentered(int row, int column, const QString& text, const LogicalFont& font,
                                       bool vertical)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    // With centre alignment, x is the middle of the text.
    dc.SetTextAlign(DeviceContext::AlignCenter | DeviceContext::AlignTop);
    dc.SelectFont(font);
    const DeviceContext::TextMetrics metrics = dc.GetTextMetrics();
    // h, the height of the font as asked, sets the pads and the single-line offset.
    const int h = metrics.height;
    const LogicalRect cell = GetCellRect(row, column);

    if (vertical) {
        // Turned text runs up the cell on one line; a text longer than the
        // cell's height (less a pad at either end) is set smaller until it
        // fits whole, never cut and never over the cell's borders.
        const int room = std::abs(cell.bottom - cell.top) - 2 * Pad(h);
        LogicalFont smaller = font;
        int length = dc.GetTextExtent(text).width();
        for (int step = 1; step <= 12 && room > 0 && length > room; ++step) {
            smaller.height = static_cast<int>(font.height * std::pow(0.9, step));
            if (smaller.height == 0)
                break;
            dc.SelectFont(smaller);
            length = dc.GetTextExtent(text).width();
        }
        // Centred both ways: the line's middle at the cell's centre.
        const int across = dc.GetTextMetrics().height;
        dc.TextOut(CentreX(cell) - across / 2, CentreY(cell), text);
        return;
    }
    // The width is the cell less a pad at each side; the height is the whole cell.
    const FittedText fitted = FitText(dc, text, font, cell.right - cell.left - 2 * Pad(h), CellHeight(cell));
    if (fitted.asAsked)
        dc.TextOut(CentreX(cell), CentreY(cell) - h / 2, text);
    else
        DrawLines(dc, fitted, cell, CentreX(cell));
}

void CPrintTable::DrawCellTextWithUnit(int row, int column, const QString& text, const LogicalFont& font)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    dc.SetTextAlign(DeviceContext::AlignCenter | DeviceContext::AlignTop);
    dc.SelectFont(font);
    const LogicalRect cell = GetCellRect(row, column);
    const int pad = Pad(dc.GetTextMetrics().height);
    const FittedText fitted = FitText(dc, text, font, cell.right - cell.left - 2 * pad, CellHeight(cell));
    if (fitted.asAsked)
        dc.TextOut(CentreX(cell), CentreY(cell) - font.height / 2, text);
    else
        DrawLines(dc, fitted, cell, CentreX(cell));
}

void CPrintTable::DrawCellTextLeft(int row, int column, const QString& text, const LogicalFont& font)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
    dc.SelectFont(font);
    const LogicalRect cell = GetCellRect(row, column);
    // The text starts half a font height inside the left edge, for example 10 units for a height
    // of 20; the width it has runs from there to a pad before the right edge.
    const int x = cell.left + std::abs(font.height) / 2;
    const int pad = Pad(dc.GetTextMetrics().height);
    const FittedText fitted = FitText(dc, text, font, cell.right - x - pad, CellHeight(cell));
    if (fitted.asAsked)
        dc.TextOut(x, MiddleTextTop(cell, font.height), text);
    else
        DrawLines(dc, fitted, cell, x);
}

void CPrintTable::DrawCellTextRight(int row, int column, const QString& text, const LogicalFont& font)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    dc.SetTextAlign(DeviceContext::AlignRight | DeviceContext::AlignTop);
    dc.SelectFont(font);
    const LogicalRect cell = GetCellRect(row, column);
    // The text ends a quarter of a font height inside the right edge; the width it has runs from
    // the left edge less a pad.
    const int x = cell.right - std::abs(font.height) / 4;
    const int pad = Pad(dc.GetTextMetrics().height);
    const FittedText fitted = FitText(dc, text, font, x - cell.left - pad, CellHeight(cell));
    if (fitted.asAsked)
        dc.TextOut(x, MiddleTextTop(cell, font.height), text);
    else
        DrawLines(dc, fitted, cell, x);
}
