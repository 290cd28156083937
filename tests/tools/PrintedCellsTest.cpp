// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every printed document (the PDFs tarvex-inspect prints, as the window
// prints them) with the longest texts a record's fields hold and the
// longest header and footer the page dialog takes, under each stored page
// setup, in both languages: read off the rendered page, no text runs over
// or touches a table's ruled line, and no value runs into the caption of
// the next cell. The CASE report's five formats on portrait and landscape
// paper, Curve Print of the CASE result and of the signal-matching result,
// the integrity report (Universal; JiangSu in Chinese) and the pile-driving
// records report.
#include "CellBorders.h"
#include "LongestTextRecords.h"
#include "PageSetups.h"
#include "QueryToolRun.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using pagesetups::kSetups;
using pagesetups::PageSetup;

constexpr double kPointsPerMm = 72.0 / 25.4;

enum class Family { CaseReport, CurvePrint, Integrity, Driving };

struct Case {
    std::size_t setup;
    Family family;
};

std::string FamilyName(Family family)
{
    switch (family) {
    case Family::CaseReport:
        return "CaseReport";
    case Family::CurvePrint:
        return "CurvePrint";
    case Family::Integrity:
        return "Integrity";
    case Family::Driving:
        return "Driving";
    }
    return {};
}

// One printed document: the tool's arguments before --pdf.
struct Printed {
    std::string name;
    QStringList arguments;
};

// The documents of a family in one language, made from the records with
// the longest texts in scratch.
std::vector<Printed> Documents(Family family, bool chinese, const QString& scratch)
{
    const QString lang = chinese ? QStringLiteral("zh") : QStringLiteral("en");
    const QString cas = scratch + (chinese ? QStringLiteral("/longest-zh.cas") : QStringLiteral("/longest-en.cas"));
    const QString vmdx = scratch + (chinese ? QStringLiteral("/longest-zh.VMDX") : QStringLiteral("/longest-en.VMDX"));
    std::vector<Printed> documents;
    switch (family) {
    case Family::CaseReport:
        for (int format = 1; format <= 5; ++format)
            documents.push_back({"CASE report, format " + std::to_string(format),
                                 {"report", "case", cas, "--format", QString::number(format), "--lang", lang}});
        break;
    case Family::CurvePrint:
        documents.push_back({"Curve Print of the CASE result", {"print", cas, "--mode", "4", "--lang", lang}});
        documents.push_back({"Curve Print of the signal-matching result",
                             {"print", QString::fromStdString(Sample("P07-20.fit")), "--mode", "5", "--lang", lang}});
        break;
    case Family::Integrity:
        documents.push_back({"integrity report, Universal",
                             {"report", "integrity", cas, vmdx, "--style", "0", "--lang", lang}});
        // The English interface offers the Universal format only.
        if (chinese)
            documents.push_back({"integrity report, JiangSu",
                                 {"report", "integrity", cas, vmdx, "--style", "1", "--lang", lang}});
        break;
    case Family::Driving:
        documents.push_back({"pile-driving records report", {"report", "driving", vmdx, "--lang", lang}});
        break;
    }
    return documents;
}

// The case as the test's name gives it, for the listing CTest reads.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << FamilyName(c.family) << " under setup " << c.setup;
}

class PrintedCellsTest : public testing::TestWithParam<Case> {};

// Every document of the family under the case's setup, in both languages:
// each page read by the rendered-page check, every finding a failure.
TEST_P(PrintedCellsTest, NoTextCrossesACellBorder)
{
    const PageSetup& setup = kSetups[GetParam().setup];
    SCOPED_TRACE(setup.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("config"));
    const std::string header = pagesetups::LongestBandText("Zephyr Lab quality records; ");
    ASSERT_TRUE(pagesetups::StoreSetup(config, setup, header, pagesetups::LongestFooter()));
    // The header's words that start with "Zephyr": each page prints them
    // all when the header breaks into lines rather than runs off the paper.
    int zephyrs = 0;
    for (std::size_t at = header.find("Zephyr"); at != std::string::npos; at = header.find("Zephyr", at + 1))
        ++zephyrs;
    for (const bool chinese : {false, true}) {
        const QString tag = chinese ? QStringLiteral("zh") : QStringLiteral("en");
        // A pile of four times the sample's section: five-digit forces.
        ASSERT_TRUE(longesttexts::WriteCaseRecord(QString::fromStdString(Sample("P12.cas")),
                                                  dir.filePath(QStringLiteral("longest-%1.cas").arg(tag)),
                                                  longesttexts::LongestCaseTexts(chinese), 4.0));
        ASSERT_TRUE(longesttexts::WriteDrivingRecord(QString::fromStdString(Sample("P07.VMDX")),
                                                     dir.filePath(QStringLiteral("longest-%1.VMDX").arg(tag)),
                                                     longesttexts::LongestDrivingTexts(chinese), 4.0));
        for (const Printed& document : Documents(GetParam().family, chinese, dir.path())) {
            SCOPED_TRACE(document.name + (chinese ? ", Chinese" : ", English"));
            const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
            QStringList arguments = QStringList(document.arguments) << QStringLiteral("--pdf") << pdf;
            if (setup.landscape)
                arguments << QStringLiteral("--orientation") << QStringLiteral("landscape");
            const ToolRun tool = RunQueryTool(arguments, config);
            // The driving report says so (3) when it left a blow out.
            ASSERT_TRUE(tool.exitCode == 0 || (GetParam().family == Family::Driving && tool.exitCode == 3))
                << tool.err;
            const std::vector<cellborders::Page> pages = cellborders::CheckPdf(pdf.toStdString());
            ASSERT_FALSE(pages.empty());
            int curveLabels = 0;
            for (const cellborders::Page& page : pages) {
                ASSERT_TRUE(page.error.empty()) << page.Describe();
                EXPECT_TRUE(page.findings.empty()) << page.Describe();
                // Every word between the margins, the gutter added on its
                // side: the header's lines, the tables and the curves'
                // names alike; and the whole header on every page.
                const double left = (setup.left + setup.LeftGutter()) * kPointsPerMm;
                const double paperRight = page.width - setup.right * kPointsPerMm;
                int headerWords = 0;
                for (const cellborders::Word& w : page.words) {
                    EXPECT_GE(w.box.xMin, left - 1.0) << "page " << page.number << ": \"" << w.text << "\"";
                    EXPECT_LE(w.box.xMax, paperRight + 1.0) << "page " << page.number << ": \"" << w.text << "\"";
                    headerWords += w.text.rfind("Zephyr", 0) == 0 ? 1 : 0;
                }
                EXPECT_EQ(headerWords, zephyrs) << "page " << page.number;
                // The integrity curves' time-axis names end inside the
                // right margin, as the curves do.
                const double right = page.width - setup.right * kPointsPerMm;
                for (const cellborders::Word& w : page.words)
                    if (GetParam().family == Family::Integrity && (w.text == "T(/10ms)" || w.text == "2L/C")) {
                        ++curveLabels;
                        EXPECT_LE(w.box.xMax, right + 0.5)
                            << w.text << " ends " << (w.box.xMax - right) / kPointsPerMm << " mm past the margin";
                    }
            }
            if (GetParam().family == Family::Integrity) {
                EXPECT_GT(curveLabels, 0) << "no curve labels read";
            }
            if (const char* keep = std::getenv("TARVEX_KEEP_PAGES")) {
                const QString name = QString::fromStdString(document.name).replace(QLatin1Char(' '), QLatin1Char('-'))
                                         .remove(QLatin1Char(','));
                QDir().mkpath(QString::fromUtf8(keep));
                const QString kept = QStringLiteral("%1/setup%2-%3-%4.pdf")
                                         .arg(QString::fromUtf8(keep))
                                         .arg(GetParam().setup)
                                         .arg(name, tag);
                QFile::remove(kept);
                QFile::copy(pdf, kept);
            }
        }
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (std::size_t s = 0; s < pagesetups::kSetupCount; ++s)
        for (const Family f : {Family::CaseReport, Family::CurvePrint, Family::Integrity, Family::Driving})
            cases.push_back({s, f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EverySetup, PrintedCellsTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& param) {
                             return FamilyName(param.param.family) + "Setup" + std::to_string(param.param.setup);
                         });

} // namespace
