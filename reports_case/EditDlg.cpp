// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "EditDlg.h"

#include "AppSettings.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

EditDlg::EditDlg(QWidget* parent)
    : QDialog(parent)
{
    const bool english = g_UiLanguage == 1;
    setWindowTitle(QString::fromUtf8(english ? "Custom Table Titles Name" : "自定义表头名称"));
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(this);
    m_edit->setMinimumWidth(260);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromUtf8(english ? "OK" : "确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8(english ? "Cancel" : "取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditDlg::reject);
    layout->addWidget(buttons);
    // Wide enough for the whole caption.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
}

void EditDlg::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        m_edit->setText(m_strTitle);
        m_edit->selectAll();
    }
    QDialog::showEvent(event);
}

void EditDlg::accept()
{
    m_strTitle = m_edit->text();
    QDialog::accept();
}
