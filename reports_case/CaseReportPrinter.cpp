// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportPrinter.h"

#include "LocalPath.h"
#include "AppSettings.h"
#include "CCaseReportModel.h"
#include "CCaseResPSDlg.h"
#include "CPrintFrame.h"
#include "CPrintView.h"
#include "CReportBuilder.h"
#include "CaseReportLayouts.h"
#include "DeviceContext.h"
#include "PrintDialogStep.h"
#include "PrintPageFrame.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace {

QString ReportTitle()
{
    return g_UiLanguage == 1 ? QStringLiteral("CASE Analysis Report") : QStringLiteral("CASE分析报告");
}

// The page is laid out on the whole sheet: its margins count from the
// paper's edge, not from the printer's unprintable edge.
QRect SheetRect(const DeviceContext& dc)
{
    const LogicalRect paper = PaperRect(dc);
    // A QRect built from two corner points includes both, so one is taken off the right and bottom
    // to keep the paper's exact size.
    return QRect(QPoint(paper.left, paper.top), QPoint(paper.right - 1, paper.bottom - 1));
}

// The print dialog answered with a PDF file on A4 and every page.
class PdfFileStep : public PrintDialogStep {
public:
    PdfFileStep(QString path, QPageLayout::Orientation orientation)
        : m_path(std::move(path)), m_orientation(orientation)
    {
    }
    bool Run(QPrinter& printer, CPrintInfo& info, QWidget* parent) override
    {
        static_cast<void>(parent);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        // A4 with no margins and a full page, so page coordinates count from the paper's edge, as
        // SheetRect expects.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), m_orientation, QMarginsF()));
        printer.setFullPage(true);
        // Every page of the range is printed, without asking.
        info.fromPage = info.minPage;
        info.toPage = info.maxPage;
        return true;
    }

private:
    QString m_path;
    QPageLayout::Orientation m_orientation;
};

void StartRun(CCaseResPSDlg& dialog, bool preview)
{
    CReportBuilder* builder = dialog.GetReportBuilder();
    // The run lives as long as its frame; it goes when the frame does.
    auto* run = new CaseReportPrintRun(dialog.m_Model, builder);
    // The run deletes itself once the frame reports it is closed through PrintFrameClosed, so it
    // must not be used after the frame is gone.
    run->onClosed = [run] { delete run; };
    auto* frame = new CPrintFrame(run, &dialog, dialog.parentWidget(), ReportTitle());
    // Above the dialog's modal run, so that the frame takes input.
    frame->setWindowModality(Qt::ApplicationModal);
    // The dialog's page count covers the pages of every item.
    const int pages = dialog.CountPages();
    CPrintView* view = frame->GetView();
    view->SetPageRange(1, pages);
    if (preview)
        view->StartPreview();
    else
        view->StartPrint();
}

} // namespace

CaseReportPrintRun::CaseReportPrintRun(CCaseReportModel& model, CReportBuilder* builder)
    : m_model(model), m_pBuilder(builder)
{
}

void CaseReportPrintRun::BeginPrinting(DeviceContext& dc, CPrintInfo& info)
{
    static_cast<void>(info);
    // The sheet is taken once per run; PrintPage fills it in should it still be empty.
    m_rcPrint = SheetRect(dc);
}

void CaseReportPrintRun::PrintPage(DeviceContext& dc, CPrintInfo& info)
{
    if (m_pBuilder == nullptr)
        return;
    if (m_rcPrint.isEmpty())
        m_rcPrint = SheetRect(dc);
    // Loads the item the page belongs to into the model before drawing, and yields which of that
    // item's pages this one is.
    const int subPage = m_model.LoadPageItem(info.currentPage);
    // The builder counts pages from 0, while the print run counts them from 1.
    m_pBuilder->SetPage(info.currentPage - 1);
    m_pBuilder->SetPageCount(info.maxPage);
    m_pBuilder->DrawPage(subPage, m_rcPrint, &dc);
}

void CaseReportPrintRun::PrintFrameClosed()
{
    if (onClosed)
        onClosed();
}

void StartCaseReportPreview(CCaseResPSDlg& dialog)
{
    StartRun(dialog, true);
}

void StartCaseReportPrint(CCaseResPSDlg& dialog)
{
    StartRun(dialog, false);
}

void InstallCaseReportPrinting(CCaseResPSDlg& dialog)
{
    dialog.m_Outputs.makeBuilder = MakeCaseReportBuilder;
    dialog.m_Outputs.printPreview = StartCaseReportPreview;
    dialog.m_Outputs.print = StartCaseReportPrint;
}

bool PrintCaseReportPdf(CCaseReportModel& model, CReportBuilder* builder, const std::string& path, int& pages,
                        QPageLayout::Orientation orientation)
{
    // The page count is set before printing, so it is filled in even when printing fails.
    pages = model.CountPages();
    const QString file = localpath::FromBytes(path);
    // The run lives on this function's stack while the frame holds a pointer to it, so the frame's
    // deferred deletion is run below before the run goes away.
    CaseReportPrintRun run(model, builder);
    auto* frame = new CPrintFrame(&run, nullptr, nullptr, ReportTitle());
    frame->GetView()->SetDialogStep(std::make_unique<PdfFileStep>(file, orientation));
    frame->GetView()->SetPageRange(1, pages);
    const bool printed = frame->GetView()->StartPrint();
    // The frame deletes itself once the event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return printed;
}
