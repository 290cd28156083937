// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the text of a custom header title; an empty title is accepted.
class EditDlg : public QDialog {
    Q_OBJECT

public:
    explicit EditDlg(QWidget* parent = nullptr);

    QString m_strTitle;
    QLineEdit* titleEdit() const { return m_edit; }


public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
};
