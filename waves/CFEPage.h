// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBaseWaveOrgPage.h"

#include <QPen>

class CWaveSeries;
class DrawWaveTool;

// The force and strain page (tab "F-ε", "F-a" in sensor mode 1): for each
// of the four strain channels its force curve (slot 2k) and its strain
// curve (slot 2k + 1), each in a band of its own with peak, minimum and the
// values under the cursor. Under the Y-axis lock every force band and every
// strain band is drawn to one ordinate, shared with the other pages and
// kept from blow to blow.
//
// In sensor mode 1 the second channel pair holds accelerometers: the strain
// slots then show accelerations in m/s² as they are (slots 1 and 3 as A3
// and A4), the force slots the forces computed from the hammer weight.
class CFEPage : public CBaseWaveOrgPage {
    Q_OBJECT

public:
    static constexpr int kTab = 6;
    // Strain curves are shown in microstrain.
    static constexpr float kStrainScale = 1000.0f;

    CFEPage(FrameState& state, WaveViewState& view, QWidget* parent = nullptr);

    void InitCurves() override;
    void SelectCurve(int slot, bool redraw) override;
    int FillChannelModes(QStringList& modes) override;
    void BeginChannelLoop(int* mode) override;
    bool NextChannel() override;
    void DrawCurveN(int slot, QPainter& painter, const QRect& strip) override;
    void UpdateValues() override;
    void RegisterCurves() override;

    // The force captions in the force unit of the settings ("kN" or "t").
    void UpdateForceUnitLabels();
    // legend starts with "F" for a force.
    void RenderCurve(DrawWaveTool& plot, const CWaveSeries& series, const QPen& pen, QString legend,
                     const QRect& plotRect, bool selected) override;

    // The ordinate maximum of a band before the lock: 1.2 times the larger
    // magnitude of peak and minimum for a force, 1.2 times the absolute
    // peak (never below 1e-5) for a strain.
    static float OrdinateMaximum(const CWaveSeries& series, bool force);
};
