// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "IntegrityTemplates.h"

#include <numeric>
#include <string>
#include <vector>

namespace IntegrityTemplates {

namespace {

// Each XML part of the package starts with this declaration.
constexpr const char* kDecl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
// The WordprocessingML namespace, shared by the document, styles and settings parts.
constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The text column of an A4 page with the reports' 13 mm margins, in
// twentieths of a point. The curve cell spans it without inner padding,
// so the picture in it is 184 mm wide, the width of the drawn pages.
constexpr int kTextWidth = 10434;
// The curve cell: 440 pt high (155 mm; 145 mm under its caption line).
constexpr int kCurveRowHeight = 8800;
// The minimum height of an ordinary row, in twips (454 twips is about 8 mm).
constexpr int kRowHeight = 454;
// The inner padding of the cells at the sides, twips (1 mm).
constexpr int kCellPadding = 57;

// Replaces the characters that would end a text node or a double-quoted attribute with their
// entities. Run applies it to all caption text, so a caption holding '&' or '<' still yields
// well-formed XML.
std::string Escape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The document's default fonts: latin fills the ascii, hAnsi and cs slots of w:rFonts, and
// eastAsia fills the East Asian slot.
struct Font {
    std::string latin;
    std::string eastAsia;
    // Half-points; Latin captions are longer and take a smaller size.
    int size = 21;
};

// Builds one text run. The w:rPr element is left out entirely when the run is neither bold nor
// sized, so it takes the style defaults. A halfPoints of 36 gives 18 pt. xml:space="preserve"
// keeps leading and trailing spaces, such as the padding runs in JiangSu.
std::string Run(const std::string& text, bool bold = false, int halfPoints = 0)
{
    std::string rPr;
    if (bold)
        rPr += "<w:b/>";
    if (halfPoints > 0)
        rPr += "<w:sz w:val=\"" + std::to_string(halfPoints) + "\"/><w:szCs w:val=\"" + std::to_string(halfPoints)
               + "\"/>";
    return "<w:r>" + (rPr.empty() ? std::string() : "<w:rPr>" + rPr + "</w:rPr>")
           + "<w:t xml:space=\"preserve\">" + Escape(text) + "</w:t></w:r>";
}

// A bookmark around content; ids count up through the document.
std::string Marked(const std::string& name, const std::string& content, int& nextId)
{
    // The id is taken and then incremented through the caller's counter, so each document, whose
    // counter starts at 0, gives its bookmarks the ids 0, 1, 2 and so on, and each start pairs
    // with its own end.
    const std::string id = std::to_string(nextId++);
    return "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + name + "\"/>" + content + "<w:bookmarkEnd w:id=\"" + id
           + "\"/>";
}

// indent: left and right, twips (the caption of a cell without padding
// keeps off its borders).
std::string Paragraph(const std::string& content, const char* jc = "left", int spaceAfter = 0, int indent = 0)
{
    // The same indent is applied on both sides, and the w:ind element is left out when the indent
    // is 0.
    const std::string ind = indent > 0 ? "<w:ind w:left=\"" + std::to_string(indent) + "\" w:right=\""
                                             + std::to_string(indent) + "\"/>"
                                       : std::string();
    // The space before the paragraph is always 0, and the space after it is in twips; jc is
    // written as given, e.g. "left" or "center".
    return "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"" + std::to_string(spaceAfter) + "\"/>" + ind
           + "<w:jc w:val=\"" + jc + "\"/></w:pPr>" + content + "</w:p>";
}

// One table cell holding a single paragraph; span counts the grid columns the cell covers.
struct Cell {
    std::string content; // runs (and bookmarks) of the cell's paragraph
    int span = 1;
    const char* jc = "center";
    bool flush = false; // no inner padding (the curve cell)
};

// A row's height is in twips. "atLeast" lets a row grow with its text, while the curve row passes
// "exact" so that its height stays fixed.
struct Row {
    std::vector<Cell> cells;
    int height = kRowHeight;
    const char* rule = "atLeast";
};

// Writes a table the full text width, centred, with single borders on every side and between all
// cells. The layout is fixed, so the column widths come from the grid and not from the content.
std::string Table(const std::vector<int>& grid, const std::vector<Row>& rows)
{
    const std::string border = "w:val=\"single\" w:sz=\"6\" w:space=\"0\" w:color=\"000000\"";
    std::string xml = "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(kTextWidth)
                      + "\" w:type=\"dxa\"/><w:jc w:val=\"center\"/><w:tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        xml += std::string("<w:") + side + " " + border + "/>";
    // The table's own left and right cell margins of 57 twips override the 108 twips in the
    // TableNormal style.
    xml += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"57\" w:type=\"dxa\"/>"
           "<w:right w:w=\"57\" w:type=\"dxa\"/></w:tblCellMar><w:tblLook w:val=\"0000\"/></w:tblPr><w:tblGrid>";
    for (const int w : grid)
        xml += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
    xml += "</w:tblGrid>";
    for (const Row& row : rows) {
        xml += "<w:tr><w:trPr><w:cantSplit/><w:trHeight w:val=\"" + std::to_string(row.height) + "\" w:hRule=\""
               + row.rule + "\"/><w:jc w:val=\"center\"/></w:trPr>";
        std::size_t column = 0;
        for (const Cell& cell : row.cells) {
            int width = 0;
            // A cell's width is the sum of the grid columns it covers, taken from where the
            // previous cell ended, and the sum stops at the grid's end. In EvenGrid(6), for
            // example, a cell with a span of 5 that follows one single cell is 5 × 1739 = 8695
            // twips wide.
            for (int i = 0; i < cell.span && column < grid.size(); ++i)
                width += grid[column++];
            xml += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(width) + "\" w:type=\"dxa\"/>";
            if (cell.span > 1)
                xml += "<w:gridSpan w:val=\"" + std::to_string(cell.span) + "\"/>";
            if (cell.flush)
                xml += "<w:tcMar><w:left w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"dxa\"/></w:tcMar>";
            // A flush cell gets zero side margins and top alignment, so the caption sits above the
            // picture area. Every other cell is centred vertically.
            xml += std::string("<w:vAlign w:val=\"") + (cell.flush ? "top" : "center") + "\"/></w:tcPr>";
            // The curve cell's caption stands off its borders as the other
            // cells' texts do; the picture below it spans the cell.
            xml += Paragraph(cell.content, cell.jc, 0, cell.flush ? kCellPadding : 0);
            xml += "</w:tc>";
        }
        xml += "</w:tr>";
    }
    return xml + "</w:tbl>";
}

// Splits the text width into equal columns with integer division. The last column takes the
// remainder so that the widths still sum to kTextWidth. For 4 columns: 10434 / 4 = 2608, and the
// last column gets 2608 + 2 = 2610. For 6 columns, 1739 × 6 is exact, so nothing is added.
std::vector<int> EvenGrid(int columns)
{
    std::vector<int> grid(static_cast<std::size_t>(columns), kTextWidth / columns);
    grid.back() += kTextWidth - std::accumulate(grid.begin(), grid.end(), 0);
    return grid;
}

// Wraps the body in w:document and adds the section properties after it. The page size of 11906 ×
// 16838 twips is A4, and the 737-twip margins are the 13 mm that kTextWidth assumes.
std::string Document(const std::string& body)
{
    // A4, 13 mm margins; the header 9 mm and the footer 8 mm from the edge.
    return std::string(kDecl) + "<w:document xmlns:w=\"" + kW
           + "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>" + body
           + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"737\" w:right=\"737\" w:bottom=\"737\" "
             "w:left=\"737\" w:header=\"510\" w:footer=\"454\" w:gutter=\"0\"/><w:docGrid w:type=\"lines\" "
             "w:linePitch=\"312\"/></w:sectPr></w:body></w:document>";
}

// Sets the run defaults (fonts, and the size in both sz and szCs) and the paragraph defaults (no
// space after, single line spacing). It also defines the Normal paragraph style and the
// TableNormal table style.
std::string Styles(const Font& font)
{
    const std::string fonts = "<w:rFonts w:ascii=\"" + font.latin + "\" w:hAnsi=\"" + font.latin + "\" w:eastAsia=\""
                              + font.eastAsia + "\" w:cs=\"" + font.latin + "\"/>";
    return std::string(kDecl) + "<w:styles xmlns:w=\"" + kW + "\"><w:docDefaults><w:rPrDefault><w:rPr>" + fonts
           + "<w:sz w:val=\"" + std::to_string(font.size) + "\"/><w:szCs w:val=\"" + std::to_string(font.size)
           + "\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/></w:rPr>"
             "</w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
             "</w:pPr></w:pPrDefault></w:docDefaults>"
             "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
             "<w:qFormat/></w:style>"
             "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
             "<w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
             "<w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/>"
             "<w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style></w:styles>";
}

// Assembles the six parts. The content types register the rels and xml extensions and name the
// document, styles and settings parts. The root relationship points at word/document.xml, and the
// document's relationships point at styles.xml and settings.xml.
DocxPackage Package(const std::string& document, const Font& font)
{
    DocxPackage package;
    package.Set("[Content_Types].xml",
                std::string(kDecl)
                    + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                      "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
                      "<Override PartName=\"/word/settings.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/></Types>");
    package.Set("_rels/.rels",
                std::string(kDecl)
                    + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    package.Set("word/_rels/document.xml.rels",
                std::string(kDecl)
                    + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/styles\" Target=\"styles.xml\"/>"
                      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/settings\" Target=\"settings.xml\"/></Relationships>");
    package.Set("word/document.xml", document);
    package.Set("word/styles.xml", Styles(font));
    package.Set("word/settings.xml", std::string(kDecl) + "<w:settings xmlns:w=\"" + kW
                                         + "\"><w:defaultTabStop w:val=\"420\"/><w:compat><w:compatSetting "
                                           "w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/"
                                           "word\" w:val=\"15\"/></w:compat></w:settings>");
    return package;
}

// The captions of the Universal template in one language.
struct UniversalTexts {
    // The title, set bold at 18 pt above the tables.
    const char* title;
    // The captions of the project table: the first and third cells of its first row, then those of
    // its second row.
    const char* project[4];
    // Indexed by row and then by caption-value pair within the row of the single-pile table.
    const char* pile[3][3];
    const char* description;
    const char* curve;
};

// The Chinese texts fill the same slots as kEnglish, in the same order.
constexpr UniversalTexts kChinese{
    "高应变法桩身完整性检测报告",
    {"工程名称", "审核人", "检测单位", "检测人员"},
    {{"桩号", "截面积(m²)", "检测日期/时间"},
     {"测点下桩长(m)", "时间差(µs)", "平均波速(m/s)"},
     {"完整性系数", "完整性类别", "贯入度(mm)"}},
    "完整性评价",
    "信号曲线",
};

constexpr UniversalTexts kEnglish{
    "High Strain Pile Integrity Test Report",
    {"Project Name", "Reviewer", "Test Unit", "Tester"},
    {{"Pile ID", "Pile Area (m²)", "Date Testing/Time"},
     {"LE(m)", "Reflex Time(µs)", "Wave Speed(m/s)"},
     {"Beta", "Pile Level", "Penetration(mm)"}},
    "Integrity",
    "Signal Curve",
};

} // namespace

// Builds the Universal report template: a title, a two-row project table, and a six-column
// single-pile table that ends in a description row and a curve cell. The Chinese version uses
// Times New Roman with an East Asian font at the default 10.5 pt, and the English version uses
// Arial at 9 pt.
DocxPackage Universal(bool english)
{
    const UniversalTexts& t = english ? kEnglish : kChinese;
    int bookmarkId = 0;
    std::string body = Paragraph(Run(t.title, true, 36), "center", 240);

    // Project table: caption, value, caption, value in two rows; the
    // bookmark sits in its first cell.
    const std::vector<int> projectGrid{1740, 3477, 1740, 3477};
    // Each empty value cell sits to the right of its caption. The projectGrid widths sum to 10434,
    // which is kTextWidth.
    Row first{{{Marked("tbProject", Run(t.project[0]), bookmarkId)}, {""}, {Run(t.project[1])}, {""}}};
    Row second{{{Run(t.project[2])}, {""}, {Run(t.project[3])}, {""}}};
    body += Table(projectGrid, {first, second});
    // The empty paragraph keeps the two tables apart, so that they are not read as one table.
    body += Paragraph("");

    // Single-pile table: three rows of caption-value pairs, the
    // description, and the curve cell across the whole width.
    const std::vector<int> grid = EvenGrid(6);
    std::vector<Row> rows;
    for (int r = 0; r < 3; ++r) {
        Row row;
        for (int c = 0; c < 3; ++c) {
            std::string caption = Run(t.pile[r][c]);
            if (r == 0 && c == 0)
                caption = Marked("tbSinglePile", caption, bookmarkId);
            row.cells.push_back({caption});
            row.cells.push_back({""});
        }
        rows.push_back(row);
    }
    // The description caption takes one column and its value spans the other five (1739 + 8695 =
    // 10434 twips), at twice the normal row height.
    rows.push_back(Row{{{Run(t.description)}, {"", 5, "left"}}, 2 * kRowHeight});
    // One flush cell spans all six columns at a fixed 8800 twips, with the caption at the top and
    // the rest of the cell left for the picture.
    rows.push_back(Row{{{Run(t.curve), 6, "left", true}}, kCurveRowHeight, "exact"});
    body += Table(grid, rows);
    // The trailing paragraph keeps the body from ending in a table; Word expects a paragraph
    // there.
    body += Paragraph("");
    return Package(Document(body), english ? Font{"Arial", "Arial", 18} : Font{"Times New Roman", "宋体"});
}

// Builds the Chinese-only regional template. Labelled placeholders in paragraphs come before and
// after a four-column table and a separate one-cell curve table. Each placeholder run sits inside
// its own bookmark, and the ids count up from 0.
DocxPackage JiangSu()
{
    int bookmarkId = 0;
    std::string body = Paragraph(Run("基桩高应变法检测报告（桩身完整性）", true, 36), "center", 240);
    body += Paragraph(Run("工程名称：") + Marked("lbProjectName", Run("工程名称"), bookmarkId), "left", 60);
    body += Paragraph(Run("桩号：") + Marked("lbPileNo", Run("桩号"), bookmarkId) + Run("        检测日期：")
                          + Marked("lbTestDate", Run("检测日期"), bookmarkId),
                      "left", 120);

    const std::vector<int> grid = EvenGrid(4);
    // Each row holds two caption-value pairs. The first caption of the first row carries the
    // table's bookmark.
    const char* pairs[4][2] = {{"测点下桩长(m)", "截面积(m²)"},
                               {"平均波速(m/s)", "时间差(µs)"},
                               {"完整性系数", "完整性类别"},
                               {"贯入度(mm)", "检测单位"}};
    std::vector<Row> rows;
    for (int r = 0; r < 4; ++r) {
        std::string caption = Run(pairs[r][0]);
        if (r == 0)
            caption = Marked("tbPile", caption, bookmarkId);
        rows.push_back(Row{{{caption}, {""}, {Run(pairs[r][1])}, {""}}});
    }
    // With the 2608-twip caption, the value spans the other three columns: 2608 + 2608 + 2610 =
    // 7826 twips.
    rows.push_back(Row{{{Run("完整性评价")}, {"", 3, "left"}}, 2 * kRowHeight});
    body += Table(grid, rows);
    body += Paragraph("");
    // The curve table is a single flush column the full text width. Its bookmark is on the
    // caption, and its height is fixed, as in Universal.
    body += Table({kTextWidth}, {Row{{{Marked("tbCurve", Run("信号曲线："), bookmarkId), 1, "left", true}},
                                     kCurveRowHeight, "exact"}});
    body += Paragraph(Run("检测：") + Marked("lbTester", Run("检测人员"), bookmarkId)
                          + Run("                审核：                批准："),
                      "left", 0);
    return Package(Document(body), Font{"Times New Roman", "宋体"});
}

// Lists the file name and package of each template: the Chinese and English Universal templates,
// and then the regional template.
std::vector<Template> All()
{
    std::vector<Template> all;
    all.push_back({"QTVTARVEX.docx", Universal(false)});
    all.push_back({"QTVTARVEX_Eng.docx", Universal(true)});
    all.push_back({"江苏格式(2022-04-01).docx", JiangSu()});
    return all;
}

} // namespace IntegrityTemplates
