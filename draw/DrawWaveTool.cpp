// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrawWaveTool.h"

#include "AxisTickLabel.h"
#include "CWaveSeries.h"
#include "DeviceContext.h"
#include "FrameState.h"
#include "NumericGuards.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// No screen shows more ticks than this along one axis apart; the cap keeps
// a step that is tiny against the range (a wave speed read from a damaged
// file, say) from running the tick loops for ever.
constexpr int kMaxTicks = 10000;

// A world side of zero length would divide by zero in ToPixel; such a side
// (a flat or empty curve) is widened by this fraction of its value, or by
// kMinHalfRange when the value is 0.
constexpr float kFlatRangeFraction = 0.001f;
constexpr float kMinHalfRange = 1e-6f;

void WidenFlatRange(float& low, float& high)
{
    if (low != high)
        return;
    const float half = std::max(std::fabs(low) * kFlatRangeFraction, kMinHalfRange);
    low -= half;
    high += half;
}

float Times(int i, float step)
{
    return static_cast<float>(i) * step;
}

} // namespace

DrawWaveTool::DrawWaveTool(const FrameState* frame) : m_pFrame(frame) {}

DrawWaveTool::~DrawWaveTool()
{
    ReleaseTarget();
    // The painter must end before its picture goes.
    m_pPainter.reset();
}

void DrawWaveTool::ReleaseTarget()
{
    if (m_bTargetSaved && m_pTarget != nullptr)
        m_pTarget->restore();
    m_bTargetSaved = false;
}

void DrawWaveTool::End()
{
    ReleaseTarget();
    m_pPainter.reset();
    m_pDC = nullptr;
}

void DrawWaveTool::DrawOnto(QPainter& target, QPoint origin)
{
    ReleaseTarget();
    m_pPainter.reset();
    m_Image = QImage();
    m_pDC = nullptr;
    m_pTarget = &target;
    m_TargetOrigin = origin;
}

bool DrawWaveTool::Create(int width, int height, const QBrush* background)
{
    m_nWidth = width;
    m_nHeight = height;
    SetRange(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));

    // A picture needs at least one pixel; the sizes given still drive the
    // mapping.
    const QRect area(0, 0, std::max(width, 1), std::max(height, 1));
    ReleaseTarget();
    m_pPainter.reset();
    if (m_pTarget != nullptr) {
        m_pTarget->save();
        m_bTargetSaved = true;
        m_pTarget->translate(m_TargetOrigin);
        // A bitmap ends at its edges: so does the picture on the target.
        m_pTarget->setClipRect(area, Qt::IntersectClip);
        m_pDC = m_pTarget;
    } else {
        m_Image = QImage(area.size(), QImage::Format_RGB32);
        m_pPainter = std::make_unique<QPainter>(&m_Image);
        m_pDC = m_pPainter.get();
    }

    QPen pen(Qt::black, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_pDC->setPen(pen);
    m_pDC->setBrush(Qt::NoBrush);
    m_pDC->fillRect(area, background != nullptr ? *background : QBrush(QColor(255, 255, 255)));
    m_nCurveCount = 0;
    SelectDefaultFont();
    m_pDC->setBackgroundMode(Qt::TransparentMode);
    m_nTextAlign = AlignLeftTop;
    LayOutLabelRows();
    return true;
}

namespace {

// The room between an axis row and what it follows.
int RowGap(int lineHeight)
{
    return std::max(2, lineHeight / 4);
}

// The room around a legend's text.
int LegendPad(int lineHeight)
{
    return std::max(1, lineHeight / 6);
}

} // namespace

void DrawWaveTool::LayOutLabelRows()
{
    m_nCurvesTop = 0;
    m_nCurvesBottom = m_nHeight;
    m_nLegendRight = 0;
    if (!m_bLabelsOutside || m_pDC == nullptr)
        return;
    const int line = QFontMetrics(AxisFont(), m_pDC->device()).height();
    const int legendLine = QFontMetrics(LegendFont(), m_pDC->device()).height();
    const int above = legendLine + 2 * LegendPad(legendLine);
    const int below = 2 * (line + RowGap(line)) + RowGap(line);
    m_nCurvesTop = std::min(above, m_nHeight);
    // A picture too low for its rows still has a row of curves.
    m_nCurvesBottom = std::max(m_nCurvesTop + 2, m_nHeight - below);
}

QFont DrawWaveTool::AxisFont() const
{
    return PointFont(std::max(70, m_nHeight / 6));
}

QFont DrawWaveTool::LegendFont() const
{
    return PointFont(std::clamp(m_nHeight / 4, 70, 100));
}

void DrawWaveTool::SetRange(float xMin, float xMax, float yMax, float yMin)
{
    WidenFlatRange(xMin, xMax);
    WidenFlatRange(yMin, yMax);
    m_fXMin = xMin;
    m_fXMax = xMax;
    m_fYMax = yMax;
    m_fYMin = yMin;
}

QPoint DrawWaveTool::ToPixel(float x, float y) const
{
    // Single precision on purpose: the tick and curve positions of every
    // picture follow from these exact truncations.
    const float column = (x - m_fXMin) * static_cast<float>(m_nWidth - 1) / (m_fXMax - m_fXMin);
    if (m_nCurvesTop == 0 && m_nCurvesBottom == m_nHeight) {
        const float row = (y - m_fYMin) * static_cast<float>(m_nHeight - 1) / (m_fYMax - m_fYMin);
        return {TruncToIndex(column), m_nHeight - TruncToIndex(row)};
    }
    // Between label rows yMin lands on the curves' last row, not below it.
    const int bottom = m_nCurvesBottom - 1;
    const float row = (y - m_fYMin) * static_cast<float>(bottom - m_nCurvesTop) / (m_fYMax - m_fYMin);
    return {TruncToIndex(column), bottom - TruncToIndex(row)};
}

QFont DrawWaveTool::PointFont(int tenths, const QString& face) const
{
    // One pixel of the picture is one logical unit of a 96 dpi screen, on a
    // target as in the plotter's own bitmap.
    const int dpi = m_Image.isNull() ? 96 : m_Image.logicalDpiY();
    // Chinese captions in the Simplified Chinese forms, bold ones too; the
    // system's own fallback takes the Japanese face.
    QFont font;
    font.setFamilies(PageFontFamilies(face));
    // Tenths of a point to pixels, rounded as the point-size fonts of the
    // screen always were.
    font.setPixelSize(std::max(1, (tenths * dpi + 360) / 720));
    return font;
}

void DrawWaveTool::SelectDefaultFont()
{
    if (m_pDC)
        m_pDC->setFont(PointFont(std::max(100, m_nHeight / 4)));
}

int DrawWaveTool::SelectedFontHeight() const
{
    return m_pDC ? std::abs(m_pDC->font().pixelSize()) : 0;
}

void DrawWaveTool::TextOut(int x, int y, const QString& text)
{
    if (!m_pDC)
        return;
    const int baseline = m_nTextAlign == AlignLeftTop ? y + m_pDC->fontMetrics().ascent() : y;
    // Texts are always black, whatever pen the curves left selected.
    const QPen pen = m_pDC->pen();
    m_pDC->setPen(QPen(Qt::black));
    m_pDC->drawText(QPoint(x, baseline), text);
    m_pDC->setPen(pen);
}

int DrawWaveTool::CurrentFunctionMode() const
{
    return m_pFrame != nullptr ? m_pFrame->GetFunctionMode() : FrameState::ModeNone;
}

void DrawWaveTool::PaintAxes(float yStep, float xStep, float x2Step, const QString& unit, float scale)
{
    if (CurrentFunctionMode() >= FrameState::ModeOriginalWaves)
        DrawAxes(yStep, xStep, x2Step, unit, scale);
}

void DrawWaveTool::DrawAxes(float yStep, float xStep, float x2Step, const QString& unit, float scale)
{
    if (!m_pDC)
        return;
    QPainter& dc = *m_pDC;
    const int stub = std::max(10, m_nWidth / 100);
    const int yTick = std::max(7, m_nWidth / 150);
    const int upperTick = std::max(6, m_nHeight / 40);
    const int lowerTick = std::max(8, m_nHeight / 35);

    dc.setFont(AxisFont());
    dc.setBackgroundMode(Qt::TransparentMode);
    const int th = SelectedFontHeight();

    const QPoint bottom = ToPixel(m_fXMin, m_fYMin);
    const QPoint top = ToPixel(m_fXMin, m_fYMax);
    const QPoint frame[] = {{bottom.x() + stub, bottom.y() - 1}, {bottom.x(), bottom.y() - 1}, top,
                            {top.x() + stub, top.y()}};
    dc.drawPolyline(frame, 4);
    dc.drawLine(ToPixel(m_fXMin, 0.0f), ToPixel(m_fXMax, 0.0f));

    const float f = unit == QLatin1String("t") ? 1.0f / m_fGravity : 1.0f;
    const float v = yStep * scale * f;

    bool thinning = false;
    int k = 0;
    if (yStep > 0.0f && (unit == QLatin1String("m/s") || unit == QLatin1String("mm"))) {
        const int n = TruncToIndex(m_fYMax / yStep);
        if (n > 5) {
            thinning = true;
            k = n / 4;
        }
    }

    if (yStep > 0.0f && m_bLabelsOutside) {
        DrawValueLabels(yStep, v, unit, false);
    } else if (yStep > 0.0f) {
        bool unitAppended = false;
        int ticks = 0;
        for (int i = 1; Times(i, yStep) < m_fYMax && ticks < kMaxTicks; ++i, ++ticks) {
            const QPoint p = ToPixel(m_fXMin, Times(i, yStep));
            dc.drawLine(p, QPoint(p.x() + yTick, p.y()));
            if (p.y() - th / 2 >= m_nCurvesTop) {
                QString label = AxisTickLabel(i, v, true);
                bool append = ToPixel(m_fXMin, Times(i + 1, yStep)).y() - th / 2 < m_nCurvesTop;
                if (!append && thinning && !unitAppended && Times(i + k + 1, yStep) >= m_fYMax)
                    append = true;
                if (append) {
                    label += QLatin1Char('(') + unit + QLatin1Char(')');
                    unitAppended = true;
                }
                TextOut(static_cast<int>(p.x() + 1.5 * yTick), p.y() - th / 2, label);
            }
            if (thinning)
                i += k;
        }
        ticks = 0;
        for (int j = -1; Times(j, yStep) > m_fYMin && ticks < kMaxTicks; --j, ++ticks) {
            const QPoint p = ToPixel(m_fXMin, Times(j, yStep));
            dc.drawLine(p, QPoint(p.x() + yTick, p.y()));
            if (p.y() + th <= m_nCurvesBottom)
                TextOut(static_cast<int>(p.x() + 1.5 * yTick), p.y() - th / 2, AxisTickLabel(j, v, false));
            if (thinning)
                j -= k;
        }
    }

    // The time rows: tick indices, not times. Above the axis the callers'
    // step counts tens of milliseconds, below it multiples of 2L/c.
    const auto timeRow = [&](float step, int tickLength, bool above) {
        const auto labelY = [&](const QPoint& p) {
            return above ? static_cast<int>(p.y() - 1.3 * tickLength - th)
                         : static_cast<int>(p.y() + 1.1 * tickLength);
        };
        const auto tickAt = [&](int m) {
            const QPoint p = ToPixel(Times(m, step), 0.0f);
            dc.drawLine(p, QPoint(p.x(), above ? p.y() - tickLength : p.y() + tickLength));
            TextOut(p.x(), labelY(p), QString::number(m));
        };
        int ticks = 0;
        for (int m = -1; Times(m, step) > m_fXMin && ticks < kMaxTicks; --m, ++ticks)
            tickAt(m);
        ticks = 0;
        for (int m = 1; Times(m, step) < m_fXMax && ticks < kMaxTicks; ++m, ++ticks)
            tickAt(m);
        const QPoint origin = ToPixel(0.0f, 0.0f);
        TextOut(origin.x(), labelY(origin), QStringLiteral("0"));
    };
    if (m_bLabelsOutside) {
        DrawTimeRowsBelow(xStep, x2Step);
    } else {
        if (xStep > 0.0f)
            timeRow(xStep, upperTick, true);
        if (x2Step > 0.0f)
            timeRow(x2Step, lowerTick, false);
    }

    SelectDefaultFont();
    dc.setBackgroundMode(Qt::TransparentMode);
}

void DrawWaveTool::DrawXYAxes(float yStep, const QString& unit, float scale)
{
    if (!m_pDC)
        return;
    QPainter& dc = *m_pDC;
    m_nTextAlign = AlignLeftTop;
    dc.setPen(QPen(Qt::black, 1));
    const int stub = std::max(10, m_nWidth / 100);
    const int yTick = std::max(7, m_nWidth / 150);

    const QFont before = dc.font();
    dc.setFont(AxisFont());
    dc.setBackgroundMode(Qt::TransparentMode);
    const int th = SelectedFontHeight();

    const QPoint bottom = ToPixel(m_fXMax, m_fYMin);
    const QPoint top = ToPixel(m_fXMax, m_fYMax);
    const QPoint frame[] = {{bottom.x() - stub, bottom.y() - 1}, {bottom.x(), bottom.y() - 1}, top,
                            {top.x() - stub, top.y()}};
    dc.drawPolyline(frame, 4);

    if (yStep > 0.0f && m_bLabelsOutside) {
        DrawValueLabels(yStep, yStep * scale, unit, true);
    } else if (yStep > 0.0f) {
        if (ToPixel(m_fXMax, yStep).y() - 0.5 * th < m_nCurvesTop)
            yStep /= 2.0f;
        const float v = yStep * scale;
        // Labels end at the axis: their width is estimated from their
        // length.
        const auto labelX = [&](const QPoint& p, const QString& label) {
            return static_cast<int>(p.x() - 1.5 * yTick - static_cast<double>(label.size()) * std::fabs(th / 1.5));
        };
        int ticks = 0;
        for (int i = 1; Times(i, yStep) < m_fYMax && ticks < kMaxTicks; ++i, ++ticks) {
            const QPoint p = ToPixel(m_fXMax, Times(i, yStep));
            dc.drawLine(p, QPoint(p.x() - yTick, p.y()));
            if (p.y() - 0.5 * th >= m_nCurvesTop) {
                QString label = AxisTickLabel(i, v, true);
                if (ToPixel(m_fXMax, Times(i + 1, yStep)).y() - 0.5 * th < m_nCurvesTop)
                    label += QLatin1Char('(') + unit + QLatin1Char(')');
                TextOut(labelX(p, label), p.y() - th / 2, label);
            }
        }
        ticks = 0;
        for (int j = -1; Times(j, yStep) > m_fYMin && ticks < kMaxTicks; --j, ++ticks) {
            const QPoint p = ToPixel(m_fXMax, Times(j, yStep));
            dc.drawLine(p, QPoint(p.x() - yTick, p.y()));
            if (p.y() + 0.5 * th <= m_nCurvesBottom) {
                const QString label = AxisTickLabel(j, v, false);
                TextOut(labelX(p, label), p.y() - th / 2, label);
            }
        }
    }

    dc.setFont(before);
    SelectDefaultFont();
    dc.setBackgroundMode(Qt::TransparentMode);
}

void DrawWaveTool::DrawCurve(const CWaveSeries* series, const QString& label, const QPen* pen)
{
    if (!m_pDC)
        return;
    QPainter& dc = *m_pDC;
    ++m_nCurveCount;
    if (pen != nullptr)
        dc.setPen(*pen);

    const int n = series != nullptr ? std::max(series->GetCount(), 0) : 0;
    if (n > 1) {
        const float dt = series->GetDt();
        QPolygon points(n);
        // Every sample gives one segment, from time 0 whatever the series'
        // own time origin.
        for (int i = 0; i < n; ++i)
            points[i] = ToPixel(Times(i, dt), series->ValueAt(i));
        dc.drawPolyline(points);
    }

    if (!label.isEmpty() && m_bLabelsOutside) {
        DrawLegendAbove(label);
    } else if (!label.isEmpty()) {
        const int x = static_cast<int>(0.8 * m_nWidth);
        const int y = static_cast<int>(m_nCurveCount * (0.05 * m_nHeight + 5.0));
        dc.drawLine(QPoint(x, y), QPoint(x - m_nWidth / 20, y));
        m_nTextAlign = AlignLeftBaseline;
        TextOut(x + 2, y + 5, label);
    }
}

void DrawWaveTool::DrawTimeRowsBelow(float xStep, float x2Step)
{
    QPainter& dc = *m_pDC;
    const TextAlign align = m_nTextAlign;
    m_nTextAlign = AlignLeftTop;
    dc.setFont(AxisFont());
    const QFontMetrics metrics = dc.fontMetrics();
    const int line = metrics.height();
    const int gap = RowGap(line);
    const int edge = m_nCurvesBottom - 1;
    const int timeTick = std::max(6, m_nHeight / 40);

    // The lower edge of the curves' area carries the ticks: tens of
    // milliseconds upwards, multiples of 2L/c down to their row.
    dc.drawLine(QPoint(0, edge), QPoint(m_nWidth - 1, edge));
    const auto row = [&](float step, int top, const QString& name, bool up) {
        const int nameLeft = m_nWidth - gap - metrics.horizontalAdvance(name);
        TextOut(nameLeft, top, name);
        for (int m = -kMaxTicks; m <= kMaxTicks; ++m) {
            const float t = Times(m, step);
            if (t < m_fXMin)
                continue;
            if (t > m_fXMax)
                break;
            const int x = ToPixel(t, m_fYMin).x();
            dc.drawLine(QPoint(x, edge), QPoint(x, up ? edge - timeTick : edge + gap));
            // A number stands under its tick, at the left edge inside the
            // picture; one that would run into the row's name is left out
            // (its tick stays).
            const QString number = QString::number(m);
            const int width = metrics.horizontalAdvance(number);
            const int left = std::max(0, x - width / 2);
            if (left + width + gap <= nameLeft)
                TextOut(left, top, number);
        }
    };
    const int firstRow = m_nCurvesBottom + gap;
    if (xStep > 0.0f)
        row(xStep, firstRow, QStringLiteral("T(/10ms)"), true);
    if (x2Step > 0.0f)
        row(x2Step, firstRow + line + gap, QStringLiteral("2L/C"), false);
    m_nTextAlign = align;
}

void DrawWaveTool::DrawLegendAbove(const QString& label)
{
    QPainter& dc = *m_pDC;
    const QFont before = dc.font();
    dc.setFont(LegendFont());
    const QFontMetrics metrics = dc.fontMetrics();
    const int line = metrics.height();
    const int pad = LegendPad(line);
    const int stroke = std::max(10, std::min(m_nWidth / 20, 2 * line));
    // The first entry starts at three fifths of the width (a page's own
    // caption may stand at the middle); each next one after the last.
    const int x = std::max(3 * m_nWidth / 5, m_nLegendRight);
    const int y = pad + line / 2;
    dc.drawLine(QPoint(x, y), QPoint(x + stroke, y));
    m_nTextAlign = AlignLeftTop;
    const int textLeft = x + stroke + line / 4;
    TextOut(textLeft, pad, label);
    m_nLegendRight = textLeft + metrics.horizontalAdvance(label) + line;
    dc.setFont(before);
    m_nTextAlign = AlignLeftBaseline;
}

void DrawWaveTool::DrawValueLabels(float yStep, float labelStep, const QString& unit, bool right)
{
    QPainter& dc = *m_pDC;
    const TextAlign align = m_nTextAlign;
    m_nTextAlign = AlignLeftTop;
    const QFontMetrics metrics = dc.fontMetrics();
    const int line = metrics.height();
    const int th = SelectedFontHeight();
    const int yTick = std::max(7, m_nWidth / 150);
    const float edge = right ? m_fXMax : m_fXMin;
    // Ticks closer than a line of text are numbered every k-th, so that no
    // number runs into the next.
    const int spacing = std::abs(ToPixel(edge, yStep).y() - ToPixel(edge, 0.0f).y());
    const int every = spacing > 0 ? std::max(1, (line * 11 / 10 + spacing - 1) / spacing) : kMaxTicks;
    struct Label {
        QPoint at;
        QString text;
    };
    std::vector<Label> labels;
    const auto tick = [&](int i) {
        const QPoint p = ToPixel(edge, Times(i, yStep));
        dc.drawLine(p, QPoint(p.x() + (right ? -yTick : yTick), p.y()));
        // A number stays within the curves' height, clear of the legends
        // above and the time rows below.
        const int top = p.y() - th / 2;
        if (i % every == 0 && top >= m_nCurvesTop && top + line <= m_nCurvesBottom)
            labels.push_back({QPoint(p.x(), top), AxisTickLabel(i, labelStep, i > 0)});
    };
    int ticks = 0;
    for (int i = 1; Times(i, yStep) < m_fYMax && ticks < kMaxTicks; ++i, ++ticks)
        tick(i);
    // The highest number carries the unit.
    if (!labels.empty())
        labels.back().text += QLatin1Char('(') + unit + QLatin1Char(')');
    ticks = 0;
    for (int j = -1; Times(j, yStep) > m_fYMin && ticks < kMaxTicks; --j, ++ticks)
        tick(j);
    const int inset = yTick * 3 / 2;
    for (const Label& label : labels) {
        const int x = right ? label.at.x() - inset - metrics.horizontalAdvance(label.text) : label.at.x() + inset;
        TextOut(x, label.at.y(), label.text);
    }
    m_nTextAlign = align;
}

void DrawWaveTool::DrawTitle(const QString& title)
{
    if (m_pDC == nullptr || !m_bLabelsOutside || title.isEmpty())
        return;
    QPainter& dc = *m_pDC;
    const QFont before = dc.font();
    const TextAlign align = m_nTextAlign;
    dc.setFont(LegendFont());
    const int line = dc.fontMetrics().height();
    m_nTextAlign = AlignLeftTop;
    TextOut(m_nWidth / 10, LegendPad(line), title);
    m_nTextAlign = align;
    dc.setFont(before);
}
