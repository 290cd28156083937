// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BusyWindow.h"

#include <QCloseEvent>
#include <QWidget>

void CloseBusyWindow(QWidget* window)
{
    if (window == nullptr)
        return;
    window->hide();
    window->deleteLater();
}

void FilterBusyWindowClose(QCloseEvent* event)
{
    // Window-manager close requests arrive as spontaneous events; the
    // application's own (quit closes every window) do not.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}
