// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The CASE analysis view inside the program's main frame: its mode, the
// frame's command routing and the check marks of its items.
#include "CCaseAnTabView.h"

#include "AppSettings.h"
#include "CCaseBaseDlg.h"
#include "CCaseCalc.h"
#include "CMainFrame.h"
#include "CaseTestBlow.h"
#include "CommandIds.h"
#include "FrameState.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace CommandIds;

// Guards the routing: menu and toolbar items of the CASE analysis reach the
// view's computation only through the frame, and their marks follow it.
TEST(CaseViewInFrame, FrameCommandsReachTheCaseComputation)
{
    appSettings() = AppSettings{};
    CMainFrame frame;
    CCaseAnTabView* view = CCaseAnTabView::InstallInto(frame);
    ASSERT_EQ(frame.GetFunctionView(FrameState::ModeCaseAnalysis), view);
    FrameState& state = frame.frameState();
    ASSERT_TRUE(LoadFreeToeBlow(state.GetCaseCalc()));
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    ASSERT_EQ(frame.GetActiveView(), view);

    QAction* rmx = frame.GetCommands().action(kMethodRmx);
    ASSERT_NE(rmx, nullptr);
    rmx->trigger();
    EXPECT_EQ(state.GetCaseCalc().GetMethod(), 2);
    frame.GetCommands().Update(rmx);
    EXPECT_TRUE(rmx->isChecked());
    EXPECT_EQ(view->GetPage(0)->GetInfoLabel(9)->text(), "RMX(kN)");

    QAction* fixSpeed = frame.GetCommands().action(kFixWaveSpeed);
    fixSpeed->trigger();
    frame.GetCommands().Update(fixSpeed);
    EXPECT_TRUE(fixSpeed->isChecked());
    EXPECT_EQ(state.GetCaseCalc().GetLengthLock(), 'C');

    // Move up by the operation setting's 5 % of the absolute peak.
    const float zv = state.GetCaseCalc().GetZVSeries().ValueAt(600);
    const float peak = state.GetCaseCalc().GetZVSeries().AbsPeak();
    frame.GetCommands().action(kVelocityMoveUp)->trigger();
    EXPECT_NEAR(state.GetCaseCalc().GetZVSeries().ValueAt(600), zv + 0.05f * peak, 0.02f);

    QAction* rotateZero = frame.GetCommands().action(kVelocityRotateZero);
    rotateZero->trigger();
    frame.GetCommands().Update(rotateZero);
    EXPECT_TRUE(rotateZero->isChecked());
    // The force mode switched on leaves only its own mark.
    QAction* forceZero = frame.GetCommands().action(kForceRotateZero);
    forceZero->trigger();
    frame.GetCommands().Update(QList<QAction*>{rotateZero, forceZero});
    EXPECT_FALSE(rotateZero->isChecked());
    EXPECT_TRUE(forceZero->isChecked());
}

} // namespace
