// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "EditEnding.h"

#include <QTableWidget>

#include <functional>
#include <vector>

class CListCtrlEdit;

// Decides whether a changed cell text is taken: the list's parent widget,
// the cell, the new text and the old one (empty when the edit ended by
// leaving the editor rather than by Enter). True writes the text.
using EditValidator =
    std::function<bool(QWidget* parent, int row, int column, const QString& newText, const QString& oldText)>;

// A table of text rows whose chosen columns are edited in place: a double
// click on such a cell opens an editor over it; Enter or leaving the editor
// ends the edit, and a changed text is written only when the validator takes
// it. Selected rows keep their highlight while the table has no focus, and
// the current one stands out.
class CEditListCtrl : public QTableWidget {
public:
    explicit CEditListCtrl(QWidget* parent = nullptr);

    void SetColumnEditable(int column, bool editable);
    bool IsColumnEditable(int column) const;
    // An empty function removes the validator; without one no edit is taken.
    void SetEditValidator(EditValidator validator);

    // Shows the editor over the cell (viewport coordinates) with the cell's
    // text, the caret at its end; hides it when show is false or the cell is
    // not given.
    void ShowEditor(bool show, int row, int column, const QRect& cell);
    // Ends the running edit (see EditEnding); the editor calls it.
    void OnEndEdit(EditEnd how);

    // The editor, nullptr until the first edit.
    CListCtrlEdit* Editor() const { return m_editor; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString CellText(int row, int column) const;

    int m_editRow = -1;
    int m_editColumn = -1;
    CListCtrlEdit* m_editor = nullptr;
    std::vector<int> m_editableColumns;
    EditValidator m_validator;
    EditEnding m_ending;
};
