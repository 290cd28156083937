// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "WaveSelection.h"

#include <QDialog>

#include <memory>

class CBlowRecord;
class CCaseCalc;
class FrameState;
class QPainter;
class QWidget;
struct TestParamBlock;

// "Wave Select": the engineer chooses the force rows (strain channels) and
// the velocity rows (accelerometers) of the current blow with a preview of
// each, and sees the combined F and ZV. OK hands the combination with the
// pile parameters to the CASE computation; Cancel changes nothing. It always
// opens with every row chosen.
class WaveSelDlg : public QDialog {
    Q_OBJECT

public:
    explicit WaveSelDlg(QWidget* parent = nullptr);
    ~WaveSelDlg() override;

    // Attaches the computation that receives the result and the blow whose
    // channels are combined (neither owned), with the test's Jc, drop height
    // and hammer weight; chooses every row.
    void Init(CCaseCalc* calc, const CBlowRecord* record, const TestParamBlock& params);
    WaveSelection& GetSelection() { return *m_pSelection; }
    // The frame whose function mode the plots read: the axes, ticks and
    // 2L/c marks are drawn only in a mode with a record. Not owned.
    void SetFrame(const FrameState* frame) { m_pFrame = frame; }

    // The three pictures, for the frames and for tests.
    void DrawCombinedCurves(QPainter& painter, const QSize& size) const;
    void DrawForcePanel(QPainter& painter, const QSize& size) const;
    void DrawVelocityPanel(QPainter& painter, const QSize& size) const;
    // A click at (x, y) of a panel of the given height; nothing while the
    // panel has only one row.
    void ToggleForceRow(int y, int height);
    void ToggleVelocityRow(int y, int height);

    QWidget* GetCombinedFrame() const { return m_pCombined; }
    QWidget* GetForceFrame() const { return m_pForceFrame; }
    QWidget* GetVelocityFrame() const { return m_pVelocityFrame; }

    // The CASE Analysis command's dialog on the frame's computation and
    // current blow; true when the engineer confirmed it.
    static bool RunForFrame(FrameState& state, QWidget* parent);

public slots:
    void accept() override;

private:
    void DrawRowPanel(QPainter& painter, const QSize& size, bool force) const;
    // note: said across the cell (a channel that recorded nothing); empty
    // for none.
    void DrawRowCell(QPainter& painter, const QRect& cell, const CWaveSeries& curve, bool chosen,
                     const QPen& pen, const QString& note) const;
    void RepaintFrames();

    std::unique_ptr<WaveSelection> m_pSelection;
    const FrameState* m_pFrame = nullptr;
    CCaseCalc* m_pCalc = nullptr;
    float m_fJc = 0.0f;
    float m_fDropHeight = 0.0f;
    float m_fHammerWeight = 0.0f;
    QWidget* m_pCombined = nullptr;
    QWidget* m_pForceFrame = nullptr;
    QWidget* m_pVelocityFrame = nullptr;
};
