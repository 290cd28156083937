// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CurvePen.h"

#include "GlobalTables.h"

#include <QColor>
#include <QPaintDevice>

#include <algorithm>

QPen CurvePen(int entry, int widthFactor)
{
    const PenDefinition& penEntry = g_DisplaySettings[static_cast<std::size_t>(std::clamp(entry, 0, kCurvePenCount - 1))];
    const ColorRef c = penEntry.color;
    const QColor colour(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                        static_cast<int>((c >> 16) & 0xFFu));
    QPen pen(colour, penEntry.width * widthFactor, penEntry.style == 1 ? Qt::DashLine : Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

int PenWidthFactor(const QPaintDevice* device)
{
    // A device below 96 dots per inch still draws lines one pixel wide.
    return device != nullptr ? std::max(1, device->logicalDpiX() / 96) : 1;
}
