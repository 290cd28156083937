// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The per-file state's Save As: the current blow written in the format of
// the chosen name, and the written file dated by the test.
#include "FrameState.h"

#include "DateText.h"
#include "FrameObserver.h"
#include "ProgramUtils.h"
#include "SaveAsChoice.h"

#include <cctype>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>

namespace {

// The date as the test information writes it, made readable: "2024Y03M05D"
// becomes "2024-03-05".
std::string DateWithDashes(const std::string& testDate)
{
    std::string text;
    text.reserve(testDate.size());
    for (const char c : testDate) {
        if (c == 'Y' || c == 'M')
            text += '-';
        else if (c != 'D')
            text += c;
    }
    return text;
}

// Reads an unsigned decimal number of 1 to maxDigits digits at pos.
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, int& value)
{
    value = 0;
    int digits = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) != 0) {
        if (++digits > maxDigits)
            return false;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return digits > 0;
}

bool Expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// "y-m-d H:M:S" or "y/m/d H:M:S" as a local time; false for anything else,
// a day the month does not have included.
bool ParseLocalDateTime(std::string_view text, std::time_t& result)
{
    std::size_t pos = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!ReadNumber(text, pos, 4, year) || pos >= text.size())
        return false;
    const char separator = text[pos];
    if (separator != '-' && separator != '/')
        return false;
    ++pos;
    if (!ReadNumber(text, pos, 2, month) || !Expect(text, pos, separator) || !ReadNumber(text, pos, 2, day)
        || !Expect(text, pos, ' ') || !ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':')
        || !ReadNumber(text, pos, 2, minute) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, second)
        || pos != text.size())
        return false;
    // File times start in 1601.
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59
        || second > 59)
        return false;
    bool moved = false;
    const std::time_t t = LocalTimeOf(year, month, day, hour, minute, second, &moved);
    // A date mktime had to move (30 February) is not one.
    if (t == static_cast<std::time_t>(-1) || moved)
        return false;
    result = t;
    return true;
}

} // namespace

void FrameState::OnSaveAs(const SaveAsChoice& choice)
{
    m_bSaving = true;
    m_pObserver->commitEdits();

    const std::string& path = choice.GetTargetPath();
    const int f1 = choice.m_nStrainF1;
    const int f2 = choice.m_nStrainF2;
    const int zv1 = choice.m_nAccelZv1;
    const int zv2 = choice.m_nAccelZv2;
    bool saved = false;
    switch (choice.m_nFormat) {
    case SaveAsChoice::Qtv:
        saved = SaveAsQtvFile(path, f1, f2, zv1, zv2);
        break;
    case SaveAsChoice::Numbered:
        saved = SaveAs000File(path, f1, f2, zv1, zv2);
        break;
    case SaveAsChoice::X01:
        saved = SaveAsX01File(path, f1, f2, zv1, zv2);
        break;
    case SaveAsChoice::Vmd:
        saved = SaveVmdFile(path, f1, f2, zv1, zv2, 3);
        break;
    case SaveAsChoice::Vmd2:
        saved = SaveVmdFile(path, f1, f2, zv1, zv2, 4);
        break;
    case SaveAsChoice::Vmd3:
        saved = SaveVmd3File(path, f1, f2, zv1, zv2, 3);
        break;
    default:
        saved = SaveAsW01File(path, f1, f2, zv1, zv2);
        break;
    }

    // The writers have reported their own failures. Only a file just
    // written takes the test date: a failed save leaves the file that was
    // there, and its times, as they were.
    if (saved)
        StampFileTime(path, m_TestInfo.m_strTestDate);
    m_bSaving = false;
}

bool FrameState::StampFileTime(const std::string& path, const std::string& testDate)
{
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return false;

    const std::time_t now = GetClockTime();
    std::tm clock{};
    if (localtime_r(&now, &clock) == nullptr)
        return false;
    char timeOfDay[16] = {};
    if (std::strftime(timeOfDay, sizeof timeOfDay, " %H:%M:%S", &clock) == 0)
        return false;
    std::time_t stamp = 0;
    if (!ParseLocalDateTime(DateWithDashes(testDate) + timeOfDay, stamp))
        return false;

    // There is no creation time to set here: the change of the contents
    // carries the date, the access follows one tick later.
    struct timespec times[2] = {};
    times[0].tv_sec = stamp;
    times[0].tv_nsec = 100;
    times[1].tv_sec = stamp;
    times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}
