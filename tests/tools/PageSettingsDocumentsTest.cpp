// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every report the program prints or writes into Word, under page setups an
// engineer stores in the report dialogs' "Page Setup" (margins, a gutter on
// the left or at the top, header and footer distances, both page-number
// formats that carry a number of their own), read off the rendered pages:
// the printed PDFs as they are, the Word documents as the office suite lays
// them out. On every page the ink stays between the margins (a gutter adds
// to its side's margin), a printed page's binding line stands in the
// gutter, the footer text and the page number share one line, the page
// number counts the pages of the document, a Word report puts its header
// and footer at the distances set and keeps every word of its tables
// whole. The printed documents are also printed on landscape paper.
#include "PageSetups.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"
#include "WholeWords.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
// The pages are read at 72 dots per inch: a dot is 0.35 mm.
constexpr int kDpi = 72;
constexpr double kMmPerDot = 25.4 / kDpi;
// A dot of anti-aliasing and half a millimetre more.
constexpr double kToleranceMm = kMmPerDot + 0.5;

using pagesetups::kSetups;
using pagesetups::PageSetup;

const char kHeader[] = "Zephyr Lab";
const std::string kFooter = pagesetups::LongestFooter();

struct Document {
    const char* name;
    // The tool's arguments before the output's option.
    QStringList arguments;
    const char* outputOption;
    // Written into Word (read through the office suite) rather than printed.
    bool word;
    // The CASE report's pages of each of its two piles; 0 for the others.
    int pagesPerPile = 0;
};

std::vector<Document> Documents()
{
    const QString p07 = QString::fromStdString(Sample("P07.VMDX"));
    const QString p12 = QString::fromStdString(Sample("P12.cas"));
    // The CASE reports of two piles: a result file and a data file taken
    // into the analysis, each with its own pages.
    const QString qtv = QString::fromStdString(Sample("P07-20.QTV"));
    std::vector<Document> documents = {
        {"printed integrity report of two piles", {"report", "integrity", p07, p12, "--lang", "en"}, "--pdf", false},
        {"integrity report in Word", {"report", "integrity", p07, p12, "--lang", "en"}, "--docx", true},
        {"printed pile-driving report", {"report", "driving", p07, "--lang", "en"}, "--pdf", false},
        {"pile-driving report in Word", {"report", "driving", p07, "--lang", "en"}, "--docx", true},
        {"printed CASE report, format 1", {"report", "case", p12, qtv, "--format", "1", "--lang", "en"}, "--pdf", false},
        {"Curve Print of the CASE result", {"print", p12, "--mode", "4", "--lang", "en"}, "--pdf", false},
    };
    static const char* const kWordFormats[] = {"CASE report in Word, format 1", "CASE report in Word, format 2",
                                               "CASE report in Word, format 3", "CASE report in Word, format 4",
                                               "CASE report in Word, format 5"};
    // The stored selection ticks the curves, the measured channels and
    // the result summary: format One gives each a page of its own (the
    // other formats leave the last two out), the others put a pile's
    // charts and tables on one page.
    for (int format = 1; format <= 5; ++format)
        documents.push_back({kWordFormats[format - 1],
                             {"report", "case", p12, qtv, "--format", QString::number(format), "--lang", "en"},
                             "--docx",
                             true,
                             format == 1 ? 3 : 1});
    return documents;
}

// The pages of a PDF as grey pictures at kDpi, in page order.
std::vector<QImage> PageImages(const std::string& pdf, const QString& folder)
{
    const std::string tool = FindProgram("pdftoppm");
    QDir().mkpath(folder);
    const std::string stem = (folder + QStringLiteral("/page")).toStdString();
    if (tool.empty()
        || !RunProgram({tool, "-gray", "-r", std::to_string(kDpi), pdf, stem}, stem + ".log",
                       std::chrono::seconds(120)))
        return {};
    std::vector<QImage> pages;
    const QStringList names = QDir(folder).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        pages.emplace_back(folder + QLatin1Char('/') + name);
    return pages;
}

// The ink of one page, in mm from the paper's top-left corner.
struct PageInk {
    // Ink outside the gutter strip: its bounds.
    double left = 1e9;
    double right = -1e9;
    double top = 1e9;
    double bottom = -1e9;
    // The longest run of ink in one column (left gutter) or row (top
    // gutter) inside the gutter strip, mm.
    double gutterLine = 0.0;
};

PageInk MeasureInk(const QImage& page, const PageSetup& setup, bool printed)
{
    PageInk ink;
    const int width = page.width();
    const int height = page.height();
    std::vector<int> columnInGutter(static_cast<std::size_t>(width), 0);
    std::vector<int> rowInGutter(static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const double ymm = (y + 0.5) * kMmPerDot;
        for (int x = 0; x < width; ++x) {
            if (qGray(page.pixel(x, y)) >= 235)
                continue;
            const double xmm = (x + 0.5) * kMmPerDot;
            // A printed page's binding line belongs in the gutter strip at
            // the paper's edge; a Word page has none.
            if (printed && xmm < setup.LeftGutter()) {
                ++columnInGutter[static_cast<std::size_t>(x)];
                continue;
            }
            if (printed && ymm < setup.TopGutter()) {
                ++rowInGutter[static_cast<std::size_t>(y)];
                continue;
            }
            ink.left = std::min(ink.left, xmm - 0.5 * kMmPerDot);
            ink.right = std::max(ink.right, xmm + 0.5 * kMmPerDot);
            ink.top = std::min(ink.top, ymm - 0.5 * kMmPerDot);
            ink.bottom = std::max(ink.bottom, ymm + 0.5 * kMmPerDot);
        }
    }
    const int longest = std::max(*std::max_element(columnInGutter.begin(), columnInGutter.end()),
                                 *std::max_element(rowInGutter.begin(), rowInGutter.end()));
    ink.gutterLine = longest * kMmPerDot;
    return ink;
}

// The lines of a page, top down: its words that share a baseline, left to
// right, without the blanks between them (a field's number may be set off
// by blanks of its own, "- 3 -").
std::vector<std::string> PageLines(const PdfWords& words, int page)
{
    std::vector<PdfWord> sorted = words.OnPage(page);
    std::sort(sorted.begin(), sorted.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMax < b.yMax; });
    std::vector<std::vector<PdfWord>> lines;
    for (const PdfWord& w : sorted) {
        if (lines.empty() || w.yMax - lines.back().front().yMax > 2.0)
            lines.emplace_back();
        lines.back().push_back(w);
    }
    std::vector<std::string> texts;
    for (std::vector<PdfWord>& line : lines) {
        std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
        std::string text;
        for (const PdfWord& w : line)
            text += w.text;
        texts.push_back(text);
    }
    return texts;
}

std::string Squeezed(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string PageNumberText(const PageSetup& setup, int page, int pages)
{
    return setup.numberFormat == 1 ? "-" + std::to_string(page) + "-"
                                   : "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

void CheckPages(const std::string& pdf, const PageSetup& setup, const Document& document, const QString& scratch)
{
    PdfWords words;
    ASSERT_TRUE(ReadPdfWords(pdf, words)) << kInstallOfficeTools;
    const std::vector<QImage> images = PageImages(pdf, scratch);
    const int pages = static_cast<int>(words.pages.size());
    ASSERT_GT(pages, 0);
    ASSERT_EQ(static_cast<int>(images.size()), pages) << kInstallOfficeTools;
    // Each pile's charts and tables keep to its own pages: a chart of the
    // size made for narrow margins took the last rows of a pile's table to
    // a page of their own. Every chart labels its time axis "T(/10ms)"
    // (which the PDF's words may break inside the number): each pile
    // shows four charts (format One six, in two pictures).
    if (document.pagesPerPile > 0) {
        EXPECT_EQ(pages, 2 * document.pagesPerPile);
        for (int pile = 0; pile < 2; ++pile) {
            int charts = 0;
            for (int p = pile * document.pagesPerPile + 1; p <= (pile + 1) * document.pagesPerPile && p <= pages; ++p)
                for (const PdfWord& w : words.OnPage(p))
                    charts += w.text.find("ms)") != std::string::npos ? 1 : 0;
            EXPECT_EQ(charts, document.pagesPerPile == 3 ? 6 : 4) << "pile " << pile + 1;
        }
    }
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p << " of " << pages);
        const auto [widthPt, heightPt] = words.pages[static_cast<std::size_t>(p) - 1];
        const double paperWidth = widthPt * kMmPerPoint;
        const double paperHeight = heightPt * kMmPerPoint;
        EXPECT_EQ(paperWidth > paperHeight, setup.landscape) << "paper " << paperWidth << " x " << paperHeight << " mm";

        // The ink between the margins, the gutter added on its side; the
        // header and footer stand between their distances and the edge.
        const PageInk ink = MeasureInk(images[static_cast<std::size_t>(p) - 1], setup, !document.word);
        EXPECT_GE(ink.left, setup.left + setup.LeftGutter() - kToleranceMm)
            << "ink " << ink.left << " mm from the left edge, the margin and gutter end at "
            << setup.left + setup.LeftGutter();
        EXPECT_LE(ink.right, paperWidth - setup.right + kToleranceMm)
            << "ink " << paperWidth - ink.right << " mm from the right edge, where " << setup.right << " was set";
        EXPECT_GE(ink.top, setup.header - kToleranceMm) << "ink " << ink.top << " mm from the top edge";
        EXPECT_LE(ink.bottom, paperHeight - setup.footer + kToleranceMm)
            << "ink " << paperHeight - ink.bottom << " mm from the bottom edge";
        // A printed page marks its binding edge with a line in the gutter,
        // along the whole text (more than 100 mm of it).
        if (!document.word && setup.gutter > 0) {
            EXPECT_GT(ink.gutterLine, 100.0) << "no binding line in the gutter";
        }

        // The page number counts the document's own pages and stands whole
        // on one line; the footer text, broken over lines, reads whole in
        // order above it or beside it, and no word of it touches the
        // number.
        const std::string number = Squeezed(PageNumberText(setup, p, pages));
        const std::vector<std::string> lines = PageLines(words, p);
        std::string page;
        int numberLine = -1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            page += lines[i];
            if (lines[i].find(number) != std::string::npos)
                numberLine = static_cast<int>(i);
        }
        std::string bottom;
        for (std::size_t i = lines.size() > 7 ? lines.size() - 7 : 0; i < lines.size(); ++i)
            bottom += "\n  " + lines[i];
        EXPECT_NE(page.find(Squeezed(kFooter)), std::string::npos) << "no whole footer; the lowest lines:" << bottom;
        ASSERT_GE(numberLine, 0) << "no whole " << number << "; the lowest lines:" << bottom;
        // The number's words: the parts of it on the lowest line that has
        // them.
        const std::vector<PdfWord> onPage = words.OnPage(p);
        const auto partOfNumber = [&](const PdfWord& w) { return number.find(w.text) != std::string::npos; };
        double numberBottom = 0.0;
        for (const PdfWord& w : onPage)
            if (partOfNumber(w))
                numberBottom = std::max(numberBottom, w.yMax);
        std::vector<PdfWord> numberWords;
        std::vector<PdfWord> others;
        for (const PdfWord& w : onPage)
            (partOfNumber(w) && std::abs(w.yMax - numberBottom) <= 2.0 ? numberWords : others).push_back(w);
        // A millimetre at least between the number and a word of its line.
        const double gap = 1.0 / kMmPerPoint;
        for (const PdfWord& n : numberWords)
            for (const PdfWord& w : others)
                if (std::abs(w.yMax - n.yMax) <= 2.0 && w.xMax + gap > n.xMin && w.xMin < n.xMax + gap)
                    ADD_FAILURE() << "\"" << w.text << "\" touches the page number's \"" << n.text << "\"";

        // Every document lays its header and footer out at the distances
        // set, from the paper's edges, as Word does: the header's line
        // starts there below the top edge, the footer's last line (the
        // number's) ends there above the bottom edge.
        const PdfWord* header = words.Find(p, "Zephyr");
        ASSERT_NE(header, nullptr) << "no header";
        EXPECT_NEAR(header->yMin * kMmPerPoint, setup.header, 2.0) << "header line's top";
        EXPECT_NEAR(paperHeight - numberBottom * kMmPerPoint, setup.footer, 2.0) << "footer line's bottom";
    }

    // The tables narrow with the text between the margins and the gutter;
    // no number, unit or word of a cell breaks over two lines there.
    if (document.word) {
        const std::string docx = pdf.substr(0, pdf.size() - 4) + ".docx";
        for (const std::string& stretch : BrokenCellStretches(docx, words))
            ADD_FAILURE() << "\"" << stretch << "\" broken over two lines";
    }
}

TEST(PageSettingsDocumentsTest, EveryDocumentKeepsItsPageUnderEverySetup)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found() && !FindProgram("pdftoppm").empty()) << kInstallOfficeTools;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<Document> documents = Documents();
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const auto name = [&out](std::size_t setup, std::size_t document, const char* extension) {
        return out + QStringLiteral("/setup%1-doc%2.%3").arg(setup).arg(document).arg(QLatin1String(extension));
    };
    // Every document of every setup first; the Word documents of them all
    // then go through the office suite in one run.
    std::vector<std::string> convert = {tools.soffice,
                                        "-env:UserInstallation=file://"
                                            + dir.filePath(QStringLiteral("profile")).toStdString(),
                                        "--headless", "--convert-to", "pdf", "--outdir", out.toStdString()};
    for (std::size_t s = 0; s < std::size(kSetups); ++s) {
        SCOPED_TRACE(kSetups[s].name);
        const QString config = dir.filePath(QStringLiteral("config-%1").arg(s));
        ASSERT_TRUE(pagesetups::StoreSetup(config, kSetups[s], kHeader, kFooter));
        for (std::size_t d = 0; d < documents.size(); ++d) {
            const Document& document = documents[d];
            if (kSetups[s].landscape && document.word)
                continue;
            const QString path = name(s, d, document.word ? "docx" : "pdf");
            QStringList arguments = QStringList(document.arguments) << QLatin1String(document.outputOption) << path;
            if (kSetups[s].landscape)
                arguments << QStringLiteral("--orientation") << QStringLiteral("landscape");
            const ToolRun tool = RunQueryTool(arguments, config);
            ASSERT_EQ(tool.exitCode, 0) << document.name << ": " << tool.err;
            if (document.word)
                convert.push_back(path.toStdString());
        }
    }
    ASSERT_TRUE(RunProgram(convert, out.toStdString() + "/soffice.log", std::chrono::seconds(600)))
        << kInstallOfficeTools;
    for (std::size_t s = 0; s < std::size(kSetups); ++s) {
        SCOPED_TRACE(kSetups[s].name);
        for (std::size_t d = 0; d < documents.size(); ++d) {
            if (kSetups[s].landscape && documents[d].word)
                continue;
            SCOPED_TRACE(documents[d].name);
            CheckPages(name(s, d, "pdf").toStdString(), kSetups[s], documents[d],
                       dir.filePath(QStringLiteral("pages-%1-%2").arg(s).arg(d)));
        }
    }
}

} // namespace
