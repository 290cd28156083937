// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A record's dates are values with a range, read and written alike by every
// format. A .000 dated "18-April-99" opened as 2099 with a test time of
// -214,778,071 s (1963-03-12: every two-digit year from 38 on overflowed the
// 32-bit seconds), and Save As VMD wrote that 1963 date unnamed; VMD test
// and construction dates of 0, -1 or INT_MIN opened as 1970-01-01,
// 1969-12-31 and 1901-12-13 without a word. A two-digit year is the year
// from 1980 to 2079 ending in it (a pile test of '99 is 1999, of '25 is
// 2025); a date outside 1980 to 2037, the years every format keeps, is
// refused on open, naming it; and every format Save As writes keeps the
// dates at the edges of that range, in a zone east of UTC as at UTC.
#include "LocalTime.h"
#include "QueryToolRun.h"
#include "SaveAsChoice.h"
#include "TestPaths.h"
#include "TimeZoneScope.h"
#include "VmdxSampleLayout.h"
#include "WholeFile.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

QJsonObject TestInfo(const ToolRun& run)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()[QStringLiteral("test_info")].toObject();
}

using wholefile::ReadAll;
using wholefile::WriteAll;

void PutI32(QByteArray& bytes, std::size_t at, std::int32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[static_cast<qsizetype>(at + i)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

// The seconds of a local calendar time in the zone in force.
std::int32_t LocalSeconds(int year, int month, int day, int hour, int minute, int second)
{
    return static_cast<std::int32_t>(LocalTime(year, month, day, hour, minute, second));
}

// The local calendar day of stored seconds, as a refusal names it.
std::string LocalDay(std::int32_t seconds)
{
    const std::time_t t = seconds;
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// The day a shown date names, whatever its form ("1980Y1M1D", a QTV's
// "1980-01-01"): its three numbers.
std::vector<int> DayOf(const QJsonObject& info)
{
    std::vector<int> numbers;
    const QString text = info[QStringLiteral("test_date")].toString();
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("\\D+")), Qt::SkipEmptyParts))
        numbers.push_back(part.toInt());
    return numbers;
}

ToolRun OpenEnglish(const QString& path)
{
    return RunQueryTool({QStringLiteral("open"), path}, {}, {}, QStringLiteral("en_US.UTF-8"));
}

constexpr const char* kZones[] = {"UTC0", "CST-8"};

} // namespace

// The .000 sample's date, "18-April-25", with each two-digit year: the
// years 2038 on are beyond every format, so refused, naming the date the
// engineer means.
TEST(RecordDatesToolTest, TwoDigitYearsAreTheCenturyAnEngineerMeans)
{
    const QByteArray sample = ReadAll(Sample("P07-20.000"));
    ASSERT_TRUE(sample.contains("18-April-25  09:53:45"));
    const struct {
        const char* yy;
        std::optional<int> year; // none: refused
        int named;               // the year the refusal names
    } cases[] = {{"00", 2000, 0}, {"37", 2037, 0}, {"38", {}, 2038}, {"69", {}, 2069}, {"70", {}, 2070}, {"99", 1999, 0}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* zone : kZones) {
        const TimeZoneScope scope(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " '" + c.yy);
            QByteArray bytes = sample;
            bytes.replace("18-April-25", QByteArray("18-April-") + c.yy);
            const QString path = dir.filePath(QStringLiteral("dated.000"));
            ASSERT_NO_FATAL_FAILURE(WriteAll(path, bytes));
            const ToolRun run = OpenEnglish(path);
            if (!c.year) {
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_NE(run.err.find("test date " + std::to_string(c.named) + "-04-18"), std::string::npos) << run.err;
                EXPECT_NE(run.err.find("1980 to 2037"), std::string::npos) << run.err;
                continue;
            }
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(TestInfo(run)[QStringLiteral("test_date")].toString().toStdString(),
                      std::to_string(*c.year) + "Y4M18D");
            EXPECT_EQ(TestInfo(run)[QStringLiteral("test_time")].toString().toStdString(), "9:53:45");
            const double seconds = QJsonDocument::fromJson(QByteArray::fromStdString(run.out))
                                       .object()[QStringLiteral("params")]
                                       .toObject()[QStringLiteral("test_time")]
                                       .toDouble();
            EXPECT_EQ(seconds, LocalSeconds(*c.year, 4, 18, 9, 53, 45));
        }
    }
}

// A VMD record's test and construction dates are 32-bit seconds: 0, -1 and
// INT_MIN (1970-01-01, 1969-12-31 and 1901-12-13 at UTC, a day later east of
// it for the last two) and the seconds just outside 1980 to 2037 in the
// zone's own calendar are refused naming the day; the edges themselves open
// as those days.
TEST(RecordDatesToolTest, VmdDatesOutsideTheRangeAreRefusedNamingThem)
{
    const QByteArray sample = ReadAll(Sample("P07.VMDX"));
    constexpr std::size_t kTestDate = 50 + 68;
    constexpr std::size_t kConstructionDate = 50 + 72;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* zone : kZones) {
        const TimeZoneScope scope(zone);
        const struct {
            const char* name;
            std::int32_t seconds;
            const char* shown; // the date shown; none: refused
        } cases[] = {
            {"0", 0, nullptr},
            {"-1", -1, nullptr},
            {"INT_MIN", INT32_MIN, nullptr},
            {"the last second before 1980", LocalSeconds(1979, 12, 31, 23, 59, 59), nullptr},
            {"1980's first second", LocalSeconds(1980, 1, 1, 0, 0, 0), "1980Y1M1D"},
            {"2037's last second", LocalSeconds(2037, 12, 31, 23, 59, 59), "2037Y12M31D"},
            {"2038's first second", LocalSeconds(2038, 1, 1, 0, 0, 0), nullptr},
        };
        for (const auto& c : cases) {
            for (const std::size_t at : {kTestDate, kConstructionDate}) {
                const std::string which = at == kTestDate ? "test date" : "construction date";
                SCOPED_TRACE(std::string(zone) + ", " + which + " " + c.name);
                QByteArray bytes = sample;
                PutI32(bytes, at, c.seconds);
                const QString path = dir.filePath(QStringLiteral("dated.VMDX"));
                ASSERT_NO_FATAL_FAILURE(WriteAll(path, bytes));
                const ToolRun run = OpenEnglish(path);
                if (c.shown == nullptr) {
                    EXPECT_EQ(run.exitCode, 1);
                    EXPECT_NE(run.err.find(which + " " + LocalDay(c.seconds)), std::string::npos) << run.err;
                    EXPECT_NE(run.err.find("1980 to 2037"), std::string::npos) << run.err;
                    continue;
                }
                ASSERT_EQ(run.exitCode, 0) << run.err;
                const char* key = at == kTestDate ? "test_date" : "construction_date";
                EXPECT_EQ(TestInfo(run)[QLatin1String(key)].toString().toStdString(), c.shown);
            }
        }
    }
}

// Every format Save As writes keeps the first and the last day of the range
// and a two-digit year's date: the copy reopens on the day the record shows.
// An X01 file is written for the other analyser and refused on open, so its
// day is not read back.
TEST(RecordDatesToolTest, EveryFormatKeepsTheDatesAtTheEdgesOfTheRange)
{
    const QByteArray sample = ReadAll(Sample("P07.VMDX"));
    constexpr std::size_t kTestDate = 50 + 68;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* zone : kZones) {
        const TimeZoneScope scope(zone);
        const struct {
            int year, month, day;
            const char* shown;
        } dates[] = {{1980, 1, 1, "1980Y1M1D"}, {1999, 4, 18, "1999Y4M18D"}, {2037, 12, 31, "2037Y12M31D"}};
        for (const auto& date : dates) {
            QByteArray bytes = sample;
            PutI32(bytes, kTestDate, LocalSeconds(date.year, date.month, date.day, 12, 0, 0));
            const QString record = dir.filePath(QStringLiteral("dated.VMDX"));
            ASSERT_NO_FATAL_FAILURE(WriteAll(record, bytes));
            ASSERT_EQ(TestInfo(OpenEnglish(record))[QStringLiteral("test_date")].toString().toStdString(), date.shown);
            for (const std::string& extension : SaveAsChoice::Extensions()) {
                SCOPED_TRACE(std::string(zone) + ", " + date.shown + " as ." + extension);
                // The second arrangement's .VMD is written as .VMD2; the
                // sample is of the first.
                const QString out = dir.filePath(QString::fromStdString("copy." + extension));
                const ToolRun saved = RunQueryTool({QStringLiteral("save-as"), record, QStringLiteral("--out"), out}, {},
                                                   {}, QStringLiteral("en_US.UTF-8"));
                ASSERT_EQ(saved.exitCode, 0) << saved.err;
                EXPECT_EQ(saved.err.find("a test is dated"), std::string::npos) << saved.err;
                if (extension == "X01")
                    continue;
                const ToolRun reopened = OpenEnglish(out);
                ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
                EXPECT_EQ(DayOf(TestInfo(reopened)), (std::vector<int>{date.year, date.month, date.day}));
            }
        }
    }
}
