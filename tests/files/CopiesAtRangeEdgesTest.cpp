// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// Every copy holds the blow it was given. A record written by Save As in
// every format of the program's own list (SaveAsChoice::Extensions)
// reopens with that format's reader as the blow it was: its test date and
// time, or none where it had none, and its samples' interval to the
// nearest whole microsecond (exact in W01). Or the copy is refused before
// anything is written, naming the value, and the file of that name the
// engineer agreed to replace is still the one that was there. The records
// stand at the edges of the ranges the readers hold a record to and one
// step past them: test dates of 1979/1980, 2037/2038 and 2079, dates that
// are no day and no date at all, in a zone east and one west of UTC; the
// interval of the kept samples, 1 µs to 200 µs; 64 to 4,096 samples.
#include "FrameState.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CTestFileList.h"
#include "DataFileType.h"
#include "DateText.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "OpenFixture.h"
#include "SaveAsChoice.h"
#include "TestPaths.h"
#include "X01Record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// What the engineer reads of a record's date: the day and the time of
// day, or no date.
struct Dated {
    bool dated = false;
    CalendarDate date;
    int hour = -1;
    int minute = -1;
    int second = -1;
};

Dated DatedBy(const std::string& dateText, const std::string& timeText)
{
    Dated d;
    d.dated = ParseDateText(dateText, d.date);
    if (d.dated)
        MathOperation::ParseTime(timeText, d.hour, d.minute, d.second);
    return d;
}

Dated DatedBy(const CTestInfo& info)
{
    return DatedBy(info.m_strTestDate, info.m_strTestTime);
}

Dated Day(int year, int month, int day, int hour, int minute, int second)
{
    return Dated{true, CalendarDate{year, month, day}, hour, minute, second};
}

void ExpectSameDate(const Dated& copy, const Dated& record)
{
    EXPECT_EQ(copy.dated, record.dated);
    if (!copy.dated || !record.dated)
        return;
    EXPECT_EQ(copy.date, record.date);
    EXPECT_EQ(copy.hour, record.hour);
    EXPECT_EQ(copy.minute, record.minute);
    EXPECT_EQ(copy.second, record.second);
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The samples a format keeps of a blow of n, as the program's description
// of the formats gives them: .VMD3 its own, the numbered text file 512 or
// 1,024, X01 1,024, the others their own up to 1,024.
int KeptSamples(const std::string& ext, int n)
{
    if (ext == "VMD3")
        return n;
    if (ext == "000")
        return n == 512 ? 512 : 1024;
    if (ext == "X01")
        return 1024;
    return std::min(n, 1024);
}

// A .VMD3 record of one blow: samples at intervalUs, a pile of length
// below the gauges at c_L = 3.9 km/s, dated 2023.
void WriteBlow(const std::string& path, int samples, int intervalUs, float length, bool noiseOnly = false)
{
    vmdfix::Layout layout;
    layout.magic = "QTVPDA5FX";
    layout.samples = samples;
    vmdfix::Image img = vmdfix::MakeImage(layout);
    const std::size_t h = vmdfix::BlowStart(layout, 1);
    img.PutF32(h + vmdfix::kPileLength, length);
    img.PutF32(h + vmdfix::kTestLength, length);
    img.PutF32(h + vmdfix::kEmbedded, length);
    img.PutF32(h + vmdfix::kSecondArea, 0.2f);
    img.PutF32(h + vmdfix::kArea, 0.2f);
    img.PutF32(h + vmdfix::kSecondDensity, 2400.0f);
    img.PutF32(h + vmdfix::kDensity, 2400.0f);
    img.PutF32(h + vmdfix::kOverallWaveSpeed, 3900.0f);
    img.PutF32(h + vmdfix::kWaveSpeed, 3900.0f);
    img.PutF32(h + vmdfix::kJc, 0.4f);
    img.PutI32(h + vmdfix::kTestTime, openfix::TestTime(1));
    for (std::size_t k = 0; k < 4; ++k) {
        img.PutF32(h + vmdfix::kAccelSens + 4 * k, openfix::kAccelSensitivity[k]);
        img.PutF32(h + vmdfix::kAccelReplay + 4 * k, 1.0f);
        img.PutF32(h + openfix::kStrainSensAt + 4 * k, openfix::kStrainSensitivity[k]);
        img.PutF32(h + vmdfix::kStrainReplay + 4 * k, 1.0f);
    }
    img.PutI32(h + vmdfix::kShape, 1);
    img.PutF32(h + vmdfix::kDims, 600.0f);
    img.PutI32(h + vmdfix::kInterval, intervalUs);
    // A blow: a half-sine over the first quarter of the record, the pile
    // at rest after it (500 m/s², 100 µε at the peak). Noise only: the
    // accelerometers hold electrical noise of 2 to 5 m/s² either way and
    // the gauges zeros.
    const std::size_t n = static_cast<std::size_t>(samples);
    const std::size_t quarter = n / 4;
    constexpr double kNoise[] = {3.0, -4.0, 2.0, -5.0, 4.0, -2.0, 5.0, -3.0};
    for (std::size_t c = 0; c < 8; ++c) {
        for (std::size_t i = 0; i < n; ++i) {
            const double pulse = i < quarter ? std::sin(3.141592653589793 * static_cast<double>(i)
                                                        / static_cast<double>(quarter))
                                             : 0.0;
            const double accel = noiseOnly ? kNoise[(i + c) % std::size(kNoise)] : 500.0 * pulse;
            img.PutF32(h + vmdfix::kHeaderSize + (c * n + i) * 4,
                       static_cast<float>(c < 4 ? accel : noiseOnly ? 0.0 : 1e-4 * pulse));
        }
    }
    vmdfix::WriteFile(path, img.bytes);
}

class CopiesAtRangeEdgesTest : public openfix::OpenGround {
protected:
    openfix::TempFolder folder;
    RecordingMessageSink sink;

    std::unique_ptr<FrameState> Open(const std::string& path)
    {
        auto frame = std::make_unique<FrameState>();
        sink.clear();
        if (!frame->OpenDataFile(path)) {
            std::string said;
            for (const RecordingMessageSink::Message& m : sink.messages())
                said += m.text + "\n";
            ADD_FAILURE() << path << " does not open: " << said;
            return nullptr;
        }
        return frame;
    }

    // What a save of the blow did: its copy reopened by the format's
    // reader, or why it was refused.
    struct Saved {
        bool written = false;
        std::string refusal;
        std::unique_ptr<FrameState> copy; // none for X01, which the program does not open
        Dated x01Date;                    // X01: as the file list reads it
    };

    // The blow written by Save As in the format of ext, as the command
    // writes it (the channels it offers, the list before writing answered
    // Save), over an older file of that name that the engineer agreed to
    // replace; then opened again. A refusal leaves that older file.
    Saved SaveAs(FrameState& frame, const std::string& name, const std::string& ext)
    {
        SaveAsChoice choice;
        choice.SetFileName(folder / (name + "." + ext), appSettings().m_nSensorMode);
        choice.ChooseFirstChannels(frame.GetBlowRecord());
        const std::string target = choice.GetTargetPath();
        const std::string older = "the older file of " + name + "\n";
        WriteText(target, older);
        choice.m_strAskedPath = target;
        sink.clear();
        Saved s;
        s.written = frame.OnSaveAs(choice);
        if (!s.written) {
            for (const RecordingMessageSink::Message& m : sink.messages())
                s.refusal += m.text;
            EXPECT_NE(s.refusal.find("Nothing was written"), std::string::npos) << s.refusal;
            EXPECT_EQ(ReadText(target), older) << "the file the refusal should have kept: " << target;
            return s;
        }
        if (DataFileType::GetPathType(target) == DataFileType::X01) {
            CX01File x01;
            x01.m_strPath = target;
            X01Record rec;
            EXPECT_TRUE(x01.Read(rec, 0)) << target << ": " << x01.GetFault();
            TestFileInfo listed;
            listed.m_strPath = target;
            listed.m_nType = DataFileType::X01;
            EXPECT_TRUE(listed.ReadDateTime());
            s.x01Date = DatedBy(listed.m_strDate, listed.m_strTime);
            return s;
        }
        s.copy = Open(target);
        return s;
    }
};

// A record dated at the edges of the years every format holds, or at none:
// written in every format, it reopens with the date and time it showed, or
// undated where it was undated. Only the VMD family, whose dates are
// seconds with no "none" in them, cannot hold an undated record: it
// refuses, naming it, where it wrote the time of saving (or 1970, which
// its reader refuses) over the file the engineer replaced.
TEST_F(CopiesAtRangeEdgesTest, EveryFormatKeepsTheDateOrItsAbsence)
{
    struct Source {
        const char* name;
        // A QTV file dated by its modification time, local; year 0 for a
        // numbered text file instead.
        int year, month, day, hour, minute, second;
        // The numbered text file's date and time of line 4.
        const char* date000;
        const char* time000;
        Dated shown; // what the record opens with, worked out by hand
    };
    const Dated none;
    const std::vector<Source> sources = {
        // QTV: a file time outside 1980 to 2037 is no date of the test.
        {"qtv-1979", 1979, 12, 31, 23, 30, 0, "", "", none},
        {"qtv-1980", 1980, 1, 1, 0, 30, 0, "", "", Day(1980, 1, 1, 0, 30, 0)},
        {"qtv-2037", 2037, 12, 31, 23, 30, 0, "", "", Day(2037, 12, 31, 23, 30, 0)},
        {"qtv-2038", 2038, 6, 15, 12, 0, 0, "", "", none},
        {"qtv-2079", 2079, 6, 15, 12, 0, 0, "", "", none},
        // The numbered text file: days that are no day, a month name the
        // analysers never write ("april", "Dec"), the ends of the two-digit
        // years, and the 24:00 and 60th second that W01 carries on.
        {"pda-feb29", 0, 0, 0, 0, 0, 0, "29-February-23", "09:53:45", none},
        {"pda-jan32", 0, 0, 0, 0, 0, 0, "32-January-25", "09:53:45", none},
        {"pda-april", 0, 0, 0, 0, 0, 0, "18-april-25", "09:53:45", none},
        {"pda-dec37", 0, 0, 0, 0, 0, 0, "31-Dec-37", "09:53:45", none},
        {"pda-1980", 0, 0, 0, 0, 0, 0, "01-January-80", "00:30:00", Day(1980, 1, 1, 0, 30, 0)},
        {"pda-2037", 0, 0, 0, 0, 0, 0, "31-December-37", "23:30:00", Day(2037, 12, 31, 23, 30, 0)},
        {"pda-24h", 0, 0, 0, 0, 0, 0, "18-April-25", "24:00:00", Day(2025, 4, 19, 0, 0, 0)},
        {"pda-60s", 0, 0, 0, 0, 0, 0, "18-April-25", "23:59:60", Day(2025, 4, 19, 0, 0, 0)},
        // A clock past 24:00:00 is no time, never half past midnight of the
        // next day; 24:00 of the last day a test has is past it.
        {"pda-24h30", 0, 0, 0, 0, 0, 0, "18-April-25", "24:30:00", none},
    };
    const std::string qtv = ReadText(Sample("P07-20.QTV"));
    const std::string pda = ReadText(Sample("P07-20.000"));
    ASSERT_FALSE(qtv.empty());
    ASSERT_NE(pda.find("18-April-25  09:53:45"), std::string::npos);

    for (const char* tz : {"CST-8", "EST5"}) {
        const openfix::TimeZoneScope inZone(tz);
        for (const Source& src : sources) {
            SCOPED_TRACE(std::string(src.name) + " in " + tz);
            std::string path;
            if (src.year != 0) {
                path = folder / (std::string(src.name) + ".QTV");
                WriteText(path, qtv);
                struct timespec times[2] = {};
                times[0].tv_sec = LocalTime(src.year, src.month, src.day, src.hour, src.minute, src.second);
                times[1] = times[0];
                ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
            } else {
                path = folder / (std::string(src.name) + ".000");
                std::string text = pda;
                text.replace(text.find("18-April-25  09:53:45"), 21,
                             std::string(src.date000) + "  " + src.time000);
                WriteText(path, text);
            }
            const auto record = Open(path);
            ASSERT_NE(record, nullptr);
            const CTestInfo& info = record->GetTestInfo();
            ExpectSameDate(DatedBy(info), src.shown);
            // Where a date is shown, an undated record says it holds none,
            // never the clock's time of opening.
            if (!src.shown.dated) {
                EXPECT_EQ(info.m_strTestTime, "/");
            }

            for (const std::string& ext : SaveAsChoice::Extensions()) {
                SCOPED_TRACE(ext);
                const Saved saved = SaveAs(*record, std::string(src.name) + "-" + tz + "-copy", ext);
                const bool seconds = ext.starts_with("VMD");
                if (seconds && !src.shown.dated) {
                    EXPECT_FALSE(saved.written);
                    EXPECT_NE(saved.refusal.find("no test date"), std::string::npos) << saved.refusal;
                    continue;
                }
                ASSERT_TRUE(saved.written) << saved.refusal;
                if (ext == "X01") {
                    ExpectSameDate(saved.x01Date, src.shown);
                    continue;
                }
                if (saved.copy == nullptr)
                    continue; // Open has told why
                ExpectSameDate(DatedBy(saved.copy->GetTestInfo()), src.shown);
                if (!src.shown.dated) {
                    EXPECT_EQ(saved.copy->GetTestInfo().m_strTestTime, "/");
                }
            }
        }
    }
}

// A blow at the edges of the sampling every reader takes (1 to 200 µs, up
// to 4,096 samples) and one step past them, as a .VMD3 record holds it:
// every format either reopens it with its kept samples at the nearest
// whole microsecond to the blow's own spacing (W01 exactly), or refuses
// it, naming the interval, where the kept samples would stand further
// apart than any instrument samples.
TEST_F(CopiesAtRangeEdgesTest, EveryFormatKeepsTheIntervalToTheNearestMicrosecond)
{
    struct Source {
        int samples;
        int intervalUs;
        float length; // m, within what the record reaches at c_L = 3.9 km/s
    };
    const std::vector<Source> sources = {
        {64, 200, 10.0f},     // 1,024 kept 12.5 µs apart: 13 µs in .000
        {1024, 1, 1.5f},      // the shortest interval
        {1024, 200, 20.0f},   // the longest
        {1324, 50, 20.0f},    // 1,024 kept 64.65 µs apart: 65 µs, never 64
        {2048, 100, 20.0f},   // 1,024 kept 200 µs apart
        {2050, 100, 20.0f},   // 200.2 µs: 200 in whole µs, past 200 in W01
        {2056, 100, 20.0f},   // 200.8 µs: 201, past every reader's
        {4096, 50, 20.0f},    // the most samples, 1,024 kept 200 µs apart
        {4096, 100, 20.0f},   // 400 µs apart
    };
    for (const Source& src : sources) {
        const std::string name = "blow-" + std::to_string(src.samples) + "-at-" + std::to_string(src.intervalUs);
        SCOPED_TRACE(name);
        const std::string path = folder / (name + ".VMD3");
        WriteBlow(path, src.samples, src.intervalUs, src.length);
        const auto record = Open(path);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->GetBlowRecord().GetCount(), src.samples);

        for (const std::string& ext : SaveAsChoice::Extensions()) {
            SCOPED_TRACE(ext);
            const int kept = KeptSamples(ext, src.samples);
            const double apartUs = static_cast<double>(src.intervalUs) * src.samples / kept;
            const bool exact = ext == "W01";
            const double storedUs = exact ? apartUs : std::round(apartUs);
            const Saved saved = SaveAs(*record, name + "-copy", ext);
            // X01 keeps no interval of its own (its reader works it out from
            // the pile's length and wave speed): it is written and read back.
            if (ext == "X01") {
                EXPECT_TRUE(saved.written) << saved.refusal;
                continue;
            }
            const bool holdable = storedUs >= 1.0 && storedUs <= 200.0;
            ASSERT_EQ(saved.written, holdable) << saved.refusal;
            if (!saved.written) {
                EXPECT_NE(saved.refusal.find("sample interval"), std::string::npos) << saved.refusal;
                continue;
            }
            if (saved.copy == nullptr)
                continue; // Open has told why
            const CBlowRecord& copy = saved.copy->GetBlowRecord();
            EXPECT_EQ(copy.GetCount(), kept);
            // Whole microseconds round; W01 keeps seconds in double precision.
            EXPECT_NEAR(static_cast<double>(copy.GetDt()) * 1000.0, apartUs, exact ? 1e-3 : 0.5 + 1e-3);
        }
    }
}

// A record none of whose channels measured a blow (its accelerometers
// noise only, its gauges zeros; 16 samples, 3.2 ms) opens, but a copy of
// it would hold zeros only, which every reader refuses as no blow: no
// format writes it, and the file of that name stays.
TEST_F(CopiesAtRangeEdgesTest, ABlowNoChannelMeasuredIsCopiedByNoFormat)
{
    const std::string path = folder / "short.VMD3";
    WriteBlow(path, 16, 200, 3.0f, true);
    const auto record = Open(path);
    ASSERT_NE(record, nullptr);
    for (const std::string& ext : SaveAsChoice::Extensions()) {
        SCOPED_TRACE(ext);
        const Saved saved = SaveAs(*record, "short-copy", ext);
        EXPECT_FALSE(saved.written);
        EXPECT_NE(saved.refusal.find("no channel that measured the blow"), std::string::npos) << saved.refusal;
    }
}

} // namespace
