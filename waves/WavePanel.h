// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

#include <span>

class CBlowRecord;
class CWaveSeries;
class DrawWaveTool;
class FrameState;
class QPainter;
class QRect;

// One curve of a wave panel: the samples, the legend name and the curve-pen
// entry it is drawn with.
struct PanelCurve {
    const CWaveSeries* series;
    QString name;
    int pen;
};

// One panel of the two-panel wave pages, drawn into target at panel: a plot
// of the panel's width and its height less 4 (2 grey pixels above and
// below), the record's duration against ±ymax with the axes in the unit
// (ordinate ticks of NiceScale(ymax / 4), time ticks every 10 ms and every
// 2L/c), the curves with their legends, and the names of the two rows of
// time ticks. Pen widths follow the resolution of target's device. frame
// decides whether axes are drawn (see DrawWaveTool).
void DrawWavePanel(QPainter& target, const QRect& panel, const FrameState* frame, const CBlowRecord& record,
                   float ymax, const QString& unit, std::span<const PanelCurve> curves);

// Names the two rows of time ticks of a plot w x h: tens of milliseconds
// above the time axis, multiples of 2L/c below it; both names end at 10/11
// of the width.
void DrawTimeRowNames(DrawWaveTool& plot, int w, int h);
