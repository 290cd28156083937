// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FrameState.h"
#include "SoilModelLogic.h"

#include <QImage>
#include <QObject>

#include <array>

class CEditListCtrl;
class CTvxModel;
class QRadioButton;
class QSlider;
class QWidget;

// The soil-model editing of the signal-matching view: the chart with one bar
// a segment for the parameter chosen with the four radio buttons, the slider
// that sets the selected run of segments, and the model grid with the
// segments' depths and values (Rl, Ql and Js edited in place). The widgets
// are children of the view, which places them; the panel tells the view
// when the wave cursor should move to a segment and when segment values
// changed.
class SoilModelPanel : public QObject {
    Q_OBJECT
public:
    // window is the view's fit window, shown under the bars.
    SoilModelPanel(CTvxModel& model, const FrameState::MatchViewState& window, QWidget* view);
    ~SoilModelPanel() override;

    QWidget* Chart() const { return m_pChart; }
    QSlider* Slider() const { return m_pSlider; }
    QRadioButton* Radio(int k) const { return m_Radios[static_cast<std::size_t>(k)]; }
    CEditListCtrl* Grid() const { return m_pGrid; }
    char Param() const { return m_chParam; }
    SoilModelLogic::Selection Selection() const { return m_Sel; }
    int HoverSegment() const { return m_nHoverSeg; }
    // The chart's last picture.
    const QImage& ChartImage() const { return m_bmpChart; }

    // The grid gets a row a segment and the header in the UI language; rows
    // and chart show the model.
    void ShowModel();
    void FillGridRows();
    void DrawSoilModel();
    // While the automatic fit changes the model on its worker, the chart
    // keeps its last picture (a resize only stretches it) and reads nothing.
    void SetFrozen(bool frozen) { m_bFrozen = frozen; }
    // Parameter 'R' chosen, nothing selected, slider in the middle.
    void OnRadioZ() { SelectParam('Z'); }
    void OnRadioRl() { SelectParam('R'); }
    void OnRadioQl() { SelectParam('Q'); }
    void OnRadioJs() { SelectParam('J'); }
    void ResetSegmentSelection();
    void ClearSegmentSelection();
    // Writes the slider's value into every selected segment.
    void ApplySliderValue();
    // The wave panel's pointer over segment k; the chart highlights it.
    void SetHoverSegment(int k);
    void HideGridEditor();

    // --- Pointer over the chart, in chart pixels ---
    void OnChartMouseMove(int x, int y);
    void OnChartButtonDown(int x, int y);
    void OnChartButtonUp(int x, int y);
    // --- The grid ---
    void OnGridEnterCell(int row);
    // A text typed into a cell: written to the model when it is a number in
    // the column's range, otherwise refused with the field's message.
    bool CommitGridEdit(int row, int column, const QString& text);
    void RefreshAfterGridEdit();

signals:
    // Move the wave cursor to where segment k's reflection arrives.
    void cursorToSegment(int segment, bool rerender);
    // Segment values changed: the view's result fields follow.
    void segmentValuesChanged();

private:
    class ChartWidget;
    bool m_bFrozen = false;
    void SelectParam(char param);
    QImage RenderChart(int w, int h) const;
    int SegmentCount() const;

    CTvxModel& m_Model;
    const FrameState::MatchViewState& m_Window;
    QWidget* m_pChart = nullptr;
    QSlider* m_pSlider = nullptr;
    std::array<QRadioButton*, 4> m_Radios{};
    CEditListCtrl* m_pGrid = nullptr;
    QImage m_bmpChart;
    char m_chParam = 'R';
    SoilModelLogic::Selection m_Sel;
    int m_nHoverSeg = -1;
    // Rows being rewritten: the grid's current-cell changes are not the
    // engineer's.
    bool m_bFilling = false;
};
