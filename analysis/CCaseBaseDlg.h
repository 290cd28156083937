// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CasePageLayout.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>

class CCaseCalc;
class CCaseAnTabView;
class FrameState;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;

// The base of the four CASE pages: the picture on the left (the F and ZV
// plot with the marker lines above, the page's own plot below), the hover
// and clicked cursors over it, and the column of value rows at the right.
// Everything shown is read from the CASE computation when it is drawn.
class CCaseBaseDlg : public QWidget {
public:
    CCaseBaseDlg(FrameState& state, CCaseAnTabView& view, QWidget* parent = nullptr);
    ~CCaseBaseDlg() override;

    void SetCaseCalc(CCaseCalc* calc) { m_pCaseCalc = calc; }

    // The whole page picture for a rectangle of that size, kept as the
    // page bitmap until the next rendering.
    const QImage& RenderBitmap(const QRect& r);
    // The page picture drawn on any painter (screen, picture, printer).
    void paint(QPainter& painter, const QRect& r);

    void UpdateInfo();
    void RefreshInfo() { UpdateInfo(); }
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
    const QImage& GetPageBitmap() const { return m_bmpPage; }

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

protected:
    virtual void DrawPagePlot(QPainter& /*painter*/, const QRect& /*r*/) {}
    virtual void UpdatePageValues() {}
    virtual void InitPageLabels() {}

    void DrawFZVPlot(QPainter& painter, const QRect& r);
    void DrawMarkerLines(QPainter& painter, const QRect& r);

    void resizeEvent(QResizeEvent* event) override;

    int m_nPageRows = 7;

private:
    void ApplyLayout();

    FrameState& m_State;
    CCaseAnTabView& m_View;
    CCaseCalc* m_pCaseCalc = nullptr;
    int m_nPeakX = 0;
    int m_nReflectX = 0;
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
