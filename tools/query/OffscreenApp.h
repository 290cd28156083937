// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <memory>

class QGuiApplication;

// The Qt application of a command that draws, opens or prints pages. No
// window is ever shown: unless a platform is chosen, Qt's offscreen
// platform is used, which needs no display. Widgets need the widget
// application; a command that only paints makes do with the GUI one.
class OffscreenApp {
public:
    enum Kind { Widgets, GuiOnly };
    explicit OffscreenApp(Kind kind = Widgets);
    ~OffscreenApp();
    OffscreenApp(const OffscreenApp&) = delete;
    OffscreenApp& operator=(const OffscreenApp&) = delete;

private:
    // Qt keeps references to these for the application's lifetime.
    int m_argc = 1;
    char m_name[15] = "tarvex-inspect";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_pApp;
};
