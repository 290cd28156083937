// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect report KIND ...: the program's reports written to files.
// Each kind has its own arguments (see the usage). Returns the kind's exit
// code; 2 for a missing or unknown kind.
int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintReportUsage(std::ostream& out);
