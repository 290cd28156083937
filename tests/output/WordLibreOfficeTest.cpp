// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWordOffice.h"

#include "DocxContents.h"
#include "MessageSink.h"
#include "RunProgram.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// A report written with every operation of the writer, from a template
// and from a blank document, with Chinese and Latin text.
void WriteSample(CWordOffice& word)
{
    word.m_wdSel->EndKey(WordSelection::kStory, 0);
    word.m_wdSel->TypeParagraph();
    word.SetFont("黑体", "Arial", 16.0f, true);
    word.m_wdSel->TypeText("单桩竖向抗压承载力 Capacity Report");
    // The title alone is centred: the current range is narrowed to it, as
    // the reports do for a cell.
    word.m_wdSel->HomeKey(WordSelection::kLine, 1);
    word.m_wdRange = word.m_wdSel->Range();
    word.SetParagraphAlignment(1);
    word.m_wdSel->EndKey(WordSelection::kStory, 0);
    word.m_wdSel->TypeParagraph();
    word.ApplyNormalStyle();
    word.SetFont("宋体", "Times New Roman", 10.5f, false);
    word.m_wdRange = word.m_wdSel->Range();
    word.SetParagraphAlignment(0);
    word.m_wdSel->EndKey(WordSelection::kStory, 0);
    word.m_wdSel->TypeText("桩号 P07, RMX = 1200.0 kN; 检测日期 2026-12-13.");
    word.m_wdSel->TypeParagraph();
    word.m_wdSel->TypeText("Details: ");
    word.AddHyperlink("https://example.com/tarvex/P07");
    word.MoveLeft();
    word.MoveRight();
    EXPECT_EQ(word.GetPageCount(), 1);
    word.m_wdSel->InsertBreak(WordSelection::kPageBreak);
    word.m_wdSel->TypeText("第二页 Second page");
    EXPECT_EQ(word.GetCurrentPage(), 2);
    EXPECT_FALSE(word.IsSelectionInTable());
    word.SelectWholeStory();
    word.m_wdSel->EndKey(WordSelection::kStory, 0);
}

TEST(WordLibreOfficeTest, OfficeSuiteOpensWhatWeWrite)
{
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    const std::string& soffice = tools.soffice;
    const std::string& pdftotext = tools.pdftotext;
    const std::string& pdfinfo = tools.pdfinfo;

    LanguageScope scope(kChinese);
    scratch::ScratchFolder folder;
    RecordingMessageSink sink;
    ASSERT_TRUE(docx::Zip(folder / "report.dotx", docx::TemplateParts(true)));
    {
        CWordOffice word;
        ASSERT_TRUE(word.NewDocument(folder / "report.dotx"));
        WriteSample(word);
        ASSERT_TRUE(word.SaveAs(folder / "template.docx"));
    }
    {
        CWordOffice word;
        ASSERT_TRUE(word.NewDocument(""));
        WriteSample(word);
        ASSERT_TRUE(word.SaveAs(folder / "blank.docx"));
    }
    EXPECT_EQ(sink.count(), 0u);

    // A profile of its own: other tests may run the office suite at the
    // same time, and two instances cannot share one.
    const std::string profile = "-env:UserInstallation=file://" + folder.path() + "/profile";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunProgram({soffice, profile, "--headless", "--convert-to", "pdf", "--outdir", folder.path(),
                     folder / "template.docx", folder / "blank.docx"},
                    folder / "soffice.log", std::chrono::seconds(240)))
        << scratch::ReadText(folder / "soffice.log");
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("conversion_seconds", std::to_string(seconds));
    std::printf("LibreOffice converted two documents in %.1f s\n", seconds);

    const struct {
        const char* pdf;
        const char* extra; // text only the template has
    } cases[] = {{"template.pdf", "工程名称"}, {"blank.pdf", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdf);
        const std::string pdf = folder / c.pdf;
        ASSERT_TRUE(std::filesystem::exists(pdf));
        ASSERT_TRUE(RunProgram({pdfinfo, pdf}, folder / "info.txt", std::chrono::seconds(60)));
        EXPECT_NE(scratch::ReadText(folder / "info.txt").find("Pages:           2\n"), std::string::npos)
            << scratch::ReadText(folder / "info.txt");
        ASSERT_TRUE(RunProgram({pdftotext, "-enc", "UTF-8", pdf, folder / "text.txt"}, folder / "log.txt", std::chrono::seconds(60)));
        const std::string text = scratch::ReadText(folder / "text.txt");
        std::vector<std::string> expected{"单桩竖向抗压承载力 Capacity Report", "桩号 P07, RMX = 1200.0 kN; 检测日期 2026-12-13.",
                                          "Details: https://example.com/tarvex/P07", "第二页 Second page"};
        if (c.extra != nullptr)
            expected.push_back(c.extra);
        for (const auto& line : expected)
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n--- in ---\n" << text;
        // The page break puts the last line alone on page 2.
        EXPECT_LT(text.find("Details"), text.find('\f'));
        EXPECT_GT(text.find("第二页"), text.find('\f'));
    }
    // Kept for a look at the pages when the test is run by hand.
    if (const char* keep = std::getenv("TARVEX_KEEP_SAMPLE"))
        for (const char* name : {"template.pdf", "blank.pdf", "template.docx", "blank.docx"})
            std::filesystem::copy_file(folder / name, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
}

} // namespace
