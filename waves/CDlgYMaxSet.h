// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// "Ordinate Settings": asks for the maximum of a plot's ordinate. The caller
// sets the prompt and the current value, runs the dialog and on Accepted
// reads m_fValue. Only a number above 0 closes it with OK.
class CDlgYMaxSet : public QDialog {
    Q_OBJECT

public:
    explicit CDlgYMaxSet(QWidget* parent = nullptr);

    QString m_strPrompt;
    QString m_strValue;
    float m_fValue = 0.0f;

    // OK: reads the value; refuses a value of 0 or less (or no number) with
    // a message and stays open.
    void accept() override;

protected:
    // The prompt and the value go into the controls each time it shows.
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_pPrompt;
    QLineEdit* m_pValue;
};
