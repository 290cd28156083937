// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBaseWaveOrgPage.h"

// The force and impedance-velocity channel page: for each channel the force
// of strain channel k (slot 2k) beside the impedance times velocity ZV of
// acceleration channel k (slot 2k + 1), each in a band of its own. Both
// quantities are forces in kN, drawn to one ordinate: under the Y-axis lock
// every band shares the locked force maximum.
//
// The measured-wave view builds the page with its tabs but offers it on
// none; it is drawn only as a picture (tarvex-inspect render). Its pens are
// fixed and keep one pixel on any device; it offers no channel modes and
// its channel loop visits no channel.
class CFZVPage : public CBaseWaveOrgPage {
    Q_OBJECT

public:
    // Shown on no tab.
    static constexpr int kNoTab = -1;

    CFZVPage(FrameState& state, WaveViewState& view, QWidget* parent = nullptr);

    void InitCurves() override;
    void SelectCurve(int slot, bool redraw) override;
    void DrawCurveN(int slot, QPainter& painter, const QRect& strip) override;
    void UpdateValues() override;
    void RegisterCurves() override;
    void RenderCurve(DrawWaveTool& plot, const CWaveSeries& series, const QPen& pen, QString legend,
                     const QRect& plotRect, bool selected) override;

    // The fixed pen of a slot: dark red for a force, dark blue for a ZV.
    static QPen SlotPen(int slot);
};
