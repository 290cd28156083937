// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct DriftNotice;
class CBlowRecord;
class CCaseCalc;
class CTvxModel;
class CaseChartPrinter;
class DeviceContext;
class QPainter;
class QRect;
struct TestParamBlock;

// What every page's drawing reaches, in 0.01 inch: 8 inches across (the
// final-result picture) and 11 down (the CASE page's channel list).
constexpr int kCurvePageWidth = 800;
constexpr int kCurvePageHeight = 1100;

// The pages the main frame prints with Curve Print: in the CASE modes one
// page of CASE quantities with the wave and capacity charts; in the
// signal-matching modes a summary page with the segment table, pages that
// continue the table, a last table page with the averages and a page of
// soil-model parameters with the final-result picture.
//
// Every page is drawn in 0.01-inch units with y upwards from the top-left
// corner of the printable area, so every y below that corner is negative.
// Forces are printed in the force unit chosen in the settings, under
// captions that name it.

// --- Paging of the signal-matching document -----------------------------------

struct TvxPrintPaging {
    static constexpr int kRowsFirstPage = 28;
    static constexpr int kRowsPerPage = 34;
    // The rows of "Avg. Shaft" and "Toe" that close the table.
    static constexpr int kAverageRows = 2;
    int printPages = 2;
    int fullPages = 0;
    // Segment rows on the last table page.
    int lastRows = 0;
    // The averages close the table on the first page.
    bool averagesOnFirstPage = true;
};

// Up to 26 segments: the summary, which closes the table with the
// averages, and the soil-model page. Beyond, the further segments fill
// continuation pages of up to 34 rows and the rest goes onto a last table
// page, which holds the averages: the two rows of averages never fall off
// a page that the segments fill.
TvxPrintPaging CountTvxPrintPages(int segments);

enum class TvxPrintPage { Summary, Continuation, LastTable, SoilModel, None };

// Which page page (from 1) of the document is; None outside it.
TvxPrintPage RouteTvxPage(const TvxPrintPaging& paging, int page);

// --- The segment table -------------------------------------------------------

struct TvxSegmentRow {
    int segment = 0;
    float distance = 0.0f; // below the gauges, m
    float depth = 0.0f;    // below grade, m
    float ru = 0.0f;
    float force = 0.0f; // left in the pile below the segment
    float sum = 0.0f;   // of Ru from segment 0 on
    float unitDepth = 0.0f;
    float unitArea = 0.0f;
    float damping = 0.0f;

    // The nine column texts.
    std::array<QString, 9> Texts() const;
};

// Rows 0 to rows - 1 of the table. A row beyond the pile's last segment
// shows its number and distance, no resistance or damping, and the force
// and sum of the last segment. gradeOffset is the length of pile between
// the gauges and the grade: the test length less the embedded length.
std::vector<TvxSegmentRow> TvxSegmentRows(const CTvxModel& model, int rows, float gradeOffset);

// The means over all segments of Ru, R x C, R and J.
struct TvxAverages {
    float ru = 0.0f;
    float unitDepth = 0.0f;
    float unitArea = 0.0f;
    float damping = 0.0f;
};
TvxAverages TvxShaftAverages(const CTvxModel& model);

// "V->F" and the like: the measured curve the model is driven with, then
// the curve compared, as the comparison menu names them.
QString TvxComparisonText(char matchCurve);

// What the signal-matching pages show beside the model.
struct TvxPrintInput {
    int blowCount = 0;
    float gradeOffset = 0.0f;
};

// Page 1: the two result lines, the caption band and up to 28 table rows,
// closed with the averages where they fit; under the table noteLines, the
// drift correction's sentence of the blow the fit matched (CaseNoteLines),
// so that the page that states the total states it too.
void PrintTvxSummary(DeviceContext& dc, const CTvxModel& model, const TvxPrintInput& input,
                     const QStringList& noteLines = {});
// How far down page 1 reaches with that many note lines, 0.01 inch.
int TvxSummaryHeight(int noteLines);
// Page page (from 2): up to 34 further rows.
void PrintTvxContinuation(DeviceContext& dc, const CTvxModel& model, const TvxPrintInput& input, int page);
// The rows left after the full pages, then "Avg. Shaft" and "Toe".
void PrintTvxLastTable(DeviceContext& dc, const CTvxModel& model, const TvxPrintInput& input,
                       const TvxPrintPaging& paging);
// The soil-model table, under it what the fit's verdict says (with the
// sentence of the drift notice of the blow the fit matched, drift), and
// picture, which draws the final-result page into its rectangle (800 x 680,
// y down), which lands 3.49 to 10.29 inches below the top of the printable
// area. The model is run first.
void PrintSoilModelPage(DeviceContext& dc, CTvxModel& model, const DriftNotice& drift,
                        const std::function<void(QPainter&, const QRect&)>& picture);

// --- The CASE page -------------------------------------------------------------

struct CasePageHeader {
    QString project;
    QString instrumentModel;
    QString pileId;
    // Year-month-day of printing, "2026-12-14".
    QString date;
};

// The 22 quantity rows, "NOBN:..." to "EA/C:...".
QStringList CaseQuantityTexts(const CCaseCalc& calc, const CBlowRecord& blow, int blowCount);

// One row per channel switched on, first those of the acceleration group,
// then those of the strain group: "CFA0:..." and "RPA0:...", or "CFE" and
// "RPE".
std::vector<std::pair<QString, QString>> CaseChannelTexts(const TestParamBlock& params);

// The notes that go under the lists (why a capacity below 0 is none, the
// drift correction's notice), in lines as wide as the page in their font.
QStringList CaseNoteLines(DeviceContext& dc, const std::vector<std::string>& notes);
// How far down the page reaches with that many note lines, 0.01 inch.
int CasePageHeight(int noteLines);

// The whole page; charts may be null (the page then has no charts).
void PrintCasePage(DeviceContext& dc, const CasePageHeader& header, const QStringList& quantities,
                   const std::vector<std::pair<QString, QString>>& channels, CaseChartPrinter* charts,
                   const QStringList& noteLines = {});
