// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FunctionView.h"
#include "WaveViewState.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <array>

class CAEPage;
class CBaseWaveAvgPage;
class CBaseWaveOrgPage;
class CBlowRecord;
class CFEPage;
class CFZVPage;
class CVFEDPage;
class CVDPage;
class FrameState;
class QTabWidget;
class SCFZVED;
class SWUWDWPAGE;

// The view of the original-wave mode: the current blow record of the open
// file in seven wave pages behind a tab strip. The record is the one the
// per-file state holds; the view puts it into its start state when made
// (1024 zero samples on every channel, pile length 20) and shows whatever
// the readers and blow switches load into it afterwards.
//
// Tabs: 0 "FZV-WDWU", 1 "FZV-ED", 2 "F", 3 "ZV", 4 "V-D", 5 "a-ε" and
// 6 "F-ε" (4 to 6 are the channel-wave tabs). Two more pages follow the
// blow but sit on no tab: the force and ZV channel page ("F-ZV") and the
// four-panel page ("F-V-E-D"); they are drawn as pictures only.
class SWTabView : public QWidget, public FunctionView {
    Q_OBJECT

public:
    static constexpr int kTabCount = 7;
    static constexpr int kFzvEdTab = 1;
    static constexpr int kAvgForceTab = 2;
    static constexpr int kAvgZvTab = 3;
    static constexpr int kVelocityDisplacementTab = 4;
    static constexpr int kAccelStrainTab = 5;
    static constexpr int kForceStrainTab = 6;
    // paintPage's indexes of the pages on no tab.
    static constexpr int kForceZvPage = kTabCount;
    static constexpr int kFourPanelPage = kTabCount + 1;

    explicit SWTabView(FrameState& state, QWidget* parent = nullptr);
    ~SWTabView() override;

    // Makes the view the original-wave view of the frame, writing the blow
    // position into the frame's message bar.
    static SWTabView* InstallInto(FunctionViewHost& frame);

    // --- What the main frame asks ---
    QWidget* widget() override { return this; }
    // Entering the original-wave mode: tab 0 and its unit labels.
    void onActivated() override;
    // allPages: a record was read (tab texts and cursors start afresh);
    // either way the pages follow the blow now in the record.
    void onBlowLoaded(bool allPages) override;
    // After the operation settings: the force unit and values of the shown
    // page follow.
    void onSettingsChanged() override;
    bool handlesCommand(int id) const override;
    void runCommand(int id) override;
    void updateCommand(int id, CommandState& state) const override;
    QStringList pageCaptions() const override;
    QStringList hiddenPageCaptions() const override;
    void selectPage(int index) override;
    int currentPage() const override;
    // Every tab's page, then the two pages on no tab.
    bool paintPage(int index, QPainter& painter, const QRect& rect) override;

    // The first pane of the status bar, for the blow position; not owned.
    void SetMessageBar(QLabel* bar) { m_pMessageBar = bar; }

    // The page of a tab; any other index gives the acceleration and strain
    // page. In the original-wave mode every call writes the blow position
    // into the message bar.
    QWidget* GetPage(int index);
    QWidget* GetCurrentPage() { return GetPage(m_nCurTab); }
    int GetCurrentTab() const { return m_nCurTab; }
    QTabWidget* GetTabControl() const { return m_pTabCtrl; }
    SWUWDWPAGE* GetWaveUpDownPage() const { return m_pWuWdPage; }
    SCFZVED* GetForceEnergyPage() const { return m_pFzvEdPage; }
    // The averaged force page (tab 2) or the averaged ZV page (tab 3); null
    // for another tab.
    CBaseWaveAvgPage* AveragePage(int tab) const;
    CFZVPage* GetForceZvPage() const { return m_pFzvPage; }
    CVFEDPage* GetFourPanelPage() const { return m_pVfedPage; }
    // The channel page of tabs 4 to 6; nullptr for any other tab.
    CBaseWaveOrgPage* GetChannelPage(int tab) const;
    CBlowRecord& GetBlowRecord();
    WaveViewState& GetViewState() { return m_ViewState; }
    // "No.3 of 12 Blows" or "共12锤,第3锤".
    QString GetBlowPositionText() const;

    void ResetToFirstTab();
    // After a file was read: the channel tabs' texts by the sensor mode and
    // the cursors back to the start.
    void ReloadPages();
    void UpdatePageValues();
    void UpdateUnitLabels();
    void RedrawCurrentPage();
    // Clears the curve selection of the channel pages; every read and blow
    // switch does.
    void ClearCurveSelections();
    // The Y-axis lock command.
    void OnYAxisLock();
    bool IsYAxisLocked() const { return m_ViewState.m_bYAxisLock; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTabSelChange(int index);
    static bool IsChannelTab(int tab) { return tab >= 4 && tab <= 6; }

    FrameState& m_State;
    WaveViewState m_ViewState;
    QTabWidget* m_pTabCtrl = nullptr;
    SWUWDWPAGE* m_pWuWdPage = nullptr;
    SCFZVED* m_pFzvEdPage = nullptr;
    CBaseWaveAvgPage* m_pAvgForcePage = nullptr;
    CBaseWaveAvgPage* m_pAvgZvPage = nullptr;
    CFEPage* m_pFePage = nullptr;
    CVDPage* m_pVdPage = nullptr;
    CAEPage* m_pAePage = nullptr;
    // Built and fed with the blow, never shown.
    CFZVPage* m_pFzvPage = nullptr;
    CVFEDPage* m_pVfedPage = nullptr;
    // Every tab holds its page.
    std::array<QWidget*, kTabCount> m_pPages{};
    int m_nCurTab = 0;
    QPointer<QLabel> m_pMessageBar;
};
