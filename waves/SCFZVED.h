// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBlowRecord.h"
#include "CWaveSeries.h"
#include "TwoPanelPage.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>

class FrameState;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
struct WaveViewState;

// The second page of the measured-wave tab view ("FZV-ED"): above, the force
// F and the impedance times velocity ZV of the channels chosen for the blow;
// below, the energy E transferred to the pile (kN·m) and the pile-head
// displacement D (mm) on one ordinate. Two dashed green markers stand at the
// ZV peak and 2L/c later, a cursor follows the mouse and twelve value fields
// on the right show peaks, final values (EFN, DFN) and the values under the
// cursor.
//
// Every paint renders the page afresh from the record's curves, which it
// only reads; mouse moves only copy the kept picture and draw the cursor.
// Under the Y-axis lock a double click in the lower half asks for the energy
// maximum of the ordinate, one in the upper half for the force maximum.
class SCFZVED : public TwoPanelPage {
    Q_OBJECT

public:
    static constexpr int kRows = 12;
    // Rows of the value column: 0 to 4 in "F-ZV", 5 to 11 in "Energy-D".
    enum Row { kFmx, kZvmx, kF, kZv, kT, kEmx, kEfn, kE, kDmx, kTd, kDfn, kD };

    SCFZVED(FrameState& state, WaveViewState& view, QWidget* parent = nullptr);

    // The record stays attached for the page's life; not owned.
    void SetBlowRecord(CBlowRecord* record);
    // After each blow is loaded: Recompute when a record is attached.
    void Refresh();
    // The record's derived curves, then the value fields.
    void Recompute();
    // The cursor back to the start of the record, then Recompute.
    void ResetCursor();
    void UpdateValues() override;
    // The force unit in the four force labels; the energy labels keep kN.m.
    void UpdateUnitLabels();
    void PaintPage(QPainter& painter, int width, int height) override;

    int GetFirstMarker() const { return m_nMarker1; }
    int GetSecondMarker() const { return m_nMarker2; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const CWaveSeries& Curve(int slot) const;
    void DrawForcePanel(QPainter& target, const QRect& panel);
    void DrawEnergyPanel(QPainter& target, const QRect& panel);
    // The ordinates the panels draw to before any lock: 1.1 times the
    // larger absolute peak of their two curves (kN; kN·m and mm).
    float ForceOrdinate() const;
    float EnergyOrdinate() const;
    // The energy ordinate dialog; on OK the locked energy maximum takes the
    // typed value (kN·m).
    void AskEnergyMaximum(float ymax);
    bool HasRecord() const override { return m_pRecord != nullptr; }

    FrameState& m_State;
    WaveViewState& m_View;
    CBlowRecord* m_pRecord = nullptr;
    // The energy in kN·m as drawn: a copy, so that drawing never touches the
    // record's own curve.
    std::array<float, CBlowRecord::kMaxSamples> m_fEnergyKNm{};
    CWaveSeries m_EnergyKNm;
    int m_nMarker1 = 0;
    int m_nMarker2 = 0;
};
