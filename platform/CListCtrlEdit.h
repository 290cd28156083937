// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QLineEdit>

class CEditListCtrl;

// The in-place editor of a CEditListCtrl. It tells its list when the edit
// ends: Enter (which it keeps to itself) or the loss of the keyboard focus.
// Escape has no meaning of its own here.
class CListCtrlEdit : public QLineEdit {
public:
    CListCtrlEdit(CEditListCtrl* list, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CEditListCtrl* m_list;
};
