// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DeviceContext.h"

#include <QPen>
#include <QString>

#include <array>
#include <string>
#include <vector>

class CBlowRecord;
class CCaseCalc;
class CCaseReportModel;
class CPrintWaveChart;
class CWaveSeries;

// What the charts and tables of one report item are drawn from: the item's
// computation and blow record, the report's choices and the program's
// settings that change how a chart reads. A null computation or record
// draws nothing that needs it.
struct CaseReportDrawing {
    const CCaseCalc* calc = nullptr;
    const CBlowRecord* record = nullptr;
    // The eight result-curve checks, in kind order.
    std::array<int, 8> curveChecks{};
    std::string forceUnit = "kN";
    float gravity = 9.8f;
    // Report format 0 to 4 (One to Five).
    int format = 0;
    float timeScale = 1.0f;
    // 1: the strain inputs carry the third and fourth accelerometers.
    int sensorMode = 0;
    // The record type shown, which decides how DFN is taken.
    int fileType = -1;
};

// The loaded item of the model; where it holds no computation or record
// (nothing loaded yet) the ones of the open record are drawn, as the report
// shows the open record when no item was made. The time scale, sensor mode
// and record type come from the program's settings.
CaseReportDrawing MakeReportDrawing(const CCaseReportModel& model, const CCaseCalc* openCalc,
                                    const CBlowRecord* openRecord);

// --- Result curves ---------------------------------------------------------
// The eight kinds of result chart, in their fixed order: F-ZV, DW-UW,
// Energy-D, UW-D, Energy, D, Rsk, Tp.
constexpr int kResultKindCount = 8;

struct ResultKind {
    const char* caption;
    const char* firstLegend;
    // Null for a kind of one curve.
    const char* secondLegend;
    const char* unit;
    float labelFactor;
    // Entries of the curve-pen table; -1 for no second curve.
    int firstPen;
    int secondPen;
    // Whether the unit is a force, which follows the report's force unit.
    bool force;
};
// The kind's description; kind must be 0 to 7.
const ResultKind& GetResultKind(int kind);
// The kind's first and second curve (null when it has none).
const CWaveSeries* FirstCurve(const CCaseCalc& calc, int kind);
const CWaveSeries* SecondCurve(const CCaseCalc& calc, int kind);
// The pens of a kind's curves with their widths times widthFactor; a
// second curve the kind has not, and a kind outside 0 to 7, give no pen
// (Qt::NoPen).
QPen FirstCurvePen(int kind, int widthFactor);
QPen SecondCurvePen(int kind, int widthFactor);

// The checked kinds in kind order.
std::vector<int> CheckedKinds(const std::array<int, 8>& checks);

// --- Geometry ----------------------------------------------------------------
// The grey gap left between charts stacked in a group of that height.
int ChartGap(int groupHeight);
// Whether the context prints a page on landscape paper (wider than high).
// A Word picture and the screen are no printed page.
bool IsPrintedLandscape(const DeviceContext& dc);
// The least character height of the texts of a page printed on landscape
// paper, in the context's device units: 7 pt, about what the rows of a
// portrait page give them. The rows of a landscape page are a third lower
// than a portrait page's and would otherwise shrink their texts with them.
// 0 on portrait paper (whose pages keep their proportions) and off the
// printed page (a Word picture keeps those of its own size).
int LeastPrintedTextHeight(const DeviceContext& dc);
// The same for the numbers of a chart: 5.5 pt, what those of a chart
// across a portrait page get. A chart a quarter of a landscape page high
// keeps room for its curves and for more than one number on its value
// axis.
int LeastChartNumberHeight(const DeviceContext& dc);
// The font, made no smaller than LeastPrintedTextHeight on the context: a
// cell height (positive) grows to the cell of a font of that character
// height, a character height (negative) to that height. The context's font
// stays selected.
LogicalFont AtLeastPrintedSize(DeviceContext& dc, LogicalFont font);
// Where a marker at time t (ms) stands in a chart of that width showing
// duration / timeScale from its left edge. Single precision on purpose, so
// that the marker lands on the pixel the curve's sample does.
int MarkerX(float t, int left, int width, float duration, float timeScale);
// The four cells of the four-waveform chart in the order of the kinds they
// show (k0, k1, k2, k3). arrangement 1: two by two, reading k0 top left, k1
// top right, k2 bottom right, k3 bottom left; 0: one column reading k0, k3,
// k1, k2 from the top. Word pictures (printing false) are shrunk by 5
// pixels a side first and keep narrower gaps.
std::array<LogicalRect, 4> FourWaveformCells(const LogicalRect& rect, int arrangement, bool printing, int dpiX);
// The measured channels a report shows: at most the first two acceleration
// and the first two strain channels holding data, in the order A1, e1, A2,
// e2, A3, e3, A4, e4. Indices 0 to 3 are strain channels 1 to 4, 4 to 7
// acceleration channels 1 to 4.
std::vector<int> ShownOriginChannels(const CBlowRecord& record);

struct OriginChannel {
    QString label;
    QString unit;
    float labelFactor = 1.0f;
    int pen = 0;
};
// The label, unit, label factor and pen entry of measured channel index.
OriginChannel GetOriginChannel(int index, int sensorMode);

// --- Drawing -----------------------------------------------------------------
// One or two result charts of the checked kinds (the two lowest) on grey,
// with the marker lines and the band.
void DrawResultCurves(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect);
// The first four checked kinds as four charts (arrangement 1 two by two, 0
// one column). Fewer than four checked: the information box, nothing drawn.
void DrawFourWaveformChart(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect,
                           int arrangement);
// The charts of the measured channels that hold data, on grey.
void DrawOriginCurves(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect);
void DrawResultChart(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect, int kind,
                     CPrintWaveChart& chart);
void DrawOriginChart(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect, int index,
                     CPrintWaveChart& chart);
// Dashed lines at t0, t1 and t2 over rect (the record's time spans its
// width) and the hatched band from t1 to t2 at the foot of band (the
// curves' area it belongs to).
void DrawTimeMarkers(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect,
                     const LogicalRect& band);
