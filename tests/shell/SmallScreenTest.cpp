// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Windows on a screen smaller than they were laid out for (a 1024 x 640
// laptop): what must be clicked stays on the screen.
#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SWTabView.h"
#include "TestPaths.h"
#include "WaveSelDlg.h"
#include "../support/FrameCommand.h"
#include "../support/ShownButtons.h"
#include "../support/UiLanguageScope.h"
#include "../support/WhenDialogOpens.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

// Wave Select, the way into the CASE analysis, was a fixed 640 x 670 and
// put OK and Cancel below a 1024 x 640 screen.
TEST(SmallScreenTest, WaveSelectKeepsOkAndCancelOnTheScreen)
{
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        const LanguageScope scope{language};
        appSettings() = AppSettings();
        RecordingMessageSink sink;
        CMainFrame frame;
        SWTabView::InstallInto(frame);
        CCaseAnTabView::InstallInto(frame);
        frame.SetWaveSelectRunner(&WaveSelDlg::RunForFrame);
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
        const QRect screen = frame.screen()->availableGeometry();
        bool seen = false;
        WhenDialogOpens<WaveSelDlg>([&](WaveSelDlg& dialog) {
            seen = true;
            // It can be made as small as a 1024 x 640 screen less a title
            // bar and a panel of the desktop.
            EXPECT_LE(dialog.minimumSizeHint().width(), 1024);
            EXPECT_LE(dialog.minimumSizeHint().height(), 640 - 40 - 30);
            for (QPushButton* button : dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>()) {
                SCOPED_TRACE(button->text().toStdString());
                const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(button->isVisible());
                EXPECT_TRUE(screen.contains(onScreen));
            }
            ClickBoxButton(dialog, QDialogButtonBox::RejectRole);
            // Without a Cancel to click the dialog would hold the command.
            if (dialog.isVisible())
                dialog.close();
        });
        RunFrameCommand(frame, CommandIds::kCaseAnalysis);
        EXPECT_TRUE(seen);
    }
}
