// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTestFileList.h"

#include "AnsiField.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "CCasFile.h"
#include "CFitFile.h"
#include "CVmdFile.h"
#include "CW01File.h"
#include "DataFileType.h"
#include "DateText.h"
#include "MathOperation.h"
#include "X01Record.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>

#include <sys/stat.h>

namespace {

// "%d-%d-%d" of year, month and day; empty when the seconds do not break
// down. The data files keep true seconds since 1970, which show in local
// time; the X01 and W01 stamps keep the analyser's wall-clock reading
// counted as UTC, which shows as stored only when broken down as UTC.
std::string DateText(std::int32_t seconds, StampClock clock)
{
    std::tm tm{};
    if (!BreakDownStamp(seconds, clock, tm))
        return {};
    char text[48];
    std::snprintf(text, sizeof text, "%d-%d-%d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

std::string Strftime(const std::tm& tm, const char* format)
{
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, format, &tm);
    return std::string(text, n);
}

bool IsRegularFile(const std::string& path, struct stat& st)
{
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Compares two runs of digits by value without converting them, so that a
// run of any length neither overflows nor wraps: fewer significant digits
// is smaller, then digit by digit.
int CompareDigitRuns(std::string_view a, std::string_view b)
{
    const auto significant = [](std::string_view run) {
        const std::size_t first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    const std::string_view sa = significant(a);
    const std::string_view sb = significant(b);
    if (sa.size() != sb.size())
        return sa.size() < sb.size() ? -1 : 1;
    return sa.compare(sb);
}

std::size_t RunEnd(const std::string& text, std::size_t start)
{
    const bool digit = IsDigit(text[start]);
    std::size_t end = start;
    while (end < text.size() && IsDigit(text[end]) == digit)
        ++end;
    return end;
}

// The value a date or time text sorts by; none when it does not parse.
std::optional<std::int64_t> DateKey(const std::string& text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!MathOperation::ParseDateParts(text, year, month, day))
        return std::nullopt;
    return static_cast<std::int64_t>(year) * 10000 + month * 100 + day;
}

// Reads one number of at most two digits at pos; false when there is none.
bool ReadClockField(const std::string& text, std::size_t& pos, int& value)
{
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && IsDigit(text[pos]) && pos - start < 2) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return pos > start;
}

// "h:m" or "h:m:s" with h 0..23 and m, s 0..59, blanks around allowed.
std::optional<std::int64_t> TimeKey(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    std::size_t pos = first;
    int fields[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        if (!ReadClockField(text, pos, fields[count]))
            return std::nullopt;
        ++count;
        if (pos >= text.size() || text[pos] != ':')
            break;
        ++pos;
    }
    if (text.find_first_not_of(' ', pos) != std::string::npos || count < 2)
        return std::nullopt;
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return std::nullopt;
    return static_cast<std::int64_t>(fields[0]) * 3600 + fields[1] * 60 + fields[2];
}

} // namespace

bool TestFileInfo::ReadDateTime()
{
    // Only regular files are read: a FIFO or device with a data-file name
    // would block the open or never end.
    struct stat st {};
    if (m_strPath.empty() || !IsRegularFile(m_strPath, st))
        return false;
    m_strDate.clear();
    m_strTime.clear();
    m_nExpanded = 0;
    m_nCurrent = 0;

    // The file's last write, for the types that carry no date of their own
    // and as the fit record's time.
    const auto writeTimeRow = [&] {
        std::tm tm{};
        const std::time_t written = st.st_mtime;
        if (localtime_r(&written, &tm) != nullptr) {
            m_strDate = Strftime(tm, "%Y-%m-%d");
            m_strTime = Strftime(tm, "%H:%M:%S");
        }
        m_nBlowCount = 1;
    };

    switch (m_nType) {
    case DataFileType::Vmd: {
        CVmdFile file;
        // The header reader refuses a record without blows.
        if (!file.ReadHeader(m_strPath))
            return false;
        if (DataFileType::HasListedExtension(m_strPath, "VMD3"))
            file.ReadVmd3Clock();
        m_nBlowCount = file.GetTestInfo().blowCount;
        m_strDate = DateText(file.GetTestInfo().testDate, StampClock::Local);
        m_strTime = StampTimeText(file.GetBlowHeader().testTime, StampClock::Local);
        return true;
    }
    case DataFileType::X01: {
        CX01File file;
        const auto rec = std::make_unique<X01Record>();
        if (!file.ReadHeader(m_strPath, *rec))
            return false;
        m_nBlowCount = file.m_nBlowCount;
        if (rec->bDated) {
            m_strDate = DateText(rec->tStamp, StampClock::Utc);
            m_strTime = StampTimeText(rec->tStamp, StampClock::Utc);
        }
        return true;
    }
    case DataFileType::W01: {
        CW01File file;
        file.m_strPath = m_strPath;
        file.m_bHeaderOnly = true;
        const auto rec = std::make_unique<W01Record>();
        if (!file.Read(*rec, 1))
            return false;
        m_nBlowCount = rec->info.nBlowCount;
        // An undated blow shows no date, not the clock's.
        if (rec->blow.bDated) {
            m_strDate = DateText(rec->blow.tStamp, StampClock::Utc);
            m_strTime = StampTimeText(rec->blow.tStamp, StampClock::Utc);
        }
        return true;
    }
    case DataFileType::CaseResult: {
        const auto rec = std::make_unique<CCasFile>();
        if (!rec->ReadHeader(m_strPath))
            return false;
        // A result record keeps one analysed blow, which the tree does not
        // list.
        m_nBlowCount = 0;
        m_strDate = AnsiFieldText(rec->GetInfo().testDate);
        m_strTime = AnsiFieldText(rec->GetTime().testTime);
        return true;
    }
    case DataFileType::FitResult: {
        writeTimeRow();
        const auto rec = std::make_unique<CFitFile>();
        if (!rec->ReadHeader(m_strPath))
            return false;
        m_strDate = AnsiFieldText(rec->GetInfo().testDate);
        return true;
    }
    default:
        writeTimeRow();
        return true;
    }
}

const TestFileInfo* CTestFileList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_Entries[static_cast<std::size_t>(index)];
}

bool CTestFileList::Contains(const std::string& path) const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [&](const TestFileInfo& e) { return e.m_strPath == path; });
}

std::string CTestFileList::GetPathByName(const std::string& name) const
{
    for (const TestFileInfo& e : m_Entries) {
        if (e.m_strName == name)
            return e.m_strPath;
    }
    return {};
}

TestFileInfo& CTestFileList::FindOrAdd(const std::string& path)
{
    for (TestFileInfo& e : m_Entries) {
        if (e.m_strPath == path)
            return e;
    }
    TestFileInfo entry;
    entry.m_strPath = path;
    m_Entries.push_back(entry);
    return m_Entries.back();
}

bool CTestFileList::CompareNatural(const std::string& a, const std::string& b)
{
    if (a.empty())
        return !b.empty();
    if (b.empty())
        return false;
    if (IsDigit(a[0]) != IsDigit(b[0]))
        return IsDigit(a[0]);
    // The two names are read run by run; runs alternate between digits and
    // other characters, so the current runs are always of one class.
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        const bool digits = IsDigit(a[i]);
        const std::size_t ie = RunEnd(a, i);
        const std::size_t je = RunEnd(b, j);
        const std::string_view ra(a.data() + i, ie - i);
        const std::string_view rb(b.data() + j, je - j);
        // std::string_view compares bytes as unsigned, code unit by code
        // unit.
        const int order = digits ? CompareDigitRuns(ra, rb) : ra.compare(rb);
        if (order != 0)
            return order < 0;
        i = ie;
        j = je;
        const bool aEnded = i == a.size();
        const bool bEnded = j == b.size();
        if (aEnded || bEnded)
            return aEnded && !bEnded;
    }
}

void CTestFileList::Sort(int mode)
{
    if (mode == ByName) {
        std::stable_sort(m_Entries.begin(), m_Entries.end(),
                         [](const TestFileInfo& x, const TestFileInfo& y) {
                             return CompareNatural(x.m_strName, y.m_strName);
                         });
        return;
    }
    if (mode != ByDate && mode != ByTime)
        return;
    // An entry whose text does not parse ranks with every other, which is
    // no strict ordering: a plain insertion sort stays within the list
    // whatever the comparisons say.
    std::vector<std::pair<std::optional<std::int64_t>, TestFileInfo>> keyed;
    keyed.reserve(m_Entries.size());
    for (TestFileInfo& e : m_Entries)
        keyed.emplace_back(mode == ByDate ? DateKey(e.m_strDate) : TimeKey(e.m_strTime), std::move(e));
    const auto before = [](const std::optional<std::int64_t>& x, const std::optional<std::int64_t>& y) {
        return x.has_value() && y.has_value() && *x < *y;
    };
    for (std::size_t k = 1; k < keyed.size(); ++k) {
        std::size_t pos = k;
        while (pos > 0 && before(keyed[k].first, keyed[pos - 1].first))
            --pos;
        if (pos != k)
            std::rotate(keyed.begin() + static_cast<std::ptrdiff_t>(pos),
                        keyed.begin() + static_cast<std::ptrdiff_t>(k),
                        keyed.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    }
    m_Entries.clear();
    for (auto& item : keyed)
        m_Entries.push_back(std::move(item.second));
}

void CTestFileList::ReadAllDateTimes()
{
    for (TestFileInfo& e : m_Entries)
        e.ReadDateTime();
}

void CTestFileList::SetExpanded(const std::string& name, int flag)
{
    if (name.empty())
        return;
    for (TestFileInfo& e : m_Entries) {
        if (e.m_strName == name) {
            e.m_nExpanded = flag;
            return;
        }
    }
}

int CTestFileList::GetExpanded(const std::string& name) const
{
    for (const TestFileInfo& e : m_Entries) {
        if (e.m_strName == name)
            return e.m_nExpanded;
    }
    return 0;
}

void CTestFileList::SetExpandedOnly(const std::string& name)
{
    if (name.empty())
        return;
    for (TestFileInfo& e : m_Entries)
        e.m_nExpanded = e.m_strName == name ? 1 : 0;
}

void CTestFileList::SetCurrent(const std::string& name)
{
    if (name.empty())
        return;
    for (TestFileInfo& e : m_Entries)
        e.m_nCurrent = e.m_strName == name ? 1 : 0;
}

int CTestFileList::GetExpandedFiles(std::vector<TestFileInfo>& files) const
{
    files.clear();
    for (const TestFileInfo& e : m_Entries) {
        if (e.m_nExpanded != 0)
            files.push_back(e);
    }
    return static_cast<int>(files.size());
}

namespace {

void WriteListText(ByteWriter& out, const std::string& text)
{
    const std::string ansi = MathOperation::WideToAnsi(text);
    out.writeI32(static_cast<std::int32_t>(ansi.size()));
    out.writeBytes(std::span<const char>(ansi.data(), ansi.size()));
}

bool ReadListText(ByteReader& in, std::string& text)
{
    std::uint32_t size = 0;
    // readText checks the byte count against what is left before it reads.
    return in.readU32(size) && in.readText(size, text);
}

} // namespace

void CTestFileList::Write(ByteWriter& out) const
{
    out.writeI32(GetCount());
    for (const TestFileInfo& e : m_Entries) {
        WriteListText(out, e.m_strName);
        WriteListText(out, e.m_strPath);
        WriteListText(out, e.m_strDate);
        WriteListText(out, e.m_strTime);
        out.writeI32(e.m_nType);
        out.writeI32(e.m_nBlowCount);
        out.writeI32(e.m_nExpanded);
    }
}

bool CTestFileList::Read(ByteReader& in)
{
    std::int32_t count = 0;
    if (!in.readI32(count))
        return false;
    // The count is not trusted for any allocation: every entry is read
    // before it is appended.
    for (std::int32_t k = 0; k < count; ++k) {
        TestFileInfo e;
        ReadListText(in, e.m_strName);
        ReadListText(in, e.m_strPath);
        ReadListText(in, e.m_strDate);
        ReadListText(in, e.m_strTime);
        in.readI32(e.m_nType);
        in.readI32(e.m_nBlowCount);
        in.readI32(e.m_nExpanded);
        if (!in.ok())
            return false;
        m_Entries.push_back(std::move(e));
    }
    return true;
}
