// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect picture FILE [--blow N] [--mode M] [--tab NAME]
//   --format bmp|emf|docx --out PATH [--width W --height H]
// Opens the page as render does (the mode's first page without --tab) and
// writes its picture through the program's picture export, as the "Output
// Image" dialog does: a BMP, an EMF (at PATH with ".emf") or a .docx
// holding the picture; 800 x 600 unless given. Prints {"format", "path",
// "width", "height"}. Returns 0; 1 when the file, the blow or the output is
// refused or the page has no picture; 2 for a usage error, an unknown mode
// or tab.
int RunPictureCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

void PrintPictureUsage(std::ostream& out);
