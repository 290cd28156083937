// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPilingDrivingView.h"

#include "AppSettings.h"
#include "CEditListCtrl.h"
#include "CListCtrlEdit.h"
#include "CVmdFile.h"
#include "CommandIds.h"
#include "DrivingRecordJob.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ShownButtons.h"
#include "TimeZoneScope.h"

#include "../files/ScratchFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSamples = TARVEX_SAMPLES_DIR;
const char* kPositive = "The hammer count must be a positive integer!";
const char* kOutOfRange = "The total number of hammers is out of range，please re-enter.";
const char* kBeforeFirstBlow = "The shallower groups would start before the first hammer: lower the count of a "
                               "shallower group first, please re-enter.";

struct ForceUnitScope {
    explicit ForceUnitScope(int unit) : saved(appSettings().m_nForceUnit)
    {
        appSettings().m_nForceUnit = unit;
        appSettings().m_fGravity = 9.8f;
    }
    ~ForceUnitScope() { appSettings().m_nForceUnit = saved; }
    int saved;
};

class CPilingDrivingViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        ASSERT_TRUE(frame->OpenDataFile(kSamples + "/P07.VMDX"));
        frame->SetFunctionMode(FrameState::ModePileDriving);
        view.resize(1400, 900);
    }

    // The records of every blow, then the side panel's values.
    void EnterWithLengths(float initial, float last, float increment)
    {
        view.Refresh();
        frame->m_PileDrivingLengths = {false, initial, last, increment};
        view.OnLengthsChanged();
    }

    // What the engineer does: a double-click on the group's "Hammer Count"
    // cell, Ctrl+A over the count shown, the new count typed, then Enter or
    // a click on the blow table, which takes the focus from the editor.
    void TypeHammerCount(int row, const QString& text, bool enter = true)
    {
        if (!view.isVisible()) {
            view.show();
            view.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        }
        CEditListCtrl* table = view.GroupTable();
        QWidget* cells = table->viewport();
        const QPoint at = table->visualRect(table->model()->index(row, 2)).center();
        QTest::mouseClick(cells, Qt::LeftButton, {}, at);
        QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
        QTest::mouseRelease(cells, Qt::LeftButton, {}, at);
        CListCtrlEdit* editor = table->Editor();
        ASSERT_TRUE(editor != nullptr && editor->isVisible()) << "no editor over the hammer count of row " << row;
        ASSERT_TRUE(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        if (enter)
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::mouseClick(view.BlowTable()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(editor->isVisible()) << "the edit did not end";
    }

    QString Cell(CEditListCtrl* table, int row, int column) const
    {
        const QTableWidgetItem* item = table->item(row, column);
        return item != nullptr ? item->text() : QString();
    }

    bool Enabled(int id) const
    {
        CommandState state;
        view.updateCommand(id, state);
        return state.enabled;
    }

    // The blow times shown are the clock times of the recorder's UTC stamps.
    TimeZoneScope zone{"UTC"};
    RecordingMessageSink sink;
    std::unique_ptr<FrameState> frame = std::make_unique<FrameState>();
    CPilingDrivingView view{*frame};
};

// Entering the mode computes every blow on the worker; P07's blows hold
// their own embedded lengths (7.5 m rising 0.5 m a blow to 17.0 m), so
// every blow is a group of its own at that length, the deepest first, and
// the side panel's values are the shallowest and deepest of them.
TEST_F(CPilingDrivingViewTest, EnteringTheModeShowsEveryBlow)
{
    view.Refresh();
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(view.Monitor().Records().Count(), 20u);
    ASSERT_EQ(view.GroupTable()->rowCount(), 20);
    EXPECT_EQ(view.GroupTable()->columnCount(), 4);
    EXPECT_EQ(view.BlowTable()->columnCount(), 12);
    EXPECT_EQ(view.BlowTable()->horizontalHeaderItem(8)->text(), QStringLiteral("RMX(kN)"));
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(view.GroupTable(), row, 0), QString::number(20 - row));
        EXPECT_EQ(Cell(view.GroupTable(), row, 1), QString::asprintf("%.2f", 17.0 - 0.5 * row));
        EXPECT_EQ(Cell(view.GroupTable(), row, 2), QStringLiteral("1"));
        EXPECT_EQ(Cell(view.GroupTable(), row, 3), QString::number(20 - row));
    }
    EXPECT_FLOAT_EQ(frame->m_PileDrivingLengths.initial, 7.5f);
    EXPECT_FLOAT_EQ(frame->m_PileDrivingLengths.last, 17.0f);
    EXPECT_FLOAT_EQ(frame->m_PileDrivingLengths.increment, 0.5f);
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

// At the width the page gets in a 1366-pixel window beside the side panel,
// both tables show every column and every line of every caption whole,
// without scrolling sideways, in either language.
TEST_F(CPilingDrivingViewTest, TablesShowEveryColumnWholeAt1366)
{
    for (const int language : {1, 0}) {
        SCOPED_TRACE(language);
        g_UiLanguage = language;
        view.resize(1060, 650);
        view.show();
        view.Refresh();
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
        view.hide();
    }
    g_UiLanguage = 1;
}

// Save As VMDX keeps every blow at the length its record holds, from the
// original waves and from pile driving alike; after an edit that moves
// blows the file takes their new lengths and the message names them.
TEST_F(CPilingDrivingViewTest, SaveAsKeepsEveryBlowsLength)
{
    const scratch::ScratchFolder folder;
    const std::filesystem::path target = folder / "tarvex-view-save.VMDX";
    const std::string source = kSamples + "/P07.VMDX";
    const auto lengthsIn = [](const std::string& path) {
        std::vector<float> lengths;
        for (int b = 1; b <= 20; ++b) {
            CVmdFile file;
            EXPECT_TRUE(file.Read(path, b));
            lengths.push_back(file.GetBlowHeader().embeddedLength);
        }
        return lengths;
    };
    const std::vector<float> own = lengthsIn(source);
    ASSERT_FLOAT_EQ(own[9], 12.0f);
    const auto save = [&] {
        std::vector<FrameState::EmbeddedLengthRow> rows;
        for (const auto& [blow, length] : view.EmbeddedLengths())
            rows.push_back({blow, length});
        sink.clear();
        frame->OnSaveAsVmdx([&] { return target.string(); }, rows);
    };

    frame->SetFunctionMode(FrameState::ModeOriginalWaves);
    save();
    EXPECT_EQ(sink.messages().at(0).text, "Save VMDX End");
    EXPECT_EQ(lengthsIn(target.string()), own);

    ASSERT_TRUE(frame->OpenDataFile(source));
    frame->SetFunctionMode(FrameState::ModePileDriving);
    view.Refresh();
    save();
    EXPECT_EQ(sink.messages().at(0).text, "Save VMDX End");
    EXPECT_EQ(lengthsIn(target.string()), own);

    // Steps of 1 m: pairs of blows; three blows on the deepest step move
    // every group but the shallowest.
    ASSERT_TRUE(frame->OpenDataFile(source));
    frame->SetFunctionMode(FrameState::ModePileDriving);
    EnterWithLengths(7.5f, 17.0f, 1.0f);
    ASSERT_EQ(view.GroupTable()->rowCount(), 10);
    TypeHammerCount(0, QStringLiteral("3"));
    ASSERT_EQ(Cell(view.GroupTable(), 0, 2), QStringLiteral("3"));
    save();
    EXPECT_EQ(sink.messages().at(0).text, "Save VMDX End\nThe embedded length of blows 2-20 was changed.");
    const std::vector<float> saved = lengthsIn(target.string());
    EXPECT_FLOAT_EQ(saved[0], 7.5f);
    EXPECT_NEAR(saved[19], 16.5f + 2.0f / 3.0f, 1e-4f);
}

// The four report commands open the report in their modes: the dialog,
// Word, print and preview.
TEST_F(CPilingDrivingViewTest, ReportCommandsOpenTheReportInTheirModes)
{
    view.Refresh();
    std::vector<int> modes;
    view.SetReportRunner([&](CPilingDrivingView& from, int mode) {
        EXPECT_EQ(&from, &view);
        modes.push_back(mode);
    });
    for (const int id : {CommandIds::kPileReportSettings, CommandIds::kPileReportToWord, CommandIds::kPileReportPrint,
                         CommandIds::kPileReportPreview})
        view.runCommand(id);
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(sink.count(), 0u);
}

TEST_F(CPilingDrivingViewTest, BlowTimeText)
{
    EXPECT_EQ(CPilingDrivingView::BlowTimeText(9 * 3600 + 5 * 60 + 7), QStringLiteral("09:05:07"));
}

// The side panel's values make the groups; with an increment of 0 there
// are none and the report commands are greyed.
TEST_F(CPilingDrivingViewTest, SidePanelValuesMakeTheGroups)
{
    EnterWithLengths(0.0f, 2.0f, 0.5f);
    ASSERT_EQ(view.GroupTable()->rowCount(), 4);
    // The shallowest step holds every blow before the deeper ones.
    EXPECT_EQ(Cell(view.GroupTable(), 3, 1), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(view.GroupTable(), 3, 2), QStringLiteral("17"));
    EXPECT_EQ(Cell(view.GroupTable(), 3, 3), QStringLiteral("1"));
    frame->m_PileDrivingLengths.increment = 0.0f;
    view.OnLengthsChanged();
    EXPECT_EQ(view.GroupTable()->rowCount(), 0);
    for (int id = CommandIds::kPileReportSettings; id <= CommandIds::kPileReportPrint; ++id)
        EXPECT_FALSE(Enabled(id)) << id;
}

// Hammer counts typed into the group table: the engineer moves blows from
// step to step. A text that is no count, or a sum past the record's blows,
// is refused with its message and leaves the cell; a count taken moves the
// first blows of the shallower groups (P07's 20 blows in steps at 1.5, 1.0,
// 0.5 and 0 m: 3 on the deepest make it blows 18-20, the next one ends at
// blow 17 and the shallowest takes the 15 before);
// leaving the editor instead of Enter asks first.
TEST_F(CPilingDrivingViewTest, HammerCountEdits)
{
    EnterWithLengths(0.0f, 2.0f, 0.5f);
    const auto refused = [&](const char* text, const char* message) {
        SCOPED_TRACE(text);
        sink.clear();
        TypeHammerCount(0, QString::fromLatin1(text));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, message);
        EXPECT_EQ(Cell(view.GroupTable(), 0, 2), QStringLiteral("1"));
        EXPECT_EQ(Cell(view.GroupTable(), 0, 3), QStringLiteral("20"));
    };
    for (const char* text : {"0", "-2", "2.5", "x", "99999999999999999999999"})
        refused(text, kPositive);
    // 21 blows are more than the record holds.
    refused("21", kOutOfRange);
    // 18 on the deepest would leave the shallowest group no blow: the
    // message says so, whatever the total.
    refused("18", kBeforeFirstBlow);

    // Left by the focus: the question, No keeps everything.
    sink.clear();
    sink.pushAnswer(MsgBox::IDNO);
    TypeHammerCount(0, QStringLiteral("3"), false);
    EXPECT_EQ(sink.messages().at(0).text, "The hammer count has changed! Are you sure you want to update it?");
    EXPECT_EQ(Cell(view.GroupTable(), 0, 2), QStringLiteral("1"));
    EXPECT_EQ(Cell(view.GroupTable(), 1, 3), QStringLiteral("19"));

    sink.clear();
    TypeHammerCount(0, QStringLiteral("3"));
    EXPECT_EQ(sink.count(), 0u) << "Enter asks nothing";
    EXPECT_EQ(Cell(view.GroupTable(), 0, 2), QStringLiteral("3"));
    EXPECT_EQ(Cell(view.GroupTable(), 0, 3), QStringLiteral("18"));
    EXPECT_EQ(Cell(view.GroupTable(), 1, 3), QStringLiteral("17"));
    EXPECT_EQ(Cell(view.GroupTable(), 3, 3), QStringLiteral("1"));
    EXPECT_EQ(Cell(view.GroupTable(), 3, 2), QStringLiteral("15"));
    // The blow table shows blows 18 to 20 under their average.
    ASSERT_EQ(view.BlowTable()->rowCount(), 4);
    EXPECT_EQ(Cell(view.BlowTable(), 1, 1), QStringLiteral("18"));
    EXPECT_EQ(Cell(view.BlowTable(), 3, 1), QStringLiteral("20"));

    // Left by the focus and answered Yes: the second group takes 2 blows,
    // 15 and 16, and the shallowest keeps the 14 before them.
    sink.clear();
    sink.pushAnswer(MsgBox::IDYES);
    TypeHammerCount(1, QStringLiteral("2"), false);
    EXPECT_EQ(sink.count(), 1u);
    EXPECT_EQ(Cell(view.GroupTable(), 1, 2), QStringLiteral("2"));
    EXPECT_EQ(Cell(view.GroupTable(), 1, 3), QStringLiteral("16"));
    EXPECT_EQ(Cell(view.GroupTable(), 2, 3), QStringLiteral("15"));
    EXPECT_EQ(Cell(view.GroupTable(), 3, 2), QStringLiteral("14"));

    // A click outside the rows chooses nothing and keeps the blow table.
    const int shown = view.BlowTable()->rowCount();
    QTest::mouseClick(view.GroupTable()->viewport(), Qt::LeftButton, {},
                      QPoint(10, view.GroupTable()->viewport()->height() - 5));
    EXPECT_EQ(view.Monitor().SelectedGroup(), -1);
    EXPECT_TRUE(view.GroupTable()->selectedItems().isEmpty());
    EXPECT_EQ(view.BlowTable()->rowCount(), shown);
    // A click on the shallowest group shows its 14 blows, from blow 1.
    QTest::mouseClick(view.GroupTable()->viewport(), Qt::LeftButton, {},
                      view.GroupTable()->visualRect(view.GroupTable()->model()->index(3, 0)).center());
    EXPECT_EQ(view.BlowTable()->rowCount(), 15);
    EXPECT_EQ(Cell(view.BlowTable(), 1, 1), QStringLiteral("1"));
}

// The last chart cannot be unchecked.
TEST_F(CPilingDrivingViewTest, TheLastChartStays)
{
    view.Refresh();
    view.show();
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

// The force unit switched to t in another mode: entering the mode again
// shows every blow's forces, the titles and the captions in t.
TEST_F(CPilingDrivingViewTest, ForceUnitFollowsEveryBlow)
{
    view.Refresh();
    frame->m_PileDrivingLengths.reset = false;
    const auto column = [&](int c) {
        QStringList cells;
        view.show();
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
    ForceUnitScope t(1);
    view.Refresh();
    EXPECT_EQ(view.BlowTable()->horizontalHeaderItem(6)->text(), QStringLiteral("FMX(t)"));
    EXPECT_EQ(view.BlowTable()->horizontalHeaderItem(8)->text(), QStringLiteral("RMX(t)"));
    EXPECT_EQ(view.BlowTable()->horizontalHeaderItem(3)->text(), QStringLiteral("CSX(MPa)"));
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
    ASSERT_TRUE(frame->OpenDataFile(path.string()));
    frame->SetFunctionMode(FrameState::ModePileDriving);
    bool clicked = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&clicked] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* button = w->findChild<QPushButton*>(QStringLiteral("CancelButton")); button && !clicked) {
                button->click();
                clicked = true;
            }
        }
    });
    timer.start(5);
    view.Refresh();
    timer.stop();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(view.GroupTable()->rowCount(), 0);
    EXPECT_FALSE(Enabled(CommandIds::kPileReportSettings));

    // The frame clears its flag after the entry; the view still knows.
    frame->m_PileDrivingLengths.reset = false;
    view.SetJobRunner([](DrivingRecordJob& job, QWidget*) { return job.Run(); });
    view.Refresh();
    EXPECT_EQ(view.Monitor().Records().Count(), 1500u);
    EXPECT_GT(view.GroupTable()->rowCount(), 0);
}

} // namespace
