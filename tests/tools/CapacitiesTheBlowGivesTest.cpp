// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The CASE result record P12.cas made the record of a 45 m pile: the length
// below the gauges 45 m and the reflection marker 2L/c = 22.5 ms after t1
// (c 4 km/s), so that the record ends less than 30 ms after t2 and RMX's
// scan of the 30 ms past t1 and t2 is cut short; and the hammer of 90 kN
// dropped 90 m that the program gives a record that states none (a .cas
// saved from a numbered text file carries it). RMX is then given as the
// least it can be, with the span scanned, and the driving formula gives no
// capacity: in the tool, on the printed CASE page, in the CASE report and
// in the Word record report, as a user asks for them.
#include "CCasFile.h"
#include "DocxContents.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <string>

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

} // namespace
