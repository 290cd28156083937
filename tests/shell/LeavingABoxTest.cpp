// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A box left by a menu shortcut, a click on the menu bar or on a button,
// while its text is refused or taken. The window died: Gap(mm) emptied in
// the signal-matching workspace of P07-20.fit, then Alt+H; the refusal's
// message box came up inside the opening of the Help menu, and when the
// engineer closed it the menu bar went on to the menu the box had closed.
// Here the program's own message boxes come up as they do for the
// engineer, who reads each one and closes it.
#include "BtmSetTabPage.h"
#include "CEditListCtrl.h"
#include "CListCtrlEdit.h"
#include "CPilingDrivingView.h"
#include "CSideInfoPileDriving.h"
#include "CommandIds.h"
#include "CTvxAnView.h"
#include "CTvxModel.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ModelSetPage.h"
#include "QtMessageSink.h"
#include "SideInfoView.h"
#include "SoilModelPanel.h"
#include "../support/FrameCommand.h"
#include "../support/ProgramWindow.h"
#include "../support/UiLanguageScope.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The engineer at the screen: reads every message box the program shows
// and closes it with OK, noting whether a menu was still open over it (a
// box under an open menu gets no keys).
class Engineer {
public:
    struct Read {
        std::string text;
        bool underMenu = false;
        // Whether a window of the program stood behind it.
        bool windowShown = false;
    };
    // A question is answered Yes, or No when yes is false; the question
    // whether to save changes before closing, No.
    explicit Engineer(bool yes = true)
    {
        QObject::connect(&m_Watch, &QTimer::timeout, [this, yes] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            const QWidgetList windows = QApplication::topLevelWidgets();
            const bool shown = std::any_of(windows.begin(), windows.end(), [box](const QWidget* w) {
                return w != box && w->isVisible() && qobject_cast<const QMainWindow*>(w) != nullptr;
            });
            m_Read.push_back({box->text().toStdString(), QApplication::activePopupWidget() != nullptr, shown});
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else if (box->button(QMessageBox::Cancel) != nullptr && box->button(QMessageBox::No) != nullptr)
                // Closing with changes not saved: go on without them.
                box->button(QMessageBox::No)->click();
            else if (QAbstractButton* answer = box->button(yes ? QMessageBox::Yes : QMessageBox::No))
                answer->click();
            else
                box->reject();
        });
        m_Watch.start(5);
    }
    // Waits until n boxes have been read, or two seconds.
    bool WaitFor(std::size_t n)
    {
        return QTest::qWaitFor([&] { return m_Read.size() >= n; }, 2000);
    }
    const std::vector<Read>& Boxes() const { return m_Read; }

private:
    QTimer m_Watch;
    std::vector<Read> m_Read;
};

// The program's window, its message boxes the program's own.
class Program : public ProgramWindow {
public:
    Program() : m_pPrevious(SetMessageSink(&m_Boxes)) {}
    ~Program() { SetMessageSink(m_pPrevious); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const CTvxModel& Model() { return State().GetTvxModel(); }

private:
    QtMessageSink m_Boxes;
    MessageSink* m_pPrevious;
};

// Into a cell of the soil-model grid: a double click opens its editor.
QLineEdit* TypeIntoGridCell(CEditListCtrl* grid, int row, int column, const char* text)
{
    grid->setCurrentCell(row, column);
    const QPoint at = grid->visualItemRect(grid->item(row, column)).center();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QLineEdit* editor = grid->Editor();
    if (editor == nullptr || !editor->isVisible())
        return nullptr;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QString::fromUtf8(text));
    return editor;
}

enum class Leave { AltH, AltF, MenuBarClick, CalculateClick };

const char* Name(Leave way)
{
    switch (way) {
    case Leave::AltH:
        return "Alt+H";
    case Leave::AltF:
        return "Alt+F";
    case Leave::MenuBarClick:
        return "a click on the menu bar";
    case Leave::CalculateClick:
        return "a click on Calculate";
    }
    return "";
}

// Leaves whatever has the focus the given way; the menus it opens stay
// open until a message closes them or the engineer presses Escape.
void LeaveBy(Program& program, Leave way)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    switch (way) {
    case Leave::AltH:
        QTest::keyClick(focus, Qt::Key_H, Qt::AltModifier);
        break;
    case Leave::AltF:
        QTest::keyClick(focus, Qt::Key_F, Qt::AltModifier);
        break;
    case Leave::MenuBarClick: {
        QMenuBar* bar = program.Frame().menuBar();
        const QList<QAction*> menus = bar->actions();
        ASSERT_FALSE(menus.isEmpty());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menus.back()).center());
        break;
    }
    case Leave::CalculateClick:
        QTest::mouseClick(program.Match().Button(0), Qt::LeftButton);
        break;
    }
}

// Closes a menu the leaving opened, as the engineer would; the window is
// active again, as the window manager makes it after a box closed.
void BackToTheWindow(Program& program)
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        QTest::keyClick(popup, Qt::Key_Escape);
        if (QApplication::activePopupWidget() == popup)
            popup->close();
    }
    QApplication::setActiveWindow(&program.Frame());
}

} // namespace

// The toe's and the model page's boxes, left by the menu shortcuts, a
// click on the menu bar or a click on Calculate: the window lives, a text
// refused is said once in a box the engineer can answer (no menu open over
// it) and the box shows the value kept; a number taken is the model's
// before anything runs on it (Calculate after a click on it computes with
// the new toe).
TEST(LeavingABoxTest, ABoxLeftByAMenuOrAClickSaysItsRefusalAfterwards)
{
    LanguageScope english(kEnglish);
    struct Case {
        const char* typed;
        Leave leave;
        // What the message says, nullptr when the text is taken.
        const char* said;
        // The model's toe gap after, in mm (taken: the number typed).
        float gap;
    };
    // P07-20.fit's toe has no gap (0 mm); the gap lies in 0 .. 500 mm.
    const Case cases[] = {
        {"", Leave::AltH, "Gap(mm): an empty box is not a number", 0.0f},
        {"1,5", Leave::AltF, "Gap(mm): \"1,5\" is not a number", 0.0f},
        {"-1", Leave::MenuBarClick, "Gap(mm): the value must lie in 0 .. 500, not -1", 0.0f},
        {"nan", Leave::CalculateClick, "Gap(mm): \"nan\" is not a number", 0.0f},
        {"2.5", Leave::AltH, nullptr, 2.5f},
        {"3", Leave::MenuBarClick, nullptr, 3.0f},
        {"4", Leave::CalculateClick, nullptr, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\", " + Name(c.leave));
        Program program;
        ASSERT_TRUE(program.Open("P07-20.fit"));
        ASSERT_EQ(program.Frame().GetFunctionMode(), FrameState::ModeMatchAnalysis);
        ASSERT_EQ(program.Model().GetToeValue('G'), 0.0f);
        Engineer engineer;
        QLineEdit* gap = program.Match().ToePage()->Edit(0);
        const QString shown = gap->text();
        TypeIntoBox(gap, c.typed);
        LeaveBy(program, c.leave);
        if (c.said != nullptr) {
            ASSERT_TRUE(engineer.WaitFor(1)) << "no message";
            EXPECT_NE(engineer.Boxes()[0].text.find(c.said), std::string::npos) << engineer.Boxes()[0].text;
            EXPECT_FALSE(engineer.Boxes()[0].underMenu) << "the message came up under an open menu";
            EXPECT_EQ(gap->text(), shown);
        } else {
            QCoreApplication::processEvents();
            EXPECT_TRUE(engineer.Boxes().empty()) << engineer.Boxes()[0].text;
        }
        BackToTheWindow(program);
        QCoreApplication::processEvents();
        EXPECT_EQ(engineer.Boxes().size(), c.said != nullptr ? 1u : 0u) << "said once";
        EXPECT_FLOAT_EQ(program.Model().GetToeValue('G'), c.gap);
        EXPECT_TRUE(program.Frame().isVisible());
    }
}

// The same for the other boxes that check what is typed as they are left:
// the toe's resistance (held to the toe bounds, 0 kN and up here), the
// model page's soil plug weight and a cell of the soil-model grid. A grid
// cell is left by a click elsewhere (a menu opened over it keeps it open).
TEST(LeavingABoxTest, EveryBoxThatChecksOnLeavingSaysItAfterwards)
{
    LanguageScope english(kEnglish);
    {
        SCOPED_TRACE("Rl(kN), Alt+H");
        Program program;
        ASSERT_TRUE(program.Open("P07-20.fit"));
        const float toe = program.Model().GetToeValue('R');
        Engineer engineer;
        TypeIntoBox(program.Match().ToePage()->Edit(1), "-5");
        LeaveBy(program, Leave::AltH);
        ASSERT_TRUE(engineer.WaitFor(1));
        EXPECT_NE(engineer.Boxes()[0].text.find("Rl(kN): the value must lie in 0"), std::string::npos)
            << engineer.Boxes()[0].text;
        BackToTheWindow(program);
        EXPECT_FLOAT_EQ(program.Model().GetToeValue('R'), toe);
    }
    {
        SCOPED_TRACE("Soil Plug Weight(kg), a click on the menu bar");
        Program program;
        ASSERT_TRUE(program.Open("P07-20.fit"));
        program.Match().Tabs()->setCurrentIndex(1);
        ModelSetPage* page = program.Match().ModelPage();
        QCheckBox* toeExtension = page->findChildren<QCheckBox*>().back();
        if (!toeExtension->isChecked())
            QTest::mouseClick(toeExtension, Qt::LeftButton, {}, QPoint(5, toeExtension->height() / 2));
        ASSERT_TRUE(page->Edit(5)->isEnabled());
        const float plug = program.Model().GetToeValue('M');
        Engineer engineer;
        TypeIntoBox(page->Edit(5), "1,5");
        LeaveBy(program, Leave::MenuBarClick);
        ASSERT_TRUE(engineer.WaitFor(1));
        EXPECT_NE(engineer.Boxes()[0].text.find("Soil Plug Weight(kg)"), std::string::npos) << engineer.Boxes()[0].text;
        EXPECT_FALSE(engineer.Boxes()[0].underMenu);
        BackToTheWindow(program);
        EXPECT_FLOAT_EQ(program.Model().GetToeValue('M'), plug);
    }
    {
        SCOPED_TRACE("a soil-model grid cell, Alt+F, then a click on Calculate");
        Program program;
        ASSERT_TRUE(program.Open("P07-20.fit"));
        CEditListCtrl* grid = program.Match().SoilPanel()->Grid();
        const int k = program.Model().GetSegmentCount() - 3; // below the ground
        const float rl = program.Model().GetSegmentValue('R', k);
        Engineer engineer;
        QLineEdit* editor = TypeIntoGridCell(grid, k, 2, "abc");
        ASSERT_NE(editor, nullptr);
        // The menu bar takes the keyboard for its menu: the edit ends.
        LeaveBy(program, Leave::AltF);
        ASSERT_TRUE(engineer.WaitFor(1));
        EXPECT_EQ(engineer.Boxes()[0].text, "Rl: \"abc\" is not a number; the value stays 61.25.");
        EXPECT_FALSE(engineer.Boxes()[0].underMenu);
        BackToTheWindow(program);
        EXPECT_FLOAT_EQ(program.Model().GetSegmentValue('R', k), rl);

        // 55 kPa typed and Calculate clicked: the shaft computed is the one
        // of the new segment (P07-20's segment 35 held the sand's 61.25 kPa:
        // 6.25 kPa less over 0.5 m x 1.6 m is 5 kN off the shaft's 1001.6).
        ASSERT_NE(TypeIntoGridCell(grid, k, 2, "55"), nullptr);
        LeaveBy(program, Leave::CalculateClick);
        QCoreApplication::processEvents();
        EXPECT_EQ(engineer.Boxes().size(), 1u);
        EXPECT_FLOAT_EQ(program.Model().GetSegmentValue('R', k), 55.0f);
        EXPECT_EQ(program.Match().ResultEdit(0)->text(), QStringLiteral("996.60"));
    }
}

// The window closed (the close button, Alt+F4) while a box holds a text
// it refuses, or a pile-driving length not yet asked about: what leaving
// the box says or asks comes while the window still stands, then it
// closes. The length was dropped unseen with the window.
TEST(LeavingABoxTest, ABoxLeftByClosingTheWindowIsAnsweredBeforeItGoes)
{
    LanguageScope english(kEnglish);
    {
        SCOPED_TRACE("Gap(mm) emptied");
        Program program;
        ASSERT_TRUE(program.Open("P07-20.fit"));
        Engineer engineer;
        TypeIntoBox(program.Match().ToePage()->Edit(0), "");
        EXPECT_TRUE(program.Frame().close());
        EXPECT_FALSE(program.Frame().isVisible());
        QCoreApplication::processEvents();
        ASSERT_EQ(engineer.Boxes().size(), 1u)
            << (engineer.Boxes().empty() ? std::string("no box") : engineer.Boxes().back().text);
        EXPECT_NE(engineer.Boxes()[0].text.find("Gap(mm): an empty box is not a number"), std::string::npos)
            << engineer.Boxes()[0].text;
        EXPECT_TRUE(engineer.Boxes()[0].windowShown);
        EXPECT_EQ(program.Model().GetToeValue('G'), 0.0f);
    }
    // P07 is driven to 17 m; 16 typed as the last embedded length.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "a length, Yes" : "a length, No");
        Program program;
        CPilingDrivingView::InstallInto(program.Frame());
        ASSERT_TRUE(program.Open("P07.VMDX"));
        RunFrameCommand(program.Frame(), CommandIds::kPileDrivingMode);
        QLineEdit* last = program.Panel().GetPileDrivingPage()->Field(CSideInfoPileDriving::kLastField);
        ASSERT_NE(last, nullptr);
        ASSERT_FLOAT_EQ(program.State().GetPileDrivingLengths().last, 17.0f);
        ASSERT_TRUE(last->isVisible());
        QApplication::setActiveWindow(&program.Frame());
        Engineer engineer(yes);
        TypeIntoBox(last, "16");
        ASSERT_TRUE(last->hasFocus());
        EXPECT_TRUE(program.Frame().close());
        QCoreApplication::processEvents();
        // A length taken is a change of the record, asked about before the
        // window goes.
        ASSERT_EQ(engineer.Boxes().size(), yes ? 2u : 1u) << "the length was dropped unasked";
        EXPECT_NE(engineer.Boxes()[0].text.find("Last Embedded Length(m)"), std::string::npos) << engineer.Boxes()[0].text;
        EXPECT_TRUE(engineer.Boxes()[0].windowShown);
        if (yes) {
            EXPECT_NE(engineer.Boxes()[1].text.find("P07.VMDX has changes that are not saved"), std::string::npos)
                << engineer.Boxes()[1].text;
        }
        EXPECT_FLOAT_EQ(program.State().GetPileDrivingLengths().last, yes ? 16.0f : 17.0f);
    }
}
