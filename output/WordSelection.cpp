// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WordSelection.h"

#include <algorithm>

// Starts as an insertion point at offset 0, kept in a span made by the document, and every move
// below rewrites that one span.
WordSelection::WordSelection(WordDocument& doc) : m_doc(doc), m_span(doc.NewSpan(0, 0)) {}

void WordSelection::MoveTo(int start, int end)
{
    // The insertion point never passes the last paragraph mark; a stretch
    // may end after it.
    const int length = m_doc.StoryLength();
    // The end may reach StoryLength, past the last paragraph mark, while the start stays at or
    // below StoryLength - 1. With length 10, MoveTo(-2, 5) gives 0..5, and MoveTo(7, 3) collapses
    // to 3.
    end = std::clamp(end, 0, length);
    start = std::clamp(start, 0, std::min(end, length - 1));
    if (start == end)
        end = start = std::min(start, length - 1);
    m_span->start = start;
    m_span->end = end;
}

void WordSelection::SetRange(int start, int end)
{
    // An end before the start collapses the selection at the start: SetRange(8, 3) becomes
    // MoveTo(8, 8).
    MoveTo(start, std::max(start, end));
    // A format given to an insertion point by SetFont lasts only until the selection is moved.
    // Typing keeps it, so text typed in a row shares it.
    m_typing = RunFormat();
}

std::shared_ptr<RangeSpan> WordSelection::Range() const
{
    // Each call makes a fresh span from the current offsets rather than handing out m_span.
    return m_doc.NewSpan(m_span->start, m_span->end);
}

std::string WordSelection::Text() const
{
    return m_doc.GetText(m_span->start, m_span->end);
}

void WordSelection::TypeText(std::string_view text)
{
    if (!IsCollapsed())
        m_doc.Delete(m_span->start, m_span->end);
    // The stretch is deleted first, so the insertion lands at its old start. The returned offset
    // becomes the new insertion point.
    const int pos = m_doc.InsertText(m_span->start, text, m_typing);
    MoveTo(pos, pos);
}

void WordSelection::TypeParagraph()
{
    if (!IsCollapsed())
        m_doc.Delete(m_span->start, m_span->end);
    // Unlike the text inserts, the paragraph insert takes no typing format.
    const int pos = m_doc.InsertParagraph(m_span->start);
    MoveTo(pos, pos);
}

void WordSelection::SetText(std::string_view text)
{
    // The start is saved so the new text can be selected. If InsertText returns 7 after inserting
    // "abc" at 4, the selection becomes 4..7.
    const int start = m_span->start;
    if (!IsCollapsed())
        m_doc.Delete(start, m_span->end);
    const int end = m_doc.InsertText(start, text, m_typing);
    MoveTo(start, end);
}

bool WordSelection::InsertBreak(int type)
{
    // Other break types return false before anything is deleted.
    if (type != kPageBreak)
        return false;
    if (!IsCollapsed())
        m_doc.Delete(m_span->start, m_span->end);
    const int pos = m_doc.InsertPageBreak(m_span->start, m_typing);
    MoveTo(pos, pos);
    return true;
}

void WordSelection::AddHyperlink(const std::string& address, std::string_view display, const std::string& tip)
{
    if (!IsCollapsed())
        m_doc.Delete(m_span->start, m_span->end);
    const int pos = m_doc.InsertHyperlink(m_span->start, address, display, tip, m_typing);
    MoveTo(pos, pos);
}

void WordSelection::HomeKey(int unit, int extend)
{
    // kStory goes to offset 0. Every other unit goes to the start of the paragraph that holds the
    // selection's start. When extending, the end is kept.
    const int to = unit == kStory ? 0 : m_doc.ParagraphStart(m_span->start);
    if (extend != 0)
        MoveTo(to, m_span->end);
    else
        MoveTo(to, to);
    m_typing = RunFormat();
}

void WordSelection::EndKey(int unit, int extend)
{
    const int length = m_doc.StoryLength();
    if (extend != 0) {
        // Paragraph ends use the mark of the paragraph holding the last selected character, which
        // is end - 1 but never before start, so a collapsed point uses its own paragraph.
        // Extending by story reaches StoryLength. A plain move stops at StoryLength - 1, the final
        // mark.
        MoveTo(m_span->start, unit == kStory ? length : m_doc.ParagraphMark(std::max(m_span->start, m_span->end - 1)));
    } else {
        const int to = unit == kStory ? length - 1 : m_doc.ParagraphMark(std::max(m_span->start, m_span->end - 1));
        MoveTo(to, to);
    }
    m_typing = RunFormat();
}

void WordSelection::MoveLeft(int unit, int count, int extend)
{
    // Other units and non-positive counts leave both the selection and the typing format
    // untouched.
    if (unit != kCharacter || count <= 0)
        return;
    if (extend != 0) {
        MoveTo(std::max(m_span->start - count, 0), m_span->end);
    } else {
        // A stretch collapses to its start, which counts as the first move.
        const int to = IsCollapsed() ? m_span->start - count : m_span->start - (count - 1);
        MoveTo(std::max(to, 0), std::max(to, 0));
    }
    m_typing = RunFormat();
}

void WordSelection::MoveRight(int unit, int count, int extend)
{
    if (unit != kCharacter || count <= 0)
        return;
    if (extend != 0) {
        MoveTo(m_span->start, m_span->end + count);
    } else {
        // From stretch 5..9, MoveRight(1) lands at 9. MoveTo clamps any overshoot.
        const int to = IsCollapsed() ? m_span->end + count : m_span->end + (count - 1);
        MoveTo(to, to);
    }
    m_typing = RunFormat();
}

void WordSelection::WholeStory()
{
    // The selection runs through the final paragraph mark.
    MoveTo(0, m_doc.StoryLength());
    m_typing = RunFormat();
}

void WordSelection::SetFont(const RunFormat& format)
{
    if (!IsCollapsed()) {
        m_doc.ApplyRunFormat(m_span->start, m_span->end, format);
    } else if (m_doc.ParagraphStart(m_span->start) == m_doc.ParagraphMark(m_span->start)) {
        // An empty paragraph shows in its mark's format.
        m_doc.ApplyRunFormat(m_span->start, m_span->start + 1, format);
    }
    // The format is merged into the typing format in every case. If the point sits in a paragraph
    // that has text, only the typing format changes.
    m_typing.Overlay(format);
}

void WordSelection::SetAlignment(int alignment)
{
    static constexpr const char* kJc[] = {"left", "center", "right", "both", "distribute"};
    // The index selects the paragraph alignment value from kJc.
    if (alignment < 0 || alignment > 4)
        return;
    m_doc.SetAlignment(m_span->start, m_span->end, kJc[alignment]);
}

void WordSelection::SetStyle(const std::string& styleId)
{
    // An empty style id changes nothing.
    if (!styleId.empty())
        m_doc.SetParagraphStyle(m_span->start, m_span->end, styleId);
}

bool WordSelection::InTable() const
{
    return m_doc.IsInTable(m_span->start);
}

int WordSelection::CurrentPage() const
{
    // Reports the page of the last selected character, or of the point itself when collapsed.
    return m_doc.PageOf(m_span->end > m_span->start ? m_span->end - 1 : m_span->start);
}

int WordSelection::PageCount() const
{
    return m_doc.PageCount();
}
