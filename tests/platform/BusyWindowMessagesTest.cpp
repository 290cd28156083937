// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BusyWindow.h"

#include "BusyJobs.h"
#include "BusyWindowWatch.h"
#include "CWaitController.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "WaitThread.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A message raised while the work runs under a busy window waits until the
// window is down, for each of the program's busy windows; messages raised
// on the worker as well as on the GUI thread.
TEST(BusyWindowMessagesTest, MessagesWaitUntilTheBusyWindowIsDown)
{
    struct Case {
        const char* name;
        // Runs say() as work under the busy window, then takes it down.
        std::function<void(const std::function<void()>& say)> run;
    };
    const Case cases[] = {
        {"busy window",
         [](const std::function<void()>& say) {
             StartWaitThread(QStringLiteral("Please wait"));
             say();
             StopWaitThread();
         }},
        {"busy window with the work on a worker",
         [](const std::function<void()>& say) { RunWithBusyText(QStringLiteral("Please wait"), [&say](JobControl&) { say(); }); }},
        {"wait window",
         [](const std::function<void()>& say) {
             CWaitController& wait = CWaitController::Instance();
             wait.SetTexts(QStringLiteral("export"), QStringLiteral("Batch"));
             wait.Start();
             say();
             wait.Stop();
         }},
        {"progress window with the work on a worker",
         [](const std::function<void()>& say) { RunWithProgressDlg([&say](JobControl&) { say(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusyWatchSink sink;
        std::size_t shownDuringWork = 0;
        c.run([&] {
            ShowInfoBox("The document was saved as /tmp/report.docx");
            ShowMessage("Get sheet failed", "Error", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
            shownDuringWork = sink.count();
        });
        EXPECT_EQ(shownDuringWork, 0u);
        ASSERT_EQ(sink.count(), 2u);
        EXPECT_EQ(sink.messages()[0].text, "The document was saved as /tmp/report.docx");
        EXPECT_EQ(sink.messages()[1].caption, "Error");
        EXPECT_FALSE(sink.AnyUnderBusyWindow());
        EXPECT_FALSE(IsBusyWindowUp());
    }
}

// A question needs its answer before the work goes on: it is asked at
// once, with the busy window off the screen, and the window comes back
// for the rest of the work.
TEST(BusyWindowMessagesTest, AQuestionIsAskedWithTheBusyWindowAway)
{
    BusyWatchSink sink;
    sink.pushAnswer(MsgBox::IDCANCEL);
    StartWaitThread(QStringLiteral("Please wait"));
    ASSERT_TRUE(AnyBusyWindowVisible());
    const int answer = ShowMessage("Replace the file?", "Question", MsgBox::MB_OKCANCEL | MsgBox::MB_ICONQUESTION);
    EXPECT_EQ(answer, MsgBox::IDCANCEL);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_FALSE(sink.underBusyWindow[0]);
    EXPECT_TRUE(AnyBusyWindowVisible());
    StopWaitThread();
    EXPECT_FALSE(AnyBusyWindowVisible());
}

} // namespace
