// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>
#include <vector>

class CCaseCalc;

// What the four CASE pages plot and write into their own rows, apart from
// their widgets: the vertical ranges of the lower plots on screen and in
// print, and the captions, labels and values of the page group.

// A vertical world range: y at the top and at the bottom of a plot.
struct PlotRange {
    float ymax = 0.0f;
    float ymin = 0.0f;
};

// A range of no height (a curve that is zero throughout) has no scale to
// map with; it becomes a small symmetric range about its value, a tenth of
// the value either side, or 1 when the value is 0.
PlotRange NonFlatRange(float ymax, float ymin);

// Wave down and wave up: +-1.1 x the larger magnitude on screen; in print
// a nice top and at least a tenth of the larger peak below zero.
PlotRange WaveScreenRange(const CCaseCalc& calc);
PlotRange WavePrintRange(const CCaseCalc& calc);
// Resistance: F - ZV on screen, reaching at least a quarter of its peak
// below zero (and a quarter of that depth above); R[T] and R[S] in print.
PlotRange ResistanceScreenRange(const CCaseCalc& calc);
PlotRange ResistancePrintRange(const CCaseCalc& calc);
// Energy (kN.m) and displacement (mm) on screen: y the half-height of the
// time axes and the energy, yd that of the displacement.
struct EnergyScreenRanges {
    float y = 0.0f;
    float yd = 0.0f;
};
EnergyScreenRanges EnergyScreenRange(const CCaseCalc& calc);
// In print the displacement sets the axes; the energy (kN.mm) is scaled to
// its own peak with the zero line where the displacement has it.
struct EnergyPrintRanges {
    PlotRange displacement;
    PlotRange energy;
};
EnergyPrintRanges EnergyPrintRange(const CCaseCalc& calc);
// Compression and tension stress (kN/m2): +-1.1 x the larger magnitude.
PlotRange StressScreenRange(const CCaseCalc& calc);
// The printed F and ZV plot: a nice top, at least a tenth below zero.
PlotRange ForcePrintRange(const CCaseCalc& calc);

// The value texts ("%.1f") of a printed plot's two caption blocks, each the
// size of the curve named on its side: WD and WU peaks (kN); R[T] and R[S]
// peaks (kN); nice scales of the energy (kN.m) and the displacement (mm);
// nice scales of F (kN) and of the velocity ZV / Z (m/s).
struct PrintCaptionValues {
    std::string left;
    std::string right;
};
PrintCaptionValues WavePrintCaptions(const CCaseCalc& calc);
PrintCaptionValues ResistancePrintCaptions(const CCaseCalc& calc);
PrintCaptionValues EnergyPrintCaptions(const CCaseCalc& calc);
PrintCaptionValues ForcePrintCaptions(const CCaseCalc& calc);

// The page group of a page: its caption and one label and value text a row
// (rows 11 on).
struct PageRows {
    std::string caption;
    std::vector<std::string> labels;
    std::vector<std::string> values;
    // Beside a value that needs it (a dash), why; empty or shorter than
    // values where none does.
    std::vector<std::string> tips;
};

// Where the hover cursor is: its fraction of the plot width and the time
// scale in effect.
struct HoverCursor {
    float fraction = 0.0f;
    float timeScale = 1.0f;
};

// WDX, WUX (signed maxima), WD and WU at the cursor's nearest sample, in
// the display force unit.
PageRows WaveRows(const CCaseCalc& calc, HoverCursor cursor, int forceUnit, float gravity);
// RskMX, RskMN and Rsk at the cursor of F - ZV, in the display force unit.
PageRows ResistanceRows(const CCaseCalc& calc, HoverCursor cursor, int forceUnit, float gravity);
// EMX, DMX, EFN, DFN (by the record type, fileType), ETR ("—" where the
// blow has none, the reason in its tip),
// E and D at the cursor; kN.m and mm whatever the force unit.
PageRows EnergyRows(const CCaseCalc& calc, HoverCursor cursor, int fileType);
// CSX, TSX, CS and TS at the cursor, in MPa whatever the force unit.
PageRows StressRows(const CCaseCalc& calc, HoverCursor cursor);

