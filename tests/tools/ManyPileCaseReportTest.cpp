// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The CASE report of two piles, a data file taken into the analysis and a
// result file, in every format, printed and written into Word, in both
// languages, read off the rendered pages as the client reads them.
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Report {
    int format;
    const char* language;
    bool word;
    std::string path;
};

// Two words printed one over the other. A word's box holds its font's
// whole ascent and descent, which for a Chinese face reach into the lines
// above and below: the middle half of its height is what its letters
// cover.
bool Overlap(const PdfWord& a, const PdfWord& b)
{
    constexpr double kSlack = 1.0;
    const auto middle = [](const PdfWord& w, double& top, double& bottom) {
        const double quarter = (w.yMax - w.yMin) / 4.0;
        top = w.yMin + quarter;
        bottom = w.yMax - quarter;
    };
    double aTop = 0.0, aBottom = 0.0, bTop = 0.0, bBottom = 0.0;
    middle(a, aTop, aBottom);
    middle(b, bTop, bBottom);
    return a.xMin + kSlack < b.xMax && b.xMin + kSlack < a.xMax && aTop < bBottom && bTop < aBottom;
}

// The time-axis captions of the page's charts, top to bottom: every chart
// of the report labels its time axis "T(/10ms)" (its bracket a word of its
// own in some faces).
std::vector<double> TimeAxisCaptions(const PdfWords& words, int page)
{
    std::vector<double> ys;
    for (const PdfWord& w : words.OnPage(page))
        if (w.text.find("10ms") != std::string::npos)
            ys.push_back(w.yMin);
    std::sort(ys.begin(), ys.end());
    return ys;
}

// Pile two's pages hold the same charts as pile one's, each at its full
// height: each later pile's chart in Word was cut to a
// line a point high, so that its page showed no chart at all and the
// heading under it ran over the table above. Nothing of a page is printed
// over another text of it.
TEST(ManyPileCaseReportTest, EveryPileKeepsItsChartsAndHeadingsClearOfItsTables)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString qtv = QString::fromStdString(Sample("P07-20.QTV"));
    const QString cas = QString::fromStdString(Sample("P12.cas"));

    std::vector<Report> reports;
    std::vector<std::string> documents;
    for (const char* language : {"en", "zh"}) {
        for (int format = 1; format <= 5; ++format) {
            for (const bool word : {false, true}) {
                const std::string name = std::string(language) + "-" + std::to_string(format) + (word ? ".docx" : ".pdf");
                const std::string path = home.filePath(QString::fromStdString(name)).toStdString();
                const ToolRun run = RunQueryTool({QStringLiteral("report"), QStringLiteral("case"), qtv, cas,
                                                  QStringLiteral("--format"), QString::number(format),
                                                  QString::fromLatin1(word ? "--docx" : "--pdf"),
                                                  QString::fromStdString(path), QStringLiteral("--lang"),
                                                  QString::fromLatin1(language)},
                                                 home.path() + "/config", home.path());
                ASSERT_EQ(run.exitCode, 0) << name << "\n" << run.err;
                reports.push_back({format, language, word, path});
                if (word)
                    documents.push_back(path);
            }
        }
    }
    std::vector<std::string> convert = {tools.soffice, "-env:UserInstallation=file://" + home.path().toStdString() + "/lo",
                                        "--headless", "--convert-to", "pdf", "--outdir",
                                        (home.path() + "/word").toStdString()};
    convert.insert(convert.end(), documents.begin(), documents.end());
    ASSERT_TRUE(RunProgram(convert, (home.path() + "/soffice.log").toStdString(), std::chrono::seconds(600)));

    for (const Report& r : reports) {
        const std::string pdf =
            r.word ? (home.path() + "/word/" + QString::fromLatin1(r.language) + "-" + QString::number(r.format) + ".pdf")
                         .toStdString()
                   : r.path;
        SCOPED_TRACE(pdf);
        PdfWords words;
        ASSERT_TRUE(ReadPdfWords(pdf, words));
        // The two piles' pages in turn, as many for each.
        const int pages = static_cast<int>(words.pages.size());
        ASSERT_GT(pages, 0);
        ASSERT_EQ(pages % 2, 0) << pages << " pages";
        const int perPile = pages / 2;
        for (int k = 1; k <= perPile; ++k) {
            const std::vector<double> first = TimeAxisCaptions(words, k);
            const std::vector<double> second = TimeAxisCaptions(words, k + perPile);
            ASSERT_EQ(second.size(), first.size()) << "page " << k + perPile;
            // The charts' captions stand as far apart on both: a chart is
            // as high (the lists beside format Four's chart may move it by
            // a line, as a pile's texts wrap).
            for (std::size_t i = 1; i < first.size(); ++i)
                EXPECT_NEAR(second[i] - second[0], first[i] - first[0], 1.0)
                    << "page " << k + perPile << ", caption " << i;
        }
        // Every chart of the formats is on the report: four panels, or
        // format One's two pictures of two and four.
        int charts = 0;
        for (int page = 1; page <= perPile; ++page)
            charts += static_cast<int>(TimeAxisCaptions(words, page).size());
        EXPECT_GE(charts, r.format == 1 ? 6 : 4);
        for (int page = 1; page <= pages; ++page) {
            const std::vector<PdfWord> on = words.OnPage(page);
            for (std::size_t i = 0; i < on.size(); ++i)
                for (std::size_t j = i + 1; j < on.size(); ++j)
                    EXPECT_FALSE(Overlap(on[i], on[j]))
                        << "page " << page << ": \"" << on[i].text << "\" over \"" << on[j].text << "\"";
        }
    }
}

} // namespace
