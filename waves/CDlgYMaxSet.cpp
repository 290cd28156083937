// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgYMaxSet.h"

#include "AppSettings.h"
#include "MathOperation.h"
#include "ProgramUtils.h"
#include "ScreenUtils.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgYMaxSet::CDlgYMaxSet(QWidget* parent) : QDialog(parent)
{
    const bool english = g_UiLanguage == 1;
    setWindowTitle(english ? QStringLiteral("Ordinate Settings") : QStringLiteral("纵坐标设置"));
    setMinimumSize(DialogUnitsToPixelsX(160), DialogUnitsToPixelsY(78));

    m_pPrompt = new QLabel(this);
    m_pPrompt->setObjectName(QStringLiteral("prompt"));
    m_pPrompt->setAlignment(Qt::AlignCenter);
    m_pValue = new QLineEdit(this);
    m_pValue->setObjectName(QStringLiteral("value"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (!english) {
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgYMaxSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPrompt);
    layout->addWidget(m_pValue);
    layout->addWidget(buttons);
}

void CDlgYMaxSet::showEvent(QShowEvent* event)
{
    m_pPrompt->setText(m_strPrompt);
    m_pValue->setText(m_strValue);
    m_pValue->selectAll();
    m_pValue->setFocus();
    QDialog::showEvent(event);
}

void CDlgYMaxSet::accept()
{
    m_strPrompt = m_pPrompt->text();
    m_strValue = m_pValue->text();
    // A text too long to be a number is refused there with its own message
    // and counts as no number here.
    float value = 0.0f;
    if (MathOperation::CheckInputRange(m_strValue.toStdString(), value) != 1)
        value = 0.0f;
    m_fValue = value;
    if (value > 0.0f) {
        QDialog::accept();
        return;
    }
    ShowInfoBox(g_UiLanguage == 1 ? "Please enter a number of greater than 0！" : "请输入一个大于0的数！");
}
