// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordTableBuilder.h"

#include "WordDocument.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using tinyxml2::XMLElement;

namespace {

// Points to twips at 20 per point, rounded to the nearest value with halves away from zero:
// 33.3333 pt is 666.67 and becomes 667 twips.
int ToTwips(float points)
{
    return static_cast<int>(std::lround(static_cast<double>(points) * 20.0));
}

} // namespace

WordTableBuilder::WordTableBuilder(int rows, int columns, float widthPt)
{
    AddRows(rows, columns, widthPt);
}

void WordTableBuilder::AppendTable(int rows, int columns, float widthPt)
{
    AddRows(rows, columns, widthPt);
}

// Shared by the constructor and AppendTable, so appended rows simply follow the existing ones,
// even with another column count or width. The per-cell width is rounded once, so a row's sum can
// differ from widthPt: 100 pt over 3 columns gives 3 × 667 = 2001 twips, not 2000.
void WordTableBuilder::AddRows(int rows, int columns, float widthPt)
{
    if (rows < 1 || columns < 1)
        return;
    const int each = ToTwips(widthPt / static_cast<float>(columns));
    for (int r = 0; r < rows; ++r)
        m_rows.emplace_back(static_cast<std::size_t>(columns), Cell{each, {}, false, false});
}

int WordTableBuilder::CellCount(int row) const
{
    // Rows are 1-based. Row 0 or a row past the end gives 0, and At then returns nullptr for any
    // column of it.
    if (row < 1 || row > RowCount())
        return 0;
    return static_cast<int>(m_rows[static_cast<std::size_t>(row - 1)].size());
}

// A 1-based lookup into the current cell vector, where horizontal merges have already erased
// cells. A continued cell is still returned, so callers that change a cell check continued
// themselves.
WordTableBuilder::Cell* WordTableBuilder::At(int row, int column)
{
    if (column < 1 || column > CellCount(row))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

const WordTableBuilder::Cell* WordTableBuilder::At(int row, int column) const
{
    if (column < 1 || column > CellCount(row))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

bool WordTableBuilder::HasCell(int row, int column) const
{
    const Cell* cell = At(row, column);
    return cell != nullptr && !cell->continued;
}

// Sum in twips of the widths of the cells before column in that row; column 1 gives 0. Both
// callers in Merge pass columns that exist in the row.
int WordTableBuilder::LeftEdge(int row, int column) const
{
    int edge = 0;
    for (int c = 1; c < column; ++c)
        edge += At(row, c)->width;
    return edge;
}

bool WordTableBuilder::AddWidth(int row, int column, float deltaPt)
{
    Cell* cell = At(row, column);
    if (cell == nullptr || cell->continued)
        return false;
    // The delta is rounded on its own, so +0.02 pt rounds to 0 twips: the width stays the same and
    // the call still returns true.
    const int width = cell->width + ToTwips(deltaPt);
    if (width <= 0)
        return false;
    cell->width = width;
    return true;
}

float WordTableBuilder::Width(int row, int column) const
{
    const Cell* cell = At(row, column);
    // Twips back to points. A continued cell reads as 0, the same as a missing one.
    return cell != nullptr && !cell->continued ? static_cast<float>(cell->width) / 20.0f : 0.0f;
}

bool WordTableBuilder::SetText(int row, int column, const std::string& text)
{
    Cell* cell = At(row, column);
    if (cell == nullptr || cell->continued)
        return false;
    cell->text = text;
    return true;
}

std::string WordTableBuilder::Text(int row, int column) const
{
    const Cell* cell = At(row, column);
    return cell != nullptr && !cell->continued ? cell->text : std::string();
}

bool WordTableBuilder::Merge(int row, int column, int row2, int column2)
{
    Cell* first = At(row, column);
    if (first == nullptr || first->continued || At(row2, column2) == nullptr)
        return false;
    // Non-empty texts are joined with "\r", which the layout writer turns into separate
    // paragraphs. Empty ones add nothing, so "a", "", "b" gives "a\rb".
    auto join = [](std::string& into, const std::string& text) {
        if (text.empty())
            return;
        into += into.empty() ? text : "\r" + text;
    };
    // Same-row case. Every cell in the range, the first included, must be outside any vertical
    // merge, because erasing one would leave a gap in that merge.
    if (row2 == row && column2 > column) {
        std::vector<Cell>& cells = m_rows[static_cast<std::size_t>(row - 1)];
        for (int c = column; c <= column2; ++c)
            if (cells[static_cast<std::size_t>(c - 1)].continued || cells[static_cast<std::size_t>(c - 1)].restarted)
                return false;
        for (int c = column + 1; c <= column2; ++c) {
            const Cell& other = cells[static_cast<std::size_t>(c - 1)];
            first->width += other.width;
            join(first->text, other.text);
        }
        // Erases the 0-based indices column..column2-1, which are the 1-based cells
        // column+1..column2. Merging (1,2) with (1,4) in a 5-cell row leaves 3 cells, and the old
        // fifth becomes column 3.
        cells.erase(cells.begin() + column, cells.begin() + column2);
        return true;
    }
    // Any pair that is neither later in the same row nor in a later row fails here, with nothing
    // changed.
    if (row2 <= row)
        return false;
    // Down a column the cells must line up exactly, or the merged cell
    // would have no straight edges.
    const int left = LeftEdge(row, column);
    std::vector<Cell*> below;
    // Each later row must hold a cell with exactly the same left edge and width. The cell found in
    // row2 must also be (row2, column2); every check comes before any change.
    for (int r = row + 1; r <= row2; ++r) {
        Cell* found = nullptr;
        for (int c = 1; c <= CellCount(r) && found == nullptr; ++c)
            if (LeftEdge(r, c) == left && At(r, c)->width == first->width)
                found = At(r, c);
        if (found == nullptr)
            return false;
        below.push_back(found);
    }
    if (At(row2, column2) != below.back())
        return false;
    // A cell that is already continued has no text left to add. restarted is cleared on each
    // absorbed cell, so a merge that began in these rows becomes part of this one.
    first->restarted = true;
    for (Cell* cell : below) {
        if (!cell->continued)
            join(first->text, cell->text);
        cell->text.clear();
        cell->continued = true;
        cell->restarted = false;
    }
    return true;
}

bool WordTableBuilder::SetRowFormat(int row, const RunFormat& format)
{
    if (row < 1 || row > RowCount())
        return false;
    // The row formats grow only when a format is set. In Layout, rows beyond their size, including
    // rows appended later, keep the table's format.
    if (m_rowFormats.size() < m_rows.size())
        m_rowFormats.resize(m_rows.size());
    m_rowFormats[static_cast<std::size_t>(row - 1)] = format;
    return true;
}

WordTableLayout WordTableBuilder::Layout(const RunFormat& format, int alignment, int sidePaddingTwips) const
{
    WordTableLayout layout;
    // Every cell boundary of every row, so that each cell spans whole grid
    // columns.
    std::vector<int> edges{0};
    // Edges in twips from each row's left end. Rows of 4000+4000 and 3000+5000 give edges 0, 3000,
    // 4000, 8000 and a grid of 3000, 1000, 4000.
    for (const auto& cells : m_rows) {
        int x = 0;
        for (const Cell& cell : cells) {
            x += cell.width;
            edges.push_back(x);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    auto gridIndex = [&edges](int x) {
        return static_cast<int>(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin());
    };
    for (std::size_t i = 1; i < edges.size(); ++i)
        layout.gridTwips.push_back(edges[i] - edges[i - 1]);

    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        WordTableRow& row = layout.rows.emplace_back();
        int x = 0;
        for (const Cell& cell : m_rows[r]) {
            WordTableCell& out = row.cells.emplace_back();
            out.text = cell.text;
            if (r < m_rowFormats.size())
                out.format = m_rowFormats[r];
            // The span is the number of grid edges between the cell's two edges. In that example
            // the first 4000 cell spans index(4000) − index(0) = 2, and the 5000 cell spans
            // index(8000) − index(3000) = 2.
            out.span = gridIndex(x + cell.width) - gridIndex(x);
            // Encoded as WordTableCell::verticalMerge expects: 1 starts a merge, 2 continues one,
            // 0 is none.
            out.verticalMerge = cell.restarted ? 1 : cell.continued ? 2 : 0;
            x += cell.width;
        }
    }
    layout.alignment = std::clamp(alignment, 0, 2);
    layout.format = format;
    layout.paragraphs = WordTableParagraphs::Single;
    layout.leftPaddingTwips = sidePaddingTwips;
    layout.rightPaddingTwips = sidePaddingTwips;
    return layout;
}

XMLElement* WordTableBuilder::Insert(WordDocument& doc, int pos, const RunFormat& format, int alignment,
                                     int sidePaddingTwips) const
{
    // An empty builder, or a position that is already inside a table, writes nothing.
    if (m_rows.empty() || doc.IsInTable(pos))
        return nullptr;
    // The table goes into an empty paragraph; that paragraph then follows it.
    if (doc.ParagraphStart(pos) != doc.ParagraphMark(pos))
        pos = doc.InsertParagraph(doc.ParagraphMark(pos));
    return doc.InsertTable(pos, Layout(format, alignment, sidePaddingTwips));
}

// Walks the written w:tr and w:tc elements in order. Cells merged across were erased before
// writing, and continued cells are still written, so this count matches the builder's. A missing
// row or cell on the way gives nullptr.
XMLElement* WordTableBuilder::CellElement(XMLElement* table, int row, int column) const
{
    if (table == nullptr || row < 1 || column < 1)
        return nullptr;
    XMLElement* tr = table->FirstChildElement("w:tr");
    for (int r = 1; tr != nullptr && r < row; ++r)
        tr = tr->NextSiblingElement("w:tr");
    XMLElement* tc = tr != nullptr ? tr->FirstChildElement("w:tc") : nullptr;
    for (int c = 1; tc != nullptr && c < column; ++c)
        tc = tc->NextSiblingElement("w:tc");
    return tc;
}
