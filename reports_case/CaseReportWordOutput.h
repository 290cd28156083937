// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "EmfPaintDevice.h"

#include <QString>

#include <string>

class CBlowRecord;
class CCaseCalc;
class CCaseReportModel;
class CPrintPageSettings;
class QWidget;

// One Word output of the CASE capacity report: the report model with its
// items, selection and format (checked by the caller), the page settings
// and the document to write. The report dialog and the command line both
// go through here.
struct CaseWordOutputJob {
    CCaseReportModel* model = nullptr;
    const CPrintPageSettings* page = nullptr;
    // The open record, drawn when the report holds no item.
    const CCaseCalc* openCalc = nullptr;
    const CBlowRecord* openRecord = nullptr;
    bool twoHeaderRows = false;
    // The .docx to write; an existing file is replaced only by a complete
    // document. Empty: the engineer chooses it (OutputCaseReportToWord).
    std::string path;
    // Open the written document with the desktop's program; the batch
    // export, which names its own files, leaves them closed.
    bool openWhenWritten = true;
};

struct CaseWordOutputResult {
    bool ok = false;
    // Why it failed, in the interface language.
    std::string error;
    // Report items written.
    int items = 0;
};

// Writes the document without a window. On failure nothing is at the path
// (an older file there is left as it was) and no temporary file remains.
// The model's loaded item changes as the items are written.
CaseWordOutputResult WriteCaseReportDocx(const CaseWordOutputJob& job,
                                         const EmfReference& reference = EmfReference::FromScreen());

// "Output to Word" of the report dialog: without a path the engineer
// chooses where the document goes (a cancelled choice writes nothing and
// shows nothing); the busy window runs while a worker writes it (the
// windows stay responsive, user input waits); then it is opened with the
// desktop's program when the job asks. A failure is shown in a message
// box. Call on the GUI thread; parent owns the save dialog, which starts in
// folder (the open record's; empty: the toolkit's choice).
CaseWordOutputResult OutputCaseReportToWord(CaseWordOutputJob job, QWidget* parent = nullptr,
                                            const QString& folder = QString());
