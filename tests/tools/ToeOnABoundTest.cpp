// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A fitted toe that ended on its lower bound, 0 included, is the bound's,
// not a finding: a toe fitted to 0 kN on its bound of 0 (a toe the blow did
// not move) was given as mobilised, Rd 0.00, "At Toe: 0.0 kN", with a static
// load test loaded flat at the shaft's resistance. The fit record P07-20.fit
// saved with its toe on its lower bound of 0, opened and printed as the
// engineer does, says that the toe is on its bound and not known.
#include "CFitFile.h"
#include "DocxContents.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

TEST(ToeOnABoundTest, AToeOnItsLowerBoundOfNothingIsSaidToBeOnIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("TARVEX_KEEP_SAMPLE"));
    CFitFile fit;
    ASSERT_TRUE(fit.Read(Sample("P07-20.fit"))) << fit.GetFault();
    FitSoilBlock soil = fit.GetSoil();
    soil.toeR = 0.0f;
    soil.toeLowerR = 0.0f;
    fit.SetBlocks(fit.GetTag(), fit.GetInfo(), fit.GetCase(), fit.GetWave(), fit.GetSettings(), soil);
    const QString path = folder.filePath(QStringLiteral("toe-on-nothing.fit"));
    ASSERT_TRUE(fit.Write(path.toStdString()));

    const ToolRun open = RunQueryTool({QStringLiteral("open"), path});
    ASSERT_EQ(open.exitCode, 0) << open.err;
    for (const char* said : {"\"toe_mobilised\": false", "\"toe\": null", "\"toe_at_least\": 0,",
                             "\"toe_on_lower_bound\": true", "\"text\": \"toe resistance on its lower bound of 0 kN\""}) {
        EXPECT_NE(open.out.find(said), std::string::npos) << said << "\n" << open.out;
    }

    // The printed fit result: the toe as the least the blow shows, 0 kN, and
    // why under it.
    const QString pdf = folder.filePath(QStringLiteral("fit.pdf"));
    const ToolRun print = RunQueryTool({QStringLiteral("print"), path, QStringLiteral("--mode"), QStringLiteral("5"),
                                        QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(print.exitCode, 0) << print.err;
    PdfWords words;
    ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words));
    std::string printed;
    for (const PdfWord& w : words.words)
        printed += w.text;
    EXPECT_NE(printed.find("AtToe:\u22650.0"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("AtToe:0.0"), std::string::npos) << printed;
    EXPECT_NE(printed.find("lowerboundof0kN"), std::string::npos) << printed;
}

// Bounds that leave the toe no room settle it: the engineer who pins the
// toe of P07-20.fit at 1,360 kN (lower and upper bound both 1,360) gets the
// bound back, not a toe the blow found. Opened, printed and in the record
// report it is said as a toe on its upper bound is: not mobilised, named on
// its bound, "≥1360.0" at the toe, and no total as a least value.
TEST(ToeOnABoundTest, AToeItsBoundsPinIsOnItsBoundInEveryOutput)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CFitFile fit;
    ASSERT_TRUE(fit.Read(Sample("P07-20.fit"))) << fit.GetFault();
    FitSoilBlock soil = fit.GetSoil();
    soil.toeR = 1360.0f;
    soil.toeLowerR = 1360.0f;
    soil.toeUpperR = 1360.0f;
    fit.SetBlocks(fit.GetTag(), fit.GetInfo(), fit.GetCase(), fit.GetWave(), fit.GetSettings(), soil);
    const QString path = folder.filePath(QStringLiteral("toe-pinned.fit"));
    ASSERT_TRUE(fit.Write(path.toStdString()));

    const ToolRun open = RunQueryTool({QStringLiteral("open"), path});
    ASSERT_EQ(open.exitCode, 0) << open.err;
    for (const char* said : {"\"toe_mobilised\": false", "\"toe\": null", "\"toe_on_upper_bound\": true",
                             "\"text\": \"toe resistance on its upper bound of 1360 kN\""}) {
        EXPECT_NE(open.out.find(said), std::string::npos) << said << "\n" << open.out;
    }

    const QString pdf = folder.filePath(QStringLiteral("fit.pdf"));
    const ToolRun print = RunQueryTool({QStringLiteral("print"), path, QStringLiteral("--mode"), QStringLiteral("5"),
                                        QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(print.exitCode, 0) << print.err;
    PdfWords words;
    ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words));
    std::string printed;
    for (const PdfWord& w : words.words)
        printed += w.text;
    EXPECT_NE(printed.find("AtToe:\u22651360.0"), std::string::npos) << printed;
    EXPECT_NE(printed.find("upperboundof1360kN"), std::string::npos) << printed;

    const QString docx = folder.filePath(QStringLiteral("fit.docx"));
    const ToolRun word = RunQueryTool({QStringLiteral("report"), QStringLiteral("record"), path, QStringLiteral("--mode"),
                                       QStringLiteral("5"), QStringLiteral("--lang"), QStringLiteral("en"),
                                       QStringLiteral("--out"), docx});
    ASSERT_EQ(word.exitCode, 0) << word.err;
    const docx::Parts parts = docx::Unzip(docx.toStdString());
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(parts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
    std::string written;
    for (const char ch : docx::Text(document.RootElement()))
        if (ch != ' ')
            written += ch;
    EXPECT_NE(written.find("AtToe:\u22651360.0"), std::string::npos) << written;
    EXPECT_EQ(written.find("AtToe:1360.0"), std::string::npos) << written;
    EXPECT_NE(written.find("upperboundof1360kN"), std::string::npos) << written;
}
