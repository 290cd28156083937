// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A damaged CASE result file met in the window, the engineer's way: opened
// from the blow tree, or ticked in it and reached by a report command. Each
// refusal is said once, in words, with the file and the reason the reader
// gives, in the window's language.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CCaseResPSDlg.h"
#include "CDlgIntergrityPrint.h"
#include "CDlgPileDrivingReportSettings.h"
#include "CPilingDrivingView.h"
#include "CTarvexApp.h"
#include "CSideInfoPileDriving.h"
#include "CTreeCtrlBT.h"
#include "CommandIds.h"
#include "ConfigHomeScope.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ReportCommandRun.h"
#include "ShownButtons.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"

#include "../files/ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using scratch::ScratchFolder;

// A folder with the sample P12.cas and a copy of it, which Damage() turns
// into a record whose peak marker t1 (CASE data block at 256, t1 at
// 163,889 in it) is at 0 ms, before the onset t0 = 7.8 ms: no blow has its
// peak before it starts.
struct CaseFolder {
    ScratchFolder folder;
    std::string sound = folder / "P12.cas";
    std::string damaged = folder / "P12 t1.cas";
    QByteArray bytes;

    CaseFolder()
    {
        QFile in(QString::fromStdString(Sample("P12.cas")));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        bytes = in.readAll();
        Write(sound, bytes);
        Restore();
    }

    void Restore() const { Write(damaged, bytes); }
    void Damage() const
    {
        QByteArray t1 = bytes;
        const float zero = 0.0f;
        std::memcpy(t1.data() + 256 + 163889, &zero, sizeof zero);
        Write(damaged, t1);
    }

    static void Write(const std::string& path, const QByteArray& bytes)
    {
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
        ASSERT_TRUE(out.flush());
    }
};

// The reason, as the CASE result reader gives it, in the window's language.
std::string Refusal(const std::string& path, int language)
{
    return language == kEnglish
               ? "Cannot open " + path + ":\nFile Not Open: the peak marker t1 0 ms is not after the onset marker t0 "
                                         "7.8 ms."
               : "无法打开 " + path + "：\n文件打开失败：峰值标记 t1 0 ms 不在起始标记 t0 7.8 ms 之后。";
}

QTreeWidgetItem* FileItem(CTreeCtrlBT& tree, const std::string& name)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        if (tree.topLevelItem(i)->text(0).toStdString() == name)
            return tree.topLevelItem(i);
    }
    return nullptr;
}

CTreeCtrlBT& Tree(CMainFrame& frame)
{
    return *static_cast<SideInfoView*>(frame.GetSidePanel())->GetTree();
}

std::vector<std::string> Texts(const RecordingMessageSink& sink)
{
    std::vector<std::string> texts;
    for (const RecordingMessageSink::Message& m : sink.messages())
        texts.push_back(m.text);
    return texts;
}

struct Window {
    ConfigHomeScope config;
    RecordingMessageSink sink;
    CMainFrame frame;

    explicit Window(const CaseFolder& folder)
    {
        appSettings() = AppSettings();
        InitGlobalTables();
        frame.show();
        EXPECT_TRUE(frame.OpenDataFile(QString::fromStdString(folder.sound)));
    }

    // The copy ticked for the reports as the engineer ticks a file: a
    // click opens it, the double click's second press ticks it, and a click
    // on P12.cas (ticked since it opened) goes back to it. Then the copy
    // is overwritten by a damaged record, as a copy still being written or
    // a file replaced by another program is, before the report reads it.
    void TickTheCopyAndDamageIt(const CaseFolder& folder)
    {
        folder.Restore();
        CTreeCtrlBT& tree = Tree(frame);
        QTreeWidgetItem* copy = FileItem(tree, "P12 t1.cas");
        QTreeWidgetItem* open = FileItem(tree, "P12.cas");
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(open, nullptr);
        ASSERT_EQ(CTreeCtrlBT::ItemData(copy), 0);
        const auto at = [&tree](QTreeWidgetItem* item) {
            tree.scrollToItem(item);
            return tree.visualItemRect(item).center();
        };
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at(copy));
        ASSERT_EQ(frame.frameState().GetFilePath(), folder.damaged);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at(copy));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at(open));
        ASSERT_EQ(frame.frameState().GetFilePath(), folder.sound);
        ASSERT_EQ(CTreeCtrlBT::ItemData(copy), 1);
        ASSERT_EQ(CTreeCtrlBT::ItemData(open), 1);
        ASSERT_EQ(sink.count(), 0u) << sink.messages()[0].text;
        folder.Damage();
    }
};

} // namespace

// The CASE report dialog said only "File Not Open" for a ticked result file
// it found damaged, without the file or why, and left it out of the report.
// It says it once, with both; the sound pile is reported.
TEST(DamagedRecordInTheWindowTest, TheCaseReportSaysTheDamagedFileItLeavesOut)
{
    const CaseFolder folder;
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        Window window(folder);
        window.TickTheCopyAndDamageIt(folder);
        int items = -1;
        RunReportCommand<CCaseResPSDlg>(window.frame, CommandIds::kCapacityReport, [&](CCaseResPSDlg& dialog) {
            items = dialog.m_Model.m_Items.GetCount();
            return window.sink.count() > 0 && items > 0;
        });
        EXPECT_EQ(items, 1);
        EXPECT_EQ(Texts(window.sink), std::vector<std::string>{Refusal(folder.damaged, language)});
    }
}

// The integrity report told the refusal under the file's name and then the
// file again: one line per file left out, with the reader's reason.
TEST(DamagedRecordInTheWindowTest, TheIntegrityReportSaysTheDamagedFileItLeavesOut)
{
    const CaseFolder folder;
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        Window window(folder);
        window.TickTheCopyAndDamageIt(folder);
        RunReportCommand<CDlgIntergrityPrint>(window.frame, CommandIds::kIntegrityReport,
                                              [&](CDlgIntergrityPrint&) { return window.sink.count() > 0; });
        const std::string said = language == kEnglish
                                     ? "These files are left out of the report:\n" + folder.damaged
                                           + ": File Not Open: the peak marker t1 0 ms is not after the onset "
                                             "marker t0 7.8 ms."
                                     : "以下文件未能读取，未输出到报告：\n" + folder.damaged
                                           + "：文件打开失败：峰值标记 t1 0 ms 不在起始标记 t0 7.8 ms 之后。";
        EXPECT_EQ(Texts(window.sink), std::vector<std::string>{said});
    }
}

// A click on a damaged file's row opens it as the File menu does: refused
// once, with the reason, and the record open stays.
TEST(DamagedRecordInTheWindowTest, OpeningItFromTheTreeSaysWhyOnce)
{
    const CaseFolder folder;
    folder.Damage();
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        Window window(folder);
        CTreeCtrlBT& tree = Tree(window.frame);
        QTreeWidgetItem* item = FileItem(tree, "P12 t1.cas");
        ASSERT_NE(item, nullptr);
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
        EXPECT_EQ(Texts(window.sink), std::vector<std::string>{Refusal(folder.damaged, language)});
        EXPECT_EQ(window.frame.frameState().GetFilePath(), folder.sound);
    }
}

// A damaged options file of the pile-driving report is set aside: the
// window says so once, with the file and where it was kept, as it does for
// the other reports' options, and the dialog opens with the defaults.
TEST(DamagedRecordInTheWindowTest, ThePileDrivingReportSaysTheOptionsFileItSetsAside)
{
    LanguageScope scope(kEnglish);
    ConfigHomeScope config;
    appSettings() = AppSettings();
    InitGlobalTables();
    const QString folder = GetSettingsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string options = (folder + QStringLiteral("PileDrivingPrintConfig.xml")).toStdString();
    CaseFolder::Write(options, "garbage<<<");
    RecordingMessageSink sink;
    CMainFrame frame;
    // The monitor's view, its report commands run by the frame as the
    // program installs them.
    CPilingDrivingView::InstallInto(frame)->SetReportRunner(
        [&frame](CPilingDrivingView& view, int mode) { frame.OnPileDrivingReport(view, mode); });
    frame.resize(1366, 768);
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    RunFrameCommand(frame, CommandIds::kPileDrivingMode);
    // The monitor's steps from the side panel's three lengths, each taken
    // with Enter, the deepest first: P07 is driven from 7.5 to 17 m.
    CSideInfoPileDriving& page = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage();
    for (const auto& [id, text] : {std::pair{CSideInfoPileDriving::kLastField, "17"},
                                   std::pair{CSideInfoPileDriving::kInitialField, "7.5"},
                                   std::pair{CSideInfoPileDriving::kIncrementField, "0.5"}}) {
        QLineEdit* field = page.Field(id);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(text));
        QTest::keyClick(field, Qt::Key_Return);
    }
    ASSERT_TRUE(sink.messages().empty()) << sink.messages()[0].text;
    RunReportCommand<CDlgPileDrivingReportSettings>(frame, CommandIds::kPileReportSettings,
                                                    [](CDlgPileDrivingReportSettings&) { return true; });
    EXPECT_TRUE(QFile::exists(QString::fromStdString(options + ".bad")));
    EXPECT_EQ(Texts(sink), std::vector<std::string>{"The report options file " + options
                                                    + " could not be read. It was kept as "
                                                      "PileDrivingPrintConfig.xml.bad and the default settings are "
                                                      "used."});
}
