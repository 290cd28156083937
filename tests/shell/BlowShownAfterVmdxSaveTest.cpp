// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// After Save As VMDX the record keeps the blow it shows until a file is
// opened again. Down then moved the blow tree's tick and the status bar to
// blow 9 while the waves, BL# and RSP stayed on blow 8: the window said one
// blow and showed another; then the keys did nothing without a word. The
// first attempt says why. Driven through the frame's command and real key
// presses.
#include "AppSettings.h"
#include "CMainFrame.h"
#include "CSideInfoResGroup.h"
#include "CTreeCtrlBT.h"
#include "CommandIds.h"
#include "FileDialogAnswer.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SWTabView.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The blow numbers of the tree items that carry the tick.
std::vector<int> TickedBlows(const CTreeCtrlBT& tree)
{
    std::vector<int> ticked;
    const QTreeWidgetItem* file = tree.topLevelItem(0);
    for (int i = 0; file != nullptr && i < file->childCount(); ++i) {
        if (tree.HasTick(file->child(i)))
            ticked.push_back(CTreeCtrlBT::ItemData(file->child(i)));
    }
    return ticked;
}

} // namespace

TEST(BlowShownAfterVmdxSaveTest, TheTreeAndTheStatusBarStayOnTheBlowShown)
{
    LanguageScope english(kEnglish);
    appSettings() = AppSettings();
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("P07.VMDX"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P07.VMDX")), record));
    QFile(record).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    CMainFrame frame;
    SWTabView::InstallInto(frame);
    frame.resize(1366, 768);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(frame.OpenDataFile(record));
    auto& panel = *static_cast<SideInfoView*>(frame.GetSidePanel());
    CTreeCtrlBT& tree = *panel.GetTree();
    QTreeWidgetItem* eighth = tree.topLevelItem(0)->child(7);
    tree.scrollToItem(eighth);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(eighth).center());
    ASSERT_EQ(frame.frameState().GetCurrentBlow(), 8);
    const QString rsp = panel.GetResultGroup()->GetField(CSideInfoResGroup::Rsp)->text();

    RecordingMessageSink sink;
    {
        FileDialogAnswer answer(dir.filePath(QStringLiteral("saved.VMDX")));
        RunFrameCommand(frame, CommandIds::kSaveAsVmdx);
        ASSERT_EQ(answer.asked.size(), 1u);
    }
    ASSERT_TRUE(frame.frameState().IsVmdxSaved());
    sink.clear();

    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
        SCOPED_TRACE(key == Qt::Key_Down ? "Down" : "Up");
        QTest::keyClick(frame.windowHandle(), key);
        EXPECT_EQ(frame.frameState().GetCurrentBlow(), 8);
        EXPECT_EQ(TickedBlows(tree), std::vector<int>{8});
        EXPECT_EQ(CTreeCtrlBT::ItemData(tree.currentItem()), 8);
        EXPECT_EQ(frame.GetMessageBar()->text().toStdString(), "No.8 of 20 Blows");
        EXPECT_EQ(panel.GetResultGroup()->GetField(CSideInfoResGroup::Blow)->text(), QStringLiteral("8"));
        EXPECT_EQ(panel.GetResultGroup()->GetField(CSideInfoResGroup::Rsp)->text(), rsp);
    }
    // The first key said why the blow stays; the others say it no more.
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text,
              "The record was saved as a VMDX file: open it again to show another blow. Blow 8 stays shown.");
    // A click on another blow keeps them together as well.
    QTreeWidgetItem* third = tree.topLevelItem(0)->child(2);
    tree.scrollToItem(third);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(third).center());
    EXPECT_EQ(frame.frameState().GetCurrentBlow(), 8);
    EXPECT_EQ(TickedBlows(tree), std::vector<int>{8});
    EXPECT_EQ(frame.GetMessageBar()->text().toStdString(), "No.8 of 20 Blows");
    EXPECT_EQ(sink.count(), 1u);
    // Del would show another blow: it asks nothing and keeps the blow.
    QTest::keyClick(frame.windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(frame.frameState().GetCurrentBlow(), 8);
    EXPECT_TRUE(frame.frameState().IsBlowValid(8));
    EXPECT_EQ(TickedBlows(tree), std::vector<int>{8});
    EXPECT_EQ(sink.count(), 1u);
}
