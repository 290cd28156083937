// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The data-file types of the program and how a file's extension gives its
// type. The type of the open file is kept in appSettings().m_nFileType.
class DataFileType {
public:
    enum Code {
        None = -1,
        Vmd = 0,      // .VMD, .VMDX, .VMD2, .VMD3: records of a whole test
        Qtv = 1,      // .QTV: one blow
        Numbered = 2, // .000 to .003: the other analyser's text records
        X01 = 3,
        W01 = 4,
        CaseResult = 5, // .CAS, .CAS2
        FitResult = 6,  // .FIT
    };

    DataFileType() = default;
    ~DataFileType() = default;

    // The type of an extension given without its dot, compared after
    // upper-casing; None for any other text.
    static int GetDataFileTypeFromExt(std::string_view extension);
    // The extension of the file's own name: the text after the last dot of
    // the part after the last '/', so that a dot in a folder name counts for
    // nothing. False when the name has no dot.
    static bool GetNameExtension(const std::string& path, std::string& extension);
    // The type of the file's own extension; None without one.
    static int GetPathType(const std::string& path);

    // One extension of the program's type table, spelt as the table spells
    // it ("VMDX"), with its type.
    struct Extension {
        int type;
        std::string_view text;
    };
    // Every extension of the table, in the order the lists are tried.
    static std::vector<Extension> Extensions();
    // The extension of the file's own name as the table spells it ("VMDX"
    // for "pile.vmdx"); empty for a name without one or with one the table
    // does not list. The one place where a name's case is set aside: every
    // test of what a file is goes through it.
    static std::string GetListedExtension(const std::string& path);
    // Whether the file's own name ends in the table's extension (".VMDX"),
    // whatever the case it was typed in.
    static bool HasListedExtension(const std::string& path, std::string_view extension);
    // Whether two extensions are one, whatever the case of their letters.
    static bool SameExtension(std::string_view a, std::string_view b);
};
