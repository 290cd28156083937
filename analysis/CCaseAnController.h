// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FilterCutoffs.h"

#include <array>
#include <string>

class CCaseCalc;

// The commands of the CASE analysis workspace as calls on the CASE
// computation. The view owns no numbers: it hands each command with the
// clicked and hover times of the page shown to this controller and then
// refreshes what the result asks for. Plain C++ so that every command is
// tested without a widget.
class CCaseAnController {
public:
    // The commands of the CASE menu, the two adjustment toolbars and the
    // page's context menu; the numbers are the program's command ids.
    enum Command {
        FixLength = 32834,
        FixWaveSpeed = 32835,
        MethodRsp = 32836,
        MethodRmx = 32837,
        MethodRmn = 32838,
        MethodRsu = 32839,
        VelocityMoveUp = 32841,
        VelocityMoveDown = 32842,
        VelocityMoveLeft = 32843,
        VelocityMoveRight = 32844,
        VelocityMagnify = 32845,
        VelocityReduce = 32846,
        VelocityRestore = 32847,
        VelocityRotateUp = 32850,
        VelocityRotateDown = 32851,
        ForceMoveUp = 32853,
        ForceMoveDown = 32854,
        ForceMoveLeft = 32855,
        ForceMoveRight = 32856,
        ForceMagnify = 32857,
        ForceReduce = 32858,
        ForceRotateUp = 32859,
        ForceRotateDown = 32860,
        ForceRestore = 32861,
        PeakPoint = 32862,
        OnsetPoint = 32863,
        ReflexPoint = 32864,
        AssistantDetermination = 32866,
        VelocityRotateZero = 40042,
        ForceRotateZero = 40043,
        ForceFilter = 40086,
        VelocityFilter = 40087,
        Defect = 40095,
        DefectOnsetPoint = 40157,
    };

    // What the view does after a command.
    struct Outcome {
        bool handled = false;
        // The page of the current tab is refreshed (values and picture).
        bool refreshPage = false;
        // The main frame lays itself out again (the method and lock items
        // of its toolbars follow).
        bool frameLayout = false;
        // The main frame's test parameters take L and c_L of the
        // computation (a moved peak or reflection marker).
        bool storeLengthAndSpeed = false;
        // A marker command that would break t0 < t1 < t2 (or give a wave
        // speed outside 0.3 to 10 km/s under a fixed length) was refused; the
        // view says so in the message bar.
        bool refused = false;
    };

    // Last cut-offs of one filter kind (Hz); the next filter dialog of that
    // kind starts from them.
    using Cutoffs = ::FilterCutoffs;

    // Operation settings: shift step (samples), move, scale and rotate step
    // (percent), read at every curve edit.
    using Steps = std::array<int, 4>;

    explicit CCaseAnController(CCaseCalc& calc) : m_Calc(calc) {}

    // The neutral record the pages show before any file is open: F and ZV
    // of 1 kN over 1024 samples of 1 ms, L = 100 m, c_L 1 km/s, Jc 0.2.
    void LoadStartRecord();

    // Runs a command; clicked and hover are the cursor times (ms) of the
    // page shown. The filters and Rotate Zero are not run here.
    Outcome Run(int command, float clickedTime, float hoverTime, const Steps& steps);
    static bool IsCaseCommand(int command);

    // Rotate Zero: at most one of the two modes is on.
    void ToggleRotateZero(bool velocity);
    void ClearRotateZero() { m_bForceRotateZero = m_bVelocityRotateZero = false; }
    bool IsRotateZeroOn(bool velocity) const
    {
        return velocity ? m_bVelocityRotateZero : m_bForceRotateZero;
    }
    // A click on a page at time t while a mode is on: the curve of that mode
    // passes through zero at t. True when a curve changed (recompute done).
    bool ApplyRotateZero(float t);

    // Whether a context menu item is enabled for the clicked time t.
    // defectAuto: the automatic defect analysis is on.
    bool IsMenuItemEnabled(int command, float t, bool defectAuto) const;

    Cutoffs& FilterCutoffs(bool velocity) { return velocity ? m_VelocityCutoffs : m_ForceCutoffs; }
    const Cutoffs& FilterCutoffs(bool velocity) const
    {
        return velocity ? m_VelocityCutoffs : m_ForceCutoffs;
    }
    // Stores the cut-offs a filter dialog closed with, whatever button closed
    // it, clamped to what the filters run with. A pair the filters refuse
    // (not a number, or a high-pass above the low-pass) is not stored: the
    // stored pair stays and the filter's message is returned in the language
    // given; an empty text means stored.
    std::string StoreFilterCutoffs(bool velocity, const Cutoffs& closed, int language);

    CCaseCalc& Calc() { return m_Calc; }
    const CCaseCalc& Calc() const { return m_Calc; }

private:
    Outcome RunCurveEdit(int command, float clickedTime, float hoverTime, const Steps& steps);
    Outcome RunMarker(int command, float t);

    CCaseCalc& m_Calc;
    Cutoffs m_VelocityCutoffs{0.0f, 1000.0f};
    Cutoffs m_ForceCutoffs{0.0f, 1000.0f};
    bool m_bForceRotateZero = false;
    bool m_bVelocityRotateZero = false;
};

// The tabs whose info rows UpdatePagesInfo refills for the current tab:
// that tab and every later one, [first, last]; first > last for an index
// outside 0..3.
struct TabRange {
    int first;
    int last;
};
TabRange PagesInfoRange(int currentTab);

// The blow position in the message bar while the CASE analysis is shown:
// "No.%d of %d Blows" in English, "共%d锤,第%d锤" otherwise (UTF-8).
std::string CaseStatusText(int currentBlow, int blowCount, int language);
// The message bar text of a refused marker command.
std::string RefusedMarkerText(int language);
