// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordDocumentParts.h"
#include "WordXml.h"

#include <set>

// The main text as positions: the paragraph index that counts it, and the
// edits that insert, delete, format and read it.

namespace {

// The relationship type passed to AddRelationship for each hyperlink's target.
constexpr const char* kHyperlinkRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

bool HasAncestor(const XMLNode* node, const XMLNode* stop, const char* name)
{
    // Only the ancestors strictly above node are tested, and the climb stops before reaching stop.
    for (const XMLNode* n = node->Parent(); n != nullptr && n != stop; n = n->Parent())
        if (IsName(n, name))
            return true;
    return false;
}

// True when a run with text follows node inside its parent (at any depth).
bool ContentAfter(const XMLNode* node)
{
    for (const XMLNode* s = node->NextSibling(); s != nullptr; s = s->NextSibling()) {
        const XMLElement* e = s->ToElement();
        if (e == nullptr)
            continue;
        // A sibling run counts when it has length. Any other sibling that is not skipped is
        // searched for runs with length.
        if (std::strcmp(e->Name(), "w:r") == 0 ? RunLength(e) > 0 : false)
            return true;
        if (std::strcmp(e->Name(), "w:r") != 0 && !SkippedInParagraph(e->Name())) {
            std::vector<XMLElement*> runs;
            CollectRuns(const_cast<XMLElement*>(e), runs);
            for (const XMLElement* r : runs)
                if (RunLength(r) > 0)
                    return true;
        }
    }
    return false;
}

// A copy of run properties that new text can take: without the marks of
// tracked changes, which belong to the text they were made on.
void StripChangeMarks(XMLElement* rPr)
{
    // Every occurrence of each mark is removed, not just the first.
    for (const char* name : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"})
        while (XMLElement* e = rPr->FirstChildElement(name))
            rPr->DeleteChild(e);
}

bool OnOff(const XMLElement* e)
{
    if (e == nullptr)
        return false;
    const std::string v = Attr(e, "w:val");
    // An absent element is off. Present with no value, or with any value but "0", "false" or
    // "off", it is on.
    return v.empty() || (v != "0" && v != "false" && v != "off");
}

RunFormat ReadFormat(const XMLElement* rPr)
{
    // Only the fonts, bold and size are read. Other fields keep their defaults. w:sz is in
    // half-points, so 24 means 12 pt.
    RunFormat f;
    if (rPr == nullptr)
        return f;
    if (const XMLElement* fonts = rPr->FirstChildElement("w:rFonts")) {
        if (const char* v = fonts->Attribute("w:eastAsia"))
            f.eastAsiaFont = v;
        if (const char* v = fonts->Attribute("w:ascii"))
            f.asciiFont = v;
        if (const char* v = fonts->Attribute("w:hAnsi"))
            f.otherFont = v;
    }
    if (const XMLElement* b = rPr->FirstChildElement("w:b"))
        f.bold = OnOff(b);
    if (const XMLElement* sz = rPr->FirstChildElement("w:sz"))
        f.halfPoints = WordXml::IntAttribute(sz, "w:val", 0);
    return f;
}

int LineLength(std::string_view line)
{
    // Lengths are in characters as CountChars counts them, the same unit the index uses, rather
    // than bytes.
    return WordXml::CountChars(line);
}

} // namespace

std::vector<WordDocument::RunSlice> WordDocument::Runs(XMLElement* p)
{
    std::vector<XMLElement*> runs;
    CollectRuns(p, runs);
    std::vector<RunSlice> slices;
    slices.reserve(runs.size());
    // Each slice holds its run's offset from the paragraph's start. Runs with no length are kept,
    // at the offset where they stand.
    int offset = 0;
    for (XMLElement* r : runs) {
        const int n = RunLength(r);
        slices.push_back({r, offset, n});
        offset += n;
    }
    return slices;
}

void WordDocument::Reindex()
{
    m_index.clear();
    std::vector<XMLElement*> paragraphs;
    CollectParagraphs(Body(), paragraphs);
    int pos = 0;
    // Each paragraph takes its length plus one position for its mark. For "ab" followed by an
    // empty paragraph, the entries are (0, 2) and (3, 0), and the story is 4 positions long.
    for (XMLElement* p : paragraphs) {
        int length = 0;
        for (const RunSlice& s : Runs(p))
            length += s.length;
        m_index.push_back({p, pos, length});
        pos += length + 1;
    }
    m_indexValid = true;
}

const std::vector<WordDocument::ParagraphEntry>& WordDocument::Index()
{
    // Rebuilt only on demand, after an edit marked it stale.
    if (!m_indexValid)
        Reindex();
    return m_index;
}

int WordDocument::StoryLength()
{
    const auto& index = Index();
    // The last paragraph's mark is the final position, so the length is that mark plus one. The
    // index is assumed to hold at least one paragraph.
    return index.back().start + index.back().length + 1;
}

std::size_t WordDocument::EntryAt(int pos)
{
    const auto& index = Index();
    // Picks the last entry whose start is no greater than pos. A mark position belongs to its own
    // paragraph: in the example above, 2 gives entry 0 and 3 gives entry 1. Positions below 0 give
    // entry 0; positions past the end give the last entry.
    const auto it = std::upper_bound(index.begin(), index.end(), pos,
                                     [](int value, const ParagraphEntry& e) { return value < e.start; });
    return it == index.begin() ? 0 : static_cast<std::size_t>(it - index.begin() - 1);
}

std::shared_ptr<RangeSpan> WordDocument::NewSpan(int start, int end)
{
    // Expired spans are pruned on each call. A span stays tracked only while its caller holds the
    // shared pointer.
    std::erase_if(m_spans, [](const std::weak_ptr<RangeSpan>& w) { return w.expired(); });
    auto span = std::make_shared<RangeSpan>(RangeSpan{start, end});
    m_spans.push_back(span);
    return span;
}

// The paragraph at entry grew by inserted characters: the index follows
// without walking the document again, which keeps typing a long report
// linear.
void WordDocument::Grow(std::size_t entry, int inserted)
{
    // A stale index needs no adjusting, since the next Index call rebuilds it.
    if (!m_indexValid)
        return;
    m_index[entry].length += inserted;
    for (std::size_t i = entry + 1; i < m_index.size(); ++i)
        m_index[i].start += inserted;
}

void WordDocument::Touch(int pos, int inserted)
{
    m_modified = true;
    for (const auto& weak : m_spans) {
        if (auto span = weak.lock()) {
            // Only positions after pos move, so text inserted exactly at a span's start falls
            // inside it, and text at its end does not. Inserting 2 at 5 turns [5,8) into [5,10);
            // inserting at 8 leaves it alone.
            if (span->start > pos)
                span->start += inserted;
            if (span->end > pos)
                span->end += inserted;
        }
    }
}

void WordDocument::TouchDelete(int start, int end, int removed)
{
    // The index is marked stale, because the deletion may have removed paragraphs.
    m_indexValid = false;
    m_modified = true;
    // Positions at or after end move back by removed; positions inside the deleted range collapse
    // to start. Deleting [4,9) with 5 removed turns [2,6) into [2,4) and [10,12) into [5,7).
    auto move = [&](int& p) {
        if (p >= end)
            p -= removed;
        else if (p > start)
            p = start;
    };
    for (const auto& weak : m_spans) {
        if (auto span = weak.lock()) {
            move(span->start);
            move(span->end);
        }
    }
}

// Splits the run that holds offset inside it, so that a run boundary falls
// there. The second half takes a copy of the run's properties.
void WordDocument::SplitRunInside(XMLElement* p, int offset)
{
    for (const RunSlice& s : Runs(p)) {
        // Nothing happens when offset falls on a run boundary or outside every run.
        if (offset <= s.start || offset >= s.start + s.length)
            continue;
        XMLElement* run = s.run;
        XMLElement* second = m_main.NewElement("w:r");
        if (XMLElement* rPr = run->FirstChildElement("w:rPr"))
            second->InsertEndChild(rPr->DeepClone(&m_main));
        int done = 0;
        const int k = offset - s.start;
        XMLNode* moveFrom = nullptr;
        for (XMLElement* c = run->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            const int n = AtomLength(c);
            // Atoms wholly before k stay in the first run. When k falls right after an atom,
            // everything after it moves.
            if (done + n <= k) {
                done += n;
                if (done == k) {
                    moveFrom = c->NextSibling();
                    break;
                }
                continue;
            }
            // Inside a text element: its tail goes to the second run.
            const std::string text = c->GetText() != nullptr ? c->GetText() : "";
            // The atom that k falls inside is cut as text, at a byte offset found from the
            // character count. For "héllo" with k = 2, the first run keeps "hé" and the second
            // gets "llo". Both halves preserve spaces.
            const std::size_t cut = WordXml::ByteOffsetOfChar(text, k - done);
            XMLElement* tail = m_main.NewElement("w:t");
            tail->SetAttribute("xml:space", "preserve");
            tail->SetText(text.substr(cut).c_str());
            c->SetText(text.substr(0, cut).c_str());
            c->SetAttribute("xml:space", "preserve");
            moveFrom = c->NextSibling();
            second->InsertEndChild(tail);
            break;
        }
        // All later siblings move to the second run, including nodes that are not elements.
        for (XMLNode* n = moveFrom; n != nullptr;) {
            XMLNode* next = n->NextSibling();
            second->InsertEndChild(n);
            n = next;
        }
        run->Parent()->InsertAfterChild(run, second);
        return;
    }
}

// The place for new content at offset: after the run that ends there (and
// after the hyperlink or other container that ends with it), else before
// the first run, else at the paragraph's end.
WordDocument::Boundary WordDocument::BoundaryAt(XMLElement* p, int offset)
{
    // The split comes first, so offset is always a run boundary when the slices are read.
    SplitRunInside(p, offset);
    const auto slices = Runs(p);
    XMLNode* ending = nullptr;
    XMLNode* starting = nullptr;
    for (const RunSlice& s : slices) {
        if (s.length > 0 && s.start + s.length == offset)
            ending = s.run;
        if (s.length > 0 && s.start == offset && starting == nullptr)
            starting = s.run;
    }
    if (ending != nullptr) {
        XMLNode* node = ending;
        // Climbs out of a container while no text follows in it. Text typed after a hyperlink's
        // last run therefore lands after the hyperlink, not inside it.
        while (node->Parent() != p && !ContentAfter(node))
            node = node->Parent();
        return {node->Parent()->ToElement(), node};
    }
    if (starting != nullptr) {
        XMLNode* node = starting;
        // Climbs out while the node is its parent's first child, so the boundary goes before a
        // container that starts at offset.
        while (node->Parent() != p && node->PreviousSibling() == nullptr)
            node = node->Parent();
        return {node->Parent()->ToElement(), node->PreviousSibling()};
    }
    // With no run with text touching offset, as in an empty paragraph, the content follows the
    // paragraph's last child, which may be its pPr.
    return {p, p->LastChild()};
}

// Splits the containers between the boundary and stop (hyperlinks, content
// controls) so that the boundary lies directly in stop.
WordDocument::Boundary WordDocument::SplitContainers(Boundary b, XMLElement* stop)
{
    while (b.parent != stop) {
        XMLElement* container = b.parent;
        XMLElement* outer = container->Parent()->ToElement();
        // A boundary at a container's start becomes the spot just before the container in its
        // parent.
        if (b.after == nullptr) {
            b = {outer, container->PreviousSibling()};
            continue;
        }
        // A boundary at a container's end becomes the spot just after the container.
        if (b.after == container->LastChild()) {
            b = {outer, container};
            continue;
        }
        // Otherwise the container is cut in two. A shallow clone takes the children up to b.after
        // and goes before the rest, and the boundary sits between the halves. A hyperlink holding
        // runs A and B, cut after A, becomes two hyperlinks.
        XMLElement* front = container->ShallowClone(&m_main)->ToElement();
        for (XMLNode* n = container->FirstChild(); n != nullptr;) {
            XMLNode* next = n->NextSibling();
            const bool last = n == b.after;
            front->InsertEndChild(n);
            if (last)
                break;
            n = next;
        }
        if (XMLNode* before = container->PreviousSibling())
            outer->InsertAfterChild(before, front);
        else
            outer->InsertFirstChild(front);
        b = {outer, front};
    }
    return b;
}

void WordDocument::Insert(Boundary& b, XMLNode* node)
{
    if (b.after != nullptr)
        b.parent->InsertAfterChild(b.after, node);
    else
        b.parent->InsertFirstChild(node);
    // b.after moves onto the new node, so the next Insert through the same boundary goes after it
    // and order is kept.
    b.after = node;
}

// A copy of the run properties that text typed at offset takes: those of
// the text before it, at a paragraph's start those of the text after it,
// in an empty paragraph those of its mark.
XMLElement* WordDocument::BaseRunProperties(XMLElement* p, int offset, bool inHyperlink)
{
    XMLElement* source = nullptr;
    const auto slices = Runs(p);
    for (const RunSlice& s : slices)
        if (s.length > 0 && s.start + s.length == offset)
            source = s.run;
    if (source == nullptr)
        for (const RunSlice& s : slices)
            if (s.length > 0 && s.start == offset) {
                source = s.run;
                break;
            }
    XMLElement* rPr = nullptr;
    if (source != nullptr)
        rPr = source->FirstChildElement("w:rPr");
    else if (XMLElement* pPr = p->FirstChildElement("w:pPr"))
        rPr = pPr->FirstChildElement("w:rPr");
    // The result is a new element not yet in the tree. The caller must insert it or delete it, as
    // NewRunAt and FormatAt do.
    XMLElement* copy = rPr != nullptr ? rPr->DeepClone(&m_main)->ToElement() : m_main.NewElement("w:rPr");
    StripChangeMarks(copy);
    // Text typed after a hyperlink is not part of it and does not look
    // like it.
    if (source != nullptr && !inHyperlink && HasAncestor(source, p, "w:hyperlink"))
        while (XMLElement* style = copy->FirstChildElement("w:rStyle"))
            copy->DeleteChild(style);
    return copy;
}

XMLElement* WordDocument::NewRunAt(XMLElement* p, int offset, const Boundary& b, const RunFormat& format)
{
    // The boundary counts as in a hyperlink when its parent, or any ancestor up to p, is one. The
    // hyperlink's run style is then kept.
    const bool inHyperlink = IsName(b.parent, "w:hyperlink") || HasAncestor(b.parent, p, "w:hyperlink");
    XMLElement* rPr = BaseRunProperties(p, offset, inHyperlink);
    WordXml::ApplyRunFormat(rPr, format);
    XMLElement* run = m_main.NewElement("w:r");
    // A property set left empty after formatting is deleted rather than written.
    if (rPr->FirstChild() != nullptr)
        run->InsertEndChild(rPr);
    else
        m_main.DeleteNode(rPr);
    return run;
}

RunFormat WordDocument::FormatAt(int pos)
{
    const ParagraphEntry e = Index()[EntryAt(pos)];
    const int offset = std::clamp(pos - e.start, 0, e.length);
    XMLElement* rPr = BaseRunProperties(e.p, offset, false);
    RunFormat f = ReadFormat(rPr);
    // The temporary copy from BaseRunProperties is freed once read.
    m_main.DeleteNode(rPr);
    return f;
}

int WordDocument::InsertText(int pos, std::string_view text, const RunFormat& format)
{
    std::size_t from = 0;
    bool first = true;
    // Pieces are cut at CR, at LF, and at CR LF taken as one break. Each break starts a new
    // paragraph. "a\r\nb" inserts "a", a paragraph, then "b", and a trailing break makes an empty
    // last paragraph.
    while (from <= text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", from);
        const std::string_view line = text.substr(from, stop == std::string_view::npos ? std::string_view::npos : stop - from);
        if (!first)
            pos = InsertParagraph(pos);
        pos = InsertLine(pos, line, format);
        first = false;
        if (stop == std::string_view::npos)
            break;
        from = stop + 1;
        if (text[stop] == '\r' && from < text.size() && text[from] == '\n')
            ++from;
    }
    return pos;
}

int WordDocument::InsertLine(int pos, std::string_view raw, const RunFormat& format)
{
    const std::string line = WordXml::SanitizeLine(raw);
    // A line left empty by SanitizeLine inserts nothing but still leaves room for the paragraph
    // split around it.
    if (line.empty())
        return pos;
    const std::size_t entry = EntryAt(pos);
    const ParagraphEntry e = Index()[entry];
    const int offset = std::clamp(pos - e.start, 0, e.length);
    pos = e.start + offset;
    // Containers are not split, so text typed inside a hyperlink stays part of it. At a
    // hyperlink's ends, BoundaryAt already puts the boundary outside.
    Boundary b = BoundaryAt(e.p, offset);
    XMLElement* run = NewRunAt(e.p, offset, b, format);

    // Typing on in the same format extends the run before instead of
    // making a run per call.
    XMLElement* before = b.after != nullptr ? b.after->ToElement() : nullptr;
    // Lines with tabs or vertical tabs always get a new run of their own.
    const bool plain = line.find_first_of("\t\v") == std::string::npos;
    if (plain && before != nullptr && IsName(before, "w:r") && IsName(before->LastChild(), "w:t")) {
        const XMLElement* mine = run->FirstChildElement("w:rPr");
        const XMLElement* theirs = before->FirstChildElement("w:rPr");
        const std::string a = mine != nullptr ? WordXml::Print(*mine) : std::string();
        const std::string c = theirs != nullptr && theirs->FirstChild() != nullptr ? WordXml::Print(*theirs) : std::string();
        // Properties are compared as printed XML, and an empty w:rPr on the run before counts as
        // none. When they match, the line is added to that run's last text element.
        if (a == c) {
            XMLElement* t = before->LastChild()->ToElement();
            t->SetText((std::string(t->GetText() != nullptr ? t->GetText() : "") + line).c_str());
            t->SetAttribute("xml:space", "preserve");
            m_main.DeleteNode(run);
            // The position moves by the characters added, not by bytes.
            const int n = LineLength(line);
            Grow(entry, n);
            Touch(pos, n);
            return pos + n;
        }
    }
    WordXml::AppendRunContent(m_main, run, line);
    Insert(b, run);
    const int n = LineLength(line);
    Grow(entry, n);
    Touch(pos, n);
    return pos + n;
}

int WordDocument::InsertParagraph(int pos)
{
    const std::size_t entry = EntryAt(pos);
    const ParagraphEntry e = Index()[entry];
    const int offset = std::clamp(pos - e.start, 0, e.length);
    pos = e.start + offset;
    XMLElement* p = e.p;
    // The boundary is split out of containers, so the children before it can be moved whole into
    // the new paragraph.
    const Boundary b = SplitContainers(BoundaryAt(p, offset), p);
    // The new paragraph takes the text before the split; the old one keeps
    // its mark (and with it a section's settings).
    XMLElement* front = m_main.NewElement("w:p");
    // The new paragraph gets a copy of the properties without section settings or change marks.
    // The section stays with the old paragraph, which keeps the mark.
    XMLElement* pPr = p->FirstChildElement("w:pPr");
    if (pPr != nullptr) {
        XMLElement* copy = pPr->DeepClone(&m_main)->ToElement();
        for (const char* name : {"w:sectPr", "w:pPrChange"})
            while (XMLElement* c = copy->FirstChildElement(name))
                copy->DeleteChild(c);
        front->InsertEndChild(copy);
    }
    // When the boundary is at the start or right after pPr, nothing moves and the new paragraph is
    // empty.
    if (b.after != nullptr && b.after != pPr) {
        for (XMLNode* n = p->FirstChild(); n != nullptr;) {
            XMLNode* next = n->NextSibling();
            const bool last = n == b.after;
            if (n != pPr)
                front->InsertEndChild(n);
            if (last)
                break;
            n = next;
        }
    }
    XMLNode* parent = p->Parent();
    // The new paragraph goes right before the old one in the same parent, which may be a cell.
    if (XMLNode* before = p->PreviousSibling())
        parent->InsertAfterChild(before, front);
    else
        parent->InsertFirstChild(front);
    // The new paragraph holds exactly the text before the split.
    m_index[entry] = {p, e.start + offset + 1, e.length - offset};
    // The index is updated in place rather than rebuilt. For a paragraph at 10 with length 5,
    // split at 13, the new entry is (10, 3), the old one becomes (14, 2), later entries move up
    // one, and 14 is returned.
    m_index.insert(m_index.begin() + static_cast<std::ptrdiff_t>(entry), ParagraphEntry{front, e.start, offset});
    for (std::size_t i = entry + 2; i < m_index.size(); ++i)
        m_index[i].start += 1;
    Touch(pos, 1);
    return pos + 1;
}

int WordDocument::InsertSectionBreak(int pos)
{
    // The copy is taken before the split, so it holds the settings of the section that pos is in.
    const XMLElement* settings = SectionAt(pos);
    XMLElement* copy = settings->DeepClone(&m_main)->ToElement();
    // The break itself is what puts the next section on a new page.
    while (XMLElement* type = copy->FirstChildElement("w:type"))
        copy->DeleteChild(type);
    // InsertParagraph returns the start of the paragraph after the split, so after - 1 is the mark
    // of the new paragraph before it.
    const int after = InsertParagraph(pos);
    // The paragraph that ends the section is the one just made before pos.
    XMLElement* ending = Index()[EntryAt(after - 1)].p;
    XMLElement* pPr = WordXml::EnsureFirstChild(ending, "w:pPr");
    // EnsureChild places an empty w:sectPr at its proper place among the properties. The copy goes
    // after that placeholder, which is then deleted, so the copy takes its place.
    WordXml::EnsureChild(pPr, "w:sectPr", WordXml::kParagraphPropertyOrder);
    pPr->InsertAfterChild(pPr->FirstChildElement("w:sectPr"), copy);
    pPr->DeleteChild(pPr->FirstChildElement("w:sectPr"));
    m_modified = true;
    return after;
}

int WordDocument::InsertPageBreak(int pos, const RunFormat& format)
{
    XMLElement* br = m_main.NewElement("w:br");
    br->SetAttribute("w:type", "page");
    // The break is one run counted as one position.
    return InsertRunWith(pos, br, format);
}

int WordDocument::InsertHyperlink(int pos, const std::string& address, std::string_view display,
                                  const std::string& tip, const RunFormat& format)
{
    // Without display text, the address is shown. Line breaks and tabs become spaces, so the link
    // is one run in one paragraph.
    std::string text = WordXml::SanitizeUtf8(display.empty() ? std::string_view(address) : display);
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    if (text.empty())
        return pos;
    const std::string target = WordXml::SanitizeUtf8(address);
    const std::size_t entry = EntryAt(pos);
    const ParagraphEntry e = Index()[entry];
    const int offset = std::clamp(pos - e.start, 0, e.length);
    pos = e.start + offset;
    // A hyperlink cannot hold another one: one met here is split around it.
    Boundary b = SplitContainers(BoundaryAt(e.p, offset), e.p);
    XMLElement* run = NewRunAt(e.p, offset, b, format);
    XMLElement* rPr = WordXml::EnsureFirstChild(run, "w:rPr");
    // The run's style is forced to the hyperlink style, over whatever the base properties held.
    WordXml::EnsureChild(rPr, "w:rStyle", WordXml::kRunPropertyOrder)->SetAttribute("w:val", HyperlinkStyleId().c_str());
    WordXml::AppendRunContent(m_main, run, text);
    XMLElement* link = m_main.NewElement("w:hyperlink");
    link->SetAttribute("r:id", AddRelationship(kHyperlinkRel, target, true).c_str());
    if (!tip.empty())
        link->SetAttribute("w:tooltip", WordXml::SanitizeUtf8(tip).c_str());
    link->SetAttribute("w:history", "1");
    link->InsertEndChild(run);
    Insert(b, link);
    // The position moves by the characters in the shown text.
    const int n = LineLength(text);
    Grow(entry, n);
    Touch(pos, n);
    return pos + n;
}

void WordDocument::DeleteInside(XMLElement* p, int from, int to)
{
    // from and to are offsets within p, with to excluded. An empty range does nothing.
    if (from >= to)
        return;
    SplitRunInside(p, from);
    // Splitting at both ends leaves each run wholly inside or outside the range. Only the runs
    // inside with text are removed, so runs without text survive.
    SplitRunInside(p, to);
    for (const RunSlice& s : Runs(p)) {
        if (s.length == 0 || s.start < from || s.start + s.length > to)
            continue;
        XMLNode* parent = s.run->Parent();
        // After removing a run, each container emptied by it is removed in turn, climbing up but
        // never removing p.
        parent->DeleteChild(s.run);
        // A hyperlink or other container left without content goes too.
        while (parent != p && parent->FirstChildElement() == nullptr) {
            XMLNode* outer = parent->Parent();
            outer->DeleteChild(parent);
            parent = outer;
        }
    }
}

void WordDocument::Delete(int start, int end)
{
    const int length = StoryLength();
    // end is capped at the last mark, so that mark is never deleted and the story keeps one
    // paragraph.
    end = std::min(end, length - 1);
    start = std::clamp(start, 0, std::max(end, 0));
    if (start >= end)
        return;
    // The index is copied, because the edits below make the live one stale.
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t first = EntryAt(start);
    const std::size_t last = EntryAt(end);
    if (first == last) {
        DeleteInside(index[first].p, start - index[first].start, end - index[first].start);
    } else {
        XMLElement* pf = index[first].p;
        XMLElement* pl = index[last].p;
        DeleteInside(pl, 0, end - index[last].start);
        // The first paragraph loses everything from start to its end. Its mark is dealt with by
        // the join below.
        DeleteInside(pf, start - index[first].start, index[first].length);
        std::set<XMLElement*> middle;
        for (std::size_t i = first + 1; i < last; ++i)
            middle.insert(index[i].p);
        std::set<XMLElement*> removed;
        for (std::size_t i = first + 1; i < last; ++i) {
            XMLElement* p = index[i].p;
            if (removed.count(p) != 0)
                continue;
            // A table wholly inside the stretch goes as a whole.
            XMLElement* table = nullptr;
            // The climb goes all the way to the body and keeps overwriting, so the outermost table
            // whose paragraphs all lie in the middle is removed in one piece.
            for (XMLNode* a = p->Parent(); a != nullptr && a != Body(); a = a->Parent()) {
                if (!IsName(a, "w:tbl"))
                    continue;
                std::vector<XMLElement*> inside;
                CollectParagraphs(a->ToElement(), inside);
                if (std::all_of(inside.begin(), inside.end(), [&](XMLElement* q) { return middle.count(q) != 0; }))
                    table = a->ToElement();
            }
            if (table != nullptr) {
                std::vector<XMLElement*> inside;
                CollectParagraphs(table, inside);
                removed.insert(inside.begin(), inside.end());
                table->Parent()->DeleteChild(table);
                continue;
            }
            removed.insert(p);
            // A cell must keep one paragraph.
            XMLNode* parent = p->Parent();
            int siblings = 0;
            for (XMLElement* q = parent->FirstChildElement("w:p"); q != nullptr; q = q->NextSiblingElement("w:p"))
                ++siblings;
            // A cell's only paragraph is emptied, keeping its pPr, rather than removed.
            if (IsName(parent, "w:tc") && siblings == 1) {
                for (XMLNode* n = p->FirstChild(); n != nullptr;) {
                    XMLNode* next = n->NextSibling();
                    if (!IsName(n, "w:pPr"))
                        p->DeleteChild(n);
                    n = next;
                }
            } else {
                parent->DeleteChild(p);
            }
        }
        // The first paragraph's mark is gone: its rest joins the last one,
        // whose mark (and formatting) stays.
        if (pf->Parent() == pl->Parent()) {
            XMLElement* lastProps = pl->FirstChildElement("w:pPr");
            // Moved content goes after pl's properties when they come first, else at pl's front.
            // Each moved node becomes the next anchor, so order is kept.
            XMLNode* anchor = lastProps != nullptr && lastProps == pl->FirstChild() ? lastProps : nullptr;
            for (XMLNode* n = pf->FirstChild(); n != nullptr;) {
                XMLNode* next = n->NextSibling();
                if (!IsName(n, "w:pPr")) {
                    if (anchor != nullptr)
                        pl->InsertAfterChild(anchor, n);
                    else
                        pl->InsertFirstChild(n);
                    anchor = n;
                }
                n = next;
            }
            // pf is removed only when the join happened. Across different parents, such as a
            // paragraph before a table and one inside it, both paragraphs stay.
            pf->Parent()->DeleteChild(pf);
        }
    }
    m_indexValid = false;
    // The removed count is measured from the rebuilt index rather than taken as end - start. Kept
    // cell paragraphs and unjoined marks remove fewer positions.
    const int removedChars = length - StoryLength();
    TouchDelete(start, end, removedChars);
}

void WordDocument::ApplyRunFormat(int start, int end, const RunFormat& format)
{
    const int length = StoryLength();
    end = std::min(end, length);
    if (format.IsEmpty() || end <= start)
        return;
    const std::vector<ParagraphEntry> index = Index();
    // The paragraphs from the one holding start to the one holding end - 1 are visited. a and b
    // clip the range to each one's text.
    const std::size_t last = EntryAt(end - 1);
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        const ParagraphEntry& e = index[i];
        const int a = std::max(start - e.start, 0);
        const int b = std::min(end - e.start, e.length);
        if (a < b) {
            SplitRunInside(e.p, a);
            SplitRunInside(e.p, b);
            for (const RunSlice& s : Runs(e.p))
                if (s.length > 0 && s.start >= a && s.start + s.length <= b)
                    WordXml::ApplyRunFormat(WordXml::EnsureFirstChild(s.run, "w:rPr"), format);
        }
        // When the range runs past a paragraph's text onto its mark, the mark's run properties get
        // the format too.
        if (end > e.start + e.length) {
            XMLElement* pPr = WordXml::EnsureFirstChild(e.p, "w:pPr");
            WordXml::ApplyRunFormat(WordXml::EnsureChild(pPr, "w:rPr", WordXml::kParagraphPropertyOrder), format);
        }
    }
    m_modified = true;
}

void WordDocument::SetAlignment(int start, int end, const char* jc)
{
    const std::vector<ParagraphEntry> index = Index();
    // end - 1 is the last position covered. The max lets an empty range still affect the paragraph
    // at start.
    const std::size_t last = EntryAt(std::max(start, end - 1));
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        XMLElement* pPr = WordXml::EnsureFirstChild(index[i].p, "w:pPr");
        WordXml::EnsureChild(pPr, "w:jc", WordXml::kParagraphPropertyOrder)->SetAttribute("w:val", jc);
    }
    m_modified = true;
}

void WordDocument::SetIndent(int start, int end, int leftTwips, int rightTwips)
{
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t last = EntryAt(std::max(start, end - 1));
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        XMLElement* pPr = WordXml::EnsureFirstChild(index[i].p, "w:pPr");
        XMLElement* ind = WordXml::EnsureChild(pPr, "w:ind", WordXml::kParagraphPropertyOrder);
        ind->SetAttribute("w:left", leftTwips);
        ind->SetAttribute("w:right", rightTwips);
    }
    m_modified = true;
}

void WordDocument::SetLineSpacing(int start, int end, int lineTwips, const char* rule, bool onGrid)
{
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t last = EntryAt(std::max(start, end - 1));
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        XMLElement* pPr = WordXml::EnsureFirstChild(index[i].p, "w:pPr");
        // Line spacing here also zeroes the space before and after each paragraph.
        WordXml::EnsureChild(pPr, "w:snapToGrid", WordXml::kParagraphPropertyOrder)->SetAttribute("w:val", onGrid ? 1 : 0);
        XMLElement* spacing = WordXml::EnsureChild(pPr, "w:spacing", WordXml::kParagraphPropertyOrder);
        spacing->SetAttribute("w:before", 0);
        spacing->SetAttribute("w:after", 0);
        spacing->SetAttribute("w:line", lineTwips);
        spacing->SetAttribute("w:lineRule", rule);
    }
    m_modified = true;
}

void WordDocument::SetParagraphStyle(int start, int end, const std::string& styleId)
{
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t last = EntryAt(std::max(start, end - 1));
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        XMLElement* pPr = WordXml::EnsureFirstChild(index[i].p, "w:pPr");
        WordXml::EnsureChild(pPr, "w:pStyle", WordXml::kParagraphPropertyOrder)->SetAttribute("w:val", styleId.c_str());
    }
    m_modified = true;
}

void WordDocument::SetParagraphFlag(int start, int end, const char* flag)
{
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t last = EntryAt(std::max(start, end - 1));
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        XMLElement* pPr = WordXml::EnsureFirstChild(index[i].p, "w:pPr");
        // The flag is added as an element with no value, which OnOff reads as on.
        WordXml::EnsureChild(pPr, flag, WordXml::kParagraphPropertyOrder);
    }
    m_modified = true;
}

void WordDocument::SetPageBreakBefore(int start, int end)
{
    SetParagraphFlag(start, end, "w:pageBreakBefore");
}

void WordDocument::SetKeepWithNext(int start, int end)
{
    SetParagraphFlag(start, end, "w:keepNext");
}

void WordDocument::ClearParagraphFormat(int start, int end)
{
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t last = EntryAt(std::max(start, end - 1));
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        XMLElement* pPr = index[i].p->FirstChildElement("w:pPr");
        if (pPr == nullptr)
            continue;
        // Every paragraph property but the section settings is removed. A w:pPr left empty goes
        // too.
        for (XMLElement* c = pPr->FirstChildElement(); c != nullptr;) {
            XMLElement* next = c->NextSiblingElement();
            if (!IsName(c, "w:sectPr"))
                pPr->DeleteChild(c);
            c = next;
        }
        if (pPr->FirstChildElement() == nullptr)
            index[i].p->DeleteChild(pPr);
    }
    m_modified = true;
}

std::string WordDocument::GetText(int start, int end)
{
    std::string out;
    const int length = StoryLength();
    end = std::min(end, length);
    if (start >= end)
        return out;
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t last = EntryAt(end - 1);
    for (std::size_t i = EntryAt(start); i <= last; ++i) {
        const ParagraphEntry& e = index[i];
        std::string text;
        for (const RunSlice& s : Runs(e.p)) {
            for (const XMLElement* c = s.run->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
                const int n = AtomLength(c);
                if (n == 0)
                    continue;
                // Each atom becomes one character: text as itself, a tab as '\t', a page break as
                // '\f', any other break as '\v', and any other atom with length as U+FFFC. The
                // mark becomes '\r'.
                if (IsName(c, "w:t"))
                    text += c->GetText();
                else if (IsName(c, "w:tab"))
                    text += '\t';
                else if (IsName(c, "w:br") || IsName(c, "w:cr"))
                    text += Attr(c, "w:type") == "page" ? '\f' : '\v';
                else
                    text += "\xEF\xBF\xBC";
            }
        }
        text += '\r';
        const int a = std::max(start - e.start, 0);
        // The cut is made in characters, and the + 1 lets a range take in the mark. For "ab" at 0,
        // the range [1,3) gives "b\r".
        const int b = std::min(end - e.start, e.length + 1);
        const std::size_t from = WordXml::ByteOffsetOfChar(text, a);
        out += text.substr(from, WordXml::ByteOffsetOfChar(text, b) - from);
    }
    return out;
}

int WordDocument::ParagraphStart(int pos)
{
    return Index()[EntryAt(pos)].start;
}

int WordDocument::ParagraphMark(int pos)
{
    const ParagraphEntry& e = Index()[EntryAt(pos)];
    // The mark's position, one past the paragraph's last character.
    return e.start + e.length;
}

bool WordDocument::IsInTable(int pos)
{
    const XMLElement* p = Index()[EntryAt(pos)].p;
    // True for any enclosing cell, nested or not.
    return HasAncestor(p, Body(), "w:tc");
}

int WordDocument::PageBreaksBefore(XMLElement* p, int offset)
{
    int breaks = 0;
    for (const RunSlice& s : Runs(p)) {
        int at = s.start;
        // Counts the page breaks in atoms that start before offset. A break at offset itself is
        // not counted.
        for (const XMLElement* c = s.run->FirstChildElement(); c != nullptr && at < offset; c = c->NextSiblingElement()) {
            if (IsName(c, "w:br") && Attr(c, "w:type") == "page")
                ++breaks;
            at += AtomLength(c);
        }
    }
    return breaks;
}

int WordDocument::PageOf(int pos)
{
    const std::vector<ParagraphEntry> index = Index();
    const std::size_t k = EntryAt(pos);
    int page = 1;
    // Pages are counted only from explicit breaks in the paragraphs up to pos: page-break-before
    // on any paragraph but the first, page breaks in earlier paragraphs, and sections ending
    // earlier paragraphs. Text flowing onto further pages is not counted.
    for (std::size_t i = 0; i <= k; ++i) {
        XMLElement* p = index[i].p;
        const XMLElement* pPr = p->FirstChildElement("w:pPr");
        if (i > 0 && pPr != nullptr && OnOff(pPr->FirstChildElement("w:pageBreakBefore")))
            ++page;
        if (i < k) {
            page += PageBreaksBefore(p, index[i].length);
            const XMLElement* sect = pPr != nullptr ? pPr->FirstChildElement("w:sectPr") : nullptr;
            if (sect != nullptr) {
                const std::string type = Attr(sect->FirstChildElement("w:type"), "w:val");
                // A section with no type, or any type but continuous or next column, starts a new
                // page.
                if (type != "continuous" && type != "nextColumn")
                    ++page;
            }
        } else {
            // In pos's own paragraph, only the breaks before pos count.
            page += PageBreaksBefore(p, pos - index[i].start);
        }
    }
    return page;
}

int WordDocument::PageCount()
{
    // The page of the final mark, found by one more walk over every paragraph.
    return PageOf(StoryLength() - 1);
}
