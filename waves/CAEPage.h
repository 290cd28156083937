// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBaseWaveOrgPage.h"

#include <QPen>

class CWaveSeries;
class DrawWaveTool;

// The acceleration and strain page (tab "a-ε", "a-a" in sensor mode 1): the
// raw measured waves. For each channel pair the acceleration (slot 2k, m/s²)
// and the strain (slot 2k + 1, shown in microstrain), each in a band with
// peak, minimum and the values under the cursor. In sensor mode 1 the strain
// positions hold the second accelerometer pair: slots 1 and 3 show A3 and A4
// in m/s² as they are. Both waves of a pair can be selected and edited.
class CAEPage : public CBaseWaveOrgPage {
    Q_OBJECT

public:
    static constexpr int kTab = 5;
    static constexpr float kStrainScale = 1000.0f;

    CAEPage(FrameState& state, WaveViewState& view, QWidget* parent = nullptr);

    void InitCurves() override;
    void SelectCurve(int slot, bool redraw) override;
    int FillChannelModes(QStringList& modes) override;
    // Mode 2 begins with the strain waves, every other with the accelerations.
    void BeginChannelLoop(int* mode) override;
    // Mode 1 visits the accelerations, 2 the strains, 3 all accelerations
    // and then all strains, each only where its channel holds data.
    bool NextChannel() override;
    void DrawCurveN(int slot, QPainter& painter, const QRect& strip) override;
    void UpdateValues() override;
    void RegisterCurves() override;
    // The acceleration slot asks for the acceleration maximum.
    void AskSelectedOrdinate() override;

    // legend starts with "A" for an acceleration.
    void RenderCurve(DrawWaveTool& plot, const CWaveSeries& series, const QPen& pen, QString legend,
                     const QRect& plotRect, bool selected) override;
};
