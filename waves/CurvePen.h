// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QPen>

// The pen of a curve-pen entry of the display settings, its width scaled by
// widthFactor (the picture's pixels per inch / 96, truncated) so that printed
// and exported pictures keep the screen's line weight.
QPen CurvePen(int entry, int widthFactor);
