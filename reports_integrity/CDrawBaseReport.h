// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DeviceContext.h"
#include "TextMeasurer.h"

#include <QString>

#include <string>
#include <vector>

class CBasePrintContent;
class CPrintPageSettings;
class CReportDictionary;

// One line of a page's header or footer band: its text, alignment (0 left,
// 1 centre, 2 right) and the band's height in millimetres.
struct BandLine {
    bool shown = false;
    std::string text;
    int alignment = 0;
    int heightMm = 0;
    bool operator==(const BandLine&) const = default;
};

// The character height (mm) of the text of a header or footer band that
// high.
double BandFontMm(int bandHeightMm);

// What the header and footer bands of page index page (from 0) of a run of
// pageCount pages show.
struct HeaderFooterPlan {
    // The header's first line; a header text too long for it goes on in
    // headerBelow, top line first.
    BandLine header;
    std::vector<std::string> headerBelow;
    // The footer text, the page number, or both on one line.
    BandLine footer;
    // A footer text too long for its line: its first lines, printed above
    // the footer line with the footer's alignment, top line first.
    std::vector<std::string> footerAbove;
    int footerAboveAlignment = 0;
};
HeaderFooterPlan ComposeHeaderFooter(const CPrintPageSettings& settings, int page, int pageCount,
                                     const TextMeasurer& measurer = ScreenTextMeasurer());

// The binding line in the gutter, in the area's logical units: u units per
// millimetre, out +1 when y grows upward (toward the top edge), -1 when it
// grows downward. The area is the one the margins of the settings leave
// (WantedMarginsMm), so the paper's binding edge lies those margins beyond
// it.
struct GutterLine {
    bool shown = false;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};
GutterLine ComputeGutterLine(const CPrintPageSettings& settings, const LogicalRect& area, double u, int out);

// Single-line text in a rectangle of either y direction. horizontal: 0 left,
// 1 centre, 2 right; vertical: 0 top, 1 centre, 2 bottom (as seen on the
// page).
void DrawTextInRect(DeviceContext& dc, const LogicalRect& rect, const QString& text, int horizontal, int vertical);

// The base of the report pages the program draws itself: it keeps the units
// every drawn report works in and draws the page's header, footer, page
// number and binding line from the shared page settings; the concrete report
// lays out and paints its blocks.
//
// Units: on a printing context (printer, PDF, preview) the context is in
// 0.1 mm with y growing upward, so going down the page subtracts; on a
// picture context (bitmap, metafile) it is in pixels with y growing
// downward.
class CDrawBaseReport {
public:
    CDrawBaseReport(CBasePrintContent* content, CReportDictionary* dictionary);
    virtual ~CDrawBaseReport() = default;
    CDrawBaseReport(const CDrawBaseReport&) = delete;
    CDrawBaseReport& operator=(const CDrawBaseReport&) = delete;

    // The device's unprintable offsets in 0.1 mm; only the top one is read.
    void SetDeviceMargins(const int& left, const int& top, const int& right, const int& bottom);
    // The pages of the whole run, for page numbers that give the total.
    void SetPageCount(int pageCount) { m_nPageCount = pageCount; }

    // area: the printable area inside the margins, in the context's logical
    // units; page: the page index from 0. Overrides call this first.
    virtual void DrawPage(DeviceContext& dc, const LogicalRect& area, int page);
    virtual void LayoutPage(DeviceContext& dc, const LogicalRect& area) = 0;

    static LogicalFont MakeFont(int height, int weight, const QString& face);
    // Selects a font of that point size (whole millimetres, as the stored
    // layouts were measured) and returns the font that was selected.
    static LogicalFont SelectReportFont(DeviceContext& dc, float points, const QString& face);
    // 1.3 line heights of the selected font; 14 without a context.
    static int GetLineHeight(const DeviceContext* dc);

    // Units per millimetre and the sign of a step down the page.
    static double UnitsPerMm(const DeviceContext& dc);
    static int Down(const DeviceContext& dc) { return dc.IsPrinting() ? -1 : 1; }

protected:
    void DrawHeaderFooter(DeviceContext& dc, const LogicalRect& area, int page);
    // A footer line stands linesBelow lines above the last of the
    // linesTotal lines of the footer; a header line linesBelow lines below
    // the header's first.
    void DrawBandText(DeviceContext& dc, const LogicalRect& band, int alignment, bool isFooter, int heightMm,
                      const QString& text, const QString& face, int linesBelow = 0, int linesTotal = 1);
    // The paper's bottom edge in the logical units of dc.
    int PaperBottom(const DeviceContext& dc) const;
    // The face of the report texts in the user interface's language.
    static QString ReportFace();

    CBasePrintContent* m_pContent;
    CReportDictionary* m_pDictionary;
    int m_rcDeviceMargins[4] = {0, 0, 0, 0};
    int m_nPageCount = 0;
    LogicalRect m_rcPage;
    // Factor for pen widths and other nominal pixel sizes.
    float m_fUnitScale = 1.0f;
    float m_fDpiScale = 1.0f;
};
