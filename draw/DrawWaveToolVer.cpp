// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrawWaveToolVer.h"

#include "AppSettings.h"
#include "CWaveSeries.h"
#include "MathOperation.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTol = 0.0001f;
// More intervals than any band has pixels: the step doubles long before.
constexpr float kMostIntervals = 100000.0f;

int Intervals(float start, float end, float step)
{
    const float quotient = (end - start) / step;
    if (!(quotient < kMostIntervals))
        return static_cast<int>(kMostIntervals);
    int n = quotient > 0.0f ? static_cast<int>(std::trunc(quotient)) : 0;
    if (MathOperation::IsLess(static_cast<float>(n) * step + start, end, kTol))
        ++n;
    return n;
}

QString Label(float value)
{
    return QString::asprintf("%.1f", static_cast<double>(value));
}

} // namespace

DepthAxisTicks LayOutDepthTicks(float start, float end, float step, int bandLength, float minSpacing)
{
    DepthAxisTicks ticks;
    if (!(step > 0.0f))
        return ticks;
    int n = Intervals(start, end, step);
    if (n <= 0)
        return ticks;
    int spacing = bandLength / n;
    while (static_cast<float>(spacing) < minSpacing && n > 1) {
        step *= 2.0f;
        n = Intervals(start, end, step);
        spacing = bandLength / n;
    }
    ticks.count = n;
    ticks.spacing = spacing;
    ticks.step = step;
    for (int i = 0; i <= n; ++i)
        ticks.labels << Label(i == n ? end : start + static_cast<float>(i) * step);
    return ticks;
}

DrawWaveToolVer::DrawWaveToolVer(const FrameState* frame) : DrawWaveTool(frame) {}

DrawWaveToolVer::~DrawWaveToolVer() = default;

QFont DrawWaveToolVer::ChartFont(int pixels) const
{
    QFont font(g_UiLanguage == 1 ? QStringLiteral("Arial") : QStringLiteral("宋体"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

QPoint DrawWaveToolVer::ToPixel(float x, float y) const
{
    const float xSpan = GetXMax() - GetXMin();
    const float ySpan = GetYMin() - GetYMax();
    const float column = xSpan != 0.0f
        ? std::trunc((x - GetXMin()) * static_cast<float>(m_XBand.right - m_XBand.left) / xSpan)
        : 0.0f;
    const float row = ySpan != 0.0f
        ? std::trunc((y - GetYMax()) * static_cast<float>(m_YBand.bottom - m_YBand.top) / ySpan)
        : 0.0f;
    return {static_cast<int>(column) + m_XBand.left, static_cast<int>(row) + m_YBand.top};
}

void DrawWaveToolVer::DrawAxes(float yStep, float xStep, float /*x2Step*/, const QString& title, float /*scale*/)
{
    QPainter* dc = GetMemDC();
    if (dc == nullptr)
        return;
    const QFont before = dc->font();
    const QFont labelFont = ChartFont(SmallTextSize());
    dc->setFont(labelFont);
    dc->setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics fm(labelFont);
    const int m = m_nMargin;

    const QString yEnd = Label(GetYMin());
    const int cx = fm.horizontalAdvance(yEnd);
    const int cy = fm.height();
    m_YBand = {m, m, static_cast<int>(m + 1.5 * (cx + cy)), GetHeight() - m};
    m_XBand = {m_YBand.right, m, GetWidth() - m, static_cast<int>(m + 1.5 * cy)};
    if (!title.isEmpty()) {
        // Room for two lines unless the title starts on its second line.
        const int lines = title.startsWith(QLatin1Char('\r')) || title.startsWith(QLatin1Char('\n')) ? 1 : 2;
        m_XBand.bottom += static_cast<int>(1.5 * lines * cy);
        // A narrow chart wraps its title into more than two lines; each
        // further line needs its room, or it is written over the values.
        QString text = title;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QFontMetrics titleMetrics(ChartFont(LargeTextSize()));
        const QRect wrapped = titleMetrics.boundingRect(QRect(0, 0, m_XBand.right - m_XBand.left, GetHeight()),
                                                        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
        const int spacing = std::max(1, titleMetrics.lineSpacing());
        const int wrappedLines = (wrapped.height() + spacing / 2) / spacing;
        m_XBand.bottom += std::max(0, wrappedLines - 2) * spacing;
    }
    m_YBand.top = m_XBand.bottom;
    const int t = m;

    // Depth ticks down the left.
    const DepthAxisTicks yTicks = LayOutDepthTicks(GetYMax(), GetYMin(), yStep, m_YBand.bottom - m_YBand.top,
                                                   1.3f * static_cast<float>(cy));
    if (yTicks.count > 0) {
        for (int i = 0; i <= yTicks.count; ++i) {
            const int y = m_YBand.top + i * yTicks.spacing;
            dc->drawLine(m_YBand.right - t, y, m_YBand.right, y);
            int top = y - cy / 2;
            if (top < m_YBand.top)
                top = m_YBand.top;
            else if (y + cy / 2 > m_YBand.bottom)
                top = m_YBand.bottom - cy;
            dc->drawText(QRect(m_YBand.right - t - cx, top, cx, cy), Qt::AlignRight | Qt::AlignTop,
                         yTicks.labels[i]);
        }
        m_nYTickCount = yTicks.count;
        m_nYTickSpacing = yTicks.spacing;
    }

    // Quantity ticks along the top.
    const int xcx = fm.horizontalAdvance(Label(GetXMax()));
    const DepthAxisTicks xTicks = LayOutDepthTicks(GetXMin(), GetXMax(), xStep, m_XBand.right - m_XBand.left,
                                                   1.3f * static_cast<float>(xcx));
    if (xTicks.count > 0) {
        for (int i = 0; i <= xTicks.count; ++i) {
            const int x = m_XBand.left + i * xTicks.spacing;
            dc->drawLine(x, m_XBand.bottom - t, x, m_XBand.bottom);
            int left = x - xcx / 2;
            if (left < m_XBand.left)
                left = m_XBand.left;
            else if (x + xcx / 2 > m_XBand.right)
                left = m_XBand.right - xcx;
            dc->drawText(QRect(left, m_XBand.bottom - t - cy, xcx, cy), Qt::AlignHCenter | Qt::AlignTop,
                         xTicks.labels[i]);
        }
        m_nXTickCount = xTicks.count;
        m_nXTickSpacing = xTicks.spacing;
    }

    // Axis lines with the pen in use.
    dc->drawLine(m_XBand.left, m_XBand.bottom, m_XBand.left + m_nXTickCount * m_nXTickSpacing, m_XBand.bottom);
    dc->drawLine(m_YBand.right, m_YBand.top, m_YBand.right, m_YBand.top + m_nYTickCount * m_nYTickSpacing);

    if (m_nShowGrid != 0 && m_nXTickCount != 0 && m_nYTickCount != 0) {
        const QPen previous = dc->pen();
        dc->setPen(QPen(QColor(128, 128, 128), 1, Qt::SolidLine));
        const int gridBottom = m_YBand.top + m_nYTickCount * m_nYTickSpacing;
        const int gridRight = m_XBand.left + m_nXTickCount * m_nXTickSpacing;
        for (int i = 1; i <= m_nXTickCount; ++i) {
            const int x = m_XBand.left + i * m_nXTickSpacing;
            dc->drawLine(x, m_XBand.bottom, x, gridBottom);
        }
        for (int j = 1; j <= m_nYTickCount; ++j) {
            const int y = m_YBand.top + j * m_nYTickSpacing;
            dc->drawLine(m_YBand.right, y, gridRight, y);
        }
        dc->setPen(previous);
    }
    dc->setFont(before);

    if (!title.isEmpty()) {
        const QFont titleFont = ChartFont(LargeTextSize());
        dc->setFont(titleFont);
        QString text = title;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QRect band(m_XBand.left, m_XBand.top, m_XBand.right - m_XBand.left, GetHeight());
        QRect box = QFontMetrics(titleFont).boundingRect(band, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                                                         text);
        box.moveLeft((m_XBand.left + m_XBand.right) / 2 - box.width() / 2);
        box.moveTop(m_XBand.top);
        dc->drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
        dc->setFont(before);
    }
}

void DrawWaveToolVer::DrawCurve(const CWaveSeries* series, const QString& label, const QPen* pen)
{
    QPainter* dc = GetMemDC();
    if (dc == nullptr)
        return;
    const QPen previous = dc->pen();
    if (pen != nullptr)
        dc->setPen(*pen);
    const int n = series != nullptr ? series->GetCount() : 0;
    if (n > 0) {
        const float dt = series->GetDt();
        QPolygon points;
        points.reserve(n + 1);
        points << ToPixel(series->ValueAt(0), GetYMax());
        for (int i = 0; i < n; ++i)
            points << ToPixel(series->ValueAt(i), GetYMax() + static_cast<float>(i) * dt);
        dc->drawPolyline(points);
    }
    if (!label.isEmpty()) {
        const QFont before = dc->font();
        const QFont font = ChartFont(LargeTextSize());
        dc->setFont(font);
        // Centred on the depth axis, and never above the band: a short
        // chart would otherwise write it over its title.
        const int length = QFontMetrics(font).horizontalAdvance(label);
        const int start = std::min(m_YBand.bottom, std::max((m_YBand.top + m_YBand.bottom + length) / 2,
                                                            m_YBand.top + length));
        dc->save();
        dc->translate(m_YBand.left, start);
        dc->rotate(-90.0);
        dc->drawText(QPoint(0, QFontMetrics(font).ascent()), label);
        dc->restore();
        dc->setFont(before);
    }
    // The base only counts the curve: it draws nothing without a series.
    DrawWaveTool::DrawCurve(nullptr, QString(), nullptr);
    if (pen != nullptr)
        dc->setPen(previous);
}
