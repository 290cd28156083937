// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QDialog>
#include <QRect>
#include <QStringList>

// Rows and columns of a grid that gives every one of count items a cell:
// columns from the square root, rows enough for all items.
struct GridShape {
    int rows = 0;
    int columns = 0;
};
GridShape GridShapeFor(int count);
// The cell of item index in a grid of width x height; an empty rectangle
// for an index outside the grid.
QRect GridCellRect(const GridShape& shape, int width, int height, int index);
// The cell under point, or -1 on no cell.
int GridCellAt(const GridShape& shape, int width, int height, const QPoint& point, int count);

// "Option": a modal picker that lays texts out as a grid, highlights the
// cell under the mouse and closes on a left click. The caller presets the
// selected index and reads it afterwards; closing without moving over a cell
// keeps the preset.
class TitleSelDlg : public QDialog {
    Q_OBJECT

public:
    explicit TitleSelDlg(QWidget* parent = nullptr);

    void SetItems(const QStringList& items);
    QRect GetCellRect(int index) const;
    int selectedIndex() const { return m_nSelected; }
    void setSelectedIndex(int index) { m_nSelected = index; }
    QWidget* gridWidget() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintGrid(QWidget* target);

    QStringList m_items;
    GridShape m_shape;
    int m_nSelected = 0;
    QWidget* m_grid = nullptr;
};
