// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// A day of the calendar as the project page shows it.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    bool operator==(const CalendarDate&) const = default;
    // A day that exists, in the years 100 to 9999 that the date fields take.
    bool IsValid() const;
};

// Today's local date by the program's clock (GetClockTime).
CalendarDate TodayDate();

// The date a record's date text names. The forms read, each overriding the
// one before when it matches: "y-m-d", "y.m.d", then "yYmMdD" with the
// English interface or "y年m月d日" with the Chinese one. A text matching no
// form names today. Every number is the leading integer of its piece (0
// when there is none). False, with date unchanged, when the last matching
// form names a day that does not exist (month 0, day 32): the field keeps
// the date it shows.
bool ParseDateText(const std::string& text, CalendarDate& date);

// Rewrites a date field's text "y/m/d", "m/d/y", "y-m-d" or with any other
// separators as "yYmMdD" (English interface) or "y年m月d日" (Chinese), the
// form the records store. A last number above 31 is taken as the year of a
// month/day/year text.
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
std::string StampTimeText(std::int32_t seconds, StampClock clock);
