// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "SideInfoFields.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;

// The "Replay Factor" page of the side panel: the replay (adjustment)
// factor of each channel and a check box that says whether the channel
// takes part in the blow's curves. Factors cannot be typed negative.
class CSenAdjustDlg : public QWidget {
    Q_OBJECT

public:
    // Why the page reports a change.
    enum ChangeReason { CheckToggled = 1, FactorFocus = 2 };

    explicit CSenAdjustDlg(QWidget* parent = nullptr);

    void SetFields(const SensorPageFields& fields);
    // Writes the page's texts into fields.replay.
    void GetFields(SensorPageFields& fields) const;
    // The page's check states, shown by the boxes.
    void SetChecks(const ChannelChecks& checks);
    const ChannelChecks& GetChecks() const { return m_Checks; }

    QLineEdit* GetField(int channel) const { return m_Fields.at(static_cast<std::size_t>(channel)); }
    QCheckBox* GetCheckBox(int channel) const { return m_Boxes.at(static_cast<std::size_t>(channel)); }

signals:
    // A box of A1 to A4, e1 or e2 was toggled, or a factor field with text
    // gained or lost the focus: the factors and choices should be stored.
    void replayFactorChanged(int reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnToggleReplayCheck(int channel);

    std::array<QLineEdit*, 8> m_Fields{};
    std::array<QCheckBox*, 8> m_Boxes{};
    ChannelChecks m_Checks = kDefaultChannelChecks;
};
