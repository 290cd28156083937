// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Calendar and clock fields of one moment, as the data files store them.
struct SystemTime {
    std::uint16_t year = 1970;
    std::uint16_t month = 1;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 1;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// The small operations the whole program shares: tolerant float comparison,
// text conversion, the typed-number check, Roman numerals, number and date
// formatting, text measurement and a length-prefixed text reader. A number
// written as text is read by TypedNumber, and only there.
//
// The program's text is UTF-8 in std::string. "ANSI" is the code page of the
// data files' texts: GBK (936), as the instruments write them, whatever the
// interface language. A byte that starts no character of it is kept as the
// private-use character U+F780 + (byte - 0x80) and written back as that
// byte. A conversion never writes past the buffer it is given.
class MathOperation {
public:
    virtual ~MathOperation() = default;

    // Comparisons within eps: a <= b within eps means a <= b + eps.
    static bool IsEqual(float a, float b, float eps);
    static bool IsGreater(float a, float b, float eps);
    static bool IsGreaterOrEqual(float a, float b, float eps);
    static bool IsLess(float a, float b, float eps);
    static bool IsLessOrEqual(float a, float b, float eps);
    static void Swap(std::int32_t& a, std::int32_t& b);
    static float DegToRad(float degrees);

    // The code page of the data files' texts: 936 in either language.
    static int AnsiCodePage();
    // The text in the files' code page (GB18030 for characters beyond GBK);
    // malformed UTF-8 becomes '?'.
    static std::string WideToAnsi(const std::string& text);
    // The text as UTF-8.
    static std::string WideToUtf8(const std::string& text);
    // Writes the ANSI form into buffer, cut at a character boundary so that it
    // and its terminating zero fit in size bytes; returns the bytes written
    // without the zero. 0 for a null buffer or a size of 0.
    static int WideToAnsiBuffer(const std::string& text, char* buffer, std::size_t size);
    // ANSI bytes (up to the first zero) to the program's text.
    static std::string AnsiToWide(std::string_view bytes);
    // 0 for a null pointer; otherwise sets text and returns its length in
    // characters.
    static int Utf8ToWide(const char* utf8, std::string& text);
    // Splits at every separator, keeping empty pieces; returns the count.
    static int SplitString(const std::string& text, char separator, std::vector<std::string>& parts);
    static bool StartsWith(const std::string& text, const std::string& prefix);
    static bool EndsWith(const std::string& text, const std::string& suffix);
    // Reads a 32-bit little-endian byte count n and n bytes of ANSI text
    // starting at offset. False, with text and offset unchanged, when fewer
    // bytes are left than the record needs.
    static bool ReadFileText(std::span<const std::uint8_t> data, std::size_t& offset, std::string& text);

    // Roman numeral of 0..1000 (empty for 0); false and text unchanged outside.
    static bool ToRoman(int n, std::string& text);
    // Roman numeral of n >= 1 (thousands as repeated "M"); empty below 1.
    static std::string ToRomanText(int n);
    // "%.<precision><style>" with style e, E, g or G, any other style f.
    static std::string FormatNumber(double value, char style, int precision);

    // Reads the date of a record's date text in any of the forms the formats,
    // the panel and either interface language write ("2025Y4M18D",
    // "2025年4月18日", "2025-04-18", "2025.4.18", "2025/4/18", "4/18/2025",
    // a time of day after it). False, with the fields unchanged, when the
    // text names no day of the years 1900 to 9999.
    static bool ReadDate(const std::string& text, int& year, int& month, int& day);
    // ReadDate; false with today's local date when the text holds no valid
    // date (for sorting and comparing, never for storing).
    static bool ParseDateParts(const std::string& text, int& year, int& month, int& day);
    // The text's date at the local time of day of timeOfDay; timeOfDay
    // itself when the text holds no valid date.
    static std::time_t ParseDate(const std::string& text, std::time_t timeOfDay);
    // The text's date written in the style; "/" for a blank text, and a text
    // that names no date as it is.
    static std::string ReformatDate(const std::string& text, int style);
    // The local time value of the fields, daylight saving not in force.
    static std::time_t SystemTimeToTime(const SystemTime& time);
    // Reads "h:m:s"; fields not read keep their values. Returns true.
    static bool ParseTime(const std::string& text, int& hours, int& minutes, int& seconds);
    // A time of day "h:m:s" written with two digits a field ("09:30:00"); a
    // text that holds no time of day as it is.
    static std::string ReformatTime(const std::string& text);
    // The local time of day of t as "hh:mm:ss"; "00:00:00" when t has none.
    static std::string LocalTimeText(std::time_t t);

    // Text measurement for page layout. These need the screen's fonts and are
    // defined in the platform layer; without a GUI application they fall back
    // to estimates.
    static int MeasureTextWidth(const std::string& text, float height, const std::string& face);
    static int GetFontHeight(int height, const std::string& face);
    static std::string SpacesForWidth(float height, const std::string& face, float width);

    // The program keeps no log: this writes nothing.
    static void WriteLog(const std::string& message, const std::string& logFileName);
};
