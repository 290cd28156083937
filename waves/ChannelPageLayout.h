// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QRect>
#include <QString>

#include <array>

// The arithmetic of a channel-wave page, apart from its widgets: eight curve
// slots, each visible one a horizontal band of the drawing panel with a
// group of four readouts in the column at the right. All divisions are
// integer divisions that truncate toward zero, as the pages have always
// laid themselves out.
namespace ChannelPageLayout {

constexpr int kSlots = 8;
constexpr int kRows = 4;
// Width of the readout column right of the panel.
constexpr int kValueColumnWidth = 180;

using Visibility = std::array<bool, kSlots>;

// A rectangle by its edges; right and bottom lie just outside it.
struct Edges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    QRect ToRect() const { return {left, top, right - left, bottom - top}; }
    bool operator==(const Edges&) const = default;
};

int CountVisible(const Visibility& visible);

// Height of the page for a client area cy high: each curve keeps at least a
// quarter of it, so with more than four curves the page grows and scrolls.
int PageHeight(int cy, int visibleCount);

// The band of slot k of the readout column of a page right wide and bottom
// high: the k-th visible slot gets the k-th band of (bottom - top) / m,
// m the visible count (8 when none is); a hidden slot gets an empty box.
std::array<Edges, kSlots> ColumnBands(const Visibility& visible, int right, int bottom);
// The group box inside a band: 3 pixels in at the sides, 5 at top and bottom.
Edges GroupBox(const Edges& band);
// Label and readout of row 0..3 in a group box; the rows sit at 1/8, 3/8,
// 5/8 and 7/8 of it.
QRect RowLabel(const Edges& group, int row);
QRect RowReadout(const Edges& group, int row);

// The strip the k-th visible curve is drawn into on a picture w x h: a band
// of h / n with 2 pixels left grey above and below.
Edges PaintStrip(int w, int h, int visibleCount, int k);

// The slot whose group box holds y (top - 1 < y < bottom + 3 in the group's
// edges), the first visible one that does; -1 for none. The top 5 and the
// bottom 2 rows of every band so select nothing.
int CurveAtY(int y, const Visibility& visible, const std::array<Edges, kSlots>& groups);

// The texts of a slot registered by name, number and unit: the caption
// name + number and the rows name + "MX"/"MN" (or "FN" with final) + number
// + "(unit)", name + number + "(unit)" and "T(ms)".
struct CurveLabels {
    QString caption;
    std::array<QString, kRows> rows;
};
CurveLabels MakeCurveLabels(const QString& name, const QString& number, const QString& unit, bool final);

} // namespace ChannelPageLayout
