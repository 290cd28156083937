// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// An edit of one blow of a record of several lives with that blow until the
// record is saved or the engineer answers for it. P07.VMDX holds 20 blows;
// the window opens it on blow 1, where every command of the frame's table
// that edits the blow shown is made to change it, and the engineer then
// leaves blow 1 as he does: a click on another blow of the tree, the Down
// key, Pile Driving Mode (which shows the drive's last blow) and the
// spreadsheet export of the drive. The edit stays with blow 1: shown again
// when blow 1 is chosen again, asked about when the window closes, restarts
// for another language or opens another record, and written by Yes into the
// file it names, which reopens with blow 1 as the window showed it.
#include "LeavingAnEditedRecord.h"
#include "StartedProgram.h"

#include "CEditListCtrl.h"
#include "CPilingDrivingView.h"
#include "QTVSaveDlg.h"
#include "ShownButtons.h"
#include "CTreeCtrlBT.h"
#include "DesktopOpen.h"
#include "JoinedW01.h"
#include "LocalPath.h"

#include <QTreeWidget>

#include <array>
#include <set>
#include <tuple>

using namespace leavingrecord;

namespace {

enum class BlowLeaving { Tree, Keys, Monitor, Export };
enum class RecordLeaving { Close, Restart, OpenAnother };

CTreeCtrlBT& Tree(CMainFrame& frame)
{
    return *static_cast<SideInfoView*>(frame.GetSidePanel())->GetTree();
}

// A click on the item of the blow under the record's file in the tree.
void ClickBlow(CMainFrame& frame, int blow)
{
    CTreeCtrlBT& tree = Tree(frame);
    QTreeWidgetItem* file = nullptr;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        if (tree.topLevelItem(i)->childCount() >= blow)
            file = file == nullptr ? tree.topLevelItem(i) : file;
    }
    ASSERT_NE(file, nullptr);
    QTreeWidgetItem* item = file->child(blow - 1);
    ASSERT_EQ(CTreeCtrlBT::ItemData(item), blow);
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
}

// What the original waves show of the blow: its channels and the pile's
// values (the CASE computation is the analysis's, which the monitor
// worked for another blow).
ShownBlow ShownWaves(const FrameState& state)
{
    ShownBlow shown = Shown(state);
    shown.caseWaves.clear();
    return shown;
}

class LeavingAnEditedBlowTest : public LeavingAnEditedRecordTest,
                                public ::testing::WithParamInterface<std::tuple<BlowLeaving, RecordLeaving>> {
protected:
    QString Workbook() const { return m_Dir.filePath(QStringLiteral("P07 drive.xlsx")); }
    // The engineer's answers to the file dialogs: the record's copy, the
    // workbook, or the other record to open.
    QString Answer(FileDialogs::Request& request) const
    {
        if (!request.save)
            return m_Dir.filePath(QStringLiteral("P12.VMD"));
        if (request.filters.join(QLatin1Char(';')).contains(QLatin1String("*.xlsx")))
            return Workbook();
        return Kept(request);
    }

    // Blow 1 left as the parameter says; the window then shows blow
    // `shown`, or blow 1 still where the record keeps it (saved as VMDX).
    void LeaveBlow1(CMainFrame& frame, int& shown)
    {
        const FrameState& state = frame.frameState();
        const bool held = state.IsBlowSwitchHeld();
        switch (std::get<0>(GetParam())) {
        case BlowLeaving::Tree:
            ClickBlow(frame, 2);
            shown = 2;
            break;
        case BlowLeaving::Keys:
            frame.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
            QTest::keyClick(frame.windowHandle(), Qt::Key_Down);
            shown = 2;
            break;
        case BlowLeaving::Monitor:
            RunFrameCommand(frame, kPileDrivingMode);
            ASSERT_EQ(state.GetFunctionMode(), FrameState::ModePileDriving);
            shown = 20;
            RunFrameCommand(frame, kOriginalWave);
            ASSERT_EQ(state.GetFunctionMode(), FrameState::ModeOriginalWaves);
            break;
        case BlowLeaving::Export:
            QFile::remove(Workbook());
            RunFrameCommand(frame, kExcelFormat1);
            EXPECT_TRUE(QFile::exists(Workbook()));
            shown = 1;
            break;
        }
        if (held)
            shown = 1;
        EXPECT_EQ(state.GetCurrentBlow(), shown);
    }
};

} // namespace

// Every command of the table that edits the blow shown, blow 1 left as the
// parameter says, then the record left by closing, the language restart and
// File > Open, each answered Cancel, No and Yes. Cancel keeps the window,
// and blow 1 chosen again shows the edit; No leaves every file as it was;
// Yes writes the file the question names, whose blow 1 reopens as the
// window showed it. The record's own file is never written.
TEST_P(LeavingAnEditedBlowTest, TheEditStaysWithItsBlowAndIsAskedAboutOnLeavingTheRecord)
{
    ConfigHomeScope config;
    const DesktopOpenFunction desktop = SetDesktopOpenFunction([](const std::string&) { return true; });
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P12.VMD")), m_Dir.filePath(QStringLiteral("P12.VMD"))));
    // Commands that edit an analysis, not the blow: the window leaves the
    // analysis only through Original Wave, which asks about it first.
    std::set<int> analysisCommands;
    for (const CommandRow* row : ChangingCommands()) {
        ASSERT_EQ(Ways().count(row->id), 1u) << row->english << ": the closing test names it";
        const RecordLeaving leave = std::get<1>(GetParam());
        {
            for (const auto answer : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes}) {
                if (analysisCommands.count(row->id) != 0)
                    continue;
                SCOPED_TRACE(testing::Message() << row->english << ", answer " << answer);
                appSettings() = AppSettings();
                FreshRecord();
                QFile::remove(Workbook());
                CTarvexApp app;
                CMainFrame* frame = nullptr;
                ASSERT_TRUE(StartProgramOn(app, frame, Record(), true, &MakeFrame));
                frame->resize(1366, 768);
                const FrameState& state = frame->frameState();
                ASSERT_EQ(state.GetCurrentBlow(), 1);
                FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Answer(request); });
                Choose(*frame, row->id);
                if (HasFatalFailure())
                    return;
                if (state.GetFunctionMode() != FrameState::ModeOriginalWaves) {
                    analysisCommands.insert(row->id);
                    app.ExitInstance();
                    continue;
                }
                const ShownBlow edited = ShownWaves(state);
                int shown = 1;
                {
                    // The record saved as VMDX keeps its blow and says so.
                    Engineer told(QMessageBox::Cancel);
                    LeaveBlow1(*frame, shown);
                    EXPECT_TRUE(told.Questions().empty()) << "leaving the blow asked: " << told.Questions().front();
                }
                if (HasFatalFailure())
                    return;
                if (shown == 1) {
                    EXPECT_TRUE(SameBlow(ShownWaves(state), edited)) << "the blow shown lost its edit";
                }
                const std::map<QString, QByteArray> savedBefore = KeptBytes();
                const std::string name = RecordName();
                auto engineer = std::make_unique<Engineer>(answer);
                switch (leave) {
                case RecordLeaving::Close:
                    frame->close();
                    break;
                case RecordLeaving::Restart:
                    RunFrameCommand(*frame, kLanguageChinese);
                    break;
                case RecordLeaving::OpenAnother:
                    RunFrameCommand(*frame, kOpenWaveFile);
                    break;
                }
                ASSERT_TRUE(QTest::qWaitFor([&] { return !engineer->Questions().empty(); }, 5000));
                QApplication::processEvents();
                ExpectNamesTheRecord(*engineer, name);
                engineer.reset();
                if (answer == QMessageBox::Cancel) {
                    // The window stays on the record, and blow 1 chosen
                    // again shows the edit.
                    EXPECT_EQ(QString::fromStdString(state.GetFilePath()), Record());
                    EXPECT_EQ(KeptBytes(), savedBefore) << "Cancel saved";
                    if (shown != 1)
                        ClickBlow(*frame, 1);
                    ASSERT_EQ(state.GetCurrentBlow(), 1);
                    EXPECT_TRUE(SameBlow(ShownWaves(state), edited)) << "blow 1 came back without its edit";
                    Engineer again(QMessageBox::No);
                    frame->close();
                    EXPECT_EQ(again.Questions().size(), 1u) << "the edit went with Cancel";
                } else if (answer == QMessageBox::No) {
                    EXPECT_EQ(KeptBytes(), savedBefore) << "No saved";
                } else {
                    ASSERT_NE(KeptBytes().at(Saved()), savedBefore.at(Saved())) << "Yes saved nothing";
                    EXPECT_TRUE(SameBlow(Reopened(Saved()), edited)) << "Yes saves blow 1 as the window showed it";
                }
                EXPECT_EQ(Bytes(Record()), m_Sample) << "the record's own file was written";
                app.ExitInstance();
                appSettings().m_bRestart = false;
            }
        }
    }
    EXPECT_FALSE(analysisCommands.empty()) << "the table's analysis commands were tried as blow edits";
    SetDesktopOpenFunction(desktop);
    appSettings() = AppSettings();
}

namespace {

std::string CaseName(const ::testing::TestParamInfo<std::tuple<BlowLeaving, RecordLeaving>>& param)
{
    static const std::array<const char*, 4> blow = {"BlowTree", "DownKey", "PileDrivingMode", "SpreadsheetExport"};
    static const std::array<const char*, 3> record = {"ThenClose", "ThenRestart", "ThenOpenAnother"};
    return std::string(blow.at(static_cast<std::size_t>(std::get<0>(param.param))))
           + record.at(static_cast<std::size_t>(std::get<1>(param.param)));
}

} // namespace

// One case per way of leaving the blow and way of leaving the record, so
// that each runs in a process of its own.
INSTANTIATE_TEST_SUITE_P(Leaving, LeavingAnEditedBlowTest,
                         ::testing::Combine(::testing::Values(BlowLeaving::Tree, BlowLeaving::Keys,
                                                              BlowLeaving::Monitor, BlowLeaving::Export),
                                            ::testing::Values(RecordLeaving::Close, RecordLeaving::Restart,
                                                              RecordLeaving::OpenAnother)),
                         CaseName);

namespace {

class EditedBlowsInTheMonitorTest : public LeavingAnEditedRecordTest {
protected:
    // The values the monitor's blow table shows for blow 1 (CSX to ETR):
    // Pile Driving Mode chosen, then the group of blow 1 clicked.
    std::string MonitorRowOfBlow1(CMainFrame& frame)
    {
        RunFrameCommand(frame, kPileDrivingMode);
        EXPECT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModePileDriving);
        auto* view = dynamic_cast<CPilingDrivingView*>(frame.GetFunctionView(FrameState::ModePileDriving));
        CEditListCtrl* groups = view->GroupTable();
        CEditListCtrl* blows = view->BlowTable();
        for (int row = 0; row < groups->rowCount(); ++row) {
            groups->scrollToItem(groups->item(row, 0));
            QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                              groups->visualRect(groups->model()->index(row, 0)).center());
            for (int r = 1; r < blows->rowCount(); ++r) {
                if (blows->item(r, 1)->text() != QStringLiteral("1"))
                    continue;
                QStringList values;
                for (int c = 3; c <= 10; ++c)
                    values << blows->item(r, c)->text();
                return values.join(QLatin1Char(' ')).toStdString();
            }
        }
        ADD_FAILURE() << "no group holds blow 1";
        return {};
    }
};

} // namespace

// The monitor works every blow as the record holds it. Blow 1's A1 moved up
// three times and blow 1 left for blow 2: the monitor shows blow 1 with the
// edit, the values the record saved with it (Save As VMDX) shows when it is
// opened again, not those of the file the window opened. Blow 1 restored
// afterwards: the monitor shows the file's values again, nothing of the edit
// dropped.
TEST_F(EditedBlowsInTheMonitorTest, TheMonitorShowsEveryBlowAsTheRecordHoldsIt)
{
    FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
    std::string asFiled;
    {
        auto frame = MakeFrame();
        frame->show();
        ASSERT_TRUE(frame->OpenDataFile(Record()));
        asFiled = MonitorRowOfBlow1(*frame);
        Engineer none(QMessageBox::Cancel);
        frame->close();
    }
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(frame->OpenDataFile(Record()));
    ChooseA1(*frame);
    for (int k = 0; k < 3; ++k)
        RunFrameCommand(*frame, kWaveMoveUp);
    ClickBlow(*frame, 2);
    ASSERT_EQ(frame->frameState().GetCurrentBlow(), 2);
    const std::string edited = MonitorRowOfBlow1(*frame);
    EXPECT_NE(edited, asFiled) << "the monitor shows blow 1 without its edit";
    {
        Engineer engineer(QMessageBox::Cancel);
        RunFrameCommand(*frame, kSaveAsVmdx);
    }
    {
        auto reopened = MakeFrame();
        reopened->show();
        ASSERT_TRUE(reopened->OpenDataFile(Saved()));
        EXPECT_EQ(MonitorRowOfBlow1(*reopened), edited) << "the saved record shows other values";
        Engineer none(QMessageBox::Cancel);
        reopened->close();
    }

    // The same record left unsaved, blow 1 restored in the original waves.
    auto again = MakeFrame();
    again->show();
    ASSERT_TRUE(again->OpenDataFile(Record()));
    ChooseA1(*again);
    for (int k = 0; k < 3; ++k)
        RunFrameCommand(*again, kWaveMoveUp);
    ClickBlow(*again, 2);
    ASSERT_EQ(MonitorRowOfBlow1(*again), edited);
    RunFrameCommand(*again, kOriginalWave);
    ClickBlow(*again, 1);
    ChooseA1(*again);
    RunFrameCommand(*again, kWaveRestore);
    ClickBlow(*again, 2);
    EXPECT_EQ(MonitorRowOfBlow1(*again), asFiled) << "the monitor kept values of an edit undone";
    Engineer engineer(QMessageBox::Cancel);
    EXPECT_TRUE(again->close());
    EXPECT_TRUE(engineer.Questions().empty()) << "an edit undone was asked about";
}

namespace {

// A W01 record of P07's blows 1 to 3, as the window writes one blow at a
// time (Save As W01) and a field analyser keeps a drive: the stream of the
// first blow's file with the blow group (group 5) of each and the header's
// blow count set to 3.
QByteArray ThreeBlowW01(const QTemporaryDir& dir)
{
    FrameState state;
    EXPECT_TRUE(state.OpenDataFile(Sample("P07.VMDX")));
    std::vector<std::string> files;
    for (int blow = 1; blow <= 3; ++blow) {
        EXPECT_TRUE(state.SelectHammerBlow(blow, 0));
        const QString one = dir.filePath(QStringLiteral("blow %1.W01").arg(blow));
        EXPECT_TRUE(state.SaveAsW01File(QFile::encodeName(one).toStdString(), 0, 1, 0, 1));
        files.push_back(Bytes(one).toStdString());
        QFile::remove(one);
    }
    const std::string joined = joinedw01::Joined(files);
    EXPECT_FALSE(joined.empty()) << "a blow has no blow group";
    return QByteArray::fromStdString(joined);
}

// The Save As dialog's Save button, clicked once the dialog is shown.
void ClickSaveWhenSaveAsOpens(QTimer& timer)
{
    QObject::connect(&timer, &QTimer::timeout, [&timer] {
        auto* save = qobject_cast<QTVSaveDlg*>(QApplication::activeModalWidget());
        if (save != nullptr && save->isVisible()) {
            timer.stop();
            ClickShownButton(*save, QStringLiteral("Save"));
        }
    });
    timer.start(5);
}

enum class W01Leaving { Tree, Keys };

class LeavingAnEditedW01BlowTest
    : public LeavingAnEditedRecordTest,
      public ::testing::WithParamInterface<std::tuple<W01Leaving, QMessageBox::StandardButton>> {
protected:
    QString W01() const { return m_Dir.filePath(QStringLiteral("P07 drive.W01")); }
    // The copy Save As writes of the blow shown (the VMD3 type chosen).
    QString Copy() const { return m_Dir.filePath(QStringLiteral("P07 blow.VMD3")); }
};

} // namespace

// A W01 record is saved a blow at a time: blow 1 of a record of three
// blows, A1 moved up three times, left for blow 2 by the tree or the Down
// key. The window asks before the edit goes, naming the blow and the file:
// Cancel stays on blow 1 with its edit, No shows blow 2 and blow 1 comes
// back as its file holds it, Yes saves blow 1 as shown (Save As) and then
// shows blow 2. Closing afterwards asks nothing: no edit is left unsaved
// or unanswered. The W01 file itself is never written.
TEST_P(LeavingAnEditedW01BlowTest, TheEditIsAskedAboutBeforeAnotherBlowIsShown)
{
    const auto [leave, answer] = GetParam();
    const QByteArray drive = ThreeBlowW01(m_Dir);
    ASSERT_FALSE(drive.isEmpty());
    {
        QFile file(W01());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(drive), drive.size());
    }
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(frame->OpenDataFile(W01()));
    const FrameState& state = frame->frameState();
    ASSERT_EQ(state.GetTestInfo().m_nBlowCount, 3);
    ASSERT_EQ(state.GetCurrentBlow(), 1);
    const ShownBlow asFiled = ShownWaves(state);
    ChooseA1(*frame);
    for (int k = 0; k < 3; ++k)
        RunFrameCommand(*frame, kWaveMoveUp);
    const ShownBlow edited = ShownWaves(state);
    ASSERT_FALSE(SameWaves(edited.waves, asFiled.waves)) << "the moves changed nothing";

    FileDialogAnswer dialog([this](FileDialogs::Request& request) {
        request.filterIndex = 2;
        return Copy();
    });
    // The Save As dialog, once Yes opens it: its Save button.
    QTimer saveAs;
    ClickSaveWhenSaveAsOpens(saveAs);
    {
        Engineer engineer(answer);
        if (leave == W01Leaving::Tree) {
            ClickBlow(*frame, 2);
        } else {
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
            QTest::keyClick(frame->windowHandle(), Qt::Key_Down);
        }
        ASSERT_EQ(engineer.Questions().size(), 1u);
        const std::string& question = engineer.Questions().front();
        EXPECT_EQ(question.rfind("Blow 1 of P07 drive.W01 has wave edits that are not saved.", 0), 0u) << question;
        EXPECT_NE(question.find("before blow 2 is shown"), std::string::npos) << question;
    }
    EXPECT_EQ(Bytes(W01()), drive) << "the W01 record was written";
    if (answer == QMessageBox::Cancel) {
        ASSERT_EQ(state.GetCurrentBlow(), 1);
        EXPECT_EQ(Tree(*frame).currentItem() != nullptr ? CTreeCtrlBT::ItemData(Tree(*frame).currentItem()) : 0, 1)
            << "the tree shows another blow than the waves";
        EXPECT_TRUE(SameBlow(ShownWaves(state), edited)) << "Cancel dropped the edit";
        EXPECT_FALSE(QFile::exists(Copy()));
        // Still asked about on closing.
        Engineer closing(QMessageBox::No);
        EXPECT_TRUE(frame->close());
        EXPECT_EQ(closing.Questions().size(), 1u);
        return;
    }
    ASSERT_EQ(state.GetCurrentBlow(), 2);
    EXPECT_EQ(QFile::exists(Copy()), answer == QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        EXPECT_TRUE(SameBlow(Reopened(Copy()), edited)) << "Yes saves blow 1 as the window showed it";
    }
    // Blow 1 again: as its file holds it, the edit saved or let go.
    {
        Engineer none(QMessageBox::Cancel);
        ClickBlow(*frame, 1);
        ASSERT_EQ(state.GetCurrentBlow(), 1);
        EXPECT_TRUE(SameBlow(ShownWaves(state), asFiled));
        EXPECT_TRUE(none.Questions().empty()) << none.Questions().front();
        EXPECT_TRUE(frame->close());
        EXPECT_TRUE(none.Questions().empty()) << "closing asked: " << none.Questions().front();
    }
    EXPECT_EQ(Bytes(W01()), drive) << "the W01 record was written";
}

namespace {

std::string W01CaseName(const ::testing::TestParamInfo<std::tuple<W01Leaving, QMessageBox::StandardButton>>& param)
{
    const auto [leave, answer] = param.param;
    const char* by = leave == W01Leaving::Tree ? "BlowTree" : "DownKey";
    const char* said = answer == QMessageBox::Yes ? "Yes" : answer == QMessageBox::No ? "No" : "Cancel";
    return std::string(by) + said;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(W01, LeavingAnEditedW01BlowTest,
                         ::testing::Combine(::testing::Values(W01Leaving::Tree, W01Leaving::Keys),
                                            ::testing::Values(QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel)),
                         W01CaseName);

namespace {

class SavingAW01RecordTest : public LeavingAnEditedRecordTest {
protected:
    QString W01() const { return m_Dir.filePath(QStringLiteral("P07 drive.W01")); }

    // The W01 record of three blows, written where the window opens it.
    QByteArray WriteDrive() const
    {
        const QByteArray drive = ThreeBlowW01(m_Dir);
        QFile file(W01());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(drive), drive.size());
        return drive;
    }
};

} // namespace

// Blow 1 of the W01 record of three, edited, left by the Down key: Yes to
// the question, and the Save As dialog given the record's own name. The
// file would hold blow 1 alone, blows 2 and 3 gone from it: refused,
// naming the file, its three blows and the one the save writes. The record
// keeps its bytes, and the window stays on blow 1 with the edit.
TEST_F(SavingAW01RecordTest, ASaveOfOneBlowOverItsOwnRecordIsRefused)
{
    const QByteArray drive = WriteDrive();
    ASSERT_FALSE(drive.isEmpty());
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(frame->OpenDataFile(W01()));
    const FrameState& state = frame->frameState();
    ASSERT_EQ(state.GetTestInfo().m_nBlowCount, 3);
    ChooseA1(*frame);
    for (int k = 0; k < 3; ++k)
        RunFrameCommand(*frame, kWaveMoveUp);
    const ShownBlow edited = ShownWaves(state);

    FileDialogAnswer dialog([this](FileDialogs::Request&) { return W01(); });
    QTimer saveAs;
    ClickSaveWhenSaveAsOpens(saveAs);
    {
        Engineer engineer(QMessageBox::Yes);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        QTest::keyClick(frame->windowHandle(), Qt::Key_Down);
        ASSERT_EQ(engineer.Questions().size(), 1u);
        ASSERT_EQ(engineer.Others().size(), 1u);
        EXPECT_EQ(engineer.Others().front(), "Cannot save " + W01().toStdString()
                                                 + ": it is the record open, whose 3 blows are read from it, and this "
                                                   "save writes blow 1 alone. Nothing was written; save it under "
                                                   "another name.");
    }
    EXPECT_EQ(Bytes(W01()), drive) << "the W01 record was written";
    EXPECT_EQ(state.GetCurrentBlow(), 1);
    EXPECT_TRUE(SameBlow(ShownWaves(state), edited)) << "the refused save dropped the edit";
    Engineer closing(QMessageBox::No);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(Bytes(W01()), drive) << "the W01 record was written";
}

// Blow 1 of the W01 record deleted with the Del key, then the window
// closed: the question says what Yes can write (blow 2 alone, by Save As)
// and that the deletion stays out of the record's file, which No leaves as
// it was.
TEST_F(SavingAW01RecordTest, ClosingAfterADeletionSaysWhatYesCanWrite)
{
    const QByteArray drive = WriteDrive();
    ASSERT_FALSE(drive.isEmpty());
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(frame->OpenDataFile(W01()));
    const FrameState& state = frame->frameState();
    ASSERT_EQ(state.GetCurrentBlow(), 1);
    Engineer engineer(QMessageBox::No);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame->windowHandle(), Qt::Key_Delete);
    ASSERT_FALSE(state.IsBlowValid(1));
    ASSERT_EQ(state.GetCurrentBlow(), 2);
    EXPECT_TRUE(frame->close());
    ASSERT_EQ(engineer.Questions().size(), 1u);
    const std::string& question = engineer.Questions().front();
    EXPECT_EQ(question.rfind("P07 drive.W01 has changes that are not saved.", 0), 0u) << question;
    EXPECT_NE(question.find("Yes writes blow 2 alone with Save As: the blows of this record are saved one at a time. "
                            "The deletion of blow 1 cannot be saved: P07 drive.W01 keeps it."),
              std::string::npos)
        << question;
    EXPECT_EQ(Bytes(W01()), drive) << "the W01 record was written";
}
