// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The capacity report of the sample in every format, as the office suite
// lays it out: the pages expected and the pile's results on them.
#include "CaseReportWordOutput.h"

#include "CapacityReportFixture.h"
#include "MessageSink.h"
#include "WholeWords.h"
#include "PdfWords.h"
#include "RunProgram.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The report as the dialog's "Output to Word" writes it, at path.
void WriteReport(SampleCaseReport& report, const std::string& path)
{
    CaseWordOutputJob job;
    job.model = report.model.get();
    job.page = &report.page;
    job.path = path;
    const CaseWordOutputResult result = WriteCaseReportDocx(job, EmfReference{1920, 1080, 508, 286});
    ASSERT_TRUE(result.ok) << result.error;
}

// The documents laid out by the office suite into PDFs beside them, with a
// profile of its own: other tests may run the office suite too.
void ConvertToPdf(const OfficeTools& tools, const scratch::ScratchFolder& folder,
                  const std::vector<std::string>& documents)
{
    std::vector<std::string> convert = {tools.soffice, "-env:UserInstallation=file://" + folder.path() + "/profile",
                                        "--headless", "--convert-to", "pdf", "--outdir", folder.path()};
    convert.insert(convert.end(), documents.begin(), documents.end());
    ASSERT_TRUE(RunProgram(convert, folder / "soffice.log", std::chrono::seconds(300)))
        << scratch::ReadText(folder / "soffice.log");
}

TEST(CapacityReportLibreOfficeTest, EveryFormatOfTheSampleConvertsToItsPages)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    RecordingMessageSink sink;
    scratch::ScratchFolder folder;

    struct Case {
        int format;
        // One item with Results Info: its page or pages, then the summary
        // page; format One also shows the measured channels on a page.
        int pages;
        int language;
        std::string name;
        // Filled in: a text the first page must show.
        std::string shown;
    };
    std::vector<Case> cases = {{0, 3, kEnglish, "format1", ""}, {1, 2, kEnglish, "format2", ""},
                               {2, 2, kEnglish, "format3", ""}, {3, 2, kEnglish, "format4", ""},
                               {4, 2, kEnglish, "format5", ""}, {0, 3, kChinese, "format1-zh", ""}};
    std::vector<std::string> documents;
    for (Case& c : cases) {
        LanguageScope caseLanguage(c.language);
        SampleCaseReport report;
        report.Make(c.format, 1);
        report.model->m_nCurveChecks[8] = c.format == 0 ? 1 : 0;
        report.model->m_nCurveChecks[9] = 1;
        // RMX is listed in the formats that list ticked results.
        report.model->m_nResultChecks[0] = 1;
        documents.push_back(folder / (c.name + ".docx"));
        ASSERT_NO_FATAL_FAILURE(WriteReport(report, documents.back()));
        // The pile's RMX; in Chinese the title of the project section.
        c.shown = c.language == kChinese ? "工程信息" : report.model->m_strResultValues[0];
        ASSERT_FALSE(c.shown.empty());
    }
    EXPECT_EQ(sink.count(), 0u);
    ASSERT_NO_FATAL_FAILURE(ConvertToPdf(tools, folder, documents));

    for (const Case& c : cases) {
        const std::string pdf = folder / (c.name + ".pdf");
        SCOPED_TRACE(pdf);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        ASSERT_TRUE(RunProgram({tools.pdfinfo, pdf}, folder / "info.txt", std::chrono::seconds(60)));
        const std::string info = scratch::ReadText(folder / "info.txt");
        EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages) + "\n"), std::string::npos) << info;
        ASSERT_TRUE(RunProgram({tools.pdftotext, "-enc", "UTF-8", "-l", "1", pdf, folder / "text.txt"},
                               folder / "log.txt", std::chrono::seconds(60)));
        const std::string first = scratch::ReadText(folder / "text.txt");
        EXPECT_NE(first.find(c.shown), std::string::npos) << c.shown << " not on page 1:\n" << first;
    }

    // Kept for a look at the pages when the test is run by hand.
    if (const char* keep = std::getenv("TARVEX_KEEP_SAMPLE")) {
        std::error_code ec;
        std::filesystem::create_directories(keep, ec);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().extension() == ".pdf" || entry.path().extension() == ".docx")
                std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing, ec);
    }
}

// Format One's header fields stand each on one line of their cells, in
// both languages and with the wide margins of an engineer's page setup: a
// long Chinese project name left its last character alone on a second
// line. A field too long even for the smallest size still wraps only
// between its words.
TEST(CapacityReportLibreOfficeTest, FormatOneHeaderFieldsStayOnOneLine)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    RecordingMessageSink sink;
    scratch::ScratchFolder folder;
    struct Case {
        int language;
        const char* name;
        std::string project;
        // Filled in: the Chinese field as one line reads, caption and name.
        std::string line;
    };
    std::vector<Case> cases = {{kChinese, "zh", "南京长江第三大桥北岸引桥桩基工程", ""},
                               {kEnglish, "en", "Harbour Road Bridge North Approach Viaduct Piles", ""}};
    std::vector<std::string> documents;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope caseLanguage(c.language);
        SampleCaseReport report;
        report.Make(0, 0);
        report.page.m_nLeftMargin = 25;
        report.page.m_nRightMargin = 15;
        report.model->m_strHeaderValues[0] = c.project;
        documents.push_back(folder / (std::string(c.name) + ".docx"));
        ASSERT_NO_FATAL_FAILURE(WriteReport(report, documents.back()));
        c.line = report.model->m_strHeaderCaptions[0] + ":" + c.project;
    }
    EXPECT_EQ(sink.count(), 0u);
    ASSERT_NO_FATAL_FAILURE(ConvertToPdf(tools, folder, documents));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunProgram({tools.pdftotext, "-layout", "-enc", "UTF-8", "-l", "1",
                                folder / (std::string(c.name) + ".pdf"), folder / "text.txt"},
                               folder / "log.txt", std::chrono::seconds(60)));
        const std::string first = scratch::ReadText(folder / "text.txt");
        if (c.language == kChinese) {
            EXPECT_NE(first.find(c.line), std::string::npos) << first;
        } else {
            for (const char* word : {"Harbour", "Bridge", "North", "Approach", "Viaduct", "Piles"})
                EXPECT_NE(first.find(word), std::string::npos) << word << "\n" << first;
        }
    }
}

// Between 40 mm margins the tables of every format narrow to a 130 mm
// column. No number, unit or word of a cell may break over two lines
// there: "3616.56" read as "3616." over "56", "FMX(kN" over ")". Every such
// stretch of every cell the document holds is read whole in one word of
// the pages the office suite lays out (as often as the cells hold it).
TEST(CapacityReportLibreOfficeTest, TablesKeepTheirWordsWholeBetweenWideMargins)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    RecordingMessageSink sink;
    scratch::ScratchFolder folder;
    std::vector<std::string> documents;
    // Format Five's result grid: the captions of its second and third
    // columns, by document.
    std::map<std::string, std::vector<std::string>> gridCaptions;
    for (const int language : {kEnglish, kChinese}) {
        for (int format = 0; format < 5; ++format) {
            LanguageScope caseLanguage(language);
            SampleCaseReport report;
            report.Make(format, 1);
            report.page.m_nLeftMargin = report.page.m_nRightMargin = 40;
            report.page.m_nTopMargin = report.page.m_nBottomMargin = 40;
            const std::string name = (language == kEnglish ? "en-" : "zh-") + std::to_string(format + 1);
            documents.push_back(folder / (name + ".docx"));
            ASSERT_NO_FATAL_FAILURE(WriteReport(report, documents.back()));
            if (format == 4)
                for (std::size_t r = 0; r < 5; ++r)
                    for (std::size_t g = 1; g < 3; ++g)
                        gridCaptions[documents.back()].push_back(report.model->m_strResultBlock[6 * r + 2 * g]);
        }
    }
    EXPECT_EQ(sink.count(), 0u);
    ASSERT_NO_FATAL_FAILURE(ConvertToPdf(tools, folder, documents));

    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        PdfWords words;
        ASSERT_TRUE(ReadPdfWords(std::filesystem::path(document).replace_extension(".pdf").string(), words));
        for (const std::string& stretch : BrokenCellStretches(document, words))
            ADD_FAILURE() << "\"" << stretch << "\" broken over two lines";

        // A value set right in the grid ends 2 mm at least before the
        // caption that follows it on its line ("1828.23 RSU (kN)" read as
        // one run).
        for (const std::string& caption : gridCaptions[document]) {
            const std::string first = caption.substr(0, caption.find(' '));
            if (first.empty())
                continue;
            const std::vector<PdfWord>& page = words.words;
            // The caption in the grid: a ":" follows it on its line.
            const auto inGrid = [&](const PdfWord& w) {
                return w.text == first && std::any_of(page.begin(), page.end(), [&](const PdfWord& colon) {
                           // A caption broken over two lines stands
                           // half a line off its ":".
                           return colon.page == w.page && colon.text == ":" && std::abs(colon.yMax - w.yMax) <= 8.0
                                  && colon.xMin > w.xMax && colon.xMin < w.xMax + 60.0;
                       });
            };
            const auto at = std::find_if(page.begin(), page.end(), inGrid);
            ASSERT_NE(at, page.end()) << first;
            const PdfWord* before = nullptr;
            for (const PdfWord& w : page)
                if (w.page == at->page && std::abs(w.yMax - at->yMax) <= 8.0 && w.xMax <= at->xMin + 0.5
                    && (before == nullptr || w.xMax > before->xMax))
                    before = &w;
            ASSERT_NE(before, nullptr) << first << " at " << at->xMin << "," << at->yMax;
            EXPECT_GE(at->xMin - before->xMax, 2.0 * 72.0 / 25.4)
                << "\"" << before->text << "\" runs into \"" << caption << "\"";
        }
    }
}

// The Chinese captions of the result tables of formats Two and Three keep
// each term whole on its line ("桩身截面积", then "(m²)" below), never
// "桩身截面" over "积(m²)", on a page of 160 mm text behind a gutter, where
// a word processor would break the term between two of its characters.
TEST(CapacityReportLibreOfficeTest, ChineseCaptionTermsStayWhole)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    LanguageScope chinese(kChinese);
    RecordingMessageSink sink;
    scratch::ScratchFolder folder;
    std::vector<std::string> documents;
    std::vector<std::vector<std::string>> terms;
    for (const int format : {1, 2}) {
        SampleCaseReport report;
        report.Make(format, 1);
        report.page.m_nLeftMargin = 25;
        report.page.m_nRightMargin = 15;
        report.page.m_nGutterPosition = 0;
        report.page.m_nGutterWidth = 10;
        documents.push_back(folder / ("zh-" + std::to_string(format + 1) + ".docx"));
        ASSERT_NO_FATAL_FAILURE(WriteReport(report, documents.back()));
        // The terms of the captions: their runs of Chinese characters.
        std::vector<std::string> captionTerms;
        for (std::size_t c = 0; c < 9; ++c) {
            const QString caption = QString::fromStdString(report.model->m_strPileTable[c]);
            static const QRegularExpression kTerm(QStringLiteral("[\\x{4E00}-\\x{9FFF}]{2,}"));
            for (const QRegularExpressionMatch& m : kTerm.globalMatch(caption))
                captionTerms.push_back(m.captured().toStdString());
        }
        ASSERT_FALSE(captionTerms.empty());
        terms.push_back(captionTerms);
    }
    ASSERT_NO_FATAL_FAILURE(ConvertToPdf(tools, folder, documents));
    for (std::size_t d = 0; d < documents.size(); ++d) {
        SCOPED_TRACE(documents[d]);
        PdfWords words;
        ASSERT_TRUE(ReadPdfWords(std::filesystem::path(documents[d]).replace_extension(".pdf").string(), words));
        for (const std::string& term : terms[d]) {
            const bool whole = std::any_of(words.words.begin(), words.words.end(), [&](const PdfWord& w) {
                return w.page == 1 && w.text.find(term) != std::string::npos;
            });
            EXPECT_TRUE(whole) << "\"" << term << "\" broken over two lines";
        }
    }
}

} // namespace
