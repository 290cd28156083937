// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPrintPageSettings.h"
#include "DeviceContext.h"

#include <QPoint>
#include <QString>

#include <vector>

// The frame every printed page takes from the page settings: margins, the
// gutter with its binding line, the page number, the running header and
// footer. The CASE report pages, Curve Print and the printed picture share
// it, so that one page setup lays out all of them alike.

// Where the page frame puts its parts, worked out before anything is drawn.
struct ReportFrameLayout {
    // The line unit: a hundred-and-twentieth of the page's height.
    int lineUnit = 0;
    // Device units per millimetre.
    float unitsPerMm = 0.0f;
    LogicalRect content;
    bool gutter = false;
    QPoint gutterFrom;
    QPoint gutterTo;
    int gutterPenWidth = 0;
    bool pageNumber = false;
    QString pageNumberText;
    QPoint pageNumberAt;
    int pageNumberAlign = 0;
    bool header = false;
    // The header text's lines, top line first: the first at headerAt, each
    // further one headerStep lower; a text too long for one line is broken
    // into several.
    QPoint headerAt;
    std::vector<QString> headerLines;
    int headerStep = 0;
    int headerAlign = 0;
    bool footer = false;
    // The footer text's lines, top line first, each at its point with the
    // footer's alignment; a text too long for one line is broken into
    // several.
    std::vector<QString> footerLines;
    std::vector<QPoint> footerAt;
    int footerAlign = 0;
    // Character heights (device units) of the header's text and of the
    // footer's, in which the page number prints too: the sizes the page
    // settings give their bands, as the Word report writes them.
    int headerFontHeight = 0;
    int footerFontHeight = 0;
};

// The printed page number of page index (from 0) of a job of pageCount
// pages, in the settings' format and the interface language.
QString ReportPageNumberText(const CPrintPageSettings& settings, int page, int pageCount);

// The frame of a page drawn in rect on a device of dpiX dots per inch whose
// printable page is pageWidth units wide.
// The header's line starts its distance below the paper's top edge, the
// footer's last line ends its distance above the bottom edge, as in the Word
// reports; the content keeps clear of both. Texts are measured with
// measurer to break a long footer text.
ReportFrameLayout MakeReportFrameLayout(const LogicalRect& rect, int pageWidth, float dpiX,
                                        const CPrintPageSettings& settings, int page, int pageCount,
                                        const TextMeasurer& measurer = ScreenTextMeasurer());

// The whole sheet of paper in dc's device units, relative to its drawing
// origin. A printer that keeps an unprintable edge puts the origin inside
// that edge; the margins of the page settings count from the paper's edge,
// as they do in the Word reports, so they must not be measured from there.
LogicalRect PaperRect(const DeviceContext& dc);

// The frame of page index (from 0) of pageCount on the sheet of dc, which is
// in device units (MapText); the content stays on the printable area.
ReportFrameLayout MakePageFrame(const DeviceContext& dc, const CPrintPageSettings& settings, int page, int pageCount);

// Margins narrower than the printer's own edge: the content goes as near the
// paper's edge as the printer reaches, never off its printable area.
void KeepContentPrintable(ReportFrameLayout& frame, const DeviceContext& dc);

// Draws the binding line, the page number, the header and the footer of
// the frame in dc's device units; the page itself is left as it is.
void DrawPageBands(DeviceContext& dc, const ReportFrameLayout& frame, const CPrintPageSettings& settings);
