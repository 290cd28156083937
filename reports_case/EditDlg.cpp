// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "EditDlg.h"

#include "AppSettings.h"

// There is no caption, so the field, at least 260 wide, stands alone. The title follows the
// interface language.
EditDlg::EditDlg(QWidget* parent)
    : LineEntryDlg(parent,
                   QString::fromUtf8(g_UiLanguage == 1 ? "Custom Table Titles Name" : "自定义表头名称"), QString(),
                   260)
{
}
