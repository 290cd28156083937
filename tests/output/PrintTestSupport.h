// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PrintDialogStep.h"
#include "PrintOwner.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <optional>

// The print dialog answered by script: cancel, or OK with a PDF printer
// writing to the given file and the chosen pages.
class ScriptedPrintDialog : public PrintDialogStep {
public:
    ScriptedPrintDialog(bool accept, QString pdfPath, int fromPage = 0, int toPage = 0)
        : m_bAccept(accept), m_pdfPath(std::move(pdfPath)), m_nFrom(fromPage), m_nTo(toPage)
    {
    }

    bool Run(QPrinter& printer, CPrintInfo& info, QWidget* parent) override
    {
        static_cast<void>(parent);
        ++runs;
        offeredMin = info.minPage;
        offeredMax = info.maxPage;
        if (!m_bAccept)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdfPath);
        if (orientation) {
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(*orientation);
            printer.setFullPage(true);
        }
        if (m_nFrom > 0) {
            info.fromPage = m_nFrom;
            info.toPage = m_nTo;
        }
        return true;
    }

    // Set: an A4 sheet turned this way, as chosen in the dialog, the whole
    // sheet addressable (no margins of the printer's own).
    std::optional<QPageLayout::Orientation> orientation;
    int runs = 0;
    int offeredMin = 0;
    int offeredMax = 0;

private:
    bool m_bAccept;
    QString m_pdfPath;
    int m_nFrom;
    int m_nTo;
};
