// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QRect>

class QLabel;
class QLineEdit;

// The arithmetic of the value column right of the plot of the two-panel
// wave pages (force and ZV over wave down and up, over energy and
// displacement, the averaged pages): group boxes of read-only value fields,
// one row a field with its label. Integer divisions truncate, as the pages
// have always laid themselves out.
namespace ValueColumn {

// Width of the column right of the plot.
constexpr int kWidth = 160;

// The group box in the band from (left, top) to (right, bottom): 3 pixels in
// at the sides, 5 at top and bottom.
QRect GroupBox(int left, int top, int right, int bottom);
// Centre y of row j of count rows spread over a group box.
int RowCentre(const QRect& group, int j, int count);
// The value field and the label of a row centred at y in a group box.
QRect RowField(const QRect& group, int centre);
QRect RowLabel(const QRect& group, int centre);
// Height of the upper group of an averaged page with that many channels
// shown, out of a column cy high: its 2n + 2 rows against the lower group's
// three.
int AverageUpperHeight(int cy, int shownChannels);
// Places row j of count rows of a group box: its value field and its label,
// the label fitted.
void PlaceRow(const QRect& group, int j, int count, QLabel* label, QLineEdit* field);
// Sets a label whose text is wider than the label (such as "EMX(kN.m)" in
// its 60 pixels, or "AMX3(m/s^2)" in the 70 of a channel page) in a smaller
// font until it fits, down to 6 points, rather than cutting it off; a label
// that fits gets the page's font back.
void FitLabel(QLabel* label);

} // namespace ValueColumn
