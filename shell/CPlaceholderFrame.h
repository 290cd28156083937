// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FrameObserver.h"
#include "FrameState.h"
#include "MainFrameInterface.h"

#include <QMainWindow>

// A main frame with an empty working area: it holds the state of the open
// file and shows its title, and has no views, menus or toolbars yet.
class CPlaceholderFrame : public QMainWindow, public MainFrameInterface, public FrameObserver {
public:
    CPlaceholderFrame();

    QMainWindow* window() override { return this; }
    FrameState& frameState() override { return m_State; }
    // No reader is wired in yet: says so on standard error, false.
    bool OpenDataFile(const QString& path) override;
    // No menu yet: nothing to check.
    void CheckStandardMenu(int commandId) override;

    void titleChanged() override;

private:
    FrameState m_State;
};
