// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "ReportPageRun.h"

#include "PrintDialogStep.h"

#include <QDialog>

#include <functional>
#include <memory>

class QString;

// The base of the report content dialogs: the engineer chooses what a report
// shows, and the dialog sends it to the print preview or the printer
// through a print frame of its own. The concrete dialog checks the choice
// (CollectContent) and paints each page (DrawReportPage).
class CDlgPrintContent : public QDialog, public ReportPageRun {
    Q_OBJECT

public:
    CDlgPrintContent(const CPrintPageSettings* settings, QWidget* mainWindow, QWidget* parent);

    // Checks the choice before any output; false stops the output.
    virtual bool CollectContent() = 0;

    // Open a print frame with the title, owned by this dialog, for all pages
    // of all copies.
    void Preview(const QString& title);
    void Print(const QString& title);

    // The print dialog a print asks; the system's print dialog unless set.
    void SetPrintDialogStep(std::function<std::unique_ptr<PrintDialogStep>()> make)
    {
        m_MakeDialogStep = std::move(make);
    }

    // --- PrintOwner ---
    void PrintFrameClosed() override;

    // Set when the dialog was opened for one output and closes itself once
    // the preview or the print is over.
    bool m_bCloseWhenDone = false;

private:
    void OpenFrame(const QString& title, bool preview);

    // Hidden while a frame is open; may be null.
    QWidget* m_pMainWindow;
    std::function<std::unique_ptr<PrintDialogStep>()> m_MakeDialogStep;
};
