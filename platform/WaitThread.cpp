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

// What workers post to the GUI thread through. The queue is made on the GUI
// thread while the application starts, before any worker exists: made by
// the first worker that posts, the queue's own members would be of that
// worker's making and read by the GUI thread through Qt's event queue alone,
// which no race checker sees.
const GuiCallQueue::Sender* s_pGuiSender = nullptr;

void makeGuiQueue()
{
    if (s_pGuiSender != nullptr)
        return;
    // Lives as long as the program: a worker may post until the end.
    auto* queue = new GuiCallQueue;
    s_pGuiSender = new GuiCallQueue::Sender(queue->MakeSender());
}
Q_COREAPP_STARTUP_FUNCTION(makeGuiQueue)

// Runs the call on the GUI thread: at once when already there, else queued
// in the order of the calls. False when it was queued.
bool onGuiThread(std::function<void()> call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread())
        return true;
    s_pGuiSender->Post(std::move(call));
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
