// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPrintWaveChart.h"

#include "AppSettings.h"
#include "AxisTickLabel.h"
#include "CWaveSeries.h"
#include "NumericGuards.h"

#include <QBrush>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// No page holds more ticks than this along one axis; the cap keeps a step
// that is tiny against the range from running a tick loop for ever.
constexpr int kMaxTicks = 10000;

float Times(int i, float step)
{
    return static_cast<float>(i) * step;
}

int Trunc(double v)
{
    return TruncOr(v, 0);
}

QString FontFace()
{
    return g_UiLanguage == 1 ? QStringLiteral("Arial") : QStringLiteral("宋体");
}

// A chart's width counts for its fonts up to this many times its height: a
// chart on landscape paper is wide and low, and fonts that followed its
// width left no room between the value labels, so only the 0 was written.
constexpr double kWidestForFonts = 2.5;

// The diagonal of the chart's rectangle, its width counted double for a
// wide chart: the measure the fonts follow.
double OuterDiagonal(const LogicalRect& outer, bool wide)
{
    const double h = static_cast<double>(outer.bottom - outer.top);
    const double w = std::min(static_cast<double>(outer.right - outer.left), kWidestForFonts * std::abs(h)) *
                     (wide ? 2.0 : 1.0);
    return std::sqrt(h * h + w * w);
}

int TickTenths(const LogicalRect& outer, bool wide)
{
    return Trunc(OuterDiagonal(outer, wide) / 1.5 * 0.2 / 1.2);
}

int CaptionTenths(const LogicalRect& outer, bool wide)
{
    return Trunc(OuterDiagonal(outer, wide) / 1.5 * 0.2);
}

// The caption font stands to the tick font as their tenths do.
int LeastCaptionHeight(int leastTick)
{
    return leastTick * 6 / 5;
}

// The point font of these tenths, at least least units high.
LogicalFont FontAtLeast(int tenths, int least)
{
    LogicalFont font = DeviceContext::PointFont(tenths, FontFace());
    if (std::abs(font.height) < least)
        font.height = -least;
    return font;
}

} // namespace

LogicalRect CPrintWaveChart::PlotArea(const LogicalRect& outer, bool wide, int leastTickHeight)
{
    const int s = outer.bottom < outer.top ? -1 : 1;
    const int th = std::abs(FontAtLeast(TickTenths(outer, wide), leastTickHeight).height);
    const int ch = std::abs(FontAtLeast(CaptionTenths(outer, wide), LeastCaptionHeight(leastTickHeight)).height);
    // Room for the value labels left and right of the curves, for the legend
    // row above them and for the two rows of time labels below them.
    // A line of text is up to one and a half times its character height
    // (Chinese faces), a number row holds one line and a gap.
    const int side = 4 * th;
    const int above = ch * 2;
    const int below = th * 4;
    LogicalRect plot{outer.left + side, outer.top + above * s, outer.right - side, outer.bottom - below * s};
    // A chart too small for its labels keeps a plot all the same.
    if (plot.right <= plot.left)
        plot.left = plot.right = (outer.left + outer.right) / 2;
    if ((plot.bottom - plot.top) * s <= 0)
        plot.top = plot.bottom = (outer.top + outer.bottom) / 2;
    return plot;
}

bool CPrintWaveChart::Attach(DeviceContext* dc, int left, int top, int right, int bottom,
                             const QBrush* background)
{
    m_pDC = dc;
    m_outer = {left, top, right, bottom};
    const LogicalRect plot = PlotArea(m_outer, m_nWide != 0, m_nLeastTick);
    m_nLeft = plot.left;
    m_nTop = plot.top;
    m_nRight = plot.right;
    m_nBottom = plot.bottom;
    SetWorldRect(0.0f, static_cast<float>(right - left), 0.0f, static_cast<float>(bottom - top));
    m_nCurveCount = 0;
    if (m_pDC != nullptr) {
        m_pDC->SelectPen(QPen(Qt::black, 2));
        m_pDC->FillRect({left, top, right, bottom},
                        background != nullptr ? *background : QBrush(QColor(255, 255, 255)));
    }
    return true;
}

void CPrintWaveChart::SetWorldRect(float xmin, float xmax, float ymax, float ymin)
{
    m_fXMin = xmin;
    m_fXMax = xmax;
    m_fYMax = ymax;
    m_fYMin = ymin;
}

QPoint CPrintWaveChart::WorldToDevice(float x, float y) const
{
    // Single precision on purpose: tick and curve positions follow from these
    // exact truncations. A world side of zero length gives an infinity, which
    // the guarded truncation holds at the bound.
    const int w = m_nRight - m_nLeft;
    const int h = m_nBottom - m_nTop;
    const float column = (x - m_fXMin) * static_cast<float>(w - 1) / (m_fXMax - m_fXMin);
    const float row = (y - m_fYMin) * static_cast<float>(h - 1) / (m_fYMax - m_fYMin);
    return {AddClamped(m_nLeft, TruncToIndex(column)), AddClamped(m_nTop + h, -TruncToIndex(row))};
}

int CPrintWaveChart::TickFontTenths() const
{
    return TickTenths(m_outer, m_nWide != 0);
}

int CPrintWaveChart::CaptionFontTenths() const
{
    return CaptionTenths(m_outer, m_nWide != 0);
}

int CPrintWaveChart::SelectAxisPenAndTickFont()
{
    m_pDC->SelectPen(QPen(Qt::black, 1));
    m_pDC->SelectFont(FontAtLeast(TickFontTenths(), m_nLeastTick));
    m_pDC->SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
    return std::abs(m_pDC->GetFont().height);
}

int CPrintWaveChart::LabelEvery(float valueStep, int lineHeight) const
{
    const int spacing = std::abs(WorldToDevice(m_fXMin, valueStep).y() - WorldToDevice(m_fXMin, 0.0f).y());
    if (spacing <= 0)
        return kMaxTicks;
    return std::max(1, (lineHeight * 11 / 10 + spacing - 1) / spacing);
}

void CPrintWaveChart::SelectCaptionFont()
{
    m_pDC->SelectFont(FontAtLeast(CaptionFontTenths(), LeastCaptionHeight(m_nLeastTick)));
}

void CPrintWaveChart::SelectCaptionTextFont(int tickHeight)
{
    // The axis captions stand in the rows of the tick numbers: their font
    // is the caption face at the numbers' height.
    LogicalFont font = DeviceContext::PointFont(CaptionFontTenths(), FontFace());
    font.height = font.height < 0 ? -tickHeight : tickHeight;
    m_pDC->SelectFont(font);
}

void CPrintWaveChart::DrawTimeAxes(float valueStep, float timeStep, float travelTimeStep, const QString& unit,
                                   float displayScale)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    const int w = m_nRight - m_nLeft;
    const int h = m_nBottom - m_nTop;
    const int s = h < 0 ? -1 : 1;
    const int charHeight = SelectAxisPenAndTickFont();
    // The height of a line of the tick font, as drawn.
    const int th = dc.GetTextMetrics().height;
    const int gap = std::max(1, th / 4);
    const int valueTick = std::max(7, w / 150);
    const int timeTick = std::max(6, std::abs(h) / 40);
    const int travelTick = std::max(4, th / 2);

    // The frame of the curves' area on the left and at the bottom, and the
    // zero line.
    dc.MoveTo(m_nLeft, m_nTop);
    dc.LineTo(m_nLeft, m_nBottom);
    dc.LineTo(m_nRight, m_nBottom);
    const QPoint axisStart = WorldToDevice(m_fXMin, 0.0f);
    const QPoint axisEnd = WorldToDevice(m_fXMax, 0.0f);
    dc.MoveTo(axisStart.x(), axisStart.y());
    dc.LineTo(axisEnd.x(), axisEnd.y());

    // Value labels end left of the axis, each level with its tick; the
    // unit stands above them.
    if (valueStep > 0.0f) {
        const float factor = unit == QLatin1String("t") ? 1.0f / m_fUnitFactor : 1.0f;
        const float v = valueStep * displayScale * factor;
        dc.SetTextAlign(DeviceContext::AlignRight | DeviceContext::AlignTop);
        // A label is written only where it stays level with the curves'
        // area, clear of the unit above and the time rows below.
        const auto inside = [&](const QPoint& at) {
            return (at.y() - m_nTop) * s >= th / 2 && (m_nBottom - at.y()) * s >= th / 2;
        };
        // Ticks closer than a line of text are numbered every k-th.
        const int k = LabelEvery(valueStep, th);
        const auto tick = [&](int i) {
            const QPoint at = WorldToDevice(m_fXMin, Times(i, valueStep));
            if (!inside(at))
                return;
            dc.MoveTo(m_nLeft, at.y());
            dc.LineTo(m_nLeft + valueTick, at.y());
            if (i % k == 0)
                dc.TextOut(m_nLeft - gap, at.y() - th / 2 * s, AxisTickLabel(i, v, false));
        };
        tick(0);
        for (int i = 1; Times(i, valueStep) < m_fYMax && i <= kMaxTicks; ++i)
            tick(i);
        for (int i = -1; Times(i, valueStep) > m_fYMin && i >= -kMaxTicks; --i)
            tick(i);
        dc.TextOut(m_nLeft - gap, m_nTop - (th + gap) * s, QLatin1Char('(') + unit + QLatin1Char(')'));
    }

    // Two rows under the curves: the time ticks' numbers with "T(/10ms)"
    // at the row's end, then the two-way travel marks' numbers with "2L/C".
    const int timeRow = m_nBottom + gap * s;
    const int travelRow = timeRow + (th + gap) * s;
    SelectCaptionTextFont(charHeight);
    // The captions end a gap inside the chart's edge: a picture is cut at
    // its edge, and a word processor's face may run a little wider.
    const int captionRight = m_outer.right - gap;
    const int timeCaptionLeft = captionRight - dc.GetTextExtent(QStringLiteral("T(/10ms)")).width();
    const int travelCaptionLeft = captionRight - dc.GetTextExtent(QStringLiteral("2L/C")).width();
    dc.SetTextAlign(DeviceContext::AlignRight | DeviceContext::AlignTop);
    if (timeStep > 0.0f)
        dc.TextOut(captionRight, timeRow, QStringLiteral("T(/10ms)"));
    if (travelTimeStep > 0.0f)
        dc.TextOut(captionRight, travelRow, QStringLiteral("2L/C"));
    SelectAxisPenAndTickFont();
    dc.SetTextAlign(DeviceContext::AlignCenter | DeviceContext::AlignTop);
    // A number is written only where it stays clear of the chart's left
    // edge and of its row's caption.
    const auto number = [&](const QPoint& at, int i, int row, int captionLeft) {
        const QString label = QString::number(i);
        const int half = dc.GetTextExtent(label).width() / 2;
        if (at.x() - half >= m_outer.left && at.x() + half + gap <= captionLeft)
            dc.TextOut(at.x(), row, label);
    };
    const auto marks = [&](float step, int length, int row, int captionLeft) {
        for (int i = -kMaxTicks; i <= kMaxTicks; ++i) {
            const float t = Times(i, step);
            if (t <= m_fXMin && i < 0)
                continue;
            if (t >= m_fXMax && i > 0)
                break;
            const QPoint at = WorldToDevice(t, 0.0f);
            if (at.x() < m_nLeft || at.x() > m_nRight)
                continue;
            dc.MoveTo(at.x(), m_nBottom);
            dc.LineTo(at.x(), m_nBottom + length);
            number(at, i, row, captionLeft);
        }
    };
    if (timeStep > 0.0f)
        marks(timeStep, -timeTick * s, timeRow, timeCaptionLeft);
    if (travelTimeStep > 0.0f)
        marks(travelTimeStep, travelTick * s, travelRow, travelCaptionLeft);
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
    SelectCaptionFont();
}

void CPrintWaveChart::DrawValueAxes(float valueStep, const QString& unit, float displayScale)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    const int w = m_nRight - m_nLeft;
    const int h = m_nBottom - m_nTop;
    const int s = h < 0 ? -1 : 1;
    const int valueTick = std::max(7, w / 150);
    SelectAxisPenAndTickFont();
    const int th = dc.GetTextMetrics().height;
    const int gap = std::max(1, th / 4);

    dc.MoveTo(m_nRight, m_nTop);
    dc.LineTo(m_nRight, m_nBottom);

    // Labels start right of the axis, in the room beside the curves; the
    // unit stands above them.
    if (valueStep > 0.0f) {
        const float v = valueStep * displayScale;
        dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
        // A label is written only where it stays level with the curves'
        // area, clear of the unit above and the time rows below.
        const auto inside = [&](const QPoint& at) {
            return (at.y() - m_nTop) * s >= th / 2 && (m_nBottom - at.y()) * s >= th / 2;
        };
        const int k = LabelEvery(valueStep, th);
        const auto tick = [&](int i) {
            const QPoint at = WorldToDevice(m_fXMax, Times(i, valueStep));
            if (!inside(at))
                return;
            dc.MoveTo(m_nRight, at.y());
            dc.LineTo(m_nRight - valueTick, at.y());
            if (i % k == 0)
                dc.TextOut(m_nRight + gap, at.y() - th / 2 * s, AxisTickLabel(i, v, false));
        };
        tick(0);
        for (int i = 1; Times(i, valueStep) < m_fYMax && i <= kMaxTicks; ++i)
            tick(i);
        for (int i = -1; Times(i, valueStep) > m_fYMin && i >= -kMaxTicks; --i)
            tick(i);
        dc.TextOut(m_nRight + gap, m_nTop - (th + gap) * s, QLatin1Char('(') + unit + QLatin1Char(')'));
    }
    SelectCaptionFont();
}

void CPrintWaveChart::DrawSeries(const CWaveSeries& wave, const QString& legend, const QPen& pen)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    ++m_nCurveCount;
    dc.SelectPen(pen);

    const QPoint origin = GetOrigin();
    dc.MoveTo(origin.x(), origin.y());
    const QPoint first = WorldToDevice(0.0f, wave.ValueAt(0));
    dc.MoveTo(first.x(), first.y());
    const float dt = wave.GetDt();
    bool skipped = false;
    for (int i = 0; i < wave.GetCount(); ++i) {
        const QPoint at = WorldToDevice(Times(i, dt), wave.ValueAt(i));
        if (at.x() < m_nLeft) {
            skipped = true;
            continue;
        }
        if (at.x() > m_nRight)
            break;
        // After samples left of the chart the curve starts afresh at its
        // first point inside; a line from time 0 would cross whatever lies
        // left of the chart on the page.
        if (skipped) {
            dc.MoveTo(at.x(), at.y());
            skipped = false;
        }
        dc.LineTo(at.x(), at.y());
    }

    if (legend.isEmpty())
        return;
    // The legends stand side by side in the row above the curves, each a
    // short stroke of its pen and its name, a third of the width apart.
    const int w = m_nRight - m_nLeft;
    const int s = m_nBottom < m_nTop ? -1 : 1;
    SelectCaptionFont();
    const int ch = dc.GetTextMetrics().height;
    const int gap = std::max(1, ch / 6);
    const int stroke = std::max(2, std::min(w / 12, ch * 2));
    const int x = m_nLeft + (m_nCurveCount - 1) * (w / 3);
    // The name's line ends a gap above the curves; the stroke stands level
    // with its middle.
    const int top = m_nTop - (ch + gap) * s;
    const int y = top + (ch / 2) * s;
    dc.MoveTo(x, y);
    dc.LineTo(x + stroke, y);
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
    dc.TextOut(x + stroke + ch / 4, top, legend);
}
