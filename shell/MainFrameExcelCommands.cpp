// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CDlgChSet.h"
#include "DataFileType.h"
#include "DesktopOpen.h"
#include "ExcelExport.h"
#include "FileDialogs.h"
#include "LocalPath.h"
#include "ProgramUtils.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Handles the main frame's Excel output commands. The update handlers enable them only in the
// original-waves mode, and the three output commands pass an ExcelExportKind code to
// RunExcelExportCommand. That method asks FileDialogs for a save path with the single Excel
// filter, starting in the open record's folder. It then runs the export under a wait cursor with
// m_bExcelExporting set, and reports an error, left-out content or a failed desktop open in info
// boxes.
void CMainFrame::OnUpdateOriginalWaveMode(CommandState& state) const
{
    state.enabled = m_State.GetFunctionMode() == FrameState::ModeOriginalWaves;
}

void CMainFrame::OnUpdateOutputSamples(CommandState& state) const
{
    state.enabled = m_State.GetFunctionMode() == FrameState::ModeOriginalWaves && m_State.IsFileLoaded()
        && appSettings().m_nFileType != DataFileType::FitResult;
}

void CMainFrame::OnOutputChannelSetting()
{
    const TestParamBlock& params = m_State.GetTestParams();
    // The channel dialog is offered 8 channels only when every strainPair entry is true, otherwise
    // 4.
    const bool fourForceChannels = std::all_of(params.strainPair.begin(), params.strainPair.end(),
                                               [](bool used) { return used; });
    CDlgChSet dialog(m_State.GetChannelSettings(), m_State.GetTestInfo().m_nBlowCount, fourForceChannels ? 8 : 4,
                     this);
    dialog.exec();
}

void CMainFrame::OnOutputExcelFormat1()
{
    RunExcelExportCommand(static_cast<int>(ExcelExportKind::Driving));
}

void CMainFrame::OnOutputOriginalData()
{
    RunExcelExportCommand(static_cast<int>(ExcelExportKind::Original));
}

void CMainFrame::OnOutputExcelSamples()
{
    RunExcelExportCommand(static_cast<int>(ExcelExportKind::Force));
}

void CMainFrame::RunExcelExportCommand(int kindCode)
{
    const auto kind = static_cast<ExcelExportKind>(kindCode);
    // Applies checks the kind against the loaded record; when it does not fit, the command ends
    // before any dialog.
    if (!ExcelExport::Applies(m_State, kind))
        return;

    FileDialogs::Request request;
    request.save = true;
    request.filters = QStringList{FileDialogs::Filter("Excel", "*.xlsx")};
    request.folder = FileDialogs::RecordFolder(m_State.GetFilePath());
    // The name takes ".xlsx" unless it has it, without which the desktop
    // would not know what opens it.
    const QString chosen = FileDialogs::Run(this, request);
    if (chosen.isEmpty())
        return;
    const std::string path = localpath::ToBytes(chosen);

    // The flag and the wait cursor cover only RunExcelExport, and both are undone before any info
    // box, so the engineer reads messages with the normal cursor.
    m_bExcelExporting = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExcelExport job(m_State, kind);
    const bool saved = RunExcelExport(job, path);
    QApplication::restoreOverrideCursor();
    m_bExcelExporting = false;

    if (!saved) {
        ShowInfoBox(job.ErrorText());
        return;
    }
    // A saved workbook may still lack some content; LeftOutText names it, and the desktop open is
    // tried anyway.
    if (const std::string leftOut = job.LeftOutText(); !leftOut.empty())
        ShowInfoBox(leftOut);
    // The workbook is a file of its own now: without a program to show it
    // the engineer must still learn where it went.
    if (!OpenWithDesktop(path))
        ShowInfoBox(g_UiLanguage == 1
                        ? "The workbook was saved as " + path + ", but no program could be started to show it."
                        : "工作簿已保存为 " + path + "，但无法启动程序显示它。");
}
