// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CQtvFile.h"
#include "CTarvexApp.h"
#include "CommandIds.h"
#include "FunctionView.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "SidePanel.h"
#include "ToolbarIcons.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace CommandIds;

// A view that counts its resets and can claim one command.
class RecordingView : public QWidget, public FunctionView {
public:
    explicit RecordingView(CMainFrame& frame) : m_Frame(frame) {}

    QWidget* widget() override { return this; }
    void onActivated() override
    {
        ++resets;
        embeddedLengthsUnsetAtReset = m_Frame.frameState().GetPileDrivingLengths().reset;
    }
    bool handlesCommand(int id) const override { return id == handledId; }
    void runCommand(int id) override { ran.push_back(id); }
    void updateCommand(int /*id*/, CommandState& state) const override { state.enabled = enableHandled; }
    bool loadNewMatchData() override
    {
        ++matchLoads;
        return acceptMatchData;
    }
    void onMatchModelRestored() override { ++restores; }

    int resets = 0;
    int matchLoads = 0;
    bool acceptMatchData = false;
    int restores = 0;
    bool embeddedLengthsUnsetAtReset = false;
    int handledId = 0;
    bool enableHandled = true;
    std::vector<int> ran;

private:
    CMainFrame& m_Frame;
};

// A side panel that records what the frame tells it and, having the focus,
// records the keys that reach it.
class RecordingPanel : public QWidget, public SidePanel {
public:
    RecordingPanel() { setFocusPolicy(Qt::StrongFocus); }

    QWidget* widget() override { return this; }
    void Refresh(int mode) override { refreshes.push_back(mode); }
    void ShowModePanels(bool show) override { modePanels.push_back(show); }
    void BlowTreeKey(int key) override { treeKeys.push_back(key); }
    void RebuildBlowTree(int shownBlow) override { rebuilds.push_back(shownBlow); }
    void RebuildFileTree() override { ++fileTreeRebuilds; }
    void ClearTreeSelectFlag() override { ++treeFlagClears; }

    std::vector<int> refreshes;
    std::vector<bool> modePanels;
    std::vector<int> treeKeys;
    std::vector<int> rebuilds;
    std::vector<int> keysReceived;
    int fileTreeRebuilds = 0;
    int treeFlagClears = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override { keysReceived.push_back(event->key()); }
};

// The frame with recording views and panel; a blow switch makes the blow
// current, as the real one does once the blow has loaded.
class TestFrame : public CMainFrame {
public:
    TestFrame()
    {
        for (int mode = 1; mode < kModeCount; ++mode) {
            auto* view = new RecordingView(*this);
            views[mode] = view;
            SetFunctionView(mode, view);
        }
        panel = new RecordingPanel;
        SetSidePanel(panel);
    }

    bool SelectHammerBlow(int blow, bool refresh) override
    {
        selected.push_back(blow);
        EXPECT_TRUE(refresh);
        frameState().SetCurrentBlow(blow);
        return true;
    }

    // An open record of that many blows showing blow `current`.
    void LoadRecord(int blowCount, int current)
    {
        CTestInfo info;
        info.m_nBlowCount = blowCount;
        frameState().SetTestInfo(info);
        frameState().SetCurrentBlow(current);
        ResetBlowValidity();
    }

    std::map<int, RecordingView*> views;
    RecordingPanel* panel = nullptr;
    std::vector<int> selected;
};

class CMainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
    }
    void TearDown() override
    {
        g_UiLanguage = 0;
        appSettings() = AppSettings();
    }

    static std::set<CMainFrame::ToolBarId> ShownBars(const CMainFrame& frame)
    {
        std::set<CMainFrame::ToolBarId> shown;
        for (int i = 0; i < CMainFrame::ToolBarCount; ++i) {
            const auto id = static_cast<CMainFrame::ToolBarId>(i);
            if (!frame.GetToolBar(id)->isHidden())
                shown.insert(id);
        }
        return shown;
    }

    // The key as it enters the window, before any widget sees it.
    static void PressKey(CMainFrame& frame, Qt::Key key) { QTest::keyClick(frame.windowHandle(), key); }
};

// The switch of each mode, as data: the view shown, the toolbars shown and
// whether the side panel's dock shows. A wrong row would leave the engineer
// with the adjust buttons of another mode or no side panel.
TEST_F(CMainFrameTest, ModeSwitchShowsTheModesViewAndToolbars)
{
    using B = CMainFrame;
    struct Row {
        int mode;
        std::set<CMainFrame::ToolBarId> bars;
        bool infoBar;
    };
    const Row rows[] = {
        {1, {B::MainBar, B::WaveAdjustBar}, true},
        {2, {B::MainBar, B::ForceAdjustBar, B::VelocityAdjustBar, B::TimeScaleBar}, true},
        {3, {B::MainBar}, false},
        {4, {B::MainBar}, true},
        {5, {B::MainBar}, true},
        {6, {B::MainBar, B::PileDrivingBar}, true},
        {1, {B::MainBar, B::WaveAdjustBar}, true},
    };

    TestFrame frame;
    EXPECT_EQ(frame.GetFunctionMode(), 0);
    EXPECT_EQ(ShownBars(frame), (std::set<CMainFrame::ToolBarId>{B::MainBar, B::WaveAdjustBar}));
    EXPECT_TRUE(frame.GetInfoBar()->isHidden());

    std::map<int, int> resets;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        frame.SetFunctionMode(row.mode);
        ++resets[row.mode];
        EXPECT_EQ(frame.GetFunctionMode(), row.mode);
        EXPECT_EQ(frame.GetWorkArea()->currentWidget(), frame.views[row.mode]);
        EXPECT_EQ(frame.GetActiveView(), frame.views[row.mode]);
        EXPECT_EQ(ShownBars(frame), row.bars);
        EXPECT_EQ(frame.GetInfoBar()->isHidden(), !row.infoBar);
        for (const auto& [mode, view] : frame.views)
            EXPECT_EQ(view->resets, resets[mode]) << "view of mode " << mode;
    }
    // The side panel is refreshed for every mode but signal matching, whose
    // switch leaves it hidden and untouched.
    EXPECT_EQ(frame.panel->refreshes, (std::vector<int>{1, 2, 4, 5, 6, 1}));
}

// Switching to the mode that is on runs the whole switch again: the view is
// reset each time and the toolbars come back to their places.
TEST_F(CMainFrameTest, RepeatedSwitchResetsAgainAndRedocks)
{
    TestFrame frame;
    frame.resize(1200, 700);
    frame.show();
    frame.SetFunctionMode(2);
    frame.SetFunctionMode(2);
    EXPECT_EQ(frame.views[2]->resets, 2);
    QApplication::processEvents();

    // Each docked bar lands right of the main toolbar, so the last docked is
    // nearest: main, velocity, force, time scale on one line.
    const auto x = [&](CMainFrame::ToolBarId id) { return frame.GetToolBar(id)->geometry().x(); };
    const auto y = [&](CMainFrame::ToolBarId id) { return frame.GetToolBar(id)->geometry().y(); };
    EXPECT_LT(x(CMainFrame::MainBar), x(CMainFrame::VelocityAdjustBar));
    EXPECT_LT(x(CMainFrame::VelocityAdjustBar), x(CMainFrame::ForceAdjustBar));
    EXPECT_LT(x(CMainFrame::ForceAdjustBar), x(CMainFrame::TimeScaleBar));
    EXPECT_EQ(y(CMainFrame::MainBar), y(CMainFrame::TimeScaleBar));

    // A bar the engineer dragged to another side comes back in the switch.
    frame.addToolBar(Qt::BottomToolBarArea, frame.GetToolBar(CMainFrame::WaveAdjustBar));
    frame.SetFunctionMode(1);
    QApplication::processEvents();
    EXPECT_EQ(frame.toolBarArea(frame.GetToolBar(CMainFrame::WaveAdjustBar)), Qt::TopToolBarArea);
    EXPECT_GT(x(CMainFrame::WaveAdjustBar), x(CMainFrame::MainBar));
    EXPECT_EQ(y(CMainFrame::WaveAdjustBar), y(CMainFrame::MainBar));
}

// Pile-driving mode greys every top-level menu but "Function Switch" and
// switches the side panel's layout; leaving it undoes both. The view's reset
// on the first entry still sees the embedded lengths unset.
TEST_F(CMainFrameTest, PileDrivingModeGreysTheOtherMenus)
{
    TestFrame frame;
    const auto enabledMenus = [&] {
        std::vector<bool> enabled;
        for (QMenu* menu : frame.GetTopMenus())
            enabled.push_back(menu->menuAction()->isEnabled());
        return enabled;
    };
    ASSERT_EQ(frame.GetTopMenus().size(), 6u);
    EXPECT_EQ(frame.GetTopMenus()[1]->title(), QStringLiteral("Function &Switch"));

    frame.SetFunctionMode(1);
    EXPECT_EQ(enabledMenus(), std::vector<bool>(6, true));
    EXPECT_TRUE(frame.panel->modePanels.empty());

    frame.SetFunctionMode(6);
    EXPECT_EQ(enabledMenus(), (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(frame.panel->modePanels, std::vector<bool>{false});
    EXPECT_TRUE(frame.views[6]->embeddedLengthsUnsetAtReset);
    EXPECT_FALSE(frame.frameState().GetPileDrivingLengths().reset);

    // Again in mode 6: the view resets, the menus stay as they are.
    frame.SetFunctionMode(6);
    EXPECT_EQ(frame.views[6]->resets, 2);
    EXPECT_FALSE(frame.views[6]->embeddedLengthsUnsetAtReset);
    EXPECT_EQ(frame.panel->modePanels, std::vector<bool>{false});

    frame.SetFunctionMode(1);
    EXPECT_EQ(enabledMenus(), std::vector<bool>(6, true));
    EXPECT_EQ(frame.panel->modePanels, (std::vector<bool>{false, true}));
}

// Up and Down go to the blow tree only in the original-wave mode with a
// blow of the record current. Without one the frame uses the key up; in
// other modes the widget with the focus gets it.
TEST_F(CMainFrameTest, UpDownStepThroughBlowsOnlyInOriginalWaveMode)
{
    struct Case {
        const char* name;
        int mode;
        int blowCount;
        int current;
        bool toTree;
        bool toFocus;
    };
    const Case cases[] = {
        {"mode 1 with a record", 1, 5, 3, true, false},
        {"mode 1 without a file", 1, 0, 0, false, false},
        {"mode 1, current blow past the record", 1, 5, 6, false, false},
        {"mode 2", 2, 5, 3, false, true},
        {"mode 6", 6, 5, 3, false, true},
        {"mode 0", 0, 5, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFrame frame;
        frame.show();
        frame.LoadRecord(c.blowCount, c.current);
        frame.SetFunctionMode(c.mode);
        frame.panel->setFocus();
        PressKey(frame, Qt::Key_Down);
        PressKey(frame, Qt::Key_Up);
        const std::vector<int> both{Qt::Key_Down, Qt::Key_Up};
        EXPECT_EQ(frame.panel->treeKeys, c.toTree ? both : std::vector<int>{});
        EXPECT_EQ(frame.panel->keysReceived, c.toFocus ? both : std::vector<int>{});
        EXPECT_TRUE(frame.selected.empty());
    }
}

// Del asks, clears the blow's flag and shows the next valid blow, else the
// highest one; the last valid blow is never deleted.
TEST_F(CMainFrameTest, DelDeletesTheCurrentBlowAndShowsAnother)
{
    struct Case {
        const char* name;
        int current;
        std::vector<int> deletedBefore;
        int shown;
    };
    const Case cases[] = {
        {"5 of 5 -> 4", 5, {}, 4},
        {"3 of 5 -> 4", 3, {}, 4},
        {"3 of 5 with 4 and 5 gone -> 2", 3, {4, 5}, 2},
        {"1 of 5 with 2 gone -> 3", 1, {2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFrame frame;
        frame.show();
        frame.LoadRecord(5, 0);
        frame.SetFunctionMode(1);
        RecordingMessageSink sink;
        for (const int blow : c.deletedBefore) {
            frame.frameState().SetCurrentBlow(blow);
            PressKey(frame, Qt::Key_Delete);
        }
        frame.selected.clear();
        frame.panel->rebuilds.clear();
        sink.clear();

        frame.frameState().SetCurrentBlow(c.current);
        PressKey(frame, Qt::Key_Delete);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text,
                  "Are you sure you want to delete the data of Hammer " + std::to_string(c.current) + "?");
        EXPECT_EQ(sink.messages()[0].caption, "Information");
        EXPECT_EQ(sink.messages()[0].type, MsgBox::MB_OKCANCEL | MsgBox::MB_ICONQUESTION);
        EXPECT_FALSE(frame.IsBlowValid(c.current));
        EXPECT_EQ(frame.panel->rebuilds, std::vector<int>{c.shown});
        EXPECT_EQ(frame.selected, std::vector<int>{c.shown});
        EXPECT_EQ(frame.frameState().GetCurrentBlow(), c.shown);
        EXPECT_TRUE(frame.panel->keysReceived.empty());
    }
}

// Deleting blow after blow ends at the last valid one: the failure message,
// every flag as it was, nothing rebuilt or switched.
TEST_F(CMainFrameTest, DelOnTheOnlyValidBlowFails)
{
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        g_UiLanguage = language;
        TestFrame frame;
        frame.show();
        frame.LoadRecord(3, 1);
        frame.SetFunctionMode(1);
        RecordingMessageSink sink;
        PressKey(frame, Qt::Key_Delete);
        PressKey(frame, Qt::Key_Delete);
        ASSERT_EQ(frame.selected, (std::vector<int>{2, 3}));
        frame.panel->rebuilds.clear();
        sink.clear();

        PressKey(frame, Qt::Key_Delete);
        ASSERT_EQ(sink.count(), 2u);
        EXPECT_EQ(sink.messages()[0].text, language == 1 ? "Are you sure you want to delete the data of Hammer 3?"
                                                         : "确定要删除第3锤数据吗?");
        EXPECT_EQ(sink.messages()[0].caption, language == 1 ? "Information" : "提示");
        EXPECT_EQ(sink.messages()[1].text,
                  language == 1 ? "Failed to delete the data!" : "删除失败,请确保树中有1个以上的锤数据!");
        EXPECT_EQ(sink.messages()[1].type & MsgBox::MB_ICONMASK, MsgBox::MB_ICONINFORMATION);
        EXPECT_FALSE(frame.IsBlowValid(1));
        EXPECT_FALSE(frame.IsBlowValid(2));
        EXPECT_TRUE(frame.IsBlowValid(3));
        EXPECT_EQ(frame.frameState().GetCurrentBlow(), 3);
        EXPECT_EQ(frame.selected, (std::vector<int>{2, 3}));
        EXPECT_TRUE(frame.panel->rebuilds.empty());
        EXPECT_TRUE(frame.panel->keysReceived.empty());
    }
}

// Del reaches the widget with the focus unchanged on a CASE result file,
// after Cancel, and outside the original-wave mode; no flag changes.
TEST_F(CMainFrameTest, DelPassesOnForCaseResultsCancelAndOtherModes)
{
    struct Case {
        const char* name;
        int fileType;
        int mode;
        int answer;
        std::size_t questions;
    };
    const Case cases[] = {
        {".cas record", 5, 1, MsgBox::IDOK, 0},
        {"Cancel", 0, 1, MsgBox::IDCANCEL, 1},
        {"mode 2", 0, 2, MsgBox::IDOK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appSettings().m_nFileType = c.fileType;
        TestFrame frame;
        frame.show();
        frame.LoadRecord(5, 2);
        frame.SetFunctionMode(c.mode);
        frame.panel->setFocus();
        RecordingMessageSink sink;
        sink.pushAnswer(c.answer);
        PressKey(frame, Qt::Key_Delete);
        EXPECT_EQ(sink.count(), c.questions);
        EXPECT_EQ(frame.panel->keysReceived, std::vector<int>{Qt::Key_Delete});
        for (int blow = 1; blow <= 5; ++blow)
            EXPECT_TRUE(frame.IsBlowValid(blow)) << blow;
        EXPECT_TRUE(frame.selected.empty());
        EXPECT_TRUE(frame.panel->rebuilds.empty());
    }
}

// The keys of a field being edited are the field's: Up in a date field
// steps the date, Del in Project Name deletes a letter, and no blow is
// stepped, deleted or asked about. Each kind of field the side panel and
// the dialogs hold, with each of the three keys.
TEST_F(CMainFrameTest, FieldsKeepUpDownAndDel)
{
    const QDate day(2026, 12, 14);
    const QTime time(10, 30);
    struct Field {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
        // The field's value as text, read after the key.
        std::function<QString(QWidget*)> value;
        // The value after Up, Down and Del.
        QString afterUp, afterDown, afterDel;
    };
    const auto lineText = [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); };
    const Field fields[] = {
        {"text field",
         [](QWidget* parent) {
             auto* edit = new QLineEdit(QStringLiteral("Pier 7"), parent);
             edit->setCursorPosition(0);
             return edit;
         },
         lineText, "Pier 7", "Pier 7", "ier 7"},
        {"spin box", [](QWidget* parent) {
             auto* spin = new QSpinBox(parent);
             spin->setValue(5);
             return spin;
         },
         [](QWidget* w) { return QString::number(static_cast<QSpinBox*>(w)->value()); }, "6", "4", "5"},
        {"date field", [day](QWidget* parent) {
             auto* edit = new QDateEdit(day, parent);
             edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
             return edit;
         },
         [](QWidget* w) { return static_cast<QDateEdit*>(w)->date().toString(Qt::ISODate); }, "2026-12-15",
         "2026-12-13", "2026-12-14"},
        {"time field", [time](QWidget* parent) {
             auto* edit = new QTimeEdit(time, parent);
             edit->setDisplayFormat(QStringLiteral("HH:mm"));
             return edit;
         },
         [](QWidget* w) { return static_cast<QTimeEdit*>(w)->time().toString(QStringLiteral("HH:mm")); }, "11:30",
         "09:30", "10:30"},
        {"combo box", [](QWidget* parent) {
             auto* combo = new QComboBox(parent);
             combo->addItems({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")});
             combo->setCurrentIndex(1);
             return combo;
         },
         [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }, "I", "III", "II"},
        {"table cell editor", [](QWidget* parent) {
             auto* table = new QTableWidget(2, 1, parent);
             table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("12.5")));
             table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("13.0")));
             table->editItem(table->item(0, 0));
             auto* editor = table->findChild<QLineEdit*>();
             editor->setCursorPosition(0);
             return editor;
         },
         lineText, "12.5", "12.5", "2.5"},
    };
    const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete};

    for (const Field& field : fields) {
        for (const Qt::Key key : keys) {
            SCOPED_TRACE(std::string(field.kind) + " key " + std::to_string(key));
            TestFrame frame;
            QWidget* widget = field.make(frame.panel);
            frame.show();
            frame.LoadRecord(5, 3);
            frame.SetFunctionMode(1);
            RecordingMessageSink sink;
            widget->setFocus();
            ASSERT_EQ(frame.focusWidget(), widget);
            PressKey(frame, key);
            const QString expected = key == Qt::Key_Up ? field.afterUp : key == Qt::Key_Down ? field.afterDown
                                                                                            : field.afterDel;
            EXPECT_EQ(field.value(widget), expected);
            EXPECT_TRUE(frame.panel->treeKeys.empty());
            EXPECT_EQ(sink.count(), 0u);
            EXPECT_TRUE(frame.IsBlowValid(3));
            EXPECT_TRUE(frame.selected.empty());
            EXPECT_EQ(frame.frameState().GetCurrentBlow(), 3);
        }
    }

    // A read-only readout looks like any field: Delete there asked to
    // delete the blow behind it and Down switched the blow. Its keys are
    // its own too.
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(key);
        TestFrame frame;
        auto* readout = new QLineEdit(QStringLiteral("1234.50"), frame.panel);
        readout->setReadOnly(true);
        frame.show();
        frame.LoadRecord(5, 3);
        frame.SetFunctionMode(1);
        RecordingMessageSink sink;
        readout->setFocus();
        PressKey(frame, key);
        EXPECT_TRUE(frame.panel->treeKeys.empty());
        EXPECT_EQ(sink.count(), 0u);
        EXPECT_TRUE(frame.IsBlowValid(3));
        EXPECT_EQ(frame.frameState().GetCurrentBlow(), 3);
    }
}

// The flags belong to one record: another record (another blow count, or
// the open routine's reset) starts with every blow valid, and a blow the
// record does not have is never flagged.
TEST_F(CMainFrameTest, BlowFlagsFollowTheRecord)
{
    TestFrame frame;
    frame.show();
    frame.LoadRecord(5, 5);
    frame.SetFunctionMode(1);
    RecordingMessageSink sink;
    PressKey(frame, Qt::Key_Delete);
    ASSERT_FALSE(frame.IsBlowValid(5));

    CTestInfo info;
    info.m_nBlowCount = 8;
    frame.frameState().SetTestInfo(info);
    frame.frameState().SetCurrentBlow(8);
    PressKey(frame, Qt::Key_Delete);
    EXPECT_TRUE(frame.IsBlowValid(5));
    EXPECT_FALSE(frame.IsBlowValid(8));
    EXPECT_EQ(frame.NextValidBlow(8), 7);

    frame.ResetBlowValidity();
    EXPECT_TRUE(frame.IsBlowValid(8));
    EXPECT_EQ(frame.NextValidBlow(9), -1);
    EXPECT_EQ(frame.NextValidBlow(0), -1);
    EXPECT_TRUE(frame.IsBlowValid(2001));
}

// Opening a file through the frame starts the per-file settings afresh:
// Del flags sized for the new record, the pile-driving lengths unset, the
// first testing standard checked; the side panel lists the new folder. A
// file that does not open changes none of it.
TEST_F(CMainFrameTest, OpeningAFileStartsThePerFileSettingsAfresh)
{
    TestFrame frame;
    frame.show();
    frame.LoadRecord(5, 5);
    frame.SetFunctionMode(1);
    RecordingMessageSink sink;
    PressKey(frame, Qt::Key_Delete);
    ASSERT_FALSE(frame.IsBlowValid(5));
    frame.SetFunctionMode(6);
    frame.SetFunctionMode(1);
    ASSERT_FALSE(frame.frameState().GetPileDrivingLengths().reset);
    ASSERT_TRUE(SetStandard(2));
    frame.CheckStandardMenu(kStandard3);

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.QTV"));
    EXPECT_FALSE(frame.OpenDataFile(missing));
    EXPECT_FALSE(frame.frameState().GetPileDrivingLengths().reset);
    EXPECT_EQ(appSettings().m_nStandard, 2);

    CQtvFile qtv;
    qtv.m_fTestLength = 10.0f;
    qtv.m_fDt = 0.05f;
    qtv.m_fArea = 0.2f;
    qtv.m_fDensity2 = 2400.0f;
    qtv.m_fWaveSpeed = 4.0f;
    qtv.m_fOverallWaveSpeed = 4.0f;
    // A blow: a record of zeros holds none and is refused.
    qtv.m_fAccelSensitivity = {1.1f, 1.2f};
    qtv.m_fStrainSensitivity = {2.1f, 2.2f};
    qtv.m_Channels[0][100] = 500.0f;
    qtv.m_Channels[2][100] = 0.3f;
    const QString path = dir.filePath(QStringLiteral("a.QTV"));
    ASSERT_TRUE(qtv.Write(path.toStdString()));
    ASSERT_TRUE(frame.OpenDataFile(path));
    EXPECT_EQ(frame.frameState().GetBlowValidityCount(), 1);
    EXPECT_TRUE(frame.frameState().GetPileDrivingLengths().reset);
    EXPECT_EQ(appSettings().m_nStandard, 0);
    EXPECT_TRUE(frame.GetCommands().action(kStandard1)->isChecked());
    EXPECT_FALSE(frame.GetCommands().action(kStandard3)->isChecked());
    EXPECT_GE(frame.panel->treeFlagClears, 1);
    EXPECT_EQ(frame.panel->fileTreeRebuilds, 1);
    EXPECT_EQ(frame.windowTitle().toStdString(), FrameState::GetVersionBanner() + path.toStdString());
    SetStandard(0);
}

// A command goes to the active view when it handles it, else to the frame;
// nobody handling it leaves it disabled. The view decides its state too.
TEST_F(CMainFrameTest, CommandsGoToTheActiveViewFirst)
{
    TestFrame frame;
    frame.views[1]->handledId = kWaveMoveUp;
    QAction* moveUp = frame.GetCommands().action(kWaveMoveUp);
    ASSERT_NE(moveUp, nullptr);

    frame.SetFunctionMode(1);
    frame.UpdateToolbarCommands();
    EXPECT_TRUE(moveUp->isEnabled());
    moveUp->trigger();
    EXPECT_EQ(frame.views[1]->ran, std::vector<int>{kWaveMoveUp});

    frame.views[1]->enableHandled = false;
    frame.UpdateToolbarCommands();
    EXPECT_FALSE(moveUp->isEnabled());

    // The CASE view does not handle it: grey, and a stray trigger does nothing.
    frame.SetFunctionMode(2);
    frame.GetCommands().Update(moveUp);
    EXPECT_FALSE(moveUp->isEnabled());
    frame.GetCommands().Run(kWaveMoveUp);
    EXPECT_EQ(frame.views[1]->ran, std::vector<int>{kWaveMoveUp});
    EXPECT_TRUE(frame.views[2]->ran.empty());
}

// Parameter Panel: enabled in modes 1, 2, 4 and 6, checked while the dock
// shows, and toggles it. HOLVAN Analysis is open from the CASE workspaces
// and checked in the matching ones.
TEST_F(CMainFrameTest, ParameterPanelAndHolvanStates)
{
    TestFrame frame;
    QAction* panel = frame.GetCommands().action(kParameterPanel);
    QAction* holvan = frame.GetCommands().action(kHolvanAnalysis);
    const std::map<int, bool> enabledIn = {{0, false}, {1, true}, {2, true}, {3, false},
                                           {4, true},  {5, false}, {6, true}};
    for (const auto& [mode, enabled] : enabledIn) {
        SCOPED_TRACE(mode);
        frame.SetFunctionMode(mode);
        frame.GetCommands().Update({panel, holvan});
        EXPECT_EQ(panel->isEnabled(), enabled);
        EXPECT_EQ(panel->isChecked(), mode != 3);
        EXPECT_EQ(holvan->isEnabled(), mode == 2 || mode == 4);
        EXPECT_EQ(holvan->isChecked(), mode == 3 || mode == 5);
    }
    frame.SetFunctionMode(1);
    panel->trigger();
    EXPECT_TRUE(frame.GetInfoBar()->isHidden());
    EXPECT_FALSE(panel->isChecked());
    panel->trigger();
    EXPECT_FALSE(frame.GetInfoBar()->isHidden());
    EXPECT_TRUE(panel->isChecked());
}

// HOLVAN Analysis enters the matching workspace only when its view could
// build the model from the CASE computation; a restored fit record reaches
// the views through the observer.
TEST_F(CMainFrameTest, HolvanAnalysisEntersTheModeOnceTheModelIsBuilt)
{
    TestFrame frame;
    RecordingView* matching = frame.views[FrameState::ModeMatchAnalysis];
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    frame.GetCommands().Run(kHolvanAnalysis);
    EXPECT_EQ(matching->matchLoads, 1);
    EXPECT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModeCaseAnalysis);
    matching->acceptMatchData = true;
    frame.GetCommands().Run(kHolvanAnalysis);
    EXPECT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModeMatchAnalysis);
    // From the matching workspace itself nothing is loaded again.
    frame.GetCommands().Run(kHolvanAnalysis);
    EXPECT_EQ(matching->matchLoads, 2);

    static_cast<FrameObserver&>(frame).matchModelRestored();
    EXPECT_EQ(matching->restores, 1);
    EXPECT_EQ(frame.views[1]->restores, 1);
}

// CASE Analysis runs the wave selection from no file or the original waves
// and enters the CASE analysis only when the engineer confirms it.
TEST_F(CMainFrameTest, CaseAnalysisEntersTheModeOnlyAfterTheWaveSelection)
{
    TestFrame frame;
    QAction* caseAnalysis = frame.GetCommands().action(kCaseAnalysis);
    bool answer = false;
    int runs = 0;
    frame.SetWaveSelectRunner([&](FrameState& state, QWidget*) {
        EXPECT_EQ(&state, &frame.frameState());
        ++runs;
        return answer;
    });
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        frame.SetFunctionMode(mode);
        frame.GetCommands().Update(caseAnalysis);
        EXPECT_TRUE(caseAnalysis->isEnabled());
        EXPECT_FALSE(caseAnalysis->isChecked());
        answer = false;
        caseAnalysis->trigger();
        EXPECT_EQ(frame.frameState().GetFunctionMode(), mode);
        answer = true;
        caseAnalysis->trigger();
        EXPECT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModeCaseAnalysis);
    }
    EXPECT_EQ(runs, 4);
    const std::map<int, bool> checkedIn = {{2, true}, {3, false}, {4, true}, {5, false}, {6, false}};
    for (const auto& [mode, checked] : checkedIn) {
        SCOPED_TRACE(mode);
        frame.SetFunctionMode(mode);
        frame.GetCommands().Update(caseAnalysis);
        EXPECT_FALSE(caseAnalysis->isEnabled());
        EXPECT_EQ(caseAnalysis->isChecked(), checked);
    }
    frame.GetCommands().Run(kCaseAnalysis);
    EXPECT_EQ(runs, 4);
}

// The menus show their texts in the interface language; "Fix LE" and
// "Fix WS" exist as commands but never show; the running language and the
// selected standard carry the check marks.
TEST_F(CMainFrameTest, MenusInTheInterfaceLanguage)
{
    const auto titles = [](const CMainFrame& frame) {
        QStringList list;
        for (QMenu* menu : frame.GetTopMenus())
            list << menu->title();
        return list;
    };
    const auto inMenus = [](const CMainFrame& frame, QAction* action) {
        for (QMenu* menu : frame.findChildren<QMenu*>()) {
            if (menu->actions().contains(action))
                return true;
        }
        return false;
    };
    {
        g_UiLanguage = 1;
        appSettings().m_nStandard = 2;
        CMainFrame frame;
        EXPECT_EQ(titles(frame), QStringList({"&File", "Function &Switch", "&Wave Adjust", "&CASE Analysis", "S&etting",
                                              "&Help"}));
        EXPECT_EQ(frame.GetCommands().action(kSaveAsQtv)->text(), QStringLiteral("Save As QTV (for HOLVAN)"));
        EXPECT_TRUE(frame.GetCommands().action(kLanguageEnglish)->isChecked());
        EXPECT_FALSE(frame.GetCommands().action(kLanguageChinese)->isChecked());
        EXPECT_TRUE(frame.GetCommands().action(kStandard3)->isChecked());
        EXPECT_FALSE(inMenus(frame, frame.GetCommands().action(kFixLength)));
        EXPECT_FALSE(inMenus(frame, frame.GetCommands().action(kFixWaveSpeed)));
        EXPECT_TRUE(inMenus(frame, frame.GetCommands().action(kMethodRsu)));
        EXPECT_EQ(frame.GetInfoBar()->windowTitle(), QStringLiteral("Parameter"));

        frame.CheckStandardMenu(kStandard2);
        EXPECT_FALSE(frame.GetCommands().action(kStandard1)->isChecked());
        EXPECT_TRUE(frame.GetCommands().action(kStandard2)->isChecked());
        EXPECT_FALSE(frame.GetCommands().action(kStandard3)->isChecked());
    }
    {
        g_UiLanguage = 0;
        appSettings().m_nStandard = 0;
        CMainFrame frame;
        EXPECT_EQ(titles(frame), QStringList({"文件(&F)", "功能切换(&S)", "原始波形展示(&W)", "凯斯分析设置(&C)",
                                              "信息与参数(&E)", "帮助(&H)"}));
        EXPECT_EQ(frame.GetCommands().action(kStandard1)->text(), QStringLiteral("建筑基桩检测技术规范(JGJ 106-2014)"));
        EXPECT_TRUE(frame.GetCommands().action(kLanguageChinese)->isChecked());
        EXPECT_TRUE(frame.GetCommands().action(kStandard1)->isChecked());
        EXPECT_EQ(frame.GetInfoBar()->windowTitle(), QStringLiteral("信息栏"));
    }
}

// The menus open from the keyboard: Alt and a letter opens a top menu, in
// both languages, and no two menus of one bar or of one menu share their
// letter.
TEST_F(CMainFrameTest, MenusOpenWithAltLetters)
{
    const auto letter = [](const QString& title) {
        const qsizetype at = title.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < title.size() ? title.at(at + 1).toUpper() : QChar();
    };
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        g_UiLanguage = language;
        CMainFrame frame;
        for (QMenu* menu : frame.findChildren<QMenu*>()) {
            QList<QAction*> actions = menu->actions();
            std::set<QChar> letters;
            for (QAction* action : actions) {
                if (action->menu() == nullptr)
                    continue;
                const QChar c = letter(action->text());
                EXPECT_FALSE(c.isNull()) << action->text().toStdString();
                EXPECT_TRUE(letters.insert(c).second) << action->text().toStdString();
            }
        }
        std::set<QChar> top;
        for (QMenu* menu : frame.GetTopMenus()) {
            const QChar c = letter(menu->title());
            EXPECT_FALSE(c.isNull()) << menu->title().toStdString();
            EXPECT_TRUE(top.insert(c).second) << menu->title().toStdString();
        }

        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&frame, Qt::Key_F, Qt::AltModifier);
        QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_EQ(shown, frame.GetTopMenus().front());
        if (shown != nullptr)
            shown->close();
    }
}

// On a 1366 x 768 screen every button of every mode's bars is on the
// screen: none is pushed into a bar's overflow menu, where the engineer
// would not find it.
TEST_F(CMainFrameTest, EveryButtonShowsAt1366By768)
{
    TestFrame frame;
    frame.resize(1366, 768);
    frame.show();
    for (int mode = 1; mode < CMainFrame::kModeCount; ++mode) {
        SCOPED_TRACE(mode);
        frame.SetFunctionMode(mode);
        QApplication::processEvents();
        for (int i = 0; i < CMainFrame::ToolBarCount; ++i) {
            QToolBar* bar = frame.GetToolBar(static_cast<CMainFrame::ToolBarId>(i));
            if (bar->isHidden())
                continue;
            for (QAction* action : bar->actions()) {
                if (action->isSeparator())
                    continue;
                const QWidget* button = bar->widgetForAction(action);
                ASSERT_NE(button, nullptr);
                EXPECT_TRUE(button->isVisible()) << bar->objectName().toStdString() << ": "
                                                 << action->text().toStdString();
            }
        }
    }
}

// Every toolbar button has a picture in three forms: normal in its ink,
// active different from normal, disabled grey.
TEST_F(CMainFrameTest, ToolbarIconsHaveThreeForms)
{
    CMainFrame frame;
    for (int i = 0; i < CMainFrame::ToolBarCount; ++i) {
        const QToolBar* bar = frame.GetToolBar(static_cast<CMainFrame::ToolBarId>(i));
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            SCOPED_TRACE(action->data().toInt());
            const QIcon icon = action->icon();
            ASSERT_FALSE(icon.isNull());
            const QImage normal = icon.pixmap(QSize(32, 32), 1.0, QIcon::Normal).toImage();
            const QImage active = icon.pixmap(QSize(32, 32), 1.0, QIcon::Active).toImage();
            const QImage disabled = icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
            EXPECT_NE(normal, active);
            int inked = 0;
            bool allGrey = true;
            for (int y = 0; y < disabled.height(); ++y) {
                for (int x = 0; x < disabled.width(); ++x) {
                    const QColor c = disabled.pixelColor(x, y);
                    // White fills inside a glyph are not ink.
                    if (c.alpha() < 200 || c == Qt::white)
                        continue;
                    ++inked;
                    allGrey = allGrey && std::abs(c.red() - c.green()) <= 2 && std::abs(c.green() - c.blue()) <= 2;
                }
            }
            EXPECT_GT(inked, 4);
            EXPECT_TRUE(allGrey);
        }
    }
}

// The language commands of the menu lead, after Yes, to the frame closing
// for the restart in the other language.
TEST_F(CMainFrameTest, LanguageCommandClosesTheFrameForTheRestart)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    {
        InitGlobalTables();
        CTarvexApp app;
        ASSERT_TRUE(app.InitInstance({}));
        auto* frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->isVisible());
        const int other = app.m_nLanguage == 1 ? kLanguageChinese : kLanguageEnglish;

        RecordingMessageSink sink;
        sink.pushAnswer(MsgBox::IDYES);
        frame->GetCommands().action(other)->trigger();
        EXPECT_EQ(sink.count(), 1u);
        EXPECT_TRUE(appSettings().m_bRestart);
        // The check mark stays with the running language.
        EXPECT_FALSE(frame->GetCommands().action(other)->isChecked());

        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(-99); });
        deadline.start(10000);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(frame->isVisible());
        app.ExitInstance();
    }
    if (oldConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfigHome);
    InitGlobalTables();
}

// The frame makes the program's private temporary folder; remove it when
// the tests end, as the program does at exit.
class TempFolderCleanup : public ::testing::Environment {
public:
    void TearDown() override { DeleteTempFolder(); }
};
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new TempFolderCleanup);

} // namespace
