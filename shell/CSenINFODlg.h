// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QWidget>

#include <array>

class QLineEdit;
struct SensorPageFields;

// The "Sensitivity" page of the side panel: the sensitivities of the
// accelerometers A1 to A4 (mV/g) and the strain gauges e1 to e4 (uV/ue).
class CSenINFODlg : public QWidget {
    Q_OBJECT

public:
    explicit CSenINFODlg(QWidget* parent = nullptr);

    void SetFields(const SensorPageFields& fields);
    // Writes the page's texts into fields.sensitivity.
    void GetFields(SensorPageFields& fields) const;
    // channel: 0 to 3 A1 to A4, 4 to 7 e1 to e4.
    QLineEdit* GetField(int channel) const { return m_Fields.at(static_cast<std::size_t>(channel)); }

private:
    std::array<QLineEdit*, 8> m_Fields{};
};
