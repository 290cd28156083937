// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "HeldMessages.h"

#include <QApplication>
#include <QWidget>
#include <QTimer>

#include <algorithm>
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

} // namespace

HeldMessages::HeldMessages() : m_pPrevious(SetThreadMessageSink(this)) {}

HeldMessages::~HeldMessages()
{
    SetThreadMessageSink(m_pPrevious);
    if (m_held.empty())
        return;
    const auto showAll = [held = std::move(m_held)] {
        if (!ReadyToSay())
            return;
        for (const Held& m : held)
            ShowMessage(m.text, m.caption, m.type);
    };
    if (QCoreApplication::instance() == nullptr) {
        showAll();
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), showAll);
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
    QTimer::singleShot(0, context, [ask = std::move(ask)] {
        if (ReadyToSay())
            ask();
    });
}
