// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPilingDrivingView.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "FrameCommand.h"
#include "WhenDialogOpens.h"
#include "CEditListCtrl.h"
#include "CListCtrlEdit.h"
#include "CVmdFile.h"
#include "CommandIds.h"
#include "DrivingRecordJob.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "PileDrivingCharts.h"
#include "PlotLayoutRecorder.h"
#include "ShownButtons.h"
#include "StatedHammers.h"
#include "TestPaths.h"
#include "TimeZoneScope.h"
#include "UiLanguageScope.h"

#include "../files/ScratchFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSamples = SamplesDir();

struct ForceUnitScope {
    explicit ForceUnitScope(int unit) : saved(appSettings().m_nForceUnit)
    {
        appSettings().m_nForceUnit = unit;
        appSettings().m_fGravity = 9.8f;
    }
    ~ForceUnitScope() { appSettings().m_nForceUnit = saved; }
    int saved;
};

// The monitor in the program's frame: the mode entered and left with the
// frame's commands, which compute the blows, as the engineer switches.
class CPilingDrivingViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        frame.resize(1366, 768);
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(kSamples + "/P07.VMDX")));
    }

    // Function Switch > Pile Driving Mode, from the original waves.
    void Enter()
    {
        if (frame.GetFunctionMode() == FrameState::ModePileDriving)
            RunFrameCommand(frame, CommandIds::kOriginalWave);
        RunFrameCommand(frame, CommandIds::kPileDrivingMode);
        ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModePileDriving);
    }

    QString Cell(CEditListCtrl* table, int row, int column) const
    {
        const QTableWidgetItem* item = table->item(row, column);
        return item != nullptr ? item->text() : QString();
    }

    // A column's title as one line: a narrow column breaks it in two.
    QString Title(int column) const
    {
        return view.BlowTable()->horizontalHeaderItem(column)->text().remove(QLatin1Char('\n'));
    }

    bool Enabled(int id) { return UpdatedCommand(frame, id)->isEnabled(); }

    // The blow times shown are the clock times of the recorder's UTC stamps.
    TimeZoneScope zone{"UTC"};
    RecordingMessageSink sink;
    CMainFrame frame;
    FrameState& state = frame.frameState();
    CPilingDrivingView& view = *CPilingDrivingView::InstallInto(frame);
};

// Entering the mode computes every blow on the worker; P07's blows hold
// their own embedded lengths (7.5 m rising 0.5 m a blow to 17.0 m), so
// every blow is a group of its own at that length, the deepest first, and
// the side panel's values are the shallowest and deepest of them.
TEST_F(CPilingDrivingViewTest, EnteringTheModeShowsEveryBlow)
{
    Enter();
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(view.Monitor().Records().Count(), 20u);
    ASSERT_EQ(view.GroupTable()->rowCount(), 20);
    EXPECT_EQ(view.GroupTable()->columnCount(), 4);
    EXPECT_EQ(view.BlowTable()->columnCount(), 12);
    EXPECT_EQ(Title(8), QStringLiteral("RMX(kN)"));
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(view.GroupTable(), row, 0), QString::number(20 - row));
        EXPECT_EQ(Cell(view.GroupTable(), row, 1), QString::asprintf("%.2f", 17.0 - 0.5 * row));
        EXPECT_EQ(Cell(view.GroupTable(), row, 2), QStringLiteral("1"));
        EXPECT_EQ(Cell(view.GroupTable(), row, 3), QString::number(20 - row));
    }
    EXPECT_FLOAT_EQ(state.GetPileDrivingLengths().initial, 7.5f);
    EXPECT_FLOAT_EQ(state.GetPileDrivingLengths().last, 17.0f);
    EXPECT_FLOAT_EQ(state.GetPileDrivingLengths().increment, 0.5f);
    EXPECT_EQ(Cell(view.BlowTable(), 0, 0), QStringLiteral("0"));
    EXPECT_EQ(Cell(view.BlowTable(), 0, 1), QStringLiteral("AVG"));
    EXPECT_EQ(Cell(view.BlowTable(), 1, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(view.BlowTable(), 1, 1), QStringLiteral("20"));
    EXPECT_EQ(Cell(view.BlowTable(), 1, 2), QStringLiteral("17.00"));
    EXPECT_EQ(Cell(view.BlowTable(), 1, 8), Cell(view.BlowTable(), 0, 8));
    EXPECT_EQ(Cell(view.BlowTable(), 1, 11), QStringLiteral("09:53:45"));
    EXPECT_TRUE(Enabled(CommandIds::kPileReportPrint));
    // The charts are drawn in the picture of the page.
    QImage page(1400, 900, QImage::Format_RGB32);
    QPainter painter(&page);
    ASSERT_TRUE(view.paintPage(0, painter, page.rect()));
    painter.end();
    int pen = 0;
    for (int y = 450; y < 900; ++y)
        for (int x = 0; x < 1300; ++x)
            pen += page.pixelColor(x, y) == QColor(192, 45, 8) ? 1 : 0;
    EXPECT_GT(pen, 100);
}

// One damaged blow stopped the monitor: none of the 19 sound blows was
// shown. The monitor shows them and one box names the damaged blow.
TEST_F(CPilingDrivingViewTest, ADamagedBlowIsLeftOutAndNamed)
{
    const scratch::ScratchFolder folder;
    const std::filesystem::path path = folder / "tarvex-view-damaged.VMDX";
    std::filesystem::copy_file(kSamples + "/P07.VMDX", path, std::filesystem::copy_options::overwrite_existing);
    {
        // Blow 7 starts 6 blows of 284 header bytes and 8 x 1024 samples
        // after byte 166; sample 301 of its e2 (the sixth channel) is NaN.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        file.seekp(166 + 6 * (284 + 32 * 1024) + 284 + 4 * (5 * 1024 + 300));
        file.write(reinterpret_cast<const char*>(&nan), sizeof nan);
    }
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(path.string())));
    sink.clear();
    Enter();
    EXPECT_EQ(view.Monitor().Records().Count(), 19u);
    EXPECT_EQ(view.Monitor().Records().FindRecord(7), nullptr);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Blow 7 of " + path.string()
                                           + " cannot be shown (channel e2 sample 301 is not a number); it is marked "
                                             "invalid.\nThe pile-driving records show the other 19 blows; 1 blow was "
                                             "left out.");
}

// ETR comes only from a hammer the record states. P07's blows (25 kN, drops
// of about 1 m) written with another hammer in every blow's header (its
// drop at byte 72, its weight at 76): the placeholder of a record that
// states none (90 kN dropped 90 m), a weight or a drop of 0 or of a trace,
// or one past its range showed 0.22 % or 100.00 %: the first ones show a
// dash that says why under the pointer, in the blow rows and the average;
// a record with a hammer of a trace or past its range is refused.
// A hammer inside the ranges, at their edges too, gives EMX over its W H;
// one whose W H is less than EMX cannot have given the blow's energy: the
// dash says so, in the tip and in the note under the table, never 100 %.
TEST_F(CPilingDrivingViewTest, EnergyRatioOnlyFromAStatedHammer)
{
    const scratch::ScratchFolder folder;
    int n = 0;
    for (const statedhammers::Hammer& h : statedhammers::kHammers) {
        SCOPED_TRACE(testing::Message() << h.weight << " kN dropped " << h.drop << " m");
        const std::filesystem::path path = folder / ("tarvex-view-hammer-" + std::to_string(++n) + ".VMDX");
        ASSERT_TRUE(statedhammers::WriteP07WithHammer(kSamples + "/P07.VMDX", path.string(), h));
        if (h.refused != nullptr) {
            // A hammer no record holds opens nothing, said with its range.
            sink.clear();
            EXPECT_FALSE(frame.OpenDataFile(QString::fromStdString(path.string())));
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_NE(sink.messages()[0].text.find(h.refused), std::string::npos) << sink.messages()[0].text;
            sink.clear();
            continue;
        }
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(path.string())));
        Enter();
        ASSERT_EQ(view.BlowTable()->rowCount(), 2); // the average and blow 20
        const PileDrivingBlowRecord* blow = view.Monitor().Records().FindRecord(20);
        ASSERT_NE(blow, nullptr);
        for (const int row : {0, 1}) {
            const QTableWidgetItem* etr = view.BlowTable()->item(row, 10);
            ASSERT_NE(etr, nullptr);
            const float ratio = blow->emx / (h.weight * h.drop) * 100.0f;
            if (h.stated && ratio <= 100.0f) {
                EXPECT_NEAR(etr->text().toFloat(), ratio, 0.006f) << etr->text().toStdString();
            } else if (h.stated) {
                EXPECT_EQ(etr->text(), QStringLiteral("\u2014"));
                EXPECT_TRUE(etr->toolTip().contains(QStringLiteral("cannot have given the energy measured")))
                    << etr->toolTip().toStdString();
                EXPECT_TRUE(view.DriftNote()->isVisible());
                // The note names the blows it is about: the record's 20,
                // each struck by the hammer it states.
                EXPECT_TRUE(view.DriftNote()->text().contains(QStringLiteral(
                    "Blows 1\u201320: ETR \u2014: the hammer stated cannot have given the energy measured")))
                    << view.DriftNote()->text().toStdString();
            } else {
                EXPECT_EQ(etr->text(), QStringLiteral("\u2014"));
                EXPECT_TRUE(etr->toolTip().contains(QStringLiteral("states no hammer"))) << etr->toolTip().toStdString();
            }
        }
    }
    EXPECT_EQ(sink.count(), 0u);
}

// A gauge that recorded nothing is no measurement in the monitor either:
// blow 5 with its e2 all 0 (a broken cable) is the blow of e1 alone, named
// under the blow table, and blow 9 with both gauges all 0 has no value,
// left out and named.
TEST_F(CPilingDrivingViewTest, AGaugeThatRecordedNothingIsLeftOutAndNamed)
{
    const scratch::ScratchFolder folder;
    const std::filesystem::path path = folder / "tarvex-view-dead-gauge.VMDX";
    std::filesystem::copy_file(kSamples + "/P07.VMDX", path, std::filesystem::copy_options::overwrite_existing);
    const std::vector<float> zeros(1024, 0.0f);
    const auto zero = [&](int blow, int channel) {
        // Channel (4 e1, 5 e2) of blow (from 1): after byte 166, a blow is
        // a 284-byte header and 8 x 1024 samples.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(166 + (blow - 1) * (284 + 32 * 1024) + 284 + 4 * channel * 1024);
        file.write(reinterpret_cast<const char*>(zeros.data()), 4 * 1024);
    };
    zero(5, 5);
    zero(9, 4);
    zero(9, 5);
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(path.string())));
    sink.clear();
    Enter();
    EXPECT_EQ(view.Monitor().Records().Count(), 19u);
    EXPECT_EQ(view.Monitor().Records().FindRecord(9), nullptr);
    ASSERT_NE(view.Monitor().Records().FindRecord(5), nullptr);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("Blow 9: the force channels e1 and e2 recorded nothing"), std::string::npos)
        << sink.messages()[0].text;
    const QString note = view.DriftNote()->text();
    EXPECT_TRUE(view.DriftNote()->isVisibleTo(&view));
    EXPECT_TRUE(note.startsWith(QStringLiteral("Blow 5: Channel e2 recorded nothing and is left out of the force")))
        << note.toStdString();
    EXPECT_FALSE(note.contains(QStringLiteral("Blow 9"))) << note.toStdString();
}

// In a 1366-pixel window beside the side panel, both tables show every
// column and every line of every caption whole, without scrolling
// sideways, in either language.
TEST(CPilingDrivingViewInWindow, TablesShowEveryColumnWholeAt1366)
{
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        // The program started in that language.
        LanguageScope scope(language);
        RecordingMessageSink sink;
        CMainFrame frame;
        CPilingDrivingView& view = *CPilingDrivingView::InstallInto(frame);
        frame.resize(1366, 768);
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(kSamples + "/P07.VMDX")));
        RunFrameCommand(frame, CommandIds::kPileDrivingMode);
        ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModePileDriving);
        QCoreApplication::processEvents();
        for (CEditListCtrl* table : {view.GroupTable(), view.BlowTable()}) {
            int total = 0;
            const QFontMetrics metrics(table->horizontalHeader()->font());
            for (int c = 0; c < table->columnCount(); ++c) {
                total += table->columnWidth(c);
                for (const QString& line : table->horizontalHeaderItem(c)->text().split(QLatin1Char('\n')))
                    EXPECT_LE(metrics.horizontalAdvance(line), table->columnWidth(c)) << line.toStdString();
            }
            EXPECT_LE(total, table->viewport()->width()) << table->objectName().toStdString();
        }
    }
}

// The four report commands open the report in their modes: the dialog,
// Word, print and preview.
TEST_F(CPilingDrivingViewTest, ReportCommandsOpenTheReportInTheirModes)
{
    Enter();
    std::vector<int> modes;
    view.SetReportRunner([&](CPilingDrivingView& from, int mode) {
        EXPECT_EQ(&from, &view);
        modes.push_back(mode);
    });
    for (const int id : {CommandIds::kPileReportSettings, CommandIds::kPileReportToWord, CommandIds::kPileReportPrint,
                         CommandIds::kPileReportPreview})
        RunFrameCommand(frame, id);
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(sink.count(), 0u);
}

TEST_F(CPilingDrivingViewTest, BlowTimeText)
{
    EXPECT_EQ(CPilingDrivingView::BlowTimeText(9 * 3600 + 5 * 60 + 7), QStringLiteral("09:05:07"));
}

// The last chart cannot be unchecked.
TEST_F(CPilingDrivingViewTest, TheLastChartStays)
{
    Enter();
    // Every chart off but the last one shown, then that one.
    std::vector<int> shown;
    for (int q = 0; q < static_cast<int>(view.CurveFlags().size()); ++q) {
        if (view.CurveCheckBox(q) != nullptr && view.CurveCheckBox(q)->isChecked())
            shown.push_back(q);
    }
    ASSERT_GE(shown.size(), 2u);
    const int last = shown.back();
    shown.pop_back();
    for (const int q : shown)
        ClickButton(view.CurveCheckBox(q));
    EXPECT_EQ(sink.count(), 0u);
    ClickButton(view.CurveCheckBox(last));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "No curve will be displayed!");
    EXPECT_TRUE(view.CurveCheckBox(last)->isChecked());
    EXPECT_EQ(view.CurveFlags()[static_cast<std::size_t>(last)], 1);
}

// The force unit switched to t in another mode (Operation Setting in the
// original waves): entering the mode again shows every blow's forces, the
// titles and the captions in t.
TEST_F(CPilingDrivingViewTest, ForceUnitFollowsEveryBlow)
{
    Enter();
    const auto column = [&](int c) {
        QStringList cells;
        CEditListCtrl* groups = view.GroupTable();
        for (int row = 0; row < groups->rowCount(); ++row) {
            groups->scrollToItem(groups->item(row, 0));
            QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                              groups->visualRect(groups->model()->index(row, 0)).center());
            cells << Cell(view.BlowTable(), 1, c);
        }
        return cells;
    };
    const QStringList kn = column(8);
    const QStringList fmx = column(6);
    ForceUnitScope kn0(0);
    RunFrameCommand(frame, CommandIds::kOriginalWave);
    WhenDialogOpens<QDialog>([](QDialog& dialog) {
        auto* unit = dialog.findChild<QComboBox*>(QStringLiteral("combo1378"));
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->itemText(1), QStringLiteral("t"));
        // Clicked, its list closed, then one step down with the keys.
        QTest::mouseClick(unit, Qt::LeftButton);
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        QTest::keyClick(unit, Qt::Key_Down);
        ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
    });
    RunFrameCommand(frame, CommandIds::kOperationSetting);
    ASSERT_EQ(appSettings().m_nForceUnit, 1);
    Enter();
    EXPECT_EQ(Title(6), QStringLiteral("FMX(t)"));
    EXPECT_EQ(Title(8), QStringLiteral("RMX(t)"));
    EXPECT_EQ(Title(3), QStringLiteral("CSX(MPa)"));
    EXPECT_EQ(view.CurveCheckBox(4)->text(), QStringLiteral("RSP(t)"));
    EXPECT_EQ(view.CurveCheckBox(0)->text(), QStringLiteral("CSX(MPa)"));
    const QStringList tonnes = column(8);
    const QStringList fmxT = column(6);
    ASSERT_EQ(tonnes.size(), 20);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tonnes[i].toDouble(), kn[i].toDouble() / 9.8, 0.01);
        EXPECT_NEAR(fmxT[i].toDouble(), fmx[i].toDouble() / 9.8, 0.01);
    }
}

// The computation can be cancelled from the progress window: nothing is
// shown, and the next entry computes again.
TEST_F(CPilingDrivingViewTest, CancelledComputation)
{
    const scratch::ScratchFolder folder;
    const std::filesystem::path path = folder / "tarvex-view-cancel.VMDX";
    {
        CVmdFile file;
        ASSERT_TRUE(file.Read(kSamples + "/P07.VMDX", 20));
        file.GetTestInfo().blowCount = 1500;
        ASSERT_TRUE(file.WriteFX(path.string(), file.GetKind()));
    }
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(path.string())));
    bool clicked = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&clicked] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* button = w->findChild<QPushButton*>(QStringLiteral("CancelButton")); button && !clicked) {
                ClickButton(button);
                clicked = true;
            }
        }
    });
    timer.start(5);
    Enter();
    timer.stop();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(view.GroupTable()->rowCount(), 0);
    EXPECT_FALSE(Enabled(CommandIds::kPileReportSettings));

    // Left and entered again: the frame has cleared its flag after the
    // first entry; the view still computes every blow.
    view.SetJobRunner([](DrivingRecordJob& job, QWidget*) { return job.Run(); });
    Enter();
    EXPECT_EQ(view.Monitor().Records().Count(), 1500u);
    EXPECT_GT(view.GroupTable()->rowCount(), 0);
}

} // namespace

// The depth labels of a pile-driving chart, read back from the drawn axis,
// for the window (mode 0), the printed page (1) and the Word figure (2):
// whole metres with the decimals the span needs, every label inside the box
// it is drawn in. A 2-blow drive at 10.00-10.30 m was labelled 0.00 ...
// 0.30, a restrike at 15.000-15.045 m 5.00 ... 5.05 (the box was sized for
// the axis minimum's label and the wider ones clipped).
TEST(PileDrivingChartLabels, DepthLabelsAreWholeMetres)
{
    struct Case {
        const char* name;
        std::vector<float> lengths;
        double low, high; // the depths every label must lie in
    };
    const std::vector<Case> cases = {
        {"a 0.3 m drive", {10.0f, 10.3f}, 10.0, 10.3},
        {"a restrike of 45 mm", {15.0f, 15.015f, 15.03f, 15.045f}, 15.0, 15.05},
        {"a 35 m pile driven 5 m", {30.0f, 31.0f, 32.0f, 33.0f, 34.0f, 35.0f}, 30.0, 35.0},
    };
    for (const Case& c : cases) {
        std::vector<DrivingBlowValues> values;
        for (std::size_t b = 0; b < c.lengths.size(); ++b) {
            DrivingBlowValues v;
            v.blow = static_cast<std::int32_t>(b + 1);
            v.testLength = 40.0f;
            v.embeddedLength = c.lengths[b];
            v.rmx = 1500.0f + 100.0f * static_cast<float>(b);
            values.push_back(v);
        }
        CPileDrivingMonitor monitor;
        PileDrivingLengths lengths;
        monitor.BuildBlowRecords(values, 40.0f, static_cast<int>(values.size()), lengths,
                                 [](float kN) { return kN; });
        ASSERT_TRUE(monitor.RebuildGroupTable(lengths));
        // Axes are drawn while a record is open in pile driving.
        FrameState frame;
        frame.SetFunctionMode(FrameState::ModePileDriving);
        for (const int mode : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
            PlotLayoutRecorder recorder(900, 700);
            {
                QPainter painter(&recorder);
                ASSERT_TRUE(PileDrivingCharts::DrawQuantityChart(CPileDrivingMonitor::kRmx, painter,
                                                                 QRect(0, 0, 900, 700), 0, mode, monitor, &frame));
            }
            // The numbers: the RMX values in one row along the top, the
            // depths down the left below it.
            std::vector<std::pair<const PlotLayoutRecorder::Text*, double>> numbers;
            double valueRow = 1e9;
            for (const PlotLayoutRecorder::Text& t : recorder.texts) {
                bool number = false;
                const double value = t.text.toDouble(&number);
                if (!number)
                    continue; // the title and the axis names
                numbers.emplace_back(&t, value);
                valueRow = std::min(valueRow, t.box.center().y());
            }
            int depthLabels = 0;
            for (const auto& [text, value] : numbers) {
                const PlotLayoutRecorder::Text& t = *text;
                if (std::abs(t.box.center().y() - valueRow) < 2.0)
                    continue;
                ++depthLabels;
                EXPECT_GE(value, c.low - 1e-9) << t.text.toStdString();
                EXPECT_LE(value, c.high + 1e-9) << t.text.toStdString();
                EXPECT_TRUE(t.clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box))
                    << t.text.toStdString() << " is cut by the box it is drawn in";
            }
            EXPECT_GE(depthLabels, 2);
        }
    }
}
