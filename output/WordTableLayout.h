// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "RunFormat.h"

#include <string>
#include <vector>

// A table as the documents lay it out: a grid of columns and rows of cells
// that span grid columns, with the borders, paddings, row heights and text
// formats given up front. This is what a word processor's table turns into
// once its cells have been split and merged, so the reports describe the
// result instead of replaying the edits (WordTableBuilder replays them into
// one of these). Lengths are in twips (1/20 pt). WordDocument::InsertTable
// writes it into a document.
struct WordTableCell {
    // "\r" (or "\n") starts a new paragraph, "\t" is a tab, "\v" a line
    // break.
    std::string text;
    // Grid columns the cell covers.
    int span = 1;
    // 1 starts a cell merged with the cells below it, 2 continues one
    // (the continuing cell holds nothing); 0 no vertical merge.
    int verticalMerge = 0;
    // Overrides the table's text format where set (bold titles).
    RunFormat format;
    // -1 the table's alignment, else 0 left, 1 centred, 2 right.
    int alignment = -1;
    // A picture put into the cell (PNG, BMP, JPEG, GIF or EMF), its size in
    // points; empty for none.
    std::string picturePath;
    float pictureWidthPt = 0.0f;
    float pictureHeightPt = 0.0f;
};

struct WordTableRow {
    // Cells that cover fewer grid columns than the grid has leave the rest
    // of the row empty, without borders.
    std::vector<WordTableCell> cells;
    // 0: as high as the text needs.
    int heightTwips = 0;
    // The height is exact rather than at least.
    bool exactHeight = false;
};

// How the paragraphs of the cells are set.
enum class WordTableParagraphs {
    // Single line spacing, no space before or after and off the page's line
    // grid, so that rows of an exact height hold their text; aligned and
    // formatted as the table and cell say.
    Compact,
    // Single line spacing, the rest as the document's style has it;
    // aligned and formatted as the table and cell say.
    Single,
    // As the document's style has them, kept with the next paragraph and
    // off the line grid: an empty table to be typed into.
    Plain,
};

struct WordTableLayout {
    // Widths of the grid columns; their sum is the table's width.
    std::vector<int> gridTwips;
    std::vector<WordTableRow> rows;
    // A stated preferred width; 0 takes the sum of the grid.
    int widthTwips = 0;
    bool borders = true;
    // Cell paddings; -1 keeps the word processor's default.
    int leftPaddingTwips = -1;
    int rightPaddingTwips = -1;
    int topPaddingTwips = -1;
    int bottomPaddingTwips = -1;
    // Rows centred between the margins.
    bool centred = true;
    // 0 left, 1 centred, 2 right: the cells' paragraphs.
    int alignment = 1;
    // 0 top, 1 centred, 2 bottom.
    int verticalAlignment = 1;
    RunFormat format;
    WordTableParagraphs paragraphs = WordTableParagraphs::Compact;
    // The rows stay together on one page (WordDocument::KeepTableTogether).
    bool keepTogether = false;
};
