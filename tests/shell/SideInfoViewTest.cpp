// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SideInfoView.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CPILEINFODlg.h"
#include "CPRJINFODlg.h"
#include "CSenAdjustDlg.h"
#include "CSenINFODlg.h"
#include "CBlowRecord.h"
#include "CCurveRef.h"
#include "CSideInfoResGroup.h"
#include "CStrainChannel.h"
#include "CWaveSeries.h"
#include "FileDialogAnswer.h"
#include "FrameCommand.h"
#include "FrameState.h"
#include "CTreeCtrlBT.h"
#include "ContextMenuChoice.h"
#include "MessageSink.h"
#include "SWTabView.h"
#include "SWUWDWPAGE.h"
#include "TestPaths.h"
#include "UtcTestZone.h"
#include "VmdxSampleLayout.h"
#include "../support/UiLanguageScope.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The 20-blow sample record, copied into a scratch folder under the given
// names so that the tree lists them side by side.
class SampleFolder {
public:
    explicit SampleFolder(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const QString target = m_Dir.filePath(QString::fromLatin1(name));
            QFile::copy(QString::fromStdString(Sample("P07.VMDX")), target);
            QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    QString Path(const char* name) const { return m_Dir.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir m_Dir;
};

class SideInfoViewTest : public ::testing::Test {
protected:
    void SetUp() override { appSettings() = AppSettings(); }
    void TearDown() override { appSettings() = AppSettings(); }

    static SideInfoView& Panel(CMainFrame& frame) { return *static_cast<SideInfoView*>(frame.GetSidePanel()); }

    static void Click(CTreeCtrlBT& tree, QTreeWidgetItem* item, Qt::MouseButton button = Qt::LeftButton)
    {
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), button, Qt::NoModifier, tree.visualItemRect(item).center());
    }

    static QString Text(const QLineEdit* field) { return field->text(); }

    // The tree's context menu on a blow, its entry of that caption chosen.
    static ContextMenuChoice ChooseFromMenu(CTreeCtrlBT& tree, QTreeWidgetItem* item, const QString& entry)
    {
        tree.scrollToItem(item);
        return ChooseFromContextMenu(tree.viewport(), tree.visualItemRect(item).center(), entry);
    }
};

} // namespace

// Opening a record must show it whole: every blow in the tree with the
// first one current, and the project, pile and sensor pages filled in the
// units their labels name; fields follow the mode.
TEST_F(SideInfoViewTest, OpeningAMultiBlowSampleFillsTheTreeAndThePages)
{
    LanguageScope english(kEnglish);
    SampleFolder folder({"P07.VMDX", "P08.VMDX"});
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(folder.Path("P07.VMDX")));
    SideInfoView& panel = Panel(frame);
    CTreeCtrlBT& tree = *panel.GetTree();

    ASSERT_FALSE(tree.isHidden());
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem* open = tree.topLevelItem(0);
    EXPECT_EQ(open->text(0), QStringLiteral("P07.VMDX"));
    ASSERT_EQ(open->childCount(), 20);
    EXPECT_EQ(open->child(2)->text(0), QStringLiteral("No.3 "));
    EXPECT_EQ(CTreeCtrlBT::ItemData(open->child(19)), 20);
    EXPECT_TRUE(open->isExpanded());
    EXPECT_EQ(tree.GetCurrentBlowItem(), open->child(0));
    EXPECT_TRUE(tree.HasTick(open->child(0)));
    EXPECT_FALSE(tree.topLevelItem(1)->isExpanded());
    EXPECT_TRUE(tree.isEnabled());

    const CPRJINFODlg& project = *panel.GetProjectPage();
    EXPECT_EQ(project.GetProjectNameEdit()->text(), QStringLiteral("Harbour Road Bridge"));
    EXPECT_EQ(project.GetTestDateEdit()->date(), QDate(2025, 4, 18));
    EXPECT_EQ(project.GetConstructionDateEdit()->date(), QDate(2025, 3, 20));
    // The sample's test began at 09:30 UTC, the zone this program runs in
    // (UtcTestZone.h): the page shows it in the machine's zone.
    EXPECT_EQ(project.GetTestTimeEdit()->time(), QTime(9, 30, 0));
    // Twenty blows: the test time belongs to the record, not to one blow.
    EXPECT_FALSE(project.GetTestTimeEdit()->isEnabled());

    const CPILEINFODlg& pile = *panel.GetPilePage();
    EXPECT_EQ(pile.GetWaveSpeedEdit()->text(), QStringLiteral("4000"));
    EXPECT_EQ(pile.GetDensityEdit()->text(), QStringLiteral("2450"));
    // 2450 kg/m3 x (4 km/s)^2 / 1000.
    EXPECT_EQ(pile.GetModulusEdit()->text(), QStringLiteral("39.20"));
    EXPECT_EQ(pile.GetModulusEdit()->toolTip(), QStringLiteral("39.20"));

    // 0.35 mV per m/s2 shown as mV/g; absent channels greyed.
    const CSenINFODlg& sensitivity = *panel.GetSensitivityPage();
    EXPECT_EQ(sensitivity.GetField(0)->text(), QStringLiteral("3.43"));
    EXPECT_EQ(sensitivity.GetField(4)->text(), QStringLiteral("1.50"));
    EXPECT_TRUE(sensitivity.GetField(0)->isEnabled());
    EXPECT_FALSE(sensitivity.GetField(2)->isEnabled());
    const CSenAdjustDlg& replay = *panel.GetReplayFactorPage();
    EXPECT_EQ(replay.GetField(0)->text(), QStringLiteral("1.00"));
    EXPECT_TRUE(replay.GetCheckBox(0)->isChecked());
    EXPECT_TRUE(replay.GetCheckBox(4)->isChecked());
    EXPECT_FALSE(replay.GetCheckBox(6)->isEnabled());

    // CASE analysis greys the sensor section, e3 and e4 included, and the
    // tree of a data record; the result views grey the pile.
    frame.SetFunctionMode(2);
    EXPECT_FALSE(sensitivity.GetField(0)->isEnabled());
    EXPECT_FALSE(replay.GetCheckBox(0)->isEnabled());
    EXPECT_TRUE(pile.GetWaveSpeedEdit()->isEnabled());
    EXPECT_FALSE(tree.isEnabled());
    frame.SetFunctionMode(4);
    EXPECT_FALSE(pile.GetWaveSpeedEdit()->isEnabled());
    frame.SetFunctionMode(1);
    EXPECT_TRUE(pile.GetWaveSpeedEdit()->isEnabled());
    EXPECT_TRUE(sensitivity.GetField(1)->isEnabled());
    EXPECT_TRUE(tree.isEnabled());

    // A double click on the other file opens it in place: the same items,
    // the new file expanded with its first blow current.
    QTreeWidgetItem* other = tree.topLevelItem(1);
    tree.scrollToItem(other);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(other).center());
    EXPECT_EQ(frame.frameState().GetFilePath(), QFile::encodeName(folder.Path("P08.VMDX")).toStdString());
    ASSERT_EQ(tree.topLevelItem(1), other);
    EXPECT_EQ(tree.GetCurrentFileItem(), other);
    EXPECT_TRUE(other->isExpanded());
    EXPECT_FALSE(open->isExpanded());
    EXPECT_EQ(tree.GetCurrentBlowItem(), other->child(0));
    EXPECT_FALSE(tree.HasTick(open->child(0)));

    // The folder's file opened from the File menu is shown as the open one
    // too: the tree never shows another file as open.
    ASSERT_TRUE(frame.OpenDataFile(folder.Path("P07.VMDX")));
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    EXPECT_EQ(tree.GetCurrentFileItem(), tree.topLevelItem(0));
}

// On a 1366 x 768 screen the blows are in sight as soon as a record is
// open, in either language: the tree needs no scrolling past the pages.
TEST_F(SideInfoViewTest, BlowTreeIsInSightAt1366By768)
{
    SampleFolder folder({"P07.VMDX"});
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        CMainFrame frame;
        frame.resize(1366, 768);
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(folder.Path("P07.VMDX")));
        QApplication::processEvents();
        CTreeCtrlBT& tree = *Panel(frame).GetTree();
        ASSERT_TRUE(tree.isVisible());
        // The file and its first blows show whole.
        const QRect shown = tree.visibleRegion().boundingRect();
        QTreeWidgetItem* file = tree.topLevelItem(0);
        ASSERT_NE(file, nullptr);
        ASSERT_GE(file->childCount(), 3);
        for (QTreeWidgetItem* item : {file, file->child(0), file->child(1), file->child(2)}) {
            const QRect row = tree.visualItemRect(item).translated(tree.viewport()->mapTo(&tree, QPoint(0, 0)));
            EXPECT_TRUE(shown.contains(row)) << item->text(0).toStdString();
        }
    }
}

// A click on a blow makes it the current blow of the record, ticks it and
// writes its position into the status bar in the interface language.
TEST_F(SideInfoViewTest, ClickingABlowMakesItCurrentAndWritesTheStatusText)
{
    SampleFolder folder({"P07.VMDX"});
    for (const int language : {kEnglish, kChinese}) {
        LanguageScope scope(language);
        CMainFrame frame;
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(folder.Path("P07.VMDX")));
        CTreeCtrlBT& tree = *Panel(frame).GetTree();
        QTreeWidgetItem* fifth = tree.topLevelItem(0)->child(4);
        Click(tree, fifth);
        EXPECT_EQ(frame.frameState().GetCurrentBlow(), 5);
        EXPECT_EQ(tree.GetCurrentBlowItem(), fifth);
        EXPECT_TRUE(tree.HasTick(fifth));
        EXPECT_FALSE(tree.HasTick(tree.topLevelItem(0)->child(0)));
        EXPECT_EQ(frame.GetMessageBar()->text(),
                  language == kEnglish ? QStringLiteral("No.5 of 20 Blows") : QStringLiteral("共20锤,第5锤"));

        // Down from the frame steps to the next blow the same way.
        QTest::keyClick(frame.windowHandle(), Qt::Key_Down);
        EXPECT_EQ(frame.frameState().GetCurrentBlow(), 6);
        EXPECT_TRUE(tree.HasTick(tree.topLevelItem(0)->child(5)));
    }
}

// In a VMD3 set a blow is marked invalid from the tree's menu and drawn in
// grey; a blow deleted with Del leaves the tree and Up and Down pass over
// it.
TEST_F(SideInfoViewTest, MarkingABlowGreysItAndDeletingItSkipsItInNavigation)
{
    LanguageScope english(kEnglish);
    SampleFolder folder({"A.VMD3"});
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(folder.Path("A.VMD3")));
    SideInfoView& panel = Panel(frame);
    CTreeCtrlBT& tree = *panel.GetTree();
    ASSERT_TRUE(tree.IsMarkingEnabled());
    QTreeWidgetItem* third = tree.topLevelItem(0)->child(2);

    QStringList offered;
    bool markEnabled = false;
    QTimer::singleShot(0, &tree, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            offered << action->text();
        markEnabled = menu->actions().at(0)->isEnabled() && !menu->actions().at(1)->isEnabled();
        menu->actions().at(0)->trigger();
        menu->close();
    });
    Click(tree, third, Qt::RightButton);
    EXPECT_EQ(offered, QStringList({QStringLiteral("Mark Invalid Hammer"), QStringLiteral("Cancel Marking")}));
    EXPECT_TRUE(markEnabled);
    EXPECT_TRUE(panel.IsHammerMarkedInvalid(3));
    EXPECT_EQ(tree.TextColor(third, false), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(tree.TextColor(tree.topLevelItem(0)->child(3), false), QColor(Qt::black));
    // A marked blow cannot be marked twice; cancelling clears the mark.
    const ContextMenuChoice cancel = ChooseFromMenu(tree, third, QStringLiteral("Cancel Marking"));
    EXPECT_TRUE(cancel.chosen);
    EXPECT_EQ(cancel.enabled, QStringList({QStringLiteral("Cancel Marking")}));
    EXPECT_FALSE(panel.IsHammerMarkedInvalid(3));
    EXPECT_EQ(tree.TextColor(third, false), QColor(Qt::black));

    // Del on blow 2: the tree lists blows 1, 3, 4, ... and shows blow 3.
    Click(tree, tree.topLevelItem(0)->child(1));
    ASSERT_EQ(frame.frameState().GetCurrentBlow(), 2);
    RecordingMessageSink sink;
    sink.pushAnswer(MsgBox::IDOK);
    frame.SetFunctionMode(1);
    QTest::keyClick(frame.windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(frame.frameState().GetCurrentBlow(), 3);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    ASSERT_EQ(root->childCount(), 19);
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("No.3 "));
    EXPECT_EQ(tree.GetCurrentBlowItem(), root->child(1));
    // Up from 3 skips the deleted blow to 1; Down goes back to 3.
    QTest::keyClick(frame.windowHandle(), Qt::Key_Up);
    EXPECT_EQ(frame.frameState().GetCurrentBlow(), 1);
    EXPECT_TRUE(tree.HasTick(root->child(0)));
    QTest::keyClick(frame.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(frame.frameState().GetCurrentBlow(), 3);
    QTest::keyClick(frame.windowHandle(), Qt::Key_Up);
    QTest::keyClick(frame.windowHandle(), Qt::Key_Up);
    EXPECT_EQ(frame.frameState().GetCurrentBlow(), 1);
}

// A record's date must survive the panel in either interface language: a
// date written in the other language's form is read, and a text that names
// no day is shown and stored back as it is, said once, never made today.
TEST_F(SideInfoViewTest, TheRecordsDatesSurviveACommitInEitherLanguage)
{
    struct Case {
        int language;
        const char* stored;
        const char* committed; // the test date after a commit
        QDate shown;           // invalid: the picker shows the stored text
        int messages;
    };
    const Case cases[] = {
        {kChinese, "2025Y4M18D", "2025年4月18日", QDate(2025, 4, 18), 0},
        {kEnglish, "2025年4月18日", "2025Y4M18D", QDate(2025, 4, 18), 0},
        {kChinese, "2025Y2M30D", "2025Y2M30D", QDate(), 1},
        {kEnglish, "18 April", "18 April", QDate(), 1},
        {kEnglish, " ", " ", QDate(), 0},
    };
    SampleFolder folder({"P07.VMDX"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LanguageScope language(c.language);
        CMainFrame frame;
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(folder.Path("P07.VMDX")));
        SideInfoView& panel = Panel(frame);
        CTestInfo info = frame.frameState().GetTestInfo();
        info.m_strTestDate = c.stored;
        frame.frameState().SetTestInfo(info);
        RecordingMessageSink sink;
        panel.Refresh(1);
        panel.Refresh(1);
        EXPECT_EQ(sink.count(), static_cast<std::size_t>(c.messages));
        const QDateEdit* picker = panel.GetProjectPage()->GetTestDateEdit();
        if (c.shown.isValid()) {
            EXPECT_EQ(picker->date(), c.shown);
        } else {
            EXPECT_EQ(picker->text().trimmed(), QString::fromUtf8(c.stored).trimmed());
        }
        panel.CommitEdits();
        EXPECT_EQ(frame.frameState().GetTestInfo().m_strTestDate, c.committed);
        // The construction date, read as usual, is unchanged by the other.
        EXPECT_EQ(panel.GetProjectPage()->GetConstructionDateEdit()->date(), QDate(2025, 3, 20));
    }
}

// A date the picker cannot take is refused naming it: a year just outside
// those a record holds, typed into the year of either date, in either
// language. The date shown stays the record's.
TEST_F(SideInfoViewTest, ADateTypedOutsideItsRangeIsRefusedNamingIt)
{
    const struct {
        int language;
        bool test; // the test date's picker, else the construction date's
        const char* year;
        const char* named; // what the tip says of the range
    } cases[] = {
        {kEnglish, true, "1970", "1980 to 2037"},
        {kChinese, true, "1970", "1980 至 2037"},
        {kEnglish, false, "1979", "1980 to 2037"},
        {kChinese, false, "2038", "1980 至 2037"},
    };
    SampleFolder folder({"P07.VMDX"});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.test ? "test date " : "construction date ") + c.year);
        LanguageScope language(c.language);
        CMainFrame frame;
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(folder.Path("P07.VMDX")));
        CPRJINFODlg& page = *Panel(frame).GetProjectPage();
        QDateEdit* picker = c.test ? page.GetTestDateEdit() : page.GetConstructionDateEdit();
        const QDate before = picker->date();
        ASSERT_EQ(before, c.test ? QDate(2025, 4, 18) : QDate(2025, 3, 20));
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(picker, QString::fromLatin1(c.year));
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_NE(QToolTip::text().indexOf(QString::fromLatin1(c.year)), -1) << QToolTip::text().toStdString();
        EXPECT_NE(QToolTip::text().indexOf(QString::fromUtf8(c.named)), -1) << QToolTip::text().toStdString();
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(picker->date(), before);
        QToolTip::hideText();
    }
}

// A blow whose force no gauge measured shows no force value on the wave
// pages: P12 with its e2 all zeros, e1's Replay Factor tick clicked off.
// FMX, F and the waves down and up, which are worked from the force, stay
// empty, where they read 0.00 and half of ZV; ZVMX is the record's.
TEST_F(SideInfoViewTest, AForceNoGaugeMeasuredShowsNoForceValue)
{
    LanguageScope english(kEnglish);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("P12.VMD"));
    {
        QFile sample(QString::fromStdString(Sample("P12.VMD")));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        QByteArray bytes = sample.readAll();
        const std::size_t from = vmdxlayout::SampleAt(1, 5);
        ASSERT_LE(from + 4 * vmdxlayout::kSamples, static_cast<std::size_t>(bytes.size()));
        std::fill(bytes.begin() + static_cast<qsizetype>(from),
                  bytes.begin() + static_cast<qsizetype>(from + 4 * vmdxlayout::kSamples), '\0');
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
    }
    CMainFrame frame;
    SWTabView* view = SWTabView::InstallInto(frame);
    frame.resize(1366, 768);
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(path));
    SWUWDWPAGE& page = *view->GetWaveUpDownPage();
    ASSERT_FALSE(page.GetValueField(0)->text().isEmpty()) << "FMX of e1";
    const QString zvmx = page.GetValueField(1)->text();
    SideInfoView& panel = Panel(frame);
    QTabBar* tabs = panel.GetSensorTab()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCheckBox* tick = panel.GetReplayFactorPage()->findChild<QCheckBox*>(QStringLiteral("ReplayCheck4"));
    ASSERT_NE(tick, nullptr);
    RecordingMessageSink sink;
    QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(tick->height() / 2, tick->height() / 2));
    ASSERT_FALSE(tick->isChecked());
    for (const int row : {0, 2, 5, 6, 7, 8})
        EXPECT_EQ(page.GetValueField(row)->text(), QString()) << "row " << row;
    EXPECT_EQ(page.GetValueField(1)->text(), zvmx) << "ZVMX";
}

// The pages keep their own fields consistent: the modulus follows the wave
// speed and density, a chosen date limits the other, replay factors cannot
// go negative, and only the boxes of paired channels report a toggle.
TEST_F(SideInfoViewTest, PagesKeepTheirFieldsConsistent)
{
    LanguageScope english(kEnglish);
    CPILEINFODlg pile;
    pile.GetDensityEdit()->setText(QStringLiteral("2400"));
    QLineEdit* speed = pile.GetWaveSpeedEdit();
    QTest::keyClick(speed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(speed, QStringLiteral("4000"));
    QTest::keyClick(speed, Qt::Key_Return);
    EXPECT_EQ(pile.GetModulusEdit()->text(), QStringLiteral("38.40"));
    EXPECT_TRUE(pile.GetModulusEdit()->isReadOnly());

    CPRJINFODlg project;
    project.SetTestDate({2024, 5, 1});
    project.SetDateRange(0);
    project.GetConstructionDateEdit()->setDate(QDate(2024, 5, 2));
    EXPECT_EQ(project.GetConstructionDateEdit()->date(), QDate(2024, 5, 1));
    project.SetConstructionDate({2024, 4, 1});
    project.SetDateRange(1);
    project.GetTestDateEdit()->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(project.GetTestDateEdit()->date(), QDate(2024, 4, 1));
    // A record's own dates are shown whatever was limited before.
    project.ClearDateRanges();
    project.SetTestDate({2020, 1, 2});
    EXPECT_EQ(project.GetTestDateEdit()->date(), QDate(2020, 1, 2));

    CSenAdjustDlg replay;
    replay.show();
    std::vector<int> reasons;
    QObject::connect(&replay, &CSenAdjustDlg::replayFactorChanged, [&](int reason) { reasons.push_back(reason); });
    QLineEdit* a1 = replay.GetField(0);
    a1->setText(QStringLiteral("1.5"));
    a1->setFocus();
    QTest::keyClicks(a1, QStringLiteral("-2"));
    EXPECT_EQ(a1->text(), QStringLiteral("1.52"));
    QTest::mouseClick(replay.GetCheckBox(0), Qt::LeftButton);
    EXPECT_EQ(replay.GetChecks()[0], 0);
    EXPECT_FALSE(replay.GetCheckBox(0)->isChecked());
    replay.GetCheckBox(6)->setEnabled(true);
    QTest::mouseClick(replay.GetCheckBox(6), Qt::LeftButton);
    EXPECT_EQ(replay.GetChecks()[6], 1);
    // Only the A1 toggle reports; focus changes need a focus window here,
    // so only the toggle counts are checked.
    EXPECT_EQ(std::count(reasons.begin(), reasons.end(), CSenAdjustDlg::CheckToggled), 1);
}

// What the engineer types reaches the saved file: replay factors that would
// leave no velocity are refused with the pages put back; a sensitivity
// typed in the panel and stored with Enter reloads the blow (its CASE
// values change), goes into Save As VMDX and comes back with the file, the
// CASE values with it.
TEST_F(SideInfoViewTest, AnEditedSensitivityReachesTheSavedVmdxAndItsCaseValues)
{
    LanguageScope english(kEnglish);
    SampleFolder folder({"P07.VMDX"});
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(folder.Path("P07.VMDX")));
    SideInfoView& panel = Panel(frame);
    const FrameState& state = frame.frameState();
    const auto results = [&panel] {
        std::vector<QString> texts;
        for (int f = CSideInfoResGroup::Rsp; f < CSideInfoResGroup::FieldCount; ++f)
            texts.push_back(panel.GetResultGroup()->GetField(static_cast<CSideInfoResGroup::Field>(f))->text());
        return texts;
    };
    const std::vector<QString> before = results();
    ASSERT_FALSE(before[CSideInfoResGroup::Vmx - 1].isEmpty());
    const auto type = [](QLineEdit* field, const char* text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(text));
    };

    RecordingMessageSink sink;
    CSenAdjustDlg& replay = *panel.GetReplayFactorPage();
    type(replay.GetField(0), "0");
    type(replay.GetField(1), "0");
    QTest::keyClick(replay.GetField(1), Qt::Key_Return);
    ASSERT_GE(sink.count(), 1u);
    EXPECT_EQ(sink.messages().back().text, "The replay factors of the accelerometers cannot all be zero!");
    EXPECT_EQ(replay.GetField(0)->text(), QStringLiteral("1.00"));
    EXPECT_FLOAT_EQ(state.GetTestParams().accelReplay[0], 1.0f);

    // 3.43 mV/g (0.35 mV per m/s2) becomes 6.86 mV/g on both accelerometers.
    QLineEdit* a1 = panel.GetSensitivityPage()->GetField(0);
    type(a1, "6.86");
    type(panel.GetSensitivityPage()->GetField(1), "6.86");
    QTest::keyClick(panel.GetSensitivityPage()->GetField(1), Qt::Key_Return);
    EXPECT_FLOAT_EQ(state.GetTestParams().accelSensitivity[0], 0.7f);
    EXPECT_EQ(a1->text(), QStringLiteral("6.86"));
    const std::vector<QString> edited = results();
    EXPECT_NE(edited[CSideInfoResGroup::Vmx - 1], before[CSideInfoResGroup::Vmx - 1]);
    // Velocity is the acceleration over the sensitivity: doubled, it halves.
    EXPECT_NEAR(edited[CSideInfoResGroup::Vmx - 1].toDouble(), before[CSideInfoResGroup::Vmx - 1].toDouble() / 2.0,
                0.011);

    const QString saved = folder.Path("saved.VMDX");
    sink.clear();
    {
        const FileDialogAnswer answer(saved);
        RunFrameCommand(frame, CommandIds::kSaveAsVmdx);
    }
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Save VMDX End: " + QFile::encodeName(saved).toStdString());

    ASSERT_TRUE(frame.OpenDataFile(saved));
    EXPECT_EQ(a1->text(), QStringLiteral("6.86"));
    EXPECT_FLOAT_EQ(state.GetTestParams().accelSensitivity[0], 0.7f);
    EXPECT_EQ(results(), edited);

    // A new wave speed redraws the force with it: F = c2 rho A strain, in
    // the channel and in the averaged force the pages draw.
    const CBlowRecord& rec = state.GetBlowRecord();
    const auto peak = [&rec] {
        return std::array<float, 2>{rec.GetStrainChannel(0)->GetForceCurve()->GetSeries()->AbsPeak(),
                                    rec.GetDerivedCurve(CBlowRecord::kAvgForce)->GetSeries()->AbsPeak()};
    };
    const std::array<float, 2> peakBefore = peak();
    QLineEdit* waveSpeed = panel.GetPilePage()->GetWaveSpeedEdit();
    type(waveSpeed, "3800");
    QTest::keyClick(waveSpeed, Qt::Key_Return);
    EXPECT_FLOAT_EQ(state.GetTestParams().waveSpeed, 3.8f);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(peak()[i] / peakBefore[i], 0.9025f, 1e-4f) << i;
}

// A fit opened after a CASE result shows in the result mode with the
// parameter panel; the capacities of the CASE result opened before are not
// the fit's and are not shown with it.
TEST_F(SideInfoViewTest, ResultInfoNeverShowsTheRecordBefore)
{
    RecordingMessageSink sink;
    CMainFrame frame;
    SideInfoView& panel = Panel(frame);
    const auto field = [&panel](CSideInfoResGroup::Field f) { return panel.GetResultGroup()->GetField(f)->text(); };
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.cas"))));
    ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModeCaseAnalysis);
    ASSERT_FALSE(field(CSideInfoResGroup::Rsp).isEmpty());

    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.fit"))));
    frame.frameState().GetMatchView().resultMode = true;
    RunFrameCommand(frame, CommandIds::kResultInterface);
    ASSERT_EQ(frame.GetFunctionMode(), FrameState::ModeMatchResult);
    for (int f = CSideInfoResGroup::Blow; f < CSideInfoResGroup::FieldCount; ++f)
        EXPECT_EQ(field(static_cast<CSideInfoResGroup::Field>(f)), QString()) << f;
    EXPECT_EQ(panel.GetResultGroup()->GetClassCombo()->currentIndex(), -1);
}

// A fit record stores no test time. It opened with the clock's time as its
// test time (a new one at every open), which the reports printed; the
// panel now says the record holds none, also after a record that had one,
// and a commit of the panel leaves it so.
TEST_F(SideInfoViewTest, AFitRecordSaysItHoldsNoTestTime)
{
    LanguageScope english(kEnglish);
    CMainFrame frame;
    frame.show();
    const CPRJINFODlg& project = *Panel(frame).GetProjectPage();
    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.cas"))));
    EXPECT_EQ(project.GetTestTimeEdit()->time(), QTime(14, 10, 0));

    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P07-20.fit"))));
    EXPECT_EQ(project.GetTestTimeEdit()->text(), QStringLiteral("Not stored"));
    EXPECT_EQ(frame.frameState().GetTestInfo().m_strTestTime, "/");
    Panel(frame).CommitEdits();
    EXPECT_EQ(frame.frameState().GetTestInfo().m_strTestTime, "/");
    EXPECT_EQ(project.GetTestTimeEdit()->text(), QStringLiteral("Not stored"));

    ASSERT_TRUE(frame.OpenDataFile(QString::fromStdString(Sample("P12.cas"))));
    EXPECT_EQ(project.GetTestTimeEdit()->text(), QStringLiteral("14:10:00"));
}

// Unticking e1 in Replay Factor with e2 ticked and live emptied Result Info
// with "the blow has no force channel with data" while the F-ZV page showed
// e2's FMX 3,381.00: the blow's choice "e2 alone" was taken for the second
// row of the channels left, of which there is one. The choice names the
// channel: Result Info shows e2's blow, and A2's alone for A1 unticked.
TEST_F(SideInfoViewTest, UntickingTheFirstChannelOfAPairShowsTheSecondOnesValues)
{
    LanguageScope english(kEnglish);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("P12.VMD"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P12.VMD")), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const struct {
        const char* name;
        int box;                      // the replay tick of the channel unticked
        CSideInfoResGroup::Field field;
        bool strain;
    } cases[] = {
        {"e1", 4, CSideInfoResGroup::Fmx, true},
        {"A1", 0, CSideInfoResGroup::Vmx, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame frame;
        frame.resize(1366, 768);
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(path));
        SideInfoView& panel = Panel(frame);
        const FrameState& state = frame.frameState();
        const QString opened = panel.GetResultGroup()->GetField(c.field)->text();
        QTabBar* tabs = panel.GetSensorTab()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCheckBox* tick = panel.GetReplayFactorPage()->findChild<QCheckBox*>(QStringLiteral("ReplayCheck%1").arg(c.box));
        ASSERT_NE(tick, nullptr);
        ASSERT_TRUE(tick->isChecked());
        RecordingMessageSink sink;
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(tick->height() / 2, tick->height() / 2));
        ASSERT_FALSE(tick->isChecked());

        // What the second channel alone gives, read from the record now
        // shown: its own peak force (strain × EA) or velocity.
        const CBlowRecord& rec = state.GetBlowRecord();
        const float peak = c.strain ? rec.GetStrainChannel(1)->GetForceCurve()->GetSeries()->PeakValue()
                                    : rec.GetAccelChannel(1)->GetVelocityCurve()->GetSeries()->PeakValue();
        ASSERT_GT(peak, 0.0f);
        const QString shown = panel.GetResultGroup()->GetField(c.field)->text();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_NEAR(shown.toDouble(), peak, 0.006);
        EXPECT_FALSE(panel.GetResultGroup()->GetField(CSideInfoResGroup::Rsp)->text().isEmpty());

        // Ticked again, the channel is the live one it was: nothing says it
        // recorded nothing, and the values are those of the record opened.
        sink.clear();
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(tick->height() / 2, tick->height() / 2));
        ASSERT_TRUE(tick->isChecked());
        EXPECT_TRUE(c.strain ? rec.GetStrainChannel(0)->IsMeasured() : rec.GetAccelChannel(0)->IsMeasured());
        EXPECT_EQ(panel.GetResultGroup()->GetField(c.field)->text(), opened);
        for (const auto& message : sink.messages())
            EXPECT_EQ(message.text.find("recorded nothing"), std::string::npos) << message.text;
    }
}
