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
    // The parameter panel of the information bar should be hidden, without
    // a new layout of the frame (the CASE result reader does it).
    virtual void parameterPanelHidden() {}
    // The signal-matching model was restored from a result record and
    // calculated once: the signal-matching view refills its soil grid,
    // resets itself for the new data, takes its display letter and segment
    // range from FrameState::GetMatchView, sets itself up from the model and
    // repaints; the result view forgets its stored results.
    virtual void matchModelRestored() {}
    // The test-file list or the open file changed: the blow tree should be
    // built again from FrameState::GetTestFiles, the open file's entry
    // selected (unless the tree is itself opening a file chosen in it).
    virtual void fileTreeChanged() {}
    // The open routine listed the folder of a file the test-file list did
    // not hold: the tree's next rebuild must happen even while it is opening
    // a file chosen in it.
    virtual void folderListed() {}
    // A file was opened through the open routine: the user interface's own
    // per-file settings (the pile-driving embedded lengths) start afresh, and
    // the testing-standard menu shows appSettings().m_nStandard.
    virtual void fileOpened() {}
    // A save is about to write the open record: the side panel stores the
    // edits it holds into the state first (test information, parameters,
    // the per-blow settings).
    virtual void commitEdits() {}
    // The blow shown holds wave edits that no other blow's switch keeps (a
    // W01 record is saved one blow at a time), and nextBlow is to be shown
    // in its place: true when it may be (the edits saved, or let go), false
    // to stay on the blow shown. The default lets them go.
    virtual bool mayDropShownWaves(int /*nextBlow*/) { return true; }
};
