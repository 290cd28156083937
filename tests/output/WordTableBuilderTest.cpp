// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordTableBuilder.h"

#include "DocxTables.h"
#include "WordDocument.h"
#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>

namespace {

using scratch::ScratchFolder;

struct Saved {
    docx::Parts parts;
    tinyxml2::XMLDocument xml;
    const tinyxml2::XMLElement* body = nullptr;
};

void SaveAndRead(WordDocument& doc, const std::string& path, Saved& out)
{
    int error = 0;
    ASSERT_TRUE(doc.Save(path, error));
    out.parts = docx::Unzip(path);
    ASSERT_TRUE(docx::IsConsistent(out.parts));
    const std::string& main = out.parts["word/document.xml"];
    ASSERT_EQ(out.xml.Parse(main.data(), main.size()), tinyxml2::XML_SUCCESS);
    out.body = docx::Find(out.xml.RootElement(), "w:body");
    ASSERT_NE(out.body, nullptr);
}

// Rows whose inner edges differ must share one grid, or Word and
// LibreOffice stretch every row to the first row's columns. 400 pt is
// 8000 twips: 4000 each, widened and narrowed by 110 pt (2200 twips).
TEST(WordTableBuilderTest, JaggedRowsSpanTheGridOfEveryEdge)
{
    ScratchFolder folder;
    std::unique_ptr<WordDocument> doc = WordDocument::CreateBlank();
    WordTableBuilder table(2, 2, 400.0f);
    ASSERT_TRUE(table.AddWidth(1, 1, 110.0f));
    ASSERT_TRUE(table.AddWidth(1, 2, -110.0f));
    ASSERT_TRUE(table.AddWidth(2, 1, -110.0f));
    ASSERT_TRUE(table.AddWidth(2, 2, 110.0f));
    EXPECT_FALSE(table.AddWidth(1, 2, -90.0f)) << "a cell of no width";
    ASSERT_NE(table.Insert(*doc, 0, RunFormat(), 0), nullptr);

    Saved saved;
    SaveAndRead(*doc, folder / "jagged.docx", saved);
    const auto* tbl = saved.body->FirstChildElement("w:tbl");
    ASSERT_NE(tbl, nullptr);
    std::vector<int> grid;
    for (const auto* g = docx::Find(tbl, "w:tblGrid")->FirstChildElement("w:gridCol"); g != nullptr;
         g = g->NextSiblingElement("w:gridCol"))
        grid.push_back(g->IntAttribute("w:w"));
    EXPECT_EQ(grid, (std::vector<int>{1800, 4400, 1800}));
    const docx::TableView rows = docx::ReadTable(tbl);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].widthTwips, 6200);
    EXPECT_EQ(rows[0][0].gridSpan, 2);
    EXPECT_EQ(rows[0][1].gridSpan, 1);
    EXPECT_EQ(rows[1][0].widthTwips, 1800);
    EXPECT_EQ(rows[1][1].gridSpan, 2);
    // The table is centred with every border, its cells centred vertically.
    EXPECT_STREQ(docx::Find(tbl, "w:jc")->Attribute("w:val"), "center");
    EXPECT_NE(docx::Find(docx::Find(tbl, "w:tblBorders"), "w:insideV"), nullptr);
    EXPECT_STREQ(docx::Find(tbl, "w:vAlign")->Attribute("w:val"), "center");
}

// Merging across a row moves the later cells to the left; merging down a
// column keeps the cells below as continuations that take no text.
TEST(WordTableBuilderTest, MergesAcrossAndDown)
{
    WordTableBuilder across(1, 9, 450.0f);
    across.SetText(1, 1, "Avg");
    across.SetText(1, 2, "x");
    across.SetText(1, 4, "Ru");
    ASSERT_TRUE(across.Merge(1, 1, 1, 2));
    ASSERT_TRUE(across.Merge(1, 1, 1, 2));
    EXPECT_EQ(across.CellCount(1), 7);
    EXPECT_FLOAT_EQ(across.Width(1, 1), 150.0f);
    EXPECT_EQ(across.Text(1, 1), "Avg\rx");
    EXPECT_EQ(across.Text(1, 2), "Ru") << "column 4 is now the second cell";

    WordTableBuilder down(3, 2, 200.0f);
    down.SetText(1, 2, "top");
    down.SetText(3, 2, "bottom");
    ASSERT_TRUE(down.Merge(1, 2, 2, 2));
    ASSERT_TRUE(down.Merge(1, 2, 3, 2));
    EXPECT_EQ(down.Text(1, 2), "top\rbottom");
    EXPECT_FALSE(down.HasCell(2, 2));
    EXPECT_FALSE(down.SetText(3, 2, "lost"));
    EXPECT_TRUE(down.HasCell(3, 1));

    // Cells whose edges do not line up are not merged, and nothing changes.
    WordTableBuilder skewed(2, 2, 200.0f);
    skewed.AddWidth(2, 1, 10.0f);
    skewed.SetText(2, 2, "kept");
    EXPECT_FALSE(skewed.Merge(1, 2, 2, 2));
    EXPECT_FALSE(skewed.Merge(2, 2, 1, 2)) << "upwards";
    EXPECT_EQ(skewed.Text(2, 2), "kept");

    // A table added right below joins: its rows follow with their own cells.
    WordTableBuilder joined(24, 2, 300.0f);
    joined.AppendTable(3, 3, 300.0f);
    EXPECT_EQ(joined.RowCount(), 27);
    EXPECT_EQ(joined.CellCount(25), 3);
    EXPECT_TRUE(joined.Merge(25, 3, 27, 3));
}

// A table asked for at the end of a typed line goes below that line, and
// its texts take the format given; none goes inside another table.
TEST(WordTableBuilderTest, InsertsBelowTextWithTheFormat)
{
    ScratchFolder folder;
    std::unique_ptr<WordDocument> doc = WordDocument::CreateBlank();
    const int end = doc->InsertText(0, "Title", RunFormat());
    WordTableBuilder table(2, 3, 300.0f);
    table.SetText(2, 3, "a\tb");
    // The texts of merged cells stay paragraphs of their own.
    table.SetText(1, 1, "one");
    table.SetText(1, 2, "two");
    ASSERT_TRUE(table.Merge(1, 1, 1, 2));
    RunFormat format;
    format.asciiFont = "Verdana";
    format.halfPoints = 16;
    tinyxml2::XMLElement* placed = table.Insert(*doc, end, format, 0);
    ASSERT_NE(placed, nullptr);
    int start = 0, stop = 0;
    ASSERT_TRUE(doc->CellSpan(table.CellElement(placed, 2, 3), start, stop));
    EXPECT_EQ(doc->GetText(start, stop), "a\tb");
    ASSERT_TRUE(doc->CellSpan(table.CellElement(placed, 1, 1), start, stop));
    EXPECT_EQ(doc->GetText(start, stop), "one\rtwo");
    EXPECT_EQ(table.Insert(*doc, start, format, 0), nullptr);

    Saved saved;
    SaveAndRead(*doc, folder / "below.docx", saved);
    const auto* first = saved.body->FirstChildElement();
    ASSERT_STREQ(first->Name(), "w:p");
    EXPECT_EQ(docx::Text(first), "Title");
    ASSERT_STREQ(first->NextSiblingElement()->Name(), "w:tbl");
    ASSERT_STREQ(first->NextSiblingElement()->NextSiblingElement()->Name(), "w:p");
    const auto* tbl = first->NextSiblingElement();
    const auto* lastRow = tbl->LastChildElement("w:tr");
    const auto* run = docx::Find(lastRow->LastChildElement("w:tc"), "w:r");
    ASSERT_NE(run, nullptr);
    EXPECT_STREQ(docx::Find(run, "w:sz")->Attribute("w:val"), "16");
    EXPECT_STREQ(docx::Find(run, "w:rFonts")->Attribute("w:ascii"), "Verdana");
}

} // namespace
