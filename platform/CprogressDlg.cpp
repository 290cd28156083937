// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CprogressDlg.h"

#include "AppSettings.h"
#include "BusyWindow.h"
#include "ScreenUtils.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimerEvent>

#include <algorithm>

namespace {

constexpr int kTimerInterval = 100;
// Ten steps of 10 at 100 ms take the bar from 10 to 100 in one second.
constexpr int kStep = 10;

// Dialog-unit rectangle to pixels.
QRect dluRect(int x, int y, int w, int h)
{
    // Each value is converted along its own axis: x and width horizontally, y and height
    // vertically.
    return {DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(w), DialogUnitsToPixelsY(h)};
}

} // namespace

CprogressDlg::CprogressDlg()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    // Only 1 means English; any other value takes the Chinese layout.
    const bool english = g_UiLanguage == 1;
    // The two languages have their own layouts: the Chinese text is shorter.
    const QSize size = english ? QSize(DialogUnitsToPixelsX(257), DialogUnitsToPixelsY(112))
                               : QSize(DialogUnitsToPixelsX(228), DialogUnitsToPixelsY(90));
    setFixedSize(size);

    m_pText = new QLabel(DefaultText(), this);
    QFont font(english ? QStringLiteral("Arial") : QStringLiteral("宋体"));
    font.setPointSizeF(13.8);
    m_pText->setFont(font);
    m_pText->setGeometry(english ? dluRect(14, 33, 227, 24) : dluRect(23, 17, 184, 24));

    m_pProgress = new QProgressBar(this);
    // A 0 to 100 range lets SetProgress set its percentage directly.
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->setTextVisible(false);
    m_pProgress->setGeometry(english ? dluRect(14, 65, 227, 14) : dluRect(23, 49, 184, 14));

    // The dialog is centred on the work area; without a screen it keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

QString CprogressDlg::DefaultText()
{
    return g_UiLanguage == 1 ? QStringLiteral("Please wait a moment ......")
                             : QStringLiteral("操作正在进行中，请稍后......");
}

void CprogressDlg::SetProgress(int done, int total)
{
    // A total below 1 is ignored and the timer keeps stepping; this also avoids dividing by zero.
    if (total < 1)
        return;
    // The first real report stops the timer for good; showEvent does not restart it.
    m_bReported = true;
    m_timer.stop();
    // done is clamped to 0..total and widened before multiplying, so large totals do not overflow.
    // For example, 3 of 7 gives 300 / 7 = 42.
    const long long percent = static_cast<long long>(std::clamp(done, 0, total)) * 100 / total;
    m_pProgress->setValue(static_cast<int>(percent));
}

void CprogressDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The call is repeated on every show.
    HoldMessagesWhileBusy(this);
    if (!m_bReported)
        m_timer.start(kTimerInterval, this);
}

void CprogressDlg::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void CprogressDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Past the end the bar starts again, so it fills once a second.
    const int next = m_pProgress->value() + kStep;
    // 90 goes to 100, and the next tick gives 110, which wraps to 10: 10, 20, …, 100, 10.
    m_pProgress->setValue(next > m_pProgress->maximum() ? kStep : next);
}

// The empty handlers swallow keys and clicks instead of passing them to QWidget.
void CprogressDlg::keyPressEvent(QKeyEvent*) {}
void CprogressDlg::mousePressEvent(QMouseEvent*) {}
void CprogressDlg::mouseReleaseEvent(QMouseEvent*) {}
void CprogressDlg::mouseDoubleClickEvent(QMouseEvent*) {}

void CprogressDlg::closeEvent(QCloseEvent* event)
{
    // Closing is decided by FilterBusyWindowClose alone.
    FilterBusyWindowClose(event);
}
