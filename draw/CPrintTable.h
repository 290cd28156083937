// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DeviceContext.h"

#include <QString>
#include <QStringList>

class QPen;

// The text in lines no wider than width in the selected font: broken at
// blanks and before the "(" of a name(unit); a word that is wider than the
// width on its own (a Chinese sentence without blanks) is broken between
// characters. At least one line.
QStringList WrapToWidth(const DeviceContext& dc, const QString& text, int width);

// A printed table: a rectangle cut into equal rows and columns, its grid
// lines and texts placed in cells. Cells count from 0, rows from the top
// and columns from the left. Draw in this order: Attach, DrawGrid, then the
// cell texts; the grid leaves its table font selected for them.
class CPrintTable {
public:
    // Fills the rectangle with white and remembers it. The context must
    // outlive the table's drawing.
    void Attach(DeviceContext* dc, int left, int top, int right, int bottom);
    // A positive rows or columns value replaces the table's own. Selects the
    // pen and the table font; draws the lines when asked.
    void DrawGrid(int rows, int columns, const QPen& pen, bool drawLines);
    // The cell's rectangle; (0, 0, 0, 0) outside the grid.
    LogicalRect GetCellRect(int row, int column) const;

    // Every text stays whole and inside its cell: one that is too wide
    // wraps at its blanks (a name(unit) also before its unit; a word
    // longer than the cell between characters), and when the lines are too
    // tall for the cell the font shrinks until they fit. The lines stand as
    // a block in the middle of the cell.
    //
    // Centred in the cell. A vertical text needs a font turned by 90
    // degrees; it stays on one line, cut to the characters the cell's
    // height holds.
    void DrawCellTextCentered(int row, int column, const QString& text, const LogicalFont& font,
                              bool vertical);
    // Centred; a text of the form name(unit) breaks before its unit first.
    void DrawCellTextWithUnit(int row, int column, const QString& text, const LogicalFont& font);
    void DrawCellTextLeft(int row, int column, const QString& text, const LogicalFont& font);
    void DrawCellTextRight(int row, int column, const QString& text, const LogicalFont& font);

    // The font height the grid chooses for cells of that many units:
    // proportional to the cells, at most 100.
    static int GridFontHeight(int width, int height, int rows, int columns);

private:
    LogicalRect m_rect;
    // One row and column until the grid says otherwise, so the cell
    // arithmetic never divides by zero.
    int m_nRows = 1;
    int m_nColumns = 1;
    DeviceContext* m_pDC = nullptr;
};
