// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "ChannelPageLayout.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>

class CBlowRecord;
class FrameState;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;

// The four-panel page: the averaged force, the averaged velocity, the energy
// and the displacement of one blow stacked in four bands, with at the right
// four panels of readouts (maximum, minimum or final value, value and time
// under a cursor that follows the mouse over the plot).
//
// The measured-wave view builds the page with its tabs but offers it on
// none; it is drawn only as a picture (tarvex-inspect render). Without a
// record the plot stays grey and the readouts empty.
class CVFEDPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPanels = 4;
    static constexpr int kRows = 4;
    // Width of the readout column right of the plot.
    static constexpr int kColumnWidth = 180;

    // Where a panel's controls go on a page cx x cy.
    struct PanelPlace {
        QRect group;
        std::array<QRect, kRows> captions;
        std::array<QRect, kRows> edits;
    };
    static PanelPlace PlacePanel(int cx, int cy, int panel);

    // state: whose function mode decides whether the bands get axes.
    explicit CVFEDPage(const FrameState& state, QWidget* parent = nullptr);

    // The record is not owned and stays attached; the readouts follow it.
    void SetBlowRecord(CBlowRecord* record);
    CBlowRecord* GetBlowRecord() const { return m_pRecord; }
    // Fills the sixteen readouts from the record's averaged curves.
    void UpdateValues();
    void ResetCursor();
    // Group caption name and the four row captions name + "MAX(unit)",
    // name + "MIN(unit)", name + "(unit)" and "T(ms)".
    void SetPanelTexts(const QString& name, const QString& unit, int panel);

    // Renders the four bands into the plot bitmap of w x h and returns it.
    const QImage& RenderPlot(int w, int h);
    // Draws the four bands, width x height, on any painter.
    void PaintPage(QPainter& painter, int width, int height);

    QRect GetPlotRect() const;
    float GetCursorFraction() const { return m_fCursorFraction; }
    int GetCursorX() const { return m_nCursorX; }
    // nullptr outside the panels and rows.
    QGroupBox* GetGroup(int panel) const;
    QLabel* GetCaption(int panel, int row) const;
    QLineEdit* GetEdit(int panel, int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void DrawCursorLine(QPainter& painter) const;

    const FrameState& m_State;
    QImage m_PlotBitmap;
    float m_fCursorFraction = 0.0f;
    int m_nCursorX = 0;
    int m_nCursorY = 0;
    CBlowRecord* m_pRecord = nullptr;
    // A mouse move paints the kept bitmap and the cursor only.
    bool m_bCursorOnly = false;

    std::array<QGroupBox*, kPanels> m_pGroups{};
    std::array<std::array<QLabel*, kRows>, kPanels> m_pCaptions{};
    std::array<std::array<QLineEdit*, kRows>, kPanels> m_pEdits{};
};
