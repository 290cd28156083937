// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What the per-file state tells the user interface after an operation. The
// GUI implements the calls it needs; every call does nothing by default, so
// tests and tools can listen to one of them only.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    // The side panel should show the state's test information and
    // parameters again.
    virtual void sidePanelChanged() {}
    // The window title (FrameState::GetTitle) changed.
    virtual void titleChanged() {}
    // The function mode was set; show its view.
    virtual void modeChanged(int /*mode*/) {}
    // The view of the current function mode should be repainted.
    virtual void redrawNeeded() {}
    // A new blow was loaded into the current blow record. allPages: rebuild
    // the curves of every measured-wave page; otherwise only refresh the
    // value readouts.
    virtual void blowLoaded(bool /*allPages*/) {}
};
