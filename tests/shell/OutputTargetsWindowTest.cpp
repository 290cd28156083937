// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// The window's outputs onto every kind of target, the name given in the
// save dialog as the engineer gives it, every box answered on the screen
// through the program's own message boxes: Save As, Save Result Record and
// a workbook, each onto the record open (P07.VMDX's 20 blows) by a
// symbolic link and by a hard link named as the output, onto another
// record of 20 blows and a W01 of three blows its reader refuses for a date
// in 2040, both named as the output, and onto an earlier output that holds
// no record; Save As also onto the record's own path. The record in use is
// refused, whatever the answer; a file of blows is asked about, naming
// them, with No as the default: Yes replaces it with what reopens as the
// output, No and Enter keep it. Every file not replaced keeps its bytes and
// its time.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CTvxAnView.h"
#include "CTvxResTabView.h"
#include "CommandIds.h"
#include "DataFileType.h"
#include "DesktopOpen.h"
#include "FileDialogAnswer.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "KeptFiles.h"
#include "QTVSaveDlg.h"
#include "QtMessageSink.h"
#include "RecordsOfBlows.h"
#include "SWTabView.h"
#include "ShownButtons.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "WaveSelDlg.h"
#include "WhenDialogOpens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace CommandIds;

using keptfiles::DateOlder;
using keptfiles::Kept;
using keptfiles::KeptOf;
using keptfiles::WriteBytes;

const std::string kOldPicture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(4000, '\x33');

// How the engineer answers the question before a file of blows is replaced.
enum class Answer { Yes, No, Enter };
const char* AnswerName(Answer a)
{
    return a == Answer::Yes ? "Yes" : a == Answer::No ? "No" : "Enter";
}

// The program's message boxes on the screen while it lives: the question
// that replaces a file is answered as told and its default button kept;
// any other box gets OK (a list of what a format keeps: save all the same).
class Engineer {
public:
    explicit Engineer(Answer answer) : m_pPrevious(SetMessageSink(&m_Boxes))
    {
        QObject::connect(&m_Watch, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            const std::string text = box->text().toStdString();
            if (box->button(QMessageBox::Yes) != nullptr && box->button(QMessageBox::No) != nullptr) {
                questions.push_back(text);
                defaults.push_back(box->standardButton(box->defaultButton()));
                if (answer == Answer::Enter)
                    QTest::keyClick(box, Qt::Key_Return);
                else
                    ClickButton(box->button(answer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No));
                return;
            }
            others.push_back(text);
            ClickButton(box->button(QMessageBox::Ok));
        });
        m_Watch.start(5);
    }
    ~Engineer() { SetMessageSink(m_pPrevious); }
    Engineer(const Engineer&) = delete;
    Engineer& operator=(const Engineer&) = delete;

    std::vector<std::string> questions;
    std::vector<QMessageBox::StandardButton> defaults;
    std::vector<std::string> others;

private:
    QtMessageSink m_Boxes;
    MessageSink* m_pPrevious;
    QTimer m_Watch;
};

// One output of the window: its command and the extension its dialog
// names its file with.
struct Output {
    const char* name;
    const char* ext;
    bool caseAnalysis;
    // Whether what was written reopens as this output.
    bool (*reopens)(const std::string& path);
};

bool ReopensAsOneBlow(const std::string& path)
{
    FrameState copy;
    RecordingMessageSink quiet;
    return copy.OpenDataFile(path) && copy.GetTestInfo().m_nBlowCount == 1;
}

bool ReopensAsResultRecord(const std::string& path)
{
    FrameState copy;
    RecordingMessageSink quiet;
    return copy.OpenDataFile(path) && appSettings().m_nFileType == DataFileType::CaseResult;
}

bool ReopensAsWorkbook(const std::string& path)
{
    return recordsofblows::FileBytes(path).starts_with("PK");
}

class OutputTargetsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        InitGlobalTables();
        ASSERT_TRUE(m_Dir.isValid());
        m_Desktop = SetDesktopOpenFunction([](const std::string&) { return true; });
        m_strThree = recordsofblows::ThreeBlowW01(Folder());
        ASSERT_FALSE(m_strThree.empty());
    }
    void TearDown() override
    {
        SetDesktopOpenFunction(m_Desktop);
        appSettings() = AppSettings();
    }

    std::string Folder() const { return m_Dir.path().toStdString(); }
    std::string At(const std::string& name) const { return Folder() + "/" + name; }

    // The output's command as the engineer runs it, the name given in the
    // save dialog.
    void Run(CMainFrame& frame, const Output& output, const std::string& path)
    {
        const FileDialogAnswer dialog(QString::fromStdString(path));
        if (std::string(output.name) == "Save As") {
            WhenDialogOpens<QTVSaveDlg>(
                [](QTVSaveDlg& save) { QTest::mouseClick(save.GetSaveButton(), Qt::LeftButton); });
            RunFrameCommand(frame, kSaveAs);
        } else if (std::string(output.name) == "Save Result Record") {
            RunFrameCommand(frame, kSaveResultRecord);
        } else {
            RunFrameCommand(frame, kOutputOriginalToExcel);
        }
        QApplication::processEvents();
    }

    QTemporaryDir m_Dir;
    DesktopOpenFunction m_Desktop;
    std::string m_strThree;
};

} // namespace

TEST_F(OutputTargetsWindowTest, AnOutputReplacesNoRecordInUseAndAsksBeforeAFileOfBlows)
{
    const LanguageScope english(kEnglish);
    const Output outputs[] = {
        {"Save As", "VMD3", false, ReopensAsOneBlow},
        {"Save Result Record", "cas", true, ReopensAsResultRecord},
        {"Export Original Data", "xlsx", false, ReopensAsWorkbook},
    };
    const std::string record = At("rec.VMD3");
    for (const Output& output : outputs) {
        const std::string ext = output.ext;
        const struct Target {
            std::string name;
            std::string path;
            // "refused", "asked" (naming held) or "replaced".
            std::string fate;
            std::string held;
        } targets[] = {
            {"the record's own path", record, std::string(output.ext) == "VMD3" ? "refused" : "", ""},
            {"a link ." + ext + " to the record", At("lnk." + ext), "refused", ""},
            {"a hard link ." + ext + " to the record", At("hard." + ext), "refused", ""},
            {"20 blows named ." + ext, At("other." + ext), "asked", "holds 20 blows (1 to 20)"},
            {"3 blows dated 2040 named ." + ext, At("late." + ext), "asked", "holds 3 blows (1 to 3)"},
            {"an earlier output named ." + ext, At("old." + ext), "replaced", ""},
        };
        for (const Target& target : targets) {
            if (target.fate.empty())
                continue;
            for (const Answer answer : {Answer::Yes, Answer::No, Answer::Enter}) {
                SCOPED_TRACE(std::string(output.name) + " onto " + target.name + ", " + AnswerName(answer));
                WriteBytes(record, recordsofblows::FileBytes(Sample("P07.VMDX")));
                WriteBytes(At("other." + ext), recordsofblows::FileBytes(Sample("P07.VMDX")));
                WriteBytes(At("late." + ext), recordsofblows::DatedIn(m_strThree, 2040));
                WriteBytes(At("old." + ext), kOldPicture);
                std::filesystem::remove(At("lnk." + ext));
                std::filesystem::create_symlink(record, At("lnk." + ext));
                std::filesystem::remove(At("hard." + ext));
                const std::vector<std::string> files = {record, At("other." + ext), At("late." + ext),
                                                        At("old." + ext)};
                std::vector<Kept> before;
                for (const std::string& file : files) {
                    DateOlder(file);
                    before.push_back(KeptOf(file));
                }

                CMainFrame frame;
                SWTabView::InstallInto(frame);
                CCaseAnTabView::InstallInto(frame);
                CCaseResTabView::InstallInto(frame);
                CTvxResTabView::InstallInto(frame, CTvxAnView::InstallInto(frame));
                frame.SetWaveSelectRunner([](FrameState& state, QWidget* parent) {
                    QTimer::singleShot(0, qApp, [] {
                        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                            ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
                    });
                    return WaveSelDlg::RunForFrame(state, parent);
                });
                frame.resize(1366, 768);
                frame.show();
                {
                    RecordingMessageSink quiet;
                    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(record)));
                }
                // Made after the record opened, so that it is the same file.
                std::filesystem::create_hard_link(record, At("hard." + ext));
                if (output.caseAnalysis) {
                    RecordingMessageSink quiet;
                    RunFrameCommand(frame, kCaseAnalysis);
                    ASSERT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModeCaseAnalysis);
                }
                DateOlder(record);
                before[0] = KeptOf(record);

                Engineer engineer(answer);
                Run(frame, output, target.path);

                bool replaced = false;
                if (target.fate == "refused") {
                    EXPECT_TRUE(engineer.questions.empty()) << engineer.questions.front();
                    bool said = false;
                    for (const std::string& text : engineer.others)
                        said = said || text.find("it is the record open") != std::string::npos;
                    EXPECT_TRUE(said) << "the refusal is not said";
                } else if (target.fate == "asked") {
                    ASSERT_EQ(engineer.questions.size(), 1u);
                    EXPECT_NE(engineer.questions[0].find(target.held), std::string::npos) << engineer.questions[0];
                    EXPECT_EQ(engineer.defaults[0], QMessageBox::No);
                    replaced = answer == Answer::Yes;
                } else {
                    EXPECT_TRUE(engineer.questions.empty()) << engineer.questions.front();
                    replaced = true;
                }
                for (std::size_t k = 0; k < files.size(); ++k) {
                    if (replaced && files[k] == target.path)
                        continue;
                    EXPECT_TRUE(KeptOf(files[k]) == before[k]) << files[k] << " changed";
                }
                if (replaced) {
                    EXPECT_TRUE(output.reopens(target.path)) << target.path << " does not reopen as the output";
                }
                // The hard link goes with the frame's record, into the next case.
                std::filesystem::remove(At("hard." + ext));
            }
        }
    }
}
