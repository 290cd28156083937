// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

#include <functional>

class BusyTextWindow;

// Shows the dark busy window with the text, or gives a shown one the new
// text. The text is passed by value: called from a worker thread, the call
// is carried to the GUI thread with its own copy of the text.
void StartWaitThread(QString text);
// Takes the dark busy window down, without waiting; nothing when none shows.
// From a worker thread it is carried to the GUI thread after any earlier
// StartWaitThread of that worker.
void StopWaitThread();
// Whether the dark busy window shows (GUI thread).
bool IsWaitThreadRunning();

// Makes the dark busy window; tests replace it. An empty function restores
// the real window. Returns the previous one.
using BusyWindowFactory = std::function<BusyTextWindow*()>;
BusyWindowFactory SetBusyWindowFactory(BusyWindowFactory factory);
