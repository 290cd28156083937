// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

// How an in-place edit of a list cell ended.
enum class EditEnd {
    Enter,     // the engineer pressed Enter in the editor
    FocusLost, // the editor lost the keyboard focus
};

// When an in-place cell edit is committed, apart from any widget.
//
// An edit ends once. Committing hides the editor, and a validator may show a
// message box; both take the focus from the editor, and that loss must not
// commit the same edit a second time. So only the first end of a shown
// editor counts, until the list has hidden the editor and called Finish.
//
// A changed text is offered to the list's validator with the cell's old text
// when the edit ended with Enter, and with an empty old text when it ended by
// leaving the editor, so that the validator can tell the two apart (and, for
// instance, ask before taking a value the engineer merely left behind).
class EditEnding {
public:
    enum class Action {
        Ignore,   // not an end of a running edit: do nothing
        HideOnly, // the text is unchanged: hide the editor, call nobody
        Offer,    // offer the editor's text with oldText, then hide the editor
    };
    struct Outcome {
        Action action = Action::Ignore;
        QString oldText;
    };

    // The editor was shown over a cell.
    void Begin() { m_state = State::Editing; }
    // The editor reports an end; cellText is the cell's current text.
    Outcome End(EditEnd how, const QString& cellText, const QString& editorText);
    // The list has hidden the editor.
    void Finish() { m_state = State::Idle; }

    bool IsEditing() const { return m_state == State::Editing; }

private:
    enum class State { Idle, Editing, Ending };
    State m_state = State::Idle;
};
