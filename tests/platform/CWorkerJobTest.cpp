// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWorkerJob.h"

#include "BusyJobs.h"
#include "CWaitController.h"
#include "CWaitView.h"
#include "CprogressDlg.h"
#include "RunInSteps.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A flag a worker can wait on with a deadline.
class Gate {
public:
    void open()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // False when the deadline passed first.
    bool waitOpen(std::chrono::milliseconds deadline)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, deadline, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

} // namespace

// Every report reaches the GUI thread, in the order the worker made it, on
// the GUI thread, and the end comes after the last one.
TEST(CWorkerJobTest, ProgressArrivesInOrder)
{
    CWorkerJob job;
    std::vector<int> seen;
    bool onGuiThread = true;
    bool progressAfterEnd = false;
    bool ended = false;
    QObject::connect(&job, &CWorkerJob::progressChanged, &job, [&](int done, int total) {
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
        progressAfterEnd = progressAfterEnd || ended;
        EXPECT_EQ(total, 2000);
        seen.push_back(done);
    });
    QObject::connect(&job, &CWorkerJob::finished, &job, [&] { ended = true; });
    const CWorkerJob::Result result = job.Run([](JobControl& control) {
        for (int i = 1; i <= 2000; ++i)
            control.SetProgress(i, 2000);
    });
    EXPECT_EQ(result, CWorkerJob::Result::Completed);
    ASSERT_EQ(seen.size(), 2000u);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(seen[static_cast<size_t>(i)], i + 1);
    EXPECT_TRUE(onGuiThread);
    EXPECT_FALSE(progressAfterEnd);
    EXPECT_FALSE(job.IsRunning());
}

TEST(CWorkerJobTest, CancelAndFailure)
{
    {
        SCOPED_TRACE("cancel");
        CWorkerJob job;
        // The work runs until told to stop; the cancel comes from a GUI timer.
        QTimer::singleShot(50, &job, [&] { job.Cancel(); });
        const CWorkerJob::Result result = job.Run([](JobControl& control) {
            while (!control.IsCancelled())
                QThread::yieldCurrentThread();
        });
        EXPECT_EQ(result, CWorkerJob::Result::Cancelled);
    }
    {
        SCOPED_TRACE("work throws");
        CWorkerJob job;
        EXPECT_EQ(job.Run([](JobControl&) { throw std::runtime_error("disk full"); }), CWorkerJob::Result::Failed);
        // The job can be used again.
        EXPECT_EQ(job.Run([](JobControl&) {}), CWorkerJob::Result::Completed);
    }
    {
        SCOPED_TRACE("second start while running");
        CWorkerJob job;
        Gate gate;
        ASSERT_TRUE(job.Start([&](JobControl&) { gate.waitOpen(10s); }));
        EXPECT_FALSE(job.Start([](JobControl&) {}));
        gate.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !job.IsRunning(); }, 10000));
    }
}

// Destroying a running job returns without waiting for the work: the work
// is still held at its gate when the destructor has returned, learns that
// it was cancelled, and what it reports afterwards goes nowhere.
TEST(CWorkerJobTest, DestroyWhileRunningDoesNotWait)
{
    Gate started;
    Gate release;
    std::atomic<bool> releasedInTime{false};
    std::atomic<bool> sawCancel{false};
    Gate done;
    int progressSeen = 0;
    {
        CWorkerJob job;
        QObject::connect(&job, &CWorkerJob::progressChanged, [&] { ++progressSeen; });
        job.Start([&](JobControl& control) {
            started.open();
            releasedInTime = release.waitOpen(10s);
            sawCancel = control.IsCancelled();
            control.SetProgress(1, 1);
            done.open();
        });
        ASSERT_TRUE(started.waitOpen(10s));
    }
    release.open();
    ASSERT_TRUE(done.waitOpen(10s));
    QCoreApplication::processEvents();
    EXPECT_TRUE(releasedInTime);
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(progressSeen, 0);
}

// A job on a worker while the GUI thread keeps turning: a GUI timer keeps
// firing throughout (the worker waits, in each quarter of its work, for the
// timer to fire again), the wait window's animation moves on, and the
// progress window shows the work's own progress. A GUI thread blocked by the
// job lets the worker's waits run out.
TEST(CWorkerJobTest, EventLoopTurnsDuringAWorkerJob)
{
    std::mutex mutex;
    std::condition_variable ticked;
    int ticks = 0;
    Gate animated;
    CWaitController& controller = CWaitController::Instance();
    ASSERT_TRUE(controller.Start());
    QPointer<CWaitView> view;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* v = dynamic_cast<CWaitView*>(w); v != nullptr && v->isVisible())
            view = v;
    }
    ASSERT_FALSE(view.isNull());
    const int framesBefore = view->Frame();
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!view.isNull() && view->Frame() != framesBefore)
            animated.open();
        const std::lock_guard<std::mutex> lock(mutex);
        ++ticks;
        ticked.notify_all();
    });
    timer.start();

    std::vector<bool> tickedInQuarter;
    bool animatedInTime = false;
    int lastPercent = -1;
    QProgressBar* bar = nullptr;
    const CWorkerJob::Result result = RunWithProgressDlg([&](JobControl& control) {
        for (int quarter = 1; quarter <= 4; ++quarter) {
            std::unique_lock<std::mutex> lock(mutex);
            const int seen = ticks;
            tickedInQuarter.push_back(ticked.wait_for(lock, 10s, [&] { return ticks > seen; }));
            lock.unlock();
            control.SetProgress(quarter, 4);
        }
        animatedInTime = animated.waitOpen(10s);
    });
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dlg = dynamic_cast<CprogressDlg*>(w))
            bar = dlg->ProgressBar();
    }
    if (bar != nullptr)
        lastPercent = bar->value();
    timer.stop();
    controller.Stop();

    EXPECT_EQ(result, CWorkerJob::Result::Completed);
    EXPECT_EQ(tickedInQuarter, std::vector<bool>(4, true));
    EXPECT_TRUE(animatedInTime) << "the wait window's animation stood still";
    // The progress window is still there until the event loop turns, showing 4 of 4.
    EXPECT_EQ(lastPercent, 100);
}

// Work that must stay on the GUI thread runs in steps, and the event loop
// turns between them: a timer fires while the steps go on.
TEST(CWorkerJobTest, GuiStepsLetTimersRun)
{
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QImage picture(400, 300, QImage::Format_RGB32);
    int steps = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    RunInSteps([&](int index) {
        EXPECT_EQ(index, steps);
        ++steps;
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(index % 256, 0, 0));
        return ticks < 5 && std::chrono::steady_clock::now() < deadline;
    });
    EXPECT_GE(ticks, 5);
    EXPECT_GT(steps, 1);
}
