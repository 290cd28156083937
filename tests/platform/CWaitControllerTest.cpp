// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWaitController.h"

#include "CWaitView.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the wait window: records every window the controller makes,
// with the texts it was made with. The windows are plain hidden widgets.
class FakeWindows {
public:
    explicit FakeWindows(bool fail = false)
        : m_previous(CWaitController::SetWindowFactory([this, fail](const QString& second, const QString& owner) -> QWidget* {
              made.push_back({second, owner});
              if (fail)
                  return nullptr;
              auto* w = new QWidget;
              windows.emplace_back(w);
              return w;
          }))
    {
    }
    ~FakeWindows()
    {
        CWaitController::Destroy();
        CWaitController::SetWindowFactory(m_previous);
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
    }
    int live() const
    {
        int n = 0;
        for (const QPointer<QWidget>& w : windows)
            n += w.isNull() ? 0 : 1;
        return n;
    }
    struct Made {
        QString second;
        QString owner;
    };
    std::vector<Made> made;
    std::vector<QPointer<QWidget>> windows;

private:
    CWaitController::WindowFactory m_previous;
};

} // namespace

// The window count and the running flag through each sequence the export
// code uses: a second Start must not stack a second window, a Start after a
// Stop must not reuse the window being taken down, and a stray Stop must
// neither make nor break anything.
TEST(CWaitControllerTest, StartStopSequences)
{
    struct Case {
        const char* name;
        const char* steps; // S Start, T Stop
        int made;
        bool running;
        int liveAfterEventLoop;
    };
    const Case cases[] = {
        {"start", "S", 1, true, 1},
        {"start twice", "SS", 1, true, 1},
        {"start stop", "ST", 1, false, 0},
        {"stop then start", "STS", 2, true, 1},
        {"stop when idle", "T", 0, false, 0},
        {"stop twice", "STT", 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindows fake;
        CWaitController& controller = CWaitController::Instance();
        for (const char* s = c.steps; *s != '\0'; ++s) {
            if (*s == 'S')
                EXPECT_TRUE(controller.Start());
            else
                controller.Stop();
        }
        EXPECT_EQ(static_cast<int>(fake.made.size()), c.made);
        EXPECT_EQ(controller.IsRunning(), c.running);
        // A stopped window goes when the event loop turns, never before the
        // caller goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return fake.live() == c.liveAfterEventLoop; }, 5000));
    }
}

TEST(CWaitControllerTest, StartWithoutWindowStaysStopped)
{
    FakeWindows fake(/*fail=*/true);
    CWaitController& controller = CWaitController::Instance();
    EXPECT_FALSE(controller.Start());
    EXPECT_FALSE(controller.IsRunning());
    // Nothing is remembered of the failed start: the next one tries again.
    EXPECT_FALSE(controller.Start());
    EXPECT_EQ(fake.made.size(), 2u);
}

TEST(CWaitControllerTest, StopClearsTheTexts)
{
    FakeWindows fake;
    CWaitController& controller = CWaitController::Instance();
    controller.SetTexts(QStringLiteral("CDlgSingleReport"), QStringLiteral("导出CASE报告"));
    controller.Start();
    controller.Stop();
    controller.Start();
    ASSERT_EQ(fake.made.size(), 2u);
    EXPECT_EQ(fake.made[0].second, QStringLiteral("CDlgSingleReport"));
    EXPECT_EQ(fake.made[0].owner, QStringLiteral("导出CASE报告"));
    EXPECT_TRUE(fake.made[1].second.isEmpty());
    EXPECT_TRUE(fake.made[1].owner.isEmpty());
}

// Shut-down while the window shows: Destroy takes it down and returns, and
// the next use gets a fresh, stopped controller.
TEST(CWaitControllerTest, DestroyWhileRunning)
{
    FakeWindows fake;
    ASSERT_TRUE(CWaitController::Instance().Start());
    CWaitController::Destroy();
    EXPECT_FALSE(CWaitController::Instance().IsRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.live() == 0; }, 5000));
    CWaitController::Destroy();
    CWaitController::Destroy();
}

// The real window covers the window named by the owner title, but only when
// the first text is set too; otherwise (or when no window has that title)
// it covers the screen's work area.
TEST(CWaitControllerTest, WaitViewCoversItsOwner)
{
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("导出CASE报告"));
    owner.setGeometry(120, 90, 400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();

    struct Case {
        const char* name;
        QString second;
        QString title;
        QRect expected;
    };
    const Case cases[] = {
        {"owner found", QStringLiteral("CDlgSingleReport"), QStringLiteral("导出CASE报告"), owner.frameGeometry()},
        {"other language's title", QStringLiteral("CDlgSingleReport"), QStringLiteral("Export CASE Report"),
         QRect(QPoint(0, 0), area)},
        {"no first text", QString(), QStringLiteral("导出CASE报告"), QRect(QPoint(0, 0), area)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWaitView view(c.second, c.title);
        EXPECT_EQ(view.geometry(), c.expected);
    }
}

// The real window animates on its own timer once the controller shows it.
TEST(CWaitControllerTest, RealWindowAnimates)
{
    CWaitController& controller = CWaitController::Instance();
    ASSERT_TRUE(controller.Start());
    QPointer<CWaitView> view;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* v = dynamic_cast<CWaitView*>(w); v != nullptr && v->isVisible())
            view = v;
    }
    ASSERT_FALSE(view.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->Frame() >= 3; }, 5000));
    CWaitController::Destroy();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }, 5000));
}
