// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrawWaveToolVer.h"

#include "AppSettings.h"
#include "CWaveSeries.h"
#include "DeviceContext.h"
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

// A multiple of a round step with the decimals the step has: "500", "7.5",
// "0.25".
QString RoundLabel(float value, float step)
{
    int decimals = 0;
    for (float s = step; decimals < 4 && std::fabs(s - std::round(s)) > 1.0e-3f * std::max(1.0f, s); s *= 10.0f)
        ++decimals;
    const double v = std::fabs(value) < step * 1.0e-3f ? 0.0 : static_cast<double>(value);
    return QString::number(v, 'f', decimals);
}

// A round step as the decimal it stands for: 0.005f is 0.0050000003 and
// 15 m of it falls just short of 3000 steps, which started a 15 m axis at
// 14.995.
double DecimalStep(float step)
{
    double scale = 1.0;
    for (int decimals = 0; decimals <= 6; ++decimals, scale *= 10.0) {
        const double scaled = static_cast<double>(step) * scale;
        if (std::abs(scaled - std::round(scaled)) <= 1.0e-4 * std::max(1.0, scaled))
            return std::round(scaled) / scale;
    }
    return static_cast<double>(step);
}

// A value within a thousandth of a step of a multiple is that multiple:
// lengths in single precision lie that close to the decimals they stand for.
float RoundDown(float value, float step)
{
    const double decimal = DecimalStep(step);
    return static_cast<float>(std::floor(static_cast<double>(value) / decimal + 1.0e-3) * decimal);
}

float RoundUp(float value, float step)
{
    const double decimal = DecimalStep(step);
    return static_cast<float>(std::ceil(static_cast<double>(value) / decimal - 1.0e-3) * decimal);
}

// The round step from step up whose ticks between the multiples around
// [low, high] lie at least minSpacing pixels apart over band pixels.
float GrowRoundStep(float low, float high, float step, int band, float minSpacing)
{
    for (int guard = 0; guard < 40 && step > 0.0f; ++guard) {
        const float n = std::round((RoundUp(high, step) - RoundDown(low, step)) / step);
        if (n <= 1.0f || static_cast<float>(band) / n >= minSpacing)
            break;
        step = RoundStepAbove(step);
    }
    return step;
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
        step = RoundStepAbove(step);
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

float RoundStepAtLeast(float value)
{
    if (!(value > 0.0f) || !std::isfinite(value))
        return 0.0f;
    float power = std::pow(10.0f, std::floor(std::log10(value)));
    for (;;) {
        for (const float m : {1.0f, 2.0f, 5.0f}) {
            // A value a rounding error above a round step takes that step.
            if (m * power >= value * (1.0f - 1.0e-5f))
                return m * power;
        }
        power *= 10.0f;
    }
}

float RoundStepAbove(float step)
{
    const float round = RoundStepAtLeast(step);
    if (!(round > 0.0f))
        return step * 2.0f;
    if (std::fabs(round - step) > round * 1.0e-4f)
        return step * 2.0f;
    return RoundStepAtLeast(round * 1.01f);
}

DrawWaveToolVer::DrawWaveToolVer(const FrameState* frame) : DrawWaveTool(frame) {}

DrawWaveToolVer::~DrawWaveToolVer() = default;

int DrawWaveToolVer::TitleWidth() const
{
    // The title may reach over the depth axis' labels: a narrow chart then
    // keeps it on two lines.
    return std::max(1, GetWidth() - 2 * m_nMargin);
}

int DrawWaveToolVer::TitleLines(const QString& title, const QFontMetrics& metrics) const
{
    const int spacing = std::max(1, metrics.lineSpacing());
    int lines = 0;
    QStringList titles = m_TitleRoomFor;
    titles << title;
    for (const QString& each : titles) {
        QString text = each;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, TitleWidth(), GetHeight()),
                                                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
        lines = std::max(lines, (wrapped.height() + spacing / 2) / spacing);
    }
    return lines;
}

QFont DrawWaveToolVer::TitleFont(const QString& title) const
{
    // A narrow chart sets its title smaller, down to the labels' size,
    // before the title takes a third line.
    for (int pixels = LargeTextSize(); pixels > SmallTextSize(); --pixels) {
        const QFont font = ChartFont(pixels);
        if (TitleLines(title, QFontMetrics(font)) <= 2)
            return font;
    }
    return ChartFont(SmallTextSize());
}

QFont DrawWaveToolVer::ChartFont(int pixels) const
{
    // The Simplified Chinese forms of the face, also in bold: left to the
    // system, Chinese bold captions come out in the Japanese face.
    QFont font;
    font.setFamilies(PageFontFamilies(g_UiLanguage == 1 ? QStringLiteral("Arial") : QStringLiteral("宋体")));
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

    const int cy = fm.height();
    // The bands' heights first: the depth ticks need them, and the depth
    // labels then give the depth band its width.
    m_XBand = {m, m, GetWidth() - m, static_cast<int>(m + 1.5 * cy)};
    if (!title.isEmpty()) {
        // Room for two lines unless the title starts on its second line.
        const int lines = title.startsWith(QLatin1Char('\r')) || title.startsWith(QLatin1Char('\n')) ? 1 : 2;
        m_XBand.bottom += static_cast<int>(1.5 * lines * cy);
        // A narrow chart wraps its title into more than two lines; each
        // further line needs its room, or it is written over the values.
        // The charts beside it take the same room.
        const QFontMetrics titleMetrics(TitleFont(title));
        const int spacing = std::max(1, titleMetrics.lineSpacing());
        m_XBand.bottom += std::max(0, TitleLines(title, titleMetrics) - 2) * spacing;
    }
    m_YBand = {m, m_XBand.bottom, m, GetHeight() - m};
    const int t = m;

    // Round axes: both ranges widen to multiples of steps that leave room
    // for their labels, and the labels carry the steps' decimals. The first
    // and last labels are pushed inside the band, so they need half a label
    // more room than the others.
    const bool round = m_bRoundAxes && xStep > 0.0f && yStep > 0.0f;
    float yStepUsed = yStep;
    if (round) {
        yStepUsed = GrowRoundStep(GetYMax(), GetYMin(), yStep, m_YBand.bottom - m_YBand.top,
                                  1.6f * static_cast<float>(cy));
        SetRange(GetXMin(), GetXMax(), RoundDown(GetYMax(), yStepUsed), RoundUp(GetYMin(), yStepUsed));
    }

    // Depth ticks down the left, labelled in whole metres with the decimals
    // their step needs ("10.00", "10.05"): every label whole, however
    // little depth the chart spans.
    DepthAxisTicks yTicks = LayOutDepthTicks(GetYMax(), GetYMin(), yStepUsed, m_YBand.bottom - m_YBand.top,
                                             1.3f * static_cast<float>(cy));
    for (int i = 0; i < yTicks.labels.size(); ++i) {
        const float depth = i == yTicks.count ? GetYMin() : GetYMax() + static_cast<float>(i) * yTicks.step;
        yTicks.labels[i] = RoundLabel(depth, yTicks.step);
    }
    // The label box is as wide as the widest label.
    int cx = fm.horizontalAdvance(Label(GetYMin()));
    for (const QString& label : yTicks.labels)
        cx = std::max(cx, fm.horizontalAdvance(label));
    m_YBand.right = static_cast<int>(m + 1.5 * (cx + cy));
    m_XBand.left = m_YBand.right;

    float xStepUsed = xStep;
    if (round) {
        const int labelWidth = std::max(fm.horizontalAdvance(RoundLabel(RoundUp(GetXMax(), xStep), xStep)),
                                        fm.horizontalAdvance(RoundLabel(RoundDown(GetXMin(), xStep), xStep)));
        xStepUsed = GrowRoundStep(GetXMin(), GetXMax(), xStep, m_XBand.right - m_XBand.left,
                                  1.6f * static_cast<float>(labelWidth));
        SetRange(RoundDown(GetXMin(), xStepUsed), RoundUp(GetXMax(), xStepUsed), GetYMax(), GetYMin());
    }
    const auto tickLabels = [&](DepthAxisTicks& ticks, float start) {
        if (!m_bRoundAxes)
            return;
        for (int i = 0; i < ticks.labels.size(); ++i)
            ticks.labels[i] = RoundLabel(start + static_cast<float>(i) * ticks.step, ticks.step);
    };
    // Each tick stands where its value is drawn, so that a point at a tick's
    // depth lies on that tick's grid line.
    const auto yAt = [&](int i) {
        const float depth = i == yTicks.count ? GetYMin() : GetYMax() + static_cast<float>(i) * yTicks.step;
        return ToPixel(GetXMin(), depth).y();
    };
    if (yTicks.count > 0) {
        for (int i = 0; i <= yTicks.count; ++i) {
            const int y = yAt(i);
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
        m_YLabels = yTicks.labels;
    }

    // Quantity ticks along the top.
    int xcx = fm.horizontalAdvance(Label(GetXMax()));
    if (m_bRoundAxes)
        xcx = std::max(fm.horizontalAdvance(RoundLabel(GetXMax(), xStepUsed)),
                       fm.horizontalAdvance(RoundLabel(GetXMin(), xStepUsed)));
    DepthAxisTicks xTicks = LayOutDepthTicks(GetXMin(), GetXMax(), xStepUsed, m_XBand.right - m_XBand.left,
                                             1.3f * static_cast<float>(xcx));
    tickLabels(xTicks, GetXMin());
    const auto xAt = [&](int i) {
        const float value = i == xTicks.count ? GetXMax() : GetXMin() + static_cast<float>(i) * xTicks.step;
        return ToPixel(value, GetYMax()).x();
    };
    if (xTicks.count > 0) {
        for (int i = 0; i <= xTicks.count; ++i) {
            const int x = xAt(i);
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
    const int gridRight = m_nXTickCount > 0 ? xAt(m_nXTickCount) : m_XBand.left;
    const int gridBottom = m_nYTickCount > 0 ? yAt(m_nYTickCount) : m_YBand.top;
    dc->drawLine(m_XBand.left, m_XBand.bottom, gridRight, m_XBand.bottom);
    dc->drawLine(m_YBand.right, m_YBand.top, m_YBand.right, gridBottom);

    if (m_nShowGrid != 0 && m_nXTickCount != 0 && m_nYTickCount != 0) {
        const QPen previous = dc->pen();
        dc->setPen(QPen(QColor(128, 128, 128), 1, Qt::SolidLine));
        for (int i = 1; i <= m_nXTickCount; ++i) {
            const int x = xAt(i);
            dc->drawLine(x, m_XBand.bottom, x, gridBottom);
        }
        for (int j = 1; j <= m_nYTickCount; ++j) {
            const int y = yAt(j);
            dc->drawLine(m_YBand.right, y, gridRight, y);
        }
        dc->setPen(previous);
    }
    dc->setFont(before);

    if (!title.isEmpty()) {
        const QFont titleFont = TitleFont(title);
        dc->setFont(titleFont);
        QString text = title;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QRect band(m_XBand.left, m_XBand.top, TitleWidth(), GetHeight());
        QRect box = QFontMetrics(titleFont).boundingRect(band, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                                                         text);
        // Centred over the values' axis, but never past the chart's sides.
        box.moveLeft(std::clamp((m_XBand.left + m_XBand.right) / 2 - box.width() / 2, m_nMargin,
                                std::max(m_nMargin, GetWidth() - m_nMargin - box.width())));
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
