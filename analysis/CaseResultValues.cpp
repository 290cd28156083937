// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseResultValues.h"

#include "CCaseCalc.h"
#include "CapacityJc.h"
#include "DataFileType.h"
#include "ResultSummary.h"
#include "AppSettings.h"
#include "StaticCapacity.h"

#include <algorithm>
#include <cstdio>

namespace {

// Factors for the imperial row of the maxima table: velocities and accelerations are multiplied by
// feet per metre and force by kips per kN, while displacement, energy and stress are divided by
// their factors.
constexpr float kFeetPerMetre = 3.28084f;
constexpr float kKipsPerKilonewton = 0.2248f;
constexpr float kMillimetresPerInch = 25.4f;
constexpr float kKilonewtonMetresPerKipFoot = 1.356f;
// MPa in a ksi.
constexpr float kMegapascalsPerKsi = 6.895f;

// Two decimals for a column header, so column 3 (Jc 0.3f) reads "Jc=0.30".
std::string JcHeader(float jc)
{
    char text[32];
    std::snprintf(text, sizeof text, "Jc=%.2f", static_cast<double>(jc));
    return text;
}

} // namespace

float CaseTableJc(int column)
{
    // Divided rather than stepped by 0.1f, so that every column holds the
    // float an engineer typing that Jc would get (3 x 0.1f is not 0.3f).
    return static_cast<float>(column) / 10.0f;
}

float CaseImpedance(const CCaseCalc& calc)
{
    return calc.GetArea() * calc.GetMaterialWaveSpeed() * calc.GetDensity();
}

float PeakAcceleration(const CCaseCalc& calc)
{
    const float z = CaseImpedance(calc);
    const int count = calc.GetCount();
    // GetDt is divided by 1000 so the result is per second; with dt 0.05 this gives 5e-5 s, and a
    // rise of 0.1 m/s becomes 2000 m/s².
    const float dtSeconds = calc.GetDt() / 1000.0f;
    // One difference needs two samples, and both divisions need a positive Z and interval; a NaN Z
    // or interval also fails these negated tests, so the result is 0.
    if (count < 2 || !(z > 0.0f) || !(dtSeconds > 0.0f))
        return 0.0f;
    const CWaveSeries& zv = calc.GetZVSeries();
    // Each sample is divided by z before subtracting, so the rise is a velocity step. The first
    // difference seeds the maximum, so a record whose ZV only falls gives a negative result rather
    // than 0.
    float rise = zv.ValueAt(1) / z - zv.ValueAt(0) / z;
    for (int i = 2; i < count; ++i)
        rise = std::max(rise, zv.ValueAt(i) / z - zv.ValueAt(i - 1) / z);
    return rise / dtSeconds;
}

CaseValueTables MakeCaseValueTables(const CCaseCalc& calc, const std::string& unit, CaseForceToDisplay toDisplay,
                                    int fileType, const DriftNotice& drift)
{
    CaseValueTables t;
    const float area = calc.GetArea();
    // The MPa rows: the force in kN is divided by the section area and then by 1000, with two
    // decimals.
    const auto stress = [area](float kN) { return FormatFixed2(kN / area / 1000.0f); };
    // A static capacity below 0 is marked as none, in kN and in MPa alike.
    const auto capacity = [&t, &drift](float kN, const std::string& shown) {
        // Returns the shown text unchanged unless IsNoCapacity holds. In that case it appends the
        // mark and overwrites t.note with the drift note, built from the same drift and language
        // flag on each call.
        if (!IsNoCapacity(kN))
            return shown;
        // Here, as in the model pages, the language flag is true for every g_UiLanguage except 1.
        t.note = DriftCapacityNote(drift, g_UiLanguage != 1);
        return shown + kNoCapacityMark;
    };

    // The values a record begun inside its blow cannot give are none.
    const RecordBeginning beginning = BlowRecordBeginning(calc, fileType);
    // Asked for each value below: a value it marks shows kNoValueMark instead of a number and
    // skips the capacity test, so it never sets the note.
    const BegunValues none = BegunValuesOf(beginning);
    constexpr CaseValue kMethods[] = {CaseValue::RSP, CaseValue::RMX, CaseValue::RSU};
    // Taken once, before the Jc loop, with the same -1 arguments as the RSW and RMN calls.
    const CCaseCalc::RmxScan scan = calc.CalcRMXScan(-1.0f, -1.0f, -1.0f);
    auto& cap = t.capacities;
    const char* const methods[] = {"RSP", "RMX", "RSU"};
    cap[0][0] = "Case";
    // Method m takes row 1 + 2m (force unit) and row 2 + 2m (MPa): RSP rows 1–2, RMX 3–4, RSU 5–6.
    // This is why the RMX scan below writes rows 3 and 4.
    for (std::size_t m = 0; m < 3; ++m) {
        cap[1 + 2 * m][0] = std::string(methods[m]) + "(" + unit + ")";
        cap[2 + 2 * m][0] = std::string(methods[m]) + "(MPa)";
    }
    for (int i = 0; i < kCaseJcColumns; ++i) {
        const float jc = CaseTableJc(i);
        // Column 0 holds the row names, so Jc column i lands in table column i + 1.
        const auto col = static_cast<std::size_t>(i + 1);
        cap[0][col] = JcHeader(jc);
        // All three methods are computed at the value JcTakenAsGiven returns, while the header
        // shows jc itself.
        const float given = JcTakenAsGiven(jc);
        const float r[] = {calc.CalcRSP(given, -1.0f, -1.0f), calc.CalcRMX(given, -1.0f, -1.0f),
                           calc.CalcRSU(given, -1.0f, -1.0f)};
        for (std::size_t m = 0; m < 3; ++m) {
            if (none.IsNone(kMethods[m])) {
                cap[1 + 2 * m][col] = kNoValueMark;
                cap[2 + 2 * m][col] = kNoValueMark;
                continue;
            }
            // Both rows pass through capacity, so a capacity below 0 carries the mark in the force
            // unit and in MPa alike.
            cap[1 + 2 * m][col] = capacity(r[m], FormatFixed2(toDisplay(r[m])));
            cap[2 + 2 * m][col] = capacity(r[m], stress(r[m]));
        }
        // The scan of RMX, cut short by the record or not, is the same at
        // every Jc.
        if (!none.IsNone(CaseValue::RMX)) {
            // AtLeastText receives the finished cell, no-capacity mark included, and scan.cut
            // decides whether it changes it.
            cap[3][col] = AtLeastText(scan.cut, cap[3][col]);
            cap[4][col] = AtLeastText(scan.cut, cap[4][col]);
        }
    }

    t.singles[0] = {"RAU(" + unit + ")", "RA2(" + unit + ")", "RSW(" + unit + ")", "RMN(" + unit + ")",
                    "CFB(" + unit + ")", "SFT(" + unit + ")"};
    // RAU and RA2 where the record ends before the waves meet are none.
    const CCaseCalc::AutoScan rau = calc.CalcAutoResistanceScan(0);
    const CCaseCalc::AutoScan ra2 = calc.CalcAutoResistanceScan(1);
    // Only RSW and RMN pass through capacity and may set the note; CFB and SFT are just converted
    // and formatted. RAU and RA2 take the scans' own none flags.
    t.singles[1] = {ValueOrNone(rau.none, FormatFixed2(toDisplay(rau.value))),
                    ValueOrNone(ra2.none, FormatFixed2(toDisplay(ra2.value))),
                    capacity(calc.CalcRSW(-1.0f, -1.0f, -1.0f),
                             FormatFixed2(toDisplay(calc.CalcRSW(-1.0f, -1.0f, -1.0f)))),
                    capacity(calc.CalcRMN(-1.0f, -1.0f, -1.0f),
                             FormatFixed2(toDisplay(calc.CalcRMN(-1.0f, -1.0f, -1.0f)))),
                    FormatFixed2(toDisplay(calc.CalcCFB())), FormatFixed2(toDisplay(calc.CalcSFT()))};
    constexpr CaseValue kSingles[] = {CaseValue::RAU, CaseValue::RA2, CaseValue::RSW,
                                      CaseValue::RMN, CaseValue::CFB, CaseValue::SFT};
    // kSingles follows the column order of t.singles, so index i dashes the matching cell after
    // its text was built.
    for (std::size_t i = 0; i < std::size(kSingles); ++i) {
        if (none.IsNone(kSingles[i]))
            t.singles[1][i] = kNoValueMark;
    }
    // A capacity that is none has no note of one below 0.
    if (none.IsNone(CaseValue::RSP))
        t.note.clear();

    // After every capacity above, which may set the note of one below 0.
    if (scan.cut && !none.IsNone(CaseValue::RMX)) {
        const std::string note = RmxAtLeastNote(scan.scannedMs, scan.fullMs, g_UiLanguage != 1);
        // Two spaces join the notes only when one is already there: "" gives just the RMX note,
        // and "X" gives "X  " followed by the RMX note.
        t.note += (t.note.empty() ? "" : "  ") + note;
    }
    // Each flag is true only for a scan that found no value and whose cell is not already dashed;
    // the longer of the two searched spans is passed, and an empty result adds nothing.
    if (const std::string noAuto = NoAutoResistanceNote(rau.none && !none.IsNone(CaseValue::RAU),
                                                        ra2.none && !none.IsNone(CaseValue::RA2),
                                                        std::max(rau.searchedMs, ra2.searchedMs), g_UiLanguage != 1);
        !noAuto.empty())
        t.note += (t.note.empty() ? "" : "  ") + noAuto;
    t.begunNote = BegunValuesNote(beginning, g_UiLanguage != 1);

    const float z = CaseImpedance(calc);
    const CWaveSeries& zv = calc.GetZVSeries();
    const CWaveSeries& displacement = calc.GetDisplacementSeries();
    const CWaveSeries& energy = calc.GetEnergySeries();
    const float forceKN = calc.GetForceSeries().PeakValue();
    const float vmx = zv.PeakValue() / z;
    const float vmn = zv.MinValue() / z;
    const float dmx = displacement.PeakValue();
    const float dfn = FinalDisplacementDFN(displacement, fileType);
    // Energy and stress series are divided by 1000 to reach the kN.m and MPa their columns are
    // labelled with; EFN is the mean of the energy series' tail.
    const float emx = energy.PeakValue() / 1000.0f;
    const float efn = energy.TailMean() / 1000.0f;
    const float csx = calc.CalcMaxCompressionStress() / 1000.0f;
    const float tsx = calc.CalcMaxTensionStress() / 1000.0f;
    const float amx = PeakAcceleration(calc);
    struct Column {
        const char* name;
        std::string si;
        float value;
        const char* imperial;
        float imperialValue;
        CaseValue of;
    };
    // Column c fills rows 0–4 of maxima column c. FMX shows its SI value through toDisplay in the
    // chosen unit, but converts kN directly to kips: 1000 kN gives 224.8 kips whatever the display
    // unit.
    const Column columns[10] = {
        {"VMX", "m/s", vmx, "ft/s", vmx * kFeetPerMetre, CaseValue::VMX},
        {"VMN", "m/s", vmn, "ft/s", vmn * kFeetPerMetre, CaseValue::VMN},
        {"FMX", unit, toDisplay(forceKN), "kips", forceKN * kKipsPerKilonewton, CaseValue::FMX},
        {"DMX", "mm", dmx, "inch", dmx / kMillimetresPerInch, CaseValue::DMX},
        {"DFN", "mm", dfn, "inch", dfn / kMillimetresPerInch, CaseValue::DFN},
        {"EMX", "kN.m", emx, "kipft", emx / kKilonewtonMetresPerKipFoot, CaseValue::EMX},
        {"EFN", "kN.m", efn, "kipft", efn / kKilonewtonMetresPerKipFoot, CaseValue::EFN},
        {"CSX", "MPa", csx, "ksi", csx / kMegapascalsPerKsi, CaseValue::CSX},
        {"TSX", "MPa", tsx, "ksi", tsx / kMegapascalsPerKsi, CaseValue::TSX},
        {"AMX", "m/s²", amx, "ft/s²", amx * kFeetPerMetre, CaseValue::AMX},
    };
    for (std::size_t c = 0; c < 10; ++c) {
        t.maxima[0][c] = columns[c].name;
        t.maxima[1][c] = columns[c].si;
        const bool noValue = none.IsNone(columns[c].of);
        // A quantity marked none dashes both value rows but keeps its name and unit rows.
        t.maxima[2][c] = noValue ? kNoValueMark : FormatFixed2(columns[c].value);
        t.maxima[3][c] = columns[c].imperial;
        t.maxima[4][c] = noValue ? kNoValueMark : FormatFixed2(columns[c].imperialValue);
    }
    // A DFN marked none gets neither the no-set mark nor a setNote, which stays empty.
    if (none.IsNone(CaseValue::DFN))
        return t;
    // A DFN below 0 is no set, marked as a capacity below 0 is.
    if (IsNoSet(dfn)) {
        // Column 4 is DFN in the order of columns above; the mark follows the number in both unit
        // rows.
        t.maxima[2][4] += kNoCapacityMark;
        t.maxima[4][4] += kNoCapacityMark;
    }
    // The set note is built from dfn and the drift, and is told whether the record is a Qtv file.
    t.setNote = DriftSetNote(dfn, drift, fileType == DataFileType::Qtv, g_UiLanguage != 1);
    return t;
}

CaseReadouts MakeCaseReadouts(const CCaseCalc& calc, float fraction, const std::string& unit,
                              CaseForceToDisplay toDisplay, int fileType)
{
    CaseReadouts r;
    const std::string u = "(" + unit + ")";
    r.captions = {"F-ZV", "WD-WU", "TS-CS", "Energy-D"};
    r.labels[0] = {"FMX" + u, "ZVMX" + u, "F" + u, "ZV" + u};
    r.labels[1] = {"WDX" + u, "WUX" + u, "WD" + u, "WU" + u};
    r.labels[2] = {"TSX(MPa)", "CSX(MPa)", "TS(MPa)", "CS(MPa)"};
    r.labels[3] = {"EMX(kN.m)", "DMX(mm)", "Energy(kN.m)", "D(mm)"};

    // Groups 0 and 1 are forces and go through toDisplay; stress and energy groups are divided by
    // 1000 instead.
    const auto force = [toDisplay](float kN) { return FormatFixed2(toDisplay(kN)); };
    const auto at = [fraction](const CWaveSeries& s) { return s.ValueAtFraction(fraction); };
    const CWaveSeries& f = calc.GetForceSeries();
    const CWaveSeries& zv = calc.GetZVSeries();
    const CWaveSeries& wd = calc.GetWD();
    const CWaveSeries& wu = calc.GetWU();
    const CWaveSeries& ts = calc.GetTensionStressSeries();
    const CWaveSeries& cs = calc.GetCompressionStressSeries();
    const CWaveSeries& e = calc.GetEnergySeries();
    const CWaveSeries& d = calc.GetDisplacementSeries();
    // Rows 0 and 1 of each group hold peaks, and rows 2 and 3 hold the curve at the cursor, read
    // by ValueAtFraction.
    r.values[0] = {force(f.PeakValue()), force(zv.PeakValue()), force(at(f)), force(at(zv))};
    r.values[1] = {force(wd.PeakValue()), force(wu.PeakValue()), force(at(wd)), force(at(wu))};
    r.values[2] = {FormatFixed2(calc.CalcMaxTensionStress() / 1000.0f),
                   FormatFixed2(calc.CalcMaxCompressionStress() / 1000.0f), FormatFixed2(at(ts) / 1000.0f),
                   FormatFixed2(at(cs) / 1000.0f)};
    r.values[3] = {FormatFixed2(e.PeakValue() / 1000.0f), FormatFixed2(d.PeakValue()),
                   FormatFixed2(at(e) / 1000.0f), FormatFixed2(at(d))};
    // The maxima a record begun inside its blow cannot give are none; the
    // curves at the cursor stay as the record holds them.
    const BegunValues none = BegunValuesOf(BlowRecordBeginning(calc, fileType));
    // This table maps a group and row to the value that decides its dash: ZVMX, WDX and WUX are
    // all dashed exactly when VMX is none. Only rows 0 and 1 are checked.
    const CaseValue maxima[4][2] = {{CaseValue::FMX, CaseValue::VMX},
                                    {CaseValue::VMX, CaseValue::VMX},
                                    {CaseValue::TSX, CaseValue::CSX},
                                    {CaseValue::EMX, CaseValue::DMX}};
    for (std::size_t g = 0; g < 4; ++g) {
        for (std::size_t k = 0; k < 2; ++k) {
            if (none.IsNone(maxima[g][k]))
                r.values[g][k] = kNoValueMark;
        }
    }
    return r;
}

CaseResultLayout LayoutCaseResultPage(int cx, int cy)
{
    CaseResultLayout page;
    // The plot takes everything left of the 160-pixel strip; with cx 800 the strip starts at x
    // 640.
    const int panel = cx - CaseResultLayout::kPanelWidth;
    page.plot = {0, 0, panel, cy};
    // Each group gets a quarter of cy, truncated: with cy 603, q is 150 and the bottom 3 pixels
    // stay unused.
    const int q = cy / 4;
    for (std::size_t g = 0; g < 4; ++g) {
        const int top = static_cast<int>(g) * q;
        // The group box sits 3 pixels in from the sides of its cell and 5
        // from top and bottom; its rows centre at 1/8, 3/8, 5/8, 7/8 of the
        // box's height below an 8-pixel caption band.
        const int left = panel + 3;
        const int right = cx - 3;
        const int boxTop = top + 5;
        const int boxBottom = top + q - 5;
        const int boxHeight = boxBottom - boxTop;
        page.groups[g] = {left, boxTop, right - left, boxHeight};
        for (std::size_t row = 0; row < 4; ++row) {
            // With cx 800 and cy 600, group 1 has boxTop 155 and boxHeight 140. Row 0 then gives y
            // = 155 + 8 + 130 / 8 - 10 = 169, its label at y 174 and its field at 169.
            const int y = boxTop + 8 + ((boxHeight - 10) * (2 * static_cast<int>(row) + 1)) / 8 - 10;
            // The label reaches the value field (75 rather than 65 pixels)
            // so that the longest, "Energy(kN.m)", is not cut off.
            page.labels[g][row] = {left + 10, y + 5, 75, 20};
            // The value field begins where the label's 75 pixels end (left + 10 + 75) and stops 10
            // pixels short of the box's right edge. In the example above that is x 728, width 59.
            page.values[g][row] = {left + 85, y, right - (left + 85) - 10, 20};
        }
    }
    return page;
}
