// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CMainFrame.h"
#include "CommandIds.h"
#include "CommandTable.h"

#include <QAction>

#include <gtest/gtest.h>

// The frame's command with its state as its menu shows it: enabled and
// checked set by the command's own update, as the menu does before it opens.
inline QAction* UpdatedCommand(CMainFrame& frame, int id)
{
    QAction* action = frame.GetCommands().action(id);
    EXPECT_NE(action, nullptr) << "no command " << id;
    if (action != nullptr)
        frame.GetCommands().Update(action);
    return action;
}

// Chooses the frame's command as the engineer does from its menu item or
// toolbar button: a greyed command cannot be chosen, and the test fails.
inline void RunFrameCommand(CMainFrame& frame, int id)
{
    QAction* action = UpdatedCommand(frame, id);
    if (action == nullptr)
        return;
    if (!action->isEnabled()) {
        ADD_FAILURE() << "command " << action->text().toStdString() << " is greyed";
        return;
    }
    action->trigger();
}
