// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

class QLineEdit;

// Makes a read-only value field show its whole number. A line edit scrolls
// its text to the end once it no longer fits, so a six-digit value lost its
// first digit without a hint (174617.28 kN read ".74617.28"); the field
// instead keeps the font it has while the text fits and shrinks it, as far
// as needed, when it does not, whenever the text or the field's size
// changes. A text too long even for the smallest font shows from its start.
void MakeReadoutField(QLineEdit* field);
