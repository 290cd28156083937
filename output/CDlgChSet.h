// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QDialog>

#include <array>

class CChannelSettings;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Export Channel Setting": for a range of blows, which velocity and which
// force channel the pile-driving table computes from. Only the apply button
// writes into the per-blow settings, and only the chosen range; OK and
// Cancel close the dialog and store nothing.
class CDlgChSet : public QDialog {
public:
    // Outcome of an apply.
    enum class ApplyResult { Applied, EndBeforeBegin, BeginBelowOne, BeyondLastBlow };

    // blowCount: blows of the open record; channelMode: 8 when all four
    // force channels are in use, else 4 (channels 3 and 4 cannot be chosen).
    CDlgChSet(CChannelSettings& settings, int blowCount, int channelMode, QWidget* parent = nullptr);

    // Sets velocity and force choices (0 combined, 1 to 4 one channel) for
    // blows begin to end (from 1). A range outside 1 to the blow count
    // changes nothing.
    static ApplyResult ApplyRange(CChannelSettings& settings, int blowCount, int begin, int end, int velocity,
                                  int force);

    QLineEdit* BeginEdit() const { return m_pBegin; }
    QLineEdit* EndEdit() const { return m_pEnd; }
    QPushButton* ApplyButton() const { return m_pApply; }
    // a1 to a4, then a; F1 to F4, then F.
    QRadioButton* VelocityRadio(int k) const { return m_Velocity[static_cast<std::size_t>(k)]; }
    QRadioButton* ForceRadio(int k) const { return m_Force[static_cast<std::size_t>(k)]; }

    void OnApply();

private:
    // The checked radio of a group as a choice: the combined radio first,
    // then channels 1 to 4; -1 when none is checked.
    static int CheckedChoice(const std::array<QRadioButton*, 5>& group);

    CChannelSettings& m_Settings;
    int m_nBlowCount;
    QLineEdit* m_pBegin = nullptr;
    QLineEdit* m_pEnd = nullptr;
    QPushButton* m_pApply = nullptr;
    std::array<QRadioButton*, 5> m_Velocity{};
    std::array<QRadioButton*, 5> m_Force{};
};
