// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "LineEntryDlg.h"

#include "AppSettings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// With a caption, the label and the field share one row, and the field takes the spare width. The
// buttons' roles route OK and Cancel to this class's accept and to reject.
LineEntryDlg::LineEntryDlg(QWidget* parent, const QString& title, const QString& caption, int fieldWidth)
    : QDialog(parent)
{
    const bool english = g_UiLanguage == 1;
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(this);
    m_edit->setMinimumWidth(fieldWidth);
    if (caption.isEmpty()) {
        layout->addWidget(m_edit);
    } else {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, this));
        row->addWidget(m_edit, 1);
        layout->addLayout(row);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromUtf8(english ? "OK" : "确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8(english ? "Cancel" : "取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &LineEntryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LineEntryDlg::reject);
    layout->addWidget(buttons);
    // Wide enough for the whole caption.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
}

// By default any text is accepted, including an empty one.
bool LineEntryDlg::Accepts(const QString&)
{
    return true;
}

void LineEntryDlg::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only a show the program asks for reloads the field, so the user's edits survive.
    if (!event->spontaneous()) {
        m_edit->setText(Value());
        m_edit->selectAll();
    }
    QDialog::showEvent(event);
}

void LineEntryDlg::accept()
{
    const QString text = m_edit->text();
    // A refusal returns without closing the dialog and leaves the value untouched.
    if (!Accepts(text))
        return;
    // The value is written only after the text is accepted. Cancel therefore never changes it.
    Value() = text;
    QDialog::accept();
}
