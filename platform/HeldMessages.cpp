// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "HeldMessages.h"

#include <QApplication>
#include <QWidget>
#include <QTimer>

#include <utility>

namespace {

// A menu that opened while the box was left would keep the keyboard from
// the message: the message about what was typed comes first.
void MakeRoomForMessage()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    // A popup that will not close (it ignores the close) stops the loop.
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        if (next == popup)
            break;
        popup = next;
    }
}

} // namespace

HeldMessages::HeldMessages() : m_pPrevious(SetThreadMessageSink(this)) {}

HeldMessages::~HeldMessages()
{
    SetThreadMessageSink(m_pPrevious);
    if (m_held.empty())
        return;
    const auto showAll = [held = std::move(m_held)] {
        MakeRoomForMessage();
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
        MakeRoomForMessage();
        ask();
    });
}
