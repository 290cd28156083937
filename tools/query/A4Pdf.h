// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "LocalPath.h"
#include "PdfFileSave.h"
#include "PdfTextMapping.h"

#include <QPageLayout>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <functional>
#include <string>

// Sets the printer up as the reports' print runs use it: A4 at high
// resolution, portrait or landscape, the whole sheet addressable, into the
// PDF file out.
inline void SetUpA4Pdf(QPrinter& printer, const std::string& out, bool landscape = false)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(localpath::FromBytes(out));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    printer.setFullPage(true);
}

// Prints pages into the PDF file out on A4 paper as every printing command
// of the tool does: through a temporary beside out that only a whole PDF
// replaces it with. draw paints the pages on the begun painter and says
// false when a step failed. On failure why says what failed; the file at
// out is then as it was.
inline bool PrintA4Pdf(const std::string& out, bool landscape,
                       const std::function<bool(QPrinter&, QPainter&)>& draw, std::string& why)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpA4Pdf(printer, out, landscape);
    PdfFileSave pdf(printer);
    if (!pdf.Begin()) {
        why = pdf.ErrorText();
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        pdf.Commit(false);
        why = pdf.ErrorText();
        return false;
    }
    const bool drawn = draw(printer, painter);
    const bool ended = painter.end() && drawn;
    MendPrintedPdf(printer);
    if (pdf.Commit(ended))
        return true;
    why = pdf.ErrorText();
    return false;
}
