// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseAnController.h"

#include "CCaseCalc.h"
#include "MathOperation.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Length of the neutral record LoadStartRecord builds; with the interval of 1.0 passed to SetData
// it gives the 1024 samples of 1 ms that the header describes.
constexpr int kStartSamples = 1024;

// Relies on the velocity edit ids forming one range from VelocityMoveUp (32841) to
// VelocityRotateDown (32851), so any new velocity edit command must keep inside it.
bool IsVelocityEdit(int command)
{
    return command >= CCaseAnController::VelocityMoveUp && command <= CCaseAnController::VelocityRotateDown;
}

// The force edits run from ForceMoveUp (32853) to ForceRestore (32861); unlike velocity, Restore
// comes last, after the two rotations.
bool IsForceEdit(int command)
{
    return command >= CCaseAnController::ForceMoveUp && command <= CCaseAnController::ForceRestore;
}

} // namespace

void CCaseAnController::LoadStartRecord()
{
    m_Calc.SetBetaMethod(0);
    m_Calc.SetPileParams(1.0f, 1.0f, 1.0f, 1.0f, 0.2f, 1.0f, 1000.0f);
    m_Calc.SetKeepDefect();
    // The same buffer of ones feeds both curves, so the start record's F and ZV coincide.
    const std::vector<float> ones(kStartSamples, 1.0f);
    m_Calc.SetData(ones.data(), ones.data(), kStartSamples, 1.0f);
    m_Calc.SetPileLength(100.0f);
}

bool CCaseAnController::IsCaseCommand(int command)
{
    // The switch lists the commands that are not curve edits; every id in the two edit ranges is
    // accepted through the default branch.
    switch (command) {
    case FixLength: case FixWaveSpeed:
    case MethodRsp: case MethodRmx: case MethodRmn: case MethodRsu:
    case PeakPoint: case OnsetPoint: case ReflexPoint:
    case AssistantDetermination: case Defect: case DefectOnsetPoint:
    case VelocityRotateZero: case ForceRotateZero:
    case VelocityFilter: case ForceFilter:
        return true;
    default:
        return IsVelocityEdit(command) || IsForceEdit(command);
    }
}

CCaseAnController::Outcome CCaseAnController::Run(int command, float clickedTime, float hoverTime,
                                                  const Steps& steps)
{
    Outcome out;
    // Lock and method changes return at once without Recalc, and markers and curve edits recompute
    // inside their helpers. Defect, defect onset and the assistant break out to the shared Recalc
    // below. Any other id returns an Outcome with handled false, so the view's Finish does
    // nothing.
    switch (command) {
    case FixLength:
    case FixWaveSpeed:
        // The view's updateCommand reads the same letters back to check the lock items.
        m_Calc.SetLengthLock(command == FixLength ? 'L' : 'C');
        out.handled = true;
        out.frameLayout = true;
        return out;
    case MethodRsp:
    case MethodRmx:
    case MethodRmn:
    case MethodRsu:
        // Maps the four consecutive ids onto the computation's method numbers; for example,
        // MethodRmn (32838) gives MethodRSP + 2.
        m_Calc.SetMethod(command - MethodRsp + CCaseCalc::MethodRSP);
        out.handled = true;
        out.refreshPage = true;
        out.frameLayout = true;
        return out;
    case OnsetPoint:
    case PeakPoint:
    case ReflexPoint:
        return RunMarker(command, clickedTime);
    case Defect:
        m_Calc.SetDefect(clickedTime);
        break;
    case DefectOnsetPoint:
        m_Calc.SetDefectOnset(clickedTime);
        break;
    case AssistantDetermination:
        m_Calc.AutoDetermine();
        break;
    default:
        if (IsVelocityEdit(command) || IsForceEdit(command))
            return RunCurveEdit(command, clickedTime, hoverTime, steps);
        return out;
    }
    m_Calc.Recalc();
    out.handled = true;
    out.refreshPage = true;
    return out;
}

CCaseAnController::Outcome CCaseAnController::RunMarker(int command, float t)
{
    Outcome out;
    out.handled = true;
    out.refreshPage = true;
    // Only the marker being moved gets the time, and the others get -1. For example, PeakPoint at
    // 12.5 ms checks and sets (-1, 12.5, -1).
    const float t0 = command == OnsetPoint ? t : -1.0f;
    const float t1 = command == PeakPoint ? t : -1.0f;
    const float t2 = command == ReflexPoint ? t : -1.0f;
    // A negative time stands for the stored marker, so a click before the
    // record's start can only be refused, never read as "keep".
    if (t < 0.0f || !m_Calc.CheckMarkers(t0, t1, t2)) {
        out.refused = true;
        return out;
    }
    m_Calc.SetMarkers(t0, t1, t2);
    m_Calc.Recalc();
    out.storeLengthAndSpeed = command != OnsetPoint;
    return out;
}

CCaseAnController::Outcome CCaseAnController::RunCurveEdit(int command, float clickedTime,
                                                           float hoverTime, const Steps& steps)
{
    const bool velocity = IsVelocityEdit(command);
    // The edits below change the computation's own adjustment object in place.
    CWaveAdjust& adjust = velocity ? m_Calc.GetVelocityAdjust() : m_Calc.GetForceAdjust();
    // Offsets from the first edit command of each kind, so one switch serves both.
    const int edit = command - (velocity ? VelocityMoveUp : ForceMoveUp);
    // Velocity rotations pivot at the clicked time, force rotations at the
    // time the caller hands as hover time (the page's menu: its hover
    // cursor; the toolbars: the clicked time again).
    const float pivot = velocity ? clickedTime : hoverTime;
    // Every edit passes this same amount once its step is set from steps: index 0 shift, 1 move, 2
    // scale, 3 rotate.
    constexpr float kOneStep = -1.0f;
    // The first six edits have the same order on both toolbars. For example, ForceMagnify gives
    // 32857 - 32853 = 4, the same offset as VelocityMagnify.
    switch (edit) {
    case 0: adjust.SetMoveStepPercent(steps[1]); adjust.MoveUp(kOneStep); break;
    case 1: adjust.SetMoveStepPercent(steps[1]); adjust.MoveDown(kOneStep); break;
    case 2: adjust.SetShiftStep(steps[0]); adjust.MoveLeft(kOneStep); break;
    case 3: adjust.SetShiftStep(steps[0]); adjust.MoveRight(kOneStep); break;
    case 4: adjust.SetScaleStepPercent(steps[2]); adjust.Magnify(kOneStep); break;
    case 5: adjust.SetScaleStepPercent(steps[2]); adjust.Reduce(kOneStep); break;
    default: break;
    }
    // The remaining edits are numbered differently on the two toolbars.
    if (velocity) {
        if (command == VelocityRestore)
            adjust.Restore();
        else if (command == VelocityRotateUp || command == VelocityRotateDown) {
            adjust.SetRotateStepPercent(steps[3]);
            command == VelocityRotateUp ? adjust.RotateUp(pivot, kOneStep) : adjust.RotateDown(pivot, kOneStep);
        }
    } else {
        if (command == ForceRestore)
            adjust.Restore();
        else if (command == ForceRotateUp || command == ForceRotateDown) {
            adjust.SetRotateStepPercent(steps[3]);
            command == ForceRotateUp ? adjust.RotateUp(pivot, kOneStep) : adjust.RotateDown(pivot, kOneStep);
        }
    }
    m_Calc.Recalc();
    Outcome out;
    out.handled = true;
    out.refreshPage = true;
    return out;
}

void CCaseAnController::ToggleRotateZero(bool velocity)
{
    // Switching one mode on switches the other off; switching it off leaves the other as it was,
    // so at most one is ever on.
    bool& mode = velocity ? m_bVelocityRotateZero : m_bForceRotateZero;
    bool& other = velocity ? m_bForceRotateZero : m_bVelocityRotateZero;
    mode = !mode;
    if (mode)
        other = false;
}

bool CCaseAnController::ApplyRotateZero(float t)
{
    // Returns false without recomputing when neither mode is on, which tells the view not to
    // refresh.
    if (!m_bForceRotateZero && !m_bVelocityRotateZero)
        return false;
    if (m_bForceRotateZero)
        m_Calc.GetForceAdjust().ZeroAt(t);
    if (m_bVelocityRotateZero)
        m_Calc.GetVelocityAdjust().ZeroAt(t);
    m_Calc.Recalc();
    return true;
}

bool CCaseAnController::IsMenuItemEnabled(int command, float t, bool defectAuto) const
{
    switch (command) {
    // Each marker item is enabled only where RunMarker's own CheckMarkers test would pass, with -1
    // for the two markers left in place; negative times are disabled as RunMarker refuses them.
    case OnsetPoint: return t >= 0.0f && m_Calc.CheckMarkers(t, -1.0f, -1.0f);
    case PeakPoint: return t >= 0.0f && m_Calc.CheckMarkers(-1.0f, t, -1.0f);
    case ReflexPoint: return t >= 0.0f && m_Calc.CheckMarkers(-1.0f, -1.0f, t);
    case Defect:
    case DefectOnsetPoint:
        // Defect items are disabled under automatic defect analysis and at or after the reflection
        // time, compared within 0.0001.
        return !defectAuto && !MathOperation::IsGreaterOrEqual(t, m_Calc.GetReflectTime(), 0.0001f);
    default: return true;
    }
}

std::string CCaseAnController::StoreFilterCutoffs(bool velocity, const Cutoffs& closed, int language)
{
    // Acceptance is judged on the pair as the dialog closed it, before clamping; only an accepted
    // pair is clamped and stored.
    if (!AreFilterCutoffsAccepted(closed))
        return FilterCutoffRefusalText(language);
    FilterCutoffs(velocity) = ClampFilterCutoffs(closed);
    return {};
}

TabRange PagesInfoRange(int currentTab)
{
    // For example, tab 1 gives {1, 3}, so tabs 1 to 3 are refilled, while -1 or 4 gives {0, -1},
    // so the caller's loop runs no times.
    if (currentTab < 0 || currentTab > 3)
        return {0, -1};
    return {currentTab, 3};
}

std::string CaseStatusText(int currentBlow, int blowCount, int language)
{
    char text[64];
    // Language 1 is English, where blow 3 of 10 reads "No.3 of 10 Blows". The other text names the
    // count first, so the arguments swap order; text past 63 bytes is cut off.
    if (language == 1)
        std::snprintf(text, sizeof text, "No.%d of %d Blows", currentBlow, blowCount);
    else
        std::snprintf(text, sizeof text, "共%d锤,第%d锤", blowCount, currentBlow);
    return text;
}

std::string RefusedMarkerText(int language)
{
    // Any language other than 1 gets the Chinese text.
    return language == 1 ? "The marker would break the order t0 < t1 < t2; not moved."
                         : "标记须满足 t0 < t1 < t2,未移动。";
}
