// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWordOffice.h"

#include "DocxContents.h"
#include "FileErrorMessage.h"
#include "MessageSink.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <vector>

namespace {

using scratch::ScratchFolder;

// Holds one saved document as read back: its unzipped parts by name, the parsed main part, and its
// w:body element. body points into document, so it is valid only while this Written lives, and it
// stays null if SaveAndRead stops before its last step.
struct Written {
    docx::Parts parts;
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* body = nullptr;
};

// Saves the writer's document and reads it back as an office suite would.
void SaveAndRead(CWordOffice& word, const std::string& path, Written& out)
{
    // A failed ASSERT here ends only this void helper, not the calling test; the caller then goes
    // on with out.body still null.
    ASSERT_TRUE(word.SaveAs(path));
    // Every part of the package is read back and the package is checked as a whole before the main
    // part is parsed.
    out.parts = docx::Unzip(path);
    ASSERT_TRUE(docx::IsConsistent(out.parts));
    const std::string& xml = out.parts["word/document.xml"];
    // Parsing with an explicit size takes the part's bytes as they are, without relying on a
    // terminator.
    ASSERT_EQ(out.document.Parse(xml.data(), xml.size()), tinyxml2::XML_SUCCESS);
    out.body = docx::Find(out.document.RootElement(), "w:body");
}

std::string Attr(const tinyxml2::XMLElement* e, const char* name)
{
    const char* v = e != nullptr ? e->Attribute(name) : nullptr;
    return v != nullptr ? v : "<none>";
}

const tinyxml2::XMLElement* RunProperty(const tinyxml2::XMLElement* run, const char* name)
{
    const auto* rPr = run != nullptr ? run->FirstChildElement("w:rPr") : nullptr;
    return rPr != nullptr ? rPr->FirstChildElement(name) : nullptr;
}

// The font, size and alignment the report tables are written in must reach
// the file exactly, in either interface language.
TEST(CWordOfficeTest, BlankDocumentCarriesFontSizeAndAlignment)
{
    // The language scope is active while the document is built, so running both languages checks
    // that the written fonts and size do not depend on it.
    for (const int language : {kChinese, kEnglish}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        ScratchFolder folder;
        RecordingMessageSink sink;
        CWordOffice word;
        // An empty path asks for a blank document, with no template behind it.
        ASSERT_TRUE(word.NewDocument(""));
        word.SetFont("宋体", "Times New Roman", 10.5f, false);
        word.m_wdSel->TypeText("测试 Test");
        word.SetParagraphAlignment(1);
        Written out;
        SaveAndRead(word, folder / "blank.docx", out);
        EXPECT_EQ(sink.count(), 0u);

        const auto* run = docx::RunWithText(out.body, "测试 Test");
        ASSERT_NE(run, nullptr);
        const auto* fonts = RunProperty(run, "w:rFonts");
        EXPECT_EQ(Attr(fonts, "w:eastAsia"), "宋体");
        EXPECT_EQ(Attr(fonts, "w:ascii"), "Times New Roman");
        EXPECT_EQ(Attr(fonts, "w:hAnsi"), "Times New Roman");
        // The file stores font sizes in half points, so 10.5 pt must arrive as 10.5 × 2 = 21.
        EXPECT_EQ(Attr(RunProperty(run, "w:sz"), "w:val"), "21");
        // A run's parent is its paragraph, and w:jc sits in the paragraph's properties, so
        // alignment 1 is looked for there as "center".
        const auto* paragraph = run->Parent()->ToElement();
        EXPECT_EQ(Attr(docx::Find(paragraph, "w:jc"), "w:val"), "center");
        // The main part is a document's, with its styles beside it.
        EXPECT_NE(out.parts["[Content_Types].xml"].find("wordprocessingml.document.main+xml"), std::string::npos);
        EXPECT_EQ(out.parts.count("word/styles.xml"), 1u);
    }
}

// Bold false used to leave bold on; a report line after a bold title came
// out bold.
TEST(CWordOfficeTest, BoldFalseTurnsBoldOff)
{
    ScratchFolder folder;
    CWordOffice word;
    ASSERT_TRUE(word.NewDocument(""));
    word.SetFont("宋体", "Arial", 12.0f, true);
    word.m_wdSel->TypeText("Title");
    word.SetFont("宋体", "Arial", 12.0f, false);
    word.m_wdSel->TypeText("Body");
    // Selected text loses its bold too.
    word.m_wdSel->TypeText(" Bold");
    // The text so far is "TitleBody Bold". Moving left 4 characters with the last argument 1
    // selects "Bold", which the next call makes bold.
    word.m_wdSel->MoveLeft(WordSelection::kCharacter, 4, 1);
    word.SetFont("宋体", "Arial", 12.0f, true);
    // Going home with 0 collapses the selection at the start, and moving right 5 with 1 then
    // selects "Title" for the bold-off call.
    word.m_wdSel->HomeKey(WordSelection::kStory, 0);
    word.m_wdSel->MoveRight(WordSelection::kCharacter, 5, 1);
    word.SetFont("宋体", "Arial", 12.0f, false);
    Written out;
    SaveAndRead(word, folder / "bold.docx", out);

    // A w:b with no w:val is on and "0" is off. ASSERT_NE requires the element, so the two plain
    // runs must carry an explicit off rather than no w:b at all.
    const struct {
        const char* text;
        const char* bold; // w:val of w:b, "" for on
    } cases[] = {{"Title", "0"}, {"Body ", "0"}, {"Bold", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto* b = RunProperty(docx::RunWithText(out.body, c.text), "w:b");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Attribute("w:val") != nullptr ? b->Attribute("w:val") : "", std::string(c.bold));
    }
}

// A report template's bookmarks find its tables: they must come through
// open -> write -> save, and so must the blank runs between words.
TEST(CWordOfficeTest, TemplateKeepsBookmarksAndBecomesDocument)
{
    ScratchFolder folder;
    // The template is built in memory and zipped under a .dotx name.
    ASSERT_TRUE(docx::Zip(folder / "report.dotx", docx::TemplateParts(true)));
    RecordingMessageSink sink;
    CWordOffice word;
    ASSERT_TRUE(word.NewDocument(folder / "report.dotx"));
    // A document made from a template has no path of its own, so nothing can be saved back over
    // the template.
    EXPECT_TRUE(word.m_wdDoc->Path().empty());
    // Typing goes into a new paragraph after the end of the story, so the template's content stays
    // ahead of it.
    word.m_wdSel->EndKey(WordSelection::kStory, 0);
    word.m_wdSel->TypeParagraph();
    word.m_wdSel->TypeText("桩号 P07");
    // The template's Normal style has the id "a": it is found all the same.
    EXPECT_EQ(word.GetNormalStyle(), "a");
    word.ApplyNormalStyle();
    Written out;
    SaveAndRead(word, folder / "report.docx", out);
    EXPECT_EQ(sink.count(), 0u);

    const auto* start = docx::Find(out.body, "w:bookmarkStart");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Attr(start, "w:name"), "tbProject");
    EXPECT_EQ(Attr(docx::Find(out.body, "w:bookmarkEnd"), "w:id"), Attr(start, "w:id"));
    // The pointer comparison requires that the first bookmark found is the very one inside the
    // first table cell's first paragraph.
    EXPECT_EQ(docx::Find(out.body, "w:tc")->FirstChildElement("w:p")->FirstChildElement("w:bookmarkStart"), start);
    // A run holding a single blank must keep xml:space="preserve", or an XML reader may drop the
    // space.
    EXPECT_NE(out.parts["word/document.xml"].find("<w:t xml:space=\"preserve\"> </w:t>"), std::string::npos);
    EXPECT_NE(out.parts["[Content_Types].xml"].find("wordprocessingml.document.main+xml"), std::string::npos);
    // The content type must change from the template's main type to the document's.
    EXPECT_EQ(out.parts["[Content_Types].xml"].find("template.main"), std::string::npos);
    const auto* typed = docx::RunWithText(out.body, "桩号 P07");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(Attr(docx::Find(typed->Parent()->ToElement(), "w:pStyle"), "w:val"), "a");
    // The template itself is untouched.
    EXPECT_EQ(docx::Unzip(folder / "report.dotx"), docx::TemplateParts(true));
}

// A template that cannot be used is reported, never taken for a document.
TEST(CWordOfficeTest, UnusableTemplateIsReported)
{
    ScratchFolder folder;
    // A file with a .docx name that is no zip at all.
    scratch::WriteText(folder / "text.docx", "not a zip at all");
    docx::Parts notWord = docx::TemplateParts(false);
    // Putting a spreadsheet main type in place of the document one gives a well-formed package
    // whose main part is not a word document.
    notWord["[Content_Types].xml"].replace(notWord["[Content_Types].xml"].find("wordprocessingml.document.main"),
                                          std::string("wordprocessingml.document.main").size(),
                                          "spreadsheetml.sheet.main");
    // The second argument builds the package that the expected message below reports as a template
    // with macros.
    ASSERT_TRUE(docx::Zip(folder / "macro.dotm", docx::TemplateParts(true, true)));
    ASSERT_TRUE(docx::Zip(folder / "sheet.docx", notWord));
    docx::Parts noMain = docx::TemplateParts(false);
    // A package with no main document part.
    noMain.erase("word/document.xml");
    ASSERT_TRUE(docx::Zip(folder / "empty.docx", noMain));
    // Damaged files: a zip cut short, and XML nested deeper than a parser's
    // stack should follow.
    ASSERT_TRUE(docx::Zip(folder / "whole.docx", docx::TemplateParts(false)));
    const std::string whole = scratch::ReadText(folder / "whole.docx");
    // Keeping only the first half of the bytes drops the zip's central directory, which sits at
    // the end of the file.
    scratch::WriteText(folder / "truncated.docx", whole.substr(0, whole.size() / 2));
    docx::Parts nested = docx::TemplateParts(false);
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<w:sdt><w:sdtContent>";
    // The +8 is the length of "<w:body>", so 5000 sdt/sdtContent pairs, 10000 start tags, go in
    // right after the body's start tag.
    nested["word/document.xml"].insert(nested["word/document.xml"].find("<w:body>") + 8, deep);
    ASSERT_TRUE(docx::Zip(folder / "nested.docx", nested));

    // missing.dotx is never written, so the first case is a path with no file.
    const char* names[] = {"missing.dotx", "text.docx", "macro.dotm", "sheet.docx", "empty.docx", "truncated.docx", "nested.docx"};
    for (const char* name : names) {
        for (const int language : {kEnglish, kChinese}) {
            SCOPED_TRACE(std::string(name) + (language == kEnglish ? " en" : " zh"));
            LanguageScope scope(language);
            RecordingMessageSink sink;
            CWordOffice word;
            // Every unusable file gives false and exactly one message, in either language.
            EXPECT_FALSE(word.NewDocument(folder / name));
            ASSERT_EQ(sink.count(), 1u);
            // A template with macros is refused for what it carries.
            const std::string macros = "\"" + (folder / name) + "\"";
            if (std::string(name) == "macro.dotm")
                EXPECT_EQ(sink.messages()[0].text,
                          language == kEnglish ? "The template " + macros + " holds macros; templates with macros are not used."
                                               : "模板" + macros + "含有宏，不能使用含宏的模板！");
            else
                EXPECT_EQ(sink.messages()[0].text, language == kEnglish ? "Documents get failed!" : "Document获取失败!");
            // A failed open leaves no current document, so the SaveAs after it fails as well.
            EXPECT_EQ(word.m_wdDoc, nullptr);
            EXPECT_FALSE(word.SaveAs(folder / "out.docx"));
        }
    }
    // None of the fourteen failed SaveAs calls left a file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.docx"));
}

// A save that cannot be written says so and returns false; an existing
// file there stays as it was.
TEST(CWordOfficeTest, UnwritablePathIsReported)
{
    LanguageScope scope(kEnglish);
    ScratchFolder folder;
    // A plain file where a folder is expected makes the save path fail with ENOTDIR.
    scratch::WriteText(folder / "plain", "a file, not a folder");
    RecordingMessageSink sink;
    CWordOffice word;
    ASSERT_TRUE(word.NewDocument(""));
    word.m_wdSel->TypeText("Report");
    const std::string path = folder / "plain/report.docx";
    EXPECT_FALSE(word.SaveAs(path));
    ASSERT_EQ(sink.count(), 1u);
    // The message is the shared file-error text built from the path and the errno.
    EXPECT_EQ(sink.messages()[0].text, FileErrorText(path, ENOTDIR));
    EXPECT_EQ(scratch::ReadText(folder / "plain"), "a file, not a folder");
    // A new document has no file of its own to be saved to.
    EXPECT_FALSE(word.SaveDocument());
    EXPECT_EQ(sink.messages().back().text, "Documents get failed!");
}

TEST(CWordOfficeTest, OperationsWithoutDocumentReportOrDoNothing)
{
    LanguageScope scope(kChinese);
    RecordingMessageSink sink;
    CWordOffice word;
    EXPECT_FALSE(word.AddDocument(""));
    EXPECT_FALSE(word.OpenDocumentFile("x.docx"));
    EXPECT_FALSE(word.SaveDocument());
    EXPECT_FALSE(word.SaveAs("x.docx"));
    EXPECT_FALSE(word.ActivateDocument(1));
    EXPECT_FALSE(word.CloseDocument());
    // The six calls report once each, in call order.
    const std::vector<std::string> expected{"Documents为空!", "Documents为空!", "Documents获取失败!",
                                            "Document获取失败!", "Document获取失败!", "Documents为空!"};
    ASSERT_EQ(sink.count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sink.messages()[i].text, expected[i]);
    // The cursor operations need a document and do nothing without one.
    word.SetFont("宋体", "Arial", 9.0f, true);
    word.SetParagraphAlignment(1);
    word.ApplyNormalStyle();
    word.AddHyperlink("https://example.com");
    word.SelectWholeStory();
    EXPECT_EQ(word.GetCurrentPage(), 1);
    EXPECT_EQ(word.GetPageCount(), 0);
    EXPECT_FALSE(word.IsSelectionInTable());
    EXPECT_EQ(word.GetNormalStyle(), "");
    EXPECT_EQ(sink.count(), expected.size());
}

TEST(CWordOfficeTest, HyperlinkIsExternalRelationshipWithStyle)
{
    ScratchFolder folder;
    CWordOffice word;
    ASSERT_TRUE(word.NewDocument(""));
    word.m_wdSel->TypeText("See ");
    // The address holds an ampersand, so it must come back unescaped through both the relationship
    // attribute and the link text.
    const std::string address = "https://example.com/report?pile=P07&blow=20";
    word.AddHyperlink(address);
    word.m_wdSel->TypeText(" for more.");
    Written out;
    SaveAndRead(word, folder / "link.docx", out);

    const auto* link = docx::Find(out.body, "w:hyperlink");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(docx::Text(link), address);
    EXPECT_EQ(Attr(link, "w:tooltip"), address);
    const auto* style = RunProperty(link->FirstChildElement("w:r"), "w:rStyle");
    EXPECT_EQ(Attr(style, "w:val"), "Hyperlink");
    EXPECT_NE(out.parts["word/styles.xml"].find("w:styleId=\"Hyperlink\""), std::string::npos);

    tinyxml2::XMLDocument rels;
    const std::string& relsXml = out.parts["word/_rels/document.xml.rels"];
    ASSERT_EQ(rels.Parse(relsXml.data(), relsXml.size()), tinyxml2::XML_SUCCESS);
    // Walks the relationships until one's Id matches the link's r:id.
    const tinyxml2::XMLElement* rel = rels.RootElement()->FirstChildElement("Relationship");
    while (rel != nullptr && Attr(rel, "Id") != Attr(link, "r:id"))
        rel = rel->NextSiblingElement("Relationship");
    ASSERT_NE(rel, nullptr);
    EXPECT_EQ(Attr(rel, "Target"), address);
    EXPECT_EQ(Attr(rel, "TargetMode"), "External");
    EXPECT_TRUE(std::string(Attr(rel, "Type")).ends_with("/hyperlink"));
    // What is typed after the link is neither in it nor styled like it.
    const auto* after = docx::RunWithText(out.body, " for more.");
    ASSERT_NE(after, nullptr);
    // The following run must be the link's sibling in the same paragraph, not a child of the link.
    EXPECT_EQ(after->Parent(), link->Parent());
    EXPECT_EQ(RunProperty(after, "w:rStyle"), nullptr);
}

// "Show" hands the finished document to the desktop: saved into the
// user's files (it must outlive the program), then opened.
TEST(CWordOfficeTest, ShowSavesAndOpensWhenReleased)
{
    ScratchFolder folder;
    // Pointing XDG_DATA_HOME at the scratch folder makes the documents land there, under the path
    // checked below.
    scratch::EnvScope data("XDG_DATA_HOME", folder.path());
    std::vector<std::string> opened;
    bool answer = true;
    // Puts a recorder in place of the desktop opener; answer decides what it reports, and the
    // previous opener is restored at the end.
    const auto previous = CWordOffice::SetOpenFunction([&](const std::string& path) {
        opened.push_back(path);
        return answer;
    });
    RecordingMessageSink sink;
    {
        CWordOffice word;
        ASSERT_TRUE(word.NewDocument(""));
        word.ShowApplication();
        word.m_wdSel->TypeText("written after the show");
        // Show alone opens nothing. Saving and opening wait for ReleaseAll, which is why text
        // typed after Show is in the file.
        EXPECT_TRUE(opened.empty());
        word.ReleaseAll();
    }
    const std::string first = folder.path() + "/Velmaris Technology/Tarvex/Documents/Document1.docx";
    ASSERT_EQ(opened, std::vector<std::string>{first});
    EXPECT_NE(docx::Unzip(first)["word/document.xml"].find("written after the show"), std::string::npos);

    // Kept open: shown when the writer goes, in a file of its own.
    {
        CWordOffice word;
        // With keep-open set, the destructor alone shows the document, with no ReleaseAll.
        word.m_bKeepOpen = 1;
        ASSERT_TRUE(word.NewDocument(""));
        word.ShowApplication();
    }
    // Neither shown nor kept: dropped, as an unsaved document is.
    {
        CWordOffice word;
        ASSERT_TRUE(word.NewDocument(""));
        // This one is never opened and takes no name: the next document shown is Document3.
        word.ShowApplication();
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[1].ends_with("/Document2.docx"));
    EXPECT_EQ(sink.count(), 0u);

    // No program to show it: the user learns where the file is.
    answer = false;
    {
        LanguageScope scope(kEnglish);
        CWordOffice word;
        ASSERT_TRUE(word.NewDocument(""));
        word.ShowApplication();
        word.ReleaseAll();
    }
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("Document3.docx"), std::string::npos);
    CWordOffice::SetOpenFunction(previous);
}

TEST(CWordOfficeTest, OpenSaveAndSwitchDocuments)
{
    ScratchFolder folder;
    RecordingMessageSink sink;
    {
        CWordOffice word;
        ASSERT_TRUE(word.NewDocument(""));
        word.m_wdSel->TypeText("first version");
        // The writer is gone after this scope, so the open below reads only what was saved.
        ASSERT_TRUE(word.SaveAs(folder / "a.docx"));
    }
    CWordOffice word;
    ASSERT_TRUE(word.OpenDocument(folder / "a.docx"));
    word.m_wdSel->EndKey(WordSelection::kStory, 0);
    word.m_wdSel->TypeText(", second");
    // An opened document has a path of its own, so SaveDocument writes back into a.docx.
    ASSERT_TRUE(word.SaveDocument());
    ASSERT_TRUE(word.NewDocument(""));
    word.m_wdSel->TypeText("other");
    // Index 1 is the first document, the opened one; switching to it leaves an empty selection.
    ASSERT_TRUE(word.ActivateDocument(1));
    EXPECT_EQ(word.m_wdSel->Text(), "");
    // The text ends with "\r", the paragraph mark.
    EXPECT_EQ(word.m_wdDoc->GetText(0, 100), "first version, second\r");
    // With two documents open, index 3 is out of range.
    EXPECT_FALSE(word.ActivateDocument(3));
    // Closing the active document makes the remaining one current; a second close finds none left.
    ASSERT_TRUE(word.CloseDocument());
    EXPECT_EQ(word.m_wdDoc->GetText(0, 100), "other\r");
    EXPECT_FALSE(word.CloseDocument());
    EXPECT_EQ(word.m_wdDoc, nullptr);
    EXPECT_EQ(sink.count(), 2u);
    EXPECT_NE(docx::Unzip(folder / "a.docx")["word/document.xml"].find("first version, second"), std::string::npos);
}

} // namespace
