// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ValueColumn.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace ValueColumn {

QRect GroupBox(int left, int top, int right, int bottom)
{
    // The band (0, 0) to (160, 200) gives x 3, y 5, 154 wide, 190 high.
    return {left + 3, top + 5, (right - 3) - (left + 3), (bottom - 5) - (top + 5)};
}

int RowCentre(const QRect& group, int j, int count)
{
    // With top 5, height 190 and two rows: 5 + 180 * 1 / 4 + 8 = 58, then 5 + 180 * 3 / 4 + 8 =
    // 148; max keeps a count of zero from dividing by zero.
    return group.top() + (group.height() - 10) * (2 * j + 1) / (2 * std::max(count, 1)) + 8;
}

QRect RowField(const QRect& group, int centre)
{
    const int x = group.left() + 75;
    // Width clamped at zero for a narrow group.
    return {x, centre - 10, std::max(0, group.left() + group.width() - x - 10), 20};
}

QRect RowLabel(const QRect& group, int centre)
{
    return {group.left() + 10, centre - 5, 60, 20};
}

int AverageUpperHeight(int cy, int shownChannels)
{
    // cy 400 and two channels: 6 * 400 / 9 = 266.
    return (2 * shownChannels + 2) * cy / (2 * shownChannels + 5);
}

void PlaceRow(const QRect& group, int j, int count, QLabel* label, QLineEdit* field)
{
    const int centre = RowCentre(group, j, count);
    field->setGeometry(RowField(group, centre));
    label->setGeometry(RowLabel(group, centre));
    FitLabel(label);
}

void FitLabel(QLabel* label)
{
    // Starting from the parent's font lets a label shrunk before grow back when its text now fits.
    QFont font = label->parentWidget() != nullptr ? label->parentWidget()->font() : label->font();
    constexpr qreal kSmallestPoints = 6.0;
    // Half-point steps, stopping when the text fits or the next step would go below 6 points.
    while (QFontMetrics(font).horizontalAdvance(label->text()) > label->width()
           && font.pointSizeF() - 0.5 >= kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}

} // namespace ValueColumn
