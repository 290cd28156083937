// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// Why the open routine refused a file, so that the window and the
// command-line tool tell the engineer the same thing: which file, and what
// to do about it.
struct OpenFailure {
    enum Reason {
        None,           // the file opened
        Missing,        // no such file, or a folder of its path is missing
        NotRegularFile, // a folder, device, pipe or socket: never read
        NoPermission,   // the user may not read it
        Unreadable,     // any other error of the system (error holds errno)
        NotThisType,    // its name or its bytes are not of a record the program opens
        Damaged,        // of its type, but the reader refuses what it holds
    };
    // What a file that is not a regular file is; more kinds of refusal
    // before reading belong beside these.
    enum FileKind {
        OtherFile,
        Folder,
    };

    Reason reason = None;
    // The DataFileType::Code the name gives; DataFileType::None without one.
    int type = -1;
    FileKind kind = OtherFile;
    int error = 0;
    // For a damaged record, what in it cannot be right ("sample interval
    // 0 µs ..."), when its reader knows; told after the reader's own word.
    std::string detail;
};

// What the file system says before anything reads the file: Missing,
// NotRegularFile (checked before it is opened, so that a pipe never
// blocks), NoPermission or Unreadable; None when it can be read.
OpenFailure CheckReadableFile(const std::string& path);
// The reason for a file of the type that its reader refused: NotThisType
// when its first bytes plainly belong to no record of the type (a text file
// for a binary format, a binary file for a text format, another format's
// signature), else Damaged.
OpenFailure::Reason ClassifyRefusedFile(const std::string& path, int type);
// Why the reader of the type refuses the file, in the interface language
// ("cut short at byte 16609 (the record needs 33218 bytes)", "too large for
// the format: ..."), asked of the reader again after a refusal that did not
// say; empty when the reader takes the file (the refusal then came from a
// check beyond the format's own, or from the folder list).
std::string DiagnoseRefusedFile(const std::string& path, int type);
// Why every X01 file is refused, sound or damaged: the program writes X01
// records and never opens one.
std::string X01RefusalReason();
// The message a type's reader has always shown for a file it refuses, in
// the interface language; empty for a reader that has none.
std::string ReaderRefusalText(int type);
// Why the file was refused, in the interface language, without its name:
// the line OpenFailureText gives under the name.
std::string OpenFailureReason(const OpenFailure& failure);
// The message of a refused open in the interface language: the file, then
// the reason on a line of its own. A damaged record is told with its
// reader's own message where it has one.
std::string OpenFailureText(const std::string& path, const OpenFailure& failure);
