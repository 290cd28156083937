// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PrintOwner.h"
#include "ReportPrintArea.h"

#include <array>

class CIntergrityPrintContent;
class CPrintPageSettings;
class CReportDictionary;

// The print steps every drawn report shares: the pages of all copies, the
// printable area of each page from the page settings and the printer, and
// each page drawn in 0.1 mm with y up. What a page shows is the report's.
class ReportPageRun : public PrintOwner {
public:
    // settings: the shared page settings; null lays pages out with the
    // report defaults.
    explicit ReportPageRun(const CPrintPageSettings* settings) : m_pPageSettings(settings) {}

    void BeginPrinting(DeviceContext& dc, CPrintInfo& info) override;
    void PreparePage(DeviceContext& dc, CPrintInfo& info) override;
    void PrintPage(DeviceContext& dc, CPrintInfo& info) override;

    // Paints page m_nCurrentPage inside m_rcPrintArea.
    virtual void DrawReportPage(DeviceContext& dc) = 0;

    int GetPageTotal() const { return ReportPageTotal(m_nPageCount, m_nCopyCount); }

    // The printer's unprintable margins (0.1 mm) of the page last prepared.
    std::array<int, 4> m_rcDeviceMargins{};
    // From 0.
    int m_nCurrentPage = 0;
    // Pages of one copy.
    int m_nPageCount = 0;
    // Copies (piles); 0 counts as 1.
    int m_nCopyCount = 0;
    LogicalRect m_rcPrintArea{0, 0, 1, -1};

protected:
    const CPrintPageSettings* m_pPageSettings;
};

// Draws page `page` of an integrity report with one page per pile
// (pageCount pages each): the page's pile is selected first unless it was
// the last one drawn.
void DrawIntegrityPile(DeviceContext& dc, CIntergrityPrintContent& content, CReportDictionary& dictionary,
                       int& lastDrawnPile, const ReportPageRun& run);
