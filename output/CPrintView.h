// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PrintOwner.h"

#include <QObject>
#include <QPrinter>

#include <memory>

class CPrintFrame;
class DeviceContext;
class PrintDialogStep;
class QPainter;

// The printing and preview machinery of a print frame. It draws nothing
// itself: every step goes to the frame's owner (see PrintOwner for the
// order). Printing to a PDF file is printing with a PDF printer.
class CPrintView : public QObject {
    Q_OBJECT

public:
    CPrintView(CPrintFrame* frame, PrintOwner* owner);
    ~CPrintView() override;

    // The pages offered in the print dialog (1 and 1 until set).
    void SetPageRange(int first, int last);
    // Whether a real print job runs (not a preview).
    bool IsPrinting() const { return m_bPrinting; }

    // Shows the frame maximised with the preview; returns at once.
    void StartPreview();
    // Shows the frame minimised, asks for the printer and the pages, and
    // runs the whole job; the frame is gone when this returns. Printed to a
    // file, the file is replaced only by a complete one; a failure is said.
    // True when the job was printed (or saved).
    bool StartPrint();
    // Ends the preview: the owner's EndPrinting, then the frame goes.
    void EndPrintPreview();

    // Replaces the print dialog (tests script it).
    void SetDialogStep(std::unique_ptr<PrintDialogStep> step);
    QPrinter& Printer() { return m_printer; }

    // Draws the preview's pages; called whenever the preview redraws.
    void RenderPreview(QPrinter* printer);

private:
    CPrintInfo NewPrintInfo() const;
    bool PreparePrinting(CPrintInfo& info);
    void PrintPages(QPrinter& printer, DeviceContext& dc, CPrintInfo& info, int from, int to);

    CPrintFrame* m_pFrame;
    PrintOwner* m_pOwner;
    QPrinter m_printer{QPrinter::HighResolution};
    std::unique_ptr<PrintDialogStep> m_pDialogStep;
    CPrintInfo m_previewInfo;
    bool m_bPreviewBegun = false;
    bool m_bPrinting = true;
    int m_nFirstPage = 1;
    int m_nLastPage = 1;
};
