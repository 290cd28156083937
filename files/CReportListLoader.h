// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CReportGroupList.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads the list file of the batch report mode, one path of a CASE result
// record per line, into report groups by project.
class CReportListLoader {
public:
    // The largest list read: far more paths than any report names.
    static constexpr std::uint64_t kMaxListBytes = 4 * 1024 * 1024;

    // Empties the groups and adds one item per readable record of the list.
    // The file is only read, and only a regular file of at most
    // kMaxListBytes (GetListError says why another is not); it is read as
    // UTF-8 when it is valid UTF-8, else as GBK; a relative path names a
    // file beside the list. A carriage return ending a line is dropped,
    // nothing else is trimmed; lines that name no readable record are
    // skipped silently, or named in refused when it is given (empty lines
    // are not). False for an empty path (the groups untouched) and when no
    // record was added (a list that cannot be opened included).
    bool LoadFromListFile(const std::string& listPath, std::vector<std::string>* refused = nullptr);
    // Reads the record and adds its item, the path as its original file.
    // False when there is no file there or it is no readable CASE result
    // record.
    bool AddDataFile(const std::string& path);

    const CReportGroupList& GetGroupList() const { return m_GroupList; }
    // Why the last list was not read at all; empty when it was.
    const std::string& GetListError() const { return m_strListError; }
    const CReportPileItem& GetDefaultItem() const { return m_GroupList.GetDefaultItem(); }

private:
    CReportGroupList m_GroupList;
    std::string m_strListError;
};
