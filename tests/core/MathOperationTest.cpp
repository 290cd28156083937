// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MathOperation.h"

#include "AppSettings.h"
#include "LocalTime.h"
#include "MessageSink.h"
#include "TimeZoneScope.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (const int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

std::string str(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out += static_cast<char>(v);
    return out;
}

struct Date {
    int year;
    int month;
    int day;
    bool operator==(const Date&) const = default;
};

Date todayLocal()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// 2023-05-06 14:03:05 and 2023-01-01 14:03:05 UTC, worked out with date(1).
constexpr std::time_t k20230506_140305 = 1683381785;
constexpr std::time_t k20230101_140305 = 1672581785;

} // namespace

// The comparisons decide integrity classes at their limits: a value 0.004
// above a limit with a tolerance of 0.005 must count as equal, not as greater.
TEST(MathOperationTest, ToleranceComparisons)
{
    struct Case {
        float a, b, eps;
        bool equal, greater, greaterOrEqual, less, lessOrEqual;
    };
    const Case cases[] = {
        {0.80f, 0.804f, 0.005f, true, false, true, false, true},
        {0.804f, 0.80f, 0.005f, true, false, true, false, true},
        {0.80f, 0.81f, 0.005f, false, false, false, true, true},
        {0.81f, 0.80f, 0.005f, false, true, true, false, false},
        // exactly eps apart still counts as equal
        {1.0f, 1.5f, 0.5f, true, false, true, false, true},
        {1.0f, 1.0001f, 0.0f, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " eps " << c.eps);
        EXPECT_EQ(MathOperation::IsEqual(c.a, c.b, c.eps), c.equal);
        EXPECT_EQ(MathOperation::IsGreater(c.a, c.b, c.eps), c.greater);
        EXPECT_EQ(MathOperation::IsGreaterOrEqual(c.a, c.b, c.eps), c.greaterOrEqual);
        EXPECT_EQ(MathOperation::IsLess(c.a, c.b, c.eps), c.less);
        EXPECT_EQ(MathOperation::IsLessOrEqual(c.a, c.b, c.eps), c.lessOrEqual);
    }
}

TEST(MathOperationTest, SwapAndDegreesToRadians)
{
    std::int32_t a = 3;
    std::int32_t b = -7;
    MathOperation::Swap(a, b);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, 3);
    // The float nearest pi, in single precision.
    EXPECT_EQ(MathOperation::DegToRad(180.0f), 3.14159274f);
    EXPECT_EQ(MathOperation::DegToRad(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(MathOperation::DegToRad(90.0f), 1.57079637f);
}

TEST(MathOperationTest, RomanNumerals)
{
    const std::pair<int, const char*> numerals[] = {
        {0, ""}, {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {90, "XC"},
        {400, "CD"}, {444, "CDXLIV"}, {999, "CMXCIX"}, {1000, "M"},
    };
    for (const auto& [n, roman] : numerals) {
        SCOPED_TRACE(n);
        std::string text = "unchanged";
        EXPECT_TRUE(MathOperation::ToRoman(n, text));
        EXPECT_EQ(text, roman);
        EXPECT_EQ(MathOperation::ToRomanText(n), roman);
    }
    for (const int outside : {1001, -1}) {
        std::string text = "unchanged";
        EXPECT_FALSE(MathOperation::ToRoman(outside, text));
        EXPECT_EQ(text, "unchanged");
    }
    EXPECT_EQ(MathOperation::ToRomanText(0), "");
    EXPECT_EQ(MathOperation::ToRomanText(-5), "");
    EXPECT_EQ(MathOperation::ToRomanText(2024), "MMXXIV");
    EXPECT_EQ(MathOperation::ToRomanText(3999), "MMMCMXCIX");
}

TEST(MathOperationTest, FormatNumberStyles)
{
    struct Case {
        double value;
        char style;
        int precision;
        const char* expected;
    };
    const Case cases[] = {
        {3.14159, 'e', 2, "3.14e+00"},
        {3.14159, 'E', 2, "3.14E+00"},
        {3.14159, 'x', 3, "3.142"},
        {3.14159, 'f', 0, "3"},
        {2.5, 'f', 0, "2"}, // C rounding of the exact binary value: half to even
        {1234.5, 'f', -1, "1234.500000"},
        {-0.0001, 'f', 2, "-0.00"},
        {3.14159, 'g', 3, "3.14"},
        {1e-10, 'G', 3, "1E-10"},
        {123456789.0, 'g', 4, "1.235e+08"},
        // the whole integer part of a large value, as printf writes it
        {1e300, 'f', 0, "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(MathOperation::FormatNumber(c.value, c.style, c.precision), c.expected);
    }
}

// Dates typed by users and stored by instruments come in several forms,
// read alike in either interface language; a last number above 31 is the
// year of a month-day-year text.
TEST(MathOperationTest, ParseDatePartsForms)
{
    struct Case {
        const char* text;
        int language;
        bool valid;
        Date date; // ignored when not valid: today is expected then
    };
    const Case cases[] = {
        {"2023-5-6", kChinese, true, {2023, 5, 6}},
        {"2023年5月6日", kChinese, true, {2023, 5, 6}},
        {"2023.5.6", kChinese, true, {2023, 5, 6}},
        {"2023/5/6", kChinese, true, {2023, 5, 6}},
        {"2023Y5M6D", kChinese, true, {2023, 5, 6}},
        {"2023．5．6", kChinese, true, {2023, 5, 6}},
        {"2023.5.6 10:20:30", kChinese, true, {2023, 5, 6}},
        {"6-5-2023", kEnglish, true, {2023, 6, 5}},
        {"6/5/2023", kEnglish, true, {2023, 6, 5}},
        {"2023-5-6", kEnglish, true, {2023, 5, 6}},
        {"2023年5月6日", kEnglish, true, {2023, 5, 6}},
        {"6-5-2023", kChinese, true, {2023, 6, 5}},
        {"2023-05", kChinese, false, {}},
        {"2023-2-29", kChinese, false, {}},
        {"1899-1-1", kChinese, false, {}},
        {"2023-13-1", kChinese, false, {}},
        {"2023-1-32", kChinese, false, {}},
        {"2023-0-1", kChinese, false, {}},
        {"", kChinese, false, {}},
        {"abc", kEnglish, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " language " << c.language);
        LanguageScope language(c.language);
        Date got{-1, -1, -1};
        const Date before = todayLocal();
        const bool valid = MathOperation::ParseDateParts(c.text, got.year, got.month, got.day);
        const Date after = todayLocal();
        EXPECT_EQ(valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(got, c.date);
        } else {
            EXPECT_TRUE(got == before || got == after);
        }
    }
}

TEST(MathOperationTest, ParseDateKeepsTimeOfDay)
{
    LanguageScope language(kChinese);
    // The stamps are UTC seconds of 14:03:05 UTC; in UTC that is also the
    // local time of day the parse keeps.
    const TimeZoneScope zone("UTC");
    EXPECT_EQ(MathOperation::ParseDate("2023-5-6", k20230101_140305), k20230506_140305);
    EXPECT_EQ(MathOperation::ParseDate("2023年5月6日", k20230101_140305), k20230506_140305);
    // "/" is not one of its patterns, but splitting at non-digits reads it.
    EXPECT_EQ(MathOperation::ParseDate("2023/5/6", k20230101_140305), k20230506_140305);

    // A text that names no day leaves the record's own stamp, never now.
    EXPECT_EQ(MathOperation::ParseDate("1899-1-1", k20230101_140305), k20230101_140305);
    EXPECT_EQ(MathOperation::ParseDate("", k20230101_140305), k20230101_140305);
}

// The date and the time of day are local: in UTC+8 the same wall clock is
// eight hours earlier in UTC seconds.
TEST(MathOperationTest, ParseDateUsesLocalTimeZone)
{
    const TimeZoneScope zone("CST-8");
    // 14:03:05 local is 06:03:05 UTC.
    const std::time_t timeOfDay = k20230101_140305 - 8 * 3600;
    const std::time_t got = MathOperation::ParseDate("2023-5-6", timeOfDay);
    SystemTime st;
    st.year = 2023;
    st.month = 5;
    st.day = 6;
    st.hour = 14;
    st.minute = 3;
    st.second = 5;
    const std::time_t fromFields = MathOperation::SystemTimeToTime(st);
    EXPECT_EQ(got, k20230506_140305 - 8 * 3600);
    EXPECT_EQ(fromFields, k20230506_140305 - 8 * 3600);
}

// The fields are local time: in UTC, 2023-05-06 14:03:05 is the stamp of
// that UTC time.
TEST(MathOperationTest, SystemTimeToTimeInUtc)
{
    const TimeZoneScope zone("UTC");
    SystemTime st;
    st.year = 2023;
    st.month = 5;
    st.dayOfWeek = 6;
    st.day = 6;
    st.hour = 14;
    st.minute = 3;
    st.second = 5;
    EXPECT_EQ(MathOperation::SystemTimeToTime(st), k20230506_140305);
}

TEST(MathOperationTest, ReformatDateStyles)
{
    struct Case {
        const char* text;
        int style;
        int language;
        const char* expected;
    };
    const Case cases[] = {
        // Month and day with two digits, as every printed date.
        {"2023-5-6", 255, kChinese, "2023-05-06"},
        {"2023-5-6", 0, kChinese, "2023-05-06"},
        {"2023年05月06日", 1, kEnglish, "2023-05-06"},
        {"2023-5-6", 7, kChinese, "20230506"},
        {"2023-5-6", 2, kChinese, "2023年5月6日"},
        {"2023.5.6", 3, kEnglish, "2023/05/06"},
        {"6-5-2023", 0, kEnglish, "2023-06-05"},
        {"2025Y4M18D", 0, kEnglish, "2025-04-18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " style " << c.style);
        LanguageScope language(c.language);
        EXPECT_EQ(MathOperation::ReformatDate(c.text, c.style), c.expected);
    }

    // A record without a date prints "/" where its date goes, and a text
    // that names no day prints as the record holds it: never today.
    LanguageScope language(kChinese);
    EXPECT_EQ(MathOperation::ReformatDate("1899-1-1", 0), "1899-1-1");
    EXPECT_EQ(MathOperation::ReformatDate("", 2), "/");
    EXPECT_EQ(MathOperation::ReformatDate(" ", 0), "/");
}

// A record's time of day and a blow's clock time print with two digits a
// field; a text that names no time stays as the record holds it.
TEST(MathOperationTest, TimesPrintTwoDigitsAField)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"9:30:0", "09:30:00"}, {"14:10:0", "14:10:00"}, {"09:05:07", "09:05:07"},
        {"", ""},               {"25:00:00", "25:00:00"}, {"9:30", "9:30"},
        {"9:30:0 pm", "9:30:0 pm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MathOperation::ReformatTime(c.text), c.expected);
    }
    // 9:05:07 on the local clock, whatever the zone.
    EXPECT_EQ(MathOperation::LocalTimeText(LocalTime(2025, 4, 18, 9, 5, 7)), "09:05:07");
}

TEST(MathOperationTest, ParseTimeKeepsFieldsNotRead)
{
    int h = -1;
    int m = -1;
    int s = -1;
    EXPECT_TRUE(MathOperation::ParseTime("14:03:05", h, m, s));
    EXPECT_EQ(h, 14);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(s, 5);

    h = m = s = 99;
    EXPECT_TRUE(MathOperation::ParseTime("8:30", h, m, s));
    EXPECT_EQ(h, 8);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 99);

    h = m = s = 99;
    EXPECT_TRUE(MathOperation::ParseTime("noon", h, m, s));
    EXPECT_EQ(h, 99);
    EXPECT_EQ(m, 99);
    EXPECT_EQ(s, 99);
}

TEST(MathOperationTest, SplitStringKeepsEmptyPieces)
{
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"", {""}},
        {"abc", {"abc"}},
        {"项目,桩号", {"项目", "桩号"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> parts{"stale"};
        EXPECT_EQ(MathOperation::SplitString(c.text, ',', parts), static_cast<int>(c.parts.size()));
        EXPECT_EQ(parts, c.parts);
    }
}

TEST(MathOperationTest, StartsWithAndEndsWith)
{
    struct Case {
        const char* text;
        const char* affix;
        bool starts;
        bool ends;
    };
    const Case cases[] = {
        {"report.docx", "report", true, false},
        {"report.docx", ".docx", false, true},
        {"abc", "abc", true, true},
        {"abc", "abcd", false, false},
        {"abc", "", false, false},
        {"", "", false, false},
        {"", "a", false, false},
        {"Abc", "a", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.affix);
        EXPECT_EQ(MathOperation::StartsWith(c.text, c.affix), c.starts);
        EXPECT_EQ(MathOperation::EndsWith(c.text, c.affix), c.ends);
    }
}

// The texts of the data files are GBK whatever the interface language: a
// record written in the Chinese interface reads the same in the English one,
// and the bytes of any field, valid GBK or not, survive a read and a write.
TEST(MathOperationTest, FileTextsAreGbkInEitherLanguage)
{
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"Chinese", "中文", str({0xD6, 0xD0, 0xCE, 0xC4})},
        {"mixed", "a中b", str({0x61, 0xD6, 0xD0, 0x62})},
        {"Latin letter GBK has", "café", str({0x63, 0x61, 0x66, 0xA8, 0xA6})},
        // Beyond GBK: GB18030's four bytes rather than a '?'.
        {"beyond GBK", "ß", str({0x81, 0x30, 0x89, 0x38})},
    };
    for (const int lang : {kChinese, kEnglish}) {
        LanguageScope language(lang);
        EXPECT_EQ(MathOperation::AnsiCodePage(), 936);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " in language " << lang);
            EXPECT_EQ(MathOperation::WideToAnsi(c.text), c.bytes);
            EXPECT_EQ(MathOperation::AnsiToWide(c.bytes), c.text);
        }
    }
}

TEST(MathOperationTest, BytesThatAreNoGbkKeepThemselves)
{
    const std::string fields[] = {
        str({0x63, 0x61, 0x66, 0xE9}),       // "café" in the Latin code page: a lead cut off
        str({0x61, 0x80, 0x62, 0xFF}),       // bytes that start no character
        str({0xD6, 0x41, 0xD6, 0xD0}),       // a lead before ASCII, then a character
        str({0x4D, 0xFC, 0x6C, 0x6C, 0x65}), // "Müller" in Latin: FC 6C is a GBK pair
    };
    for (const int lang : {kChinese, kEnglish}) {
        LanguageScope language(lang);
        for (const std::string& bytes : fields) {
            SCOPED_TRACE(testing::PrintToString(bytes));
            const std::string text = MathOperation::AnsiToWide(bytes);
            EXPECT_EQ(MathOperation::WideToUtf8(text), text) << "well-formed UTF-8";
            EXPECT_EQ(MathOperation::WideToAnsi(text), bytes);
            std::array<char, 8> buffer{};
            EXPECT_EQ(MathOperation::WideToAnsiBuffer(text, buffer.data(), buffer.size()),
                      static_cast<int>(bytes.size()));
            EXPECT_EQ(std::string(buffer.data()), bytes);
        }
    }
}

TEST(MathOperationTest, AnsiToWideStopsAtZero)
{
    LanguageScope language(kChinese);
    EXPECT_EQ(MathOperation::AnsiToWide(std::string_view("ab\0cd", 5)), "ab");
    EXPECT_EQ(MathOperation::AnsiToWide(""), "");
}

// The fixed fields of the data files must never be overrun: the text is cut
// between characters so that it and its zero fit, and the bytes after the
// field stay as they were.
TEST(MathOperationTest, WideToAnsiBufferNeverPassesTheBuffer)
{
    LanguageScope language(kChinese);
    struct Case {
        const char* text;
        std::size_t size;
        std::string expected; // bytes before the zero
    };
    const Case cases[] = {
        {"中文字", 7, str({0xD6, 0xD0, 0xCE, 0xC4, 0xD7, 0xD6})},
        {"中文字", 6, str({0xD6, 0xD0, 0xCE, 0xC4})},
        {"中文字", 5, str({0xD6, 0xD0, 0xCE, 0xC4})},
        {"中文字", 2, ""},
        {"abcdef", 4, "abc"},
        {"a中b", 3, "a"},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.size);
        std::array<char, 16> buffer{};
        buffer.fill('Z');
        EXPECT_EQ(MathOperation::WideToAnsiBuffer(c.text, buffer.data(), c.size),
                  static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::string(buffer.data(), c.expected.size()), c.expected);
        EXPECT_EQ(buffer[c.expected.size()], '\0');
        for (std::size_t i = c.size; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 'Z') << "byte " << i;
    }
    char guard = 'Z';
    EXPECT_EQ(MathOperation::WideToAnsiBuffer("abc", nullptr, 10), 0);
    EXPECT_EQ(MathOperation::WideToAnsiBuffer("abc", &guard, 0), 0);
    EXPECT_EQ(guard, 'Z');
}

TEST(MathOperationTest, Utf8Conversions)
{
    std::string text = "unchanged";
    EXPECT_EQ(MathOperation::Utf8ToWide(nullptr, text), 0);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(MathOperation::Utf8ToWide("桩a", text), 2);
    EXPECT_EQ(text, "桩a");
    // A character beyond the basic plane is two UTF-16 units.
    EXPECT_EQ(MathOperation::Utf8ToWide("\xF0\x9F\x98\x80", text), 2);
    // Malformed bytes become U+FFFD so the XML files stay well-formed.
    EXPECT_EQ(MathOperation::Utf8ToWide("a\xFF" "b", text), 3);
    EXPECT_EQ(text, "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(MathOperation::WideToUtf8("检测"), "检测");
    EXPECT_EQ(MathOperation::WideToUtf8("\xE6\xA3"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(MathOperationTest, ReadFileTextReadsRecordsInTurn)
{
    LanguageScope language(kChinese);
    const std::vector<std::uint8_t> data = bytes({
        3, 0, 0, 0, 'a', 'b', 0,              // "ab" with its zero
        5, 0, 0, 0, 0xD6, 0xD0, 0xCE, 0xC4, 0, // "中文"
        0, 0, 0, 0,                           // empty
    });
    std::size_t offset = 0;
    std::string text;
    ASSERT_TRUE(MathOperation::ReadFileText(data, offset, text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(offset, 7u);
    ASSERT_TRUE(MathOperation::ReadFileText(data, offset, text));
    EXPECT_EQ(text, "中文");
    EXPECT_EQ(offset, 16u);
    ASSERT_TRUE(MathOperation::ReadFileText(data, offset, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(offset, 20u);
    EXPECT_FALSE(MathOperation::ReadFileText(data, offset, text));
}

TEST(MathOperationTest, ReadFileTextRefusesCountsPastTheEnd)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        std::size_t offset;
    };
    const Case cases[] = {
        {"count one past the end", bytes({4, 0, 0, 0, 'a', 'b', 0}), 0},
        {"count 0xFFFFFFFF", bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'}), 0},
        {"count cut off", bytes({3, 0, 0}), 0},
        {"empty", {}, 0},
        {"offset past the end", bytes({0, 0, 0, 0}), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t offset = c.offset;
        std::string text = "unchanged";
        EXPECT_FALSE(MathOperation::ReadFileText(c.data, offset, text));
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(text, "unchanged");
    }
}
