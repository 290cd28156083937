// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WaitThread.h"

#include "CPennwickWait.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class FakeBusyWindow : public BusyTextWindow {
public:
    explicit FakeBusyWindow(QStringList& log)
        : m_log(log)
    {
    }
    void SetBusyText(const QString& text) override
    {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        texts << text;
        m_log << text;
    }
    QStringList texts;

private:
    QStringList& m_log;
};

class FakeBusyWindows {
public:
    FakeBusyWindows()
        : m_previous(SetBusyWindowFactory([this]() -> BusyTextWindow* {
              auto* w = new FakeBusyWindow(log);
              windows.emplace_back(w);
              return w;
          }))
    {
    }
    ~FakeBusyWindows()
    {
        StopWaitThread();
        SetBusyWindowFactory(m_previous);
        for (const QPointer<FakeBusyWindow>& w : windows)
            delete w.data();
    }
    int live() const
    {
        int n = 0;
        for (const QPointer<FakeBusyWindow>& w : windows)
            n += w.isNull() ? 0 : 1;
        return n;
    }
    std::vector<QPointer<FakeBusyWindow>> windows;
    // Every text any window was given, in order.
    QStringList log;

private:
    BusyWindowFactory m_previous;
};

} // namespace

// A second start while the window shows only changes its text; a start
// after a stop makes a new window even before the old one has gone; a stop
// with nothing showing does nothing.
TEST(WaitThreadTest, StartStopSequences)
{
    {
        SCOPED_TRACE("start twice");
        FakeBusyWindows fake;
        StartWaitThread(QStringLiteral("first"));
        StartWaitThread(QStringLiteral("second"));
        ASSERT_EQ(fake.windows.size(), 1u);
        EXPECT_EQ(fake.windows[0]->texts, (QStringList{"first", "second"}));
        EXPECT_TRUE(IsWaitThreadRunning());
    }
    {
        SCOPED_TRACE("stop then start");
        FakeBusyWindows fake;
        StartWaitThread(QStringLiteral("a"));
        StopWaitThread();
        EXPECT_FALSE(IsWaitThreadRunning());
        StartWaitThread(QStringLiteral("b"));
        ASSERT_EQ(fake.windows.size(), 2u);
        EXPECT_EQ(fake.windows[1]->texts, QStringList{"b"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return fake.live() == 1; }, 5000));
        EXPECT_TRUE(fake.windows[0].isNull());
    }
    {
        SCOPED_TRACE("stop when idle");
        FakeBusyWindows fake;
        StopWaitThread();
        EXPECT_TRUE(fake.windows.empty());
        EXPECT_FALSE(IsWaitThreadRunning());
    }
}

// A worker that changes the busy text while the GUI thread turns: each text
// arrives on the GUI thread as its own copy, in the order the worker sent
// them, and the stop comes after them. The worker overwrites its string
// right after sending it.
TEST(WaitThreadTest, TextFromWorkerArrivesByValue)
{
    FakeBusyWindows fake;
    std::thread worker([] {
        for (int i = 0; i < 50; ++i) {
            QString text = QStringLiteral("pile %1").arg(i);
            StartWaitThread(text);
            text.fill(QLatin1Char('x'));
        }
        StopWaitThread();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.log.size() == 50 && fake.live() == 0; }, 5000));
    worker.join();
    ASSERT_EQ(fake.windows.size(), 1u);
    QStringList expected;
    for (int i = 0; i < 50; ++i)
        expected << QStringLiteral("pile %1").arg(i);
    EXPECT_EQ(fake.log, expected);
    EXPECT_FALSE(IsWaitThreadRunning());
}

// The real window takes the text and grows its arc on its own timer.
TEST(WaitThreadTest, RealWindowShowsTheText)
{
    StartWaitThread(QStringLiteral("正在导出Word报告"));
    QPointer<CPennwickWait> window;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = dynamic_cast<CPennwickWait*>(w); p != nullptr && p->isVisible())
            window = p;
    }
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->BusyText(), QStringLiteral("正在导出Word报告"));
    EXPECT_GE(window->width(), 500);
    EXPECT_GE(window->height(), 400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Angle() >= 3 * CPennwickWait::kArcStep; }, 5000));
    StopWaitThread();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
}
