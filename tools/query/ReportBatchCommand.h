// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarvex-inspect report batch LIST OUTDIR [--format N]
// The batch export of report mode without any dialog: one capacity report
// per pile of the list file, written into OUTDIR with the stored report
// selection (of format N when given, else of the stored format). Writes
// {"written": [paths], "skipped": [{"path", "reason"}]}; exits 0 only when
// every listed pile was written.
int RunReportBatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintReportBatchUsage(std::ostream& out);
