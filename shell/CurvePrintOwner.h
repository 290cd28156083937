// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CurvePrintPages.h"
#include "PrintOwner.h"

#include <QDate>

#include <functional>

class CPrintPageSettings;
class FrameState;

// The main frame's side of Curve Print and Curve Print Preview: it counts
// the pages of the active analysis when printing begins and draws each
// page from the state of the open file at the moment it is asked for.
// In the CASE modes (2 and 4) the document is the CASE page; in the
// signal-matching modes (3 and 5) the segment-table pages and the
// soil-model page; in any other mode the pages stay blank. Each page
// stands inside the frame of the page settings (margins, gutter, header,
// footer and page number), shrunk to the room the frame leaves.
class CCurvePrintOwner : public PrintOwner {
public:
    // The printed CASE charts of the CASE analysis view, or null.
    using ChartSource = std::function<CaseChartPrinter*()>;
    // Draws the final-result page of the signal-matching result into the
    // rectangle (y down); may be empty.
    using PictureSource = std::function<void(QPainter&, const QRect&)>;

    // settings: the page settings the reports share (not owned); null
    // prints on the whole printable area without a frame.
    CCurvePrintOwner(FrameState& state, ChartSource charts, PictureSource picture,
                     const CPrintPageSettings* settings = nullptr);

    // The pages of the mode's document as printing would count them now.
    int CountPages() const;
    // The paging the last BeginPrinting set.
    const TvxPrintPaging& Paging() const { return m_Paging; }
    int GetPrintPages() const { return m_nPrintPages; }
    // The date the CASE page shows; today's unless set (tests).
    void SetPrintDate(const QDate& date) { m_PrintDate = date; }

    // --- PrintOwner ---
    void BeginPrinting(DeviceContext& dc, CPrintInfo& info) override;
    void PrintPage(DeviceContext& dc, CPrintInfo& info) override;

    // Page page (from 1) of the signal-matching document.
    void PrintTarvexPage(DeviceContext& dc, int page);
    // The CASE page, with its notes in lines (CaseNoteLines).
    void PrintCasePage(DeviceContext& dc, const QStringList& notes = {});

private:
    bool IsMatchMode() const;
    bool IsCaseMode() const;
    TvxPrintInput MatchInput() const;

    FrameState& m_State;
    ChartSource m_Charts;
    PictureSource m_Picture;
    const CPrintPageSettings* m_pSettings;
    TvxPrintPaging m_Paging;
    int m_nPrintPages = 0;
    QDate m_PrintDate;
};
