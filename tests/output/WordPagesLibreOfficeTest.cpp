// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWordOffice.h"

#include "DocxContents.h"
#include "MessageSink.h"
#include "RunProgram.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// A curve picture as the picture export writes one.
void WriteCurve(const std::string& path)
{
    // Draws a white 480 x 240 picture with a black frame inset 20 px on each side (x 20 to 460, y
    // 20 to 220) and a red sine curve inside it.
    QImage image(480, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(20, 20, 440, 200);
    painter.setPen(QPen(Qt::red, 3));
    // Each 4 px step joins the curve's value at x to its value at x + 4 (the second argument, (x -
    // 16) / 40, is (x + 4 - 20) / 40), centred on y 120 with amplitude 80, so it stays within y 40
    // to 200, inside the frame; the last segment ends at x 460.
    for (int x = 20; x < 460; x += 4)
        painter.drawLine(x, 120 - static_cast<int>(80 * std::sin((x - 20) / 40.0)), x + 4,
                         120 - static_cast<int>(80 * std::sin((x - 16) / 40.0)));
    painter.end();
    // A failed fatal assertion here only returns from WriteCurve, not from the test that called
    // it.
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// The pages of a PDF as text, split at the form feeds pdftotext puts
// between them.
std::vector<std::string> Pages(const std::string& text)
{
    // Each form feed closes the page before it, so an empty page between two form feeds is kept as
    // an empty string.
    std::vector<std::string> pages;
    std::size_t from = 0;
    // The next search starts just past the last form feed; e.g. "A\fB\f" gives {"A", "B"}.
    for (std::size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', from)) {
        pages.push_back(text.substr(from, ff - from));
        from = ff + 1;
    }
    // Text after the last form feed is a page only if it holds more than newlines: "A\fB" gives
    // {"A", "B"}, while "A\fB\f\n" drops the trailing "\n".
    if (from < text.size() && text.find_first_not_of("\n", from) != std::string::npos)
        pages.push_back(text.substr(from));
    return pages;
}

// A report as the integrity report writes one: the template's page with
// its table filled and a curve, repeated per pile, with header, footer
// and page numbers from the page settings; and a plain document whose
// numbering starts at 5.
TEST(WordPagesLibreOfficeTest, SampleReportPagesAsTheOfficeSuiteShowsThem)
{
    // Without the office suite and both PDF tools the test fails at once with the install hint.
    const OfficeTools tools = FindOfficeTools();
    ASSERT_TRUE(tools.Found()) << kInstallOfficeTools;
    const std::string& soffice = tools.soffice;
    const std::string& pdftotext = tools.pdftotext;
    const std::string& pdfinfo = tools.pdfinfo;

    // Under the Chinese language scope, page-number format 2 is written as "第", the page field and
    // "页", so the expected pages read 第5页, 第6页 and 第7页.
    LanguageScope scope(kChinese);
    scratch::ScratchFolder folder;
    RecordingMessageSink sink;
    ASSERT_TRUE(docx::Zip(folder / "report.dotx", docx::TemplateParts(true)));
    WriteCurve(folder / "curve.png");

    // Positions 0, 1 and 2 are left, centre and right: header centred, footer right, page numbers
    // left, counting from 5.
    CPrintPageSettings settings;
    settings.SetReportDefaults();
    settings.m_strHeader = "Tarvex 桩基动测报告";
    settings.m_nHeaderPosition = 1;
    settings.m_strFooter = "Velmaris 检测中心";
    settings.m_nFooterPosition = 2;
    settings.m_nPageNumberAlign = 0;
    settings.m_nPageNumberFormat = 2;
    settings.m_nStartNumber = 5;
    {
        CWordOffice word;
        ASSERT_TRUE(word.NewDocument(folder / "report.dotx"));
        CWordPageLayout layout;
        settings.ToWordPageLayout(layout);
        word.ApplyPageLayout(&layout);
        const int table = word.FindTableByBookmark("tbProject");
        ASSERT_EQ(table, 1);
        ASSERT_TRUE(word.SelectTable(table));
        word.SetCellText(1, 2, "P07 桩");
        word.m_wdSel->EndKey(WordSelection::kStory, 0);
        word.m_wdSel->TypeParagraph();
        // A height of 0 keeps the picture's proportions: 480 x 240 px at 360 pt wide comes out 180
        // pt high.
        ASSERT_TRUE(word.InsertPicture(folder / "curve.png", 360.0f, 0.0f));
        word.m_wdSel->TypeParagraph();
        word.m_wdSel->TypeText("曲线 Curve P07");
        // Two copies of the last page give three pages, each with the filled table and the curve.
        ASSERT_TRUE(word.DuplicateLastPage(2));
        word.WriteHeaderFooter(settings);
        ASSERT_TRUE(word.SaveAs(folder / "report.docx"));
    }
    {
        // With no footer text, the centred page number is the footer's only content.
        CPrintPageSettings numbers;
        numbers.m_nPageNumberAlign = 1;
        numbers.m_nStartNumber = 5;
        CWordOffice word;
        ASSERT_TRUE(word.NewDocument(""));
        word.m_wdSel->TypeText("Page A");
        ASSERT_TRUE(word.NewPage());
        word.m_wdSel->TypeText("Page B");
        word.WriteHeaderFooter(numbers);
        ASSERT_TRUE(word.SaveAs(folder / "numbers.docx"));
    }
    // Neither document should have sent the writer's message sink any message.
    EXPECT_EQ(sink.count(), 0u);

    // A profile of its own: other tests may run the office suite at the
    // same time, and two instances cannot share one.
    const std::string profile = "-env:UserInstallation=file://" + folder.path() + "/profile";
    // One run converts both documents; on failure the suite's log is printed with the assertion.
    ASSERT_TRUE(RunProgram({soffice, profile, "--headless", "--convert-to", "pdf", "--outdir", folder.path(),
                            folder / "report.docx", folder / "numbers.docx"},
                           folder / "soffice.log", std::chrono::seconds(240)))
        << scratch::ReadText(folder / "soffice.log");

    struct Expected {
        const char* pdf;
        int pages;
        std::vector<std::vector<std::string>> perPage;
    };
    const Expected expected[] = {
        {"report.pdf", 3,
         {{"Tarvex 桩基动测报告", "检测报告", "工程名称", "P07 桩", "曲线 Curve P07", "第5页", "Velmaris 检测中心"},
          {"Tarvex 桩基动测报告", "检测报告", "P07 桩", "曲线 Curve P07", "第6页", "Velmaris 检测中心"},
          {"Tarvex 桩基动测报告", "检测报告", "P07 桩", "曲线 Curve P07", "第7页", "Velmaris 检测中心"}}},
        {"numbers.pdf", 2, {{"Page A", "5"}, {"Page B", "6"}}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.pdf);
        const std::string pdf = folder / e.pdf;
        ASSERT_TRUE(std::filesystem::exists(pdf));
        ASSERT_TRUE(RunProgram({pdfinfo, pdf}, folder / "info.txt", std::chrono::seconds(60)));
        const std::string info = scratch::ReadText(folder / "info.txt");
        // pdfinfo pads the count to a fixed column after "Pages:", so the whole line with its
        // newline is matched.
        EXPECT_NE(info.find("Pages:           " + std::to_string(e.pages) + "\n"), std::string::npos) << info;
        ASSERT_TRUE(RunProgram({pdftotext, "-layout", "-enc", "UTF-8", pdf, folder / "text.txt"}, folder / "log.txt",
                               std::chrono::seconds(60)));
        const std::vector<std::string> pages = Pages(scratch::ReadText(folder / "text.txt"));
        // Checked first so that perPage[i] below stays in range.
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(e.pages));
        for (std::size_t i = 0; i < pages.size(); ++i)
            for (const std::string& line : e.perPage[i])
                EXPECT_NE(pages[i].find(line), std::string::npos) << "page " << i + 1 << ": " << line << "\n"
                                                                  << pages[i];
    }
    // The page number of the plain document is its footer's only text.
    ASSERT_TRUE(RunProgram({pdftotext, "-enc", "UTF-8", folder / "numbers.pdf", folder / "plain.txt"},
                           folder / "log.txt", std::chrono::seconds(60)));
    // Read without -layout, so a centred number is not padded with leading blanks.
    const std::vector<std::string> plain = Pages(scratch::ReadText(folder / "plain.txt"));
    ASSERT_EQ(plain.size(), 2u);
    // Only the first page is checked: its "5" must stand alone on a line.
    EXPECT_NE(plain[0].find("\n5\n"), std::string::npos) << plain[0];

    // Kept for a look at the pages when the test is run by hand.
    if (const char* keep = std::getenv("TARVEX_KEEP_SAMPLE"))
        for (const char* name : {"report.pdf", "numbers.pdf", "report.docx", "numbers.docx"})
            std::filesystem::copy_file(folder / name, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
}

} // namespace
