// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BusyWindow.h"

#include "MessageSink.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

// Read and written on the GUI thread only.
std::vector<QPointer<QWidget>>& BusyWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

struct HeldMessage {
    std::string text;
    std::string caption;
    unsigned type = 0;
};

// The sink in front of the program's own while a busy window is up.
class BusyMessageHold : public MessageSink {
public:
    BusyMessageHold() : m_pPrevious(SetMessageSink(this)) {}
    BusyMessageHold(const BusyMessageHold&) = delete;
    BusyMessageHold& operator=(const BusyMessageHold&) = delete;

    int show(const std::string& text, const std::string& caption, unsigned type) override
    {
        // A plain message waits; its answer is always OK.
        if ((type & MsgBox::MB_TYPEMASK) == MsgBox::MB_OK) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_Held.push_back({text, caption, type});
            return MsgBox::IDOK;
        }
        if (!OnGuiThread())
            return Forward(text, caption, type);
        // A question cannot wait: the busy windows leave the screen while
        // it is asked and come back for the rest of the work.
        std::vector<QPointer<QWidget>> hidden;
        for (const QPointer<QWidget>& window : BusyWindows()) {
            if (!window.isNull() && window->isVisible()) {
                window->hide();
                hidden.push_back(window);
            }
        }
        const int answer = Forward(text, caption, type);
        for (const QPointer<QWidget>& window : hidden) {
            if (!window.isNull())
                window->show();
        }
        return answer;
    }

    // Puts the program's sink back, then shows what was held through it.
    void Release()
    {
        if (GetMessageSink() == this)
            SetMessageSink(m_pPrevious);
        std::vector<HeldMessage> held;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            held = std::exchange(m_Held, {});
        }
        for (const HeldMessage& message : held)
            ShowMessage(message.text, message.caption, message.type);
    }

private:
    int Forward(const std::string& text, const std::string& caption, unsigned type)
    {
        if (m_pPrevious != nullptr)
            return m_pPrevious->show(text, caption, type);
        return ShowMessage(text, caption, type);
    }

    MessageSink* m_pPrevious;
    std::mutex m_mutex;
    std::vector<HeldMessage> m_Held;
};

std::unique_ptr<BusyMessageHold>& Hold()
{
    static std::unique_ptr<BusyMessageHold> hold;
    return hold;
}

// Forgets windows already gone; the last one down lets the messages out.
void ReleaseIfNoneLeft(QWidget* closing)
{
    auto& windows = BusyWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [closing](const QPointer<QWidget>& w) { return w.isNull() || w == closing; }),
                  windows.end());
    if (!windows.empty() || !Hold())
        return;
    std::unique_ptr<BusyMessageHold> hold = std::move(Hold());
    hold->Release();
}

} // namespace

void HoldMessagesWhileBusy(QWidget* window)
{
    if (window == nullptr)
        return;
    auto& windows = BusyWindows();
    if (std::find(windows.begin(), windows.end(), window) != windows.end())
        return;
    windows.emplace_back(window);
    if (!Hold())
        Hold() = std::make_unique<BusyMessageHold>();
    // A window deleted without CloseBusyWindow must not hold the messages
    // for ever.
    QObject::connect(window, &QObject::destroyed, window, [window] { ReleaseIfNoneLeft(window); });
}

bool IsBusyWindowUp()
{
    const auto& windows = BusyWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QPointer<QWidget>& w) { return !w.isNull(); });
}

void CloseBusyWindow(QWidget* window)
{
    if (window == nullptr)
        return;
    window->hide();
    window->deleteLater();
    ReleaseIfNoneLeft(window);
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
