// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportCharts.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CCaseReportModel.h"
#include "CPrintWaveChart.h"
#include "CWaveSeries.h"
#include "CurvePen.h"
#include "ProgramUtils.h"

#include <QBrush>

#include <algorithm>
#include <cmath>

namespace {

// The grey that stays visible between the charts of a group.
const QColor kGroupBackground(100, 100, 100);
// Pen entries of the measured-channel charts.
constexpr int kStrainPen = 15;
constexpr int kAccelPen = 14;

// The legend names keep their trailing blanks: they pad the legend column.
const ResultKind kKinds[kResultKindCount] = {
    {"F-ZV", "F", "ZV       ", "kN", 1.0f, 0, 1, true},
    {"DW-UW", "WU", "WD", "kN", 1.0f, 2, 3, true},
    {"Energy-D", "Energy   ", "D        ", "kN.m", 0.001f, 4, 5, false},
    {"UW-D", "WU", "D         ", "kN", 1.0f, 2, 5, true},
    {"Energy", "Energy   ", nullptr, "kN.m", 0.001f, 4, -1, false},
    {"D", "D         ", nullptr, "mm", 1.0f, 5, -1, false},
    {"Rsk", "Rsk       ", nullptr, "kN", 1.0f, 6, -1, true},
    {"Tp", "TS       ", nullptr, "MPa", 0.001f, 7, -1, false},
};

// Guards the direct kKinds lookups below, which, unlike GetResultKind, do not clamp. An
// out-of-range kind gets no pen and no chart.
bool ValidKind(int kind)
{
    return kind >= 0 && kind < kResultKindCount;
}

// trunc(dpi / 96), at least 1: the screen's line weights on any device.
int ScreenScale(const DeviceContext& dc)
{
    // At 600 dpi this gives 6; at 144 dpi it gives 1, because the cast truncates 1.5.
    return std::max(1, static_cast<int>(static_cast<double>(dc.LogPixelsX()) / 96.0));
}

// Indices 0 to 3 name strain channels 0 to 3 and indices 4 to 7 name accelerometer channels 0 to
// 3, the same numbering that ShownOriginChannels and GetOriginChannel use. A missing channel or
// any other index gives null.
const CWaveSeries* OriginCurve(const CBlowRecord& record, int index)
{
    if (index >= 0 && index < 4) {
        const CStrainChannel* channel = record.GetStrainChannel(index);
        return channel != nullptr ? channel->GetStrainCurve()->GetSeries() : nullptr;
    }
    if (index >= 4 && index < 8) {
        const CAccelChannel* channel = record.GetAccelChannel(index - 4);
        return channel != nullptr ? channel->GetAccelCurve()->GetSeries() : nullptr;
    }
    return nullptr;
}

} // namespace

// Lets the charts draw either a loaded report item or the record open in the program. The model's
// own calc and record each win when set, and each falls back to the open one on its own. Only as
// many check entries as data.curveChecks holds are copied.
CaseReportDrawing MakeReportDrawing(const CCaseReportModel& model, const CCaseCalc* openCalc,
                                    const CBlowRecord* openRecord)
{
    CaseReportDrawing data;
    data.calc = model.m_pReportCalc != nullptr ? model.m_pReportCalc : openCalc;
    data.record = model.m_pReportRecord != nullptr ? model.m_pReportRecord : openRecord;
    std::copy_n(model.m_nCurveChecks.begin(), data.curveChecks.size(), data.curveChecks.begin());
    data.forceUnit = model.m_strForceUnit;
    data.gravity = model.m_fGravity;
    data.format = model.m_nFormat;
    data.timeScale = appSettings().m_fTimeScale;
    data.sensorMode = appSettings().m_nSensorMode;
    // DFN is taken by the type of the record the values come from: the
    // loaded item's, not the one open in the program.
    data.fileType = model.m_pReportCalc != nullptr && model.m_nReportFileType >= 0 ? model.m_nReportFileType
                                                                                    : appSettings().m_nFileType;
    return data;
}

// Clamps rather than rejects: kind -1 yields the first entry and any kind past the end yields the
// last, so callers always get a row.
const ResultKind& GetResultKind(int kind)
{
    return kKinds[std::clamp(kind, 0, kResultKindCount - 1)];
}

// Kinds 1 and 3 share WU, and kinds 2 and 4 share the energy curve; they differ only in their
// second curve, which kinds 4 to 7 lack. Unknown kinds give null.
const CWaveSeries* FirstCurve(const CCaseCalc& calc, int kind)
{
    switch (kind) {
    case 0: return &calc.GetForceSeries();
    case 1:
    case 3: return &calc.GetWU();
    case 2:
    case 4: return &calc.GetEnergySeries();
    case 5: return &calc.GetDisplacementSeries();
    case 6: return &calc.GetFMinusZVSeries();
    case 7: return &calc.GetTensionStressSeries();
    default: return nullptr;
    }
}

// Displacement is the second curve of both Energy-D and UW-D; DrawResultChart gives these two
// kinds their own millimetre scale on the right.
const CWaveSeries* SecondCurve(const CCaseCalc& calc, int kind)
{
    switch (kind) {
    case 0: return &calc.GetZVSeries();
    case 1: return &calc.GetWD();
    case 2:
    case 3: return &calc.GetDisplacementSeries();
    default: return nullptr;
    }
}

// An invalid kind gets an empty pen, so nothing is stroked.
QPen FirstCurvePen(int kind, int widthFactor)
{
    return ValidKind(kind) ? CurvePen(kKinds[kind].firstPen, widthFactor) : QPen(Qt::NoPen);
}

// Kinds whose table entry has secondPen -1 also get an empty pen.
QPen SecondCurvePen(int kind, int widthFactor)
{
    if (!ValidKind(kind) || kKinds[kind].secondPen < 0)
        return QPen(Qt::NoPen);
    return CurvePen(kKinds[kind].secondPen, widthFactor);
}

// Only the first kResultKindCount checks are read. Kinds come out in table order, not in the order
// they were ticked: ticks at entries 1 and 3 give {1, 3}, and callers take the first ones from
// this order.
std::vector<int> CheckedKinds(const std::array<int, 8>& checks)
{
    std::vector<int> kinds;
    for (int k = 0; k < kResultKindCount; ++k)
        if (checks[static_cast<std::size_t>(k)] != 0)
            kinds.push_back(k);
    return kinds;
}

// Landscape is judged only while printing, by the device being wider than it is tall; a square
// page or the screen counts as upright.
bool IsPrintedLandscape(const DeviceContext& dc)
{
    const QSize page = dc.DeviceSize();
    return dc.IsPrinting() && page.width() > page.height();
}

namespace {

// A height of that many points on a page printed on landscape paper, in
// the context's device units; 0 elsewhere.
int LandscapePoints(const DeviceContext& dc, double points)
{
    if (!IsPrintedLandscape(dc))
        return 0;
    // Points are 1/72 inch: 7 pt at 600 dpi is 7 × 600 / 72 = 58.33, which rounds to 58 device
    // units.
    return static_cast<int>(std::lround(points * dc.LogPixelsY() / 72.0));
}

} // namespace

int LeastPrintedTextHeight(const DeviceContext& dc)
{
    return LandscapePoints(dc, 7.0);
}

int LeastChartNumberHeight(const DeviceContext& dc)
{
    return LandscapePoints(dc, 5.5);
}

// Raises a font to the least printed height on landscape paper and leaves it unchanged elsewhere.
// For a non-positive height, the more negative value is the larger size, so std::min keeps the
// bigger one: -40 with a least of 58 becomes -58, and 0 becomes -58.
LogicalFont AtLeastPrintedSize(DeviceContext& dc, LogicalFont font)
{
    const int least = LeastPrintedTextHeight(dc);
    if (least <= 0)
        return font;
    if (font.height <= 0) {
        font.height = std::min(font.height, -least);
        return font;
    }
    // A positive height is compared in device terms. A probe font of -least is selected to read
    // the height the device gives it, then the previously selected font is restored, so the
    // context's selection is unchanged.
    const LogicalFont selected = dc.GetFont();
    LogicalFont probe = font;
    probe.height = -least;
    dc.SelectFont(probe);
    font.height = std::max(font.height, dc.GetTextMetrics().height);
    dc.SelectFont(selected);
    return font;
}

// One three-hundredth of the group's height, but never below 2: a 1200-unit group gets 4 and a
// 300-unit group gets 2.
int ChartGap(int groupHeight)
{
    return std::max(groupHeight / 300, 2);
}

// Maps a time onto width units spanning duration, stretched by timeScale. For example, t = 5,
// width 1000, duration 20 and timeScale 1 give left + 250. A zero, negative or NaN duration
// returns left, which DrawTimeMarkers never draws because it only draws strictly inside.
int MarkerX(float t, int left, int width, float duration, float timeScale)
{
    if (!(duration > 0.0f))
        return left;
    const float offset = t * static_cast<float>(width) / duration * timeScale;
    // A damaged marker far outside the record must not overflow the
    // conversion; it is not drawn either way.
    const float limit = 1.0e8f;
    return left + static_cast<int>(std::clamp(offset, -limit, limit));
}

// On screen the area first shrinks by 5 on each side, and the gap d is 20 (printing) or 10 per 96
// dpi. Arrangement 1 makes a 2×2 grid, and any other value makes one column of four cells (h−4d)/4
// high and w−d wide. The cells are returned as r1, r3, r4, r2: top-left, top-right, bottom-right,
// bottom-left in the grid, and first, third, fourth, second from the top in the column. Printing
// at 600 dpi gives d = 120, so a grid 4000 wide has cells 1940 wide.
std::array<LogicalRect, 4> FourWaveformCells(const LogicalRect& rect, int arrangement, bool printing, int dpiX)
{
    LogicalRect r = rect;
    if (!printing)
        r = {r.left + 5, r.top + 5, r.right - 5, r.bottom - 5};
    const int s = static_cast<int>(static_cast<double>(dpiX) / 96.0);
    const int d = printing ? 20 * s : 10 * s;
    const int w = r.Width();
    const int h = r.Height();
    const bool grid = arrangement == 1;
    const int cw = grid ? (w - d) / 2 : w - d;
    const int ch = grid ? (h - d) / 2 : (h - 4 * d) / 4;
    const LogicalRect r1{r.left, r.top, r.left + cw, r.top + ch};
    const auto below = [ch, d](const LogicalRect& c) {
        return LogicalRect{c.left, c.top + ch + d, c.right, c.bottom + ch + d};
    };
    const LogicalRect r2 = below(r1);
    const LogicalRect r3 = grid ? LogicalRect{r.left + cw + d, r.top, r.right, r.top + ch} : below(r2);
    const LogicalRect r4 = below(r3);
    return {r1, r3, r4, r2};
}

// Walks channel numbers 0 to 3 and, for each, takes its accelerometer before its strain channel,
// keeping at most two of each kind that have a curve to show. With every channel showing, the
// result is 4, 0, 5, 1.
std::vector<int> ShownOriginChannels(const CBlowRecord& record)
{
    std::vector<int> shown;
    int accelKept = 0;
    int strainKept = 0;
    for (int k = 0; k < 4; ++k) {
        const CAccelChannel* accel = record.GetAccelChannel(k);
        if (accel != nullptr && accel->HasCurveToShow() && accelKept < 2) {
            shown.push_back(4 + k);
            ++accelKept;
        }
        const CStrainChannel* strain = record.GetStrainChannel(k);
        if (strain != nullptr && strain->HasCurveToShow() && strainKept < 2) {
            shown.push_back(k);
            ++strainKept;
        }
    }
    return shown;
}

// Indices 4 and up are accelerometers labelled A1 to A4 from index−3. Lower indices are strain
// channels labelled ε with index+1 and a label factor of 1000, except that sensor mode 1 labels
// indices 0 and 1 as A3 and A4 with an acceleration unit.
OriginChannel GetOriginChannel(int index, int sensorMode)
{
    OriginChannel c;
    if (index >= 4) {
        c.label = QStringLiteral("A%1").arg(index - 3);
        c.unit = QStringLiteral("m/s²");
        c.pen = kAccelPen;
        return c;
    }
    c.pen = kStrainPen;
    if (sensorMode == 1 && index < 2) {
        // These inputs carry the third and fourth accelerometers: their
        // curves are accelerations and are labelled as such.
        c.label = QStringLiteral("A%1").arg(index + 3);
        c.unit = QStringLiteral("m/s²");
        return c;
    }
    c.label = QString(QChar(0x03B5)) + QString::number(index + 1);
    c.unit = QStringLiteral("u") + QChar(0x03B5);
    c.labelFactor = 1000.0f;
    return c;
}

// The grey fill shows through the gaps between the charts. Only the first one or two checked kinds
// are drawn; with two, each takes half the height less ChartGap on the inner side.
void DrawResultCurves(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect)
{
    dc.FillRect(rect, QBrush(kGroupBackground));
    const std::vector<int> kinds = CheckedKinds(data.curveChecks);
    if (kinds.empty() || data.calc == nullptr)
        return;
    // The markers run over the curves' areas, whose sides the charts share;
    // the band lies at the foot of the upper curves.
    if (kinds.size() == 1) {
        CPrintWaveChart chart;
        DrawResultChart(dc, data, rect, kinds[0], chart);
        const LogicalRect plot = CPrintWaveChart::PlotArea(rect, false, LeastChartNumberHeight(dc));
        DrawTimeMarkers(dc, data, plot, plot);
    } else {
        // A rect from 0 to 1200 gives g = 4 and m = 600, so the upper chart spans 0–596 and the
        // lower chart 604–1200.
        const int g = ChartGap(rect.Height());
        const int m = (rect.top + rect.bottom) / 2;
        const LogicalRect upperRect{rect.left, rect.top, rect.right, m - g};
        const LogicalRect lowerRect{rect.left, m + g, rect.right, rect.bottom};
        CPrintWaveChart upper;
        DrawResultChart(dc, data, upperRect, kinds[0], upper);
        CPrintWaveChart lower;
        DrawResultChart(dc, data, lowerRect, kinds[1], lower);
        const LogicalRect top = CPrintWaveChart::PlotArea(upperRect, false, LeastChartNumberHeight(dc));
        const LogicalRect bottom = CPrintWaveChart::PlotArea(lowerRect, false, LeastChartNumberHeight(dc));
        DrawTimeMarkers(dc, data, {top.left, top.top, top.right, bottom.bottom}, top);
    }
}

// Needs at least four checked kinds; otherwise a message box is shown and only the white fill
// remains. With more than four, cells[i] takes kinds[i] for the first four in table order. Time
// markers go on the first cell only, and only when the arrangement is 0.
void DrawFourWaveformChart(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect,
                           int arrangement)
{
    dc.FillRect(rect, QBrush(Qt::white));
    const std::vector<int> kinds = CheckedKinds(data.curveChecks);
    if (kinds.size() < 4) {
        ShowInfoBox(g_UiLanguage == 1 ? "When the report format is not Format 1, choose exactly 4 waveforms!"
                                      : "波形选选择必须选择4个");
        return;
    }
    if (data.calc == nullptr)
        return;
    const bool printing = dc.IsPrinting();
    const std::array<LogicalRect, 4> cells = FourWaveformCells(rect, arrangement, printing, dc.LogPixelsX());
    const int s = static_cast<int>(static_cast<double>(dc.LogPixelsX()) / 96.0);
    const int d = printing ? 20 * s : 10 * s;
    // Recomputes the width a one-column cell gets, so that comparing cells[0] with it detects the
    // stacked layout. For example, when printing with a rect 4000 wide and d = 120, a stacked cell
    // is 3880 wide, and wide is false unless the format is 3.
    const int fullWidth = (printing ? rect.Width() : rect.Width() - 10) - d;
    // A one-column chart is as wide as the page; its labels need no
    // enlarging, except on the format Four page, whose column is narrow.
    const bool wide = !(cells[0].Width() == fullWidth && data.format != 3);
    for (std::size_t i = 0; i < 4; ++i) {
        CPrintWaveChart chart;
        chart.SetWide(wide);
        DrawResultChart(dc, data, cells[i], kinds[i], chart);
        if (i == 0 && arrangement == 0) {
            const LogicalRect plot = CPrintWaveChart::PlotArea(cells[0], wide, LeastChartNumberHeight(dc));
            DrawTimeMarkers(dc, data, plot, plot);
        }
    }
}

// Splits the height evenly among the channels that ShownOriginChannels picks, insetting each slot
// by ChartGap at top and bottom. Height 1200 with four channels gives step 300 and g = 4, so the
// slots are top+4 to top+296, top+304 to top+596, and so on. Any remainder of the division is left
// at the bottom.
void DrawOriginCurves(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect)
{
    dc.FillRect(rect, QBrush(kGroupBackground));
    if (data.record == nullptr)
        return;
    const std::vector<int> shown = ShownOriginChannels(*data.record);
    const int n = static_cast<int>(shown.size());
    if (n == 0)
        return;
    const int g = ChartGap(rect.Height());
    const int step = rect.Height() / n;
    for (int j = 0; j < n; ++j) {
        CPrintWaveChart chart;
        DrawOriginChart(dc, data,
                        {rect.left, rect.top + j * step + g, rect.right, rect.top + (j + 1) * step - g},
                        shown[static_cast<std::size_t>(j)], chart);
    }
}

// The vertical range is ±1.1 times the larger absolute peak of the kind's curves. The travel time
// 2L/c goes to the axes (L = 20, c = 4000 gives 0.01), or 0 when the wave speed is not positive.
// Force kinds print the model's force unit when it is not kN.
void DrawResultChart(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect, int kind,
                     CPrintWaveChart& chart)
{
    if (data.calc == nullptr || !ValidKind(kind))
        return;
    const CCaseCalc& calc = *data.calc;
    const ResultKind& info = kKinds[kind];
    const int scale = ScreenScale(dc);
    const QBrush white(Qt::white);
    chart.SetLeastTickHeight(LeastChartNumberHeight(dc));
    chart.Attach(&dc, rect.left, rect.top, rect.right, rect.bottom, &white);

    const CWaveSeries* first = FirstCurve(calc, kind);
    const CWaveSeries* second = SecondCurve(calc, kind);
    float y = first->AbsPeak();
    if (second != nullptr)
        y = std::max(y, second->AbsPeak());
    y *= 1.1f;
    const float t1 = calc.GetPeakTime();
    const float span = calc.GetDuration() / data.timeScale;
    const QString unit =
        info.force && data.forceUnit != "kN" ? QString::fromStdString(data.forceUnit) : QString(info.unit);
    const float waveSpeed = calc.GetWaveSpeed();
    const float travel = waveSpeed > 0.0f ? 2.0f * calc.GetLength() / waveSpeed : 0.0f;

    // The axes are labelled with the peak time at zero; the world is then reset to start at 0, so
    // the series plot from the record's start over the same span.
    chart.SetWorldRect(-t1, span - t1, y, -y);
    chart.SetUnitFactor(data.gravity);
    chart.DrawTimeAxes(CWaveSeries::NiceScale(y / 4.0f), 10.0f, travel, unit, info.labelFactor);
    chart.SetWorldRect(0.0f, span, y, -y);
    chart.DrawSeries(*first, info.firstLegend, FirstCurvePen(kind, scale));
    if (second == nullptr)
        return;
    if (kind == 2 || kind == 3) {
        // Displacement has its own scale on the right edge.
        const float y2 = 1.2f * calc.GetDisplacementSeries().AbsPeak();
        chart.SetWorldRect(0.0f, span, y2, -y2);
        chart.DrawValueAxes(CWaveSeries::NiceScale(y2 / 4.0f), QStringLiteral("mm"), 1.0f);
    }
    chart.DrawSeries(*second, info.secondLegend, SecondCurvePen(kind, scale));
}

// Unlike the result charts, time here runs from 0 over dt × sample count divided by timeScale, the
// range is ±1.1 times the curve's peak, ticks divide it by three, and pile length and wave speed
// come from the record.
void DrawOriginChart(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect, int index,
                     CPrintWaveChart& chart)
{
    if (data.record == nullptr)
        return;
    const CWaveSeries* curve = OriginCurve(*data.record, index);
    if (curve == nullptr)
        return;
    const CBlowRecord& record = *data.record;
    const OriginChannel channel = GetOriginChannel(index, data.sensorMode);
    const int scale = ScreenScale(dc);
    const QBrush white(Qt::white);
    chart.SetLeastTickHeight(LeastChartNumberHeight(dc));
    chart.Attach(&dc, rect.left, rect.top, rect.right, rect.bottom, &white);

    const float y = 1.1f * curve->AbsPeak();
    const float span = record.GetDt() * static_cast<float>(record.GetCount()) / data.timeScale;
    const float waveSpeed = record.GetWaveSpeed();
    const float travel = waveSpeed > 0.0f ? 2.0f * record.GetPileLength() / waveSpeed : 0.0f;
    chart.SetWorldRect(0.0f, span, y, -y);
    chart.DrawTimeAxes(CWaveSeries::NiceScale(y / 3.0f), 10.0f, travel, channel.unit, channel.labelFactor);
    chart.DrawSeries(*curve, QString(), CurvePen(channel.pen, scale));

    // The channel's name in the row above its curve, clear of it.
    const LogicalRect plot = CPrintWaveChart::PlotArea(rect, false, LeastChartNumberHeight(dc));
    // The label font is four fifths of the strip between the chart's top and its plot area, at
    // least 1. It is right-aligned to the plot's right edge, and alignment is reset to left/top
    // afterwards for later text.
    dc.SelectFont(LogicalFont{std::max(1, (plot.top - rect.top) * 4 / 5), 400, 0, QStringLiteral("Verdana")});
    dc.SetTextAlign(DeviceContext::AlignRight | DeviceContext::AlignTop);
    dc.TextOut(plot.right, rect.top, channel.label);
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
}

// Dashed lines mark the onset, peak and reflection times strictly inside rect, black when printing
// and green on screen. If the peak lies left of the right edge, a hatched, outlined band runs from
// the peak to the reflection, clipped at that edge, between 1/8 and 1/12 of band's height above
// its bottom. A band from 0 to 1200 gives rows 1050 to 1100.
void DrawTimeMarkers(DeviceContext& dc, const CaseReportDrawing& data, const LogicalRect& rect, const LogicalRect& band)
{
    if (data.calc == nullptr)
        return;
    const CCaseCalc& calc = *data.calc;
    const int w = rect.Width();
    const int h = rect.Height();
    const float duration = calc.GetDuration();
    const int x0 = MarkerX(calc.GetOnsetTime(), rect.left, w, duration, data.timeScale);
    const int x1 = MarkerX(calc.GetPeakTime(), rect.left, w, duration, data.timeScale);
    int x2 = MarkerX(calc.GetReflectTime(), rect.left, w, duration, data.timeScale);

    const QColor colour = dc.IsPrinting() ? QColor(Qt::black) : QColor(0, 150, 0);
    dc.SelectPen(QPen(colour, 1, Qt::DashLine));
    for (const int x : {x0, x1, x2}) {
        if (x > rect.left && x < rect.right) {
            dc.MoveTo(x, rect.top);
            dc.LineTo(x, rect.top + h);
        }
    }

    if (x1 >= rect.right)
        return;
    x2 = std::min(x2, rect.right);
    const int bandTop = band.bottom - band.Height() / 8;
    const int bandBottom = band.bottom - band.Height() / 12;
    dc.FillRect({x1, bandTop, x2, bandBottom}, QBrush(Qt::black, Qt::FDiagPattern));
    dc.SelectPen(QPen(Qt::black, 1, Qt::SolidLine));
    dc.MoveTo(x1, bandTop);
    dc.LineTo(x2, bandTop);
    dc.LineTo(x2, bandBottom);
    dc.LineTo(x1, bandBottom);
    dc.LineTo(x1, bandTop);
}
