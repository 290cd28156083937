// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBlowRecord.h"
#include "CWaveSeries.h"
#include "TwoPanelPage.h"
#include "ValueColumn.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>

class FrameState;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
struct WaveViewState;

// The first page of the measured-wave tab view ("FZV-WDWU"): above, the
// force F and the impedance times velocity ZV of the channels chosen for the
// blow; below, the wave down WD = (F + ZV) / 2 and the wave up
// WU = (F - ZV) / 2. Two dashed green markers stand at the ZV peak and 2L/c
// later, a cursor follows the mouse (snapping to the markers) and ten value
// fields on the right show peaks and the values under the cursor.
//
// Every paint renders the page afresh; mouse moves only copy the kept
// picture and draw the cursor. A double click under the Y-axis lock asks for
// the force maximum of the ordinate that all wave pages then share.
class SWUWDWPAGE : public TwoPanelPage {
    Q_OBJECT

public:
    // Width of the value column right of the plot.
    static constexpr int kValueColumnWidth = ValueColumn::kWidth;
    static constexpr int kRows = 10;
    // The peak index of a blow without a positive ZV.
    static constexpr int kInitialPeakIndex = 64;

    SWUWDWPAGE(FrameState& state, WaveViewState& view, QWidget* parent = nullptr);

    // The record stays attached for the page's life; not owned.
    void SetBlowRecord(CBlowRecord* record);
    // After each blow is loaded: ComputeWaves when a record is attached.
    void Refresh();
    // Derived curves, WD, WU and the window peak, then the value fields.
    void ComputeWaves();
    // The cursor back to the start of the record, then ComputeWaves.
    void ResetCursor();
    void UpdateValues() override;
    // The force unit in the eight force labels.
    void UpdateUnitLabels();
    // Draws the page, width x height pixels, on any painter; stores the
    // marker positions for that width.
    void PaintPage(QPainter& painter, int width, int height) override;

    int GetWindowPeakIndex() const { return m_nPeakIndex; }
    float GetWindowPeakTime() const { return m_fPeakTime; }
    float Get2LcEndTime() const { return m_f2LcEndTime; }
    int GetFirstMarker() const { return m_nMarker1; }
    int GetSecondMarker() const { return m_nMarker2; }
    const CWaveSeries& GetWaveUp() const { return m_WaveUp; }
    const CWaveSeries& GetWaveDown() const { return m_WaveDown; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CWaveSeries* ForceSeries() const;
    CWaveSeries* ZvSeries() const;
    void DrawPanel(QPainter& target, const QRect& panel, const CWaveSeries* first, const QString& firstName,
                   const CWaveSeries* second, const QString& secondName);
    bool HasRecord() const override { return m_pRecord != nullptr; }
    // Within a few pixels of a marker the cursor jumps onto it.
    void SnapCursor(QPoint& point, float& fraction) const override;

    FrameState& m_State;
    WaveViewState& m_View;
    std::array<float, CBlowRecord::kMaxSamples> m_fWaveUp{};
    std::array<float, CBlowRecord::kMaxSamples> m_fWaveDown{};
    int m_nPeakIndex = kInitialPeakIndex;
    CBlowRecord* m_pRecord = nullptr;
    CWaveSeries m_WaveUp;
    CWaveSeries m_WaveDown;
    // Pixel x of the two markers in the last rendered picture.
    int m_nMarker1 = 0;
    int m_nMarker2 = 0;
    float m_fPeakTime = 0.0f;   // ms
    float m_f2LcEndTime = 0.0f; // ms
};
