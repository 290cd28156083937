// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CDrawBaseReport.h"
#include "CIntergrityPrintContent.h"

#include <QImage>

#include <array>
#include <functional>
#include <string>
#include <vector>

class CCaseCalc;
class CPrintWaveChart;

// The blocks of an integrity report page, in the area's logical units.
struct IntergrityPageLayout {
    LogicalRect title;
    LogicalRect project;
    LogicalRect pile;
    LogicalRect curves;
    LogicalRect footer;
    int projectRows = 0;
    int pileRows = 0;
};
// style 0 Universal, other styles JiangSu; down -1 on a page whose y grows
// upward. Distances are counted in 0.1 mm whatever the context.
IntergrityPageLayout LayOutIntergrityPage(const LogicalRect& area, int style, bool description, int down);

// One cell of a report table row: a fixed caption or the value looked up by
// a caption, starting at column (in sixths of the table) and span columns
// wide.
struct ReportTableCell {
    bool isValue = false;
    std::string text;
    int column = 0;
    int span = 1;
    bool operator==(const ReportTableCell&) const = default;
};
using IntergrityFlags = std::array<int, CIntergrityPrintContent::kFlagCount>;
// The cells of a project-table row (0, 1) and a pile-table row (0 to 3),
// texts in English when english is set, else in Chinese.
std::vector<ReportTableCell> ProjectTableRow(int row, const IntergrityFlags& flags, bool english);
std::vector<ReportTableCell> PileTableRow(int row, const IntergrityFlags& flags, bool english);

// The charts of the signal-curve block. A printed block has a frame and a
// caption line; a picture has only the charts.
struct CurveBlockLayout {
    LogicalRect caption;
    int chartCount = 1;
    std::array<LogicalRect, 2> charts{};
    // The grey band between two charts.
    LogicalRect band;
    // The gap between charts and beside them (signed like the height).
    int gap = 0;
};
CurveBlockLayout LayOutCurveBlock(const LogicalRect& block, bool printing, double unitsPerMm, bool twoCharts);

// The times (ms) the markers of a chart stand for.
struct CurveMarkerTimes {
    float duration = 0.0f;
    float onset = 0.0f;
    float peak = 0.0f;
    float reflection = 0.0f;
    float defect = 0.0f;
};
// Where the markers of one chart go, in the area its curves are drawn in
// (curves) and on the curves' own time axis: timeToX gives the x of a time
// (ms from the record's first sample) as the curves were drawn, so a marker
// stands on the sample it names. A vertical marker is drawn only when its x
// lies strictly inside the area; the bars lie between barTop and barBottom.
struct CurveMarkerPlan {
    bool headShown = false;
    int headX = 0;
    bool bottomShown = false;
    int bottomX = 0;
    bool defectShown = false;
    int defectX = 0;
    bool defectBarShown = false;
    bool dummyShown = false;
    int dummyLeft = 0;
    int dummyRight = 0;
    int barTop = 0;
    int barBottom = 0;
    bool reflectTextShown = false;
    LogicalRect reflectText;
};
using TimeToX = std::function<int(float)>;
CurveMarkerPlan PlanCurveMarkers(const LogicalRect& curves, int chartIndex, const CurveMarkerTimes& times,
                                 const TimeToX& timeToX, const IntergrityFlags& flags);

// Pixels of a picture side of that many millimetres at 96 pixels per inch.
int PictureSidePixels(int mm);

// One page of the single-pile integrity report: title, project table
// (Universal format), pile table, the signal-curve block and a footer line.
// Every value comes from the dictionary's selected pile. The signal-curve
// block is also drawn alone as a picture for the Word report and the
// picture export.
class CDrawIntergrityReport : public CDrawBaseReport {
public:
    CDrawIntergrityReport(CIntergrityPrintContent* content, CReportDictionary* dictionary);

    void DrawPage(DeviceContext& dc, const LogicalRect& area, int page) override;
    void LayoutPage(DeviceContext& dc, const LogicalRect& area) override;

    // The signal-curve block alone in rc, on white, without frame or caption
    // on a picture context.
    void DrawCurvesPicture(DeviceContext& dc, const LogicalRect& rc);
    // The signal-curve picture of widthMm x heightMm as a bitmap at 96
    // pixels per inch.
    QImage RenderCurvesImage(int widthMm, int heightMm);
    // The signal-curve picture as a 24-bit BMP or an EMF file at path (an
    // EMF's extension is made ".emf"). False, after telling the engineer,
    // when the file cannot be written.
    bool ExportBmp(int widthMm, int heightMm, const std::string& path);
    bool ExportEmf(int widthMm, int heightMm, const std::string& path);

private:
    void DrawTitle(DeviceContext& dc);
    void DrawProjectTable(DeviceContext& dc);
    void DrawPileTable(DeviceContext& dc);
    void DrawTable(DeviceContext& dc, const LogicalRect& rect, int rows,
                   std::vector<ReportTableCell> (*rowCells)(int, const IntergrityFlags&, bool));
    void DrawFooterBlock(DeviceContext& dc);
    void DrawCurvesBlock(DeviceContext& dc);
    // False when nothing was drawn (no pile, no time axis).
    bool DrawCurveChart(DeviceContext& dc, const LogicalRect& rc, int chart, CPrintWaveChart& plot);
    // On the curves the plot drew last.
    void DrawCurveMarkers(DeviceContext& dc, const LogicalRect& rc, int chart, const CPrintWaveChart& plot);
    QPen CreateCurvePen(int chart) const;
    QPen CreateSecondCurvePen(int chart) const;
    const CCaseCalc* CurrentCalc() const;

    CIntergrityPrintContent m_Content;
    IntergrityPageLayout m_Layout;
};
