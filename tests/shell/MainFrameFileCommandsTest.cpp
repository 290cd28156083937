// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CMainFrame.h"

#include "AppSettings.h"
#include "BusyWindowWatch.h"
#include "CBlowRecord.h"
#include "CommandIds.h"
#include "ConfigHomeScope.h"
#include "DesktopOpen.h"
#include "FileDialogAnswer.h"
#include "FileDialogs.h"
#include "FrameCommand.h"
#include "MessageSink.h"
#include "QTVSaveDlg.h"
#include "SidePanel.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "WhenDialogOpens.h"
#include "ShownButtons.h"

#include "../files/ScratchFolder.h"

#include <cmath>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace CommandIds;

class CommitCountingPanel : public QWidget, public SidePanel {
public:
    QWidget* widget() override { return this; }
    void CommitEdits() override { ++commits; }
    int commits = 0;
};

bool Enabled(CMainFrame& frame, int id)
{
    return UpdatedCommand(frame, id)->isEnabled();
}

} // namespace

// The filters keep the program's descriptions, in the interface language;
// Qt reads the patterns from the parentheses at the end.
TEST(FileDialogsTest, FiltersKeepTheProgramsWording)
{
    EXPECT_EQ(FileDialogs::SaveAsFilters(0),
              QStringList({"维岚高应变数据文件(*.QTV) (*.QTV)", "维岚高应变数据文件(*.VMD3) (*.VMD3)",
                           "PDA普通格式数据文件(*.000) (*.000)", "PDA二进制数据文件(*.X01) (*.X01)"}));
    EXPECT_EQ(FileDialogs::SaveAsFilters(1),
              QStringList({"QTV-DERVO File(*.QTV) (*.QTV)", "QTV-DERVO File(*.VMD3) (*.VMD3)",
                           "PDA Text File(*.000) (*.000)", "PDA Binary File(*.X01) (*.X01)"}));
    const QStringList english = FileDialogs::OpenWaveFileFilters(1);
    ASSERT_EQ(english.size(), 7);
    EXPECT_EQ(english[0], "(*.VMD)QTV-DERVO File (*.VMD *.vmd *.Vmd)");
    EXPECT_EQ(english[5], "(*.000,*.001,*.002,*.003)PDA File (*.000 *.001 *.002 *.003)");
    EXPECT_EQ(english[6], "(*.*)All QTV-DERVO File (*.*)");
    EXPECT_EQ(FileDialogs::OpenWaveFileFilters(0)[1], "(*.qtv)维岚高应变数据文件 (*.qtv *.QTV *.Qtv)");
    EXPECT_EQ(FileDialogs::OpenCaseFileFilters()[0],
              "(*.cas;*.cas2) (*.cas *.CAS *.Cas *.cas2 *.CAS2 *.Cas2)");

    struct Case {
        int mode;
        int sensorMode;
        QStringList filters;
    };
    const Case cases[] = {
        {2, 0, {"(*.cas) (*.cas *.CAS *.Cas)"}},
        {4, 1, {"(*.cas2) (*.cas2 *.CAS2 *.Cas2)"}},
        {3, 1, {"(*.fit) (*.fit)", "*.FIT (*.FIT)", "*.Fit (*.Fit)"}},
        {5, 0, FileDialogs::FitFilters()},
        {1, 0, {}},
        {6, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(FileDialogs::SaveResultRecordFilters(c.mode, c.sensorMode), c.filters);
    }
}

// The file dialog itself, with "P07set" typed and "(*.VMD3)" chosen in its
// type box: the name written is P07set.VMD3, so the question before
// replacing a file there must be asked of that name. Asked of the name
// typed, none was asked and the file there was replaced without a word.
TEST(FileDialogsTest, TheSaveDialogAsksAboutTheFileOfTheChosenType)
{
    LanguageScope english(kEnglish);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString there = dir.filePath(QStringLiteral("P07set.VMD3"));
    {
        QFile file(there);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    FileDialogs::Request request;
    request.save = true;
    request.filters = FileDialogs::SaveAsFilters(1);
    request.filterIndex = 1;
    request.folder = dir.path();
    QString asked;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(types, nullptr);
        ASSERT_NE(name, nullptr);
        // The second type, "(*.VMD3)", chosen from the keyboard.
        QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(types->currentIndex(), 1);
        QTest::keyClicks(name, QStringLiteral("P07set"));
        // The question comes up inside the dialog: No keeps the file and
        // the dialog open.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->text();
            box->button(QMessageBox::No)->click();
        });
        QTest::keyClick(name, Qt::Key_Return);
        dialog->reject();
    });
    EXPECT_TRUE(FileDialogs::Run(nullptr, request).isEmpty());
    EXPECT_TRUE(asked.contains(QStringLiteral("P07set.VMD3"))) << asked.toStdString();
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
}

TEST(MainFrameFileCommandsTest, SaveResultRecordIsEnabledWithAnAnalysis)
{
    CMainFrame frame;
    struct Case {
        int mode;
        bool resultShown;
        bool enabled;
    };
    const Case cases[] = {
        {FrameState::ModeNone, false, false},  {FrameState::ModeOriginalWaves, false, false},
        {FrameState::ModeCaseAnalysis, false, true}, {FrameState::ModeMatchAnalysis, false, false},
        {FrameState::ModeMatchAnalysis, true, true}, {FrameState::ModeCaseResult, false, true},
        {FrameState::ModeMatchResult, false, true},  {FrameState::ModePileDriving, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.mode != FrameState::ModeNone)
            frame.SetFunctionMode(c.mode);
        frame.frameState().GetMatchView().resultMode = c.resultShown;
        EXPECT_EQ(Enabled(frame, kSaveResultRecord), c.enabled);
    }
    EXPECT_FALSE(Enabled(frame, kOpenFitFile));
    EXPECT_TRUE(Enabled(frame, kOpenCaseFile));
    // The pile-driving monitor keeps its record: its toolbar button stays
    // grey however often the toolbar is updated.
    EXPECT_FALSE(Enabled(frame, kOpenWaveFile));
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    EXPECT_TRUE(Enabled(frame, kOpenWaveFile));
}

// Save Result Record asks with the filter of the mode and writes to the path
// as chosen, with the record type's extension when the name has none (a
// record without one would be hidden by the open filter and refused by the
// open routine); a cancelled dialog writes nothing.
TEST(MainFrameFileCommandsTest, SaveResultRecordWritesTheChosenPath)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const scratch::EnvScope dataHome("XDG_DATA_HOME", (folder.path() + "/data").toStdString());
    CMainFrame frame;
    auto* panel = new CommitCountingPanel;
    frame.SetSidePanel(panel);
    frame.SetFunctionMode(FrameState::ModeMatchResult);

    const QString path = folder.path() + "/result";
    {
        FileDialogAnswer cancel{QString()};
        RunFrameCommand(frame, kSaveResultRecord);
        ASSERT_EQ(cancel.asked.size(), 1u);
        EXPECT_TRUE(cancel.asked[0].save);
        EXPECT_EQ(cancel.asked[0].filters, FileDialogs::FitFilters());
    }
    EXPECT_EQ(panel->commits, 0);
    FileDialogAnswer dialog(path);
    RunFrameCommand(frame, kSaveResultRecord);
    EXPECT_EQ(panel->commits, 1);
    EXPECT_TRUE(std::filesystem::exists((path + ".fit").toStdString()));
    EXPECT_FALSE(std::filesystem::exists(path.toStdString()));
    const QString typed = folder.path() + "/result.v2.fit";
    FileDialogAnswer withExtension(typed);
    RunFrameCommand(frame, kSaveResultRecord);
    EXPECT_TRUE(std::filesystem::exists(typed.toStdString()));
    EXPECT_EQ(sink.count(), 0u);
}

// Open Wave File offers the remembered filter and hands the choice to the
// open routine.
TEST(MainFrameFileCommandsTest, OpenCommandsHandTheChoiceToTheOpenRoutine)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    ConfigHomeScope config;
    CMainFrame frame;
    FileDialogAnswer dialog(QStringLiteral("/no/such/folder/pile.VMD"));
    RunFrameCommand(frame, kOpenWaveFile);
    RunFrameCommand(frame, kOpenCaseFile);
    ASSERT_EQ(dialog.asked.size(), 2u);
    EXPECT_FALSE(dialog.asked[0].save);
    EXPECT_EQ(dialog.asked[0].filters, FileDialogs::OpenWaveFileFilters(1));
    EXPECT_EQ(dialog.asked[0].filterIndex, 7);
    EXPECT_EQ(dialog.asked[1].filters, FileDialogs::OpenCaseFileFilters());
    // The open routine found no such file and kept the frame as it was.
    EXPECT_EQ(frame.frameState().GetFilePath(), "");
    // With a record the dialog starts in the record's folder.
    frame.frameState().SetFilePath("/data/piles/P07.VMDX");
    RunFrameCommand(frame, kOpenWaveFile);
    ASSERT_EQ(dialog.asked.size(), 3u);
    EXPECT_EQ(dialog.asked[2].folder, QStringLiteral("/data/piles"));
}

// Without a record each open dialog starts in the folder it was last used
// in, after a restart too.
TEST(MainFrameFileCommandsTest, OpenDialogsRememberTheirFoldersAcrossRuns)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    ConfigHomeScope config;
    {
        CMainFrame frame;
        FileDialogAnswer waves(QStringLiteral("/survey/records/pile.VMD"));
        RunFrameCommand(frame, kOpenWaveFile);
        FileDialogAnswer results(QStringLiteral("/survey/results/pile.cas"));
        RunFrameCommand(frame, kOpenCaseFile);
    }
    CMainFrame restarted;
    FileDialogAnswer cancel{QString()};
    RunFrameCommand(restarted, kOpenWaveFile);
    RunFrameCommand(restarted, kOpenCaseFile);
    ASSERT_EQ(cancel.asked.size(), 2u);
    EXPECT_EQ(cancel.asked[0].folder, QStringLiteral("/survey/records"));
    EXPECT_EQ(cancel.asked[1].folder, QStringLiteral("/survey/results"));
}

// A blow of 256 samples with one spike on the first strain and acceleration
// channels, held by the frame as if a record had been read.
static void FillOneBlow(CMainFrame& frame)
{
    CBlowRecord& rec = frame.frameState().GetBlowRecord();
    ASSERT_TRUE(rec.Init(2400.0f, 4.0f, 3.8f, 0.2f, 19.0f, 256, 0.05f, 60.0f));
    // A blow: at rest, then one half-sine pulse from sample 20 (a lone
    // spike among zeros would be a channel that measured nothing).
    std::vector<float> samples(256, 0.0f);
    for (int i = 20; i <= 60; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(3.14159265358979 * (i - 20) / 40.0));
    const CBlowRecord::ChannelSamples raw{samples.data(), samples.data(), nullptr, nullptr};
    const CBlowRecord::ChannelFactors on{1.0f, 1.0f, 0.0f, 0.0f};
    const CBlowRecord::ChannelFactors one{1.0f, 1.0f, 1.0f, 1.0f};
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    rec.SetAccelData(raw, on, one, none, none);
    rec.SetStrainData(raw, on, one, none, none);
}

// Save As runs the channel dialog; Save there writes the current blow in
// the format of the chosen name.
TEST(MainFrameFileCommandsTest, SaveAsWritesThroughTheChannelDialog)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CMainFrame frame;
    ASSERT_NO_FATAL_FAILURE(FillOneBlow(frame));
    // Without a record read there is no blow of the engineer's to write.
    EXPECT_FALSE(Enabled(frame, kSaveAs));
    frame.frameState().SetFileLoaded(true);
    EXPECT_TRUE(Enabled(frame, kSaveAs));

    const QString path = folder.path() + "/pile.vmd3";
    FileDialogAnswer dialog(path);
    bool sawDialog = false;
    QTimer::singleShot(0, &frame, [&] {
        auto* save = qobject_cast<QTVSaveDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(save, nullptr);
        sawDialog = true;
        EXPECT_EQ(save->GetComboBox(QTVSaveDlg::F2)->count(), 2);
        ClickButton(save->GetSaveButton());
    });
    RunFrameCommand(frame, kSaveAs);
    EXPECT_TRUE(sawDialog);
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_EQ(dialog.asked[0].filters, FileDialogs::SaveAsFilters(g_UiLanguage));
    EXPECT_TRUE(std::filesystem::exists((folder.path() + "/pile.VMD3").toStdString()));
    EXPECT_FALSE(frame.frameState().IsSaving());
}

// A spreadsheet export that no program opens still says where the workbook
// went, once the progress window is down.
TEST(MainFrameFileCommandsTest, SpreadsheetExportSaysWhereTheWorkbookWent)
{
    LanguageScope english(kEnglish);
    BusyWatchSink sink;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CMainFrame frame;
    ASSERT_NO_FATAL_FAILURE(FillOneBlow(frame));
    frame.frameState().SetFileLoaded(true);
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);

    const QString path = folder.path() + "/pile.xlsx";
    FileDialogAnswer dialog(path);
    std::vector<std::string> opened;
    const DesktopOpenFunction previous = SetDesktopOpenFunction([&opened](const std::string& p) {
        opened.push_back(p);
        return false;
    });
    RunFrameCommand(frame, kOutputOriginalToExcel);
    SetDesktopOpenFunction(previous);
    ASSERT_TRUE(std::filesystem::exists(path.toStdString()));
    EXPECT_EQ(opened, std::vector<std::string>{path.toStdString()});
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "The workbook was saved as " + path.toStdString()
                                           + ", but no program could be started to show it.");
    EXPECT_FALSE(sink.AnyUnderBusyWindow());
}

// The message bar names the blow shown and the record's blow count at once:
// after another record is opened in the same mode, and after Del.
TEST(MainFrameFileCommandsTest, MessageBarFollowsTheRecordAndTheBlow)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    CMainFrame frame;
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);
    EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.1 of 20 Blows"));
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.VMD"))));
    EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.1 of 1 Blows"));

    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))));
    ASSERT_TRUE(frame.SelectHammerBlow(8, true));
    EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.8 of 20 Blows"));
    sink.pushAnswer(MsgBox::IDOK);
    frame.show();
    // The waves have the focus, not a field of the side panel.
    frame.GetWorkArea()->setFocus();
    QTest::keyClick(frame.windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(frame.frameState().GetCurrentBlow(), 9);
    EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.9 of 20 Blows"));

    // The bar was left blank after a fit record was opened: the signal
    // matching names the one blow a fit record holds, not the record
    // before's. The deleted blow is a change of P07.VMDX: opening asks
    // about it first, and No opens the fit record without it.
    sink.clear();
    sink.pushAnswer(MsgBox::IDNO);
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.fit"))));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text.rfind("P07.VMDX has changes that are not saved.", 0), 0u)
        << sink.messages()[0].text;
    ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchAnalysis);
    EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.1 of 1 Blows"));
}

// Save Result Record stores the side panel first. The channels a record does
// not use show a sensitivity of 0; nobody typed it, so saving says nothing
// and the record is written.
TEST(MainFrameFileCommandsTest, SaveResultRecordAsksNothingAboutFieldsNobodyTyped)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const scratch::EnvScope dataHome("XDG_DATA_HOME", (folder.path() + "/data").toStdString());
    for (const char* name : {"P12.cas", "P07-20.fit"}) {
        SCOPED_TRACE(name);
        RecordingMessageSink sink;
        CMainFrame frame;
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample(name))));
        if (frame.GetFunctionMode() == FrameState::ModeMatchAnalysis)
            frame.frameState().GetMatchView().resultMode = true;
        const QString path = folder.path() + "/saved-" + QString::fromLatin1(name);
        FileDialogAnswer dialog(path);
        RunFrameCommand(frame, kSaveResultRecord);
        EXPECT_TRUE(std::filesystem::exists(path.toStdString()));
        for (const RecordingMessageSink::Message& m : sink.messages())
            ADD_FAILURE() << m.text;
    }
}

// The engineer saves next to the record: every save dialog starts in the
// folder of the record open, not in the folder the program was started in.
TEST(MainFrameFileCommandsTest, SaveDialogsStartInTheRecordsFolder)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    ConfigHomeScope config;
    const QString record = QString::fromStdString(Sample("P07.VMDX"));
    const QString folder = QFileInfo(record).absolutePath();
    CMainFrame frame;
    ASSERT_TRUE(frame.OpenDataFile(record));
    FileDialogAnswer cancel{QString()};
    // Save As: the dialog of its Save button.
    WhenDialogOpens<QTVSaveDlg>([](QTVSaveDlg& dialog) {
        ClickShownButton(dialog, QStringLiteral("Save"));
        ClickShownButton(dialog, QStringLiteral("Cancel"));
    });
    RunFrameCommand(frame, kSaveAs);
    RunFrameCommand(frame, kSaveAsVmdx);
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    RunFrameCommand(frame, kSaveResultRecord);
    RunFrameCommand(frame, kSaveAsQtv);
    ASSERT_EQ(cancel.asked.size(), 4u);
    for (const FileDialogs::Request& asked : cancel.asked) {
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.folder, folder) << asked.filters.join(QStringLiteral(";")).toStdString();
    }
}

// Save As with "(*.VMD3)" chosen and "P07set" typed wrote P07set.W01, a
// format the dialog does not offer and that keeps less: this system's file
// dialog adds no extension of its own, and the format came from the typed
// extension only. In every save dialog of the window a name typed without
// an extension takes the one of the file type chosen, and the notice of
// what a format cannot keep names the format and the file.
TEST(MainFrameFileCommandsTest, ANameWithoutAnExtensionTakesTheTypeChosen)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString record = folder.filePath(QStringLiteral("P07.VMDX"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P07.VMDX")), record));
    QFile(record).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    struct Case {
        const char* name;
        int command;
        int filter; // 1-based, as chosen in the dialog
        const char* typed;
        const char* written;
        bool reopens;
    };
    const Case cases[] = {
        {"Save As, QTV", kSaveAs, 1, "set1", "set1.QTV", true},
        {"Save As, VMD3", kSaveAs, 2, "P07set", "P07set.VMD3", true},
        {"Save As, numbered text", kSaveAs, 3, "set3", "set3.000", true},
        // The open routine reads X01 blow by blow only.
        {"Save As, X01", kSaveAs, 4, "set4", "set4.X01", false},
        {"Save As VMDX", kSaveAsVmdx, 1, "set5", "set5.VMDX", true},
        // Without the CASE view its F and ZV are not computed: the file is
        // written, but holds no blow to open.
        {"Save As QTV", kSaveAsQtv, 1, "set6", "set6.QTV", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessageSink sink;
        CMainFrame frame;
        ASSERT_TRUE(frame.OpenDataFile(record));
        // Save As QTV writes the CASE analysis's F and ZV.
        if (c.command == kSaveAsQtv)
            frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
        const QString typed = folder.filePath(QString::fromLatin1(c.typed));
        const std::string written = folder.filePath(QString::fromLatin1(c.written)).toStdString();
        FileDialogAnswer answer([&](FileDialogs::Request& request) {
            request.filterIndex = c.filter;
            return typed;
        });
        if (c.command == kSaveAs)
            WhenDialogOpens<QTVSaveDlg>([](QTVSaveDlg& dialog) { ClickShownButton(dialog, QStringLiteral("Save")); });
        RunFrameCommand(frame, c.command);
        ASSERT_EQ(answer.asked.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(written));
        EXPECT_FALSE(std::filesystem::exists(typed.toStdString()));
        EXPECT_FALSE(std::filesystem::exists(typed.toStdString() + ".W01"));
        std::string extension = c.written;
        extension = extension.substr(extension.find('.') + 1);
        for (const auto& message : sink.messages()) {
            if (message.text.find("will not keep") != std::string::npos) {
                EXPECT_EQ(message.text.rfind("The " + extension + " file " + written + " will not keep:\n", 0), 0u)
                    << message.text;
            }
        }
        if (c.reopens) {
            FrameState reopened;
            EXPECT_TRUE(reopened.OpenDataFile(written));
        }
    }
    // The fit records' dialog offers three spellings; the one chosen is
    // the one written.
    RecordingMessageSink sink;
    CMainFrame frame;
    frame.SetFunctionMode(FrameState::ModeMatchResult);
    const QString typed = folder.filePath(QStringLiteral("result"));
    FileDialogAnswer answer([&](FileDialogs::Request& request) {
        request.filterIndex = 2;
        return typed;
    });
    RunFrameCommand(frame, kSaveResultRecord);
    EXPECT_TRUE(std::filesystem::exists((typed + ".FIT").toStdString()));
    EXPECT_FALSE(std::filesystem::exists((typed + ".fit").toStdString()));
}

// A fit record holds no VMD blows: Save As VMDX says so, naming the record,
// and writes nothing.
TEST(MainFrameFileCommandsTest, SaveAsVmdxOfAFitRecordSaysWhyNot)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    ConfigHomeScope config;
    CMainFrame frame;
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.fit"))));
    FileDialogAnswer dialog{QStringLiteral("/nowhere/p.VMDX")};
    sink.clear();
    RunFrameCommand(frame, kSaveAsVmdx);
    EXPECT_TRUE(dialog.asked.empty());
    ASSERT_EQ(sink.count(), 1u);
    const std::string& text = sink.messages()[0].text;
    EXPECT_NE(text.find("P07-20.fit"), std::string::npos) << text;
    EXPECT_NE(text.find("VMDX"), std::string::npos) << text;
    EXPECT_EQ(text.find("  "), std::string::npos) << text;
}
