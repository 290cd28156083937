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
// 2L/c, numbered and named in rows below the curves), the curves with their
// legends above them. Pen widths follow the resolution of target's device. frame
// decides whether axes are drawn (see DrawWaveTool).
void DrawWavePanel(QPainter& target, const QRect& panel, const FrameState* frame, const CBlowRecord& record,
                   float ymax, const QString& unit, std::span<const PanelCurve> curves);
