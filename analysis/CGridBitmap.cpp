// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CGridBitmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// The height a text is placed by: the font's line, ascent plus descent.
int FontHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

} // namespace

CGridBitmap::CGridBitmap() = default;

CGridBitmap::~CGridBitmap()
{
    // The painter must let go of the picture before the picture goes.
    Detach();
    // Destroying the owned painter ends its painting on m_bitmap, which must happen while m_bitmap
    // still exists; Detach leaves an owned painter in place, so this reset is what ends it.
    m_own.reset();
}

void CGridBitmap::Create(int width, int height)
{
    // An attached painter gets its saved state back, and the owned painter ends, before m_bitmap
    // is replaced under it.
    Detach();
    m_own.reset();
    // The clamp to 1 keeps the picture non-empty and gives the cell arithmetic a positive size.
    m_nWidth = std::max(width, 1);
    m_nHeight = std::max(height, 1);
    m_bitmap = QImage(m_nWidth, m_nHeight, QImage::Format_RGB32);
    m_bitmap.fill(Qt::white);
    m_own = std::make_unique<QPainter>(&m_bitmap);
    m_dc = m_own.get();
    m_dc->setPen(QPen(Qt::black, 1));
}

void CGridBitmap::Attach(QPainter& painter, const QRect& at)
{
    // Any earlier painter, attached or owned, is let go first, so m_own is null here and Detach
    // will later see this painter as attached.
    Detach();
    m_own.reset();
    m_nWidth = std::max(at.width(), 1);
    m_nHeight = std::max(at.height(), 1);
    // This save is matched by the restore in Detach; translating lets the grid and cell code work
    // from (0, 0) as on an owned picture.
    painter.save();
    painter.translate(at.topLeft());
    painter.fillRect(QRect(0, 0, m_nWidth, m_nHeight), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    m_dc = &painter;
}

void CGridBitmap::Detach()
{
    // Only an attached painter is restored, and m_dc is then cleared so a second Detach restores
    // nothing; an owned painter stays in use.
    if (m_dc != nullptr && m_own == nullptr)
        m_dc->restore();
    if (m_own == nullptr)
        m_dc = nullptr;
}

void CGridBitmap::DrawGrid(int rows, int cols, const QPen* pen)
{
    // The counts persist, so DrawGrid(0, 0, pen) rules the earlier grid again.
    if (rows > 0)
        m_nRows = rows;
    if (cols > 0)
        m_nCols = cols;
    if (!m_dc || m_nRows <= 0 || m_nCols <= 0)
        return;
    if (pen != nullptr)
        m_dc->setPen(*pen);
    const int right = m_nWidth - 1;
    const int bottom = m_nHeight - 1;
    for (int r = 0; r < m_nRows; ++r) {
        // Integer division spreads the remainder over the rows: a height of 100 in 3 rows gives
        // lines at 0, 33 and 66, and the closing line at 99.
        const int y = r * m_nHeight / m_nRows;
        m_dc->drawLine(0, y, right, y);
    }
    m_dc->drawLine(0, bottom, right, bottom);
    for (int c = 0; c < m_nCols; ++c) {
        const int x = c * m_nWidth / m_nCols;
        m_dc->drawLine(x, 0, x, bottom);
    }
    m_dc->drawLine(right, 0, right, bottom);
}

QRect CGridBitmap::GetCellRect(int row, int col) const
{
    // Before any DrawGrid the counts are 0, so every cell is outside and comes back empty.
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return QRect(0, 0, 0, 0);
    // Width 100 in 3 columns puts column 1 at x 33 to 65: its left edge is the ruled line, and its
    // right edge stops one pixel before the next line.
    return QRect(QPoint(col * m_nWidth / m_nCols, row * m_nHeight / m_nRows),
                 QPoint((col + 1) * m_nWidth / m_nCols - 1, (row + 1) * m_nHeight / m_nRows - 1));
}

void CGridBitmap::DrawCellTextLeft(int row, int col, const QString& text, const QFont& font)
{
    const QRect cell = GetCellRect(row, col);
    if (!m_dc || cell.isEmpty())
        return;
    m_dc->setFont(font);
    const int l = FontHeight(font);
    // Example: a 14-pixel font in a cell with top 0 and bottom 39 puts the text at y = (39 - 14) /
    // 2 = 12, 7 pixels in from the left edge.
    const int x = cell.left() + l / 2;
    const int y = cell.top() + (cell.bottom() - cell.top() - l) / 2;
    // The text box reaches the picture's full size and is not clipped, so a text longer than its
    // cell runs on rather than being cut.
    m_dc->drawText(QRect(x, y, m_nWidth, m_nHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void CGridBitmap::DrawCellTextCenter(int row, int col, const QString& text, const QFont& font)
{
    const QRect cell = GetCellRect(row, col);
    if (!m_dc || cell.isEmpty())
        return;
    m_dc->setFont(font);
    const int l = FontHeight(font);
    const int x = (cell.left() + cell.right()) / 2;
    const int y = (cell.top() + cell.bottom()) / 2 - l / 2;
    // The box is two picture widths wide, centred on the cell's middle x, so AlignHCenter centres
    // any text on that point.
    m_dc->drawText(QRect(x - m_nWidth, y, 2 * m_nWidth, m_nHeight), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                   text);
}

const QImage& CGridBitmap::GetImage()
{
    // Ending the owned painter completes the picture; with m_dc null, later grid and text calls
    // draw nothing until Create or Attach.
    m_own.reset();
    m_dc = nullptr;
    return m_bitmap;
}
