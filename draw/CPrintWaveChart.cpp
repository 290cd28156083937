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

} // namespace

bool CPrintWaveChart::Attach(DeviceContext* dc, int left, int top, int right, int bottom,
                             const QBrush* background)
{
    m_pDC = dc;
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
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

double CPrintWaveChart::Diagonal() const
{
    const double w = static_cast<double>(m_nRight - m_nLeft) * (m_nWide != 0 ? 2.0 : 1.0);
    const double h = static_cast<double>(m_nBottom - m_nTop);
    return std::sqrt(h * h + w * w);
}

int CPrintWaveChart::TickFontTenths() const
{
    return Trunc(Diagonal() / 1.5 * 0.2 / 1.2);
}

int CPrintWaveChart::CaptionFontTenths() const
{
    return Trunc(Diagonal() / 1.5 * 0.2);
}

int CPrintWaveChart::SelectAxisPenAndTickFont()
{
    m_pDC->SelectPen(QPen(Qt::black, 1));
    m_pDC->SelectFont(DeviceContext::PointFont(TickFontTenths(), FontFace()));
    m_pDC->SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignTop);
    return std::abs(m_pDC->GetFont().height);
}

void CPrintWaveChart::SelectCaptionFont()
{
    m_pDC->SelectFont(DeviceContext::PointFont(CaptionFontTenths(), FontFace()));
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
    const int endStroke = std::max(10, w / 100);
    const int valueTick = std::max(7, w / 150);
    const int timeTick = std::max(6, std::abs(h) / 40);
    const int travelTick = std::max(8, std::abs(h) / 35);

    const int th = SelectAxisPenAndTickFont();
    const double halfText = th / 2.0 * s;

    const QPoint p = WorldToDevice(m_fXMin, m_fYMin);
    const QPoint q = WorldToDevice(m_fXMin, m_fYMax);
    dc.MoveTo(p.x() + endStroke, p.y() - s);
    dc.LineTo(p.x(), p.y() - s);
    dc.LineTo(q.x(), q.y());
    dc.LineTo(q.x() + endStroke, q.y());

    const QPoint axisStart = WorldToDevice(m_fXMin, 0.0f);
    const QPoint axisEnd = WorldToDevice(m_fXMax, 0.0f);
    dc.MoveTo(axisStart.x(), axisStart.y());
    dc.LineTo(axisEnd.x(), axisEnd.y());

    if (valueStep > 0.0f) {
        const float factor = unit == QLatin1String("t") ? 1.0f / m_fUnitFactor : 1.0f;
        const float v = valueStep * displayScale * factor;
        // Whether a label whose top (bottom) is at that y stays inside the
        // top (bottom) edge, whichever way y points.
        const auto insideTop = [&](double y) { return y * s >= static_cast<double>(m_nTop * s); };
        const auto insideBottom = [&](double y) { return y * s <= static_cast<double>(m_nBottom * s); };
        const auto tick = [&](const QPoint& at) {
            dc.MoveTo(at.x(), at.y());
            dc.LineTo(at.x() + valueTick, at.y());
        };
        const auto labelAt = [&](const QPoint& at, const QString& label) {
            dc.TextOut(Trunc(at.x() + 1.5 * valueTick), Trunc(at.y() - halfText), label);
        };
        for (int i = 1; Times(i, valueStep) < m_fYMax && i <= kMaxTicks; ++i) {
            const QPoint at = WorldToDevice(m_fXMin, Times(i, valueStep));
            tick(at);
            if (!insideTop(at.y() - halfText))
                continue;
            QString label = AxisTickLabel(i, v, true);
            if (!insideTop(WorldToDevice(m_fXMin, Times(i + 1, valueStep)).y() - halfText))
                label += QLatin1Char('(') + unit + QLatin1Char(')');
            labelAt(at, label);
        }
        for (int i = -1; Times(i, valueStep) > m_fYMin && i >= -kMaxTicks; --i) {
            const QPoint at = WorldToDevice(m_fXMin, Times(i, valueStep));
            tick(at);
            if (insideBottom(at.y() + halfText))
                labelAt(at, AxisTickLabel(i, v, false));
        }
    }

    const QPoint origin = GetOrigin();
    const bool zeroLabelFits = origin.x() + th < m_nRight && m_nLeft < origin.x() - th;
    if (timeStep > 0.0f) {
        const auto labelY = [&](const QPoint& at) { return Trunc(at.y() - (1.3 * timeTick + th) * s); };
        const auto tick = [&](int i) {
            const QPoint at = WorldToDevice(Times(i, timeStep), 0.0f);
            dc.MoveTo(at.x(), at.y());
            dc.LineTo(at.x(), at.y() - timeTick * s);
            return at;
        };
        for (int i = -1; Times(i, timeStep) > m_fXMin && i >= -kMaxTicks; --i) {
            const QPoint at = tick(i);
            if (at.x() - th >= m_nLeft)
                dc.TextOut(at.x(), labelY(at), QString::number(i));
        }
        for (int i = 1; Times(i, timeStep) < m_fXMax && i <= kMaxTicks; ++i) {
            const QPoint at = tick(i);
            dc.TextOut(at.x(), labelY(at), QString::number(i));
        }
        if (zeroLabelFits)
            dc.TextOut(origin.x(), labelY(origin), QStringLiteral("0"));
    }

    if (travelTimeStep > 0.0f) {
        const auto labelY = [&](const QPoint& at) { return Trunc(at.y() + 1.1 * travelTick * s); };
        const auto mark = [&](int i) {
            const QPoint at = WorldToDevice(Times(i, travelTimeStep), 0.0f);
            dc.MoveTo(at.x(), at.y());
            dc.LineTo(at.x(), at.y() + travelTick * s);
            return at;
        };
        for (int i = -1; Times(i, travelTimeStep) > m_fXMin && i >= -kMaxTicks; --i) {
            const QPoint at = mark(i);
            if (at.x() - th >= m_nLeft)
                dc.TextOut(at.x(), labelY(at), QString::number(i));
        }
        for (int i = 1; Times(i, travelTimeStep) < m_fXMax && i <= kMaxTicks; ++i) {
            const QPoint at = mark(i);
            if (at.x() + th <= m_nRight)
                dc.TextOut(at.x(), labelY(at), QString::number(i));
        }
        if (zeroLabelFits)
            dc.TextOut(origin.x(), labelY(origin), QStringLiteral("0"));
    }

    SelectCaptionFont();
    const int captionX = m_nLeft + 8 * w / 10;
    dc.TextOut(captionX, origin.y() + h / 10 + th * s, QStringLiteral("2L/C"));
    dc.TextOut(captionX, origin.y() - h / 10 - 2 * th * s, QStringLiteral("T(/10ms)"));
}

void CPrintWaveChart::DrawValueAxes(float valueStep, const QString& unit, float displayScale)
{
    if (m_pDC == nullptr)
        return;
    DeviceContext& dc = *m_pDC;
    const int w = m_nRight - m_nLeft;
    const int endStroke = std::max(10, w / 100);
    const int valueTick = std::max(7, w / 150);
    const int th = SelectAxisPenAndTickFont();

    const QPoint p = WorldToDevice(m_fXMax, m_fYMin);
    const QPoint q = WorldToDevice(m_fXMax, m_fYMax);
    dc.MoveTo(p.x() - endStroke, p.y() - 1);
    dc.LineTo(p.x(), p.y() - 1);
    dc.LineTo(q.x(), q.y());
    dc.LineTo(q.x() - endStroke, q.y());

    if (valueStep > 0.0f) {
        const float v = valueStep * displayScale;
        const auto tick = [&](const QPoint& at) {
            dc.MoveTo(at.x(), at.y());
            dc.LineTo(at.x() - valueTick, at.y());
        };
        // Labels end left of the tick; their width is estimated from their
        // length.
        const auto labelAt = [&](const QPoint& at, const QString& label) {
            const double x = at.x() - 1.5 * valueTick - static_cast<double>(label.size()) * (th / 2);
            dc.TextOut(Trunc(x), at.y() - th / 2, label);
        };
        for (int i = 1; Times(i, valueStep) < m_fYMax && i <= kMaxTicks; ++i) {
            const QPoint at = WorldToDevice(m_fXMax, Times(i, valueStep));
            tick(at);
            if (at.y() - th * 0.5 < m_nTop)
                continue;
            QString label = AxisTickLabel(i, v, true);
            if (WorldToDevice(m_fXMax, Times(i + 1, valueStep)).y() - th * 0.5 < m_nTop)
                label += QLatin1Char('(') + unit + QLatin1Char(')');
            labelAt(at, label);
        }
        for (int i = -1; Times(i, valueStep) > m_fYMin && i >= -kMaxTicks; --i) {
            const QPoint at = WorldToDevice(m_fXMax, Times(i, valueStep));
            tick(at);
            if (at.y() + th * 0.5 <= m_nBottom)
                labelAt(at, AxisTickLabel(i, v, false));
        }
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
    const int w = m_nRight - m_nLeft;
    const int h = m_nBottom - m_nTop;
    const int x = Trunc(m_nLeft + 0.8 * w);
    const int y = Trunc(m_nTop + m_nCurveCount * (0.05 * h + 5.0));
    dc.MoveTo(x, y);
    dc.LineTo(x - w / 20, y);
    dc.SetTextAlign(DeviceContext::AlignLeft | DeviceContext::AlignBaseline);
    dc.TextOut(x + 2, y + 5, legend);
}
