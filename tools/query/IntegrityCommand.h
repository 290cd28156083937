// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect integrity FILE --out PATH [--style 0|1] [--lang en|zh]
//   [--header TEXT] [--footer TEXT] [--gutter MM] [--page-format 0|1|2]
//   [--on FLAG,...] [--off FLAG,...]
// Opens the record, makes the report texts of its blow (the CASE result's
// own analysis, or one computed afresh) and draws the single-pile integrity
// report: a PATH ending in ".pdf" gets the printed A4 page, ".bmp" and
// ".emf" the 184 x 145 mm signal-curve picture. Prints {"path", "kind"}.
// Returns 0; 1 when the file or the output is refused; 2 for a usage error.
int RunIntegrityCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

void PrintIntegrityUsage(std::ostream& out);
