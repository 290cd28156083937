// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

#include <string>

class FrameState;
class QMainWindow;

// What the application object asks of the main frame. The main frame is the
// one top-level window; it owns the state of the open file.
class MainFrameInterface {
public:
    virtual ~MainFrameInterface() = default;

    // The top-level window.
    virtual QMainWindow* window() = 0;
    // The state of the open file; its title goes to the window.
    virtual FrameState& frameState() = 0;
    // Opens a data or result file of any supported type, by its extension,
    // and shows it. False when the file was refused; the reader has said why.
    virtual bool OpenDataFile(const QString& path) = 0;
    // Checks the menu item of the testing standard (40172 to 40174) and
    // clears the other two.
    virtual void CheckStandardMenu(int commandId) = 0;
    // The side panel stores what is typed in it; then whether the open
    // record holds edits no save has written.
    virtual bool HasUnsavedEdits() = 0;
    // Why the open record is about to be left.
    enum class Leaving { Close, Restart, OpenAnother };
    // Before the program closes or restarts, or another record is opened:
    // the side panel stores what is typed in it; then a record holding
    // edits no save has written is named and the engineer asked to save
    // them, go on without them or stay. other names the record to be
    // opened (OpenAnother only). True to go on; reopen, when given,
    // receives the file that holds the record as it is left (the file just
    // saved, else the record's own; empty with no record open).
    virtual bool MayLeaveRecord(Leaving why, std::string* reopen, const QString& other = {}) = 0;
};
