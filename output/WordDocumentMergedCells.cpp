// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordDocumentParts.h"
#include "WordXml.h"

// --- Merged cells -----------------------------------------------------------

namespace {

// The order in which a cell's properties stand inside w:tcPr; each property the merge adds goes
// through WordXml::EnsureChild with this list.
constexpr const char* kCellPropertyOrder[] = {"w:cnfStyle", "w:tcW",       "w:gridSpan", "w:hMerge",
                                              "w:vMerge",   "w:tcBorders", "w:shd",      "w:noWrap",
                                              "w:tcMar",    "w:textDirection", "w:tcFitText", "w:vAlign",
                                              "w:hideMark"};

// Returns the cell's w:tcPr, made as the cell's first child when it has none, so that the merge
// can set properties on any cell.
XMLElement* CellProperties(XMLElement* cell)
{
    return WordXml::EnsureFirstChild(cell, "w:tcPr");
}

// Read-only lookup that never creates w:tcPr; nullptr when the cell has no w:tcPr or the property
// is absent.
const XMLElement* CellProperty(const XMLElement* cell, const char* name)
{
    const XMLElement* tcPr = cell->FirstChildElement("w:tcPr");
    return tcPr != nullptr ? tcPr->FirstChildElement(name) : nullptr;
}

// Word's tables have at most 63 columns; a larger span is a damaged file
// and is held to that, so that sums of spans cannot overflow.
int GridSpanOf(const XMLElement* cell)
{
    const XMLElement* span = CellProperty(cell, "w:gridSpan");
    // A missing gridSpan or a value below 1 counts as one column; for example, a w:val of 100
    // reads as 63.
    return std::clamp(span != nullptr ? WordXml::IntAttribute(span, "w:val", 1) : 1, 1, 63);
}

// The grid column (from 0) where the cell starts in its row.
int GridStartOf(const XMLElement* cell)
{
    const XMLElement* row = cell->Parent() != nullptr ? cell->Parent()->ToElement() : nullptr;
    if (row == nullptr)
        return 0;
    // Counts the columns the row skips before its first cell (w:gridBefore) and then the spans of
    // every cell before this one; for example, gridBefore 1 followed by cells spanning 2 and 1
    // puts the next cell at column 3.
    int column = 0;
    const XMLElement* trPr = row->FirstChildElement("w:trPr");
    if (const XMLElement* before = trPr != nullptr ? trPr->FirstChildElement("w:gridBefore") : nullptr)
        column = std::clamp(WordXml::IntAttribute(before, "w:val", 0), 0, 63);
    for (const XMLElement* c = row->FirstChildElement("w:tc"); c != nullptr && c != cell; c = c->NextSiblingElement("w:tc"))
        column += GridSpanOf(c);
    return column;
}

// The row's cell that starts at the grid column; nullptr when none does.
template <typename Element>
Element* CellAtGridColumn(Element* row, int column)
{
    // Serves both const and mutable rows; a column that falls inside a wider cell, rather than at
    // its start, finds no cell.
    for (Element* c = row != nullptr ? row->FirstChildElement("w:tc") : nullptr; c != nullptr;
         c = c->NextSiblingElement("w:tc"))
        if (GridStartOf(c) == column)
            return c;
    return nullptr;
}

// Text, a picture or a nested table: something the merge must keep.
bool HasContent(XMLElement* cell)
{
    // A nested table always counts, while paragraphs count only when one of their runs has a
    // length, so a cell of empty paragraphs holds nothing to keep.
    if (cell->FirstChildElement("w:tbl") != nullptr)
        return true;
    std::vector<XMLElement*> runs;
    CollectRuns(cell, runs);
    return std::any_of(runs.begin(), runs.end(), [](const XMLElement* r) { return RunLength(r) > 0; });
}

// The blocks of from go to the end of to (in place of to's own when that
// has none); from is left empty.
void MoveCellContent(XMLElement* from, XMLElement* to)
{
    // An empty source moves nothing, so its empty paragraphs are not appended to the merged cell.
    if (!HasContent(from))
        return;
    // When the target is empty, its blocks are removed (its properties stay) so that the merged
    // cell does not begin with a blank paragraph.
    if (!HasContent(to)) {
        for (XMLElement* c = to->FirstChildElement(); c != nullptr;) {
            XMLElement* next = c->NextSiblingElement();
            if (!IsName(c, "w:tcPr"))
                to->DeleteChild(c);
            c = next;
        }
    }
    for (XMLElement* c = from->FirstChildElement(); c != nullptr;) {
        // The next sibling is read first, because InsertEndChild unlinks c from from.
        XMLElement* next = c->NextSiblingElement();
        if (!IsName(c, "w:tcPr"))
            to->InsertEndChild(c);
        c = next;
    }
}

// A cell emptied by a merge gets an empty paragraph, so it still holds a block and, with it, a
// paragraph mark in the index.
void EnsureParagraph(XMLElement* cell)
{
    if (cell->FirstChildElement("w:p") == nullptr && cell->FirstChildElement("w:tbl") == nullptr)
        cell->InsertEndChild(cell->GetDocument()->NewElement("w:p"));
}

float RowHeight(const XMLElement* row)
{
    const XMLElement* trPr = row->FirstChildElement("w:trPr");
    const XMLElement* h = trPr != nullptr ? trPr->FirstChildElement("w:trHeight") : nullptr;
    // w:trHeight is in twentieths of a point: 360 gives 18 pt. A row with no height gives 0.
    return h != nullptr ? static_cast<float>(WordXml::IntAttribute(h, "w:val", 0)) / 20.0f : 0.0f;
}

} // namespace

bool WordDocument::ContinuesMerge(const XMLElement* cell)
{
    const XMLElement* v = cell != nullptr ? CellProperty(cell, "w:vMerge") : nullptr;
    // Any w:vMerge other than "restart", including one with no w:val, is treated as a
    // continuation.
    if (v == nullptr || Attr(v, "w:val") == "restart")
        return false;
    // A continuation with no cell above it (a damaged table) continues
    // nothing: it shows its own text.
    const XMLNode* row = cell->Parent();
    const XMLElement* above = row != nullptr ? row->PreviousSiblingElement("w:tr") : nullptr;
    // The row above must have a cell that starts at the same grid column.
    return above != nullptr && CellAtGridColumn(above, GridStartOf(cell)) != nullptr;
}

float WordDocument::CoveredRowHeight(XMLElement* cell)
{
    XMLElement* row = cell != nullptr && cell->Parent() != nullptr ? cell->Parent()->ToElement() : nullptr;
    if (row == nullptr || !IsName(row, "w:tr"))
        return 0.0f;
    float height = RowHeight(row);
    const XMLElement* v = CellProperty(cell, "w:vMerge");
    // A cell that does not start a vertical merge covers only its own row.
    if (v == nullptr || Attr(v, "w:val") != "restart")
        return height;
    const int column = GridStartOf(cell);
    // Walks down while the cell at the same column continues the merge. For example, a restart row
    // of 18 pt and one continuing row of 12 pt give 30; any continuing row without a height makes
    // the total 0.
    for (XMLElement* next = row->NextSiblingElement("w:tr"); next != nullptr; next = next->NextSiblingElement("w:tr")) {
        const XMLElement* below = CellAtGridColumn(next, column);
        if (!ContinuesMerge(below))
            break;
        const float h = RowHeight(next);
        if (!(h > 0.0f))
            return 0.0f;
        height += h;
    }
    return height;
}

bool WordDocument::MergeCells(XMLElement* first, XMLElement* last)
{
    // Checks that both elements are distinct cells, in rows of one table, before anything is
    // changed.
    if (first == nullptr || last == nullptr || first == last || !IsName(first, "w:tc") || !IsName(last, "w:tc")
        || first->Parent() == nullptr || last->Parent() == nullptr)
        return false;
    XMLElement* firstRow = first->Parent()->ToElement();
    XMLElement* lastRow = last->Parent()->ToElement();
    if (firstRow == nullptr || lastRow == nullptr || !IsName(firstRow, "w:tr") || !IsName(lastRow, "w:tr")
        || firstRow->Parent() == nullptr || firstRow->Parent() != lastRow->Parent())
        return false;
    XMLElement* table = firstRow->Parent()->ToElement();
    if (table == nullptr || !IsName(table, "w:tbl"))
        return false;

    std::vector<XMLElement*> rows;
    for (XMLElement* r = table->FirstChildElement("w:tr"); r != nullptr; r = r->NextSiblingElement("w:tr"))
        rows.push_back(r);
    const auto rowIndex = [&rows](const XMLElement* r) { return std::find(rows.begin(), rows.end(), r) - rows.begin(); };

    // The table's end position before the merge, compared with its end afterwards to shift spans.
    int oldStart = 0, oldEnd = 0;
    TableSpan(table, oldStart, oldEnd);
    if (firstRow == lastRow) {
        std::vector<XMLElement*> cells;
        for (XMLElement* c = firstRow->FirstChildElement("w:tc"); c != nullptr; c = c->NextSiblingElement("w:tc"))
            cells.push_back(c);
        auto a = std::find(cells.begin(), cells.end(), first);
        auto b = std::find(cells.begin(), cells.end(), last);
        // The cells may be given in either order; a ends up leftmost.
        if (a > b)
            std::swap(a, b);
        int span = 0;
        long long width = 0;
        bool widthsKnown = true;
        // Sums spans and widths over the cells from a to b. For example, dxa widths of 2880 and
        // 1440 on cells spanning 1 and 2 give a width of 4320 and a span of 3. A single cell
        // without a dxa width in range keeps the width unknown.
        for (auto it = a; it <= b; ++it) {
            span += GridSpanOf(*it);
            const XMLElement* w = CellProperty(*it, "w:tcW");
            // A width beyond a metre of paper is no width the merge keeps.
            const int twips = w != nullptr ? WordXml::IntAttribute(w, "w:w", -1) : -1;
            if (w != nullptr && Attr(w, "w:type") == "dxa" && twips >= 0 && twips <= 56700)
                width += twips;
            else
                widthsKnown = false;
        }
        span = std::min(span, 63);
        // Each cell right of a gives its blocks to a and is then deleted, along with whatever
        // empty paragraphs it kept.
        for (auto it = a + 1; it <= b; ++it) {
            MoveCellContent(*it, *a);
            firstRow->DeleteChild(*it);
        }
        XMLElement* tcPr = CellProperties(*a);
        WordXml::EnsureChild(tcPr, "w:gridSpan", kCellPropertyOrder)->SetAttribute("w:val", span);
        // With an unknown width, a keeps its own w:tcW.
        if (widthsKnown) {
            XMLElement* w = WordXml::EnsureChild(tcPr, "w:tcW", kCellPropertyOrder);
            w->SetAttribute("w:w", static_cast<int>(width));
            w->SetAttribute("w:type", "dxa");
        }
        EnsureParagraph(*a);
    } else {
        XMLElement* top = first;
        XMLElement* bottom = last;
        // top is the cell in the upper row, whichever argument it came in as.
        if (rowIndex(firstRow) > rowIndex(lastRow))
            std::swap(top, bottom);
        const int column = GridStartOf(top);
        const int span = GridSpanOf(top);
        if (GridStartOf(bottom) != column || GridSpanOf(bottom) != span)
            return false;
        const auto from = rowIndex(top->Parent()->ToElement());
        const auto to = rowIndex(bottom->Parent()->ToElement());
        std::vector<XMLElement*> columnCells;
        // Every row between must have a cell with the same start and span; all are checked before
        // the first change, so a false leaves the table untouched.
        for (auto r = from; r <= to; ++r) {
            XMLElement* c = CellAtGridColumn(rows[static_cast<std::size_t>(r)], column);
            if (c == nullptr || GridSpanOf(c) != span)
                return false;
            columnCells.push_back(c);
        }
        // A top cell that already continues a merge from above stays a continuation, so the merge
        // extends the existing one.
        if (!ContinuesMerge(top))
            WordXml::EnsureChild(CellProperties(top), "w:vMerge", kCellPropertyOrder)->SetAttribute("w:val", "restart");
        // Each lower cell gives its content to top, becomes a continuation (w:vMerge with no
        // w:val), and keeps one empty paragraph.
        for (std::size_t i = 1; i < columnCells.size(); ++i) {
            XMLElement* c = columnCells[i];
            MoveCellContent(c, top);
            XMLElement* v = WordXml::EnsureChild(CellProperties(c), "w:vMerge", kCellPropertyOrder);
            v->DeleteAttribute("w:val");
            EnsureParagraph(c);
        }
        EnsureParagraph(top);
    }
    // Moves and added paragraphs change the positions, so the index is rebuilt before the new end
    // is read.
    m_indexValid = false;
    int newStart = 0, newEnd = 0;
    TableSpan(table, newStart, newEnd);
    // Two empty cells merged in one row lose one mark (the table shrinks by 1, handled by
    // TouchDelete). A vertical merge of "ab" over "cd" adds the lower cell's new empty paragraph
    // (the table grows by 1, handled by BlocksChanged).
    if (newEnd < oldEnd)
        TouchDelete(newEnd, oldEnd, oldEnd - newEnd);
    else if (newEnd > oldEnd)
        BlocksChanged(oldEnd, newEnd - oldEnd);
    m_modified = true;
    return true;
}
