// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

struct PileNodeState;

// The layout of the two signal-matching result pages, apart from painting:
// where each panel goes, what it plots, its caption and the font sizes.
namespace TvxResPageLayout {

// What a panel plots (one operation of the model drawer each).
enum class Plot {
    MeasuredFZv,
    MeasuredUpDown,
    ForceMatch,
    ZvMatch,
    UpWaveMatch,
    DownWaveMatch,
    LoadSettlement,
    ResistanceDistribution,
};

struct Panel {
    QRect rect;
    Plot plot;
    // Empty: the panel carries no caption of the page.
    QString caption;
};

// Caption font, in tenths of a point: h / 4, at most 10 pt.
int CaptionFontTenths(int h);
// The value column's font on the final page: h / 6, at most 7 pt.
int ValueFontTenths(int h);

// Six panels, two columns by three rows; the measured pair at the top left
// is the up and down waves when the compared curve is one of them.
std::vector<Panel> WavePagePanels(int w, int h, char matchCurve);
// Measured pair, the compared curve's match, the load-settlement chart
// (narrowed for the value column) and the resistance distribution.
std::vector<Panel> FinalPagePanels(int w, int h, char matchCurve);

// The value column beside the narrowed load-settlement panel: five lines,
// the first at valueOrigin, each 20 pixels below the last.
QPoint ValueOrigin(int w, int h);
// With toeAtLeast, toe is the least the toe carries (a toe the blow did
// not settle) and reads "Rd ≥ ..."; with totalAtLeast, total is the least
// the pile carries and reads "Ru ≥ ...".
QStringList FinalValueLines(float total, float shaft, float toe, float topSettlement, float toeSettlement,
                            bool toeAtLeast = false, bool totalAtLeast = false);
// The displacement of the record at the index equal to the number of loading
// steps (the first step after the turn); 0 when the test has no such record.
float SettlementAfterLoading(std::span<const PileNodeState> records, int loadingCount);

} // namespace TvxResPageLayout
