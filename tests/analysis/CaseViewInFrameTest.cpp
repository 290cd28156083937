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
#include "CasePageLayout.h"
#include "CWordOffice.h"
#include "CommandIds.h"
#include "DocxContents.h"
#include "FilterDlg.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ShownButtons.h"
#include "SidePanel.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "WhenDialogOpens.h"
#include "../files/ScratchFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace CommandIds;

std::vector<float> Samples(const CWaveSeries& series)
{
    std::vector<float> values;
    for (int i = 0; i < series.GetCount(); ++i)
        values.push_back(series.ValueAt(i));
    return values;
}

void SetCutoffsAndFilter(FilterDlg& dialog, const char* high, const char* low)
{
    dialog.findChild<QLineEdit*>(QStringLiteral("edit1090"))->setText(QString::fromLatin1(high));
    dialog.findChild<QLineEdit*>(QStringLiteral("edit1091"))->setText(QString::fromLatin1(low));
    ClickButton(dialog.findChild<QPushButton*>(QStringLiteral("button1128")));
}

class RecordingPanel : public QWidget, public SidePanel {
public:
    QWidget* widget() override { return this; }
    void Refresh(int mode) override { refreshes.push_back(mode); }
    std::vector<int> refreshes;
};

// The program's frame with the CASE view in mode 2 on blow 1 of a measured
// record, its channels combined as CASE Analysis does.
class CaseFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings{};
        view = CCaseAnTabView::InstallInto(frame);
        panel = new RecordingPanel;
        frame.SetSidePanel(panel);
        ASSERT_TRUE(state.OpenDataFile(Sample("P07.VMDX")));
        view->ReloadFromBlowRecord();
        frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
        ASSERT_EQ(frame.GetActiveView(), view);
    }
    QAction* Command(int id)
    {
        QAction* action = frame.GetCommands().action(id);
        frame.GetCommands().Update(action);
        return action;
    }
    QString PageValue(int row) { return view->GetPage(0)->GetInfoEdit(row)->text(); }

    LanguageScope english{kEnglish};
    CMainFrame frame;
    FrameState& state = frame.frameState();
    CCaseAnTabView* view = nullptr;
    RecordingPanel* panel = nullptr;
};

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

// Guards the two Filter commands end to end: the dialog filters the blow's
// channels of one kind and the CASE computation and page follow while it is
// open; Cancel gives the computation the very waves of before, OK keeps the
// filtered ones, and the next dialog of a kind starts from the cut-offs the
// last one showed.
TEST_F(CaseFrame, FilterCommandsFilterTheBlowAndTheCaseValuesFollow)
{
    CCaseCalc& calc = state.GetCaseCalc();
    const std::vector<float> zv = Samples(calc.GetZVSeries());
    const std::vector<float> force = Samples(calc.GetForceSeries());
    const QString zvmx = PageValue(1);
    const QString fmx = PageValue(0);

    QAction* velocityFilter = Command(kVelocityFilter);
    ASSERT_TRUE(velocityFilter->isEnabled());
    std::vector<float> zvWhileOpen;
    QString zvmxWhileOpen;
    WhenDialogOpens<FilterDlg>([&](FilterDlg& dialog) {
        EXPECT_TRUE(dialog.findChild<QComboBox*>(QStringLiteral("combo1368"))->isHidden());
        SetCutoffsAndFilter(dialog, "0", "200");
        zvWhileOpen = Samples(calc.GetZVSeries());
        zvmxWhileOpen = PageValue(1);
        ClickShownButton(dialog, QStringLiteral("Cancel"));
    });
    velocityFilter->trigger();
    EXPECT_NE(zvWhileOpen, zv);
    EXPECT_NE(zvmxWhileOpen, zvmx);
    EXPECT_EQ(Samples(calc.GetZVSeries()), zv);
    EXPECT_EQ(Samples(calc.GetForceSeries()), force);
    EXPECT_EQ(PageValue(1), zvmx);
    EXPECT_FLOAT_EQ(view->Controller().FilterCutoffs(true).lowPass, 200.0f);

    std::vector<float> filteredForce;
    QString fmxWhileOpen;
    WhenDialogOpens<FilterDlg>([&](FilterDlg& dialog) {
        // The force pair has not been used yet.
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit1091"))->text(), "1000");
        SetCutoffsAndFilter(dialog, "0", "200");
        filteredForce = Samples(calc.GetForceSeries());
        fmxWhileOpen = PageValue(0);
        ClickShownButton(dialog, QStringLiteral("OK"));
    });
    panel->refreshes.clear();
    Command(kForceFilter)->trigger();
    EXPECT_NE(filteredForce, force);
    EXPECT_EQ(Samples(calc.GetForceSeries()), filteredForce);
    EXPECT_EQ(Samples(calc.GetZVSeries()), zv);
    EXPECT_NE(PageValue(0), fmx);
    EXPECT_EQ(PageValue(0), fmxWhileOpen);
    ASSERT_FALSE(panel->refreshes.empty());
    EXPECT_EQ(panel->refreshes.back(), FrameState::ModeCaseAnalysis);

    WhenDialogOpens<FilterDlg>([](FilterDlg& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit1091"))->text(), "200");
        ClickShownButton(dialog, QStringLiteral("Cancel"));
    });
    Command(kVelocityFilter)->trigger();
}

// Guards the refresh after the two settings that change CASE results: the
// pages show the new unit and values at once, not at the next command.
TEST_F(CaseFrame, SettingsChangesRecalculateTheCasePages)
{
    CCaseCalc& calc = state.GetCaseCalc();
    // BETA from a defect marker the engineer set between t1 and t2.
    appSettings().m_bDefectAutoAnalysis = true;
    calc.SetBetaMethod(1);
    calc.SetDefect(calc.GetPeakTime() + 0.4f * (calc.GetReflectTime() - calc.GetPeakTime()));
    view->Recalculate();
    // Only a refresh of the page replaces this text.
    view->GetPage(0)->GetInfoEdit(10)->setText(QStringLiteral("stale"));

    QAction* defectAuto = Command(kDefectAutoAnalysis);
    ASSERT_TRUE(defectAuto->isEnabled());
    EXPECT_FALSE(defectAuto->isChecked());
    defectAuto->trigger();
    EXPECT_FALSE(appSettings().m_bDefectAutoAnalysis);
    EXPECT_TRUE(Command(kDefectAutoAnalysis)->isChecked());
    EXPECT_FLOAT_EQ(calc.GetDefectTime(), -1.0f);
    EXPECT_FLOAT_EQ(calc.GetDefectOnset(), -1.0f);
    EXPECT_EQ(PageValue(10), QString::fromStdString(FormatCaseValue(calc.GetBeta())));
    // Twice: the mark as before, the markers cleared again.
    calc.SetDefect(calc.GetPeakTime() + 1.0f);
    defectAuto->trigger();
    EXPECT_FALSE(Command(kDefectAutoAnalysis)->isChecked());
    EXPECT_FLOAT_EQ(calc.GetDefectTime(), -1.0f);

    QAction* settings = Command(kOperationSetting);
    ASSERT_TRUE(settings->isEnabled());
    WhenDialogOpens<QDialog>([](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("combo1378"))->setCurrentIndex(1);
        ClickShownButton(dialog, QStringLiteral("OK"));
    });
    panel->refreshes.clear();
    settings->trigger();
    EXPECT_EQ(appSettings().m_nForceUnit, 1);
    EXPECT_EQ(view->GetPage(0)->GetInfoLabel(0)->text(), "FMX(t)");
    EXPECT_EQ(PageValue(0), QString::fromStdString(FormatCaseValue(calc.GetForceSeries().PeakValue() / 9.8f)));
    ASSERT_FALSE(panel->refreshes.empty());
    EXPECT_EQ(panel->refreshes.front(), FrameState::ModeCaseAnalysis);

    // Outside the original waves and the CASE analysis neither is offered.
    frame.SetFunctionMode(FrameState::ModeMatchAnalysis);
    EXPECT_FALSE(Command(kDefectAutoAnalysis)->isEnabled());
    EXPECT_FALSE(Command(kOperationSetting)->isEnabled());
}

} // namespace

namespace {

// Guards the record-report command of the frame: in the CASE mode it
// hands the user one document whose two pictures the CASE view drew from
// its computation, so neither is blank.
TEST_F(CaseFrame, RecordReportCommandShowsTheBlowSummaryWithTheViewsPictures)
{
    scratch::ScratchFolder folder;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.path()));
    std::vector<std::string> shown;
    const auto previous = CWordOffice::SetOpenFunction([&shown](const std::string& path) {
        shown.push_back(path);
        return true;
    });
    QAction* report = Command(kRecordReport);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isEnabled());
    report->trigger();
    CWordOffice::SetOpenFunction(previous);
    qputenv("XDG_DATA_HOME", dataHome);

    ASSERT_EQ(shown.size(), 1u);
    const docx::Parts parts = docx::Unzip(shown[0]);
    int pictures = 0;
    for (const auto& [name, bytes] : parts) {
        if (name.rfind("word/media/", 0) != 0)
            continue;
        ++pictures;
        QImage image;
        ASSERT_TRUE(image.loadFromData(QByteArray::fromStdString(bytes)));
        int inked = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                inked += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        EXPECT_GT(inked, 500) << name;
    }
    EXPECT_EQ(pictures, 2);
}

} // namespace
