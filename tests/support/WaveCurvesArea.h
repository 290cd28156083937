// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DrawWaveTool.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>

// Where the screen's wave plotter puts the curves of a w x h picture drawn
// with its label rows (legends above, time rows below), and the row of a
// value there: what the picture tests look for curves and marks with.
namespace WaveCurvesArea {

inline QRect Of(int w, int h)
{
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    QPainter painter(&image);
    DrawWaveTool plot;
    plot.DrawOnto(painter, QPoint(0, 0));
    plot.SetLabelsOutside(true);
    plot.Create(w, h);
    return plot.CurvesArea();
}

// The row of value y in such a picture whose range is -ymax to ymax.
inline int ValueRow(int w, int h, float y, float ymax)
{
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    QPainter painter(&image);
    DrawWaveTool plot;
    plot.DrawOnto(painter, QPoint(0, 0));
    plot.SetLabelsOutside(true);
    plot.Create(w, h);
    plot.SetRange(0.0f, 1.0f, ymax, -ymax);
    return plot.ToPixel(0.0f, y).y();
}

} // namespace WaveCurvesArea
