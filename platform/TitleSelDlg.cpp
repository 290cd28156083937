// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TitleSelDlg.h"

#include "AppSettings.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

// Example: count 5 gives side 2, columns 3 and rows 2; count 6 gives side 2, columns 2 and rows 3;
// a count of 0 or less gives a 0 x 0 shape.
GridShape GridShapeFor(int count)
{
    if (count <= 0)
        return {};
    GridShape shape;
    // This is the floor of the square root, and it is at least 1 because count is at least 1 here,
    // so the modulo below never divides by zero.
    const int side = static_cast<int>(std::sqrt(static_cast<double>(count)));
    shape.columns = side + (count % side != 0 ? 1 : 0);
    shape.rows = (count + shape.columns - 1) / shape.columns;
    return shape;
}

QRect GridCellRect(const GridShape& shape, int width, int height, int index)
{
    // A 0 x 0 shape makes rows * columns 0, so every index returns here and the divisions below
    // never see a zero.
    if (index < 0 || index >= shape.rows * shape.columns)
        return {};
    // Integer division: with width 374 and 3 columns each cell is 124 wide and the last ends at
    // 371, so the two leftover pixels belong to no cell. The -1 keeps the right and bottom edges
    // inside the cell.
    const int cellWidth = width / shape.columns;
    const int cellHeight = height / shape.rows;
    const int column = index % shape.columns;
    const int row = index / shape.columns;
    return QRect(QPoint(column * cellWidth, row * cellHeight), QPoint((column + 1) * cellWidth - 1, (row + 1) * cellHeight - 1));
}

int GridCellAt(const GridShape& shape, int width, int height, const QPoint& point, int count)
{
    // Only the first count cells are tried, so a trailing empty cell of the grid gives -1.
    for (int i = 0; i < count; ++i) {
        if (GridCellRect(shape, width, height, i).contains(point))
            return i;
    }
    return -1;
}

TitleSelDlg::TitleSelDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(g_UiLanguage == 1 ? QStringLiteral("Option") : QStringLiteral("选择"));
    auto* layout = new QVBoxLayout(this);
    // The grid is painted and clicked through this dialog's event filter. Mouse tracking delivers
    // moves even when no button is held.
    m_grid = new QWidget(this);
    m_grid->setMinimumSize(374, 300);
    m_grid->setMouseTracking(true);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid);
}

void TitleSelDlg::SetItems(const QStringList& items)
{
    m_items = items;
    m_shape = GridShapeFor(static_cast<int>(items.size()));
}

QRect TitleSelDlg::GetCellRect(int index) const
{
    return GridCellRect(m_shape, m_grid->width(), m_grid->height(), index);
}

bool TitleSelDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    // Returning true keeps the grid widget's own paint handling from running.
    case QEvent::Paint:
        PaintGrid(m_grid);
        return true;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Lines and empty cells keep the last highlighted cell.
        const int cell = GridCellAt(m_shape, m_grid->width(), m_grid->height(), mouse->position().toPoint(),
                                    static_cast<int>(m_items.size()));
        if (cell >= 0 && cell != m_nSelected) {
            m_nSelected = cell;
            m_grid->repaint();
        }
        return true;
    }
    // Every button press is swallowed. Only a left press closes the dialog as accepted, with
    // m_nSelected holding the last highlighted cell.
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            accept();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void TitleSelDlg::PaintGrid(QWidget* target)
{
    const int w = target->width();
    const int h = target->height();
    // The grid is drawn off screen first and then copied to the widget in one step.
    QPixmap bitmap(w, h);
    bitmap.fill(Qt::white);
    {
        QPainter p(&bitmap);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(0, 0, w - 1, h - 1);
        // The lines step by h / rows, the same integer cell size that GridCellRect uses, so
        // highlights and text line up with them.
        for (int i = 1; i < m_shape.rows; ++i)
            p.drawLine(0, i * (h / m_shape.rows), w, i * (h / m_shape.rows));
        for (int j = 1; j < m_shape.columns; ++j)
            p.drawLine(j * (w / m_shape.columns), 0, j * (w / m_shape.columns), h);
        for (int i = 0; i < m_items.size(); ++i) {
            const QRect cell = GetCellRect(i);
            if (i == m_nSelected)
                p.fillRect(cell.adjusted(1, 1, 0, 0), QColor(200, 200, 200));
            p.drawText(cell.adjusted(10, 10, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_items[i]);
        }
    }
    QPainter(target).drawPixmap(0, 0, bitmap);
}
