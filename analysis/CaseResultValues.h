// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DriftNotice.h"

#include <array>
#include <string>

class CCaseCalc;

// What the CASE result view shows, apart from its widgets: the texts of the
// three value tables, the sixteen readouts of the wave-result page and the
// layout of that page. Forces come in kN and go through toDisplay into the
// unit the engineer chose; unit is that unit's text ("kN" or "t").
using CaseForceToDisplay = float (*)(float kN);

// The damping factors of the capacity table: 0.0, 0.1, ..., 1.0.
constexpr int kCaseJcColumns = 11;
float CaseTableJc(int column);

struct CaseValueTables {
    // Row names in column 0; the Jc headers in row 0; RSP, RMX and RSU in
    // the force unit and in MPa over the pile section.
    std::array<std::array<std::string, 1 + kCaseJcColumns>, 7> capacities;
    // Names in row 0, values in row 1: RAU, RA2, RSW, RMN, CFB, SFT.
    std::array<std::array<std::string, 6>, 2> singles;
    // One column a quantity: name, SI unit, SI value, imperial unit,
    // imperial value.
    std::array<std::array<std::string, 10>, 5> maxima;
    // Where a static capacity above is below 0 and so marked: why it is
    // none (the drift correction first where it gives notice); empty
    // otherwise.
    std::string note;
    // Where the record begins inside its blow and some values are none (the
    // dash): which, and why; empty otherwise.
    std::string begunNote;
    // Where DFN is below 0 (marked "*") or the drift correction moved it
    // far: why, and by how much; empty otherwise.
    std::string setNote;
};

// fileType: the record type shown (appSettings().m_nFileType), which
// decides how DFN is taken; drift: what the blow's velocity drift
// corrections moved.
CaseValueTables MakeCaseValueTables(const CCaseCalc& calc, const std::string& unit, CaseForceToDisplay toDisplay,
                                    int fileType, const DriftNotice& drift = DriftNotice());

// The impedance Z = A c rho in kN per m/s, so that ZV / Z is a velocity.
float CaseImpedance(const CCaseCalc& calc);
// The largest rise of the velocity ZV / Z from one sample to the next,
// divided by the sample interval: m/s². 0 for a record of fewer than two
// samples or a pile without impedance.
float PeakAcceleration(const CCaseCalc& calc);

// The four groups of the wave-result page: F-ZV, WD-WU, TS-CS, Energy-D.
// Rows 0 and 1 hold the maxima of the record, rows 2 and 3 the values at the
// cursor, which sits at fraction of the record (0 the first sample).
struct CaseReadouts {
    std::array<std::string, 4> captions;
    std::array<std::array<std::string, 4>, 4> labels;
    std::array<std::array<std::string, 4>, 4> values;
};
// fileType: the record type shown (appSettings().m_nFileType), which tells
// which maxima a record begun inside its blow cannot give.
CaseReadouts MakeCaseReadouts(const CCaseCalc& calc, float fraction, const std::string& unit,
                              CaseForceToDisplay toDisplay, int fileType = -1);

// Where the controls of the wave-result page go in a client area of cx x
// cy: the plot frame at the left, four groups of four rows in the 160-pixel
// strip at the right. All divisions truncate.
struct ResultRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
struct CaseResultLayout {
    static constexpr int kPanelWidth = 160;
    ResultRect plot;
    std::array<ResultRect, 4> groups{};
    std::array<std::array<ResultRect, 4>, 4> labels{};
    std::array<std::array<ResultRect, 4>, 4> values{};
};
CaseResultLayout LayoutCaseResultPage(int cx, int cy);
