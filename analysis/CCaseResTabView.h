// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FunctionView.h"

#include <QWidget>

class CCaseCalc;
class CCaseResGridPage;
class CCaseResPicDlg;
class FrameState;
class QTabBar;

// The workspace of the CASE result mode: the tab "Wave Result" with the
// four result plots and their readouts, and the tab "Value Result" with the
// value tables. Both pages read the CASE computation of the CASE analysis.
class CCaseResTabView : public QWidget, public FunctionView {
public:
    explicit CCaseResTabView(FrameState& state, QWidget* parent = nullptr);
    ~CCaseResTabView() override;

    // Creates the view on the frame's CASE computation and puts it into the
    // frame as the mode's view.
    static CCaseResTabView* InstallInto(FunctionViewHost& frame);

    void SetCaseCalc(const CCaseCalc* calc);
    // The wave-result page on show with tab 0 selected, readouts refreshed.
    void ShowWaveTab();
    // Before the CASE analysis is entered: the cursor back to the first
    // sample and the wave-result page on show; the tab row follows when the
    // view is next shown.
    void ResetToWaveTab();
    int GetCurrentTab() const { return m_nCurTab; }
    CCaseResPicDlg& PicPage() { return *m_pPicPage; }
    CCaseResGridPage& GridPage() { return *m_pGridPage; }

    QWidget* widget() override { return this; }
    void onActivated() override { ShowWaveTab(); }
    void onBlowLoaded(bool allPages) override;
    QStringList pageCaptions() const override;
    void selectPage(int index) override;
    int currentPage() const override { return m_nCurTab; }
    bool paintPage(int index, QPainter& painter, const QRect& rect) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTabSelChange(int index);
    void ShowPage(bool values);
    void PlacePages();

    FrameState& m_State;
    QTabBar* m_pTabs = nullptr;
    CCaseResPicDlg* m_pPicPage = nullptr;
    CCaseResGridPage* m_pGridPage = nullptr;
    const CCaseCalc* m_pCaseCalc = nullptr;
    // 0 the wave-result page, any other value the value tables.
    int m_nCurTab = 0;
};
