// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QLineEdit>

class CEditListCtrl;

// The in-place editor of a CEditListCtrl. It tells its list when the edit
// ends: Enter or Tab (which it keeps to itself, Tab ending the edit as Enter
// does) or the loss of the keyboard focus.
// Escape has no meaning of its own here.
class CListCtrlEdit : public QLineEdit {
public:
    CListCtrlEdit(CEditListCtrl* list, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CEditListCtrl* m_list;
};
