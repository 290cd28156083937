// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordDocumentParts.h"
#include "WordXml.h"

#include <map>
#include <set>

// --- Structure: sections, parts, tables, bookmarks, blocks ---------------

namespace {

// Names of the block elements that WalkBlocks enters: tables, rows, cells, content controls and
// custom XML. Any other non-paragraph block, such as a w:sectPr, is shown to visit but is not
// entered.
bool IsBlockContainer(const char* name)
{
    return std::strcmp(name, "w:tbl") == 0 || std::strcmp(name, "w:tr") == 0 || std::strcmp(name, "w:tc") == 0
           || std::strcmp(name, "w:sdt") == 0 || std::strcmp(name, "w:sdtContent") == 0
           || std::strcmp(name, "w:customXml") == 0;
}

// Walks the main text the way the paragraph index counts it, telling
// visit each element with the position it stands at; visit returns true
// to stop. Returns true when stopped.
template <typename Visit>
bool WalkInline(XMLElement* parent, int& pos, Visit& visit)
{
    for (XMLElement* c = parent->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        // visit sees each element before the position moves past it. A bookmark start placed just
        // before a run therefore gets that run's first position.
        if (visit(c, pos))
            return true;
        // Only runs add to the position, by RunLength. Other elements are entered unless
        // SkippedInParagraph names them, so text in a hyperlink or content control counts, and
        // skipped content does not.
        if (std::strcmp(c->Name(), "w:r") == 0)
            pos += RunLength(c);
        else if (!SkippedInParagraph(c->Name()) && WalkInline(c, pos, visit))
            return true;
    }
    return false;
}

// Walks the block level in document order. Each paragraph is walked inline and then counts one
// more position for its mark, the same length + 1 per paragraph that Reindex gives, so positions
// from here match the index.
template <typename Visit>
bool WalkBlocks(XMLElement* container, int& pos, Visit& visit)
{
    for (XMLElement* c = container->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        if (visit(c, pos))
            return true;
        if (std::strcmp(c->Name(), "w:p") == 0) {
            if (WalkInline(c, pos, visit))
                return true;
            ++pos;
        } else if (IsBlockContainer(c->Name()) && WalkBlocks(c, pos, visit)) {
            return true;
        }
    }
    return false;
}

// Depth-first, in document order, and appends every descendant named name, including matches
// nested inside other matches. root itself is never tested.
void CollectElements(XMLElement* root, const char* name, std::vector<XMLElement*>& out)
{
    for (XMLElement* c = root->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), name) == 0)
            out.push_back(c);
        CollectElements(c, name, out);
    }
}

// Page breaks at the start of a copied paragraph belong to the page before
// the copy: the copy gets its own break where it is put.
void StripLeadingPageBreaks(XMLElement* p)
{
    // Only the page breaks before the paragraph's first character are removed. A break after any
    // text stays where it is.
    std::vector<XMLElement*> runs;
    CollectRuns(p, runs);
    for (XMLElement* r : runs) {
        for (XMLElement* c = r->FirstChildElement(); c != nullptr;) {
            // next is taken before the delete, because DeleteChild frees c.
            XMLElement* next = c->NextSiblingElement();
            if (IsName(c, "w:br") && Attr(c, "w:type") == "page")
                r->DeleteChild(c);
            else if (AtomLength(c) > 0)
                return;
            c = next;
        }
    }
}

// Word refuses names longer than 40 characters.
std::string UniqueBookmarkName(const std::string& name, const std::set<std::string>& taken)
{
    // A suffix is always added, even when the bare name is free: "Total" becomes "Total_1", and
    // then "Total_2" if "Total_1" is taken.
    for (int k = 1;; ++k) {
        const std::string suffix = "_" + std::to_string(k);
        // room is the number of characters left for the name. With "_1" that is 38, so base plus
        // suffix keeps to 40. ByteOffsetOfChar turns that character count into a byte offset, so
        // the cut falls between characters.
        const int room = std::max(1, 40 - static_cast<int>(suffix.size()));
        const std::string base = name.substr(0, WordXml::ByteOffsetOfChar(name, room));
        if (taken.count(base + suffix) == 0)
            return base + suffix;
    }
}

// The largest integer value of attribute on any element named element under root. It is 0 when
// there is none, and an element without the attribute counts as 0.
int MaxIdOf(XMLElement* root, const char* element, const char* attribute)
{
    std::vector<XMLElement*> found;
    CollectElements(root, element, found);
    int id = 0;
    for (const XMLElement* e : found)
        id = std::max(id, WordXml::IntAttribute(e, attribute, 0));
    return id;
}

} // namespace

// Covers the whole main part, not just the body. Duplicate names are kept.
std::vector<std::string> WordDocument::BookmarkNames() const
{
    std::vector<std::string> names;
    std::vector<const XMLElement*> stack{m_main.RootElement()};
    while (!stack.empty()) {
        const XMLElement* e = stack.back();
        stack.pop_back();
        if (IsName(e, "w:bookmarkStart"))
            names.push_back(Attr(e, "w:name"));
        std::vector<const XMLElement*> children;
        for (const XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
            children.push_back(c);
        // Children are pushed in reverse, so they pop in document order and the names come out in
        // the order they appear.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return names;
}

XMLElement* WordDocument::SectionAt(int pos)
{
    const auto& index = Index();
    XMLElement* body = Body();
    // Scans forward from the paragraph holding pos. The first paragraph standing directly in the
    // body whose properties carry a w:sectPr ends pos's section. Paragraphs inside tables are
    // passed over.
    for (std::size_t i = EntryAt(pos); i < index.size(); ++i) {
        XMLElement* p = index[i].p;
        XMLElement* pPr = p->FirstChildElement("w:pPr");
        if (p->Parent() == body && pPr != nullptr && pPr->FirstChildElement("w:sectPr") != nullptr)
            return pPr->FirstChildElement("w:sectPr");
    }
    // With no such paragraph, pos is in the last section, whose settings are the body's final
    // w:sectPr. That element is created if missing, so this call can change the document.
    XMLElement* sect = body->LastChildElement("w:sectPr");
    if (sect == nullptr) {
        sect = m_main.NewElement("w:sectPr");
        body->InsertEndChild(sect);
    }
    return sect;
}

std::vector<XMLElement*> WordDocument::Sections()
{
    std::vector<XMLElement*> sections;
    XMLElement* body = Body();
    // Only body-level paragraphs are looked at, in order. The last section, from the body's
    // trailing w:sectPr, is appended after them.
    for (XMLElement* p = body->FirstChildElement("w:p"); p != nullptr; p = p->NextSiblingElement("w:p"))
        if (XMLElement* pPr = p->FirstChildElement("w:pPr"); pPr != nullptr && pPr->FirstChildElement("w:sectPr"))
            sections.push_back(pPr->FirstChildElement("w:sectPr"));
    sections.push_back(SectionAt(StoryLength() - 1));
    return sections;
}

int WordDocument::NextDrawingId()
{
    // One above the largest wp:docPr id in the main part, so 1 when there are no drawings.
    return MaxIdOf(m_main.RootElement(), "wp:docPr", "id") + 1;
}

int WordDocument::InsertRunWith(int pos, XMLElement* content, const RunFormat& format)
{
    const std::size_t entry = EntryAt(pos);
    const ParagraphEntry e = Index()[entry];
    // pos is pulled into the paragraph found. In a paragraph starting at 10 with length 5, pos 12
    // gives offset 2, the run goes at 12 and 13 is returned.
    const int offset = std::clamp(pos - e.start, 0, e.length);
    pos = e.start + offset;
    // SplitContainers moves the boundary out of any hyperlink or content control, so the new run
    // stands directly in the paragraph.
    Boundary b = SplitContainers(BoundaryAt(e.p, offset), e.p);
    XMLElement* run = NewRunAt(e.p, offset, b, format);
    run->InsertEndChild(content);
    Insert(b, run);
    // The run counts as one position in the index and for the held spans, whatever content holds.
    Grow(entry, 1);
    Touch(pos, 1);
    return pos + 1;
}

void WordDocument::InsertBookmark(int start, int end, const std::string& rawName)
{
    const std::string name = WordXml::SanitizeUtf8(rawName);
    // One bookmark per name: an existing one is moved.
    std::vector<XMLElement*> starts, ends;
    CollectElements(Body(), "w:bookmarkStart", starts);
    CollectElements(Body(), "w:bookmarkEnd", ends);
    // Every start with this name is removed, together with each end that shares its id, before the
    // new pair is made.
    for (XMLElement* s : starts) {
        if (Attr(s, "w:name") != name)
            continue;
        const std::string id = Attr(s, "w:id");
        for (XMLElement* e : ends)
            if (e->Parent() != nullptr && Attr(e, "w:id") == id)
                e->Parent()->DeleteChild(e);
        s->Parent()->DeleteChild(s);
    }
    // The new id is one above every start and end id already in the body, so it cannot clash with
    // a stray end.
    const int id = std::max(MaxIdOf(Body(), "w:bookmarkStart", "w:id"), MaxIdOf(Body(), "w:bookmarkEnd", "w:id")) + 1;
    XMLElement* bs = m_main.NewElement("w:bookmarkStart");
    bs->SetAttribute("w:id", id);
    bs->SetAttribute("w:name", name.c_str());
    XMLElement* be = m_main.NewElement("w:bookmarkEnd");
    be->SetAttribute("w:id", id);

    const int length = StoryLength();
    // length - 1 is the last paragraph's mark. start and end are kept within [0, length - 1], with
    // end never before start.
    start = std::clamp(start, 0, length - 1);
    end = std::clamp(end, start, length - 1);
    const ParagraphEntry first = Index()[EntryAt(start)];
    Boundary b = SplitContainers(BoundaryAt(first.p, start - first.start), first.p);
    // Insert moves b.after onto bs, so for an empty range the end lands directly after the start.
    Insert(b, bs);
    if (end == start) {
        Insert(b, be);
    } else {
        const ParagraphEntry last = Index()[EntryAt(end)];
        // The end offset is capped at the paragraph's length, so an end on a mark puts bookmarkEnd
        // at that paragraph's end.
        Boundary c = SplitContainers(BoundaryAt(last.p, std::min(end - last.start, last.length)), last.p);
        // An end boundary at the very front of the same parent would put bookmarkEnd ahead of
        // bookmarkStart. It is moved to just after the start instead.
        if (c.parent == b.parent && c.after == nullptr && last.p == first.p)
            c.after = bs;
        Insert(c, be);
    }
    // Bookmarks take no positions, so the index and spans are left as they are. Splitting runs
    // does not change lengths.
    m_modified = true;
}

bool WordDocument::BookmarkSpan(const std::string& name, int& start, int& end)
{
    std::string id;
    bool found = false;
    // start is the position of the first start with the name. end is the position of the first end
    // carrying its id. Without a matching end, end stays equal to start.
    auto visit = [&](XMLElement* e, int at) {
        if (!found && IsName(e, "w:bookmarkStart") && Attr(e, "w:name") == name) {
            found = true;
            id = Attr(e, "w:id");
            start = end = at;
        } else if (found && IsName(e, "w:bookmarkEnd") && Attr(e, "w:id") == id) {
            end = at;
            return true;
        }
        return false;
    };
    int pos = 0;
    WalkBlocks(Body(), pos, visit);
    // start and end are written only when the bookmark is found.
    return found;
}

std::vector<XMLElement*> WordDocument::Tables()
{
    std::vector<XMLElement*> tables;
    // Tables stand in the body or in block-level content controls; those
    // nested in cells are not the document's own.
    auto collect = [&tables](XMLElement* container, auto& self) -> void {
        for (XMLElement* c = container->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            if (IsName(c, "w:tbl"))
                tables.push_back(c);
            else if (IsName(c, "w:sdt") || IsName(c, "w:sdtContent") || IsName(c, "w:customXml"))
                self(c, self);
        }
    };
    // The lambda is passed itself so it can recurse. Rows and cells are never entered, which
    // leaves out nested tables.
    collect(Body(), collect);
    return tables;
}

XMLElement* WordDocument::TableAt(int pos)
{
    XMLElement* table = nullptr;
    XMLElement* body = Body();
    // Climbs from pos's paragraph toward the body and keeps overwriting the result, so the
    // outermost enclosing table is returned. Outside any table the result is nullptr.
    for (XMLNode* n = Index()[EntryAt(pos)].p->Parent(); n != nullptr && n != body; n = n->Parent())
        if (IsName(n, "w:tbl"))
            table = n->ToElement();
    return table;
}

namespace {

// The row's properties, after any table-wide exceptions it states.
XMLElement* RowProperties(XMLElement* row)
{
    if (XMLElement* trPr = row->FirstChildElement("w:trPr"))
        return trPr;
    // A new w:trPr goes after w:tblPrEx, which comes first in a row, or else first in the row.
    XMLElement* trPr = row->GetDocument()->NewElement("w:trPr");
    if (XMLElement* exceptions = row->FirstChildElement("w:tblPrEx"))
        row->InsertAfterChild(exceptions, trPr);
    else
        row->InsertFirstChild(trPr);
    return trPr;
}

void KeepRowFromSplitting(XMLElement* row)
{
    XMLElement* trPr = RowProperties(row);
    // w:cantSplit is added only once, so repeated calls leave one flag.
    if (trPr->FirstChildElement("w:cantSplit") == nullptr)
        trPr->InsertEndChild(row->GetDocument()->NewElement("w:cantSplit"));
}

} // namespace

void WordDocument::KeepTableTogether(XMLElement* table)
{
    if (table == nullptr)
        return;
    // The last row is found first. It gets w:cantSplit but no w:keepNext, so the table does not
    // bind itself to the text that follows.
    XMLElement* lastRow = nullptr;
    for (XMLElement* row = table->FirstChildElement("w:tr"); row != nullptr; row = row->NextSiblingElement("w:tr"))
        lastRow = row;
    for (XMLElement* row = table->FirstChildElement("w:tr"); row != nullptr; row = row->NextSiblingElement("w:tr")) {
        // Every row is kept from splitting across pages. For all rows but the last, the paragraphs
        // directly in their cells keep with the next, which chains the rows onto one page.
        // Paragraphs in nested tables are not reached.
        KeepRowFromSplitting(row);
        if (row == lastRow)
            break;
        // A row whose paragraphs keep with the next keeps with the next row.
        for (XMLElement* cell = row->FirstChildElement("w:tc"); cell != nullptr;
             cell = cell->NextSiblingElement("w:tc"))
            for (XMLElement* p = cell->FirstChildElement("w:p"); p != nullptr; p = p->NextSiblingElement("w:p"))
                WordXml::EnsureChild(WordXml::EnsureFirstChild(p, "w:pPr"), "w:keepNext",
                                     WordXml::kParagraphPropertyOrder);
    }
}

void WordDocument::KeepFirstRowWithNext(XMLElement* table)
{
    XMLElement* row = table != nullptr ? table->FirstChildElement("w:tr") : nullptr;
    // Nothing is done for a missing table or a table with a single row.
    if (row == nullptr || row->NextSiblingElement("w:tr") == nullptr)
        return;
    KeepRowFromSplitting(row);
    for (XMLElement* cell = row->FirstChildElement("w:tc"); cell != nullptr; cell = cell->NextSiblingElement("w:tc"))
        for (XMLElement* p = cell->FirstChildElement("w:p"); p != nullptr; p = p->NextSiblingElement("w:p"))
            WordXml::EnsureChild(WordXml::EnsureFirstChild(p, "w:pPr"), "w:keepNext", WordXml::kParagraphPropertyOrder);
}

bool WordDocument::KeepRowWhole(int pos)
{
    // Returns false, changing nothing, when pos is not in a table cell.
    XMLElement* cell = CellAt(pos);
    XMLNode* row = cell != nullptr ? cell->Parent() : nullptr;
    if (row == nullptr || !IsName(row, "w:tr"))
        return false;
    KeepRowFromSplitting(row->ToElement());
    m_modified = true;
    return true;
}

XMLElement* WordDocument::CellAt(int pos)
{
    XMLElement* body = Body();
    // Returns the first cell met going up, so the innermost one.
    for (XMLNode* n = Index()[EntryAt(pos)].p->Parent(); n != nullptr && n != body; n = n->Parent())
        if (IsName(n, "w:tc"))
            return n->ToElement();
    return nullptr;
}

bool WordDocument::TableSpan(XMLElement* table, int& start, int& end)
{
    if (table == nullptr || !CellSpan(table, start, end))
        return false;
    // CellSpan's end is the last paragraph's mark position. Adding one takes that mark into the
    // table's span: a last paragraph at 20 with length 5 gives 25, then 26.
    ++end;
    return true;
}

// Works on any element, which lets TableSpan pass a whole table.
bool WordDocument::CellSpan(XMLElement* cell, int& start, int& end)
{
    if (cell == nullptr)
        return false;
    std::vector<XMLElement*> paragraphs;
    CollectParagraphs(cell, paragraphs);
    if (paragraphs.empty())
        return false;
    bool haveStart = false;
    // start comes from the first collected paragraph and end from the last one's mark. The result
    // is false when the last is met before the first or is not indexed.
    for (const ParagraphEntry& e : Index()) {
        if (e.p == paragraphs.front()) {
            start = e.start;
            haveStart = true;
        }
        if (e.p == paragraphs.back()) {
            end = e.start + e.length;
            return haveStart;
        }
    }
    return false;
}

int WordDocument::ParagraphAfterTable(XMLElement* table, bool& added)
{
    added = false;
    int start = 0, end = 0;
    TableSpan(table, start, end);
    XMLElement* next = table->NextSiblingElement();
    // When a paragraph already follows, its start is returned and nothing changes.
    if (next != nullptr && IsName(next, "w:p"))
        return end;
    XMLElement* p = m_main.NewElement("w:p");
    table->Parent()->InsertAfterChild(table, p);
    // The new empty paragraph adds exactly one position, its mark, at end.
    BlocksChanged(end, 1);
    added = true;
    return end;
}

// The body's child that holds pos.
XMLElement* WordDocument::TopBlock(int pos)
{
    XMLNode* n = Index()[EntryAt(pos)].p;
    // Climbs from pos's paragraph until the parent is the body, so the result is a body-level
    // paragraph, table or content control.
    while (n->Parent() != Body())
        n = n->Parent();
    return n->ToElement();
}

// Blocks were added at pos: the index is rebuilt and the held spans from
// pos on follow.
void WordDocument::BlocksChanged(int pos, int inserted)
{
    // The index is only marked stale here and is rebuilt on the next Index call.
    m_indexValid = false;
    m_modified = true;
    for (const auto& weak : m_spans) {
        if (auto span = weak.lock()) {
            // A span starting at or after pos moves whole; one that straddles pos grows. Inserting
            // 3 at 8 turns [5,10) into [5,13) and [8,9) into [11,12).
            if (span->start >= pos) {
                span->start += inserted;
                span->end += inserted;
            } else if (span->end > pos) {
                span->end += inserted;
            }
        }
    }
}

int WordDocument::PositionOf(const XMLElement* element)
{
    int found = -1;
    // The position at which element is visited, which is the start for a paragraph. It is -1 when
    // the walk never reaches it.
    auto visit = [&](XMLElement* e, int at) {
        if (e == element)
            found = at;
        return found >= 0;
    };
    int pos = 0;
    WalkBlocks(Body(), pos, visit);
    return found;
}

void WordDocument::CopyBlocks(int start, int end, tinyxml2::XMLDocument& target)
{
    target.Clear();
    XMLElement* root = target.NewElement("blocks");
    target.InsertEndChild(root);
    const int length = StoryLength();
    start = std::clamp(start, 0, length - 1);
    // end is at least start + 1 and at most the story's length, so at least one position is
    // copied.
    end = std::clamp(end, start + 1, length);
    // Whole body-level blocks are copied, from the one holding start to the one holding end - 1,
    // even when the range covers only part of them.
    XMLElement* first = TopBlock(start);
    XMLElement* last = TopBlock(end - 1);
    for (XMLElement* b = first; b != nullptr; b = b->NextSiblingElement()) {
        // The body's trailing w:sectPr is never copied. Section settings inside the copied blocks
        // are removed as well, so a copy brings no section with it.
        if (!IsName(b, "w:sectPr")) {
            XMLElement* copy = b->DeepClone(&target)->ToElement();
            std::vector<XMLElement*> sections;
            CollectElements(copy, "w:sectPr", sections);
            for (XMLElement* s : sections)
                s->Parent()->DeleteChild(s);
            // Leading page breaks are dropped only when the copy begins past the start of a first
            // block that is a paragraph.
            if (b == first && IsName(copy, "w:p") && start > PositionOf(b))
                StripLeadingPageBreaks(copy);
            root->InsertEndChild(copy);
        }
        if (b == last)
            break;
    }
}

void WordDocument::RenameCopiedBookmarks(XMLElement* block, std::set<std::string>& names, int& nextId)
{
    std::vector<XMLElement*> starts, ends;
    CollectElements(block, "w:bookmarkStart", starts);
    CollectElements(block, "w:bookmarkEnd", ends);
    std::set<std::string> endIds;
    for (const XMLElement* e : ends)
        endIds.insert(Attr(e, "w:id"));
    std::map<std::string, int> renumbered;
    for (XMLElement* s : starts) {
        const std::string name = Attr(s, "w:name");
        const std::string id = Attr(s, "w:id");
        // Hidden bookmarks (the word processor's own, "_GoBack", "_Toc...")
        // and those whose end lies outside the copy are not copied.
        if (name.empty() || name[0] == '_' || endIds.count(id) == 0 || renumbered.count(id) != 0) {
            // Also dropped is a second start reusing an id already renamed, so each id keeps one
            // start.
            s->Parent()->DeleteChild(s);
            continue;
        }
        const std::string unique = UniqueBookmarkName(name, names);
        names.insert(unique);
        s->SetAttribute("w:name", unique.c_str());
        s->SetAttribute("w:id", nextId);
        renumbered[id] = nextId++;
    }
    // Ends whose start did not survive are removed, so the copy holds only whole pairs.
    for (XMLElement* e : ends) {
        const auto it = renumbered.find(Attr(e, "w:id"));
        if (it == renumbered.end())
            e->Parent()->DeleteChild(e);
        else
            e->SetAttribute("w:id", it->second);
    }
}

int WordDocument::InsertBlocksBefore(int pos, const XMLElement& source)
{
    XMLElement* before = TopBlock(pos);
    // before's position is taken before inserting, so the shift can be measured afterwards.
    const int oldStart = PositionOf(before);
    const std::vector<std::string> existing = BookmarkNames();
    std::set<std::string> names(existing.begin(), existing.end());
    // Bookmark and drawing ids continue above the highest already in the document, and the same
    // counters run across all blocks.
    int nextId = std::max(MaxIdOf(Body(), "w:bookmarkStart", "w:id"), MaxIdOf(Body(), "w:bookmarkEnd", "w:id")) + 1;
    int drawingId = NextDrawingId();
    for (const XMLElement* b = source.FirstChildElement(); b != nullptr; b = b->NextSiblingElement()) {
        XMLElement* copy = b->DeepClone(&m_main)->ToElement();
        RenameCopiedBookmarks(copy, names, nextId);
        std::vector<XMLElement*> drawings;
        CollectElements(copy, "wp:docPr", drawings);
        for (XMLElement* d : drawings)
            d->SetAttribute("id", drawingId++);
        // Paragraph ids of the word processor must stay unique too.
        std::vector<XMLElement*> paragraphs;
        CollectElements(copy, "w:p", paragraphs);
        if (IsName(copy, "w:p"))
            paragraphs.push_back(copy);
        for (XMLElement* p : paragraphs) {
            p->DeleteAttribute("w14:paraId");
            p->DeleteAttribute("w14:textId");
        }
        // Each copy goes right after before's current previous sibling. That sibling is the last
        // copy, so the blocks keep their source order ahead of before.
        if (XMLNode* prev = before->PreviousSibling())
            Body()->InsertAfterChild(prev, copy);
        else
            Body()->InsertFirstChild(copy);
    }
    const int newStart = PositionOf(before);
    // The move of before's start equals the positions inserted. Spans are shifted by it, and
    // before's new start, just past the pasted content, is returned.
    BlocksChanged(oldStart, newStart - oldStart);
    return newStart;
}

int WordDocument::PageStart(int page)
{
    const int length = StoryLength();
    if (page <= 1)
        return 0;
    // Binary search for the first position whose PageOf is at least page. It relies on PageOf
    // never falling as positions grow. A page past the last gives length.
    int lo = 0, hi = length;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        // Each probe walks the index from the start, so a search costs about log(length) such
        // walks.
        if (PageOf(mid) >= page)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int WordDocument::PasteBlocks(int pos, const XMLElement& source)
{
    // An empty source changes nothing and pos is returned as it is.
    if (source.FirstChildElement() == nullptr)
        return pos;
    ParagraphEntry e = Index()[EntryAt(pos)];
    int offset = std::clamp(pos - e.start, 0, e.length);
    // Only page breaks before pos: they go with the pasted text.
    int breaks = 0;
    if (offset > 0) {
        const std::string before = GetText(e.start, e.start + offset);
        // GetText writes a page break as '\f'. When everything before pos is page breaks, such as
        // "\f\fabc" at offset 2, those breaks move to the front of the pasted text. Otherwise the
        // paragraph is split at pos, so the paste goes in at a paragraph start.
        if (before == std::string(static_cast<std::size_t>(offset), '\f')) {
            breaks = offset;
        } else {
            pos = InsertParagraph(e.start + offset);
            e = Index()[EntryAt(pos)];
            offset = 0;
        }
    }
    tinyxml2::XMLDocument blocks;
    // The source is cloned into a scratch document, so the caller's tree is not changed by adding
    // breaks.
    XMLElement* root = source.DeepClone(&blocks)->ToElement();
    blocks.InsertEndChild(root);
    XMLElement* first = root->FirstChildElement();
    const bool lastIsParagraph = IsName(root->LastChildElement(), "w:p");
    // The breaks move only when the first pasted block is a paragraph. The new run goes after its
    // pPr, and the original breaks are deleted from the target paragraph.
    if (breaks > 0 && IsName(first, "w:p")) {
        XMLElement* run = blocks.NewElement("w:r");
        for (int i = 0; i < breaks; ++i)
            run->InsertEndChild(blocks.NewElement("w:br"))->ToElement()->SetAttribute("w:type", "page");
        if (XMLElement* pPr = first->FirstChildElement("w:pPr"))
            first->InsertAfterChild(pPr, run);
        else
            first->InsertFirstChild(run);
        Delete(e.start, e.start + breaks);
        // Delete rebuilt the index, so the entry is read again at the same start.
        e = Index()[EntryAt(e.start)];
    } else {
        breaks = 0;
    }
    XMLElement* target = e.p;
    // InsertBlocksBefore places the blocks ahead of the body-level block holding the target, which
    // is a whole table when the target is in a cell.
    const int end = InsertBlocksBefore(e.start, *root);
    // The emptied paragraph goes unless it carries a section or the pasted
    // text ends in a table (a paragraph must follow a table).
    const XMLElement* pPr = target->FirstChildElement("w:pPr");
    const bool carriesSection = pPr != nullptr && pPr->FirstChildElement("w:sectPr") != nullptr;
    const ParagraphEntry now = Index()[EntryAt(end)];
    // The target is removed only when its breaks were moved out, it is now empty, the pasted text
    // ends in a paragraph, it carries no section and it stands directly in the body.
    if (breaks > 0 && now.p == target && now.length == 0 && lastIsParagraph && !carriesSection
        && target->Parent() == Body()) {
        Body()->DeleteChild(target);
        TouchDelete(end, end + 1, 1);
        // After removing the target's one mark, end - 1 is the mark of the last pasted paragraph.
        return end - 1;
    }
    return end;
}

void WordDocument::CellPadding(XMLElement* cell, float& left, float& right, float& top, float& bottom)
{
    // Results are in points. Widths are read in twips and divided by 20, so the default 108 twips
    // on the left and right is 5.4 points. The default for top and bottom is 0.
    left = right = 108.0f / 20.0f;
    top = bottom = 0.0f;
    auto take = [&](const XMLElement* mar) {
        if (mar == nullptr)
            return;
        // A side is read only when its width is untyped or in dxa. Left falls back to start, and
        // right to end.
        auto side = [mar](const char* a, const char* b, float& out) {
            const XMLElement* e = mar->FirstChildElement(a);
            if (e == nullptr && b != nullptr)
                e = mar->FirstChildElement(b);
            if (e != nullptr && (Attr(e, "w:type").empty() || Attr(e, "w:type") == "dxa"))
                out = static_cast<float>(WordXml::IntAttribute(e, "w:w", 0)) / 20.0f;
        };
        side("w:left", "w:start", left);
        side("w:right", "w:end", right);
        side("w:top", nullptr, top);
        side("w:bottom", nullptr, bottom);
    };
    XMLElement* table = nullptr;
    // The nearest enclosing table.
    for (XMLNode* n = cell->Parent(); n != nullptr && table == nullptr; n = n->Parent())
        if (IsName(n, "w:tbl"))
            table = n->ToElement();
    const XMLElement* tblPr = table != nullptr ? table->FirstChildElement("w:tblPr") : nullptr;
    // The table style's margins, else the default table style's.
    std::string styleId = Attr(tblPr != nullptr ? tblPr->FirstChildElement("w:tblStyle") : nullptr, "w:val");
    const XMLElement* styleMargins = nullptr;
    for (const XMLElement* s = m_styles.RootElement()->FirstChildElement("w:style"); s != nullptr;
         s = s->NextSiblingElement("w:style")) {
        if (Attr(s, "w:type") != "table")
            continue;
        // With no style on the table, the style marked default is used. When several styles match,
        // the last one's margins are taken.
        const bool match = styleId.empty() ? Attr(s, "w:default") == "1" : Attr(s, "w:styleId") == styleId;
        const XMLElement* pr = s->FirstChildElement("w:tblPr");
        if (match && pr != nullptr)
            styleMargins = pr->FirstChildElement("w:tblCellMar");
    }
    // The margins are layered: the table style's first, then the table's own, then the cell's.
    // Each later layer overrides only the sides it states.
    take(styleMargins);
    take(tblPr != nullptr ? tblPr->FirstChildElement("w:tblCellMar") : nullptr);
    const XMLElement* tcPr = cell->FirstChildElement("w:tcPr");
    take(tcPr != nullptr ? tcPr->FirstChildElement("w:tcMar") : nullptr);
}
