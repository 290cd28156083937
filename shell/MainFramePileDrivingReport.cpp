// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The pile-driving records report of the monitor's four report commands.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CDlgPileDrivingReportSettings.h"
#include "CPilingDrivingView.h"
#include "CTarvexApp.h"
#include "PileDrivingCharts.h"
#include "PileDrivingReportLayout.h"

void CMainFrame::OnPileDrivingReport(CPilingDrivingView& view, int mode)
{
    PileDrivingDialogContext context;
    // The report lists every blow once, whatever the grouping.
    context.blows = view.Monitor().BlowEntries();
    context.leftOutBlows = view.LeftOutBlows();
    context.driftBlows = DrivingDriftBlows(view.Monitor().Values());
    context.silentBlows = DrivingSilentBlows(view.Monitor().Values());
    context.estimatedStep = view.Monitor().EstimatedIncrement();
    const CPileDrivingMonitor* monitor = &view.Monitor();
    const FrameState* state = &m_State;
    // The report's charts are the monitor's own, drawn off screen.
    context.drawChart = [monitor, state](int quantity, QPainter& painter, const QRect& cell, int chartMode) {
        return PileDrivingCharts::DrawQuantityChart(quantity, painter, cell, 0, chartMode, *monitor, state);
    };
    context.setValues = [state](CPileDrivingReportDictionary& dictionary) {
        dictionary.SetValues(state->GetTestInfo(), state->GetTestParams(), state->GetCaseCalc(),
                             appSettings().m_nFileType);
    };
    context.pageSettings = &GetPageSettings();
    context.settingsFolder = GetSettingsFolder().toStdString();
    context.forceUnit = CTarvexApp::GetForceUnitText().toStdString();
    context.mainWindow = this;
    // Modal with no parent, as the other report dialogs: a preview hides the
    // main window, and a dialog of its would go with it.
    CDlgPileDrivingReportSettings dialog(mode, std::move(context));
    dialog.Run();
}
