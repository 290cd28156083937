// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The main frame's data-file commands: the open dialogs, Save As and Save
// Result Record.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CTarvexApp.h"
#include "FileDialogs.h"
#include "QTVSaveDlg.h"
#include "SidePanel.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The filter indices the application keeps between uses and runs; without
// one, the defaults.
constexpr int kDefaultOpenFilterIndex = 7;
constexpr int kDefaultSaveFilterIndex = 1;

std::string FileSystemPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The folder of the file last chosen in an open dialog, for as long as the
// program runs.
QString& LastOpenFolder()
{
    static QString folder;
    return folder;
}

// The open dialogs start in the folder of the open record, else in the one
// last used.
QString OpenStartFolder(const FrameState& state)
{
    const std::string& open = state.GetFilePath();
    if (!open.empty())
        return QFileInfo(QFile::decodeName(open.c_str())).absolutePath();
    return LastOpenFolder();
}

// Runs an open dialog from the start folder; the chosen file, or empty.
QString ChooseFileToOpen(QWidget* parent, const FrameState& state, FileDialogs::Request& request)
{
    request.folder = OpenStartFolder(state);
    const QString path = FileDialogs::Run(parent, request);
    if (!path.isEmpty())
        LastOpenFolder() = QFileInfo(path).absolutePath();
    return path;
}

} // namespace

void CMainFrame::commitEdits()
{
    m_pSidePanel->CommitEdits();
}

void CMainFrame::OnOpenWaveFile()
{
    CTarvexApp* app = CTarvexApp::Current();
    FileDialogs::Request request;
    request.filters = FileDialogs::OpenWaveFileFilters(g_UiLanguage);
    request.filterIndex = app != nullptr ? app->m_nOpenFilterIndex : kDefaultOpenFilterIndex;
    const QString path = ChooseFileToOpen(this, m_State, request);
    if (path.isEmpty())
        return;
    if (app != nullptr)
        app->m_nOpenFilterIndex = request.filterIndex;
    OpenDataFile(path);
}

void CMainFrame::OnUpdateOpenWaveFile(CommandState& state) const
{
    state.enabled = m_State.GetFunctionMode() != FrameState::ModePileDriving;
}

void CMainFrame::OnOpenCaseFile()
{
    FileDialogs::Request request;
    request.filters = FileDialogs::OpenCaseFileFilters();
    const QString path = ChooseFileToOpen(this, m_State, request);
    if (!path.isEmpty())
        OpenDataFile(path);
}

void CMainFrame::OnOpenFitFile()
{
    FileDialogs::Request request;
    request.filters = FileDialogs::FitFilters();
    const QString path = ChooseFileToOpen(this, m_State, request);
    if (!path.isEmpty())
        OpenDataFile(path);
}

void CMainFrame::OnUpdateOpenFitFile(CommandState& state) const
{
    state.enabled = false;
}

void CMainFrame::OnSaveAs()
{
    if (!m_State.m_bFileLoaded)
        return;
    CTarvexApp* app = CTarvexApp::Current();
    QTVSaveDlg dialog(this, &m_State);
    dialog.SetBlowRecord(&m_State.GetBlowRecord());
    dialog.SetFilterIndex(app != nullptr ? app->m_nSaveFilterIndex : kDefaultSaveFilterIndex);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (app != nullptr)
        app->m_nSaveFilterIndex = dialog.GetFilterIndex();
    m_State.OnSaveAs(dialog.GetChoice());
}

void CMainFrame::OnUpdateSaveAs(CommandState& state) const
{
    state.enabled = m_State.m_bFileLoaded;
}

void CMainFrame::OnSaveResultRecord()
{
    FileDialogs::Request request;
    request.save = true;
    request.filters =
        FileDialogs::SaveResultRecordFilters(m_State.GetFunctionMode(), appSettings().m_nSensorMode);
    const QString path = FileDialogs::Run(this, request);
    if (path.isEmpty())
        return;
    // The path is used as chosen: no extension is added.
    m_State.SaveResultRecord(FileSystemPath(path));
}

void CMainFrame::OnUpdateSaveResultRecord(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode >= FrameState::ModeCaseAnalysis
                    && !(mode == FrameState::ModeMatchAnalysis && !m_State.m_MatchView.resultMode);
}
