// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Screen scale factor for sizes drawn in pixels; 1.0 until initialised.
extern float g_DpiScale;
// Millimetres per screen pixel; 0.26458333 (96 per inch) until initialised.
extern float g_MmPerPixelX;
extern float g_MmPerPixelY;

// The scale factor for a screen of that many logical dots per inch:
// 1.0, 1.25, 1.5, 1.75 or 2.0.
float DpiScaleForDpi(int dpi);
// Sets g_DpiScale from the primary screen. Without a screen the factor stays
// and is looked up again on the next use.
void InitDpiScale();
// trunc(pixels * g_DpiScale), initialising the factor on first use.
int ScaleByDpi(int pixels);
// Sets g_MmPerPixelX/Y from the primary screen's size in millimetres and in
// pixels; an axis the screen reports as 0 keeps 0.26458333.
void InitScreenMmPerPixel();

// The dialog base units of a font: its average character width (or the
// average width of its Latin letters where that is less, as in a CJK face)
// and its height.
QSize DialogBaseUnits(const QFont& font);
// Dialog units to pixels, with the application font's dialog base units.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

// A font of the face with a pixel height of trunc(height), bold or normal.
QFont CreateFontPt(const QString& face, float height, bool bold);

// Places a busy window topmost: centred over the active window (and at least
// as large) when the application has a main window, else centred on the
// desktop (a size below 1 becomes a quarter of the desktop's, a size is at
// most the desktop's less 30 pixels).
void PlaceWindowOverForeground(QWidget* window, int width, int height);

// Sizes a dialog to wanted, or smaller where the working area of its
// screen (or its parent's) is smaller, leaving room for the window
// manager's title bar and borders: its buttons stay on a 1024 x 640 screen.
void ResizeWithinScreen(QWidget* dialog, QSize wanted);

// The text between the first "(" (or "（") and the first ")" (or "）");
// empty when either is missing.
QString GetTextInParentheses(const QString& label);
// Rewrites the force unit of the dialog's labels (QLabel object names) to
// kN (forceUnit 0) or t. The first label tells the current unit; labels with
// "kN.m" or "t.m" stay as they are.
void ApplyUnitLabels(QWidget* dialog, int forceUnit, const QStringList& labelNames);

void ClearClipboard();

// When the path exists, asks the question (OK and Cancel) and on OK shows
// the file in the desktop's file manager.
void OpenInExplorer(const QString& path, const QString& question);
// Shows the file selected in the desktop's file manager, or opens its folder
// when the file manager cannot select it. No shell is involved.
void RevealInFileManager(const QString& path);
// What OpenInExplorer does on OK; tests replace it. An empty function
// restores RevealInFileManager. Returns the previous one.
using RevealFunction = std::function<void(const QString& path)>;
RevealFunction SetRevealFunction(RevealFunction reveal);
