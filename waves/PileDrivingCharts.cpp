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
#include <QPointF>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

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
    // Each group at its own length, shallowest first; a group whose blows
    // all left the record (deleted since) has no value and no point.
    std::vector<QPointF> points;
    for (auto it = monitor.Groups().rbegin(); it != monitor.Groups().rend(); ++it) {
        if (it->IsValid() && !it->average.IsEmpty())
            points.emplace_back(CPileDrivingMonitor::SelectQuantity(q, it->average), it->embeddedLength);
    }
    if (points.empty() || cell.width() < 3 || cell.height() < 3)
        return false;
    // The depths are those of the groups: no depth is shown that no blow
    // has (the panel's ends may reach past the blows).
    float vMin = static_cast<float>(points.front().x());
    float vMax = vMin;
    float dMin = static_cast<float>(points.front().y());
    float dMax = dMin;
    for (const QPointF& p : points) {
        vMin = std::min(vMin, static_cast<float>(p.x()));
        vMax = std::max(vMax, static_cast<float>(p.x()));
        dMin = std::min(dMin, static_cast<float>(p.y()));
        dMax = std::max(dMax, static_cast<float>(p.y()));
    }
    if (MathOperation::IsEqual(vMin + vMax, 0.0f, kTol))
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
    // Every chart of this width keeps the room of the longest title, so
    // charts side by side start their axes level.
    QStringList titles;
    for (int other = 0; other < CPileDrivingMonitor::kQuantityCount; ++other)
        titles << QuantityCaption(other, true);
    plot.SetTitleRoomFor(titles);
    // Both axes run between round values in round steps, in the unit
    // shown: the values from 0 (or from below the smallest when some are
    // below 0, a capacity of an easy blow) past the largest, the depths
    // from above the shallowest group to below the deepest.
    const float low = std::min(0.0f, vMin);
    const float span = vMax > low ? vMax - low : std::max(std::fabs(vMax), 1.0f);
    const float valueStep = RoundStepAtLeast(span / 5.0f);
    // Groups at one depth (blows without lengths of their own): the point
    // stands in the middle of half a metre either side.
    if (MathOperation::IsEqual(dMin, dMax, kTol)) {
        dMin -= 0.5f;
        dMax += 0.5f;
    }
    const float depthStep = RoundStepAtLeast(std::max(dMax - dMin, 0.1f) / 20.0f);
    plot.SetRoundAxes(true);
    plot.SetRange(low, std::max(vMax, low + valueStep), dMin, std::max(dMax, dMin + depthStep));
    plot.PaintAxes(depthStep, valueStep, -1.0f, QuantityCaption(q, true), 1.0f);

    if (QPainter* dc = plot.GetMemDC()) {
        const QPen previous = dc->pen();
        dc->setPen(pen);
        QPolygon line;
        for (const QPointF& p : points)
            line << plot.ToPixel(static_cast<float>(p.x()), static_cast<float>(p.y()));
        if (line.size() == 1) {
            // A point alone is marked, or the pen's width would hide it.
            dc->setBrush(pen.color());
            const int r = std::max(3, pen.width() * 2);
            dc->drawEllipse(line.front(), r, r);
            dc->setBrush(Qt::NoBrush);
        } else {
            dc->drawPolyline(line);
        }
        dc->setPen(previous);
    }
    // The depth axis' label.
    plot.DrawCurve(nullptr, g_UiLanguage == 1 ? QStringLiteral("Embedded Length(m)") : QStringLiteral("入土桩长(m)"),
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
