// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBaseWaveOrgPage.h"

#include <QPen>

class CWaveSeries;
class DrawWaveTool;

// The velocity and displacement page (tab "V-D"): for each of the four
// acceleration channels its velocity (slot 2k, m/s) and its displacement
// (slot 2k + 1, mm), integrated from the acceleration, each in a band with
// peak, minimum or final displacement DFN, and the values under the cursor.
// Both slots of a channel select its velocity wave, the one that is edited.
// Under the Y-axis lock every velocity band and every displacement band is
// drawn to one ordinate; a double click on the selected displacement band
// asks for that ordinate.
class CVDPage : public CBaseWaveOrgPage {
    Q_OBJECT

public:
    static constexpr int kTab = 4;

    CVDPage(FrameState& state, WaveViewState& view, QWidget* parent = nullptr);

    void InitCurves() override;
    void SelectCurve(int slot, bool redraw) override;
    int FillChannelModes(QStringList& modes) override;
    void BeginChannelLoop(int* mode) override;
    bool NextChannel() override;
    void DrawCurveN(int slot, QPainter& painter, const QRect& strip) override;
    void UpdateValues() override;
    void RegisterCurves() override;
    // The displacement slot asks for the displacement maximum.
    void AskSelectedOrdinate() override;

    // legend starts with "V" for a velocity.
    void RenderCurve(DrawWaveTool& plot, const CWaveSeries& series, const QPen& pen, QString legend,
                     const QRect& plotRect, bool selected) override;
};
