// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QColor>
#include <QImage>
#include <QLineEdit>

#include <utility>

// The first and the last column inside a field's frame holding a dark
// pixel: the part of its text the field's pixels show, or -1 and -1 where
// it shows none.
inline std::pair<int, int> InkedColumns(QLineEdit& field)
{
    const QImage image = field.grab().toImage();
    int first = -1;
    int last = -1;
    for (int x = 3; x < image.width() - 3; ++x) {
        for (int y = 3; y < image.height() - 3; ++y) {
            if (QColor(image.pixel(x, y)).lightness() < 180) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}
