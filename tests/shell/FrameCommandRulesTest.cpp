// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The main frame's commands with the program's own views put in: the
// enabling and check rules of every command in every function mode, and
// the commands of the frame that change modes and scales.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CTvxAnView.h"
#include "CommandIds.h"
#include "DataFileType.h"
#include "FrameState.h"
#include "SWTabView.h"
#include "SidePanel.h"
#include "UiLanguageScope.h"

#include <QAction>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace CommandIds;

class CountingPanel : public QWidget, public SidePanel {
public:
    QWidget* widget() override { return this; }
    void StoreProjectInfo() override { ++commits; }
    int commits = 0;
};

// The modes, as digits, in which a command is enabled and checked; "-" for
// a check mark that this table does not judge (set by the command itself or
// by the view while it is active, and left as it was elsewhere).
struct Rule {
    const char* enabled;
    const char* checked = "";
};

const char* const kAll = "0123456";

// With the open record a .VMDX file, the CASE time scale at 2, the Y-axis
// lock on, no signal-matching result shown and the defect analysis at its
// start value (automatic search, checked).
const std::map<int, Rule> kRules = {
    {kOpenWaveFile, {"012345"}},
    {kOpenCaseFile, {kAll}},
    {kOpenFitFile, {""}},
    // A record is read, so there is a blow to write in every mode.
    {kSaveAs, {kAll}},
    {kSaveAsQtv, {"2456"}},
    {kSaveResultRecord, {"2456"}},
    {kSaveAsVmdx, {kAll}},
    {kOutputChannelSetting, {"1"}},
    {kExcelFormat1, {"1"}},
    {kOutputOriginalToExcel, {"1"}},
    {kOutputExcelSamples, {"1"}},
    {kIntegrityReport, {"24"}},
    {kCapacityReport, {"24"}},
    {kOutputImage, {"12345"}},
    {kCurvePrint, {"23456"}},
    {kCurvePrintPreview, {"23456"}},
    {kRecordReport, {"2345"}},
    {kExit, {kAll}},

    {kOriginalWave, {"123456", "1"}},
    {kCaseAnalysis, {"01", "24"}},
    {kHolvanAnalysis, {"24", "35"}},
    {kPileDrivingMode, {"01", "6"}},
    {kYAxisLock, {"1", "1"}},
    {kDefectAutoAnalysis, {"2", kAll}},
    {kAnalysisInterface, {"2345", "23"}},
    {kResultInterface, {"245", "45"}},
    {kParameterPanel, {"1246", "012456"}},
    {kLanguageChinese, {kAll, "-"}},
    {kLanguageEnglish, {kAll, "-"}},

    // Tab 0 of the original waves shows no channel: no wave to edit.
    {kWaveMoveUp, {""}},
    {kWaveMoveDown, {""}},
    {kWaveMoveLeft, {""}},
    {kWaveMoveRight, {""}},
    {kWaveRotateUp, {""}},
    {kWaveRotateDown, {""}},
    {kWaveReverse, {""}},
    {kWaveFilter, {""}},
    {kWaveZero, {""}},
    {kWaveRestore, {""}},
    {kWaveRotateZero, {""}},
    {kWaveAdjustSpare, {""}},

    {kMethodRsp, {"2", "-"}},
    {kMethodRmx, {"2", "-"}},
    {kMethodRmn, {"2", "-"}},
    {kMethodRsu, {"2", "-"}},
    {kFixLength, {"2", "-"}},
    {kFixWaveSpeed, {"2", "-"}},
    {kVelocityAdjustLabel, {""}},
    {kVelocityMoveUp, {"2"}},
    {kVelocityMoveDown, {"2"}},
    {kVelocityMoveLeft, {"2"}},
    {kVelocityMoveRight, {"2"}},
    {kVelocityMagnify, {"2"}},
    {kVelocityReduce, {"2"}},
    {kVelocityRotateUp, {"2"}},
    {kVelocityRotateDown, {"2"}},
    {kVelocityRestore, {"2"}},
    {kVelocityRotateZero, {"2", "-"}},
    {kVelocityFilter, {"2"}},
    {kForceAdjustLabel, {""}},
    {kForceMoveUp, {"2"}},
    {kForceMoveDown, {"2"}},
    {kForceMoveLeft, {"2"}},
    {kForceMoveRight, {"2"}},
    {kForceMagnify, {"2"}},
    {kForceReduce, {"2"}},
    {kForceRotateUp, {"2"}},
    {kForceRotateDown, {"2"}},
    {kForceRestore, {"2"}},
    {kForceRotateZero, {"2", "-"}},
    {kForceFilter, {"2"}},
    {kDecreaseTimeScale, {"2"}},
    {kIncreaseTimeScale, {"2"}},

    {kPileSetting, {"12"}},
    {kOperationSetting, {"12"}},
    {kCurveSetting, {"12"}},
    {kStandard1, {kAll, "-"}},
    {kStandard2, {kAll, "-"}},
    {kStandard3, {kAll, "-"}},
    {kAbout, {kAll}},

    {kPileReportSettings, {""}},
    {kPileReportToWord, {""}},
    {kPileReportPreview, {""}},
    {kPileReportPrint, {""}},
};

bool InModes(const char* modes, int mode)
{
    return std::string(modes).find(static_cast<char>('0' + mode)) != std::string::npos;
}

class FrameCommandRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        // A record is open: the testing standards may be chosen.
        appSettings().m_nFileType = 0;
        SWTabView::InstallInto(frame);
        CCaseAnTabView::InstallInto(frame);
        CCaseResTabView::InstallInto(frame);
        CTvxAnView::InstallInto(frame);
        frame.SetSidePanel(panel);
    }
    void TearDown() override { appSettings() = AppSettings(); }

    QAction* Updated(int id)
    {
        QAction* action = frame.GetCommands().action(id);
        frame.GetCommands().Update(action);
        return action;
    }

    SWTabView& OriginalWaves() { return *dynamic_cast<SWTabView*>(frame.GetFunctionView(1)); }

    LanguageScope english{kEnglish};
    CMainFrame frame;
    CountingPanel* panel = new CountingPanel;
};

// Guards every command of the menus and toolbars against its rule in each
// function mode: a command enabled in the wrong mode runs on a view that
// does not show, one greyed wrongly cannot be reached, and a stale check
// mark misleads about the state.
TEST_F(FrameCommandRulesTest, EveryCommandInEveryMode)
{
    FrameState& state = frame.frameState();
    state.SetFilePath("/data/P07.VMDX");
    state.SetFileLoaded(true);
    appSettings().m_fTimeScale = 2.0f;
    // The Y axis locked in the original waves, where the engineer locks it.
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    QAction* lock = Updated(kYAxisLock);
    ASSERT_TRUE(lock->isEnabled());
    lock->trigger();
    ASSERT_TRUE(OriginalWaves().IsYAxisLocked());

    for (const int mode : {0, 1, 2, 4, 3, 5, 6}) {
        frame.SetFunctionMode(mode);
        for (const CommandRow& row : MainFrameCommandRows()) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", command " << row.id << " " << row.english);
            const auto rule = kRules.find(row.id);
            ASSERT_NE(rule, kRules.end()) << "a command without a rule";
            const QAction* action = Updated(row.id);
            EXPECT_EQ(action->isEnabled(), InModes(rule->second.enabled, mode));
            if (std::string(rule->second.checked) != "-") {
                EXPECT_EQ(action->isChecked(), InModes(rule->second.checked, mode));
            }
        }
    }
}

// Guards the rules that follow a state rather than the mode: the
// signal-matching result opens Save Result Record, Save As QTV and Result
// Interface, which leads to the result's view (mode 5), and the CASE time
// scale stops at 1 and 8.
TEST_F(FrameCommandRulesTest, RulesThatFollowTheState)
{
    frame.SetFunctionMode(FrameState::ModeMatchAnalysis);
    EXPECT_FALSE(Updated(kResultInterface)->isEnabled());
    frame.frameState().GetMatchView().resultMode = true;
    EXPECT_TRUE(Updated(kSaveAsQtv)->isEnabled());
    EXPECT_TRUE(Updated(kSaveResultRecord)->isEnabled());
    QAction* resultInterface = Updated(kResultInterface);
    ASSERT_TRUE(resultInterface->isEnabled());
    resultInterface->trigger();
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchResult);
    EXPECT_TRUE(Updated(kResultInterface)->isChecked());
    Updated(kAnalysisInterface)->trigger();
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchAnalysis);

    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    struct Case {
        float scale;
        bool decrease;
        bool increase;
    };
    for (const Case& c : {Case{1.0f, true, false}, Case{4.0f, true, true}, Case{8.0f, false, true}}) {
        appSettings().m_fTimeScale = c.scale;
        EXPECT_EQ(Updated(kDecreaseTimeScale)->isEnabled(), c.decrease) << c.scale;
        EXPECT_EQ(Updated(kIncreaseTimeScale)->isEnabled(), c.increase) << c.scale;
    }
}

// Guards the time scale: Decrease doubles it from 1 up to 8, Increase
// halves it back to 1, and each end greys its command.
TEST_F(FrameCommandRulesTest, TimeScaleUpAndBack)
{
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    std::vector<float> seen;
    for (const int id : {kDecreaseTimeScale, kIncreaseTimeScale}) {
        while (Updated(id)->isEnabled()) {
            Updated(id)->trigger();
            seen.push_back(appSettings().m_fTimeScale);
        }
    }
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 4.0f, 8.0f, 4.0f, 2.0f, 1.0f}));
}

// Guards Pile Driving Mode: only a .VMDX record, whatever the case of its
// name ("PILE.vmdx" as Save As VMDX writes it typed so), and only from no
// file or the original waves; the command enters the mode.
TEST_F(FrameCommandRulesTest, PileDrivingOnlyForVmdxFiles)
{
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    std::vector<std::pair<std::string, bool>> cases = {
        {"/data/P07VMDX", false}, {"/data/P07.VMDX.bak", false}, {"/data/x.vmdx/P07", false}, {"", false}};
    for (const DataFileType::Extension& extension : DataFileType::Extensions()) {
        std::string lower(extension.text);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& typed : {std::string(extension.text), lower})
            cases.emplace_back("/data/P07." + typed, extension.text == "VMDX");
    }
    for (const auto& [path, enabled] : cases) {
        frame.frameState().SetFilePath(path);
        EXPECT_EQ(Updated(kPileDrivingMode)->isEnabled(), enabled) << path;
    }
    frame.frameState().SetFilePath("/data/P07.VMDX");
    Updated(kPileDrivingMode)->trigger();
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModePileDriving);
    EXPECT_TRUE(Updated(kPileDrivingMode)->isChecked());
}

// Guards Original Wave: it keeps the side panel's edits and comes back
// from the CASE analysis; Analysis Interface and Result Interface leave
// the modes they do not switch alone.
TEST_F(FrameCommandRulesTest, ModeSwitchesOfTheFunctionMenu)
{
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    Updated(kOriginalWave)->trigger();
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);
    EXPECT_EQ(panel->commits, 1);

    Updated(kAnalysisInterface)->trigger();
    Updated(kResultInterface)->trigger();
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);
    frame.SetFunctionMode(FrameState::ModePileDriving);
    Updated(kAnalysisInterface)->trigger();
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModePileDriving);
}

// Guards the wave edits through the frame: on a channel tab they reach the
// page, Rotate Zero toggles its check mark, and a tab change clears it.
TEST_F(FrameCommandRulesTest, RotateZeroThroughTheFrameAndTabChange)
{
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    QTabWidget* tabs = OriginalWaves().GetTabControl();
    tabs->setCurrentIndex(SWTabView::kAccelStrainTab);
    EXPECT_TRUE(Updated(kWaveMoveUp)->isEnabled());
    QAction* rotateZero = Updated(kWaveRotateZero);
    ASSERT_TRUE(rotateZero->isEnabled());
    rotateZero->trigger();
    EXPECT_TRUE(Updated(kWaveRotateZero)->isChecked());
    rotateZero->trigger();
    EXPECT_FALSE(Updated(kWaveRotateZero)->isChecked());

    rotateZero->trigger();
    tabs->setCurrentIndex(SWTabView::kForceStrainTab);
    EXPECT_FALSE(OriginalWaves().GetViewState().m_bRotateZero);
    EXPECT_FALSE(Updated(kWaveRotateZero)->isChecked());
    // The velocity page offers it only once a curve is chosen.
    tabs->setCurrentIndex(SWTabView::kVelocityDisplacementTab);
    EXPECT_FALSE(Updated(kWaveRotateZero)->isEnabled());
}

} // namespace
