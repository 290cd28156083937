// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>

struct CaseReportJob;

// The prepared report written as the dialog's Output to Word writes it;
// an output of the report command (pages is left as it is). Returns 0, or
// 1 after the reason on err (nothing is then at path).
int WriteCaseReportDocxFile(CaseReportJob& job, const std::string& path, int& pages, std::ostream& err);
