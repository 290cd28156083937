// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CListCtrlEdit.h"

#include "CEditListCtrl.h"
#include "HeldMessages.h"

#include <QFocusEvent>
#include <QKeyEvent>

CListCtrlEdit::CListCtrlEdit(CEditListCtrl* list, QWidget* parent)
    : QLineEdit(parent)
    , m_list(list)
{
}

bool CListCtrlEdit::event(QEvent* event)
{
    // Tab and Backtab would move the list's current cell and leave the
    // editor open over the old one, its text neither taken nor refused:
    // they end the edit as Enter does.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            event->accept();
            m_list->OnEndEdit(EditEnd::Enter);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CListCtrlEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // Enter ends the edit and goes no further (no default button)
        m_list->OnEndEdit(EditEnd::Enter);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CListCtrlEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The editor's own context menu takes the focus for a moment without
    // ending the edit.
    if (event->reason() != Qt::PopupFocusReason) {
        // What the list says of the text is said once the leaving is over.
        HeldMessages held;
        m_list->OnEndEdit(EditEnd::FocusLost);
    }
}
