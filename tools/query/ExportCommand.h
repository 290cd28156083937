// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect export: writes the spreadsheet of a record, as the
// program's spreadsheet commands do, and prints {"kind", "rows", "path"}.
// 0 when written, 1 when the file is refused or the export fails, 2 on a
// usage error.
int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintExportUsage(std::ostream& out);
