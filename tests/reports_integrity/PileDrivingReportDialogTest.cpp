// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgPileDrivingReportSettings.h"

#include "CPrintPageSettings.h"
#include "MessageSink.h"
#include "PileDrivingReportLayout.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"

#include "../draw/RecordingDC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using C = CPileDrivingPrintContent;

std::vector<PileDrivingBlowEntry> Entries(int n)
{
    std::vector<PileDrivingBlowEntry> entries;
    for (int i = 0; i < n; ++i) {
        PileDrivingBlowEntry e;
        e.number = i + 1;
        e.embeddedLength = static_cast<float>(i + 1) * 0.5f;
        e.hammerCount = 1;
        e.firstBlow = i + 1;
        e.average.blowNumber = i + 1;
        e.average.embeddedLength = e.embeddedLength;
        entries.push_back(e);
    }
    return entries;
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        shows += event->type() == QEvent::Show ? 1 : 0;
        return false;
    }
    int shows = 0;
};

// The outputs a dialog produced, by kind.
struct OutputLog {
    int word = 0;
    int preview = 0;
    int print = 0;
    QString title;
    int Total() const { return word + preview + print; }
};

class PileDrivingReportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        settings.m_nPageNumberChecked = 0;
    }

    // blows < 0: no monitor.
    PileDrivingDialogContext Context(int blows)
    {
        PileDrivingDialogContext context;
        if (blows >= 0)
            context.blows = Entries(blows);
        context.drawChart = [](int, QPainter&, const QRect&, int) { return true; };
        context.pageSettings = &settings;
        context.settingsFolder = folder.path().toStdString() + "/";
        return context;
    }

    // Outputs go to the log; a print frame "closes" once the event loop
    // runs again, as a real preview does after the engineer closes it.
    void Record(CDlgPileDrivingReportSettings& dialog, OutputLog& log)
    {
        dialog.m_Outputs.word = [&log](CDlgPileDrivingReportSettings&) { ++log.word; };
        dialog.m_Outputs.printFrame = [&log](CDlgPileDrivingReportSettings& d, const QString& title, bool preview) {
            ++(preview ? log.preview : log.print);
            log.title = title;
            QTimer::singleShot(0, &d, [&d] { d.PrintFrameClosed(); });
        };
    }

    // Every group of the dialog has a box checked.
    static void CheckOneOfEachGroup(CDlgPileDrivingReportSettings& dialog)
    {
        for (const int flag : {C::printProject, C::printCSX, C::printCSXCurve})
            dialog.FlagBox(flag)->setChecked(true);
    }

    bool OptionsSaved() const { return QFile::exists(folder.filePath(QStringLiteral("PileDrivingPrintConfig.xml"))); }

    QTemporaryDir folder;
    CPrintPageSettings settings;
    RecordingMessageSink sink;
};

// Modes 1 to 3 produce their one output with the stored options and never
// show the dialog; mode 0 shows it and produces nothing by itself.
TEST_F(PileDrivingReportDialogTest, EachModeProducesItsOneOutput)
{
    const LanguageScope english(kEnglish);
    struct Case {
        int mode;
        int word, preview, print;
        bool shown;
    };
    const Case cases[] = {
        {0, 0, 0, 0, true},
        {1, 1, 0, 0, false},
        {2, 0, 0, 1, false},
        {3, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QFile::remove(folder.filePath(QStringLiteral("PileDrivingPrintConfig.xml")));
        CDlgPileDrivingReportSettings dialog(c.mode, Context(20));
        OutputLog log;
        Record(dialog, log);
        ShowCounter counter;
        dialog.installEventFilter(&counter);
        if (c.mode == 0)
            QTimer::singleShot(0, &dialog, [&dialog] { ClickShownButton(dialog, QStringLiteral("Cancel")); });
        dialog.Run();
        EXPECT_EQ(counter.shows > 0, c.shown);
        EXPECT_EQ(log.word, c.word);
        EXPECT_EQ(log.preview, c.preview);
        EXPECT_EQ(log.print, c.print);
        EXPECT_EQ(dialog.m_bCloseWhenDone, c.mode != 0);
        // Every output saves the options first.
        EXPECT_EQ(OptionsSaved(), c.mode != 0);
        if (c.preview + c.print > 0) {
            EXPECT_EQ(log.title, QStringLiteral("Pile Driving Records"));
        }
        EXPECT_EQ(sink.count(), 0u);
    }
}

// A hidden print whose questions are answered No ends without an output
// and without waiting for a frame that never opened.
TEST_F(PileDrivingReportDialogTest, HiddenRunCancelledAtAQuestionEnds)
{
    const LanguageScope english(kEnglish);
    CDlgPileDrivingReportSettings first(0, Context(5));
    first.m_Content.m_nFlags.fill(0);
    first.m_Content.Save();
    sink.pushAnswer(MsgBox::IDNO);
    CDlgPileDrivingReportSettings dialog(3, Context(5));
    OutputLog log;
    Record(dialog, log);
    dialog.Run();
    EXPECT_EQ(log.Total(), 0);
    EXPECT_EQ(sink.count(), 1u);
}

// The three questions come in order, each only for its empty group; No
// cancels with nothing written, Yes goes on.
TEST_F(PileDrivingReportDialogTest, EmptyGroupsAskInOrderAndNoCancels)
{
    const std::string project = "No project information is checked. Do you want to continue?";
    const std::string result = "No CASE result is checked. Do you want to continue?";
    const std::string curve = "No curve is checked. Do you want to continue?";
    struct Case {
        const char* name;
        std::vector<int> checked;
        std::vector<int> answers;
        std::vector<std::string> asked;
        bool output;
    };
    const Case cases[] = {
        {"all filled", {C::printProject, C::printRSU, C::printCSICurve}, {}, {}, true},
        {"all empty, yes", {}, {MsgBox::IDYES, MsgBox::IDYES, MsgBox::IDYES}, {project, result, curve}, true},
        {"all empty, no at the second", {}, {MsgBox::IDYES, MsgBox::IDNO}, {project, result}, false},
        {"only curves empty, no", {C::printTestInstrument, C::printETR}, {MsgBox::IDNO}, {curve}, false},
        // The time and the fixed columns are no quantity; Merge is no curve.
        {"time and merge only", {C::printPileID, C::printTestTime, C::printMergeCurve}, {MsgBox::IDNO},
         {result}, false},
    };
    const LanguageScope english(kEnglish);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.filePath(QStringLiteral("PileDrivingPrintConfig.xml")));
        sink.clear();
        CDlgPileDrivingReportSettings dialog(0, Context(3));
        OutputLog log;
        Record(dialog, log);
        for (int flag = 0; flag < C::kFlagCount; ++flag)
            dialog.FlagBox(flag)->setChecked(std::find(c.checked.begin(), c.checked.end(), flag) != c.checked.end());
        for (const int answer : c.answers)
            sink.pushAnswer(answer);
        dialog.show();
        ClickShownButton(dialog, QStringLiteral("Output to Word"));
        std::vector<std::string> asked;
        for (const auto& message : sink.messages()) {
            asked.push_back(message.text);
            EXPECT_EQ(message.caption, "Question");
            EXPECT_EQ(message.type, MsgBox::MB_YESNO | MsgBox::MB_ICONQUESTION);
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(log.word, c.output ? 1 : 0);
        EXPECT_EQ(OptionsSaved(), c.output);
    }

    // In Chinese the question and its caption are Chinese.
    const LanguageScope chinese(kChinese);
    sink.clear();
    CDlgPileDrivingReportSettings dialog(0, Context(3));
    for (int flag = 0; flag < C::kFlagCount; ++flag)
        dialog.FlagBox(flag)->setChecked(false);
    sink.pushAnswer(MsgBox::IDNO);
    EXPECT_FALSE(dialog.PrepareOutput());
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "未选择任何工程信息项，是否继续输出报告？");
    EXPECT_EQ(sink.messages()[0].caption, "询问");
}

// Merge is offered for two curves or more and keeps its check while greyed;
// a kept Merge with one curve makes one figure page.
TEST_F(PileDrivingReportDialogTest, MergeNeedsTwoCurvesAndKeepsItsCheck)
{
    const LanguageScope english(kEnglish);
    {
        CDlgPileDrivingReportSettings stored(0, Context(0));
        stored.m_Content.m_nFlags.fill(0);
        stored.m_Content.m_nFlags[C::printProject] = 1;
        stored.m_Content.m_nFlags[C::printCSX] = 1;
        stored.m_Content.m_nFlags[C::printEMXCurve] = 1;
        stored.m_Content.m_nFlags[C::printMergeCurve] = 1;
        stored.m_Content.Save();
    }
    CDlgPileDrivingReportSettings dialog(0, Context(0));
    QCheckBox* merge = dialog.FlagBox(C::printMergeCurve);
    EXPECT_FALSE(merge->isEnabled()) << "one curve when it opens";
    EXPECT_TRUE(merge->isChecked());
    ClickButton(dialog.FlagBox(C::printRSUCurve));
    EXPECT_TRUE(merge->isEnabled());
    ClickButton(dialog.FlagBox(C::printRSUCurve));
    EXPECT_FALSE(merge->isEnabled());
    EXPECT_TRUE(merge->isChecked());
    // No blows: no table page, the merged figure alone.
    ASSERT_TRUE(dialog.PrepareOutput());
    EXPECT_EQ(dialog.m_Content.m_nTablePageCount, 0);
    EXPECT_EQ(dialog.m_Content.m_nFigurePageCount, 1);
    EXPECT_EQ(dialog.m_nPageCount, 1);
    // The fixed columns are greyed; the format list has its one entry.
    for (const int flag : {C::printNum, C::printHammerID, C::printEmbeddedLength})
        EXPECT_FALSE(dialog.FlagBox(flag)->isEnabled()) << flag;
    ASSERT_EQ(dialog.FormatCombo()->count(), 1);
    EXPECT_EQ(dialog.FormatCombo()->currentText(), QStringLiteral("Universal Format"));
}

// The dialog counts the pages with the one pagination of the report.
TEST_F(PileDrivingReportDialogTest, PageCountsFollowTheSharedPagination)
{
    const LanguageScope english(kEnglish);
    struct Case {
        int blows;
        int tablePages;
    };
    // 35 data rows a page and the average row once after the last blow.
    const Case cases[] = {{0, 0}, {34, 1}, {35, 2}, {36, 2}, {70, 3}};
    for (const bool merge : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.blows << " blows, merge " << merge);
            CDlgPileDrivingReportSettings dialog(0, Context(c.blows));
            for (int flag = 0; flag < C::kFlagCount; ++flag)
                dialog.FlagBox(flag)->setChecked(false);
            CheckOneOfEachGroup(dialog);
            for (const int flag : {C::printEMXCurve, C::printRMXCurve})
                dialog.FlagBox(flag)->setChecked(true);
            dialog.FlagBox(C::printMergeCurve)->setChecked(merge);
            ASSERT_TRUE(dialog.PrepareOutput());
            EXPECT_EQ(dialog.m_Content.m_nTablePageCount, c.tablePages);
            EXPECT_EQ(dialog.m_Content.m_nTablePageCount,
                      CountTablePages(c.blows, dialog.m_Content.m_nRowsPerPage, dialog.m_nHeaderExtraRows));
            EXPECT_EQ(dialog.m_Content.m_nFigurePageCount, merge ? 1 : 3);
            EXPECT_EQ(dialog.m_nPageCount, c.tablePages + (merge ? 1 : 3));
        }
    }
    // Without a monitor the counts stay as they were.
    CDlgPileDrivingReportSettings dialog(0, Context(-1));
    CheckOneOfEachGroup(dialog);
    ASSERT_TRUE(dialog.PrepareOutput());
    EXPECT_EQ(dialog.m_nPageCount, 0);
}

// The box captioned with a quantity prints that quantity's column.
TEST_F(PileDrivingReportDialogTest, QuantityBoxPrintsItsColumn)
{
    const LanguageScope english(kEnglish);
    struct Case {
        int flag;
        const char* shown;
        const char* notShown;
    };
    const Case cases[] = {{C::printRSP, "RSP", "FMX"}, {C::printFMX, "FMX", "RSP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CDlgPileDrivingReportSettings dialog(0, Context(3));
        for (int flag = 0; flag < C::kFlagCount; ++flag)
            dialog.FlagBox(flag)->setChecked(false);
        CheckOneOfEachGroup(dialog);
        dialog.FlagBox(C::printCSX)->setChecked(false);
        QCheckBox* box = dialog.FlagBox(c.flag);
        ASSERT_EQ(box->text(), QString::fromLatin1(c.shown));
        box->setChecked(true);
        ASSERT_TRUE(dialog.PrepareOutput());
        Canvas canvas(2100, 2970);
        RecordingDC dc(canvas.painter, true);
        dc.SetMapMode(DeviceContext::MapLoMetric);
        dialog.m_rcPrintArea = {130, -130, 1970, -2840};
        dialog.m_nCurrentPage = 0;
        dialog.DrawReportPage(dc);
        const std::vector<QString> texts = dc.TextsOnly();
        const auto has = [&texts](const char* name) {
            return std::any_of(texts.begin(), texts.end(),
                               [name](const QString& t) { return t.startsWith(QString::fromLatin1(name)); });
        };
        EXPECT_TRUE(has(c.shown));
        EXPECT_FALSE(has(c.notShown));
    }
}

} // namespace
