// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// What the engineer types into the side panel is what every view computes
// with: one Enter takes all the edited values at once, and the pile-driving
// monitor shows each blow as the program holds it, edits not saved
// included. Driven through the program's frame with its own views.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CCaseAnTabView.h"
#include "CCaseBaseDlg.h"
#include "CCaseResTabView.h"
#include "CEditListCtrl.h"
#include "CPILEINFODlg.h"
#include "CPilingDrivingView.h"
#include "CSenINFODlg.h"
#include "CSideInfoResGroup.h"
#include "CTreeCtrlBT.h"
#include "CVmdFile.h"
#include "CommandIds.h"
#include "FileDialogAnswer.h"
#include "FileDialogs.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SCFZVED.h"
#include "SWTabView.h"
#include "SWUWDWPAGE.h"
#include "SideInfoView.h"
#include "ShownButtons.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "WaveSelDlg.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

using Field = CSideInfoResGroup::Field;

// The program's frame with the views of the original waves, the CASE
// analysis and result and the pile-driving monitor. CASE Analysis takes
// the channels Wave Select offers, as OK in its dialog does.
class ProgramFrame {
public:
    ProgramFrame()
    {
        m_pWaves = SWTabView::InstallInto(m_Frame);
        m_pCase = CCaseAnTabView::InstallInto(m_Frame);
        CCaseResTabView::InstallInto(m_Frame);
        m_Frame.SetWaveSelectRunner([](FrameState& state, QWidget* parent) {
            QTimer::singleShot(0, qApp, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
            });
            return WaveSelDlg::RunForFrame(state, parent);
        });
        m_pMonitor = CPilingDrivingView::InstallInto(m_Frame);
        m_Frame.show();
    }

    CMainFrame& Frame() { return m_Frame; }
    const FrameState& State() { return m_Frame.frameState(); }
    SideInfoView& Panel() { return *static_cast<SideInfoView*>(m_Frame.GetSidePanel()); }
    CPilingDrivingView& Monitor() { return *m_pMonitor; }

    QLineEdit* PileField(const char* name)
    {
        return Panel().GetPilePage()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QLineEdit* Sensitivity(int channel) { return Panel().GetSensitivityPage()->GetField(channel); }

    static void Type(QLineEdit* field, const char* text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
    static void Enter(QLineEdit* field) { QTest::keyClick(field, Qt::Key_Return); }

    // The frame's command id, as its menu item runs it.
    void Command(int id)
    {
        QAction* action = m_Frame.GetCommands().action(id);
        ASSERT_NE(action, nullptr);
        m_Frame.GetCommands().Update(action);
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
    }

    // A click on row of the monitor's group table.
    void ClickGroup(int row)
    {
        CEditListCtrl& groups = *m_pMonitor->GroupTable();
        QTableWidgetItem* item = groups.item(row, 0);
        ASSERT_NE(item, nullptr);
        groups.scrollToItem(item);
        QTest::mouseClick(groups.viewport(), Qt::LeftButton, Qt::NoModifier, groups.visualItemRect(item).center());
    }

    // A click on blow's item in the blow tree.
    void ClickBlow(int blow)
    {
        CTreeCtrlBT& tree = *Panel().GetTree();
        QTreeWidgetItem* item = tree.topLevelItem(0)->child(blow - 1);
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
        ASSERT_EQ(State().GetCurrentBlow(), blow);
    }

    // Every value of the result panel, in its order.
    std::vector<QString> Results()
    {
        std::vector<QString> texts;
        for (int f = Field::Rsp; f < Field::FieldCount; ++f)
            texts.push_back(Panel().GetResultGroup()->GetField(static_cast<Field>(f))->text());
        return texts;
    }
    QString Result(Field f) { return Panel().GetResultGroup()->GetField(f)->text(); }

    // The value columns of the original waves' wave-up/wave-down and
    // force/energy pages.
    std::vector<QString> PageValues()
    {
        std::vector<QString> texts;
        for (int row = 0; row < SWUWDWPAGE::kRows; ++row)
            texts.push_back(m_pWaves->GetWaveUpDownPage()->GetValueField(row)->text());
        for (int row = 0; row < SCFZVED::kRows; ++row)
            texts.push_back(m_pWaves->GetForceEnergyPage()->GetValueField(row)->text());
        return texts;
    }
    // The value rows of the CASE analysis's first page.
    std::vector<QString> CaseValues()
    {
        std::vector<QString> texts;
        for (int row = 0; row < 9; ++row)
            texts.push_back(m_pCase->GetPage(0)->GetInfoEdit(row)->text());
        return texts;
    }

private:
    CMainFrame m_Frame;
    SWTabView* m_pWaves = nullptr;
    CCaseAnTabView* m_pCase = nullptr;
    CPilingDrivingView* m_pMonitor = nullptr;
};

// A copy of the 20-blow sample in a scratch folder.
class ScratchRecord {
public:
    ScratchRecord()
    {
        QFile::copy(QString::fromStdString(Sample("P07.VMDX")), Path());
        QFile(Path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QString Path() const { return m_Dir.filePath(QStringLiteral("P07.VMDX")); }
    QString Other(const char* name) const { return m_Dir.filePath(QString::fromLatin1(name)); }

    // Every blow as the instrument would have written it with accelerometer
    // A1 of sensitivity sensitivity (mV per m/s2) instead of its own, and
    // the pile's wave speed waveSpeed (m/s) in every blow header: the A1
    // samples are accelerations, read as voltage / sensitivity, so they
    // scale by the old sensitivity over the new.
    void WriteWith(float waveSpeed, float sensitivity)
    {
        CVmdFile head;
        ASSERT_TRUE(head.ReadHeader(QFile::encodeName(Path()).toStdString()));
        const int n = head.GetTestInfo().sampleCount;
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        for (int b = 1; b <= head.GetTestInfo().blowCount; ++b) {
            CVmdFile blow;
            ASSERT_TRUE(blow.Read(QFile::encodeName(Path()).toStdString(), b));
            const float scale = blow.GetBlowHeader().accelSensitivity[0] / sensitivity;
            const qint64 start = CVmdFile::kFirstBlowOffset
                                 + static_cast<qint64>(CVmdFile::BlowRecordSize(n) * static_cast<std::uint64_t>(b - 1));
            Poke(file, start + 32, waveSpeed);
            Poke(file, start + 120, sensitivity);
            const qint64 a1 = start + static_cast<qint64>(VmdBlowHeader::kSize);
            ASSERT_TRUE(file.seek(a1));
            QByteArray samples = file.read(4 * n);
            for (int i = 0; i < n; ++i) {
                float v = 0.0f;
                std::memcpy(&v, samples.data() + 4 * i, 4);
                v *= scale;
                std::memcpy(samples.data() + 4 * i, &v, 4);
            }
            ASSERT_TRUE(file.seek(a1));
            ASSERT_EQ(file.write(samples), samples.size());
        }
    }

private:
    static void Poke(QFile& file, qint64 at, float value)
    {
        ASSERT_TRUE(file.seek(at));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(&value), sizeof value), 4);
    }

    QTemporaryDir m_Dir;
};

class EditedBlowValuesTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { appSettings() = AppSettings(); }
    void TearDown() override { appSettings() = AppSettings(); }
};

// One Enter after typing a new wave speed (3800 m/s) and a new A1
// sensitivity (6.86 mV/g, twice the record's) gives the values of a record
// that was measured with them: the result panel, the original waves' value
// columns and, after CASE Analysis, the CASE page. Fields left alone keep
// their values exactly (the area shown to 4 decimals keeps its own), and
// the channels the record does not have (shown 0.00) are no cause for a
// message. In either interface language.
TEST_P(EditedBlowValuesTest, OneEnterTakesEveryEditedValueAtOnce)
{
    LanguageScope language(GetParam());
    RecordingMessageSink sink;

    ScratchRecord measured;
    measured.WriteWith(3800.0f, 0.7f);
    std::vector<QString> results;
    std::vector<QString> pages;
    std::vector<QString> caseValues;
    {
        ProgramFrame reference;
        ASSERT_TRUE(reference.Frame().OpenDataFile(measured.Path()));
        results = reference.Results();
        pages = reference.PageValues();
        reference.Command(CommandIds::kCaseAnalysis);
        ASSERT_EQ(reference.State().GetFunctionMode(), FrameState::ModeCaseAnalysis);
        caseValues = reference.CaseValues();
    }
    ASSERT_EQ(sink.count(), 0u);

    ScratchRecord record;
    ProgramFrame program;
    ASSERT_TRUE(program.Frame().OpenDataFile(record.Path()));
    const std::vector<QString> before = program.Results();
    ASSERT_NE(before, results);
    const TestParamBlock stored = program.State().GetTestParams();
    ProgramFrame::Type(program.PileField("WaveSpeed"), "3800");
    ProgramFrame::Type(program.Sensitivity(0), "6.86");
    ProgramFrame::Enter(program.Sensitivity(0));

    EXPECT_EQ(sink.count(), 0u) << sink.messages().front().text;
    EXPECT_FLOAT_EQ(program.State().GetTestParams().waveSpeed, 3.8f);
    EXPECT_FLOAT_EQ(program.State().GetTestParams().accelSensitivity[0], 0.7f);
    EXPECT_EQ(program.State().GetTestParams().area, stored.area);
    EXPECT_EQ(program.State().GetTestParams().accelSensitivity[2], stored.accelSensitivity[2]);
    EXPECT_EQ(program.Results(), results);
    EXPECT_EQ(program.PageValues(), pages);
    program.Command(CommandIds::kCaseAnalysis);
    ASSERT_EQ(program.State().GetFunctionMode(), FrameState::ModeCaseAnalysis);
    EXPECT_EQ(program.CaseValues(), caseValues);
    EXPECT_EQ(program.Results(), results);
}

// The monitor's row of a blow is what the result panel shows for that blow
// after the engineer's edits, of the blow shown and of blows edited before
// (a .VMDX blow keeps its edits when it is shown again); blows nobody
// edited keep their own values. Entered again after more edits, it shows
// them too and keeps its groups. Save As VMDX keeps the edits of every
// blow. Computed on the monitor's worker, as the program does.
TEST_P(EditedBlowValuesTest, TheMonitorShowsEveryBlowAsTheResultPanelDoes)
{
    LanguageScope language(GetParam());
    RecordingMessageSink sink;
    ScratchRecord record;
    ProgramFrame program;
    ASSERT_TRUE(program.Frame().OpenDataFile(record.Path()));

    std::map<int, std::vector<QString>> unedited;
    for (int blow : {1, 5, 8, 12, 13})
        unedited[blow] = (program.ClickBlow(blow), program.Results());

    // Blow 1: its damping and its length below the gauges; blow 5: the
    // wave speed of its pile; blow 8: the A1 accelerometer's sensitivity,
    // which is the sensor's and so holds for every blow.
    program.ClickBlow(1);
    ProgramFrame::Type(program.PileField("Jc"), "0.70");
    ProgramFrame::Type(program.PileField("TestLength"), "14.00");
    ProgramFrame::Enter(program.PileField("Jc"));
    program.ClickBlow(5);
    ProgramFrame::Type(program.PileField("WaveSpeed"), "3800");
    ProgramFrame::Enter(program.PileField("WaveSpeed"));
    program.ClickBlow(8);
    ProgramFrame::Type(program.Sensitivity(0), "6.86");
    ProgramFrame::Enter(program.Sensitivity(0));
    ASSERT_EQ(sink.count(), 0u) << sink.messages().front().text;

    std::map<int, std::vector<QString>> shown;
    for (int blow : {1, 5, 12, 8})
        shown[blow] = (program.ClickBlow(blow), program.Results());
    const auto at = [](const std::vector<QString>& results, Field f) { return results[f - Field::Rsp]; };
    // Blow 1 keeps its Jc and length, blow 5 its wave speed (F = c2 rho A
    // strain: 0.9025 of its own); the new sensitivity halves A1's velocity
    // in every blow, the force stays.
    EXPECT_NE(at(shown[1], Field::Rmx), at(unedited[1], Field::Rmx));
    EXPECT_NEAR(at(shown[5], Field::Fmx).toDouble(), at(unedited[5], Field::Fmx).toDouble() * 0.9025, 0.02);
    for (int blow : {1, 8, 12}) {
        EXPECT_EQ(at(shown[blow], Field::Fmx), at(unedited[blow], Field::Fmx)) << "blow " << blow;
        EXPECT_LT(at(shown[blow], Field::Vmx).toDouble(), at(unedited[blow], Field::Vmx).toDouble()) << blow;
    }


    const auto rowOf = [&program](int blow) {
        const PileDrivingBlowRecord* r = program.Monitor().Monitor().Records().FindRecord(blow);
        EXPECT_NE(r, nullptr);
        if (r == nullptr)
            return std::vector<QString>{};
        const auto fixed = [](float v) { return QString::asprintf("%.2f", static_cast<double>(v)); };
        return std::vector<QString>{fixed(r->rsp), fixed(r->rmx), fixed(r->rsu), fixed(r->fmx), fixed(r->emx),
                                    fixed(r->csx)};
    };
    const auto panelOf = [](const std::vector<QString>& results) {
        // RSP, RMX, RSU, FMX, then EMX and CSX of the panel's order; the
        // numbers, without the mark a capacity below 0 carries.
        const auto number = [](QString text) { return text.remove(QLatin1Char('*')); };
        return std::vector<QString>{number(results[0]), number(results[1]), number(results[2]), results[3],
                                    results[5],         results[8]};
    };

    program.Command(CommandIds::kPileDrivingMode);
    ASSERT_EQ(program.State().GetFunctionMode(), FrameState::ModePileDriving);
    ASSERT_EQ(sink.count(), 0u) << sink.messages().front().text;
    for (int blow : {1, 5, 8, 12})
        EXPECT_EQ(rowOf(blow), panelOf(shown[blow])) << "blow " << blow;
    // The blow table of blow 1's group shows the same row.
    CEditListCtrl& groups = *program.Monitor().GroupTable();
    const int row = groups.rowCount() - 1;
    program.ClickGroup(row);
    EXPECT_EQ(program.Monitor().BlowTable()->item(1, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(program.Monitor().BlowTable()->item(1, 8)->text(), shown[1][1]);

    // Back to the waves: blow 13 gets a new damping, then blow 12 is shown.
    program.Command(CommandIds::kOriginalWave);
    program.ClickBlow(13);
    ProgramFrame::Type(program.PileField("Jc"), "0.20");
    ProgramFrame::Enter(program.PileField("Jc"));
    const std::vector<QString> edited13 = program.Results();
    EXPECT_NE(edited13, unedited[13]);
    program.ClickBlow(12);
    const int groupCount = groups.rowCount();
    program.Command(CommandIds::kPileDrivingMode);
    EXPECT_EQ(rowOf(13), panelOf(edited13));
    EXPECT_EQ(rowOf(5), panelOf(shown[5]));
    EXPECT_EQ(groups.rowCount(), groupCount);
    EXPECT_EQ(sink.count(), 0u);

    // The record saved now, opened again, gives each edited blow its values.
    program.Command(CommandIds::kOriginalWave);
    const QString saved = record.Other("saved.VMDX");
    // Save As VMDX from the menu, the name given in its save dialog.
    {
        FileDialogAnswer dialog(saved);
        program.Command(CommandIds::kSaveAsVmdx);
    }
    ASSERT_TRUE(program.Frame().OpenDataFile(saved));
    for (int blow : {5, 8, 12, 1}) {
        program.ClickBlow(blow);
        EXPECT_EQ(program.Results(), shown[blow]) << "blow " << blow;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EditedBlowValuesTest, ::testing::Values(kEnglish, kChinese),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return param.param == kEnglish ? "English" : "Chinese";
                         });

} // namespace
