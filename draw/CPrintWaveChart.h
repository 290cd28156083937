// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DeviceContext.h"

#include <QPoint>
#include <QString>

#include <algorithm>

class CWaveSeries;
class QBrush;
class QPen;

// A wave chart drawn straight onto a page: a world rectangle (time on x, a
// quantity on y) mapped onto a rectangle of the page, a value axis with a
// numbered time axis, an optional second value axis on the right, and
// curves with legend entries. Tick, gap and font sizes follow from the
// rectangle, so a chart keeps its proportions on any page.
//
// A rectangle given with top greater than bottom (a page whose y axis points
// up) turns ticks, marks and captions round with it.
//
// Call in this order: Attach, SetWorldRect, optionally SetUnitFactor,
// DrawTimeAxes, then per curve SetWorldRect (when its scale differs) and
// DrawSeries; for a second quantity SetWorldRect, DrawValueAxes, DrawSeries.
// Pens and fonts stay selected in the context afterwards.
class CPrintWaveChart {
public:
    // The area of the curves inside a chart's rectangle: the room around it
    // holds the value labels (left, and right for a second axis), the
    // legends (above) and the time numbers with their captions (below).
    // wide as SetWide, leastTickHeight as SetLeastTickHeight.
    static LogicalRect PlotArea(const LogicalRect& outer, bool wide, int leastTickHeight = 0);

    // Binds the chart to the context and rectangle, fills the rectangle with
    // the background (white when null) and selects a black pen of width 2.
    // The world rectangle maps onto PlotArea of the rectangle; call SetWide
    // first.
    bool Attach(DeviceContext* dc, int left, int top, int right, int bottom, const QBrush* background);
    void SetWorldRect(float xmin, float xmax, float ymax, float ymin);
    // kN per t, used by DrawTimeAxes when the unit text is "t".
    void SetUnitFactor(float factor) { m_fUnitFactor = factor; }
    // When set, the chart's width counts double in the font sizes.
    void SetWide(bool wide) { m_nWide = wide ? 1 : 0; }
    // The least character height of the tick numbers, device units (0 for
    // none); the captions keep their proportion to them. A chart that is
    // low on its page (across landscape paper) would otherwise print its
    // numbers smaller than a reader can take in. Call before Attach.
    void SetLeastTickHeight(int height) { m_nLeastTick = std::max(0, height); }

    QPoint WorldToDevice(float x, float y) const;
    QPoint GetOrigin() const { return WorldToDevice(0.0f, 0.0f); }

    // The left value axis and the time axis. A step of 0 or less leaves its
    // ticks and labels out; the time labels are tick numbers, the marks below
    // the curves multiples of the two-way travel time. Every label and
    // caption stands outside the curves' area.
    void DrawTimeAxes(float valueStep, float timeStep, float travelTimeStep, const QString& unit,
                      float displayScale);
    // A second value axis at the right edge, for a page whose y axis points
    // down.
    void DrawValueAxes(float valueStep, const QString& unit, float displayScale);
    // One curve from time 0 with the pen; a non-empty legend adds an entry
    // beside the earlier ones, above the curves.
    void DrawSeries(const CWaveSeries& wave, const QString& legend, const QPen& pen);

    // Character heights of the tick and caption fonts, in tenths of a point.
    int TickFontTenths() const;
    int CaptionFontTenths() const;
    int GetCurveCount() const { return m_nCurveCount; }

private:
    // The axis pen and the tick font; returns the font's height.
    int SelectAxisPenAndTickFont();
    void SelectCaptionFont();
    void SelectCaptionTextFont(int tickHeight);
    // Every how many value ticks a number fits beside the axis.
    int LabelEvery(float valueStep, int lineHeight) const;

    float m_fXMin = 0.0f;
    float m_fXMax = 0.0f;
    float m_fYMax = 0.0f;
    float m_fYMin = 0.0f;
    LogicalRect m_outer;
    // The curves' area.
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    DeviceContext* m_pDC = nullptr;
    int m_nCurveCount = 0;
    int m_nWide = 0;
    int m_nLeastTick = 0;
    float m_fUnitFactor = 9.8f;
};
