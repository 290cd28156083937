// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

class QWidget;

// What the main frame asks of the information side panel in its left dock:
// the blow tree with the project, pile and sensor pages. The panel is a
// widget that also implements this interface; the dock owns its widget.
class SidePanel {
public:
    virtual ~SidePanel() = default;

    // The widget the dock shows.
    virtual QWidget* widget() = 0;

    // Shows the open record's information again, laid out for the function
    // mode.
    virtual void Refresh(int /*mode*/) {}
    // false: the pile-driving layout; true: the layout of every other mode.
    virtual void ShowModePanels(bool /*show*/) {}
    // Up or Down (Qt::Key_Up, Qt::Key_Down) for the blow tree: it moves its
    // selection to the neighbouring listed blow and makes that blow current.
    virtual void BlowTreeKey(int /*key*/) {}
    // After a blow was deleted: the tree lists the open file with its valid
    // blows again (the frame's IsBlowValid), keeps its scroll position and
    // marks shownBlow as the current blow item.
    virtual void RebuildBlowTree(int /*shownBlow*/) {}
    // The files of the opened folder changed: the tree lists them again
    // from the frame's test-file list and selects the open file, unless it
    // is itself opening a file chosen in it.
    virtual void RebuildFileTree() {}
    // The open routine listed a new folder: the next RebuildFileTree must
    // rebuild even while a file chosen in the tree is opening.
    virtual void ClearTreeSelectFlag() {}
    // Before a save: stores the texts and values the engineer edited in the
    // pages into the frame's test information, parameters and per-blow
    // settings.
    virtual void CommitEdits() {}
    // Before a switch of function mode: stores the project texts, the
    // dates and the pile ID the engineer edited.
    virtual void StoreProjectInfo() {}
    // Values typed and not yet entered are taken or refused as Enter would,
    // before the mode changes and the panel shows the values in force.
    virtual void TakeTypedValues() {}
};
