// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "LineEntryDlg.h"

// Asks for the text of a custom header title; an empty title is accepted.
class EditDlg : public LineEntryDlg {
    Q_OBJECT

public:
    explicit EditDlg(QWidget* parent = nullptr);

    QString m_strTitle;

protected:
    QString& Value() override { return m_strTitle; }
};
