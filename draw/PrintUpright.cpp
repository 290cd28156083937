// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PrintUpright.h"

#include "DeviceContext.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

void PrintUpright(DeviceContext& dc, const LogicalRect& r, const std::function<void(QPainter&, const QRect&)>& draw)
{
    const int w = r.right - r.left;
    const int h = std::abs(r.bottom - r.top);
    if (w <= 0 || h <= 0)
        return;
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter into(&picture);
        draw(into, QRect(0, 0, w, h));
    }
    // The first row goes to r.top wherever the device puts that edge.
    const QPointF top = dc.ToDevice(r.left, r.top);
    const QPointF bottom = dc.ToDevice(r.right, r.bottom);
    const bool upsideDown = top.y() > bottom.y();
    const QRectF target = QRectF(top, bottom).normalized();
    dc.Painter().drawImage(target, upsideDown ? picture.mirrored(false, true) : picture);
}
