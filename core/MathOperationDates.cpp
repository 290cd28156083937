// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MathOperation.h"

#include "AppSettings.h"
#include "TextScan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

using TextScan::IsAsciiDigit;
using TextScan::IsCSpace;
using TextScan::ScanInt;

// Dates and times of day as the records, the panel and the reports write them.

namespace {

// Reads "<int><sep1><int><sep2><int>" as scanf does: stops at the first
// mismatch, and the numbers not read keep their values.
void scanThree(std::string_view s, std::string_view sep1, std::string_view sep2, int& a, int& b, int& c)
{
    std::size_t pos = 0;
    if (!ScanInt(s, pos, a) || s.substr(pos, sep1.size()) != sep1)
        return;
    pos += sep1.size();
    if (!ScanInt(s, pos, b) || s.substr(pos, sep2.size()) != sep2)
        return;
    pos += sep2.size();
    ScanInt(s, pos, c);
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Every form a record's date comes in, in either interface language: the
// numbers are read in turn and whatever lies between them separates them
// ("2025Y4M18D", "2025年4月18日", "2025-04-18", "2025.4.18", "2025/4/18",
// a time of day after the date). A last number above 31 is the year of a
// month/day/year text (day.month.year when the first number cannot be a
// month). A text of fewer than three numbers names no day.
bool readDate(std::string_view text, int& year, int& month, int& day)
{
    std::array<int, 3> numbers{};
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size() && count < numbers.size()) {
        if (!IsAsciiDigit(text[pos])) {
            ++pos;
            continue;
        }
        long long value = 0;
        while (pos < text.size() && IsAsciiDigit(text[pos])) {
            if (value < 100000)
                value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        numbers[count++] = static_cast<int>(value);
    }
    if (count < 3)
        return false;
    int y = numbers[0];
    int m = numbers[1];
    int d = numbers[2];
    if (numbers[2] > 31 && numbers[0] <= 31) {
        y = numbers[2];
        const bool dayFirst = numbers[0] > 12 && numbers[1] <= 12;
        m = dayFirst ? numbers[1] : numbers[0];
        d = dayFirst ? numbers[0] : numbers[1];
    }
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return false;
    year = y;
    month = m;
    day = d;
    return true;
}

void today(int& year, int& month, int& day)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
}

} // namespace

bool MathOperation::ReadDate(const std::string& text, int& year, int& month, int& day)
{
    return readDate(text, year, month, day);
}

bool MathOperation::ParseDateParts(const std::string& text, int& year, int& month, int& day)
{
    if (readDate(text, year, month, day))
        return true;
    today(year, month, day);
    return false;
}

std::time_t MathOperation::ParseDate(const std::string& text, std::time_t timeOfDay)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // A text that names no date leaves the stamp the record has.
    if (!readDate(text, year, month, day))
        return timeOfDay;
    std::tm clock{};
    if (localtime_r(&timeOfDay, &clock) == nullptr)
        clock = std::tm{};
    // The stamp's own day is the stamp: in the hour summer time repeats a
    // clock reading names two moments, and the one the record holds stays.
    if (clock.tm_year == year - 1900 && clock.tm_mon == month - 1 && clock.tm_mday == day)
        return timeOfDay;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = clock.tm_hour >= 0 && clock.tm_hour <= 24 ? clock.tm_hour : 0;
    tm.tm_min = clock.tm_min >= 0 && clock.tm_min <= 60 ? clock.tm_min : 0;
    tm.tm_sec = clock.tm_sec >= 0 && clock.tm_sec <= 60 ? clock.tm_sec : 0;
    tm.tm_isdst = -1;
    const std::time_t result = std::mktime(&tm);
    return result == static_cast<std::time_t>(-1) ? timeOfDay : result;
}

std::string MathOperation::ReformatDate(const std::string& text, int style)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!readDate(text, year, month, day)) {
        // A record without a date shows "/" where its date goes; a text that
        // names no date is shown as the record holds it, never as today.
        const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return IsCSpace(c); });
        return blank ? "/" : text;
    }
    // Month and day with two digits, as every printed date: "2025-04-18".
    char written[64];
    switch (style) {
    case 0:
    case 1:
    case 255:
        std::snprintf(written, sizeof written, "%04d-%02d-%02d", year, month, day);
        break;
    case 2:
    case 3:
        if (g_UiLanguage == 1)
            std::snprintf(written, sizeof written, "%04d/%02d/%02d", year, month, day);
        else
            std::snprintf(written, sizeof written, "%d年%d月%d日", year, month, day);
        break;
    default:
        std::snprintf(written, sizeof written, "%04d%02d%02d", year, month, day);
        break;
    }
    return written;
}

std::time_t MathOperation::SystemTimeToTime(const SystemTime& time)
{
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    tm.tm_wday = time.dayOfWeek;
    tm.tm_isdst = 0;
    return std::mktime(&tm);
}

bool MathOperation::ParseTime(const std::string& text, int& hours, int& minutes, int& seconds)
{
    scanThree(text, ":", ":", hours, minutes, seconds);
    return true;
}

std::string MathOperation::ReformatTime(const std::string& text)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &hours, &minutes, &seconds, &rest) != 3 || hours < 0 || hours > 23
        || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return text;
    char written[48];
    std::snprintf(written, sizeof written, "%02d:%02d:%02d", hours, minutes, seconds);
    return written;
}

std::string MathOperation::LocalTimeText(std::time_t t)
{
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return "00:00:00";
    char written[48];
    std::snprintf(written, sizeof written, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return written;
}
