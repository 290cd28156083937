// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordSelection.h"

#include "DocxContents.h"
#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

// EXPECT_NE is used rather than ASSERT_NE because gtest's ASSERT macros can only be used in
// functions that return void; a null document is still returned, and the caller dereferences it.
std::unique_ptr<WordDocument> Blank()
{
    auto doc = WordDocument::CreateBlank();
    EXPECT_NE(doc, nullptr);
    return doc;
}

// What is typed lands where the cursor is, in the order typed, whatever the
// runs and paragraphs the text already has.
TEST(WordSelectionTest, TypingAtTheCursor)
{
    // Each case names itself for SCOPED_TRACE, drives the selection of a fresh blank document, and
    // gives the whole story text it expects, including the final paragraph mark every story ends
    // with.
    const struct {
        const char* name;
        void (*steps)(WordSelection&);
        const char* text;
    } cases[] = {
        {"Chinese counts by character",
         [](WordSelection& s) {
             s.TypeText("测试ABC");
             // Each Chinese character is three bytes in UTF-8, yet three moves left from the end
             // land just before "A", so the cursor counts characters, not bytes.
             s.MoveLeft(WordSelection::kCharacter, 3, 0);
             s.TypeText("x");
         },
         "测试xABC\r"},
        {"paragraphs, tabs and line breaks",
         [](WordSelection& s) {
             // "\r\n", "\n" and "\r" each become one paragraph mark, "\t" stays a tab and "\v"
             // stays a line break; the paragraph typed at the story start then adds a leading
             // "\r".
             s.TypeText("a\tb\r\nc\nd\ve");
             s.HomeKey(WordSelection::kStory, 0);
             s.TypeParagraph();
         },
         "\ra\tb\rc\rd\ve\r"},
        {"control characters and broken UTF-8",
         [](WordSelection& s) { s.TypeText(std::string("a\x01\x07" "b\xFF" "c<&>\"'")); },
         "ab\xEF\xBF\xBD" "c<&>\"'\r"},
        {"typing replaces a stretch",
         [](WordSelection& s) {
             s.TypeText("one two three");
             // Positions 4 to 7 cover "two", so typing replaces that stretch instead of inserting.
             s.SetRange(4, 7);
             s.TypeText("2");
         },
         "one 2 three\r"},
        {"delete across paragraphs joins them",
         [](WordSelection& s) {
             s.TypeText("ab\rcd\ref");
             // In "ab\rcd\ref", positions 1 to 7 cover "b\rcd\re", two paragraph marks included;
             // after SetText the selection covers just the new "X".
             s.SetRange(1, 7);
             s.SetText("X");
             EXPECT_EQ(s.Text(), "X");
         },
         "aXf\r"},
        {"whole story",
         [](WordSelection& s) {
             s.TypeText("old\rtext");
             s.WholeStory();
             s.TypeText("new");
         },
         "new\r"},
    };
    // One folder serves all cases, and each iteration overwrites the same file name.
    scratch::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Blank();
        c.steps(doc->Selection());
        EXPECT_EQ(doc->GetText(0, doc->StoryLength()), c.text);
        // The same text read back from the file: what is kept in memory
        // while typing matches what was written.
        int error = 0;
        // Save and Load report failure through their return value and the error out-parameter.
        ASSERT_TRUE(doc->Save(folder / "typed.docx", error));
        WordDocument::LoadError why = WordDocument::LoadError::None;
        auto again = WordDocument::Load(folder / "typed.docx", why, error);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetText(0, again->StoryLength()), c.text);
    }
}

// Ranges the reports hold (the document's range, a cell's range) follow
// the text they cover while the cursor types elsewhere.
TEST(WordSelectionTest, RangesFollowEdits)
{
    auto doc = Blank();
    // Taken on the blank story, this span must grow to the full length as text is typed inside it.
    auto whole = doc->NewSpan(0, doc->StoryLength());
    WordSelection& s = doc->Selection();
    s.TypeText("pile P07 done");
    // In "pile P07 done", positions 5 to 8 hold "P07".
    auto word = doc->NewSpan(5, 8);
    EXPECT_EQ(doc->GetText(word->start, word->end), "P07");
    s.HomeKey(WordSelection::kStory, 0);
    // Three characters inserted in front shift the span to 8 to 11; deleting them again shifts it
    // back.
    s.TypeText("测试 ");
    EXPECT_EQ(doc->GetText(word->start, word->end), "P07");
    EXPECT_EQ(whole->start, 0);
    EXPECT_EQ(whole->end, doc->StoryLength());
    s.SetRange(0, 3);
    s.TypeText("");
    EXPECT_EQ(doc->GetText(word->start, word->end), "P07");
}

// Formatting a stretch touches only its runs: the text around keeps its
// own format.
TEST(WordSelectionTest, FontOnStretchSplitsRunsAtItsEdges)
{
    auto doc = Blank();
    WordSelection& s = doc->Selection();
    s.TypeText("ABCD");
    s.SetRange(1, 3);
    RunFormat bold;
    bold.bold = true;
    // 28 half-points is a 14-point font.
    bold.halfPoints = 28;
    s.SetFont(bold);
    // As these checks read it, FormatAt(n) reports the character before position n: 1 gives "A"
    // (plain) and 3 gives "C" (bold).
    EXPECT_EQ(doc->FormatAt(1).bold, std::nullopt);
    EXPECT_EQ(doc->FormatAt(3).bold, std::optional<bool>(true));
    EXPECT_EQ(doc->FormatAt(3).halfPoints, std::optional<int>(28));
    // Typed after "D", the text takes D's format: not bold.
    s.EndKey(WordSelection::kStory, 0);
    s.TypeText("E");
    EXPECT_EQ(doc->FormatAt(5).bold, std::nullopt);
    EXPECT_EQ(doc->GetText(0, doc->StoryLength()), "ABCDE\r");
    scratch::ScratchFolder folder;
    int error = 0;
    ASSERT_TRUE(doc->Save(folder / "runs.docx", error));
    tinyxml2::XMLDocument xml;
    // Unzip maps each part name in the package to that part's content.
    const std::string main = docx::Unzip(folder / "runs.docx")["word/document.xml"];
    ASSERT_EQ(xml.Parse(main.data(), main.size()), tinyxml2::XML_SUCCESS);
    // "BC" must sit in one run of its own carrying w:b, and "DE" shares one run because "E" took
    // D's format.
    const auto* bc = docx::RunWithText(xml.RootElement(), "BC");
    ASSERT_NE(bc, nullptr);
    EXPECT_NE(docx::Find(bc, "w:b"), nullptr);
    EXPECT_NE(docx::RunWithText(xml.RootElement(), "A"), nullptr);
    EXPECT_NE(docx::RunWithText(xml.RootElement(), "DE"), nullptr);
}

TEST(WordSelectionTest, PagesFollowExplicitBreaks)
{
    auto doc = Blank();
    WordSelection& s = doc->Selection();
    s.TypeText("one");
    EXPECT_TRUE(s.InsertBreak(WordSelection::kPageBreak));
    s.TypeText("two");
    EXPECT_TRUE(s.InsertBreak(WordSelection::kPageBreak));
    s.TypeText("three");
    // A break type other than the page break is refused, and nothing is inserted; the text shows
    // only two "\f".
    EXPECT_FALSE(s.InsertBreak(3));
    EXPECT_EQ(s.PageCount(), 3);
    EXPECT_EQ(s.CurrentPage(), 3);
    s.HomeKey(WordSelection::kStory, 0);
    EXPECT_EQ(s.CurrentPage(), 1);
    // "one\f" fills positions 0 to 3, so four moves right put the cursor just after the first
    // break, on page 2.
    s.MoveRight(WordSelection::kCharacter, 4, 0);
    EXPECT_EQ(s.CurrentPage(), 2);
    EXPECT_EQ(doc->GetText(0, doc->StoryLength()), "one\ftwo\fthree\r");
}

TEST(WordSelectionTest, TemplateTableCellsAreText)
{
    scratch::ScratchFolder folder;
    ASSERT_TRUE(docx::Zip(folder / "t.docx", docx::TemplateParts(false)));
    WordDocument::LoadError why = WordDocument::LoadError::None;
    int error = 0;
    auto doc = WordDocument::Load(folder / "t.docx", why, error);
    ASSERT_NE(doc, nullptr);
    // The label cell holds positions 5 to 9 with its mark at 9, the empty value cell is the mark
    // at 10, and "Project Name" from 11 lies outside the table.
    EXPECT_EQ(doc->GetText(0, doc->StoryLength()), "检测报告\r工程名称\r\rProject Name\r");
    EXPECT_FALSE(doc->IsInTable(0));
    EXPECT_TRUE(doc->IsInTable(5));
    EXPECT_TRUE(doc->IsInTable(10));
    EXPECT_FALSE(doc->IsInTable(11));
    EXPECT_EQ(doc->BookmarkNames(), std::vector<std::string>{"tbProject"});
    // Typing into the empty value cell stays in that cell.
    WordSelection& s = doc->Selection();
    // An empty range on the empty cell's mark puts typed text before that mark, inside the cell.
    s.SetRange(10, 10);
    s.TypeText("P07");
    EXPECT_EQ(doc->GetText(0, doc->StoryLength()), "检测报告\r工程名称\rP07\rProject Name\r");
    // Deleting everything leaves one empty paragraph and the section.
    s.WholeStory();
    s.TypeText("");
    EXPECT_EQ(doc->GetText(0, doc->StoryLength()), "\r");
    ASSERT_TRUE(doc->Save(folder / "cleared.docx", error));
    EXPECT_TRUE(docx::IsConsistent(docx::Unzip(folder / "cleared.docx")));
}

} // namespace

namespace {

// Well-formed but odd bodies, as damaged or unusual producers write them:
// every edit must keep to the document's own buffers and leave a package
// that an office suite can read.
TEST(WordSelectionTest, OddBodiesSurviveEditing)
{
    const char* bodies[] = {
        "",
        "<w:sectPr/>",
        "<w:tbl><w:tr><w:tc/></w:tr></w:tbl>",
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr></w:tbl>",
        "<w:p><w:r><w:p><w:r><w:t>inner</w:t></w:r></w:p><w:t>outer</w:t></w:r></w:p>",
        "<w:p><w:r><w:t>x<w:b/>y</w:t></w:r><w:r><w:t/></w:r></w:p>",
        "<w:p><w:del><w:r><w:delText>gone</w:delText></w:r></w:del><w:ins><w:r><w:t>new</w:t></w:r></w:ins></w:p>",
        "<w:p><w:hyperlink><w:hyperlink><w:r><w:t>deep</w:t></w:r></w:hyperlink></w:hyperlink></w:p><w:hyperlink/>",
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:t>1</w:t></w:r></w:p>",
        "<w:sdt><w:sdtContent><w:p><w:r><w:t>cc</w:t></w:r></w:p></w:sdtContent></w:sdt><w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:p/>",
    };
    scratch::ScratchFolder folder;
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        docx::Parts parts = docx::TemplateParts(false);
        std::string& xml = parts["word/document.xml"];
        // 8 is the length of "<w:body>", so everything between the body tags is swapped for the
        // odd body.
        const auto from = xml.find("<w:body>") + 8;
        xml.replace(from, xml.find("</w:body>") - from, body);
        ASSERT_TRUE(docx::Zip(folder / "odd.docx", parts));
        WordDocument::LoadError why = WordDocument::LoadError::None;
        int error = 0;
        auto doc = WordDocument::Load(folder / "odd.docx", why, error);
        ASSERT_NE(doc, nullptr);
        WordSelection& s = doc->Selection();
        const int length = doc->StoryLength();
        // Even an empty body loads with at least one character, the final paragraph mark.
        ASSERT_GE(length, 1);
        // Every start position gets a two-character bold range, so the last ranges reach beyond
        // StoryLength.
        for (int pos = 0; pos < length; ++pos) {
            s.SetRange(pos, pos + 2);
            RunFormat bold;
            bold.bold = true;
            s.SetFont(bold);
        }
        // For a story of one or two characters, this range is reversed or empty.
        s.SetRange(1, length - 1);
        s.TypeText("新\rtext\t");
        s.HomeKey(WordSelection::kStory, 0);
        s.AddHyperlink("https://example.com", "link", "");
        s.InsertBreak(WordSelection::kPageBreak);
        s.SetAlignment(1);
        // The hyperlink and the page break both go in at the story start, so the text must begin
        // with the display text and then the break.
        EXPECT_EQ(doc->GetText(0, doc->StoryLength()).find("link\f"), 0u);
        s.WholeStory();
        s.SetText("end");
        // Only the first three characters are compared; whatever the odd body leaves after the new
        // text is not checked.
        EXPECT_EQ(doc->GetText(0, doc->StoryLength()).substr(0, 3), "end");
        ASSERT_TRUE(doc->Save(folder / "odd-out.docx", error));
        EXPECT_TRUE(docx::IsConsistent(docx::Unzip(folder / "odd-out.docx")));
    }
}

} // namespace
