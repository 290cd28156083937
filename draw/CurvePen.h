// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QPen>

class QPaintDevice;
class QPainter;

// The pen of curve-pen entry (g_DisplaySettings) with its width multiplied
// by widthFactor.
QPen CurvePen(int entry, int widthFactor);
// trunc(logical dots per inch / 96) of the device drawn into, so that
// printed and exported pictures keep the line weight of the screen; at
// least 1.
int PenWidthFactor(const QPaintDevice* device);
// The same for what painter draws in: a painter whose transform already
// scales the picture's pixels up to the device (a page picture drawn as
// vectors on a printer) counts the device's dots per picture pixel, so that
// the line weight is not scaled twice.
int PenWidthFactor(const QPainter& painter);
