// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// The one door every output of the program passes before it writes a file
// (a save of the blow or the record in any format, a result record, a
// workbook, a picture, a printed PDF, a Word document), in the window and
// in the tool. It judges the target by what it is, never by its name:
//
// - the record open, or a record a command reads, reached by any name (its
//   own path, a symbolic link of any extension, a hard link, "./", ".."),
//   is the same file by device and inode. Only a rewrite of that record in
//   its own format, holding every blow it held but those the engineer
//   deleted, may replace it; anything else written onto it is refused
//   before a byte is written, and it keeps its bytes and times.
// - any other file counts the blows its content holds, read by whichever
//   reader recognises its structure, whatever its name, also where that
//   reader refuses it for a value (a date no test has, one damaged blow).
//   A file that would lose blows is asked about, naming them; a file that
//   holds no record (an earlier PDF, workbook, picture) is replaced as
//   before.
//
// SafeSaveFile, through which every writer replaces its file, asks
// MayReplace before it makes its temporary: a writer that reaches the
// record by a road that never came through Admit still cannot replace it.
class OutputTarget {
public:
    // What a file holds, read from its content: the data-file type of the
    // reader that recognises it (DataFileType::None for no record) and the
    // blows it holds (a result record holds its one analysed blow).
    struct Held {
        int type = -1;
        int blows = 0;
        bool IsRecord() const { return type >= 0; }
    };
    static Held HeldBy(const std::string& path);

    // What an output writes at its target.
    struct Written {
        // The data-file type of the record written; DataFileType::None for
        // an output that holds no record (workbook, picture, page, document).
        int type = -1;
        // The blows it holds.
        int blows = 0;
        // Where it holds one blow of a record of more: that blow's number.
        int blow = 0;
        // The blows of the record the engineer deleted, which a rewrite of
        // the record leaves out.
        int deleted = 0;
        // The file name of the record the blows come from.
        std::string source;
    };

    enum class Verdict { Write, Refuse, Ask };
    struct Judgement {
        Verdict verdict = Verdict::Write;
        // The refusal, or what the question asks about (without the
        // question), in the interface language.
        std::string text;
    };
    // How the door judges an output onto path; no message is shown.
    static Judgement Judge(const std::string& path, const Written& written);
    // Judges, says the refusal or asks the question (Yes and No, No the
    // default: Enter never replaces) with the caption, and returns whether
    // the output may write. A rewrite of a record in use it admits is let
    // through MayReplace.
    static bool Admit(const std::string& path, const Written& written, const std::string& caption);
    // The text the tool writes where the window would ask: nobody answers
    // there, and nothing is replaced.
    static std::string NotReplacedText(const std::string& statement);

    // Whether a writer may replace the regular file at target (a path to
    // the file itself, links resolved): false for a record in use that Admit
    // did not admit a rewrite of.
    static bool MayReplace(const std::string& target);

    // Marks a record in use for the lifetime of the object: the file at
    // *path, as the text stands at each check (the frame's path follows the
    // record it opens). open: the record open in a frame; otherwise a
    // record a command reads.
    class InUse {
    public:
        InUse(const std::string* path, bool open);
        ~InUse();
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;

    private:
        const std::string* m_pPath;
    };
};
