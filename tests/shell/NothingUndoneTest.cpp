// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Nothing the engineer did is undone behind the engineer's back: a wave
// edit outlives every commit of the side panel's boxes (Enter, closing with
// its question, Save As), a blow deleted with Del is in no file a save
// writes, and a file opens in every mode its type allows whatever the case
// its name was typed in. Driven through the window: typing, clicks, the
// Del key, the frame's commands, message boxes answered; what was written
// read back.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CBaseWaveOrgPage.h"
#include "CPILEINFODlg.h"
#include "CBlowRecord.h"
#include "CStrainChannel.h"
#include "CTreeCtrlBT.h"
#include "CSenAdjustDlg.h"
#include "X01Record.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "DataFileType.h"
#include "FileDialogAnswer.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "QTVSaveDlg.h"
#include "SWTabView.h"
#include "SaveAsChoice.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "VmdxSampleLayout.h"
#include "WhenDialogOpens.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<float>;

std::unique_ptr<CMainFrame> MakeFrame()
{
    auto frame = std::make_unique<CMainFrame>();
    SWTabView::InstallInto(*frame);
    frame->resize(1366, 768);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    return frame;
}

SideInfoView& Panel(CMainFrame& frame)
{
    return *static_cast<SideInfoView*>(frame.GetSidePanel());
}

QLineEdit* Field(QWidget* page, const char* name)
{
    return page->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Typed over the field's text, then Enter.
void TypeAndEnter(QLineEdit* field, const char* text)
{
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromLatin1(text));
    QTest::keyClick(field, Qt::Key_Return);
}

// The force of strain gauge 1 as the window holds it.
Samples F1(const FrameState& state)
{
    const CStrainChannel* e1 = state.GetBlowRecord().GetStrainChannel(0);
    if (e1 == nullptr || !e1->HasCurveToShow())
        return {};
    const CWaveSeries& s = *e1->GetForceCurve()->GetSeries();
    Samples out;
    for (int i = 0; i < s.GetCount(); ++i)
        out.push_back(s.ValueAt(i));
    return out;
}

// How far two waves are apart, sample by sample, against the size of the
// first.
float Apart(const Samples& a, const Samples& b)
{
    if (a.empty() || a.size() != b.size())
        return 1e9f;
    float peak = 0.0f;
    float most = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) {
        peak = std::max(peak, std::fabs(a[i]));
        most = std::max(most, std::fabs(a[i] - b[i]));
    }
    return most / peak;
}

// The F-ε tab clicked, then the F1 curve clicked at a third of its width.
void ChooseF1(CMainFrame& frame)
{
    auto& waves = *static_cast<SWTabView*>(frame.GetFunctionView(FrameState::ModeOriginalWaves));
    QTabBar* bar = waves.GetTabControl()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(SWTabView::kForceStrainTab).center());
    ASSERT_EQ(waves.GetCurrentTab(), SWTabView::kForceStrainTab);
    CBaseWaveOrgPage* page = waves.GetChannelPage(SWTabView::kForceStrainTab);
    ASSERT_NE(page, nullptr);
    QWidget* panel = page->GetWavePanel();
    const QGroupBox* box = page->GetCurveGroup(0);
    const int row = panel->mapFromGlobal(box->mapToGlobal(box->rect().center())).y();
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(panel->width() / 3, row));
    ASSERT_EQ(frame.frameState().GetBlowRecord().GetSelectedKind(), 'F');
}

// The Save As dialog's Save with the channels it offers.
void SaveAsFrom(CMainFrame& frame, const QString& typed)
{
    const FileDialogAnswer answer(typed);
    WhenDialogOpens<QTVSaveDlg>([](QTVSaveDlg& dialog) { QTest::mouseClick(dialog.GetSaveButton(), Qt::LeftButton); });
    RunFrameCommand(frame, CommandIds::kSaveAs);
}

// The file Save As writes for a name typed.
QString SaveAsTarget(const QString& typed)
{
    SaveAsChoice choice;
    choice.SetFileName(QFile::encodeName(typed).toStdString(), appSettings().m_nSensorMode);
    return QFile::decodeName(QByteArray::fromStdString(choice.GetTargetPath()));
}

class NothingUndoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        ASSERT_TRUE(m_Dir.isValid());
    }
    void TearDown() override { appSettings() = AppSettings(); }

    // A copy of the sample record the engineer may write beside.
    QString CopyOfSample(const char* sample, const QString& name)
    {
        const QString path = m_Dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QString::fromStdString(Sample(sample)), path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

    QTemporaryDir m_Dir;
    LanguageScope m_English{kEnglish};
};

} // namespace

// Jc typed with Enter, then F1 moved up three steps: closing asked its
// question with F1 already back where the file had it, because leaving the
// boxes committed them once more and that commit loaded the blow afresh;
// Yes then saved the Jc without the edit. Every way a commit of the boxes
// comes (Enter again, a factor of another channel, closing answered
// Cancel or Yes, Save As) keeps the moved F1, in the window and in the file
// written.
TEST_F(NothingUndoneTest, CommittingTheBoxesKeepsAWaveEdit)
{
    struct Path {
        const char* name;
        // Does it; returns the file written, empty for none.
        std::function<QString(CMainFrame&)> run;
        // The window stays.
        bool stays;
    };
    const QString saved = m_Dir.filePath(QStringLiteral("kept.VMDX"));
    const std::vector<Path> paths = {
        {"another Jc typed with Enter",
         [](CMainFrame& f) {
             TypeAndEnter(Field(Panel(f).GetPilePage(), "Jc"), "0.45");
             return QString();
         },
         true},
        {"the A1 replay factor typed with Enter",
         [](CMainFrame& f) {
             TypeAndEnter(Panel(f).GetReplayFactorPage()->GetField(0), "0.9");
             return QString();
         },
         true},
        {"closing, answered Cancel",
         [](CMainFrame& f) {
             RecordingMessageSink sink;
             sink.pushAnswer(MsgBox::IDCANCEL);
             f.close();
             EXPECT_EQ(sink.count(), 1u);
             return QString();
         },
         true},
        {"closing, answered Yes",
         [saved](CMainFrame& f) {
             RecordingMessageSink sink;
             sink.pushAnswer(MsgBox::IDYES);
             const FileDialogAnswer dialog(saved);
             f.close();
             return saved;
         },
         false},
        {"Save As QTV",
         [this](CMainFrame& f) {
             RecordingMessageSink sink;
             const QString typed = m_Dir.filePath(QStringLiteral("kept.QTV"));
             SaveAsFrom(f, typed);
             return typed;
         },
         true},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        const QString record = CopyOfSample("P07.VMDX", QStringLiteral("P07.VMDX"));
        QFile::remove(saved);
        auto frame = MakeFrame();
        FrameState& state = frame->frameState();
        ASSERT_TRUE(frame->OpenDataFile(record));
        TypeAndEnter(Field(Panel(*frame).GetPilePage(), "Jc"), "0.40");
        ASSERT_FLOAT_EQ(state.GetTestParams().jc, 0.40f);
        const Samples read = F1(state);
        ChooseF1(*frame);
        if (HasFatalFailure())
            return;
        for (int i = 0; i < 3; ++i)
            RunFrameCommand(*frame, CommandIds::kWaveMoveUp);
        const Samples moved = F1(state);
        ASSERT_GT(Apart(read, moved), 0.01f) << "Move Up moved nothing";

        const QString written = path.run(*frame);
        EXPECT_EQ(frame->isVisible(), path.stays);
        if (path.stays) {
            // The very samples the edit left.
            EXPECT_EQ(Apart(moved, F1(state)), 0.0f);
        }
        if (written.isEmpty())
            continue;
        FrameState copy;
        ASSERT_TRUE(copy.OpenDataFile(QFile::encodeName(written).toStdString()));
        if (copy.GetTestInfo().m_nBlowCount > 1) {
            ASSERT_TRUE(copy.SelectHammerBlow(1, 0));
        }
        // Both formats keep the force to well under a per cent of its peak.
        EXPECT_LT(Apart(moved, F1(copy)), 0.01f);
        if (written.endsWith(QStringLiteral(".VMDX"))) {
            EXPECT_FLOAT_EQ(copy.GetTestParams().jc, 0.40f);
        }
    }
}

namespace {

// The strain of gauge 1 as the window holds it.
Samples E1(const FrameState& state)
{
    const CStrainChannel* e1 = state.GetBlowRecord().GetStrainChannel(0);
    if (e1 == nullptr || !e1->HasCurveToShow())
        return {};
    const CWaveSeries& s = *e1->GetStrainCurve()->GetSeries();
    Samples out;
    for (int i = 0; i < s.GetCount(); ++i)
        out.push_back(s.ValueAt(i));
    return out;
}

// The size of the strain at gauge 1 of every blow of a file, as the
// program reads it back (an X01 file, which the open routine takes blow by
// blow only, through its own reader).
std::vector<float> StrainPeaks(const QString& path)
{
    std::vector<float> peaks;
    const std::string file = QFile::encodeName(path).toStdString();
    if (DataFileType::GetPathType(file) == DataFileType::X01) {
        CX01File x01;
        x01.m_strPath = file;
        X01Record rec;
        for (int block = 0; x01.Read(rec, block); ++block) {
            float peak = 0.0f;
            for (const float v : rec.fCh[0])
                peak = std::max(peak, std::fabs(v));
            peaks.push_back(peak);
        }
        return peaks;
    }
    FrameState state;
    if (!state.OpenDataFile(file))
        return peaks;
    const int blows = std::max(1, state.GetTestInfo().m_nBlowCount);
    for (int blow = 1; blow <= blows; ++blow) {
        if (blow > 1 && !state.SelectHammerBlow(blow, 0))
            break;
        const Samples f = E1(state);
        float peak = 0.0f;
        for (const float v : f)
            peak = std::max(peak, std::fabs(v));
        peaks.push_back(peak);
    }
    return peaks;
}

// The first three blows of the sample record as a record of their own, the
// second struck twice as hard on both strain gauges, so that no save can
// pass it off as another.
void WriteThreeBlows(const QString& path)
{
    QFile sample(QString::fromStdString(Sample("P07.VMDX")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray bytes = sample.read(static_cast<qint64>(vmdxlayout::BlowAt(4)));
    ASSERT_EQ(static_cast<std::size_t>(bytes.size()), vmdxlayout::BlowAt(4));
    const std::int32_t three = 3;
    std::memcpy(bytes.data() + vmdxlayout::kBlowCountAt, &three, sizeof three);
    for (const int channel : {4, 5}) {
        for (std::size_t i = 0; i < vmdxlayout::kSamples; ++i) {
            char* at = bytes.data() + vmdxlayout::SampleAt(2, channel, static_cast<int>(i));
            float v = 0.0f;
            std::memcpy(&v, at, sizeof v);
            v *= 2.0f;
            std::memcpy(at, &v, sizeof v);
        }
    }
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

bool Near(float a, float b, float share)
{
    return std::fabs(a - b) <= share * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

// Del took blow 2 out of the tree, yet Save As VMDX wrote all three blows
// and the copy's blow 2 was the one deleted. Every format Save As writes,
// and the whole record as .VMDX, holds blows the engineer kept only.
TEST_F(NothingUndoneTest, NoSaveWritesABlowDeleted)
{
    const QString record = m_Dir.filePath(QStringLiteral("THREE.VMDX"));
    WriteThreeBlows(record);
    if (HasFatalFailure())
        return;
    const std::vector<float> own = StrainPeaks(record);
    ASSERT_EQ(own.size(), 3u);
    // The fixture: blow 2 stands apart from the blows kept.
    ASSERT_FALSE(Near(own[1], own[0], 0.3f));
    ASSERT_FALSE(Near(own[1], own[2], 0.3f));

    // Each one-blow format's own reading of each blow: the blow saved in
    // that format from a record where nothing was deleted, read back.
    const auto ownCopy = [&](const std::string& format, int blow) {
        FrameState probe;
        EXPECT_TRUE(probe.OpenDataFile(QFile::encodeName(record).toStdString()));
        if (blow > 1) {
            EXPECT_TRUE(probe.SelectHammerBlow(blow, 0));
        }
        SaveAsChoice choice;
        const QString typed = m_Dir.filePath(QStringLiteral("own%1.").arg(blow) + QString::fromStdString(format));
        choice.SetFileName(QFile::encodeName(typed).toStdString(), appSettings().m_nSensorMode);
        choice.ChooseFirstChannels(probe.GetBlowRecord());
        RecordingMessageSink sink;
        EXPECT_TRUE(probe.OnSaveAs(choice));
        const std::vector<float> peaks = StrainPeaks(SaveAsTarget(typed));
        return peaks.size() == 1 ? peaks[0] : -1.0f;
    };

    auto frame = MakeFrame();
    FrameState& state = frame->frameState();
    ASSERT_TRUE(frame->OpenDataFile(record));
    CTreeCtrlBT& tree = *Panel(*frame).GetTree();
    QTreeWidgetItem* second = tree.topLevelItem(0)->child(1);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(second).center());
    ASSERT_EQ(state.GetCurrentBlow(), 2);
    {
        RecordingMessageSink sink;
        QTest::keyClick(frame->windowHandle(), Qt::Key_Delete);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].type & MsgBox::MB_TYPEMASK, MsgBox::MB_OKCANCEL);
    }
    ASSERT_EQ(state.GetCurrentBlow(), 3);
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 2);

    std::vector<std::string> formats;
    for (const std::string_view extension : SaveAsChoice::Extensions())
        formats.emplace_back(extension);
    // The whole record last: a record saved as VMDX shows no other blow.
    formats.emplace_back("VMDX");
    for (const std::string& format : formats) {
        SCOPED_TRACE(format);
        const QString typed = m_Dir.filePath(QStringLiteral("copy.") + QString::fromStdString(format));
        // Every question (what the format cannot keep) answered OK.
        RecordingMessageSink sink;
        QString written = typed;
        if (format == "VMDX") {
            const FileDialogAnswer dialog(typed);
            RunFrameCommand(*frame, CommandIds::kSaveAsVmdx);
        } else {
            SaveAsFrom(*frame, typed);
            written = SaveAsTarget(typed);
        }
        ASSERT_TRUE(QFile::exists(written)) << (sink.count() > 0 ? sink.messages().back().text : std::string());
        const std::vector<float> peaks = StrainPeaks(written);
        if (format == "VMDX") {
            // Blows 1 and 3, in their order; the message names the blow
            // left out.
            ASSERT_EQ(peaks.size(), 2u);
            EXPECT_TRUE(Near(peaks[0], own[0], 0.01f)) << peaks[0] << " / " << own[0];
            EXPECT_TRUE(Near(peaks[1], own[2], 0.01f)) << peaks[1] << " / " << own[2];
            ASSERT_GE(sink.count(), 1u);
            EXPECT_NE(sink.messages().back().text.find("Blow 2 is not in the file"), std::string::npos)
                << sink.messages().back().text;
        } else {
            // The blow shown, blow 3, as the format keeps it.
            ASSERT_EQ(peaks.size(), 1u);
            const float third = ownCopy(format, 3);
            const float deleted = ownCopy(format, 2);
            ASSERT_FALSE(Near(third, deleted, 0.3f)) << third << " / " << deleted;
            EXPECT_TRUE(Near(peaks[0], third, 0.001f)) << peaks[0] << " / " << third;
        }
    }
}

namespace {

// What the window offers once a file is open: whether it opened, its mode,
// its blows, and every command of the menus, enabled and checked.
struct Offered {
    bool opened = false;
    int mode = 0;
    int blows = 0;
    bool vmd3Set = false;
    std::vector<std::pair<bool, bool>> commands;
    bool operator==(const Offered&) const = default;
};

Offered OpenInAWindow(const QString& path)
{
    RecordingMessageSink sink;
    auto frame = MakeFrame();
    {
        const FileDialogAnswer dialog(path);
        RunFrameCommand(*frame, CommandIds::kOpenWaveFile);
    }
    const FrameState& state = frame->frameState();
    Offered offered;
    offered.opened = state.IsFileLoaded() && state.GetFilePath() == QFile::encodeName(path).toStdString();
    offered.mode = state.GetFunctionMode();
    offered.blows = state.GetTestInfo().m_nBlowCount;
    offered.vmd3Set = state.IsVmd3Set();
    for (const CommandRow& row : MainFrameCommandRows()) {
        const QAction* action = UpdatedCommand(*frame, row.id);
        offered.commands.emplace_back(action->isEnabled(), action->isChecked());
    }
    return offered;
}

bool Enabled(const Offered& offered, int id)
{
    const std::span<const CommandRow> rows = MainFrameCommandRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id)
            return offered.commands[i].first;
    }
    return false;
}

} // namespace

// Save As VMDX wrote "PILE.vmdx" as typed, and the program opened it with
// Pile Driving Mode greyed: only the capitals counted. Every extension of
// the program's type table, typed in capitals, in small letters or mixed,
// opens the same file with the same modes and commands; the files are
// those the program writes (Save As in every format, Save As VMDX, each
// named in small letters) and the sample records for the types it only
// reads.
TEST_F(NothingUndoneTest, EveryTypeOpensAlikeWhateverTheCaseOfItsName)
{
    std::vector<QString> sources;
    {
        const QString record = CopyOfSample("P07.VMDX", QStringLiteral("P07.VMDX"));
        auto frame = MakeFrame();
        ASSERT_TRUE(frame->OpenDataFile(record));
        RecordingMessageSink sink;
        for (const std::string_view extension : SaveAsChoice::Extensions()) {
            const QString typed = m_Dir.filePath(QStringLiteral("src.") + QString::fromLatin1(extension).toLower());
            SaveAsFrom(*frame, typed);
            sources.push_back(SaveAsTarget(typed));
        }
        const QString typed = m_Dir.filePath(QStringLiteral("src.vmdx"));
        const FileDialogAnswer dialog(typed);
        RunFrameCommand(*frame, CommandIds::kSaveAsVmdx);
        sources.push_back(typed);
    }
    for (const char* sample : {"P12.cas", "P07-20.fit"})
        sources.push_back(QString::fromStdString(Sample(sample)));
    for (const QString& source : sources)
        ASSERT_TRUE(QFile::exists(source)) << source.toStdString();

    for (const DataFileType::Extension& extension : DataFileType::Extensions()) {
        const QString upper = QString::fromLatin1(extension.text);
        SCOPED_TRACE(upper.toStdString());
        // The file of that extension, else one of its type.
        QString source;
        for (const QString& s : sources) {
            const std::string name = QFile::encodeName(s).toStdString();
            if (DataFileType::HasListedExtension(name, extension.text))
                source = s;
            else if (source.isEmpty() && DataFileType::GetPathType(name) == extension.type)
                source = s;
        }
        ASSERT_FALSE(source.isEmpty());
        std::vector<Offered> seen;
        QStringList variants{upper, upper.toLower(), upper.left(1) + upper.mid(1).toLower()};
        variants.removeDuplicates();
        for (const QString& typed : variants) {
            SCOPED_TRACE(typed.toStdString());
            const QString folder = m_Dir.filePath(upper + QLatin1Char('-') + typed);
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + QStringLiteral("/PILE.") + typed;
            ASSERT_TRUE(QFile::copy(source, path));
            seen.push_back(OpenInAWindow(path));
            EXPECT_TRUE(seen.back() == seen.front()) << "opens otherwise than PILE." << upper.toStdString();
        }
        // A record of blows in the instrument's own format shows them in
        // the driving monitor.
        if (upper == QStringLiteral("VMDX")) {
            EXPECT_TRUE(seen.front().opened);
            EXPECT_TRUE(Enabled(seen.front(), CommandIds::kPileDrivingMode));
        }
    }
}
