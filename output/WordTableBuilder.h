// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "RunFormat.h"
#include "WordTableLayout.h"

#include <tinyxml2.h>

#include <string>
#include <vector>

class WordDocument;

// A table laid out in memory the way a word processor lays out a table
// it was asked for: rows of cells of equal width, then cells widened or
// narrowed one by one, merged across a row or down a column and filled
// with text, and put into a document in one piece. Rows and cells are
// counted from 1, and a row's cells are counted as the word processor
// counts them after its merges: a cell merged into the one on its left is
// gone and the cells after it move one place to the left.
//
// Rows whose cells end at different places are written on a common grid
// of every cell boundary, so that Word and LibreOffice show each cell at
// its own width.
class WordTableBuilder {
public:
    // rows x columns cells sharing widthPt equally; nothing for a count
    // below 1.
    WordTableBuilder(int rows, int columns, float widthPt);

    // A table added right below this one joins it, as the word processor
    // joins two tables with nothing between them: its rows (columns cells
    // of equal width sharing widthPt) follow this table's rows.
    void AppendTable(int rows, int columns, float widthPt);

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // Cells of the row; 0 outside the table.
    int CellCount(int row) const;
    // Cells that exist: not a row or column outside the table, and not a
    // cell merged into the one above.
    bool HasCell(int row, int column) const;

    // The cell's width changes by deltaPt, the others of its row stay.
    // False for a cell that does not exist or a width that would not be
    // positive.
    bool AddWidth(int row, int column, float deltaPt);
    float Width(int row, int column) const;
    // Text of the cell: "\t" a tab, "\r" a new paragraph.
    bool SetText(int row, int column, const std::string& text);
    std::string Text(int row, int column) const;
    // The row's texts in format over the table's (a caption row in a
    // smaller size); false for a row outside the table.
    bool SetRowFormat(int row, const RunFormat& format);

    // Merges cell (row, column) with (row2, column2): in the same row, the
    // cells from the first to the second become one as wide as all of
    // them; in the same column of a later row, the cells from the first
    // down to the second become one cell (they must share their left and
    // right edges). The merged cell keeps the texts that were not empty,
    // one paragraph each, and is addressed as (row, column). False, with
    // nothing changed, for any other pair.
    bool Merge(int row, int column, int row2, int column2);

    // The table as it stands, its paragraphs in format and alignment (0
    // left, 1 centred, 2 right) with single line spacing, centred, with
    // all borders and its cells centred vertically.
    // sidePaddingTwips: the cells' left and right padding; -1 keeps the word
    // processor's default.
    WordTableLayout Layout(const RunFormat& format, int alignment, int sidePaddingTwips = -1) const;

    // Puts the table into the document at pos: into the paragraph that
    // holds pos when it is empty, otherwise into a new paragraph made
    // after it; the table is centred, with all borders, its cells
    // centred vertically, and its paragraphs take format and alignment
    // (0 left, 1 centred, 2 right) with single line spacing. Returns the
    // table element in the document (nullptr when pos is inside a table,
    // where none is put).
    tinyxml2::XMLElement* Insert(WordDocument& doc, int pos, const RunFormat& format, int alignment,
                                 int sidePaddingTwips = -1) const;

    // The cell element (row, column) of a table put in by Insert, as
    // counted by the builder; nullptr when there is no such cell.
    tinyxml2::XMLElement* CellElement(tinyxml2::XMLElement* table, int row, int column) const;

private:
    struct Cell {
        // Twips: what the document stores.
        int width = 0;
        std::string text;
        // Merged into the cell above: written as the continuation of a
        // vertical merge.
        bool continued = false;
        // First of a vertical merge.
        bool restarted = false;
    };

    Cell* At(int row, int column);
    const Cell* At(int row, int column) const;
    int LeftEdge(int row, int column) const;
    void AddRows(int rows, int columns, float widthPt);

    std::vector<std::vector<Cell>> m_rows;
    // By row; an empty format keeps the table's.
    std::vector<RunFormat> m_rowFormats;
};
