// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileDrivingCharts.h"

#include "AppSettings.h"
#include "CPileDrivingMonitor.h"
#include "CWaveSeries.h"
#include "DrawWaveToolVer.h"
#include "ForceUnit.h"
#include "MathOperation.h"
#include "ScreenUtils.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace PileDrivingCharts {

namespace {

struct QuantityText {
    const char* prefix;
    const char* english;
    const char* chinese;
};

constexpr std::array<QuantityText, 7> kQuantities = {{
    {"CSX(", "Max Measured Compr. Stress", "最大压应力"},
    {"CSI(", "Max F1 or F2 Compr. Stress", "F1和F2最大压应力"},
    {"EMX(", "Max Transferred Energy", "最大能量"},
    {"FMX(", "F Compr. Stress", "F最大压应力"},
    {"RSP(", "Max CASE Method Capacity", "最大阻力法承载力"},
    {"RMX(", "Max CASE Method Capacity", "最大阻力法承载力"},
    {"RSU(", "Max CASE Method Capacity", "最大阻力法承载力"},
}};

constexpr float kTol = 0.0001f;

} // namespace

CurveFlags DefaultCurveFlags()
{
    return {1, 0, 1, 0, 0, 1, 0};
}

QString QuantityUnit(int q)
{
    switch (q) {
    case CPileDrivingMonitor::kCsx:
    case CPileDrivingMonitor::kCsi:
        return QStringLiteral("MPa");
    case CPileDrivingMonitor::kEmx:
        return QStringLiteral("kN.m");
    case CPileDrivingMonitor::kFmx:
    case CPileDrivingMonitor::kRsp:
    case CPileDrivingMonitor::kRmx:
    case CPileDrivingMonitor::kRsu:
        return GetForceUnitText();
    default:
        return {};
    }
}

QString QuantityCaption(int q, bool withName)
{
    if (q < 0 || q >= static_cast<int>(kQuantities.size()))
        return {};
    const QuantityText& t = kQuantities[static_cast<std::size_t>(q)];
    QString caption = QString::fromUtf8(t.prefix) + QuantityUnit(q) + QStringLiteral(")\r\n");
    if (withName)
        caption += QString::fromUtf8(g_UiLanguage == 1 ? t.english : t.chinese);
    return caption;
}

int CountCheckedCurves(const CurveFlags& flags)
{
    int n = 0;
    for (const int f : flags)
        n += f != 0 ? 1 : 0;
    return n;
}

int NthCheckedCurve(const CurveFlags& flags, int n)
{
    for (std::size_t q = 0; q < flags.size(); ++q) {
        if (flags[q] != 0 && n-- == 0)
            return static_cast<int>(q);
    }
    return -1;
}

QRect ChartGrid::Cell(int row, int column) const
{
    return {(cellWidth + margin) * column + margin, (cellHeight + margin) * row + margin, cellWidth, cellHeight};
}

ChartGrid LayOutCharts(int width, int height, int charts, int margin)
{
    ChartGrid grid;
    grid.perRow = 3;
    grid.rows = charts > 3 ? 2 : 1;
    grid.margin = margin;
    grid.cellWidth = (width - (grid.perRow + 1) * margin) / grid.perRow;
    grid.cellHeight = (height - (grid.rows + 1) * margin) / grid.rows;
    return grid;
}

bool DrawQuantityChart(int q, QPainter& painter, const QRect& cell, int background, int mode,
                       const CPileDrivingMonitor& monitor, const FrameState* frame)
{
    std::vector<float> values = monitor.GetQuantitySeries(q);
    const float increment = monitor.Increment();
    CWaveSeries series(values.data(), static_cast<int>(values.size()), increment);
    const float range = values.empty() ? 0.0f : series.MinValue() + series.PeakValue();
    if (MathOperation::IsEqual(range, 0.0f, kTol) || MathOperation::IsEqual(increment, 0.0f, kTol)
        || cell.width() < 3 || cell.height() < 3)
        return false;

    const QBrush brush(background != 0 ? QColor(200, 200, 255) : QColor(Qt::white));
    const float f = mode == 1 ? 1.75f : 1.0f;
    const QPen pen(QColor(192, 45, 8), static_cast<int>(std::trunc(2.0f * f + 0.5f)), Qt::SolidLine);

    DrawWaveToolVer plot(frame);
    plot.DrawOnto(painter, cell.topLeft());
    plot.Create(cell.width(), cell.height(), &brush);
    plot.SetShowGrid(1);
    plot.SetMode(mode);
    plot.SetMargin(ScaleByDpi(5));
    // From 0 to min + peak leaves room right of the largest value; values
    // below 0 (a capacity of an easy blow) would lie left of the axis and
    // past its end, so their axis runs from the smallest to the largest.
    float low = 0.0f;
    float high = range;
    if (series.MinValue() < 0.0f) {
        low = series.MinValue();
        high = series.PeakValue();
    }
    plot.SetRange(low, high, monitor.Initial(), monitor.Last());
    plot.PaintAxes(increment, (high - low) / 4.0f, -1.0f, QuantityCaption(q, true), 1.0f);
    plot.DrawCurve(&series, g_UiLanguage == 1 ? QStringLiteral("Embedded Length(m)") : QStringLiteral("入土桩长(m)"),
                   &pen);
    return true;
}

QImage RenderCharts(const QSize& size, const CurveFlags& flags, const CPileDrivingMonitor& monitor,
                    const FrameState* frame)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int n = CountCheckedCurves(flags);
    const ChartGrid grid = LayOutCharts(size.width(), size.height(), n, ScaleByDpi(5));
    int k = 0;
    for (int r = 0; r < grid.rows; ++r) {
        int column = 0;
        for (int s = 0; s < grid.perRow; ++s) {
            const int q = NthCheckedCurve(flags, k++);
            if (q < 0)
                continue;
            if (DrawQuantityChart(q, painter, grid.Cell(r, column), 0, 0, monitor, frame))
                ++column;
        }
    }
    return image;
}

} // namespace PileDrivingCharts
