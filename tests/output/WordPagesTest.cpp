// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWordOffice.h"

#include "DecimalText.h"
#include "DocxContents.h"
#include "MessageSink.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include "EmfPaintDevice.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using scratch::ScratchFolder;
using tinyxml2::XMLElement;

std::string Attr(const XMLElement* e, const char* name)
{
    const char* v = e != nullptr ? e->Attribute(name) : nullptr;
    return v != nullptr ? v : "<none>";
}

void FindAll(const XMLElement* root, const char* name, std::vector<const XMLElement*>& out)
{
    for (const XMLElement* c = root->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        if (std::string(c->Name()) == name)
            out.push_back(c);
        FindAll(c, name, out);
    }
}

std::vector<const XMLElement*> All(const XMLElement* root, const char* name)
{
    std::vector<const XMLElement*> out;
    FindAll(root, name, out);
    return out;
}

// A saved document as an office suite reads it.
struct Saved {
    docx::Parts parts;
    tinyxml2::XMLDocument main;
    tinyxml2::XMLDocument rels;

    const XMLElement* Body() const { return docx::Find(main.RootElement(), "w:body"); }
    const XMLElement* Section() const { return Body()->LastChildElement("w:sectPr"); }
    // The part a relationship id of the main part names.
    std::string Target(const std::string& id) const
    {
        for (const XMLElement* r : All(rels.RootElement(), "Relationship"))
            if (Attr(r, "Id") == id)
                return "word/" + Attr(r, "Target");
        return {};
    }
};

void Save(CWordOffice& word, const ScratchFolder& folder, Saved& out)
{
    ASSERT_TRUE(word.SaveAs(folder / "out.docx"));
    out.parts = docx::Unzip(folder / "out.docx");
    ASSERT_TRUE(docx::IsConsistent(out.parts));
    ASSERT_EQ(out.main.Parse(out.parts["word/document.xml"].c_str()), tinyxml2::XML_SUCCESS);
    ASSERT_EQ(out.rels.Parse(out.parts["word/_rels/document.xml.rels"].c_str()), tinyxml2::XML_SUCCESS);
}

// Two tables: the first holds the bookmark "tbProject" and a value with
// its unit; the second has a fixed row of a 200 pt and a 100 pt cell.
docx::Parts TablesTemplate()
{
    docx::Parts parts = docx::TemplateParts(false);
    const std::string border = R"(<w:tblBorders><w:top w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
                               R"(<w:left w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
                               R"(<w:bottom w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
                               R"(<w:right w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
                               R"(<w:insideH w:val="single" w:sz="4" w:space="0" w:color="auto"/>)"
                               R"(<w:insideV w:val="single" w:sz="4" w:space="0" w:color="auto"/></w:tblBorders>)";
    parts["word/document.xml"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        R"(<w:p><w:r><w:t>检测报告</w:t></w:r></w:p>)"
        "<w:tbl><w:tblPr>" + border + R"(<w:tblCellMar><w:left w:w="108" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr>)"
        R"(<w:tblGrid><w:gridCol w:w="3000"/><w:gridCol w:w="3000"/></w:tblGrid>)"
        R"(<w:tr><w:tc><w:tcPr><w:tcW w:w="3000" w:type="dxa"/></w:tcPr><w:p>)"
        R"(<w:bookmarkStart w:id="0" w:name="tbProject"/><w:r><w:t>工程名称</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p></w:tc>)"
        R"(<w:tc><w:tcPr><w:tcW w:w="3000" w:type="dxa"/></w:tcPr><w:p><w:r><w:t xml:space="preserve">12.5 kN</w:t></w:r></w:p></w:tc></w:tr>)"
        R"(<w:tr><w:tc><w:p><w:r><w:t>桩号</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc></w:tr>)"
        R"(</w:tbl><w:p><w:r><w:t>Curves</w:t></w:r></w:p>)"
        "<w:tbl><w:tblPr>" + border + R"(</w:tblPr><w:tblGrid><w:gridCol w:w="4000"/><w:gridCol w:w="2000"/></w:tblGrid>)"
        R"(<w:tr><w:trPr><w:trHeight w:val="2000" w:hRule="exact"/></w:trPr>)"
        R"(<w:tc><w:tcPr><w:tcW w:w="4000" w:type="dxa"/></w:tcPr><w:p/></w:tc>)"
        R"(<w:tc><w:tcPr><w:tcW w:w="0" w:type="auto"/></w:tcPr><w:p/></w:tc></w:tr>)"
        R"(<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>)"
        R"(</w:tbl><w:p/>)"
        R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
        R"(<w:pgMar w:top="1134" w:right="851" w:bottom="851" w:left="1134" w:header="851" w:footer="992" w:gutter="0"/>)"
        R"(</w:sectPr></w:body></w:document>)";
    return parts;
}

// Every margin reaches the file in twentieths of a point at 2.835271 pt
// to the mm, on A4; the line grid follows the layout mode.
TEST(WordPagesTest, PageSetupInTwips)
{
    ScratchFolder folder;
    RecordingMessageSink sink;
    CWordOffice word;
    word.SetPageMargins(20, 20, 15, 15); // no document: nothing happens
    ASSERT_TRUE(word.NewDocument(""));
    word.SetPageMargins(20, 20, 15, 15);
    word.SetHeaderFooterDistance(9, 8);
    Saved saved;
    Save(word, folder, saved);
    const XMLElement* margins = saved.Section()->FirstChildElement("w:pgMar");
    EXPECT_EQ(Attr(margins, "w:top"), "1134");
    EXPECT_EQ(Attr(margins, "w:left"), "1134");
    EXPECT_EQ(Attr(margins, "w:bottom"), "851");
    EXPECT_EQ(Attr(margins, "w:right"), "851");
    EXPECT_EQ(Attr(margins, "w:header"), "510");
    EXPECT_EQ(Attr(margins, "w:footer"), "454");
    EXPECT_EQ(Attr(margins, "w:gutter"), "0");
    const XMLElement* size = saved.Section()->FirstChildElement("w:pgSz");
    EXPECT_EQ(Attr(size, "w:w"), "11906");
    EXPECT_EQ(Attr(size, "w:h"), "16838");

    // The report layout from the page settings, read back.
    struct Mode {
        int mode;
        const char* type;
        bool lines, chars;
    };
    const Mode modes[] = {{0, "default", false, false}, {1, "linesAndChars", true, true},
                          {2, "lines", true, false}, {3, "snapToChars", true, true}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        CWordOffice w;
        ASSERT_TRUE(w.NewDocument(""));
        // Start from a grid without a pitch, to see what each mode sets.
        w.m_wdDoc->SectionAt(0)->FirstChildElement("w:docGrid")->DeleteAttribute("w:linePitch");
        CPrintPageSettings settings;
        settings.SetReportDefaults();
        settings.m_strHeader = "H";
        settings.m_nLayoutMode = m.mode;
        CWordPageLayout layout;
        settings.ToWordPageLayout(layout);
        w.ApplyPageLayout(&layout);
        EXPECT_EQ(w.m_PageLayout.m_nLayoutMode, m.mode);
        const XMLElement* grid = w.m_wdDoc->SectionAt(0)->FirstChildElement("w:docGrid");
        EXPECT_EQ(Attr(grid, "w:type"), m.type);
        EXPECT_EQ(grid->Attribute("w:linePitch") != nullptr, m.lines);
        EXPECT_EQ(grid->Attribute("w:charSpace") != nullptr, m.chars);

        CWordPageLayout back;
        back.m_bHeader = 1;
        back.m_bFooter = 1;
        w.ReadPageLayout(&back, &settings);
        EXPECT_NEAR(back.m_fLeftMargin, 36.859f, 0.05f);
        EXPECT_NEAR(back.m_fTopMargin, 36.859f, 0.05f);
        EXPECT_NEAR(back.m_fHeaderDistance, 25.517f, 0.05f);
        EXPECT_NEAR(back.m_fFooterDistance, 22.682f, 0.05f);
        EXPECT_NEAR(back.m_fPageWidth, 595.3f, 0.05f);
        EXPECT_NEAR(back.m_fPageHeight, 841.9f, 0.05f);
        EXPECT_EQ(back.m_nLayoutMode, m.mode);
        if (m.lines) {
            EXPECT_NEAR(back.m_fLinesPerPage, 44.0f, 0.1f);
        }
        if (m.chars) {
            EXPECT_NEAR(back.m_fCharsPerLine, 39.0f, 0.1f);
        }
        // The bands reach over their distance and a line of their font.
        EXPECT_GT(back.m_fHeaderExtent, back.m_fHeaderDistance);
        EXPECT_GT(back.m_fFooterExtent, back.m_fFooterDistance);
    }
    EXPECT_EQ(sink.count(), 0u);
}

// One footer piece as written: text, or a page field with its code.
struct Piece {
    bool field;
    std::string text;
    bool operator==(const Piece&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Piece& p)
    {
        return os << (p.field ? "field[" : "text[") << p.text << "]";
    }
};

// The XML library drops text made only of blanks, which office suites
// keep: such text is turned into character references first.
std::string KeepBlankText(std::string xml)
{
    const std::string open = "xml:space=\"preserve\">";
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const std::size_t from = at + open.size();
        const std::size_t to = xml.find_first_not_of(' ', from);
        if (to != std::string::npos && to > from && xml.compare(to, 2, "</") == 0) {
            std::string refs;
            for (std::size_t i = from; i < to; ++i)
                refs += "&#32;";
            xml.replace(from, to - from, refs);
        }
    }
    return xml;
}

std::vector<Piece> FooterPieces(const tinyxml2::XMLElement* p)
{
    std::vector<Piece> pieces;
    for (const XMLElement* c = p->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        if (std::string(c->Name()) == "w:fldSimple")
            pieces.push_back({true, Attr(c, "w:instr")});
        else if (std::string(c->Name()) == "w:r" && c->FirstChildElement("w:br") != nullptr)
            pieces.push_back({false, "\n"});
        else if (std::string(c->Name()) == "w:r")
            pieces.push_back({false, docx::Text(c)});
    }
    return pieces;
}

// Every character is one pixel per pixel of height wide: the blanks are
// known by count.
class FixedMeasurer final : public TextMeasurer {
public:
    double TextWidth(const std::string& text, double pixelHeight, const std::string&) const override
    {
        return static_cast<double>(text.size()) * pixelHeight;
    }
    double FontHeight(double pixelHeight, const std::string&) const override { return pixelHeight; }
};

// The footer line of each combination of footer text, page number and
// their positions reaches the file as the printed pages show it.
TEST(WordPagesTest, HeaderAndFooterForEachPosition)
{
    const FixedMeasurer measurer;
    const std::string arabic = " PAGE \\* Arabic ";
    CPrintPageSettings base;
    base.SetReportDefaults();
    base.m_strFooter = "Footer";
    // A 9 mm band is written at 10.5 pt = 14 px, and measured so: the
    // line of 184 mm = 695.4 px holds 49.7 characters of 14 px, of which
    // the text takes 6 and the number 3 (page 101 is measured).
    base.m_nFooterHeight = 9;
    const std::string gapRightNumberLeft(40, ' ');
    const std::string total = " NUMPAGES \\* Arabic ";
    struct Case {
        const char* name;
        int language;
        bool footer, numbers;
        int footerPos, numberPos, format, start;
        const char* jc;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"footer right, number left", kEnglish, true, true, 2, 0, 0, 1, "left",
         {{true, arabic}, {false, gapRightNumberLeft}, {false, "Footer"}}},
        {"footer left, number right", kEnglish, true, true, 0, 2, 0, 1, "left",
         {{false, "Footer"}, {false, gapRightNumberLeft}, {true, arabic}}},
        // As on the printed page, the number stands on its own line.
        {"same place", kEnglish, true, true, 1, 1, 0, 1, "center", {{false, "Footer"}, {false, "\n"}, {true, arabic}}},
        {"footer only", kEnglish, true, false, 2, 0, 0, 1, "right", {{false, "Footer"}}},
        // The dashes are text: not every word processor knows the
        // field's dash switch.
        {"number only, dashes", kEnglish, false, true, 0, 1, 1, 1, "center",
         {{false, "-"}, {true, arabic}, {false, "-"}}},
        {"number only, Chinese", kChinese, false, true, 0, 2, 2, 1, "right",
         {{false, "第"}, {true, arabic}, {false, "页"}}},
        // No-break spaces: a long footer never breaks the number.
        {"number only, English", kEnglish, false, true, 0, 2, 2, 1, "right", {{false, "Page\u00A0"}, {true, arabic}}},
        {"number of the total, English", kEnglish, false, true, 0, 2, 3, 1, "right",
         {{false, "Page\u00A0"}, {true, arabic}, {false, "\u00A0of\u00A0"}, {true, total}}},
        {"number of the total, Chinese", kChinese, false, true, 0, 2, 3, 1, "right",
         {{false, "第"}, {true, arabic}, {false, "页\u00A0共"}, {true, total}, {false, "页"}}},
        {"no number below start 0", kEnglish, true, true, 1, 1, 0, -1, "center", {{false, "Footer"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LanguageScope language(c.language);
        ScratchFolder folder;
        CWordOffice word;
        ASSERT_TRUE(word.NewDocument(""));
        CPrintPageSettings s = base;
        s.m_nFooterChecked = c.footer ? 1 : 0;
        s.m_nPageNumberChecked = c.numbers ? 1 : 0;
        s.m_nFooterPosition = c.footerPos;
        s.m_nPageNumberAlign = c.numberPos;
        s.m_nPageNumberFormat = c.format;
        s.m_nStartNumber = c.start;
        word.WriteHeaderFooter(s, measurer);
        Saved saved;
        Save(word, folder, saved);
        const XMLElement* ref = saved.Section()->FirstChildElement("w:footerReference");
        ASSERT_NE(ref, nullptr);
        const std::string part = saved.Target(Attr(ref, "r:id"));
        tinyxml2::XMLDocument footer;
        ASSERT_EQ(footer.Parse(KeepBlankText(saved.parts[part]).c_str()), tinyxml2::XML_SUCCESS) << part;
        const XMLElement* p = docx::Find(footer.RootElement(), "w:p");
        EXPECT_EQ(Attr(docx::Find(p, "w:jc"), "w:val"), c.jc);
        EXPECT_EQ(FooterPieces(p), c.pieces);
        // A 9 mm band prints at the body text's 10.5 pt.
        EXPECT_EQ(Attr(docx::Find(p, "w:sz"), "w:val"), "21");
        // Text in the footer font; blanks all in the Latin font, so that
        // they are as wide as they were measured in any word processor.
        for (const XMLElement* run : All(p, "w:r")) {
            const bool blanks = docx::Text(run).find_first_not_of(' ') == std::string::npos;
            EXPECT_EQ(Attr(docx::Find(run, "w:rFonts"), "w:eastAsia"), blanks ? "Times New Roman" : s.m_strFooterFont);
        }
        const XMLElement* numbering = saved.Section()->FirstChildElement("w:pgNumType");
        EXPECT_EQ(Attr(numbering, "w:start"), c.numbers && c.start >= 0 ? std::to_string(c.start) : "<none>");
        // The header is off (no text): no header part.
        EXPECT_EQ(saved.Section()->FirstChildElement("w:headerReference"), nullptr);
    }
}

TEST(WordPagesTest, HeaderFontAndNothingWhenAllHidden)
{
    struct Size {
        int mm;
        const char* halfPoints;
    };
    for (const Size& size : {Size{0, "28"}, Size{9, "21"}, Size{15, "22"}}) {
        SCOPED_TRACE(size.mm);
        ScratchFolder folder;
        CWordOffice word;
        ASSERT_TRUE(word.NewDocument(""));
        CPrintPageSettings s;
        s.m_strHeader = "桩基检测 Report";
        s.m_nHeaderPosition = 1;
        s.m_nHeaderHeight = size.mm;
        s.m_nPageNumberChecked = 0;
        word.WriteHeaderFooter(s, FixedMeasurer());
        Saved saved;
        Save(word, folder, saved);
        const XMLElement* ref = saved.Section()->FirstChildElement("w:headerReference");
        ASSERT_NE(ref, nullptr);
        tinyxml2::XMLDocument header;
        ASSERT_EQ(header.Parse(saved.parts[saved.Target(Attr(ref, "r:id"))].c_str()), tinyxml2::XML_SUCCESS);
        EXPECT_EQ(docx::Text(header.RootElement()), "桩基检测 Report");
        EXPECT_EQ(Attr(docx::Find(header.RootElement(), "w:jc"), "w:val"), "center");
        EXPECT_EQ(Attr(docx::Find(header.RootElement(), "w:sz"), "w:val"), size.halfPoints);
        EXPECT_EQ(saved.Section()->FirstChildElement("w:footerReference"), nullptr);
    }
    ScratchFolder folder;
    CWordOffice word;
    ASSERT_TRUE(word.NewDocument(""));
    CPrintPageSettings hidden;
    hidden.m_strHeader = "not shown";
    hidden.m_nHeaderChecked = 0;
    hidden.m_nPageNumberChecked = 0;
    word.WriteHeaderFooter(hidden, FixedMeasurer());
    Saved saved;
    Save(word, folder, saved);
    for (const auto& [name, bytes] : saved.parts)
        EXPECT_TRUE(name.find("header") == std::string::npos && name.find("footer") == std::string::npos) << name;
}

TEST(WordPagesTest, TablesCellsAndBookmarks)
{
    ScratchFolder folder;
    RecordingMessageSink sink;
    ASSERT_TRUE(docx::Zip(folder / "t.docx", TablesTemplate()));
    CWordOffice word;
    ASSERT_TRUE(word.OpenDocument(folder / "t.docx"));
    EXPECT_EQ(word.GetCurrentTableIndex(), -1);

    ASSERT_TRUE(word.SelectTable(2));
    EXPECT_EQ(word.GetCurrentTableIndex(), 2);
    EXPECT_EQ(word.GetSelectionTableCount(), 1);
    // Outside the tables the current table stays.
    EXPECT_FALSE(word.SelectTable(0));
    EXPECT_FALSE(word.SelectTable(3));
    EXPECT_EQ(word.GetCurrentTableIndex(), 2);

    EXPECT_EQ(word.FindTableByBookmark("tbProject"), 1);
    EXPECT_EQ(word.FindTableByBookmark("missing"), -1);

    EXPECT_EQ(CWordOffice::CleanCellText("12.5 kN\r\a"), "12.5kN");
    EXPECT_EQ(CWordOffice::CleanCellText(""), "");
    ASSERT_TRUE(word.SelectTable(1));
    EXPECT_EQ(word.GetCellText(1, 1), "工程名称");
    EXPECT_EQ(word.GetCellText(1, 2), "12.5kN");
    EXPECT_EQ(word.GetCellText(3, 1), "");
    EXPECT_EQ(word.GetCellText(1, 3), "");
    word.SetCellText(2, 2, "P 07");
    word.SetCellText(1, 2, "1 200 kN");
    word.SetCellText(9, 9, "lost");
    EXPECT_EQ(word.GetCellText(2, 2), "P07");
    EXPECT_EQ(word.GetCellText(1, 2), "1200kN");

    // Usable size of the cells of the fixed row: 200 pt less 2 x 5.4 pt;
    // 100 pt less 2 x 5.4 would be under nine tenths, so 10.77 is taken.
    float width = 0, height = 0;
    word.m_wdSel->SetRange(0, 0);
    EXPECT_FALSE(word.GetCellContentSize(width, height));
    ASSERT_TRUE(word.SelectTable(2));
    ASSERT_TRUE(word.GetCellContentSize(width, height));
    EXPECT_NEAR(width, 189.2f, 0.001f);
    EXPECT_NEAR(height, 100.0f, 0.001f);
    word.GetCellText(1, 2);
    word.m_wdSel->SetRange(word.m_wdCell->start, word.m_wdCell->start);
    ASSERT_TRUE(word.GetCellContentSize(width, height));
    EXPECT_NEAR(width, 89.23f, 0.001f);
    // A row that grows with its text has no height to give.
    word.GetCellText(2, 1);
    word.m_wdSel->SetRange(word.m_wdCell->start, word.m_wdCell->start);
    EXPECT_FALSE(word.GetCellContentSize(width, height));

    // Leaving the table puts the insertion point in the paragraph below.
    EXPECT_EQ(word.MoveOutOfTable(), 1);
    EXPECT_FALSE(word.IsSelectionInTable());
    EXPECT_EQ(word.MoveOutOfTable(), 0);

    // Bookmarks.
    word.m_wdSel->SetRange(2, 4);
    EXPECT_TRUE(word.AddBookmark("mark"));
    EXPECT_FALSE(word.AddBookmark(""));
    word.m_wdSel->SetRange(0, 0);
    ASSERT_TRUE(word.GoToBookmark("mark"));
    EXPECT_EQ(word.m_wdSel->Start(), 2);
    EXPECT_EQ(word.m_wdSel->End(), 4);
    EXPECT_EQ(word.m_wdSel->Text(), "报告");
    EXPECT_FALSE(word.GoToBookmark("missing"));
    ASSERT_TRUE(word.GoToBookmark("tbProject"));
    EXPECT_EQ(word.m_wdSel->Text(), "工程名称");

    Saved saved;
    Save(word, folder, saved);
    EXPECT_NE(docx::RunWithText(saved.Body(), "1 200 kN"), nullptr);
    EXPECT_NE(docx::RunWithText(saved.Body(), "P 07"), nullptr);
    EXPECT_EQ(sink.count(), 0u);
}

// Pictures are embedded (media part, relationship, content type) at the
// size asked, in EMU: points x 12700.
TEST(WordPagesTest, PicturesAreEmbeddedAtTheirSize)
{
    ScratchFolder folder;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(QString::fromStdString(folder / "curve.png"), "PNG"));
    ASSERT_TRUE(image.save(QString::fromStdString(folder / "curve.bmp"), "BMP"));
    ASSERT_TRUE(docx::Zip(folder / "t.docx", TablesTemplate()));

    CWordOffice word;
    ASSERT_TRUE(word.OpenDocument(folder / "t.docx"));
    EXPECT_TRUE(word.InsertPicture(folder / "curve.png"));          // own size: 150 x 75 pt, at the end
    word.m_wdSel->SetRange(0, 0);
    EXPECT_TRUE(word.InsertPictureAtSelection(folder / "curve.bmp", 300.0f, 120.0f));
    EXPECT_TRUE(word.InsertPictureAtBookmark(folder / "curve.png", "tbProject", 50.0f, 0.0f));
    EXPECT_FALSE(word.InsertPictureAtBookmark(folder / "curve.png", "missing"));
    EXPECT_FALSE(word.InsertPicture(folder / "t.docx"));
    EXPECT_FALSE(word.InsertPicture(folder / "none.png"));

    Saved saved;
    Save(word, folder, saved);
    const auto inlines = All(saved.Body(), "wp:inline");
    ASSERT_EQ(inlines.size(), 3u);
    // In document order: the BMP at the start, the one at the bookmark in
    // the first table, the PNG at the end.
    const std::pair<const char*, const char*> extents[] = {
        {"3810000", "1524000"}, {"635000", "317500"}, {"1905000", "952500"}};
    std::set<std::string> ids;
    for (std::size_t i = 0; i < inlines.size(); ++i) {
        SCOPED_TRACE(i);
        const XMLElement* extent = inlines[i]->FirstChildElement("wp:extent");
        EXPECT_EQ(Attr(extent, "cx"), extents[i].first);
        EXPECT_EQ(Attr(extent, "cy"), extents[i].second);
        ids.insert(Attr(inlines[i]->FirstChildElement("wp:docPr"), "id"));
        const std::string media = saved.Target(Attr(docx::Find(inlines[i], "a:blip"), "r:embed"));
        ASSERT_FALSE(media.empty());
        const std::string file = i == 0 ? "curve.bmp" : "curve.png";
        EXPECT_EQ(saved.parts[media], scratch::ReadText(folder / file)) << media;
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_NE(saved.parts["[Content_Types].xml"].find(R"(Extension="png" ContentType="image/png")"), std::string::npos);
    EXPECT_NE(saved.parts["[Content_Types].xml"].find(R"(Extension="bmp" ContentType="image/bmp")"), std::string::npos);
    // The bookmark's picture stands in its cell.
    EXPECT_NE(docx::Find(docx::Find(saved.Body(), "w:tc"), "wp:inline"), nullptr);
}

std::string Story(CWordOffice& word)
{
    return word.m_wdDoc->GetText(0, word.m_wdDoc->StoryLength());
}

TEST(WordPagesTest, NewPageByBreak)
{
    CWordOffice word;
    EXPECT_FALSE(word.NewPage());
    ASSERT_TRUE(word.NewDocument(""));
    // An empty document is at the top of its first page already.
    EXPECT_TRUE(word.NewPage());
    EXPECT_EQ(Story(word), "\r");
    word.m_wdSel->TypeText("Page one");
    EXPECT_TRUE(word.NewPage());
    EXPECT_TRUE(word.NewPage()); // at the top of page 2: nothing more
    word.m_wdSel->TypeText("Page two");
    EXPECT_EQ(Story(word), "Page one\r\fPage two\r");
    EXPECT_EQ(word.GetPageCount(), 2);
    EXPECT_EQ(word.GetCurrentPage(), 2);

    ScratchFolder folder;
    ASSERT_TRUE(docx::Zip(folder / "t.docx", TablesTemplate()));
    ASSERT_TRUE(word.OpenDocument(folder / "t.docx"));
    ASSERT_TRUE(word.SelectTable(1));
    EXPECT_FALSE(word.NewPage()); // no page break inside a table
}

// Pages repeated by copying: each copy on its own page, its bookmarks
// renamed, nothing of another page taken along.
TEST(WordPagesTest, DuplicateLastPage)
{
    ScratchFolder folder;
    ASSERT_TRUE(docx::Zip(folder / "t.docx", TablesTemplate()));
    CWordOffice word;
    ASSERT_TRUE(word.OpenDocument(folder / "t.docx"));
    EXPECT_FALSE(word.DuplicateLastPage(0));
    EXPECT_FALSE(word.PasteSelection());
    ASSERT_TRUE(word.DuplicateLastPage(2));
    EXPECT_EQ(word.GetPageCount(), 3);
    EXPECT_EQ(word.m_wdDoc->Tables().size(), 6u);
    std::string story = Story(word);
    EXPECT_EQ(std::count(story.begin(), story.end(), '\f'), 2);
    const std::vector<std::string> names = word.m_wdDoc->BookmarkNames();
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // The bookmark still finds the first page's table.
    EXPECT_EQ(word.FindTableByBookmark("tbProject"), 1);

    // Now the middle page of three, with a text of its own.
    word.SelectTable(3);
    word.SetCellText(1, 2, "second");
    word.SelectTable(3);
    ASSERT_TRUE(word.DuplicateLastPage(1));
    EXPECT_EQ(word.GetPageCount(), 4);
    story = Story(word);
    const std::size_t first = story.find("second");
    ASSERT_NE(first, std::string::npos);
    const std::size_t copy = story.find("second", first + 1);
    ASSERT_NE(copy, std::string::npos);
    // Page 2, its copy on page 3, then the old third page.
    EXPECT_EQ(std::count(story.begin(), story.begin() + static_cast<std::ptrdiff_t>(first), '\f'), 1);
    EXPECT_EQ(std::count(story.begin(), story.begin() + static_cast<std::ptrdiff_t>(copy), '\f'), 2);
    EXPECT_EQ(story.find("second", copy + 1), std::string::npos);

    Saved saved;
    Save(word, folder, saved);
    std::set<std::string> ids, marks;
    for (const XMLElement* b : All(saved.Body(), "w:bookmarkStart")) {
        EXPECT_TRUE(marks.insert(Attr(b, "w:name")).second) << Attr(b, "w:name");
        EXPECT_TRUE(ids.insert(Attr(b, "w:id")).second);
    }
    EXPECT_EQ(marks.size(), 4u);
    EXPECT_EQ(All(saved.Body(), "w:bookmarkEnd").size(), 4u);
    std::size_t breaks = 0;
    for (const XMLElement* br : All(saved.Body(), "w:br"))
        breaks += Attr(br, "w:type") == "page" ? 1 : 0;
    EXPECT_EQ(breaks, 3u);
}

// The template-page copy of the integrity report: whole story copied,
// then a new page and a paste per further pile.
TEST(WordPagesTest, CopyAndPasteTheWholeStory)
{
    ScratchFolder folder;
    ASSERT_TRUE(docx::Zip(folder / "t.docx", TablesTemplate()));
    CWordOffice word;
    ASSERT_TRUE(word.OpenDocument(folder / "t.docx"));
    word.SelectWholeStory();
    ASSERT_TRUE(word.CopySelection());
    for (int pile = 1; pile < 3; ++pile) {
        word.m_wdSel->EndKey(WordSelection::kStory, 0);
        ASSERT_TRUE(word.NewPage());
        ASSERT_TRUE(word.PasteSelection());
    }
    word.ClearClipboard();
    EXPECT_FALSE(word.PasteSelection());
    EXPECT_EQ(word.GetPageCount(), 3);
    EXPECT_EQ(word.m_wdDoc->Tables().size(), 6u);
    ASSERT_TRUE(word.SelectTable(5));
    EXPECT_EQ(word.GetCellText(1, 1), "工程名称");
    EXPECT_EQ(word.GetCurrentPage(), 3);
    const std::string story = Story(word);
    EXPECT_EQ(std::count(story.begin(), story.end(), '\f'), 2);
    Saved saved;
    Save(word, folder, saved);
}

// Tables laid out by grid: where the table goes, what its cells span, and
// that a row asking for more than the grid stays inside it.
TEST(WordPagesTest, TablesLaidOutByGrid)
{
    ScratchFolder folder;
    CWordOffice word;
    ASSERT_TRUE(word.NewDocument(""));
    EXPECT_FALSE(word.AddTable(WordTableLayout()));

    word.m_wdSel->TypeText("Title");
    WordTableLayout layout;
    layout.gridTwips = {1000, 500, 500, 1000};
    layout.borders = false;
    layout.leftPaddingTwips = 60;
    layout.rightPaddingTwips = 10;
    WordTableRow first;
    first.cells.resize(3);
    first.cells[0].text = "a";
    first.cells[0].verticalMerge = 1;
    first.cells[1].text = "b";
    first.cells[1].span = 2;
    first.cells[1].format.bold = true;
    first.cells[2].text = "c";
    first.cells[2].alignment = 2;
    WordTableRow second;
    second.heightTwips = 300;
    second.exactHeight = true;
    second.cells.resize(3);
    second.cells[0].verticalMerge = 2;
    second.cells[0].text = "hidden";
    // Asks for 3 + 3 columns of a grid that has 3 left.
    second.cells[1].span = 3;
    second.cells[1].text = "rest";
    second.cells[2].text = "dropped";
    layout.rows = {first, second};
    ASSERT_TRUE(word.AddTable(layout));
    // The insertion point is below the table; a table in a cell is refused.
    word.m_wdSel->TypeText("After");
    EXPECT_EQ(Story(word), "Title\ra\rb\rc\r\rrest\rAfter\r");
    word.m_wdSel->SetRange(2 + 5, 2 + 5);
    EXPECT_TRUE(word.IsSelectionInTable());
    EXPECT_FALSE(word.AddTable(layout));

    Saved saved;
    Save(word, folder, saved);
    const auto tables = All(saved.Body(), "w:tbl");
    ASSERT_EQ(tables.size(), 1u);
    const XMLElement* tbl = tables[0];
    EXPECT_EQ(Attr(docx::Find(tbl, "w:tblW"), "w:w"), "3000");
    EXPECT_EQ(Attr(docx::Find(tbl, "w:insideV"), "w:val"), "nil");
    EXPECT_EQ(Attr(docx::Find(tbl, "w:tblCellMar")->FirstChildElement("w:left"), "w:w"), "60");
    const auto rows = All(tbl, "w:tr");
    ASSERT_EQ(rows.size(), 2u);
    const auto cells1 = All(rows[0], "w:tc");
    const auto cells2 = All(rows[1], "w:tc");
    ASSERT_EQ(cells1.size(), 3u);
    ASSERT_EQ(cells2.size(), 2u);
    EXPECT_EQ(Attr(docx::Find(cells1[0], "w:vMerge"), "w:val"), "restart");
    EXPECT_NE(docx::Find(cells2[0], "w:vMerge"), nullptr);
    EXPECT_EQ(Attr(docx::Find(cells1[1], "w:gridSpan"), "w:val"), "2");
    EXPECT_EQ(Attr(docx::Find(cells1[1], "w:tcW"), "w:w"), "1000");
    EXPECT_NE(docx::Find(docx::RunWithText(cells1[1], "b"), "w:b"), nullptr);
    EXPECT_EQ(Attr(docx::Find(cells1[2], "w:jc"), "w:val"), "right");
    EXPECT_EQ(Attr(docx::Find(cells2[1], "w:gridSpan"), "w:val"), "3");
    EXPECT_EQ(Attr(docx::Find(cells2[1], "w:tcW"), "w:w"), "2000");
    const XMLElement* height = docx::Find(rows[1], "w:trHeight");
    EXPECT_EQ(Attr(height, "w:val"), "300");
    EXPECT_EQ(Attr(height, "w:hRule"), "exact");
}

// A section break keeps the page settings and starts a new page; metafile
// pictures are embedded at their frame's size, damaged ones refused.
TEST(WordPagesTest, SectionBreaksAndMetafilePictures)
{
    ScratchFolder folder;
    CWordOffice word;
    ASSERT_TRUE(word.NewDocument(""));
    word.SetPageMargins(25.0f, 22.0f, 18.0f, 12.0f);
    word.m_wdSel->TypeText("One");
    ASSERT_TRUE(word.InsertSectionBreak());
    word.m_wdSel->TypeText("Two");
    EXPECT_EQ(word.GetPageCount(), 2);

    // 200 x 100 pixels of a 96 dpi screen.
    EmfPaintDevice emf({}, 200, 100, EmfReference{1920, 1080, 508, 286});
    {
        QPainter painter(&emf);
        painter.drawLine(0, 0, 199, 99);
    }
    QByteArray bytes = emf.Bytes();
    const auto write = [&](const std::string& name, const QByteArray& data) {
        QFile file(QString::fromStdString(folder / name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    write("good.emf", bytes);
    ASSERT_TRUE(word.InsertPicture(folder / "good.emf"));
    // A frame whose right edge lies left of its left edge, and one metres
    // wide, are not pictures.
    QByteArray inverted = bytes;
    qToLittleEndian<qint32>(-5, inverted.data() + 32);
    write("inverted.emf", inverted);
    QByteArray huge = bytes;
    qToLittleEndian<qint32>(2000000000, huge.data() + 32);
    write("huge.emf", huge);
    EXPECT_FALSE(word.InsertPicture(folder / "inverted.emf"));
    EXPECT_FALSE(word.InsertPicture(folder / "huge.emf"));

    Saved saved;
    Save(word, folder, saved);
    const auto sections = All(saved.Body(), "w:sectPr");
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(docx::Text(saved.Body()).find("One"), 0u);
    for (const XMLElement* s : sections) {
        EXPECT_EQ(Attr(s->FirstChildElement("w:pgMar"), "w:top"), "1418");
        EXPECT_EQ(Attr(s->FirstChildElement("w:pgMar"), "w:left"), "1248");
    }
    const auto extents = All(saved.Body(), "wp:extent");
    ASSERT_EQ(extents.size(), 1u);
    // The frame's own size, in 0.01 mm.
    const double frameWidth = qFromLittleEndian<qint32>(bytes.constData() + 32)
                              - qFromLittleEndian<qint32>(bytes.constData() + 24);
    EXPECT_GT(frameWidth, 5000.0);
    EXPECT_NEAR(Decimal(Attr(extents[0], "cx")), frameWidth * 360.0, 1.0);
    EXPECT_NE(saved.parts["[Content_Types].xml"].find("image/x-emf"), std::string::npos);
    int media = 0;
    for (const auto& [name, part] : saved.parts)
        media += name.rfind("word/media/", 0) == 0;
    EXPECT_EQ(media, 1);
}

} // namespace
