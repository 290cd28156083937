// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

// The label of value tick number i (negative below the time axis) when one
// step is worth v: whole numbers above 1, two decimals above 0.01, else the
// exponent form. Labels above the axis start with a blank where those below
// have the minus sign.
QString AxisTickLabel(int i, float v, bool leadingBlank);
