// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TvxResPageLayout.h"

#include "PileNodeState.h"

#include <algorithm>

namespace TvxResPageLayout {

namespace {

Panel MeasuredPanel(QRect rc, char matchCurve)
{
    // Only the up and down letters switch the measured pair to the wave pair; every other letter
    // keeps force against ZV.
    const bool upDown = matchCurve == 'U' || matchCurve == 'D';
    return {rc, upDown ? Plot::MeasuredUpDown : Plot::MeasuredFZv,
            upDown ? QStringLiteral("DW-UW") : QStringLiteral("F-ZV")};
}

Panel MatchPanel(QRect rc, char matchCurve)
{
    switch (matchCurve) {
    case 'U': return {rc, Plot::UpWaveMatch, QStringLiteral("Up Wave Result")};
    case 'D': return {rc, Plot::DownWaveMatch, QStringLiteral("Down Wave Result")};
    case 'V': return {rc, Plot::ZvMatch, QStringLiteral("ZV Result")};
    // 'F' and any letter not listed plot the force match.
    default: return {rc, Plot::ForceMatch, QStringLiteral("F Result")};
    }
}

} // namespace

int CaptionFontTenths(int h)
{
    // Example h = 300 gives 75 tenths (7.5 pt). From h = 400 on, the cap of 100 applies.
    return std::min(h / 4, 100);
}

int ValueFontTenths(int h)
{
    return std::min(h / 6, 70);
}

std::vector<Panel> WavePagePanels(int w, int h, char matchCurve)
{
    // Each cell is half the width and a third of the height, less 40 pixels of margin. For w =
    // 1000 and h = 900 a panel is 460 × 260, the right column starts at x = 520 and row 1 at y =
    // 320.
    const int pw = w / 2 - 40;
    const int ph = h / 3 - 40;
    const auto at = [&](int column, int row) {
        return QRect(column == 0 ? 20 : w / 2 + 20, row * h / 3 + 20, pw, ph);
    };
    // The load-settlement chart keeps its title, legends and load numbers
    // above its box: it takes the whole row but a margin of 5, so that its
    // box keeps a readable height where a wave pair needs less.
    const QRect loadSettlement(w / 2 + 20, 5, pw, h / 3 - 10);
    // The top-right cell of the grid is not used; the load-settlement chart stands there instead.
    return {
        MeasuredPanel(at(0, 0), matchCurve),
        {loadSettlement, Plot::LoadSettlement, QStringLiteral("PS/QS Result")},
        {at(0, 1), Plot::ZvMatch, QStringLiteral("ZV Result")},
        {at(1, 1), Plot::ForceMatch, QStringLiteral("F Result")},
        {at(0, 2), Plot::DownWaveMatch, QStringLiteral("Down Wave Result")},
        {at(1, 2), Plot::UpWaveMatch, QStringLiteral("Up Wave Result")},
    };
}

std::vector<Panel> FinalPagePanels(int w, int h, char matchCurve)
{
    const int pw = w / 2 - 40;
    const int ph = h / 2 - 40;
    const int right = w / 2 + 20;
    const int lower = h / 2 + 20;
    // The load-settlement panel is 120 pixels narrower than pw, which leaves room for the value
    // column placed by ValueOrigin.
    return {
        MeasuredPanel(QRect(20, 20, pw, ph), matchCurve),
        MatchPanel(QRect(right, 20, pw, ph), matchCurve),
        {QRect(20, lower, pw - 120, ph), Plot::LoadSettlement, QStringLiteral("PS/QS Result")},
        {QRect(right, lower, pw, ph), Plot::ResistanceDistribution, QString()},
    };
}

QPoint ValueOrigin(int w, int h)
{
    // 20 pixels right of the narrowed panel's right edge (w/2 - 140).
    return {w / 2 - 120, h / 2 + 20 + 45};
}

QStringList FinalValueLines(float total, float shaft, float toe, float topSettlement, float toeSettlement,
                            bool toeAtLeast, bool totalAtLeast)
{
    // asprintf is variadic and %f reads a double, so each float is converted explicitly.
    const auto line = [](const char* format, float v) { return QString::asprintf(format, static_cast<double>(v)); };
    return {line(totalAtLeast ? "Ru \u2265 %.2f kN" : "Ru = %.2f kN", total), line("Rs = %.2f kN", shaft),
            line(toeAtLeast ? "Rd \u2265 %.2f kN" : "Rd = %.2f kN", toe),
            line("D Top = %.2f mm", topSettlement), line("D Bottom = %.2f mm", toeSettlement)};
}

float SettlementAfterLoading(std::span<const PileNodeState> records, int loadingCount)
{
    // A negative count, or one at or past the end of the records, gives 0 instead of reading
    // outside the span.
    if (loadingCount < 0 || static_cast<std::size_t>(loadingCount) >= records.size())
        return 0.0f;
    return records[static_cast<std::size_t>(loadingCount)].u;
}

} // namespace TvxResPageLayout
