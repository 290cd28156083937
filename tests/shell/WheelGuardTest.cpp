// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The mouse wheel turned over a value the engineer never clicked: the side
// panel's dates and tabs, the signal-matching workspace's slider and boxes,
// the dialogs' margins, units and channels. Real wheel events, as the
// window system delivers them, over every such widget of the program.
#include "AppSettings.h"
#include "CDlgPrintPage.h"
#include "CMainFrame.h"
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
#include "../support/ContextMenuChoice.h"
#include "../support/FileDialogAnswer.h"
#include "../support/FrameCommand.h"
#include "../support/ShownButtons.h"
#include "../support/UiLanguageScope.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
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

// Three notches each way over every value widget under root, none of them
// focused: every value stays. Returns how many widgets were tried.
std::size_t ExpectWheelChangesNothing(QWidget* root)
{
    const std::vector<QWidget*> widgets = ValueWidgets(root);
    for (QWidget* widget : widgets) {
        SCOPED_TRACE((widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName()
                      + QStringLiteral(" in ") + root->metaObject()->className())
                         .toStdString());
        if (widget->hasFocus())
            widget->clearFocus();
        const std::string before = ValueOf(widget);
        TurnWheel(widget, 3);
        TurnWheel(widget, -1);
        EXPECT_EQ(ValueOf(widget), before);
        EXPECT_FALSE(widget->hasFocus());
    }
    return widgets.size();
}

class ProgramFrame {
public:
    ProgramFrame()
    {
        SWTabView::InstallInto(m_Frame);
        m_pMatch = CTvxAnView::InstallInto(m_Frame);
        CTvxResTabView::InstallInto(m_Frame, m_pMatch);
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

// Three notches over the test date while scrolling down the panel turned
// 2025-04-18 into 2028-04-18, and Enter then stored it. Over the side
// panel's dates and its tab bars (the sensor tab flipped Sensitivity and
// Replay Factor) the wheel changes nothing; the date clicked into does
// follow the wheel, and Enter stores only what the engineer chose.
TEST_F(WheelGuardTest, SidePanelValuesIgnoreTheWheelUnlessFocused)
{
    LanguageScope english(kEnglish);
    ProgramFrame program;
    ASSERT_TRUE(program.Frame().OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    SideInfoView& panel = program.Panel();
    QDateEdit* testDate = panel.GetProjectPage()->GetTestDateEdit();

    // Both pages of the project tab, both of the sensor tab.
    for (int page = 0; page < 2; ++page) {
        panel.GetProjectTab()->setCurrentIndex(page);
        panel.GetSensorTab()->setCurrentIndex(page);
        EXPECT_GE(ExpectWheelChangesNothing(&panel), 2u);
        EXPECT_EQ(panel.GetProjectTab()->currentIndex(), page);
        EXPECT_EQ(panel.GetSensorTab()->currentIndex(), page);
    }
    panel.GetProjectTab()->setCurrentIndex(0);
    ASSERT_TRUE(testDate->isVisible());
    TurnWheel(testDate, 3);
    EXPECT_EQ(testDate->date(), QDate(2025, 4, 18));
    QTest::keyClick(testDate, Qt::Key_Return);
    EXPECT_EQ(program.Frame().frameState().GetTestInfo().m_strTestDate.find("2028"), std::string::npos);

    // Tabbed into, the box is the engineer's: the wheel steps the part
    // under the caret.
    testDate->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(testDate->hasFocus());
    const QDate before = testDate->date();
    TurnWheel(testDate, 1);
    EXPECT_NE(testDate->date(), before);
}

// Over the soil-model slider the wheel moved the selected segments' Rl from
// 95 to 203.6 kPa and Rs from 1128 to 1823 kN, with MQ left at the old
// model's value. Unfocused, the slider and every box of the workspace keep
// their values and the model its resistance.
TEST_F(WheelGuardTest, MatchingWorkspaceIgnoresTheWheelUnlessFocused)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    ProgramFrame program;
    ASSERT_TRUE(program.Frame().OpenDataFile(QString::fromStdString(Sample("P07-20.fit"))));
    ASSERT_EQ(program.Frame().GetFunctionMode(), FrameState::ModeMatchAnalysis);
    CTvxAnView& view = program.Match();
    const CTvxModel& model = program.Frame().frameState().GetTvxModel();
    const float shaft = model.GetShaftResistance();

    auto* tabs = view.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        EXPECT_GE(ExpectWheelChangesNothing(&view), 2u);
        EXPECT_EQ(tabs->currentIndex(), page);
    }
    EXPECT_EQ(model.GetShaftResistance(), shaft);
}

// Page Setup's top margin went from 10 to 13 mm under the wheel and OK
// stored it; Operation Setting's force unit went from kN to t; the pile's
// section shape turned a square into a triangle and its area 0.16 into
// 0.0614 m². Unfocused, nothing moves, and OK keeps what was set.
TEST_F(WheelGuardTest, DialogValuesIgnoreTheWheelUnlessFocused)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    ProgramFrame program;
    ASSERT_TRUE(program.Frame().OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    CMainFrame& frame = program.Frame();

    {
        SCOPED_TRACE("Page Setup");
        CPrintPageSettings settings;
        settings.m_nTopMargin = 10;
        CDlgPrintPage dialog(&settings, &frame);
        dialog.show();
        EXPECT_GE(ExpectWheelChangesNothing(&dialog), 8u);
        TurnWheel(dialog.GetSpin(CDlgPrintPage::TopMargin), 3);
        ClickShownButton(dialog, QStringLiteral("OK"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(settings.m_nTopMargin, 10);
    }
    {
        SCOPED_TRACE("Operation Setting");
        appSettings().m_nForceUnit = 0;
        VFOPSetDlg dialog(&frame);
        dialog.show();
        EXPECT_GE(ExpectWheelChangesNothing(&dialog), 1u);
        ClickShownButton(dialog, QStringLiteral("OK"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(appSettings().m_nForceUnit, 0);
    }
    {
        SCOPED_TRACE("Pile Setting");
        PileSetDlg dialog(frame.frameState(), &frame);
        dialog.show();
        const QString area = dialog.GetField(3)->text();
        EXPECT_GE(ExpectWheelChangesNothing(&dialog), 2u);
        EXPECT_EQ(dialog.GetField(3)->text(), area);
        // Chosen with the keyboard, the shape does change.
        QComboBox* shape = dialog.GetShapeCombo();
        shape->setFocus(Qt::TabFocusReason);
        const int chosen = shape->currentIndex();
        QTest::keyClick(shape, chosen + 1 < shape->count() ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_NE(shape->currentIndex(), chosen);
    }
    {
        SCOPED_TRACE("Save As");
        FileDialogAnswer cancel{QString()};
        bool sawDialog = false;
        QTimer::singleShot(0, &frame, [&] {
            auto* save = qobject_cast<QTVSaveDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(save, nullptr);
            sawDialog = true;
            EXPECT_GE(ExpectWheelChangesNothing(save), 2u);
            ClickShownButton(*save, QStringLiteral("Cancel"));
        });
        RunFrameCommand(frame, CommandIds::kSaveAs);
        EXPECT_TRUE(sawDialog);
    }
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
    slider->setFocus(Qt::TabFocusReason);
    const std::string shaftBefore = view.ResultEdit(0)->text().toStdString();
    QTest::keyClick(slider, Qt::Key_PageUp);
    QTest::keyClick(slider, Qt::Key_PageUp);
    ASSERT_NE(view.ResultEdit(0)->text().toStdString(), shaftBefore);
    const std::string mqShown = view.ResultEdit(3)->text().toStdString();

    QTest::mouseClick(view.Button(0), Qt::LeftButton);
    EXPECT_EQ(view.ResultEdit(3)->text().toStdString(), mqShown);
    EXPECT_NE(mqShown, mqBefore);
}
