// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect print FILE [--blow N] --mode M --pdf OUT.pdf
// Opens the file in the program's main frame as render does, makes blow N
// current and switches to function mode M: 2 CASE analysis or 4 CASE
// result; 3 signal matching or 5 its result, which first run the
// automatic fit on the blow as HOLVAN Analysis and Auto Calculate do
// (a .fit record opens with its fitted model and is not fitted again).
// Then prints the mode's document with the frame's Curve Print command
// into OUT.pdf and writes {"mode", "pages"}. Returns 0; 1 for a refused
// file or blow, a blow signal matching refuses, or a PDF not written; 2
// for a usage error or a mode other than 2 to 5.
int RunPrintCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

void PrintPrintUsage(std::ostream& out);
