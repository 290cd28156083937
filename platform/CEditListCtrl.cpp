// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CEditListCtrl.h"

#include "CListCtrlEdit.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace {

// Selected rows are painted in the active highlight even while the table has
// no focus, and the current row in the link colour, so that the row the
// engineer works on stays visible when the focus is elsewhere.
class SelectionDelegate : public QStyledItemDelegate {
public:
    explicit SelectionDelegate(QTableWidget* table)
        : QStyledItemDelegate(table)
        , m_table(table)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        const bool current = m_table->currentIndex().row() == index.row();
        const QPalette& palette = option->palette;
        const QColor highlight = current ? palette.color(QPalette::Active, QPalette::Link)
                                         : palette.color(QPalette::Active, QPalette::Highlight);
        const QColor text = palette.color(QPalette::Active, QPalette::HighlightedText);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            option->palette.setColor(group, QPalette::Highlight, highlight);
            option->palette.setColor(group, QPalette::HighlightedText, text);
        }
    }

private:
    QTableWidget* m_table;
};

} // namespace

CEditListCtrl::CEditListCtrl(QWidget* parent)
    : QTableWidget(parent)
{
    // Cells change only through the in-place editor and its validator.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new SelectionDelegate(this));
}

void CEditListCtrl::SetColumnEditable(int column, bool editable)
{
    const auto it = std::find(m_editableColumns.begin(), m_editableColumns.end(), column);
    if (editable && it == m_editableColumns.end())
        m_editableColumns.push_back(column);
    else if (!editable && it != m_editableColumns.end())
        m_editableColumns.erase(it);
}

bool CEditListCtrl::IsColumnEditable(int column) const
{
    return std::find(m_editableColumns.begin(), m_editableColumns.end(), column) != m_editableColumns.end();
}

void CEditListCtrl::SetEditValidator(EditValidator validator)
{
    m_validator = std::move(validator);
}

QString CEditListCtrl::CellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell != nullptr ? cell->text() : QString();
}

void CEditListCtrl::ShowEditor(bool show, int row, int column, const QRect& cell)
{
    if (m_editor == nullptr) {
        m_editor = new CListCtrlEdit(this, viewport());
        m_editor->hide();
    }
    if (show && row != -1 && column != -1) {
        m_editor->setGeometry(cell.adjusted(1, 1, -1, -1));
        m_editor->setText(CellText(row, column));
        m_editor->show();
        m_editor->setFocus(Qt::OtherFocusReason);
        m_editor->deselect();
        m_editor->end(false);
        m_ending.Begin();
        return;
    }
    // Give the focus back to the table before hiding, rather than to
    // whatever widget follows the editor in the focus chain.
    if (m_editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_editor->hide();
}

void CEditListCtrl::OnEndEdit(EditEnd how)
{
    if (m_editor == nullptr)
        return;
    const QString newText = m_editor->text();
    const EditEnding::Outcome outcome = m_ending.End(how, CellText(m_editRow, m_editColumn), newText);
    if (outcome.action == EditEnding::Action::Ignore)
        return;
    if (outcome.action == EditEnding::Action::Offer && m_validator
        && m_validator(parentWidget(), m_editRow, m_editColumn, newText, outcome.oldText)) {
        // The validator may have rebuilt the table.
        if (m_editRow >= 0 && m_editRow < rowCount() && m_editColumn >= 0 && m_editColumn < columnCount()) {
            if (QTableWidgetItem* cell = item(m_editRow, m_editColumn))
                cell->setText(newText);
            else
                setItem(m_editRow, m_editColumn, new QTableWidgetItem(newText));
        }
    }
    ShowEditor(false, m_editRow, m_editColumn, QRect());
    m_ending.Finish();
}

void CEditListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_editRow = index.isValid() ? index.row() : -1;
    if (m_editRow == -1)
        return;
    m_editColumn = index.column();
    // A column takes edits, unless its cell in this row is closed to them.
    const QTableWidgetItem* cell = item(m_editRow, m_editColumn);
    if (!IsColumnEditable(m_editColumn) || (cell != nullptr && !(cell->flags() & Qt::ItemIsEditable)))
        return;
    ShowEditor(true, m_editRow, m_editColumn, visualRect(index));
    QTableWidget::mouseDoubleClickEvent(event);
}
