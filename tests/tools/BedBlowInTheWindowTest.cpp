// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Blows of the test bed and of the samples (piles simulated apart from the
// program) opened in the program's window as the engineer opens a record,
// taken to the signal matching through the frame's commands and fitted with
// the view's own Auto Calculate button.
#include "AutoFitProgressWatch.h"
#include "BMPOutDlg.h"
#include "BedRecordWriter.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CBndSetDlg.h"
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CCaseCalc.h"
#include "CEditListCtrl.h"
#include "CMainFrame.h"
#include "CPilingDrivingView.h"
#include "CTvxAnView.h"
#include "CTvxModel.h"
#include "CTreeCtrlBT.h"
#include "CTvxFinalResPage.h"
#include "CTvxResTabView.h"
#include "CommandIds.h"
#include "ConfigHomeScope.h"
#include "ContextMenuChoice.h"
#include "DocxContents.h"
#include "FileDialogAnswer.h"
#include "FileDialogs.h"
#include "FrameCommand.h"
#include "MessageSink.h"
#include "PdfWords.h"
#include "PileTestBed.h"
#include "QueryToolRun.h"
#include "QTVSaveDlg.h"
#include "RunProgram.h"
#include "QtMessageSink.h"
#include "SWTabView.h"
#include "ShownButtons.h"
#include "SideInfoView.h"
#include "SoilModelPanel.h"
#include "TestParamBlock.h"
#include "ToolJsonValue.h"
#include "UiLanguageScope.h"
#include "WhenDialogOpens.h"
#include "WaveSelDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace CommandIds;

constexpr int kCalculate = 0;
constexpr int kAutoCalculate = 1;
constexpr int kBorderSet = 3;
constexpr int kViewResult = 5;

// The bed's pile of that id with its blow.
struct Bed {
    pilesim::BedPile pile;
    pilesim::BedBlow blow;
};

Bed BedPile(const std::string& id)
{
    for (pilesim::BedPile& p : pilesim::TestBedPiles()) {
        if (p.id == id) {
            pilesim::BedBlow blow = pilesim::MakeBedBlow(p);
            return {std::move(p), std::move(blow)};
        }
    }
    ADD_FAILURE() << "no pile " << id << " in the bed";
    return {};
}

// The program's own message boxes, shown as the engineer sees them, for
// the test's length; the previous sink back however the test ends.
class RealMessageBoxes {
public:
    RealMessageBoxes() : m_pPrevious(SetMessageSink(&m_Boxes)) {}
    ~RealMessageBoxes() { SetMessageSink(m_pPrevious); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

private:
    QtMessageSink m_Boxes;
    MessageSink* m_pPrevious;
};

// The program's window with its views, at the size of a common laptop.
class ProgramWindow {
public:
    ProgramWindow()
    {
        SWTabView::InstallInto(m_Frame);
        CCaseAnTabView::InstallInto(m_Frame);
        CCaseResTabView::InstallInto(m_Frame);
        m_pMatch = CTvxAnView::InstallInto(m_Frame);
        CTvxResTabView::InstallInto(m_Frame, m_pMatch);
        CPilingDrivingView::InstallInto(m_Frame);
        // The wave selection as the engineer leaves it: OK.
        m_Frame.SetWaveSelectRunner([](FrameState& state, QWidget* parent) {
            QTimer::singleShot(0, qApp, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    ClickBoxButton(*dialog, QDialogButtonBox::AcceptRole);
            });
            return WaveSelDlg::RunForFrame(state, parent);
        });
        m_Frame.resize(1366, 768);
        m_Frame.show();
        Settle();
    }

    CMainFrame& Frame() { return m_Frame; }
    CTvxAnView& Match() { return *m_pMatch; }
    const CTvxModel& Model() { return m_Frame.frameState().GetTvxModel(); }

    // Opens the record through the Open command's file dialog, clicks the
    // blow in the side panel's blow tree when one is given, then goes to the
    // signal matching through the CASE analysis, as the menus do, and
    // compares ZV->F.
    void OpenForMatching(const QString& path, int blow = 0)
    {
        const FileDialogs::Runner previous =
            FileDialogs::SetRunner([path](QWidget*, FileDialogs::Request&) { return path; });
        m_Frame.GetCommands().Run(kOpenWaveFile);
        FileDialogs::SetRunner(previous);
        Settle();
        if (blow > 0) {
            CTreeCtrlBT& tree = *static_cast<SideInfoView*>(m_Frame.GetSidePanel())->GetTree();
            ASSERT_NE(tree.topLevelItem(0), nullptr);
            QTreeWidgetItem* item = tree.topLevelItem(0)->child(blow - 1);
            ASSERT_NE(item, nullptr);
            tree.scrollToItem(item);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
            Settle();
            ASSERT_EQ(m_Frame.frameState().GetCurrentBlow(), blow);
        }
        Command(kCaseAnalysis);
        Command(kHolvanAnalysis);
        ASSERT_EQ(m_Frame.GetFunctionMode(), FrameState::ModeMatchAnalysis);
        ASSERT_TRUE(ChooseFromWaveMenu(QStringLiteral("ZV->F")));
        ASSERT_EQ(Model().GetMatchCurve(), 'F');
    }

    void Command(int id)
    {
        RunFrameCommand(m_Frame, id);
        Settle();
    }

    // A right click on the wave panel, then the menu item of that caption.
    bool ChooseFromWaveMenu(const QString& caption)
    {
        return ChooseFromContextMenu(m_pMatch->WavePanel(), QPoint(10, 10), caption).chosen;
    }

    // Clicks Auto Calculate and answers every message box it shows with OK;
    // gives the texts and captions of those boxes. With cancelAt, clicks the
    // progress window's Cancel once its bar has reached that trial.
    std::vector<std::pair<std::string, std::string>> AutoCalculate(std::optional<int> cancelAt = std::nullopt)
    {
        std::vector<std::pair<std::string, std::string>> boxes;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&boxes, &cancelAt] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (progress != nullptr && cancelAt && progress->value() >= *cancelAt) {
                for (QPushButton* button : progress->findChildren<QPushButton*>()) {
                    if (button->text() == QStringLiteral("Cancel")) {
                        cancelAt.reset();
                        QTest::mouseClick(button, Qt::LeftButton);
                        return;
                    }
                }
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            boxes.emplace_back(box->text().toStdString(), box->windowTitle().toStdString());
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (ok != nullptr)
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                box->close();
        });
        watch.start();
        QTest::mouseClick(m_pMatch->Button(kAutoCalculate), Qt::LeftButton);
        watch.stop();
        Settle();
        return boxes;
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

private:
    CMainFrame m_Frame;
    CTvxAnView* m_pMatch = nullptr;
};

// The bed blow written as the record the engineer opens.
QString WriteRecord(const QTemporaryDir& folder, const Bed& bed)
{
    const QString path = folder.filePath(QString::fromStdString(bed.pile.id) + QStringLiteral(".VMD"));
    BedRecordWriter writer;
    EXPECT_TRUE(writer.Write(bed.pile, bed.blow, path.toStdString()));
    return path;
}

// B12 opened for matching in the program's window, the program's own
// message boxes shown; the window goes before the scopes it lives in.
struct B12InTheWindow {
    B12InTheWindow() { window.OpenForMatching(WriteRecord(folder, bed)); }

    LanguageScope english{kEnglish};
    ConfigHomeScope config;
    RealMessageBoxes realBoxes;
    QTemporaryDir folder;
    const Bed bed = BedPile("B12");
    ProgramWindow window;
};

// `tarvex-inspect fit` with these options; its JSON.
std::string RunFit(const std::vector<std::string>& options)
{
    QStringList arguments{QStringLiteral("fit")};
    for (const std::string& option : options)
        arguments << QString::fromStdString(option);
    const ToolRun run = RunQueryTool(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

// The number a sentence gives before its unit: "moved 3.31 mm" -> 3.31.
std::optional<double> NumberBefore(const std::string& text, const std::string& unit, std::size_t from = 0)
{
    const auto at = text.find(unit, from);
    if (at == std::string::npos || at == 0)
        return std::nullopt;
    auto start = text.rfind(' ', at - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return std::strtod(text.c_str() + start, nullptr);
}

} // namespace

// B12: a light blow on a concrete pile with a large toe, set 0.7 mm, below
// its toe quake of 5 mm: the toe never slips, so the blow shows the toe's
// stiffness but not its resistance. Auto Calculate says so in an Information
// box instead of leaving a toe resistance on the screen as if the blow had
// shown it: the rule it used (the toe's largest movement against its quake
// and a tenth of it, the quake the fitted toe's) with both lengths, and
// the least the toe and the pile carry, no more than they have (3500 kN at
// the toe, 4400 kN in all). The Result box shows Rd and R as those lower
// bounds. The toe it says moved stays within its quake.
TEST(BedBlowInTheWindowTest, AutoCalculateSaysTheToeWasNotMobilised)
{
    B12InTheWindow b12;
    const Bed& bed = b12.bed;
    ASSERT_FALSE(bed.blow.toeMobilised);
    const auto boxes = b12.window.AutoCalculate();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& text = boxes[0].first;
    EXPECT_EQ(boxes[0].second, "Information");
    EXPECT_EQ(text.rfind("The blow did not mobilise the toe: its largest movement, ", 0), 0u) << text;
    EXPECT_NE(text.find("so this blow cannot tell the toe resistance"), std::string::npos) << text;
    const std::optional<double> moved = NumberBefore(text, " mm");
    const auto neededAt = text.find(" mm that shows a toe's resistance");
    const auto quakeAt = text.find(" mm and a tenth of it");
    const auto toeAt = text.find("The toe carries at least ");
    const auto pileAt = text.find("the pile at least ");
    ASSERT_TRUE(moved && neededAt != std::string::npos && quakeAt != std::string::npos &&
                toeAt != std::string::npos && pileAt != std::string::npos)
        << text;
    const std::optional<double> needed = NumberBefore(text, " mm", neededAt);
    const std::optional<double> quake = NumberBefore(text, " mm", quakeAt);
    const std::optional<double> toe = NumberBefore(text, " kN", toeAt);
    const std::optional<double> total = NumberBefore(text, " kN", pileAt);
    ASSERT_TRUE(needed && quake && toe && total) << text;
    const CTvxModel& model = b12.window.Model();
    EXPECT_NEAR(*quake, model.GetToeValue('Q'), 0.005) << text;
    // No gap: the toe must move its quake and a tenth of it.
    EXPECT_NEAR(*needed, 1.1 * *quake, 0.011) << text;
    EXPECT_GT(*moved, 0.0) << text;
    EXPECT_LT(*moved, *needed) << text;
    EXPECT_LE(*moved, bed.blow.toeQuake) << text;
    EXPECT_GT(*toe, 0.0) << text;
    EXPECT_LE(*toe, 1.05 * bed.blow.toe) << text;
    EXPECT_LE(*total, 1.05 * bed.blow.total) << text;
    EXPECT_GT(*total, *toe) << text;

    // The Result box: Rd and R as the least they are, as the box says them.
    const QString atLeast = QStringLiteral("\u2265 ");
    for (const auto& [row, value] : {std::pair{1, *toe}, std::pair{2, *total}}) {
        const QString shown = b12.window.Match().ResultEdit(row)->text();
        ASSERT_TRUE(shown.startsWith(atLeast)) << shown.toStdString();
        EXPECT_NEAR(shown.mid(atLeast.size()).toDouble(), value, 0.5) << shown.toStdString();
    }
}

// B12 again, the fit stopped by the engineer: the progress window's Cancel
// clicked a few hundred trials in, well short of its end. What stays on
// screen is the best model so far, not a fitted one, so no box tells what
// its toe shows.
TEST(BedBlowInTheWindowTest, CancelledAutoCalculateSaysNothingOfTheToe)
{
    B12InTheWindow b12;
    ASSERT_FALSE(b12.bed.blow.toeMobilised);
    AutoFitProgressWatch progress;
    const auto boxes = b12.window.AutoCalculate(300);
    ASSERT_TRUE(progress.Shown());
    EXPECT_GE(progress.LastTrial(), 300);
    EXPECT_LT(progress.LastTrial(), 6000);
    EXPECT_TRUE(boxes.empty()) << boxes.front().first;
}

// One blow, one model: Auto Calculate in the window and `tarvex-inspect fit`
// on the same blow with the same pile find the same soil, segment by
// segment and at the toe, so that what the engineer signs from the window is
// what the tool reports. The record the window opens holds the blow as
// strains and accelerations, the CSV as forces to 1 N: the two differ in
// their last digits, and the soils by no more than 1 % of the shaft and the
// toe and 0.02 of a quake or damping. A second Auto Calculate starts from the
// first one's result and never ends at a worse match.
TEST(BedBlowInTheWindowTest, AutoCalculateGivesTheToolsModelAndASecondRunNoWorse)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    QTemporaryDir folder;
    const Bed bed = BedPile("B07");
    ProgramWindow window;
    window.OpenForMatching(WriteRecord(folder, bed));
    EXPECT_TRUE(window.AutoCalculate().empty());
    const CTvxModel& model = window.Model();

    const std::string csv = folder.filePath(QStringLiteral("B07.csv")).toStdString();
    ASSERT_TRUE(pilesim::WriteBlowCsv(bed.blow, csv));
    const std::string json = RunFit(pilesim::FitCommandOptions(bed.blow, csv));
    int segments = 0;
    for (auto k = json.find("{\"depth_below_gauges\""); k != std::string::npos;
         k = json.find("{\"depth_below_gauges\"", k + 1))
        ++segments;
    ASSERT_EQ(segments, model.GetSegmentCount());
    // The grid the engineer reads: the running sum of the shaft resistance,
    // the quake and the damping of each segment, to its two decimals (0.005
    // more for the rounding).
    CEditListCtrl* grid = window.Match().SoilPanel()->Grid();
    ASSERT_EQ(grid->rowCount(), model.GetSegmentCount());
    double sum = 0.0;
    std::size_t at = json.find("\"segments\"");
    for (int i = 0; i < model.GetSegmentCount(); ++i) {
        SCOPED_TRACE(i);
        at = json.find("{\"depth_below_gauges\"", at + 1);
        ASSERT_NE(at, std::string::npos);
        sum += Value(json, "ru", at);
        EXPECT_NEAR(grid->item(i, 3)->text().toDouble(), sum, 0.01 * bed.blow.shaft);
        EXPECT_NEAR(grid->item(i, 4)->text().toDouble(), Value(json, "quake", at), 0.025);
        EXPECT_NEAR(grid->item(i, 5)->text().toDouble(), Value(json, "damping", at), 0.025);
    }
    const std::size_t toe = json.find("\"toe_params\"");
    EXPECT_NEAR(model.GetToeValue('R'), Value(json, "R", toe), 0.01 * bed.blow.toe);
    EXPECT_NEAR(model.GetToeValue('Q'), Value(json, "Q", toe), 0.02);
    EXPECT_NEAR(model.GetToeValue('J'), Value(json, "J", toe), 0.02);
    EXPECT_NEAR(model.GetMatchQuality(), Value(json, "mq_end"), 0.005);

    const float first = model.GetMatchQuality();
    EXPECT_TRUE(window.AutoCalculate().empty());
    EXPECT_LE(model.GetMatchQuality(), first);
    EXPECT_EQ(window.Match().ResultEdit(3)->text(), QString::number(static_cast<double>(model.GetMatchQuality()), 'f', 2));
    // B07's blow drives its toe well past its quake: Rd is a capacity.
    ASSERT_TRUE(bed.blow.toeMobilised);
    EXPECT_EQ(window.Match().ResultEdit(1)->text(), QString::number(static_cast<double>(model.GetToeResistance()), 'f', 2));
}

// A pipe pile's blow in a record that keeps no section (the numbered text
// file the other analyser exports, written with Save As): the window and
// `tarvex-inspect fit` given the same blow and pile without a perimeter
// take the same one, so Auto Calculate and the tool find the same soil.
// The tool used to take 4 sqrt(A) where the window takes the record's
// 1.0 m, and one blow fitted to two soils. The tool's CSV holds the force
// and ZV the window's CASE analysis holds, to nine digits.
TEST(BedBlowInTheWindowTest, ARecordWithoutASectionFitsAlikeInTheWindowAndTheTool)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    QTemporaryDir folder;
    const Bed bed = BedPile("B13");
    const QString numbered = folder.filePath(QStringLiteral("B13.000"));
    const ToolRun saved =
        RunQueryTool({QStringLiteral("save-as"), WriteRecord(folder, bed), QStringLiteral("--out"), numbered});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    ProgramWindow window;
    window.OpenForMatching(numbered);
    EXPECT_TRUE(window.AutoCalculate().empty());
    const CTvxModel& model = window.Model();

    const FrameState& state = window.Frame().frameState();
    const CCaseCalc& calc = state.GetCaseCalc();
    const std::string csv = folder.filePath(QStringLiteral("B13.csv")).toStdString();
    {
        std::ofstream out(csv);
        out << "time_ms,force_kN,zv_kN\n";
        char line[96];
        for (int i = 0; i < calc.GetCount(); ++i) {
            std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n",
                          static_cast<double>(calc.GetDt()) * static_cast<double>(i),
                          static_cast<double>(calc.GetForceSeries().ValueAt(i)),
                          static_cast<double>(calc.GetZVSeries().ValueAt(i)));
            out << line;
        }
        ASSERT_TRUE(out.good());
    }
    const auto number = [](float x) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(x));
        return std::string(text);
    };
    // The ground where the window puts it: the record's test length less
    // its embedded length below the gauges.
    const TestParamBlock& p = state.GetTestParams();
    const float embedded = calc.GetLength() - (p.testLength - p.embeddedLength);
    const std::string json = RunFit({"--csv", csv, "--length", number(calc.GetLength()), "--wave-speed",
                                     number(calc.GetWaveSpeed()), "--material-wave-speed",
                                     number(calc.GetMaterialWaveSpeed()), "--density", number(calc.GetDensity()),
                                     "--area", number(calc.GetArea()), "--embedded-length", number(embedded)});
    EXPECT_NEAR(model.GetShaftResistance(), Value(json, "shaft"), 0.01 * bed.blow.shaft);
    const std::size_t toe = json.find("\"toe_params\"");
    EXPECT_NEAR(model.GetToeValue('R'), Value(json, "R", toe), 0.01 * bed.blow.toe);
    EXPECT_NEAR(model.GetMatchQuality(), Value(json, "mq_end"), 0.005);
    // Both put the shaft on the same perimeter, segment by segment.
    std::size_t at = json.find("\"segments\"");
    for (int i = 0; i < model.GetSegmentCount(); ++i) {
        at = json.find("{\"depth_below_gauges\"", at + 1);
        ASSERT_NE(at, std::string::npos);
        const double ru = static_cast<double>(model.GetSegmentValue('R', i) * model.GetSegmentValue('C', i) *
                                              model.GetSegmentLength());
        EXPECT_NEAR(ru, Value(json, "ru", at), 0.01 * bed.blow.shaft) << i;
    }
}

// B11: a spliced H pile, 0.0222 m2 down to 11.3 m below the gauges and
// 0.0168 m2 below. The engineer gives the model the lighter section's
// impedance the window's way: the Z radio, a drag over the bars of the
// segments below the splice, the slider moved with the keys to 0.0168 /
// 0.0222 of the gauge section's 901 kN.s/m. Auto Calculate then moves the
// soil, never those impedances, and puts nothing on the pile above grade.
TEST(BedBlowInTheWindowTest, AutoCalculateKeepsTheImpedancesTheEngineerSet)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    QTemporaryDir folder;
    const Bed bed = BedPile("B11");
    ASSERT_EQ(bed.blow.sectionChanges.size(), 1u);
    const double splice = bed.blow.sectionChanges[0].depth;
    const double ratio = bed.blow.sectionChanges[0].area / bed.blow.area;
    ProgramWindow window;
    window.OpenForMatching(WriteRecord(folder, bed));
    const CTvxModel& model = window.Model();
    const int n = model.GetSegmentCount();
    const double dL = model.GetSegmentLength();
    const double gaugeZ = bed.blow.density * bed.blow.waveSpeed * bed.blow.area;
    ASSERT_NEAR(model.GetSegmentValue('Z', 0), gaugeZ, 1e-3 * gaugeZ);
    // The segments wholly below the splice, the first one's top below it.
    const int first = static_cast<int>(std::floor(splice / dL)) + 1;

    SoilModelPanel& soil = *window.Match().SoilPanel();
    QTest::mouseClick(soil.Radio(0), Qt::LeftButton);
    ASSERT_TRUE(soil.Radio(0)->isChecked());
    // Bar k of the chart spans k pw / n + 30 to (k + 1) pw / n + 30, pw the
    // chart's width less 60.
    QWidget* chart = soil.Chart();
    const int pw = chart->width() - 60;
    const auto bar = [&](int k) { return QPoint((k * pw / n + (k + 1) * pw / n) / 2 + 30, chart->height() / 2); };
    QTest::mousePress(chart, Qt::LeftButton, {}, bar(first));
    QTest::mouseMove(chart, bar(n - 1));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, bar(n - 1));
    // The slider runs from 1.5 times the gauge impedance at its top (0) to
    // 10 at its bottom (1000).
    const double high = std::trunc(1.5 * gaugeZ);
    const int pos = static_cast<int>(std::lround(1000.0 * (1.0 - (ratio * gaugeZ - 10.0) / (high - 10.0))));
    QSlider* slider = soil.Slider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Home);
    ASSERT_EQ(slider->value(), 0);
    // Which way the keys move the thumb depends on how the slider stands.
    QTest::keyClick(slider, Qt::Key_PageDown);
    const bool downward = slider->value() > 0;
    const Qt::Key page = downward ? Qt::Key_PageDown : Qt::Key_PageUp;
    const Qt::Key line = downward ? Qt::Key_Down : Qt::Key_Up;
    QTest::keyClick(slider, Qt::Key_Home);
    for (int k = 0; k < 1000 && slider->value() + slider->pageStep() <= pos; ++k)
        QTest::keyClick(slider, page);
    for (int k = 0; k < 1000 && slider->value() < pos; ++k)
        QTest::keyClick(slider, line);
    ASSERT_EQ(slider->value(), pos);
    std::vector<float> set(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        set[static_cast<std::size_t>(i)] = model.GetSegmentValue('Z', i);
        const double expected = i < first ? gaugeZ : ratio * gaugeZ;
        // The slider's step is (1.5 x 901 - 10) / 1000 = 1.3 kN.s/m.
        EXPECT_NEAR(set[static_cast<std::size_t>(i)], expected, 1.4) << i;
    }

    EXPECT_TRUE(window.AutoCalculate().empty());
    double aboveGrade = 0.0;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(model.GetSegmentValue('Z', i), set[static_cast<std::size_t>(i)]) << i;
        if (model.GetDepthBelowGrade(i) <= 0.0f)
            aboveGrade += static_cast<double>(model.GetSegmentValue('R', i));
    }
    EXPECT_EQ(aboveGrade, 0.0);
}

// The last blow of the sample drive, P07's 20th at 17 m, opened from the
// driving record and fitted with Auto Calculate from the program's defaults
// finds the soil the blow was made with (tarvex-samplegen --soil P07-20):
// the shaft 1.6 m x 626 kPa.m = 1001.6 kN, the toe 0.16 m2 x 8500 kPa =
// 1360 kN, 2361.6 kN in all; within 15 % on the shaft and the toe and 5 %
// on the total, as the fit must on the bed. The Result box shows them.
TEST(BedBlowInTheWindowTest, AutoCalculateFindsTheSoilOfTheSampleDrivesLastBlow)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    ProgramWindow window;
    window.OpenForMatching(QString::fromStdString(Sample("P07.VMDX")), 20);
    EXPECT_TRUE(window.AutoCalculate().empty());
    constexpr double kShaft = 1001.6, kToe = 1360.0, kTotal = kShaft + kToe;
    const double shaft = window.Match().ResultEdit(0)->text().toDouble();
    const double toe = window.Match().ResultEdit(1)->text().toDouble();
    const double total = window.Match().ResultEdit(2)->text().toDouble();
    EXPECT_NEAR(shaft, kShaft, 0.15 * kShaft);
    EXPECT_NEAR(toe, kToe, 0.15 * kToe);
    EXPECT_NEAR(total, kTotal, 0.05 * kTotal);
}

namespace {

// A 10 m, 0.4 m square concrete pile on rock: a toe of 8,000 kN on a 1 mm
// quake, which the 0.35 m drop of B02's ram moves well short of it. The
// model's toe may take 20 MPa over the area the toe bears on, the 1.6 m
// perimeter's circle of 1.6^2 / (4 pi) m2: 4,074 kN, half the rock's.
Bed PileOnRock()
{
    Bed bed = BedPile("B02");
    bed.pile.id = "R10";
    bed.pile.pile.sections = {{10.0, 0.16}};
    bed.pile.perimeter = 1.6;
    bed.pile.pile.toeResistance = 8000.0;
    bed.pile.pile.toeQuake = 0.001;
    bed.blow = pilesim::MakeBedBlow(bed.pile);
    return bed;
}
constexpr double kPi = 3.14159265358979;
const double kRockToeBound = 20000.0 * 1.6 * 1.6 / (4.0 * kPi);

// The values the tool's JSON names on a bound, in its own words.
std::vector<std::string> BoundTexts(const std::string& json)
{
    std::vector<std::string> texts;
    const std::string tag = "\"text\": \"";
    for (auto at = json.find(tag, json.find("\"on_bounds\"")); at != std::string::npos; at = json.find(tag, at + 1)) {
        const auto start = at + tag.size();
        texts.push_back(json.substr(start, json.find('"', start) - start));
    }
    return texts;
}

// The texts of a fit record's printed signal-matching pages (mode 5) and of
// its Word record report, as the tool writes them into FOLDER under STEM.
void ReadPrintedAndWordTexts(const QString& fit, const QTemporaryDir& folder, const QString& stem, std::string& printedText,
                             std::string& wordText, std::string* firstPageText = nullptr)
{
    const QString pdf = folder.filePath(stem + QStringLiteral(".pdf"));
    const ToolRun printed = RunQueryTool({QStringLiteral("print"), fit, QStringLiteral("--mode"), QStringLiteral("5"),
                                          QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    PdfWords words;
    ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words));
    printedText.clear();
    for (const PdfWord& word : words.words) {
        printedText += word.text + " ";
        if (firstPageText != nullptr && word.page == 1)
            *firstPageText += word.text + " ";
    }
    const QString docx = folder.filePath(stem + QStringLiteral(".docx"));
    const ToolRun reported = RunQueryTool({QStringLiteral("report"), QStringLiteral("record"), fit,
                                           QStringLiteral("--mode"), QStringLiteral("5"), QStringLiteral("--out"), docx});
    ASSERT_EQ(reported.exitCode, 0) << reported.err;
    const docx::Parts parts = docx::Unzip(docx.toStdString());
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(parts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
    wordText = docx::Text(document.RootElement());
}

// Opens the stored fit record of P07-20, whose toe holds 1360 kN, as the
// engineer opens it.
void OpenStoredFit(ProgramWindow& window)
{
    FileDialogAnswer answer(QString::fromStdString(Sample("P07-20.fit")));
    window.Command(kOpenWaveFile);
}

// Opens Border Set with its button, types each value into its upper-bound
// field (0 the toe's resistance) and clicks OK.
void TypeUpperBounds(ProgramWindow& window, const std::vector<std::pair<int, QString>>& values)
{
    WhenDialogOpens<CBndSetDlg>([&values](CBndSetDlg& dialog) {
        for (const auto& [edit, value] : values) {
            QLineEdit* field = dialog.BottomEdit(edit);
            field->selectAll();
            QTest::keyClicks(field, value);
        }
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(window.Match().Button(kBorderSet), Qt::LeftButton);
}

// Saves the result record as FIT through the frame's command and gives what
// the tool's open says of its fit.
void SaveAndOpenWithTool(ProgramWindow& window, const QString& fit, std::string& stored)
{
    {
        FileDialogAnswer answer(fit);
        window.Command(kSaveResultRecord);
    }
    const ToolRun opened = RunQueryTool({QStringLiteral("open"), fit});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    stored = opened.out.substr(opened.out.find("\"fit\""));
}

} // namespace

// The pile on rock, fitted in the window with Auto Calculate and by
// `tarvex-inspect fit` from the same blow and pile: its toe resistance ends
// on its upper bound, so neither gives it as found. The window's box says
// the toe carries at least the bound and names every other value on a
// bound; the Result box shows Rd and R with "≥" and says why in its
// title; the tool gives no toe, the same least toe and the same values on
// bounds. Saved as a .fit and opened again, the record says so still.
TEST(BedBlowInTheWindowTest, AToeOnItsUpperBoundIsALowerBoundInTheWindowTheToolAndTheFit)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    QTemporaryDir folder;
    const Bed bed = PileOnRock();
    ASSERT_LT(bed.blow.maxToeDisplacement, bed.blow.toeQuake);
    ProgramWindow window;
    window.OpenForMatching(WriteRecord(folder, bed));
    EXPECT_TRUE(window.AutoCalculate().empty());
    const auto& boxes = sink.messages();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& text = boxes[0].text;
    char bound[64];
    std::snprintf(bound, sizeof bound, "ended on its upper bound of %.0f kN", kRockToeBound);
    EXPECT_NE(text.find(bound), std::string::npos) << text;
    const QString rd = window.Match().ResultEdit(1)->text();
    ASSERT_TRUE(rd.startsWith(QStringLiteral("\u2265 "))) << rd.toStdString();
    EXPECT_NEAR(rd.mid(2).toDouble(), kRockToeBound, 1.0);
    // The fit puts what the bound keeps off the toe on the shaft near it:
    // the shaft with the toe's least is no least of the pile, nor marked so.
    EXPECT_FALSE(window.Match().ResultEdit(2)->text().startsWith(QStringLiteral("\u2265 ")));
    EXPECT_NE(text.find("no least value of the pile"), std::string::npos) << text;
    EXPECT_NE(window.Match().ResultBox()->title(), QStringLiteral("Result"));

    const std::string csv = folder.filePath(QStringLiteral("R10.csv")).toStdString();
    ASSERT_TRUE(pilesim::WriteBlowCsv(bed.blow, csv));
    const std::string json = RunFit(pilesim::FitCommandOptions(bed.blow, csv));
    EXPECT_NE(json.find("\"toe_mobilised\": false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"toe_on_upper_bound\": true"), std::string::npos) << json;
    EXPECT_NE(json.find("\"toe\": null"), std::string::npos) << json;
    EXPECT_NEAR(Value(json, "toe_at_least"), rd.mid(2).toDouble(), 1.0);
    // The window names the same values on bounds as the tool, the toe's
    // resistance apart, which its first sentence gives.
    for (const std::string& named : BoundTexts(json)) {
        if (named.rfind("toe resistance", 0) != 0) {
            EXPECT_NE(text.find(named), std::string::npos) << named << "\n" << text;
        }
    }
    const bool matches = json.find("\"matches_blow\": true") != std::string::npos;
    EXPECT_EQ(text.find("does not match the blow") == std::string::npos, matches) << text;

    // Stored as a .fit from the result mode and opened again, the record
    // gives no toe either, and names the same values on bounds.
    QTest::mouseClick(window.Match().Button(kViewResult), Qt::LeftButton);
    const QString fit = folder.filePath(QStringLiteral("R10.fit"));
    std::string stored;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpenWithTool(window, fit, stored));
    EXPECT_NE(stored.find("\"toe_mobilised\": false"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"toe_on_upper_bound\": true"), std::string::npos) << stored;
    EXPECT_NEAR(Value(stored, "toe_at_least"), kRockToeBound, 1.0);
    EXPECT_EQ(BoundTexts(stored), BoundTexts(json));

    // Its printed pages and its Word report give the toe and the total as
    // the least they are, and say why.
    std::string page;
    std::string word;
    ASSERT_NO_FATAL_FAILURE(ReadPrintedAndWordTexts(fit, folder, QStringLiteral("R10"), page, word));
    char toeAtLeast[64];
    std::snprintf(toeAtLeast, sizeof toeAtLeast, "At Toe:\u2265%.1f", kRockToeBound);
    for (const auto& [name, content] : {std::pair{"printed", page}, std::pair{"Word", word}}) {
        SCOPED_TRACE(name);
        EXPECT_NE(content.find(toeAtLeast), std::string::npos) << content.substr(0, 400);
        EXPECT_EQ(content.find("Capacity:\u2265"), std::string::npos) << content.substr(0, 400);
        EXPECT_NE(content.find(bound), std::string::npos) << content;
        for (const std::string& named : BoundTexts(json)) {
            if (named.rfind("toe resistance", 0) != 0) {
                EXPECT_NE(content.find(named), std::string::npos) << named;
            }
        }
    }
}

namespace {

// A concrete pile of a large section on dense ground, struck by a ram
// heavy enough for it: its toe resistance is far above the 5,000 kN the
// model once held.
struct LargeSection {
    const char* id;
    double length;    // m below the top
    double area;      // m2
    double perimeter; // m
    double shaft;     // kN
    double toe;       // kN
    double ramMass;   // kg
};

Bed LargeSectionPile(const LargeSection& p)
{
    Bed bed = BedPile("B02");
    bed.pile.id = p.id;
    bed.pile.pile.sections = {{p.length, p.area}};
    bed.pile.perimeter = p.perimeter;
    bed.pile.pile.shaftResistance = p.shaft;
    bed.pile.pile.shaftLayers = {{0.0, p.length, 0.6, 1.0}};
    bed.pile.pile.toeResistance = p.toe;
    bed.pile.pile.ram.ramMass = p.ramMass;
    // The cushion in proportion to the section, as the bed's 0.25 m2 pile
    // has 0.8e6 kN/m.
    bed.pile.pile.ram.cushionStiffness = 0.8e6 * p.area / 0.25;
    bed.blow = pilesim::MakeBedBlow(bed.pile);
    return bed;
}

// What the fit leaves in the model: R, Q, J and Z of every segment, the
// toe's G, R, Q and J, and the match quality.
struct FittedModel {
    std::vector<float> segments;
    std::vector<float> toe;
    double mq = 0.0;
    double shaft = 0.0;
};

FittedModel FittedModelOf(const CTvxModel& model)
{
    FittedModel m;
    for (int i = 0; i < model.GetSegmentCount(); ++i)
        for (const char letter : {'R', 'Q', 'J', 'Z'})
            m.segments.push_back(model.GetSegmentValue(letter, i));
    for (const char letter : {'G', 'R', 'Q', 'J'})
        m.toe.push_back(model.GetToeValue(letter));
    m.mq = static_cast<double>(model.GetMatchQuality());
    m.shaft = static_cast<double>(model.GetShaftResistance());
    return m;
}

} // namespace

// Piles of 1 m2 (a 1 m square, 4 m round) and of 10 m2 (a 2 m x 5 m
// barrette, 14 m round), fitted with Auto Calculate within the default
// bounds (the toe up to 20 MPa over its bearing area: 25,465 and 311,943
// kN), saved with Save Result Record and opened again, in the window and
// by `tarvex-inspect open`: the soil, the toe and the match quality are
// those the fit ended on, and no notice says the fit was made with another
// model. The model used to drop a toe above 5,000 kN on opening (P12 with
// 1 m2: 11,028 kN saved, 500 kN and MQ 5.75 reopened).
TEST(BedBlowInTheWindowTest, AFitOfALargeSectionReopensAsItWasSaved)
{
    const LargeSection piles[] = {
        {"S01", 12.0, 1.0, 4.0, 1500.0, 9000.0, 40000.0},
        {"S10", 20.0, 10.0, 14.0, 12000.0, 60000.0, 400000.0},
    };
    for (const LargeSection& pile : piles) {
        SCOPED_TRACE(pile.id);
        LanguageScope english(kEnglish);
        ConfigHomeScope config;
        RecordingMessageSink sink;
        QTemporaryDir folder;
        const Bed bed = LargeSectionPile(pile);
        ProgramWindow window;
        window.OpenForMatching(WriteRecord(folder, bed));
        window.AutoCalculate();
        const FittedModel fitted = FittedModelOf(window.Model());
        // The case this guards: a toe above what the model once held.
        ASSERT_GT(fitted.toe[1], 5000.0f);

        QTest::mouseClick(window.Match().Button(kViewResult), Qt::LeftButton);
        const QString fit = folder.filePath(QString::fromLatin1(pile.id) + QStringLiteral(".fit"));
        {
            FileDialogAnswer answer(fit);
            window.Command(kSaveResultRecord);
        }
        ASSERT_TRUE(QFileInfo::exists(fit));
        sink.clear();
        {
            FileDialogAnswer answer(fit);
            window.Command(kOpenWaveFile);
        }
        ASSERT_EQ(window.Frame().GetFunctionMode(), FrameState::ModeMatchAnalysis);
        EXPECT_TRUE(sink.messages().empty()) << sink.messages().front().text;
        const FittedModel reopened = FittedModelOf(window.Model());
        EXPECT_EQ(reopened.segments, fitted.segments);
        EXPECT_EQ(reopened.toe, fitted.toe);
        EXPECT_NEAR(reopened.mq, fitted.mq, 1e-4 * fitted.mq);

        const ToolRun opened = RunQueryTool({QStringLiteral("open"), fit});
        ASSERT_EQ(opened.exitCode, 0) << opened.err;
        const std::string stored = opened.out.substr(opened.out.find("\"fit\""));
        EXPECT_NE(stored.find("\"notice\": null"), std::string::npos) << stored;
        EXPECT_NEAR(Value(stored, "mq"), fitted.mq, 1e-4 * fitted.mq);
        EXPECT_NEAR(Value(stored, "shaft"), fitted.shaft, 1e-4 * fitted.shaft);
    }
}

// The sample's .fit record, a 0.4 m square pile (1.6 m round, 0.16 m2),
// opened in the window: "Default" in "Border Set" gives the toe the bound
// every other record kind gives it, 20 MPa over the area the toe bears on,
// the circle its perimeter encloses (1.6^2 / (4 pi) m2, larger than the
// section): 4,074 kN. The record's segments keep that perimeter; the model
// used to be built with the 1 m of a record without a section, which gave
// the section's 0.16 m2 and 3,200 kN.
TEST(BedBlowInTheWindowTest, BorderSetDefaultOnAFitRecordGivesTheDocumentedToeBound)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    ProgramWindow window;
    OpenStoredFit(window);
    ASSERT_EQ(window.Frame().GetFunctionMode(), FrameState::ModeMatchAnalysis);
    const double bound = 20000.0 * 1.6 * 1.6 / (4.0 * kPi);
    QString shown;
    WhenDialogOpens<CBndSetDlg>([&shown](CBndSetDlg& dialog) {
        QTest::mouseClick(dialog.DefaultButton(), Qt::LeftButton);
        shown = dialog.BottomEdit(0)->text();
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(window.Match().Button(kBorderSet), Qt::LeftButton);
    EXPECT_NEAR(shown.toDouble(), bound, 1.0) << shown.toStdString();
    EXPECT_NEAR(window.Model().GetDefaultUpper('R'), bound, 1.0);
}

namespace {

// B15 as the bed records it, faded to rest at the end of its 51.15 ms; or
// cut while the pile still moves, as C15.
Bed PipeRecordedFor51Ms(bool atRest)
{
    Bed bed = BedPile("B15");
    bed.pile.endsAtRest = atRest;
    bed.pile.id = atRest ? "B15" : "C15";
    bed.blow = pilesim::MakeBedBlow(bed.pile);
    return bed;
}

// The text with no white space: the office suite sets a metafile's text
// in runs of letters and lines of its own, and pdftotext puts spaces and
// line breaks where it finds them.
std::string WithoutSpaces(const std::string& text)
{
    std::string joined;
    for (const char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f' && c != '\t')
            joined += c;
    return joined;
}

// "Output image" of the page on show: the "EMF" button, the picture's name
// typed into the save dialog and Enter, "Cancel" to the question whether
// to show it in its folder, then "Exit".
void OutputImageAsEmf(ProgramWindow& window, RecordingMessageSink& sink, const QString& path, bool zh)
{
    sink.pushAnswer(MsgBox::IDCANCEL);
    bool named = false;
    WhenDialogOpens<BMPOutDlg>([&named, path, zh](BMPOutDlg& dialog) {
        QTimer answer;
        answer.setInterval(20);
        int tries = 0;
        QObject::connect(&answer, &QTimer::timeout, [&answer, &named, &tries, path] {
            auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = save != nullptr ? save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (name == nullptr) {
                // Ten seconds without the save dialog: the test ends and fails.
                if (++tries > 500)
                    answer.stop();
                return;
            }
            answer.stop();
            named = true;
            // Pasted, so that no completion list opens over the field.
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        answer.start();
        ClickShownButton(dialog, zh ? QStringLiteral("EMF文件") : QStringLiteral("EMF"));
        answer.stop();
        ClickShownButton(dialog, zh ? QStringLiteral("退出") : QStringLiteral("Exit"));
    });
    window.Command(kOutputImage);
    EXPECT_TRUE(named);
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

// The texts of the metafiles STEM.emf, as the office suite draws them:
// converted to PDF in one run, read by pdftotext, white space dropped.
std::vector<std::string> MetafileTexts(const QTemporaryDir& folder, const std::vector<std::string>& stems)
{
    const OfficeTools office = FindOfficeTools();
    EXPECT_TRUE(office.Found()) << kInstallOfficeTools;
    std::vector<std::string> convert =
        OfficePdfConversion(office, folder.path().toStdString() + "/profile", folder.path().toStdString());
    for (const std::string& stem : stems)
        convert.push_back(stem + ".emf");
    EXPECT_TRUE(RunProgram(convert, folder.filePath(QStringLiteral("soffice.log")).toStdString(),
                           std::chrono::seconds(600)));
    std::vector<std::string> texts;
    for (const std::string& stem : stems) {
        EXPECT_TRUE(RunProgram({office.pdftotext, stem + ".pdf", "-"}, stem + ".txt", std::chrono::seconds(60)))
            << stem;
        std::ifstream in(stem + ".txt");
        texts.push_back(WithoutSpaces(std::string(std::istreambuf_iterator<char>(in), {})));
    }
    return texts;
}

} // namespace

// B15, a 42 m steel pipe with its shaft strongest near the toe, recorded for} // namespace

// B15, a 42 m steel pipe with its shaft strongest near the toe, recorded for
// 51.15 ms as the bed records it, once faded to rest at the end and once cut
// while the pile still moves. The cut record's end cannot tell a drift of
// the accelerometer from the pile's motion: it is worked as measured, and
// Result Info in the window and `tarvex-inspect open` say that this record
// may end before the pile came to rest; of the record that ends at rest
// they say nothing. Nothing was taken off either.
TEST(BedBlowInTheWindowTest, ARecordCutBeforeThePileCameToRestSaysSo)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    QTemporaryDir folder;
    for (const bool atRest : {true, false}) {
        SCOPED_TRACE(atRest ? "at rest" : "cut");
        const Bed bed = PipeRecordedFor51Ms(atRest);
        const QString record = WriteRecord(folder, bed);
        const ToolRun opened = RunQueryTool({QStringLiteral("open"), record});
        ASSERT_EQ(opened.exitCode, 0) << opened.err;
        const std::string drift = opened.out.substr(opened.out.find("\"drift\""));
        EXPECT_NE(drift.find(atRest ? "\"may_end_before_rest\": false" : "\"may_end_before_rest\": true"),
                  std::string::npos)
            << drift.substr(0, 300);

        ProgramWindow window;
        {
            FileDialogAnswer answer(record);
            window.Command(kOpenWaveFile);
        }
        auto* description = window.Frame().findChild<QPlainTextEdit*>(QStringLiteral("Description"));
        ASSERT_NE(description, nullptr);
        const std::string shown = description->toPlainText().toStdString();
        const std::size_t notice = shown.find("The record may end before the pile came to rest");
        if (atRest) {
            EXPECT_EQ(notice, std::string::npos) << shown;
            continue;
        }
        ASSERT_NE(notice, std::string::npos) << shown;
        EXPECT_NE(shown.find("its velocity is worked as measured, without a drift correction.", notice),
                  std::string::npos)
            << shown;
        EXPECT_EQ(Value(drift, "zv_moved"), 0.0) << drift.substr(0, 300);
        EXPECT_EQ(Value(drift, "set_moved"), 0.0) << drift.substr(0, 300);

        // The CASE report of the blow says so too.
        const QString docx = folder.filePath(QStringLiteral("C15.docx"));
        const ToolRun reported = RunQueryTool({QStringLiteral("report"), QStringLiteral("record"), record,
                                               QStringLiteral("--mode"), QStringLiteral("2"), QStringLiteral("--out"),
                                               docx});
        ASSERT_EQ(reported.exitCode, 0) << reported.err;
        const docx::Parts parts = docx::Unzip(docx.toStdString());
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(parts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
        const std::string word = docx::Text(document.RootElement());
        const std::string sentence = shown.substr(notice, shown.find('\n', notice) - notice);
        EXPECT_NE(word.find(sentence), std::string::npos) << word;

        // So does every document that shows the record's CASE values, in
        // both languages: the CASE capacity report the client receives in
        // every format, printed and in Word; Curve Print's CASE analysis and
        // result pages; the pile-driving report, printed and in Word, which
        // names the blow.
        struct Document {
            std::string name;
            QStringList arguments;
            bool inWord;
            bool driving;
        };
        std::vector<Document> documents;
        for (int format = 1; format <= 5; ++format) {
            for (const bool inWord : {false, true}) {
                const QString out = folder.filePath(QStringLiteral("C15-case.") + (inWord ? "docx" : "pdf"));
                documents.push_back({"CASE report format " + std::to_string(format) + (inWord ? " Word" : " printed"),
                                     {QStringLiteral("report"), QStringLiteral("case"), record, QStringLiteral("--format"),
                                      QString::number(format), QString::fromLatin1(inWord ? "--docx" : "--pdf"), out},
                                     inWord,
                                     false});
            }
        }
        for (const char* mode : {"2", "4"})
            documents.push_back({std::string("Curve Print mode ") + mode,
                                 {QStringLiteral("print"), record, QStringLiteral("--mode"), QString::fromLatin1(mode),
                                  QStringLiteral("--pdf"), folder.filePath(QStringLiteral("C15-curve.pdf"))},
                                 false,
                                 false});
        for (const bool inWord : {false, true}) {
            const QString out = folder.filePath(QStringLiteral("C15-driving.") + (inWord ? "docx" : "pdf"));
            documents.push_back({std::string("pile-driving report") + (inWord ? " Word" : " printed"),
                                 {QStringLiteral("report"), QStringLiteral("driving"), record,
                                  QString::fromLatin1(inWord ? "--docx" : "--pdf"), out},
                                 inWord,
                                 true});
        }
        // The integrity report's BETA is read from the same ZV: under its
        // signal curves.
        documents.push_back({"integrity report printed",
                             {QStringLiteral("report"), QStringLiteral("integrity"), record, QStringLiteral("--pdf"),
                              folder.filePath(QStringLiteral("C15-integrity.pdf"))},
                             false,
                             false});
        // The pile-driving workbook holds the blow's values as numbers; a
        // line under its table names the blow, as the driving report does.
        documents.push_back({"pile-driving workbook",
                             {QStringLiteral("export"), record, QStringLiteral("--kind"), QStringLiteral("driving"),
                              QStringLiteral("--out"), folder.filePath(QStringLiteral("C15-driving.xlsx"))},
                             false,
                             true});
        for (const char* language : {"en", "zh"}) {
            const bool zh = std::string(language) == "zh";
            for (const Document& written : documents) {
                SCOPED_TRACE(std::string(language) + " " + written.name);
                // The driving report names the blow.
                const std::string expected =
                    written.driving
                        ? (zh ? std::string("锤击 1 的记录可能在桩停止运动之前结束：速度按实测计算，未作漂移修正。")
                              : std::string("The record of blow 1 may end before the pile came to rest: its velocity "
                                            "is worked as measured, without a drift correction."))
                        : (zh ? std::string("记录可能在桩停止运动之前结束：速度按实测计算，未作漂移修正。") : sentence);
                const ToolRun report = RunQueryTool(written.arguments +
                                                    QStringList{QStringLiteral("--lang"), QString::fromLatin1(language)});
                ASSERT_EQ(report.exitCode, 0) << report.err;
                const std::string out = written.arguments.at(written.arguments.size() - 1).toStdString();
                std::string text;
                const bool workbook = out.ends_with(".xlsx");
                if (workbook) {
                    // The sentence holds nothing XML escapes: read as stored.
                    const docx::Parts sheetParts = docx::Unzip(out);
                    for (const char* part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"})
                        if (sheetParts.count(part) != 0)
                            text += sheetParts.at(part);
                } else if (written.inWord) {
                    const docx::Parts caseParts = docx::Unzip(out);
                    tinyxml2::XMLDocument caseDocument;
                    ASSERT_EQ(caseDocument.Parse(caseParts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
                    text = docx::Text(caseDocument.RootElement());
                } else {
                    // The printed lines wrap the sentence: read as one line.
                    PdfWords words;
                    ASSERT_TRUE(ReadPdfWords(out, words));
                    for (const PdfWord& w : words.words)
                        text += (text.empty() || zh ? "" : " ") + w.text;
                    // Set in the Simplified Chinese face, as the page's other
                    // Chinese, not in a Japanese one the system falls back to.
                    const std::string fonts = folder.filePath(QStringLiteral("fonts.txt")).toStdString();
                    ASSERT_TRUE(RunProgram({FindProgram("pdffonts"), out}, fonts, std::chrono::seconds(60)));
                    std::ifstream listed(fonts);
                    const std::string faces((std::istreambuf_iterator<char>(listed)), std::istreambuf_iterator<char>());
                    EXPECT_EQ(faces.find("CJKjp"), std::string::npos) << faces;
                }
                const std::string wanted = zh && !written.inWord && !workbook
                                               ? [&] {
                                                     std::string joined;
                                                     for (const char c : expected)
                                                         if (c != ' ')
                                                             joined += c;
                                                     return joined;
                                                 }()
                                               : expected;
                EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text.substr(0, 2000);
            }
        }
    }
}

// The picture of a CASE page is what the engineer pastes into a report:
// "Output image" as EMF in the window, and `tarvex-inspect picture`. Of the
// record cut before the pile came to rest (C15) the CASE analysis page and
// the CASE result's value tables say so under their content, the sentence
// Result Info shows beside the page, with its kN, in either language; so
// do the integrity report's signal curves (the picture its Word report
// holds), under which its BETA is read. The pictures of the same pipe
// recorded to rest (B15) and of the sample P12 say nothing of it. The
// office suite reads the metafiles' texts back. A BMP is drawn by the same
// painting routine as the EMF, into pixels no reader turns back into words.
TEST(BedBlowInTheWindowTest, ThePicturesOfTheCasePagesSayWhenTheRecordMayEndBeforeRest)
{
    ConfigHomeScope config;
    QTemporaryDir folder;
    const std::vector<std::pair<std::string, QString>> records = {
        {"C15", WriteRecord(folder, PipeRecordedFor51Ms(false))},
        {"B15", WriteRecord(folder, PipeRecordedFor51Ms(true))},
        {"P12", QString::fromStdString(Sample("P12.VMD"))}};
    // Each picture, with a text every picture of its page shows (so that a
    // picture read as nothing fails) and the notice it must carry, none
    // for a record that ends at rest.
    struct Picture {
        std::string name;
        std::string path;
        std::string pageText;
        std::string notice;
    };
    std::vector<Picture> pictures;
    for (const bool zh : {false, true}) {
        const LanguageScope language(zh ? kChinese : kEnglish);
        const std::string lead = zh ? "记录可能在桩停止运动之前结束" : "The record may end before the pile came to rest";
        for (const auto& [name, record] : records) {
            const std::string traced = name + (zh ? " zh" : " en");
            SCOPED_TRACE(traced);
            RecordingMessageSink sink;
            ProgramWindow window;
            {
                FileDialogAnswer answer(record);
                window.Command(kOpenWaveFile);
            }
            window.Command(kCaseAnalysis);
            ASSERT_EQ(window.Frame().GetFunctionMode(), FrameState::ModeCaseAnalysis);
            auto* description = window.Frame().findChild<QPlainTextEdit*>(QStringLiteral("Description"));
            ASSERT_NE(description, nullptr);
            const std::string shown = description->toPlainText().toStdString();
            const std::size_t at = shown.find(lead);
            ASSERT_EQ(at != std::string::npos, name == "C15") << shown;
            const std::string sentence = at == std::string::npos ? "" : shown.substr(at, shown.find('\n', at) - at);

            // The CASE analysis page on show, then the CASE result's value
            // tables, their tab clicked.
            const QString stem = folder.filePath(QString::fromStdString(name + (zh ? "-zh" : "-en")));
            ASSERT_NO_FATAL_FAILURE(OutputImageAsEmf(window, sink, stem + QStringLiteral("-analysis.emf"), zh));
            pictures.push_back({traced + " window analysis", (stem + QStringLiteral("-analysis")).toStdString(), "ZV",
                                sentence});
            window.Command(kResultInterface);
            ASSERT_EQ(window.Frame().GetFunctionMode(), FrameState::ModeCaseResult);
            auto* result = dynamic_cast<CCaseResTabView*>(window.Frame().GetActiveView());
            ASSERT_NE(result, nullptr);
            auto* tabs = result->findChild<QTabBar*>();
            ASSERT_NE(tabs, nullptr);
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
            ProgramWindow::Settle();
            ASSERT_EQ(result->currentPage(), 1);
            ASSERT_NO_FATAL_FAILURE(OutputImageAsEmf(window, sink, stem + QStringLiteral("-values.emf"), zh));
            pictures.push_back({traced + " window values", (stem + QStringLiteral("-values")).toStdString(), "RMX",
                                sentence});

            // The tool, the same two pages.
            for (const auto& [mode, tab, pageText] : {std::tuple{"2", "FZV/WDWU", "ZV"},
                                                      std::tuple{"4", "Value Result", "RMX"}}) {
                const QString out = stem + QStringLiteral("-tool") + QString::fromLatin1(mode);
                const ToolRun run = RunQueryTool({QStringLiteral("picture"), record, QStringLiteral("--mode"),
                                                  QString::fromLatin1(mode), QStringLiteral("--tab"),
                                                  QString::fromLatin1(tab), QStringLiteral("--format"),
                                                  QStringLiteral("emf"), QStringLiteral("--out"),
                                                  out + QStringLiteral(".emf"), QStringLiteral("--lang"),
                                                  QString::fromLatin1(zh ? "zh" : "en")});
                ASSERT_EQ(run.exitCode, 0) << run.err;
                pictures.push_back({traced + " tool mode " + mode, out.toStdString(), pageText, sentence});
            }
            // The integrity report's signal curves, the picture its Word
            // report holds, under the BETA read from them.
            const QString integrity = stem + QStringLiteral("-integrity");
            const ToolRun curves = RunQueryTool({QStringLiteral("integrity"), record, QStringLiteral("--out"),
                                                 integrity + QStringLiteral(".emf"), QStringLiteral("--lang"),
                                                 QString::fromLatin1(zh ? "zh" : "en")});
            ASSERT_EQ(curves.exitCode, 0) << curves.err;
            pictures.push_back({traced + " integrity curves", integrity.toStdString(), "ZV", sentence});
        }
    }

    std::vector<std::string> stems;
    for (const Picture& picture : pictures)
        stems.push_back(picture.path);
    const std::vector<std::string> texts = MetafileTexts(folder, stems);
    ASSERT_EQ(texts.size(), pictures.size());
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const Picture& picture = pictures[k];
        SCOPED_TRACE(picture.name);
        const std::string& text = texts[k];
        ASSERT_NE(text.find(picture.pageText), std::string::npos) << text;
        if (picture.notice.empty()) {
            for (const char* lead : {"Therecordmayendbeforethepilecametorest", "记录可能在桩停止运动之前结束"})
                EXPECT_EQ(text.find(lead), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find(WithoutSpaces(picture.notice)), std::string::npos)
                << picture.notice << "\n" << text;
        }
    }
}

// The pile-driving monitor shows each blow's RSP, RMX and RSU in its blow
// table: under the table it names the blows whose records may end before
// the pile came to rest, as the driving report does; on screen
// and in the picture `tarvex-inspect picture` makes of it, whose metafile
// holds the table's values as the screen shows them. The cut pipe (C15) saved
// as the driving record the monitor opens: blow 1, in either language; the
// same pipe recorded to rest (B15)
// shows no note.
TEST(BedBlowInTheWindowTest, ThePileDrivingMonitorNamesTheBlowsThatMayEndBeforeRest)
{
    ConfigHomeScope config;
    QTemporaryDir folder;
    std::vector<std::string> stems;
    std::vector<std::string> expected;
    std::vector<std::string> values;
    for (const auto& [atRest, zh] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
        const Bed bed = PipeRecordedFor51Ms(atRest);
        const std::string name = bed.pile.id + (zh ? "-zh" : "-en");
        SCOPED_TRACE(name);
        const LanguageScope language(zh ? kChinese : kEnglish);
        RecordingMessageSink sink;
        ProgramWindow window;
        {
            FileDialogAnswer answer(WriteRecord(folder, bed));
            window.Command(kOpenWaveFile);
        }
        auto* description = window.Frame().findChild<QPlainTextEdit*>(QStringLiteral("Description"));
        ASSERT_NE(description, nullptr);
        const std::string shown = description->toPlainText().toStdString();
        // Result Info says it of the blow; the monitor names the blow.
        const std::string said = zh ? "记录可能在桩停止运动之前结束" : "The record may end before the pile came to rest";
        ASSERT_EQ(shown.find(said) == std::string::npos, atRest) << shown;
        const std::string note =
            atRest ? std::string()
                   : (zh ? std::string("锤击 1 的记录可能在桩停止运动之前结束：速度按实测计算，未作漂移修正。")
                         : std::string("The record of blow 1 may end before the pile came to rest: its velocity is "
                                       "worked as measured, without a drift correction."));

        const QString driving = folder.filePath(QString::fromStdString(name + ".VMDX"));
        {
            FileDialogAnswer answer(driving);
            window.Command(kSaveAsVmdx);
        }
        {
            FileDialogAnswer answer(driving);
            window.Command(kOpenWaveFile);
        }
        window.Command(kPileDrivingMode);
        ASSERT_EQ(window.Frame().GetFunctionMode(), FrameState::ModePileDriving);
        auto* monitor = dynamic_cast<CPilingDrivingView*>(window.Frame().GetActiveView());
        ASSERT_NE(monitor, nullptr);
        CEditListCtrl* table = monitor->BlowTable();
        ASSERT_EQ(table->rowCount(), 2); // the average and blow 1
        // Blow 1's RMX as the table shows it: the picture shows it too.
        std::string rmx;
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem* header = table->horizontalHeaderItem(column);
            if (header != nullptr && header->text().startsWith(QStringLiteral("RMX")) && table->item(1, column))
                rmx = table->item(1, column)->text().toStdString();
        }
        ASSERT_FALSE(rmx.empty());
        values.push_back(rmx);
        QLabel* shownNote = monitor->DriftNote();
        EXPECT_EQ(shownNote->isVisible(), !atRest);
        EXPECT_EQ(shownNote->text().toStdString(), note);
        if (!atRest) {
            // Whole, under the blow table, inside the view.
            EXPECT_GE(shownNote->geometry().top(), monitor->BlowTable()->geometry().bottom());
            EXPECT_LE(shownNote->geometry().bottom(), monitor->height());
            EXPECT_GE(shownNote->height(), shownNote->heightForWidth(shownNote->width()));
        }
        // `tarvex-inspect driving` gives the blows' values with the same
        // sentence.
        const ToolRun blows = RunQueryTool({QStringLiteral("driving"), driving, QStringLiteral("--lang"),
                                            QString::fromLatin1(zh ? "zh" : "en")});
        ASSERT_EQ(blows.exitCode, 0) << blows.err;
        EXPECT_NE(blows.out.find("\"drift_notice\": \"" + note + "\""), std::string::npos) << blows.out;

        // The window offers no "Output image" of the monitor; the tool
        // draws its picture.
        const QString stem = folder.filePath(QString::fromStdString(name + "-monitor"));
        const ToolRun run = RunQueryTool({QStringLiteral("picture"), driving, QStringLiteral("--mode"),
                                          QStringLiteral("6"), QStringLiteral("--format"), QStringLiteral("emf"),
                                          QStringLiteral("--out"), stem + QStringLiteral(".emf"),
                                          QStringLiteral("--lang"), QString::fromLatin1(zh ? "zh" : "en")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        stems.push_back(stem.toStdString());
        expected.push_back(note);
    }
    const std::vector<std::string> texts = MetafileTexts(folder, stems);
    ASSERT_EQ(texts.size(), stems.size());
    for (std::size_t k = 0; k < stems.size(); ++k) {
        SCOPED_TRACE(stems[k]);
        // The pictures' words run together: "≥ 3782.12" reads "≥3782.12".
        EXPECT_NE(texts[k].find(WithoutSpaces(values[k])), std::string::npos) << values[k] << "\n" << texts[k];
        if (expected[k].empty()) {
            EXPECT_EQ(texts[k].find("cametorest"), std::string::npos) << texts[k];
        } else {
            EXPECT_NE(texts[k].find(WithoutSpaces(expected[k])), std::string::npos) << expected[k] << "\n" << texts[k];
        }
    }
}

// P07-20.fit holds the soil the blow was made with, its toe 1360 kN. The
// engineer holds the toe below that, 900 kN, in Border Set and runs Auto
// Calculate: the fit starts from the toe on that bound and says so, never
// ends above it, and every message names the bound the engineer set. The
// blow wants more toe than 900 kN, so the toe ends on the bound and is
// given as at least what the blow called up, no more than 900 kN. Saved and
// opened by the tool, printed and written to Word, the record says the
// same.
TEST(BedBlowInTheWindowTest, AutoCalculateKeepsToABoundSetBelowTheModelsValue)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    QTemporaryDir folder;
    ProgramWindow window;
    OpenStoredFit(window);
    ASSERT_EQ(window.Frame().GetFunctionMode(), FrameState::ModeMatchAnalysis);
    ASSERT_NEAR(window.Model().GetToeValue('R'), 1360.0, 1.0);
    constexpr double kBound = 900.0;
    TypeUpperBounds(window, {{0, QStringLiteral("900")}});
    if (window.Model().GetMatchCurve() != 'F') {
        ASSERT_TRUE(window.ChooseFromWaveMenu(QStringLiteral("ZV->F")));
    }

    EXPECT_TRUE(window.AutoCalculate().empty());
    const auto& boxes = sink.messages();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& text = boxes[0].text;
    EXPECT_NE(text.find("toe resistance from 1360 kN to its upper bound of 900 kN"), std::string::npos) << text;
    EXPECT_NE(text.find("The toe resistance ended on its upper bound of 900 kN"), std::string::npos) << text;
    EXPECT_LE(window.Model().GetToeValue('R'), kBound + 0.01);
    const std::optional<double> atLeast = NumberBefore(text, " kN", text.find("carries at least"));
    ASSERT_TRUE(atLeast) << text;
    EXPECT_LE(*atLeast, kBound) << text;
    const QString rd = window.Match().ResultEdit(1)->text();
    ASSERT_TRUE(rd.startsWith(QStringLiteral("\u2265 "))) << rd.toStdString();
    EXPECT_NEAR(rd.mid(2).toDouble(), *atLeast, 0.5);
    EXPECT_TRUE(window.Match().ResultBox()->toolTip().contains(QStringLiteral("to its upper bound of 900 kN")))
        << window.Match().ResultBox()->toolTip().toStdString();
    // Border Set still shows the engineer's bound.
    QString shown;
    WhenDialogOpens<CBndSetDlg>([&shown](CBndSetDlg& dialog) {
        shown = dialog.BottomEdit(0)->text();
        dialog.reject();
    });
    QTest::mouseClick(window.Match().Button(kBorderSet), Qt::LeftButton);
    EXPECT_NEAR(shown.toDouble(), kBound, 0.01) << shown.toStdString();

    // The result mode gives the same least values, marked "≥" as the
    // Result box marks them: the Result Preview's column, and the result
    // store's columns of the automatic fit and of the state shown.
    QTest::mouseClick(window.Match().Button(kViewResult), Qt::LeftButton);
    auto* result = dynamic_cast<CTvxResTabView*>(window.Frame().GetActiveView());
    ASSERT_NE(result, nullptr);
    const QStringList lines = result->FinalPage()->ValueLines();
    ASSERT_GE(lines.size(), 3);
    const QString shaftLine = lines[1];
    ASSERT_TRUE(shaftLine.startsWith(QStringLiteral("Rs = "))) << shaftLine.toStdString();
    const double shaft = shaftLine.mid(5).section(QLatin1Char(' '), 0, 0).toDouble();
    const auto least = [](const QString& cell, const QString& lead) {
        EXPECT_TRUE(cell.startsWith(lead)) << cell.toStdString();
        return cell.mid(lead.size()).section(QLatin1Char(' '), 0, 0).toDouble();
    };
    EXPECT_NEAR(least(lines[2], QStringLiteral("Rd ≥ ")), *atLeast, 0.5) << lines[2].toStdString();
    // The toe on its bound leaves the pile's total no least value: unmarked.
    EXPECT_NEAR(least(lines[0], QStringLiteral("Ru = ")), shaft + *atLeast, 0.5) << lines[0].toStdString();
    for (const int column : {CTvxResTabView::kAutoColumn, CTvxResTabView::kCurStateColumn}) {
        SCOPED_TRACE(column);
        const QTableWidget* grid = result->GetResultGrid();
        ASSERT_NE(grid->item(2, column), nullptr);
        const double storedShaft = grid->item(1, column)->text().toDouble();
        EXPECT_NEAR(storedShaft, shaft, 0.01);
        EXPECT_NEAR(least(grid->item(2, column)->text(), QStringLiteral("≥ ")), *atLeast, 0.5);
        EXPECT_NEAR(grid->item(3, column)->text().toDouble(), storedShaft + *atLeast, 0.5);
    }

    // Saved and opened again by the tool: the same toe, the same bound.
    const QString fit = folder.filePath(QStringLiteral("P07-20-bound.fit"));
    std::string stored;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpenWithTool(window, fit, stored));
    EXPECT_NE(stored.find("\"toe_on_upper_bound\": true"), std::string::npos) << stored;
    EXPECT_NEAR(Value(stored, "toe_at_least"), *atLeast, 0.5) << stored;
    const std::vector<std::string> named = BoundTexts(stored);
    ASSERT_FALSE(named.empty()) << stored;
    EXPECT_EQ(named.front(), "toe resistance on its upper bound of 900 kN");

    // Printed and in Word, the sentence names the same bound.
    std::string page;
    std::string word;
    ASSERT_NO_FATAL_FAILURE(ReadPrintedAndWordTexts(fit, folder, QStringLiteral("P07-20-bound"), page, word));
    for (const auto& [name, content] : {std::pair{"printed", page}, std::pair{"Word", word}}) {
        SCOPED_TRACE(name);
        EXPECT_NE(content.find("ended on its upper bound of 900 kN"), std::string::npos) << content;
        // The summary gives the least the toe carries, the table the
        // model's toe: each says which it is.
        EXPECT_NE(content.find("the least the blow shows"), std::string::npos) << content;
        EXPECT_NE(content.find("Toe (model)"), std::string::npos) << content;
    }
}

// P07-20.fit holds a toe of 1360 kN. The engineer then sets its upper bound
// to 900 kN in Border Set and calculates once, with no fit: the bound held
// nothing, so the Result box's tip and the record the tool opens say the
// toe lies above it, never that it sits on it, and the toe is no least
// value for that.
TEST(BedBlowInTheWindowTest, ABoundSetBelowAStoredToeIsSaidAsOutside)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    QTemporaryDir folder;
    ProgramWindow window;
    OpenStoredFit(window);
    ASSERT_EQ(window.Frame().GetFunctionMode(), FrameState::ModeMatchAnalysis);
    ASSERT_NEAR(window.Model().GetToeValue('R'), 1360.0, 1.0);
    TypeUpperBounds(window, {{0, QStringLiteral("900")}});
    // Said on OK, before anything is calculated, and the same after.
    const std::string said = "toe resistance of 1360 kN above its upper bound of 900 kN";
    for (const bool calculated : {false, true}) {
        SCOPED_TRACE(calculated);
        if (calculated) {
            QTest::mouseClick(window.Match().Button(kCalculate), Qt::LeftButton);
            ProgramWindow::Settle();
        }
        ASSERT_NEAR(window.Model().GetToeValue('R'), 1360.0, 1.0);
        const std::string tip = window.Match().ResultBox()->toolTip().toStdString();
        EXPECT_NE(tip.find(said), std::string::npos) << tip;
        EXPECT_EQ(tip.find("on its upper bound"), std::string::npos) << tip;
    }

    QTest::mouseClick(window.Match().Button(kViewResult), Qt::LeftButton);
    const QString fit = folder.filePath(QStringLiteral("P07-20-later-bound.fit"));
    std::string stored;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpenWithTool(window, fit, stored));
    EXPECT_NE(stored.find("\"toe_on_upper_bound\": false"), std::string::npos) << stored;
    const std::vector<std::string> named = BoundTexts(stored);
    EXPECT_NE(std::find(named.begin(), named.end(), said), named.end()) << stored;
    EXPECT_NE(stored.find("\"outside\": true"), std::string::npos) << stored;
}

// Bed piles whose toe the engineer holds below what it carries, in Border
// Set, before Auto Calculate. The toe then ends on its bound and the fit puts
// what the bound keeps off the toe on the shaft near it, so the shaft with
// the toe's bound is no floor of the pile (B17, 2,800 kN, fitted to 2,901
// under a bound of 500 kN). Every "at least" the window gives, in its box,
// its Result box and the Result Preview, holds against what the pile
// carries: the toe's against its toe, the pile's against its total.
TEST(BedBlowInTheWindowTest, EveryLeastValueUnderAToeBoundHoldsAgainstThePile)
{
    struct Case {
        const char* id;
        double bound; // kN, below the pile's toe
    };
    for (const Case& c : {Case{"B17", 500.0}, Case{"B02", 1800.0}, Case{"B16", 1200.0}, Case{"B10", 800.0}}) {
        SCOPED_TRACE(c.id);
        LanguageScope english(kEnglish);
        ConfigHomeScope config;
        RecordingMessageSink sink;
        QTemporaryDir folder;
        const Bed bed = BedPile(c.id);
        ASSERT_LT(c.bound, bed.blow.toe);
        ProgramWindow window;
        window.OpenForMatching(WriteRecord(folder, bed));
        TypeUpperBounds(window, {{0, QString::number(c.bound)}});
        EXPECT_TRUE(window.AutoCalculate().empty());
        ASSERT_EQ(sink.messages().size(), 1u);
        const std::string text = sink.messages()[0].text;
        EXPECT_NE(text.find("ended on its upper bound"), std::string::npos) << text;
        // Every least value the box gives; the toe's first.
        std::vector<double> least;
        for (auto at = text.find("at least "); at != std::string::npos; at = text.find("at least ", at + 1))
            least.push_back(std::strtod(text.c_str() + at + 9, nullptr));
        ASSERT_FALSE(least.empty()) << text;
        EXPECT_LE(least.front(), bed.blow.toe) << text;
        for (const double kN : least)
            EXPECT_LE(kN, bed.blow.total) << text;
        // The Result box: Rd and R, where they are marked as least values.
        const auto holds = [](const QString& shown, double truth) {
            if (shown.startsWith(QStringLiteral("\u2265 "))) {
                EXPECT_LE(shown.mid(2).toDouble(), truth) << shown.toStdString();
            }
        };
        holds(window.Match().ResultEdit(1)->text(), bed.blow.toe);
        holds(window.Match().ResultEdit(2)->text(), bed.blow.total);
        EXPECT_TRUE(window.Match().ResultEdit(1)->text().startsWith(QStringLiteral("\u2265 ")));

        QTest::mouseClick(window.Match().Button(kViewResult), Qt::LeftButton);
        auto* result = dynamic_cast<CTvxResTabView*>(window.Frame().GetActiveView());
        ASSERT_NE(result, nullptr);
        const QStringList lines = result->FinalPage()->ValueLines();
        ASSERT_GE(lines.size(), 3);
        for (const auto& [line, truth] : {std::pair{lines[0], bed.blow.total}, std::pair{lines[2], bed.blow.toe}}) {
            const qsizetype at = line.indexOf(QStringLiteral("\u2265 "));
            if (at >= 0) {
                EXPECT_LE(line.mid(at + 2).section(QLatin1Char(' '), 0, 0).toDouble(), truth) << line.toStdString();
            }
        }
    }
}

// B12, a pile of 4,400 kN with 3,500 at the toe, fitted with Auto
// Calculate under a toe bound of 50 kN: the toe ends on its bound, the
// shaft cannot make up the rest and the model does not match the blow. The
// verdict's toe, bound and mismatch sentences together take more lines than
// the printed signal-matching page has under its table; the page says that
// the model does not match the blow as Word does all the same.
TEST(BedBlowInTheWindowTest, ThePrintedFitPageSaysTheModelDoesNotMatchWhateverElseItSays)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    QTemporaryDir folder;
    const Bed bed = BedPile("B12");
    ProgramWindow window;
    window.OpenForMatching(WriteRecord(folder, bed));
    TypeUpperBounds(window, {{0, QStringLiteral("50")}, {1, QStringLiteral("10")}});
    EXPECT_TRUE(window.AutoCalculate().empty());
    QTest::mouseClick(window.Match().Button(kViewResult), Qt::LeftButton);
    ASSERT_EQ(window.Frame().GetFunctionMode(), FrameState::ModeMatchResult);
    const QString fit = folder.filePath(QStringLiteral("B12-toe-50.fit"));
    {
        FileDialogAnswer answer(fit);
        window.Command(kSaveResultRecord);
    }
    std::string page;
    std::string word;
    ASSERT_NO_FATAL_FAILURE(ReadPrintedAndWordTexts(fit, folder, QStringLiteral("B12-toe-50"), page, word));
    ASSERT_NE(word.find("The model does not match the blow"), std::string::npos) << word;
    ASSERT_NE(word.find("ended on its upper bound of 50 kN"), std::string::npos) << word;
    EXPECT_NE(page.find("The model does not match the blow"), std::string::npos) << page;
}

// B12, set 0.65 mm, recorded for 51 ms but cut while the pile still moves:
// its end cannot tell the accelerometer's drift from the pile's motion, so
// nothing is taken off its displacement (it used to be moved to a DFN below
// 0, a driven pile come up). Result Info gives DFN as measured, with the
// record's notice, and the reason it gives for a DFN below 0 is the record
// that may end before rest; the tool's open says the same.
TEST(BedBlowInTheWindowTest, ASetOfARecordCutBeforeRestIsNotMoved)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    QTemporaryDir folder;
    Bed bed = BedPile("B12");
    bed.pile.id = "C12";
    bed.pile.endsAtRest = false;
    bed.blow = pilesim::MakeBedBlow(bed.pile);
    const QString record = WriteRecord(folder, bed);
    ProgramWindow window;
    {
        FileDialogAnswer answer(record);
        window.Command(kOpenWaveFile);
    }
    auto* dfn = window.Frame().findChild<QLineEdit*>(QStringLiteral("DFN"));
    auto* description = window.Frame().findChild<QPlainTextEdit*>(QStringLiteral("Description"));
    ASSERT_NE(description, nullptr);
    ASSERT_NE(dfn, nullptr);
    const std::string shown = description->toPlainText().toStdString();
    EXPECT_NE(shown.find("The record may end before the pile came to rest: its velocity is worked as measured"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("drift correction moved"), std::string::npos) << shown;
    const ToolRun opened = RunQueryTool({QStringLiteral("open"), record});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(Value(opened.out, "set_moved"), 0.0) << opened.out;
    if (dfn->text().endsWith(QLatin1Char('*'))) {
        const std::string lead =
            "* DFN below 0: no set (a driven pile does not come up): the record may end before the pile came to rest.";
        const std::size_t at = shown.find(lead);
        ASSERT_NE(at, std::string::npos) << shown;
        EXPECT_NE(opened.out.find("\"set_note\": \"" + lead + "\""), std::string::npos) << opened.out;
    }
}

// Bed piles fitted with Auto Calculate. C15, a 42 m pipe cut at 51 ms
// while its head still moves, and C05 cut so: the box and the Result box's
// tip say that the fit matched the waves as measured, without a drift
// correction, and so does Result Preview, in the band between its two rows
// of pictures. Saved as a .fit and opened again, the record's printed pages
// and Word record report give the sentence the window's Result box gives
// that .fit, word for word, and none where the box gives none; the printed
// first page, which states the total, gives it under its table. B15, the
// pipe recorded to rest, says nothing of it. C13, cut where its pile
// (damping 1.0 s/m) has nearly come to rest, says it too: its
// accelerometer's offset began with the record, not in the impact, and with
// the pile's last motion its velocity ends at 1.3 % of its peak along a
// line that crosses 0 some 7 ms after the impact, which no offset taken in
// the impact explains.
TEST(BedBlowInTheWindowTest, AFitOfARecordCutBeforeRestSaysSo)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    QTemporaryDir folder;
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("TARVEX_KEEP_SAMPLE"));
    struct Case {
        const char* id;
        bool atRest;
        bool said;
    };
    for (const Case& c : {Case{"B15", false, true}, Case{"B15", true, false}, Case{"B05", false, true},
                          Case{"B13", false, true}}) {
        SCOPED_TRACE(std::string(c.id) + (c.atRest ? " at rest" : " cut"));
        RecordingMessageSink sink;
        Bed bed = BedPile(c.id);
        bed.pile.endsAtRest = c.atRest;
        bed.pile.id = (c.atRest ? "B" : "C") + bed.pile.id.substr(1);
        bed.blow = pilesim::MakeBedBlow(bed.pile);
        ProgramWindow window;
        window.OpenForMatching(WriteRecord(folder, bed));
        EXPECT_TRUE(window.AutoCalculate().empty());
        std::string box;
        for (const auto& message : sink.messages())
            box += message.text;
        const std::string tip = window.Match().ResultBox()->toolTip().toStdString();
        const std::string said = "The record may end before the pile came to rest: the fit matched the waves as "
                                 "measured, without a drift correction";
        for (const std::string& text : {box, tip})
            EXPECT_EQ(text.find(said) != std::string::npos, c.said) << text;
        QTest::mouseClick(window.Match().Button(kViewResult), Qt::LeftButton);
        auto* result = dynamic_cast<CTvxResTabView*>(window.Frame().GetActiveView());
        ASSERT_NE(result, nullptr);
        const std::string preview = result->FinalPage()->DriftSentence();
        QImage drawn(800, 680, QImage::Format_RGB32);
        {
            QPainter painter(&drawn);
            ASSERT_TRUE(result->paintPage(1, painter, drawn.rect()));
        }
        int ink = 0;
        for (int y = drawn.height() / 2 - 18; y < drawn.height() / 2 + 18; ++y)
            for (int x = 20; x < drawn.width() - 20; ++x)
                ink += qGray(drawn.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_EQ(ink > 0, c.said) << ink;
        const QString fit = folder.filePath(QString::fromStdString(bed.pile.id) + QStringLiteral(".fit"));
        std::string stored;
        ASSERT_NO_FATAL_FAILURE(SaveAndOpenWithTool(window, fit, stored));
        std::string page;
        std::string word;
        std::string firstPage;
        ASSERT_NO_FATAL_FAILURE(
            ReadPrintedAndWordTexts(fit, folder, QString::fromStdString(bed.pile.id), page, word, &firstPage));
        // The printed type sets "fi" and "ff" as one glyph each.
        for (std::string* text : {&page, &firstPage})
            for (const auto& [ligature, letters] : {std::pair{"\uFB01", "fi"}, std::pair{"\uFB00", "ff"}})
                for (std::size_t at = text->find(ligature); at != std::string::npos; at = text->find(ligature, at))
                    text->replace(at, std::string(ligature).size(), letters);
        // The first page states the total, and with it the note.
        EXPECT_NE(firstPage.find("Total TARVEX Capacity"), std::string::npos) << firstPage;
        EXPECT_EQ(firstPage.find(said) != std::string::npos, c.said) << firstPage;
        {
            // The .fit in the window, calculated: its Result box's sentence.
            ProgramWindow reopened;
            {
                FileDialogAnswer answer(fit);
                reopened.Command(kOpenWaveFile);
            }
            QTest::mouseClick(reopened.Match().Button(kCalculate), Qt::LeftButton);
            const std::string reopenedTip = reopened.Match().ResultBox()->toolTip().toStdString();
            const std::size_t at = reopenedTip.find(said);
            const std::string sentence =
                at == std::string::npos ? std::string() : reopenedTip.substr(at, reopenedTip.find("holds.", at) - at);
            for (const std::string& text : {page, word}) {
                if (sentence.empty())
                    EXPECT_EQ(text.find(said), std::string::npos) << text;
                else
                    EXPECT_NE(text.find(sentence), std::string::npos) << sentence << "\n" << text;
            }
        }
        EXPECT_EQ(preview.find(said) != std::string::npos, c.said) << preview;
    }
}

// A steel bar of 0.001 m2 and 30 m (perimeter 0.1121 m), 28 kN of soil,
// struck by a light ram, recorded at 50 µs with the impact 10 ms in and cut
// about 2 ms after the toe's reflection while it still moves.
// Auto Calculate in the window and `tarvex-inspect fit` given the force and
// ZV the window's CASE analysis holds, with the same pile, give the same
// capacities and verdict: the shaft, the toe's least and whether it sits on
// its bound (20 MPa over the perimeter's circle, 20 kN), the total no least
// value, whether the model matches; and the window says that its fit matched
// the waves as measured, the record ending before rest.
TEST(BedBlowInTheWindowTest, ASmallBarCutAfterItsReflectionFitsAlikeInTheWindowAndTheTool)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    RecordingMessageSink sink;
    QTemporaryDir folder;
    Bed bed = BedPile("B01");
    bed.pile.id = "S30";
    bed.pile.pile.sections = {{30.0, 0.001}};
    bed.pile.perimeter = 0.1121;
    bed.pile.pile.shaftResistance = 20.0;
    bed.pile.pile.toeResistance = 8.0;
    bed.pile.pile.ram.ramMass = 280.0;
    bed.pile.pile.ram.cushionStiffness = 1.2e5;
    bed.pile.instruments = {0.24, 0.48, 4.0, 0.4, 1};
    bed.pile.settings.impactAt = 0.010;
    bed.pile.settings.samples = 490;
    bed.pile.endsAtRest = false;
    bed.blow = pilesim::MakeBedBlow(bed.pile);
    ProgramWindow window;
    window.OpenForMatching(WriteRecord(folder, bed));
    window.AutoCalculate();
    const CTvxModel& model = window.Model();

    const CCaseCalc& calc = window.Frame().frameState().GetCaseCalc();
    const std::string csv = folder.filePath(QStringLiteral("S30.csv")).toStdString();
    {
        std::ofstream out(csv);
        out << "time_ms,force_kN,zv_kN\n";
        char line[96];
        for (int i = 0; i < calc.GetCount(); ++i) {
            std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n",
                          static_cast<double>(calc.GetDt()) * static_cast<double>(i),
                          static_cast<double>(calc.GetForceSeries().ValueAt(i)),
                          static_cast<double>(calc.GetZVSeries().ValueAt(i)));
            out << line;
        }
    }
    const std::string json = RunFit(pilesim::FitCommandOptions(bed.blow, csv));
    const double toeBound = 20000.0 * 0.1121 * 0.1121 / (4.0 * kPi);
    const bool onBound = json.find("\"toe_on_upper_bound\": true") != std::string::npos;
    EXPECT_EQ(std::fabs(static_cast<double>(model.GetToeValue('R')) - toeBound) < 0.01 * toeBound, onBound)
        << json.substr(0, 900);
    EXPECT_NEAR(model.GetShaftResistance(), Value(json, "shaft"), 0.02 * Value(json, "shaft") + 0.05);
    EXPECT_NEAR(model.GetMatchQuality(), Value(json, "mq_end"), 0.02);
    EXPECT_EQ(json.find("\"matches_blow\": true") != std::string::npos, model.GetMatchQuality() <= 0.5f);
    const QString rd = window.Match().ResultEdit(1)->text();
    const QString r = window.Match().ResultEdit(2)->text();
    if (json.find("\"toe_mobilised\": false") != std::string::npos) {
        ASSERT_TRUE(rd.startsWith(QStringLiteral("\u2265 "))) << rd.toStdString();
        EXPECT_NEAR(rd.mid(2).toDouble(), Value(json, "toe_at_least"), 1.0);
        const bool floor = json.find("\"total_at_least\": null") == std::string::npos;
        EXPECT_EQ(r.startsWith(QStringLiteral("\u2265 ")), floor) << r.toStdString();
        const double total = floor ? Value(json, "total_at_least") : Value(json, "total_under_toe_bound");
        EXPECT_NEAR(QString(r).remove(QStringLiteral("\u2265 ")).toDouble(), total, 1.0 + 0.02 * total);
    } else {
        EXPECT_NEAR(rd.toDouble(), Value(json, "toe"), 0.02 * Value(json, "toe") + 0.05);
    }
    const std::string tip = window.Match().ResultBox()->toolTip().toStdString();
    EXPECT_NE(tip.find("the fit matched the waves as measured"), std::string::npos) << tip;
}

// A footnote stands only under a value it explains. The CASE report of bed
// piles cut while they still move, in every format, printed: B09 cut at
// 35 ms (RSP below 0 at its Jc), B12 cut at 51 ms (DFN below 0) and B15
// cut at 51 ms (ZV moved far, its capacities below 0 only at the high Jc
// of the Jc table). On every page, a note led by "*" stands where a value
// of the page carries the "*", and only there.
TEST(BedBlowInTheWindowTest, ACaseReportPageCarriesAFootnoteOnlyUnderAValueItMarks)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    QTemporaryDir folder;
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("TARVEX_KEEP_SAMPLE"));
    struct Case {
        const char* id;
        int samples; // 0: the bed's own
    };
    int noted = 0;
    for (const Case& c : {Case{"B09", 700}, Case{"B12", 0}, Case{"B15", 0}}) {
        Bed bed = BedPile(c.id);
        bed.pile.id = std::string("C") + (c.id + 1);
        bed.pile.endsAtRest = false;
        if (c.samples > 0)
            bed.pile.settings.samples = c.samples;
        bed.blow = pilesim::MakeBedBlow(bed.pile);
        const QString record = WriteRecord(folder, bed);
        for (int format = 1; format <= 5; ++format) {
            SCOPED_TRACE(testing::Message() << c.id << " cut, format " << format);
            const QString pdf = folder.filePath(QStringLiteral("%1-format%2.pdf").arg(QString::fromStdString(bed.pile.id)).arg(format));
            const ToolRun written =
                RunQueryTool({QStringLiteral("report"), QStringLiteral("case"), record, QStringLiteral("--format"),
                              QString::number(format), QStringLiteral("--lang"), QStringLiteral("en"),
                              QStringLiteral("--pdf"), pdf});
            ASSERT_EQ(written.exitCode, 0) << written.err;
            PdfWords words;
            ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words));
            for (int page = 1; page <= static_cast<int>(words.pages.size()); ++page) {
                bool marked = false;
                bool note = false;
                std::string text;
                for (const PdfWord& w : words.OnPage(page)) {
                    text += w.text + " ";
                    // A number that ends in the mark: "-12.30*".
                    marked = marked || (w.text.size() > 1 && w.text.back() == '*' &&
                                        w.text.find_first_of("0123456789") != std::string::npos);
                    note = note || w.text == "*";
                }
                EXPECT_EQ(note, marked) << "page " << page << ": " << text;
                noted += note ? 1 : 0;
            }
        }
    }
    // The records do give notes where their values are marked.
    EXPECT_GT(noted, 0);
}

namespace {

// What a window holds of its blow and fit: the measured force and ZV its
// model matches, each velocity channel's ZV and the model's match quality.
struct HeldWaves {
    std::vector<float> force;
    std::vector<float> zv;
    std::vector<std::vector<float>> channelZv;
    float mq = 0.0f;
};

HeldWaves WavesOf(ProgramWindow& window)
{
    HeldWaves held;
    const CTvxModel& model = window.Model();
    held.force.assign(model.GetMeasuredForceSamples().begin(), model.GetMeasuredForceSamples().end());
    held.zv.assign(model.GetMeasuredZvSamples().begin(), model.GetMeasuredZvSamples().end());
    const CBlowRecord& blow = window.Frame().frameState().GetBlowRecord();
    for (int k = 0; k < CBlowRecord::kChannels; ++k) {
        const CAccelChannel* channel = blow.GetAccelChannel(k);
        if (channel == nullptr || !channel->HasCurveToShow())
            continue;
        held.channelZv.emplace_back(channel->GetZvData(), channel->GetZvData() + blow.GetCount());
    }
    held.mq = model.GetMatchQuality();
    return held;
}

// What `tarvex-inspect open` says of the file's drift: the velocity's ZV
// peak and the notice.
std::string DriftOf(const QString& path)
{
    const ToolRun opened = RunQueryTool({QStringLiteral("open"), path});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    const std::size_t at = opened.out.find("\"drift\"");
    return at == std::string::npos ? std::string() : opened.out.substr(at, opened.out.find('}', at) - at);
}

// Save As of the blow into a numbered .000 copy, as the engineer runs it
// from any mode: the frame's command, Save in its dialog, the name in the
// file dialog. The program reads the copy back to compare its drift.
void SaveANumberedCopy(ProgramWindow& window, const QString& path)
{
    const FileDialogAnswer answer(path);
    WhenDialogOpens<QTVSaveDlg>([](QTVSaveDlg& dialog) { QTest::mouseClick(dialog.GetSaveButton(), Qt::LeftButton); });
    window.Command(kSaveAs);
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

} // namespace

// A fit saved with Save Result Record and opened again holds the waves the
// window matched when it was saved, channel by channel, the drift notice
// the blow had and a model that gives the stored match quality: the bed's
// piles recorded to rest (each with its accelerometer's drift), the pipe
// cut while it still moves (C15), and the sample's stored fit saved again;
// also where a copy of the blow was saved with Save As between the fit and
// the result record (the program reads that copy back).
TEST(BedBlowInTheWindowTest, AFitRecordReopensWithTheWavesItWasSavedWith)
{
    LanguageScope english(kEnglish);
    ConfigHomeScope config;
    QTemporaryDir folder;
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("TARVEX_KEEP_SAMPLE"));
    struct Row {
        std::string name;
        QString path;
        bool copyFirst = false;
    };
    std::vector<Row> rows;
    for (const pilesim::BedPile& pile : pilesim::TestBedPiles())
        rows.push_back({pile.id, WriteRecord(folder, BedPile(pile.id))});
    const QString cut = WriteRecord(folder, PipeRecordedFor51Ms(false));
    const QString sample = QString::fromStdString(Sample("P07-20.fit"));
    rows.push_back({"C15", cut});
    rows.push_back({"P07-20.fit", sample});
    rows.push_back({"C15 after Save As", cut, true});
    rows.push_back({"P07-20.fit after Save As", sample, true});
    for (const auto& [name, path, copyFirst] : rows) {
        SCOPED_TRACE(name);
        RecordingMessageSink sink;
        ProgramWindow window;
        if (path.endsWith(QStringLiteral(".fit"))) {
            FileDialogAnswer answer(path);
            window.Command(kOpenWaveFile);
        } else {
            window.OpenForMatching(path);
        }
        QTest::mouseClick(window.Match().Button(kCalculate), Qt::LeftButton);
        ProgramWindow::Settle();
        const HeldWaves saved = WavesOf(window);
        if (copyFirst)
            SaveANumberedCopy(window, folder.filePath(QStringLiteral("copy.000")));
        const QString fit = folder.filePath(QString::fromStdString(name) + QStringLiteral("-saved.fit"));
        {
            FileDialogAnswer answer(fit);
            window.Command(kSaveResultRecord);
        }
        ASSERT_TRUE(QFileInfo::exists(fit));
        sink.clear();
        ProgramWindow reopened;
        {
            FileDialogAnswer answer(fit);
            reopened.Command(kOpenWaveFile);
        }
        for (const auto& message : sink.messages())
            EXPECT_EQ(message.text.find("another model"), std::string::npos) << message.text;
        const HeldWaves back = WavesOf(reopened);
        // The stored floats come back through the CASE computation's time
        // axis: equal to the last bits of their peak.
        for (const auto& [what, b, a] :
             {std::tuple{"force", &back.force, &saved.force}, std::tuple{"ZV", &back.zv, &saved.zv}}) {
            ASSERT_EQ(b->size(), a->size()) << what;
            float peak = 0.0f;
            float worst = 0.0f;
            for (std::size_t i = 0; i < a->size(); ++i) {
                peak = std::max(peak, std::fabs((*a)[i]));
                worst = std::max(worst, std::fabs((*b)[i] - (*a)[i]));
            }
            EXPECT_LE(worst, 1e-6f * peak) << what;
        }
        ASSERT_EQ(back.channelZv.size(), saved.channelZv.size());
        for (std::size_t k = 0; k < saved.channelZv.size(); ++k) {
            float worst = 0.0f;
            for (std::size_t i = 0; i < saved.channelZv[k].size(); ++i)
                worst = std::max(worst, std::fabs(back.channelZv[k][i] - saved.channelZv[k][i]));
            EXPECT_LE(worst, 1.0f) << "channel " << k;
        }
        EXPECT_NEAR(back.mq, saved.mq, 1e-3f);
        EXPECT_EQ(DriftOf(fit), DriftOf(path));
    }
}
