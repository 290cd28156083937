// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

class QFormLayout;
class QLineEdit;
class QWidget;

// What the pages of the information side panel share.
namespace SidePageField {

// The text of the interface language.
QString UiText(const char* english, const char* chinese);
// An edit field whose tooltip shows its whole text, for texts wider than
// the field.
QLineEdit* MakeField(QWidget* page, const char* objectName);
// A page's form: labels left, fields right, rows close together.
QFormLayout* MakeForm(QWidget* page);

} // namespace SidePageField
