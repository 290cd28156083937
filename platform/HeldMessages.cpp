// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "HeldMessages.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <utility>

namespace {

// Whether a window is there to say it in: a box left because its window
// closed (Alt+F4) has nobody left to tell, and the program is ending.
// A menu that opened while the box was left would keep the keyboard from
// the message: the message about what was typed comes first, and the menu
// closes.
bool ReadyToSay()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool shown = std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
        return w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
    });
    if (!shown)
        return false;
    // A popup that will not close (it ignores the close) stops the loop.
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        if (next == popup)
            break;
        popup = next;
    }
    return true;
}

// What leaving a box left to say or ask, in its order: run as soon as the
// event loop is back, or at once when the window is about to close.
struct Pending {
    // Asked only while it lives; a held message has none.
    QPointer<QObject> context;
    bool bound = false;
    std::function<void()> run;
};

std::deque<Pending>& PendingQueue()
{
    static std::deque<Pending> queue;
    return queue;
}

void RunPending()
{
    // One at a time: what comes while a message is up waits for it.
    static bool running = false;
    if (running)
        return;
    running = true;
    std::deque<Pending>& queue = PendingQueue();
    while (!queue.empty()) {
        Pending next = std::move(queue.front());
        queue.pop_front();
        if (next.bound && next.context.isNull())
            continue;
        if (ReadyToSay())
            next.run();
    }
    running = false;
}

void Queue(Pending pending)
{
    PendingQueue().push_back(std::move(pending));
    if (QCoreApplication::instance() == nullptr) {
        RunPending();
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), RunPending);
}

// Before a window closes, the box being edited in it is left while the
// window still stands, and what that leaving says or asks comes then: a
// length typed and not yet asked about was dropped unseen with the window.
class LeaveBeforeClosing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Close && window != nullptr && window->isVisible())
            LeaveBoxesNow(window);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void LeaveBoxesNow(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != window && window->isAncestorOf(focus))
        window->setFocus(Qt::OtherFocusReason);
    RunPending();
}

HeldMessages::HeldMessages() : m_pPrevious(SetThreadMessageSink(this)) {}

HeldMessages::~HeldMessages()
{
    SetThreadMessageSink(m_pPrevious);
    if (m_held.empty())
        return;
    Queue({nullptr, false, [held = std::move(m_held)] {
               for (const Held& m : held)
                   ShowMessage(m.text, m.caption, m.type);
           }});
}

int HeldMessages::show(const std::string& text, const std::string& caption, unsigned type)
{
    const unsigned buttons = type & MsgBox::MB_TYPEMASK;
    if (buttons != MsgBox::MB_OK) {
        SetThreadMessageSink(m_pPrevious);
        const int answer = ShowMessage(text, caption, type);
        SetThreadMessageSink(this);
        return answer;
    }
    m_held.push_back({text, caption, type});
    return MsgBox::IDOK;
}

void AskAfterLeaving(QObject* context, std::function<void()> ask)
{
    Queue({context, true, std::move(ask)});
}

void LeaveBoxesBeforeClosing(QWidget* window)
{
    window->installEventFilter(new LeaveBeforeClosing(window));
}
