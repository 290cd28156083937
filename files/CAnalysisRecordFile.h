// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CReportPileItem.h"

#include <string>

namespace tinyxml2 {
class XMLDocument;
}

// The analysis-record history "Record.xml": one "Record" element per saved
// CASE result record under the root "ArrayOfRecord". The program only ever
// appends to it; nothing reads the entries back.
class CAnalysisRecordFile {
public:
    static constexpr const char* kFileName = "Record.xml";
    static constexpr const char* kRootName = "ArrayOfRecord";
    static constexpr const char* kRecordName = "Record";

    // The history in the user's data folder; empty when there is no such
    // folder.
    static std::string GetPath();
    // Loads the history into the document; a missing file gives the empty
    // document its XML declaration instead. False when the file exists but
    // cannot be read or parsed, or there is no path, with the errno of the
    // failure in error (kDamagedXmlError for a file that does not parse).
    static bool LoadOrCreate(tinyxml2::XMLDocument& doc, int& error);
    // Adds the item as the last "Record" of the history and saves it,
    // indented, replacing the file only with a complete one. False, with
    // the file as it was, when it cannot be loaded or saved; error, when
    // given, then holds the errno of what failed.
    static bool AppendRecord(CReportPileItem item, int* error = nullptr);
};
