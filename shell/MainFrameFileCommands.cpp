// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The main frame's data-file commands: the open dialogs, Save As and Save
// Result Record.
#include "CMainFrame.h"

#include "AppSettings.h"
#include "CTarvexApp.h"
#include "FileDialogs.h"
#include "LocalPath.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "QTVSaveDlg.h"
#include "SidePanel.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

std::string FileSystemPath(const QString& path)
{
    return localpath::ToBytes(path);
}

// The open dialogs, each remembering the folder it was last used in.
enum class OpenDialog { Wave, Case, Fit };

QString FolderKey(OpenDialog dialog)
{
    switch (dialog) {
    case OpenDialog::Case:
        return QStringLiteral("Open Folders/Case");
    case OpenDialog::Fit:
        return QStringLiteral("Open Folders/Fit");
    default:
        return QStringLiteral("Open Folders/Wave");
    }
}

// The folder of the file last chosen in the dialog, kept in the program's
// profile so that it survives a restart.
QString LastOpenFolder(OpenDialog dialog)
{
    return QSettings(GetProfilePath(g_UiLanguage), QSettings::IniFormat).value(FolderKey(dialog)).toString();
}

void RememberOpenFolder(OpenDialog dialog, const QString& folder)
{
    QSettings profile(GetProfilePath(g_UiLanguage), QSettings::IniFormat);
    profile.setValue(FolderKey(dialog), folder);
}

// The open dialogs start in the folder of the open record, else in the one
// last used.
QString OpenStartFolder(const FrameState& state, OpenDialog dialog)
{
    const std::string& open = state.GetFilePath();
    if (!open.empty())
        return QFileInfo(localpath::FromBytes(open)).absolutePath();
    return LastOpenFolder(dialog);
}

// Runs an open dialog from the start folder; the chosen file, or empty.
QString ChooseFileToOpen(QWidget* parent, const FrameState& state, OpenDialog dialog,
                         FileDialogs::Request& request)
{
    request.folder = OpenStartFolder(state, dialog);
    const QString path = FileDialogs::Run(parent, request);
    if (!path.isEmpty())
        RememberOpenFolder(dialog, QFileInfo(path).absolutePath());
    return path;
}

// Opens the chosen file; a file opened goes into the recent files.
void OpenChosen(CMainFrame& frame, const QString& chosen)
{
    // A name typed as the blow tree shows it finds the file named in GBK.
    const QString path = localpath::FromBytes(localpath::FindByShownName(chosen));
    if (!frame.OpenDataFile(path))
        return;
    if (CTarvexApp* app = CTarvexApp::Current())
        app->AddToRecentFileList(path);
}

} // namespace

void CMainFrame::commitEdits()
{
    m_pSidePanel->CommitEdits();
}

bool CMainFrame::mayDropShownWaves(int nextBlow)
{
    // What Save does for such a record: Save As of the blow shown.
    const std::string name =
        QFileInfo(localpath::FromBytes(m_State.GetRecordFilePath())).fileName().toStdString();
    const std::string shown = std::to_string(m_State.GetCurrentBlow());
    const std::string next = std::to_string(nextBlow);
    const std::string text =
        g_UiLanguage == 1
            ? "Blow " + shown + " of " + name + " has wave edits that are not saved.\nDo you want to save them"
                  + " (Save As) before blow " + next + " is shown?\n(No shows it without them: the blows of this"
                  + " record are saved one at a time.)"
            : name + " 第" + shown + "锤的波形修改未保存。\n显示第" + next + "锤前是否保存（另存为）？\n"
                  + "（选择“否”将不保存而显示：此记录的锤击只能逐锤保存。）";
    switch (ShowMessageBox(text, MsgBox::MB_YESNOCANCEL | MsgBox::MB_ICONQUESTION)) {
    case MsgBox::IDYES:
        return SaveAs(nullptr);
    case MsgBox::IDNO:
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnOpenWaveFile()
{
    CTarvexApp* app = CTarvexApp::Current();
    FileDialogs::Request request;
    request.filters = FileDialogs::OpenWaveFileFilters(g_UiLanguage);
    request.filterIndex = app != nullptr ? app->m_nOpenFilterIndex : CTarvexApp::kDefaultOpenFilterIndex;
    const QString path = ChooseFileToOpen(this, m_State, OpenDialog::Wave, request);
    if (path.isEmpty())
        return;
    if (app != nullptr)
        app->m_nOpenFilterIndex = request.filterIndex;
    OpenChosen(*this, path);
}

void CMainFrame::OnUpdateOpenWaveFile(CommandState& state) const
{
    state.enabled = m_State.GetFunctionMode() != FrameState::ModePileDriving;
}

void CMainFrame::OnOpenCaseFile()
{
    FileDialogs::Request request;
    request.filters = FileDialogs::OpenCaseFileFilters();
    const QString path = ChooseFileToOpen(this, m_State, OpenDialog::Case, request);
    if (!path.isEmpty())
        OpenChosen(*this, path);
}

void CMainFrame::OnOpenFitFile()
{
    FileDialogs::Request request;
    request.filters = FileDialogs::FitFilters();
    const QString path = ChooseFileToOpen(this, m_State, OpenDialog::Fit, request);
    if (!path.isEmpty())
        OpenChosen(*this, path);
}

void CMainFrame::OnUpdateOpenFitFile(CommandState& state) const
{
    state.enabled = false;
}

void CMainFrame::OnSaveAs()
{
    SaveAs(nullptr);
}

bool CMainFrame::SaveAs(std::string* written)
{
    if (!m_State.IsFileLoaded())
        return false;
    CTarvexApp* app = CTarvexApp::Current();
    QTVSaveDlg dialog(this, &m_State);
    dialog.SetBlowRecord(&m_State.GetBlowRecord());
    dialog.SetFilterIndex(app != nullptr ? app->m_nSaveFilterIndex : CTarvexApp::kDefaultSaveFilterIndex);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (app != nullptr)
        app->m_nSaveFilterIndex = dialog.GetFilterIndex();
    if (!m_State.OnSaveAs(dialog.GetChoice()))
        return false;
    if (written != nullptr)
        *written = dialog.GetChoice().GetTargetPath();
    return true;
}

void CMainFrame::OnUpdateSaveAs(CommandState& state) const
{
    state.enabled = m_State.IsFileLoaded();
}

void CMainFrame::OnSaveResultRecord()
{
    SaveResultRecord(nullptr);
}

bool CMainFrame::SaveResultRecord(std::string* written)
{
    if (SayMatchNoResult())
        return false;
    FileDialogs::Request request;
    request.save = true;
    request.record = true;
    request.filters =
        FileDialogs::SaveResultRecordFilters(m_State.GetFunctionMode(), appSettings().m_nSensorMode);
    request.folder = FileDialogs::RecordFolder(m_State.GetFilePath());
    // A name gets the record type's extension unless it has one, so that
    // the open dialogs list the record and the open routine takes it.
    const QString path = FileDialogs::Run(this, request);
    if (path.isEmpty() || !m_State.SaveResultRecord(FileSystemPath(path)))
        return false;
    if (written != nullptr)
        *written = FileSystemPath(path);
    return true;
}

void CMainFrame::OnUpdateSaveResultRecord(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode >= FrameState::ModeCaseAnalysis
                    && !(mode == FrameState::ModeMatchAnalysis && !m_State.GetMatchView().resultMode);
}
