// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>

class CCaseCalc;
class CWaveSeries;
class DrawWaveTool;
class FrameState;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;

// The "Wave Result" page of the CASE result: four stacked plots of the
// current blow (F and ZV, wave down and up, tension and compression stress,
// energy and displacement) with the marker lines through them, beside a
// panel of sixteen read-only fields: the maxima and the values under a time
// cursor that follows the mouse. It reads the CASE computation and never
// changes it.
class CCaseResPicDlg : public QWidget {
public:
    explicit CCaseResPicDlg(const FrameState& state, QWidget* parent = nullptr);
    ~CCaseResPicDlg() override;

    void SetCaseCalc(const CCaseCalc* calc) { m_pCaseCalc = calc; }

    // The page picture for a rectangle of that size, kept until the next
    // call.
    const QImage& RenderBitmap(const QRect& rc);
    // The four plots and the marker lines drawn into r on any painter.
    void paint(QPainter& painter, const QRect& r);

    void RefreshReadouts();
    // The cursor back to the first sample; the fields follow, the picture
    // at the next repaint.
    void ResetCursor();
    void UpdateLabels();
    void UpdateReadouts();
    // A mouse move to p over the plot frame (its own coordinates): the
    // cursor follows and the fields are rewritten; the picture is not drawn
    // anew. At or right of the frame's right edge nothing happens.
    void MoveCursor(QPoint p);

    QWidget* GetPlotFrame() const { return m_pPlotFrame; }
    QGroupBox* GetGroupBox(int group) const;
    QLabel* GetRowLabel(int group, int row) const;
    QLineEdit* GetRowValue(int group, int row) const;
    float GetCursorFrac() const { return m_fCursorFrac; }
    int GetCursorX() const { return m_ptCursor.x(); }

    // The cursor line over a plot frame of width x height; on the screen
    // only, never into the kept picture.
    void DrawCursorLine(QPainter& painter, int width, int height) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutControls(int cx, int cy);
    void DrawPairPlot(DrawWaveTool& tool, const CWaveSeries& s1, const CWaveSeries& s2, const QString& name1,
                      const QString& name2, const QRect& rc, int widthFactor) const;
    void DrawEnergyDisplacementPlot(DrawWaveTool& tool, const QRect& rc, int widthFactor) const;
    // 2L/c in ms, 0 without a wave speed.
    float TravelTime() const;

    const FrameState& m_State;
    const CCaseCalc* m_pCaseCalc = nullptr;
    QImage m_bitmap;
    float m_fCursorFrac = 0.0f;
    QPoint m_ptCursor;
    // The height of the plots in the last picture drawn: the notice under
    // them takes the rest.
    int m_nPlotHeight = 1 << 20;
    QWidget* m_pPlotFrame = nullptr;
    std::array<QGroupBox*, 4> m_Groups{};
    std::array<std::array<QLabel*, 4>, 4> m_Labels{};
    std::array<std::array<QLineEdit*, 4>, 4> m_Values{};
};
