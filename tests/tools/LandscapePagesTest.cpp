// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The printed CASE report on landscape paper, as the print dialog may
// choose it, read off the PDF the tool prints: its pages are laid out for
// the paper, not a portrait page turned. No text is smaller than the
// smallest the same report prints on portrait paper (a chart squeezed
// into a quarter of a landscape page's height printed its numbers at
// under 4 pt), every text of the blocks, tables and titles is as large as
// the same text on the format's own portrait page (the blocks of a
// portrait page squeezed into a landscape page's lower rows printed at
// 7 pt what portrait paper prints at 8.4), and every page reads with the
// paper held as it lies (the result summary stood sideways).
#include "PageSetups.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "TestPaths.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every format with Results Info ticked (the summary page after each
// chart page): format 1 with two result curves and the sensors' own
// curves (Origin), the others with four result curves.
QString EveryFormatWithSummary()
{
    QString text = QStringLiteral("<ReportStyle>4</ReportStyle>");
    for (int format = 1; format <= 5; ++format)
        text += QStringLiteral("<Report%1><WaveSelCheck>%2</WaveSelCheck>"
                               "<ProjInfoCheck>1;1;0;0;1;1;1;0;0;1</ProjInfoCheck>"
                               "<PileInfoCheck>1;1;0;0;1;1;1;1;1;1;1;0;0;0</PileInfoCheck>"
                               "<ResSelCheck>0;1;1;0;1;0;1;1;1;0;1;1;1;0</ResSelCheck>"
                               "<IntegralityIndex>0</IntegralityIndex></Report%1>")
                    .arg(format)
                    .arg(format == 1 ? QStringLiteral("1;1;0;0;0;0;0;0;1;1") : QStringLiteral("1;1;1;0;0;0;1;0;0;1"));
    return text;
}

// A word of this many characters is always wider than tall when it runs
// across the page; "ft/s" or "ksi" need not be.
constexpr qsizetype kLongWord = 5;

bool IsLong(const PdfWord& w)
{
    return QString::fromStdString(w.text).size() >= kLongWord;
}

bool ReadsAcross(const PdfWord& w)
{
    return w.xMax - w.xMin > w.yMax - w.yMin;
}

// Whether the page is turned: most of its long words run down it.
bool IsTurned(const std::vector<PdfWord>& words)
{
    int across = 0;
    int down = 0;
    for (const PdfWord& w : words)
        if (IsLong(w))
            ++(ReadsAcross(w) ? across : down);
    return down > across;
}

// The size of a word's text as the reader sees it: a word's box is as high
// as a line of its font across the text's direction, which is the box's
// height on a page that reads across and its width on one that is turned.
double TextSize(const PdfWord& w, bool turned)
{
    return turned ? w.xMax - w.xMin : w.yMax - w.yMin;
}

double SmallestText(const std::vector<PdfWord>& words)
{
    const bool turned = IsTurned(words);
    double smallest = std::numeric_limits<double>::max();
    for (const PdfWord& w : words)
        smallest = std::min(smallest, TextSize(w, turned));
    return smallest;
}

// The words a chart prints: its axes' numbers and units, the time axis's
// names and the curves' names. A chart on landscape paper may print them
// smaller than across a portrait page (no smaller than the smallest text
// of that page); every other text is a block's, a table's or a title.
bool IsChartWord(const std::string& text)
{
    static const std::set<std::string> names = {
        "(kN)", "(mm)", "(kN.m)", "(t)", "(t.m)", "T(/10ms)", "2L/C", "F", "ZV", "WU", "WD", "UW", "DW",
        "Energy", "D", "Rsk", "Tp", "A1", "A2", "A3", "A4", "e1", "e2", "e3", "e4", "ε1", "ε2", "ε3", "ε4"};
    if (names.count(text) != 0)
        return true;
    // An axis's numbers are whole; a block's values carry their decimals.
    return text.find_first_not_of("-0123456789") == std::string::npos;
}

// Each text of the page's blocks with the sizes it is printed in, smallest
// first: a text printed twice (the project's name in the header and in its
// block) is compared size for size.
std::map<std::string, std::vector<double>> BlockTextSizes(const std::vector<PdfWord>& words)
{
    const bool turned = IsTurned(words);
    std::map<std::string, std::vector<double>> sizes;
    for (const PdfWord& w : words)
        if (!IsChartWord(w.text))
            sizes[w.text].push_back(TextSize(w, turned));
    for (auto& [text, size] : sizes)
        std::sort(size.begin(), size.end());
    return sizes;
}

struct Printed {
    int format = 0;
    PdfWords words;
};

std::vector<Printed> PrintEveryFormat(const QString& config, const QString& folder, const QString& lang,
                                      bool landscape)
{
    std::vector<Printed> printed;
    for (int format = 1; format <= 5; ++format) {
        const QString pdf = folder + QStringLiteral("/f%1-%2-%3.pdf").arg(format).arg(lang).arg(landscape);
        const ToolRun run = RunQueryTool({QStringLiteral("report"), QStringLiteral("case"),
                                          QString::fromStdString(Sample("P12.cas")), QStringLiteral("--format"),
                                          QString::number(format), QStringLiteral("--lang"), lang,
                                          QStringLiteral("--pdf"), pdf, QStringLiteral("--orientation"),
                                          landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")},
                                         config);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        Printed p;
        p.format = format;
        EXPECT_TRUE(ReadPdfWords(pdf.toStdString(), p.words)) << pdf.toStdString();
        // The chart page and the summary.
        EXPECT_EQ(p.words.pages.size(), format == 1 ? 3u : 2u) << "format " << format;
        printed.push_back(std::move(p));
    }
    return printed;
}

TEST(LandscapePagesTest, EveryFormatReadsUprightWithNoTextSmallerThanOnPortraitPaper)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("config"));
    // The landscape setup of the page-setup documents: narrow margins and
    // the widest gutter, the lowest content a landscape page has.
    const pagesetups::PageSetup& setup = pagesetups::kSetups[3];
    ASSERT_TRUE(setup.landscape);
    ASSERT_TRUE(pagesetups::StoreSetup(config, setup, "Zephyr Lab", "Checked by QA", EveryFormatWithSummary()));
    for (const QString& lang : {QStringLiteral("en"), QStringLiteral("zh")}) {
        SCOPED_TRACE(lang.toStdString());
        const std::vector<Printed> portrait = PrintEveryFormat(config, dir.path(), lang, false);
        const std::vector<Printed> landscape = PrintEveryFormat(config, dir.path(), lang, true);
        // What a client already reads on portrait paper: the smallest text
        // of any of its pages (the numbers of the sensors' own curves).
        double portraitSmallest = std::numeric_limits<double>::max();
        for (const Printed& p : portrait)
            for (std::size_t page = 1; page <= p.words.pages.size(); ++page) {
                portraitSmallest = std::min(portraitSmallest, SmallestText(p.words.OnPage(static_cast<int>(page))));
            }
        ASSERT_LT(portraitSmallest, 20.0);
        for (const Printed& p : landscape) {
            for (std::size_t page = 1; page <= p.words.pages.size(); ++page) {
                SCOPED_TRACE("format " + std::to_string(p.format) + ", page " + std::to_string(page));
                const auto [width, height] = p.words.pages[page - 1];
                ASSERT_GT(width, height) << "not printed on landscape paper";
                const std::vector<PdfWord> words = p.words.OnPage(static_cast<int>(page));
                ASSERT_FALSE(words.empty());
                for (const PdfWord& w : words) {
                    if (IsLong(w)) {
                        EXPECT_TRUE(ReadsAcross(w)) << "\"" << w.text << "\" runs down the page";
                    }
                }
                // A device dot of the printed page (1200 dpi) is 0.06 pt.
                EXPECT_GE(SmallestText(words), portraitSmallest - 0.06);
            }
            // Every text of the blocks and tables at least as large as on
            // the format's own portrait page, which holds the same texts;
            // the pages with charts, before the summary (which portrait
            // paper prints turned).
            const Printed& upright = portrait[static_cast<std::size_t>(p.format - 1)];
            ASSERT_EQ(upright.words.pages.size(), p.words.pages.size()) << "format " << p.format;
            for (std::size_t page = 1; page < p.words.pages.size(); ++page) {
                SCOPED_TRACE("format " + std::to_string(p.format) + ", page " + std::to_string(page));
                const auto across = BlockTextSizes(p.words.OnPage(static_cast<int>(page)));
                const auto reference = BlockTextSizes(upright.words.OnPage(static_cast<int>(page)));
                int compared = 0;
                for (const auto& [text, sizes] : across) {
                    const auto found = reference.find(text);
                    if (found == reference.end())
                        continue;
                    for (std::size_t i = 0; i < std::min(sizes.size(), found->second.size()); ++i) {
                        ++compared;
                        EXPECT_GE(sizes[i], found->second[i] - 0.06)
                            << "\"" << text << "\" is " << sizes[i] << " pt high, on portrait paper "
                            << found->second[i] << " pt";
                    }
                }
                // The page's blocks were read: they hold dozens of words.
                EXPECT_GT(compared, 20);
            }
            // The summary's title reads left to right along its line.
            const int last = static_cast<int>(p.words.pages.size());
            if (lang == QStringLiteral("en")) {
                const PdfWord* result = p.words.Find(last, "Result");
                const PdfWord* summary = p.words.Find(last, "Summary");
                ASSERT_NE(result, nullptr) << "format " << p.format;
                ASSERT_NE(summary, nullptr) << "format " << p.format;
                EXPECT_LT(result->xMax, summary->xMin) << "format " << p.format;
                EXPECT_NEAR(result->yMax, summary->yMax, 0.5) << "format " << p.format;
            } else {
                EXPECT_NE(p.words.Find(last, "结果汇总表"), nullptr) << "format " << p.format;
            }
        }
    }
}

} // namespace
