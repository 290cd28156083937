// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QDialog>

class QLabel;

// The About box: the program icon, the product title, the version, the
// maker and a link to the maker's web site, which opens in the browser.
class CAboutDlg : public QDialog {
public:
    static constexpr const char* kVersionText = "Version:1.7.240123";
    static constexpr const char* kWebAddress = "https://www.velmaris.example/";

    explicit CAboutDlg(QWidget* parent = nullptr);

private:
    QLabel* m_pLink = nullptr;
};
