// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "OffscreenApp.h"

#include "DesktopLanguage.h"

#include <QApplication>
#include <QGuiApplication>

OffscreenApp::OffscreenApp(Kind kind)
{
    // Before the application is made: it chooses its platform then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MatchFacesApartFromTheDesktopLanguage();
    if (kind == Widgets)
        m_pApp = std::make_unique<QApplication>(m_argc, m_argv);
    else
        m_pApp = std::make_unique<QGuiApplication>(m_argc, m_argv);
    SettleTheDesktopLanguage();
}

OffscreenApp::~OffscreenApp() = default;
