// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CMainFrame.h"
#include "FrameCommand.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs the frame's report command whose modal dialog is D; once done(dialog)
// gives true (asked again until it does), the dialog is cancelled.
template <typename D>
void RunReportCommand(CMainFrame& frame, int command, const std::function<bool(D&)>& done)
{
    bool worked = false;
    QTimer::singleShot(0, qApp, [&] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        worked = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return done(*dialog); }, 10000)) << "the dialog did not get ready";
        dialog->reject();
    });
    RunFrameCommand(frame, command);
    EXPECT_TRUE(worked) << "no report dialog opened";
}
