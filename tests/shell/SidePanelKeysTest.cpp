// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Keys pressed in the side panel's boxes: Delete in the elastic modulus,
// RSP or the description asked to delete the blow with OK the default, and
// Enter deleted it; Down switched the blow. Keys go in through the window,
// as the keyboard sends them.
#include "AppSettings.h"
#include "CMainFrame.h"
#include "CPILEINFODlg.h"
#include "CTreeCtrlBT.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "../support/UiLanguageScope.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<QWidget*> Boxes(QWidget* panel)
{
    std::vector<QWidget*> boxes;
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        const bool box = qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QPlainTextEdit*>(widget) != nullptr
                         || qobject_cast<QAbstractSpinBox*>(widget) != nullptr
                         || qobject_cast<QComboBox*>(widget) != nullptr;
        // A spin box's or a combo box's own line edit is the box itself.
        const bool part = qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) != nullptr
                          || qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr;
        if (box && !part && widget->isVisible() && widget->isEnabled())
            boxes.push_back(widget);
    }
    return boxes;
}

// Into the box as the engineer gets there: a click at its end, so that
// Delete has no character of the text to take (a combo box or a date box
// would open its list or calendar there, so it takes the focus as Tab gives
// it).
void ClickInto(QWidget* box)
{
    if (qobject_cast<QComboBox*>(box) != nullptr || qobject_cast<QAbstractSpinBox*>(box) != nullptr)
        box->setFocus(Qt::TabFocusReason);
    else
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 3, box->height() / 2));
}

// The program's settings at their defaults before its window is made.
struct DefaultSettings {
    DefaultSettings() { appSettings() = AppSettings(); }
};

// The program's window at a size, shown and active, with the 20-blow
// driving record open.
class SidePanelKeysTest : public ::testing::Test {
protected:
    void OpenAt(QSize size)
    {
        frame.resize(size);
        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    }
    SideInfoView& Panel() { return *static_cast<SideInfoView*>(frame.GetSidePanel()); }

    LanguageScope english{kEnglish};
    DefaultSettings settings;
    RecordingMessageSink sink;
    CMainFrame frame;
};

} // namespace

TEST_F(SidePanelKeysTest, KeysInAnyBoxNeverDeleteOrSwitchTheBlow)
{
    ASSERT_NO_FATAL_FAILURE(OpenAt(QSize(1366, 768)));
    ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);
    SideInfoView& panel = Panel();
    CTreeCtrlBT& tree = *panel.GetTree();
    // Blow 3 chosen in the tree: the tree has the keys until a box is
    // clicked.
    QTreeWidgetItem* third = tree.topLevelItem(0)->child(2);
    tree.scrollToItem(third);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(third).center());
    ASSERT_EQ(frame.frameState().GetCurrentBlow(), 3);
    const int blows = frame.frameState().GetTestInfo().m_nBlowCount;

    // Every page of both tabs, so that every box has been in sight.
    std::size_t tried = 0;
    for (int page = 0; page < 2; ++page) {
        panel.GetProjectTab()->setCurrentIndex(page);
        panel.GetSensorTab()->setCurrentIndex(page);
        for (QWidget* box : Boxes(&panel)) {
            SCOPED_TRACE(box->metaObject()->className() + std::string(" ") + box->objectName().toStdString());
            ClickInto(box);
            ASSERT_TRUE(box->hasFocus());
            for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Down, Qt::Key_Return}) {
                QTest::keyClick(frame.windowHandle(), key);
                EXPECT_EQ(frame.frameState().GetCurrentBlow(), 3);
                EXPECT_EQ(frame.frameState().GetTestInfo().m_nBlowCount, blows);
            }
            ++tried;
        }
    }
    // Nothing typed, nothing asked or refused.
    for (const auto& message : sink.messages())
        ADD_FAILURE() << message.caption << ": " << message.text;
    sink.clear();
    // The elastic modulus, RSP and the description among them.
    EXPECT_GE(tried, 20u);

    // In the tree, the keys still move through the blows and delete them.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(third).center());
    QTest::keyClick(frame.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(frame.frameState().GetCurrentBlow(), 4);
    sink.pushAnswer(MsgBox::IDOK);
    QTest::keyClick(frame.windowHandle(), Qt::Key_Delete);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("delete the data of Hammer 4"), std::string::npos);
}

// Page Down typed in a field scrolled the panel and took the field out of
// sight while the caret stayed in it.
TEST_F(SidePanelKeysTest, PageKeysInAFieldKeepItInSight)
{
    // Short enough that the panel scrolls.
    ASSERT_NO_FATAL_FAILURE(OpenAt(QSize(1024, 480)));
    SideInfoView& panel = Panel();
    panel.GetProjectTab()->setCurrentIndex(1);
    auto* field = panel.GetPilePage()->findChild<QLineEdit*>(QStringLiteral("Area"));
    ASSERT_NE(field, nullptr);
    auto* area = panel.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    area->ensureWidgetVisible(field);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 3, field->height() / 2));
    ASSERT_TRUE(field->hasFocus());
    const int scrolled = area->verticalScrollBar()->value();
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}) {
        QTest::keyClick(frame.windowHandle(), key);
        EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
        const QRect shown(field->mapTo(area->viewport(), QPoint(0, 0)), field->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown));
    }
}

// The keys in the blow tree choose a blow as a click on it does: the tick,
// the blow shown, the status bar and the row's highlight all go to it. Up
// left the highlight on the blow before; End moved only the highlight.
TEST_F(SidePanelKeysTest, TreeKeysChooseTheBlowAsAClickDoes)
{
    ASSERT_NO_FATAL_FAILURE(OpenAt(QSize(1366, 768)));
    CTreeCtrlBT& tree = *Panel().GetTree();
    QTreeWidgetItem* file = tree.topLevelItem(0);
    ASSERT_EQ(file->childCount(), 20);
    // A row is highlighted when its far end is painted other than white.
    const auto highlighted = [&] {
        const QImage shown = tree.viewport()->grab().toImage();
        std::vector<int> rows;
        for (int b = 1; b <= 20; ++b) {
            const QRect rect = tree.visualItemRect(file->child(b - 1));
            if (rect.isValid() && rect.top() >= 0 && rect.bottom() < shown.height()
                && shown.pixelColor(shown.width() - 4, rect.center().y()) != QColor(Qt::white))
                rows.push_back(b);
        }
        return rows;
    };
    QTreeWidgetItem* third = file->child(2);
    tree.scrollToItem(third);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(third).center());
    ASSERT_EQ(frame.frameState().GetCurrentBlow(), 3);
    ASSERT_EQ(highlighted(), std::vector<int>{3});

    const struct {
        Qt::Key key;
        int blow;
    } steps[] = {{Qt::Key_Up, 2}, {Qt::Key_Down, 3}, {Qt::Key_End, 20}, {Qt::Key_Up, 19}, {Qt::Key_Home, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.key));
        QTest::keyClick(frame.windowHandle(), step.key);
        EXPECT_EQ(frame.frameState().GetCurrentBlow(), step.blow);
        EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.%1 of 20 Blows").arg(step.blow));
        EXPECT_EQ(tree.currentItem(), file->child(step.blow - 1));
        EXPECT_EQ(highlighted(), std::vector<int>{step.blow});
    }
    // Page Down goes a page of rows further: a later blow, chosen as a
    // click chooses it.
    QTest::keyClick(frame.windowHandle(), Qt::Key_PageDown);
    const int paged = frame.frameState().GetCurrentBlow();
    EXPECT_GT(paged, 1);
    EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.%1 of 20 Blows").arg(paged));
    EXPECT_EQ(highlighted(), std::vector<int>{paged});
    for (const auto& message : sink.messages())
        ADD_FAILURE() << message.caption << ": " << message.text;
}
