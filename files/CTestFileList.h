// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

// One data file of the opened folder as the blow tree lists it: its name
// and path, the test date and time it shows and its number of blows.
class TestFileInfo {
public:
    // Fills date, time and blow count from the file itself and clears both
    // flags. False when the entry cannot be listed: no path, no regular file
    // there, or a file of its type that cannot be read.
    bool ReadDateTime();

    // File name without folder; empty for the single entry of a QTV file.
    std::string m_strName;
    std::string m_strPath;
    std::string m_strDate;
    std::string m_strTime;
    // 1 for single-blow files, 0 for CASE result records.
    int m_nBlowCount = 0;
    // The data-file type (DataFileType::Code).
    int m_nType = -1;
    // 1 when the tree shows the file's blows.
    int m_nExpanded = 0;
    // 1 for the open file.
    int m_nCurrent = 0;
};

// The data files of the opened folder, in the order the blow tree shows
// them. Name and path comparisons are exact and case-sensitive.
class CTestFileList {
public:
    enum SortMode { ByName = 0, ByDate = 1, ByTime = 2 };

    void Clear() { m_Entries.clear(); }
    void Add(const TestFileInfo& entry) { m_Entries.push_back(entry); }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    const std::vector<TestFileInfo>& GetEntries() const { return m_Entries; }
    // The entry at index (from 0); none outside the list.
    const TestFileInfo* GetAt(int index) const;

    bool Contains(const std::string& path) const;
    // Path of the first entry of that name; empty when none.
    std::string GetPathByName(const std::string& name) const;
    // The entry of that path, appended with only the path when missing.
    TestFileInfo& FindOrAdd(const std::string& path);

    // Mode 0 the natural order of the names, 1 the dates, 2 the times, each
    // earliest first; a date or time that does not parse ranks with every
    // other entry. Any other mode leaves the list as it is.
    void Sort(int mode);
    // Whether name a comes before name b: digits before other characters,
    // runs of digits by their value (any length, leading zeros ignored),
    // other runs byte by byte, a name before its own continuation.
    static bool CompareNatural(const std::string& a, const std::string& b);

    // TestFileInfo::ReadDateTime on every entry.
    void ReadAllDateTimes();
    // Nothing for an empty name; else the first entry of that name.
    void SetExpanded(const std::string& name, int flag);
    // The expanded flag of the first entry of that name; 0 when none.
    int GetExpanded(const std::string& name) const;
    // Nothing for an empty name; else the flag is 1 on the entries of that
    // name and 0 on all others.
    void SetExpandedOnly(const std::string& name);
    void SetCurrent(const std::string& name);
    // Copies of the entries whose tree shows their blows, in list order;
    // returns their count.
    int GetExpandedFiles(std::vector<TestFileInfo>& files) const;

    // The list as a stream: a count, then per entry name, path, date and
    // time (each a byte count and its bytes in the file code page), type,
    // blow count and expanded flag; 32-bit little-endian numbers.
    void Write(ByteWriter& out) const;
    // Appends the entries of such a stream. False when it ends inside an
    // entry; the entries read before stay.
    bool Read(ByteReader& in);

private:
    std::vector<TestFileInfo> m_Entries;
};
