// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The main frame's mode and view commands: back to the original waves,
// pile-driving mode, the time scale of the CASE pages, the Y-axis lock, the
// two saves of the analysis input, and the state of the curve settings and
// the picture export.
#include "CMainFrame.h"


#include "AppSettings.h"
#include "CPilingDrivingView.h"
#include "DataFileType.h"
#include "FileDialogs.h"
#include "LocalPath.h"
#include "SWTabView.h"
#include "SidePanel.h"

#include <QFile>

#include <algorithm>
#include <string_view>

namespace {

constexpr float kMinTimeScale = 1.0f;
constexpr float kMaxTimeScale = 8.0f;

std::string FileSystemPath(const QString& path)
{
    return localpath::ToBytes(path);
}

} // namespace

float CMainFrame::NextTimeScale(float scale, bool decrease)
{
    return decrease ? std::min(scale * 2.0f, kMaxTimeScale) : std::max(scale / 2.0f, kMinTimeScale);
}

SWTabView* CMainFrame::GetOriginalWaveView() const
{
    return dynamic_cast<SWTabView*>(GetFunctionView(FrameState::ModeOriginalWaves));
}

void CMainFrame::OnOriginalWave()
{
    if (!MayLeaveAnalysis())
        return;
    // A value typed and left by the command is taken before the pages are
    // made from the blow.
    TakeTypedValues();
    if (SWTabView* tabs = GetOriginalWaveView())
        tabs->ReloadPages();
    m_pSidePanel->StoreProjectInfo();
    SetFunctionMode(FrameState::ModeOriginalWaves);
}

void CMainFrame::OnUpdateOriginalWave(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode >= FrameState::ModeOriginalWaves;
    state.checked = mode == FrameState::ModeOriginalWaves;
}

void CMainFrame::OnPileDrivingMode()
{
    SetFunctionMode(FrameState::ModePileDriving);
}

void CMainFrame::OnUpdatePileDrivingMode(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode <= FrameState::ModeOriginalWaves && DataFileType::HasListedExtension(m_State.GetFilePath(), "VMDX");
    state.checked = mode == FrameState::ModePileDriving;
}

void CMainFrame::ChangeTimeScale(bool decrease)
{
    float& scale = appSettings().m_fTimeScale;
    scale = NextTimeScale(scale, decrease);
    if (FunctionView* view = GetFunctionView(FrameState::ModeCaseAnalysis))
        view->onTimeScaleChanged();
}

void CMainFrame::OnDecreaseTimeScale()
{
    ChangeTimeScale(true);
}

void CMainFrame::OnUpdateDecreaseTimeScale(CommandState& state) const
{
    state.enabled = m_State.GetFunctionMode() == FrameState::ModeCaseAnalysis
                    && appSettings().m_fTimeScale < kMaxTimeScale;
}

void CMainFrame::OnIncreaseTimeScale()
{
    ChangeTimeScale(false);
}

void CMainFrame::OnUpdateIncreaseTimeScale(CommandState& state) const
{
    state.enabled = m_State.GetFunctionMode() == FrameState::ModeCaseAnalysis
                    && appSettings().m_fTimeScale > kMinTimeScale;
}

void CMainFrame::OnYAxisLock()
{
    if (SWTabView* tabs = GetOriginalWaveView())
        tabs->OnYAxisLock();
}

void CMainFrame::OnUpdateYAxisLock(CommandState& state) const
{
    const SWTabView* tabs = GetOriginalWaveView();
    state.enabled = m_State.GetFunctionMode() == FrameState::ModeOriginalWaves && tabs != nullptr;
    state.checked = state.enabled && tabs->IsYAxisLocked();
}

void CMainFrame::OnSaveAsQtv()
{
    FileDialogs::Request request;
    request.save = true;
    request.record = true;
    request.filters = {FileDialogs::Filter(g_UiLanguage == 1 ? "QTV-DERVO File(*.QTV)" : "维岚高应变数据文件(*.QTV)",
                                           "*.QTV;")};
    request.folder = FileDialogs::RecordFolder(m_State.GetFilePath());
    const QString path = FileDialogs::Run(this, request);
    if (path.isEmpty())
        return;
    m_State.OnSaveAsQtvForHolvan(FileSystemPath(path));
}

void CMainFrame::OnSaveAsVmdx()
{
    SaveAsVmdx(nullptr);
}

bool CMainFrame::SaveAsVmdx(std::string* written)
{
    // In the pile-driving mode the monitor's lengths go into the record.
    std::vector<FrameState::EmbeddedLengthRow> rows;
    float step = -1.0f;
    std::optional<std::array<float, 2>> ends;
    const auto* monitor = dynamic_cast<const CPilingDrivingView*>(GetFunctionView(FrameState::ModePileDriving));
    if (monitor != nullptr && m_State.GetFunctionMode() == FrameState::ModePileDriving) {
        for (const auto& [blow, length] : monitor->EmbeddedLengths())
            rows.push_back({blow, length});
        // The step the engineer gave the groups goes with the lengths, and
        // the side panel's ends it was given from with it.
        step = monitor->Monitor().TypedIncrement();
        const PileDrivingLengths& lengths = m_State.GetPileDrivingLengths();
        ends = std::array<float, 2>{lengths.initial, lengths.last};
    }
    const bool saved = m_State.OnSaveAsVmdx(
        [this] {
            FileDialogs::Request request;
            request.save = true;
            request.record = true;
            request.filters = {FileDialogs::Filter("(*.VMDX)", "*.VMDX")};
            request.folder = FileDialogs::RecordFolder(m_State.GetFilePath());
            return FileSystemPath(FileDialogs::Run(this, request));
        },
        rows, step, ends);
    if (saved && written != nullptr)
        *written = m_State.GetVmdxPath();
    return saved;
}

void CMainFrame::OnUpdateCurveSetting(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode == FrameState::ModeOriginalWaves || mode == FrameState::ModeCaseAnalysis;
}

// Grey in pile-driving mode like the other file buttons of the main toolbar,
// which the mode switch greys; the toolbar's updates must not bring it back.
void CMainFrame::OnUpdateOutputImage(CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    state.enabled = mode >= FrameState::ModeOriginalWaves && mode != FrameState::ModePileDriving;
}
