// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "MessageSink.h"

#include <functional>
#include <string>
#include <vector>

class QObject;
class QWidget;

// What a box does when the engineer leaves it, said once the leaving is over.
//
// A box hears that it lost the focus in the middle of the event that took
// the focus away: a menu opening for Alt+O or a click on the menu bar, a
// click on another widget, a dialog or another window coming up, the window
// closing. A message box shown there runs an event loop of its own inside
// that event; the menu, the click or the closing window then goes on with
// what the loop changed under it (the menu bar went on to the menu that the
// box had closed, and the window died).
//
// So the box still takes or refuses what was typed at once, before anything
// else reads it, but while a HeldMessages lives every message is held, and
// when it ends the held messages are shown in their order as soon as the
// event loop is back: after the menu has opened (it closes for them), the
// click has landed or the dialog is up; when the window has closed meanwhile
// they are dropped (LeaveBoxesBeforeClosing has them come before a window
// closes). A question needs its answer at once and is never held:
// a box asks one after leaving with AskAfterLeaving.
class HeldMessages : public MessageSink {
public:
    HeldMessages();
    ~HeldMessages() override;
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    int show(const std::string& text, const std::string& caption, unsigned type) override;

private:
    struct Held {
        std::string text;
        std::string caption;
        unsigned type = 0;
    };
    MessageSink* m_pPrevious = nullptr;
    std::vector<Held> m_held;
};

// Runs ask (a question raised by leaving a box, and what its answer does)
// as soon as the event loop is back. When context is destroyed first, or
// the window has closed, nothing is asked and nothing taken.
void AskAfterLeaving(QObject* context, std::function<void()> ask);

// Before window closes, the box being edited in it is left and what that
// says or asks comes while the window still stands, so that a value typed
// is taken, refused or declined in the engineer's sight, never dropped
// with the window.
void LeaveBoxesBeforeClosing(QWidget* window);

// Leaves the box being edited in window now and has what that says or
// asks come at once: before the program asks whether edits are saved, a
// length typed and not yet entered is answered and counted.
void LeaveBoxesNow(QWidget* window);
