// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Cell merges, cell walks and picture kinds the template reports need of
// the Word writer.
#include "CWordOffice.h"

#include "DocxContents.h"
#include "MessageSink.h"
#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using scratch::ScratchFolder;
using tinyxml2::XMLElement;

// A 3-column grid of 1000-twip columns: row 1 "A" "" "C", row 2 "D" "E"
// "F" (400 twips high, exact), row 3 one cell "G" across the grid (2000
// twips high, exact, no side padding).
std::string GridTemplate(const ScratchFolder& folder)
{
    docx::Parts parts = docx::TemplateParts(false);
    auto cell = [](const char* text, int width, const std::string& extra = {}) {
        return std::string("<w:tc><w:tcPr><w:tcW w:w=\"") + std::to_string(width) + "\" w:type=\"dxa\"/>" + extra
               + "</w:tcPr><w:p>" + (text[0] != 0 ? std::string("<w:r><w:t>") + text + "</w:t></w:r>" : "")
               + "</w:p></w:tc>";
    };
    parts["word/document.xml"] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>"
        "<w:tr>" + cell("A", 1000) + cell("", 1000) + cell("C", 1000) + "</w:tr>"
        "<w:tr><w:trPr><w:trHeight w:val=\"400\" w:hRule=\"exact\"/></w:trPr>" + cell("D", 1000) + cell("E", 1000)
        + cell("F", 1000) + "</w:tr>"
        "<w:tr><w:trPr><w:trHeight w:val=\"2000\" w:hRule=\"exact\"/></w:trPr>"
        + cell("G", 3000, R"(<w:gridSpan w:val="3"/><w:tcMar><w:left w:w="0" w:type="dxa"/><w:right w:w="0" w:type="dxa"/></w:tcMar>)")
        + "</w:tr></w:tbl><w:p><w:r><w:t>after</w:t></w:r></w:p>"
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
    const std::string path = folder / "grid.docx";
    EXPECT_TRUE(docx::Zip(path, parts));
    return path;
}

std::vector<std::string> RowTexts(CWordOffice& word, int row, int columns)
{
    std::vector<std::string> texts;
    for (int c = 1; c <= columns; ++c)
        texts.push_back(word.GetCellText(row, c));
    return texts;
}

// A horizontal merge keeps every text, in order, and the merged cell spans
// the grid columns it took over; text after the table stays reachable.
TEST(WordCellMergeTest, MergesAlongARowAndDownAColumn)
{
    ScratchFolder folder;
    RecordingMessageSink sink;
    CWordOffice word;
    ASSERT_TRUE(word.NewDocument(GridTemplate(folder)));
    ASSERT_TRUE(word.SelectTable(1));

    ASSERT_TRUE(word.MergeCells(1, 1, 1, 3));
    EXPECT_EQ(RowTexts(word, 1, 2), (std::vector<std::string>{"AC", ""}));
    // Row 2 "D" and row 3 "G" do not line up: D spans one grid column.
    EXPECT_FALSE(word.MergeCells(2, 1, 3, 1));
    ASSERT_TRUE(word.MergeCells(2, 2, 2, 3));
    ASSERT_TRUE(word.MergeCells(2, 1, 2, 2));
    // Now both span the grid: a vertical merge; the top cell holds both.
    ASSERT_TRUE(word.MergeCells(2, 1, 3, 1));
    EXPECT_EQ(word.GetCellText(2, 1), "DEFG");
    // The continued cell is no cell of its own in the walk.
    EXPECT_EQ(word.GetTableCells(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
    EXPECT_FALSE(word.MergeCells(1, 1, 9, 1));

    // The merged cell's size covers both rows: 20 + 100 pt, its width the
    // grid less the default padding of the row-2 cell.
    ASSERT_TRUE(word.SelectCell(2, 1));
    float width = 0.0f, height = 0.0f;
    ASSERT_TRUE(word.GetCellContentSize(width, height));
    EXPECT_FLOAT_EQ(height, 120.0f);
    EXPECT_FLOAT_EQ(width, 150.0f - 10.8f);

    word.m_wdSel->EndKey(WordSelection::kStory, 0);
    word.m_wdSel->HomeKey(WordSelection::kLine, 0);
    word.m_wdSel->EndKey(WordSelection::kLine, 1);
    EXPECT_EQ(word.m_wdSel->Text(), "after");

    ASSERT_TRUE(word.SaveAs(folder / "merged.docx"));
    const docx::Parts saved = docx::Unzip(folder / "merged.docx");
    ASSERT_TRUE(docx::IsConsistent(saved));
    tinyxml2::XMLDocument main;
    ASSERT_EQ(main.Parse(saved.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
    const XMLElement* row1 = docx::Find(main.RootElement(), "w:tr");
    const XMLElement* merged = row1->FirstChildElement("w:tc");
    EXPECT_EQ(merged->FirstChildElement("w:tcPr")->FirstChildElement("w:gridSpan")->IntAttribute("w:val"), 3);
    EXPECT_EQ(merged->FirstChildElement("w:tcPr")->FirstChildElement("w:tcW")->IntAttribute("w:w"), 3000);
    const XMLElement* row2 = row1->NextSiblingElement("w:tr");
    const XMLElement* row3 = row2->NextSiblingElement("w:tr");
    EXPECT_STREQ(row2->FirstChildElement("w:tc")->FirstChildElement("w:tcPr")->FirstChildElement("w:vMerge")->Attribute("w:val"),
                 "restart");
    const XMLElement* continued = row3->FirstChildElement("w:tc")->FirstChildElement("w:tcPr")->FirstChildElement("w:vMerge");
    ASSERT_NE(continued, nullptr);
    EXPECT_EQ(continued->Attribute("w:val"), nullptr);
    EXPECT_EQ(sink.count(), 0u);
}

// A minimal enhanced metafile: the header record with its frame in
// hundredths of a millimetre and the " EMF" signature.
std::string EmfBytes(int widthMm, int heightMm)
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
    return bytes;
}

// Metafiles go into the document as metafiles at their frame's size; a
// file that only claims the signature at the wrong place is refused.
TEST(WordCellMergeTest, EmbedsMetafilesAtTheirFrameSize)
{
    ScratchFolder folder;
    RecordingMessageSink sink;
    CWordOffice word;
    ASSERT_TRUE(word.NewDocument(""));
    {
        std::ofstream(folder / "curves.emf", std::ios::binary) << EmfBytes(254, 127);
        std::string shifted = " " + EmfBytes(254, 127);
        std::ofstream(folder / "shifted.emf", std::ios::binary) << shifted;
    }
    ASSERT_TRUE(word.InsertPicture(folder / "curves.emf"));
    EXPECT_FALSE(word.InsertPicture(folder / "shifted.emf"));
    ASSERT_TRUE(word.SaveAs(folder / "emf.docx"));
    const docx::Parts saved = docx::Unzip(folder / "emf.docx");
    ASSERT_TRUE(docx::IsConsistent(saved));
    EXPECT_NE(saved.at("[Content_Types].xml").find("image/x-emf"), std::string::npos);
    tinyxml2::XMLDocument main;
    ASSERT_EQ(main.Parse(saved.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
    const XMLElement* extent = docx::Find(main.RootElement(), "wp:extent");
    ASSERT_NE(extent, nullptr);
    // 254 mm = 10 in = 720 pt = 9144000 EMU.
    EXPECT_EQ(extent->Int64Attribute("cx"), 9144000);
    EXPECT_EQ(extent->Int64Attribute("cy"), 4572000);
}

} // namespace
