// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QPoint>
#include <QString>

#include <memory>

class CWaveSeries;
class FrameState;
class QBrush;
class QPainter;
class QPen;

// The plotter every wave picture is drawn with. A drawing routine makes one
// as a local object, creates its picture for the size of the target, sets
// the world rectangle, draws the axes and then the curves, adds marks of its
// own through GetMemDC() and lets the plotter go.
//
// The picture is either a bitmap of the plotter's own (GetImage(), for the
// screen's cached pictures) or, after DrawOnto(), the caller's painter
// itself: then lines and texts reach a printer, a PDF or a metafile as lines
// and texts, in the same pixel coordinates, clipped to the picture.
//
// World coordinates: xMin at the left edge, xMax at the right edge, yMax at
// the top, yMin at the bottom. What each operation leaves selected in the
// painter (pen, font, text alignment) is part of its behaviour: later
// drawing relies on it.
class DrawWaveTool {
public:
    // Where TextOut places a text relative to its point.
    enum TextAlign {
        AlignLeftTop,
        AlignLeftBaseline,
    };

    // frame: the state whose function mode decides whether axes are drawn;
    // without one no file counts as loaded and no axes are drawn.
    explicit DrawWaveTool(const FrameState* frame = nullptr);
    virtual ~DrawWaveTool();
    DrawWaveTool(const DrawWaveTool&) = delete;
    DrawWaveTool& operator=(const DrawWaveTool&) = delete;

    // From the next Create on, the curves leave room in the picture for
    // their labels: a row above them for the legends, side by side, and two
    // rows below them for the time numbers (tens of milliseconds, then
    // multiples of 2L/c), each row named at its right end ("T(/10ms)",
    // "2L/C"). Without it the curves fill the picture and the time numbers
    // stand beside the zero line, as the printed CASE frames draw them.
    void SetLabelsOutside(bool outside) { m_bLabelsOutside = outside; }
    // The area the world rectangle maps onto, in picture pixels: the whole
    // picture, or what the label rows leave.
    QRect CurvesArea() const { return QRect(0, m_nCurvesTop, m_nWidth, m_nCurvesBottom - m_nCurvesTop); }

    // Pictures that Create makes from now on are drawn on target with their
    // top-left pixel at origin (in target's coordinates) instead of into a
    // bitmap. target's state (pen, font, transform, clipping) is as before
    // once the plotter goes or creates its next picture.
    void DrawOnto(QPainter& target, QPoint origin);
    // A white (or background) picture of width x height pixels with a black
    // 2-pixel pen, the default font and a world rectangle in pixels (y
    // growing downwards). May be called again; the earlier picture goes.
    bool Create(int width, int height, const QBrush* background = nullptr);
    // Ends the picture: a target gets its state back and nothing more is
    // drawn until the next Create. The mapping stays for GetOriginPixel.
    void End();
    void SetRange(float xMin, float xMax, float yMax, float yMin);
    void SetGravity(float gravity) { m_fGravity = gravity; }

    // The axes with their ticks and labels, only while a file is loaded
    // (function mode 1 or more). A step of 0 or less leaves out the ticks of
    // its axis. unit "t" turns kN labels into tonnes by the gravity. With
    // label rows the value numbers keep a line of text apart and the time
    // rows stand below the curves with their names.
    void PaintAxes(float yStep, float xStep, float x2Step, const QString& unit, float scale);
    virtual void DrawAxes(float yStep, float xStep, float x2Step, const QString& unit, float scale);
    // A second vertical axis along the right edge, for a second quantity.
    void DrawXYAxes(float yStep, const QString& unit, float scale);
    // One line segment per sample from time 0; a non-empty label adds a
    // legend entry: in the next legend row at the right, or with label rows
    // beside the earlier entries above the curves. pen nullptr keeps the pen
    // in use.
    virtual void DrawCurve(const CWaveSeries* series, const QString& label, const QPen* pen);
    // With label rows: a title at the left of the legend row, clear of the
    // legends that start at three fifths of the width.
    void DrawTitle(const QString& title);
    virtual QPoint ToPixel(float x, float y) const;
    QPoint GetOriginPixel() const { return ToPixel(0.0f, 0.0f); }

    // The painter drawing into the picture, for own marks.
    QPainter* GetMemDC() const { return m_pDC; }
    // The bitmap picture; a null image while drawing onto a target.
    const QImage& GetImage() const { return m_Image; }
    // Writes text at (x, y) in the font selected, placed by the alignment
    // in effect.
    virtual void TextOut(int x, int y, const QString& text);
    void SetTextAlign(TextAlign align) { m_nTextAlign = align; }
    TextAlign GetTextAlign() const { return m_nTextAlign; }

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetCurveCount() const { return m_nCurveCount; }
    float GetXMin() const { return m_fXMin; }
    float GetXMax() const { return m_fXMax; }
    float GetYMax() const { return m_fYMax; }
    float GetYMin() const { return m_fYMin; }

    // A font of the face at that many tenths of a point on this picture;
    // its pixel height is what the label layout measures with.
    QFont PointFont(int tenths, const QString& face = QStringLiteral("Verdana")) const;

protected:
    int CurrentFunctionMode() const;
    // The default font of legends and own texts.
    void SelectDefaultFont();
    // The font of the axis numbers and of the time rows' names.
    QFont AxisFont() const;
    // The font of the legends standing above the curves.
    QFont LegendFont() const;
    // Pixel height of the font selected.
    int SelectedFontHeight() const;

private:
    // Gives the target back its state from before the picture.
    void ReleaseTarget();
    // Reserves the label rows above and below the curves.
    void LayOutLabelRows();
    // The numbers of a value axis along the left edge (or the right one),
    // inside the curves' height, never closer than a line of text.
    void DrawValueLabels(float yStep, float labelStep, const QString& unit, bool right);
    // The time rows with their names below the curves.
    void DrawTimeRowsBelow(float xStep, float x2Step);
    // The legend entry of the curve just drawn, beside the earlier ones.
    void DrawLegendAbove(const QString& label);

    const FrameState* m_pFrame;
    QImage m_Image;
    std::unique_ptr<QPainter> m_pPainter;
    // The painter drawing the picture: m_pPainter's or the target.
    QPainter* m_pDC = nullptr;
    QPainter* m_pTarget = nullptr;
    QPoint m_TargetOrigin;
    bool m_bTargetSaved = false;
    float m_fXMin = 0.0f;
    float m_fXMax = 0.0f;
    float m_fYMax = 0.0f;
    float m_fYMin = 0.0f;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nCurveCount = 0;
    bool m_bLabelsOutside = false;
    // The rows of the curves' area: yMax maps onto the top row, yMin onto
    // the bottom row (the picture's height itself without label rows).
    int m_nCurvesTop = 0;
    int m_nCurvesBottom = 0;
    int m_nLegendRight = 0;
    float m_fGravity = 9.8f;
    TextAlign m_nTextAlign = AlignLeftTop;
};
