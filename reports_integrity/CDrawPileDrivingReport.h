// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CDrawBaseReport.h"
#include "CPileDrivingPrintContent.h"
#include "DriftNotice.h"
#include "RecordedNothing.h"
#include "PileDrivingBlowEntry.h"

#include <QImage>
#include <QStringList>
#include <QRect>

#include <functional>
#include <vector>

class CPileDrivingReportDictionary;
class CPrintPageSettings;
class QPainter;

// Draws the chart of one quantity (CSX 0 … RSU 6) into cell of a picture
// drawn y down; mode 1 for a printed page, 2 for a picture. Returns false,
// drawing nothing, when the quantity has no chart.
using DrivingChartDrawer = std::function<bool(int quantity, QPainter& painter, const QRect& cell, int mode)>;

// The pages of the pile-driving records report: the table pages (a header
// table of the project items, then the per-blow table with its average
// row), then the figure pages with the charts of the chosen quantities
// against the embedded length. The blows and the charts come from the
// pile-driving monitor; without them the pages show what they can.
class CDrawPileDrivingReport : public CDrawBaseReport {
public:
    CDrawPileDrivingReport(CPileDrivingPrintContent* content, CPileDrivingReportDictionary* dictionary);

    // The monitor's entries; they are sorted shallowest first here.
    void SetBlows(std::vector<PileDrivingBlowEntry> entries);
    // The blows the records leave out, named under the table.
    void SetLeftOutBlows(std::vector<int> blows) { m_leftOut = std::move(blows); }
    const std::vector<int>& LeftOutBlows() const { return m_leftOut; }
    // The blows whose velocity drift correction gave notice, named under
    // the table.
    void SetDriftBlows(std::vector<BlowDriftNotice> blows) { m_drift = std::move(blows); }
    const std::vector<BlowDriftNotice>& DriftBlows() const { return m_drift; }
    // The blows worked without a channel that recorded nothing, named
    // with it under the table.
    void SetSilentBlows(std::vector<BlowSilentChannels> blows) { m_silent = std::move(blows); }
    void SetChartDrawer(DrivingChartDrawer drawer) { m_drawChart = std::move(drawer); }
    // The step of the charts' groups where the program estimated it; 0
    // for a step told or given.
    void SetEstimatedStep(float step) { m_fEstimatedStep = step; }
    // The notes under the table (DrivingTableNotes), then the step's
    // where it is an estimate.
    std::vector<std::string> TableNotes() const;

    void DrawPage(DeviceContext& dc, const LogicalRect& area, int page) override;
    void LayoutPage(DeviceContext& dc, const LogicalRect& area) override;

    // The rows the header's wrapped texts add on an area of that size; the
    // pagination of every output takes them from the table.
    int MeasureHeaderExtraRows(DeviceContext& dc, const LogicalRect& area);
    // The same on an A4 page with the settings' margins (null: the report
    // defaults), for counting pages before a printer is known.
    int MeasureHeaderExtraRowsOnA4(const CPrintPageSettings* settings);
    // The same on a sheet of paper of that size (whole mm), as printed.
    int MeasureHeaderExtraRowsOnPaper(const CPrintPageSettings* settings, int paperWidthMm, int paperHeightMm);
    // The rows of the table the notes under it take beyond the line kept
    // free below the table, on a sheet of paper of that size (whole mm),
    // as printed: the notes wrapped to the table's width in the face and
    // size of its values. The pagination of the printed pages takes them
    // from the page with the average row.
    int MeasureNoteRowsOnPaper(const CPrintPageSettings* settings, int paperWidthMm, int paperHeightMm);
    // The rows the header's wrapped texts and the notes take on the
    // printed pages, as the pages were counted with them, so that every
    // blow and the average row stand on the pages counted whatever the
    // printer's text metrics; -1 measures them on each page.
    void SetCountedRows(int headerExtraRows, int noteRows)
    {
        m_nFixedHeaderRows = headerExtraRows;
        m_nFixedNoteRows = noteRows;
    }
    // The area of a sheet of paper (whole mm) inside the margins and the
    // header and footer bands, in 0.1 mm with y up; A4PrintArea on an A4
    // portrait sheet.
    static LogicalRect PaperPrintArea(const CPrintPageSettings& settings, int paperWidthMm, int paperHeightMm);
    static LogicalRect A4PrintArea(const CPrintPageSettings& settings);
    int BlowCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<PileDrivingBlowEntry>& Blows() const { return m_entries; }

    // The figure of figure page index figure (from 0) in a white picture of
    // that many millimetres at 96 pixels an inch, for the Word document.
    QImage RenderFigure(int figure, int widthMm, int heightMm) const;
    // The same figure as an enhanced metafile at path (vectors and text),
    // measured against a 96 dpi screen. False when it could not be written.
    bool ExportFigureEmf(int figure, int widthMm, int heightMm, const std::string& path) const;

    const LogicalRect& HeaderRect() const { return m_rcHeader; }
    const LogicalRect& BodyRect() const { return m_rcBody; }
    int RowHeight() const { return m_nRowHeight; }

private:
    void DrawTablePage(DeviceContext& dc, int page);
    // The title line's height above the header table, in logical units.
    int TitleHeight() const;
    void DrawHeaderTable(DeviceContext& dc);
    // Lines (1 or 2) the text takes in a box that wide; draws it unless
    // measureOnly.
    int DrawHeaderCellText(DeviceContext& dc, const QString& text, const LogicalRect& box, bool measureOnly);
    // Lines each header row needs, in the order of LayoutHeaderTable.
    std::vector<int> HeaderRowLines(DeviceContext& dc);
    void DrawFigurePage(DeviceContext& dc, int page);
    // Draws figure index figure into area of a picture; mode as the drawer's.
    void DrawFigure(QPainter& painter, const QRect& area, int figure, int mode) const;
    std::string HeaderValue(int item) const;
    // Selects the face the table's values are drawn in; returns the one
    // selected before.
    LogicalFont SelectValueFont(DeviceContext& dc) const;
    // The notes under the table in lines no wider than width, in the
    // selected face.
    QStringList NoteLines(DeviceContext& dc, int width) const;
    // Rows of the table the notes take on a table page laid out.
    int MeasureNoteRows(DeviceContext& dc, const LogicalRect& area);

    CPileDrivingPrintContent m_Content;
    CPileDrivingReportDictionary* m_pDrivingDictionary;
    std::vector<PileDrivingBlowEntry> m_entries;
    std::vector<int> m_leftOut;
    std::vector<BlowDriftNotice> m_drift;
    std::vector<BlowSilentChannels> m_silent;
    DrivingChartDrawer m_drawChart;
    float m_fEstimatedStep = 0.0f;
    int m_nCurPage = 0;
    LogicalRect m_rcHeader;
    LogicalRect m_rcBody;
    int m_nRowHeight = 0;
    int m_nLineHeight = 0;
    int m_nHeaderExtraRows = 0;
    int m_nNoteRows = 0;
    int m_nFixedHeaderRows = -1;
    int m_nFixedNoteRows = -1;
};
