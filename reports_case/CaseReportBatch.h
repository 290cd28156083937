// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "EmfPaintDevice.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

class CCaseReportModel;
class CPrintPageSettings;
class CReportGroupList;
class CReportPileItem;

// The batch export of CASE capacity reports: one Word document per pile of
// a report list, written into one output folder with the report content
// chosen once for all piles.

// A text of a record made fit to be part of a file name: path separators,
// reserved characters (: * ? " < > |) and control characters become '_',
// and so does every "..". Other bytes (UTF-8 included) stay.
std::string MakeSafeNamePart(const std::string& text);

// The local time as "%Y%m%d%H%M%S".
std::string ReportTimeStamp(std::time_t when);

// folder/<project>_<pile>_<stamp>.docx with both parts made safe; when that
// file exists already, "_2", "_3", ... go before ".docx" until the name is
// free. Empty when the name cannot be made to lie directly inside the
// folder.
std::string BuildReportFilePath(const std::string& folder, const std::string& project, const std::string& pile,
                                const std::string& stamp);

struct CaseBatchSkip {
    // The pile's CASE result file as the engineer reads it.
    std::string path;
    std::string reason;
    // Its own bytes, which a name that is not UTF-8 keeps only here.
    std::string bytes;
};

struct CaseBatchResult {
    // The documents written, in the order of the piles.
    std::vector<std::string> written;
    std::vector<CaseBatchSkip> skipped;
    // Set when nothing could be started (the selection breaks a limit of its
    // format); then nothing was written.
    std::string error;

    bool AllWritten() const { return error.empty() && skipped.empty(); }
};

// What every document of the batch shares: the report model with the
// selection, format and header titles chosen once (its texts and items are
// replaced pile by pile), the page settings and the output folder.
struct CaseBatchJob {
    CCaseReportModel* model = nullptr;
    const CPrintPageSettings* page = nullptr;
    bool twoHeaderRows = false;
    std::string folder;
    // The enlarged-end text that Pile Setting holds, for every pile.
    std::string enlargedEnd;
    // Called after each pile, written or skipped (path empty when skipped);
    // the dialog shows its prompt line from here.
    std::function<void(const CReportPileItem& pile, const std::string& writtenPath)> afterPile;
    // The time the documents are named with; the clock by default.
    std::function<std::time_t()> now;
};

// Writes one document per pile, group by group in the list's order, each
// holding only its own pile: the pile's CASE result file is opened, the
// report's texts and its one item are made from it, and the document is
// named after the pile's project and pile ID. The selection is checked once
// before anything is written. A pile that cannot be read, named or written
// is skipped with the reason; the others go on. Readers report through the
// message sink.
CaseBatchResult ExportCaseReportGroups(const CReportGroupList& groups, const CaseBatchJob& job,
                                       const EmfReference& reference = EmfReference::FromScreen());
