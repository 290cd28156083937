// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// The wave plots of the program's pages as an engineer reads them: the time
// numbers and their rows' names below the curves, the legends above them,
// no text over another or cut off, in both languages and at the sizes the
// pages take on common screens.

#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CMainFrame.h"
#include "CTvxAnView.h"
#include "CTvxResTabView.h"
#include "FrameState.h"
#include "FunctionView.h"
#include "PlotLayoutRecorder.h"
#include "SWTabView.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

class ScreenWavePlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        SWTabView::InstallInto(frame);
        caseView = CCaseAnTabView::InstallInto(frame);
        CCaseResTabView::InstallInto(frame);
        CTvxAnView* matchView = CTvxAnView::InstallInto(frame);
        CTvxResTabView::InstallInto(frame, matchView);
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
        ASSERT_TRUE(frame.SelectHammerBlow(20, false));
    }

    // Enters the mode as the window does from the blow's waves.
    void Enter(int mode)
    {
        if (mode != FrameState::ModeOriginalWaves && frame.frameState().GetFunctionMode() == FrameState::ModeOriginalWaves)
            caseView->ReloadFromBlowRecord();
        frame.SetFunctionMode(mode);
    }

    // The page of the view shown whose caption is tab (on a tab or not),
    // painted into a recorder of the size.
    void Paint(const QString& tab, QSize size, PlotLayoutRecorder& recorder)
    {
        FunctionView* view = frame.GetActiveView();
        ASSERT_NE(view, nullptr);
        const QStringList tabs = view->pageCaptions();
        qsizetype index = tabs.indexOf(tab);
        if (index < 0 && view->hiddenPageCaptions().contains(tab))
            index = tabs.size() + view->hiddenPageCaptions().indexOf(tab);
        ASSERT_GE(index, 0) << tab.toStdString();
        QPainter painter(&recorder);
        ASSERT_TRUE(view->paintPage(static_cast<int>(index), painter, QRect(QPoint(0, 0), size)));
    }

    CMainFrame frame;
    CCaseAnTabView* caseView = nullptr;
};

} // namespace

// Every wave page of the original waves, the CASE analysis and the CASE
// result, at the sizes of its picture beside the side panel on a 1366 x 768
// and a 1920 x 1080 screen, in English and Chinese.
TEST_F(ScreenWavePlots, TimeRowsBelowLegendsAboveNothingOverlaps)
{
    const struct {
        int mode;
        const char* tab;
    } pages[] = {
        {FrameState::ModeOriginalWaves, "FZV-WDWU"}, {FrameState::ModeOriginalWaves, "FZV-ED"},
        {FrameState::ModeOriginalWaves, "F"},        {FrameState::ModeOriginalWaves, "ZV"},
        {FrameState::ModeOriginalWaves, "V-D"},      {FrameState::ModeOriginalWaves, "F-ZV"},
        {FrameState::ModeOriginalWaves, "F-V-E-D"},  {FrameState::ModeCaseAnalysis, "FZV/WDWU"},
        {FrameState::ModeCaseAnalysis, "FZV/ED"},    {FrameState::ModeCaseAnalysis, "FZV/Rsk"},
        {FrameState::ModeCaseAnalysis, "FZV/TSCS"},  {FrameState::ModeCaseResult, "Wave Result"},
    };
    for (const int language : {kEnglish, kChinese}) {
        const LanguageScope scope{language};
        for (const auto& page : pages) {
            Enter(page.mode);
            for (const QSize size : {QSize(1000, 560), QSize(1550, 860)}) {
                SCOPED_TRACE(testing::Message() << page.tab << " " << size.width() << "x" << size.height()
                                                << (language == kEnglish ? " English" : " Chinese"));
                PlotLayoutRecorder recorder(size.width(), size.height());
                Paint(QString::fromUtf8(page.tab), size, recorder);
                EXPECT_EQ(PlotLayoutFaults(recorder).join(QLatin1Char('\n')).toStdString(), "");
            }
        }
    }
}
