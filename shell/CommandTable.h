// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CommandState.h"

#include <QHash>
#include <QList>

#include <span>

class CMainFrame;
class QAction;

// What a command does to the open record. Every row says it: the question
// asked before the record is left (closing, the language restart, opening
// another) must know of every command that changes it.
enum class RecordEffect {
    // Views, settings of the program, output, files: nothing a save of the
    // record or of its analysis writes.
    None,
    // Changes what a save of the record writes (a wave edit of the blow
    // shown, the pile's values) or what a result record keeps of the
    // analysis shown (the channels Wave Select combines, the CASE curve
    // adjustments, the capacity method and the length lock); the window
    // counts it as an edit not saved, unless it changed nothing.
    ChangesRecord,
};

// One command of the main frame: id, texts in both languages, shortcut, and
// the frame's handler and update function.
struct CommandRow {
    int id;
    RecordEffect effect;
    const char* english;
    const char* chinese;
    // Tool tip when it differs from the text; nullptr: the text.
    const char* tipEnglish;
    const char* tipChinese;
    // nullptr: no shortcut.
    const char* shortcut;
    // The item shows a check mark that the update function or the frame sets.
    bool checkable;
    // nullptr: the frame does not carry the command out (a view may).
    void (CMainFrame::*run)();
    // nullptr: the command is enabled exactly when someone carries it out.
    void (CMainFrame::*update)(CommandState&) const;
};

// Every command of the main frame's menu and toolbars, one row each.
std::span<const CommandRow> MainFrameCommandRows();

// The main frame's commands as QActions, made once and parented to the
// frame. A command goes to the active view first and then to the frame, the
// way the menus have always routed them; the same order decides its state.
class CommandTable {
public:
    CommandTable(CMainFrame& frame, std::span<const CommandRow> rows);
    CommandTable(const CommandTable&) = delete;
    CommandTable& operator=(const CommandTable&) = delete;

    // nullptr for an id without a row.
    QAction* action(int id) const;
    const CommandRow* row(int id) const;

    // Carries the command out: the active view when it handles the id,
    // otherwise the frame's handler; nothing when neither does.
    void Run(int id);
    // Sets enabled/checked of the actions: the active view's update when it
    // handles the command, else the row's update function, else enabled
    // exactly when the frame has a handler. Check marks nobody updates stay.
    void Update(const QList<QAction*>& actions);
    void Update(QAction* action);

private:
    struct Entry {
        const CommandRow* row = nullptr;
        QAction* action = nullptr;
    };

    CMainFrame& m_Frame;
    QHash<int, Entry> m_Entries;
};
