// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The mouse wheel turned over a value the engineer never clicked: the side
// panel's dates and tabs, the signal-matching workspace's slider and boxes,
// the dialogs' margins, units and channels. Real wheel events, as the
// window system delivers them, over every such widget of the program.
#include "AppSettings.h"
#include "CDlgPrintPage.h"
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CMainFrame.h"
#include "CPILEINFODlg.h"
#include "CPilingDrivingView.h"
#include "CPRJINFODlg.h"
#include "CPrintPageSettings.h"
#include "CTvxAnView.h"
#include "CTvxModel.h"
#include "CTvxResTabView.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "FileDialogs.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "PileSetDlg.h"
#include "QTVSaveDlg.h"
#include "SWTabView.h"
#include "SideInfoView.h"
#include "SoilModelPanel.h"
#include "TestPaths.h"
#include "VFOPSetDlg.h"
#include "WaveSelDlg.h"
#include "../support/ContextMenuChoice.h"
#include "../support/FileDialogAnswer.h"
#include "../support/FrameCommand.h"
#include "../support/ShownButtons.h"
#include "../support/UiLanguageScope.h"
#include "../support/WhenDialogOpens.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Notches of the wheel at a point of the widget, delivered to the child
// under the pointer as the window system delivers them (spontaneous: Qt
// then gives the focus to a widget that takes it from the wheel).
void TurnWheelAt(QWidget* widget, QPoint point, int notches)
{
    QWidget* under = widget->childAt(point);
    QWidget* target = under != nullptr ? under : widget;
    const QPoint at = target->mapFrom(widget, point);
    for (int k = 0; k < std::abs(notches); ++k) {
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::sendEvent(target, &wheel);
    }
}

// The wheel turned along the widget's middle line: a date box steps the
// part under the pointer (the year, the month or the day), so every part
// gets its turn.
void TurnWheel(QWidget* widget, int notches)
{
    const int y = widget->height() / 2;
    for (int x = 2; x < widget->width() - 1; x += 6)
        TurnWheelAt(widget, QPoint(x, y), notches);
}

bool HoldsAValue(const QWidget* widget)
{
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr
           || (qobject_cast<const QAbstractSlider*>(widget) != nullptr
               && qobject_cast<const QScrollBar*>(widget) == nullptr)
           || qobject_cast<const QTabBar*>(widget) != nullptr;
}

std::string ValueOf(const QWidget* widget)
{
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->text().toStdString();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return std::to_string(combo->currentIndex());
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(widget))
        return std::to_string(slider->value());
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
        return std::to_string(tabs->currentIndex());
    return {};
}

// Every shown, enabled widget under root whose value a wheel would change.
std::vector<QWidget*> ValueWidgets(QWidget* root)
{
    std::vector<QWidget*> found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (HoldsAValue(widget) && widget->isVisible() && widget->isEnabled())
            found.push_back(widget);
    }
    return found;
}

// Three notches each way over every value widget under root, left with
// whatever focus the window gave it (a dialog's first box, a box that took
// over from a disabled neighbour): every value stays. Returns how many
// widgets were tried.
std::size_t ExpectWheelChangesNothing(QWidget* root)
{
    const std::vector<QWidget*> widgets = ValueWidgets(root);
    for (QWidget* widget : widgets) {
        SCOPED_TRACE((widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName()
                      + QStringLiteral(" in ") + root->metaObject()->className())
                         .toStdString());
        const std::string before = ValueOf(widget);
        TurnWheel(widget, 3);
        TurnWheel(widget, -1);
        EXPECT_EQ(ValueOf(widget), before);
    }
    return widgets.size();
}


// A left click where the engineer clicks a box: in its text, or on a combo
// box, whose list then opens and is closed with Escape.
void ClickBox(QWidget* widget)
{
    // A click into a window the window manager has not activated activates
    // it first.
    if (!widget->isActiveWindow())
        QApplication::setActiveWindow(widget->window());
    const QPoint point(std::min(widget->width() / 4, 12), widget->height() / 2);
    QWidget* under = widget->childAt(point);
    QWidget* target = under != nullptr ? under : widget;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(widget, point));
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

// The wheel turned up along the box, or down when up changes nothing (a
// list at its end): whether the value changed.
bool WheelChanges(QWidget* widget)
{
    const std::string before = ValueOf(widget);
    TurnWheel(widget, 1);
    if (ValueOf(widget) != before)
        return true;
    TurnWheel(widget, -1);
    return ValueOf(widget) != before;
}

// Every combo, spin box, date box and slider under root, clicked, follows
// the wheel: the guard keeps the wheel from the boxes nobody chose, never
// from the one the engineer chose.
void ExpectWheelChangesTheClickedBox(QWidget* root)
{
    std::vector<QPointer<QWidget>> widgets;
    for (QWidget* widget : ValueWidgets(root)) {
        // A tab bar takes the focus from the keys only; a list of one entry
        // has nothing to turn to.
        const auto* combo = qobject_cast<QComboBox*>(widget);
        if (qobject_cast<QTabBar*>(widget) == nullptr && (combo == nullptr || combo->count() > 1))
            widgets.emplace_back(widget);
    }
    for (const QPointer<QWidget>& widget : widgets) {
        // A change of a box before may have hidden or disabled this one.
        if (widget.isNull() || !widget->isVisible() || !widget->isEnabled())
            continue;
        SCOPED_TRACE((widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName()
                      + QStringLiteral(" in ") + root->metaObject()->className())
                         .toStdString());
        ClickBox(widget);
        EXPECT_TRUE(widget->hasFocus());
        EXPECT_TRUE(WheelChanges(widget));
    }
}

// The tabs of a tab widget, each clicked in turn; work runs on each page.
void ForEachTab(QTabWidget* tabs, const std::function<void()>& work)
{
    for (int page = 0; page < tabs->count(); ++page) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(page).center());
        ASSERT_EQ(tabs->currentIndex(), page);
        work();
    }
}

class ProgramFrame {
public:
    ProgramFrame()
    {
        SWTabView::InstallInto(m_Frame);
        CCaseAnTabView::InstallInto(m_Frame);
        CCaseResTabView::InstallInto(m_Frame);
        m_pMatch = CTvxAnView::InstallInto(m_Frame);
        CTvxResTabView::InstallInto(m_Frame, m_pMatch);
        CPilingDrivingView::InstallInto(m_Frame)->SetReportRunner(
            [this](CPilingDrivingView& view, int mode) { m_Frame.OnPileDrivingReport(view, mode); });
        // Wave Select, which CASE Analysis opens, answered with OK.
        m_Frame.SetWaveSelectRunner([](FrameState& state, QWidget* parent) {
            QTimer::singleShot(0, qApp, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
            });
            return WaveSelDlg::RunForFrame(state, parent);
        });
        m_Frame.resize(1366, 768);
        m_Frame.show();
        QApplication::setActiveWindow(&m_Frame);
    }
    CMainFrame& Frame() { return m_Frame; }
    SideInfoView& Panel() { return *static_cast<SideInfoView*>(m_Frame.GetSidePanel()); }
    CTvxAnView& Match() { return *m_pMatch; }

private:
    CMainFrame m_Frame;
    CTvxAnView* m_pMatch = nullptr;
};

class WheelGuardTest : public ::testing::Test {
protected:
    void SetUp() override { appSettings() = AppSettings(); }
    void TearDown() override { appSettings() = AppSettings(); }
};

} // namespace

// Each dialog and panel as the engineer meets it: opened from its menu
// command with the focus its window gives it, the mode switched with the
// frame's commands. Pile Setting opened with the shape focused, and one
// notch turned the square pile into "内圆外方桩" (CSA 0.1600 to 0.1521,
// RMX 896.41 to 852.41 after OK); in CASE analysis, CSA clicked and then
// Result Interface chosen gave the focus to Integrity Category, and one
// notch turned class I into II; Save As opened with F1-CH focused and one
// notch wrote E2 twice. Without a click or Tab, a notch changes nothing;
// after a click on the box it does.
TEST_F(WheelGuardTest, TheWheelChangesOnlyTheBoxTheEngineerClicked)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    const auto check = [](QWidget* root, std::size_t atLeast) {
        EXPECT_GE(ExpectWheelChangesNothing(root), atLeast);
        ExpectWheelChangesTheClickedBox(root);
    };
    // A dialog the command opens, checked, then cancelled with Escape.
    const auto dialogOf = [&check](int command, const char* type, std::size_t atLeast) {
        return [&check, command, type, atLeast](ProgramFrame& program) {
            bool seen = false;
            WhenDialogOpens<QDialog>([&](QDialog& dialog) {
                seen = true;
                // Shown as the window manager shows it: active, with the
                // focus the dialog gives itself.
                QApplication::setActiveWindow(&dialog);
                EXPECT_STREQ(dialog.metaObject()->className(), type);
                check(&dialog, atLeast);
                QTest::keyClick(&dialog, Qt::Key_Escape);
                if (dialog.isVisible())
                    dialog.reject();
            });
            RunFrameCommand(program.Frame(), command);
            EXPECT_TRUE(seen);
        };
    };
    struct Row {
        const char* name;
        const char* record;
        std::vector<int> commands; // the mode switches before
        std::function<void(ProgramFrame&)> check;
    };
    const std::vector<Row> rows = {
        {"side panel", "P07.VMDX", {},
         [&check](ProgramFrame& program) {
             SideInfoView& panel = program.Panel();
             ForEachTab(panel.GetProjectTab(), [&] {
                 ForEachTab(panel.GetSensorTab(), [&] { EXPECT_GE(ExpectWheelChangesNothing(&panel), 2u); });
             });
             check(&panel, 2);
         }},
        {"side panel after CSA and Result Interface", "P07.VMDX", {CommandIds::kCaseAnalysis},
         [&check](ProgramFrame& program) {
             SideInfoView& panel = program.Panel();
             QWidget* area = panel.GetPilePage()->findChild<QLineEdit*>(QStringLiteral("Area"));
             ASSERT_NE(area, nullptr);
             QTest::mouseClick(area, Qt::LeftButton);
             ASSERT_TRUE(area->hasFocus());
             RunFrameCommand(program.Frame(), CommandIds::kResultInterface);
             ASSERT_EQ(program.Frame().GetFunctionMode(), FrameState::ModeCaseResult);
             EXPECT_FALSE(area->isEnabled());
             check(&panel, 1);
         }},
        {"matching workspace", "P07-20.fit", {},
         [&check](ProgramFrame& program) {
             auto* tabs = program.Match().findChild<QTabWidget*>();
             ASSERT_NE(tabs, nullptr);
             ForEachTab(tabs, [&] { check(&program.Match(), 2); });
         }},
        {"Pile Setting", "P07.VMDX", {}, dialogOf(CommandIds::kPileSetting, "PileSetDlg", 2)},
        {"Operation Setting", "P07.VMDX", {}, dialogOf(CommandIds::kOperationSetting, "VFOPSetDlg", 1)},
        {"Save As", "P07.VMDX", {}, dialogOf(CommandIds::kSaveAs, "QTVSaveDlg", 2)},
        {"Pile driving report settings", "P07.VMDX", {CommandIds::kPileDrivingMode},
         dialogOf(CommandIds::kPileReportSettings, "CDlgPileDrivingReportSettings", 1)},
        {"Integrity Report", "P07.VMDX", {CommandIds::kCaseAnalysis},
         dialogOf(CommandIds::kIntegrityReport, "CDlgIntergrityPrint", 1)},
        {"Capacity Report", "P07.VMDX", {CommandIds::kCaseAnalysis},
         dialogOf(CommandIds::kCapacityReport, "CCaseResPSDlg", 1)},
        {"Page Setup", "P07.VMDX", {},
         [&check](ProgramFrame& program) {
             CPrintPageSettings settings;
             CDlgPrintPage dialog(&settings, &program.Frame());
             dialog.show();
             QApplication::setActiveWindow(&dialog);
             check(&dialog, 8);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        appSettings() = AppSettings();
        ProgramFrame program;
        ASSERT_TRUE(program.Frame().OpenDataFile(QString::fromStdString(Sample(row.record))));
        for (const int command : row.commands)
            RunFrameCommand(program.Frame(), command);
        // Back from a dialog, the frame is the active window again.
        QApplication::setActiveWindow(&program.Frame());
        row.check(program);
    }
}

// Three notches over the test date while scrolling down the panel turned
// 2025-04-18 into 2028-04-18, and Enter then stored it: Enter stores only
// what the engineer chose. Tabbed into, a date box is the engineer's.
TEST_F(WheelGuardTest, TheDateTabbedIntoFollowsTheWheel)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    ProgramFrame program;
    ASSERT_TRUE(program.Frame().OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    QTabWidget* tabs = program.Panel().GetProjectTab();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(0).center());
    QDateEdit* testDate = program.Panel().GetProjectPage()->GetTestDateEdit();
    ASSERT_TRUE(testDate->isVisible());
    TurnWheel(testDate, 3);
    EXPECT_EQ(testDate->date(), QDate(2025, 4, 18));
    QTest::keyClick(testDate, Qt::Key_Return);
    EXPECT_EQ(program.Frame().frameState().GetTestInfo().m_strTestDate.find("2028"), std::string::npos);

    // Tabbed into from the Operator box above it, the construction date is
    // chosen with the keys and follows the wheel.
    QDateEdit* castDate = program.Panel().GetProjectPage()->GetConstructionDateEdit();
    QWidget* operatorBox = program.Panel().GetProjectPage()->findChild<QLineEdit*>(QStringLiteral("Operator"));
    ASSERT_NE(operatorBox, nullptr);
    QTest::mouseClick(operatorBox, Qt::LeftButton);
    ASSERT_FALSE(WheelChanges(castDate));
    QTest::keyClick(operatorBox, Qt::Key_Tab);
    ASSERT_TRUE(castDate->hasFocus());
    EXPECT_TRUE(WheelChanges(castDate));
}

// Pile Setting opens with the shape focused: the wheel leaves the square
// pile and its area, OK keeps them; tabbed away and back, the shape is the
// engineer's and follows the wheel.
TEST_F(WheelGuardTest, PileSettingKeepsTheShapeItOpenedWith)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    ProgramFrame program;
    ASSERT_TRUE(program.Frame().OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    const float area = program.Frame().frameState().GetTestParams().area;
    bool seen = false;
    WhenDialogOpens<PileSetDlg>([&](PileSetDlg& dialog) {
        seen = true;
        QApplication::setActiveWindow(&dialog);
        QComboBox* shape = dialog.GetShapeCombo();
        ASSERT_TRUE(shape->hasFocus()) << "the dialog no longer opens on the shape";
        const int opened = shape->currentIndex();
        TurnWheelAt(shape, shape->rect().center(), 1);
        EXPECT_EQ(shape->currentIndex(), opened);
        QTest::keyClick(shape, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_TRUE(shape->hasFocus());
        TurnWheelAt(shape, shape->rect().center(), opened + 1 < shape->count() ? -1 : 1);
        EXPECT_NE(shape->currentIndex(), opened);
        TurnWheelAt(shape, shape->rect().center(), opened + 1 < shape->count() ? 1 : -1);
        ASSERT_EQ(shape->currentIndex(), opened);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    RunFrameCommand(program.Frame(), CommandIds::kPileSetting);
    EXPECT_TRUE(seen);
    EXPECT_EQ(program.Frame().frameState().GetTestParams().area, area);
}

// The guard takes the wheel away from the boxes, never from the engineer:
// turned over an unfocused box in a scrolling panel, it scrolls the panel.
TEST_F(WheelGuardTest, TheWheelOverABoxScrollsThePanelAroundIt)
{
    ProgramFrame program;
    QScrollArea area(&program.Frame());
    auto* content = new QWidget;
    content->resize(200, 2000);
    auto* combo = new QComboBox(content);
    combo->addItems({QStringLiteral("kN"), QStringLiteral("t")});
    combo->move(10, 10);
    area.setWidget(content);
    area.resize(220, 300);
    area.show();
    TurnWheel(combo, -3);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
}

// The slider, once the engineer has clicked it, sets the selected
// segments; MQ stayed at the model before (4.84 beside a changed model).
// Whatever the slider set, the MQ and the resistance shown are the ones
// Calculate gives for the model as it now stands.
TEST_F(WheelGuardTest, TheSlidersModelNeverStandsBesideAnOldMatchQuality)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    ProgramFrame program;
    ASSERT_TRUE(program.Frame().OpenDataFile(QString::fromStdString(Sample("P07-20.fit"))));
    CTvxAnView& view = program.Match();
    // F->ZV from the wave panel's menu, then Calculate.
    ASSERT_TRUE(ChooseFromContextMenu(view.WavePanel(), view.WavePanel()->rect().center(), QStringLiteral("F->ZV")).chosen);
    ASSERT_TRUE(view.Button(0)->isEnabled());
    QTest::mouseClick(view.Button(0), Qt::LeftButton);
    const std::string mqBefore = view.ResultEdit(3)->text().toStdString();

    // A drag over the left half of the bars selects those segments.
    QWidget* chart = view.SoilPanel()->Chart();
    const int y = chart->height() / 2;
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, QPoint(chart->width() / 10, y));
    QTest::mouseMove(chart, QPoint(chart->width() / 2, y));
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, QPoint(chart->width() / 2, y));
    ASSERT_TRUE(view.SoilPanel()->Selection().Chosen());

    QSlider* slider = view.SoilPanel()->Slider();
    ClickBox(slider);
    const std::string shaftBefore = view.ResultEdit(0)->text().toStdString();
    QTest::keyClick(slider, Qt::Key_PageUp);
    QTest::keyClick(slider, Qt::Key_PageUp);
    ASSERT_NE(view.ResultEdit(0)->text().toStdString(), shaftBefore);
    const std::string mqShown = view.ResultEdit(3)->text().toStdString();

    QTest::mouseClick(view.Button(0), Qt::LeftButton);
    EXPECT_EQ(view.ResultEdit(3)->text().toStdString(), mqShown);
    EXPECT_NE(mqShown, mqBefore);
}
