// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SWTabView.h"

#include "AppSettings.h"
#include "CBaseWaveAvgPage.h"
#include "CBlowRecord.h"
#include "CFZVPage.h"
#include "CMainFrame.h"
#include "CVFEDPage.h"
#include "CommandIds.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "SCFZVED.h"
#include "SWUWDWPAGE.h"
#include "SidePanel.h"
#include "SyntheticBlow.h"
#include "ShownButtons.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "VFOPSetDlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace CommandIds;

// The record of a test with that many blows showing blow `current`.
void SetBlowPosition(FrameState& state, int current, int count)
{
    CTestInfo info;
    info.m_nBlowCount = count;
    state.SetTestInfo(info);
    state.SetCurrentBlow(current);
}

class SWTabViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTables();
        view = std::make_unique<SWTabView>(state);
        view->SetMessageBar(&bar);
    }
    void TearDown() override { appSettings() = AppSettings{}; }

    const LanguageScope english{kEnglish};
    FrameState state;
    QLabel bar;
    std::unique_ptr<SWTabView> view;
};

class RecordingPanel : public QWidget, public SidePanel {
public:
    QWidget* widget() override { return this; }
    void Refresh(int mode) override { refreshes.push_back(mode); }
    std::vector<int> refreshes;
};

// The view as the program runs it: installed in the frame, shown in the
// original-wave mode, its tabs clicked, a loaded blow told by the frame.
class SWTabViewInFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTables();
        frame.SetSidePanel(panel);
        frame.resize(1200, 800);
        frame.show();
        frame.SetFunctionMode(FrameState::ModeOriginalWaves);
        ASSERT_EQ(frame.GetActiveView(), view);
    }
    void TearDown() override { appSettings() = AppSettings{}; }
    void ClickTab(int tab)
    {
        QTabBar* bar = view->GetTabControl()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        ASSERT_EQ(view->GetTabControl()->currentIndex(), tab);
    }

    const LanguageScope english{kEnglish};
    CMainFrame frame;
    RecordingPanel* panel = new RecordingPanel;
    SWTabView* view = SWTabView::InstallInto(frame);
    FrameState& state = frame.frameState();
};

} // namespace

// Guards the record before any file: 1024 zero samples on every channel,
// pile length 20, so the pages always have a blow to show.
TEST_F(SWTabViewTest, RecordStartsWithZeroSamples)
{
    const CBlowRecord& record = view->GetBlowRecord();
    EXPECT_EQ(&record, &state.GetBlowRecord());
    EXPECT_EQ(record.GetCount(), 1024);
    EXPECT_FLOAT_EQ(record.GetPileLength(), 20.0f);
    EXPECT_FLOAT_EQ(record.GetDt(), 0.00001f);
    EXPECT_FLOAT_EQ(record.GetAreaCopy(), 1.0f);
    for (int k = 0; k < CBlowRecord::kChannels; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(record.GetStrainChannel(k)->HasCurveToShow());
        EXPECT_TRUE(record.GetAccelChannel(k)->HasCurveToShow());
        EXPECT_FLOAT_EQ(record.GetAccelChannel(k)->GetZvCurve()->GetSeries()->PeakValue(), 0.0f);
    }
}

// Guards the tab strip and the channel tabs' texts by the sensor mode.
TEST_F(SWTabViewTest, TabTextsFollowTheSensorMode)
{
    QTabWidget* tabs = view->GetTabControl();
    ASSERT_EQ(tabs->count(), SWTabView::kTabCount);
    const char* texts[] = {"FZV-WDWU", "FZV-ED", "F", "ZV", "V-D", "a-ε", "F-ε"};
    for (int i = 0; i < SWTabView::kTabCount; ++i)
        EXPECT_EQ(tabs->tabText(i), QString::fromUtf8(texts[i])) << i;

    appSettings().m_nSensorMode = 1;
    view->ReloadPages();
    EXPECT_EQ(tabs->tabText(5), QStringLiteral("a-a"));
    EXPECT_EQ(tabs->tabText(6), QStringLiteral("F-a"));
    appSettings().m_nSensorMode = 0;
    view->ReloadPages();
    EXPECT_EQ(tabs->tabText(5), QString::fromUtf8("a-ε"));
    EXPECT_EQ(tabs->tabText(6), QString::fromUtf8("F-ε"));
}

// Guards the pages of tabs 1 to 3: the force and energy page and the two
// averaged pages (force on tab 2, ZV on tab 3) follow a loaded blow and are
// prepared when their tab is chosen.
TEST_F(SWTabViewInFrame, ForceEnergyAndAveragedPagesFollowTheBlow)
{
    SCFZVED* fzvEd = view->GetForceEnergyPage();
    CBaseWaveAvgPage* forces = view->AveragePage(SWTabView::kAvgForceTab);
    CBaseWaveAvgPage* zvs = view->AveragePage(SWTabView::kAvgZvTab);
    EXPECT_EQ(view->GetPage(1), fzvEd);
    EXPECT_EQ(view->GetPage(2), forces);
    EXPECT_EQ(view->GetPage(3), zvs);
    EXPECT_EQ(forces->GetMode(), 'F');
    EXPECT_EQ(zvs->GetMode(), 'V');
    EXPECT_EQ(view->AveragePage(1), nullptr);

    // What a reader does: the blow into the record, the frame told.
    SyntheticBlow::Fill(state.GetBlowRecord());
    frame.blowLoaded(true);
    ClickTab(1);
    EXPECT_EQ(fzvEd->GetValueField(SCFZVED::kFmx)->text(), QStringLiteral("900.00"));

    // The channels of the start state hold zeros: every row shown, a ratio
    // of 0.00.
    ClickTab(3);
    for (int k = 0; k < CBaseWaveAvgPage::kChannels; ++k)
        EXPECT_TRUE(zvs->IsChannelShown(k)) << k;
    EXPECT_EQ(zvs->GetValueField(CBaseWaveAvgPage::kRatioRow)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(zvs->GetValueLabel(0)->text(), QStringLiteral("ZVMX1(kN)"));
}

// Guards the two pages on no tab: offered on none and never shown, yet
// their readouts follow every loaded blow, and paintPage draws them after
// the tabs' pages.
TEST_F(SWTabViewInFrame, PagesOnNoTabFollowTheBlow)
{
    CFZVPage* fzv = view->GetForceZvPage();
    CVFEDPage* vfed = view->GetFourPanelPage();
    ASSERT_NE(fzv, nullptr);
    ASSERT_NE(vfed, nullptr);
    EXPECT_EQ(view->GetTabControl()->count(), SWTabView::kTabCount);
    EXPECT_EQ(view->GetTabControl()->indexOf(fzv), -1);
    EXPECT_EQ(view->GetTabControl()->indexOf(vfed), -1);
    EXPECT_FALSE(fzv->isVisible());
    EXPECT_FALSE(vfed->isVisible());
    EXPECT_EQ(view->hiddenPageCaptions(), QStringList({"F-ZV", "F-V-E-D"}));

    // A blow whose first strain gauge holds a pulse: the averaged force and
    // the first force band follow it.
    CBlowRecord& record = state.GetBlowRecord();
    record.Init(2450.0f, 4.0f, 4.0f, 0.1f, 20.0f, 1024, 0.05f, 10.0f);
    // At rest, then one half-sine from sample 100 (a lone spike among zeros
    // is no blow a gauge measured).
    std::vector<float> pulse(1024, 0.0f);
    for (int i = 100; i <= 140; ++i)
        pulse[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(std::sin(3.14159265358979 * (i - 100) / 40.0));
    const CBlowRecord::ChannelSamples raw = {pulse.data(), nullptr, nullptr, nullptr};
    const CBlowRecord::ChannelFactors factors = {1.0f, 0.0f, 0.0f, 0.0f};
    const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
    record.SetAccelData(raw, factors, factors, none, none);
    record.SetStrainData(raw, factors, factors, none, none);
    frame.blowLoaded(true);
    const float force = record.GetStrainChannel(0)->GetForceCurve()->GetSeries()->PeakValue();
    const float average = record.GetDerivedCurve(CBlowRecord::kAvgForce)->GetSeries()->PeakValue();
    ASSERT_GT(force, 0.0f);
    ASSERT_GT(average, 0.0f);
    EXPECT_EQ(fzv->GetCurveValueEdit(0, 0)->text(), CBaseWaveOrgPage::FormatValue(force));
    EXPECT_EQ(vfed->GetEdit(0, 0)->text(), CBaseWaveOrgPage::FormatValue(average));

    QImage picture(400, 400, QImage::Format_RGB32);
    QPainter painter(&picture);
    EXPECT_TRUE(view->paintPage(SWTabView::kForceZvPage, painter, picture.rect()));
    EXPECT_TRUE(view->paintPage(SWTabView::kFourPanelPage, painter, picture.rect()));
    EXPECT_FALSE(view->paintPage(SWTabView::kFourPanelPage + 1, painter, picture.rect()));
}

// Guards GetPage: any index outside the seven tabs gives the acceleration
// and strain page.
TEST_F(SWTabViewTest, GetPageOutsideTheTabsGivesAccelerationAndStrain)
{
    QWidget* accelStrain = view->GetPage(SWTabView::kAccelStrainTab);
    EXPECT_EQ(accelStrain->objectName(), QStringLiteral("AeHost"));
    EXPECT_EQ(view->GetPage(7), accelStrain);
    EXPECT_EQ(view->GetPage(-1), accelStrain);
    EXPECT_EQ(view->GetPage(0), view->GetWaveUpDownPage());
    EXPECT_NE(view->GetPage(4), accelStrain);
}

// Guards the blow position in the status bar: written in the original-wave
// mode on every call, in the interface language; left alone otherwise.
TEST_F(SWTabViewTest, StatusTextShowsTheBlowPosition)
{
    SetBlowPosition(state, 3, 12);
    state.SetFunctionMode(FrameState::ModeOriginalWaves);
    view->GetPage(0);
    EXPECT_EQ(bar.text(), QStringLiteral("No.3 of 12 Blows"));
    {
        const LanguageScope chinese(kChinese);
        view->GetPage(2);
        EXPECT_EQ(bar.text(), QStringLiteral("共12锤,第3锤"));
    }

    bar.clear();
    view->show();
    view->resize(800, 600);
    EXPECT_EQ(bar.text(), QStringLiteral("No.3 of 12 Blows")) << "resize";
    bar.clear();
    view->GetTabControl()->setCurrentIndex(2);
    EXPECT_EQ(bar.text(), QStringLiteral("No.3 of 12 Blows")) << "tab change";

    state.SetFunctionMode(FrameState::ModeCaseAnalysis);
    bar.setText(QStringLiteral("kept"));
    view->GetPage(0);
    EXPECT_EQ(bar.text(), QStringLiteral("kept"));
}

// Guards the layout rule: a client area below 400 x 100 leaves the tab
// strip where it was.
TEST_F(SWTabViewTest, SmallClientAreaLeavesTheTabsAlone)
{
    view->show();
    view->resize(800, 600);
    EXPECT_EQ(view->GetTabControl()->geometry(), QRect(0, 0, 800, 600));
    view->resize(399, 600);
    EXPECT_EQ(view->GetTabControl()->geometry(), QRect(0, 0, 800, 600));
    view->resize(700, 99);
    EXPECT_EQ(view->GetTabControl()->geometry(), QRect(0, 0, 800, 600));
    view->resize(700, 500);
    EXPECT_EQ(view->GetTabControl()->geometry(), QRect(0, 0, 700, 500));
}

// Guards the tab change: Rotate Zero, switched on for a channel tab, is
// cleared by every change of tab, channel tab or not; entering the mode
// returns to tab 0 and is no tab change.
TEST_F(SWTabViewInFrame, TabChangeClearsRotateZeroAndActivationReturnsToTabZero)
{
    for (int tab : {4, 2}) {
        SCOPED_TRACE(tab);
        ClickTab(5);
        RunFrameCommand(frame, kWaveRotateZero);
        ASSERT_TRUE(UpdatedCommand(frame, kWaveRotateZero)->isChecked());
        ClickTab(tab);
        EXPECT_FALSE(view->GetViewState().m_bRotateZero);
    }
    ClickTab(5);
    RunFrameCommand(frame, kWaveRotateZero);
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    EXPECT_EQ(view->GetCurrentTab(), 0);
    EXPECT_EQ(view->GetTabControl()->currentIndex(), 0);
    EXPECT_TRUE(view->GetViewState().m_bRotateZero);
}

// Guards the commands the view carries: the wave edits, grey and unchecked
// outside the channel tabs, where the page of the tab decides.
TEST_F(SWTabViewInFrame, CommandStates)
{
    QAction* rotate = UpdatedCommand(frame, kWaveRotateZero);
    EXPECT_FALSE(rotate->isEnabled());
    EXPECT_FALSE(rotate->isChecked());
    ClickTab(5);
    EXPECT_TRUE(UpdatedCommand(frame, kWaveRotateZero)->isEnabled());
}

// Guards the view in the program's frame: installed as the original-wave
// view, it follows a loaded blow, shows it when the mode is entered and
// carries the Y-axis lock and the operation settings.
TEST_F(SWTabViewTest, InTheMainFrame)
{
    CMainFrame frame;
    auto* panel = new RecordingPanel;
    frame.SetSidePanel(panel);
    SWTabView* installed = SWTabView::InstallInto(frame);
    ASSERT_EQ(frame.GetFunctionView(FrameState::ModeOriginalWaves), installed);
    FrameState& frameState = frame.frameState();
    SWUWDWPAGE* page = installed->GetWaveUpDownPage();

    // What a reader does: the blow into the record, the observer told.
    SetBlowPosition(frameState, 1, 5);
    SyntheticBlow::Fill(frameState.GetBlowRecord());
    frame.blowLoaded(true);
    EXPECT_EQ(page->GetValueField(0)->text(), QStringLiteral("900.00")) << "FMX";
    EXPECT_EQ(page->GetValueField(5)->text(), QStringLiteral("950.00")) << "WDX";

    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    EXPECT_EQ(frame.GetWorkArea()->currentWidget(), installed);
    EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.1 of 5 Blows"));

    // A blow switch refreshes the values only; the waves follow the blow.
    SetBlowPosition(frameState, 2, 5);
    SyntheticBlow::Fill(frameState.GetBlowRecord(), 0.5f);
    frame.blowLoaded(false);
    EXPECT_EQ(page->GetValueField(1)->text(), QStringLiteral("500.00")) << "ZVMX";
    EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.2 of 5 Blows"));

    QAction* lock = frame.GetCommands().action(kYAxisLock);
    frame.GetCommands().Update(lock);
    EXPECT_TRUE(lock->isEnabled());
    lock->trigger();
    EXPECT_TRUE(installed->GetViewState().m_bYAxisLock);
    EXPECT_TRUE(lock->isChecked());

    // Operation settings: tonnes chosen, the page's units and values follow
    // and the side panel is refreshed.
    appSettings().m_fGravity = 9.8f;
    QAction* settings = frame.GetCommands().action(kOperationSetting);
    frame.GetCommands().Update(settings);
    ASSERT_TRUE(settings->isEnabled());
    panel->refreshes.clear();
    QTimer::singleShot(0, qApp, [] {
        auto* dialog = qobject_cast<VFOPSetDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QComboBox*>(QStringLiteral("combo1378"))->setCurrentIndex(1);
        ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
    });
    settings->trigger();
    EXPECT_EQ(appSettings().m_nForceUnit, 1);
    EXPECT_EQ(page->GetValueLabel(0)->text(), QStringLiteral("FMX(t)"));
    EXPECT_EQ(page->GetValueField(0)->text(), QStringLiteral("91.84")) << "900 kN in tonnes";
    EXPECT_EQ(panel->refreshes, (std::vector<int>{FrameState::ModeOriginalWaves}));
}

// Guards Up and Down wherever the focus is: with the plot focused, the keys
// reach the program's frame through its window and step through the blows
// not deleted; outside the original-wave mode they go on to the focus.
TEST_F(SWTabViewTest, UpAndDownStepThroughTheValidBlowsFromThePlot)
{
    RecordingMessageSink sink;
    CMainFrame frame;
    SWTabView* installed = SWTabView::InstallInto(frame);
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    FrameState& frameState = frame.frameState();
    ASSERT_EQ(frameState.GetFunctionMode(), FrameState::ModeOriginalWaves);
    ASSERT_GE(frameState.GetTestInfo().m_nBlowCount, 4);
    frame.resize(1200, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    installed->GetWaveUpDownPage()->setFocus();
    frameState.SetBlowValid(3, false);

    const QString count = QString::number(frameState.GetTestInfo().m_nBlowCount);
    const struct {
        Qt::Key key;
        int blow;
    } steps[] = {
        {Qt::Key_Down, 2}, {Qt::Key_Down, 4}, {Qt::Key_Up, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 1},
    };
    for (const auto& step : steps) {
        QTest::keyClick(frame.windowHandle(), step.key);
        EXPECT_EQ(frameState.GetCurrentBlow(), step.blow);
        EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.%1 of %2 Blows").arg(step.blow).arg(count));
    }
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    QTest::keyClick(frame.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(frameState.GetCurrentBlow(), 1);
    EXPECT_EQ(sink.count(), 0u);
}
