// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DrawWaveTool.h"

#include <QFontMetrics>
#include <QStringList>

// Ticks of one axis of a depth chart: count intervals of spacing pixels
// over the band, labelled "%.1f" from the start value in steps of the
// (possibly doubled) step, the last tick with the end value.
struct DepthAxisTicks {
    int count = 0;
    int spacing = 0;
    float step = 0.0f;
    QStringList labels; // count + 1 labels, none when count is 0
};

// The ticks from start to end in steps of step over a band of bandLength
// pixels: one interval more when the steps fall short of the end by more
// than 0.0001; while the intervals are narrower than minSpacing and more
// than one is left, the step grows to the next round step (RoundStepAbove).
// Nothing for no interval.
DepthAxisTicks LayOutDepthTicks(float start, float end, float step, int bandLength, float minSpacing);

// The smallest round step (1, 2 or 5 times a power of ten) of at least
// value; 0 for a value that is not above 0.
float RoundStepAtLeast(float value);
// The next round step above step (0.5 to 1, 1 to 2, 2 to 5, 5 to 10 ...);
// a step that is not round itself doubles.
float RoundStepAbove(float step);

// The plotter of the pile-driving charts: a quantity along a horizontal
// axis at the top, the embedded length growing downwards along a vertical
// axis at the left, an optional grey grid, a bold title above the chart
// and the curve's label written upwards along the left margin.
//
// World rectangle: xMin and xMax for the quantity; for the depth yMax is
// drawn at the top edge and yMin at the bottom (yMax the smaller depth).
class DrawWaveToolVer : public DrawWaveTool {
public:
    explicit DrawWaveToolVer(const FrameState* frame = nullptr);
    ~DrawWaveToolVer() override;

    void SetShowGrid(int show) { m_nShowGrid = show; }
    // 1: the large text sizes of printed charts; any other value the small
    // ones of the screen.
    void SetMode(const int& mode) { m_nMode = mode; }
    // The margin in pixels (the screen's 5 pixels scaled by its dpi).
    void SetMargin(int margin) { m_nMargin = margin; }
    // Titles of the charts drawn beside this one: the room above the axes
    // is that of the tallest of them and the own title, so that charts of
    // one width side by side start their axes at the same height.
    void SetTitleRoomFor(const QStringList& titles) { m_TitleRoomFor = titles; }
    // Both axes widen to multiples of their steps, which grow through the
    // round steps until their labels have room, and label their ticks with
    // the steps' decimals ("500", "7.5").
    void SetRoundAxes(bool round) { m_bRoundAxes = round; }

    QPoint ToPixel(float x, float y) const override;
    // yStep: depth tick step; xStep: quantity tick step; title: the chart's
    // title ("unit" in the base). x2Step and scale are not used.
    void DrawAxes(float yStep, float xStep, float x2Step, const QString& title, float scale) override;
    // The samples are the quantity at equal depth steps of the series'
    // interval from yMax; label is written upwards at the left.
    void DrawCurve(const CWaveSeries* series, const QString& label, const QPen* pen) override;

    // A band's four edges as the layout computes them (right and bottom
    // are edges, not the last pixel inside as QRect has them).
    struct Band {
        int left = 5;
        int top = 5;
        int right = 10;
        int bottom = 10;
    };
    const Band& XBand() const { return m_XBand; }
    const Band& YBand() const { return m_YBand; }
    int YTickCount() const { return m_nYTickCount; }
    // The depth labels the last axes were drawn with, top down.
    const QStringList& YLabels() const { return m_YLabels; }
    // Text sizes (pixel heights) of the labels and of the title and label.
    int SmallTextSize() const { return m_nMode == 1 ? 24 : 12; }
    int LargeTextSize() const { return m_nMode == 1 ? 30 : 14; }

private:
    QFont ChartFont(int pixels) const;
    // The width the title wraps in.
    int TitleWidth() const;
    // Lines the tallest of the title and the titles beside it wraps into.
    int TitleLines(const QString& title, const QFontMetrics& metrics) const;
    // The title's face: the large text size, smaller when that would take
    // more than two lines.
    QFont TitleFont(const QString& title) const;

    Band m_XBand;
    Band m_YBand;
    int m_nShowGrid = 0;
    int m_nXTickCount = 0;
    int m_nXTickSpacing = 0;
    int m_nYTickCount = 0;
    int m_nYTickSpacing = 0;
    int m_nMode = 2;
    int m_nMargin = 5;
    QStringList m_TitleRoomFor;
    QStringList m_YLabels;
    bool m_bRoundAxes = false;
};
