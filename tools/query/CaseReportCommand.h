// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseReportModel.h"
#include "CPrintPageSettings.h"
#include "CReportBuilder.h"
#include "FrameState.h"

#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

// tarvex-inspect report case FILE... --format N (--pdf OUT.pdf | --docx OUT.docx)
// The CASE report of the files, one report item per file (a CASE result
// file as the report dialog reads a marked one, a data file as the open
// record), in report format N (1 to 5) with that format's stored selection
// (or its defaults) from the user's report configuration, written as the
// dialog's Print and Output to Word write it. Writes {"format", "items",
// "pages"} for a PDF, with "path" for a Word document, to out.

// A CASE report ready for output: the items in the model, the format's
// selection applied and checked, the result texts prepared, and the
// format's page layout.
struct CaseReportJob {
    std::vector<std::string> files;
    // 0 to 4 (Format 1 to 5).
    int format = 0;
    // The output options given: name ("pdf", ...) to path.
    std::map<std::string, std::string> outputs;
    // The printed pages on landscape paper (portrait otherwise).
    bool landscape = false;
    std::unique_ptr<FrameState> frame;
    CPrintPageSettings pageSettings;
    std::unique_ptr<CCaseReportModel> model;
    std::unique_ptr<CReportBuilder> builder;
};

// Parses FILE... --format N and the output options named in outputNames
// (at least one of them must be given), reads the stored selection, builds
// the items from the files and prepares the report as the dialog does
// before an output. Needs a QApplication. Returns 0, or the exit code after
// its message on err: 2 for a usage error, 1 for a refused file or a
// selection the format does not allow.
int PrepareCaseReport(const std::vector<std::string>& args, std::span<const char* const> outputNames,
                      CaseReportJob& job, std::ostream& err);

int RunCaseReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintCaseReportUsage(std::ostream& out);
