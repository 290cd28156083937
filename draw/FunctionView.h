// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CommandState.h"

#include <QStringList>
#include <QWidget>

class FrameState;
class QLabel;
class QPainter;
class QRect;
class QWidget;

// What the main frame asks of the view of a function mode (original waves,
// CASE analysis, signal matching, the two result views, the pile-driving
// monitor). A view is a widget that also implements this interface; the
// frame holds its widget in the working area, which owns it.
class FunctionView {
public:
    virtual ~FunctionView() = default;

    // The widget that fills the working area while the view's mode is on.
    virtual QWidget* widget() = 0;

    // The view's reset when its mode is entered. It runs on every switch to
    // the mode, also when the mode was already the current one.
    virtual void onActivated() {}

    // A blow was loaded into the current blow record. allPages: rebuild the
    // curves of every page; otherwise only the value readouts.
    virtual void onBlowLoaded(bool /*allPages*/) {}

    // Settings the view's values depend on changed (the operation settings,
    // the defect analysis switch): the view shows its units and values anew.
    virtual void onSettingsChanged() {}

    // The signal-matching view: builds the model from the CASE computation's
    // F and ZV and starts afresh on it; false (with a message) when the
    // model refuses the data. Other views have no model to load.
    virtual bool loadNewMatchData() { return false; }
    // The signal-matching model was restored from a fit record and run.
    virtual void onMatchModelRestored() {}

    // Commands of the menu and toolbars that the view carries out while it
    // is the active view. The frame asks the active view first, as a menu
    // command goes to the active view before the frame.
    virtual bool handlesCommand(int /*id*/) const { return false; }
    virtual void runCommand(int /*id*/) {}
    // Sets enabled/checked of a command the view handles; the state comes in
    // enabled, with the check mark the item shows.
    virtual void updateCommand(int /*id*/, CommandState& /*state*/) const {}

    // --- The view's pages, drawn without the screen as well ---
    // The captions of the view's pages as the English interface shows them,
    // in tab order; none for a view without pages.
    virtual QStringList pageCaptions() const { return {}; }
    // Pages the view builds and keeps up to date but offers on no tab; they
    // are drawn as pictures only, by paintPage at the indexes after the
    // tabs' (pageCaptions().size() + j).
    virtual QStringList hiddenPageCaptions() const { return {}; }
    // Shows page index (from 0), as a click on its tab does.
    virtual void selectPage(int /*index*/) {}
    // The page shown now (from 0).
    virtual int currentPage() const { return 0; }
    // Paints page index into rect with the page's own painting routine, the
    // one the screen, the picture export and printing use; false when the
    // page has none yet.
    virtual bool paintPage(int /*index*/, QPainter& /*painter*/, const QRect& /*rect*/) { return false; }

    // The pictures of the record report, drawn y down into rect on white:
    // the CASE view's printed waves and capacity chart, the signal-matching
    // result view's final result page. False when the view has no such
    // picture.
    enum class ReportPicture { CaseWaves, CaseCapacity, MatchFinalResult };
    virtual bool paintReportPicture(ReportPicture /*picture*/, QPainter& /*painter*/, const QRect& /*rect*/)
    {
        return false;
    }

    // The time scale of the CASE pages changed: the view draws and reads
    // its cursors to the new scale.
    virtual void onTimeScaleChanged() {}

    // What the view shows changed under it (the pile's parameters went into
    // its computation): it shows its values and pictures anew.
    virtual void onRedrawNeeded() { widget()->update(); }
};

// What a function view needs of the frame that shows it, so that a view's
// library never includes the shell: the state of the open file, the
// message bar and the working area the view goes into.
class FunctionViewHost {
public:
    virtual ~FunctionViewHost() = default;

    virtual FrameState& frameState() = 0;
    // The first pane of the status bar.
    virtual QLabel* GetMessageBar() const = 0;
    // Puts the view of a mode (1 to 6) into the working area in place of the
    // one there; the working area owns the view's widget.
    virtual void SetFunctionView(int mode, FunctionView* view) = 0;
};
