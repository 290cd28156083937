// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CasePageLayout.h"
#include "CasePagePlots.h"

#include <QFont>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class CCaseCalc;
class CCaseAnTabView;
class CWaveSeries;
class FrameState;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;

// The caption block of one side of a printed plot: the axis' top value
// ("%.1f"), the unit text and the curve's name.
struct CPlotCaption {
    QString value;
    QString unit;
    QString name;
};

// The base of the four CASE pages: the picture on the left (the F and ZV
// plot with the marker lines above, the page's own plot below), the hover
// and clicked cursors over it, and the column of value rows at the right.
// Everything shown is read from the CASE computation when it is drawn.
class CCaseBaseDlg : public QWidget {
public:
    CCaseBaseDlg(FrameState& state, CCaseAnTabView& view, QWidget* parent = nullptr);
    ~CCaseBaseDlg() override;

    void SetCaseCalc(CCaseCalc* calc) { m_pCaseCalc = calc; }
    // After the computation is attached: the page's own group and rows.
    void OnInitDialog();

    // The whole page picture for a rectangle of that size, kept as the
    // page bitmap until the next rendering.
    const QImage& RenderBitmap(const QRect& r);
    // The page picture drawn on any painter (screen, picture, printer).
    void paint(QPainter& painter, const QRect& r);

    void UpdateInfo();
    // Values and picture again from the computation as it stands: a page
    // brought up, or the same page after another record was opened.
    void RefreshInfo();
    // Values and picture again; then the frame's side panel.
    void Refresh();
    void ResetCursor();
    float GetCursorTime() const;
    float GetHoverTime() const;
    virtual void UpdateUnitLabels();

    QGroupBox* GetGroupBox(int group) const;
    QLabel* GetInfoLabel(int row) const;
    QLineEdit* GetInfoEdit(int row) const;
    QWidget* GetPlotFrame() const;
    int GetPeakX() const { return m_nPeakX; }
    int GetReflectX() const { return m_nReflectX; }

    // Cursor input in plot-frame pixels (the frame widget forwards its
    // events; tests call them directly).
    void HoverAt(QPoint p);
    void ClickAt(QPoint p);
    // The context menu's items for the clicked time, greyed as they apply.
    void ShowContextMenu(const QPoint& globalPos, const QPoint& framePos);
    // The items of that menu (command id as each action's data).
    void FillContextMenu(QMenu& menu) const;

    // Draws the cursor lines of a plot frame of that size.
    void DrawCursors(QPainter& painter, int width, int height) const;

    // The printed F and ZV plot, black on white, for the stacked printed
    // plots; r in the painter's y-down coordinates.
    void DrawPrintFZV(QPainter& painter, const QRect& r);
    // The page's printed plot in that stack; a page without one draws
    // nothing.
    virtual void DrawPrintPagePlot(QPainter& /*painter*/, const QRect& /*r*/) {}
    // The edges, ticks and caption blocks around a printed plot whose
    // picture fills plot; origin is the pixel of the world origin counted
    // from the plot's top-left corner; box marks 2L/c under the zero line.
    // scaleTop is the row, counted from the plot's top, where the plotted
    // range ends: the full scale the caption values name, which stands below
    // the picture's top when the picture keeps a row for legends above its
    // curves.
    void DrawPrintFrame(QPainter& painter, const QRect& plot, const CPlotCaption& left, const CPlotCaption& right,
                        int scaleTop, QPoint origin, bool box) const;
    // A font whose text cells are height pixels high and whose characters
    // are width pixels wide on average: how the printed charts size text.
    static QFont CellFont(int height, int width);
    // The font shrunk, as far as needed, so that the text takes at most
    // room pixels: a number never loses a digit past the picture's edge.
    static QFont FitFont(QFont font, const QString& text, int room);

protected:
    virtual void DrawPagePlot(QPainter& /*painter*/, const QRect& /*r*/) {}
    virtual void UpdatePageValues() {}
    virtual void InitPageLabels() {}

    void DrawFZVPlot(QPainter& painter, const QRect& r);
    void DrawMarkerLines(QPainter& painter, const QRect& r);

    const CCaseCalc& Calc() const { return *m_pCaseCalc; }
    bool HasCalc() const { return m_pCaseCalc != nullptr; }
    HoverCursor Cursor() const;
    // 2L/c in ms; 0 without a wave speed.
    float TravelTime() const;
    // The page group's caption and labels (and how many rows it shows), or
    // its values.
    void SetPageLabels(const PageRows& rows);
    void SetPageValues(const PageRows& rows);

    // One curve of a plot with its pen and the vertical range it is drawn
    // in; an empty label adds no legend entry.
    struct PageCurve {
        const CWaveSeries* series = nullptr;
        QString label;
        QPen pen;
        PlotRange range;
    };
    // The axes of an on-screen plot: its range (the tick step is a nice
    // quarter of its top), the unit and the factor of the tick labels, and
    // optionally a second scale at the right edge.
    struct PageAxes {
        PlotRange range;
        QString unit;
        float labelFactor = 1.0f;
        std::optional<PlotRange> rightRange;
        QString rightUnit;
    };
    // An on-screen plot: the time axis counted from t1 (ticks every 10 ms,
    // 2L/c marks, numbered and named below the curves), the curves from the
    // first sample over the time scale's share of the record with their
    // legends above them; drawn into r. Returns the curves' area.
    QRect DrawPagePlotFrame(QPainter& painter, const QRect& r, const PageAxes& axes,
                           const std::vector<PageCurve>& curves);
    // Units and curve names of a printed plot's two caption blocks.
    struct PrintCaptionNames {
        QString leftUnit;
        QString leftName;
        QString rightUnit;
        QString rightName;
    };
    // A printed plot of the stack: margins, the whole record from the first
    // sample, curves without legends, the caption blocks.
    void DrawPrintPlotFrame(QPainter& painter, const QRect& r, PlotRange axes, const std::vector<PageCurve>& curves,
                            const PrintCaptionValues& values, const PrintCaptionNames& names);
    // The pen width factor of the device drawn on.
    static int PenFactor(const QPainter& painter);

    void resizeEvent(QResizeEvent* event) override;

    int m_nPageRows = 7;

private:
    void ApplyLayout();

    FrameState& m_State;
    CCaseAnTabView& m_View;
    CCaseCalc* m_pCaseCalc = nullptr;
    int m_nPeakX = 0;
    int m_nReflectX = 0;
    // The lower edge of the F-ZV curves, where the 2L/c span stands.
    int m_nSpanBottom = 0;
    // The height of the plots in the last picture drawn: the notice under
    // them takes the rest.
    int m_nPlotHeight = 1 << 20;
    QImage m_bmpPage;
    float m_fHoverPos = 0.0f;
    float m_fClickPos = 0.0f;
    QPoint m_ptHover;
    QPoint m_ptClick;
    QWidget* m_pPlotFrame = nullptr;
    std::array<QGroupBox*, 3> m_Groups{};
    std::array<QLabel*, CasePageLayout::kRows> m_Labels{};
    std::array<QLineEdit*, CasePageLayout::kRows> m_Edits{};
};
