// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

class QCloseEvent;
class QWidget;

// Marks a shown window as a busy window. While any busy window is up no
// message box opens: a box under a window that keeps spinning is one nobody
// sees. The program's messages are held and shown, in their order, as soon
// as the last busy window is down; a question that needs its answer at once
// takes the busy windows off the screen while it is asked. Marking the same
// window twice counts once.
void HoldMessagesWhileBusy(QWidget* window);
// Whether a busy window is up (GUI thread).
bool IsBusyWindowUp();

// Takes a busy window down without waiting: it is hidden now and deleted
// when the event loop next turns. The messages held meanwhile are shown
// once no busy window is left.
void CloseBusyWindow(QWidget* window);

// A busy window's close event: the user cannot close it (the work that
// showed it takes it down), but quitting the application still closes it.
void FilterBusyWindowClose(QCloseEvent* event);
