// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPilingDrivingView.h"

#include "AppSettings.h"
#include "CEditListCtrl.h"
#include "CListCtrlEdit.h"
#include "CDlgPileDrivingReportSettings.h"
#include "ConfigHomeScope.h"
#include "ReportCommandRun.h"
#include "CMainFrame.h"
#include "CPILEINFODlg.h"
#include "CTreeCtrlBT.h"
#include "CSideInfoPileDriving.h"
#include "CVmdFile.h"
#include "CommandIds.h"
#include "DrivingRecordCopy.h"
#include "FileDialogAnswer.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SWTabView.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "TimeZoneScope.h"
#include "VmdxSampleLayout.h"

#include "../draw/RecordingDC.h"
#include "../files/ScratchFolder.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// The pile-driving monitor in the program's window: the side panel's
// lengths typed and entered, hammer counts typed into the group table and
// Save As VMDX run from the menu.

namespace {

const QString kSample = QString::fromStdString(Sample("P07.VMDX"));
const char* kPositive = "The hammer count must be a positive integer!";

// A drive of P07's blows taken in turn whose blow b stands at lengths[b - 1],
// written as a .VMDX record.
std::string WriteDrive(const scratch::ScratchFolder& folder, const std::string& name,
                       const std::vector<float>& lengths)
{
    const std::string path = folder / name;
    WriteDrivingRecordCopy(path, lengths);
    return path;
}

// Lengths from `from`, blow after blow going in by the sets given (count,
// set).
std::vector<float> Driven(double from, std::initializer_list<std::pair<int, double>> sets)
{
    std::vector<float> lengths{static_cast<float>(from)};
    for (const auto& [blows, set] : sets) {
        for (int k = 0; k < blows; ++k) {
            from += set;
            lengths.push_back(static_cast<float>(from));
        }
    }
    return lengths;
}

class PileDrivingMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        frame.resize(1366, 768);
        frame.show();
        OpenInPileDriving();
    }
    void TearDown() override { g_UiLanguage = 1; }

    // P07 opened, then Function Switch > Pile Driving Mode.
    void OpenInPileDriving()
    {
        ASSERT_TRUE(frame.OpenDataFile(kSample));
        RunFrameCommand(frame, CommandIds::kPileDrivingMode);
        ASSERT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModePileDriving);
    }

    // The side panel's three lengths typed, each taken with Enter.
    void EnterLengths(const char* initial, const char* last, const char* increment)
    {
        CSideInfoPileDriving& page = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage();
        for (const auto& [id, text] : {std::pair{CSideInfoPileDriving::kInitialField, initial},
                                       std::pair{CSideInfoPileDriving::kLastField, last},
                                       std::pair{CSideInfoPileDriving::kIncrementField, increment}}) {
            QLineEdit* field = page.Field(id);
            ASSERT_NE(field, nullptr);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::fromLatin1(text));
            QTest::keyClick(field, Qt::Key_Return);
        }
    }

    // Save As VMDX from the menu, the name given in its save dialog.
    void SaveAsVmdx(const std::string& target)
    {
        sink.clear();
        const FileDialogAnswer answer(QString::fromStdString(target));
        RunFrameCommand(frame, CommandIds::kSaveAsVmdx);
    }

    // What the engineer does: a double-click on the group's "Hammer Count"
    // cell, Ctrl+A over the count shown, the new count typed, then Enter or
    // a click on the blow table, which takes the focus from the editor.
    void TypeHammerCount(int row, const QString& text, bool enter = true)
    {
        if (!frame.isActiveWindow()) {
            frame.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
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
        // Leaving the editor asks once the click is over.
        QCoreApplication::processEvents();
    }

    QString Cell(CEditListCtrl* table, int row, int column) const
    {
        const QTableWidgetItem* item = table->item(row, column);
        return item != nullptr ? item->text() : QString();
    }

    // The side panel's increment typed and taken with Enter.
    void TypeIncrement(const QString& text)
    {
        QLineEdit* increment = static_cast<SideInfoView*>(frame.GetSidePanel())
                                   ->GetPileDrivingPage()
                                   ->Field(CSideInfoPileDriving::kIncrementField);
        increment->setFocus();
        QTest::keyClick(increment, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(increment, text);
        QTest::keyClick(increment, Qt::Key_Return);
    }

    // The group table's lengths and counts, shallowest first.
    std::vector<std::pair<QString, QString>> GroupRows()
    {
        CEditListCtrl* groups = view.GroupTable();
        std::vector<std::pair<QString, QString>> rows;
        for (int row = groups->rowCount() - 1; row >= 0; --row)
            rows.emplace_back(Cell(groups, row, 1), Cell(groups, row, 2));
        return rows;
    }

    QString IncrementShown()
    {
        CSideInfoPileDriving& page = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage();
        return page.Field(CSideInfoPileDriving::kIncrementField)->text();
    }

    // Each group of the table clicked in turn, as the engineer reads it:
    // the blows its blow table lists stand from the group's length, the
    // first at it, to less than one increment (the side panel's) deeper;
    // the average row's RMX is the mean of theirs; and the groups hold each
    // of the record's blows once.
    // rounding: how far short of its step's start a blow's typed length may
    // lie (half the unit the lengths were typed in).
    void ExpectGroupsHoldTheirDepths(int blowCount, double rounding = 0.0)
    {
        CEditListCtrl* groups = view.GroupTable();
        CEditListCtrl* blows = view.BlowTable();
        const double increment = IncrementShown().toDouble();
        ASSERT_GT(increment, 0.0);
        const auto number = [](QString text) { return text.remove(QLatin1Char('*')).toDouble(); };
        std::vector<int> held(static_cast<std::size_t>(blowCount) + 1, 0);
        for (int row = 0; row < groups->rowCount(); ++row) {
            SCOPED_TRACE("group row " + std::to_string(row));
            QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                              groups->visualRect(groups->model()->index(row, 0)).center());
            const double length = Cell(groups, row, 1).toDouble();
            const int n = blows->rowCount() - 1;
            ASSERT_EQ(QString::number(n), Cell(groups, row, 2));
            EXPECT_EQ(Cell(blows, 1, 1), Cell(groups, row, 3));
            // A group stands at its first blow's length, or, for a step
            // given, at the start of its step: a whole number of steps
            // from the initial length.
            const double initial =
                static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage()->Field(
                    CSideInfoPileDriving::kInitialField)->text().toDouble();
            const double steps = (length - initial) / increment;
            EXPECT_TRUE(Cell(blows, 1, 2) == Cell(groups, row, 1) || std::abs(steps - std::round(steps)) < 1e-3)
                << "group at " << length << ", its first blow at " << Cell(blows, 1, 2).toStdString();
            double rmx = 0.0;
            for (int r = 1; r <= n; ++r) {
                const double at = Cell(blows, r, 2).toDouble();
                EXPECT_GE(at, length - rounding) << "blow " << Cell(blows, r, 1).toStdString();
                EXPECT_LT(at, length + increment - rounding - 1e-6) << "blow " << Cell(blows, r, 1).toStdString();
                rmx += number(Cell(blows, r, 8));
                const int blow = Cell(blows, r, 1).toInt();
                ASSERT_TRUE(blow >= 1 && blow <= blowCount);
                ++held[static_cast<std::size_t>(blow)];
            }
            EXPECT_NEAR(number(Cell(blows, 0, 8)), rmx / n, 0.011) << "the average RMX of the group's blows";
        }
        for (int b = 1; b <= blowCount; ++b)
            EXPECT_EQ(held[static_cast<std::size_t>(b)], 1) << "blow " << b;
    }

    // The blow shown in Pile Driving Mode given a length in the side panel.
    void TypeShownLength(const char* text)
    {
        auto* field = static_cast<SideInfoView*>(frame.GetSidePanel())->GetPilePage()->findChild<QLineEdit*>(
            QStringLiteral("EmbeddedLength"));
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(text));
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Another record opened over one whose lengths were typed: the frame
    // asks about the unsaved changes, and No opens it without them.
    void ReopenLeavingEdits(const std::string& path)
    {
        sink.clear();
        sink.pushAnswer(MsgBox::IDNO);
        ASSERT_NO_FATAL_FAILURE(Reopen(path));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_NE(sink.messages()[0].text.find("has changes that are not saved."), std::string::npos)
            << sink.messages()[0].text;
    }

    void Reopen(const std::string& path)
    {
        ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(path)));
        RunFrameCommand(frame, CommandIds::kPileDrivingMode);
        ASSERT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModePileDriving);
    }

    // Whether the report's table pages, drawn as its dialog prints them
    // on A4, write that text: its commands run by the frame as the program
    // installs them.
    bool ReportSays(const QString& what)
    {
        view.SetReportRunner([this](CPilingDrivingView& v, int mode) { frame.OnPileDrivingReport(v, mode); });
        bool said = false;
        RunReportCommand<CDlgPileDrivingReportSettings>(
            frame, CommandIds::kPileReportSettings, [&](CDlgPileDrivingReportSettings& dialog) {
                if (!dialog.PrepareOutput())
                    return false;
                Canvas canvas(2100, 2970);
                RecordingDC dc(canvas.painter, true);
                dc.SetMapMode(DeviceContext::MapLoMetric);
                dialog.m_rcPrintArea = {130, -130, 1970, -2840};
                for (int p = 0; p < dialog.m_Content.m_nTablePageCount; ++p) {
                    dialog.m_nCurrentPage = p;
                    dialog.DrawReportPage(dc);
                }
                for (const QString& text : dc.TextsOnly())
                    said = said || text.contains(what);
                return true;
            });
        return said;
    }

    // The blow times shown are the clock times of the recorder's UTC stamps.
    TimeZoneScope zone{"UTC"};
    RecordingMessageSink sink;
    CMainFrame frame;
    // The views of the two modes the cases switch between, as the program
    // installs them.
    SWTabView& waves = *SWTabView::InstallInto(frame);
    CPilingDrivingView& view = *CPilingDrivingView::InstallInto(frame);
};

} // namespace

// Save As VMDX keeps every blow at the length its record holds, from the
// original waves and from pile driving alike; after an edit that moves
// blows the file takes their new lengths and the message names them.
TEST_F(PileDrivingMonitorTest, SaveAsKeepsEveryBlowsLength)
{
    const scratch::ScratchFolder folder;
    const std::filesystem::path target = folder / "tarvex-view-save.VMDX";
    const std::string source = kSample.toStdString();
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
    const auto save = [&] { SaveAsVmdx(target.string()); };

    RunFrameCommand(frame, CommandIds::kOriginalWave);
    save();
    EXPECT_EQ(sink.messages().at(0).text, "Save VMDX End: " + target.string());
    EXPECT_EQ(lengthsIn(target.string()), own);

    OpenInPileDriving();
    save();
    EXPECT_EQ(sink.messages().at(0).text, "Save VMDX End: " + target.string());
    EXPECT_EQ(lengthsIn(target.string()), own);

    // Steps of 1 m: pairs of blows; three blows on the deepest step move
    // every group but the shallowest.
    OpenInPileDriving();
    EnterLengths("7.5", "17", "1");
    ASSERT_EQ(view.GroupTable()->rowCount(), 10);
    TypeHammerCount(0, QStringLiteral("3"));
    ASSERT_EQ(Cell(view.GroupTable(), 0, 2), QStringLiteral("3"));
    save();
    EXPECT_EQ(sink.messages().at(0).text,
              "Save VMDX End: " + target.string() + "\nThe embedded length of blows 2-20 was changed.");
    const std::vector<float> saved = lengthsIn(target.string());
    EXPECT_FLOAT_EQ(saved[0], 7.5f);
    EXPECT_NEAR(saved[19], 16.5f + 2.0f / 3.0f, 1e-4f);
}

// In Pile Driving Mode the side panel's box shows the lengths the monitor
// makes its steps from, which the main frame holds: on entry those of the
// blows themselves (P07: the shallowest blow at 7.50 m, the deepest at
// 17.00 m, 0.50 m a blow), whichever blow is current and whichever group
// the status bar names; after an entry, the values typed.
TEST_F(PileDrivingMonitorTest, SidePanelShowsTheLengthsTheGroupsAreMadeFrom)
{
    CSideInfoPileDriving& page = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage();
    const auto shown = [&page] {
        return QStringList{page.Field(CSideInfoPileDriving::kInitialField)->text(),
                           page.Field(CSideInfoPileDriving::kLastField)->text(),
                           page.Field(CSideInfoPileDriving::kIncrementField)->text()};
    };
    ASSERT_TRUE(page.isVisible());
    EXPECT_EQ(shown(), (QStringList{"7.50", "17.00", "0.50"}));
    EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.20 of 20 Blows"));
    // Another blow current before the entry changes none of them.
    RunFrameCommand(frame, CommandIds::kOriginalWave);
    ASSERT_TRUE(frame.frameState().SelectHammerBlow(20, 0));
    RunFrameCommand(frame, CommandIds::kPileDrivingMode);
    EXPECT_EQ(shown(), (QStringList{"7.50", "17.00", "0.50"}));
    EnterLengths("8", "16", "1");
    EXPECT_EQ(shown(), (QStringList{"8.00", "16.00", "1.00"}));
    EXPECT_EQ(Cell(view.GroupTable(), 0, 1), QStringLiteral("15.00"));
}

// Cancel in the save dialog of Save As VMDX writes nothing and says
// nothing; the next save asks for the name again.
TEST_F(PileDrivingMonitorTest, CancelledSaveDialogWritesNothing)
{
    const scratch::ScratchFolder folder;
    {
        const FileDialogAnswer cancel{QString()};
        RunFrameCommand(frame, CommandIds::kSaveAsVmdx);
        ASSERT_EQ(cancel.asked.size(), 1u);
    }
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    const std::string target = folder / "later.VMDX";
    const FileDialogAnswer answer(QString::fromStdString(target));
    RunFrameCommand(frame, CommandIds::kSaveAsVmdx);
    EXPECT_EQ(answer.asked.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(target));
}

// The side panel's values make the groups. An increment of 0 (or finer
// than a millimetre) emptied the tables and charts as if all were well: it
// is refused with the range it takes, and the groups stay.
TEST_F(PileDrivingMonitorTest, SidePanelValuesMakeTheGroups)
{
    EnterLengths("0", "2", "0.5");
    ASSERT_EQ(view.GroupTable()->rowCount(), 4);
    // The shallowest step holds every blow before the deeper ones.
    EXPECT_EQ(Cell(view.GroupTable(), 3, 1), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(view.GroupTable(), 3, 2), QStringLiteral("17"));
    EXPECT_EQ(Cell(view.GroupTable(), 3, 3), QStringLiteral("1"));
    for (const char* none : {"0", "0.000001"}) {
        SCOPED_TRACE(none);
        sink.clear();
        EnterLengths("0", "2", none);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_NE(sink.messages()[0].text.find("it takes 0.001 to 2.00 m"), std::string::npos)
            << sink.messages()[0].text;
        EXPECT_EQ(IncrementShown(), QStringLiteral("0.50"));
        EXPECT_EQ(view.GroupTable()->rowCount(), 4);
        for (int id = CommandIds::kPileReportSettings; id <= CommandIds::kPileReportPrint; ++id)
            EXPECT_TRUE(UpdatedCommand(frame, id)->isEnabled()) << id;
    }
}

// A length halfway between two hundredths (16.125 m) reads with its digits
// in the side panel and the group table, as in the reports and the
// workbook; it read "16.12", a length no blow had.
TEST_F(PileDrivingMonitorTest, AHalfwayLengthReadsAsTheReportsWriteIt)
{
    EnterLengths("16.125", "17.125", "0.5");
    ASSERT_EQ(view.GroupTable()->rowCount(), 2);
    EXPECT_EQ(Cell(view.GroupTable(), 1, 1), QStringLiteral("16.125"));
    EXPECT_EQ(Cell(view.GroupTable(), 0, 1), QStringLiteral("16.625"));
    CSideInfoPileDriving& page = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage();
    EXPECT_EQ(page.Field(CSideInfoPileDriving::kInitialField)->text(), QStringLiteral("16.125"));
}

// Hammer counts typed into the group table: the engineer moves blows from
// step to step. A text that is no count, or a sum past the record's blows,
// is refused with its message and leaves the cell; a count taken moves the
// first blows of the shallower groups (P07's 20 blows in steps at 1.5, 1.0,
// 0.5 and 0 m: 3 on the deepest make it blows 18-20, the next one ends at
// blow 17 and the shallowest takes the 15 before);
// leaving the editor instead of Enter asks first.
TEST_F(PileDrivingMonitorTest, HammerCountEdits)
{
    EnterLengths("0", "2", "0.5");
    const auto refused = [&](const char* text, const char* message) {
        SCOPED_TRACE(text);
        sink.clear();
        TypeHammerCount(0, QString::fromLatin1(text));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, message);
        EXPECT_EQ(Cell(view.GroupTable(), 0, 2), QStringLiteral("1"));
        EXPECT_EQ(Cell(view.GroupTable(), 0, 3), QStringLiteral("20"));
    };
    for (const char* text : {"0", "-2", "2.5", "x"})
        refused(text, kPositive);
    // The three shallower groups keep a blow each: the refusal says how
    // many the deepest may take, 17 of the 20. So do counts past what an
    // int holds, which were told they were no positive integer.
    for (const char* text : {"21", "2147483648", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        sink.clear();
        TypeHammerCount(0, QString::fromLatin1(text));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_NE(sink.messages()[0].text.find("at most 17,"), std::string::npos) << sink.messages()[0].text;
        EXPECT_NE(sink.messages()[0].text.find("record's 20 hammers"), std::string::npos) << sink.messages()[0].text;
        EXPECT_EQ(sink.messages()[0].text.rfind(std::string("Hammer Count \"") + text + "\"", 0), 0u)
            << sink.messages()[0].text;
        EXPECT_EQ(Cell(view.GroupTable(), 0, 2), QStringLiteral("1"));
    }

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

    // The deepest group now holds 3 of the 20 blows and the two shallower
    // ones keep one each: the next may take 15.
    sink.clear();
    TypeHammerCount(1, QStringLiteral("16"));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("at most 15,"), std::string::npos) << sink.messages()[0].text;
    EXPECT_EQ(Cell(view.GroupTable(), 1, 3), QStringLiteral("17"));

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

// The arrow, page, Home and End keys in the group table choose a group as
// a click does: its blows in the blow table and in the status bar. P07's 20 blows in steps at 1.5, 1.0, 0.5
// and 0 m: blow 20, blow 19, blow 18, and blows 1 to 17 on the shallowest.
TEST_F(PileDrivingMonitorTest, GroupTableKeysChooseAsAClickDoes)
{
    EnterLengths("0", "2", "0.5");
    ASSERT_EQ(view.GroupTable()->rowCount(), 4);
    CEditListCtrl* groups = view.GroupTable();
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualRect(groups->model()->index(0, 0)).center());
    const struct {
        Qt::Key key;
        int row;
        int first;
        int last;
    } steps[] = {{Qt::Key_Down, 1, 19, 19},
                 {Qt::Key_PageDown, 3, 1, 17},
                 {Qt::Key_Up, 2, 18, 18},
                 {Qt::Key_PageUp, 0, 20, 20},
                 // Home and End chose nothing: they choose the first and
                 // the last group.
                 {Qt::Key_End, 3, 1, 17},
                 {Qt::Key_Home, 0, 20, 20}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.row);
        QTest::keyClick(groups, step.key);
        EXPECT_EQ(groups->currentRow(), step.row);
        EXPECT_EQ(view.Monitor().SelectedGroup(), step.row);
        // The average on top, then the group's blows.
        ASSERT_EQ(view.BlowTable()->rowCount(), step.last - step.first + 2);
        EXPECT_EQ(Cell(view.BlowTable(), 1, 1), QString::number(step.first));
        EXPECT_EQ(Cell(view.BlowTable(), step.last - step.first + 1, 1), QString::number(step.last));
        EXPECT_EQ(frame.GetMessageBar()->text(),
                  step.first == step.last ? QStringLiteral("No.%1 of 20 Blows").arg(step.first)
                                          : QStringLiteral("No.%1-%2 of 20 Blows").arg(step.first).arg(step.last));
    }
    // A last length at the initial one leaves no step: refused with the
    // lengths it takes, from the initial one plus the increment to the
    // pile's 20 m, and the groups stay.
    sink.clear();
    EnterLengths("0", "0", "0.5");
    ASSERT_EQ(groups->rowCount(), 4);
    ASSERT_FALSE(sink.messages().empty());
    const std::string& told = sink.messages()[0].text;
    EXPECT_NE(told.find("\"0\": it takes 0.50 ("), std::string::npos) << told;
    EXPECT_NE(told.find(") to 20.00 m"), std::string::npos) << told;
}

// The side panel's Embedded Length in Pile Driving Mode showed blow 1's
// 7.50 m while the monitor and the status bar showed blow 20, and typing
// there changed blow 1. The field belongs to the group shown, its caption
// names the blow, and an edit changes that blow only (P07: blow b at 7.0 +
// 0.5 b m, so blow 20 at 17.00 and blow 18 at 16.00).
TEST_F(PileDrivingMonitorTest, SidePanelLengthIsTheShownBlowsAndAnEditChangesOnlyIt)
{
    SideInfoView& panel = *static_cast<SideInfoView*>(frame.GetSidePanel());
    CPILEINFODlg& pile = *panel.GetPilePage();
    auto* field = pile.findChild<QLineEdit*>(QStringLiteral("EmbeddedLength"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible());
    ASSERT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.20 of 20 Blows"));
    EXPECT_EQ(field->text(), QStringLiteral("17.00"));
    EXPECT_TRUE(pile.GetEmbeddedLengthCaption()->text().contains(QStringLiteral("No.20")))
        << pile.GetEmbeddedLengthCaption()->text().toStdString();

    // The third group holds blow 18.
    CEditListCtrl* groups = view.GroupTable();
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualRect(groups->model()->index(2, 0)).center());
    ASSERT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.18 of 20 Blows"));
    EXPECT_EQ(field->text(), QStringLiteral("16.00"));
    EXPECT_TRUE(pile.GetEmbeddedLengthCaption()->text().contains(QStringLiteral("No.18")))
        << pile.GetEmbeddedLengthCaption()->text().toStdString();

    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("16.20"));
    QTest::keyClick(field, Qt::Key_Return);
    for (const auto& message : sink.messages())
        ADD_FAILURE() << message.text;

    const scratch::ScratchFolder folder;
    const std::filesystem::path target = folder / "tarvex-one-blow.VMDX";
    SaveAsVmdx(target.string());
    ASSERT_FALSE(sink.messages().empty());
    EXPECT_EQ(sink.messages().back().text,
              "Save VMDX End: " + target.string() + "\nThe embedded length of blow 18 was changed.");
    for (int b = 1; b <= 20; ++b) {
        CVmdFile file;
        ASSERT_TRUE(file.Read(target.string(), b));
        EXPECT_NEAR(file.GetBlowHeader().embeddedLength, b == 18 ? 16.2f : 7.0f + 0.5f * static_cast<float>(b), 1e-4f)
            << "blow " << b;
    }

    // Back in the original waves the tree, the status bar and the page
    // agree on the blow last shown.
    OpenInPileDriving();
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualRect(groups->model()->index(2, 0)).center());
    RunFrameCommand(frame, CommandIds::kOriginalWave);
    EXPECT_EQ(frame.frameState().GetCurrentBlow(), 18);
    EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.18 of 20 Blows"));
    EXPECT_EQ(panel.GetTree()->currentItem(), panel.GetTree()->FindBlowItem(18));
}

// After Save As VMDX the record keeps the blow it shows until it is opened
// again. A click on another group and Down in the group table moved the
// status bar and the blow table to blow 11 while the panel, and the length
// typed there, stayed with blow 15. Now nothing moves, the engineer is told
// once, a length typed goes to the blow shown and the second save, which
// asks for no name, names the file it rewrote (P07: blow b at 7.0 + 0.5 b
// m, one group per blow, the deepest first: row 5 holds blow 15, row 8
// blow 12).
TEST_F(PileDrivingMonitorTest, AfterSaveAsVmdxTheGroupOfTheBlowShownStays)
{
    CEditListCtrl* groups = view.GroupTable();
    const auto clickGroup = [groups](int row) {
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                          groups->visualRect(groups->model()->index(row, 0)).center());
    };
    SideInfoView& panel = *static_cast<SideInfoView*>(frame.GetSidePanel());
    CPILEINFODlg& pile = *panel.GetPilePage();
    auto* field = pile.findChild<QLineEdit*>(QStringLiteral("EmbeddedLength"));
    ASSERT_NE(field, nullptr);
    clickGroup(5);
    ASSERT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.15 of 20 Blows"));

    const scratch::ScratchFolder folder;
    const std::filesystem::path target = folder / "held.VMDX";
    SaveAsVmdx(target.string());
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Save VMDX End: " + target.string());
    sink.clear();

    const auto stillFifteen = [&] {
        EXPECT_EQ(frame.frameState().GetCurrentBlow(), 15);
        EXPECT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.15 of 20 Blows"));
        EXPECT_EQ(groups->currentRow(), 5);
        EXPECT_EQ(Cell(view.BlowTable(), 1, 1), QStringLiteral("15"));
        EXPECT_TRUE(pile.GetEmbeddedLengthCaption()->text().contains(QStringLiteral("No.15")))
            << pile.GetEmbeddedLengthCaption()->text().toStdString();
        EXPECT_EQ(field->text(), QStringLiteral("14.50"));
    };
    clickGroup(8);
    stillFifteen();
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text,
              "The record was saved as a VMDX file: open it again to show another blow. Blow 15 stays shown.");
    // Keys choose as a click does: none moves the highlight off blow 15's
    // group either.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Up}) {
        SCOPED_TRACE(key);
        QTest::keyClick(groups, key);
        stillFifteen();
        EXPECT_EQ(groups->selectionModel()->selectedRows().size(), 1);
        EXPECT_TRUE(groups->selectionModel()->isRowSelected(5));
    }
    clickGroup(8);
    stillFifteen();
    EXPECT_EQ(sink.count(), 1u) << "told once";

    sink.clear();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("14.30"));
    QTest::keyClick(field, Qt::Key_Return);
    for (const auto& message : sink.messages())
        ADD_FAILURE() << message.text;
    {
        sink.clear();
        const FileDialogAnswer answer(QString::fromStdString(folder / "never.VMDX"));
        RunFrameCommand(frame, CommandIds::kSaveAsVmdx);
        EXPECT_TRUE(answer.asked.empty());
    }
    ASSERT_FALSE(sink.messages().empty());
    EXPECT_EQ(sink.messages().back().text.substr(0, 15 + target.string().size()),
              "Save VMDX End: " + target.string());

    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(target.string())));
    for (const int b : {12, 15}) {
        CVmdFile file;
        ASSERT_TRUE(file.Read(target.string(), b));
        EXPECT_NEAR(file.GetBlowHeader().embeddedLength, b == 15 ? 14.3f : 13.0f, 1e-4f) << "blow " << b;
    }
}

// Every commit of a length reaches the blow table, the group table, the
// side panel and the saved file alike: a length typed in the side panel
// (it stayed 16.50 in the table while the file got 16.60), a hammer count
// (the panel kept 17.00 while the row said 17.33, and a length typed then
// was lost in the file) and the side panel's initial length (the row said
// 16.50, the panel 17.00). P07: blow b at 7.0 + 0.5 b m, one group per
// blow; three blows on the deepest step, 17.00 m with steps of 0.5 m, stand
// at 17.00, 17.17 and 17.33; with steps from 8 to 17 m by 0.5 m the deepest
// step, blow 20's, is 17 - 0.5 = 16.50 m.
TEST_F(PileDrivingMonitorTest, EveryLengthCommitReachesTheTablesThePanelAndTheFile)
{
    CEditListCtrl* groups = view.GroupTable();
    CEditListCtrl* blows = view.BlowTable();
    auto* field = static_cast<SideInfoView*>(frame.GetSidePanel())->GetPilePage()->findChild<QLineEdit*>(
        QStringLiteral("EmbeddedLength"));
    ASSERT_NE(field, nullptr);
    const auto typeLength = [field](const char* text) {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(text));
        QTest::keyClick(field, Qt::Key_Return);
    };
    const scratch::ScratchFolder folder;
    const auto savedLengths = [&](const char* name, std::initializer_list<std::pair<int, float>> expected) {
        const std::string target = folder / name;
        SaveAsVmdx(target);
        for (const auto& [blow, length] : expected) {
            CVmdFile file;
            ASSERT_TRUE(file.Read(target, blow));
            EXPECT_NEAR(file.GetBlowHeader().embeddedLength, length, 1e-4f) << name << ", blow " << blow;
        }
    };

    {
        SCOPED_TRACE("a length typed in the side panel");
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                          groups->visualRect(groups->model()->index(1, 0)).center());
        ASSERT_EQ(field->text(), QStringLiteral("16.50"));
        typeLength("16.60");
        EXPECT_EQ(sink.count(), 0u) << sink.messages().at(0).text;
        EXPECT_EQ(Cell(blows, 1, 1), QStringLiteral("19"));
        EXPECT_EQ(Cell(blows, 1, 2), QStringLiteral("16.60"));
        EXPECT_EQ(Cell(blows, 0, 2), QStringLiteral("16.60"));
        EXPECT_EQ(Cell(groups, 1, 1), QStringLiteral("16.60"));
        EXPECT_EQ(field->text(), QStringLiteral("16.60"));
        savedLengths("typed.VMDX", {{18, 16.0f}, {19, 16.6f}, {20, 17.0f}});
        // The edited blow keeps the replay factors of the channels it does
        // not have (the third and fourth): the save set them to 0.
        CVmdFile source;
        CVmdFile saved;
        ASSERT_TRUE(source.Read(kSample.toStdString(), 19));
        ASSERT_TRUE(saved.Read((folder / "typed.VMDX"), 19));
        for (const std::size_t k : {2u, 3u}) {
            EXPECT_EQ(saved.GetBlowHeader().accelReplay[k], source.GetBlowHeader().accelReplay[k]) << k;
            EXPECT_EQ(saved.GetBlowHeader().strainReplay[k], source.GetBlowHeader().strainReplay[k]) << k;
        }
    }
    {
        SCOPED_TRACE("a hammer count, then a length typed");
        // P07's blows driven 0.5 m a blow from 7.5 m after three blows
        // within the step above it: the deepest group may take three.
        std::vector<float> drive{7.0f, 7.15f, 7.3f};
        for (const float length : Driven(7.5, {{16, 0.5}}))
            drive.push_back(length);
        Reopen(WriteDrive(folder, "first-three.VMDX", drive));
        ASSERT_EQ(groups->rowCount(), 18);
        sink.clear();
        TypeHammerCount(0, QStringLiteral("3"));
        ASSERT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.18-20 of 20 Blows"));
        // A third of a step shows to the 0.1 mm lengths are told apart by.
        EXPECT_EQ(Cell(blows, 3, 2), QStringLiteral("15.8333"));
        EXPECT_EQ(field->text(), QStringLiteral("15.83"));
        typeLength("15.90");
        EXPECT_EQ(sink.count(), 0u) << sink.messages().at(0).text;
        EXPECT_EQ(Cell(blows, 1, 2), QStringLiteral("15.50"));
        EXPECT_EQ(Cell(blows, 2, 2), QStringLiteral("15.6667"));
        EXPECT_EQ(Cell(blows, 3, 2), QStringLiteral("15.90"));
        EXPECT_EQ(field->text(), QStringLiteral("15.90"));
        savedLengths("counted.VMDX", {{18, 15.5f}, {19, 15.5f + 0.5f / 3.0f}, {20, 15.9f}});
    }
    {
        SCOPED_TRACE("the side panel's initial length");
        OpenInPileDriving();
        EnterLengths("8", "17", "0.5");
        ASSERT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.20 of 20 Blows"));
        EXPECT_EQ(Cell(groups, 0, 1), QStringLiteral("16.50"));
        EXPECT_EQ(Cell(blows, 1, 2), QStringLiteral("16.50"));
        EXPECT_EQ(field->text(), QStringLiteral("16.50"));
        savedLengths("stepped.VMDX", {{20, 16.5f}});
    }
}

// At 1024 x 640 the group table was narrower than its four columns: it
// scrolled sideways and a column was cut. Every caption line and every
// value now fits its column, and the columns fit the table.
TEST_F(PileDrivingMonitorTest, TheGroupTableShowsEveryColumnWholeInASmallWindow)
{
    CEditListCtrl* groups = view.GroupTable();
    const int wide = view.width();
    frame.resize(1024, 640);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.width() < wide; }));
    ASSERT_EQ(groups->rowCount(), 20);
    int columns = 0;
    for (int c = 0; c < groups->columnCount(); ++c)
        columns += groups->columnWidth(c);
    EXPECT_LE(columns, groups->viewport()->width());
    const QFontMetrics header = groups->horizontalHeader()->fontMetrics();
    for (int c = 0; c < groups->columnCount(); ++c) {
        SCOPED_TRACE(c);
        for (const QString& line : groups->horizontalHeaderItem(c)->text().split(QLatin1Char('\n')))
            EXPECT_LE(header.horizontalAdvance(line), groups->columnWidth(c)) << line.toStdString();
        for (int row = 0; row < groups->rowCount(); ++row)
            EXPECT_LE(groups->fontMetrics().horizontalAdvance(Cell(groups, row, c)), groups->columnWidth(c));
    }
}

// Drives as the engineer meets them, each grouped at the depths of its own
// blows: every group's blows within one step of its length, its average RMX
// that of its blows. Only P07's constant 0.5 m a blow was grouped right;
// a last blow typed at 16.70 m and the record saved and reopened gave an
// increment of 0.40 m and blows 1-18 one group at 7.50 m (RMX 48 % over the
// blow there), the drive near refusal 0.70 m and groups 3 m deep.
TEST_F(PileDrivingMonitorTest, EveryDriveIsGroupedAtTheDepthsOfItsBlows)
{
    const scratch::ScratchFolder folder;
    // Near refusal, counted over 0.5 m: 0.5 m a blow, then 0.25 m, then
    // 0.1 m.
    const std::string refusal =
        WriteDrive(folder, "refusal.VMDX", Driven(7.5, {{7, 0.5}, {6, 0.25}, {6, 0.1}}));
    std::vector<float> typedInside = Driven(7.5, {{19, 0.5}});
    typedInside[9] = 12.2f;
    const std::string inside = WriteDrive(folder, "inside.VMDX", typedInside);
    // Half metres from 4 m of 4, 6, 5 and 3 blows, typed in whole inches:
    // the first at 157 in (3.9878 m), the last at 230 in (5.842 m).
    std::vector<float> inInches;
    const int perStep[] = {4, 6, 5, 3};
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < perStep[k]; ++j) {
            const double depth = 4.0 + 0.5 * (k + static_cast<double>(j) / perStep[k]);
            inInches.push_back(static_cast<float>(std::round(depth / 0.0254) * 0.0254));
        }
    }
    const std::string inches = WriteDrive(folder, "inches.VMDX", inInches);
    struct Case {
        const char* name;
        std::function<void()> drive;
        int blows;
        int groups;
        const char* increment;
        double rounding = 0.0;
        std::vector<int> counts = {}; // hammer counts, deepest first (none: unchecked)
    };
    const std::vector<Case> cases = {
        {"constant sets (P07 as shipped)", [] {}, 20, 20, "0.50"},
        {"sets shrinking to refusal", [&] { Reopen(refusal); }, 20, 12, "0.50"},
        {"a length typed in the middle", [&] { Reopen(inside); }, 20, 20, "0.50"},
        {"a short last blow typed, saved and reopened",
         [&] {
             ASSERT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.20 of 20 Blows"));
             TypeShownLength("16.70");
             const std::string saved = folder / "short-last.VMDX";
             SaveAsVmdx(saved);
             Reopen(saved);
             ASSERT_EQ(Cell(view.GroupTable(), 0, 1), QStringLiteral("16.50"));
             ASSERT_EQ(Cell(view.GroupTable(), 0, 2), QStringLiteral("2"));
         },
         // One set with its last blow short: the set, blows 19 and 20 one
         // group.
         20, 19, "0.50"},
        {"a last blow typed past a step, saved and reopened",
         [&] {
             TypeShownLength("17.20");
             const std::string saved = folder / "long-last.VMDX";
             SaveAsVmdx(saved);
             Reopen(saved);
         },
         20, 20, "0.50"},
        {"hammer counts spread, saved and reopened",
         [&] {
             EnterLengths("7.5", "17", "1");
             TypeHammerCount(0, QStringLiteral("3"));
             TypeHammerCount(3, QStringLiteral("1"));
             const std::string saved = folder / "counts.VMDX";
             SaveAsVmdx(saved);
             Reopen(saved);
         },
         20, 10, "1.00"},
        {"an increment typed, saved and reopened",
         [&] {
             EnterLengths("7.5", "17", "1");
             const std::string saved = folder / "typed-step.VMDX";
             SaveAsVmdx(saved);
             Reopen(saved);
         },
         20, 10, "1.00"},
        // The mark the first length stands for typed as the initial length
        // kept 15 blows at 4.00 m and gave the deepest three a group each.
        {"in whole inches, the step typed from the mark the drive began at",
         [&] {
             Reopen(inches);
             EnterLengths("4", "5.842", "0.5");
         },
         18, 4, "0.50", 0.0127, {3, 5, 6, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInPileDriving();
        c.drive();
        EXPECT_EQ(view.GroupTable()->rowCount(), c.groups);
        EXPECT_EQ(IncrementShown(), QString::fromLatin1(c.increment));
        ExpectGroupsHoldTheirDepths(c.blows, c.rounding);
        for (std::size_t row = 0; row < c.counts.size(); ++row)
            EXPECT_EQ(Cell(view.GroupTable(), static_cast<int>(row), 2), QString::number(c.counts[row])) << "row " << row;
    }
}

// After Save As VMDX a hammer count still moves other blows: the next save
// wrote only the blow shown, so the file kept blows 57-59 where they were
// and reopened as 4 groups, one of 58 blows at 8.00 m. Now the save writes
// every blow the table moved, and the reopened record shows the groups the
// table showed (72 blows: three at 8.0 m, then 0.1 m a blow to 14.9 m;
// three blows on blow 60's step push every shallower step two blows up:
// blow b <= 57 stands at 8.0 + 0.1 (b - 1) m, blows 58-60 at 13.70, 13.73
// and 13.77 m).
TEST_F(PileDrivingMonitorTest, AfterSaveAsVmdxAHammerCountReachesTheFile)
{
    const scratch::ScratchFolder folder;
    const std::string drive = WriteDrive(folder, "drive-72.VMDX", Driven(8.0, {{2, 0.0}, {69, 0.1}}));
    Reopen(drive);
    CEditListCtrl* groups = view.GroupTable();
    ASSERT_EQ(groups->rowCount(), 70);
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualRect(groups->model()->index(12, 0)).center());
    ASSERT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.60 of 72 Blows"));
    const std::string target = folder / "saved-72.VMDX";
    SaveAsVmdx(target);

    TypeHammerCount(12, QStringLiteral("3"));
    ASSERT_EQ(Cell(groups, 12, 2), QStringLiteral("3"));
    ASSERT_EQ(Cell(groups, 12, 3), QStringLiteral("58"));
    ASSERT_EQ(frame.GetMessageBar()->text(), QStringLiteral("No.58-60 of 72 Blows"));
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown}) {
        SCOPED_TRACE(key);
        QTest::keyClick(groups, key);
        EXPECT_EQ(groups->currentRow(), 12);
        EXPECT_TRUE(groups->selectionModel()->isRowSelected(12));
        EXPECT_EQ(Cell(view.BlowTable(), 1, 1), QStringLiteral("58"));
        EXPECT_EQ(frame.frameState().GetCurrentBlow(), 60);
    }
    {
        sink.clear();
        const FileDialogAnswer answer(QString::fromStdString(folder / "never.VMDX"));
        RunFrameCommand(frame, CommandIds::kSaveAsVmdx);
        EXPECT_TRUE(answer.asked.empty());
    }
    ASSERT_FALSE(sink.messages().empty());
    // Blow 60 is written again at its step's start, the group's length.
    EXPECT_EQ(sink.messages().back().text,
              "Save VMDX End: " + target + "\nThe embedded length of blows 2-60 was changed.");
    for (int b = 1; b <= 72; ++b) {
        double expected = 8.0 + 0.1 * (b - 3);
        if (b <= 57)
            expected = 8.0 + 0.1 * (b - 1);
        else if (b <= 60)
            expected = 13.7 + 0.1 / 3.0 * (b - 58);
        CVmdFile file;
        ASSERT_TRUE(file.Read(target, b));
        EXPECT_NEAR(file.GetBlowHeader().embeddedLength, expected, 1e-4) << "blow " << b;
    }

    Reopen(target);
    ASSERT_EQ(groups->rowCount(), 70);
    EXPECT_EQ(IncrementShown(), QStringLiteral("0.10"));
    EXPECT_EQ(Cell(groups, 12, 1), QStringLiteral("13.70"));
    EXPECT_EQ(Cell(groups, 12, 2), QStringLiteral("3"));
    EXPECT_EQ(Cell(groups, 12, 3), QStringLiteral("58"));
    ExpectGroupsHoldTheirDepths(72);
}

// An edit is never undone by a later one. After a hammer count moved 70
// blows, a length typed for the blow shown and then an increment typed put
// the 70 blows back at their recorded lengths, and the save named blow 72
// alone; the side panel's Last Embedded Length kept 15.10 with blow 72 at
// 15.30. Now the count's lengths stay, the save names every blow it
// rewrites, and the panel shows the deepest blow as it stands.
TEST_F(PileDrivingMonitorTest, ALaterEditKeepsTheLengthsAHammerCountSpread)
{
    const scratch::ScratchFolder folder;
    const std::string drive = WriteDrive(folder, "drive-72.VMDX", Driven(8.0, {{2, 0.0}, {69, 0.1}}));
    Reopen(drive);
    CEditListCtrl* groups = view.GroupTable();
    ASSERT_EQ(groups->rowCount(), 70);
    const std::string target = folder / "saved-72.VMDX";
    SaveAsVmdx(target);

    // Three blows at 8.0 m, then 0.1 m a blow. Three blows on the deepest
    // step (blows 70-72 from 14.9 m): every shallower step two blows up,
    // blow b <= 69 at 8.0 + 0.1 (b - 1) m.
    TypeHammerCount(0, QStringLiteral("3"));
    ASSERT_EQ(Cell(groups, 0, 3), QStringLiteral("70"));
    const auto spread = [](int b) { return b >= 70 ? 14.9 + 0.1 / 3.0 * (b - 70) : 8.0 + 0.1 * (b - 1); };
    ASSERT_EQ(frame.frameState().GetCurrentBlow(), 72);
    TypeShownLength("15.30");
    auto& page = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage();
    EXPECT_EQ(page.Field(CSideInfoPileDriving::kLastField)->text(), QStringLiteral("15.30"));

    QLineEdit* increment = page.Field(CSideInfoPileDriving::kIncrementField);
    increment->setFocus();
    QTest::keyClick(increment, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(increment, QStringLiteral("0.2"));
    QTest::keyClick(increment, Qt::Key_Return);
    ASSERT_EQ(IncrementShown(), QStringLiteral("0.20"));

    const auto expected = [&](int b) { return b == 72 ? 15.3 : spread(b); };
    for (int b = 1; b <= 72; ++b)
        EXPECT_NEAR(view.Monitor().Records().FindRecord(b)->embeddedLength, expected(b), 1e-4) << "blow " << b;
    sink.clear();
    RunFrameCommand(frame, CommandIds::kSaveAsVmdx);
    ASSERT_FALSE(sink.messages().empty());
    EXPECT_EQ(sink.messages().back().text,
              "Save VMDX End: " + target + "\nThe embedded length of blows 2-72 was changed.");
    for (int b = 1; b <= 72; ++b) {
        CVmdFile file;
        ASSERT_TRUE(file.Read(target, b));
        EXPECT_NEAR(file.GetBlowHeader().embeddedLength, expected(b), 1e-4) << "blow " << b;
    }
    // Reopened, the record is grouped by the step typed.
    Reopen(target);
    EXPECT_EQ(IncrementShown(), QStringLiteral("0.20"));
    ExpectGroupsHoldTheirDepths(72);
}

// A blow typed a metre short sat as a group of its own between deeper ones
// and nothing said so. It now stays in the group of the blows around it,
// and the blow table marks its length as out of depth order.
TEST_F(PileDrivingMonitorTest, ABlowOutOfDepthOrderIsMarked)
{
    const scratch::ScratchFolder folder;
    std::vector<float> lengths = Driven(7.5, {{19, 0.5}});
    lengths[9] = 11.0f; // blow 10, at 12.0 m in the drive
    Reopen(WriteDrive(folder, "short-typed.VMDX", lengths));
    CEditListCtrl* groups = view.GroupTable();
    ASSERT_EQ(groups->rowCount(), 19);
    int marked = 0;
    for (int row = 0; row < groups->rowCount(); ++row) {
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                          groups->visualRect(groups->model()->index(row, 0)).center());
        for (int r = 1; r < view.BlowTable()->rowCount(); ++r) {
            const bool out = Cell(view.BlowTable(), r, 1) == QStringLiteral("10");
            EXPECT_EQ(Cell(view.BlowTable(), r, 2).endsWith(QStringLiteral(" !")), out) << "row " << row;
            if (out) {
                ++marked;
                EXPECT_EQ(Cell(view.BlowTable(), r, 2), QStringLiteral("11.00 !"));
                EXPECT_EQ(Cell(groups, row, 1), QStringLiteral("11.50")) << "with blow 9, whose step it is in";
                EXPECT_FALSE(view.BlowTable()->item(r, 2)->toolTip().isEmpty());
            }
        }
    }
    EXPECT_EQ(marked, 1);
}

// Blow 11 of the sample typed 9.00 m, at the depth of blow 4: the blow
// table marked "9.00 !", the group table listed the same length plain. Both
// mark it, and only it: blow 4's own 9.00 m stays plain.
TEST_F(PileDrivingMonitorTest, ALengthTypedOutOfDepthOrderIsMarkedInBothTables)
{
    CEditListCtrl* groups = view.GroupTable();
    const auto rowOf = [this, groups](int firstBlow) {
        for (int row = 0; row < groups->rowCount(); ++row) {
            if (Cell(groups, row, 3) == QString::number(firstBlow))
                return row;
        }
        return -1;
    };
    const auto click = [groups](int row) {
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                          groups->visualRect(groups->model()->index(row, 0)).center());
    };
    ASSERT_GE(rowOf(11), 0);
    click(rowOf(11));
    ASSERT_EQ(frame.frameState().GetCurrentBlow(), 11);
    TypeShownLength("9.00");
    for (int row = 0; row < groups->rowCount(); ++row) {
        const bool eleven = Cell(groups, row, 3) == QStringLiteral("11");
        EXPECT_EQ(Cell(groups, row, 1).endsWith(QStringLiteral(" !")), eleven) << Cell(groups, row, 1).toStdString();
        if (eleven) {
            EXPECT_EQ(Cell(groups, row, 1), QStringLiteral("9.00 !"));
            EXPECT_FALSE(groups->item(row, 1)->toolTip().isEmpty());
        }
    }
    for (const int blow : {11, 4}) {
        SCOPED_TRACE(blow);
        click(rowOf(blow));
        bool listed = false;
        for (int r = 1; r < view.BlowTable()->rowCount(); ++r) {
            if (Cell(view.BlowTable(), r, 1) != QString::number(blow))
                continue;
            listed = true;
            EXPECT_EQ(Cell(view.BlowTable(), r, 2), blow == 11 ? QStringLiteral("9.00 !") : QStringLiteral("9.00"));
        }
        EXPECT_TRUE(listed);
    }
}

// Where every blow went in alike (P07: 0.5 m a blow), or alike but for its
// last blow, or the lengths are typed to the cm while blows go in by less,
// the lengths cannot tell the step counted over: the side panel says the
// increment is an estimate until a step is typed. A drive whose sets
// change tells it.
TEST_F(PileDrivingMonitorTest, TheSidePanelSaysWhenTheIncrementIsAnEstimate)
{
    CSideInfoPileDriving& page = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage();
    EXPECT_TRUE(page.EstimateNote()->isVisibleTo(&page));
    EnterLengths("7.5", "17", "1");
    EXPECT_FALSE(page.EstimateNote()->isVisibleTo(&page)) << "a step typed";

    const scratch::ScratchFolder folder;
    // 3, 5, 4, 2 and 7 blows per 0.5 m.
    ReopenLeavingEdits(WriteDrive(folder, "counted.VMDX",
                      Driven(7.5, {{3, 0.5 / 3}, {5, 0.1}, {4, 0.125}, {2, 0.25}, {6, 0.5 / 7}})));
    EXPECT_EQ(IncrementShown(), QStringLiteral("0.50"));
    EXPECT_FALSE(page.EstimateNote()->isVisibleTo(&page));
    Reopen(kSample.toStdString());
    EXPECT_TRUE(page.EstimateNote()->isVisibleTo(&page));

    // 0.5 m a blow, the last 0.2 m (it read as 1.00 m, two blows a metre).
    Reopen(WriteDrive(folder, "short-last.VMDX", Driven(7.5, {{18, 0.5}, {1, 0.2}})));
    EXPECT_EQ(IncrementShown(), QStringLiteral("0.50"));
    EXPECT_TRUE(page.EstimateNote()->isVisibleTo(&page));
    // 40, 31 and 55 blows per 0.25 m typed to the cm (it read as 0.01 m).
    std::vector<float> hard;
    for (const auto& [step, count] : {std::pair{0, 40}, std::pair{1, 31}, std::pair{2, 55}})
        for (int j = 0; j < count; ++j)
            hard.push_back(static_cast<float>(std::round((10.0 + 0.25 * step + 0.25 * j / count) * 100.0) / 100.0));
    Reopen(WriteDrive(folder, "hard.VMDX", hard));
    EXPECT_TRUE(page.EstimateNote()->isVisibleTo(&page));
}

// Counts that share a factor (8, 10, 12, 12 and 16 blows per 0.25 m, typed
// to the mm) fit steps of 0.125 m as well: the increment was given as known,
// "0.12" in the panel and groups at "6.12", with half the blows a step. The
// panel now says it is an estimate, every length shows its digits, and the
// step the engineer types, or the estimate entered as it stands, is none.
// A step typed over blows measured to the mm groups them by whole steps from
// the initial length.
TEST_F(PileDrivingMonitorTest, AStepTheLengthsDoNotFixIsAnEstimateUntilTyped)
{
    CSideInfoPileDriving& page = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage();
    CEditListCtrl* groups = view.GroupTable();
    const scratch::ScratchFolder folder;
    const std::string shared = WriteDrive(folder, "shared.VMDX", CountedLengths(6.0, 0.25, {8, 10, 12, 12, 16}));
    Reopen(shared);
    EXPECT_TRUE(page.EstimateNote()->isVisibleTo(&page));
    EXPECT_EQ(IncrementShown(), QStringLiteral("0.125"));
    ASSERT_EQ(groups->rowCount(), 10);
    EXPECT_EQ(GroupRows()[1], std::pair(QStringLiteral("6.125"), QStringLiteral("4")));

    // The report's table pages say so under the table.
    const ConfigHomeScope config;
    EXPECT_TRUE(ReportSays(QStringLiteral("The charts group the blows by steps of 0.125 m, an estimate")));

    TypeIncrement(QStringLiteral("0.25"));
    EXPECT_FALSE(page.EstimateNote()->isVisibleTo(&page));
    const std::vector<std::pair<QString, QString>> counted = {
        {"6.00", "8"}, {"6.25", "10"}, {"6.50", "12"}, {"6.75", "12"}, {"7.00", "16"}};
    EXPECT_EQ(GroupRows(), counted);
    ExpectGroupsHoldTheirDepths(58);
    EXPECT_FALSE(ReportSays(QStringLiteral("an estimate")));

    // The estimate, entered as it stands, is the step counted over.
    ReopenLeavingEdits(shared);
    ASSERT_TRUE(page.EstimateNote()->isVisibleTo(&page));
    TypeIncrement(IncrementShown());
    EXPECT_FALSE(page.EstimateNote()->isVisibleTo(&page));
    EXPECT_EQ(groups->rowCount(), 10);

    // 7, 8, 11 and 12 blows measured to the mm in the steps of 0.25 m
    // from 6.000 m, their sets uneven; blow 8 on 6.250 m opens the second.
    const std::vector<float> measured = MeasuredLengths();
    ReopenLeavingEdits(WriteDrive(folder, "measured.VMDX", measured));
    TypeIncrement(QStringLiteral("0.25"));
    EXPECT_FALSE(page.EstimateNote()->isVisibleTo(&page));
    const std::vector<std::pair<QString, QString>> steps = {{"6.00", "7"}, {"6.25", "8"}, {"6.50", "11"}, {"6.75", "12"}};
    EXPECT_EQ(GroupRows(), steps);
    ExpectGroupsHoldTheirDepths(38);
}

// A drive counted per foot, each blow's length typed to the mm: the foot
// found on its own, and typed in the side panel, holds the blows counted in
// it (the foot typed gave 3, 5, 8, 9, 10, 13: blow 16, typed 4.914 where
// the fourth foot begins at 4.9144 m, fell into the third; the foot found
// was "1.219 m, an estimate"). Blow 16 deleted with Del leaves no trace in
// the group it opened (it stood at blow 17's length holding blow 16), and
// the record saved as VMDX and reopened groups as the window did (it had
// its step called an estimate).
TEST_F(PileDrivingMonitorTest, EachFootHoldsTheBlowsCountedInItWhateverIsDeleted)
{
    CSideInfoPileDriving& page = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage();
    CEditListCtrl* groups = view.GroupTable();
    const auto counts = [&] {
        std::vector<int> shown;
        for (int row = groups->rowCount() - 1; row >= 0; --row)
            shown.push_back(Cell(groups, row, 2).toInt());
        return shown;
    };
    const scratch::ScratchFolder folder;
    Reopen(WriteDrive(folder, "foot.VMDX", CountedLengths(4.0, 0.3048, {3, 5, 7, 9, 11, 13})));
    EXPECT_EQ(counts(), (std::vector<int>{3, 5, 7, 9, 11, 13}));
    EXPECT_EQ(IncrementShown(), QStringLiteral("0.3048"));
    EXPECT_FALSE(page.EstimateNote()->isVisibleTo(&page));
    ExpectGroupsHoldTheirDepths(48);

    // Blow 16, the first of the fourth foot, deleted in the original waves.
    RunFrameCommand(frame, CommandIds::kOriginalWave);
    ASSERT_TRUE(frame.frameState().SelectHammerBlow(16, 0));
    sink.clear();
    sink.pushAnswer(MsgBox::IDOK);
    QTest::keyClick(frame.windowHandle(), Qt::Key_Delete);
    ASSERT_FALSE(frame.frameState().IsBlowValid(16));
    RunFrameCommand(frame, CommandIds::kPileDrivingMode);
    const std::vector<int> left = {3, 5, 7, 8, 11, 13};
    EXPECT_EQ(counts(), left);
    EXPECT_FALSE(page.EstimateNote()->isVisibleTo(&page));
    const int fourth = groups->rowCount() - 4;
    EXPECT_EQ(Cell(groups, fourth, 3), QStringLiteral("17")) << "its first blow";
    EXPECT_EQ(Cell(groups, fourth, 1), QStringLiteral("4.948")) << "at that blow's length";

    const std::string saved = folder / "foot-saved.VMDX";
    SaveAsVmdx(saved);
    Reopen(saved);
    EXPECT_EQ(counts(), left);
    EXPECT_EQ(IncrementShown(), QStringLiteral("0.3048"));
    EXPECT_FALSE(page.EstimateNote()->isVisibleTo(&page));
    // The foot typed groups the copy alike, each group at its foot's start.
    TypeIncrement(QStringLiteral("0.3048"));
    EXPECT_EQ(counts(), left);
    EXPECT_EQ(Cell(groups, fourth, 1), QStringLiteral("4.9144"));
}

// A drive counted per half metre, or per foot, from 4 m with its lengths
// typed in whole inches: blow 1 shows 157 in (3.9878 m). The step typed in
// the side panel groups every blow in the step it was counted in, the
// groups at 4.00 m and whole steps below (from 3.9878 m a blow typed 196 in,
// 4.9784 m, an inch short of the line at 5 m, opened the third half metre:
// 13, 16, 21, 16, 11); the record saved as VMDX keeps the step and reopens
// so.
TEST_F(PileDrivingMonitorTest, AStepTypedOverInchesRunsFromTheMetricMark)
{
    // Blows spread evenly over each step from 4 m, each length typed to the
    // nearest inch.
    const auto inInches = [](double step, const std::vector<int>& counts) {
        std::vector<float> lengths;
        for (std::size_t k = 0; k < counts.size(); ++k) {
            for (int j = 0; j < counts[k]; ++j) {
                const double at = 4.0 + step * (static_cast<double>(k) + static_cast<double>(j) / counts[k]);
                lengths.push_back(static_cast<float>(std::round(at / 0.0254) * 0.0254));
            }
        }
        return lengths;
    };
    using Rows = std::vector<std::pair<QString, QString>>;
    const struct {
        const char* name;
        double step;
        const char* typed;
        std::vector<int> counts;
        Rows rows;
    } drives[] = {
        {"half-metre",
         0.5,
         "0.5",
         {13, 17, 21, 15, 11},
         {{"4.00", "13"}, {"4.50", "17"}, {"5.00", "21"}, {"5.50", "15"}, {"6.00", "11"}}},
        {"foot",
         0.3048,
         "0.3048",
         {3, 5, 7, 4, 6},
         {{"4.00", "3"}, {"4.3048", "5"}, {"4.6096", "7"}, {"4.9144", "4"}, {"5.2192", "6"}}},
    };
    const scratch::ScratchFolder folder;
    for (const auto& d : drives) {
        SCOPED_TRACE(d.name);
        Reopen(WriteDrive(folder, std::string(d.name) + ".VMDX", inInches(d.step, d.counts)));
        TypeIncrement(QString::fromLatin1(d.typed));
        EXPECT_EQ(GroupRows(), d.rows) << "the step typed";
        const std::string saved = folder / (std::string(d.name) + "-saved.VMDX");
        SaveAsVmdx(saved);
        ASSERT_TRUE(std::filesystem::exists(saved));
        Reopen(saved);
        EXPECT_DOUBLE_EQ(IncrementShown().toDouble(), d.step);
        EXPECT_EQ(GroupRows(), d.rows) << "the step the record keeps";
    }
}

// A broken e2 cable records zeros: the blow is worked from e1 alone, and
// the report the window prints names the blow and the channel under its
// table, as the monitor does under its blow table.
TEST_F(PileDrivingMonitorTest, TheReportNamesAGaugeThatRecordedNothing)
{
    std::ifstream in(Sample("P07.VMDX"), std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t e2 = vmdxlayout::SampleAt(5, 5);
    ASSERT_LE(e2 + 4 * vmdxlayout::kSamples, bytes.size());
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(e2), 4 * vmdxlayout::kSamples, char{0});
    const scratch::ScratchFolder folder;
    const std::string path = folder / "P07-e2.VMDX";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Reopen(path);
    const ConfigHomeScope config;
    EXPECT_TRUE(ReportSays(QStringLiteral("Blow 5: Channel e2 recorded nothing and is left out of the force")));
    // The sound record names none.
    Reopen(Sample("P07.VMDX"));
    EXPECT_FALSE(ReportSays(QStringLiteral("recorded nothing")));
}

// What the window shows of the drive is what the saved record reopens
// with: hammer counts typed on the first, a middle and the last group, taken
// or refused, and the side panel's three lengths typed, each followed by
// Save As VMDX and the record opened again. The group table (number,
// length, count, first blow of each group) and the side panel's initial,
// last and increment read as they did before the save; typed ends the
// blows do not reach reopened as the shallowest and deepest blow (2.00 as
// 1.50, 0.00 by 0.05 with 20 blows as 1.00). A count 3 on group
// No.19 of P07 as shipped pushed the two shallowest groups past blow 1: the
// window showed 20 groups from 7.50 m and the file reopened with 18 from
// 8.50 m; such a count is refused now, with the most the group may take.
TEST_F(PileDrivingMonitorTest, TheSavedDriveReopensAsTheWindowShowedIt)
{
    const auto shownGroups = [this] {
        CEditListCtrl* groups = view.GroupTable();
        QStringList rows;
        for (int row = 0; row < groups->rowCount(); ++row)
            rows << QStringList{Cell(groups, row, 0), Cell(groups, row, 1), Cell(groups, row, 2), Cell(groups, row, 3)}
                        .join(QLatin1Char(' '));
        return rows.join(QLatin1String(" | ")).toStdString();
    };
    const auto shownLengths = [this] {
        CSideInfoPileDriving& page = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetPileDrivingPage();
        return QStringList{page.Field(CSideInfoPileDriving::kInitialField)->text(),
                           page.Field(CSideInfoPileDriving::kLastField)->text(),
                           page.Field(CSideInfoPileDriving::kIncrementField)->text()}
            .join(QLatin1Char(' '))
            .toStdString();
    };
    struct Count {
        int row;
        const char* text;
        const char* refusal; // the start of the message, or null: taken
    };
    struct Case {
        const char* name;
        std::vector<const char*> lengths; // initial, last, increment typed; empty: none
        std::vector<Count> counts;
    };
    const char* outOfRange = "Hammer Count \"";
    const char* blowsOut = "The first group must begin at the first hammer";
    const std::vector<Case> cases = {
        {"group No.19 of P07 as shipped", {}, {{1, "3", outOfRange}}},
        {"the deepest of P07 as shipped", {}, {{0, "3", outOfRange}}},
        {"the shallowest of P07 as shipped", {}, {{19, "2", outOfRange}}},
        {"four steps: the deepest", {"0", "2", "0.5"}, {{0, "3", nullptr}, {0, "18", outOfRange}}},
        {"four steps: a middle one", {"0", "2", "0.5"}, {{1, "17", nullptr}, {2, "2", outOfRange}}},
        {"four steps: the shallowest", {"0", "2", "0.5"}, {{3, "16", blowsOut}, {3, "18", outOfRange}}},
        {"the record's ends, an increment typed",
         {"7.5", "17", "1"},
         {{0, "3", nullptr}, {3, "1", nullptr}, {3, "4", outOfRange}}},
        {"steps not a whole number of increments",
         {"0", "1.2", "0.5"},
         {{0, "2", nullptr}, {1, "18", outOfRange}}},
        {"fewer steps than blows", {"8", "16", "2"}, {}},
        {"more steps than blows", {"0", "2", "0.05"}, {{0, "2", outOfRange}}},
        {"an increment alone", {"7.5", "17", "1"}, {}},
    };
    const scratch::ScratchFolder folder;
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInPileDriving();
        if (!c.lengths.empty())
            EnterLengths(c.lengths[0], c.lengths[1], c.lengths[2]);
        for (const Count& count : c.counts) {
            SCOPED_TRACE(testing::Message() << "row " << count.row << ", count " << count.text);
            const QString before = Cell(view.GroupTable(), count.row, 2);
            sink.clear();
            TypeHammerCount(count.row, QString::fromLatin1(count.text));
            if (count.refusal == nullptr) {
                EXPECT_EQ(sink.count(), 0u) << sink.messages().at(0).text;
                EXPECT_EQ(Cell(view.GroupTable(), count.row, 2), QString::fromLatin1(count.text));
            } else {
                ASSERT_EQ(sink.count(), 1u);
                EXPECT_EQ(sink.messages()[0].text.rfind(count.refusal, 0), 0u) << sink.messages()[0].text;
                EXPECT_EQ(Cell(view.GroupTable(), count.row, 2), before);
            }
        }
        const std::string groups = shownGroups();
        const std::string lengths = shownLengths();
        const std::string target = folder / ("drive-" + std::to_string(++saved) + ".VMDX");
        SaveAsVmdx(target);
        Reopen(target);
        EXPECT_EQ(shownGroups(), groups);
        EXPECT_EQ(shownLengths(), lengths);
    }
}
