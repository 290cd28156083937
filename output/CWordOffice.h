// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPrintPageSettings.h"
#include "CWordPageLayout.h"
#include "TextMeasurer.h"
#include "WordDocument.h"
#include "WordSelection.h"
#include "WordTableLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A new document's path in the user's documents folder (made when
// missing); empty when there is no such folder or no free name.
std::string NewWordShowPath();

// The program's Word document writer, the base of every Word report. It
// writes real .docx files itself: documents are made blank or from a
// .docx/.dotx template (read as data, never run), written through a
// cursor (the selection) and saved as .docx. "Showing" the documents hands
// them to the user: they are saved and opened with the desktop's program
// for Word documents.
//
// The handles are public so that the reports can work on them directly, as
// they would on the word processor's objects. An operation on a handle that
// holds nothing does nothing.
class CWordOffice {
public:
    CWordOffice();
    virtual ~CWordOffice();
    CWordOffice(const CWordOffice&) = delete;
    CWordOffice& operator=(const CWordOffice&) = delete;

    // The writer needs no outside program, so it is always there.
    bool CreateApp();
    // Hands the documents to the user when they are to be shown, then
    // lets go of every document and handle.
    void ReleaseAll();
    // Whether the documents go to the user when the writer lets them go
    // (ReleaseAll, or destruction with m_bKeepOpen set).
    void ShowApplication();
    void HideApplication();

    bool EnsureDocuments();
    // A new document from the template, or blank for an empty path.
    bool AddDocument(const std::string& templatePath);
    bool NewDocument(const std::string& templatePath);
    bool OpenDocumentFile(const std::string& path);
    bool OpenDocument(const std::string& path);
    // Makes document index (from 1) the current one.
    bool ActivateDocument(short index);
    // Saves to the file the document came from or was last saved to.
    bool SaveDocument();
    bool SaveAs(const std::string& path);
    // Closes the current document without saving.
    bool CloseDocument();

    // Pages as the document's explicit breaks make them.
    int GetCurrentPage();
    int GetPageCount();
    bool IsSelectionInTable();
    void MoveLeft();
    void MoveRight();
    void SelectWholeStory();

    // The selection's font: East Asian text in name (and, in the Chinese
    // interface, explicitly so), Latin text in latinName, size in points,
    // bold on or off.
    void SetFont(const std::string& name, const std::string& latinName, const float& size, const bool& bold);
    // Selects the current range and aligns its paragraphs: 0 left, 1
    // centre, 2 right, 3 justified.
    void SetParagraphAlignment(int alignment);
    // The id of the document's Normal style; empty without a document or
    // style.
    std::string GetNormalStyle();
    void ApplyNormalStyle();
    // A hyperlink to address at the selection, showing the address.
    void AddHyperlink(const std::string& address);

    // --- Page layout, header and footer -----------------------------------
    // All act on the section that holds the selection; lengths in mm are
    // taken at 2.835271 points to the millimetre. Each sets A4 paper (or
    // keeps it) and a section that starts on a new page.

    void SetPageMargins(float top, float left, float bottom, float right);
    void SetHeaderFooterDistance(float header, float footer);
    // Margins, distances and line grid of the layout (in points); the
    // layout is kept in m_PageLayout. Nothing for a null layout.
    void ApplyPageLayout(const CWordPageLayout* layout);
    // 0 no grid, 1 lines and characters, 2 lines only, 3 text snapped to
    // characters; lines per page for any grid, characters per line for 1
    // and 3.
    void SetGridLayout(int layoutMode, float linesPerPage, float charsPerLine);
    // The section's layout read back into out (and kept). There is no
    // layout engine to measure the header and footer: their extents are
    // those of the page settings' bands when given, else their distances.
    void ReadPageLayout(CWordPageLayout* out, const CPrintPageSettings* settings = nullptr);
    // Writes the settings' header, footer and page numbers into every
    // section of the document; nothing when none of them is shown. Page
    // numbers start at the settings' start number.
    void WriteHeaderFooter(const CPrintPageSettings& settings, const TextMeasurer& measurer = ScreenTextMeasurer());
    void WriteHeader(const CPrintPageSettings& settings);
    void WriteFooter(const CPrintPageSettings& settings, const TextMeasurer& measurer = ScreenTextMeasurer());
    // The heights in points of the header's and the footer's text as
    // WriteHeader and WriteFooter write them for the section at the
    // insertion point (their lines, a line with Chinese in it the taller);
    // 0 for a band the settings do not write.
    void GetBandHeights(const CPrintPageSettings& settings, float& header, float& footer,
                        const TextMeasurer& measurer = ScreenTextMeasurer());
    // Page fields are worked out by the program that shows the document;
    // this only unlocks any locked page field so that it is. True.
    bool UpdatePageFields();

    // --- Tables, cells, bookmarks, pictures, pages -------------------------

    // Tables the selection touches.
    int GetSelectionTableCount();
    // Makes table index (from 1) current and selects it; false, with the
    // current table unchanged, for an index outside the document's tables.
    bool SelectTable(const int& index);
    // Position (from 1) of the current table; -1 without one, 0 when the
    // document has no tables.
    int GetCurrentTableIndex();
    // The first table (from 1) that holds the bookmark; -1 when none.
    int FindTableByBookmark(const std::string& name);
    // Puts the insertion point into the paragraph below the table that
    // holds it: 0 not in a table, 1 below it, 2 below it in a paragraph
    // made for it.
    int MoveOutOfTable();
    // The text without line, page and paragraph marks, end-of-cell marks,
    // tabs and blanks.
    static std::string CleanCellText(const std::string& text);
    // Cells of the current table by row and column (from 1); a cell that
    // does not exist reads as empty and takes no text.
    std::string GetCellText(const int& row, const int& column);
    void SetCellText(const int& row, const int& column, const std::string& text);
    // The same, and where the text would wrap in the document's default
    // size it takes the largest size down to three quarters of that in
    // which it stands on one line of the cell (a company name in a narrow
    // value cell); a text too long for that keeps the default size.
    void SetCellTextOnOneLine(const int& row, const int& column, const std::string& text);
    // The cells of the current table in reading order, as (row, column)
    // from 1, the column counting the cells of its row. A cell that only
    // continues a vertically merged cell from above is not listed.
    std::vector<std::pair<int, int>> GetTableCells();
    // Selects the text of a cell of the current table and makes it the
    // current cell; false when there is no such cell.
    bool SelectCell(const int& row, const int& column);
    // Merges cell (row, column) with (toRow, toColumn) of the current
    // table: along a row into one wider cell, down a column into one
    // taller cell; the texts are kept. False when a cell does not exist or
    // the two do not line up.
    bool MergeCells(const int& row, const int& column, const int& toRow, const int& toColumn);
    // The usable size in points of the first cell of the selection: its
    // width and its rows' height (all the rows a vertical merge covers)
    // less the paddings. False outside a table
    // or when the row's height is not fixed in the document.
    bool GetCellContentSize(float& width, float& height);
    // Lowers the rows of an exact height that the first cell of the
    // selection covers (a picture's) until the page that holds the cell
    // holds all of its text as well: the room between the header and
    // footer bands the settings write (or the margins, where they are
    // larger), less what the page's other paragraphs and rows take with
    // their texts wrapped in their widths, reckoned on the tall side as an
    // office suite may set them. Rows are never raised; true when they were
    // lowered. Without settings the bands are the distances. An empty
    // cell right of a cell with text is reckoned with the text valueOf
    // gives for that caption (a value still to be filled in; none when
    // valueOf is empty or gives an empty text).
    using ValueOfCaption = std::function<std::string(const std::string& caption)>;
    bool FitCellRowsToPage(const CPrintPageSettings* settings, const ValueOfCaption& valueOf = {},
                           const TextMeasurer& measurer = ScreenTextMeasurer());
    // The height in points between the header and footer bands of the
    // section at the insertion point: the paper less the larger of each
    // margin and its band (its distance and the text the settings write
    // there; the distances alone without settings). 0 without a document.
    float PageRoomPt(const CPrintPageSettings* settings, const TextMeasurer& measurer = ScreenTextMeasurer());
    // The paragraphs and tables of the body.
    int BodyBlockCount();
    // Shrinks the pictures of each page from the body's block firstBlock
    // (from 0) on, in their own shape, as far as their page needs to hold
    // them with its other text under the settings' margins, header and
    // footer (a picture in a cell merged down beside rows keeps its size).
    // Never larger, never below half; true when a picture was changed.
    bool FitPicturesToPages(int firstBlock, const CPrintPageSettings* settings,
                            const TextMeasurer& measurer = ScreenTextMeasurer());

    bool GoToBookmark(const std::string& name);
    // A bookmark of that name over the selection; false for an empty name.
    bool AddBookmark(const std::string& name);

    // Embeds a PNG, BMP, JPEG, GIF or EMF picture: at the end of the document
    // (or at the selection when it is in a table), at the selection, or at
    // a bookmark. Width and height in points; 0 takes the picture's own
    // size at 96 pixels per inch. False when the file is not such a
    // picture or the bookmark does not exist. An EMF's own size is its
    // frame.
    bool InsertPicture(const std::string& path, float widthPt = 0.0f, float heightPt = 0.0f);
    bool InsertPictureAtSelection(const std::string& path, float widthPt = 0.0f, float heightPt = 0.0f);
    bool InsertPictureAtBookmark(const std::string& path, const std::string& bookmark, float widthPt = 0.0f,
                                 float heightPt = 0.0f);

    // Puts the table at the insertion point, in a paragraph of its own
    // (the paragraph with the insertion point stays below the table, the
    // insertion point in it), with the pictures its cells name. The table
    // becomes the current one. False, with nothing inserted, without a
    // document, inside a table or for a table without rows or grid; false
    // after inserting it when a picture could not be put in.
    bool AddTable(const WordTableLayout& layout);
    // The width between the margins of the section at the insertion point
    // (of an A4 page without a document), twips.
    int TextWidthTwips();
    // Narrows every table of the document wider than the text between the
    // margins to that width, its columns in proportion and its rows of an
    // exact height (a picture's) with them: a template made for narrow
    // margins then keeps wider ones.
    void FitTablesToTextWidth();
    // Ends the section at the insertion point; the text after it starts a
    // new section on a new page, with the same page settings. False without
    // a document or inside a table.
    bool InsertSectionBreak();

    // Puts the insertion point at the top of a new page with a page break;
    // true when it is there (also when it already was). False without a
    // document or inside a table, where a page cannot break.
    bool NewPage();
    // Selects the page that holds the insertion point.
    bool SelectLastPage();
    // Keeps a copy of the paragraphs and tables the selection touches; it
    // is the writer's own, so no other program can change it in between.
    bool CopySelection();
    // Pastes the copy at the insertion point, bookmarks renamed so that
    // every name stays unique. False without a copy or inside a table.
    bool PasteSelection();
    void ClearClipboard();
    // Appends count copies of the page that holds the insertion point,
    // each on a new page.
    bool DuplicateLastPage(int count);

    // Opens a saved document with the desktop's program; tests replace it.
    using OpenFunction = std::function<bool(const std::string& path)>;
    static OpenFunction SetOpenFunction(OpenFunction open);
    // Opens a saved document as the writer's documents are opened.
    static bool OpenWithProgram(const std::string& path);

    // The current document, its selection and the current range.
    WordDocument* m_wdDoc = nullptr;
    WordSelection* m_wdSel = nullptr;
    std::shared_ptr<RangeSpan> m_wdRange;
    // The current table, cell and bookmark as the stretches they cover.
    std::shared_ptr<RangeSpan> m_wdTable;
    std::shared_ptr<RangeSpan> m_wdCell;
    std::shared_ptr<RangeSpan> m_wdBookmark;
    CWordPageLayout m_PageLayout;
    // Kept for the reports that ask which word processor they write for:
    // the documents are always Word's own format.
    unsigned char m_bIsWord = 1;
    // When set, destruction hands shown documents to the user instead of
    // dropping them.
    unsigned char m_bKeepOpen = 0;

protected:
    // Saves every document and opens it with the desktop's program. False,
    // after its message, when one could not be saved or opened.
    bool ShowDocuments();

private:
    tinyxml2::XMLElement* CurrentTable();
    tinyxml2::XMLElement* CellOf(const int& row, const int& column);
    bool InsertPictureAt(int pos, const std::string& path, float widthPt, float heightPt);
    // The section of the selection, marked as changed.
    tinyxml2::XMLElement* PageSetup();
    bool TakeDocument(std::unique_ptr<WordDocument> doc);
    void SelectCurrent(std::size_t index);

    bool m_bDocsReady = false;
    bool m_bVisible = false;
    std::vector<std::unique_ptr<WordDocument>> m_docs;
    // What CopySelection kept: copies of whole paragraphs and tables.
    tinyxml2::XMLDocument m_copy;
    bool m_haveCopy = false;
};
