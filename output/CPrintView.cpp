// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintView.h"

#include "AppSettings.h"
#include "CPrintFrame.h"
#include "DeviceContext.h"
#include "MessageSink.h"
#include "PdfFileSave.h"
#include "OutputTarget.h"
#include "PdfTextMapping.h"
#include "PrintDialogStep.h"

#include <QPainter>

#include <algorithm>

CPrintView::CPrintView(CPrintFrame* frame, PrintOwner* owner)
    : QObject(frame), m_pFrame(frame), m_pOwner(owner), m_pDialogStep(std::make_unique<QtPrintDialogStep>())
{
}

CPrintView::~CPrintView() = default;

void CPrintView::SetPageRange(int first, int last)
{
    m_nFirstPage = first;
    m_nLastPage = last;
}

void CPrintView::SetDialogStep(std::unique_ptr<PrintDialogStep> step)
{
    if (step)
        m_pDialogStep = std::move(step);
}

CPrintInfo CPrintView::NewPrintInfo() const
{
    CPrintInfo info;
    info.minPage = m_nFirstPage;
    info.maxPage = m_nLastPage;
    info.fromPage = m_nFirstPage;
    info.toPage = m_nLastPage;
    info.currentPage = m_nFirstPage;
    return info;
}

bool CPrintView::PreparePrinting(CPrintInfo& info)
{
    if (m_pDialogStep->Run(m_printer, info, m_pFrame))
        return true;
    m_pFrame->DestroyWindow();
    return false;
}

void CPrintView::PrintPages(QPrinter& printer, DeviceContext& dc, CPrintInfo& info, int from, int to)
{
    for (int page = from; page <= to; ++page) {
        info.currentPage = page;
        info.continuePrinting = true;
        m_pOwner->PreparePage(dc, info);
        if (!info.continuePrinting)
            break;
        if (page > from)
            printer.newPage();
        m_pOwner->PrintPage(dc, info);
    }
}

void CPrintView::StartPreview()
{
    m_bPrinting = false;
    m_bPreviewBegun = false;
    m_pFrame->ShowPreview();
}

void CPrintView::RenderPreview(QPrinter* printer)
{
    if (printer == nullptr || m_pFrame->IsDestroyed())
        return;
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    DeviceContext dc(painter, true);
    // A preview begins once; later redraws (zoom, page setup) only draw the
    // pages again.
    if (!m_bPreviewBegun) {
        m_bPreviewBegun = true;
        m_previewInfo = NewPrintInfo();
        m_previewInfo.preview = true;
        m_previewInfo.drawRect = QRect(QPoint(0, 0), dc.DeviceSize());
        m_pOwner->BeginPrinting(dc, m_previewInfo);
    }
    PrintPages(*printer, dc, m_previewInfo, m_previewInfo.minPage, m_previewInfo.maxPage);
}

void CPrintView::EndPrintPreview()
{
    if (m_pFrame->IsDestroyed())
        return;
    m_pOwner->EndPrinting(m_previewInfo);
    m_pFrame->DestroyWindow();
}

bool CPrintView::StartPrint()
{
    m_pFrame->showMinimized();
    m_bPrinting = true;
    CPrintInfo info = NewPrintInfo();
    if (!PreparePrinting(info))
        return false;

    // A PDF file has no unprintable edge: the pages take the whole sheet,
    // where the page settings' margins and distances count from, as the
    // command-line tool prints them.
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        m_printer.setFullPage(true);
    // Printing to a file saves it as every file is saved: the old one stays
    // until the new one is complete.
    PdfFileSave pdf(m_printer);
    // The file chosen in the print dialog passes the door of every output:
    // never the record in use, and a file of blows only when the engineer
    // says so.
    if (pdf.IsActive()
        && !OutputTarget::Admit(pdf.Target(), {}, g_UiLanguage == 1 ? "Print" : "打印")) {
        m_pOwner->EndPrinting(info);
        m_pFrame->DestroyWindow();
        return false;
    }
    if (!pdf.Begin()) {
        m_pOwner->EndPrinting(info);
        ShowMessage(pdf.ErrorText(), g_UiLanguage == 1 ? "Print" : "打印", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        m_pFrame->DestroyWindow();
        return false;
    }
    QPainter painter;
    if (!painter.begin(&m_printer)) {
        m_pOwner->EndPrinting(info);
        pdf.Commit(false);
        const bool english = g_UiLanguage == 1;
        // Into a file, the file and the reason; a printer of the system
        // tells nothing more than that it refused.
        ShowMessage(pdf.IsActive() ? pdf.ErrorText()
                                   : std::string(english ? "Failed to start print job." : "无法开始打印作业。"),
                    english ? "Print" : "打印", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        m_pFrame->DestroyWindow();
        return false;
    }
    DeviceContext dc(painter, true);
    info.drawRect = QRect(QPoint(0, 0), dc.DeviceSize());
    m_pOwner->BeginPrinting(dc, info);
    // The owner may have counted fewer pages than the dialog offered: the
    // chosen range is held to what exists.
    const int from = std::clamp(info.fromPage, info.minPage, std::max(info.minPage, info.maxPage));
    const int to = std::min(info.toPage, info.maxPage);
    PrintPages(m_printer, dc, info, from, to);
    m_pOwner->EndPrinting(info);
    const bool ended = painter.end();
    MendPrintedPdf(m_printer);
    const bool saved = pdf.Commit(ended);
    if (!saved && pdf.IsActive())
        ShowMessage(pdf.ErrorText(), g_UiLanguage == 1 ? "Print" : "打印", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
    m_pFrame->DestroyWindow();
    return saved;
}
