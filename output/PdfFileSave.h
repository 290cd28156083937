// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "SafeSaveFile.h"

#include <string>

class QPrinter;

// Prints into a PDF file the way every other file of the program is saved:
// the pages go into a temporary file beside the target, and only a
// complete PDF replaces the target, by a rename. A full disk, a file-size
// limit or a folder the user may not write to leaves the old file byte for
// byte and no temporary behind.
//
// Qt's PDF engine does not report a failed write, so the finished
// temporary is checked itself: a PDF is complete when its cross-reference
// table stands where its trailer says and the file ends after the trailer.
class PdfFileSave {
public:
    // The printer's output file is the target, its bytes carried as
    // localpath::FromBytes carries them.
    explicit PdfFileSave(QPrinter& printer);
    ~PdfFileSave();
    PdfFileSave(const PdfFileSave&) = delete;
    PdfFileSave& operator=(const PdfFileSave&) = delete;

    // Whether the printer writes a PDF file at all (a printer of the
    // system does not, and needs none of this).
    bool IsActive() const { return m_bActive; }
    // Points the printer at the temporary. False, with Error() telling why,
    // when the temporary cannot be made (the folder is missing or not
    // writable).
    bool Begin();
    // After the painter has ended: checks the temporary and renames it over
    // the target. painted is what QPainter::end() returned. False, with the
    // temporary removed, the target as it was and Error() telling why.
    bool Commit(bool painted);
    // The errno of the failed step.
    int Error() const { return m_nError; }
    const std::string& Target() const { return m_strTarget; }
    // The program's message for the failure, naming the target.
    std::string ErrorText() const;

private:
    QPrinter& m_printer;
    std::string m_strTarget;
    SafeSaveFile m_save;
    bool m_bActive = false;
    bool m_bBegun = false;
    int m_nError = 0;
};

// Whether the file at path is a complete PDF: its trailer names the offset
// of a cross-reference table that is there, and "%%EOF" and its line end
// end the file. Used
// on a PDF just written, where a failed write leaves the tail cut off or a
// stretch missing before it.
bool IsCompletePdf(const std::string& path);
