// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CTvxModelDrawer.h"
#include "FunctionView.h"
#include "TvxAnViewLogic.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>

struct ToeMobilisation;
struct FitVerdictNotes;
class BtmSetTabPage;
class CWaveSeries;
class FrameState;
class ModelSetPage;
class SoilModelPanel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableWidget;

// The signal-matching workspace (function mode 3): the measured wave of the
// current blow against the wave the pile and soil model computes, the value
// and result fields, the fit window and the toe and soil-model pages. It
// shows and edits the per-file state's model; its own state (comparison,
// result mode, fit window) is FrameState::GetMatchView().
class CTvxAnView : public QWidget, public FunctionView {
    Q_OBJECT
public:
    explicit CTvxAnView(FrameState& state, QWidget* parent = nullptr);
    ~CTvxAnView() override;

    // Creates the view and puts it into the frame as the view of mode 3.
    static CTvxAnView* InstallInto(FunctionViewHost& frame);

    // --- FunctionView ---
    QWidget* widget() override { return this; }
    bool loadNewMatchData() override;
    void onMatchModelRestored() override;
    // One page with a picture: "Waves", the wave panel; drawn only once
    // the view was given a model for the open file.
    QStringList pageCaptions() const override;
    bool paintPage(int index, QPainter& painter, const QRect& rect) override;

    // --- What other parts call ---
    // The wave panel's picture at rc's size.
    const QImage* DrawWaves(QRect rc);
    void SetDisplayLetter(char letter);
    void OnDisplayLetterChanged();
    void FillModelGrid();
    void ResetForNewData();
    void InitFromModel();
    // One simulation of the model as it stands; enters result mode.
    void OnCalculate();
    // The automatic fit on a worker, its result kept as "Auto Res"; the
    // number of fit steps it took.
    int OnAutoCalculate();
    // Keeps the model as the newest stored result.
    void OnResultStore();
    // Calculates once and shows the signal-matching result mode.
    void OnViewResult();
    void RefreshAll();

    // --- Commands of the wave panel's menu ---
    void OnWindowStartPoint();
    void OnWindowEndPoint();
    void OnMatchZv() { ChooseComparison('V'); }
    void OnMatchForce() { ChooseComparison('F'); }
    void OnMatchDownWave() { ChooseComparison('D'); }
    void OnMatchUpWave() { ChooseComparison('U'); }
    // What the menu offers for the marker where it stands.
    TvxAnViewLogic::WindowMenuState CurrentWindowMenu() const;

    // --- Fit Setting and Border Set ---
    void OnFitSetting();
    void OnBorderSet();

    // --- Pointer over the wave panel, in panel pixels ---
    void OnWaveMouseMove(int x, int y);
    void OnWaveClick(int x, int y);
    void OnWaveContextMenu(QPoint panelPos);

    // --- Read by tests and the picture export ---
    QWidget* WavePanel() const { return m_pWavePanel; }
    QLineEdit* ValueEdit(int row) const { return m_ValueEdits[static_cast<std::size_t>(row)]; }
    QLabel* ValueLabel(int row) const { return m_ValueLabels[static_cast<std::size_t>(row)]; }
    QGroupBox* ValueGroup() const { return m_pValueGroup1; }
    QGroupBox* ResultBox() const { return m_pResultGroup; }
    QLineEdit* ResultEdit(int row) const { return m_ResultEdits[static_cast<std::size_t>(row)]; }
    QPushButton* Button(int index) const { return m_Buttons[static_cast<std::size_t>(index)]; }
    BtmSetTabPage* ToePage() const { return m_pPageToe; }
    ModelSetPage* ModelPage() const { return m_pPageModel; }
    QTabWidget* Tabs() const { return m_pTabs; }
    float MarkerFraction() const { return m_fMarkerPos; }
    QPoint MarkerPoint() const { return m_ptMarker; }
    float CursorFraction() const { return m_fCursorPos; }
    int HoverSegment() const;
    // The soil-model chart, slider, radios and model grid.
    SoilModelPanel* SoilPanel() const { return m_pSoil; }
    CTvxModelDrawer& Drawer() { return m_Drawer; }
    // Paints the whole panel (picture, cursor, fit window, marker) at w x h.
    void PaintPanel(QPainter& painter, int w, int h);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // After Auto Calculate: the blow did not drive the toe past its quake.
    void ShowFitVerdict(const ToeMobilisation& toe);
    // A model that left the physical: says why and returns true; false,
    // saying nothing, for a model that gives a result.
    bool SayNoResult(const ToeMobilisation& toe);
    // Calculate without a word: one simulation, the result mode, the
    // pictures and the fields.
    void RunCalculation();
    // What the verdict says of the model on screen, with the notice of the
    // blow it matched.
    FitVerdictNotes FitSentences(const ToeMobilisation& toe) const;
    class WavePanelWidget;
    // Buttons in the order Calculate, Auto Calculate, Fit Setting, Border
    // Set, Result Store, View Result.
    enum ButtonIndex { kCalculate, kAutoCalculate, kFitSetting, kBorderSet, kResultStore, kViewResult, kButtonCount };

    CTvxModel& Model();
    const CTvxModel& Model() const;
    // The width of the value captions: the widest they can be.
    int ValueLabelWidth() const;
    void ChooseComparison(char letter);
    void SetCurveLabels(char letter);
    void SelectCurvePair(char letter);
    // The measured and the computed series of a comparison letter.
    void SelectMatchPair(char letter);
    void UpdateCursorValues();
    void UpdateResultFields();
    void OnSegmentValuesChanged();
    void ApplyButtons(const TvxAnViewLogic::ButtonState& state);
    void RedrawWaves(bool rerender);
    void LayoutPanelPoints();
    // The marker time and the segment under it.
    float MarkerTime() const;
    int MarkerSeg() const;
    // The wave cursor to where segment k's reflection arrives.
    void MoveCursorToSegment(int k, bool rerender);

    FrameState& m_State;
    CTvxModelDrawer m_Drawer;
    TvxAnViewLogic::ButtonState m_ButtonState;
    QImage m_bmpWaves;
    // The curves' area of the wave picture: the marks stand inside it.
    QRect m_WaveCurves;
    bool m_bRerender = true;
    const CWaveSeries* m_pCurve1 = nullptr;
    const CWaveSeries* m_pCurve2 = nullptr;
    float m_fCursorPos = 0.0f;
    QPoint m_ptCursor;
    float m_fMarkerPos = 0.0f;
    QPoint m_ptMarker;
    // Set once new data or a fit record gave the view its model.
    bool m_bHasData = false;
    // The automatic fit's worker owns the model: nothing is drawn from it.
    bool m_bFitRunning = false;
    // What the last Auto Calculate did to the model on screen before it
    // searched: the values it brought onto their bounds. Stays with the
    // result until the model or the record changes.
    std::string m_BroughtInside;
    // Where the layout puts the MQ field when it shows a number.
    int m_nMqEditX = 0;
    int m_nMqEditWidth = 63;
    void FitMatchQualityText();

    QWidget* m_pWavePanel = nullptr;
    QGroupBox* m_pValueGroup1 = nullptr;
    QGroupBox* m_pValueGroup2 = nullptr;
    std::array<QLabel*, 9> m_ValueLabels{};
    std::array<QLineEdit*, 9> m_ValueEdits{};
    QGroupBox* m_pModelGroup = nullptr;
    SoilModelPanel* m_pSoil = nullptr;
    QWidget* m_pChart = nullptr;
    QSlider* m_pSlider = nullptr;
    std::array<QRadioButton*, 4> m_Radios{};
    QGroupBox* m_pResultGroup = nullptr;
    std::array<QLabel*, 4> m_ResultLabels{};
    std::array<QLineEdit*, 4> m_ResultEdits{};
    QTableWidget* m_pGrid = nullptr;
    QTabWidget* m_pTabs = nullptr;
    BtmSetTabPage* m_pPageToe = nullptr;
    ModelSetPage* m_pPageModel = nullptr;
    QGroupBox* m_pButtonGroup = nullptr;
    std::array<QPushButton*, kButtonCount> m_Buttons{};
};
