// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgYMaxSet.h"

#include "AppSettings.h"
#include "MathOperation.h"
#include "ProgramUtils.h"
#include "ScreenUtils.h"
#include "TypedNumber.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <string>

CDlgYMaxSet::CDlgYMaxSet(QWidget* parent) : QDialog(parent)
{
    // A g_UiLanguage of 1 gives the English texts; any other value gives the Chinese ones.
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
    // OK goes through the overridden accept, so the value is checked before the dialog closes;
    // Cancel goes straight to QDialog::reject and checks nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgYMaxSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPrompt);
    layout->addWidget(m_pValue);
    layout->addWidget(buttons);
}

// The caller's public fields are copied into the controls on every show, so m_strPrompt and
// m_strValue must be set before the dialog runs. The value is selected so that typing replaces it.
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
    // The texts are copied back even when the value is refused, so the fields always hold what was
    // last typed.
    m_strPrompt = m_pPrompt->text();
    m_strValue = m_pValue->text();
    // The whole text is the maximum: "5000,5" read up to the comma was 5000.
    const std::optional<float> typed = TypedNumber::Read(m_strValue.toStdString());
    // m_fValue is set even on refusal: 0 when no number was read. For "-3" it becomes -3 and the
    // dialog stays open.
    m_fValue = typed.value_or(0.0f);
    // isfinite refuses an infinite or NaN value, and the comparison refuses 0 and negative values.
    if (typed && std::isfinite(*typed) && *typed > 0.0f) {
        QDialog::accept();
        return;
    }
    const std::string text = m_strValue.toStdString();
    // Returning after the message, without QDialog::accept, keeps the dialog open for another
    // entry.
    ShowInfoBox(g_UiLanguage == 1 ? "\"" + text + "\" is not a number greater than 0: please enter one."
                                  : "“" + text + "”不是大于0的数，请输入一个大于0的数！");
}
