// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The longest pile ID and project name a CASE result record holds, written
// in wide letters, through every report format, printed and in Word: the
// whole text stands wherever the report prints the record's own, and no
// text runs out of the page's content area or over another.
#include "DocxContents.h"
#include "LongestTextRecords.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A record's pile ID field holds 19 characters and its project name 49 (each
// field keeps a terminator): the widest letters fill them.
const QString kPileId = QStringLiteral("WMWMWMWMW-MWMWM-0WM");
const QString kProject = QStringLiteral("WMWMWMW MWMWMWMW WMWMWMWM MWMWMWMW WMWMWMW MWMWMW");
// What the sample record holds in the same fields.
const QString kSamplePileId = QStringLiteral("P12");
const QString kSampleProject = QStringLiteral("Harbour Road Bridge");

constexpr double kPointsPerMm = 72.0 / 25.4;
// The report's margins: the page settings' defaults, 10 mm all round.
constexpr double kMarginMm = 10.0;

// The sample CASE record with its project name and pile ID replaced,
// zero-padded as a writer leaves them.
bool WriteRecord(const QString& path, const QString& project, const QString& pileId)
{
    longesttexts::RecordTexts texts;
    texts.project = project.toLatin1();
    texts.pileId = pileId.toLatin1();
    return longesttexts::WriteCaseRecord(QString::fromStdString(Sample("P12.cas")), path, texts);
}

QString Squeezed(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

// How often text stands in the texts, each text read without its blanks
// and line breaks (a wrapped cell still holds the whole text).
int Places(const std::vector<QString>& texts, const QString& text)
{
    const QString wanted = Squeezed(text);
    int n = 0;
    for (const QString& t : texts)
        n += static_cast<int>(Squeezed(t).count(wanted));
    return n;
}

// The text of each page of a PDF, in the order it was drawn.
std::vector<QString> PdfPages(const std::string& pdf, const std::string& scratch)
{
    const std::string tool = FindProgram("pdftotext");
    if (tool.empty() || !RunProgram({tool, "-raw", "-enc", "UTF-8", pdf, scratch}, scratch + ".log",
                                    std::chrono::seconds(60)))
        return {};
    QFile file(QString::fromStdString(scratch));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<QString> pages;
    for (const QString& page : QString::fromUtf8(file.readAll()).split(QLatin1Char('\f')))
        pages.push_back(page);
    return pages;
}

// The paragraphs of the document, its headers and footers.
std::vector<QString> WordParagraphs(const std::string& path)
{
    std::vector<QString> paragraphs;
    for (const auto& [name, xml] : docx::Unzip(path)) {
        if (name.rfind("word/", 0) != 0 || name.find(".xml") == std::string::npos || name.find('/', 5) != std::string::npos)
            continue;
        tinyxml2::XMLDocument doc;
        if (doc.Parse(xml.c_str()) != tinyxml2::XML_SUCCESS)
            continue;
        std::vector<const tinyxml2::XMLElement*> stack{doc.RootElement()};
        while (!stack.empty()) {
            const tinyxml2::XMLElement* e = stack.back();
            stack.pop_back();
            if (e == nullptr)
                continue;
            if (std::string(e->Name()) == "w:p") {
                paragraphs.push_back(QString::fromStdString(docx::Text(e)));
                continue;
            }
            for (const auto* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
                stack.push_back(c);
        }
    }
    return paragraphs;
}

// Every word of the PDF inside the page's margins left and right (and top
// and bottom when asked), and no two words printed over each other.
void ExpectWordsApart(const std::string& pdf, bool checkHeight)
{
    PdfWords words;
    ASSERT_TRUE(ReadPdfWords(pdf, words));
    const double margin = kMarginMm * kPointsPerMm - 1.0;
    for (std::size_t p = 0; p < words.pages.size(); ++p) {
        const auto [width, height] = words.pages[p];
        const std::vector<PdfWord> page = words.OnPage(static_cast<int>(p) + 1);
        for (std::size_t i = 0; i < page.size(); ++i) {
            const PdfWord& a = page[i];
            EXPECT_GE(a.xMin, margin) << "page " << p + 1 << ": " << a.text;
            EXPECT_LE(a.xMax, width - margin) << "page " << p + 1 << ": " << a.text;
            // The page's own number stands in the footer band, its
            // distance (3 mm by default) above the paper's edge, below the
            // margin.
            const bool pageNumber = a.text == std::to_string(p + 1) && a.yMin > height - margin;
            if (checkHeight && !pageNumber) {
                EXPECT_GE(a.yMin, margin) << "page " << p + 1 << ": " << a.text;
                EXPECT_LE(a.yMax, height - margin) << "page " << p + 1 << ": " << a.text;
            }
            for (std::size_t j = i + 1; j < page.size(); ++j) {
                const PdfWord& b = page[j];
                const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
                const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                const double lower = std::min(a.yMax - a.yMin, b.yMax - b.yMin);
                EXPECT_FALSE(across > 1.0 && down > 0.3 * lower)
                    << "page " << p + 1 << ": \"" << a.text << "\" over \"" << b.text << "\"";
            }
        }
    }
}

TEST(LongestTextReportTest, WholeTextInEveryPlaceOfEveryFormat)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sample = dir.filePath(QStringLiteral("sample.cas"));
    const QString longest = dir.filePath(QStringLiteral("longest.cas"));
    ASSERT_TRUE(WriteRecord(sample, kSampleProject, kSamplePileId));
    ASSERT_TRUE(WriteRecord(longest, kProject, kPileId));
    const std::string scratch = dir.filePath(QStringLiteral("text.txt")).toStdString();

    std::vector<std::string> documents;
    for (int format = 1; format <= 5; ++format) {
        SCOPED_TRACE("format " + std::to_string(format));
        const QString f = QString::number(format);
        const auto run = [&](const QString& record, const QString& option, const QString& out) {
            const ToolRun r = RunQueryTool({QStringLiteral("report"), QStringLiteral("case"), record,
                                            QStringLiteral("--format"), f, option, out},
                                           dir.filePath(QStringLiteral("config")), dir.path());
            EXPECT_EQ(r.exitCode, 0) << r.err;
        };
        const QString base = dir.filePath(QStringLiteral("format%1").arg(f));
        run(sample, QStringLiteral("--pdf"), base + "-print-sample.pdf");
        run(longest, QStringLiteral("--pdf"), base + "-print-longest.pdf");
        run(sample, QStringLiteral("--docx"), base + "-word-sample.docx");
        run(longest, QStringLiteral("--docx"), base + "-word-longest.docx");

        // Printed: wherever the sample's own texts stand, the longest stand
        // whole, and nothing runs out of its place.
        const std::vector<QString> printedSample = PdfPages((base + "-print-sample.pdf").toStdString(), scratch);
        const std::vector<QString> printed = PdfPages((base + "-print-longest.pdf").toStdString(), scratch);
        ASSERT_FALSE(printed.empty());
        EXPECT_GE(Places(printedSample, kSamplePileId), 1);
        EXPECT_EQ(Places(printed, kPileId), Places(printedSample, kSamplePileId)) << "printed pile ID";
        EXPECT_EQ(Places(printed, kProject), Places(printedSample, kSampleProject)) << "printed project";
        ExpectWordsApart((base + "-print-longest.pdf").toStdString(), true);

        // Written into Word: the same places in the document's text.
        const std::vector<QString> wordSample = WordParagraphs((base + "-word-sample.docx").toStdString());
        const std::vector<QString> word = WordParagraphs((base + "-word-longest.docx").toStdString());
        EXPECT_GE(Places(wordSample, kSamplePileId), 1);
        EXPECT_EQ(Places(word, kPileId), Places(wordSample, kSamplePileId)) << "Word pile ID";
        EXPECT_EQ(Places(word, kProject), Places(wordSample, kSampleProject)) << "Word project";
        documents.push_back((base + "-word-longest.docx").toStdString());
    }

    // The Word documents as the office suite lays them out: each text whole
    // in its places, no word over another or beyond the margins.
    std::vector<std::string> convert = {tools.soffice,
                                        "-env:UserInstallation=file://" + dir.path().toStdString() + "/profile",
                                        "--headless", "--convert-to", "pdf", "--outdir", dir.path().toStdString()};
    convert.insert(convert.end(), documents.begin(), documents.end());
    ASSERT_TRUE(RunProgram(convert, dir.filePath(QStringLiteral("soffice.log")).toStdString(),
                           std::chrono::seconds(300)));
    for (int format = 1; format <= 5; ++format) {
        SCOPED_TRACE("Word format " + std::to_string(format));
        const std::string pdf = dir.filePath(QStringLiteral("format%1-word-longest.pdf").arg(format)).toStdString();
        const std::vector<QString> laidOut = PdfPages(pdf, scratch);
        const std::vector<QString> word =
            WordParagraphs(dir.filePath(QStringLiteral("format%1-word-longest.docx").arg(format)).toStdString());
        EXPECT_EQ(Places(laidOut, kPileId), Places(word, kPileId));
        EXPECT_EQ(Places(laidOut, kProject), Places(word, kProject));
        // A wrapped pile ID breaks at its hyphens, as the printed page
        // wraps it: each of its parts stands whole on its line.
        for (const QString& part : kPileId.split(QLatin1Char('-'))) {
            int whole = 0;
            for (const QString& page : laidOut)
                whole += static_cast<int>(page.count(part));
            EXPECT_GE(whole, Places(word, kPileId)) << part.toStdString();
        }
        ExpectWordsApart(pdf, false);
    }

    // Kept for a look at the pages when the test is run by hand.
    if (const char* keep = std::getenv("TARVEX_KEEP_SAMPLE")) {
        QDir().mkpath(QString::fromUtf8(keep));
        for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.docx")})) {
            QFile::remove(QString::fromUtf8(keep) + "/" + name);
            QFile::copy(dir.filePath(name), QString::fromUtf8(keep) + "/" + name);
        }
    }
}

} // namespace
