// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ReportPageRun.h"

#include "CDrawIntergrityReport.h"
#include "CPrintPageSettings.h"
#include "CReportDictionary.h"
#include "IntegrityPrintRules.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

void ReportPageRun::BeginPrinting(DeviceContext& dc, CPrintInfo& info)
{
    // The device is not needed to count pages: the total is the pages of one copy times the
    // copies.
    static_cast<void>(dc);
    info.maxPage = GetPageTotal();
}

void ReportPageRun::PreparePage(DeviceContext& dc, CPrintInfo& info)
{
    // Defaults are filled in only when there are no shared settings; the reference binds to
    // whichever applies.
    CPrintPageSettings defaults;
    if (m_pPageSettings == nullptr)
        defaults.SetReportDefaults();
    const CPrintPageSettings& settings = m_pPageSettings != nullptr ? *m_pPageSettings : defaults;
    const std::array<int, 4> margins = WantedMarginsMm(settings);
    // The first guess on the paper's size; the measurement below replaces
    // it whenever a page is really drawn.
    if (const auto* printer = dynamic_cast<const QPrinter*>(dc.Painter().device())) {
        const QSizeF paper = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
        m_rcPrintArea = PaperPrintArea(margins, static_cast<int>(paper.width()), static_cast<int>(paper.height()));
    }
    // While printing, the measured area and the device margins replace the paper guess. Margins
    // are scaled from mm to 0.1 mm, and the 1-based print page becomes the 0-based m_nCurrentPage.
    if (dc.IsPrinting()) {
        const MeasuredPrintArea measured =
            MeasurePrintArea(DeviceGeometryOf(dc), 10 * margins[0], 10 * margins[1], 10 * margins[2], 10 * margins[3]);
        m_rcPrintArea = measured.area;
        m_rcDeviceMargins = measured.deviceMargins;
        m_nCurrentPage = info.currentPage - 1;
    }
}

void ReportPageRun::PrintPage(DeviceContext& dc, CPrintInfo& info)
{
    static_cast<void>(info);
    // The caller's map mode is restored after drawing, so the page's 0.1 mm, y-up units do not
    // leak into later drawing on the same context.
    const DeviceContext::MapMode previous = dc.GetMapMode();
    dc.SetMapMode(DeviceContext::MapLoMetric);
    DrawReportPage(dc);
    dc.SetMapMode(previous);
}

void DrawIntegrityPile(DeviceContext& dc, CIntergrityPrintContent& content, CReportDictionary& dictionary,
                       int& lastDrawnPile, const ReportPageRun& run)
{
    const int pile = PileOfPage(run.m_nCurrentPage, run.m_nPageCount);
    // The dictionary is switched only when the page's pile differs from the last one drawn; the
    // caller keeps lastDrawnPile across pages.
    if (pile != lastDrawnPile) {
        dictionary.SelectPile(pile);
        lastDrawnPile = pile;
    }
    // The painter gets the printer's unprintable margins and the total of all copies' pages along
    // with the page to draw.
    CDrawIntergrityReport painter(&content, &dictionary);
    const std::array<int, 4>& margins = run.m_rcDeviceMargins;
    painter.SetDeviceMargins(margins[0], margins[1], margins[2], margins[3]);
    painter.SetPageCount(run.GetPageTotal());
    painter.DrawPage(dc, run.m_rcPrintArea, run.m_nCurrentPage);
}
