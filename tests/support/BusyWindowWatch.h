// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPennwickWait.h"
#include "CWaitView.h"
#include "CprogressDlg.h"
#include "MessageSink.h"

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

// Whether one of the program's busy windows (the dark busy window, the wait
// window of the batch export, the progress window) is on the screen.
inline bool AnyBusyWindowVisible()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const bool busy = dynamic_cast<BusyTextWindow*>(window) != nullptr
                          || dynamic_cast<CWaitView*>(window) != nullptr
                          || dynamic_cast<CprogressDlg*>(window) != nullptr;
        if (busy && window->isVisible())
            return true;
    }
    return false;
}

// Records the messages as RecordingMessageSink does and, for each one,
// whether a busy window was on the screen as it showed: a box under a
// spinning busy window is one the engineer never sees.
class BusyWatchSink : public RecordingMessageSink {
public:
    int show(const std::string& text, const std::string& caption, unsigned type) override
    {
        underBusyWindow.push_back(AnyBusyWindowVisible());
        return RecordingMessageSink::show(text, caption, type);
    }

    bool AnyUnderBusyWindow() const
    {
        for (const bool under : underBusyWindow) {
            if (under)
                return true;
        }
        return false;
    }

    std::vector<bool> underBusyWindow;
};
