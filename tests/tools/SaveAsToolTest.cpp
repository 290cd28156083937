// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// tarvex-inspect save-as: the frame's Save As from the command line, and
// the round trip through every format it writes, checked as an engineer
// would check it: the written file opened again and compared with the blow.
#include "QueryToolRun.h"
#include "TestPaths.h"
#include "TimeZoneScope.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const QString kRecord = QString::fromStdString(Sample("P07.VMDX"));

QJsonObject Json(const ToolRun& run)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

// The last blow of P07 written into each format Save As writes, then
// opened again. Every value comes back within what the format stores (the
// case values, worked from force and ZV, within 1 %: the counts of QTV and
// W01 keep a strain of 0.25 thousandths to well under 1 % and the
// accelerations to half a m/s2 a sample, under 0.03 m/s of velocity over
// the blow), the sensitivities of the two chosen channels as they were,
// and each text either as it was or named on stderr before the file was
// written. A .VMD2 keeps the force; a W01 its accelerations.
TEST(SaveAsToolTest, EveryFormatReopensAsTheSameBlow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ToolRun base = RunQueryTool({QStringLiteral("open"), kRecord, QStringLiteral("--blow"), QStringLiteral("20")});
    ASSERT_EQ(base.exitCode, 0) << base.err;
    const QJsonObject blow = Json(base);
    const QJsonObject baseCase = blow[QStringLiteral("case")].toObject();
    ASSERT_GT(baseCase[QStringLiteral("FMX")].toDouble(), 1000.0);

    struct Case {
        const char* name;
        const char* format;
    };
    const Case cases[] = {
        {"p07.QTV", "QTV"},   {"p07.000", "000"},   {"p07.VMD", "VMD"},
        {"p07.VMD2", "VMD2"}, {"p07.VMD3", "VMD3"}, {"p07.W01", "W01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(QString::fromLatin1(c.name));
        const ToolRun saved = RunQueryTool({QStringLiteral("save-as"), kRecord, QStringLiteral("--blow"),
                                            QStringLiteral("20"), QStringLiteral("--out"), out});
        ASSERT_EQ(saved.exitCode, 0) << saved.err;
        // The tool asks nothing, so it prints no question either.
        EXPECT_EQ(saved.err.find('?'), std::string::npos) << saved.err;
        EXPECT_EQ(Json(saved)[QStringLiteral("format")].toString().toStdString(), c.format);
        EXPECT_EQ(Json(saved)[QStringLiteral("path")].toString(), out);

        const ToolRun reopened = RunQueryTool({QStringLiteral("open"), out});
        ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
        const QJsonObject again = Json(reopened);
        const QJsonObject values = again[QStringLiteral("case")].toObject();
        const QJsonObject p0 = blow[QStringLiteral("params")].toObject();
        const QJsonObject p1 = again[QStringLiteral("params")].toObject();
        const auto same = [&](const char* key) {
            const double expected = p0[QLatin1String(key)].toDouble();
            return std::fabs(p1[QLatin1String(key)].toDouble() - expected) <= 1e-5 * std::fabs(expected);
        };
        // The capacities follow Jc: where the format keeps another Jc, it
        // was named beforehand.
        const bool sameJc = same("jc");
        if (!sameJc) {
            EXPECT_NE(saved.err.find("Jc"), std::string::npos) << saved.err;
        }
        for (const char* key : {"FMX", "VMX", "EMX", "DMX", "RSP", "RMX", "CSX"}) {
            if (!sameJc && (std::string(key) == "RSP" || std::string(key) == "RMX"))
                continue;
            const double expected = baseCase[QLatin1String(key)].toDouble();
            EXPECT_NEAR(values[QLatin1String(key)].toDouble(), expected, 0.01 * std::fabs(expected)) << key;
        }
        for (const char* key : {"accel_sensitivity_1", "accel_sensitivity_2", "strain_sensitivity_1",
                                "strain_sensitivity_2"}) {
            if (!same(key)) {
                EXPECT_NE(saved.err.find("Sensitivities"), std::string::npos)
                    << key << " came back as " << p1[QLatin1String(key)].toDouble() << " without a word";
            }
        }
        const QJsonObject t0 = blow[QStringLiteral("test_info")].toObject();
        const QJsonObject t1 = again[QStringLiteral("test_info")].toObject();
        const struct {
            const char* key;
            const char* named;
        } texts[] = {{"project_name", "Project Name"},
                     {"test_company", "Test Company"},
                     {"operator", "Operator"},
                     {"pile_id", "Pile ID"}};
        for (const auto& text : texts) {
            if (t1[QLatin1String(text.key)] != t0[QLatin1String(text.key)]) {
                EXPECT_NE(saved.err.find(text.named), std::string::npos)
                    << text.key << " came back as " << t1[QLatin1String(text.key)].toString().toStdString()
                    << " without a word: " << saved.err;
            }
        }
    }
}

// A W01 record keeps its test's clock reading; the tool's Save As into a
// VMD or VMD3 stored it shifted by the zone's offset (09:53:45 reopened at
// 17:53:45 at UTC+8 and at 05:53:45 at UTC-4; a test at 23:30:05 landed on
// the next day), where the window's kept it. P07-20.W01 with its test
// moved to 23:30:05 on 18 April 2025, saved and reopened in a zone east and
// one west of Greenwich, shows that date and time again.
TEST(SaveAsToolTest, AW01TestTimeKeepsItsClockInEveryZone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The date-time record (item 18 of group 5, 16 bytes): year, month,
    // weekday, day, hour, minute, second, milliseconds.
    QFile sample(QString::fromStdString(Sample("P07-20.W01")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray bytes = sample.readAll();
    const qsizetype at = bytes.indexOf(QByteArray("\x12\x05\x10\x00", 4));
    ASSERT_GE(at, 0);
    const auto put = [&](int field, int value) {
        bytes[at + 4 + 2 * field] = static_cast<char>(value & 0xFF);
        bytes[at + 5 + 2 * field] = static_cast<char>(value >> 8);
    };
    put(4, 23);
    put(5, 30);
    put(6, 5);
    const QString record = dir.filePath(QStringLiteral("late.W01"));
    QFile late(record);
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    ASSERT_EQ(late.write(bytes), bytes.size());
    late.close();

    for (const char* zone : {"CST-8", "EST5EDT"}) {
        const TimeZoneScope scope(zone);
        const ToolRun opened = RunQueryTool({QStringLiteral("open"), record});
        ASSERT_EQ(opened.exitCode, 0) << opened.err;
        const QJsonObject info = Json(opened)[QStringLiteral("test_info")].toObject();
        ASSERT_EQ(info[QStringLiteral("test_date")].toString(), QStringLiteral("2025Y4M18D")) << zone;
        ASSERT_EQ(info[QStringLiteral("test_time")].toString(), QStringLiteral("23:30:5")) << zone;
        for (const char* name : {"late.VMD", "late.VMD3"}) {
            SCOPED_TRACE(std::string(zone) + ", " + name);
            const QString out = dir.filePath(QString::fromLatin1(name));
            const ToolRun saved = RunQueryTool({QStringLiteral("save-as"), record, QStringLiteral("--out"), out});
            ASSERT_EQ(saved.exitCode, 0) << saved.err;
            const ToolRun reopened = RunQueryTool({QStringLiteral("open"), out});
            ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
            const QJsonObject again = Json(reopened)[QStringLiteral("test_info")].toObject();
            EXPECT_EQ(again[QStringLiteral("test_date")].toString().toStdString(), "2025Y4M18D");
            EXPECT_EQ(again[QStringLiteral("test_time")].toString().toStdString(), "23:30:5");
        }
    }
}

// X01 files are written for the other analyser; the open routine refuses
// them. PATH is the file written or none: a name the format would change
// (x.VMDX wrote x.W01 and exited 0) is refused with the name it would have
// written, and a file of that name stays as it was.
TEST(SaveAsToolTest, X01AnotherFileAndUsage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ToolRun x01 = RunQueryTool({QStringLiteral("save-as"), kRecord, QStringLiteral("--out"),
                                      dir.filePath(QStringLiteral("p07.X01"))});
    ASSERT_EQ(x01.exitCode, 0) << x01.err;
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("p07.X01"))));

    QFile kept(dir.filePath(QStringLiteral("p07.W01")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    for (const char* name : {"p07", "p07.VMDX", "p07.w01"}) {
        SCOPED_TRACE(name);
        const ToolRun other = RunQueryTool({QStringLiteral("save-as"), kRecord, QStringLiteral("--out"),
                                            dir.filePath(QString::fromLatin1(name))});
        EXPECT_EQ(other.exitCode, 2);
        EXPECT_NE(other.err.find("would write " + dir.filePath(QStringLiteral("p07.W01")).toStdString()),
                  std::string::npos)
            << other.err;
        EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromLatin1(name))));
    }
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));

    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{kRecord}, 2, "--out"},
        {{kRecord, "--out", dir.filePath("a.QTV"), "--blow", "0"}, 2, "--blow"},
        {{kRecord, "--out", dir.filePath("a.QTV"), "--blow", "21"}, 1, "blow 21"},
        {{kRecord, "--out", dir.filePath("a.QTV"), "--lang", "fr"}, 2, "is not en or zh"},
        {{dir.filePath("none.VMD"), "--out", dir.filePath("a.QTV")}, 1, "none.VMD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun run = RunQueryTool(QStringList{QStringLiteral("save-as")} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.QTV"))));

    // A W01 copy of P07 cannot keep its other blows and texts: the list is
    // said and the copy saved all the same; onto a folder of that name
    // nothing is saved, and the list does not say it was.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.W01")));
    const struct {
        const char* name;
        int exitCode;
        bool saved;
    } lists[] = {{"listed.W01", 0, true}, {"folder.W01", 1, false}};
    for (const auto& c : lists) {
        SCOPED_TRACE(c.name);
        const QString target = dir.filePath(QString::fromLatin1(c.name));
        const ToolRun run = RunQueryTool({QStringLiteral("save-as"), kRecord, QStringLiteral("--out"), target});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find("will not keep"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Saved all the same.") != std::string::npos, c.saved) << run.err;
        EXPECT_EQ(run.err.find(target.toStdString() + " is a folder, not a file.") != std::string::npos, !c.saved)
            << run.err;
    }
}

} // namespace
