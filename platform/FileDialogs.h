// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

// The program's file dialogs: the name filters of each command, in the
// program's own wording, and one place that runs every dialog, which tests
// replace, and that gives every save dialog the same naming rule and the
// same question before a file is replaced.
//
// A filter is Qt's "description (patterns)"; the dialogs show only the
// description, which keeps the program's texts.
class FileDialogs {
public:
    struct Request {
        // A save dialog (asks before overwriting) or an open dialog.
        bool save = false;
        QStringList filters;
        // 1-based index of the filter shown first; the dialog sets it to the
        // one chosen.
        int filterIndex = 1;
        // The folder the dialog starts in; empty: Qt's choice.
        QString folder;
        // The name the dialog proposes (a file name, no folder); empty: none.
        QString name;
        // The dialog's caption; empty: the toolkit's.
        QString title;
        // Extensions a save writes beside those its filters offer (Save As
        // writes a typed .W01, .VMD or .VMD2 too).
        QStringList types;
        // The file a save writes for the name the dialog gives, where the
        // save names it otherwise (Save As writes "pile.qtv" as
        // "pile.QTV"); empty: that name itself. The question before a file
        // is replaced is asked of this one.
        std::function<QString(const QString& named)> written;
        // The save writes a record of the program (Save As, a result
        // record): the frame's save judges its target by what it writes.
        // Any other save (a workbook, picture, document) passes the door
        // of outputs here (OutputTarget): never onto a record in use, and
        // a file that holds blows is asked about, naming them.
        bool record = false;
    };
    // Shows the dialog; the chosen path, or an empty text when cancelled.
    // A replacement stands for the whole dialog, its questions included;
    // Run still applies the naming rule to the path it gives.
    using Runner = std::function<QString(QWidget* parent, Request& request)>;

    // Runs the dialog. A save that writes no record is judged by the door
    // of outputs once the name is given: refused (empty) onto a record in
    // use, asked (No the default) over a file that holds blows.
    // Every save dialog follows one rule, whatever it
    // saves: the name keeps every character typed and gets the chosen
    // type's extension unless it already ends in one of the dialog's types
    // (WithChosenExtension); while the dialog is open, a name ending in
    // another of its types than the one chosen is said, and the question
    // before a file is replaced is asked of the file that will be written
    // (Request::written); No goes back to the name.
    // Empty when cancelled.
    static QString Run(QWidget* parent, Request& request);
    // That naming rule alone: the path as it is when its name ends in one
    // of the dialog's types, or the chosen filter names none ("*.*");
    // otherwise the path with the chosen type's extension added.
    static QString WithChosenExtension(const QString& path, const Request& request);
    // The dialog's type the path's name ends in, as the dialog spells it
    // ("VMD3"); empty when it ends in none.
    static QString TypedType(const QString& path, const Request& request);
    // Replaces the dialog (nullptr: Qt's file dialog again); returns the
    // previous runner.
    static Runner SetRunner(Runner runner);

    // The folder of the open record (its path as the file system holds
    // it), where a save dialog starts; empty when no record is open.
    static QString RecordFolder(const std::string& recordPath);

    // One filter from a description and a ';'-separated pattern list.
    static QString Filter(const char* description, const char* patterns);

    // Open Wave File in the interface language (1 English).
    static QStringList OpenWaveFileFilters(int language);
    static QStringList OpenCaseFileFilters();
    // The fit result records, opened or saved.
    static QStringList FitFilters();
    // Save Result Record in the function mode: CASE records (.cas2 in
    // sensor mode 1) in modes 2 and 4, fit records in 3 and 5, else none.
    static QStringList SaveResultRecordFilters(int mode, int sensorMode);
    // The Save As dialog, in the interface language (1 English).
    static QStringList SaveAsFilters(int language);
};
