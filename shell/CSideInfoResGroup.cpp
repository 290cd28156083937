// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CSideInfoResGroup.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CTarvexApp.h"
#include "DataFileType.h"
#include "FrameState.h"
#include "ResultSummary.h"
#include "SidePageField.h"
#include "ReadoutField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using SidePageField::UiText;

namespace {

struct FieldText {
    const char* name;
    const char* caption; // %1: the force unit
    bool force;
};

constexpr std::array<FieldText, CSideInfoResGroup::FieldCount> kFieldTexts = {{
    {"BL", "BL#", false},
    {"RSP", "RSP(%1)", true},
    {"RMX", "RMX(%1)", true},
    {"RSU", "RSU(%1)", true},
    {"FMX", "FMX(%1)", true},
    {"VMX", "VMX(m/s)", false},
    {"EMX", "EMX(kN.m)", false},
    {"DMX", "DMX(mm)", false},
    {"DFN", "DFN(mm)", false},
    {"CSX", "CSX(MPa)", false},
    {"TSX", "TSX(MPa)", false},
    {"TSN", "TSN (MPa)", false},
    {"BTA", "BTA", false},
}};

} // namespace

CSideInfoResGroup::CSideInfoResGroup(FrameState& state, QWidget* parent) : QWidget(parent), m_State(state)
{
    setObjectName(QStringLiteral("ResultInfo"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    // One value a row: the panel is narrow, and the longest labels and
    // values must show whole.
    for (int f = 0; f < FieldCount; ++f) {
        const auto i = static_cast<std::size_t>(f);
        m_Labels[i] = new QLabel(this);
        m_Fields[i] = new QLineEdit(this);
        m_Fields[i]->setObjectName(QString::fromLatin1(kFieldTexts[i].name));
        // Results are read, never typed. A click still takes the focus, so
        // that the keys pressed next stay in the box and never reach the
        // blow list.
        m_Fields[i]->setReadOnly(true);
        MakeReadoutField(m_Fields[i]);
        m_Fields[i]->setFocusPolicy(Qt::ClickFocus);
        grid->addWidget(m_Labels[i], f, 0, 1, 2);
        grid->addWidget(m_Fields[i], f, 2, 1, 2);
    }
    int row = FieldCount;
    m_pClass = new QComboBox(this);
    m_pClass->setObjectName(QStringLiteral("IntegrityCategory"));
    m_pClass->addItems({QStringLiteral("Ⅰ"), QStringLiteral("Ⅱ"), QStringLiteral("Ⅲ"), QStringLiteral("Ⅳ")});
    m_pClass->setCurrentIndex(-1);
    grid->addWidget(new QLabel(UiText("Integrity Category", "桩类别"), this), row, 0, 1, 2);
    grid->addWidget(m_pClass, row, 2, 1, 2);
    ++row;
    grid->addWidget(new QLabel(UiText("Description", "描述"), this), row, 0, 1, 4);
    ++row;
    m_pDescription = new QPlainTextEdit(this);
    m_pDescription->setObjectName(QStringLiteral("Description"));
    m_pDescription->setReadOnly(true);
    m_pDescription->setFocusPolicy(Qt::ClickFocus);
    m_pDescription->setFixedHeight(fontMetrics().height() * 3 + 8);
    grid->addWidget(m_pDescription, row, 0, 1, 4);
    grid->setColumnStretch(2, 1);
    UpdateUnitLabels();
    // Only the engineer's choice forces a class; showing a blow's class does
    // not.
    connect(m_pClass, &QComboBox::activated, this, &CSideInfoResGroup::OnIntegrityClassChanged);
}

void CSideInfoResGroup::UpdateUnitLabels()
{
    const QString unit = CTarvexApp::GetForceUnitText();
    for (std::size_t i = 0; i < kFieldTexts.size(); ++i) {
        const QString caption = QString::fromLatin1(kFieldTexts[i].caption);
        m_Labels[i]->setText(kFieldTexts[i].force ? caption.arg(unit) : caption);
    }
}

void CSideInfoResGroup::RefreshResults(int mode)
{
    const std::optional<ResultSummary> summary = ComputeResultSummary(m_State, mode, &CTarvexApp::ToDisplayForce);
    // The frame's CASE computation still holds the record opened before the
    // fit: its capacities are not the fit's.
    if (appSettings().m_nFileType == DataFileType::FitResult) {
        Show(ResultSummary());
        return;
    }
    if (!summary)
        return;
    UpdateUnitLabels();
    Show(*summary);
}

void CSideInfoResGroup::Show(const ResultSummary& s)
{
    const std::array<const std::string*, FieldCount> texts = {&s.blow, &s.rsp, &s.rmx, &s.rsu, &s.fmx,
                                                              &s.vmx,  &s.emx, &s.dmx, &s.dfn, &s.csx,
                                                              &s.tsx,  &s.tsn, &s.bta};
    for (std::size_t i = 0; i < texts.size(); ++i)
        m_Fields[i]->setText(QString::fromStdString(*texts[i]));
    m_pClass->setCurrentIndex(s.classItem);
    // A record that may end before the pile came to rest says so below the
    // blow's description: every value above is read from its ZV.
    std::string description = s.description;
    for (const std::string* note : {&s.begunNote, &s.channelsNote, &s.capacityNote, &s.setNote, &s.drift}) {
        if (!note->empty())
            description += (description.empty() ? "" : "\n") + *note;
    }
    m_pDescription->setPlainText(QString::fromStdString(description));
}

void CSideInfoResGroup::OnIntegrityClassChanged(int item)
{
    if (item >= 0)
        m_State.GetCaseCalc().SetIntegrityClass(item + 1);
}
