// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The capacity report of the sample in every format, as the office suite
// lays it out: the pages expected and the pile's results on them.
#include "CaseReportWordOutput.h"

#include "CapacityReportFixture.h"
#include "DocxContents.h"
#include "MessageSink.h"
#include "PdfWords.h"
#include "RunProgram.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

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
        CaseWordOutputJob job;
        job.model = report.model.get();
        job.page = &report.page;
        job.path = folder / (c.name + ".docx");
        const CaseWordOutputResult result = WriteCaseReportDocx(job, EmfReference{1920, 1080, 508, 286});
        ASSERT_TRUE(result.ok) << result.error;
        // The pile's RMX; in Chinese the title of the project section.
        c.shown = c.language == kChinese ? "工程信息" : report.model->m_strResultValues[0];
        ASSERT_FALSE(c.shown.empty());
        documents.push_back(job.path);
    }
    EXPECT_EQ(sink.count(), 0u);

    // A profile of its own: other tests may run the office suite too.
    std::vector<std::string> convert = {tools.soffice, "-env:UserInstallation=file://" + folder.path() + "/profile",
                                        "--headless", "--convert-to", "pdf", "--outdir", folder.path()};
    convert.insert(convert.end(), documents.begin(), documents.end());
    ASSERT_TRUE(RunProgram(convert, folder / "soffice.log", std::chrono::seconds(300)))
        << scratch::ReadText(folder / "soffice.log");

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
    const struct {
        int language;
        const char* name;
        std::string project;
    } cases[] = {{kChinese, "zh", "南京长江第三大桥北岸引桥桩基工程"},
                 {kEnglish, "en", "Harbour Road Bridge North Approach Viaduct Piles"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope caseLanguage(c.language);
        SampleCaseReport report;
        report.Make(0, 0);
        report.page.m_nLeftMargin = 25;
        report.page.m_nRightMargin = 15;
        report.model->m_strHeaderValues[0] = c.project;
        CaseWordOutputJob job;
        job.model = report.model.get();
        job.page = &report.page;
        job.path = folder / (std::string(c.name) + ".docx");
        const CaseWordOutputResult result = WriteCaseReportDocx(job, EmfReference{1920, 1080, 508, 286});
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_TRUE(RunProgram({tools.soffice, "-env:UserInstallation=file://" + folder.path() + "/profile",
                                "--headless", "--convert-to", "pdf", "--outdir", folder.path(), job.path},
                               folder / "soffice.log", std::chrono::seconds(240)))
            << scratch::ReadText(folder / "soffice.log");
        ASSERT_TRUE(RunProgram({tools.pdftotext, "-layout", "-enc", "UTF-8", "-l", "1",
                                folder / (std::string(c.name) + ".pdf"), folder / "text.txt"},
                               folder / "log.txt", std::chrono::seconds(60)));
        const std::string first = scratch::ReadText(folder / "text.txt");
        if (c.language == kChinese) {
            EXPECT_NE(first.find(report.model->m_strHeaderCaptions[0] + ":" + c.project), std::string::npos)
                << first;
        } else {
            for (const char* word : {"Harbour", "Bridge", "North", "Approach", "Viaduct", "Piles"})
                EXPECT_NE(first.find(word), std::string::npos) << word << "\n" << first;
        }
    }
    EXPECT_EQ(sink.count(), 0u);
}

// The texts of the document's table cells, each cell's paragraphs apart,
// a line break or tab as a blank.
void CellTexts(const tinyxml2::XMLElement* e, bool inCell, std::string& text, std::vector<std::string>& cells)
{
    const char* name = e->Name();
    if (std::strcmp(name, "w:tc") == 0) {
        std::string own;
        for (const auto* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
            CellTexts(c, true, own, cells);
        cells.push_back(own);
        return;
    }
    if (inCell && std::strcmp(name, "w:t") == 0 && e->GetText() != nullptr)
        text += e->GetText();
    if (inCell && (std::strcmp(name, "w:br") == 0 || std::strcmp(name, "w:tab") == 0))
        text += ' ';
    for (const auto* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        CellTexts(c, inCell, text, cells);
    if (inCell && std::strcmp(name, "w:p") == 0)
        text += ' ';
}

// The stretches of a text no line may break: between blanks, and apart
// from Chinese characters, beside which a Chinese line may break.
std::vector<std::string> Unbreakable(const std::string& text)
{
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead == ' ' || n >= 3) {
            out.emplace_back();
        } else {
            out.back() += text.substr(i, n);
        }
        i += n;
    }
    std::erase(out, std::string());
    return out;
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
    for (const int language : {kEnglish, kChinese}) {
        for (int format = 0; format < 5; ++format) {
            LanguageScope caseLanguage(language);
            SampleCaseReport report;
            report.Make(format, 1);
            report.page.m_nLeftMargin = report.page.m_nRightMargin = 40;
            report.page.m_nTopMargin = report.page.m_nBottomMargin = 40;
            CaseWordOutputJob job;
            job.model = report.model.get();
            job.page = &report.page;
            job.path = folder / ((language == kEnglish ? "en-" : "zh-") + std::to_string(format + 1) + ".docx");
            const CaseWordOutputResult result = WriteCaseReportDocx(job, EmfReference{1920, 1080, 508, 286});
            ASSERT_TRUE(result.ok) << result.error;
            documents.push_back(job.path);
        }
    }
    EXPECT_EQ(sink.count(), 0u);
    std::vector<std::string> convert = {tools.soffice, "-env:UserInstallation=file://" + folder.path() + "/profile",
                                        "--headless", "--convert-to", "pdf", "--outdir", folder.path()};
    convert.insert(convert.end(), documents.begin(), documents.end());
    ASSERT_TRUE(RunProgram(convert, folder / "soffice.log", std::chrono::seconds(300)))
        << scratch::ReadText(folder / "soffice.log");

    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        const docx::Parts parts = docx::Unzip(document);
        tinyxml2::XMLDocument xml;
        ASSERT_EQ(xml.Parse(parts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
        std::string none;
        std::vector<std::string> cells;
        CellTexts(xml.RootElement(), false, none, cells);
        ASSERT_FALSE(cells.empty());
        std::map<std::string, int> wanted;
        for (const std::string& cell : cells)
            for (const std::string& run : Unbreakable(cell))
                ++wanted[run];

        PdfWords words;
        ASSERT_TRUE(ReadPdfWords(std::filesystem::path(document).replace_extension(".pdf").string(), words));
        for (const auto& [run, count] : wanted) {
            int whole = 0;
            for (const PdfWord& word : words.words)
                for (std::size_t at = word.text.find(run); at != std::string::npos; at = word.text.find(run, at + 1))
                    ++whole;
            EXPECT_GE(whole, count) << "\"" << run << "\" broken over two lines";
        }
    }
}

} // namespace
