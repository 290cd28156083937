// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cmath>

// The axes of a wave plot as the picture shows them, found in its pixels the
// way an engineer finds them: the left value axis is the longest black
// vertical line at the plot's left edge, running from the top of the curves
// to their foot, and the time axis is the lowest black line across most of
// the plot's width within that run. A test reads a curve's value against
// these drawn axes, never against the plotter's own arithmetic.
struct DrawnPlotAxes {
    int top = -1;    // the row of the value axis's top end (the range's top)
    int foot = -1;   // the row of the time axis (the range's bottom)
    int left = -1;   // the column of the value axis

    bool Found() const { return top >= 0 && foot > top && left >= 0; }

    // The row of value y on an axis that runs from yMin at the foot to yMax
    // at the top, rounded to the nearest row.
    int Row(double y, double yMin, double yMax) const
    {
        return static_cast<int>(std::lround(foot - (y - yMin) / (yMax - yMin) * (foot - top)));
    }
};

// The drawn axes of the plot inside rect of the picture; not Found() when
// the picture holds no such lines there.
inline DrawnPlotAxes FindDrawnPlotAxes(const QImage& image, const QRect& rect)
{
    const QRect r = rect.intersected(image.rect());
    const QRgb black = qRgb(0, 0, 0);
    DrawnPlotAxes axes;
    if (r.isEmpty())
        return axes;
    // The value axis: the longest black run in the first few columns; a
    // curve crossing it breaks it for a few rows, which the run bridges.
    constexpr int kBridge = 4;
    int best = 0;
    for (int x = r.left(); x < r.left() + 4 && x <= r.right(); ++x) {
        int start = -1;
        int last = -1;
        for (int y = r.top(); y <= r.bottom() + kBridge + 1; ++y) {
            const bool on = y <= r.bottom() && image.pixel(x, y) == black;
            if (on) {
                if (start < 0)
                    start = y;
                last = y;
            } else if (start >= 0 && y - last > kBridge) {
                if (last - start + 1 > best) {
                    best = last - start + 1;
                    axes.left = x;
                    axes.top = start;
                    axes.foot = last;
                }
                start = -1;
            }
        }
    }
    if (best < 10)
        return {};
    // The time axis: the lowest row near the run's lower end that is black
    // across most of the plot (the zero line above it is as wide).
    const int threshold = r.width() * 3 / 4;
    for (int y = std::min(r.bottom(), axes.foot + 2); y >= axes.foot - 3; --y) {
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == black ? 1 : 0;
        if (n >= threshold) {
            axes.foot = y;
            return axes;
        }
    }
    return axes;
}
