// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CTvxModelDrawer.h"
#include "FunctionView.h"

#include <QWidget>

class CTvxAnView;
class CTvxFinalResPage;
class CTvxResultStore;
class CTvxWaveResPage;
class FrameState;
class QTabWidget;
class QTableWidget;
struct StoredFitResult;

// The signal-matching result (function mode 5): the result waves and the
// result preview on two tabs above the grid of stored results, one column
// a result: the ten kept with "Result Store" (newest first), "Auto Res" of
// the last automatic fit and "Cur State", the model as the mode was
// entered. A click on a column puts that result back into the model.
class CTvxResTabView : public QWidget, public FunctionView {
    Q_OBJECT
public:
    // Grid columns: 0 captions, 1..10 the ring, then these two.
    static constexpr int kAutoColumn = 11;
    static constexpr int kCurStateColumn = 12;
    static constexpr int kColumns = 13;
    // Rows: 0 the column's label, 1 Rs, 2 Rd, 3 R, 4 MQ, 5 the blow fitted.
    static constexpr int kRows = 6;

    // analysisView: the view whose model grid a restore refills.
    CTvxResTabView(FrameState& state, CTvxAnView* analysisView, QWidget* parent = nullptr);
    ~CTvxResTabView() override;

    // Creates the view and puts it into the frame as the view of mode 5.
    static CTvxResTabView* InstallInto(FunctionViewHost& frame, CTvxAnView* analysisView);

    // --- FunctionView ---
    QWidget* widget() override { return this; }
    void onActivated() override { EnterResultMode(); }
    QStringList pageCaptions() const override;
    void selectPage(int index) override { ShowPage(index); }
    int currentPage() const override { return m_nCurTab; }
    bool paintPage(int index, QPainter& painter, const QRect& rect) override;
    bool paintReportPicture(ReportPicture picture, QPainter& painter, const QRect& rect) override;

    // Runs the model, keeps it as "Cur State", fills the grid, shows tab 0.
    void EnterResultMode();
    void ShowPage(int index);
    void FillResultGrid();
    // A click on grid column c.
    void OnGridClick(int column);

    QTableWidget* GetResultGrid() const { return m_pGrid; }
    QTabWidget* Tabs() const { return m_pTabs; }
    CTvxWaveResPage* WavePage() const { return m_pWavePage; }
    CTvxFinalResPage* FinalPage() const { return m_pFinalPage; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CTvxResultStore& Store();
    const StoredFitResult* ResultOfColumn(int column);
    void RestoreState(const StoredFitResult& result);
    void SetCell(int row, int column, const QString& text);

    FrameState& m_State;
    CTvxAnView* m_pAnView;
    CTvxModelDrawer m_Drawer;
    QTabWidget* m_pTabs = nullptr;
    CTvxWaveResPage* m_pWavePage = nullptr;
    CTvxFinalResPage* m_pFinalPage = nullptr;
    QTableWidget* m_pGrid = nullptr;
    int m_nCurTab = 0;
};
