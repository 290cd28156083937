// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

class CPileDrivingMonitor;
class FrameState;
class QPainter;

// The charts of the pile-driving monitor: one chart per chosen quantity of
// the groups' averages against the embedded length, three to a row. The
// monitor view draws them on screen and the pile-driving report on its
// pages, through the same routines.
namespace PileDrivingCharts {

// Which quantities (CPileDrivingMonitor::Quantity) are charted: 1 for a
// chart. FMX (3) has no check box and is never charted.
using CurveFlags = std::array<int, 7>;
// CSX, EMX and RMX, as the view starts.
CurveFlags DefaultCurveFlags();

// "MPa", "kN.m" or the force unit text; empty for any other q.
QString QuantityUnit(int q);
// "CSX(MPa)\r\n" and so on, followed by the quantity's name in the
// interface language when withName is set.
QString QuantityCaption(int q, bool withName);

int CountCheckedCurves(const CurveFlags& flags);
// The quantity of the n-th set flag (from 0), -1 when there is none.
int NthCheckedCurve(const CurveFlags& flags, int n);

// Where the charts go in an area of width x height: three per row, two rows
// for more than three charts.
struct ChartGrid {
    int rows = 1;
    int perRow = 3;
    int cellWidth = 0;
    int cellHeight = 0;
    int margin = 0;
    QRect Cell(int row, int column) const;
};
ChartGrid LayOutCharts(int width, int height, int charts, int margin);

// Draws the chart of quantity q into cell, each group's value at the
// group's own embedded length, both axes in round steps over the groups'
// values and depths; false, drawing nothing, when there is no group or the
// groups' values span no range. background: the light
// blue of a selected chart instead of white; mode 1: the thick pens and
// large texts of printed charts.
bool DrawQuantityChart(int q, QPainter& painter, const QRect& cell, int background, int mode,
                       const CPileDrivingMonitor& monitor, const FrameState* frame);

// The checked charts in a white picture of that size; a quantity without a
// chart leaves its cell to the next one.
QImage RenderCharts(const QSize& size, const CurveFlags& flags, const CPileDrivingMonitor& monitor,
                    const FrameState* frame);

} // namespace PileDrivingCharts
