// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseHeadSetSaveDlg.h"

#include "AppSettings.h"
#include "CCaseHeadSetData.h"
#include "MessageSink.h"
#include "ProgramUtils.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

} // namespace

CCaseHeadSetSaveDlg::CCaseHeadSetSaveDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Text("Input to save the custom header name", "输入要保存的自定义表头名称"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Text("Model Name", "模式名称"), this));
    m_edit = new QLineEdit(this);
    m_edit->setMinimumWidth(220);
    row->addWidget(m_edit, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Text("OK", "确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Text("Cancel", "取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCaseHeadSetSaveDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCaseHeadSetSaveDlg::reject);
    layout->addWidget(buttons);
    // Wide enough for the whole caption.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
}

void CCaseHeadSetSaveDlg::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        m_edit->setText(m_strName);
        m_edit->selectAll();
    }
    QDialog::showEvent(event);
}

void CCaseHeadSetSaveDlg::accept()
{
    const QString name = m_edit->text();
    if (name.isEmpty()) {
        ShowMessage(g_UiLanguage == 1 ? "Mode is NULL" : "模式名称不应为空", "Error",
                    MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return;
    }
    if (const auto problem = CCaseHeadSetData::NameProblem(name.toStdString())) {
        ShowMessage(*problem, "Error", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return;
    }
    m_strName = name;
    QDialog::accept();
}
