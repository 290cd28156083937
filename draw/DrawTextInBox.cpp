// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrawTextInBox.h"

#include "DeviceContext.h"

#include <QSize>

#include <algorithm>

void DrawCornerLines(DeviceContext& dc, int x1, int y1, int x2, int y2, bool topLeft)
{
    dc.MoveTo(x2, y1);
    if (topLeft) {
        dc.LineTo(x1, y1);
        dc.LineTo(x1, y2);
    } else {
        dc.LineTo(x2, y2);
        dc.LineTo(x1, y2);
    }
}

namespace {

void WrapTextInBox(DeviceContext& dc, const QString& text, int x, int y, int width, int height, int d)
{
    const QSize extent = dc.GetTextExtent(text);
    const int cy = extent.height();
    if (extent.width() <= width || text.isEmpty()) {
        dc.TextOut(x, y + (height + d * cy) / 2, text);
        return;
    }
    const int length = static_cast<int>(text.size());
    const int average = static_cast<int>(static_cast<double>(extent.width()) / length + 0.5);
    // A box narrower than one character still shows the text, one
    // character a row, instead of dividing by zero rows.
    const int perLine = average > 0 ? std::max(width / average, 1) : length;
    const int lines = length / perLine + (length % perLine != 0 ? 1 : 0);
    const int rowHeight = height / lines;
    int rowTop = y;
    for (int start = 0; start < length; start += perLine) {
        dc.TextOut(x, rowTop + (d * cy + rowHeight) / 2, text.mid(start, perLine));
        rowTop += rowHeight;
    }
}

} // namespace

void DrawTextInBox(DeviceContext& dc, const QString& text, int x, int y, int width, int height,
                   int horizontal, int vertical)
{
    // A printed page runs y upwards, a picture downwards: the text's height
    // counts the other way.
    const int d = dc.IsPrinting() ? 1 : -1;
    if (horizontal == 0 && vertical == 0) {
        WrapTextInBox(dc, text, x, y, width, height, d);
        return;
    }
    const QSize extent = dc.GetTextExtent(text);
    const int cx = extent.width();
    const int cy = extent.height();

    int left = x + (width - cx) / 2;
    if (horizontal == 0)
        left = x;
    else if (horizontal == 2)
        left = static_cast<int>(x + width - 1.1 * cx);

    int top = y + (height + d * cy) / 2;
    if (vertical == 0)
        top = y + 2;
    else if (vertical == 2)
        top = y + height + d * cy;
    dc.TextOut(left, top, text);
}
