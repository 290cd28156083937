// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DocxPackage.h"
#include "RunFormat.h"

#include <tinyxml2.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class WordSelection;
struct WordTableLayout;

// A stretch of the main text as character positions, kept in place by the
// document as text is inserted or deleted before or inside it (the way a
// word processor's range objects behave).
struct RangeSpan {
    int start = 0;
    int end = 0;
};

// One Word document held in memory: its package, with the main text, the
// styles and the relationships parsed. The main text is addressed as one
// sequence of characters: the characters of each paragraph in document
// order (table cells included), each paragraph followed by its paragraph
// mark. A tab, a line or page break and a picture count as one character.
// Positions run from 0 to StoryLength(); the last paragraph mark, at
// StoryLength() - 1, can never be deleted.
class WordDocument {
public:
    enum class LoadError { None, CannotOpen, NotAPackage, MacroEnabled, NotAWordDocument };

    ~WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    // A blank A4 document with one empty paragraph and the styles Normal
    // and Hyperlink.
    static std::unique_ptr<WordDocument> CreateBlank();
    // A document or a template (.docx, .dotx) read from its package. The
    // package is data: a macro-enabled one is refused, never run. A
    // template becomes a document (its main part is saved as a document's).
    static std::unique_ptr<WordDocument> Load(const std::string& path, LoadError& why, int& error);

    // Writes the document as a .docx, atomically. False with error holding
    // the errno of the failed step.
    bool Save(const std::string& path, int& error);
    // The file the document was opened from or last saved to; empty for a
    // new document.
    const std::string& Path() const { return m_path; }
    // Made from a template: the document belongs to no file yet.
    void ForgetPath() { m_path.clear(); }
    // True after any change since it was made, opened or saved.
    bool IsModified() const { return m_modified; }
    // For the operations that change the parsed parts directly.
    void MarkModified() { m_modified = true; }

    WordSelection& Selection() { return *m_selection; }

    int StoryLength();
    // The text between two positions; paragraph marks read "\r", tabs "\t",
    // line breaks "\v", page breaks "\f", pictures U+FFFC.
    std::string GetText(int start, int end);
    // A span that edits keep in place for as long as it is held.
    std::shared_ptr<RangeSpan> NewSpan(int start, int end);

    // Inserts text at pos, formatted like the text before it (at the start
    // of a paragraph, like the text after it) with format on top. "\r" or
    // "\n" starts a new paragraph, "\t" is a tab, "\v" a line break; other
    // control characters are dropped and invalid UTF-8 becomes U+FFFD.
    // Returns the position after the inserted text.
    int InsertText(int pos, std::string_view text, const RunFormat& format);
    // Splits the paragraph at pos; returns the position after the new mark.
    int InsertParagraph(int pos);
    // Splits the paragraph at pos and ends a section with the first part:
    // the new section takes a copy of the settings of the section that held
    // pos and starts on a new page. Returns the position after the break.
    int InsertSectionBreak(int pos);
    // A page break character at pos; returns the position after it.
    int InsertPageBreak(int pos, const RunFormat& format);
    // A hyperlink to address showing display, with tip as its screen tip;
    // returns the position after it.
    int InsertHyperlink(int pos, const std::string& address, std::string_view display,
                        const std::string& tip, const RunFormat& format);
    // Deletes the text between the positions; the last paragraph mark stays.
    void Delete(int start, int end);

    // Formats the text between the positions; a paragraph mark inside the
    // stretch takes the format too.
    void ApplyRunFormat(int start, int end, const RunFormat& format);
    // The formatting text typed at pos would take (the fonts, size and bold
    // that the document states directly there).
    RunFormat FormatAt(int pos);
    // w:jc of every paragraph the stretch touches ("left", "center", ...).
    void SetAlignment(int start, int end, const char* jc);
    // The left and right indents of every paragraph the stretch touches.
    void SetIndent(int start, int end, int leftTwips, int rightTwips);
    // Every paragraph the stretch touches: no space before or after, lines
    // of lineTwips by rule ("exact", "atLeast", or "auto" in 240ths of a
    // line), on the document's line grid or off it.
    void SetLineSpacing(int start, int end, int lineTwips, const char* rule, bool onGrid);
    // The paragraph style of every paragraph the stretch touches.
    void SetParagraphStyle(int start, int end, const std::string& styleId);
    // Every paragraph the stretch touches starts a new page.
    void SetPageBreakBefore(int start, int end);
    // Every paragraph the stretch touches stays on the page of the
    // paragraph (or table row) that follows it: a caption with the figure
    // or table it stands over.
    void SetKeepWithNext(int start, int end);
    // Every paragraph the stretch touches drops its own formatting for its
    // style's (a section's settings stay).
    void ClearParagraphFormat(int start, int end);

    // The first position of the paragraph that holds pos, and the
    // position of its mark.
    int ParagraphStart(int pos);
    int ParagraphMark(int pos);

    bool IsInTable(int pos);
    // Pages as the document's explicit breaks make them (page breaks,
    // section breaks to a new page, "page break before" paragraphs): there
    // is no layout engine, so pages that only overflow are not counted.
    int PageOf(int pos);
    int PageCount();

    // The id of the Normal paragraph style: the style whose id or built-in
    // name is "Normal", else the default paragraph style; empty when the
    // document has none.
    std::string NormalStyleId() const;
    std::vector<std::string> BookmarkNames() const;

    // --- Structure: sections, parts, tables, bookmarks, blocks ---------

    // The section properties that govern pos: those of the first section
    // break at or after its paragraph, else the body's own.
    tinyxml2::XMLElement* SectionAt(int pos);
    // Every section's properties, in document order.
    std::vector<tinyxml2::XMLElement*> Sections();
    // Stores a part of the package (replacing one of that name) with its
    // content type, related from the main part under relType; returns the
    // relationship id. An existing relationship to the part is reused.
    std::string SetRelatedPart(const std::string& name, std::string bytes, const char* contentType,
                               const char* relType);
    // A new picture part under word/media with the extension's content
    // type; returns its relationship id.
    std::string AddMedia(std::string bytes, const std::string& extension, const char* contentType);
    // The bytes of a part; empty when there is none.
    std::string PartBytes(const std::string& name) const;
    // Ids the document gives its drawings (wp:docPr) must be unique.
    int NextDrawingId();

    // Inserts a run holding content (an element made by MainXml(), counted
    // as one character, e.g. a drawing) at pos; returns the position after
    // it.
    int InsertRunWith(int pos, tinyxml2::XMLElement* content, const RunFormat& format);
    // A bookmark over the stretch; an existing one of that name moves there.
    void InsertBookmark(int start, int end, const std::string& name);
    // The stretch a bookmark marks; false when there is no such bookmark.
    bool BookmarkSpan(const std::string& name, int& start, int& end);

    // The document's tables (not those nested in cells), in order.
    std::vector<tinyxml2::XMLElement*> Tables();
    // The innermost cell that holds pos, nullptr when none.
    tinyxml2::XMLElement* CellAt(int pos);
    // The outermost table that holds pos, nullptr when none.
    tinyxml2::XMLElement* TableAt(int pos);
    // From the table's first position to after its last cell's mark.
    bool TableSpan(tinyxml2::XMLElement* table, int& start, int& end);
    // The stretch of a cell's paragraphs, without the last mark.
    bool CellSpan(tinyxml2::XMLElement* cell, int& start, int& end);
    // The table written before the paragraph at pos, which must be
    // outside every table; returns the table's element (nullptr, with
    // nothing written, for a table without rows or columns or a pos inside
    // a table).
    tinyxml2::XMLElement* InsertTable(int pos, const WordTableLayout& layout);
    // Merges two cells of one table the way the word processor does: two
    // cells of one row become one cell spanning the columns from the first
    // to the last; two cells over the same columns of different rows become
    // one vertically merged cell. The texts of the cells that had any are
    // kept, one after the other, in the merged cell. False, with nothing
    // changed, for cells of different tables or that do not line up.
    bool MergeCells(tinyxml2::XMLElement* first, tinyxml2::XMLElement* last);
    // Whether the cell continues a vertically merged cell from the row
    // above (it shows nothing of its own).
    static bool ContinuesMerge(const tinyxml2::XMLElement* cell);
    // The height in points of the rows the cell covers, counting the rows
    // a vertical merge continues it into; 0 when a row's height is not
    // fixed.
    static float CoveredRowHeight(tinyxml2::XMLElement* cell);

    // The table's rows stay whole and together on one page; a table longer
    // than a page still breaks where it must. Its title keeps with it where
    // the title's writer sets it to (SetKeepWithNext).
    static void KeepTableTogether(tinyxml2::XMLElement* table);
    // The table's first row, its captions, stays whole and on the page of
    // the row after it: no page ends with a table's captions alone.
    static void KeepFirstRowWithNext(tinyxml2::XMLElement* table);
    // The table row that holds pos is never split over two pages (a caption
    // and the picture under it in one cell); false outside a table.
    bool KeepRowWhole(int pos);

    // The position of the paragraph after the table, one made when the
    // table is the last thing in its container; added tells which.
    int ParagraphAfterTable(tinyxml2::XMLElement* table, bool& added);

    // The body's blocks (paragraphs and tables) that the stretch touches,
    // as deep copies owned by target, their section breaks left out.
    void CopyBlocks(int start, int end, tinyxml2::XMLDocument& target);
    // Inserts deep copies of the blocks (children of source's root) before
    // the body block that holds pos, bookmarks renamed so that every name
    // stays unique and drawing ids made new; returns the position after
    // them (where the block that held pos now starts).
    int InsertBlocksBefore(int pos, const tinyxml2::XMLElement& source);
    // Pastes copies of the blocks at pos, as a word processor pastes whole
    // paragraphs: a paragraph with text before pos is split there, and page
    // breaks just before pos go with the pasted text (an emptied paragraph
    // is then dropped), so a page break typed before a paste starts the
    // pasted page. Returns the position at the end of the pasted text.
    int PasteBlocks(int pos, const tinyxml2::XMLElement& source);
    // Padding of a cell in points: its own, else its table's, else the
    // table style's, else the word processor's default (5.4 pt at the
    // sides, none above and below).
    void CellPadding(tinyxml2::XMLElement* cell, float& left, float& right, float& top, float& bottom);
    // The default font size of the document's text in points.
    float DefaultFontSize() const;
    // The first position of a page (by explicit breaks); StoryLength()
    // past the last page.
    int PageStart(int page);

    // The parsed main part, for the operations that work on its structure.
    tinyxml2::XMLDocument& MainXml() { return m_main; }
    tinyxml2::XMLElement* Body();

private:
    // Sets the on/off paragraph property flag (e.g. "w:keepNext") on the
    // paragraphs of [start, end).
    void SetParagraphFlag(int start, int end, const char* flag);
    WordDocument();

    struct ParagraphEntry {
        tinyxml2::XMLElement* p = nullptr;
        int start = 0;
        int length = 0;
    };
    struct RunSlice {
        tinyxml2::XMLElement* run = nullptr;
        int start = 0;
        int length = 0;
    };
    // Where new content goes: after `after` inside parent (first when
    // after is null).
    struct Boundary {
        tinyxml2::XMLElement* parent = nullptr;
        tinyxml2::XMLNode* after = nullptr;
    };

    bool Parts(LoadError& why);
    void Reindex();
    const std::vector<ParagraphEntry>& Index();
    std::size_t EntryAt(int pos);
    static std::vector<RunSlice> Runs(tinyxml2::XMLElement* p);
    void SplitRunInside(tinyxml2::XMLElement* p, int offset);
    Boundary BoundaryAt(tinyxml2::XMLElement* p, int offset);
    Boundary SplitContainers(Boundary b, tinyxml2::XMLElement* stop);
    tinyxml2::XMLElement* BaseRunProperties(tinyxml2::XMLElement* p, int offset, bool inHyperlink);
    tinyxml2::XMLElement* NewRunAt(tinyxml2::XMLElement* p, int offset, const Boundary& b, const RunFormat& format);
    int InsertLine(int pos, std::string_view line, const RunFormat& format);
    int PageBreaksBefore(tinyxml2::XMLElement* p, int offset);
    void Insert(Boundary& b, tinyxml2::XMLNode* node);
    void DeleteInside(tinyxml2::XMLElement* p, int from, int to);
    void Grow(std::size_t entry, int inserted);
    void Touch(int pos, int inserted);
    void TouchDelete(int start, int end, int removed);
    std::string HyperlinkStyleId();
    std::string AddRelationship(const std::string& type, const std::string& target, bool external);
    tinyxml2::XMLElement* TopBlock(int pos);
    void BlocksChanged(int pos, int inserted);
    int PositionOf(const tinyxml2::XMLElement* element);
    void RenameCopiedBookmarks(tinyxml2::XMLElement* block, std::set<std::string>& names, int& nextId);

    DocxPackage m_package;
    std::string m_mainName;
    std::string m_mainRelsName;
    std::string m_stylesName;
    tinyxml2::XMLDocument m_contentTypes;
    tinyxml2::XMLDocument m_main;
    tinyxml2::XMLDocument m_mainRels;
    tinyxml2::XMLDocument m_styles;
    std::string m_path;
    bool m_modified = false;

    std::vector<ParagraphEntry> m_index;
    bool m_indexValid = false;
    std::vector<std::weak_ptr<RangeSpan>> m_spans;
    std::unique_ptr<WordSelection> m_selection;
};
