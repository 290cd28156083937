// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

// Checks of what the engineer types into number fields. The whole text must
// match: no blank, sign or line break around the number, and only the digits
// 0 to 9.

// 0, or a number without a leading zero, optionally with a point and one to
// six decimals: 0, 0.5, 12.123456; not 05, .5, 1., 1.1234567, -1, +1.
bool IsNonNegativeDecimal6(const QString& text);
// A whole number of at least 1 without sign or leading zero: 1, 25; not 0,
// -2, +3, 2.5, 007.
bool IsPositiveInteger(const QString& text);

// Reads a hammer count typed into a group table: a positive integer, one
// too large for an int read as the largest int (more blows than a record
// has). Anything else shows the program's positive-integer message and
// returns false with count unchanged.
bool CheckHammerCount(const QString& text, int& count);
