// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QRect>

class QWidget;

// The main window's normal (not maximised) geometry. The window is shown
// maximised, but that is only a request: a desktop without a window
// manager ignores it, and restoring the window leaves the maximised state,
// so the normal geometry must be usable on its own.
namespace WindowPlacement {

// About 80 % of the available area of the screen, centred in it.
QRect DefaultGeometry(const QRect& available);
// The geometry of the last run when it is usable on the available area
// (at least 400 x 300 and its centre on the area), shrunk and moved to lie
// within it; otherwise the default.
QRect ChooseGeometry(const QRect& saved, const QRect& available);
// Gives the hidden window the geometry to show with, from the settings
// folder's "Window.ini" and the window's screen.
void Restore(QWidget* window);
// Keeps the window's normal geometry in "Window.ini" for the next run.
void Save(const QWidget* window);

} // namespace WindowPlacement
