// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The wave edits of the channel pages: move, rotate, reverse, zero, filter
// and restore the selected measured wave, from the main menu, the
// wave-adjust toolbar or the panel's context menu, and the rotate-zero
// click.
#include "CBaseWaveOrgPage.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CWaveAdjust.h"
#include "CommandIds.h"
#include "FilterDlg.h"
#include "FrameState.h"
#include "WaveViewState.h"

#include <QAction>
#include <QMenu>

#include <array>

using namespace CommandIds;

namespace {

// A command id with its menu text in both languages.
struct EditItem {
    int id;
    const char* english;
    const char* chinese;
};

// The context menu, in its order.
constexpr std::array kEditItems = {
    EditItem{kWaveMoveUp, "Move Up", "上移"},         EditItem{kWaveMoveDown, "Move Down", "下移"},
    EditItem{kWaveMoveLeft, "Move Left", "左移"},     EditItem{kWaveMoveRight, "Move Right", "右移"},
    EditItem{kWaveRotateUp, "Rotate Up", "上旋"},     EditItem{kWaveRotateDown, "Rotate Down", "下旋"},
    EditItem{kWaveReverse, "Reverse", "反向"},        EditItem{kWaveFilter, "Filter", "滤波"},
    EditItem{kWaveZero, "Zero", "归零"},              EditItem{kWaveRestore, "Restore", "还原"},
    EditItem{kWaveRotateZero, "Rotate Zero", "旋归零"},
};

// The adjust steps the operation settings keep: shift (samples), move,
// scale and rotate (percent).
enum Step { kShift = 0, kMove = 1, kRotate = 3 };

// Reads the operation settings' step array at the Step index; index 2 is never read here.
int AdjustStep(Step step)
{
    return appSettings().m_nAdjustSteps[static_cast<std::size_t>(step)];
}

// Tabs 4 to 6 are the channel tabs, where rotate-zero applies.
bool IsChannelTab(int tab)
{
    return tab >= 4 && tab <= 6;
}

} // namespace

// True for every id in the context menu, including rotate-zero and filter.
bool CBaseWaveOrgPage::IsWaveEdit(int id)
{
    for (const EditItem& item : kEditItems) {
        if (item.id == id)
            return true;
    }
    return false;
}

// The click time is the sample interval times the sample count times the click fraction. dt
// 0.0001, 2048 samples and fraction 0.5 give 0.1024; it is 0 without a record.
float CBaseWaveOrgPage::ClickTime() const
{
    if (m_pRecord == nullptr)
        return 0.0f;
    return m_pRecord->GetDt() * m_fClickFraction * static_cast<float>(m_pRecord->GetCount());
}

// An edit needs a record, a selected wave that is not the displacement, and an adjustment object
// for that wave.
bool CBaseWaveOrgPage::CanEditSelectedWave() const
{
    return m_pRecord != nullptr && m_nSelected >= 0 && !IsDisplacementSelected()
           && m_pRecord->GetSelectedAdjust() != nullptr;
}

// Applies the adjusted wave to the record before the panel repaints, so the repaint and the
// readouts show the edited wave; the side information is refreshed last.
void CBaseWaveOrgPage::FinishWaveEdit()
{
    m_pRecord->ApplySelectedAdjust();
    m_pPanel->repaint();
    // Every edit shows its new readouts at once, not at the next mouse move.
    UpdateValues();
    m_State.RefreshSideInfo();
}

void CBaseWaveOrgPage::RunWaveEdit(int id)
{
    // Rotate-zero only toggles the mode and needs no record or selection; the zeroing itself
    // happens in ZeroAtClick.
    if (id == kWaveRotateZero) {
        m_View.m_bRotateZero = !m_View.m_bRotateZero;
        return;
    }
    if (!CanEditSelectedWave())
        return;
    // Filter runs before the adjustment is fetched and skips FinishWaveEdit, because RunFilter
    // does its own refresh.
    if (id == kWaveFilter) {
        RunFilter();
        return;
    }
    CWaveAdjust& wave = *m_pRecord->GetSelectedAdjust();
    // -1: the wave adjustment uses the step just set.
    constexpr float kUseStep = -1.0f;
    // Each move and rotate first loads its step from the settings, so a step changed there takes
    // effect on the next edit. Rotations turn about the click time.
    switch (id) {
    case kWaveMoveUp:
        wave.SetMoveStepPercent(AdjustStep(kMove));
        wave.MoveUp(kUseStep);
        break;
    case kWaveMoveDown:
        wave.SetMoveStepPercent(AdjustStep(kMove));
        wave.MoveDown(kUseStep);
        break;
    case kWaveMoveLeft:
        wave.SetShiftStep(AdjustStep(kShift));
        wave.MoveLeft(kUseStep);
        break;
    case kWaveMoveRight:
        wave.SetShiftStep(AdjustStep(kShift));
        wave.MoveRight(kUseStep);
        break;
    case kWaveRotateUp:
        wave.SetRotateStepPercent(AdjustStep(kRotate));
        wave.RotateUp(ClickTime(), kUseStep);
        break;
    case kWaveRotateDown:
        wave.SetRotateStepPercent(AdjustStep(kRotate));
        wave.RotateDown(ClickTime(), kUseStep);
        break;
    case kWaveReverse:
        wave.Invert();
        break;
    case kWaveZero:
        wave.ZeroTail();
        break;
    case kWaveRestore:
        wave.Restore();
        break;
    // An unknown id does nothing and skips the refresh.
    default:
        return;
    }
    FinishWaveEdit();
}

// Every edit except rotate-zero is enabled from the original-wave mode upward while displacement
// is not selected. Rotate-zero needs exactly that mode, a channel tab and, on tab 4, a selected
// wave; it shows as checked only while enabled.
void CBaseWaveOrgPage::UpdateWaveEdit(int id, CommandState& state) const
{
    const int mode = m_State.GetFunctionMode();
    if (id != kWaveRotateZero) {
        state.enabled = mode >= FrameState::ModeOriginalWaves && !IsDisplacementSelected();
        return;
    }
    state.enabled = mode == FrameState::ModeOriginalWaves && IsChannelTab(m_nTab) && !IsDisplacementSelected()
                    && !(m_nTab == 4 && m_nSelected < 0);
    state.checked = state.enabled && m_View.m_bRotateZero;
}

// Gives no menu right of the panel or when no wave can be edited. The menu is parented to the
// page, and each action carries its id as data and passes it to RunWaveEdit when triggered.
QMenu* CBaseWaveOrgPage::CreateContextMenu(const QPoint& point)
{
    if (point.x() >= m_pPanel->width() || !CanEditSelectedWave())
        return nullptr;
    auto* menu = new QMenu(g_UiLanguage == 1 ? QStringLiteral("Adjust Original Wave")
                                             : QString::fromUtf8("原始波形调整"),
                           this);
    // The same rule UpdateWaveEdit uses, without the tab 4 selection check: offered only in
    // original-wave mode on a channel tab.
    const bool rotateZeroOffered = m_State.GetFunctionMode() == FrameState::ModeOriginalWaves && IsChannelTab(m_nTab);
    for (const EditItem& item : kEditItems) {
        QAction* action =
            menu->addAction(QString::fromUtf8(g_UiLanguage == 1 ? item.english : item.chinese));
        action->setData(item.id);
        if (item.id == kWaveRotateZero) {
            action->setCheckable(true);
            action->setEnabled(rotateZeroOffered);
            action->setChecked(rotateZeroOffered && m_View.m_bRotateZero);
        }
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { RunWaveEdit(id); });
    }
    return menu;
}

// In rotate-zero mode, a click on a channel tab zeroes the selected wave at the click time. Unlike
// FinishWaveEdit, this does not refresh the readouts.
void CBaseWaveOrgPage::ZeroAtClick()
{
    if (!m_View.m_bRotateZero || !IsChannelTab(m_nTab) || !CanEditSelectedWave())
        return;
    m_pRecord->GetSelectedAdjust()->ZeroAt(ClickTime());
    m_pRecord->ApplySelectedAdjust();
    m_pPanel->repaint();
    m_State.RefreshSideInfo();
}

// The dialog is modal and works on the record directly. The readouts and side information are
// refreshed however it closes.
void CBaseWaveOrgPage::RunFilter()
{
    FilterDlg dialog(this, this);
    dialog.SetBlowRecord(m_pRecord);
    dialog.exec();
    UpdateValues();
    m_State.RefreshSideInfo();
}
