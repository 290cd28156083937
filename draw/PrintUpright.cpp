// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PrintUpright.h"

#include "DeviceContext.h"

#include <QPainter>
#include <QTransform>

#include <cstdlib>

void PrintUpright(DeviceContext& dc, const LogicalRect& r, const std::function<void(QPainter&, const QRect&)>& draw)
{
    const int w = r.right - r.left;
    const int h = std::abs(r.bottom - r.top);
    if (w <= 0 || h <= 0)
        return;
    // The first row goes to r.top wherever the device puts that edge.
    const QPointF top = dc.ToDevice(r.left, r.top);
    const QPointF bottom = dc.ToDevice(r.right, r.bottom);
    QPainter& painter = dc.Painter();
    painter.save();
    // The picture's pixels are scaled onto the rectangle by the painter, so
    // that its lines and texts reach the printer, PDF or metafile as lines
    // and texts; pens scale with it and keep their weight on the page.
    QTransform toDevice;
    toDevice.translate(top.x(), top.y());
    toDevice.scale((bottom.x() - top.x()) / w, (bottom.y() - top.y()) / h);
    painter.setWorldTransform(toDevice, true);
    const QRect picture(0, 0, w, h);
    painter.setClipRect(picture, Qt::IntersectClip);
    painter.fillRect(picture, Qt::white);
    draw(painter, picture);
    painter.restore();
}
