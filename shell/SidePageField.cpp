// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SidePageField.h"

#include "AppSettings.h"

#include <QFormLayout>
#include <QLineEdit>

namespace SidePageField {

QString UiText(const char* english, const char* chinese)
{
    // A g_UiLanguage of exactly 1 picks the first text and any other value picks the second;
    // either one is read as UTF-8.
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

QLineEdit* MakeField(QWidget* page, const char* objectName)
{
    auto* field = new QLineEdit(page);
    field->setObjectName(QString::fromLatin1(objectName));
    // The field is also the context object, so the connection ends with the field. Each text
    // change, whether typed or set by code, copies the whole text into the tooltip.
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) { field->setToolTip(text); });
    return field;
}

QFormLayout* MakeForm(QWidget* page)
{
    auto* form = new QFormLayout(page);
    form->setContentsMargins(6, 6, 6, 6);
    form->setVerticalSpacing(4);
    form->setHorizontalSpacing(8);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return form;
}

} // namespace SidePageField
