// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// Embedded lengths and their steps, in metres, as the tables, the side
// panel, the reports and the workbook show them: with the digits they
// have, at least two decimals ("6.00", "6.25", "0.125", "3.125"), up to
// the 0.1 mm within which lengths are told apart (a length spread over a
// third of a step shows "8.1667").

// The decimals the length shows: 2 to 4.
int LengthDecimals(float metres);
// The length with LengthDecimals decimals and a point, whatever the C
// locale says.
std::string LengthText(float metres);
