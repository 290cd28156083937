// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

struct CPrintInfo;
class QPrinter;
class QWidget;

// The print dialog of a print job, behind an interface so that tests choose
// the printer and the pages without a modal dialog.
class PrintDialogStep {
public:
    virtual ~PrintDialogStep() = default;
    // Offers the pages info.minPage..info.maxPage with the page range
    // selected. On OK the printer is set up, info.fromPage and info.toPage
    // hold the chosen pages and the result is true.
    virtual bool Run(QPrinter& printer, CPrintInfo& info, QWidget* parent) = 0;
};

// The system's print dialog.
class QtPrintDialogStep : public PrintDialogStep {
public:
    bool Run(QPrinter& printer, CPrintInfo& info, QWidget* parent) override;
};
