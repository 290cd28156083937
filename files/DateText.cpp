// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DateText.h"

#include "AppSettings.h"
#include "PileParamCheck.h"
#include "MathOperation.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>

// Years run from 1900 to 9999 and use the Gregorian leap rule: 2000 is a leap year, 1900 is not,
// so 1900-02-29 is refused.
bool CalendarDate::IsValid() const
{
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}

// No field is range-checked here; tm_isdst stays 0 from the value initialisation.
std::tm ReadingOf(const CalendarDate& date, int hour, int minute, int second)
{
    std::tm reading{};
    reading.tm_year = date.year - 1900;
    reading.tm_mon = date.month - 1;
    reading.tm_mday = date.day;
    reading.tm_hour = hour;
    reading.tm_min = minute;
    reading.tm_sec = second;
    return reading;
}

// The fields may reach 24 and 60 so that timegm can carry them; gmtime_r hands back the normalised
// fields. Example: 2024-02-28 24:00:00 comes back as 2024-02-29 00:00:00. Working in UTC keeps a
// daylight-saving change from moving the clock.
std::optional<std::tm> CarriedReading(const CalendarDate& date, int hour, int minute, int second)
{
    if (!date.IsValid() || hour < 0 || minute < 0 || second < 0 || hour > 24 || minute > 60 || second > 60)
        return std::nullopt;
    // The field bounds alone let 23:60:60 through; its 86460 seconds exceed 86400, so it is
    // refused here.
    if (hour * 3600 + minute * 60 + second > 24 * 3600)
        return std::nullopt;
    std::tm reading = ReadingOf(date, hour, minute, second);
    const std::time_t carried = timegm(&reading);
    std::tm back{};
    if (carried == static_cast<std::time_t>(-1) || gmtime_r(&carried, &back) == nullptr)
        return std::nullopt;
    return back;
}

TextReading ReadClockText(const std::string& dateText, const std::string& timeText)
{
    TextReading read;
    CalendarDate date;
    // The date is kept even when the clock fails, so a caller can get a date without a clock.
    const bool dated = ParseDateText(dateText, date);
    if (dated)
        read.date = date;
    int hour = -1;
    int minute = -1;
    int second = -1;
    if (!ParseClockText(timeText, hour, minute, second))
        return read;
    // Without a day the clock is held to the same rule on a day that no
    // carry moves out of the years (its date is then not used); a clock
    // carried into the next day has no day to be carried to, and is none.
    const std::optional<std::tm> carried =
        CarriedReading(dated ? date : CalendarDate{2000, 1, 1}, hour, minute, second);
    if (!carried || (!dated && carried->tm_mday != 1))
        return read;
    read.clock = *carried;
    // This is true whenever normalisation changed the clock, e.g. 12:60:00 read as 13:00:00, or
    // 24:00:00 read as 00:00:00.
    read.carried = carried->tm_hour != hour || carried->tm_min != minute || carried->tm_sec != second;
    if (dated)
        read.date = CalendarDate{carried->tm_year + 1900, carried->tm_mon + 1, carried->tm_mday};
    return read;
}

// Spaces and tabs at either end are ignored. The text must be H:M or H:M:S, with 1 to 3 digits per
// field; ranges are left to CarriedReading. "7:5" gives 7, 5, 0; "12:30:" and "1:2:3:4" are
// refused.
bool ParseClockText(const std::string& text, int& hour, int& minute, int& second)
{
    std::string_view rest(text);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!rest.empty() && blank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && blank(rest.back()))
        rest.remove_suffix(1);
    int fields[3] = {-1, 0, 0};
    int count = 0;
    while (count < 3) {
        std::size_t digits = 0;
        int value = 0;
        // Three digits at most: no clock field is longer, and the value
        // cannot overflow.
        while (digits < rest.size() && digits < 4 && rest[digits] >= '0' && rest[digits] <= '9')
            value = value * 10 + (rest[digits++] - '0');
        if (digits == 0 || digits > 3)
            return false;
        fields[count++] = value;
        rest.remove_prefix(digits);
        if (rest.empty())
            break;
        if (rest.front() != ':' || count == 3)
            return false;
        rest.remove_prefix(1);
    }
    // An hour alone is no clock.
    if (count < 2 || !rest.empty())
        return false;
    hour = fields[0];
    minute = fields[1];
    second = fields[2];
    return true;
}

std::string ClockText(const std::tm& clock)
{
    char text[48];
    // The fields are not zero-padded: 9:05:00 is written as "9:5:0".
    std::snprintf(text, sizeof text, "%d:%d:%d", clock.tm_hour, clock.tm_min, clock.tm_sec);
    return text;
}

int YearOfTwoDigits(int twoDigits)
{
    const int first = static_cast<int>(RangeOf(PileParam::TestDate).low);
    // The double modulo keeps the result in 0 to 99 for negative input: -5 becomes 95.
    const int yy = ((twoDigits % 100) + 100) % 100;
    const int year = first - first % 100 + yy;
    // The two digits name the first year, at or after the range's low year, that ends in them.
    // Example: with a low year of 1990, 85 gives 2085 and 95 gives 1995.
    return year < first ? year + 100 : year;
}

std::string DateFault(PileParam which, const CalendarDate& date)
{
    const PileParamRange range = PileParamCheck::Range(which);
    // Only the year is tested against the range; month and day only need to form a real date.
    if (date.IsValid() && range.Holds(static_cast<float>(date.year)))
        return {};
    char day[48];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.year, date.month, date.day);
    const auto first = static_cast<int>(range.low);
    const auto last = static_cast<int>(range.high);
    char told[160];
    // Language 1 gets the English text; any other value gets the Chinese text.
    if (g_UiLanguage == 1)
        std::snprintf(told, sizeof told, " (a test is dated %d to %d)", first, last);
    else
        std::snprintf(told, sizeof told, "（检测日期为 %d 至 %d 年）", first, last);
    return PileParamCheck::Name(which) + " " + day + told;
}

std::string DateTextFault(PileParam which, const std::string& text)
{
    CalendarDate date;
    // Text that does not parse as a date gives no fault here; only a parsed date is checked.
    return ParseDateText(text, date) ? DateFault(which, date) : std::string();
}

CalendarDate TodayDate()
{
    const std::time_t now = GetClockTime();
    std::tm local{};
    localtime_r(&now, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool ParseDateText(const std::string& text, CalendarDate& date)
{
    CalendarDate read;
    // date is left untouched when the text does not parse.
    if (!MathOperation::ReadDate(text, read.year, read.month, read.day))
        return false;
    date = read;
    return true;
}

std::string DateText(const CalendarDate& date)
{
    char buffer[96];
    if (g_UiLanguage == 1)
        std::snprintf(buffer, sizeof buffer, "%dY%dM%dD", date.year, date.month, date.day);
    else
        std::snprintf(buffer, sizeof buffer, "%d年%d月%d日", date.year, date.month, date.day);
    return buffer;
}

std::string DocumentDateText(const std::string& stored)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // Text that does not parse is returned as stored.
    if (!MathOperation::ParseDateParts(stored, year, month, day))
        return stored;
    char text[64];
    if (g_UiLanguage == 1)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    else
        std::snprintf(text, sizeof text, "%d年%d月%d日", year, month, day);
    return text;
}

void NormalizeDateText(std::string& text)
{
    CalendarDate date;
    // Text that does not parse is left as typed.
    if (ParseDateText(text, date))
        text = DateText(date);
}

std::time_t LocalTimeOf(int year, int month, int day, int hour, int minute, int second, bool* moved)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime decide whether daylight saving applies. mktime normalises tm in place, so
    // moved reports a carried date, e.g. April 31 read as May 1.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (moved != nullptr)
        *moved = tm.tm_year != year - 1900 || tm.tm_mon != month - 1 || tm.tm_mday != day;
    return t;
}

bool BreakDownStamp(std::int32_t seconds, StampClock clock, std::tm& tm)
{
    const std::time_t t = seconds;
    // seconds counts from the epoch; the clock chooses a UTC or a local breakdown.
    return (clock == StampClock::Utc ? gmtime_r(&t, &tm) : localtime_r(&t, &tm)) != nullptr;
}

std::string StampDateText(std::int32_t seconds, StampClock clock)
{
    std::tm tm{};
    if (!BreakDownStamp(seconds, clock, tm))
        return {};
    return DateText(CalendarDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday});
}

std::string StampFault(PileParam which, std::int32_t seconds, StampClock clock)
{
    std::tm tm{};
    if (!BreakDownStamp(seconds, clock, tm))
        return DateFault(which, CalendarDate{});
    return DateFault(which, CalendarDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday});
}

std::string StampTimeText(std::int32_t seconds, StampClock clock)
{
    std::tm tm{};
    if (!BreakDownStamp(seconds, clock, tm))
        return {};
    char text[48];
    // Written in the same unpadded form as ClockText.
    std::snprintf(text, sizeof text, "%d:%d:%d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}
