// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The energy transfer ratio ETR and the driving-formula capacity RSYB come
// only from a hammer the record states: a weight of 0.01 to 1,000,000 kN
// dropped 0.01 to 100 m, the hammers Pile Setting takes, other than the
// 90 kN dropped 90 m the program gives a record that states none. The
// placeholder gave ETR 0.22 % and a weight or drop of 0 or of a trace gave
// 100.00 %, in the tool and in the driving report, as a user asks for them.
#include "DocxContents.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "StatedHammers.h"
#include "TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The values of one key in the order the JSON gives them, NaN for null.
std::vector<double> Values(const std::string& json, const std::string& key)
{
    std::vector<double> values;
    const std::string tag = "\"" + key + "\": ";
    for (auto at = json.find(tag); at != std::string::npos; at = json.find(tag, at + 1)) {
        const char* text = json.c_str() + at + tag.size();
        values.push_back(std::strncmp(text, "null", 4) == 0 ? std::nan("") : std::strtod(text, nullptr));
    }
    return values;
}

} // namespace

// The hammers of a record, in `driving` (ETR of every blow, group and the
// average) and `open` (RSYB, energy_formula): none from the placeholder or
// a weight or drop of 0; a record with a weight or drop of a trace, or past
// its range, refused with the value and its range; EMX over W H, and a
// formula capacity from every hammer inside the ranges, their edges too;
// no ratio, with the reason, where W H is less than EMX: that hammer cannot
// have given the energy measured.
TEST(StatedHammerTest, ToolGivesEtrAndRsybOnlyFromAStatedHammer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int n = 0;
    for (const statedhammers::Hammer& h : statedhammers::kHammers) {
        SCOPED_TRACE(testing::Message() << h.weight << " kN dropped " << h.drop << " m");
        const QString path = folder.filePath(QStringLiteral("hammer-%1.VMDX").arg(++n));
        ASSERT_TRUE(statedhammers::WriteP07WithHammer(Sample("P07.VMDX"), path.toStdString(), h));

        const ToolRun driving = RunQueryTool({QStringLiteral("driving"), path, QStringLiteral("--lang"),
                                              QStringLiteral("en")});
        if (h.refused != nullptr) {
            // No ratio and no capacity of a hammer no record holds: the
            // record is refused with the value and its range.
            EXPECT_EQ(driving.exitCode, 1) << driving.out;
            EXPECT_NE(driving.err.find(h.refused), std::string::npos) << driving.err;
            EXPECT_EQ(driving.out.find("\"ETR\""), std::string::npos) << driving.out;
            const ToolRun open = RunQueryTool({QStringLiteral("open"), path});
            EXPECT_EQ(open.exitCode, 1) << open.out;
            EXPECT_NE(open.err.find(h.refused), std::string::npos) << open.err;
            continue;
        }
        ASSERT_EQ(driving.exitCode, 0) << driving.err;
        const std::vector<double> emx = Values(driving.out, "EMX");
        const std::vector<double> etr = Values(driving.out, "ETR");
        // 20 blows, 20 groups of one blow, the average.
        ASSERT_EQ(etr.size(), 41u) << driving.out;
        ASSERT_EQ(emx.size(), etr.size());
        bool beyond = false;
        for (std::size_t i = 0; i < etr.size(); ++i) {
            const double ratio = emx[i] / (static_cast<double>(h.weight) * static_cast<double>(h.drop)) * 100.0;
            beyond = beyond || (h.stated && ratio > 100.0);
            if (h.stated && ratio <= 100.0)
                EXPECT_NEAR(etr[i], ratio, 1e-3 * etr[i]) << i;
            else
                EXPECT_TRUE(std::isnan(etr[i])) << i << ": " << etr[i];
        }
        // The note that says why, only where a ratio is none.
        EXPECT_EQ(driving.out.find("\"ETR_note\": \"\"") != std::string::npos, h.stated && !beyond) << driving.out;
        EXPECT_EQ(driving.out.find("the record states no hammer") != std::string::npos, !h.stated) << driving.out;
        EXPECT_EQ(driving.out.find("the hammer stated cannot have given the energy measured") != std::string::npos,
                  beyond)
            << driving.out;

        const ToolRun open = RunQueryTool({QStringLiteral("open"), path});
        ASSERT_EQ(open.exitCode, 0) << open.err;
        EXPECT_EQ(open.out.find("\"energy_formula\": null") == std::string::npos, h.stated) << open.out;
    }
}

// The driving report of the samples that state no hammer (a W01 and a
// numbered text record open with the placeholder), printed and in Word:
// the ETR column holds the dash, the note under the table says why, and
// no ratio of the placeholder (0.22 %) stands in it.
TEST(StatedHammerTest, DrivingReportGivesNoRatioWithoutAStatedHammer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* sample : {"P07-20.W01", "P07-20.000"}) {
        SCOPED_TRACE(sample);
        const QString record = QString::fromStdString(Sample(sample));
        const QString pdf = folder.filePath(QStringLiteral("driving.pdf"));
        const QString docx = folder.filePath(QStringLiteral("driving.docx"));
        for (const QString& out : {pdf, docx}) {
            const ToolRun run = RunQueryTool({QStringLiteral("report"), QStringLiteral("driving"), record,
                                              QStringLiteral("--lang"), QStringLiteral("en"),
                                              out == pdf ? QStringLiteral("--pdf") : QStringLiteral("--docx"), out});
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
        PdfWords words;
        ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words));
        std::string printed;
        for (const PdfWord& w : words.words)
            printed += w.text;
        const docx::Parts parts = docx::Unzip(docx.toStdString());
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(parts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
        const std::string word = WithoutBlanks(docx::Text(document.RootElement()));
        for (const std::string& text : {printed, word}) {
            EXPECT_NE(text.find("ETR\u2014:therecordstatesnohammer"), std::string::npos) << text;
            EXPECT_EQ(text.find("cannothavegiven"), std::string::npos) << text;
            // The dash of the note, and of the ETR column in the blow row and
            // the average row.
            std::size_t dashes = 0;
            for (auto at = text.find("\u2014"); at != std::string::npos; at = text.find("\u2014", at + 1))
                ++dashes;
            EXPECT_EQ(dashes, 3u) << text;
            EXPECT_EQ(text.find("0.22"), std::string::npos) << text;
        }
    }
}

// A hammer the record states that cannot have given the blow's energy
// (0.01 kN dropped 1 m: W H 0.01 kN.m, a thousandth of P07's EMX of about
// 17 kN.m) gives no ratio, not 100 %: the driving report, printed and in
// Word, holds the dash in the ETR column of the blow and the average and
// says why under the table.
TEST(StatedHammerTest, DrivingReportGivesNoRatioFromAHammerBelowTheEnergyMeasured)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString record = folder.filePath(QStringLiteral("light.VMDX"));
    ASSERT_TRUE(statedhammers::WriteP07WithHammer(Sample("P07.VMDX"), record.toStdString(), {0.01f, 1.0f, true}));
    const QString pdf = folder.filePath(QStringLiteral("driving.pdf"));
    const QString docx = folder.filePath(QStringLiteral("driving.docx"));
    for (const QString& out : {pdf, docx}) {
        const ToolRun run = RunQueryTool({QStringLiteral("report"), QStringLiteral("driving"), record,
                                          QStringLiteral("--lang"), QStringLiteral("en"),
                                          out == pdf ? QStringLiteral("--pdf") : QStringLiteral("--docx"), out});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    PdfWords words;
    ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words));
    std::string printed;
    for (const PdfWord& w : words.words)
        printed += w.text;
    const docx::Parts parts = docx::Unzip(docx.toStdString());
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(parts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
    const std::string word = WithoutBlanks(docx::Text(document.RootElement()));
    for (const std::string& text : {printed, word}) {
        EXPECT_NE(text.find("ETR\u2014:thehammerstatedcannothavegiventheenergymeasured"), std::string::npos) << text;
        EXPECT_EQ(text.find("100.00"), std::string::npos) << text;
        EXPECT_EQ(text.find("statesnohammer"), std::string::npos) << text;
    }
}
