// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseHeadSetdlg.h"
#include "CCaseResPSDlg.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>

// The report dialog with its "Headers Setting" step answered by a script
// that works the header dialog as the engineer does (show, edit, OK or
// Cancel) and returns whether it was accepted.
class ScriptedHeadersDialog : public CCaseResPSDlg {
public:
    using CCaseResPSDlg::CCaseResPSDlg;

    std::function<bool(CCaseHeadSetdlg& headers)> headers;

protected:
    bool RunHeadersDialog() override { return headers ? headers(*headSetDialog()) : false; }
};

// What the header dialog shows after "Custom" was picked for the slot, the
// title typed into the title box, and the value typed into the slot.
inline void TypeCustomTitle(CCaseHeadSetdlg& dialog, int slot, const QString& title, const QString& value)
{
    dialog.titleLabel(slot)->setText(title);
    dialog.valueEdit(slot)->setReadOnly(false);
    dialog.valueEdit(slot)->setText(value);
}
