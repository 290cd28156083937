// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FilterCutoffs.h"

#include <algorithm>
#include <cmath>

bool AreFilterCutoffsAccepted(const FilterCutoffs& entered)
{
    // A NaN passes every comparison below as false and would reach the
    // filter coefficients; infinity is no cut-off anybody means.
    if (!std::isfinite(entered.highPass) || !std::isfinite(entered.lowPass))
        return false;
    return entered.highPass <= entered.lowPass;
}

FilterCutoffs ClampFilterCutoffs(const FilterCutoffs& entered)
{
    return {std::clamp(entered.highPass, 0.0f, kMaxHighPassHz), std::clamp(entered.lowPass, 0.0f, kMaxLowPassHz)};
}

std::string FilterCutoffRefusalText(int language)
{
    return language == 1 ? "Parameters Setting Error" : "高通值应该小于低通值";
}

std::string FilterCutoffRefusalCaption(int language)
{
    return language == 1 ? "Error" : "错误";
}
