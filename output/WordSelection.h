// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "RunFormat.h"
#include "WordDocument.h"

#include <memory>
#include <string>
#include <string_view>

// The cursor of a document: an insertion point or a stretch of the main
// text, moved and typed at the way a word processor's selection is. Word's
// unit and break numbers are kept so that the reports read like the
// operations they were designed with.
class WordSelection {
public:
    // Units of HomeKey, EndKey and the moves.
    static constexpr int kCharacter = 1;
    static constexpr int kParagraph = 4;
    // Without a layout engine a line is taken to be a paragraph.
    static constexpr int kLine = 5;
    static constexpr int kStory = 6;
    // Break type of InsertBreak.
    static constexpr int kPageBreak = 7;

    explicit WordSelection(WordDocument& doc);

    int Start() const { return m_span->start; }
    int End() const { return m_span->end; }
    bool IsCollapsed() const { return m_span->start == m_span->end; }
    // Selects the stretch (clamped to the text, start <= end).
    void SetRange(int start, int end);
    // A new range over the selected stretch (the selection's Range).
    std::shared_ptr<RangeSpan> Range() const;
    std::string Text() const;

    // Typing replaces a selected stretch, as in the word processor.
    void TypeText(std::string_view text);
    void TypeParagraph();
    // Replaces the selected stretch with text and selects the new text.
    void SetText(std::string_view text);
    // Only the page break (7) is known; false for any other type.
    bool InsertBreak(int type);
    // A hyperlink over the selection (replacing its text by display),
    // after which the insertion point stands.
    void AddHyperlink(const std::string& address, std::string_view display, const std::string& tip);

    // extend 0 moves, 1 extends the selection.
    void HomeKey(int unit, int extend);
    void EndKey(int unit, int extend);
    void MoveLeft(int unit, int count, int extend);
    void MoveRight(int unit, int count, int extend);
    void WholeStory();

    // Formats the selected text and the text typed next.
    void SetFont(const RunFormat& format);
    // 0 left, 1 centred, 2 right, 3 justified, 4 distributed; any other
    // value changes nothing.
    void SetAlignment(int alignment);
    void SetStyle(const std::string& styleId);

    bool InTable() const;
    int CurrentPage() const;
    int PageCount() const;

private:
    void MoveTo(int start, int end);

    WordDocument& m_doc;
    std::shared_ptr<RangeSpan> m_span;
    // What SetFont gave an insertion point: the next typed text takes it.
    // Forgotten when the selection is moved.
    RunFormat m_typing;
};
