// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

class CCaseCalc;
class JsonWriter;

// tarvex-inspect case --csv FILE --length L --wave-speed CL
//     --material-wave-speed C --density RHO --area A --jc JC
//     [--t1 MS] [--t2 MS] [--method rsp|rmx|rmn|rsu]
// Loads the blow of the CSV file into the CASE computation as the wave
// selection does, moves the markers when asked and writes the CASE values as
// one JSON object to out. Returns the exit code: 0, 1 for a refused input
// (message on err), 2 for a usage error.
int RunCaseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The option summary of the case command.
void PrintCaseUsage(std::ostream& out);

// Writes the CASE values of the computation as the next value of json: one
// object, the method named as given, with a member on each line.
// fileType: the type of the record shown (appSettings().m_nFileType codes),
// which decides how DFN is taken; -1 for a blow from a CSV file.
void WriteCaseValues(const CCaseCalc& calc, const std::string& method, JsonWriter& json, int fileType = -1);
