// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCustomerIntergrityReport.h"
#include "CIntergrityReport.h"
#include "IntegrityTemplates.h"
#include "IntegrityWordExport.h"

#include "CCaseCalc.h"
#include "CReportDictionary.h"
#include "CTestInfo.h"
#include "DataFileType.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "TestParamBlock.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "Unprivileged.h"
#include "WordDocument.h"
#include "../files/ScratchFolder.h"
#include "../output/DocxContents.h"

#include <QString>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using scratch::ScratchFolder;
using tinyxml2::XMLElement;

const std::string kTemplates = TemplatesDir();

CTestInfo Info(const std::string& pile, const std::string& project = "Harbour Road")
{
    CTestInfo info;
    info.m_strProjectName = project;
    info.m_strTestCompany = "Lab";
    info.m_strOperator = "Li";
    info.m_strTestDate = "2024-03-05";
    info.m_strTestTime = "10:11:12";
    info.m_strPileId = pile;
    return info;
}

TestParamBlock Params()
{
    TestParamBlock params;
    params.testLength = 12.0f;
    params.area = 0.1256637f;
    params.waveSpeed = 3.8f;
    return params;
}

// One pile's texts are current, as for a report of the open record.
void OnePile(CReportDictionary& dictionary, const std::string& pile = "P7")
{
    const CCaseCalc calc;
    dictionary.SetValues(Info(pile), Params(), calc, DataFileType::Qtv);
}

void Piles(CReportDictionary& dictionary, const std::vector<std::string>& piles)
{
    const CCaseCalc calc;
    for (const std::string& pile : piles)
        dictionary.AppendValues(Info(pile, "Project " + pile), Params(), calc, DataFileType::Qtv);
}

// A minimal enhanced metafile of that size: what the painter hands over.
bool WriteEmf(const std::string& path, int widthMm, int heightMm)
{
    std::string bytes(108, '\0');
    auto put = [&bytes](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFFu);
    };
    put(0, 1);
    put(4, 108);
    put(32, static_cast<std::uint32_t>(widthMm * 100));
    put(36, static_cast<std::uint32_t>(heightMm * 100));
    put(40, 0x464D4520u);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// Records each picture asked for: its size and the pile whose values were
// selected when it was painted.
struct PictureLog {
    struct Call {
        int widthMm;
        int heightMm;
        std::string pile;
    };
    std::vector<Call> calls;

    CurvePictureFunction Function()
    {
        return [this](CIntergrityPrintContent&, CReportDictionary& dictionary, int w, int h, const std::string& path) {
            calls.push_back({w, h, dictionary.Lookup(g_UiLanguage == 1 ? "Pile ID" : "桩号", "")});
            return WriteEmf(path, w, h);
        };
    }
};

std::vector<std::string> CellTexts(CWordOffice& word, int row)
{
    std::vector<std::string> texts;
    for (const auto& [r, c] : word.GetTableCells())
        if (r == row)
            texts.push_back(word.GetCellText(r, c));
    return texts;
}

using Texts = std::vector<std::string>;

// A table of captions and value cells for the filler, in a package of its
// own: 4 grid columns of 1000 twips; rows 4 and 5 hold the curve
// placeholder with and without a colon at 100 pt exactly, row 6 with an
// ASCII colon in a row of no fixed height.
std::string PairingTemplate(const ScratchFolder& folder)
{
    docx::Parts parts = docx::TemplateParts(false);
    auto cell = [](const std::string& text, int span = 1) {
        return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(1000 * span) + "\" w:type=\"dxa\"/>"
               + (span > 1 ? "<w:gridSpan w:val=\"" + std::to_string(span) + "\"/>" : std::string()) + "</w:tcPr><w:p>"
               + (text.empty() ? std::string() : "<w:r><w:t>" + text + "</w:t></w:r>") + "</w:p></w:tc>";
    };
    const std::string fixed = R"(<w:trPr><w:trHeight w:val="2000" w:hRule="exact"/></w:trPr>)";
    parts["word/document.xml"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:tbl><w:tblPr/>"
        "<w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>"
        "<w:tr>" + cell("工程名称") + cell("") + cell("") + cell("审核人") + "</w:tr>"
        "<w:tr>" + cell("") + cell("检测单位") + cell("") + cell("") + "</w:tr>"
        "<w:tr>" + cell("审核人") + cell("") + cell("桩号") + cell("") + "</w:tr>"
        "<w:tr>" + fixed + cell("信号曲线", 4) + "</w:tr>"
        "<w:tr>" + fixed + cell("信号曲线：", 4) + "</w:tr>"
        "<w:tr>" + cell("信号曲线:", 4) + "</w:tr>"
        "</w:tbl><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
    const std::string path = folder / "pairing.docx";
    EXPECT_TRUE(docx::Zip(path, parts));
    return path;
}

// Captions meet values only to their right; the curve cell takes the
// picture under its caption, 10 mm lower than the cell.
TEST(IntegrityWordReportTest, CaptionsPairWithTheCellToTheirRight)
{
    LanguageScope chinese(kChinese);
    ScratchFolder folder;
    RecordingMessageSink sink;
    CReportDictionary dictionary;
    OnePile(dictionary);
    CIntergrityPrintContent content(nullptr, {});

    CIntergrityReport report;
    PictureLog pictures;
    report.SetCurvePicture(pictures.Function());
    ASSERT_TRUE(report.NewDocument(PairingTemplate(folder)));
    report.CCustomDocReport::WriteReport(&content, &dictionary);
    report.FillTemplateTable(1);
    ASSERT_TRUE(report.SelectTable(1));
    // Two empty cells after a caption: only the first; a caption with no
    // cell right of it gives nothing.
    EXPECT_EQ(CellTexts(report, 1), (Texts{"工程名称", "HarbourRoad", "", "审核人"}));
    // A value cell under a caption, not beside one, stays empty.
    EXPECT_EQ(CellTexts(report, 2), (Texts{"", "检测单位", "Lab", ""}));
    // The reviewer's value is empty: its cell stays empty.
    EXPECT_EQ(CellTexts(report, 3), (Texts{"审核人", "", "桩号", "P7"}));
    // Each placeholder spelling keeps its text, with the picture under it.
    EXPECT_EQ(CellTexts(report, 4), (Texts{"信号曲线\xEF\xBF\xBC"}));
    EXPECT_EQ(CellTexts(report, 5), (Texts{"信号曲线：\xEF\xBF\xBC"}));
    EXPECT_EQ(CellTexts(report, 6), (Texts{"信号曲线:\xEF\xBF\xBC"}));
    // 200 pt less the paddings is 66 mm; 100 pt is 35 mm, less 10 under
    // the caption; a row of no fixed height gives the default 184 x 155 mm.
    ASSERT_EQ(pictures.calls.size(), 3u);
    EXPECT_EQ(pictures.calls[0].widthMm, 66);
    EXPECT_EQ(pictures.calls[0].heightMm, 25);
    EXPECT_EQ(pictures.calls[1].heightMm, 25);
    EXPECT_EQ(pictures.calls[2].widthMm, 184);
    EXPECT_EQ(pictures.calls[2].heightMm, 145);
    EXPECT_EQ(sink.count(), 0u);

    // The base writer has no placeholder: no cell takes a picture.
    CCustomDocReport base;
    ASSERT_TRUE(base.NewDocument(PairingTemplate(folder)));
    base.WriteReport(&content, &dictionary);
    base.FillTemplateTable(1);
    ASSERT_TRUE(base.SelectTable(1));
    EXPECT_EQ(CellTexts(base, 3), (Texts{"审核人", "", "桩号", "P7"}));
    EXPECT_EQ(CellTexts(base, 4), (Texts{"信号曲线"}));
    EXPECT_EQ(base.m_nPictureWidthMm, 0);
}

// TakeNeighbourCaption uses a caption up, whatever its value.
TEST(IntegrityWordReportTest, ACaptionServesOneCell)
{
    CCustomDocReport report;
    CWordTableCell left(1, 2, 1);
    left.m_strText = "审核人";
    CWordTableCell above(1, 1, 2);
    above.m_strText = "桩号";
    report.m_CaptionCells = {left, above};
    EXPECT_EQ(report.TakeNeighbourCaption(2, 2, false), "桩号");
    EXPECT_EQ(report.TakeNeighbourCaption(2, 2, false), "");
    EXPECT_EQ(report.TakeNeighbourCaption(2, 2, true), "审核人");
    EXPECT_EQ(report.TakeNeighbourCaption(2, 2, true), "");
}

struct Written {
    docx::Parts parts;
    tinyxml2::XMLDocument main;
    // Text of each table, cell by cell ("|" after each cell, a line per row).
    std::vector<std::string> tables;
    std::vector<std::string> paragraphs;
    int drawings = 0;
};

void CollectTables(const XMLElement* body, Written& out)
{
    for (const XMLElement* t = body->FirstChildElement(); t != nullptr; t = t->NextSiblingElement()) {
        if (std::string(t->Name()) == "w:p") {
            out.paragraphs.push_back(docx::Text(t));
            continue;
        }
        if (std::string(t->Name()) != "w:tbl")
            continue;
        std::string text;
        for (const XMLElement* r = t->FirstChildElement("w:tr"); r != nullptr; r = r->NextSiblingElement("w:tr")) {
            for (const XMLElement* c = r->FirstChildElement("w:tc"); c != nullptr; c = c->NextSiblingElement("w:tc"))
                text += docx::Text(c) + "|";
            text += "\n";
        }
        out.tables.push_back(text);
    }
}

void Read(const std::string& path, Written& out)
{
    out.parts = docx::Unzip(path);
    ASSERT_TRUE(docx::IsConsistent(out.parts));
    ASSERT_EQ(out.main.Parse(out.parts["word/document.xml"].c_str()), tinyxml2::XML_SUCCESS);
    CollectTables(docx::Find(out.main.RootElement(), "w:body"), out);
    for (std::size_t at = out.parts["word/document.xml"].find("<w:drawing>"); at != std::string::npos;
         at = out.parts["word/document.xml"].find("<w:drawing>", at + 1))
        ++out.drawings;
}

// Runs the whole export through the entry function.
IntegrityWordResult Export(const std::string& templatePath, const std::string& out, CIntergrityPrintContent& content,
                           CReportDictionary& dictionary, int piles, PictureLog& pictures)
{
    IntegrityWordRequest request;
    request.content = &content;
    request.dictionary = &dictionary;
    request.pileCount = piles;
    request.templatePath = templatePath;
    request.outputPath = out;
    request.paintCurves = pictures.Function();
    return WriteIntegrityWordReport(request);
}

// The items switched off are emptied or merged away before the fill; the
// values land beside the captions that stay.
TEST(IntegrityWordReportTest, SwitchedOffItemsAreMergedAway)
{
    using F = CIntergrityPrintContent;
    struct Case {
        const char* name;
        std::vector<std::pair<F::Flag, int>> flags;
        const char* project;
        const char* pileRow1;
        const char* pileRow3;
        const char* pileRows45;
    };
    const Case cases[] = {
        {"defaults", {},
         "工程名称|HarbourRoad|\n检测单位|Lab|检测人员|Li|\n",
         "桩号|P7|检测日期|2024-03-05|\n",
         "完整性系数|1.00|完整性类别|I|||\n",
         "完整性评价|桩身完整|\n信号曲线|\n"},
        {"area only", {{F::printAR, 1}, {F::printTestDate, 0}},
         nullptr, "桩号|P7|截面积(m²)|0.1257|\n", nullptr, nullptr},
        {"neither area nor date", {{F::printAR, 0}, {F::printTestDate, 0}},
         nullptr, "桩号|P7|\n", nullptr, nullptr},
        {"all on", {{F::printAR, 1}, {F::printTestTime, 1}, {F::printReviewer, 1}, {F::printOperatcr, 0}, {F::printDFN, 1}},
         "工程名称|HarbourRoad|审核人||\n检测单位|Lab|\n",
         "桩号|P7|截面积(m²)|0.1257|检测日期/时间|2024-03-0510:11:12|\n",
         "完整性系数|1.00|完整性类别|I|贯入度(mm)|", nullptr},
        // The description row and the curve cell become one cell that still
        // takes the picture.
        {"no description", {{F::printDescription, 0}}, nullptr, nullptr, nullptr, "信号曲线|\n|\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope chinese(kChinese);
        ScratchFolder folder;
        RecordingMessageSink sink;
        CReportDictionary dictionary;
        OnePile(dictionary);
        CIntergrityPrintContent content(nullptr, {});
        for (const auto& [flag, value] : c.flags)
            content.m_nFlags[flag] = value;
        PictureLog pictures;
        const IntegrityWordResult result =
            Export(kTemplates + "/QTVTARVEX.docx", folder / "out.docx", content, dictionary, 1, pictures);
        ASSERT_TRUE(result.ok) << result.message;
        Written out;
        Read(folder / "out.docx", out);
        ASSERT_EQ(out.tables.size(), 2u);
        const std::string& pile = out.tables[1];
        const auto row = [&pile](int n) {
            std::size_t from = 0;
            for (int i = 1; i < n; ++i)
                from = pile.find('\n', from) + 1;
            return pile.substr(from, pile.find('\n', from) + 1 - from);
        };
        auto strip = [](std::string s) {
            std::erase(s, ' ');
            return s;
        };
        if (c.project != nullptr) {
            EXPECT_EQ(strip(out.tables[0]), c.project);
        }
        if (c.pileRow1 != nullptr) {
            EXPECT_EQ(strip(row(1)), c.pileRow1);
        }
        // The row's start: what follows a shown DFN caption is its value.
        if (c.pileRow3 != nullptr) {
            const std::string row3 = strip(row(3));
            EXPECT_EQ(row3.rfind(c.pileRow3, 0), 0u) << row3;
            EXPECT_EQ(row3.find("||", std::string(c.pileRow3).size() - 1), std::string::npos) << row3;
        }
        if (c.pileRows45 != nullptr) {
            EXPECT_EQ(strip(row(4) + row(5)), c.pileRows45);
        }
        EXPECT_EQ(pictures.calls.size(), 1u);
        EXPECT_EQ(out.drawings, 1);
        EXPECT_EQ(sink.count(), 0u);
    }
}

// Each pile gets its page: the template's two tables are copied per pile
// and filled with that pile's values, the picture painted for that pile.
TEST(IntegrityWordReportTest, ThreePilesFillTheirOwnTables)
{
    LanguageScope chinese(kChinese);
    ScratchFolder folder;
    RecordingMessageSink sink;
    CReportDictionary dictionary;
    Piles(dictionary, {"P1", "P2", "P3"});
    CIntergrityPrintContent content(nullptr, {});
    PictureLog pictures;
    const IntegrityWordResult result =
        Export(kTemplates + "/QTVTARVEX.docx", folder / "out.docx", content, dictionary, 3, pictures);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.pages, 3);
    Written out;
    Read(folder / "out.docx", out);
    ASSERT_EQ(out.tables.size(), 6u);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const std::string pile = "P" + std::to_string(p + 1);
        EXPECT_EQ(out.tables[2 * p].rfind("工程名称|Project " + pile + "|", 0), 0u) << out.tables[2 * p];
        EXPECT_EQ(out.tables[2 * p + 1].rfind("桩号|" + pile + "|", 0), 0u) << out.tables[2 * p + 1];
        ASSERT_EQ(pictures.calls.size(), 3u);
        EXPECT_EQ(pictures.calls[static_cast<std::size_t>(p)].pile, pile);
        // The template's cell, 184 mm across, narrowed with its table to
        // the text between the page layout's default margins (20 and
        // 15 mm): 175 mm; its row, 155 mm high, in the same proportion
        // (147.4 mm) less the caption line (10 mm).
        EXPECT_EQ(pictures.calls[static_cast<std::size_t>(p)].widthMm, 175);
        EXPECT_EQ(pictures.calls[static_cast<std::size_t>(p)].heightMm, 137);
    }
    EXPECT_EQ(out.drawings, 3);
    EXPECT_EQ(sink.count(), 0u);

    // Asked to, the saved document is opened, as it was saved.
    std::vector<std::string> opened;
    const CWordOffice::OpenFunction previous = CWordOffice::SetOpenFunction([&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    IntegrityWordRequest request;
    request.content = &content;
    request.dictionary = &dictionary;
    request.pileCount = 3;
    request.templatePath = kTemplates + "/QTVTARVEX.docx";
    request.outputPath = folder / "shown.docx";
    request.paintCurves = pictures.Function();
    request.openWhenDone = true;
    EXPECT_TRUE(WriteIntegrityWordReport(request).ok);
    CWordOffice::SetOpenFunction(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{folder / "shown.docx"}));
    EXPECT_EQ(docx::Unzip(folder / "shown.docx").at("word/document.xml"), out.parts.at("word/document.xml"));
}

// The Universal template without its bookmarks; optionally with only its
// first table.
std::string WithoutBookmarks(const ScratchFolder& folder, bool firstTableOnly)
{
    const DocxPackage package = IntegrityTemplates::Universal(false);
    docx::Parts parts(package.Parts().begin(), package.Parts().end());
    std::string& xml = parts["word/document.xml"];
    for (const char* tag : {"<w:bookmarkStart ", "<w:bookmarkEnd "})
        for (std::size_t at = xml.find(tag); at != std::string::npos; at = xml.find(tag))
            xml.erase(at, xml.find("/>", at) + 2 - at);
    if (firstTableOnly) {
        const std::size_t second = xml.find("<w:tbl>", xml.find("</w:tbl>"));
        xml.erase(second, xml.find("</w:tbl>", second) + 8 - second);
    }
    const std::string path = folder / (firstTableOnly ? "one.docx" : "plain.docx");
    EXPECT_TRUE(docx::Zip(path, parts));
    return path;
}

// Without the bookmarks every pile still gets its page with the first two
// tables of its copy; a table the template lacks is left out, never
// replaced by another pile's.
TEST(IntegrityWordReportTest, TemplateWithoutBookmarksStillGivesAPagePerPile)
{
    LanguageScope chinese(kChinese);
    ScratchFolder folder;
    RecordingMessageSink sink;
    CReportDictionary dictionary;
    Piles(dictionary, {"P1", "P2"});
    CIntergrityPrintContent content(nullptr, {});
    {
        PictureLog pictures;
        const IntegrityWordResult result =
            Export(WithoutBookmarks(folder, false), folder / "plain-out.docx", content, dictionary, 2, pictures);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.pages, 2);
        Written out;
        Read(folder / "plain-out.docx", out);
        ASSERT_EQ(out.tables.size(), 4u);
        EXPECT_EQ(out.tables[2].rfind("工程名称|Project P2|", 0), 0u) << out.tables[2];
        EXPECT_EQ(out.tables[3].rfind("桩号|P2|", 0), 0u) << out.tables[3];
    }
    {
        PictureLog pictures;
        const IntegrityWordResult result =
            Export(WithoutBookmarks(folder, true), folder / "one-out.docx", content, dictionary, 2, pictures);
        ASSERT_TRUE(result.ok) << result.message;
        Written out;
        Read(folder / "one-out.docx", out);
        ASSERT_EQ(out.tables.size(), 2u);
        EXPECT_EQ(out.tables[0].rfind("工程名称|Project P1|", 0), 0u) << out.tables[0];
        EXPECT_EQ(out.tables[1].rfind("工程名称|Project P2|", 0), 0u) << out.tables[1];
        EXPECT_TRUE(pictures.calls.empty());
    }
    {
        // No table at all: the report cannot be written, and it says so.
        docx::Parts parts = docx::TemplateParts(false);
        std::string& xml = parts["word/document.xml"];
        xml.erase(xml.find("<w:tbl>"), xml.find("</w:tbl>") + 8 - xml.find("<w:tbl>"));
        ASSERT_TRUE(docx::Zip(folder / "none.docx", parts));
        PictureLog pictures;
        const IntegrityWordResult result =
            Export(folder / "none.docx", folder / "none-out.docx", content, dictionary, 2, pictures);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "报告模板中没有可填写的表格。");
        EXPECT_FALSE(std::filesystem::exists(folder / "none-out.docx"));
    }
    EXPECT_EQ(sink.count(), 0u);
}

// Damaged template tables (cells missing, a continued merge with nothing
// above it, a span past any grid) are written around, never into.
TEST(IntegrityWordReportTest, DamagedTemplateTablesAreWrittenAround)
{
    LanguageScope chinese(kChinese);
    ScratchFolder folder;
    RecordingMessageSink sink;
    docx::Parts parts = docx::TemplateParts(false);
    parts["word/document.xml"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        "<w:tbl><w:tr><w:tc><w:p><w:bookmarkStart w:id=\"1\" w:name=\"tbProject\"/><w:r><w:t>工程名称</w:t></w:r>"
        "<w:bookmarkEnd w:id=\"1\"/></w:p></w:tc></w:tr></w:tbl><w:p/>"
        "<w:tbl><w:tr><w:tc><w:tcPr><w:vMerge/><w:gridSpan w:val=\"2147483647\"/></w:tcPr><w:p>"
        "<w:bookmarkStart w:id=\"2\" w:name=\"tbSinglePile\"/><w:r><w:t>桩号</w:t></w:r><w:bookmarkEnd w:id=\"2\"/></w:p></w:tc>"
        "<w:tc><w:tcPr><w:gridSpan w:val=\"2147483647\"/><w:tcW w:w=\"2147483647\" w:type=\"dxa\"/></w:tcPr><w:p/></w:tc></w:tr>"
        "<w:tr><w:tc><w:p><w:r><w:t>信号曲线</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>"
        "<w:sectPr/></w:body></w:document>";
    ASSERT_TRUE(docx::Zip(folder / "damaged.docx", parts));
    CReportDictionary dictionary;
    Piles(dictionary, {"P1", "P2"});
    CIntergrityPrintContent content(nullptr, {});
    content.m_nFlags[CIntergrityPrintContent::printDescription] = 0;
    PictureLog pictures;
    const IntegrityWordResult result =
        Export(folder / "damaged.docx", folder / "out.docx", content, dictionary, 2, pictures);
    ASSERT_TRUE(result.ok) << result.message;
    Written out;
    Read(folder / "out.docx", out);
    ASSERT_EQ(out.tables.size(), 4u);
    EXPECT_EQ(out.tables[0], "工程名称|\n");
    EXPECT_EQ(out.tables[3].rfind("桩号|P2|", 0), 0u) << out.tables[3];
}

// The JiangSu template: each page's labels are found through their own
// bookmarks, so a value longer than its caption moves nothing else.
TEST(IntegrityWordReportTest, CustomerLabelsLandOnTheirPiles)
{
    LanguageScope chinese(kChinese);
    ScratchFolder folder;
    RecordingMessageSink sink;
    CReportDictionary dictionary;
    Piles(dictionary, {"P1", "P2", "P-0000003-LONG"});
    CIntergrityPrintContent content(nullptr, {});
    content.m_nReportStyle = 1;

    CCustomerIntergrityReport report;
    PictureLog pictures;
    report.SetCurvePicture(pictures.Function());
    ASSERT_TRUE(report.NewDocument(kTemplates + "/江苏格式(2022-04-01).docx"));
    report.SetPileCount(3);
    ASSERT_TRUE(report.WriteReport(&content, &dictionary));
    EXPECT_EQ(report.m_PageMarks, (std::vector<std::string>{"PageMark1", "PageMark2"}));
    EXPECT_EQ(report.GetPageCount(), 3);
    ASSERT_TRUE(report.SaveAs(folder / "out.docx"));

    Written out;
    Read(folder / "out.docx", out);
    std::vector<std::string> pileLines;
    std::vector<std::string> projectLines;
    for (const std::string& p : out.paragraphs) {
        if (p.rfind("桩号：", 0) == 0)
            pileLines.push_back(p);
        if (p.rfind("工程名称：", 0) == 0)
            projectLines.push_back(p);
    }
    EXPECT_EQ(pileLines, (std::vector<std::string>{"桩号：P1        检测日期：2024-03-05",
                                                   "桩号：P2        检测日期：2024-03-05",
                                                   "桩号：P-0000003-LONG        检测日期：2024-03-05"}));
    EXPECT_EQ(projectLines, (std::vector<std::string>{"工程名称：Project P1", "工程名称：Project P2",
                                                      "工程名称：Project P-0000003-LONG"}));
    // The labels of pile 3 lie on page 3, after the second page mark.
    int mark = 0, markEnd = 0;
    ASSERT_TRUE(report.m_wdDoc->BookmarkSpan("PageMark2", mark, markEnd));
    const std::string text = report.m_wdDoc->GetText(mark, report.m_wdDoc->StoryLength());
    EXPECT_NE(text.find("P-0000003-LONG"), std::string::npos);
    EXPECT_EQ(text.find("P2"), std::string::npos);
    ASSERT_EQ(out.tables.size(), 6u);
    for (int p = 0; p < 3; ++p)
        EXPECT_NE(out.tables[static_cast<std::size_t>(2 * p)].find("|12.00|"), std::string::npos)
            << out.tables[static_cast<std::size_t>(2 * p)];
    ASSERT_EQ(pictures.calls.size(), 3u);
    EXPECT_EQ(pictures.calls[2].pile, "P-0000003-LONG");
    EXPECT_EQ(out.drawings, 3);
    EXPECT_EQ(sink.count(), 0u);
}

// Han characters or full-width punctuation; "²" of a unit is neither.
bool HasChineseText(const std::string& text)
{
    const QString decoded = QString::fromUtf8(text);
    return std::any_of(decoded.begin(), decoded.end(), [](QChar c) {
        return c.script() == QChar::Script_Han || (c.unicode() >= 0x3000 && c.unicode() <= 0x303F)
            || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    });
}

// The English report holds English captions only, also where the writer
// rewrites a caption, so the date and area are filled.
TEST(IntegrityWordReportTest, EnglishReportHasEnglishCaptionsOnly)
{
    using F = CIntergrityPrintContent;
    LanguageScope english(kEnglish);
    ScratchFolder folder;
    RecordingMessageSink sink;
    for (const bool areaOn : {false, true}) {
        SCOPED_TRACE(areaOn);
        CReportDictionary dictionary;
        OnePile(dictionary);
        CIntergrityPrintContent content(nullptr, {});
        content.m_nFlags[F::printAR] = areaOn ? 1 : 0;
        content.m_nFlags[F::printTestDate] = areaOn ? 0 : 1;
        content.m_nFlags[F::printTestTime] = 0;
        PictureLog pictures;
        const IntegrityWordResult result =
            Export(kTemplates + "/QTVTARVEX_Eng.docx", folder / "en.docx", content, dictionary, 1, pictures);
        ASSERT_TRUE(result.ok) << result.message;
        Written out;
        Read(folder / "en.docx", out);
        ASSERT_EQ(out.tables.size(), 2u);
        const std::string all = docx::Text(out.main.RootElement());
        EXPECT_FALSE(HasChineseText(all)) << all;
        const std::string row1 = areaOn ? "Pile ID|P7|Pile Area (m²)|0.1257|\n" : "Pile ID|P7|Date Testing|2024-03-05|\n";
        EXPECT_EQ(out.tables[1].rfind(row1, 0), 0u) << out.tables[1];
        EXPECT_EQ(pictures.calls.size(), 1u);
    }
    EXPECT_EQ(sink.count(), 0u);
}

// What the entry function says when it cannot write the report; nothing is
// shown by it, and no file is left behind.
TEST(IntegrityWordReportTest, EntryRefusesMissingMacroAndUnwritable)
{
    LanguageScope chinese(kChinese);
    ScratchFolder folder;
    RecordingMessageSink sink;
    CReportDictionary dictionary;
    OnePile(dictionary);
    CIntergrityPrintContent content(nullptr, {});
    PictureLog pictures;
    ASSERT_TRUE(docx::Zip(folder / "macros.docx", docx::TemplateParts(false, true)));
    std::filesystem::create_directory(folder / "locked");
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const struct {
        std::string templatePath;
        std::string out;
        std::string message;
    } cases[] = {
        {folder / "missing.docx", folder / "a.docx", "报告模板\"" + (folder / "missing.docx") + "\"不存在，导出Doc失败！"},
        {folder / "macros.docx", folder / "b.docx", "报告模板\"" + (folder / "macros.docx") + "\"含有宏，不能使用含宏的模板！"},
    };
    for (const auto& c : cases) {
        const IntegrityWordResult result = Export(c.templatePath, c.out, content, dictionary, 1, pictures);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(std::filesystem::exists(c.out));
    }
    // A read-only folder stops only a user who is not root: that case runs
    // as one. The pictures pass through the program's temporary folder,
    // which an earlier case of a run as root made root's: it goes to that
    // user too, so that only the locked folder stops the report.
    unprivileged::Hand(folder.path());
    unprivileged::Hand(GetTempFolder());
    EXPECT_TRUE(unprivileged::Run([&] {
        const IntegrityWordResult result =
            Export(kTemplates + "/QTVTARVEX.docx", folder / "locked/out.docx", content, dictionary, 1, pictures);
        return !result.ok && result.message.find("locked/out.docx") != std::string::npos
               && !std::filesystem::exists(folder / "locked/out.docx");
    }));
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(sink.count(), 0u);
}

// The templates that ship are what their description makes, byte for
// byte, and each opens as a document with the bookmarks the writers find.
TEST(IntegrityWordReportTest, ShippedTemplatesAreTheGeneratedOnes)
{
    for (const IntegrityTemplates::Template& t : IntegrityTemplates::All()) {
        SCOPED_TRACE(t.fileName);
        std::ifstream in(kTemplates + "/" + t.fileName, std::ios::binary);
        const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<std::uint8_t> made = t.package.ToBytes();
        EXPECT_EQ(shipped, std::string(made.begin(), made.end()));

        WordDocument::LoadError why = WordDocument::LoadError::None;
        int error = 0;
        const auto doc = WordDocument::Load(kTemplates + "/" + t.fileName, why, error);
        ASSERT_NE(doc, nullptr);
        const std::vector<std::string> names = doc->BookmarkNames();
        const bool jiangSu = t.fileName.rfind("QTVTARVEX", 0) != 0;
        const std::vector<std::string> expected =
            jiangSu ? std::vector<std::string>{"lbProjectName", "lbPileNo", "lbTestDate", "tbPile", "tbCurve", "lbTester"}
                    : std::vector<std::string>{"tbProject", "tbSinglePile"};
        EXPECT_EQ(names, expected);
    }
    // From the build tree the program finds them among the sources.
    for (const int language : {kChinese, kEnglish}) {
        LanguageScope scope(language);
        for (const int style : {0, 1})
            EXPECT_TRUE(std::filesystem::is_regular_file(GetIntegrityTemplatePath(style))) << GetIntegrityTemplatePath(style);
    }
}

} // namespace
