// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The engineer at the window of a record he edits, for the tests of
// leaving it: the frame as the program makes it, what it shows of the
// blow, the ways of making each command of the table change the record,
// the question answered, and the files Yes wrote read back.
#pragma once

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

namespace leavingrecord {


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

inline std::unique_ptr<CMainFrame> MakeFrame()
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

inline CTvxAnView& MatchView(CMainFrame& frame)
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

inline bool InCaseMode(const FrameState& state)
{
    const int mode = state.GetFunctionMode();
    return mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult;
}

inline std::vector<std::vector<float>> CaseWaves(const FrameState& state)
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

inline ShownBlow Shown(const FrameState& state)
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
inline ::testing::AssertionResult SameWaves(const std::vector<std::vector<float>>& a,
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
inline ::testing::AssertionResult SameBlow(const ShownBlow& a, const ShownBlow& b)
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
inline ShownBlow Reopened(const QString& path)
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

inline QByteArray Bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The a-ε tab chosen by its tab, and A1 chosen by a click on its wave at a
// third of the record (where a rotation pivots).
inline void ChooseA1(CMainFrame& frame)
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
inline void ChooseE1(CMainFrame& frame)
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
inline void WhenFilterOpensLowPass500()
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
inline void WhenPileSettingOpensArea20()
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
inline void EnterCase(CMainFrame& frame)
{
    WhenDialogOpens<WaveSelDlg>([](WaveSelDlg& dialog) { ClickShownButton(dialog, QStringLiteral("OK")); });
    RunFrameCommand(frame, kCaseAnalysis);
    ASSERT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModeCaseAnalysis);
}

// Wave Select with the second force row clicked off (the force of the
// first strain channel alone), then OK.
inline void WhenWaveSelectDropsTheSecondForce()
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
inline std::function<void(CMainFrame&)> MovedAndSavedInCase(int command)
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

inline const std::map<int, Way>& Ways()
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
inline ShownBlow Choose(CMainFrame& frame, int id)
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
inline QByteArray BytesIfAny(const QString& path)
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

    // The question names the file Yes writes and says its changes are not
    // saved: the record's, or, once the engineer saved it as VMDX, that
    // file, which Yes writes again.
    static void ExpectNamesTheRecord(const Engineer& engineer, const std::string& name = "P07.VMDX")
    {
        ASSERT_EQ(engineer.Questions().size(), 1u);
        const std::string& text = engineer.Questions().front();
        const std::size_t at = text.find(name + (g_UiLanguage == 1 ? " has changes that are not saved" : " 有未保存的修改"));
        EXPECT_TRUE(at != std::string::npos && (at == 0 || text[at - 1] == '\n')) << text;
    }
    // The name the question gives the record: its copy where the engineer
    // saved it as VMDX already.
    std::string RecordName() const
    {
        return QFile::exists(Saved()) ? "P07 kept.VMDX" : "P07.VMDX";
    }

    QTemporaryDir m_Dir;
    QByteArray m_Sample;
    LanguageScope m_English{kEnglish};
};

} // namespace leavingrecord
