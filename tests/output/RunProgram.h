// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Runs the office suite and the PDF tools that check written documents.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The locale every program run here is given, whatever the desktop's.
inline constexpr const char* kOutsideProgramLocale = "C.UTF-8";

// The program's path on PATH; empty when it is not installed.
std::string FindProgram(const std::string& name);
// Runs a program with its arguments (no shell), its output to outputFile,
// in kOutsideProgramLocale; false when it cannot start, fails or outlasts
// the deadline.
bool RunProgram(const std::vector<std::string>& args, const std::string& outputFile, std::chrono::seconds deadline);
// What a program run as RunProgram runs it writes to its standard output;
// nothing when it cannot start, fails or outlasts the deadline.
std::optional<std::string> ProgramOutput(const std::vector<std::string>& args, std::chrono::seconds deadline);

// The office suite and the PDF tools the document tests need.
struct OfficeTools {
    std::string soffice;
    std::string pdftotext;
    std::string pdfinfo;
    bool Found() const { return !soffice.empty() && !pdftotext.empty() && !pdfinfo.empty(); }
};
OfficeTools FindOfficeTools();
// The office suite's command that converts the documents appended to it
// into PDFs in outDir, headless and with a profile of its own in
// profileDir, so that no two runs share one.
std::vector<std::string> OfficePdfConversion(const OfficeTools& tools, const std::string& profileDir,
                                             const std::string& outDir);

// scripts/setup installs the office suite and the PDF tools, so a test that
// needs them fails where they are missing: a skip would pass a machine that
// cannot check what the program writes.
inline constexpr const char* kInstallOfficeTools =
    "LibreOffice (Writer, Calc, Draw) or poppler-utils are missing: run scripts/setup";
