// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BlowRuns.h"

#include <cstddef>

std::string BlowRunsText(const std::vector<int>& blows, bool chinese)
{
    std::string text;
    const char* const separator = chinese ? "、" : ", ";
    std::size_t i = 0;
    while (i < blows.size()) {
        std::size_t end = i;
        // The run grows while each next number is exactly one more than the one before.
        while (end + 1 < blows.size() && blows[end + 1] == blows[end] + 1)
            ++end;
        if (!text.empty())
            text += separator;
        // Only runs of three or more collapse. For a pair such as 4, 5, end is i + 1, so only 4 is
        // written here and 5 starts the next pass.
        if (end >= i + 2) {
            text += std::to_string(blows[i]) + "–" + std::to_string(blows[end]);
            i = end + 1;
        } else {
            text += std::to_string(blows[i]);
            ++i;
        }
    }
    return text;
}
