// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ChannelPageLayout.h"

#include "NumericGuards.h"

#include <algorithm>

namespace ChannelPageLayout {

// The number of slots whose flag is true, from 0 to 8.
int CountVisible(const Visibility& visible)
{
    return static_cast<int>(std::count(visible.begin(), visible.end(), true));
}

// With four or fewer curves the page is cy high; beyond that it grows by a quarter of cy per
// curve. For example, cy 600 with 6 curves gives 900.
int PageHeight(int cy, int visibleCount)
{
    const float quarters = static_cast<float>(visibleCount) / 4.0f;
    const float scale = quarters > 1.0f ? quarters : 1.0f;
    return TruncToIndex(static_cast<float>(cy) * scale);
}

std::array<Edges, kSlots> ColumnBands(const Visibility& visible, int right, int bottom)
{
    const int m = CountVisible(visible);
    // A bottom of 800 with 3 visible slots gives 266 px bands. With none visible the divisor is 8
    // and no band is filled.
    const int band = bottom / (m > 0 ? m : kSlots);
    std::array<Edges, kSlots> bands{};
    int k = 0;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        if (!visible[slot])
            continue;
        bands[slot] = {right - kValueColumnWidth, k * band, right, (k + 1) * band};
        ++k;
    }
    return bands;
}

Edges GroupBox(const Edges& band)
{
    return {band.left + 3, band.top + 5, band.right - 3, band.bottom - 5};
}

namespace {

// Row centres sit at odd eighths of the group height less 10, moved up 2. Labels sit 5 px below
// this top.
int RowTop(const Edges& group, int row)
{
    return group.top + ((group.bottom - group.top - 10) * (2 * row + 1)) / 8 - 2;
}

} // namespace

QRect RowLabel(const Edges& group, int row)
{
    return {group.left + 10, RowTop(group, row) + 5, 70, 20};
}

QRect RowReadout(const Edges& group, int row)
{
    const int left = group.left + 90;
    return {left, RowTop(group, row), std::max(0, group.right - left - 10), 20};
}

Edges PaintStrip(int w, int h, int visibleCount, int k)
{
    // With no visible curves the band is 0, so every strip collapses to the edges 2 and -2.
    const int band = visibleCount > 0 ? h / visibleCount : 0;
    return {0, k * band + 2, w, (k + 1) * band - 2};
}

// Groups are tested in slot order, and hidden slots are skipped.
int CurveAtY(int y, const Visibility& visible, const std::array<Edges, kSlots>& groups)
{
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        if (visible[slot] && groups[slot].top - 1 < y && y < groups[slot].bottom + 3)
            return static_cast<int>(slot);
    }
    return -1;
}

// Name F, number 1 and unit kN give caption F1 and rows FMX1(kN), FMN1(kN), F1(kN) and T(ms); with
// final, row 1 is FFN1(kN).
CurveLabels MakeCurveLabels(const QString& name, const QString& number, const QString& unit, bool final)
{
    const QString bracketed = number + QLatin1Char('(') + unit + QLatin1Char(')');
    return {name + number,
            {name + QStringLiteral("MX") + bracketed,
             name + (final ? QStringLiteral("FN") : QStringLiteral("MN")) + bracketed, name + bracketed,
             QStringLiteral("T(ms)")}};
}

} // namespace ChannelPageLayout
