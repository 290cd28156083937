// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWaitView.h"

#include "AppSettings.h"
#include "BusyWindow.h"
#include "ScreenUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QTimerEvent>

#include <algorithm>

namespace {

// Height kept below the ring for the text.
constexpr int kTextBandHeight = 30;
// m_nFrame wraps at 12 and each frame turns the ring 30 degrees, so one full turn takes 12 ticks,
// 1.2 s at 100 ms a tick.
constexpr int kFrames = 12;
// 150/255 is about 0.59.
constexpr double kOpacity = 150.0 / 255.0;

QWidget* topLevelTitled(const QString& title)
{
    // The first visible top-level window whose title matches exactly; hidden windows are skipped.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    }
    return nullptr;
}

QRect screenWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {0, 0, 640, 480};
    const QRect area = screen->availableGeometry();
    // Only the work area's size is kept; the rectangle always starts at 0,0.
    return {0, 0, area.width(), area.height()};
}

} // namespace

CWaitView::CWaitView(const QString& secondText, const QString& ownerTitle)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_strText(DefaultText())
{
    // Every paint covers the whole widget with the back buffer, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowOpacity(kOpacity);
    QWidget* owner = nullptr;
    // Both texts must be non-empty; otherwise the work area is used even when a window with that
    // title exists.
    if (!secondText.isEmpty() && !ownerTitle.isEmpty())
        owner = topLevelTitled(ownerTitle);
    setGeometry(owner != nullptr ? owner->frameGeometry() : screenWorkArea());
}

QString CWaitView::DefaultText()
{
    return g_UiLanguage == 1 ? QStringLiteral("Please wait a moment")
                             : QStringLiteral("操作正在执行中，请稍后");
}

void CWaitView::Render(QPainter& painter, QSize client, int frame, const QString& text)
{
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), client), Qt::white);
    const int band = text.isEmpty() ? 0 : kTextBandHeight;
    // The square is kept inside the client minus the text band and is never negative. If
    // ScaleByDpi(150) gives 150, a 400x170 client with text gives min(150, 400, 140) = 140.
    const int side = std::max(0, std::min({ScaleByDpi(150), client.width(), client.height() - band}));
    const QRect square((client.width() - side) / 2, (client.height() - side) / 2, side, side);

    // frame % 6 gives 0 to 5 dots twice per turn of the ring.
    const QString shown = text + QString(frame % 6, QLatin1Char('.'));
    painter.setPen(QColor(255, 0, 0));
    const QFontMetrics metrics(painter.font());
    // The text is left-aligned with the square and its top sits ScaleByDpi(10) below it.
    painter.drawText(QPoint(square.left(), square.bottom() + 1 + ScaleByDpi(10) + metrics.ascent()), shown);

    // With no room for the ring, only the white fill and the text are drawn.
    if (side > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(square).center();
        painter.translate(centre);
        painter.rotate(frame * 30.0);
        painter.translate(-centre);
        // The ring's diameter is 0.75 of the side and the pen is a quarter side wide, so its outer
        // edge just meets the square. With a side of 140 that is a 105 ring, a 35 pen and 52.5 +
        // 17.5 = 70.
        const double ring = side * 0.75;
        const QRectF box(centre.x() - ring / 2.0, centre.y() - ring / 2.0, ring, ring);
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0.0, QColor(0, 255, 0));
        gradient.setColorAt(0.75, QColor(0, 165, 0));
        gradient.setColorAt(1.0, Qt::white);
        painter.setPen(QPen(QBrush(gradient), side / 4.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box);
    }
    // This undoes the rotation, pen and antialiasing for the caller's painter.
    painter.restore();
}

void CWaitView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    raise();
    renderBackBuffer();
    // The buffer is drawn before the timer starts, so the first paint already has a frame.
    m_timer.start(kTimerInterval, this);
}

void CWaitView::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void CWaitView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_nFrame = (m_nFrame + 1) % kFrames;
    renderBackBuffer();
    update();
}

void CWaitView::renderBackBuffer()
{
    // A new image starts uninitialised; Render fills it white.
    if (m_backBuffer.size() != size())
        m_backBuffer = QImage(size(), QImage::Format_RGB32);
    // An empty size yields a null image, which cannot be painted on.
    if (m_backBuffer.isNull())
        return;
    QPainter painter(&m_backBuffer);
    Render(painter, size(), m_nFrame, m_strText);
}

void CWaitView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_backBuffer);
}

void CWaitView::closeEvent(QCloseEvent* event)
{
    // QWidget's own close handling is never called here.
    FilterBusyWindowClose(event);
}
