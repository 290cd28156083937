// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every reader reads a record's clock and its sampling interval by one rule.
// A CASE result record whose test time read 24:00:00 opened at 0:00 of the
// same day, a day early (2037-12-31 24:00:00 as 2037-12-31 0:00, where the
// W01 and .000 readers carry it to 2038 and refuse it), and 24:30:00,
// 99:99:99 and -1:00:00 as 0:00; its copies carried that time. A .000 whose
// frequency is no whole number of µs was cut to the µs below: FRE 10240
// (97.66 µs) read as 97, FRE 20001 (49.9975 µs) as 49, t1 9.65 ms as 9.457.
// Here each format that stores a clock as fields (.cas, .000, W01) and the
// frequency of .000 are opened with tarvex-inspect (the window's open
// routine) in a zone east and one west of UTC, and the copies Save As writes
// of a carried clock reopen at it.
#include "LocalTime.h"
#include "QueryToolRun.h"
#include "TestPaths.h"
#include "TimeZoneScope.h"
#include "WholeFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

QJsonObject Json(const ToolRun& run)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

using wholefile::ReadAll;
using wholefile::WriteAll;

// A text field of fixed width: the text, then zeros.
void PutText(QByteArray& bytes, qsizetype at, qsizetype width, const std::string& text)
{
    for (qsizetype i = 0; i < width; ++i)
        bytes[at + i] = i < static_cast<qsizetype>(text.size()) ? text[static_cast<std::size_t>(i)] : '\0';
}

void PutU16(QByteArray& bytes, qsizetype at, int value)
{
    const auto v = static_cast<std::uint16_t>(value);
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

ToolRun Open(const QString& path)
{
    return RunQueryTool({QStringLiteral("open"), path}, {}, {}, QStringLiteral("en_US.UTF-8"));
}

// The three numbers of a shown date ("2025Y4M19D", "2025-4-19"); none for
// a text that names no day.
std::vector<int> DayOf(const QJsonObject& info)
{
    std::vector<int> numbers;
    const QString text = info[QStringLiteral("test_date")].toString();
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("\\D+")), Qt::SkipEmptyParts))
        numbers.push_back(part.toInt());
    return numbers;
}

// What a record opens with, worked out by hand from what it states.
struct Shown {
    enum Kind { Time, NoTime, Refused } kind = Time;
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

Shown At(int year, int month, int day, int hour, int minute, int second)
{
    return Shown{Shown::Time, year, month, day, hour, minute, second};
}

Shown NoTimeOn(int year, int month, int day)
{
    return Shown{Shown::NoTime, year, month, day};
}

Shown RefusedOn(int year, int month, int day)
{
    return Shown{Shown::Refused, year, month, day};
}

// A stated date and clock. The clock as each format writes it: text for
// .cas and .000, numbers for W01.
struct Clock {
    int year, month, day;
    int hour, minute, second;
    Shown shown;
};

// The clocks past the end of a day, each on an ordinary day, the last day
// of a year and the last day a test has.
const std::vector<Clock>& Clocks()
{
    static const std::vector<Clock> clocks = {
        {2025, 4, 18, 9, 53, 45, At(2025, 4, 18, 9, 53, 45)},
        {2025, 4, 18, 24, 0, 0, At(2025, 4, 19, 0, 0, 0)},
        {2024, 12, 31, 24, 0, 0, At(2025, 1, 1, 0, 0, 0)},
        {2037, 12, 31, 24, 0, 0, RefusedOn(2038, 1, 1)},
        {2025, 4, 18, 23, 60, 0, At(2025, 4, 19, 0, 0, 0)},
        {2025, 4, 18, 23, 59, 60, At(2025, 4, 19, 0, 0, 0)},
        {2037, 12, 31, 23, 59, 60, RefusedOn(2038, 1, 1)},
        {2025, 4, 18, 22, 60, 30, At(2025, 4, 18, 23, 0, 30)},
        // Past 24:00:00: no time, never half past midnight of the next day.
        {2025, 4, 18, 24, 30, 0, NoTimeOn(2025, 4, 18)},
        {2025, 4, 18, 23, 60, 30, NoTimeOn(2025, 4, 18)},
        {2025, 4, 18, 99, 99, 99, NoTimeOn(2025, 4, 18)},
        {2025, 4, 18, -1, 0, 0, NoTimeOn(2025, 4, 18)},
    };
    return clocks;
}

std::string ClockString(const Clock& c)
{
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", c.hour, c.minute, c.second);
    return text;
}

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// The sample in each format, stating clock c.
QByteArray Stating(const std::string& format, const Clock& c)
{
    if (format == "cas") {
        QByteArray bytes = ReadAll(Sample("P12.cas"));
        // The test date of the information block and the time block's clock.
        EXPECT_EQ(bytes.mid(144, 9), QByteArray("2025-4-18"));
        EXPECT_EQ(bytes.mid(164457, 7), QByteArray("14:10:0"));
        PutText(bytes, 144, 32,
                std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        PutText(bytes, 164457, 32, ClockString(c));
        return bytes;
    }
    if (format == "000") {
        QByteArray bytes = ReadAll(Sample("P07-20.000"));
        EXPECT_TRUE(bytes.contains("18-April-25  09:53:45"));
        char date[32];
        std::snprintf(date, sizeof date, "%02d-%s-%02d", c.day, kMonths[c.month - 1], c.year % 100);
        bytes.replace("18-April-25  09:53:45", QByteArray(date) + "  " + QByteArray::fromStdString(ClockString(c)));
        return bytes;
    }
    // W01: year, month, a value of the month, day, hour, minute, second, 0.
    QByteArray bytes = ReadAll(Sample("P07-20.W01"));
    constexpr qsizetype kStamp = 307;
    EXPECT_EQ(static_cast<unsigned char>(bytes[kStamp]) | (static_cast<unsigned char>(bytes[kStamp + 1]) << 8), 2025);
    const int fields[] = {c.year, c.month, 1, c.day, c.hour, c.minute, c.second, 0};
    for (qsizetype i = 0; i < 8; ++i)
        PutU16(bytes, kStamp + 2 * i, fields[i]);
    return bytes;
}

std::string DayText(const Shown& s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", s.year, s.month, s.day);
    return text;
}

// The numbers of a shown clock ("0:0:0", "09:53:45"); none for "/".
std::vector<int> ClockOf(const QString& text)
{
    std::vector<int> numbers;
    for (const QString& part : text.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        numbers.push_back(part.toInt());
    return text == QLatin1String("/") ? std::vector<int>{} : numbers;
}

std::vector<int> ClockOf(const Shown& s)
{
    return {s.hour, s.minute, s.second};
}

// The record (or its copy) opened shows the date and time worked out.
// Where the reader reads no time, a .cas keeps its stated day with no time
// ("/", its seconds at the day's start, as a record that stores none); the
// .000 and W01 readers, whose date and clock are one reading, leave the
// record undated.
void ExpectShown(const ToolRun& run, const Shown& s, bool dayKeptWithoutTime)
{
    if (s.kind == Shown::Refused) {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("test date " + DayText(s)), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("1980 to 2037"), std::string::npos) << run.err;
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject json = Json(run);
    const QJsonObject info = json[QStringLiteral("test_info")].toObject();
    const double seconds = json[QStringLiteral("params")].toObject()[QStringLiteral("test_time")].toDouble();
    if (s.kind == Shown::Time) {
        EXPECT_EQ(DayOf(info), (std::vector<int>{s.year, s.month, s.day}));
        EXPECT_EQ(ClockOf(info[QStringLiteral("test_time")].toString()), ClockOf(s));
        EXPECT_EQ(seconds, static_cast<double>(LocalTime(s.year, s.month, s.day, s.hour, s.minute, s.second)));
        return;
    }
    EXPECT_EQ(info[QStringLiteral("test_time")].toString().toStdString(), "/");
    if (dayKeptWithoutTime) {
        EXPECT_EQ(DayOf(info), (std::vector<int>{s.year, s.month, s.day}));
        EXPECT_EQ(seconds, static_cast<double>(LocalTime(s.year, s.month, s.day, 0, 0, 0)));
    } else {
        EXPECT_TRUE(DayOf(info).empty()) << info[QStringLiteral("test_date")].toString().toStdString();
        EXPECT_EQ(seconds, 0.0);
    }
}

constexpr const char* kZones[] = {"CST-8", "EST5"};

} // namespace

// Each format stating each clock, east and west of UTC: the record opens
// at the clock carried into the next minute, hour, day or year, refused
// where that day is past the last a test has, and with no time where the
// clock stands past 24:00:00.
TEST(RecordClockToolTest, EveryReaderCarriesTheClockByOneRule)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* zone : kZones) {
        const TimeZoneScope scope(zone);
        for (const std::string format : {"cas", "000", "W01"}) {
            // A folder of its own: the list beside the record holds it alone.
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromStdString(format)));
            for (const Clock& c : Clocks()) {
                SCOPED_TRACE(std::string(zone) + ", ." + format + " " + std::to_string(c.year) + "-"
                             + std::to_string(c.month) + "-" + std::to_string(c.day) + " " + ClockString(c));
                const QString path = dir.filePath(QString::fromStdString(format + "/clock." + format));
                ASSERT_NO_FATAL_FAILURE(WriteAll(path, Stating(format, c)));
                const ToolRun run = Open(path);
                ExpectShown(run, c.shown, format == "cas");
                // The folder's list reads the result record's header alone:
                // the same clock.
                if (format == "cas" && c.shown.kind != Shown::Refused) {
                    ASSERT_EQ(run.exitCode, 0);
                    const QJsonArray folder = Json(run)[QStringLiteral("folder")].toArray();
                    ASSERT_EQ(folder.size(), 1);
                    const QJsonObject listed = folder[0].toObject();
                    EXPECT_EQ(ClockOf(listed[QStringLiteral("time")].toString()),
                              c.shown.kind == Shown::Time ? ClockOf(c.shown) : std::vector<int>{});
                    QJsonObject asInfo;
                    asInfo[QStringLiteral("test_date")] = listed[QStringLiteral("date")];
                    EXPECT_EQ(DayOf(asInfo), (std::vector<int>{c.shown.year, c.shown.month, c.shown.day}));
                }
            }
        }
    }
}

// The copies Save As writes of a CASE result record whose clock was carried
// keep the reading as it opened, in a format of seconds (VMD), of a clock
// reading (W01) and of text (.000).
TEST(RecordClockToolTest, CopiesOfACarriedClockKeepIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<Clock> carried = {
        {2025, 4, 18, 24, 0, 0, At(2025, 4, 19, 0, 0, 0)},
        {2024, 12, 31, 24, 0, 0, At(2025, 1, 1, 0, 0, 0)},
        {2037, 12, 30, 23, 59, 60, At(2037, 12, 31, 0, 0, 0)},
    };
    for (const char* zone : kZones) {
        const TimeZoneScope scope(zone);
        for (const Clock& c : carried) {
            const QString record = dir.filePath(QStringLiteral("carried.cas"));
            ASSERT_NO_FATAL_FAILURE(WriteAll(record, Stating("cas", c)));
            for (const char* name : {"copy.VMD", "copy.VMD3", "copy.000", "copy.W01"}) {
                SCOPED_TRACE(std::string(zone) + ", " + DayText(c.shown) + " " + name);
                const QString out = dir.filePath(QString::fromLatin1(name));
                QFile::remove(out);
                const ToolRun saved =
                    RunQueryTool({QStringLiteral("save-as"), record, QStringLiteral("--out"), out});
                ASSERT_EQ(saved.exitCode, 0) << saved.err;
                ExpectShown(Open(out), c.shown, false);
            }
        }
    }
}

// A .000 whose frequency FRE states an interval: read to the nearest whole
// µs, as every writer keeps one, and named where that moves the time base
// as far as Save As names it. t1 lies at the sample 193 of the sample
// record (9.65 ms at 50 µs) whatever the interval; 20001 Hz (49.9975 µs)
// and 19999 Hz (50.0025 µs) give the capacities of 50 µs; 20833 Hz is what
// the program writes for 48 µs.
TEST(RecordClockToolTest, AFrequencyIsReadToTheNearestMicrosecond)
{
    const QByteArray sample = ReadAll(Sample("P07-20.000"));
    ASSERT_TRUE(sample.contains("FRE: 20000\r\n"));
    const struct {
        int hz;
        int us;            // 1,000,000 / hz to the nearest whole µs
        const char* named; // the interval the open names; null: none
    } cases[] = {
        {20000, 50, nullptr}, {20001, 50, nullptr}, {19999, 50, nullptr},
        {10240, 98, "97.66 µs"}, {20833, 48, nullptr}, {9999, 100, nullptr},
        {10300, 97, "97.09 µs"},
    };
    constexpr int kPeakSample = 193;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::optional<double> rmxAt50;
    for (const auto& c : cases) {
        SCOPED_TRACE("FRE: " + std::to_string(c.hz));
        QByteArray bytes = sample;
        bytes.replace("FRE: 20000\r\n", "FRE: " + QByteArray::number(c.hz) + "\r\n");
        const QString path = dir.filePath(QStringLiteral("P07-%1.000").arg(c.hz));
        ASSERT_NO_FATAL_FAILURE(WriteAll(path, bytes));
        const ToolRun run = Open(path);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject cas = Json(run)[QStringLiteral("case")].toObject();
        const double t1 = kPeakSample * c.us / 1000.0;
        EXPECT_NEAR(cas[QStringLiteral("t1")].toDouble(), t1, 1e-4);
        const double rmx = cas[QStringLiteral("RMX")].toDouble();
        if (c.us == 50) {
            if (!rmxAt50)
                rmxAt50 = rmx;
            EXPECT_EQ(rmx, *rmxAt50);
        }
        if (c.named != nullptr) {
            EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("read as " + std::to_string(c.us) + " µs"), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err.find("sampling frequency"), std::string::npos) << run.err;
        }

        // Its copy keeps the interval the open read.
        const QString copy = dir.filePath(QStringLiteral("P07-%1.VMD").arg(c.hz));
        const ToolRun saved = RunQueryTool({QStringLiteral("save-as"), path, QStringLiteral("--out"), copy});
        ASSERT_EQ(saved.exitCode, 0) << saved.err;
        const ToolRun reopened = Open(copy);
        ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
        EXPECT_NEAR(Json(reopened)[QStringLiteral("case")].toObject()[QStringLiteral("t1")].toDouble(), t1, 1e-4);
    }
}

// A clock text no writer writes ("9:15:30 PM", "09.15.00", "ab:cd:ef") is
// no clock, never the fields read before the text stopped being one (9:15
// for half past nine at night, 9:00 for a quarter past); "9:15" is at the
// minute's start, and so is its QTV copy, dated by its file time. A clock
// carried past the end of a day the date does not name (31 April) has no
// day to be carried to: no time, not midnight at the start of that day.
TEST(RecordClockToolTest, ATextThatIsNoClockIsNoTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* format;
        const char* date;  // as the format writes it
        const char* clock; // the clock text stated
        std::optional<Shown> shown; // none: no time and no day the record can be dated by
    } cases[] = {
        {"cas", "2025-4-18", "9:15", At(2025, 4, 18, 9, 15, 0)},
        {"cas", "2025-4-18", " 9:15:30 ", At(2025, 4, 18, 9, 15, 30)},
        {"cas", "2025-4-18", "9:15:30 PM", NoTimeOn(2025, 4, 18)},
        {"cas", "2025-4-18", "09.15.00", NoTimeOn(2025, 4, 18)},
        {"cas", "2025-4-18", "ab:cd:ef", NoTimeOn(2025, 4, 18)},
        {"cas", "2025-4-18", "9::30", NoTimeOn(2025, 4, 18)},
        {"cas", "2025-4-31", "24:00:00", std::nullopt},
        {"cas", "2025-13-18", "23:59:60", std::nullopt},
        {"000", "18-April-25", "ab:cd:ef", std::nullopt},
        {"000", "18-April-25", "--:--:--", std::nullopt},
        {"000", "18-April-25", "09h15", std::nullopt},
        {"000", "18-April-25", "9:15", At(2025, 4, 18, 9, 15, 0)},
    };
    for (const char* zone : kZones) {
        const TimeZoneScope scope(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + ", ." + c.format + " " + c.date + " '" + c.clock + "'");
            QByteArray bytes;
            if (std::string(c.format) == "cas") {
                bytes = ReadAll(Sample("P12.cas"));
                ASSERT_EQ(bytes.mid(144, 9), QByteArray("2025-4-18"));
                ASSERT_EQ(bytes.mid(164457, 7), QByteArray("14:10:0"));
                PutText(bytes, 144, 32, c.date);
                PutText(bytes, 164457, 32, c.clock);
            } else {
                bytes = ReadAll(Sample("P07-20.000"));
                ASSERT_TRUE(bytes.contains("18-April-25  09:53:45"));
                bytes.replace("18-April-25  09:53:45", QByteArray(c.date) + "  " + QByteArray(c.clock));
            }
            const QString path = dir.filePath(QStringLiteral("stated.") + QLatin1String(c.format));
            ASSERT_NO_FATAL_FAILURE(WriteAll(path, bytes));
            const ToolRun run = Open(path);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const QJsonObject json = Json(run);
            const QJsonObject info = json[QStringLiteral("test_info")].toObject();
            const double seconds = json[QStringLiteral("params")].toObject()[QStringLiteral("test_time")].toDouble();
            if (!c.shown) {
                EXPECT_EQ(info[QStringLiteral("test_time")].toString().toStdString(), "/");
                EXPECT_EQ(seconds, 0.0);
                continue;
            }
            const Shown& s = *c.shown;
            if (s.kind == Shown::NoTime) {
                ExpectShown(run, s, true);
                continue;
            }
            const auto expected = static_cast<double>(LocalTime(s.year, s.month, s.day, s.hour, s.minute, s.second));
            EXPECT_EQ(seconds, expected);
            // A single-blow copy dates its test by its file's time: the
            // time the record was read at, not the clock's at the save.
            const QString copy = dir.filePath(QStringLiteral("stated-copy.QTV"));
            QFile::remove(copy);
            const ToolRun saved = RunQueryTool({QStringLiteral("save-as"), path, QStringLiteral("--out"), copy});
            ASSERT_EQ(saved.exitCode, 0) << saved.err;
            const ToolRun reopened = Open(copy);
            ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
            EXPECT_EQ(Json(reopened)[QStringLiteral("params")].toObject()[QStringLiteral("test_time")].toDouble(),
                      expected);
        }
    }
}
