// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCaseAnController.h"
#include "CaseChartPrinter.h"
#include "FilterDlg.h"
#include "FunctionView.h"

#include <QWidget>

#include <array>

class CCaseBaseDlg;
class DeviceContext;
class FrameState;
struct LogicalRect;
class QLabel;
class QTabBar;

// The workspace of the CASE analysis mode: four tabs of CASE pages over the
// CASE computation of the open file. Commands of the CASE menu and the two
// adjustment toolbars go through the controller; the view only refreshes.
// It owns the filter dialogs of its two Filter commands, which filter all
// acceleration or all strain channels of the blow and make the view combine
// them into the computation anew after each change.
class CCaseAnTabView : public QWidget, public FunctionView, public FilterOwner, public CaseChartPrinter {
public:
    static constexpr int kTabCount = 4;

    explicit CCaseAnTabView(FrameState& state, QWidget* parent = nullptr);
    ~CCaseAnTabView() override;

    // Creates the view and puts it into the frame as the mode's view.
    static CCaseAnTabView* InstallInto(FunctionViewHost& frame);

    QWidget* widget() override { return this; }
    void onActivated() override;
    void onBlowLoaded(bool allPages) override;
    void onTimeScaleChanged() override;
    bool handlesCommand(int id) const override;
    void runCommand(int id) override;
    void updateCommand(int id, CommandState& state) const override;
    QStringList pageCaptions() const override;
    void selectPage(int index) override { SelectTab(index); }
    bool paintPage(int index, QPainter& painter, const QRect& rect) override;
    bool paintReportPicture(ReportPicture picture, QPainter& painter, const QRect& rect) override;
    // Operation settings or the defect analysis changed: units, results and
    // the page again.
    void onSettingsChanged() override;

    int GetOwnerKind() const override { return kCaseView; }
    void RefreshOwner() override { ReloadFromBlowRecord(); }
    void onRedrawNeeded() override;

    // A page's own command (its context menu): t the clicked time, hover
    // the time the force rotations pivot at.
    void RunPageCommand(int id, float clicked, float hover);
    void ApplyRotateZero();

    CCaseBaseDlg* GetPage(int tab);
    int GetCurrentTab() const { return m_nCurrentTab; }
    void SelectTab(int tab);
    void UpdatePagesInfo();
    void Recalculate();
    void ReloadFromBlowRecord();
    void ResetTimeScale();
    void UpdateUnitLabels();
    void SelectFirstTab();

    CCaseAnController& Controller() { return m_Control; }
    FrameState& State() { return m_State; }
    void SetMessageBar(QLabel* bar) { m_pMessageBar = bar; }

    void RefreshSideInfo();

    // The printed CASE charts for reports and printing: drawn y down into r
    // on any painter, or copied upright into r on a printed page.
    void DrawCapacityChart(QPainter& painter, const QRect& r);
    void DrawPrintWaves(QPainter& painter, const QRect& r);
    void PrintWaves(DeviceContext& dc, const LogicalRect& r) override;
    void PrintCapacityChart(DeviceContext& dc, const LogicalRect& r) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePage();
    void Finish(const CCaseAnController::Outcome& out);
    void RunFilter(bool velocity);

    FrameState& m_State;
    CCaseAnController m_Control;
    QTabBar* m_pTabs = nullptr;
    // In tab order: wave down and up, energy and displacement, resistance,
    // stresses.
    std::array<CCaseBaseDlg*, kTabCount> m_pPages{};
    int m_nCurrentTab = 0;
    QLabel* m_pMessageBar = nullptr;
};
