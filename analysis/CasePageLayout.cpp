// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CasePageLayout.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "ResultSummary.h"
#include "StaticCapacity.h"

#include <cmath>
#include <cstdio>

namespace {

// Each group's first shared row index and its row count: group 0 holds rows 0-3, group 1 rows 4-10
// and group 2 rows 11-17, eighteen in all as CasePageLayout::kRows.
constexpr int kGroupRows[3][2] = {{0, 4}, {4, 7}, {11, 7}};

// The group box is inset 3 pixels at the sides and 5 at the top and bottom of its band; labels
// stand at x0+13 and edits at x0+88, ending 10 pixels short of the box's inner right edge.
void LayoutGroup(CasePageLayout& page, int group, int x0, int x1, int y0, int y9, int pageRows)
{
    const int h = (y9 - 5) - (y0 + 5);
    page.groups[static_cast<std::size_t>(group)] = {x0 + 3, y0 + 5, (x1 - 3) - (x0 + 3), h};
    const int editWidth = (x1 - 3) - (x0 + 88) - 10;
    const int first = kGroupRows[group][0];
    const int rows = kGroupRows[group][1];
    for (int i = 0; i < rows; ++i) {
        const auto row = static_cast<std::size_t>(first + i);
        if (group < 2) {
            // Row i is centred in the i-th of rows equal slices of h-10. Example: h 110, rows 4, i
            // 0 gives yc = y0+5+100*1/8 = y0+17.
            const int yc = y0 + 5 + (h - 10) * (2 * i + 1) / (2 * rows);
            page.labels[row] = {x0 + 13, yc + 3, 65, 20};
            page.edits[row] = {x0 + 88, yc - 2, editWidth, 20};
            page.shown[row] = true;
        } else if (i < pageRows) {
            // Group 2 spreads only pageRows rows, not its seven, and sits 8 pixels lower with
            // label and edit raised against yc; rows past pageRows are hidden.
            const int yc = y0 + 5 + (h - 10) * (2 * i + 1) / (2 * pageRows) + 8;
            page.labels[row] = {x0 + 13, yc - 5, 65, 20};
            page.edits[row] = {x0 + 88, yc - 10, editWidth, 20};
            page.shown[row] = true;
        } else {
            page.shown[row] = false;
        }
    }
}

} // namespace

float ForceInUnit(float kN, int forceUnit, float gravity)
{
    if (forceUnit == 0)
        return kN;
    // This fallback also keeps the division below from dividing by zero.
    if (std::fabs(gravity) < 0.0001f)
        gravity = 9.8f;
    return kN / gravity;
}

CasePageLayout LayoutCasePage(int cx, int cy, int pageRows, float hoverFraction, float clickFraction)
{
    CasePageLayout page;
    const int plotWidth = cx - CasePageLayout::kColumnWidth;
    page.plot = {0, 0, plotWidth, cy};
    const int n = pageRows;
    // The height splits 5 : 8 : n among the three groups. Example: cy 600 and n 7 give y1 =
    // 3000/20 = 150 and y2 = 7800/20 = 390.
    page.y1 = 5 * cy / (n + 13);
    page.y2 = 13 * cy / (n + 13);
    // Hover and click positions are kept as fractions of the plot width, so a resize maps them
    // onto the new width.
    page.hoverX = static_cast<int>(static_cast<float>(plotWidth) * hoverFraction);
    page.clickX = static_cast<int>(static_cast<float>(plotWidth) * clickFraction);
    LayoutGroup(page, 0, plotWidth, cx, 0, page.y1, n);
    LayoutGroup(page, 1, plotWidth, cx, page.y1, page.y2, n);
    LayoutGroup(page, 2, plotWidth, cx, page.y2, cy, n);
    return page;
}

int MarkerColumn(float t, int width, float duration, float timeScale)
{
    // A zero, negative or NaN duration puts the marker at column 0 instead of dividing by it.
    // Example: t 10, width 500, duration 50, scale 1 gives trunc(100.5) = 100.
    if (!(duration > 0.0f))
        return 0;
    return static_cast<int>(t * static_cast<float>(width) / duration * timeScale + 0.5f);
}

HoverSnap SnapHover(int x, int frameWidth, int peakX, int reflectX, const CCaseCalc& calc, float timeScale)
{
    HoverSnap snap{x, static_cast<float>(x) / static_cast<float>(frameWidth)};
    // Reach is samples per pixel by integer division. Example: 2000 samples over 500 pixels gives
    // 4, so an x within 3 pixels of peakX snaps; fewer samples than pixels gives 0 and nothing
    // snaps.
    const int reach = calc.GetCount() / frameWidth;
    const float duration = calc.GetDuration();
    if (std::abs(x - peakX) < reach) {
        snap.x = peakX;
        snap.fraction = calc.GetPeakTime() * timeScale / duration;
    }
    // The reflection test measures from x after any peak snap, so a cursor caught by the peak
    // moves on only when the two markers themselves lie within reach.
    if (std::abs(snap.x - reflectX) < reach) {
        snap.x = reflectX;
        snap.fraction = calc.GetReflectTime() * timeScale / duration;
    }
    return snap;
}

std::string FormatCaseValue(float value)
{
    return FormatFixed2(value);
}

CaseInfoRows MakeCaseInfoRows(const CCaseCalc& calc, float t, int forceUnit, float gravity)
{
    const std::string unit = forceUnit == 0 ? "kN" : "t";
    const auto force = [&](float kN) { return FormatCaseValue(ForceInUnit(kN, forceUnit, gravity)); };
    const CWaveSeries& f = calc.GetForceSeries();
    const CWaveSeries& zv = calc.GetZVSeries();
    // The hover time goes to the nearest sample index, rounded half up; a zero or negative dt
    // gives sample 0.
    const int i = calc.GetDt() > 0.0f ? static_cast<int>(t / calc.GetDt() + 0.5f) : 0;
    static const char* const kMethods[] = {"RSP", "RMX", "RMN", "RSU"};
    const int method = calc.GetMethod();
    // Methods 1 to 4 name RSP, RMX, RMN and RSU; any other method takes RSP's name, and the same
    // choice picks the CaseValue below, so caption and dash check agree.
    const char* methodName = method >= 1 && method <= 4 ? kMethods[method - 1] : kMethods[0];

    CaseInfoRows rows;
    rows.captions = {"FMX(" + unit + ")", "ZVMX(" + unit + ")", "F(" + unit + ")", "ZV(" + unit + ")",
                     "T(ms)", "dT(ms)", "L(m)", "dL(m)", "C(m/s)",
                     std::string(methodName) + "(" + unit + ")", "Beta"};
    char speed[32];
    // Wave speed times 1000, written with no decimals.
    std::snprintf(speed, sizeof speed, "%.0f", static_cast<double>(calc.GetWaveSpeed() * 1000.0f));
    rows.values = {force(f.PeakValue()), force(zv.PeakValue()), force(f.ValueAt(i)), force(zv.ValueAt(i)),
                   FormatCaseValue(t), FormatCaseValue(calc.GetTimeAfterPeak(t)),
                   FormatCaseValue(calc.GetLength()), FormatCaseValue(calc.GetDepthAtTime(t)), speed,
                   // An RMX whose scan the record cut short is the least it can be.
                   AtLeastText(method == CCaseCalc::MethodRMX && calc.CalcRMXScan().cut,
                               CapacityText(ForceInUnit(calc.CalcByMethod(), forceUnit, gravity))),
                   FormatCaseValue(calc.GetBeta())};
    // The values a record begun inside its blow cannot give are none.
    const BegunValues none = BegunValuesOf(BlowRecordBeginning(calc, appSettings().m_nFileType));
    const CaseValue methodValue[] = {CaseValue::RSP, CaseValue::RMX, CaseValue::RMN, CaseValue::RSU};
    // Only rows 0, 1, 9 and 10 can turn into the dash; the values at the cursor and the fixed
    // lengths in rows 2 to 8 always show.
    const std::pair<std::size_t, CaseValue> begun[] = {{0, CaseValue::FMX},
                                                       {1, CaseValue::VMX},
                                                       {9, methodValue[method >= 1 && method <= 4 ? method - 1 : 0]},
                                                       {10, CaseValue::BETA}};
    for (const auto& [row, of] : begun) {
        if (none.IsNone(of))
            rows.values[row] = kNoValueMark;
    }
    // Beta's caption becomes the letter β whenever the interface language is not 1.
    if (g_UiLanguage != 1)
        rows.captions[10] = "β";
    return rows;
}
