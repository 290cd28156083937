// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CSenINFODlg.h"

#include "SideInfoFields.h"
#include "SidePageField.h"

#include <QFormLayout>
#include <QLineEdit>

using SidePageField::UiText;

// Adds one form row per channel, with fields named Sensitivity0 to Sensitivity7, in channel order:
// 0 to 3 for the accelerometers, 4 to 7 for the strain gauges.
CSenINFODlg::CSenINFODlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SensitivityPage"));
    QFormLayout* form = SidePageField::MakeForm(this);
    struct Label {
        const char* english;
        const char* chinese;
    };
    static constexpr Label kLabels[8] = {
        {"A1(mV/g)", "A1(mV/g)"},   {"A2(mV/g)", "A2(mV/g)"},   {"A3(mV/g)", "A3(mV/g)"},
        {"A4(mV/g)", "A4(mV/g)"},   {"e1(uV/ue)", "ε1(uV/uε)"}, {"e2(uV/ue)", "ε2(uV/uε)"},
        {"e3(uV/ue)", "ε3(uV/uε)"}, {"e4(uV/ue)", "ε4(uV/uε)"},
    };
    for (std::size_t i = 0; i < m_Fields.size(); ++i) {
        const QByteArray name = "Sensitivity" + QByteArray::number(static_cast<int>(i));
        m_Fields[i] = SidePageField::MakeField(this, name.constData());
        form->addRow(UiText(kLabels[i].english, kLabels[i].chinese), m_Fields[i]);
    }
}

// Copies each text just as typed, without parsing it; an empty field gives an empty string, and
// fields.sensitivity[i] takes channel i.
void CSenINFODlg::GetFields(SensorPageFields& fields) const
{
    for (std::size_t i = 0; i < m_Fields.size(); ++i)
        fields.sensitivity[i] = m_Fields[i]->text().toStdString();
}

// The text of fields.sensitivity[i] goes into channel i, so the array's order must match the order
// of the captions.
void CSenINFODlg::SetFields(const SensorPageFields& fields)
{
    for (std::size_t i = 0; i < m_Fields.size(); ++i)
        m_Fields[i]->setText(QString::fromStdString(fields.sensitivity[i]));
}
