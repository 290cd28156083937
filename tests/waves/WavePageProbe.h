// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CDlgYMaxSet.h"
#include "CurvePen.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

#include <functional>

// What the wave-page tests look at pages with: rendered pictures by
// property (a colour at or near a pixel, in a column, in a band of rows) and
// the ordinate dialog a page opens.
namespace WavePageProbe {

// The colour of a curve-pen entry as the pages draw it.
inline QColor PenColour(int entry)
{
    return CurvePen(entry, 1).color();
}

// Whether colour is within radius pixels of (x, y).
inline bool ColourNear(const QImage& image, int x, int y, const QColor& colour, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (image.rect().contains(px, py) && image.pixelColor(px, py) == colour)
                return true;
        }
    }
    return false;
}

// Whether colour is anywhere in column x between rows top and bottom
// (exclusive).
inline bool ColumnHas(const QImage& image, int x, const QColor& colour, int top = 0, int bottom = -1)
{
    const int end = bottom < 0 ? image.height() : bottom;
    for (int y = top; y < end; ++y) {
        if (image.pixelColor(x, y) == colour)
            return true;
    }
    return false;
}

// Whether colour is anywhere in rows top to bottom (exclusive).
inline bool BandHas(const QImage& image, int top, int bottom, const QColor& colour)
{
    for (int x = 0; x < image.width(); ++x) {
        if (ColumnHas(image, x, colour, top, bottom))
            return true;
    }
    return false;
}

// Sends the widget a mouse move to (x, y), or a left double click there.
inline void MoveMouse(QWidget* widget, int x, int y = 100)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

inline void DoubleClick(QWidget* widget, int x, int y)
{
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &click);
}

// Runs action once the next modal dialog is open; the dialog is handed
// over, or nullptr when none opened.
inline void OnNextDialog(std::function<void(CDlgYMaxSet*)> action)
{
    QTimer::singleShot(0, qApp, [action] {
        action(qobject_cast<CDlgYMaxSet*>(QApplication::activeModalWidget()));
    });
}

} // namespace WavePageProbe
