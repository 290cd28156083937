// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "RangeTable.h"

// A day of the calendar as the project page shows it.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    bool operator==(const CalendarDate&) const = default;
    // A day that exists, in the years 1900 to 9999 that the date fields take.
    bool IsValid() const;
};

// A date and time of day as calendar fields, as they were given.
std::tm ReadingOf(const CalendarDate& date, int hour, int minute, int second);

// A stored reading of the test's clock as calendar fields (UTC arithmetic,
// no zone): 24:00:00, a 60th minute or a 60th second carried into the next
// day, hour or minute. None where the day is no day, or the clock stands
// past 24:00:00 (24:30 is no time, not half past midnight of the next
// day). The caller checks the range of the day it returns: 2037-12-31
// 24:00 is 2038-01-01.
std::optional<std::tm> CarriedReading(const CalendarDate& date, int hour, int minute, int second);

// A record's test date and clock kept as two texts (the CASE result
// record's), read by CarriedReading's rule: "2025-4-18" at "24:00:00" is
// 2025-04-19 0:00:00, at "23:59:60" the same. The caller checks the range
// of the day.
struct TextReading {
    // The day the date text names, carried where the clock is; none where
    // the text names no day.
    std::optional<CalendarDate> date;
    // The clock carried; none where the text is no time of day (24:30:00,
    // 99:99:99, -1:00:00, a text of no clock at all): never midnight.
    std::optional<std::tm> clock;
    // The clock or the day moved by the carry (24:00:00, a 60th minute or
    // second): the texts no longer show the reading as it is read.
    bool carried = false;
};
TextReading ReadClockText(const std::string& dateText, const std::string& timeText);
// The fields of a clock written as H:M:S, or as H:M at the minute's start:
// digits alone between the colons and nothing around them but spaces. Any
// other text ("9:15:30 PM", "09.15.00", "ab:cd:ef", "-1:00:00") is no clock
// and gives false, never the fields read before the text stopped being one.
// The fields are as written: the caller holds them to its rule.
bool ParseClockText(const std::string& text, int& hour, int& minute, int& second);
// A clock of a TextReading as the records write a time: "0:0:0".
std::string ClockText(const std::tm& clock);

// A year written with two digits is the one from 1980 to 2079 that ends in
// them: a pile test of '99 is 1999, of '25 is 2025. 1980 is the first year
// a test date has (the table of ranges), so no two digits name a year
// before it; those from 2038 name years no format holds, and are refused.
int YearOfTwoDigits(int twoDigits);

// Empty when a record may hold the date as its test date or construction
// date (which: PileParam::TestDate or ConstructionDate; the years come from
// the table of ranges); otherwise the date's name, the date and the range,
// in the interface language: "test date 2099-04-18 (a test is dated 1980 to
// 2037)".
std::string DateFault(PileParam which, const CalendarDate& date);
// DateFault of a date text; empty for a text that names no date (the
// callers keep such a text as it is).
std::string DateTextFault(PileParam which, const std::string& text);

// Today's local date by the program's clock (GetClockTime).
CalendarDate TodayDate();

// The date a record's date text names, in any form the formats and either
// interface language write (MathOperation::ReadDate). False, with date
// unchanged, when the text names no date that exists: the caller keeps the
// text as it is and never puts today in its place.
bool ParseDateText(const std::string& text, CalendarDate& date);

// The form the records store a date in: "2025Y4M18D" (English interface) or
// "2025年4月18日" (Chinese).
std::string DateText(const CalendarDate& date);

// A stored date as documents show it: "2025-04-18", in Chinese "2025年4月18日";
// a text that holds no date as it is.
std::string DocumentDateText(const std::string& stored);

// Rewrites a date text the program can read ("y/m/d", "m/d/y", "y-m-d", a
// picker's text, either language's marked form) in DateText's form. A text
// that names no date stays as it is.
void NormalizeDateText(std::string& text);

// Stored seconds as the records show them: the calendar date in the
// interface language ("2023Y5M6D" or "2023年5月6日") and the clock time
// without leading zeros ("9:5:3"). Local time, or UTC for a stamp that holds
// the analyser's wall clock as if it were UTC. Empty when the seconds do not
// break down.
enum class StampClock { Local, Utc };
// The seconds of a local calendar time, daylight saving as the zone has
// it; -1 when the time has none. moved, when given, tells whether the
// fields named no real time and were carried over (30 February becomes 2
// March).
std::time_t LocalTimeOf(int year, int month, int day, int hour, int minute, int second, bool* moved = nullptr);
// The calendar fields of stored seconds; false when they do not break down.
bool BreakDownStamp(std::int32_t seconds, StampClock clock, std::tm& tm);
std::string StampDateText(std::int32_t seconds, StampClock clock);
// DateFault of the date stored seconds name in that clock.
std::string StampFault(PileParam which, std::int32_t seconds, StampClock clock);
std::string StampTimeText(std::int32_t seconds, StampClock clock);
