// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The CASE report command of the main frame.
#include "CMainFrame.h"

#include "CCaseReportModel.h"
#include "CCaseResConfig.h"
#include "CCaseResPSDlg.h"
#include "CPrintPageSettings.h"
#include "CaseReportPrinter.h"
#include "CaseReportWordDialog.h"
#include "CTarvexApp.h"

CPrintPageSettings& CMainFrame::GetPageSettings()
{
    if (!m_pPageSettings) {
        m_pPageSettings = std::make_unique<CPrintPageSettings>();
        // The page setup stored with the CASE report: Curve Print and a
        // printed picture follow it from the start, not only once a report
        // dialog has read it.
        CCaseReportModel stored(m_pPageSettings.get());
        CCaseResConfig(&stored, CCaseResConfig::DefaultPath(GetSettingsFolder().toStdString())).Load();
    }
    return *m_pPageSettings;
}

CCaseResPSDlg& CMainFrame::GetCaseReportDialog()
{
    if (!m_pCaseResPSDlg) {
        m_pCaseResPSDlg = std::make_unique<CCaseResPSDlg>(m_State, &GetPageSettings(),
                                                          GetSettingsFolder().toStdString(), this);
        InstallCaseReportPrinting(*m_pCaseResPSDlg);
        m_pCaseResPSDlg->m_Outputs.outputWord = OutputCaseReportWordFromDialog;
    }
    return *m_pCaseResPSDlg;
}

void CMainFrame::OnCapacityReport()
{
    CCaseResPSDlg& dialog = GetCaseReportDialog();
    dialog.PrepareReport();
    dialog.exec();
}

void CMainFrame::OnUpdateCapacityReport(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult;
    state.checked = false;
}
