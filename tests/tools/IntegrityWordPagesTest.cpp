// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The integrity report in Word gives every pile one page: its tables, its
// signal picture and the template's closing lines on that page, under the
// page setups an engineer stores (40 mm margins, gutters, long footers),
// as the office suite lays the document out. A picture row made for the
// template's narrow margins must shrink with the page's room, not push the
// picture or the closing lines onto a page of their own.
#include "LongestTextRecords.h"
#include "PageSetups.h"
#include "PdfWords.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

struct Report {
    const char* name;
    const char* language;
    int style;
    // A text of the template's last line, below the picture; empty where
    // the picture ends the page.
    const char* closing;
};

// The English interface offers the Universal format only.
const Report kReports[] = {
    {"Universal, Chinese", "zh", 0, ""},
    {"JiangSu, Chinese", "zh", 1, "批准"},
    {"Universal, English", "en", 0, ""},
};

// The words of the page that hold text.
int CountWords(const std::vector<PdfWord>& words, const std::string& text)
{
    return static_cast<int>(
        std::count_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text.find(text) != std::string::npos; }));
}

TEST(IntegrityWordPagesTest, EachPileKeepsItsPictureAndClosingLinesOnItsPage)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    // Kept for a look at the pages when the test is run by hand.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("TARVEX_KEEP_SAMPLE"));
    // Two piles whose texts fill every field: a project name that wraps
    // lengthens the page above the picture.
    QStringList piles[2];
    for (int chinese = 0; chinese < 2; ++chinese) {
        const QString driving = dir.filePath(QStringLiteral("driving%1.VMDX").arg(chinese));
        const QString result = dir.filePath(QStringLiteral("result%1.cas").arg(chinese));
        ASSERT_TRUE(longesttexts::WriteDrivingRecord(QString::fromStdString(Sample("P07.VMDX")), driving,
                                                     longesttexts::LongestDrivingTexts(chinese != 0)));
        ASSERT_TRUE(longesttexts::WriteCaseRecord(QString::fromStdString(Sample("P12.cas")), result,
                                                  longesttexts::LongestCaseTexts(chinese != 0)));
        piles[chinese] = {driving, result};
    }

    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const auto name = [&out](std::size_t setup, std::size_t report, const char* extension) {
        return out + QStringLiteral("/setup%1-report%2.%3").arg(setup).arg(report).arg(QLatin1String(extension));
    };
    std::vector<std::string> convert = {tools.soffice,
                                        "-env:UserInstallation=file://"
                                            + dir.filePath(QStringLiteral("profile")).toStdString(),
                                        "--headless", "--convert-to", "pdf", "--outdir", out.toStdString()};
    for (std::size_t s = 0; s < pagesetups::kSetupCount; ++s) {
        SCOPED_TRACE(pagesetups::kSetups[s].name);
        const QString config = dir.filePath(QStringLiteral("config-%1").arg(s));
        ASSERT_TRUE(pagesetups::StoreSetup(config, pagesetups::kSetups[s], "Zephyr Lab", pagesetups::LongestFooter()));
        for (std::size_t r = 0; r < std::size(kReports); ++r) {
            const Report& report = kReports[r];
            const bool chinese = std::string(report.language) == "zh";
            const ToolRun tool = RunQueryTool(QStringList{"report", "integrity"} << piles[chinese ? 1 : 0]
                                                  << "--style" << QString::number(report.style) << "--lang"
                                                  << report.language << "--docx" << name(s, r, "docx"),
                                              config);
            ASSERT_EQ(tool.exitCode, 0) << report.name << ": " << tool.err;
            convert.push_back(name(s, r, "docx").toStdString());
        }
    }
    ASSERT_TRUE(RunProgram(convert, out.toStdString() + "/soffice.log", std::chrono::seconds(300)))
        << kInstallOfficeTools;

    for (std::size_t s = 0; s < pagesetups::kSetupCount; ++s) {
        const pagesetups::PageSetup& setup = pagesetups::kSetups[s];
        SCOPED_TRACE(setup.name);
        for (std::size_t r = 0; r < std::size(kReports); ++r) {
            const Report& report = kReports[r];
            SCOPED_TRACE(report.name);
            PdfWords words;
            ASSERT_TRUE(ReadPdfWords(name(s, r, "pdf").toStdString(), words)) << kInstallOfficeTools;
            // One page a pile, as the template has one page.
            ASSERT_EQ(words.pages.size(), 2u);
            for (int p = 1; p <= 2; ++p) {
                SCOPED_TRACE(testing::Message() << "page " << p);
                const std::vector<PdfWord> page = words.OnPage(p);
                // The picture draws two charts over the time axis, each
                // with its "2L/C" scale; the closing line follows them.
                EXPECT_EQ(CountWords(page, "2L/C"), 2) << "the pile's whole picture on its page";
                if (report.closing[0] != '\0') {
                    EXPECT_GE(CountWords(page, report.closing), 1) << "the template's closing line on the page";
                }
                // The page is full: its text ends in the lowest third of
                // the room between the margins, the picture no smaller than
                // the page leaves it.
                double end = 0.0;
                for (const PdfWord& w : page)
                    if (w.text.find("2L/C") != std::string::npos
                        || (report.closing[0] != '\0' && w.text.find(report.closing) != std::string::npos))
                        end = std::max(end, w.yMax * kMmPerPoint);
                const double top = setup.top + setup.TopGutter();
                const double bottom = words.pages[static_cast<std::size_t>(p) - 1].second * kMmPerPoint - setup.bottom;
                EXPECT_GE(end, top + 2.0 / 3.0 * (bottom - top))
                    << "the page's text ends " << end << " mm from the top edge; the room runs from " << top
                    << " to " << bottom << " mm";
            }
        }
    }
}

} // namespace
