// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TitleSelDlg.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(TitleSelDlgTest, EveryItemGetsACell)
{
    struct Case {
        int count, rows, columns;
    };
    // 7 items: 3 x 3 with two empty cells, so that the seventh has a cell of its own.
    for (const Case c : {Case{9, 3, 3}, Case{10, 3, 4}, Case{7, 3, 3}, Case{1, 1, 1}, Case{2, 2, 1}, Case{3, 3, 1}, Case{0, 0, 0}}) {
        const GridShape shape = GridShapeFor(c.count);
        EXPECT_EQ(shape.rows, c.rows) << c.count;
        EXPECT_EQ(shape.columns, c.columns) << c.count;
    }
    const GridShape seven = GridShapeFor(7);
    EXPECT_EQ(GridCellRect(seven, 300, 300, 6), QRect(0, 200, 100, 100));
    EXPECT_EQ(GridCellRect(seven, 300, 300, 9), QRect());
    EXPECT_EQ(GridCellRect(GridShapeFor(10), 374, 300, 7), QRect(3 * 93, 100, 93, 100));
}

TEST(TitleSelDlgTest, MouseChoosesTheCellUnderItAndPresetStaysOtherwise)
{
    TitleSelDlg dialog;
    dialog.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                     QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")});
    dialog.setSelectedIndex(4);
    dialog.show();
    QWidget* grid = dialog.gridWidget();
    grid->setFixedSize(300, 300);
    QApplication::processEvents();
    // Over an empty cell: the preset stays.
    QTest::mouseMove(grid, QPoint(250, 250));
    EXPECT_EQ(dialog.selectedIndex(), 4);
    QTest::mouseMove(grid, QPoint(50, 250));
    EXPECT_EQ(dialog.selectedIndex(), 6);
    // A click closes with the last highlighted cell.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(250, 250));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedIndex(), 6);
}
