// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WaitThread.h"

#include "BusyWindow.h"
#include "CPennwickWait.h"
#include "GuiCallQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace {

// Read and written on the GUI thread only.
QPointer<BusyTextWindow> s_pWaitWindow;

BusyTextWindow* makePennwickWait()
{
    auto* window = new CPennwickWait;
    window->show();
    return window;
}

BusyWindowFactory& windowFactory()
{
    static BusyWindowFactory factory = &makePennwickWait;
    return factory;
}

// Runs the call on the GUI thread: at once when already there, else queued
// in the order of the calls. False when it was queued.
bool onGuiThread(std::function<void()> call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread())
        return true;
    static const GuiCallQueue::Sender sender = [app] {
        // Lives as long as the program: a worker may post until the end.
        auto* queue = new GuiCallQueue;
        queue->moveToThread(app->thread());
        return queue->MakeSender();
    }();
    sender.Post(std::move(call));
    return false;
}

} // namespace

void StartWaitThread(QString text)
{
    if (!onGuiThread([text] { StartWaitThread(text); }))
        return;
    if (s_pWaitWindow.isNull()) {
        s_pWaitWindow = windowFactory()();
        HoldMessagesWhileBusy(s_pWaitWindow);
    }
    if (!s_pWaitWindow.isNull())
        s_pWaitWindow->SetBusyText(text);
}

void StopWaitThread()
{
    if (!onGuiThread([] { StopWaitThread(); }))
        return;
    CloseBusyWindow(s_pWaitWindow);
    s_pWaitWindow.clear();
}

bool IsWaitThreadRunning()
{
    return !s_pWaitWindow.isNull();
}

BusyWindowFactory SetBusyWindowFactory(BusyWindowFactory factory)
{
    BusyWindowFactory previous = std::move(windowFactory());
    windowFactory() = factory ? std::move(factory) : BusyWindowFactory(&makePennwickWait);
    return previous;
}
