// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every Word document the program writes, with the longest texts a
// record's fields hold and the longest header and footer the page dialog
// takes, under each stored page setup, in both languages, as the office
// suite lays it out: read off the rendered page, no text runs over or
// touches a table's ruled line, and no value runs into the caption of the
// next cell. The CASE report's five formats, the integrity report
// (Universal; JiangSu in Chinese), the pile-driving records report and the
// record report (which keeps the word processor's own page). The pictures
// in the documents (charts, and the summary tables that format 1 draws as a
// picture) are painted by the routines that print them, and their texts
// and lines are the printed pages' check: here they are blanked, their
// size kept, so that what is read is the document's own tables.
#include "CellBorders.h"
#include "DocxContents.h"
#include "LongestTextRecords.h"
#include "PageSetups.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pagesetups::kSetups;
using pagesetups::PageSetup;

enum class Family { CaseReport, Integrity, Driving, Record };

struct Case {
    // The setup stored; the record report has no page settings and is
    // written once.
    std::size_t setup;
    Family family;
};

std::string FamilyName(Family family)
{
    switch (family) {
    case Family::CaseReport:
        return "CaseReport";
    case Family::Integrity:
        return "Integrity";
    case Family::Driving:
        return "Driving";
    case Family::Record:
        return "Record";
    }
    return {};
}

// One Word document: the tool's arguments and the option that names the
// document.
struct Written {
    std::string name;
    QStringList arguments;
    const char* outputOption;
    // A page of it holds a picture alone (format 1's result summary).
    bool pictureOnlyPage = false;
};

// The documents of a family in one language, made from the records with
// the longest texts in scratch.
std::vector<Written> Documents(Family family, bool chinese, const QString& scratch)
{
    const QString lang = chinese ? QStringLiteral("zh") : QStringLiteral("en");
    const QString cas = scratch + (chinese ? QStringLiteral("/longest-zh.cas") : QStringLiteral("/longest-en.cas"));
    const QString vmdx = scratch + (chinese ? QStringLiteral("/longest-zh.VMDX") : QStringLiteral("/longest-en.VMDX"));
    std::vector<Written> documents;
    switch (family) {
    case Family::CaseReport:
        for (int format = 1; format <= 5; ++format)
            documents.push_back({"CASE report, format " + std::to_string(format),
                                 {"report", "case", cas, "--format", QString::number(format), "--lang", lang},
                                 "--docx", format == 1});
        break;
    case Family::Integrity:
        documents.push_back({"integrity report, Universal",
                             {"report", "integrity", cas, vmdx, "--style", "0", "--lang", lang},
                             "--docx"});
        // The English interface offers the Universal format only.
        if (chinese)
            documents.push_back({"integrity report, JiangSu",
                                 {"report", "integrity", cas, vmdx, "--style", "1", "--lang", lang},
                                 "--docx"});
        break;
    case Family::Driving:
        documents.push_back({"pile-driving records report", {"report", "driving", vmdx, "--lang", lang}, "--docx"});
        break;
    case Family::Record:
        documents.push_back({"record report, blow summary", {"report", "record", cas, "--mode", "2", "--lang", lang},
                             "--out"});
        documents.push_back({"record report, signal-matching tables",
                             {"report", "record", QString::fromStdString(Sample("P07-20.fit")), "--mode", "5",
                              "--lang", lang},
                             "--out"});
        break;
    }
    return documents;
}

// A copy of the document whose pictures are white, each at its place and
// size: the office suite lays the pages out as before.
bool BlankPictures(const std::string& docx, const std::string& copy)
{
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !white.save(&buffer, "PNG"))
        return false;
    docx::Parts parts = docx::Unzip(docx);
    if (parts.empty())
        return false;
    for (auto& [name, bytes] : parts)
        if (name.rfind("word/media/", 0) == 0)
            bytes = png.toStdString();
    return docx::Zip(copy, parts);
}

const std::string kHeader = pagesetups::LongestBandText("Zephyr Lab quality records; ");
const std::string kFooter = pagesetups::LongestFooter();

// A word of the header, the footer or the page number.
bool BandWord(const std::string& word)
{
    static const std::set<std::string> tokens = [] {
        std::set<std::string> out{"Page", "of"};
        for (const std::string* text : {&kHeader, &kFooter}) {
            std::istringstream in(*text);
            for (std::string t; in >> t;)
                out.insert(t);
        }
        return out;
    }();
    if (tokens.count(word) != 0)
        return true;
    std::string rest = word;
    for (const char* part : {"第", "页", "共", "-"})
        for (std::size_t at = rest.find(part); at != std::string::npos; at = rest.find(part))
            rest.erase(at, std::strlen(part));
    return rest.find_first_not_of("0123456789") == std::string::npos;
}

class WordCellsTest : public testing::TestWithParam<Case> {};

// Every document of the family under the case's setup, in both languages,
// through the office suite in one run: each page read by the rendered-page
// check, every finding a failure.
TEST_P(WordCellsTest, NoTextCrossesACellBorder)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    const PageSetup& setup = kSetups[GetParam().setup];
    SCOPED_TRACE(setup.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("config"));
    // A Word report keeps its own portrait page: the landscape setup's
    // margins, gutter and bands are those of a portrait page here.
    ASSERT_TRUE(pagesetups::StoreSetup(config, setup, kHeader, kFooter));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    std::vector<std::string> convert =
        OfficePdfConversion(tools, dir.filePath(QStringLiteral("profile")).toStdString(), out.toStdString());
    // Each document's name, its pages as read, and whether a page may hold
    // a picture alone.
    struct Read {
        std::string name;
        QString pdf;
        bool pictureOnlyPage;
    };
    std::vector<Read> written;
    for (const bool chinese : {false, true}) {
        const QString tag = chinese ? QStringLiteral("zh") : QStringLiteral("en");
        // A pile of four times the sample's section: five-digit forces.
        ASSERT_TRUE(longesttexts::WriteCaseRecord(QString::fromStdString(Sample("P12.cas")),
                                                  dir.filePath(QStringLiteral("longest-%1.cas").arg(tag)),
                                                  longesttexts::LongestCaseTexts(chinese), 4.0));
        ASSERT_TRUE(longesttexts::WriteDrivingRecord(QString::fromStdString(Sample("P07.VMDX")),
                                                     dir.filePath(QStringLiteral("longest-%1.VMDX").arg(tag)),
                                                     longesttexts::LongestDrivingTexts(chinese), 4.0));
        const std::vector<Written> documents = Documents(GetParam().family, chinese, dir.path());
        for (std::size_t d = 0; d < documents.size(); ++d) {
            const Written& document = documents[d];
            const std::string name = document.name + (chinese ? ", Chinese" : ", English");
            const QString docx = out + QStringLiteral("/%1-%2.docx").arg(tag).arg(d);
            const ToolRun tool = RunQueryTool(QStringList(document.arguments)
                                                  << QLatin1String(document.outputOption) << docx,
                                              config);
            // The driving report says so (3) when it left a blow out.
            ASSERT_TRUE(tool.exitCode == 0 || (GetParam().family == Family::Driving && tool.exitCode == 3))
                << name << ": " << tool.err;
            const QString tables = out + QStringLiteral("/%1-%2-tables.docx").arg(tag).arg(d);
            ASSERT_TRUE(BlankPictures(docx.toStdString(), tables.toStdString())) << name;
            convert.push_back(tables.toStdString());
            written.push_back({name, out + QStringLiteral("/%1-%2-tables.pdf").arg(tag).arg(d), document.pictureOnlyPage});
        }
    }
    ASSERT_TRUE(RunProgram(convert, out.toStdString() + "/soffice.log", std::chrono::seconds(600)))
        << kInstallOfficeTools;
    for (const Read& document : written) {
        SCOPED_TRACE(document.name);
        const std::vector<cellborders::Page> pages = cellborders::CheckPdf(document.pdf.toStdString());
        ASSERT_FALSE(pages.empty());
        for (const cellborders::Page& page : pages) {
            ASSERT_TRUE(page.error.empty()) << page.Describe();
            EXPECT_TRUE(page.findings.empty()) << page.Describe();
            // No page is left with nothing but its header and footer (a
            // full page's last empty paragraph pushed onto one of its own).
            const bool text = std::any_of(page.words.begin(), page.words.end(),
                                          [](const cellborders::Word& w) { return !BandWord(w.text); });
            EXPECT_TRUE(text || document.pictureOnlyPage) << "page " << page.number << " holds nothing";
        }
    }
    // Kept for a look at the pages when the test is run by hand.
    if (const char* keep = std::getenv("TARVEX_KEEP_PAGES")) {
        const QString folder = QString::fromUtf8(keep) + QStringLiteral("/%1-setup%2")
                                                             .arg(QString::fromStdString(FamilyName(GetParam().family)))
                                                             .arg(GetParam().setup);
        QDir().mkpath(folder);
        for (const QString& file : QDir(out).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.docx")})) {
            QFile::remove(folder + QLatin1Char('/') + file);
            QFile::copy(out + QLatin1Char('/') + file, folder + QLatin1Char('/') + file);
        }
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (std::size_t s = 0; s < pagesetups::kSetupCount; ++s)
        for (const Family f : {Family::CaseReport, Family::Integrity, Family::Driving})
            cases.push_back({s, f});
    cases.push_back({0, Family::Record});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EverySetup, WordCellsTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& param) {
                             const std::string family = FamilyName(param.param.family);
                             return param.param.family == Family::Record
                                        ? family
                                        : family + "Setup" + std::to_string(param.param.setup);
                         });

} // namespace
