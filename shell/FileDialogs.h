// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

// The program's file dialogs: the name filters of each command, in the
// program's own wording, and one place that runs a dialog, which tests
// replace.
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
    };
    // Shows the dialog; the chosen path, or an empty text when cancelled.
    using Runner = std::function<QString(QWidget* parent, Request& request)>;

    // A save dialog's name typed without an extension takes the one of the
    // file type chosen (the first pattern of its filter), so that the type
    // the engineer chose is the one written.
    static QString Run(QWidget* parent, Request& request);
    // That rule alone: path as it is when its name has an extension or the
    // chosen filter names none ("*.*").
    static QString WithChosenExtension(const QString& path, const Request& request);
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
