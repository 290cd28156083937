// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

class QCloseEvent;
class QWidget;

// Takes a busy window down without waiting: it is hidden now and deleted
// when the event loop next turns.
void CloseBusyWindow(QWidget* window);

// A busy window's close event: the user cannot close it (the work that
// showed it takes it down), but quitting the application still closes it.
void FilterBusyWindowClose(QCloseEvent* event);
