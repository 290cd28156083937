// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CReportGroupList.h"

#include <cstdint>
#include <string>
#include <vector>

// A listed line that gave no pile: its path as the engineer reads it (see
// ShownPathText) and why it gave none.
struct ListedFileRefusal {
    std::string shown;
    std::string reason;
    // The path's own bytes, which a name that is not UTF-8 keeps only here.
    std::string bytes;
};

// Reads the list file of the batch report mode, one path of a CASE result
// record per line, into report groups by project.
class CReportListLoader {
public:
    // The largest list read: far more paths than any report names.
    static constexpr std::uint64_t kMaxListBytes = 4 * 1024 * 1024;

    // Empties the groups and adds one item per readable record of the list.
    // The file is only read, and only a regular file of at most
    // kMaxListBytes (GetListError says why another is not). Each line is a
    // path of its own: its bytes name the file as the file system holds
    // them (a record copied from a Chinese system keeps its GBK name), and
    // a line that is not UTF-8 and names no file is read as GBK, the list
    // then having been written on such a system for files named here in
    // UTF-8. A relative path names a file beside the list. A carriage
    // return ending a line is dropped, nothing else is trimmed; lines that
    // give no pile are named in refused when it is given, with the reason
    // (no such file, a record of another kind, no readable CASE result, a
    // name that is neither UTF-8 nor GBK); empty lines are not. False for
    // an empty path (the groups untouched) and when no record was added (a
    // list that cannot be opened included).
    bool LoadFromListFile(const std::string& listPath, std::vector<ListedFileRefusal>* refused = nullptr);
    // Reads the record and adds its item, the path as its original file.
    // False when there is no file there or it is no readable CASE result
    // record.
    bool AddDataFile(const std::string& path);

    const CReportGroupList& GetGroupList() const { return m_GroupList; }
    // Why the last list was not read at all; empty when it was.
    const std::string& GetListError() const { return m_strListError; }
    const CReportPileItem& GetDefaultItem() const { return m_GroupList.GetDefaultItem(); }

private:
    // Adds the record's item; else why it gives none.
    std::string AddListedFile(const std::string& path);

    CReportGroupList m_GroupList;
    std::string m_strListError;
};
