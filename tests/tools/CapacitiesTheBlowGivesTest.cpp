// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The CASE result record P12.cas made the record of a 45 m pile: the length
// below the gauges 45 m and the reflection marker 2L/c = 22.5 ms after t1
// (c 4 km/s), so that the record ends less than 30 ms after t2 and RMX's
// scan of the 30 ms past t1 and t2 is cut short; and the hammer of 90 kN
// dropped 90 m that the program gives a record that states none (a .cas
// saved from a numbered text file carries it). RMX is then given as the
// least it can be, with the span scanned, and the driving formula gives no
// capacity: in the tool, on the printed CASE page, in the CASE report, in
// the Word record report and in the pile-driving table, report and
// workbook, as a user asks for them.
#include "CCasFile.h"
#include "CEditListCtrl.h"
#include "CMainFrame.h"
#include "CPilingDrivingView.h"
#include "CommandIds.h"
#include "DecimalText.h"
#include "FileDialogAnswer.h"
#include "FrameCommand.h"
#include "MessageSink.h"
#include "SWTabView.h"
#include "UiLanguageScope.h"
#include "DocxContents.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "TestPaths.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr float kLength = 45.0f;

class CapacitiesTheBlowGives : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        CCasFile cas;
        ASSERT_TRUE(cas.Read(Sample("P12.cas"))) << cas.GetFault();
        CasDataBlock& d = cas.GetCaseData();
        d.length = kLength;
        d.t2 = d.t1 + 2.0f * kLength / 4.0f;
        d.hammerWeight = 90.0f;
        d.dropHeight = 90.0f;
        d.ratedEnergy = 90.0f * 90.0f;
        // How far the record's last sample lies past t2's: the span of the
        // scan the record holds, to the microsecond without trailing zeros.
        const long samples = d.count - 1 - std::lround(d.t2 / d.dt);
        const double span = static_cast<double>(samples) * static_cast<double>(d.dt);
        ASSERT_LT(span, 30.0);
        ASSERT_GT(span, 1.0);
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", span);
        scanned = text;
        while (scanned.back() == '0')
            scanned.pop_back();
        if (scanned.back() == '.')
            scanned.pop_back();
        path = folder.filePath(QStringLiteral("P12-45m.cas"));
        ASSERT_TRUE(cas.Write(path.toStdString()));
    }

    // The words of a printed document, run together without blanks.
    std::string Printed(const QStringList& arguments)
    {
        const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
        const ToolRun run = RunQueryTool(arguments + QStringList{QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        PdfWords words;
        EXPECT_TRUE(ReadPdfWords(pdf.toStdString(), words));
        std::string text;
        for (const PdfWord& w : words.words)
            text += w.text;
        return text;
    }

    // The text of a Word document the tool writes, without blanks.
    std::string Word(const QStringList& arguments)
    {
        const QString docx = folder.filePath(QStringLiteral("out.docx"));
        const ToolRun run = RunQueryTool(arguments + QStringList{docx});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const docx::Parts parts = docx::Unzip(docx.toStdString());
        tinyxml2::XMLDocument document;
        EXPECT_EQ(document.Parse(parts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
        return WithoutBlanks(docx::Text(document.RootElement()));
    }

    QTemporaryDir folder;
    QString path;
    std::string scanned;
};

// The span scanned, as the note says it: "ends 18.8 ms into its 30 ms
// scan", read without blanks.
std::string ScanNote(const std::string& scanned)
{
    return "therecordends" + scanned + "msintoits30msscan";
}

TEST_F(CapacitiesTheBlowGives, TheToolGivesRmxAsTheLeastAndNoFormulaCapacity)
{
    const ToolRun run = RunQueryTool({QStringLiteral("open"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"RMX_at_least\": true"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"RMX_text\": \"\u2265 "), std::string::npos) << run.out;
    EXPECT_NE(WithoutBlanks(run.out).find(ScanNote(scanned)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"energy_formula\": null"), std::string::npos) << run.out;
}

// The printed CASE page of Curve Print lists RXCA as the least and RSYB as
// none given (0), and says under the lists why RXCA is the least.
TEST_F(CapacitiesTheBlowGives, PrintedCasePageGivesRmxAsTheLeast)
{
    const std::string page = Printed({QStringLiteral("print"), path, QStringLiteral("--mode"), QStringLiteral("2"),
                                      QStringLiteral("--lang"), QStringLiteral("en")});
    EXPECT_NE(page.find("RXCA:\u2265"), std::string::npos) << page;
    EXPECT_NE(page.find("RSYB:0.00kN"), std::string::npos) << page;
    EXPECT_NE(page.find(ScanNote(scanned)), std::string::npos) << page;
}

// The CASE capacity report, printed and in Word: the RMX of its capacity
// row and of its Jc table carries the mark, and the report says why.
TEST_F(CapacitiesTheBlowGives, CaseReportGivesRmxAsTheLeast)
{
    for (const char* format : {"3", "5"}) {
        SCOPED_TRACE(format);
        const QStringList report = {QStringLiteral("report"), QStringLiteral("case"), path, QStringLiteral("--format"),
                                    QString::fromLatin1(format), QStringLiteral("--lang"), QStringLiteral("en")};
        const std::string printed = Printed(report);
        const std::string word = Word(report + QStringList{QStringLiteral("--docx")});
        for (const std::string& text : {printed, word}) {
            EXPECT_NE(text.find("\u2265"), std::string::npos) << text;
            EXPECT_NE(text.find(ScanNote(scanned)), std::string::npos) << text;
        }
        // The Word Jc table's RMX row: the mark at each of its 11 Jc.
        if (std::string(format) == "3") {
            const std::size_t row = word.find("RMX(kN)\u2265");
            ASSERT_NE(row, std::string::npos) << word;
            const std::string cells = word.substr(row, word.find("RSU(kN)", row) - row);
            std::size_t marks = 0;
            for (std::size_t at = cells.find("\u2265"); at != std::string::npos; at = cells.find("\u2265", at + 1))
                ++marks;
            EXPECT_EQ(marks, 11u) << cells;
        }
    }
}

// The Word record report of the CASE analysis: its blow summary lists RXCA
// as the least and RSYB as none given, with the reason under it.
TEST_F(CapacitiesTheBlowGives, RecordReportGivesRmxAsTheLeast)
{
    const std::string word = Word({QStringLiteral("report"), QStringLiteral("record"), path, QStringLiteral("--mode"),
                                   QStringLiteral("2"), QStringLiteral("--lang"), QStringLiteral("en"),
                                   QStringLiteral("--out")});
    EXPECT_NE(word.find("RXCA:\u2265"), std::string::npos) << word;
    EXPECT_NE(word.find("RSYB:0.00kN"), std::string::npos) << word;
    EXPECT_NE(word.find(ScanNote(scanned)), std::string::npos) << word;
}

// How often the mark stands in a text.
std::size_t Marks(const std::string& text)
{
    std::size_t marks = 0;
    for (std::size_t at = text.find("\u2265"); at != std::string::npos; at = text.find("\u2265", at + 1))
        ++marks;
    return marks;
}

// The driving note names the blow and the span: "the record of blow 1 ends
// 18.8 ms into its 30 ms scan", read without blanks. The monitor finds the
// blow's t1 afresh, within a few samples of the stored one: the span named
// lies within half a millisecond of the stored markers' span.
void ExpectDrivingScanNote(const std::string& text, const std::string& scanned)
{
    const std::string start = "therecordofblow1ends";
    const std::size_t at = text.find(start);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t end = text.find("msintoits30msscan", at);
    ASSERT_NE(end, std::string::npos) << text;
    const std::string span = text.substr(at + start.size(), end - at - start.size());
    EXPECT_NEAR(Decimal(span), Decimal(scanned), 0.5) << text;
}

// The pile-driving monitor's table as the tool gives it: the blow's RMX,
// the group's average and the average of all are each the least, the
// number kept; the note names the blow and the span. The whole record
// (the sample as stored, its scan whole) carries no mark and no note.
TEST_F(CapacitiesTheBlowGives, DrivingToolGivesRmxAsTheLeast)
{
    const ToolRun cut = RunQueryTool({QStringLiteral("driving"), path, QStringLiteral("--lang"), QStringLiteral("en")});
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    std::size_t marked = 0;
    for (std::size_t at = cut.out.find("\"RMX_at_least\": true"); at != std::string::npos;
         at = cut.out.find("\"RMX_at_least\": true", at + 1))
        ++marked;
    EXPECT_EQ(marked, 3u) << cut.out; // the blow, its group, all blows
    EXPECT_EQ(cut.out.find("\"RMX_at_least\": false"), std::string::npos) << cut.out;
    EXPECT_NE(cut.out.find("\"RMX\": "), std::string::npos) << cut.out;
    ExpectDrivingScanNote(WithoutBlanks(cut.out), scanned);

    const ToolRun whole = RunQueryTool(
        {QStringLiteral("driving"), QString::fromStdString(Sample("P12.cas")), QStringLiteral("--lang"), QStringLiteral("en")});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(whole.out.find("\"RMX_at_least\": true"), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("\"RMX_note\": \"\""), std::string::npos) << whole.out;
}

// Pile Driving Mode in the window, on the numbered text record of P07's
// blow 20 whose length below the gauges is typed 45 m instead of 19 m,
// saved as VMDX: the record (1,024 samples at 50 us) ends less than 30 ms
// after t2. The
// blow's RMX and its group's average carry the mark and, where the pointer
// rests on them, the note the tool gives; RSP beside them is no least. The
// record as stored carries none.
TEST_F(CapacitiesTheBlowGives, DrivingTableGivesRmxAsTheLeast)
{
    QFile stored(QString::fromStdString(Sample("P07-20.000")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QByteArray text = stored.readAll();
    ASSERT_TRUE(text.contains("\n 19.0   2.45"));
    text.replace("\n 19.0   2.45", "\n 45.0   2.45");
    text.replace("4000    1.00    20.0 ", "4000    1.00    46.0 ");
    const QString longer = folder.filePath(QStringLiteral("P07-45.000"));
    QFile written(longer);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    ASSERT_EQ(written.write(text), text.size());
    written.close();
    // The monitor reads VMDX records, which Save As VMDX makes of a VMD:
    // both records written as VMD first.
    const QString cutVmd = folder.filePath(QStringLiteral("P07-45.VMD"));
    const QString wholeVmd = folder.filePath(QStringLiteral("P07-20.VMD"));
    for (const auto& [from, to] :
         {std::pair{longer, cutVmd}, std::pair{QString::fromStdString(Sample("P07-20.000")), wholeVmd}}) {
        const ToolRun saved = RunQueryTool({QStringLiteral("save-as"), from, QStringLiteral("--out"), to});
        ASSERT_EQ(saved.exitCode, 0) << saved.err;
    }
    const ToolRun tool = RunQueryTool({QStringLiteral("driving"), cutVmd, QStringLiteral("--lang"), QStringLiteral("en")});
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    const std::size_t note = tool.out.find("\"RMX_note\": \"");
    ASSERT_NE(note, std::string::npos) << tool.out;
    const std::size_t from = note + std::string("\"RMX_note\": \"").size();
    const std::string toolNote = tool.out.substr(from, tool.out.find('"', from) - from);
    ASSERT_NE(toolNote.find("ms into its 30 ms scan"), std::string::npos) << tool.out;

    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "whole");
        CMainFrame frame;
        SWTabView::InstallInto(frame);
        CPilingDrivingView& view = *CPilingDrivingView::InstallInto(frame);
        frame.resize(1366, 768);
        frame.show();
        ASSERT_TRUE(frame.OpenDataFile(cut ? cutVmd : wholeVmd));
        const QString vmdx = folder.filePath(cut ? QStringLiteral("P07-45.VMDX") : QStringLiteral("P07-20.VMDX"));
        {
            FileDialogAnswer answer(vmdx);
            RunFrameCommand(frame, CommandIds::kSaveAsVmdx);
        }
        ASSERT_TRUE(QFile::exists(vmdx));
        ASSERT_TRUE(frame.OpenDataFile(vmdx));
        RunFrameCommand(frame, CommandIds::kPileDrivingMode);
        ASSERT_EQ(frame.frameState().GetFunctionMode(), FrameState::ModePileDriving);
        CEditListCtrl* groups = view.GroupTable();
        CEditListCtrl* blows = view.BlowTable();
        ASSERT_EQ(groups->rowCount(), 1);
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                          groups->visualRect(groups->model()->index(0, 0)).center());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        ASSERT_EQ(blows->rowCount(), 2); // the average, blow 1
        for (int row = 0; row < 2; ++row) {
            const QTableWidgetItem* rmx = blows->item(row, 8);
            EXPECT_EQ(rmx->text().startsWith(QStringLiteral("\u2265 ")), cut) << rmx->text().toStdString();
            EXPECT_GT(rmx->text().mid(cut ? 2 : 0).toDouble(), 0.0) << rmx->text().toStdString();
            EXPECT_FALSE(blows->item(row, 7)->text().startsWith(QStringLiteral("\u2265")));
            EXPECT_EQ(rmx->toolTip().toStdString(), cut ? toolNote : std::string());
        }
    }
}

// The pile-driving report, printed and in Word: the blow's RMX and the
// average row's carry the mark, and the note under the table names the
// blow and the span; the whole record's report has none of it.
TEST_F(CapacitiesTheBlowGives, DrivingReportGivesRmxAsTheLeast)
{
    const QString whole = QString::fromStdString(Sample("P12.cas"));
    for (const bool inWord : {false, true}) {
        SCOPED_TRACE(inWord ? "Word" : "printed");
        const auto text = [&](const QString& record) {
            const QStringList report = {QStringLiteral("report"), QStringLiteral("driving"), record,
                                        QStringLiteral("--lang"), QStringLiteral("en")};
            return inWord ? Word(report + QStringList{QStringLiteral("--docx")}) : Printed(report);
        };
        const std::string cut = text(path);
        EXPECT_EQ(Marks(cut), 3u) << cut; // the blow's RMX, the average's, the note
        ExpectDrivingScanNote(cut, scanned);
        const std::string full = text(whole);
        EXPECT_EQ(Marks(full), 0u) << full;
        EXPECT_EQ(full.find("msintoits"), std::string::npos) << full;
    }
}

// The driving workbook keeps the blow's RMX a number, shown with the mark,
// and names the blow and the span under the table.
TEST_F(CapacitiesTheBlowGives, DrivingWorkbookGivesRmxAsTheLeast)
{
    const QString xlsx = folder.filePath(QStringLiteral("driving.xlsx"));
    const ToolRun run = RunQueryTool({QStringLiteral("export"), path, QStringLiteral("--kind"), QStringLiteral("driving"),
                                      QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--out"), xlsx});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const docx::Parts parts = docx::Unzip(xlsx.toStdString());
    tinyxml2::XMLDocument sheet;
    ASSERT_EQ(sheet.Parse(parts.at("xl/worksheets/sheet1.xml").c_str()), tinyxml2::XML_SUCCESS);
    tinyxml2::XMLDocument styles;
    ASSERT_EQ(styles.Parse(parts.at("xl/styles.xml").c_str()), tinyxml2::XML_SUCCESS);
    // RMX of the first blow: F13, a number whose format shows the mark.
    const tinyxml2::XMLElement* rmx = nullptr;
    for (const tinyxml2::XMLElement* row = sheet.RootElement()->FirstChildElement("sheetData")->FirstChildElement("row");
         row != nullptr; row = row->NextSiblingElement("row"))
        for (const tinyxml2::XMLElement* c = row->FirstChildElement("c"); c != nullptr; c = c->NextSiblingElement("c"))
            if (std::string(c->Attribute("r")) == "F13")
                rmx = c;
    ASSERT_NE(rmx, nullptr);
    EXPECT_EQ(rmx->Attribute("t"), nullptr) << "a number, not a text";
    ASSERT_NE(rmx->FirstChildElement("v"), nullptr);
    EXPECT_GT(Decimal(rmx->FirstChildElement("v")->GetText()), 0.0);
    const int style = rmx->IntAttribute("s");
    const tinyxml2::XMLElement* xf = styles.RootElement()->FirstChildElement("cellXfs")->FirstChildElement("xf");
    for (int i = 0; i < style && xf != nullptr; ++i)
        xf = xf->NextSiblingElement("xf");
    ASSERT_NE(xf, nullptr);
    std::string format;
    for (const tinyxml2::XMLElement* f = styles.RootElement()->FirstChildElement("numFmts")->FirstChildElement("numFmt");
         f != nullptr; f = f->NextSiblingElement("numFmt"))
        if (f->IntAttribute("numFmtId") == xf->IntAttribute("numFmtId"))
            format = f->Attribute("formatCode");
    EXPECT_EQ(format, "\"\u2265 \"0.00");
    ExpectDrivingScanNote(WithoutBlanks(parts.at("xl/sharedStrings.xml")), scanned);
}

} // namespace
