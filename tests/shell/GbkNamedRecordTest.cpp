// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A record named in GBK bytes, as copied from a Chinese system, opens like
// any other: named on the command line, chosen in the Open dialog by the
// name it is shown with, and double-clicked in the blow tree, which shows
// its name decoded.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CTarvexApp.h"
#include "CTreeCtrlBT.h"
#include "CommandIds.h"
#include "ConfigHomeScope.h"
#include "FileDropFilter.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "LocalPath.h"
#include "MessageSink.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "ShownButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// 桩号 in GBK.
const std::string kGbkName = "\xD7\xAE\xBA\xC5.VMDX";
const QString kShownName = QStringLiteral("桩号.VMDX");

// The 20-blow sample under an ASCII name and under its GBK name, side by
// side in a folder of their own.
class GbkFolder {
public:
    GbkFolder()
    {
        const std::string sample = Sample("P07.VMDX");
        std::filesystem::copy_file(sample, Ascii());
        std::filesystem::copy_file(sample, Gbk());
    }
    std::string Folder() const { return m_Dir.path().toStdString(); }
    std::string Ascii() const { return Folder() + "/P07.VMDX"; }
    std::string Gbk() const { return Folder() + "/" + kGbkName; }

private:
    QTemporaryDir m_Dir;
};

QTreeWidgetItem* FileItem(CTreeCtrlBT& tree, const QString& text)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        if (tree.topLevelItem(i)->text(0) == text)
            return tree.topLevelItem(i);
    }
    return nullptr;
}

} // namespace

// The folder's GBK-named record is listed under its decoded name and opens
// with a double-click; the window's title names it decoded too.
TEST(GbkNamedRecordTest, TheBlowTreeShowsItDecodedAndADoubleClickOpensIt)
{
    GbkFolder folder;
    for (const int language : {kEnglish, kChinese}) {
        LanguageScope scope(language);
        appSettings() = AppSettings();
        RecordingMessageSink sink;
        CMainFrame frame;
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(folder.Ascii())));
        CTreeCtrlBT& tree = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetTree();
        QTreeWidgetItem* item = FileItem(tree, kShownName);
        ASSERT_NE(item, nullptr);
        tree.scrollToItem(item);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
        EXPECT_EQ(frame.frameState().GetFilePath(), folder.Gbk());
        EXPECT_EQ(frame.frameState().GetTestInfo().m_nBlowCount, 20);
        EXPECT_TRUE(frame.windowTitle().endsWith(QString::fromStdString(folder.Folder()) + "/" + kShownName))
            << frame.windowTitle().toStdString();
        EXPECT_EQ(sink.count(), 0u) << (sink.count() > 0 ? sink.messages()[0].text : std::string());
        // Both files are still listed, and the one open is current.
        EXPECT_EQ(tree.topLevelItemCount(), 2);
        EXPECT_EQ(tree.GetCurrentFileItem(), FileItem(tree, kShownName));
    }
}

// Named on the command line, as the shell hands its bytes to the program.
TEST(GbkNamedRecordTest, TheCommandLineOpensIt)
{
    GbkFolder folder;
    LanguageScope scope(kEnglish);
    ConfigHomeScope config;
    appSettings() = AppSettings();
    RecordingMessageSink sink;
    CTarvexApp app;
    ASSERT_TRUE(app.InitInstance({localpath::FromBytes(folder.Gbk())}));
    MainFrameInterface* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameState().GetFilePath(), folder.Gbk());
    EXPECT_TRUE(frame->frameState().IsFileLoaded());
    EXPECT_TRUE(frame->window()->windowTitle().endsWith(kShownName));
    QTimer::singleShot(0, frame->window(), [frame] { frame->window()->close(); });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(-99); });
    deadline.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(app.ExitInstance(), 0);
    InitGlobalTables();
}

// Qt's dialog cannot list a name that is not UTF-8, but the name as the
// tree shows it, typed into the dialog, opens the record.
TEST(GbkNamedRecordTest, TheOpenDialogOpensItByTheNameItIsShownWith)
{
    GbkFolder folder;
    LanguageScope scope(kEnglish);
    ConfigHomeScope config;
    appSettings() = AppSettings();
    RecordingMessageSink sink;
    CMainFrame frame;
    frame.frameState().SetFilePath(folder.Ascii());
    bool typed = false;
    // Looks at every turn of the event loop until the dialog is up, however
    // long that takes, then types the name as the engineer would.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&typed, &watch] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        watch.stop();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (name == nullptr || buttons == nullptr) {
            dialog->reject();
            return;
        }
        name->setText(kShownName);
        ClickButton(buttons->button(QDialogButtonBox::Open));
        typed = true;
        if (dialog->isVisible())
            dialog->reject();
    });
    watch.start();
    RunFrameCommand(frame, CommandIds::kOpenWaveFile);
    watch.stop();
    EXPECT_TRUE(typed);
    EXPECT_EQ(frame.frameState().GetFilePath(), folder.Gbk());
    EXPECT_EQ(frame.frameState().GetTestInfo().m_nBlowCount, 20);
    EXPECT_EQ(sink.count(), 0u) << (sink.count() > 0 ? sink.messages()[0].text : std::string());
}

// Dropped from a file manager: the URL carries the name's bytes.
TEST(GbkNamedRecordTest, ADroppedFileKeepsItsBytes)
{
    QMimeData mime;
    mime.setUrls({QUrl(QStringLiteral("file:///data/%D7%AE%BA%C5.VMDX")),
                  QUrl(QStringLiteral("file:///data/%E6%A1%A97.VMDX"))});
    EXPECT_EQ(localpath::ToBytes(FileDropFilter::FirstLocalFile(&mime)), "/data/" + kGbkName);
    mime.setUrls({QUrl(QStringLiteral("file:///data/%E6%A1%A97.VMDX"))});
    EXPECT_EQ(FileDropFilter::FirstLocalFile(&mime), QStringLiteral("/data/桩7.VMDX"));
}

// A QTV file names its pile by its file name: copied from a Chinese system
// under a GBK name, the side panel shows that name as the engineer reads it.
TEST(GbkNamedRecordTest, AGbkNamedQtvShowsItsPileIdDecoded)
{
    QTemporaryDir dir;
    // 桩基 in GBK.
    const std::string path = dir.path().toStdString() + "/\xD7\xAE\xBB\xF9.QTV";
    std::filesystem::copy_file(Sample("P07-20.QTV"), path);
    LanguageScope scope(kEnglish);
    appSettings() = AppSettings();
    RecordingMessageSink sink;
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(localpath::FromBytes(path)));
    const auto* pileId = static_cast<SideInfoView*>(frame.GetSidePanel())->findChild<QLineEdit*>(QStringLiteral("PileId"));
    ASSERT_NE(pileId, nullptr);
    EXPECT_EQ(pileId->text(), QStringLiteral("桩基"));
    EXPECT_EQ(frame.frameState().GetTestInfo().m_strPileId, "桩基");
}
