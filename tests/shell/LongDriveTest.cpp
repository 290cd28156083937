// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A driving record of more than 2,000 blows in the window. The per-blow
// tables held 2,000 blows: blow 9,999 of a drive 1.0 m deep at its first
// blow and 1.5 mm deeper at each showed an embedded length of 0.00 in the
// side panel, where its record holds 15.997 m, Jc 0.45 typed on it was
// refused with "The replay factors of the accelerometers cannot all be
// zero!", and Del left it in the tree. Every blow of the record is held as
// the first: its own length, Jc taken, the tree's blow and its deletion.
#include "AppSettings.h"
#include "CMainFrame.h"
#include "CPILEINFODlg.h"
#include "CTreeCtrlBT.h"
#include "DrivingRecordCopy.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SWTabView.h"
#include "SideInfoView.h"
#include "TestParamBlock.h"
#include "../support/UiLanguageScope.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The drive of the issue: blow b stands 1.0 + 0.0015 (b - 1) m deep.
std::vector<float> DriveLengths(int blows)
{
    std::vector<float> lengths;
    for (int b = 1; b <= blows; ++b)
        lengths.push_back(1.0f + 0.0015f * static_cast<float>(b - 1));
    return lengths;
}

class LongDriveTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { appSettings() = AppSettings(); }
    void TearDown() override { appSettings() = AppSettings(); }

    // A folder of its own: the tree lists every record of the folder the
    // record opens from, and the drive is to be its only one.
    QTemporaryDir m_Dir;
    std::string m_Path =
        m_Dir.filePath(QStringLiteral("long_drive_%1.VMDX").arg(GetParam())).toStdString();
};

void ClickBlow(CTreeCtrlBT& tree, int blow)
{
    QTreeWidgetItem* item = tree.topLevelItem(0)->child(blow - 1);
    ASSERT_NE(item, nullptr);
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
}

void Type(QLineEdit* field, const char* text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromLatin1(text));
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

TEST_P(LongDriveTest, EveryBlowShowsItsOwnLengthAndTakesEditsAsTheFirst)
{
    const int blows = GetParam();
    const std::vector<float> lengths = DriveLengths(blows);
    ASSERT_NO_FATAL_FAILURE(WriteDrivingRecordCopy(m_Path, lengths));
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    CMainFrame frame;
    SWTabView::InstallInto(frame);
    frame.resize(1366, 768);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(m_Path)));
    for (const auto& message : sink.messages())
        ADD_FAILURE() << "on open: " << message.text;
    auto& panel = *static_cast<SideInfoView*>(frame.GetSidePanel());
    CTreeCtrlBT& tree = *panel.GetTree();
    // Every blow of the record is in the tree.
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), blows);
    panel.GetProjectTab()->setCurrentIndex(1);
    const auto field = [&panel](const char* name) {
        return panel.GetPilePage()->findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    ASSERT_NE(field("EmbeddedLength"), nullptr);
    ASSERT_NE(field("Jc"), nullptr);

    // Blow 1, the last blow the tables held, the first past them and the
    // record's last, each chosen in the tree, then again after its
    // neighbour: the length its own record holds, and Jc typed as on the
    // first blow.
    for (const int blow : {1, 2000, 2001, blows}) {
        SCOPED_TRACE("blow " + std::to_string(blow));
        const float own = lengths[static_cast<std::size_t>(blow - 1)];
        ClickBlow(tree, blow);
        ASSERT_EQ(frame.frameState().GetCurrentBlow(), blow);
        EXPECT_EQ(field("EmbeddedLength")->text(), QString::number(static_cast<double>(own), 'f', 2));
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().embeddedLength, own);

        sink.clear();
        Type(field("Jc"), "0.45");
        for (const auto& message : sink.messages())
            ADD_FAILURE() << "Jc 0.45: " << message.text;
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().jc, 0.45f);

        // Away to a neighbour and back: the blow's length and its edit.
        ClickBlow(tree, blow == 1 ? 2 : blow - 1);
        ClickBlow(tree, blow);
        ASSERT_EQ(frame.frameState().GetCurrentBlow(), blow);
        EXPECT_EQ(field("EmbeddedLength")->text(), QString::number(static_cast<double>(own), 'f', 2));
        EXPECT_FLOAT_EQ(frame.frameState().GetTestParams().jc, 0.45f);
        EXPECT_EQ(field("Jc")->text(), QStringLiteral("0.45"));
    }

    // Del in the tree takes the last blow out as any other.
    ClickBlow(tree, blows);
    QTest::keyClick(frame.windowHandle(), Qt::Key_Delete);
    EXPECT_FALSE(frame.frameState().IsBlowValid(blows));
    EXPECT_EQ(tree.FindBlowItem(blows), nullptr);
    EXPECT_NE(tree.FindBlowItem(blows - 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Blows, LongDriveTest, ::testing::Values(2001, 9999));
