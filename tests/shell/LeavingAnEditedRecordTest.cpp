// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every command of the window that changes the record is asked about
// before the record is left: closing, the language restart and opening
// another record name it and offer Yes (save what the window shows), No
// (leave without it, the record's file untouched) and Cancel (stay, every
// edit kept). The commands come from the frame's own command table, so that
// a command declared as changing the record is tried here without anyone
// touching this test; each is chosen from the window's menu as the engineer
// does, its dialog worked through its boxes and buttons, the question
// answered through its buttons, and the file the save wrote read back.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CBaseWaveOrgPage.h"
#include "CBndSetDlg.h"
#include "CCmpSetDlg.h"
#include "CBlowRecord.h"
#include "CCaseAnTabView.h"
#include "CCaseCalc.h"
#include "CCaseResTabView.h"
#include "CChannelSettings.h"
#include "CPilingDrivingView.h"
#include "CSenAdjustDlg.h"
#include "CTarvexApp.h"
#include "CTvxAnView.h"
#include "CTvxModel.h"
#include "CTvxResTabView.h"
#include "BtmSetTabPage.h"
#include "ModelSetPage.h"
#include "CEditListCtrl.h"
#include "CListCtrlEdit.h"
#include "ContextMenuChoice.h"
#include "SoilModelLogic.h"
#include "SoilModelPanel.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "ConfigHomeScope.h"
#include "FileDialogAnswer.h"
#include "FilterDlg.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "PileSetCheck.h"
#include "PileSetDlg.h"
#include "QtMessageSink.h"
#include "SWTabView.h"
#include "WaveSelDlg.h"
#include "SideInfoView.h"
#include "ShownButtons.h"
#include "TestPaths.h"
#include "StartLanguage.h"
#include "UiLanguageScope.h"
#include "WhenDialogOpens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CommandIds;

// The engineer at the screen: reads the program's message boxes and
// answers the question about unsaved changes (the box with Yes, No and
// Cancel) with the button given; any other box is closed with OK.
class Engineer {
public:
    explicit Engineer(QMessageBox::StandardButton answer) : m_pPrevious(SetMessageSink(&m_Boxes))
    {
        QObject::connect(&m_Watch, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            const bool question = box->button(QMessageBox::Yes) != nullptr && box->button(QMessageBox::No) != nullptr
                                  && box->button(QMessageBox::Cancel) != nullptr;
            (question ? m_Questions : m_Others).push_back(box->text().toStdString());
            QAbstractButton* button = box->button(question ? answer : QMessageBox::Ok);
            if (button == nullptr)
                button = box->button(QMessageBox::Yes);
            if (button != nullptr)
                button->click();
            else
                box->reject();
        });
        m_Watch.start(5);
    }
    ~Engineer() { SetMessageSink(m_pPrevious); }
    Engineer(const Engineer&) = delete;
    Engineer& operator=(const Engineer&) = delete;

    const std::vector<std::string>& Questions() const { return m_Questions; }
    const std::vector<std::string>& Others() const { return m_Others; }
    void Forget()
    {
        m_Questions.clear();
        m_Others.clear();
    }

private:
    QtMessageSink m_Boxes;
    MessageSink* m_pPrevious;
    QTimer m_Watch;
    std::vector<std::string> m_Questions;
    std::vector<std::string> m_Others;
};

std::unique_ptr<CMainFrame> MakeFrame()
{
    auto frame = std::make_unique<CMainFrame>();
    SWTabView::InstallInto(*frame);
    CCaseAnTabView::InstallInto(*frame);
    CCaseResTabView::InstallInto(*frame);
    frame->SetWaveSelectRunner(
        [](FrameState& state, QWidget* parent) { return WaveSelDlg::RunForFrame(state, parent); });
    CTvxAnView* match = CTvxAnView::InstallInto(*frame);
    CTvxResTabView::InstallInto(*frame, match);
    CPilingDrivingView::InstallInto(*frame);
    frame->resize(1366, 768);
    return frame;
}

CTvxAnView& MatchView(CMainFrame& frame)
{
    return *dynamic_cast<CTvxAnView*>(frame.GetFunctionView(FrameState::ModeMatchAnalysis));
}

// What the window shows of the blow: every channel's measured wave as
// published (acceleration channels, then strain channels; empty without
// data), the F and ZV of its CASE analysis once there is one, and the
// pile's values.
// A file read back holds what its type keeps: a record its channels, a
// CASE result record its F and ZV.
struct ShownBlow {
    std::vector<std::vector<float>> waves;
    std::vector<std::vector<float>> caseWaves;
    // The capacity method and the length lock of the CASE analysis.
    std::string caseChoices;
    TestParamBlock params{};
};

bool InCaseMode(const FrameState& state)
{
    const int mode = state.GetFunctionMode();
    return mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult;
}

std::vector<std::vector<float>> CaseWaves(const FrameState& state)
{
    const CCaseCalc& calc = state.GetCaseCalc();
    std::vector<std::vector<float>> waves;
    for (const CWaveSeries* series : {&calc.GetForceSeries(), &calc.GetZVSeries()}) {
        std::vector<float> samples;
        for (int i = 0; i < series->GetCount(); ++i)
            samples.push_back(series->ValueAt(i));
        waves.push_back(std::move(samples));
    }
    return waves;
}

ShownBlow Shown(const FrameState& state)
{
    ShownBlow shown;
    if (state.GetCaseCalc().GetCount() > 0) {
        shown.caseWaves = CaseWaves(state);
        shown.caseChoices = {static_cast<char>('0' + state.GetCaseCalc().GetMethod()),
                             state.GetCaseCalc().GetLengthLock()};
    }
    const CBlowRecord& record = state.GetBlowRecord();
    const auto n = static_cast<std::size_t>(record.GetCount());
    for (int k = 0; k < 4; ++k) {
        const CAccelChannel* a = record.GetAccelChannel(k);
        shown.waves.push_back(a != nullptr && a->HasCurveToShow() ? std::vector<float>(a->GetScaledData(), a->GetScaledData() + n)
                                                           : std::vector<float>());
    }
    for (int k = 0; k < 4; ++k) {
        const CStrainChannel* e = record.GetStrainChannel(k);
        shown.waves.push_back(e != nullptr && e->HasCurveToShow() ? std::vector<float>(e->GetScaledData(), e->GetScaledData() + n)
                                                           : std::vector<float>());
    }
    shown.params = state.GetTestParams();
    return shown;
}

// The same blow to what a file keeps of it: the samples are stored as
// floats, so a wave read back differs from the one written by rounding
// only (a part in 10^5 of its peak); the pile's values likewise.
::testing::AssertionResult SameWaves(const std::vector<std::vector<float>>& a,
                                     const std::vector<std::vector<float>>& b)
{
    for (std::size_t c = 0; c < a.size(); ++c) {
        const std::vector<float>& x = a[c];
        const std::vector<float>& y = b[c];
        if (x.size() != y.size())
            return ::testing::AssertionFailure() << "channel " << c << ": " << x.size() << " / " << y.size()
                                                 << " samples";
        float peak = 0.0f;
        for (const float v : x)
            peak = std::max(peak, std::fabs(v));
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (std::fabs(x[i] - y[i]) > 1e-5f * peak + 1e-9f)
                return ::testing::AssertionFailure() << "channel " << c << ", sample " << i << ": " << x[i] << " / "
                                                     << y[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// The parts both hold alike.
::testing::AssertionResult SameBlow(const ShownBlow& a, const ShownBlow& b)
{
    if (!a.waves.empty() && !b.waves.empty()) {
        if (auto same = SameWaves(a.waves, b.waves); !same)
            return same;
    }
    if (!a.caseWaves.empty() && !b.caseWaves.empty()) {
        if (auto same = SameWaves(a.caseWaves, b.caseWaves); !same)
            return same << " (CASE F and ZV)";
        if (a.caseChoices != b.caseChoices)
            return ::testing::AssertionFailure() << "CASE method and lock " << a.caseChoices << " / " << b.caseChoices;
    }
    const auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * std::max(std::fabs(x), 1.0f); };
    if (!close(a.params.area, b.params.area) || !close(a.params.jc, b.params.jc)
        || !close(a.params.pileLength, b.params.pileLength) || !close(a.params.density, b.params.density))
        return ::testing::AssertionFailure() << "pile values: area " << a.params.area << " / " << b.params.area
                                             << ", Jc " << a.params.jc << " / " << b.params.jc;
    return ::testing::AssertionSuccess();
}

// Blow 1 of a record file as a new window opens it, or the analysis of a
// CASE result record.
ShownBlow Reopened(const QString& path)
{
    FrameState state;
    EXPECT_TRUE(state.OpenDataFile(QFile::encodeName(path).toStdString())) << path.toStdString();
    ShownBlow shown = Shown(state);
    if (InCaseMode(state))
        shown.waves.clear();
    else
        shown.caseWaves.clear();
    return shown;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The a-ε tab chosen by its tab, and A1 chosen by a click on its wave at a
// third of the record (where a rotation pivots).
void ChooseA1(CMainFrame& frame)
{
    auto* tabs = dynamic_cast<SWTabView*>(frame.GetFunctionView(FrameState::ModeOriginalWaves));
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->GetTabControl()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
    ASSERT_EQ(tabs->GetCurrentTab(), 5);
    CBaseWaveOrgPage* page = tabs->GetChannelPage(5);
    ASSERT_NE(page, nullptr);
    QWidget* panel = page->GetWavePanel();
    const QGroupBox* box = page->GetCurveGroup(0);
    const QPoint at(panel->width() / 3, panel->mapFromGlobal(box->mapToGlobal(box->rect().center())).y());
    QTest::mouseClick(panel, Qt::LeftButton, {}, at);
    const CBlowRecord& record = frame.frameState().GetBlowRecord();
    ASSERT_EQ(record.GetSelectedKind(), 'A');
    ASSERT_EQ(record.GetSelectedChannel(), 0);
}

// ε1, on the same page, chosen by a click on its wave.
void ChooseE1(CMainFrame& frame)
{
    ChooseA1(frame);
    if (::testing::Test::HasFatalFailure())
        return;
    auto* tabs = dynamic_cast<SWTabView*>(frame.GetFunctionView(FrameState::ModeOriginalWaves));
    CBaseWaveOrgPage* page = tabs->GetChannelPage(5);
    QWidget* panel = page->GetWavePanel();
    const QGroupBox* box = page->GetCurveGroup(1);
    const QPoint at(panel->width() / 3, panel->mapFromGlobal(box->mapToGlobal(box->rect().center())).y());
    QTest::mouseClick(panel, Qt::LeftButton, {}, at);
    ASSERT_EQ(page->GetSelectedCurve(), 1);
    ASSERT_EQ(frame.frameState().GetBlowRecord().GetSelectedChannel(), 0);
}

// A 500 Hz low-pass typed into the filter dialog, applied and kept.
void WhenFilterOpensLowPass500()
{
    WhenDialogOpens<FilterDlg>([](FilterDlg& dialog) {
        for (const auto& [name, text] : {std::pair{"edit1090", "0"}, std::pair{"edit1091", "500"}}) {
            auto* field = dialog.findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(field, nullptr) << name;
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(text));
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("button1128")), Qt::LeftButton);
        ClickShownButton(dialog, g_UiLanguage == 1 ? QStringLiteral("OK") : QStringLiteral("确定"));
    });
}

// Pile Setting with the section of another shape: 20 m², perimeter 16 m.
void WhenPileSettingOpensArea20()
{
    WhenDialogOpens<PileSetDlg>([](PileSetDlg& dialog) {
        dialog.GetShapeCombo()->setCurrentIndex(PileSetCheck::ShapeToRow(4));
        for (const auto& [index, text] : {std::pair{3, "20"}, std::pair{4, "16"}}) {
            QLineEdit* field = dialog.GetField(index);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::fromLatin1(text));
        }
        ClickShownButton(dialog, g_UiLanguage == 1 ? QStringLiteral("OK") : QStringLiteral("确定"));
    });
}

// CASE Analysis as the engineer starts it: Wave Select confirmed as it
// opens, every channel combined.
void EnterCase(CMainFrame& frame)
{
    WhenDialogOpens<WaveSelDlg>([](WaveSelDlg& dialog) { ClickShownButton(dialog, QStringLiteral("OK")); });
    RunFrameCommand(frame, kCaseAnalysis);
    ASSERT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModeCaseAnalysis);
}

// Wave Select with the second force row clicked off (the force of the
// first strain channel alone), then OK.
void WhenWaveSelectDropsTheSecondForce()
{
    WhenDialogOpens<WaveSelDlg>([](WaveSelDlg& dialog) {
        ASSERT_GE(dialog.GetSelection().GetForceRowCount(), 2);
        QWidget* rows = dialog.GetForceFrame();
        const int rowHeight = rows->height() / dialog.GetSelection().GetForceRowCount();
        QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(rows->width() / 2, rowHeight + rowHeight / 2));
        ASSERT_FALSE(dialog.GetSelection().IsForceRowChosen(1));
        ClickShownButton(dialog, QStringLiteral("OK"));
    });
}

// A CASE command (a curve moved up, another method or lock) and the
// analysis saved as a CASE result record, so that a restore, or the method
// or lock chosen again, changes what was saved.
std::function<void(CMainFrame&)> MovedAndSavedInCase(int command)
{
    return [command](CMainFrame& f) {
        EnterCase(f);
        if (::testing::Test::HasFatalFailure())
            return;
        RunFrameCommand(f, command);
        RunFrameCommand(f, kSaveResultRecord);
    };
}

// How the engineer makes each command that changes the record change it:
// what he chooses first, and the dialog the command opens worked.
struct Way {
    std::function<void(CMainFrame&)> before;
    std::function<void()> dialog;
};

const std::map<int, Way>& Ways()
{
    static const std::map<int, Way> all = [] {
    std::map<int, Way> ways = {
        {kWaveMoveUp, {ChooseA1, {}}},
        {kWaveMoveDown, {ChooseA1, {}}},
        {kWaveMoveLeft, {ChooseA1, {}}},
        {kWaveMoveRight, {ChooseA1, {}}},
        {kWaveRotateUp, {ChooseA1, {}}},
        {kWaveRotateDown, {ChooseA1, {}}},
        {kWaveReverse, {ChooseA1, {}}},
        // A1 ends at rest; the strain keeps the set the blow left.
        {kWaveZero, {ChooseE1, {}}},
        {kWaveFilter, {ChooseA1, WhenFilterOpensLowPass500}},
        // Restore brings back the wave as loaded: it changes the record
        // saved with a Reverse (Save As VMDX, into the file the close
        // question's Yes then writes again).
        {kWaveRestore,
         {[](CMainFrame& f) {
              ChooseA1(f);
              RunFrameCommand(f, kWaveReverse);
              Engineer engineer(QMessageBox::Cancel);
              RunFrameCommand(f, kSaveAsVmdx);
              ASSERT_EQ(engineer.Others().size(), 1u);
              EXPECT_NE(engineer.Others().front().find("Save VMDX End"), std::string::npos)
                  << engineer.Others().front();
          },
          {}}},
        {kPileSetting, {{}, WhenPileSettingOpensArea20}},
        // After a CASE analysis of every channel, back to the waves.
        {kCaseAnalysis,
         {[](CMainFrame& f) {
              EnterCase(f);
              RunFrameCommand(f, kOriginalWave);
          },
          WhenWaveSelectDropsTheSecondForce}},
        {kVelocityRestore, {MovedAndSavedInCase(kVelocityMoveUp), {}}},
        {kForceRestore, {MovedAndSavedInCase(kForceMoveUp), {}}},
        {kVelocityFilter, {EnterCase, WhenFilterOpensLowPass500}},
        {kForceFilter, {EnterCase, WhenFilterOpensLowPass500}},
    };
    // A method or lock chosen anew after the analysis was saved with another.
    for (const auto& [id, other] : {std::pair{kMethodRsp, kMethodRmx}, std::pair{kMethodRmx, kMethodRmn},
                                    std::pair{kMethodRmn, kMethodRsu}, std::pair{kMethodRsu, kMethodRsp},
                                    std::pair{kFixLength, kFixWaveSpeed}, std::pair{kFixWaveSpeed, kFixLength}})
        ways.emplace(id, Way{MovedAndSavedInCase(other), {}});
    // The CASE curve adjustments, in the CASE analysis of every channel.
    for (const int id : {kVelocityMoveUp, kVelocityMoveDown, kVelocityMoveLeft, kVelocityMoveRight, kVelocityMagnify,
                         kVelocityReduce, kVelocityRotateUp, kVelocityRotateDown, kForceMoveUp, kForceMoveDown,
                         kForceMoveLeft, kForceMoveRight, kForceMagnify, kForceReduce, kForceRotateUp,
                         kForceRotateDown})
        ways.emplace(id, Way{EnterCase, {}});
    return ways;
    }();
    return all;
}

// The command chosen from the window's menu as the engineer chooses it,
// after what he chooses first; what the window shows just before the
// command.
ShownBlow Choose(CMainFrame& frame, int id)
{
    const Way& way = Ways().at(id);
    if (way.before)
        way.before(frame);
    const ShownBlow before = Shown(frame.frameState());
    if (way.dialog)
        way.dialog();
    RunFrameCommand(frame, id);
    return before;
}

// The bytes of a file; empty when there is none.
QByteArray BytesIfAny(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LeavingAnEditedRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's tables, as its start makes them.
        InitGlobalTables();
        appSettings() = AppSettings();
        ASSERT_TRUE(m_Dir.isValid());
        m_Sample = Bytes(QString::fromStdString(Sample("P07.VMDX")));
        ASSERT_FALSE(m_Sample.isEmpty());
        FreshRecord();
    }
    void TearDown() override { appSettings() = AppSettings(); }

    void FreshRecord()
    {
        QFile::remove(Record());
        for (const QString& kept : KeptFiles())
            QFile::remove(kept);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P07.VMDX")), Record()));
        QFile(Record()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QString Record() const { return m_Dir.filePath(QStringLiteral("P07.VMDX")); }
    QString Saved() const { return m_Dir.filePath(QStringLiteral("P07 kept.VMDX")); }
    // The engineer's answer to a save dialog: the record's copy, or a
    // result record of the type the dialog offers.
    QString Kept(const FileDialogs::Request& request) const
    {
        const QString filters = request.filters.join(QLatin1Char(';'));
        if (filters.contains(QLatin1String("*.cas")))
            return m_Dir.filePath(QStringLiteral("P07 kept.cas"));
        if (filters.contains(QLatin1String("*.fit")))
            return m_Dir.filePath(QStringLiteral("P07 kept.fit"));
        return Saved();
    }
    std::vector<QString> KeptFiles() const
    {
        return {Saved(), m_Dir.filePath(QStringLiteral("P07 kept.cas")), m_Dir.filePath(QStringLiteral("P07 kept.fit"))};
    }
    std::map<QString, QByteArray> KeptBytes() const
    {
        std::map<QString, QByteArray> bytes;
        for (const QString& kept : KeptFiles())
            bytes[kept] = BytesIfAny(kept);
        return bytes;
    }

    // The commands of the frame's table that say they change the record.
    static std::vector<const CommandRow*> ChangingCommands()
    {
        std::vector<const CommandRow*> rows;
        for (const CommandRow& row : MainFrameCommandRows()) {
            if (row.effect == RecordEffect::ChangesRecord)
                rows.push_back(&row);
        }
        return rows;
    }

    // After Yes: every file written reopens as the window showed it, and
    // each part the command changed went into a file of a kind that keeps
    // it.
    void ExpectKeptWhereItBelongs(const ShownBlow& before, const ShownBlow& edited,
                                  const std::map<QString, QByteArray>& savedBefore) const
    {
        const bool recordChanged = !SameWaves(before.waves, edited.waves)
                                   || std::memcmp(&before.params, &edited.params, sizeof(TestParamBlock)) != 0;
        const bool analysisChanged = !before.caseWaves.empty() && !edited.caseWaves.empty()
                                     && (!SameWaves(before.caseWaves, edited.caseWaves)
                                         || before.caseChoices != edited.caseChoices);
        bool recordWritten = false;
        bool analysisWritten = false;
        for (const auto& [kept, bytes] : KeptBytes()) {
            if (bytes == savedBefore.at(kept))
                continue;
            EXPECT_TRUE(SameBlow(Reopened(kept), edited)) << "Yes saves what the window shows: " << kept.toStdString();
            (kept.endsWith(QLatin1String(".cas")) ? analysisWritten : recordWritten) = true;
        }
        EXPECT_TRUE(recordWritten || analysisWritten) << "Yes saved nothing";
        EXPECT_TRUE(!recordChanged || recordWritten) << "the record's change was not saved";
        EXPECT_TRUE(!analysisChanged || analysisWritten) << "the analysis's change was not saved";
    }

    // The question names the record and says its changes are not saved.
    static void ExpectNamesTheRecord(const Engineer& engineer)
    {
        ASSERT_EQ(engineer.Questions().size(), 1u);
        const std::string& text = engineer.Questions().front();
        EXPECT_NE(text.find("P07.VMDX"), std::string::npos) << text;
        EXPECT_NE(text.find(g_UiLanguage == 1 ? "not saved" : "未保存"), std::string::npos) << text;
    }

    QTemporaryDir m_Dir;
    QByteArray m_Sample;
    LanguageScope m_English{kEnglish};
};

} // namespace

// Every command of the table that changes the record, then the window's
// close: Cancel keeps the window with the edit, Yes then saves it (the
// whole record, as .VMDX) and the file read back shows the blow as the
// window showed it; No closes without it. The record's own file keeps its
// bytes whatever the answer.
TEST_F(LeavingAnEditedRecordTest, ClosingAsksAboutEveryCommandThatChangesTheRecord)
{
    const std::vector<const CommandRow*> commands = ChangingCommands();
    ASSERT_FALSE(commands.empty());
    for (const CommandRow* row : commands) {
        SCOPED_TRACE(row->english);
        if (Ways().count(row->id) == 0) {
            ADD_FAILURE() << "\"" << row->english << "\" changes the record; this test does not know how to choose it";
            continue;
        }
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(keep ? "Cancel, then Yes" : "No");
            FreshRecord();
            auto frame = MakeFrame();
            frame->show();
            ASSERT_TRUE(frame->OpenDataFile(Record()));
            FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
            const ShownBlow before = Choose(*frame, row->id);
            const ShownBlow edited = Shown(frame->frameState());
            ASSERT_FALSE(SameBlow(before, edited)) << "the command changed nothing the window shows";
            // A save the command needed first is no save of its change.
            const std::map<QString, QByteArray> savedBefore = KeptBytes();
            if (keep) {
                {
                    Engineer engineer(QMessageBox::Cancel);
                    EXPECT_FALSE(frame->close());
                    ExpectNamesTheRecord(engineer);
                }
                EXPECT_TRUE(frame->isVisible());
                EXPECT_TRUE(SameBlow(Shown(frame->frameState()), edited)) << "Cancel keeps every edit";
                EXPECT_EQ(KeptBytes(), savedBefore) << "Cancel saved";
                Engineer engineer(QMessageBox::Yes);
                EXPECT_TRUE(frame->close());
                ExpectNamesTheRecord(engineer);
                EXPECT_FALSE(frame->isVisible());
                // What Yes wrote (the record's copy, the analysis as a
                // result record, or both) shows what the window showed, and
                // what the command changed is in a file that keeps it: the
                // record's waves or values in its copy, the CASE analysis in
                // a CASE result record.
                ExpectKeptWhereItBelongs(before, edited, savedBefore);
            } else {
                Engineer engineer(QMessageBox::No);
                RunFrameCommand(*frame, kExit);
                ExpectNamesTheRecord(engineer);
                EXPECT_FALSE(frame->isVisible());
                EXPECT_EQ(KeptBytes(), savedBefore) << "No saved";
            }
            EXPECT_EQ(Bytes(Record()), m_Sample) << "the record's own file was written";
        }
    }
}

// A command that changes nothing marks nothing: the window closes at once.
TEST_F(LeavingAnEditedRecordTest, ACommandThatChangesNothingIsNotAskedAbout)
{
    struct Case {
        const char* name;
        std::function<void(CMainFrame&)> make;
    };
    const std::vector<Case> cases = {
        {"Restore of a wave never edited",
         [](CMainFrame& f) {
             ChooseA1(f);
             RunFrameCommand(f, kWaveRestore);
         }},
        {"Move Up, then Restore",
         [](CMainFrame& f) {
             ChooseA1(f);
             RunFrameCommand(f, kWaveMoveUp);
             RunFrameCommand(f, kWaveRestore);
         }},
        {"Move Up, then Move Down",
         [](CMainFrame& f) {
             ChooseA1(f);
             RunFrameCommand(f, kWaveMoveUp);
             RunFrameCommand(f, kWaveMoveDown);
         }},
        {"a CASE curve moved up, then down",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kVelocityMoveUp);
             RunFrameCommand(f, kVelocityMoveDown);
         }},
        {"a CASE curve magnified, then reduced",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kForceMagnify);
             RunFrameCommand(f, kForceReduce);
         }},
        {"Reverse twice",
         [](CMainFrame& f) {
             ChooseA1(f);
             RunFrameCommand(f, kWaveReverse);
             RunFrameCommand(f, kWaveReverse);
         }},
        {"the filter dialog cancelled",
         [](CMainFrame& f) {
             ChooseA1(f);
             WhenDialogOpens<FilterDlg>([](FilterDlg& dialog) {
                 auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("edit1091"));
                 ASSERT_NE(field, nullptr);
                 field->selectAll();
                 QTest::keyClicks(field, QStringLiteral("500"));
                 QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("button1128")), Qt::LeftButton);
                 ClickShownButton(dialog, QStringLiteral("Cancel"));
             });
             RunFrameCommand(f, kWaveFilter);
         }},
        {"CASE Analysis of every channel", EnterCase},
        {"a CASE curve moved up, then restored",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kVelocityMoveUp);
             RunFrameCommand(f, kVelocityRestore);
         }},
        {"Pile Setting confirmed as it was",
         [](CMainFrame& f) {
             WhenDialogOpens<PileSetDlg>(
                 [](PileSetDlg& dialog) { ClickShownButton(dialog, QStringLiteral("OK")); });
             RunFrameCommand(f, kPileSetting);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = MakeFrame();
        frame->show();
        ASSERT_TRUE(frame->OpenDataFile(Record()));
        c.make(*frame);
        Engineer engineer(QMessageBox::Cancel);
        EXPECT_TRUE(frame->close());
        EXPECT_TRUE(engineer.Questions().empty()) << engineer.Questions().front();
    }
}

// Edits made outside the menu are the record's as well: a blow deleted with
// Del, a channel ticked off on the replay-factor page. Closing asks about
// them; Cancel keeps them, No closes with the record's file untouched.
TEST_F(LeavingAnEditedRecordTest, EditsOutsideTheMenuAreAskedAboutToo)
{
    struct Case {
        const char* name;
        std::function<void(CMainFrame&, Engineer&)> make;
    };
    // Del on the blow shown, its own question answered by its button.
    const auto pressDel = [](CMainFrame& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(f.windowHandle(), Qt::Key_Delete);
    };
    const std::vector<Case> cases = {
        {"blow 1 deleted with Del",
         [pressDel](CMainFrame& f, Engineer& engineer) {
             pressDel(f);
             ASSERT_EQ(engineer.Others().size(), 1u);
             EXPECT_NE(engineer.Others().front().find("delete the data of Hammer 1"), std::string::npos);
             EXPECT_FALSE(f.frameState().IsBlowValid(1));
         }},
        {"A2 ticked off",
         [](CMainFrame& f, Engineer&) {
             auto* panel = static_cast<SideInfoView*>(f.GetSidePanel());
             QTabWidget* tabs = panel->GetSensorTab();
             QWidget* page = panel->GetReplayFactorPage();
             const int index = tabs->indexOf(page);
             ASSERT_GE(index, 0);
             QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
             auto* box = page->findChild<QCheckBox*>(QStringLiteral("ReplayCheck1"));
             ASSERT_TRUE(box != nullptr && box->isVisible() && box->isChecked());
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
             EXPECT_FALSE(box->isChecked());
             EXPECT_EQ(f.frameState().GetChannelSettings().GetBlowAccelChoice(0), 1) << "A1 alone";
         }},
    };
    for (const Case& c : cases) {
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::No}) {
            SCOPED_TRACE(testing::Message() << c.name << ", answer " << answer);
            FreshRecord();
            auto frame = MakeFrame();
            frame->show();
            ASSERT_TRUE(frame->OpenDataFile(Record()));
            {
                Engineer engineer(QMessageBox::Cancel);
                c.make(*frame, engineer);
            }
            if (HasFatalFailure())
                return;
            {
                Engineer engineer(answer);
                EXPECT_EQ(frame->close(), answer != QMessageBox::Cancel);
                ExpectNamesTheRecord(engineer);
            }
            EXPECT_EQ(frame->isVisible(), answer == QMessageBox::Cancel);
            EXPECT_EQ(Bytes(Record()), m_Sample) << "the record's own file was written";
            if (answer == QMessageBox::Cancel) {
                Engineer again(QMessageBox::No);
                EXPECT_TRUE(frame->close());
                EXPECT_EQ(again.Questions().size(), 1u) << "the edit went with Cancel";
            }
        }
    }
}

// The language restart and opening another record (File > Open, a file
// dropped on the window) ask the same question, after every command of the
// table that changes the record. Yes: the restart opens the file the save
// wrote last, and the other record opens after the save; No: the record's
// file is untouched and the restart opens it, or the other record opens;
// Cancel: the window stays with the edit and the language, or the record,
// as they were.
namespace {

enum class Leave { Restart, OpenCommand, Drop };

class LeavingForAnotherTest : public LeavingAnEditedRecordTest, public ::testing::WithParamInterface<Leave> {};

} // namespace

TEST_P(LeavingForAnotherTest, TheRestartAndOpeningAnotherRecordAskToo)
{
    ConfigHomeScope config;
    const QString other = m_Dir.filePath(QStringLiteral("P12.VMD"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P12.VMD")), other));
    const Leave leave = GetParam();
    for (const CommandRow* row : ChangingCommands()) {
        if (Ways().count(row->id) == 0)
            continue; // the closing test names it
        {
            for (const auto answer : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes}) {
                SCOPED_TRACE(testing::Message() << row->english << ", answer " << answer);
                appSettings() = AppSettings();
                FreshRecord();
                QFile::remove(GetSettingsFolder() + QStringLiteral("Language.ini"));
                // The program starts in English.
                ASSERT_TRUE(WriteStartLanguage(true));
                CTarvexApp app;
                CMainFrame* frame = nullptr;
                app.SetMainFrameFactory([&frame] {
                    auto made = MakeFrame();
                    frame = made.get();
                    return made;
                });
                ASSERT_TRUE(app.InitInstance({Record()}));
                ASSERT_NE(frame, nullptr);
                frame->resize(1366, 768);
                FileDialogAnswer dialog(
                    [&](FileDialogs::Request& request) { return request.save ? Kept(request) : other; });
                Choose(*frame, row->id);
                if (HasFatalFailure())
                    return;
                const ShownBlow edited = Shown(frame->frameState());
                const std::map<QString, QByteArray> savedBefore = KeptBytes();
                Engineer engineer(answer);
                switch (leave) {
                case Leave::Restart:
                    RunFrameCommand(*frame, kLanguageChinese);
                    break;
                case Leave::OpenCommand:
                    RunFrameCommand(*frame, kOpenWaveFile);
                    break;
                case Leave::Drop: {
                    QMimeData data;
                    data.setUrls({QUrl::fromLocalFile(other)});
                    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(frame, &enter);
                    ASSERT_TRUE(enter.isAccepted());
                    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(frame, &drop);
                    break;
                }
                }
                ASSERT_TRUE(QTest::qWaitFor([&] { return !engineer.Questions().empty(); }, 5000));
                QApplication::processEvents();
                ExpectNamesTheRecord(engineer);
                if (leave == Leave::Restart) {
                    EXPECT_NE(engineer.Questions().front().find("restarted"), std::string::npos);
                } else {
                    EXPECT_NE(engineer.Questions().front().find("P12.VMD"), std::string::npos)
                        << "the record to be opened is named";
                }
                const std::string path = frame->frameState().GetFilePath();
                if (answer == QMessageBox::Cancel) {
                    EXPECT_EQ(QString::fromStdString(path), Record());
                    EXPECT_TRUE(SameBlow(Shown(frame->frameState()), edited)) << "Cancel keeps every edit";
                    EXPECT_FALSE(appSettings().m_bRestart);
                } else if (leave == Leave::Restart) {
                    EXPECT_TRUE(appSettings().m_bRestart);
                } else {
                    EXPECT_EQ(QString::fromStdString(path), other) << "the other record is open";
                }
                // What Yes wrote shows what the window showed; the record
                // analysed, where both were written, is reopened last.
                QString written;
                for (const auto& [kept, bytes] : KeptBytes()) {
                    if (bytes == savedBefore.at(kept))
                        continue;
                    EXPECT_EQ(answer, QMessageBox::Yes) << "saved without a Yes: " << kept.toStdString();
                    EXPECT_TRUE(SameBlow(Reopened(kept), edited)) << "Yes saves what the window showed";
                    if (written.isEmpty() || !kept.endsWith(QLatin1String(".VMDX")))
                        written = kept;
                }
                if (answer == QMessageBox::Yes) {
                    EXPECT_FALSE(written.isEmpty()) << "Yes saved nothing";
                }
                EXPECT_EQ(Bytes(Record()), m_Sample) << "the record's own file was written";
                app.ExitInstance();
                QStringList arguments{QStringLiteral("none")};
                const bool restarted = CTarvexApp::RestartIfRequested([&](const QString&, const QStringList& a) {
                    arguments = a;
                    return true;
                });
                EXPECT_EQ(restarted, leave == Leave::Restart && answer != QMessageBox::Cancel);
                if (restarted) {
                    EXPECT_EQ(arguments, QStringList{answer == QMessageBox::Yes ? written : Record()});
                }
            }
        }
    }
    appSettings() = AppSettings();
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingForAnotherTest,
                         ::testing::Values(Leave::Restart, Leave::OpenCommand, Leave::Drop),
                         [](const ::testing::TestParamInfo<Leave>& param) {
                             switch (param.param) {
                             case Leave::Restart:
                                 return std::string("LanguageRestart");
                             case Leave::OpenCommand:
                                 return std::string("FileOpen");
                             default:
                                 return std::string("FileDropped");
                             }
                         });

namespace {

// The signal-matching model as the window shows it and a fit record keeps
// it: every segment's Rl, Ql and Js, the toe, the soil layers' bounds and
// the toe's, what Auto Calculate may change, the comparison and the fit
// window.
struct ShownModel {
    std::vector<float> values;
    std::string letters;
    ::testing::AssertionResult operator==(const ShownModel& other) const
    {
        if (letters != other.letters)
            return ::testing::AssertionFailure() << "\"" << letters << "\" / \"" << other.letters << "\"";
        if (values.size() != other.values.size())
            return ::testing::AssertionFailure() << values.size() << " / " << other.values.size() << " values";
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (values[k] != other.values[k])
                return ::testing::AssertionFailure() << "value " << k << ": " << values[k] << " / " << other.values[k];
        }
        return ::testing::AssertionSuccess();
    }
};

ShownModel ShownFit(const FrameState& state)
{
    const CTvxModel& m = state.GetTvxModel();
    ShownModel shown;
    for (const char letter : {'R', 'Q', 'J'})
        for (int i = 0; i < m.GetSegmentCount(); ++i)
            shown.values.push_back(m.GetSegmentValue(letter, i));
    for (const char letter : {'G', 'R', 'Q', 'J', 'M', 'm', 'j'})
        shown.values.push_back(m.GetToeValue(letter));
    for (const float ratio : {m.GetShaftRuRatio(), m.GetShaftRnRatio(), m.GetShaftQuRatio(), m.GetToeRnRatio(),
                              m.GetToeQuRatio()})
        shown.values.push_back(ratio);
    for (int i = 0; i < m.GetLayerCount(); ++i) {
        shown.values.push_back(m.GetLayerThickness(i));
        for (const char letter : {'R', 'Q', 'J'}) {
            shown.values.push_back(m.GetLayerUpper(letter, i));
            shown.values.push_back(m.GetLayerLower(letter, i));
        }
    }
    for (const char letter : {'R', 'Q', 'J'}) {
        shown.values.push_back(m.GetDefaultUpper(letter));
        shown.values.push_back(m.GetDefaultLower(letter));
    }
    const FrameState::MatchViewState& view = state.GetMatchView();
    shown.values.push_back(static_cast<float>(view.firstSegment));
    shown.values.push_back(static_cast<float>(view.lastSegment));
    shown.letters.push_back(m.GetMatchCurve());
    shown.letters.push_back(m.GetShaftModel());
    shown.letters.push_back(m.GetToeModel());
    shown.letters.push_back(view.fitWindow ? 'W' : 'P');
    for (const char letter : {'R', 'Q', 'J', 'B', 'r', 'q'})
        shown.letters.push_back(m.IsOptimised(letter) ? letter : '-');
    return shown;
}

ShownModel ReopenedFit(const QString& path)
{
    FrameState state;
    EXPECT_TRUE(state.OpenDataFile(QFile::encodeName(path).toStdString())) << path.toStdString();
    return ShownFit(state);
}

QString TwoDecimals(float value)
{
    return QString::number(static_cast<double>(value), 'f', 2);
}

// A cell of the soil-model grid: a double click opens its editor, the text
// is typed over what it holds and Enter stores it.
void TypeIntoGridCell(CTvxAnView& view, int row, int column, const QString& text)
{
    CEditListCtrl* grid = view.SoilPanel()->Grid();
    grid->setCurrentCell(row, column);
    grid->scrollToItem(grid->item(row, column));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
    QWidget* editor = grid->Editor();
    ASSERT_TRUE(editor != nullptr && editor->isVisible());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// A toe field typed over and entered.
void TypeIntoToeField(CTvxAnView& view, int row, const QString& text)
{
    view.Tabs()->setCurrentIndex(0);
    QLineEdit* field = view.ToePage()->Edit(row);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// One way the engineer changes the model in the window, by its name.
struct ModelEdit {
    std::string name;
    std::function<void(CMainFrame&)> make;
};

// The ways of changing the model: every column of the grid the program
// lets him type into, every toe field, the bounds, the fit's settings, the
// comparison from the wave panel's menu and the slider over a segment.
std::vector<ModelEdit> ModelEdits()
{
    std::vector<ModelEdit> edits;
    for (int column = 0; column < SoilModelLogic::kGridColumns; ++column) {
        const char letter = SoilModelLogic::GridColumnLetter(column);
        if (letter == 'N')
            continue;
        edits.push_back({std::string("grid column ") + letter, [column, letter](CMainFrame& f) {
                             const CTvxModel& m = f.frameState().GetTvxModel();
                             const int k = m.GetSegmentCount() / 2;
                             TypeIntoGridCell(MatchView(f), k, column, TwoDecimals(m.GetSegmentValue(letter, k) + 0.25f));
                         }});
    }
    const std::array<char, 4> toeLetters = {'G', 'R', 'Q', 'J'};
    for (int row = 0; row < static_cast<int>(toeLetters.size()); ++row) {
        const char letter = toeLetters[static_cast<std::size_t>(row)];
        edits.push_back({std::string("toe field ") + letter, [row, letter](CMainFrame& f) {
                             const CTvxModel& m = f.frameState().GetTvxModel();
                             // Within the toe's bounds, where it has them.
                             const float value = letter == 'G'
                                                     ? m.GetToeValue('G') + 0.5f
                                                     : (m.GetDefaultLower(letter) + m.GetDefaultUpper(letter)) / 2.0f;
                             ASSERT_NE(TwoDecimals(value), TwoDecimals(m.GetToeValue(letter)));
                             TypeIntoToeField(MatchView(f), row, TwoDecimals(value));
                         }});
    }
    edits.push_back({"Border Set, the toe's upper Rt", [](CMainFrame& f) {
                         const CTvxModel& m = f.frameState().GetTvxModel();
                         const float floor = std::max(m.GetToeValue('R'), m.GetDefaultLower('R'));
                         const float upper = std::round(floor + (m.GetDefaultUpper('R') - floor) / 2.0f);
                         WhenDialogOpens<CBndSetDlg>([upper](CBndSetDlg& dialog) {
                             dialog.BottomEdit(0)->selectAll();
                             QTest::keyClicks(dialog.BottomEdit(0), QString::number(static_cast<double>(upper)));
                             QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
                         });
                         QTest::mouseClick(MatchView(f).Button(3), Qt::LeftButton);
                     }});
    edits.push_back({"Fit Setting, Js ticked the other way", [](CMainFrame& f) {
                         WhenDialogOpens<CCmpSetDlg>([](CCmpSetDlg& dialog) {
                             QCheckBox* js = dialog.Check(2);
                             QTest::mouseClick(js, Qt::LeftButton, {}, QPoint(6, js->height() / 2));
                             QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
                         });
                         QTest::mouseClick(MatchView(f).Button(2), Qt::LeftButton);
                     }});
    edits.push_back({"the other comparison from the wave panel's menu", [](CMainFrame& f) {
                         const bool zv = f.frameState().GetTvxModel().GetMatchCurve() == 'V';
                         QWidget* panel = MatchView(f).WavePanel();
                         ASSERT_TRUE(ChooseFromContextMenu(panel, QPoint(10, 10),
                                                           zv ? QStringLiteral("ZV->F") : QStringLiteral("F->ZV"))
                                         .chosen);
                     }});
    edits.push_back({"the model page's toe Extension ticked the other way", [](CMainFrame& f) {
                         CTvxAnView& view = MatchView(f);
                         view.Tabs()->setCurrentIndex(1);
                         QCheckBox* toe = view.ModelPage()->findChildren<QCheckBox*>().back();
                         QTest::mouseClick(toe, Qt::LeftButton, {}, QPoint(5, toe->height() / 2));
                     }});
    edits.push_back({"a bar of the chart chosen and the slider moved to its top", [](CMainFrame& f) {
                         SoilModelPanel& soil = *MatchView(f).SoilPanel();
                         QWidget* chart = soil.Chart();
                         const int n = f.frameState().GetTvxModel().GetSegmentCount();
                         const int pw = chart->width() - 60;
                         const int k = n / 2;
                         const QPoint bar((k * pw / n + (k + 1) * pw / n) / 2 + 30, chart->height() / 2);
                         QTest::mousePress(chart, Qt::LeftButton, {}, bar);
                         QTest::mouseRelease(chart, Qt::LeftButton, {}, bar);
                         soil.Slider()->setFocus();
                         QTest::keyClick(soil.Slider(), Qt::Key_End);
                         QTest::keyClick(soil.Slider(), Qt::Key_Home);
                     }});
    return edits;
}

class LeavingAnEditedModelTest : public LeavingAnEditedRecordTest {
protected:
    QString Fit() const { return m_Dir.filePath(QStringLiteral("P07-20.fit")); }
    QString KeptFit() const { return m_Dir.filePath(QStringLiteral("P07 kept.fit")); }
    void FreshFit()
    {
        QFile::remove(Fit());
        QFile::remove(KeptFit());
        ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P07-20.fit")), Fit()));
        QFile(Fit()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void TearDown() override
    {
        LeavingAnEditedRecordTest::TearDown();
        g_PileSoilModel.Free();
    }
};

} // namespace

// Every way of changing the signal-matching model of a fit record, then the
// window's close: the question names the record; Cancel keeps the window
// with the model as edited, Yes saves it as a fit record that reopens with
// that model, No closes and leaves the record's bytes as they were.
TEST_F(LeavingAnEditedModelTest, ClosingAsksAboutEveryEditOfTheModel)
{
    const QByteArray sample = Bytes(QString::fromStdString(Sample("P07-20.fit")));
    for (const ModelEdit& edit : ModelEdits()) {
        SCOPED_TRACE(edit.name);
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::No}) {
            SCOPED_TRACE(answer == QMessageBox::Cancel ? "Cancel, then Yes" : "No");
            FreshFit();
            auto frame = MakeFrame();
            frame->show();
            ASSERT_TRUE(frame->OpenDataFile(Fit()));
            ASSERT_EQ(frame->frameState().GetFunctionMode(), FrameState::ModeMatchAnalysis);
            FileDialogAnswer dialog(KeptFit());
            const ShownModel before = ShownFit(frame->frameState());
            edit.make(*frame);
            if (HasFatalFailure())
                return;
            const ShownModel edited = ShownFit(frame->frameState());
            ASSERT_FALSE(before == edited) << "the edit changed nothing";
            {
                Engineer engineer(answer);
                EXPECT_EQ(frame->close(), answer == QMessageBox::No);
                ASSERT_EQ(engineer.Questions().size(), 1u);
                EXPECT_NE(engineer.Questions().front().find("P07-20.fit has changes that are not saved"),
                          std::string::npos)
                    << engineer.Questions().front();
            }
            EXPECT_FALSE(QFile::exists(KeptFit())) << "saved without a Yes";
            EXPECT_EQ(Bytes(Fit()), sample) << "the record's own file was written";
            if (answer == QMessageBox::No) {
                EXPECT_FALSE(frame->isVisible());
                continue;
            }
            EXPECT_TRUE(frame->isVisible());
            EXPECT_TRUE(ShownFit(frame->frameState()) == edited) << "Cancel keeps the model as edited";
            Engineer engineer(QMessageBox::Yes);
            EXPECT_TRUE(frame->close());
            EXPECT_EQ(engineer.Questions().size(), 1u);
            EXPECT_FALSE(frame->isVisible());
            ASSERT_TRUE(QFile::exists(KeptFit()));
            EXPECT_TRUE(ReopenedFit(KeptFit()) == edited) << "Yes saves the model the window shows";
            EXPECT_EQ(Bytes(Fit()), sample);
        }
    }
}

// What leaves the model as it was is no edit: Calculate of the model as
// opened, the dialogs confirmed as they open, the slider moved with no bar
// chosen. The window closes at once.
TEST_F(LeavingAnEditedModelTest, WhatChangesNoModelIsNotAskedAbout)
{
    const std::vector<ModelEdit> cases = {
        {"Calculate", [](CMainFrame& f) { QTest::mouseClick(MatchView(f).Button(0), Qt::LeftButton); }},
        {"Border Set confirmed as it opens",
         [](CMainFrame& f) {
             WhenDialogOpens<CBndSetDlg>(
                 [](CBndSetDlg& dialog) { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
             QTest::mouseClick(MatchView(f).Button(3), Qt::LeftButton);
         }},
        {"Fit Setting confirmed as it opens",
         [](CMainFrame& f) {
             WhenDialogOpens<CCmpSetDlg>(
                 [](CCmpSetDlg& dialog) { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
             QTest::mouseClick(MatchView(f).Button(2), Qt::LeftButton);
         }},
        {"the model page's shaft Extension ticked off and on again",
         [](CMainFrame& f) {
             CTvxAnView& view = MatchView(f);
             view.Tabs()->setCurrentIndex(1);
             QCheckBox* shaft = view.ModelPage()->findChildren<QCheckBox*>().front();
             for (int click = 0; click < 2; ++click)
                 QTest::mouseClick(shaft, Qt::LeftButton, {}, QPoint(5, shaft->height() / 2));
         }},
        {"the slider moved with no bar chosen",
         [](CMainFrame& f) {
             QSlider* slider = MatchView(f).SoilPanel()->Slider();
             slider->setFocus();
             QTest::keyClick(slider, Qt::Key_Home);
         }},
    };
    for (const ModelEdit& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFit();
        auto frame = MakeFrame();
        frame->show();
        ASSERT_TRUE(frame->OpenDataFile(Fit()));
        const ShownModel before = ShownFit(frame->frameState());
        c.make(*frame);
        EXPECT_TRUE(ShownFit(frame->frameState()) == before);
        Engineer engineer(QMessageBox::Cancel);
        EXPECT_TRUE(frame->close());
        EXPECT_TRUE(engineer.Questions().empty()) << engineer.Questions().front();
    }
}

// A model made of a measured record: the record itself is not edited, so
// Yes asks for no copy of it and saves the model alone, as a fit record
// that reopens with it.
TEST_F(LeavingAnEditedModelTest, AModelMadeOfARecordIsSavedAsAFitRecord)
{
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(frame->OpenDataFile(Record()));
    EnterCase(*frame);
    RunFrameCommand(*frame, kHolvanAnalysis);
    ASSERT_EQ(frame->frameState().GetFunctionMode(), FrameState::ModeMatchAnalysis);
    {
        Engineer none(QMessageBox::Cancel);
        ASSERT_FALSE(frame->HasUnsavedEdits()) << "a model just made is no edit";
    }
    const CTvxModel& m = frame->frameState().GetTvxModel();
    // The last segment, in the ground whatever the pile's embedment.
    const int k = m.GetSegmentCount() - 1;
    TypeIntoGridCell(MatchView(*frame), k, 2, QStringLiteral("42.50"));
    ASSERT_EQ(m.GetSegmentValue('R', k), 42.5f);
    const ShownModel edited = ShownFit(frame->frameState());
    FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
    {
        Engineer engineer(QMessageBox::Yes);
        EXPECT_TRUE(frame->close());
        ExpectNamesTheRecord(engineer);
    }
    ASSERT_EQ(dialog.asked.size(), 1u) << "one dialog: the fit record's";
    EXPECT_FALSE(QFile::exists(Saved()));
    const QString fit = m_Dir.filePath(QStringLiteral("P07 kept.fit"));
    ASSERT_TRUE(QFile::exists(fit));
    EXPECT_TRUE(ReopenedFit(fit) == edited);
    EXPECT_EQ(Bytes(Record()), m_Sample);
}

// Leaving an analysis with edits not saved for the original waves asks
// first: the next analysis is made afresh of the blow. Cancel stays with
// the edit, No leaves without it and saves nothing, Yes saves the analysis
// as a result record that reopens as it was shown. The CASE analysis and
// the signal-matching model alike.
TEST_F(LeavingAnEditedModelTest, LeavingTheAnalysisAsksAboutItsEdits)
{
    struct Case {
        const char* name;
        const char* asked;
        std::function<void(CMainFrame&)> edit;
    };
    const std::vector<Case> cases = {
        {"a CASE curve moved up", "The CASE analysis of P07.VMDX has changes that are not saved",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kVelocityMoveUp);
         }},
        {"an Rl typed into the model's grid", "The signal-matching model of P07.VMDX has changes that are not saved",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kHolvanAnalysis);
             const int k = f.frameState().GetTvxModel().GetSegmentCount() - 1;
             TypeIntoGridCell(MatchView(f), k, 2, QStringLiteral("42.50"));
         }},
    };
    for (const Case& c : cases) {
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes}) {
            SCOPED_TRACE(testing::Message() << c.name << ", answer " << answer);
            FreshRecord();
            auto frame = MakeFrame();
            frame->show();
            ASSERT_TRUE(frame->OpenDataFile(Record()));
            FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
            c.edit(*frame);
            if (HasFatalFailure())
                return;
            const int mode = frame->frameState().GetFunctionMode();
            const ShownBlow edited = Shown(frame->frameState());
            const ShownModel model = ShownFit(frame->frameState());
            {
                Engineer engineer(answer);
                RunFrameCommand(*frame, kOriginalWave);
                ASSERT_EQ(engineer.Questions().size(), 1u);
                EXPECT_NE(engineer.Questions().front().find(c.asked), std::string::npos) << engineer.Questions().front();
            }
            const bool stays = answer == QMessageBox::Cancel;
            EXPECT_EQ(frame->frameState().GetFunctionMode(), stays ? mode : FrameState::ModeOriginalWaves);
            const QString cas = m_Dir.filePath(QStringLiteral("P07 kept.cas"));
            const QString fit = m_Dir.filePath(QStringLiteral("P07 kept.fit"));
            const QString written = mode == FrameState::ModeCaseAnalysis ? cas : fit;
            EXPECT_EQ(QFile::exists(written), answer == QMessageBox::Yes);
            EXPECT_FALSE(QFile::exists(Saved()));
            if (answer == QMessageBox::Yes) {
                if (written == cas) {
                    EXPECT_TRUE(SameBlow(Reopened(cas), edited));
                } else {
                    EXPECT_TRUE(ReopenedFit(fit) == model);
                }
            }
            if (stays) {
                EXPECT_TRUE(SameBlow(Shown(frame->frameState()), edited)) << "Cancel keeps the edit";
                EXPECT_TRUE(ShownFit(frame->frameState()) == model);
            }
            EXPECT_EQ(Bytes(Record()), m_Sample);
        }
    }
}

// A model made of a CASE analysis whose channels the engineer chose holds
// that choice: no file keeps it yet, so closing asks, and Yes keeps it in
// a fit record.
TEST_F(LeavingAnEditedModelTest, AModelOfChosenChannelsIsAskedAbout)
{
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(frame->OpenDataFile(Record()));
    WhenWaveSelectDropsTheSecondForce();
    RunFrameCommand(*frame, kCaseAnalysis);
    ASSERT_EQ(frame->frameState().GetFunctionMode(), FrameState::ModeCaseAnalysis);
    RunFrameCommand(*frame, kHolvanAnalysis);
    ASSERT_EQ(frame->frameState().GetFunctionMode(), FrameState::ModeMatchAnalysis);
    const ShownModel model = ShownFit(frame->frameState());
    FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
    {
        Engineer engineer(QMessageBox::Yes);
        EXPECT_TRUE(frame->close());
        ExpectNamesTheRecord(engineer);
    }
    const QString fit = m_Dir.filePath(QStringLiteral("P07 kept.fit"));
    ASSERT_TRUE(QFile::exists(fit));
    EXPECT_TRUE(ReopenedFit(fit) == model);
    EXPECT_FALSE(QFile::exists(Saved()));
}

// A CASE result record is kept as one: its section changed in Pile
// Setting, Yes to the close question saves a CASE result record (no wave
// format, which would lose the analysis) that reopens with the section.
TEST_F(LeavingAnEditedRecordTest, AResultRecordIsSavedAsOne)
{
    const QString cas = m_Dir.filePath(QStringLiteral("P12.cas"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P12.cas")), cas));
    QFile(cas).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray sample = Bytes(cas);
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(frame->OpenDataFile(cas));
    ASSERT_EQ(frame->frameState().GetFunctionMode(), FrameState::ModeCaseAnalysis);
    WhenPileSettingOpensArea20();
    RunFrameCommand(*frame, kPileSetting);
    ASSERT_NEAR(frame->frameState().GetTestParams().area, 20.0f, 1e-4f);
    const ShownBlow edited = Shown(frame->frameState());
    FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
    {
        Engineer engineer(QMessageBox::Yes);
        EXPECT_TRUE(frame->close());
        ASSERT_EQ(engineer.Questions().size(), 1u);
        EXPECT_NE(engineer.Questions().front().find("P12.cas has changes that are not saved"), std::string::npos);
    }
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_TRUE(dialog.asked.front().filters.join(QLatin1Char(';')).contains(QLatin1String("*.cas")));
    const QString kept = m_Dir.filePath(QStringLiteral("P07 kept.cas"));
    ASSERT_TRUE(QFile::exists(kept));
    const ShownBlow reopened = Reopened(kept);
    EXPECT_NEAR(reopened.params.area, 20.0f, 1e-4f);
    EXPECT_TRUE(SameBlow(reopened, edited));
    EXPECT_EQ(Bytes(cas), sample);
}

// After Save Result Record the analysis is saved: closing asks nothing, for
// a model edited and for a CASE curve moved alike.
TEST_F(LeavingAnEditedModelTest, AnAnalysisSavedIsNotAskedAboutAgain)
{
    const std::vector<ModelEdit> cases = {
        {"an Rl typed into the model's grid",
         [](CMainFrame& f) {
             const CTvxModel& m = f.frameState().GetTvxModel();
             const int k = m.GetSegmentCount() / 2;
             TypeIntoGridCell(MatchView(f), k, 2, TwoDecimals(m.GetSegmentValue('R', k) + 0.25f));
         }},
        {"a CASE curve moved up",
         [](CMainFrame& f) {
             RunFrameCommand(f, kOriginalWave);
             EnterCase(f);
             RunFrameCommand(f, kVelocityMoveUp);
         }},
    };
    for (const ModelEdit& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFit();
        auto frame = MakeFrame();
        frame->show();
        ASSERT_TRUE(frame->OpenDataFile(Fit()));
        FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
        c.make(*frame);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(frame->HasUnsavedEdits());
        RunFrameCommand(*frame, kSaveResultRecord);
        ASSERT_EQ(dialog.asked.size(), 1u);
        Engineer engineer(QMessageBox::Cancel);
        EXPECT_TRUE(frame->close());
        EXPECT_TRUE(engineer.Questions().empty()) << engineer.Questions().front();
    }
}
