// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect report driving FILE (--docx OUT | --pdf OUT): the
// pile-driving records report of a record, as the monitor's report
// commands write it with the stored options' defaults.
int RunReportDrivingCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintReportDrivingUsage(std::ostream& out);
