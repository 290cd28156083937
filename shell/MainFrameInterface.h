// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

class FrameState;
class QMainWindow;

// What the application object asks of the main frame. The main frame is the
// one top-level window; it owns the state of the open file.
class MainFrameInterface {
public:
    virtual ~MainFrameInterface() = default;

    // The top-level window.
    virtual QMainWindow* window() = 0;
    // The state of the open file; its title goes to the window.
    virtual FrameState& frameState() = 0;
    // Opens a data or result file of any supported type, by its extension,
    // and shows it. False when the file was refused; the reader has said why.
    virtual bool OpenDataFile(const QString& path) = 0;
    // Checks the menu item of the testing standard (40172 to 40174) and
    // clears the other two.
    virtual void CheckStandardMenu(int commandId) = 0;
};
