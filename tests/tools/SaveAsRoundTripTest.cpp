// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Save As through tarvex-inspect on blows unlike the samples: an impact in
// the first samples, 512, 925, 1,024 and 4,096 samples, 25 to 200 us apart,
// records cut before the pile came to rest, written and opened in zones
// east and west of Greenwich, and with a test time in the hour summer time
// repeats south and north of the equator. Each blow is
// simulated by the pile simulator of tools/pilesim (the sample pile, its
// last blow), put into a .VMD3 record, which holds any count at its own
// interval, and saved from there into every format the open routine
// reads. The written file opened again gives the blow's CASE values, its
// section and its test date and time as the record gave them, within what
// the format stores, and the drift correction of a record cut short as
// the original's; what a format cannot keep is named on stderr before the
// file is written.
#include "DrivingSample.h"
#include "MessageSink.h"
#include "QueryToolRun.h"
#include "SampleWriter.h"
#include "SimulatedBlow.h"
#include "TestPaths.h"
#include "TimeZoneScope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

QJsonObject Json(const ToolRun& run)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

double Number(const QJsonObject& object, const char* section, const char* key)
{
    return object[QLatin1String(section)].toObject()[QLatin1String(key)].toDouble();
}

// The numbers of a date or time text: 2025Y4M18D and 2025-04-18 both
// give 2025, 4, 18.
std::vector<int> Fields(const QString& text)
{
    std::vector<int> fields;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts))
        fields.push_back(part.toInt());
    return fields;
}

bool Names(const ToolRun& run, const char* what)
{
    return run.err.find(what) != std::string::npos;
}

struct Shape {
    const char* name;
    int count;
    float dtMs;
    float onsetMs; // when the ram lands
    bool damaged = false; // the damaged pile's blow (a crack BETA finds)
    // The record cut to count samples of a blow simulated over this many
    // (the simulation brings the pile to rest over its last samples): it
    // ends before the pile comes to rest. 0: not cut.
    int cutFrom = 0;
};

// A test's date and time of day as the record shows them, and its moment.
struct Reading {
    const char* date = nullptr; // nullptr: the sample's own
    const char* time = nullptr;
    std::int32_t moment = 0; // s since 1970, UTC
};

// Simulates the sample pile's last blow with the shape and writes it as a
// .VMD3 record at path, in the zone the caller set, tested at the reading.
void WriteBlow(const Shape& shape, const std::string& path, const Reading& reading)
{
    const DrivingSample::Blow blow = shape.damaged ? DrivingSample::MakeDamagedBlow() : DrivingSample::MakeBlows().back();
    const auto simulated = std::make_unique<SimulatedBlow>();
    ASSERT_TRUE(simulated->Simulate(blow, std::max(shape.count, shape.cutFrom), shape.dtMs, shape.onsetMs));
    simulated->force.resize(static_cast<std::size_t>(shape.count));
    simulated->velocity.resize(static_cast<std::size_t>(shape.count));
    const auto writer = std::make_unique<SampleWriter>();
    ASSERT_TRUE(writer->LoadBlow(blow, *simulated, shape.dtMs, "P07"));
    FrameState& frame = writer->GetFrame();
    if (reading.date != nullptr) {
        CTestInfo info = frame.GetTestInfo();
        info.m_strTestDate = reading.date;
        info.m_strConstructionDate = reading.date;
        info.m_strTestTime = reading.time;
        frame.SetTestInfo(info);
        TestParamBlock p = frame.GetTestParams();
        p.testTime = reading.moment;
        frame.ApplyTestParams(p);
    }
    ASSERT_TRUE(frame.SaveVmd3File(path, 0, 1, 0, 1, 3));
}

TEST(SaveAsRoundTripTest, EveryFormatEveryShapeEveryZone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The writers say what fails through the program's message sink.
    RecordingMessageSink sink;

    const Shape shapes[] = {
        {"impact 2 ms into a 10 kHz record", 1024, 0.1f, 2.0f},
        {"impact 2 ms into a 20 kHz record", 1024, 0.05f, 2.0f},
        {"512 samples at 200 us", 512, 0.2f, DrivingSample::kOnset},
        {"925 samples at 50 us", 925, 0.05f, DrivingSample::kOnset},
        {"1024 samples at 50 us", 1024, 0.05f, DrivingSample::kOnset},
        {"4096 samples at 25 us", 4096, 0.025f, DrivingSample::kOnset},
        // Each of 512 samples stored twice at 100 us moved t0 and took BETA
        // from 0.91 to 1.0 and the class from II to I.
        {"damaged pile, 512 samples at 200 us", 512, 0.2f, DrivingSample::kOnset, true},
        // Ended loud, the copies stated another drift correction (their
        // accelerations were written corrected): 649 kN by 2L/c read 0.
        {"1024 samples at 50 us cut from 2048", 1024, 0.05f, DrivingSample::kOnset, false, 2048},
        {"1024 samples at 20 us cut in the toe's reflection", 1024, 0.02f, DrivingSample::kOnset, false, 2048},
    };
    const char* const formats[] = {"QTV", "000", "VMD", "VMD2", "VMD3", "W01"};
    struct Zone {
        const char* rules;
        Reading reading;
    };
    // UTC, eight hours east and five (four in summer) west; then a reading
    // in the hour summer time repeats south and north of the equator (the
    // zones by their rules, so that no zone database is needed): the first
    // 02:30 on 6 April 2025 in Sydney, still summer time (UTC+11), and the
    // first 01:30 on 2 November 2025 in New York (UTC-4).
    const Zone zones[] = {
        {"UTC0", {}},
        {"CST-8", {}},
        {"EST5EDT", {}},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", {"2025Y4M6D", "2:30:0", 1743867000}},
        {"EST5EDT,M3.2.0,M11.1.0", {"2025Y11M2D", "1:30:0", 1762061400}},
    };
    for (const Zone& place : zones) {
        const char* zone = place.rules;
        const TimeZoneScope tz(zone);
        for (const Shape& shape : shapes) {
            const std::string source = dir.filePath(QStringLiteral("source.VMD3")).toStdString();
            WriteBlow(shape, source, place.reading);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_EQ(sink.count(), 0u) << sink.messages().front().text;
            const ToolRun opened = RunQueryTool({QStringLiteral("open"), QString::fromStdString(source)});
            ASSERT_EQ(opened.exitCode, 0) << shape.name << ": " << opened.err;
            const QJsonObject base = Json(opened);
            // The record keeps the reading's first moment.
            if (place.reading.date != nullptr) {
                ASSERT_EQ(Number(base, "params", "test_time"), place.reading.moment);
            }
            for (const char* format : formats) {
                SCOPED_TRACE(std::string(zone) + ", " + shape.name + ", " + format);
                const QString out = dir.filePath(QStringLiteral("saved.") + QLatin1String(format));
                const ToolRun saved = RunQueryTool(
                    {QStringLiteral("save-as"), QString::fromStdString(source), QStringLiteral("--out"), out});
                ASSERT_EQ(saved.exitCode, 0) << saved.err;
                const ToolRun reopened = RunQueryTool({QStringLiteral("open"), out});
                ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
                const QJsonObject again = Json(reopened);

                // The test's date and time in every format and zone (a QTV
                // record writes them "2025-04-18" and "09:53:45").
                for (const char* key : {"test_date", "test_time"}) {
                    EXPECT_EQ(Fields(again[QStringLiteral("test_info")].toObject()[QLatin1String(key)].toString()),
                              Fields(base[QStringLiteral("test_info")].toObject()[QLatin1String(key)].toString()))
                        << key;
                }
                // Saved again from the reopened file into its own format
                // (a W01 saved at UTC+8 gained 8 hours a save), and in the
                // driving monitor's table, the same clock.
                const QString twice = dir.filePath(QStringLiteral("twice.") + QLatin1String(format));
                const ToolRun resaved = RunQueryTool({QStringLiteral("save-as"), out, QStringLiteral("--out"), twice});
                ASSERT_EQ(resaved.exitCode, 0) << resaved.err;
                const ToolRun third = RunQueryTool({QStringLiteral("open"), twice});
                ASSERT_EQ(third.exitCode, 0) << third.err;
                EXPECT_EQ(Fields(Json(third)[QStringLiteral("test_info")].toObject()[QStringLiteral("test_time")].toString()),
                          Fields(base[QStringLiteral("test_info")].toObject()[QStringLiteral("test_time")].toString()));
                // The moment, or a save said it keeps the clock reading.
                for (const QJsonObject& copy : {again, Json(third)}) {
                    if (Number(copy, "params", "test_time") != Number(base, "params", "test_time")) {
                        EXPECT_TRUE(Names(saved, "Test Time (") || Names(resaved, "Test Time ("))
                            << saved.err << resaved.err;
                    }
                }
                const ToolRun driving = RunQueryTool({QStringLiteral("driving"), twice});
                // A W01 copy that could not keep the force (said beforehand)
                // holds its blow among the samples its force's zero line is
                // taken from: no value of the driving table is the blow's,
                // and the table leaves it out, saying why.
                if (Names(saved, "Force") && std::string(format) == "W01") {
                    EXPECT_EQ(driving.exitCode, 1);
                    EXPECT_NE(driving.err.find("zero line"), std::string::npos) << driving.err;
                } else {
                    ASSERT_EQ(driving.exitCode, 0) << driving.err;
                    const QJsonObject row = Json(driving)[QStringLiteral("blows")].toArray().at(0).toObject();
                    EXPECT_EQ(Fields(row[QStringLiteral("time")].toString()),
                              Fields(base[QStringLiteral("test_info")].toObject()[QStringLiteral("test_time")].toString()));
                }
                // The section, or its name in the list.
                if (std::fabs(Number(again, "params", "perimeter") - Number(base, "params", "perimeter")) > 1e-4) {
                    EXPECT_TRUE(Names(saved, "Pile Section")) << saved.err;
                }
                // Samples spread or thinned, or an interval the format
                // rounds, change the time axis: said beforehand.
                if (Names(saved, "Samples") || Names(saved, "Sample Interval") || Names(saved, "Force"))
                    continue;
                // Of the samples kept, the drift notice and DFN's note: a
                // format that keeps them in counts (W01, .000) names the
                // figures of a copy that states others beforehand, and only
                // then; the VMD family states them as the record does. (A
                // QTV file's DFN is its last sample, the others' the mean
                // of the last 100: its note differs by that rule.)
                const auto driftText = [](const QJsonObject& json, const char* key) {
                    return json[QStringLiteral("drift")].toObject()[QLatin1String(key)].toString();
                };
                const bool driftStated = driftText(again, "notice") == driftText(base, "notice")
                                         && driftText(again, "set_note") == driftText(base, "set_note");
                const std::string kind = format;
                if (kind == "000" || kind == "W01") {
                    EXPECT_EQ(Names(saved, "Drift correction"), !driftStated)
                        << driftText(base, "notice").toStdString() << " / " << driftText(again, "notice").toStdString()
                        << "\n" << driftText(base, "set_note").toStdString() << " / "
                        << driftText(again, "set_note").toStdString() << "\n" << saved.err;
                } else if (kind != "QTV") {
                    EXPECT_TRUE(driftStated) << driftText(again, "set_note").toStdString();
                }
                // The drift correction is judged from the recorded
                // accelerations in the copy as in the original: a record cut
                // while the pile still moves is worked as measured in both,
                // and what a correction takes off is the same within the
                // format's rounding (a numbered text file's velocity in
                // whole counts).
                const std::string name = format;
                const double peak = Number(base, "drift", "zv_peak");
                const double moved = Number(base, "drift", "zv_moved");
                const double share = name == "000" ? 0.01 : name == "W01" ? 0.01 : 0.0002;
                EXPECT_EQ(again[QStringLiteral("drift")].toObject()[QStringLiteral("may_end_before_rest")],
                          base[QStringLiteral("drift")].toObject()[QStringLiteral("may_end_before_rest")]);
                EXPECT_NEAR(Number(again, "drift", "zv_moved"), moved, share * peak + 0.05);
                EXPECT_EQ(base[QStringLiteral("drift")].toObject()[QStringLiteral("may_end_before_rest")].toBool(),
                          shape.cutFrom > 0);
                // Values from the force and velocity: within 1 % (the
                // counts of QTV, .000 and W01 keep the force to well under
                // 0.5 %, the accelerations to half a count a sample). A
                // blow the format moved later keeps its own times: the rise
                // and 2L/c within one sample.
                const double dt = static_cast<double>(shape.dtMs) * std::max(1.0, shape.count / 1024.0);
                // An impact a W01 file moves later is said.
                if (std::fabs(Number(again, "case", "t0") - Number(base, "case", "t0")) > 1.01 * dt) {
                    EXPECT_TRUE(Names(saved, "Impact (moved ")) << saved.err;
                }
                EXPECT_NEAR(Number(again, "case", "t1") - Number(again, "case", "t0"),
                            Number(base, "case", "t1") - Number(base, "case", "t0"), 1.01 * dt);
                EXPECT_NEAR(Number(again, "case", "t2") - Number(again, "case", "t1"),
                            Number(base, "case", "t2") - Number(base, "case", "t1"), 1.01 * dt);
                const bool sameJc = std::fabs(Number(again, "params", "jc") - Number(base, "params", "jc")) < 1e-6;
                if (!sameJc) {
                    EXPECT_TRUE(Names(saved, "Jc")) << saved.err;
                }
                for (const char* key : {"FMX", "VMX", "EMX", "DMX", "CSX", "RSP", "RMX"}) {
                    if (!sameJc && (std::string(key) == "RSP" || std::string(key) == "RMX"))
                        continue;
                    const double expected = Number(base, "case", key);
                    EXPECT_NEAR(Number(again, "case", key), expected, 0.01 * std::fabs(expected)) << key;
                }
                EXPECT_NEAR(Number(again, "case", "BETA"), Number(base, "case", "BETA"), 0.02);
                EXPECT_EQ(again[QStringLiteral("case")].toObject()[QStringLiteral("class")],
                          base[QStringLiteral("case")].toObject()[QStringLiteral("class")]);
            }
        }
    }
}

} // namespace

namespace {

// A record that states no section: the program's perimeter of 1 m, "not
// given" (the sample's numbered text file). Saved as .VMD3 it reopened as
// the 1 m square, 4 m round, unsaid, and the fit of the copy gave a unit
// shaft resistance of 12.7 kPa for 50.5. Saved into every format and again
// from the copy, it reopens with its perimeter, or a save named the section
// before it wrote.
TEST(SaveAsRoundTripTest, ARecordWithoutASectionKeepsItsPerimeterOrSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = QString::fromStdString(Sample("P07-20.000"));
    const ToolRun opened = RunQueryTool({QStringLiteral("open"), source});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    ASSERT_EQ(Number(Json(opened), "params", "perimeter"), 1.0);
    for (const char* format : {"QTV", "000", "VMD", "VMD2", "VMD3", "W01"}) {
        SCOPED_TRACE(format);
        const QString once = dir.filePath(QStringLiteral("once.") + QLatin1String(format));
        const QString twice = dir.filePath(QStringLiteral("twice.") + QLatin1String(format));
        const ToolRun first = RunQueryTool({QStringLiteral("save-as"), source, QStringLiteral("--out"), once});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        const ToolRun second = RunQueryTool({QStringLiteral("save-as"), once, QStringLiteral("--out"), twice});
        ASSERT_EQ(second.exitCode, 0) << second.err;
        const ToolRun reopened = RunQueryTool({QStringLiteral("open"), twice});
        ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
        if (Number(Json(reopened), "params", "perimeter") != 1.0) {
            EXPECT_TRUE(Names(first, "Pile Section (none given: reopens as the 1 m square, circumference 4.00 m)"))
                << first.err;
        } else {
            EXPECT_FALSE(Names(first, "Pile Section")) << first.err;
        }
    }
}

} // namespace
