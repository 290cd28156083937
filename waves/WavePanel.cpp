// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WavePanel.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CurvePen.h"
#include "DrawWaveTool.h"

#include <QPainter>

void DrawWavePanel(QPainter& target, const QRect& panel, const FrameState* frame, const CBlowRecord& record,
                   float ymax, const QString& unit, std::span<const PanelCurve> curves)
{
    const int w = panel.width();
    const int h = panel.height();
    DrawWaveTool plot(frame);
    // The plot starts 2 pixels below the panel's top and is 4 pixels shorter than the panel.
    plot.DrawOnto(target, QPoint(panel.left(), panel.top() + 2));
    plot.SetLabelsOutside(true);
    plot.Create(w, h - 4);

    // 2L/c from the record's pile length and wave speed, handed to PaintAxes for its time marks.
    const float twoLc = 2.0f * record.GetPileLength() / record.GetWaveSpeed();
    plot.SetGravity(appSettings().m_fGravity);
    // Time from 0 to count times dt (1024 samples of 0.05 give 51.2), ordinate ymax at the top
    // down to -ymax.
    plot.SetRange(0.0f, static_cast<float>(record.GetCount()) * record.GetDt(), ymax, -ymax);
    plot.PaintAxes(CWaveSeries::NiceScale(ymax / 4.0f), 10.0f, twoLc, unit, 1.0f);

    // Printed and exported pictures keep the line weight of the screen.
    const int widthFactor = PenWidthFactor(target);
    // Curves are drawn in span order, each later one over the earlier.
    for (const PanelCurve& curve : curves) {
        const QPen pen = CurvePen(curve.pen, widthFactor);
        plot.DrawCurve(curve.series, curve.name, &pen);
    }

}
