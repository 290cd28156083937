// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect save-as FILE [--blow N] --out PATH [--lang en|zh]
// The frame's Save As without its dialog: opens FILE, makes blow N current
// when asked and writes the blow into the format of PATH's extension with
// the channels the dialog starts with, through the frame's own Save As.
// What the format cannot keep, and any other message, goes to err; the
// save goes on as after OK, and a file the format's extension would
// replace besides PATH is not replaced. Writes {"format", "path"} to out.
// Returns 0 when the file was written, 1 when the input was refused or
// nothing was written, 2 for a usage error.
int RunSaveAsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

void PrintSaveAsUsage(std::ostream& out);
