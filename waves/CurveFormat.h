// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "GlobalTables.h"

#include <QString>

#include <array>
#include <optional>

class QSettings;

// Rows of the curve format dialogs: row r edits one curve pen. Rows 2 and 3
// are crossed, so that "Curve WD" edits the wave-down pen 3 and "Curve WU"
// the wave-up pen 2.
int CurveRowPen(int row);

// The pens the Default button puts into the dialog, by pen (not by row).
CurvePenTable DefaultCurvePens();

// The widths a line-width list offers; list index = width - 1.
constexpr int kCurveWidthCount = 5;
constexpr int CurveWidthIndex(int width) { return width - 1; }
constexpr int CurveWidthFromIndex(int index) { return index + 1; }

// Captions of the relabelled rows of the original-wave dialog for the shown
// tab and sensor mode; an empty optional leaves a row's caption as it is.
struct OrgCurveCaptions {
    std::optional<QString> average;  // row 9
    std::optional<QString> channel1; // row 10
    std::optional<QString> channel2; // row 11
    std::optional<QString> first;    // row 14
    std::optional<QString> second;   // row 15
};
OrgCurveCaptions OrgCurveCaptionsFor(int tab, int sensorMode);

// The curve pens as kept between runs, in the group "Curve Format" of a
// settings file. Reading takes only entries that are whole and valid (a
// colour, style 0 or 1, width 1 to 5) and leaves the others as they are.
void ReadCurvePens(QSettings& settings, CurvePenTable& pens);
void WriteCurvePens(QSettings& settings, const CurvePenTable& pens);
