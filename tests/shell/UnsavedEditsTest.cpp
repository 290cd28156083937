// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// What the engineer typed is never dropped without a question: closing the
// window or restarting it for another language with edits no save has
// written names the record and offers to save them, go on without them or
// stay. Driven as the engineer does it: typing into the side panel and the
// Pile Setting dialog, the window's own close, File > Exit and the
// language menu; the file saved read back.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CEditListCtrl.h"
#include "CListCtrlEdit.h"
#include "CPILEINFODlg.h"
#include "CPilingDrivingView.h"
#include "CSideInfoPileDriving.h"
#include "CTarvexApp.h"
#include "CommandIds.h"
#include "ConfigHomeScope.h"
#include "FileDialogAnswer.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "PileSetCheck.h"
#include "PileSetDlg.h"
#include "SWTabView.h"
#include "ShownButtons.h"
#include "SideInfoView.h"
#include "StartedProgram.h"
#include "TestPaths.h"
#include "StartLanguage.h"
#include "UiLanguageScope.h"
#include "WhenDialogOpens.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The program's frame with its original waves and pile-driving monitor.
std::unique_ptr<CMainFrame> MakeFrame()
{
    auto frame = std::make_unique<CMainFrame>();
    SWTabView::InstallInto(*frame);
    CPilingDrivingView::InstallInto(*frame);
    return frame;
}

QLineEdit* PileField(CMainFrame& frame, const char* name)
{
    return static_cast<SideInfoView*>(frame.GetSidePanel())->GetPilePage()->findChild<QLineEdit*>(
        QString::fromLatin1(name));
}

// Typed over the field's text; Enter only when asked: a value typed and
// left in its box counts as well.
void Type(QLineEdit* field, const char* text, bool enter)
{
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromLatin1(text));
    if (enter)
        QTest::keyClick(field, Qt::Key_Return);
}

// A click on the monitor's group that starts at blow: its blow becomes the
// one the side panel edits.
void ClickGroupOf(CMainFrame& frame, int blow)
{
    auto* view = dynamic_cast<CPilingDrivingView*>(frame.GetFunctionView(FrameState::ModePileDriving));
    ASSERT_NE(view, nullptr);
    CEditListCtrl& groups = *view->GroupTable();
    for (int row = 0; row < groups.rowCount(); ++row) {
        QTableWidgetItem* item = groups.item(row, 3);
        if (item == nullptr || item->text() != QString::number(blow))
            continue;
        groups.scrollToItem(item);
        QTest::mouseClick(groups.viewport(), Qt::LeftButton, Qt::NoModifier, groups.visualItemRect(item).center());
        return;
    }
    ADD_FAILURE() << "no group starts at blow " << blow;
}

// The edits of the record: each changes one value of the record,
// which the saved file must hold.
struct Edit {
    const char* name;
    std::function<void(CMainFrame&)> make;
    // Whether a blow's values (saved) hold the edit; own: the blow as the
    // record's file holds it.
    std::function<bool(const TestParamBlock& saved, const TestParamBlock& own)> holds;
};

// A double-click on the hammer count of the monitor's deepest group, the
// count typed and Enter.
void TypeDeepestHammerCount(CMainFrame& frame, const char* count)
{
    auto* view = dynamic_cast<CPilingDrivingView*>(frame.GetFunctionView(FrameState::ModePileDriving));
    ASSERT_NE(view, nullptr);
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    CEditListCtrl* table = view->GroupTable();
    QWidget* cells = table->viewport();
    const QPoint at = table->visualRect(table->model()->index(0, 2)).center();
    QTest::mouseClick(cells, Qt::LeftButton, {}, at);
    QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
    QTest::mouseRelease(cells, Qt::LeftButton, {}, at);
    CListCtrlEdit* editor = table->Editor();
    ASSERT_TRUE(editor != nullptr && editor->isVisible());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QString::fromLatin1(count));
    QTest::keyClick(editor, Qt::Key_Return);
}

std::vector<Edit> Edits()
{
    return {
        {"Jc typed and left in its box", [](CMainFrame& f) { Type(PileField(f, "Jc"), "0.70", false); },
         [](const TestParamBlock& p, const TestParamBlock&) { return std::abs(p.jc - 0.70f) < 1e-6f; }},
        {"blow 11's length typed in Pile Driving Mode",
         [](CMainFrame& f) {
             RunFrameCommand(f, CommandIds::kPileDrivingMode);
             ClickGroupOf(f, 11);
             ASSERT_EQ(f.frameState().GetCurrentBlow(), 11);
             Type(PileField(f, "EmbeddedLength"), "9.00", true);
         },
         [](const TestParamBlock& p, const TestParamBlock&) { return std::abs(p.embeddedLength - 9.0f) < 1e-5f; }},
        {"a hammer count of 3 typed for the deepest group of steps of 1 m",
         [](CMainFrame& f) {
             RunFrameCommand(f, CommandIds::kPileDrivingMode);
             // Two blows a step: the deepest group may take a third.
             Type(static_cast<SideInfoView*>(f.GetSidePanel())
                      ->GetPileDrivingPage()
                      ->Field(CSideInfoPileDriving::kIncrementField),
                  "1", true);
             TypeDeepestHammerCount(f, "3");
         },
         // The count spreads the group's blows over its step: the blow
         // shown no longer stands where the record put it.
         [](const TestParamBlock& p, const TestParamBlock& own) {
             return std::abs(p.embeddedLength - own.embeddedLength) > 1e-3f;
         }},
        {"CSA of 20 m² in Pile Setting",
         [](CMainFrame& f) {
             WhenDialogOpens<PileSetDlg>([](PileSetDlg& dialog) {
                 dialog.GetShapeCombo()->setCurrentIndex(PileSetCheck::ShapeToRow(4));
                 Type(dialog.GetField(3), "20", false);
                 Type(dialog.GetField(4), "16", false);
                 ClickShownButton(dialog, g_UiLanguage == 1 ? QStringLiteral("OK") : QStringLiteral("确定"));
             });
             RunFrameCommand(f, CommandIds::kPileSetting);
         },
         [](const TestParamBlock& p, const TestParamBlock&) { return std::abs(p.area - 20.0f) < 1e-5f; }},
    };
}

// The blow of the record a save wrote, as a new window opens it.
TestParamBlock Reopened(const QString& path, int blow)
{
    FrameState state;
    EXPECT_TRUE(state.OpenDataFile(QFile::encodeName(path).toStdString()));
    if (blow > 1) {
        EXPECT_TRUE(state.SelectHammerBlow(blow, 0));
    }
    return state.GetTestParams();
}

class UnsavedEditsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P07.VMDX")), Record()));
        QFile(Record()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void TearDown() override { appSettings() = AppSettings(); }

    QString Record() const { return m_Dir.filePath(QStringLiteral("P07.VMDX")); }
    QString Saved() const { return m_Dir.filePath(QStringLiteral("P07 kept.VMDX")); }

    QTemporaryDir m_Dir;
};

} // namespace

// The close button, Alt+F4 and File > Exit all close through the window's
// own close: with an edit not saved, Cancel keeps the window and the edit,
// No closes without it, Yes saves the record (every blow, as .VMDX) and
// closes. A record opened and looked at closes without a question.
TEST_P(UnsavedEditsTest, ClosingAsksAboutEditsNotSaved)
{
    LanguageScope language(GetParam());
    const bool english = GetParam() == kEnglish;
    {
        RecordingMessageSink sink;
        auto frame = MakeFrame();
        frame->show();
        ASSERT_TRUE(frame->OpenDataFile(Record()));
        RunFrameCommand(*frame, CommandIds::kPileDrivingMode);
        RunFrameCommand(*frame, CommandIds::kOriginalWave);
        EXPECT_TRUE(frame->close());
        EXPECT_EQ(sink.count(), 0u) << sink.messages().front().text;
    }
    // Nor does a record of another format, whose dates the side panel
    // writes in its own form ("2025-4-18" of a .fit as "2025Y4M18D").
    for (const char* other : {"P07-20.fit", "P12.cas", "P07-20.W01", "P07-20.000", "P07-20.QTV", "P12.VMD"}) {
        SCOPED_TRACE(other);
        RecordingMessageSink sink;
        auto frame = MakeFrame();
        frame->show();
        ASSERT_TRUE(frame->OpenDataFile(QString::fromStdString(Sample(other))));
        sink.clear();
        EXPECT_TRUE(frame->close());
        EXPECT_EQ(sink.count(), 0u) << sink.messages().front().text;
    }
    for (const Edit& edit : Edits()) {
        // Cancel, then Yes in the same window: the edit Cancel kept is the
        // one saved. No in a window of its own.
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(testing::Message() << edit.name << (keep ? ", Cancel then Yes" : ", No"));
            QFile::remove(Saved());
            RecordingMessageSink sink;
            auto frame = MakeFrame();
            frame->show();
            ASSERT_TRUE(frame->OpenDataFile(Record()));
            edit.make(*frame);
            const int blow = frame->frameState().GetCurrentBlow();
            ASSERT_EQ(sink.count(), 0u) << sink.messages().front().text;
            FileDialogAnswer dialog(Saved());
            const std::vector<int> answers =
                keep ? std::vector<int>{MsgBox::IDCANCEL, MsgBox::IDYES} : std::vector<int>{MsgBox::IDNO};
            for (const int answer : answers) {
                sink.clear();
                sink.pushAnswer(answer);
                if (answer == MsgBox::IDNO)
                    RunFrameCommand(*frame, CommandIds::kExit);
                else
                    frame->close();
                ASSERT_GE(sink.count(), 1u);
                const RecordingMessageSink::Message& question = sink.messages()[0];
                EXPECT_EQ(question.type & MsgBox::MB_TYPEMASK, MsgBox::MB_YESNOCANCEL);
                EXPECT_NE(question.text.find("P07.VMDX"), std::string::npos) << question.text;
                EXPECT_NE(question.text.find(english ? "not saved" : "未保存"), std::string::npos) << question.text;
                EXPECT_EQ(frame->isVisible(), answer == MsgBox::IDCANCEL);
                EXPECT_EQ(QFile::exists(Saved()), answer == MsgBox::IDYES);
            }
            const TestParamBlock own = Reopened(Record(), blow);
            if (keep) {
                EXPECT_TRUE(edit.holds(Reopened(Saved(), blow), own));
            }
            // The record's own file is never written behind the engineer.
            EXPECT_FALSE(edit.holds(own, Reopened(QString::fromStdString(Sample("P07.VMDX")), blow)));
        }
    }
}

// The language switch restarts the program: with an edit not saved its one
// question names the record. Yes saves it and the restart opens the file
// saved, with the edit; No restarts with the record as it was saved, which
// the question said; Cancel leaves the language and the window alone.
TEST_P(UnsavedEditsTest, TheLanguageRestartKeepsTheRecordAsLeftOrSaysItWillNot)
{
    LanguageScope language(GetParam());
    const bool english = GetParam() == kEnglish;
    ConfigHomeScope config;
    for (const int answer : {MsgBox::IDCANCEL, MsgBox::IDNO, MsgBox::IDYES}) {
        SCOPED_TRACE(answer);
        appSettings() = AppSettings();
        QFile::remove(Saved());
        // The program starts in the interface language of the test.
        CTarvexApp app;
        CMainFrame* frame = nullptr;
        ASSERT_TRUE(StartProgramOn(app, frame, Record(), english, &MakeFrame));
        RecordingMessageSink sink;
        Type(PileField(*frame, "Jc"), "0.70", false);
        FileDialogAnswer dialog(Saved());
        sink.pushAnswer(answer);
        RunFrameCommand(*frame, english ? CommandIds::kLanguageChinese : CommandIds::kLanguageEnglish);
        ASSERT_GE(sink.count(), 1u);
        const std::string& question = sink.messages()[0].text;
        EXPECT_NE(question.find(english ? "restarted" : "重启"), std::string::npos) << question;
        EXPECT_NE(question.find("P07.VMDX"), std::string::npos) << question;
        EXPECT_NE(question.find(english ? "reopens as it was last saved" : "按上次保存的内容重新打开"),
                  std::string::npos)
            << question;
        EXPECT_EQ(appSettings().m_bRestart, answer != MsgBox::IDCANCEL);
        QApplication::processEvents();
        EXPECT_EQ(frame->isVisible(), answer == MsgBox::IDCANCEL);
        app.ExitInstance();

        QStringList arguments{QStringLiteral("none")};
        const bool restarted = CTarvexApp::RestartIfRequested([&](const QString&, const QStringList& a) {
            arguments = a;
            return true;
        });
        EXPECT_EQ(restarted, answer != MsgBox::IDCANCEL);
        if (answer == MsgBox::IDYES) {
            ASSERT_EQ(arguments, QStringList{Saved()});
            EXPECT_FLOAT_EQ(Reopened(Saved(), 1).jc, 0.70f);
        } else if (answer == MsgBox::IDNO) {
            EXPECT_EQ(arguments, QStringList{Record()});
        }
        EXPECT_NE(Reopened(Record(), 1).jc, 0.70f);
    }
    appSettings() = AppSettings();
}

// A driving length typed and left in its box is an edit the restart asks
// about: its own question (Yes, take it) comes first, then the restart's,
// which names the record as having changes. Asked the other way round, the
// restart found nothing unsaved and the length went with the window.
TEST_P(UnsavedEditsTest, TheLanguageRestartAsksAboutALengthLeftInItsBox)
{
    LanguageScope language(GetParam());
    const bool english = GetParam() == kEnglish;
    ConfigHomeScope config;
    appSettings() = AppSettings();
    CTarvexApp app;
    CMainFrame* frame = nullptr;
    ASSERT_TRUE(StartProgramOn(app, frame, Record(), english, &MakeFrame));
    RunFrameCommand(*frame, CommandIds::kPileDrivingMode);
    QLineEdit* last = static_cast<SideInfoView*>(frame->GetSidePanel())
                          ->GetPileDrivingPage()
                          ->Field(CSideInfoPileDriving::kLastField);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->isVisible());
    QApplication::setActiveWindow(frame);
    RecordingMessageSink sink;
    // P07 is driven to 17 m: 16 typed, not entered.
    Type(last, "16", false);
    ASSERT_TRUE(last->hasFocus());
    sink.pushAnswer(MsgBox::IDYES);
    sink.pushAnswer(MsgBox::IDNO);
    RunFrameCommand(*frame, english ? CommandIds::kLanguageChinese : CommandIds::kLanguageEnglish);
    QApplication::processEvents();
    ASSERT_GE(sink.count(), 2u) << sink.messages().front().text;
    EXPECT_EQ(sink.messages()[0].type & MsgBox::MB_TYPEMASK, MsgBox::MB_YESNO) << sink.messages()[0].text;
    const std::string& question = sink.messages()[1].text;
    EXPECT_NE(question.find("P07.VMDX"), std::string::npos) << question;
    EXPECT_NE(question.find(english ? "reopens as it was last saved" : "按上次保存的内容重新打开"), std::string::npos)
        << question;
    EXPECT_TRUE(appSettings().m_bRestart);
    app.ExitInstance();
    appSettings() = AppSettings();
}

INSTANTIATE_TEST_SUITE_P(Languages, UnsavedEditsTest, ::testing::Values(kEnglish, kChinese));
