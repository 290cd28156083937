// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "LocalPath.h"
#include "PdfTextMapping.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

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
