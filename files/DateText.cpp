// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DateText.h"

#include "AppSettings.h"
#include "MathOperation.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>

namespace {

int LeadingInt(std::string_view text)
{
    int value = 0;
    MathOperation::WideToInt(std::string(text), value);
    return value;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// "y<sep>m<sep>d": the date when the text holds the separator twice.
std::optional<CalendarDate> ReadSeparated(std::string_view text, std::string_view sep)
{
    const std::size_t first = text.find(sep);
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(first + sep.size());
    const std::size_t second = rest.find(sep);
    if (second == std::string_view::npos)
        return std::nullopt;
    return CalendarDate{LeadingInt(text.substr(0, first)), LeadingInt(rest.substr(0, second)),
                        LeadingInt(rest.substr(second + sep.size()))};
}

// "y<Y>m<M>d<D>": the year before the first marker, the month before the
// second, the day before the third or, without it, all that follows.
std::optional<CalendarDate> ReadMarked(std::string_view text, std::string_view yearMark,
                                       std::string_view monthMark, std::string_view dayMark)
{
    const std::size_t y = text.find(yearMark);
    if (y == std::string_view::npos)
        return std::nullopt;
    CalendarDate date;
    date.year = LeadingInt(text.substr(0, y));
    const std::string_view rest = text.substr(y + yearMark.size());
    const std::size_t m = rest.find(monthMark);
    if (m != std::string_view::npos) {
        date.month = LeadingInt(rest.substr(0, m));
        const std::string_view tail = rest.substr(m + monthMark.size());
        const std::size_t d = tail.find(dayMark);
        date.day = LeadingInt(d == std::string_view::npos ? tail : tail.substr(0, d));
    }
    return date;
}

} // namespace

bool CalendarDate::IsValid() const
{
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1
           && day <= DaysInMonth(year, month);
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
    std::optional<CalendarDate> named = ReadSeparated(text, "-");
    if (auto dotted = ReadSeparated(text, "."))
        named = dotted;
    const bool english = g_UiLanguage == 1;
    if (auto marked = english ? ReadMarked(text, "Y", "M", "D") : ReadMarked(text, "年", "月", "日"))
        named = marked;
    if (!named) {
        date = TodayDate();
        return true;
    }
    if (!named->IsValid())
        return false;
    date = *named;
    return true;
}

void NormalizeDateText(std::string& text)
{
    int a = 0;
    int b = 0;
    int c = 0;
    const std::string_view view(text);
    const char sep = view.find('/') != std::string_view::npos ? '/' : '-';
    if (const std::size_t first = view.find(sep); first != std::string_view::npos) {
        a = LeadingInt(view.substr(0, first));
        if (auto date = ReadSeparated(view, std::string_view(&sep, 1))) {
            b = date->month;
            c = date->day;
        }
    } else {
        // Every character that is not a digit ends a field; the second one
        // leaves the whole remainder to the third number. A character is
        // one UTF-8 sequence, so that "年" ends one field, not three.
        std::size_t start = 0;
        int fields = 0;
        for (std::size_t i = 0; i < view.size() && fields < 2;) {
            const auto lead = static_cast<unsigned char>(view[i]);
            if (lead >= '0' && lead <= '9') {
                ++i;
                continue;
            }
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            (fields == 0 ? a : b) = LeadingInt(view.substr(start, i - start));
            ++fields;
            i = std::min(view.size(), i + length);
            start = i;
            if (fields == 2)
                c = LeadingInt(view.substr(start));
        }
    }
    int year = a;
    int month = b;
    int day = c;
    if (c > 31) {
        year = c;
        month = a;
        day = b;
    }
    char buffer[96];
    if (g_UiLanguage == 1)
        std::snprintf(buffer, sizeof buffer, "%dY%dM%dD", year, month, day);
    else
        std::snprintf(buffer, sizeof buffer, "%d年%d月%d日", year, month, day);
    text = buffer;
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
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (moved != nullptr)
        *moved = tm.tm_year != year - 1900 || tm.tm_mon != month - 1 || tm.tm_mday != day;
    return t;
}

bool BreakDownStamp(std::int32_t seconds, StampClock clock, std::tm& tm)
{
    const std::time_t t = seconds;
    return (clock == StampClock::Utc ? gmtime_r(&t, &tm) : localtime_r(&t, &tm)) != nullptr;
}

std::string StampDateText(std::int32_t seconds, StampClock clock)
{
    std::tm tm{};
    if (!BreakDownStamp(seconds, clock, tm))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, g_UiLanguage == 1 ? "%dY%dM%dD" : "%d年%d月%d日", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday);
    return text;
}

std::string StampTimeText(std::int32_t seconds, StampClock clock)
{
    std::tm tm{};
    if (!BreakDownStamp(seconds, clock, tm))
        return {};
    char text[48];
    std::snprintf(text, sizeof text, "%d:%d:%d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}
