// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The window's save dialogs as the engineer uses them: a name typed with a
// dot in it, the file type chosen in the dialog's own type box, Enter, the
// questions the dialog asks; then the file written, read back.
#include "CMainFrame.h"

#include "CCaseAnTabView.h"
#include "CCaseCalc.h"
#include "CCaseResTabView.h"
#include "CTvxAnView.h"
#include "CTvxResTabView.h"
#include "CWordOffice.h"
#include "CommandIds.h"
#include "ConfigHomeScope.h"
#include "FileDialogAnswer.h"
#include "FrameCommand.h"
#include "MessageSink.h"
#include "QTVSaveDlg.h"
#include "SWTabView.h"
#include "ScreenUtils.h"
#include "ShownButtons.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "WaveSelDlg.h"
#include "WhenDialogOpens.h"

#include "../files/ScratchFolder.h"
#include "../tools/QueryToolRun.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace CommandIds;

// What the engineer does in the save dialog the next command opens: picks
// the type at `type` (1-based) in the type box with the keyboard, types the
// name over the one proposed, presses Enter and answers each question the
// dialog asks in turn; a dialog still open after the answers is cancelled.
struct SaveDialogWork {
    SaveDialogWork(int chosenType, QString typed, std::vector<QMessageBox::StandardButton> buttons)
        : type(chosenType), name(std::move(typed)), answers(std::move(buttons))
    {
    }
    int type = 1;
    QString name;
    std::vector<QMessageBox::StandardButton> answers;

    // What the dialog showed: the folder it started in, its questions.
    QString folder;
    QStringList questions;
    bool cancelled = false;
};

void AnswerQuestions(std::shared_ptr<std::size_t> next, SaveDialogWork& work)
{
    QTimer::singleShot(0, qApp, [next, &work] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        work.questions << box->text();
        const QMessageBox::StandardButton answer =
            *next < work.answers.size() ? work.answers[*next] : QMessageBox::Cancel;
        ++*next;
        AnswerQuestions(next, work);
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->reject();
    });
}

void WorkSaveDialog(SaveDialogWork& work)
{
    QTimer::singleShot(0, qApp, [&work] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog";
            if (modal != nullptr)
                modal->close();
            return;
        }
        work.folder = dialog->directory().absolutePath();
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(types, nullptr);
        ASSERT_NE(name, nullptr);
        while (types->currentIndex() < work.type - 1)
            QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(types->currentIndex(), work.type - 1);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, work.name);
        AnswerQuestions(std::make_shared<std::size_t>(0), work);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible()) {
            work.cancelled = true;
            dialog->reject();
        }
    });
}

// The program's frame with its own views; Wave Select is answered with OK.
struct ProgramFrame {
    ProgramFrame()
    {
        SWTabView::InstallInto(frame);
        CCaseAnTabView::InstallInto(frame);
        CCaseResTabView::InstallInto(frame);
        CTvxAnView* match = CTvxAnView::InstallInto(frame);
        CTvxResTabView::InstallInto(frame, match);
        frame.SetWaveSelectRunner([](FrameState& state, QWidget* parent) {
            QTimer::singleShot(0, qApp, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
            });
            return WaveSelDlg::RunForFrame(state, parent);
        });
        frame.resize(1366, 768);
        frame.show();
    }

    void Open(int command, const QString& path)
    {
        FileDialogAnswer dialog(path);
        RunFrameCommand(frame, command);
        QApplication::processEvents();
    }

    CMainFrame frame;
};

// The sample copied to WHERE, writable by its owner as a record the
// engineer made is.
void CopyWritable(const std::string& sample, const QString& where)
{
    ASSERT_TRUE(QFile::copy(QString::fromStdString(sample), where));
    ASSERT_TRUE(QFile(where).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every case works in a scratch folder, which is also the data home,
// beside a copy of the 20-blow sample, in English, its messages recorded.
class SaveDialogNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_NO_FATAL_FAILURE(CopyWritable(Sample("P07.VMDX"), record));
    }

    LanguageScope english{kEnglish};
    RecordingMessageSink sink;
    ConfigHomeScope config;
    QTemporaryDir folder;
    scratch::EnvScope dataHome{"XDG_DATA_HOME", (folder.path() + "/data").toStdString()};
    QString record = folder.filePath(QStringLiteral("P07.VMDX"));
};

} // namespace

// A name with a dot keeps every character and takes the chosen type's
// extension: "pile 16.5m" with QTV chosen was written as "pile 16.W01",
// "vx 16.5m" and "res 1.5m" with no extension, which the program then
// refused to open. Every dialog starts in the record's folder; the question
// before replacing is asked of the file the save writes, and No keeps it;
// a name ending in another type the dialog offers is said before the save.
TEST_F(SaveDialogNamesTest, TypedNamesWithDotsKeepEveryCharacterAndTakeTheTypeChosen)
{

    struct Case {
        const char* name;
        int command;
        int type;
        const char* typed;
        const char* written;
        // A second save asks the dialog again (Save As VMDX then
        // rewrites the record it made in place).
        bool asksAgain;
    };
    const Case cases[] = {
        {"Save As, QTV", kSaveAs, 1, "pile 16.5m", "pile 16.5m.QTV", true},
        {"Save As, VMD3", kSaveAs, 2, "pile 16.5m", "pile 16.5m.VMD3", true},
        {"Save As VMDX", kSaveAsVmdx, 1, "vx 16.5m", "vx 16.5m.VMDX", false},
        {"Save Result Record", kSaveResultRecord, 1, "res 1.5m", "res 1.5m.cas", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFrame program;
        program.Open(kOpenWaveFile, record);
        if (c.command == kSaveResultRecord)
            RunFrameCommand(program.frame, kCaseAnalysis);
        const QString written = folder.filePath(QString::fromLatin1(c.written));
        for (const bool again : {false, true}) {
            if (again && !c.asksAgain)
                break;
            SaveDialogWork work(c.type, QString::fromLatin1(c.typed), {QMessageBox::No});
            if (c.command == kSaveAs) {
                WhenDialogOpens<QTVSaveDlg>([&work](QTVSaveDlg& dialog) {
                    WorkSaveDialog(work);
                    ClickShownButton(dialog, QStringLiteral("Save"));
                    // No to the question leaves the channel dialog open.
                    if (dialog.isVisible())
                        ClickShownButton(dialog, QStringLiteral("Cancel"));
                });
            } else {
                WorkSaveDialog(work);
            }
            const QByteArray before = Bytes(written);
            RunFrameCommand(program.frame, c.command);
            EXPECT_EQ(work.folder, folder.path());
            ASSERT_TRUE(QFile::exists(written)) << written.toStdString();
            EXPECT_FALSE(QFile::exists(folder.filePath(QString::fromLatin1(c.typed))));
            if (!again) {
                EXPECT_TRUE(work.questions.isEmpty()) << work.questions.join('\n').toStdString();
                EXPECT_FALSE(work.cancelled);
            } else {
                // The file is there now: asked of by its full name, No
                // keeps it as it was.
                ASSERT_EQ(work.questions.size(), 1);
                EXPECT_TRUE(work.questions[0].startsWith(QString::fromLatin1(c.written) + " already exists"))
                    << work.questions[0].toStdString();
                EXPECT_TRUE(work.cancelled);
                EXPECT_EQ(Bytes(written), before);
            }
        }
        FrameState reopened;
        EXPECT_TRUE(reopened.OpenDataFile(written.toStdString()));
    }

    // "other.VMD3" typed with QTV chosen is a VMD3, said before the save:
    // Cancel writes nothing and leaves the engineer at the name, OK saves.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        ProgramFrame program;
        program.Open(kOpenWaveFile, record);
        SaveDialogWork work(1, QStringLiteral("other.VMD3"), {answer});
        WhenDialogOpens<QTVSaveDlg>([&work](QTVSaveDlg& dialog) {
            WorkSaveDialog(work);
            ClickShownButton(dialog, QStringLiteral("Save"));
            if (dialog.isVisible())
                ClickShownButton(dialog, QStringLiteral("Cancel"));
        });
        RunFrameCommand(program.frame, kSaveAs);
        ASSERT_EQ(work.questions.size(), 1);
        EXPECT_TRUE(work.questions[0].contains(QStringLiteral("saved as a VMD3 file, not as the QTV file chosen")))
            << work.questions[0].toStdString();
        const QString written = folder.filePath(QStringLiteral("other.VMD3"));
        EXPECT_EQ(QFile::exists(written), answer == QMessageBox::Ok);
        EXPECT_EQ(work.cancelled, answer == QMessageBox::Cancel);
        EXPECT_FALSE(QFile::exists(written + ".QTV"));
    }
}

// The pictures and the CASE report's Word document added their extension
// after their dialog had closed: "pic 1.5m" and "rep 1.5m" replaced an
// existing picture or report of that name without the question, and both
// dialogs started in the working folder or HOME. They start in the
// record's folder, name the file as every save dialog does and ask before
// replacing it.
TEST_F(SaveDialogNamesTest, PicturesAndReportsAskBeforeReplacingTheFileTheyWrite)
{
    const RevealFunction reveal = SetRevealFunction([](const QString&) {});
    const CWordOffice::OpenFunction open = CWordOffice::SetOpenFunction([](const std::string&) { return true; });

    struct Case {
        const char* name;
        int command;
        const char* button;
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"picture, BMP", kOutputImage, "BMP", "pic 1.5m", "pic 1.5m.bmp"},
        {"picture, EMF", kOutputImage, "EMF", "pic 1.5m", "pic 1.5m.emf"},
        {"capacity report", kCapacityReport, "Output to Word", "rep 1.5m", "rep 1.5m.docx"},
        {"integrity picture", kIntegrityReport, "Export Picture", "int 1.5m", "int 1.5m.emf"},
    };
    ProgramFrame program;
    program.Open(kOpenWaveFile, record);
    RunFrameCommand(program.frame, kCaseAnalysis);
    ASSERT_EQ(program.frame.GetFunctionMode(), FrameState::ModeCaseAnalysis);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString written = folder.filePath(QString::fromLatin1(c.written));
        for (const bool again : {false, true}) {
            SaveDialogWork work(1, QString::fromLatin1(c.typed), {QMessageBox::No});
            WhenDialogOpens<QDialog>([&work, &c](QDialog& dialog) {
                WorkSaveDialog(work);
                ClickShownButton(dialog, QString::fromLatin1(c.button));
                dialog.reject();
            });
            const QByteArray before = Bytes(written);
            RunFrameCommand(program.frame, c.command);
            EXPECT_EQ(work.folder, folder.path());
            ASSERT_TRUE(QFile::exists(written));
            EXPECT_FALSE(QFile::exists(folder.filePath(QString::fromLatin1(c.typed))));
            if (!again) {
                EXPECT_TRUE(work.questions.isEmpty()) << work.questions.join('\n').toStdString();
            } else {
                ASSERT_EQ(work.questions.size(), 1);
                EXPECT_TRUE(work.questions[0].startsWith(QString::fromLatin1(c.written) + " already exists"))
                    << work.questions[0].toStdString();
                EXPECT_EQ(Bytes(written), before);
            }
        }
    }
    CWordOffice::SetOpenFunction(open);
    SetRevealFunction(reveal);
}

// A CASE analysis saved with the RMX method and the wave speed held
// reopened with RSP ticked, and the tool's open said rsp: the reader never
// set the method or the lock it read. Saved from the window, the record
// reopens with both, its capacity and markers; saved again from the
// reopened analysis, every byte the first save wrote comes back; and the
// tool reads the record's method.
TEST_F(SaveDialogNamesTest, ACaseRecordReopensWithItsMethodAndEveryFieldItWrites)
{
    const QString first = folder.filePath(QStringLiteral("res 1.5m.cas"));
    const QString second = folder.filePath(QStringLiteral("res 1.5m again.cas"));

    float rmx = 0.0f;
    float t2 = 0.0f;
    {
        ProgramFrame program;
        program.Open(kOpenWaveFile, QString::fromStdString(Sample("P07.VMDX")));
        RunFrameCommand(program.frame, kCaseAnalysis);
        ASSERT_EQ(program.frame.GetFunctionMode(), FrameState::ModeCaseAnalysis);
        RunFrameCommand(program.frame, kMethodRmx);
        RunFrameCommand(program.frame, kFixWaveSpeed);
        const CCaseCalc& calc = program.frame.frameState().GetCaseCalc();
        ASSERT_EQ(calc.GetMethod(), CCaseCalc::MethodRMX);
        ASSERT_EQ(calc.GetLengthLock(), 'C');
        rmx = calc.CalcByMethod();
        t2 = calc.GetReflectTime();
        FileDialogAnswer dialog(folder.filePath(QStringLiteral("res 1.5m")));
        RunFrameCommand(program.frame, kSaveResultRecord);
    }
    ASSERT_TRUE(QFile::exists(first));

    ProgramFrame program;
    program.Open(kOpenCaseFile, first);
    ASSERT_EQ(program.frame.GetFunctionMode(), FrameState::ModeCaseAnalysis);
    EXPECT_TRUE(UpdatedCommand(program.frame, kMethodRmx)->isChecked());
    EXPECT_FALSE(UpdatedCommand(program.frame, kMethodRsp)->isChecked());
    EXPECT_TRUE(UpdatedCommand(program.frame, kFixWaveSpeed)->isChecked());
    const CCaseCalc& calc = program.frame.frameState().GetCaseCalc();
    EXPECT_FLOAT_EQ(calc.CalcByMethod(), rmx);
    EXPECT_FLOAT_EQ(calc.GetReflectTime(), t2);
    {
        FileDialogAnswer dialog(folder.filePath(QStringLiteral("res 1.5m again")));
        RunFrameCommand(program.frame, kSaveResultRecord);
    }
    const QByteArray saved = Bytes(first);
    const QByteArray again = Bytes(second);
    ASSERT_EQ(again.size(), saved.size());
    // F and ZV come back as the blow's channels combine them again, to the
    // last bit of a float; every other byte as it was written.
    constexpr qsizetype kWavesBegin = 256 + 32;
    constexpr qsizetype kWavesEnd = 256 + 32800;
    for (qsizetype i = 0; i < saved.size(); ++i) {
        if (i >= kWavesBegin && i < kWavesEnd) {
            if ((i - kWavesBegin) % 4 != 0)
                continue;
            float a = 0.0f;
            float b = 0.0f;
            std::memcpy(&a, saved.constData() + i, 4);
            std::memcpy(&b, again.constData() + i, 4);
            if (!(std::fabs(a - b) <= 1e-6f * std::max(std::fabs(a), 1.0f))) {
                ADD_FAILURE() << "wave value at byte " << i << ": " << a << " came back as " << b;
                break;
            }
        } else if (saved[i] != again[i]) {
            ADD_FAILURE() << "byte " << i << " differs: the field there did not come back";
            break;
        }
    }
    EXPECT_EQ(sink.count(), 0u) << sink.messages()[0].text;

    const ToolRun run = RunQueryTool({QStringLiteral("open"), first}, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"method\": \"rmx\""), std::string::npos) << run.out.substr(0, 2000);
}

// Save As writes a name in its format's own capitals ("pile 16.5m.qtv"
// typed is written as "pile 16.5m.QTV", "pile.w01" as "pile.W01"). The
// dialog asked about the name typed, which does not exist, and closed; the
// file written was asked about afterwards, behind the list of what the
// format cannot keep, and No ended the save. The dialog now asks about the
// file written while it is open: No goes back to the name with nothing
// written or listed, Yes replaces it after the list.
TEST_F(SaveDialogNamesTest, SaveAsAsksAboutTheFileItWritesWhateverTheCaseTyped)
{

    struct Case {
        const char* typed;
        const char* written;
        // The questions before the replace: a typed W01 is said first.
        int before;
    };
    const Case cases[] = {
        {"pile 16.5m.qtv", "pile 16.5m.QTV", 0},
        {"pile 16.5m.Qtv", "pile 16.5m.QTV", 0},
        {"pile.w01", "pile.W01", 1},
    };
    for (const Case& c : cases) {
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            SCOPED_TRACE(testing::Message() << c.typed << (answer == QMessageBox::Yes ? ", Yes" : ", No"));
            const QString written = folder.filePath(QString::fromLatin1(c.written));
            QFile there(written);
            ASSERT_TRUE(there.open(QIODevice::WriteOnly | QIODevice::Truncate));
            there.write("kept");
            there.close();
            ProgramFrame program;
            program.Open(kOpenWaveFile, record);
            std::vector<QMessageBox::StandardButton> answers(static_cast<std::size_t>(c.before), QMessageBox::Ok);
            answers.push_back(answer);
            SaveDialogWork work(1, QString::fromLatin1(c.typed), answers);
            WhenDialogOpens<QTVSaveDlg>([&work](QTVSaveDlg& dialog) {
                WorkSaveDialog(work);
                ClickShownButton(dialog, QStringLiteral("Save"));
                if (dialog.isVisible())
                    ClickShownButton(dialog, QStringLiteral("Cancel"));
            });
            sink.clear();
            RunFrameCommand(program.frame, kSaveAs);
            ASSERT_EQ(work.questions.size(), static_cast<qsizetype>(c.before + 1));
            EXPECT_EQ(work.questions.back(),
                      QString::fromLatin1(c.written) + QStringLiteral(" already exists.\nDo you want to replace it?"));
            // No leaves the engineer at the name; nothing was listed.
            EXPECT_EQ(work.cancelled, answer == QMessageBox::No);
            EXPECT_FALSE(QFile::exists(folder.filePath(QString::fromLatin1(c.typed))));
            if (answer == QMessageBox::No) {
                EXPECT_EQ(sink.count(), 0u) << sink.messages().front().text;
                EXPECT_EQ(Bytes(written), QByteArray("kept"));
            } else {
                // What the format cannot keep is listed after the
                // question, naming the file written; nothing is asked twice.
                ASSERT_EQ(sink.count(), 1u);
                EXPECT_NE(sink.messages()[0].text.find(c.written), std::string::npos) << sink.messages()[0].text;
                FrameState reopened;
                EXPECT_TRUE(reopened.OpenDataFile(written.toStdString()));
            }
        }
    }
}
