// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The one writer of table XML: every table the program puts into a Word
// document is described as a WordTableLayout and written here.
#include "WordTableLayout.h"

#include "WordDocument.h"
#include "WordXml.h"

#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

using tinyxml2::XMLElement;

namespace {

// Creates the element in the parent's own document and appends it as the last child. Children
// therefore come out in call order, and the writers below rely on that to follow the schema's
// sequence.
XMLElement* Add(XMLElement* parent, const char* name)
{
    XMLElement* e = parent->GetDocument()->NewElement(name);
    parent->InsertEndChild(e);
    return e;
}

// "dxa" widths are twentieths of a point, the twips used throughout the layout.
XMLElement* AddWidth(XMLElement* parent, const char* name, int twips)
{
    XMLElement* e = Add(parent, name);
    e->SetAttribute("w:w", twips);
    e->SetAttribute("w:type", "dxa");
    return e;
}

const char* JcOf(int alignment)
{
    static constexpr const char* kJc[] = {"left", "center", "right"};
    // Out-of-range values clamp: -1 gives "left" and 5 gives "right".
    return kJc[std::clamp(alignment, 0, 2)];
}

// All six sides are written either way, with "nil" for no border. sz 4 is in eighths of a point,
// so the line is half a point wide.
void AddBorders(XMLElement* tblPr, bool on)
{
    XMLElement* borders = Add(tblPr, "w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        XMLElement* b = Add(borders, side);
        if (on) {
            b->SetAttribute("w:val", "single");
            b->SetAttribute("w:sz", 4);
            b->SetAttribute("w:space", 0);
            b->SetAttribute("w:color", "auto");
        } else {
            b->SetAttribute("w:val", "nil");
        }
    }
}

void AddParagraphProperties(XMLElement* p, const WordTableLayout& layout, int alignment, const RunFormat& format)
{
    // Children are added in the schema's pPr order: keepNext, snapToGrid, spacing, jc, rPr. Plain
    // sets neither spacing nor alignment, so the style decides them. The rPr here formats the
    // paragraph mark.
    XMLElement* pPr = Add(p, "w:pPr");
    const WordTableParagraphs kind = layout.paragraphs;
    if (kind == WordTableParagraphs::Plain)
        Add(pPr, "w:keepNext");
    // Table text keeps to its own lines, not to the page's line grid, so
    // that rows of an exact height hold it.
    if (kind != WordTableParagraphs::Single)
        Add(pPr, "w:snapToGrid")->SetAttribute("w:val", 0);
    if (kind != WordTableParagraphs::Plain) {
        XMLElement* spacing = Add(pPr, "w:spacing");
        if (kind == WordTableParagraphs::Compact) {
            spacing->SetAttribute("w:before", 0);
            spacing->SetAttribute("w:after", 0);
        }
        // 240 with the rule auto is single line spacing. It is written for both Compact and
        // Single.
        spacing->SetAttribute("w:line", 240);
        spacing->SetAttribute("w:lineRule", "auto");
        Add(pPr, "w:jc")->SetAttribute("w:val", JcOf(alignment));
    }
    if (!format.IsEmpty())
        WordXml::ApplyRunFormat(Add(pPr, "w:rPr"), format);
}

// The cell's paragraphs: one per line of its text, each a run in the
// format.
void AddParagraphs(XMLElement* tc, const WordTableLayout& layout, const WordTableCell& cell)
{
    RunFormat format = layout.format;
    // Fields set in the cell's format win over the table's.
    format.Overlay(cell.format);
    const int alignment = cell.alignment >= 0 ? cell.alignment : layout.alignment;
    // A cell continuing a vertical merge shows nothing of its own.
    const std::string_view text = cell.verticalMerge == 2 ? std::string_view() : std::string_view(cell.text);
    // At least one paragraph is always written, even for empty text, because the first find
    // returns npos at once. Every w:tc thus ends with a w:p.
    std::size_t from = 0;
    for (;;) {
        const std::size_t stop = text.find_first_of("\r\n", from);
        const std::string line =
            WordXml::SanitizeLine(text.substr(from, stop == std::string_view::npos ? std::string_view::npos : stop - from));
        XMLElement* p = Add(tc, "w:p");
        AddParagraphProperties(p, layout, alignment, format);
        // An empty line still gets its paragraph and properties, but no run.
        if (!line.empty()) {
            XMLElement* r = Add(p, "w:r");
            if (!format.IsEmpty())
                WordXml::ApplyRunFormat(Add(r, "w:rPr"), format);
            WordXml::AppendRunContent(*tc->GetDocument(), r, line);
        }
        if (stop == std::string_view::npos)
            break;
        from = stop + 1;
        // "\r\n" counts as one break and "\n\r" as two. "a\r\n\r\nb" gives the paragraphs "a", "",
        // "b".
        if (text[stop] == '\r' && from < text.size() && text[from] == '\n')
            ++from;
    }
}

void AddCell(XMLElement* tr, const WordTableLayout& layout, const WordTableCell& cell, int widthTwips)
{
    XMLElement* tc = Add(tr, "w:tc");
    XMLElement* tcPr = Add(tc, "w:tcPr");
    // widthTwips is the sum of the spanned grid columns, worked out by AddRow. The tcPr children
    // follow the schema order: tcW, gridSpan, vMerge, vAlign.
    AddWidth(tcPr, "w:tcW", widthTwips);
    if (cell.span > 1)
        Add(tcPr, "w:gridSpan")->SetAttribute("w:val", cell.span);
    if (cell.verticalMerge == 1)
        Add(tcPr, "w:vMerge")->SetAttribute("w:val", "restart");
    else if (cell.verticalMerge == 2)
        Add(tcPr, "w:vMerge");
    static constexpr const char* kVertical[] = {"top", "center", "bottom"};
    Add(tcPr, "w:vAlign")->SetAttribute("w:val", kVertical[std::clamp(layout.verticalAlignment, 0, 2)]);
    AddParagraphs(tc, layout, cell);
}

void AddRow(XMLElement* tbl, const WordTableLayout& layout, const WordTableRow& row, int gridWidth)
{
    XMLElement* tr = Add(tbl, "w:tr");
    const int columns = static_cast<int>(layout.gridTwips.size());
    // A row never covers more than the grid.
    std::vector<std::pair<const WordTableCell*, int>> cells;
    int covered = 0;
    for (const WordTableCell& cell : row.cells) {
        if (covered >= columns)
            break;
        // Spans are clamped so a row covers at most the grid, and cells left over once the grid is
        // full are dropped. On a 3-column grid, spans 2, 2, 1 become 2, 1, and the third cell is
        // not written.
        const int span = std::clamp(cell.span, 1, columns - covered);
        cells.emplace_back(&cell, span);
        covered += span;
    }
    // Columns left uncovered on the right are declared through gridAfter. A row without cells is
    // handled below instead, so it gets 0 here.
    const int after = cells.empty() ? 0 : columns - covered;
    if (row.heightTwips > 0 || after > 0) {
        // trPr is written only when it holds something. gridAfter comes before trHeight, as the
        // schema orders them.
        XMLElement* trPr = Add(tr, "w:trPr");
        if (after > 0)
            Add(trPr, "w:gridAfter")->SetAttribute("w:val", after);
        if (row.heightTwips > 0) {
            XMLElement* height = Add(trPr, "w:trHeight");
            height->SetAttribute("w:val", row.heightTwips);
            height->SetAttribute("w:hRule", row.exactHeight ? "exact" : "atLeast");
        }
    }
    int column = 0;
    for (const auto& [cell, span] : cells) {
        int width = 0;
        for (int c = column; c < column + span; ++c)
            width += layout.gridTwips[static_cast<std::size_t>(c)];
        // A copy, so that AddCell writes the clamped span and the layout stays unchanged.
        WordTableCell clamped = *cell;
        clamped.span = span;
        AddCell(tr, layout, clamped, width);
        column += span;
    }
    // A word processor needs at least one cell in every row.
    if (cells.empty()) {
        // One empty, unmerged cell over the whole grid, with the grid's total width.
        WordTableCell whole;
        whole.span = columns;
        AddCell(tr, layout, whole, gridWidth);
    }
}

} // namespace

XMLElement* WordDocument::InsertTable(int pos, const WordTableLayout& layout)
{
    // Nothing is written without a grid or rows, or at a position inside a table.
    if (layout.gridTwips.empty() || layout.rows.empty() || IsInTable(pos))
        return nullptr;
    // A position past the end is clamped to the story's last position.
    pos = std::clamp(pos, 0, StoryLength() - 1);
    // The table is built under a "blocks" root in a local fragment, which InsertBlocksBefore takes
    // whole. tbl belongs to that fragment, so the element returned is the one TableAt finds at pos
    // in the document.
    tinyxml2::XMLDocument fragment;
    XMLElement* root = fragment.NewElement("blocks");
    fragment.InsertEndChild(root);
    XMLElement* tbl = Add(root, "w:tbl");
    XMLElement* tblPr = Add(tbl, "w:tblPr");
    int gridWidth = 0;
    for (int w : layout.gridTwips)
        gridWidth += w;
    AddWidth(tblPr, "w:tblW", layout.widthTwips > 0 ? layout.widthTwips : gridWidth);
    if (layout.centred)
        Add(tblPr, "w:jc")->SetAttribute("w:val", "center");
    AddBorders(tblPr, layout.borders);
    // Fixed, so that the widths stay as given in every word processor.
    Add(tblPr, "w:tblLayout")->SetAttribute("w:type", "fixed");
    // tblCellMar is written only when some padding is given. A side left at -1 is omitted and
    // keeps the default.
    if (layout.topPaddingTwips >= 0 || layout.leftPaddingTwips >= 0 || layout.bottomPaddingTwips >= 0
        || layout.rightPaddingTwips >= 0) {
        XMLElement* margins = Add(tblPr, "w:tblCellMar");
        const std::pair<const char*, int> sides[] = {{"w:top", layout.topPaddingTwips},
                                                     {"w:left", layout.leftPaddingTwips},
                                                     {"w:bottom", layout.bottomPaddingTwips},
                                                     {"w:right", layout.rightPaddingTwips}};
        for (const auto& [side, twips] : sides)
            if (twips >= 0)
                AddWidth(margins, side, twips);
    }
    XMLElement* grid = Add(tbl, "w:tblGrid");
    for (int w : layout.gridTwips)
        Add(grid, "w:gridCol")->SetAttribute("w:w", w);
    for (const WordTableRow& row : layout.rows)
        AddRow(tbl, layout, row, gridWidth);

    if (layout.keepTogether)
        KeepTableTogether(tbl);
    InsertBlocksBefore(pos, *root);
    return TableAt(pos);
}
