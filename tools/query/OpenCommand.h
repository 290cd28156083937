// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect open FILE [--blow N]
// Opens the file through the program's open routine, as the File menu does,
// makes blow N current when asked, and writes what the per-file state then
// holds as one JSON object to out: the file type, record kind and sensor
// mode, the test information, the 37 test parameters, the blow count and
// current blow, the test-file list of the folder, the eight channels of the
// current blow and its CASE values: for a record that opens in a CASE mode
// (a CASE result record) those of the analysis it restores, with its
// stored markers; else those computed afresh from its chosen force and ZV
// with the record's pile parameters. Messages are the program's English texts; a
// file the program refuses gets its message on err. Returns the exit code:
// 0, 1 for a refused file or blow, 2 for a usage error.
int RunOpenCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The option summary of the open command.
void PrintOpenUsage(std::ostream& out);
