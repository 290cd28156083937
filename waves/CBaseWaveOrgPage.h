// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "ChannelPageLayout.h"
#include "CommandState.h"
#include "FilterDlg.h"

#include <QImage>
#include <QPoint>
#include <QScrollArea>
#include <QStringList>

#include <array>
#include <functional>

class CBlowRecord;
class CWaveSeries;
class DrawWaveTool;
class FrameState;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPen;
struct WaveViewState;

// The common base of the channel-wave pages: up to eight curves of the four
// channels stacked in one drawing panel, one band per curve, with a group of
// four readouts beside each (the maximum, the minimum or final value, the
// value under the mouse cursor and the cursor time). A click selects the
// curve under it; the selected curve is drawn on a light blue background
// except in pictures. With more than four curves the page grows beyond its
// window and scrolls.
//
// Every paint renders the curves into the page bitmap once; mouse moves only
// copy the bitmap again and draw the two cursor lines (solid where the mouse
// is, dotted at the last click), so the readouts follow the mouse without
// drawing up to eight curves of 4096 samples again.
//
// A derived page says which slots its blow shows, draws each slot into its
// strip and fills the readouts.
class CBaseWaveOrgPage : public QScrollArea, public FilterOwner {
    Q_OBJECT

public:
    static constexpr int kSlots = ChannelPageLayout::kSlots;
    static constexpr int kRows = ChannelPageLayout::kRows;

    // tab: the tab of the measured-wave view that shows the page.
    CBaseWaveOrgPage(FrameState& state, WaveViewState& view, int tab, QWidget* parent = nullptr);

    // --- What a derived page supplies ---
    // Shows or hides the slots by the data in the record, then UpdateValues.
    virtual void InitCurves() { UpdateValues(); }
    // Makes slot index (-1: none) the selected curve; redraw repaints at once.
    virtual void SelectCurve(int index, bool redraw);
    // The channel modes the filter dialog offers; the result is their number.
    int FillChannelModes(QStringList& modes) override;
    // An edit of all channels: begin in mode *mode, step with NextChannel
    // while it returns true (the record's selected wave is the one to edit),
    // end with EndChannelLoop, which selects the slot's wave again.
    void BeginChannelLoop(int* mode) override;
    bool NextChannel() override { return false; }
    void EndChannelLoop() override;
    // The filter dialog tells the page of its tab.
    int GetOwnerKind() const override;
    void RefreshOwner() override { Refresh(); }
    // Draws slot 0..7 into strip of the painter.
    virtual void DrawCurveN(int /*slot*/, QPainter& /*painter*/, const QRect& /*strip*/) {}
    // One curve with its axes into a plotter the caller made and afterwards
    // copies out (DrawBand).
    virtual void RenderCurve(DrawWaveTool& /*plot*/, const CWaveSeries& /*series*/, const QPen& /*pen*/,
                             QString /*legend*/, const QRect& /*plotRect*/, bool /*selected*/)
    {
    }
    // Fills the readouts of the visible slots.
    virtual void UpdateValues() {}
    // Sets the captions and row labels of the slots through SetCurveLabels.
    virtual void RegisterCurves() {}

    // --- What the tab view and the dialogs use ---
    // The record stays attached for the page's life; not owned.
    void SetBlowRecord(CBlowRecord* record);
    CBlowRecord* GetBlowRecord() const { return m_pRecord; }
    // The page's tab was chosen: no selection, fresh readouts.
    void Activate();
    // After a file was read: cursors back to the left edge, labels again.
    void ResetPage();
    void ClearSelection() { m_nSelected = -1; }
    // Readouts and picture again (after a filter).
    void Refresh();
    // Lays the page out again for the slots now visible.
    void Relayout();

    // Renders the curves into the page bitmap of width x height and returns
    // it; the picture export sets picture mode first.
    const QImage& PaintWaves(int width, int height);
    // Draws the page's curves, width x height, on any painter: the routine
    // of the screen, the picture export and printing.
    void PaintPage(QPainter& painter, int width, int height);
    // While set, the selected curve is not highlighted; the next paint of
    // the panel clears it.
    void SetPictureMode(bool on) { m_bPictureMode = on; }
    bool IsPictureMode() const { return m_bPictureMode; }

    bool ShowCurve(int slot);
    void HideCurve(int slot);
    bool IsCurveVisible(int slot) const;
    int CountVisibleCurves() const;
    // The slot's caption and row labels from name, number and unit; final
    // names row 1 the final value ("FN") instead of the minimum ("MN").
    void SetCurveLabels(const QString& name, const QString& number, const QString& unit, int slot, bool final);
    // "%.2f": every readout is written so.
    static QString FormatValue(float value);

    // nullptr for an index out of range.
    QGroupBox* GetCurveGroup(int slot) const;
    QLabel* GetCurveLabel(int slot, int row) const;
    QLineEdit* GetCurveValueEdit(int slot, int row) const;
    QWidget* GetWavePanel() const { return m_pPanel; }
    // Calls the slot's drawing when the slot is visible.
    void DrawCurve(QPainter& painter, const QRect& strip, int slot);

    int GetSelectedCurve() const { return m_nSelected; }
    // The slot whose readout group holds y of the panel; -1 for none.
    int GetCurveAtY(int y) const;
    float GetMoveFraction() const { return m_fMoveFraction; }
    QPoint GetMovePoint() const { return m_MovePoint; }
    int GetLastChannelMode() const override { return m_nLastChannelMode; }

    // --- The wave edits of the menu, the toolbar and the context menu ---
    // The ids of the edits, from Move Up to Rotate Zero.
    static bool IsWaveEdit(int id);
    // Carries the edit out on the record's selected wave; nothing without
    // an editable wave, a selected slot, or on a displacement slot.
    void RunWaveEdit(int id);
    void UpdateWaveEdit(int id, CommandState& state) const;
    // The context menu of the panel for a click at point (panel
    // coordinates); null when it does not open there. Owned by the caller.
    QMenu* CreateContextMenu(const QPoint& point);
    // The time (ms) the rotations and the rotate-zero click start at: the
    // last click's fraction of the record.
    float ClickTime() const;

    // Mouse handling of the panel, in panel coordinates.
    void OnMouseMove(const QPoint& point);
    void OnLButtonDown(const QPoint& point);
    void OnRButtonDown(const QPoint& point);
    void OnLButtonDblClk();

    // The Y-axis lock: with the lock on, the first band drawn stores its
    // maximum and later bands draw to the stored one; with the lock off the
    // stored maximum is unset again. Returns the maximum to draw to.
    static float ApplyYAxisLock(float maximum, bool lockOn, float& stored);
    // The ordinate step of a band: the smallest tidy value above m / 3.
    static float OrdinateStep(float maximum);

protected:
    // Shows the slots whose curves hold data and hides the others, the
    // first `kept` slots shown whatever they hold; then lays the page out
    // and fills the readouts.
    void ShowSlotsWithData(const ChannelPageLayout::Visibility& hasData, int kept);
    // Draws slot's curve into strip through RenderCurve: a plotter of the
    // band's plot, copied onto the painter.
    void DrawBand(QPainter& painter, const QRect& strip, int slot, const CWaveSeries& series, const QPen& pen,
                  const QString& legend);
    // The readouts of a slot: the peak, the second row (the minimum or a
    // final value) and the value under the cursor, each through shown when
    // given, and the cursor time as it is.
    void WriteReadouts(int slot, const CWaveSeries& series, float second,
                       const std::function<float(float)>& shown = {});
    // The legend of a slot of a channel pair: the even or the odd name with
    // the channel's number from 1.
    static QString PairLegend(const QString& evenName, const QString& oddName, int slot);
    // Whether the second channel pair holds accelerometers (sensor mode 1).
    static bool SensorModeAccel();
    // Captions of every pair: slots 2k as evenName, slots 2k + 1 as oddName
    // (with a final value when oddFinal), numbered from 1.
    void RegisterSlotPairs(const QString& evenName, const QString& evenUnit, const QString& oddName,
                           const QString& oddUnit, bool oddFinal);
    // Captions of the strain slots 1, 3, 5, 7: strains in microstrain, or in
    // sensor mode 1 the accelerometers A3 and A4 on slots 1 and 3 while
    // slots 5 and 7 keep their strain numbers in m/s^2.
    void RegisterStrainSlots();
    // Every readout of a slot "0": its channel holds no data.
    void WriteZeroReadouts(int slot);
    // The channel loop's step over one kind of wave: the wave of that kind
    // of the next channel holding data, in channel order; false after the
    // fourth channel.
    bool NextChannelOfKind(char kind);
    // Selects slot in the band display and, in the record, the wave of the
    // slot's channel (slot / 2) of kind; a click between the bands (slot -1)
    // selects no wave to edit.
    void SelectSlotAndWave(int slot, char kind);
    // The plot of a band: the strip less two pixels above and below.
    static QRect PlotRect(const QRect& strip);
    // Makes the plotter of a band, w x h, on the page's background: light
    // blue for the selected curve on screen, white otherwise.
    void CreateBandPlot(DrawWaveTool& plot, int w, int h, bool selected) const;
    // Axes of a band over the whole record, symmetric about 0 (maximum m),
    // with the 2L/c row of the record's pile.
    void PaintBandAxes(DrawWaveTool& plot, const CWaveSeries& series, float m, float yStep, const QString& unit,
                       float labelScale) const;
    // A double click under the lock on a curve whose ordinate can be typed:
    // the page asks for the selected curve's maximum (AskOrdinateMaximum).
    // Runs from the input event, never from a paint: the paint that follows
    // only reads the answer from the locked maxima.
    virtual void AskSelectedOrdinate() {}
    // The ordinate dialog with prompt, showing the stored maximum, or m
    // while none is stored; OK stores the typed value.
    void AskOrdinateMaximum(const QString& prompt, float m, float& stored);

    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    FrameState& m_State;
    WaveViewState& m_View;
    CBlowRecord* m_pRecord = nullptr;
    // The state of an all-channel loop.
    char m_cSavedKind = 'N';
    int m_nChannelCursor = -1;

private:
    void OnSize(int cx, int cy);
    void RecalcLayout(int left, int top, int right, int bottom);
    void PlaceCurveGroup(int slot, const ChannelPageLayout::Edges& band);
    void SetSlotShown(int slot, bool shown);
    void PaintPanel();
    void DrawCursorLines(QPainter& painter) const;
    // The selected wave takes edits: a record, a selected slot that is no
    // displacement, and a wave the record selected with it.
    bool CanEditSelectedWave() const;
    bool IsDisplacementSelected() const { return m_nTab == 4 && m_nSelected >= 0 && m_nSelected % 2 == 1; }
    // After an edit: the channel follows the wave, the page and the side
    // panel show it.
    void FinishWaveEdit();
    // With rotate zero on, a click on an editable curve zeroes it there.
    void ZeroAtClick();
    // The filter dialog on the selected wave or the channels of a mode.
    void RunFilter();

    int m_nTab;
    ChannelPageLayout::Visibility m_bVisible{true, true, true, true, true, true, true, true};
    float m_fMoveFraction = 0.0f;
    float m_fClickFraction = 0.0f;
    QPoint m_MovePoint;
    QPoint m_ClickPoint;
    bool m_bPictureMode = false;
    int m_nLastChannelMode = 0;
    QImage m_PageBitmap;
    int m_nSelected = 0;
    // The paint under way only moves the cursor lines.
    bool m_bCursorOnly = false;
    std::array<ChannelPageLayout::Edges, kSlots> m_Groups{};

    QWidget* m_pForm = nullptr;
    QWidget* m_pPanel = nullptr;
    std::array<QGroupBox*, kSlots> m_pGroups{};
    std::array<std::array<QLabel*, kRows>, kSlots> m_pLabels{};
    std::array<std::array<QLineEdit*, kRows>, kSlots> m_pValues{};
};
