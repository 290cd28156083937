// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect report record FILE [--blow N] [--mode M] [--fit auto|once] --out PATH
// Opens the file as render does, switches to the mode and writes the record
// report into the Word document PATH, as the record-report command does:
// the blow summary in modes 2 and 4, the signal-matching tables in modes 3
// and 5. Prints {"mode", "path"}. Returns 0; 1 when the file or the blow
// is refused, the mode writes no report or PATH cannot be written; 2 for
// a usage error or an unknown mode.
int RunRecordReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

void PrintRecordReportUsage(std::ostream& out);
