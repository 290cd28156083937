// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the name under which the report header is saved as a template.
// OK stays open, with a message, on an empty name or one that is no plain
// file name.
class CCaseHeadSetSaveDlg : public QDialog {
    Q_OBJECT

public:
    explicit CCaseHeadSetSaveDlg(QWidget* parent = nullptr);

    QString m_strName;
    QLineEdit* nameEdit() const { return m_edit; }


public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
};
