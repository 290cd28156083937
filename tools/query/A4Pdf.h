// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "LocalPath.h"
#include "PdfTextMapping.h"

#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <string>

// Sets the printer up as the reports' print runs use it: A4 at high
// resolution, the whole sheet addressable, into the PDF file out.
inline void SetUpA4Pdf(QPrinter& printer, const std::string& out)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(localpath::FromBytes(out));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
}
