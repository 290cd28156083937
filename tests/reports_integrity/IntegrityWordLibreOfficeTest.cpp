// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The integrity report of the sample records, from each shipped template,
// as an office suite prints it: one page per pile with that pile's values.
#include "IntegrityWordExport.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CReportDictionary.h"
#include "CTestInfo.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ResultSummary.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"
#include "../output/RunProgram.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSamples = SamplesDir();
const std::string kTemplates = TemplatesDir();

// The piles of the report: one per sample record, as the report dialog
// collects them from the records it opens.
std::vector<std::string> LoadPiles(CReportDictionary& dictionary)
{
    std::vector<std::string> ids;
    for (const char* name : {"P07.VMDX", "P12.cas", "P07-20.QTV"}) {
        auto frame = std::make_unique<FrameState>();
        EXPECT_TRUE(frame->OpenDataFile(kSamples + "/" + name)) << name;
        const int mode = frame->GetFunctionMode();
        std::unique_ptr<CCaseCalc> fresh;
        if (mode != FrameState::ModeCaseAnalysis && mode != FrameState::ModeCaseResult)
            fresh = MakeBlowCaseCalc(*frame);
        const CCaseCalc& calc = fresh ? *fresh : frame->GetCaseCalc();
        dictionary.AppendValues(frame->GetTestInfo(), frame->GetTestParams(), calc, appSettings().m_nFileType);
        ids.push_back(frame->GetTestInfo().m_strPileId);
    }
    return ids;
}

// The report of the dictionary's piles from the style's template, on the
// report's default page or with margins (mm) all round, as the report
// dialog's Word output writes it.
IntegrityWordResult WriteReport(int style, CReportDictionary& dictionary, int piles, const std::string& out,
                                int margins = 0)
{
    CIntergrityPrintContent content(nullptr, {});
    content.m_nReportStyle = style;
    CPrintPageSettings page;
    page.SetReportDefaults();
    if (margins > 0)
        page.m_nLeftMargin = page.m_nRightMargin = page.m_nTopMargin = page.m_nBottomMargin = margins;
    IntegrityWordRequest request;
    request.content = &content;
    request.dictionary = &dictionary;
    request.pileCount = piles;
    request.pageSettings = &page;
    request.templatePath = kTemplates + "/" + CIntergrityPrintContent::GetTemplateName(style);
    request.outputPath = out;
    return WriteIntegrityWordReport(request);
}

TEST(IntegrityWordLibreOfficeTest, EachTemplatePrintsAPagePerPile)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    scratch::ScratchFolder folder;
    RecordingMessageSink sink;
    const struct {
        int language;
        int style;
        const char* out;
        std::vector<std::string> captions;
        // Margins all round, mm; 0 the report's defaults. The Universal
        // template's curve row is as high as its picture: it narrows with
        // the text between 40 mm margins and keeps its shape, so that a
        // pile still takes one page (it took two).
        int margins = 0;
    } cases[] = {
        {kChinese, 0, "universal.docx", {"工程名称", "桩号", "完整性评价", "信号曲线"}},
        {kEnglish, 0, "english.docx", {"Project Name", "Pile ID", "Integrity", "Signal Curve"}},
        {kChinese, 1, "jiangsu.docx", {"工程名称：", "桩号：", "检测日期：", "信号曲线："}},
        {kEnglish, 0, "english-40mm.docx", {"Project Name", "Pile ID", "Integrity", "Signal Curve"}, 40},
    };
    std::vector<std::vector<std::string>> piles;
    for (const auto& c : cases) {
        LanguageScope scope(c.language);
        CReportDictionary dictionary;
        piles.push_back(LoadPiles(dictionary));
        const IntegrityWordResult result = WriteReport(c.style, dictionary, 3, folder / c.out, c.margins);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.pages, 3);
    }
    EXPECT_EQ(sink.count(), 0u);

    const std::string profile = "-env:UserInstallation=file://" + folder.path() + "/profile";
    ASSERT_TRUE(RunProgram({tools.soffice, profile, "--headless", "--convert-to", "pdf", "--outdir", folder.path(),
                            folder / "universal.docx", folder / "english.docx", folder / "jiangsu.docx",
                            folder / "english-40mm.docx"},
                           folder / "soffice.log", std::chrono::seconds(240)))
        << scratch::ReadText(folder / "soffice.log");

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.out);
        const std::string pdf = folder / (std::string(c.out).substr(0, std::string(c.out).size() - 5) + ".pdf");
        ASSERT_TRUE(std::filesystem::exists(pdf));
        ASSERT_TRUE(RunProgram({tools.pdfinfo, pdf}, folder / "info.txt", std::chrono::seconds(60)));
        EXPECT_NE(scratch::ReadText(folder / "info.txt").find("Pages:           3\n"), std::string::npos)
            << scratch::ReadText(folder / "info.txt");
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            ASSERT_TRUE(RunProgram({tools.pdftotext, "-enc", "UTF-8", "-f", std::to_string(page), "-l",
                                    std::to_string(page), pdf, folder / "page.txt"},
                                   folder / "log.txt", std::chrono::seconds(60)));
            const std::string text = scratch::ReadText(folder / "page.txt");
            EXPECT_NE(text.find(piles[i][static_cast<std::size_t>(page - 1)]), std::string::npos) << text;
            for (const std::string& caption : c.captions)
                EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n--- in ---\n" << text;
        }
        // Keep the documents for a look when asked to.
        if (const char* keep = std::getenv("TARVEX_KEEP_REPORTS")) {
            std::error_code ec;
            std::filesystem::copy_file(pdf, std::string(keep) + "/" + std::filesystem::path(pdf).filename().string(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            std::filesystem::copy_file(folder / c.out, std::string(keep) + "/" + c.out,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
}

// A value stands whole on one line of its template cell: the JiangSu
// table's value cells are a quarter of the text width, and a testing
// company's full name broke before its last character there
// ("南京岩土工程检测有限公" / "司"), in both templates and languages.
TEST(IntegrityWordLibreOfficeTest, LongValuesStayOnOneLineOfTheirCells)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    scratch::ScratchFolder folder;
    RecordingMessageSink sink;
    const std::string company = "南京岩土工程检测有限公司";
    const struct {
        int language;
        int style;
        const char* name;
    } cases[] = {{kChinese, 1, "jiangsu"}, {kChinese, 0, "universal"}, {kEnglish, 0, "english"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope scope(c.language);
        auto frame = std::make_unique<FrameState>();
        ASSERT_TRUE(frame->OpenDataFile(kSamples + "/P07-20.QTV"));
        CTestInfo info = frame->GetTestInfo();
        info.m_strTestCompany = company;
        const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(*frame);
        CReportDictionary dictionary;
        dictionary.AppendValues(info, frame->GetTestParams(), *calc, appSettings().m_nFileType);
        const std::string docx = folder / (std::string(c.name) + ".docx");
        const IntegrityWordResult result = WriteReport(c.style, dictionary, 1, docx);
        ASSERT_TRUE(result.ok) << result.message;
        const std::string profile = "-env:UserInstallation=file://" + folder.path() + "/profile";
        ASSERT_TRUE(RunProgram({tools.soffice, profile, "--headless", "--convert-to", "pdf", "--outdir",
                                folder.path(), docx},
                               folder / "soffice.log", std::chrono::seconds(240)))
            << scratch::ReadText(folder / "soffice.log");
        const std::string pdf = folder / (std::string(c.name) + ".pdf");
        ASSERT_TRUE(RunProgram({tools.pdftotext, "-layout", "-enc", "UTF-8", pdf, folder / "page.txt"},
                               folder / "log.txt", std::chrono::seconds(60)));
        const std::string text = scratch::ReadText(folder / "page.txt");
        EXPECT_NE(text.find(company), std::string::npos) << text;
    }
    EXPECT_EQ(sink.count(), 0u);
}

} // namespace
