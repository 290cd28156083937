// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPILEINFODlg.h"

#include "ProgramUtils.h"
#include "SideInfoFields.h"
#include "SidePageField.h"
#include "TypedNumber.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <optional>

using SidePageField::UiText;

// Builds every field before adding any row, so the rows appear top to bottom in the order of the
// addRow calls. Only the wave speed and density fields are wired to UpdateModulus; editing any
// other field changes nothing else on the page.
CPILEINFODlg::CPILEINFODlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PilePage"));
    QFormLayout* form = SidePageField::MakeForm(this);
    m_pPileId = SidePageField::MakeField(this, "PileId");
    m_pPileLength = SidePageField::MakeField(this, "PileLength");
    m_pTestLength = SidePageField::MakeField(this, "TestLength");
    m_pEmbeddedLength = SidePageField::MakeField(this, "EmbeddedLength");
    m_pArea = SidePageField::MakeField(this, "Area");
    m_pWaveSpeed = SidePageField::MakeField(this, "WaveSpeed");
    m_pOverallWaveSpeed = SidePageField::MakeField(this, "OverallWaveSpeed");
    m_pDensity = SidePageField::MakeField(this, "Density");
    m_pModulus = SidePageField::MakeField(this, "ElasticModulus");
    m_pJc = SidePageField::MakeField(this, "Jc");
    // A computed value, never typed. A click still takes the focus, so that
    // the keys pressed next stay in the box and never reach the blow list.
    m_pModulus->setReadOnly(true);
    m_pModulus->setFocusPolicy(Qt::ClickFocus);

    form->addRow(UiText("Pile ID", "桩号"), m_pPileId);
    form->addRow(UiText("Pile Length(m)", "桩长(m)"), m_pPileLength);
    form->addRow(UiText("Test Length(m)", "测点下桩长(m)"), m_pTestLength);
    // The caption is kept as a label of its own, unlike the other rows' plain texts, so that
    // SetEmbeddedLengthBlow can rewrite it later.
    m_pEmbeddedCaption = new QLabel(UiText("Embedded Length(m)", "入土桩长(m)"), this);
    form->addRow(m_pEmbeddedCaption, m_pEmbeddedLength);
    form->addRow(UiText("CSA(m²)", "截面积(m²)"), m_pArea);
    form->addRow(UiText("Wave Speed(m/s)", "弹性波速(m/s)"), m_pWaveSpeed);
    form->addRow(UiText("Overall WS(m/s)", "平均波速(m/s)"), m_pOverallWaveSpeed);
    form->addRow(UiText("Density(kg/m³)", "密度(kg/m³)"), m_pDensity);
    form->addRow(UiText("Elastic Modulus(GPa)", "弹模(GPa)"), m_pModulus);
    form->addRow(UiText("Jc", "Jc"), m_pJc);

    // editingFinished fires when Return is pressed or the field loses focus, not on each key, so
    // the modulus changes only once an edit ends; setText in SetFields does not emit it, so a
    // loaded modulus stays as the record gives it.
    connect(m_pWaveSpeed, &QLineEdit::editingFinished, this, &CPILEINFODlg::UpdateModulus);
    connect(m_pDensity, &QLineEdit::editingFinished, this, &CPILEINFODlg::UpdateModulus);
}

// Copies each text unchanged, the modulus included: it is shown as the record holds it, not worked
// out again from density and wave speed.
void CPILEINFODlg::SetFields(const PilePageFields& fields)
{
    m_pPileId->setText(QString::fromStdString(fields.pileId));
    m_pPileLength->setText(QString::fromStdString(fields.pileLength));
    m_pTestLength->setText(QString::fromStdString(fields.testLength));
    m_pEmbeddedLength->setText(QString::fromStdString(fields.embeddedLength));
    m_pArea->setText(QString::fromStdString(fields.area));
    m_pWaveSpeed->setText(QString::fromStdString(fields.waveSpeed));
    m_pOverallWaveSpeed->setText(QString::fromStdString(fields.overallWaveSpeed));
    m_pDensity->setText(QString::fromStdString(fields.density));
    m_pModulus->setText(QString::fromStdString(fields.elasticModulus));
    m_pJc->setText(QString::fromStdString(fields.jc));
}

// Returns the texts as shown, unparsed; the modulus is whatever UpdateModulus or SetFields last
// wrote into it.
PilePageFields CPILEINFODlg::GetFields() const
{
    PilePageFields fields;
    fields.pileId = m_pPileId->text().toStdString();
    fields.pileLength = m_pPileLength->text().toStdString();
    fields.testLength = m_pTestLength->text().toStdString();
    fields.embeddedLength = m_pEmbeddedLength->text().toStdString();
    fields.area = m_pArea->text().toStdString();
    fields.waveSpeed = m_pWaveSpeed->text().toStdString();
    fields.overallWaveSpeed = m_pOverallWaveSpeed->text().toStdString();
    fields.density = m_pDensity->text().toStdString();
    fields.elasticModulus = m_pModulus->text().toStdString();
    fields.jc = m_pJc->text().toStdString();
    return fields;
}

void CPILEINFODlg::SetEmbeddedLengthBlow(int blow)
{
    // A blow of 3 gives "No.3 Embedded Length(m)"; 0 or any negative number gives the plain
    // caption.
    m_pEmbeddedCaption->setText(blow > 0 ? UiText("No.%1 Embedded Length(m)", "第%1锤入土桩长(m)").arg(blow)
                                         : UiText("Embedded Length(m)", "入土桩长(m)"));
}

void CPILEINFODlg::SetFieldsEnabled(bool on)
{
    // The read-only modulus field is in the list too, so disabling greys it out along with the
    // rest.
    for (QLineEdit* field : {m_pPileId, m_pPileLength, m_pTestLength, m_pEmbeddedLength, m_pArea, m_pWaveSpeed,
                             m_pOverallWaveSpeed, m_pDensity, m_pModulus, m_pJc})
        field->setEnabled(on);
}

void CPILEINFODlg::UpdateModulus()
{
    // Worked only from numbers read whole: a density of "2,45" is no 2.
    const std::optional<float> waveSpeed = TypedNumber::Read(m_pWaveSpeed->text().toStdString());
    const std::optional<float> density = TypedNumber::Read(m_pDensity->text().toStdString());
    // Density is passed first, then wave speed. If either text fails to read, the modulus is
    // emptied instead of keeping a value worked from earlier inputs.
    m_pModulus->setText(waveSpeed && density ? QString::fromStdString(FormatElasticModulus(*density, *waveSpeed))
                                             : QString());
}
