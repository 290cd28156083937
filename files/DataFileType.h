// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>
#include <string_view>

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
};
