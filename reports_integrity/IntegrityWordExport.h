// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CIntergrityReport.h"

#include <string>

class CPrintPageSettings;
class CReportDictionary;

// Everything one "Output to Word" of the integrity report needs.
struct IntegrityWordRequest {
    // The options; their report style chooses the writer (0 Universal,
    // any other the customer template).
    const CIntergrityPrintContent* content = nullptr;
    // The piles' values; pileCount of them are written, one page each.
    CReportDictionary* dictionary = nullptr;
    int pileCount = 1;
    const CPrintPageSettings* pageSettings = nullptr;
    std::string templatePath;
    std::string outputPath;
    // Open the saved document with the desktop's program.
    bool openWhenDone = false;
    // What paints the curve pictures; empty: the drawn integrity report's
    // signal curves as a metafile.
    CurvePictureFunction paintCurves;
};

struct IntegrityWordResult {
    bool ok = false;
    // Why it failed, in the interface language; empty on success.
    std::string message;
    // Pages of the saved document (one per pile).
    int pages = 0;
};

// The folder of the report templates that come with the program: "Dot"
// beside the program, else the installed data folder.
std::string GetIntegrityTemplateFolder();
// The full path of the template of a report style.
std::string GetIntegrityTemplatePath(int style);

// Writes the integrity report from its template into a .docx at
// outputPath and, when asked, opens it. A failure to write comes back as
// its message, for the caller to show; nothing is shown for it here (a
// curve picture that cannot be painted is told by the painter, and its
// cell stays without a picture).
IntegrityWordResult WriteIntegrityWordReport(const IntegrityWordRequest& request);
