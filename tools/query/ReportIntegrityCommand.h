// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect report integrity FILE... [--style 0|1] [--lang en|zh]
// (--docx OUT | --pdf OUT): every file one pile and one page of the
// integrity report, written into Word from the template or printed to a
// PDF with the report's own print run.
int RunReportIntegrityCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintReportIntegrityUsage(std::ostream& out);
