// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>
#include <vector>

// Blow numbers as a reader takes them in: a run of three or more
// consecutive blows by its ends ("8–19"), the rest one by one, in the
// order given ("2, 5, 8–19"; Chinese "2、5、8–19"). A record of 2,000
// drifting blows is named in one word, not in a list longer than a page.
std::string BlowRunsText(const std::vector<int>& blows, bool chinese);
