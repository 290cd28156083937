// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QImage>
#include <QRect>

#include <memory>

class QFont;
class QPainter;
class QPen;
class QString;

// A white picture ruled into equal cells, with text written into a cell;
// made for one drawing and then copied into the page picture.
class CGridBitmap {
public:
    CGridBitmap();
    ~CGridBitmap();
    CGridBitmap(const CGridBitmap&) = delete;
    CGridBitmap& operator=(const CGridBitmap&) = delete;

    // A white picture of width x height (at least 1 x 1); an earlier one goes.
    void Create(int width, int height);
    // Draws straight onto painter instead, over the rectangle at (filled
    // white), so that a picture made of vectors keeps its lines and texts;
    // the painter is given back as it was by Detach or the destructor.
    void Attach(QPainter& painter, const QRect& at);
    void Detach();
    // Rules rows x cols cells (a count of 0 or less keeps the earlier one)
    // with pen, or with the pen in use when pen is null; the last row and
    // column get their closing line on the picture's edge.
    void DrawGrid(int rows, int cols, const QPen* pen);
    // Cell (row, col) from the top left, right and bottom inclusive; the
    // empty rectangle for a cell outside the grid.
    QRect GetCellRect(int row, int col) const;
    // Text from the left of the cell, half a font height in, centred in
    // height.
    void DrawCellTextLeft(int row, int col, const QString& text, const QFont& font);
    // Text centred in the cell.
    void DrawCellTextCenter(int row, int col, const QString& text, const QFont& font);
    // The finished picture; drawing ends with it.
    const QImage& GetImage();

private:
    QImage m_bitmap;
    std::unique_ptr<QPainter> m_own;
    // The painter drawn with: m_own's, or the attached one.
    QPainter* m_dc = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nRows = 0;
    int m_nCols = 0;
};
