// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CSenAdjustDlg.h"

#include "HeldMessages.h"
#include "SidePageField.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using SidePageField::UiText;

// Builds one grid row per channel, where row i is channel i (A1 to A4, then e1 to e4). Each row
// holds a caption, a factor field and a check box, named ReplayFactor0 to 7 and ReplayCheck0 to 7.
CSenAdjustDlg::CSenAdjustDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReplayFactorPage"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(8);
    struct Label {
        const char* english;
        const char* chinese;
    };
    static constexpr Label kLabels[8] = {
        {"A1 Replay", "A1调整系数"}, {"A2 Replay", "A2调整系数"}, {"A3 Replay", "A3调整系数"},
        {"A4 Replay", "A4调整系数"}, {"e1 Replay", "ε1调整系数"}, {"e2 Replay", "ε2调整系数"},
        {"e3 Replay", "ε3调整系数"}, {"e4 Replay", "ε4调整系数"},
    };
    for (std::size_t i = 0; i < m_Fields.size(); ++i) {
        const int row = static_cast<int>(i);
        const QByteArray name = "ReplayFactor" + QByteArray::number(row);
        m_Fields[i] = SidePageField::MakeField(this, name.constData());
        // The page filters every field's events, so that eventFilter can drop the minus key and
        // report focus changes.
        m_Fields[i]->installEventFilter(this);
        m_Boxes[i] = new QCheckBox(this);
        m_Boxes[i]->setObjectName(QStringLiteral("ReplayCheck%1").arg(row));
        grid->addWidget(new QLabel(UiText(kLabels[i].english, kLabels[i].chinese), this), row, 0);
        grid->addWidget(m_Fields[i], row, 1);
        grid->addWidget(m_Boxes[i], row, 2);
        // The row is captured by value, so each box toggles only its own channel.
        connect(m_Boxes[i], &QCheckBox::clicked, this, [this, row] { OnToggleReplayCheck(row); });
    }
    grid->setColumnStretch(1, 1);
    // The third and fourth channels wait until the panel finds them present.
    for (const int ch : {2, 3, 6, 7})
        m_Boxes[static_cast<std::size_t>(ch)]->setEnabled(false);
    // Until a caller sets other states, the boxes show kDefaultChannelChecks.
    SetChecks(m_Checks);
}

void CSenAdjustDlg::SetFields(const SensorPageFields& fields)
{
    for (std::size_t i = 0; i < m_Fields.size(); ++i)
        m_Fields[i]->setText(QString::fromStdString(fields.replay[i]));
}

void CSenAdjustDlg::GetFields(SensorPageFields& fields) const
{
    for (std::size_t i = 0; i < m_Fields.size(); ++i)
        fields.replay[i] = m_Fields[i]->text().toStdString();
}

// A box is checked only where the state is exactly 1; any other value shows as unchecked.
void CSenAdjustDlg::SetChecks(const ChannelChecks& checks)
{
    m_Checks = checks;
    for (std::size_t i = 0; i < m_Boxes.size(); ++i)
        m_Boxes[i]->setChecked(m_Checks[i] == 1);
}

void CSenAdjustDlg::OnToggleReplayCheck(int channel)
{
    int& state = m_Checks[static_cast<std::size_t>(channel)];
    // A state of 1 becomes 0 and any other becomes 1, so a stray 2 turns to 1.
    state = state == 1 ? 0 : 1;
    // The click has already flipped the box itself, and this shows the stored states again, so
    // that every box matches m_Checks.
    SetChecks(m_Checks);
    // e3 and e4 form no pair: their boxes change nothing that is stored.
    if (channel < 6)
        emit replayFactorChanged(CheckToggled);
}

bool CSenAdjustDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only the eight factor fields are handled here; any other object goes straight to the base
    // filter.
    const auto field = std::find(m_Fields.begin(), m_Fields.end(), watched);
    if (field == m_Fields.end())
        return QWidget::eventFilter(watched, event);
    // Swallowing a typed "-" keeps it out of the field.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String("-"))
        return true;
    // A field left empty reports nothing on focus in or out. In both cases the event still passes
    // on, so the focus itself changes as usual.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && !(*field)->text().isEmpty()) {
        // The focus moves inside another event (a click, a menu, a window
        // coming up): what the panel says of the factors waits until it is
        // over.
        HeldMessages held;
        emit replayFactorChanged(FactorFocus);
    }
    return QWidget::eventFilter(watched, event);
}
