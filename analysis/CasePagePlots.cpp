// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CasePagePlots.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CasePageLayout.h"
#include "ResultSummary.h"
#include "StaticCapacity.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <cmath>
#include <cstdio>

namespace {

// A force in the display unit, written with two decimals.
std::string ForceText(float kN, int forceUnit, float gravity)
{
    return FormatCaseValue(ForceInUnit(kN, forceUnit, gravity));
}

// The larger of two, the first when it is strictly larger.
float Larger(float a, float b)
{
    return a > b ? a : b;
}

// The smaller of two, the second when the first is strictly larger.
float Smaller(float a, float b)
{
    return a > b ? b : a;
}

// The cursor time's sample, rounded half up; outside the record ValueAt
// gives 0.
float ValueAtCursorSample(const CWaveSeries& series, const CCaseCalc& calc, HoverCursor cursor)
{
    const float dt = calc.GetDt();
    if (!(dt > 0.0f) || !(cursor.timeScale > 0.0f))
        return 0.0f;
    // The cursor fraction with the time scale undone, as a time in the record. Example: duration
    // 40, fraction 0.5, scale 2 give tc 10; dt 0.05 gives index 200.5, cast to 200.
    const float tc = calc.GetDuration() * cursor.fraction / cursor.timeScale;
    const float index = tc / dt + 0.5f;
    // The negated test also rejects a NaN index; the upper bound is the series' own count.
    if (!(index >= 0.0f) || index >= static_cast<float>(series.GetCount()))
        return 0.0f;
    return series.ValueAt(static_cast<int>(index));
}

// One decimal, for the printed caption values.
std::string CaptionText(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

float ValueAtCursor(const CWaveSeries& series, HoverCursor cursor)
{
    // This reads by fraction of the record through ValueAtFraction rather than by rounded sample;
    // a time scale of zero or below gives 0.
    return cursor.timeScale > 0.0f ? series.ValueAtFraction(cursor.fraction / cursor.timeScale) : 0.0f;
}

} // namespace

PlotRange NonFlatRange(float ymax, float ymin)
{
    if (ymax != ymin)
        return {ymax, ymin};
    // Example: a flat curve at 5 becomes 5.5 .. 4.5, and one at 0 becomes 1 .. -1.
    const float half = ymax != 0.0f ? std::fabs(ymax) / 10.0f : 1.0f;
    return {ymax + half, ymin - half};
}

PlotRange WaveScreenRange(const CCaseCalc& calc)
{
    // Symmetric about zero; with both curves at zero, 0 and -0 compare equal, so NonFlatRange
    // turns it into 1 .. -1.
    const float y = 1.1f * Larger(calc.GetWU().AbsPeak(), calc.GetWD().AbsPeak());
    return NonFlatRange(y, -y);
}

PlotRange WavePrintRange(const CCaseCalc& calc)
{
    const float a = Larger(calc.GetWU().AbsPeak(), calc.GetWD().AbsPeak());
    const float m = Smaller(calc.GetWD().MinValue(), calc.GetWU().MinValue());
    // With both minima at or above zero the bottom is a tenth of the larger peak below zero;
    // otherwise the lowest minimum plus a tenth of its depth. Example: a 200 and m -30 give ymin
    // -33.
    const float ymin = m >= 0.0f ? -a / 10.0f : m + m / 10.0f;
    return NonFlatRange(CWaveSeries::NiceScale(a), ymin);
}

PlotRange ResistanceScreenRange(const CCaseCalc& calc)
{
    const CWaveSeries& rsk = calc.GetFMinusZVSeries();
    float p = rsk.PeakValue();
    float m = rsk.MinValue();
    // At least a quarter of the peak below zero, and a quarter of that depth
    // above it.
    if (-p / 4.0f <= m)
        m = -p / 4.0f;
    if (-m / 4.0f > p)
        p = -m / 4.0f;
    // Example: peak 400 and minimum -20 move m to -100; -m/4 = 25 stays below p, so the range is
    // 440 .. -110.
    return NonFlatRange(1.1f * p, 1.1f * m);
}

PlotRange ResistancePrintRange(const CCaseCalc& calc)
{
    const CWaveSeries& total = calc.GetTotalResistanceSeries();
    const CWaveSeries& stat = calc.GetStaticResistanceSeries();
    const float a = Larger(total.PeakValue(), stat.PeakValue());
    float m = std::min(total.MinValue(), stat.MinValue());
    // The negated test also replaces a NaN minimum with a tenth of the larger peak below zero.
    if (!(m < -a / 10.0f))
        m = -a / 10.0f;
    return NonFlatRange(1.1f * a, 1.1f * m);
}

EnergyScreenRanges EnergyScreenRange(const CCaseCalc& calc)
{
    const float d = calc.GetDisplacementSeries().AbsPeak();
    // The energy is divided by 1000 to share y with the displacement; yd is the displacement's own
    // 1.2 times its absolute peak.
    return {1.1f * Larger(calc.GetEnergySeries().AbsPeak() / 1000.0f, d), 1.2f * d};
}

EnergyPrintRanges EnergyPrintRange(const CCaseCalc& calc)
{
    const CWaveSeries& d = calc.GetDisplacementSeries();
    const float p = d.PeakValue();
    float m = d.MinValue();
    // The same tenth-below-zero floor as the resistance print range, here on the displacement
    // alone.
    if (!(m < -p / 10.0f))
        m = -p / 10.0f;
    EnergyPrintRanges ranges;
    ranges.displacement = NonFlatRange(1.1f * p, 1.1f * m);
    const float ye = 1.1f * calc.GetEnergySeries().PeakValue();
    // Example: a displacement range 22 .. -2.2 and ye 50 give an energy range 50 .. -5, the zero
    // line at the same height in both.
    const PlotRange& disp = ranges.displacement;
    // The energy's zero line on the displacement's: the same ratio of top to
    // bottom. Without an energy above zero it takes the displacement's
    // range as it is.
    if (ye > 0.0f && disp.ymax != 0.0f)
        ranges.energy = NonFlatRange(ye, ye * disp.ymin / disp.ymax);
    else
        ranges.energy = disp;
    return ranges;
}

PlotRange StressScreenRange(const CCaseCalc& calc)
{
    const float y = 1.1f * Larger(calc.GetCompressionStressSeries().AbsPeak(), calc.GetTensionStressSeries().AbsPeak());
    return NonFlatRange(y, -y);
}

PlotRange ForcePrintRange(const CCaseCalc& calc)
{
    const CWaveSeries& f = calc.GetForceSeries();
    const CWaveSeries& zv = calc.GetZVSeries();
    const float ymax = std::max(f.AbsPeak(), zv.AbsPeak());
    float ymin = std::min(f.MinValue(), zv.MinValue());
    // A negative minimum goes a tenth deeper; otherwise the bottom is a tenth of the larger
    // absolute peak below zero.
    ymin = ymin < 0.0f ? ymin + ymin / 10.0f : -ymax / 10.0f;
    return NonFlatRange(CWaveSeries::NiceScale(ymax), ymin);
}

PrintCaptionValues WavePrintCaptions(const CCaseCalc& calc)
{
    // WD on the left and WU on the right, as the unit captions CUwDwDlg passes beside them.
    return {CaptionText(calc.GetWD().AbsPeak()), CaptionText(calc.GetWU().AbsPeak())};
}

PrintCaptionValues ResistancePrintCaptions(const CCaseCalc& calc)
{
    return {CaptionText(calc.GetTotalResistanceSeries().AbsPeak()),
            CaptionText(calc.GetStaticResistanceSeries().AbsPeak())};
}

PrintCaptionValues EnergyPrintCaptions(const CCaseCalc& calc)
{
    // The energy is divided by 1000 before its nice scale; the displacement is taken as it is.
    return {CaptionText(CWaveSeries::NiceScale(calc.GetEnergySeries().AbsPeak() / 1000.0f)),
            CaptionText(CWaveSeries::NiceScale(calc.GetDisplacementSeries().AbsPeak()))};
}

PrintCaptionValues ForcePrintCaptions(const CCaseCalc& calc)
{
    // A pile without impedance has no velocity to give.
    const float impedance = calc.GetMaterialWaveSpeed() * calc.GetDensity() * calc.GetArea();
    // The velocity is ZV's absolute peak divided by the impedance, the product of material wave
    // speed, density and area.
    const float velocity = impedance > 0.0f ? calc.GetZVSeries().AbsPeak() / impedance : 0.0f;
    return {CaptionText(CWaveSeries::NiceScale(calc.GetForceSeries().AbsPeak())),
            CaptionText(CWaveSeries::NiceScale(velocity))};
}

namespace {

// Each maximum a record begun inside its blow cannot give shows the dash;
// the curves at the cursor stay as the record holds them.
void DashNone(const CCaseCalc& calc, int fileType, PageRows& rows,
              std::initializer_list<std::pair<std::size_t, CaseValue>> maxima)
{
    // The record's beginning, judged by fileType, gives the set of values it cannot give; rows not
    // listed keep their text whatever that set holds.
    const BegunValues none = BegunValuesOf(BlowRecordBeginning(calc, fileType));
    for (const auto& [row, of] : maxima) {
        if (none.IsNone(of))
            rows.values[row] = kNoValueMark;
    }
}

} // namespace

PageRows WaveRows(const CCaseCalc& calc, HoverCursor cursor, int forceUnit, float gravity)
{
    // The unit in the labels follows the force unit: 0 is kN, any other is t.
    const std::string u = forceUnit == 0 ? "kN" : "t";
    const CWaveSeries& wd = calc.GetWD();
    const CWaveSeries& wu = calc.GetWU();
    PageRows rows;
    rows.caption = "WD-WU";
    rows.labels = {"WDX(" + u + ")", "WUX(" + u + ")", "WD(" + u + ")", "WU(" + u + ")"};
    rows.values = {ForceText(wd.PeakValue(), forceUnit, gravity), ForceText(wu.PeakValue(), forceUnit, gravity),
                   ForceText(ValueAtCursorSample(wd, calc, cursor), forceUnit, gravity),
                   ForceText(ValueAtCursorSample(wu, calc, cursor), forceUnit, gravity)};
    // Both peaks are checked against VMX, so WDX and WUX dash together or not at all.
    DashNone(calc, appSettings().m_nFileType, rows, {{0, CaseValue::VMX}, {1, CaseValue::VMX}});
    return rows;
}

PageRows ResistanceRows(const CCaseCalc& calc, HoverCursor cursor, int forceUnit, float gravity)
{
    const std::string u = forceUnit == 0 ? "kN" : "t";
    const CWaveSeries& rsk = calc.GetFMinusZVSeries();
    PageRows rows;
    rows.caption = "Rsk";
    rows.labels = {"RskMX(" + u + ")", "RskMN(" + u + ")", "Rsk(" + u + ")"};
    // The resistance rows have no dash check; RskMN is the plain minimum, shown with its sign.
    rows.values = {ForceText(rsk.PeakValue(), forceUnit, gravity), ForceText(rsk.MinValue(), forceUnit, gravity),
                   ForceText(ValueAtCursor(rsk, cursor), forceUnit, gravity)};
    return rows;
}

PageRows EnergyRows(const CCaseCalc& calc, HoverCursor cursor, int fileType)
{
    const CWaveSeries& e = calc.GetEnergySeries();
    const CWaveSeries& d = calc.GetDisplacementSeries();
    const float emx = e.PeakValue() / 1000.0f;
    const EnergyTransfer etr = calc.CalcEnergyTransfer();
    PageRows rows;
    rows.caption = "D-Energy";
    // Energy is never converted by the force unit: its unit is kN.m always.
    const std::string kN = "kN";
    rows.labels = {"EMX(" + kN + ".m)", "DMX(mm)", "EFN(" + kN + ".m)", "DFN(mm)", "ETR(%)",
                   "E(" + kN + ".m)", "D(mm)"};
    // EFN is the mean of the energy's tail, not its last sample, and DFN is picked by the record
    // type; energies are divided by 1000 for kN.m.
    rows.values = {FormatCaseValue(emx),
                   FormatCaseValue(d.PeakValue()),
                   FormatCaseValue(e.TailMean() / 1000.0f),
                   FormatCaseValue(FinalDisplacementDFN(d, fileType)),
                   EnergyTransferRatioText(etr.percent),
                   FormatCaseValue(ValueAtCursor(e, cursor) / 1000.0f),
                   FormatCaseValue(ValueAtCursor(d, cursor))};
    // Tips are sized to the values so that index 4 can hold the ETR note; the note tells why no
    // transfer ratio could be given, in the language g_UiLanguage selects.
    rows.tips.resize(rows.values.size());
    rows.tips[4] = NoEtrNote(etr.none, g_UiLanguage != 1);
    DashNone(calc, fileType, rows,
             {{0, CaseValue::EMX}, {1, CaseValue::DMX}, {2, CaseValue::EFN}, {3, CaseValue::DFN}, {4, CaseValue::ETR}});
    // A dashed ETR whose transfer reports EtrNone::Ratio takes the note on where the record began
    // in place of the transfer's own note.
    if (rows.values[4] == kNoValueMark && etr.none == EtrNone::Ratio)
        rows.tips[4] = BegunValuesNote(BlowRecordBeginning(calc, fileType), g_UiLanguage != 1);
    return rows;
}

PageRows StressRows(const CCaseCalc& calc, HoverCursor cursor)
{
    PageRows rows;
    rows.caption = "TS-CS";
    rows.labels = {"CSX(MPa)", "TSX(MPa)", "CS(MPa)", "TS(MPa)"};
    // The stresses are divided by 1000 to go from kN/m2 to MPa.
    rows.values = {FormatCaseValue(calc.CalcMaxCompressionStress() / 1000.0f),
                   FormatCaseValue(calc.CalcMaxTensionStress() / 1000.0f),
                   FormatCaseValue(ValueAtCursor(calc.GetCompressionStressSeries(), cursor) / 1000.0f),
                   FormatCaseValue(ValueAtCursor(calc.GetTensionStressSeries(), cursor) / 1000.0f)};
    // Only the maxima CSX and TSX can dash; the stresses at the cursor always show.
    DashNone(calc, appSettings().m_nFileType, rows, {{0, CaseValue::CSX}, {1, CaseValue::TSX}});
    return rows;
}
