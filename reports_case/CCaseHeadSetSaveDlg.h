// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "LineEntryDlg.h"

// Asks for the name under which the report header is saved as a template.
// OK stays open, with a message, on an empty name or one that is no plain
// file name.
class CCaseHeadSetSaveDlg : public LineEntryDlg {
    Q_OBJECT

public:
    explicit CCaseHeadSetSaveDlg(QWidget* parent = nullptr);

    QString m_strName;
    QLineEdit* nameEdit() const { return lineEdit(); }

protected:
    QString& Value() override { return m_strName; }
    bool Accepts(const QString& text) override;
};
