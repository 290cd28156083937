// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPennwickWait.h"

#include "BusyWindow.h"
#include "ScreenUtils.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTimerEvent>

#include <algorithm>

namespace {

constexpr int kTimerInterval = 100;
constexpr double kOpacity = 192.0 / 255.0;
const QColor kBackground(0x50, 0x50, 0x50);
const QColor kArcColour(10, 240, 45);

QFont busyFont(int bandHeight)
{
    return CreateFontPt(QStringLiteral("宋体"), static_cast<float>(bandHeight / 4), false);
}

// The picture beside the arc: a drop hammer over a pile standing in the
// ground, drawn once.
const QImage& hammerPicture()
{
    static const QImage picture = [] {
        QImage image(104, 150, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // guide leader
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawRect(14, 6, 6, 138);
        p.drawRect(14, 6, 40, 5);
        // hammer block
        p.setBrush(QColor(0xe0, 0x8a, 0x1e));
        p.drawRoundedRect(QRectF(30, 18, 44, 34), 3, 3);
        p.setBrush(QColor(0xb0, 0x6a, 0x10));
        p.drawRect(44, 52, 16, 6);
        // pile
        p.setBrush(QColor(0xd8, 0xd8, 0xd0));
        p.drawRect(40, 64, 24, 80);
        // ground and the part of the pile below it
        p.setBrush(QColor(0x8b, 0x6b, 0x3e));
        p.drawRect(0, 112, 104, 38);
        p.setBrush(QColor(0xb8, 0xb8, 0xb0));
        p.drawRect(40, 112, 24, 38);
        // strike lines
        p.setPen(QPen(QColor(0xff, 0xff, 0xff), 2));
        p.drawLine(QPointF(30, 62), QPointF(22, 58));
        p.drawLine(QPointF(74, 62), QPointF(82, 58));
        return image;
    }();
    return picture;
}

} // namespace

CPennwickWait::CPennwickWait()
    : BusyTextWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_strText(DefaultText())
{
    setWindowOpacity(kOpacity);
    PlaceWindowOverForeground(this, 500, 400);
}

QString CPennwickWait::DefaultText()
{
    return QStringLiteral("操作正在进行中，请稍后...");
}

PennwickLayout CPennwickWait::Layout(QSize client, float angle, int textWidth)
{
    PennwickLayout l;
    const int cx = client.width() / 2;
    l.picture = QRect(cx - 250, (client.height() - 150) / 2, 104, 150);
    const int textLeft = l.picture.x() + l.picture.width() + 15;
    const int textRight = std::min(textLeft + 300, client.width() - 15);
    l.text = QRect(textLeft, (client.height() - 200) / 2, std::max(0, textRight - textLeft), 200);

    const int d = std::min(l.text.width(), l.text.height());
    const float side = static_cast<float>(d) / 2.0f;
    const float centreX = static_cast<float>(l.text.x()) + static_cast<float>(l.text.width()) / 2.0f;
    const float centreY = static_cast<float>(l.text.y()) + static_cast<float>(l.text.height()) / 2.0f -
                          static_cast<float>(d) / 8.0f;
    l.arc = QRectF(centreX - side / 2.0f, centreY - side / 2.0f, side, side);
    l.penWidth = std::max(2.0f, static_cast<float>(d) / 16.0f);

    const int arcBottom = static_cast<int>(l.arc.y() + l.arc.height());
    const int textBottom = l.text.y() + l.text.height();
    l.band = QRect(l.text.x(), arcBottom, l.text.width(), std::max(0, textBottom - arcBottom));
    if (textWidth > l.band.width()) {
        // A text wider than the band would be cut at both ends if it slid:
        // it stands still at the band's left edge, and the band takes the
        // window's room up to 15 pixels before its right edge (Render wraps
        // what is still too wide).
        l.band.setRight(std::max(l.band.right(), client.width() - 16));
        l.textLeft = l.band.x();
        return l;
    }
    // One tenth of the free width further right on every tick.
    const float freeStep = static_cast<float>(l.band.width() - textWidth) / (360.0f / kArcStep);
    l.textLeft = static_cast<int>(static_cast<float>(l.band.x()) + angle / kArcStep * freeStep);
    return l;
}

float CPennwickWait::AngleAfterTicks(int ticks)
{
    float angle = kArcStep;
    for (int i = 0; i < ticks; ++i) {
        angle += kArcStep;
        if (angle > 360.0f)
            angle = kArcStep;
    }
    return angle;
}

void CPennwickWait::Render(QPainter& painter, QSize client, float angle, const QString& text)
{
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), client), kBackground);
    const PennwickLayout bare = Layout(client, angle, 0);
    QFont font = busyFont(bare.band.height());
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const PennwickLayout l = Layout(client, angle, textWidth);
    // A text too wide for the band is wrapped in it; one that then needs
    // more lines than the band holds gets a smaller font.
    const QRect textRect(l.textLeft, l.band.y(), l.band.right() + 1 - l.textLeft, l.band.height());
    const bool wrapped = textWidth > bare.band.width();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | (wrapped ? Qt::TextWordWrap : Qt::TextSingleLine);
    while (wrapped && font.pixelSize() > 8
           && QFontMetrics(font).boundingRect(textRect, flags, text).height() > textRect.height())
        font.setPixelSize(font.pixelSize() - 1);

    painter.drawImage(l.picture, hammerPicture());

    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kArcColour);
    pen.setWidthF(l.penWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt counts angles counter-clockwise in sixteenths of a degree.
    painter.drawArc(l.arc, static_cast<int>((angle - kArcStep / 2.0f) * 16.0f), static_cast<int>(angle * 16.0f));

    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(textRect, flags, text);
    painter.restore();
}

void CPennwickWait::SetBusyText(const QString& text)
{
    m_strText = text;
    update();
}

void CPennwickWait::showEvent(QShowEvent* event)
{
    BusyTextWindow::showEvent(event);
    raise();
    m_timer.start(kTimerInterval, this);
}

void CPennwickWait::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    BusyTextWindow::hideEvent(event);
}

void CPennwickWait::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        BusyTextWindow::timerEvent(event);
        return;
    }
    m_fArcAngle += kArcStep;
    if (m_fArcAngle > 360.0f)
        m_fArcAngle = kArcStep;
    // Only the arc and the text change; a text too wide for the band
    // reaches further right.
    const QRect text = Layout(size(), m_fArcAngle, 0).text;
    update(text.united(QRect(text.x(), text.y(), std::max(0, width() - 15 - text.x()), text.height())));
}

void CPennwickWait::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Render(painter, size(), m_fArcAngle, m_strText);
}

void CPennwickWait::closeEvent(QCloseEvent* event)
{
    FilterBusyWindowClose(event);
}
