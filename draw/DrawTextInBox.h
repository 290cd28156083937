// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

class DeviceContext;

// Two sides of the box (x1, y1)-(x2, y2): the top and left sides when
// topLeft is set, else the right and bottom sides.
void DrawCornerLines(DeviceContext& dc, int x1, int y1, int x2, int y2, bool topLeft);

// Places the text in the box at (x, y) of the given size with the text
// alignment in effect. horizontal: 0 at x, 2 at the right, else centred;
// vertical: 0 near y, 2 at the far side, else centred. Both 0 wraps the text
// into equal rows of equal character counts, at least one character a row.
void DrawTextInBox(DeviceContext& dc, const QString& text, int x, int y, int width, int height,
                   int horizontal, int vertical);
