// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// P07's first blows go easily into loose ground: the soil holds 830 kN and
// more at every blow (tools/samplegen/DrivingSample.h), yet the damping
// factor Jc the record gives takes off more than the blow met, and RSP
// comes out below 0. A static capacity below 0 is no capacity: wherever
// the program shows one it carries the mark "*" and the reason, in the
// window, in the pile-driving tables and their average row, and in the
// printed and Word reports; the values stay as the formula gives them.
#include "CEditListCtrl.h"
#include "CMainFrame.h"
#include "CPilingDrivingView.h"
#include "CTreeCtrlBT.h"
#include "CommandIds.h"
#include "DocxContents.h"
#include "FrameCommand.h"
#include "MessageSink.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "SWTabView.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

const QString kSample = QString::fromStdString(Sample("P07.VMDX"));

// The number a shown value starts with, and whether it carries the mark.
struct Shown {
    double value = 0.0;
    bool marked = false;
};
Shown Read(const QString& text)
{
    return {text.endsWith(QLatin1Char('*')) ? text.chopped(1).toDouble() : text.toDouble(),
            text.endsWith(QLatin1Char('*'))};
}

// The reason the program gives, in each language.
struct Reason {
    int language;
    const char* lang;
    const char* text;
};
const Reason kReasons[] = {
    {kEnglish, "en", "Below 0: not a capacity: the damping factor Jc is too high for this blow"},
    {kChinese, "zh", "小于 0：不是承载力：阻尼系数 Jc 对本次锤击过大"}};

// A printed number with the mark: "-555.12*" or "RPCA:-555.12*".
bool IsMarkedNumber(const std::string& word)
{
    if (word.size() < 3 || word.back() != '*')
        return false;
    const std::size_t minus = word.rfind('-');
    if (minus == std::string::npos || minus + 1 >= word.size() - 1)
        return false;
    for (std::size_t i = minus + 1; i + 1 < word.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(word[i])) && word[i] != '.')
            return false;
    return true;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

// Blow 1 clicked in the side panel's blow tree: Result Info shows its RSP
// below 0 with the mark, and the description says why, in the language of
// the program.
TEST(NoCapacityShownTest, ResultInfoMarksBlowOnesRspAndSaysWhy)
{
    for (const Reason& c : kReasons) {
        SCOPED_TRACE(c.text);
        LanguageScope language(c.language);
        RecordingMessageSink sink;
        CMainFrame frame;
        SWTabView::InstallInto(frame);
        frame.resize(1366, 768);
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(kSample));
        Settle();
        CTreeCtrlBT& tree = *static_cast<SideInfoView*>(frame.GetSidePanel())->GetTree();
        ASSERT_NE(tree.topLevelItem(0), nullptr);
        QTreeWidgetItem* first = tree.topLevelItem(0)->child(0);
        ASSERT_NE(first, nullptr);
        tree.scrollToItem(first);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(first).center());
        Settle();
        ASSERT_EQ(frame.frameState().GetCurrentBlow(), 1);
        auto* rsp = frame.findChild<QLineEdit*>(QStringLiteral("RSP"));
        auto* description = frame.findChild<QPlainTextEdit*>(QStringLiteral("Description"));
        ASSERT_NE(rsp, nullptr);
        ASSERT_NE(description, nullptr);
        const Shown shown = Read(rsp->text());
        EXPECT_LT(shown.value, 0.0) << rsp->text().toStdString();
        EXPECT_TRUE(shown.marked) << rsp->text().toStdString();
        EXPECT_TRUE(description->toPlainText().contains(QString::fromUtf8(c.text)))
            << description->toPlainText().toStdString();
    }
}

// Pile Driving Mode, every group clicked in turn: in the blow table each
// RSP, RMX and RSU below 0 carries the mark and none at or above 0 does;
// the average row of a group says it averages a marked blow. Blow 1's RSP
// is among the marked.
TEST(NoCapacityShownTest, DrivingTableMarksEveryValueBelowZero)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    CMainFrame frame;
    SWTabView::InstallInto(frame);
    CPilingDrivingView& view = *CPilingDrivingView::InstallInto(frame);
    frame.resize(1366, 768);
    frame.show();
    ASSERT_TRUE(frame.OpenDataFile(kSample));
    RunFrameCommand(frame, CommandIds::kPileDrivingMode);
    ASSERT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModePileDriving);
    CEditListCtrl* groups = view.GroupTable();
    CEditListCtrl* blows = view.BlowTable();
    ASSERT_GT(groups->rowCount(), 0);
    bool blowOneMarked = false;
    for (int g = 0; g < groups->rowCount(); ++g) {
        SCOPED_TRACE(g);
        groups->scrollToItem(groups->item(g, 0));
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                          groups->visualRect(groups->model()->index(g, 0)).center());
        Settle();
        bool anyMarked = false;
        for (int row = 1; row < blows->rowCount(); ++row) {
            for (const int column : {7, 8, 9}) {
                const QString text = blows->item(row, column)->text();
                const Shown shown = Read(text);
                EXPECT_EQ(shown.marked, shown.value < 0.0) << text.toStdString();
                anyMarked = anyMarked || shown.marked;
                if (column == 7 && blows->item(row, 1)->text() == QStringLiteral("1"))
                    blowOneMarked = shown.marked;
            }
        }
        EXPECT_EQ(blows->item(0, 1)->text(), anyMarked ? QStringLiteral("AVG*") : QStringLiteral("AVG"));
    }
    EXPECT_TRUE(blowOneMarked);
}

// The pile-driving records report, in Word and printed: each value below 0
// of the table marked, the average row marked as averaging them, and the
// line under the table gives the reason and how many of the 20 blows it
// averages are below 0, as many as the table marks.
TEST(NoCapacityShownTest, DrivingReportsMarkValuesBelowZeroAndSayWhatTheAverageHolds)
{
    QTemporaryDir folder;
    const QString docx = folder.filePath(QStringLiteral("P07.docx"));
    const ToolRun written = RunQueryTool({QStringLiteral("report"), QStringLiteral("driving"), kSample,
                                          QStringLiteral("--docx"), docx, QStringLiteral("--lang"), QStringLiteral("en")});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const docx::Parts parts = docx::Unzip(docx.toStdString());
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(parts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
    const std::string word = docx::Text(document.RootElement());

    const QString pdf = folder.filePath(QStringLiteral("P07.pdf"));
    const ToolRun printed = RunQueryTool({QStringLiteral("report"), QStringLiteral("driving"), kSample,
                                          QStringLiteral("--pdf"), pdf, QStringLiteral("--lang"), QStringLiteral("en")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    PdfWords words;
    ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words));
    std::string page;
    for (const PdfWord& w : words.words)
        page += w.text + " ";

    for (const auto& [name, content] : {std::pair{"Word", word}, std::pair{"printed", page}}) {
        SCOPED_TRACE(name);
        EXPECT_NE(content.find("AVG*"), std::string::npos);
        EXPECT_NE(content.find("not a capacity: the damping factor Jc is too high for this blow"), std::string::npos)
            << content;
        // "AVG: the mean of all 20 blows, N of them below 0.", N the blows
        // that have a marked value: at least blow 1's RSP.
        const std::string tag = "AVG: the mean of all 20 blows, ";
        const auto at = content.find(tag);
        ASSERT_NE(at, std::string::npos) << content;
        const int below = std::atoi(content.c_str() + at + tag.size());
        EXPECT_GE(below, 1);
        EXPECT_LE(below, 20);
    }
    // No value shown with a minus sign goes without the mark in the Word
    // table: every "-" number ends with "*".
    for (auto at = word.find('-'); at != std::string::npos; at = word.find('-', at + 1)) {
        std::size_t end = at + 1;
        while (end < word.size() && (std::isdigit(static_cast<unsigned char>(word[end])) || word[end] == '.'))
            ++end;
        if (end > at + 1 && word.find('.', at) < end) {
            EXPECT_EQ(end < word.size() ? word[end] : ' ', '*') << word.substr(at, 16);
        }
    }
}

// Blow 1 printed: the CASE analysis and result pages of Curve Print, and
// the CASE capacity report's pages with the result summary (Format 1) and
// the Jc table (Format 3). Every page that prints a capacity marked "*"
// says under it why, in the language of the program, so that a reader of
// the paper alone knows the mark is no misprint.
TEST(NoCapacityShownTest, PrintedCasePagesSayWhyAMarkedValueIsNoCapacity)
{
    QTemporaryDir folder;
    struct Document {
        const char* name;
        QStringList arguments;
    };
    const QString pdf = folder.filePath(QStringLiteral("P07.pdf"));
    const Document documents[] = {
        {"Curve Print, CASE analysis",
         {QStringLiteral("print"), kSample, QStringLiteral("--blow"), QStringLiteral("1"), QStringLiteral("--mode"),
          QStringLiteral("2"), QStringLiteral("--pdf"), pdf}},
        {"Curve Print, CASE result",
         {QStringLiteral("print"), kSample, QStringLiteral("--blow"), QStringLiteral("1"), QStringLiteral("--mode"),
          QStringLiteral("4"), QStringLiteral("--pdf"), pdf}},
        {"CASE report, Format 1",
         {QStringLiteral("report"), QStringLiteral("case"), kSample, QStringLiteral("--format"), QStringLiteral("1"),
          QStringLiteral("--pdf"), pdf}},
        {"CASE report, Format 3",
         {QStringLiteral("report"), QStringLiteral("case"), kSample, QStringLiteral("--format"), QStringLiteral("3"),
          QStringLiteral("--pdf"), pdf}},
    };
    for (const Reason& reason : kReasons) {
        for (const Document& document : documents) {
            SCOPED_TRACE(std::string(reason.lang) + ", " + document.name);
            const ToolRun run =
                RunQueryTool(document.arguments + QStringList{QStringLiteral("--lang"), QString::fromLatin1(reason.lang)});
            ASSERT_EQ(run.exitCode, 0) << run.err;
            PdfWords words;
            ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words));
            int markedPages = 0;
            for (int page = 1; page <= static_cast<int>(words.pages.size()); ++page) {
                std::string text;
                bool marked = false;
                for (const PdfWord& w : words.OnPage(page)) {
                    text += w.text + " ";
                    marked = marked || IsMarkedNumber(w.text);
                }
                if (!marked)
                    continue;
                ++markedPages;
                // The printed lines wrap the sentence, and a Chinese one
                // may be cut anywhere: read without blanks.
                EXPECT_NE(WithoutBlanks(text).find(WithoutBlanks(reason.text)), std::string::npos)
                    << "page " << page << ": " << text;
            }
            // Blow 1's RSP is below 0 on every one of these documents.
            EXPECT_GE(markedPages, 1);
        }
    }
}
