// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PrintDialogStep.h"

#include "PrintOwner.h"

#include <QPrintDialog>
#include <QPrinter>

bool QtPrintDialogStep::Run(QPrinter& printer, CPrintInfo& info, QWidget* parent)
{
    // One copy and the page range selected, whatever the printer's own
    // settings say.
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(info.minPage, info.maxPage);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(info.minPage, info.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        info.fromPage = printer.fromPage();
        info.toPage = printer.toPage();
    } else {
        info.fromPage = info.minPage;
        info.toPage = info.maxPage;
    }
    return true;
}
