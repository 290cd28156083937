// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "AxisTickLabel.h"

#include "NumericGuards.h"

QString AxisTickLabel(int i, float v, bool leadingBlank)
{
    const char* blank = leadingBlank ? " " : "";
    if (v > 1.0f) {
        const long long value = static_cast<long long>(i) * TruncToIndex(v + 0.5f);
        return QString::asprintf("%s%lld", blank, value);
    }
    const double value = static_cast<double>(static_cast<float>(i) * v);
    // The threshold is a double: a float 0.01 lies just below it and takes
    // the exponent form.
    if (static_cast<double>(v) > 0.01)
        return QString::asprintf("%s%.2f", blank, value);
    return QString::asprintf("%s%.2e", blank, value);
}
