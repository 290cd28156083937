// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WindowPlacement.h"

#include "CTarvexApp.h"
#include "IniSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace {

// A saved geometry smaller than this in either direction is not reused; ChooseGeometry falls back
// to the default instead.
constexpr int kMinWidth = 400;
constexpr int kMinHeight = 300;
const char* const kGeometryKey = "MainWindow/NormalGeometry";

QString SettingsPath()
{
    return GetSettingsFolder() + QStringLiteral("Window.ini");
}

QRect AvailableArea(const QWidget* window)
{
    // Uses the primary screen when the window has none yet; with neither, the empty rect makes
    // Restore leave the window as it is.
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

} // namespace

namespace WindowPlacement {

QRect DefaultGeometry(const QRect& available)
{
    // Example: an available area of 1920 x 1040 at the origin gives 1536 x 832 placed at (192,
    // 104).
    const int w = available.width() * 4 / 5;
    const int h = available.height() * 4 / 5;
    return {available.left() + (available.width() - w) / 2, available.top() + (available.height() - h) / 2, w, h};
}

QRect ChooseGeometry(const QRect& saved, const QRect& available)
{
    if (!saved.isValid() || saved.width() < kMinWidth || saved.height() < kMinHeight
        || !available.contains(saved.center()))
        return DefaultGeometry(available);
    QRect placed(saved.topLeft(), saved.size().boundedTo(available.size()));
    // QRect::right() is left + width - 1, hence the + 1; for 0..1919 and width 1536 the left is
    // clamped to 0..384.
    placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() - placed.height() + 1));
    return placed;
}

void Restore(QWidget* window)
{
    const QRect available = AvailableArea(window);
    if (available.isEmpty())
        return;
    const IniSettings settings(SettingsPath(), IniSettings::Mode::Read);
    // A missing or unreadable file gives a null QRect, which is invalid, so the default is chosen.
    const QRect saved = settings ? settings->value(QLatin1String(kGeometryKey)).toRect() : QRect();
    window->setGeometry(ChooseGeometry(saved, available));
}

void Save(const QWidget* window)
{
    const IniSettings settings(SettingsPath(), IniSettings::Mode::Write);
    // normalGeometry keeps the unmaximised rect even while the window is maximised.
    if (settings)
        settings->setValue(QLatin1String(kGeometryKey), window->normalGeometry());
}

} // namespace WindowPlacement
