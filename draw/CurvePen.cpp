// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CurvePen.h"

#include "GlobalTables.h"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

// Turns a curve-pen entry into a QPen and works out how many times wider lines must be drawn on a
// device or painter, so printed and exported lines keep the screen's weight.
QPen CurvePen(int entry, int widthFactor)
{
    // An entry out of range falls back to the first or last pen.
    const PenDefinition& penEntry = g_DisplaySettings[static_cast<std::size_t>(std::clamp(entry, 0, kCurvePenCount - 1))];
    const ColorRef c = penEntry.color;
    // Red sits in the lowest byte, green in the next, blue above it.
    const QColor colour(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                        static_cast<int>((c >> 16) & 0xFFu));
    // Style 1 is dashed; any other style is solid.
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

int PenWidthFactor(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (device == nullptr)
        return 1;
    const QTransform t = painter.combinedTransform();
    // The transform's x scale, rotation included.
    const double scale = std::hypot(t.m11(), t.m12());
    // A degenerate or NaN scale falls back to the device's own factor.
    if (!(scale > 0.0))
        return PenWidthFactor(device);
    // Example: 600 dpi under a scale of 6.25 gives 96 dots per picture pixel, so the factor is 1,
    // not 6.
    return std::max(1, static_cast<int>(device->logicalDpiX() / scale) / 96);
}
