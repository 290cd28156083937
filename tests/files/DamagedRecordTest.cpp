// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Records whose sampling or samples cannot be a measured blow: refused at
// the open with the file and the reason, never shown as a pile with flat
// waves or capacities no pile has; in a record of several blows the damaged
// blow is marked invalid and said, the others open.
#include "FrameState.h"

#include "CBlowRecord.h"
#include "CCasFile.h"
#include "CQtvFile.h"
#include "CStrainChannel.h"
#include "CVmdFile.h"
#include "CaseReflection.h"
#include "DrivingRecordJob.h"
#include "MessageSink.h"
#include "OpenFixture.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

using openfix::EventLog;
using openfix::TempFolder;
using openfix::VmdSpec;

namespace {

const std::string kSamples = SamplesDir();
const std::string kRange = " (a measured blow has 1 to 200 µs)";

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

class DamagedRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
        frame.SetObserver(&log);
        // The record open before: it must stay, with its title.
        ASSERT_TRUE(frame.OpenDataFile(kSamples + "/P07-20.QTV"));
        title = frame.GetTitle();
        log.events.clear();
    }

    // Opens path and checks the refusal: one message naming the file and
    // the reason, the previous record, its title and its panel untouched.
    void ExpectRefused(const std::string& path, const std::string& reason)
    {
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.OpenDataFile(path));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "Cannot open " + path + ":\n" + reason);
        EXPECT_EQ(frame.GetFilePath(), kSamples + "/P07-20.QTV");
        EXPECT_EQ(frame.GetTitle(), title);
        for (const std::string& e : log.events)
            EXPECT_TRUE(e != "title" && e != "side" && e != "blow all") << e;
        log.events.clear();
    }

    // The bytes of the sample CASE result record with damage done to its
    // data block, written by the record's own writer.
    std::vector<std::uint8_t> DamagedCas(const std::function<void(CasDataBlock&)>& damage)
    {
        CCasFile rec;
        EXPECT_TRUE(rec.Read(kSamples + "/P12.cas"));
        damage(rec.GetCaseData());
        const std::string path = folder / "damaged.cas";
        EXPECT_TRUE(rec.Write(path));
        return vmdfix::ReadFile(path);
    }

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    TempFolder folder;
    EventLog log;
    FrameState frame;
    std::string title;
};

} // namespace

// A numbered text record cut anywhere after its VEL: line. The sample
// counts come from the 16 values of each row of the wide layout: 64 rows
// per block of 1024 samples.
TEST_F(DamagedRecordTest, CutNumberedTextIsRefusedWithTheSamplesItHolds)
{
    const std::vector<std::uint8_t> whole = vmdfix::ReadFile(kSamples + "/P07-20.000");
    const std::string text(whole.begin(), whole.end());
    // Where each of the file's lines ends (after its CR LF).
    std::vector<std::size_t> lineEnd;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            lineEnd.push_back(i + 1);
    ASSERT_EQ(lineEnd.size(), 141u);
    const auto afterLine = [&](int line) { return lineEnd[static_cast<std::size_t>(line - 1)]; };
    struct Case {
        const char* name;
        std::size_t keep;
        const char* reason;
    };
    const Case cases[] = {
        {"right after VEL:", afterLine(12), "velocity block cut after 0 of 1024 samples"},
        {"after 10 velocity rows", afterLine(22), "velocity block cut after 160 of 1024 samples"},
        {"inside a velocity row", afterLine(22) + 15, "velocity block cut after 163 of 1024 samples"},
        {"right after FOR:", afterLine(77), "force block cut after 0 of 1024 samples"},
        {"after 40 force rows", afterLine(117), "force block cut after 640 of 1024 samples"},
        {"inside the last value", text.size() - 2 - 5, "force block cut after 1023 of 1024 samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / (std::string("cut-") + std::to_string(c.keep) + ".000");
        vmdfix::WriteFile(path, Bytes(text.substr(0, c.keep)));
        ExpectRefused(path, std::string("000 File Not Open: ") + c.reason + ".");
    }
    // Only the line end after the last value missing: every sample is there.
    const std::string path = folder / "no-last-line-end.000";
    vmdfix::WriteFile(path, Bytes(text.substr(0, text.size() - 2)));
    EXPECT_TRUE(frame.OpenDataFile(path));
}

// Sampling no instrument records, in each format that states it.
TEST_F(DamagedRecordTest, SamplingNoInstrumentRecordsIsRefusedWithTheValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto vmd = [this](const std::string& name, const std::function<void(vmdfix::Image&)>& damage) {
        vmdfix::Image img = openfix::MakeVmd(VmdSpec{});
        damage(img);
        vmdfix::WriteFile(folder / name, img.bytes);
        return folder / name;
    };
    const std::size_t blow1 = vmdfix::BlowStart(vmdfix::Layout{}, 1);
    const auto qtv = [this](const std::string& name, float dtMs, float sample) {
        CQtvFile rec;
        EXPECT_TRUE(rec.Read(kSamples + "/P07-20.QTV"));
        rec.m_fDt = dtMs;
        rec.m_Channels[2][99] = sample;
        EXPECT_TRUE(rec.Write(folder / name));
        return folder / name;
    };
    const auto cas = [this](const std::string& name, float dtMs, float force) {
        CCasFile rec;
        EXPECT_TRUE(rec.Read(kSamples + "/P12.cas"));
        rec.GetCaseData().dt = dtMs;
        rec.GetCaseData().force[4] = force;
        EXPECT_TRUE(rec.Write(folder / name));
        return folder / name;
    };
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {vmd("zero.VMD", [&](vmdfix::Image& i) { i.PutI32(blow1 + vmdfix::kInterval, 0); }),
         ".VMD File Error: sample interval 0 µs" + kRange + "."},
        {vmd("negative.VMD", [&](vmdfix::Image& i) { i.PutI32(blow1 + vmdfix::kInterval, -20); }),
         ".VMD File Error: sample interval -20 µs" + kRange + "."},
        {vmd("huge.VMD", [&](vmdfix::Image& i) { i.PutI32(blow1 + vmdfix::kInterval, 2147483647); }),
         ".VMD File Error: sample interval 2147483647 µs" + kRange + "."},
        {vmd("nan.VMD", [&](vmdfix::Image& i) { i.PutF32(blow1 + vmdfix::kHeaderSize + 4 * 1024 * 4 + 4 * 7, nan); }),
         ".VMD File Error: channel e1 sample 8 is not a number."},
        {qtv("zero.QTV", 0.0f, 0.0f), "File Not Open: sample interval 0 µs" + kRange + "."},
        {qtv("negative.QTV", -0.005f, 0.0f), "File Not Open: sample interval -5 µs" + kRange + "."},
        {qtv("nan.QTV", 0.05f, nan), "File Not Open: channel e1 sample 100 is not a number."},
        {cas("zero.cas", 0.0f, 0.0f), "File Not Open: sample interval 0 µs" + kRange + "."},
        {cas("huge.cas", 1e30f, 0.0f), "File Not Open: sample interval 1e+33 µs" + kRange + "."},
        {cas("nan.cas", 0.05f, nan), "File Not Open: force sample 5 is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ExpectRefused(c.path, c.reason);
    }
    // A numbered text whose frequency gives one sample a second.
    const std::vector<std::uint8_t> whole = vmdfix::ReadFile(kSamples + "/P07-20.000");
    std::string text(whole.begin(), whole.end());
    const std::size_t fre = text.find("FRE: 20000");
    ASSERT_NE(fre, std::string::npos);
    text.replace(fre, 10, "FRE: 1    ");
    vmdfix::WriteFile(folder / "slow.000", Bytes(text));
    ExpectRefused(folder / "slow.000", "000 File Not Open: sample interval 1000000 µs" + kRange + ".");
}

// In a record of several blows only the damaged blow is left out: opening
// at the first sound blow, switching to a damaged one keeps the blow shown.
TEST_F(DamagedRecordTest, ADamagedBlowIsMarkedInvalidAndTheOthersOpen)
{
    VmdSpec recipe;
    recipe.blows = 3;
    const vmdfix::Layout layout{recipe.magic, recipe.kind, 50, 166, 1024, 3};
    vmdfix::Image img = openfix::MakeVmd(recipe);
    img.PutI32(vmdfix::BlowStart(layout, 2) + vmdfix::kInterval, 0);
    const std::string middle = folder / "middle.VMD";
    vmdfix::WriteFile(middle, img.bytes);
    {
        RecordingMessageSink sink;
        ASSERT_TRUE(frame.OpenDataFile(middle));
        EXPECT_EQ(sink.count(), 0u);
        EXPECT_EQ(frame.GetCurrentBlow(), 1);
        EXPECT_TRUE(frame.SelectHammerBlow(3, 0));
        EXPECT_FALSE(frame.SelectHammerBlow(2, 0));
        EXPECT_EQ(frame.GetCurrentBlow(), 3);
        EXPECT_TRUE(frame.IsHammerMarkedInvalid(2));
        EXPECT_FALSE(frame.IsHammerMarkedInvalid(3));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "Blow 2 of " + middle + " cannot be shown (sample interval 0 µs" + kRange
                                               + "); it is marked invalid.");
    }

    img = openfix::MakeVmd(recipe);
    img.PutI32(vmdfix::BlowStart(layout, 1) + vmdfix::kInterval, -1);
    const std::string first = folder / "first.VMD";
    vmdfix::WriteFile(first, img.bytes);
    {
        RecordingMessageSink sink;
        ASSERT_TRUE(frame.OpenDataFile(first));
        EXPECT_EQ(frame.GetCurrentBlow(), 2);
        EXPECT_TRUE(frame.IsHammerMarkedInvalid(1));
        EXPECT_FALSE(frame.IsHammerMarkedInvalid(2));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "Blow 1 of " + first + " cannot be shown (sample interval -1 µs" + kRange
                                               + "); it is marked invalid.");
    }

    // No sound blow at all: the record is refused with blow 1's reason.
    for (int b = 1; b <= 3; ++b)
        img.PutI32(vmdfix::BlowStart(layout, b) + vmdfix::kInterval, 0);
    const std::string none = folder / "none.VMD";
    vmdfix::WriteFile(none, img.bytes);
    ASSERT_TRUE(frame.OpenDataFile(kSamples + "/P07-20.QTV"));
    title = frame.GetTitle();
    log.events.clear();
    ExpectRefused(none, ".VMD File Error: blow 1: sample interval 0 µs" + kRange + ".");
}

namespace {

// The reasons a pile's value is refused with, worked from the ranges a pile
// has: a length, an area and a density above 0, a wave speed of 1500 to
// 10000 m/s, Jc a fraction.
std::string Length(const std::string& value)
{
    return "test length (below the gauges) " + value + " m (a pile has 1 to 1000 m)";
}
std::string Area(const std::string& value)
{
    return "area " + value + " m² (a pile has 0.0001 to 20 m²)";
}
std::string Speed(const std::string& name, const std::string& value)
{
    return name + " " + value + " m/s (a pile has 1500 to 10000 m/s)";
}
std::string Density(const std::string& value)
{
    return "density " + value + " kg/m³ (a pile has 100 to 23000 kg/m³)";
}
std::string JcFault(const std::string& value)
{
    return "Jc " + value + " (a pile has 0 to 1)";
}
std::string Gain(const std::string& channel, const std::string& name, const std::string& value)
{
    // A sensor's sensitivity is above 0; a replay factor is bounded in size.
    const std::string range = name == "sensitivity" ? " (a sensor has 0.0001 to 1000000)" : " (at most 1000000 in size)";
    return "channel " + channel + ": " + name + " " + value + range;
}

// Bytes of a file with one value put at an offset, as a damaged copy holds
// it.
template <typename T>
std::vector<std::uint8_t> With(std::vector<std::uint8_t> bytes, std::size_t offset, T value)
{
    // An offset past the copy is the fixture's fault: the copy is left
    // whole rather than written beyond its end.
    if (sizeof value > bytes.size() || offset > bytes.size() - sizeof value) {
        ADD_FAILURE() << "offset " << offset << " is past the " << bytes.size() << " bytes";
        return bytes;
    }
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

// Where the f64 payload of a W01 record of that item and group starts: its
// head is the item, the group and the payload length 8.
std::size_t W01Value(const std::vector<std::uint8_t>& bytes, std::uint8_t item, std::uint8_t group)
{
    const std::array<std::uint8_t, 4> head{item, group, 8, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
    EXPECT_NE(at, bytes.end()) << int{item} << "/" << int{group};
    return static_cast<std::size_t>(at - bytes.begin()) + head.size();
}

} // namespace

// One header value changed in a copy of a record gave a pile nobody has,
// shown without a word: a test length of NaN made L and t2 NaN and the
// integrity report "Beta 1.00, Pile Level I"; a wave speed of -1 put t2
// 38 s before the impact; an area of -1 gave 1e9 J; a QTV wave speed of
// 32767 m/s gave 79,000 kN. Every format refuses every value the CASE
// values are computed from when no pile can have it, naming the value and
// the range a pile has.
TEST_F(DamagedRecordTest, PileValuesNoPileHasAreRefusedWithTheValueAndItsRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    std::vector<Case> cases;

    // The VMD family: one reader for the four extensions. The blow of the
    // fixture: L 20 m, c 4000 m/s, c_L 3900 m/s, 1024 samples at 50 µs.
    const std::size_t h = vmdfix::BlowStart(vmdfix::Layout{}, 1);
    const std::vector<std::uint8_t> vmd = openfix::MakeVmd(VmdSpec{}).bytes;
    struct VmdField {
        const char* name;
        std::function<std::vector<std::uint8_t>()> damage;
        std::string reason;
    };
    const VmdField vmdFields[] = {
        {"L nan", [&] { return With(vmd, h + vmdfix::kTestLength, nan); }, Length("nan")},
        {"L inf", [&] { return With(vmd, h + vmdfix::kTestLength, inf); }, Length("inf")},
        {"L 3e38", [&] { return With(vmd, h + vmdfix::kTestLength, 3e38f); }, Length("3e+38")},
        {"L 0", [&] { return With(vmd, h + vmdfix::kTestLength, 0.0f); }, Length("0")},
        {"c -1", [&] { return With(vmd, h + vmdfix::kWaveSpeed, -1.0f); }, Speed("wave speed", "-1")},
        {"c_L -1", [&] { return With(vmd, h + vmdfix::kOverallWaveSpeed, -1.0f); },
         Speed("overall wave speed", "-1")},
        {"area -1", [&] { return With(vmd, h + vmdfix::kArea, -1.0f); }, Area("-1")},
        {"density nan", [&] { return With(vmd, h + vmdfix::kDensity, nan); }, Density("nan")},
        {"Jc 1.5", [&] { return With(vmd, h + vmdfix::kJc, 1.5f); }, JcFault("1.5")},
        // 19.5 m at 3900 m/s: 2L/c = 10 ms, 200 samples at 50 µs. The
        // count of the test information is 1.
        {"count 1",
         [&] { return With(With(vmd, h + vmdfix::kTestLength, 19.5f), 50 + 60, std::int32_t{1}); },
         "sample count 1 (2L/c of 10 ms needs at least 200 samples at 50 µs)"},
        {"A1 sensitivity inf", [&] { return With(vmd, h + vmdfix::kAccelSens, inf); },
         Gain("A1", "sensitivity", "inf")},
        {"e2 replay nan", [&] { return With(vmd, h + vmdfix::kStrainReplay + 4, nan); },
         Gain("e2", "replay factor", "nan")},
        // A sensitivity no sensor has: a negative one turns the wave round,
        // a tiny one leaves the channel without its wave.
        {"A1 sensitivity -1", [&] { return With(vmd, h + vmdfix::kAccelSens, -1.0f); },
         Gain("A1", "sensitivity", "-1")},
        {"e1 sensitivity 1e-30", [&] { return With(vmd, h + vmdfix::kAccelSens + 48, 1e-30f); },
         Gain("e1", "sensitivity", "1e-30")},
        // An area beyond the largest bored pile's 19.6 m².
        {"area 100", [&] { return With(vmd, h + vmdfix::kArea, 100.0f); }, Area("100")},
        // The header's other numbers: a NaN hammer weight gave the blow an
        // energy transfer ratio of 0.
        {"W nan", [&] { return With(vmd, h + vmdfix::kHammerWeight, nan); }, "hammer weight nan kN (a number)"},
        {"H inf", [&] { return With(vmd, h + vmdfix::kDropHeight, inf); }, "drop height inf m (a number)"},
        {"pile length -inf", [&] { return With(vmd, h + vmdfix::kPileLength, -inf); },
         "pile length -inf m (a number)"},
        {"embedded nan", [&] { return With(vmd, h + vmdfix::kEmbedded, nan); }, "embedded length nan m (a number)"},
        {"section nan", [&] { return With(vmd, h + vmdfix::kDims + 4, nan); },
         "section dimension 2 nan mm (a number)"},
    };
    for (const char* extension : {"VMD", "VMD2", "VMD3", "VMDX"}) {
        for (const VmdField& f : vmdFields)
            cases.push_back({std::string(f.name) + "." + extension, f.damage(), ".VMD File Error: " + f.reason});
    }

    // QTV: L 19 m, the fields at their offsets in the file.
    const std::vector<std::uint8_t> qtv = vmdfix::ReadFile(kSamples + "/P07-20.QTV");
    cases.push_back({"L.QTV", With(qtv, 130, static_cast<double>(nan)), "File Not Open: " + Length("nan")});
    cases.push_back({"area.QTV", With(qtv, 147, -1.0), "File Not Open: " + Area("-1")});
    cases.push_back({"c.QTV", With(qtv, 203, std::int16_t{32767}), "File Not Open: " + Speed("wave speed", "32767")});
    cases.push_back({"c_L.QTV", With(qtv, 206, -1.0f), "File Not Open: " + Speed("overall wave speed", "-1")});
    cases.push_back({"density.QTV", With(qtv, 218, 0.0f), "File Not Open: " + Density("0")});
    cases.push_back({"Jc.QTV", With(qtv, 195, 2.0), "File Not Open: " + JcFault("2")});
    cases.push_back({"A1.QTV", With(qtv, 163, static_cast<double>(inf)),
                     "File Not Open: " + Gain("A1", "sensitivity", "inf")});
    // The sensitivity is stored × 98: -98 is -1, which gave RMX 10,099 kN
    // for 2,317 and 74 MPa of tension in a concrete pile. The message names
    // what the file holds too, which the engineer finds in it.
    cases.push_back({"A1 -1.QTV", With(qtv, 163, -98.0),
                     "File Not Open: " + Gain("A1", "sensitivity", "-1") + " (the file stores -98)"});
    cases.push_back({"e2 -1.5.QTV", With(qtv, 187, -1.5), "File Not Open: " + Gain("e2", "sensitivity", "-1.5")});
    cases.push_back({"area 100.QTV", With(qtv, 147, 100.0), "File Not Open: " + Area("100")});
    // The hammer weight and drop height (f32) follow the second density.
    cases.push_back({"W.QTV", With(qtv, 222, nan), "File Not Open: hammer weight nan kN (a number)"});
    cases.push_back({"H.QTV", With(qtv, 226, -inf), "File Not Open: drop height -inf m (a number)"});
    // 1,000 µs for 50 µs gave VMX 44.5 m/s and EMX 7,071 kJ from a 25 kJ
    // hammer.
    cases.push_back({"dt 1000.QTV", With(qtv, 138, std::int16_t{1000}),
                     "File Not Open: sample interval 1000 µs" + kRange});

    // W01: the blow group's values (f64), density stored × 9.81, speeds in
    // m/s; the accelerometer's factor is its sensitivity × 49000.
    const std::vector<std::uint8_t> w01 = vmdfix::ReadFile(kSamples + "/P07-20.W01");
    cases.push_back({"area.W01", With(w01, W01Value(w01, 3, 5), -1.0), "Damaged record: " + Area("-1")});
    cases.push_back({"L.W01", With(w01, W01Value(w01, 7, 5), 0.0), "Damaged record: " + Length("0")});
    cases.push_back({"density.W01", With(w01, W01Value(w01, 9, 5), static_cast<double>(nan)),
                     "Damaged record: " + Density("nan")});
    cases.push_back({"c_L.W01", With(w01, W01Value(w01, 10, 5), -1.0),
                     "Damaged record: " + Speed("overall wave speed", "-1")});
    cases.push_back({"c.W01", With(w01, W01Value(w01, 11, 5), -1.0), "Damaged record: " + Speed("wave speed", "-1")});
    cases.push_back({"Jc.W01", With(w01, W01Value(w01, 13, 5), -0.5), "Damaged record: " + JcFault("-0.5")});
    cases.push_back({"A1.W01", With(w01, W01Value(w01, 9, 6), static_cast<double>(inf)),
                     "Damaged record: " + Gain("A1", "sensitivity", "inf")});
    cases.push_back({"A1 -1.W01", With(w01, W01Value(w01, 9, 6), -49000.0),
                     "Damaged record: " + Gain("A1", "sensitivity", "-1") + " (the file stores -49000)"});

    // The other analyser's numbered text: LE and SP outside what the
    // format takes, AR 0 cm².
    const std::vector<std::uint8_t> whole = vmdfix::ReadFile(kSamples + "/P07-20.000");
    const std::string text(whole.begin(), whole.end());
    const auto edited = [&text](const std::string& from, const std::string& to) {
        std::string t = text;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
        return Bytes(t);
    };
    const std::string le = " (a pile has 1 to 1000 m)";
    cases.push_back({"LE 0.000", edited("\n 19.0   2.45", "\n  0.0   2.45"), "000 File Not Open: LE 0 m" + le});
    cases.push_back({"LE -1.000", edited("\n 19.0   2.45", "\n -1.0   2.45"), "000 File Not Open: LE -1 m" + le});
    cases.push_back({"SP 0.000", edited("\n 19.0   2.45", "\n 19.0   0.00"),
                     "000 File Not Open: SP 0 (a pile's specific weight is 0.1 to less than 10 t/m³, 10 to 100 "
                     "kN/m³, or more than 100 and less than 10000 kg/m³)"});
    cases.push_back({"AR 0.000", edited("  1600  399", "     0  399"), "000 File Not Open: " + Area("0")});
    // A force sample that is not a number was read as 0 kN (EMX 17,665 ->
    // 17,410). The force block starts after FOR: on line 77; on line 80,
    // row 2 of the block, the fifth column is sample 2 × 16 + 5 = 37.
    {
        std::vector<std::size_t> lineStart{0};
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n')
                lineStart.push_back(i + 1);
        const std::size_t sample37 = lineStart[79] + 20;
        for (const auto& [token, told] : std::vector<std::pair<std::string, std::string>>{
                 {"  nan", "\"nan\""}, {"  inf", "\"inf\""}, {"     ", "blank"}, {"  #$%", "\"#$%\""},
                 {" 1e30", "\"1e30\""}}) {
            std::string t = text;
            t.replace(sample37, 5, token);
            cases.push_back({"force " + told + ".000", Bytes(t),
                             "000 File Not Open: line 80: force sample 37 is " + told + ", not a number"});
        }
    }

    // CASE result records: L 19 m, 1024 samples at 50 µs; c_L is what the
    // markers give, 2L / (t2 - t1).
    const auto cas = [this](const std::function<void(CasDataBlock&)>& damage) { return DamagedCas(damage); };
    cases.push_back({"L.cas", cas([&](CasDataBlock& d) { d.length = nan; }), "File Not Open: " + Length("nan")});
    cases.push_back({"area.cas", cas([](CasDataBlock& d) { d.area = -1.0f; }), "File Not Open: " + Area("-1")});
    cases.push_back({"c.cas", cas([](CasDataBlock& d) { d.waveSpeed = 0.5f; }),
                     "File Not Open: " + Speed("wave speed", "500")});
    cases.push_back({"density.cas", cas([](CasDataBlock& d) { d.density = 0.0f; }), "File Not Open: " + Density("0")});
    cases.push_back({"W.cas", cas([&](CasDataBlock& d) { d.hammerWeight = nan; }),
                     "File Not Open: hammer weight nan kN (a number)"});
    cases.push_back({"Jc.cas", cas([](CasDataBlock& d) { d.jc = 1.5f; }), "File Not Open: " + JcFault("1.5")});
    cases.push_back({"count.cas", cas([](CasDataBlock& d) { d.count = 1; }),
                     "File Not Open: sample count 1 (2L/c of 9.5 ms needs at least 190 samples at 50 µs)"});
    // 2 × 19 m / 0.5 ms = 76 km/s.
    cases.push_back({"markers.cas", cas([](CasDataBlock& d) {
                         d.t1 = 10.0f;
                         d.t2 = 10.5f;
                     }),
                     "File Not Open: the markers t1 and t2 give an " + Speed("overall wave speed", "76000")});
    cases.push_back({"A1.cas", cas([&](CasDataBlock& d) { d.accelSens[0] = nan; }),
                     "File Not Open: " + Gain("A1", "sensitivity", "nan")});
    cases.push_back({"e1 -1.cas", cas([&](CasDataBlock& d) { d.strainSens[0] = -1.0f; }),
                     "File Not Open: " + Gain("e1", "sensitivity", "-1")});
    // A first peak at or before the onset t0 = 7.8 ms recomputed c_L from
    // t1 (1.56 km/s for t1 = 0) and gave BETA 0 and class 3.
    for (const auto& [t1, told] : std::vector<std::pair<float, std::string>>{
             {-5.0f, "-5"}, {0.0f, "0"}, {1e-30f, "1e-30"}, {7.8f, "7.8"}}) {
        cases.push_back({"t1 " + told + ".cas", cas([t1](CasDataBlock& d) { d.t1 = t1; }),
                         "File Not Open: the peak marker t1 " + told + " ms is not after the onset marker t0 7.8 ms"});
    }
    // A peak past the record's end, 1023 × 0.05 = 51.15 ms, with t2 2L/c =
    // 9.5 ms after it.
    cases.push_back({"t1 past the end.cas", cas([](CasDataBlock& d) {
                         d.t1 = 52.0f;
                         d.t2 = 61.5f;
                     }),
                     "File Not Open: the peak marker t1 52 ms lies outside the record (the record lasts 0 to 51.15 "
                     "ms)"});
    // The peak far past the end with t2 where it was: it read as "t2 is not
    // after t1", which names the wrong marker.
    cases.push_back({"t1 1000 ms.cas", cas([](CasDataBlock& d) { d.t1 = 1000.0f; }),
                     "File Not Open: the peak marker t1 1000 ms lies outside the record (the record lasts 0 to 51.15 "
                     "ms)"});

    // Fit records: the case block at 256 (Jc first), the wave block at 289.
    const std::vector<std::uint8_t> fit = vmdfix::ReadFile(kSamples + "/P07-20.fit");
    const std::size_t wave = 289;
    cases.push_back({"Jc.fit", With(fit, 256, 2.0f), "Can't Open File: " + JcFault("2")});
    cases.push_back({"density.fit", With(fit, wave + 163864, -1.0f), "Can't Open File: " + Density("-1")});
    cases.push_back({"c.fit", With(fit, wave + 163872, 0.3f), "Can't Open File: " + Speed("wave speed", "300")});
    cases.push_back({"area.fit", With(fit, wave + 163876, inf), "Can't Open File: " + Area("inf")});
    cases.push_back({"L.fit", With(fit, wave + 163880, 0.0f), "Can't Open File: " + Length("0")});
    cases.push_back({"A2 -1.fit", With(fit, wave + 163888 + 4, -1.0f),
                     "Can't Open File: " + Gain("A2", "sensitivity", "-1")});
    // t1 at 25 in the case block; P07-20.fit holds 1024 samples at 50 µs.
    cases.push_back({"t1 1000 ms.fit", With(fit, 256 + 25, 1000.0f),
                     "Can't Open File: the peak marker t1 1000 ms lies outside the record (the record lasts 0 to "
                     "51.15 ms)"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        vmdfix::WriteFile(path, c.bytes);
        ExpectRefused(path, c.reason + ".");
    }
}

// A timber pile (500 to 1000 kg/m³) was refused from a numbered text file:
// SP 0.80 t/m³ fell outside the units the format's specific weight was read
// in, though the program takes 100 kg/m³ and up. It opens from every format
// that holds a density, with the density the file gives.
TEST_F(DamagedRecordTest, ATimberPileOpensFromEveryFormat)
{
    const std::vector<std::uint8_t> whole = vmdfix::ReadFile(kSamples + "/P07-20.000");
    const std::string text(whole.begin(), whole.end());
    const auto withSp = [&text](const std::string& sp) {
        std::string t = text;
        const std::size_t at = t.find("\n 19.0   2.45");
        EXPECT_NE(at, std::string::npos);
        t.replace(at + 8, 6, sp);
        return Bytes(t);
    };
    const std::vector<std::uint8_t> qtv = vmdfix::ReadFile(kSamples + "/P07-20.QTV");
    const std::vector<std::uint8_t> vmd = openfix::MakeVmd(VmdSpec{}).bytes;
    const std::vector<std::uint8_t> w01 = vmdfix::ReadFile(kSamples + "/P07-20.W01");
    const std::vector<std::uint8_t> fit = vmdfix::ReadFile(kSamples + "/P07-20.fit");
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        float density; // kg/m³
    };
    const Case cases[] = {
        {"SP t.000", withSp("  0.80"), 800.0f},
        {"SP kg.000", withSp("   650"), 650.0f},
        {"SP 1 t.000", withSp("  1.00"), 1000.0f},
        // The QTV reader's users take density 2 (offset 218).
        {"timber.QTV", With(With(qtv, 155, 600.0), 218, 600.0f), 600.0f},
        {"timber.VMD", With(vmd, vmdfix::BlowStart(vmdfix::Layout{}, 1) + vmdfix::kDensity, 700.0f), 700.0f},
        // W01 keeps the specific weight, 9.81 × the density.
        {"timber.W01", With(w01, W01Value(w01, 9, 5), 500.0 * 9.81), 500.0f},
        {"timber.cas", DamagedCas([](CasDataBlock& d) { d.density = 800.0f; }), 800.0f},
        {"timber.fit", With(fit, 289 + 163864, 900.0f), 900.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        vmdfix::WriteFile(path, c.bytes);
        RecordingMessageSink sink;
        ASSERT_TRUE(frame.OpenDataFile(path)) << (sink.count() > 0 ? sink.messages()[0].text : "");
        // The fit stored for the sample's concrete pile no longer matches:
        // the window says so, and opens it.
        EXPECT_EQ(sink.count(), c.name == "timber.fit" ? 1u : 0u);
        EXPECT_NEAR(frame.GetTestParams().density, c.density, c.density * 1e-5f);
    }
}

// A sensitivity of exactly 0 is how a record says a channel has no sensor
// (the program's own writers store it so): the record opens, the channel
// stays without data and the pair's other channel carries the wave. Only a
// sensitivity no sensor has is refused.
TEST_F(DamagedRecordTest, AChannelWithoutASensorLeavesThePairsOther)
{
    const std::vector<std::uint8_t> qtv = vmdfix::ReadFile(kSamples + "/P07-20.QTV");
    const std::string path = folder / "no e2 sensor.QTV";
    vmdfix::WriteFile(path, With(qtv, 187, 0.0));
    RecordingMessageSink sink;
    ASSERT_TRUE(frame.OpenDataFile(path));
    EXPECT_EQ(sink.count(), 0u);
    const CBlowRecord& blow = frame.GetBlowRecord();
    ASSERT_NE(blow.GetStrainChannel(0), nullptr);
    ASSERT_NE(blow.GetStrainChannel(1), nullptr);
    EXPECT_TRUE(blow.GetStrainChannel(0)->HasCurveToShow());
    EXPECT_FALSE(blow.GetStrainChannel(1)->HasCurveToShow());
}

// A CASE result stored from a blow whose gauges (or accelerometers)
// recorded nothing holds a force (or ZV) of zeros: it opens, so that its
// waves can be seen, but has no CASE value, and says which wave it lacks.
TEST_F(DamagedRecordTest, AStoredWaveThatRecordedNothingHasNoCaseValue)
{
    const struct {
        const char* name;
        std::function<void(CasDataBlock&)> damage;
        std::string fault;
    } cases[] = {
        {"no force.cas", [](CasDataBlock& d) { d.force.fill(0.0f); },
         "the blow has no force channel with data, so it has no CASE value"},
        {"no zv.cas", [](CasDataBlock& d) { d.zv.fill(-12.5f); },
         "the blow has no velocity channel with data, so it has no CASE value"},
        {"sound.cas", [](CasDataBlock&) {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        vmdfix::WriteFile(path, DamagedCas(c.damage));
        RecordingMessageSink sink;
        ASSERT_TRUE(frame.OpenDataFile(path));
        EXPECT_EQ(ShownBlowReflectionFault(frame), c.fault);
    }
}

// In a driving record only the blow with the damaged value is left out:
// the engineer switching to it is told which value, the blow shown stays.
TEST_F(DamagedRecordTest, ABlowWithAValueNoPileHasIsMarkedInvalid)
{
    VmdSpec recipe;
    recipe.blows = 3;
    const vmdfix::Layout layout{recipe.magic, recipe.kind, 50, 166, 1024, 3};
    const struct {
        const char* name;
        std::size_t offset;
        float value;
        std::string reason;
    } damages[] = {
        {"area", vmdfix::kArea, -1.0f, Area("-1")},
        // A sensor's sensitivity is the blow's too: only that blow is left out.
        {"sensitivity", vmdfix::kAccelSens + 4, -1.0f, Gain("A2", "sensitivity", "-1")},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        vmdfix::Image img = openfix::MakeVmd(recipe);
        img.PutF32(vmdfix::BlowStart(layout, 2) + d.offset, d.value);
        const std::string path = folder / (std::string(d.name) + ".VMDX");
        vmdfix::WriteFile(path, img.bytes);
        RecordingMessageSink sink;
        ASSERT_TRUE(frame.OpenDataFile(path));
        EXPECT_EQ(sink.count(), 0u);
        EXPECT_TRUE(frame.SelectHammerBlow(3, 0));
        EXPECT_FALSE(frame.SelectHammerBlow(2, 0));
        EXPECT_EQ(frame.GetCurrentBlow(), 3);
        EXPECT_TRUE(frame.IsHammerMarkedInvalid(2));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text,
                  "Blow 2 of " + path + " cannot be shown (" + d.reason + "); it is marked invalid.");
    }
}

namespace {

// Where sample i of channel ch (A1..A4, e1..e4) of blow b of a VMD-family
// record is stored: after the blow's 284-byte header, 8 channels of N
// samples each, the blows one after another from the offset the file's
// head gives (byte 18), N in the test information (from byte 14, + 60).
std::size_t VmdSampleOffset(const std::vector<std::uint8_t>& bytes, int blow, int ch, std::size_t i)
{
    std::int32_t info = 0;
    std::int32_t first = 0;
    std::int32_t samples = 0;
    std::memcpy(&info, bytes.data() + 14, sizeof info);
    std::memcpy(&first, bytes.data() + 18, sizeof first);
    std::memcpy(&samples, bytes.data() + info + 60, sizeof samples);
    const auto n = static_cast<std::size_t>(samples);
    return static_cast<std::size_t>(first) + static_cast<std::size_t>(blow - 1) * (vmdfix::kHeaderSize + 32 * n)
           + vmdfix::kHeaderSize + (static_cast<std::size_t>(ch) * n + i) * sizeof(float);
}

// The sample of the largest size: the blow's peak, whose neighbours are
// found nowhere else in the file.
std::size_t PeakOf(std::span<const float> samples)
{
    const auto peak = std::max_element(samples.begin(), samples.end(),
                                       [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    return static_cast<std::size_t>(peak - samples.begin());
}

// One flipped bit of a stored float's exponent, as a damaged copy of a QTV
// record held it (0x98 to 0xd8 in a sample's last byte): the highest clear
// bit, so that the sample grows by 2^64 or more.
void FlipExponentBit(std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, bytes.data() + offset, sizeof bits);
    std::uint32_t bit = 0x40000000u;
    while ((bits & bit) != 0 && bit > 0x00800000u)
        bit >>= 1;
    bits |= bit;
    std::memcpy(bytes.data() + offset, &bits, sizeof bits);
}

// Where the samples of the c-th sample record (A1, A2, e1, e2) of a W01
// record start: the record's head is item 6 of group 6 with 2050 bytes, two
// bytes ahead of 1024 counts of two bytes.
std::size_t W01Samples(const std::vector<std::uint8_t>& bytes, int c)
{
    const std::array<std::uint8_t, 4> head{6, 6, 0x02, 0x08};
    auto at = bytes.begin();
    for (int k = 0; k <= c; ++k) {
        at = std::search(k == 0 ? at : at + 1, bytes.end(), head.begin(), head.end());
        EXPECT_NE(at, bytes.end()) << c;
    }
    return static_cast<std::size_t>(at - bytes.begin()) + head.size() + 2;
}

} // namespace

// 46 of 2,499 damaged copies of the samples opened as results, 40 of them as
// integrity class I: one flipped bit gave VMX 6.7e16 m/s and "Pile Level
// I", samples of 1e30 a capacity of 6e36 kN, an area of 1e-30 m² class I,
// a record of zeros an intact pile. In every format such a record is
// refused with the file, the channel, the sample and the value, or why it
// holds no blow.
TEST_F(DamagedRecordTest, SamplesNoInstrumentGivesAreRefusedInEveryFormat)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string accel = " m/s² (an accelerometer on a pile reads at most 490333 m/s², 50000 g)";
    const std::string strain = " µε (no strain gauge on a pile reads more than 10000 µε)";
    const std::string noBlow = "no blow recorded (every curve stays within 1 µε, 1 m/s² or 1 mm/s of its first sample)";
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string reason; // a part of the message: the value and why
    };
    std::vector<Case> cases;

    // QTV: two accelerometers, then two strain gauges, 1024 samples each.
    CQtvFile qtvSample;
    ASSERT_TRUE(qtvSample.Read(kSamples + "/P07-20.QTV"));
    const std::size_t qtvPeak = PeakOf(qtvSample.m_Channels[0]);
    const std::size_t qtvStrainPeak = PeakOf(qtvSample.m_Channels[2]);
    const auto qtv = [&](const std::function<void(CQtvFile&)>& damage) {
        CQtvFile rec = qtvSample;
        damage(rec);
        const std::string path = folder / "damaged.QTV";
        EXPECT_TRUE(rec.Write(path));
        return vmdfix::ReadFile(path);
    };
    const std::string peakNumber = std::to_string(qtvPeak + 1);
    // The file keeps converter counts: 1e30 comes back within a count.
    cases.push_back({"A1 1e30.QTV", qtv([&](CQtvFile& r) { r.m_Channels[0][qtvPeak] = 1e30f; }),
                     "channel A1 sample " + peakNumber + " is 1"});
    // The file: a 256-byte head, then the four channels' converter counts.
    {
        std::vector<std::uint8_t> flippedQtv = vmdfix::ReadFile(kSamples + "/P07-20.QTV");
        FlipExponentBit(flippedQtv, 256 + 4 * (2 * 1024 + qtvStrainPeak));
        cases.push_back({"e1 flipped bit.QTV", flippedQtv,
                         "channel e1 sample " + std::to_string(qtvStrainPeak + 1) + " is a strain of "});
    }
    cases.push_back({"e2 1e30.QTV", qtv([](CQtvFile& r) { r.m_Channels[3].fill(1e30f); }),
                     "channel e2 sample 1 is a strain of 1"});
    cases.push_back({"zeros.QTV", qtv([](CQtvFile& r) {
                         for (CQtvFile::Channel& c : r.m_Channels)
                             c.fill(0.0f);
                     }),
                     noBlow});
    cases.push_back({"area 1e-30.QTV", qtv([](CQtvFile& r) { r.m_fArea = r.m_fArea2 = r.m_fArea3 = 1e-30f; }),
                     "area 1e-30 m² (a pile has 0.0001 to 20 m²)"});
    cases.push_back({"density 1e-30.QTV", qtv([](CQtvFile& r) { r.m_fDensity = r.m_fDensity2 = 1e-30f; }),
                     "density 1e-30 kg/m³ (a pile has 100 to 23000 kg/m³)"});

    // The VMD family: the one-blow sample under the four extensions.
    const std::string p12 = kSamples + "/P12.VMD";
    const std::vector<std::uint8_t> vmd = vmdfix::ReadFile(p12);
    CVmdFile p12File;
    ASSERT_TRUE(p12File.Read(p12, 1));
    ASSERT_EQ(p12File.GetTestInfo().blowCount, 1);
    const std::size_t a1Peak = PeakOf(p12File.GetChannel(0));
    const std::size_t e1Peak = PeakOf(p12File.GetChannel(4));
    const std::size_t a1 = VmdSampleOffset(vmd, 1, 0, a1Peak);
    const std::size_t e1 = VmdSampleOffset(vmd, 1, 4, e1Peak);
    std::vector<std::uint8_t> zeros = vmd;
    const std::size_t samples = static_cast<std::size_t>(p12File.GetTestInfo().sampleCount);
    const std::size_t firstSample = VmdSampleOffset(vmd, 1, 0, 0);
    std::fill_n(zeros.begin() + static_cast<std::ptrdiff_t>(firstSample), 8 * 4 * samples, std::uint8_t{0});
    std::vector<std::uint8_t> flipped = vmd;
    FlipExponentBit(flipped, e1);
    const std::size_t h = firstSample - vmdfix::kHeaderSize;
    for (const char* extension : {"VMD", "VMD2", "VMD3", "VMDX"}) {
        const std::string x = std::string(".") + extension;
        cases.push_back({"A1 1e30" + x, With(vmd, a1, 1e30f),
                         "channel A1 sample " + std::to_string(a1Peak + 1) + " is 1e+30" + accel});
        cases.push_back({"e1 flipped bit" + x, flipped,
                         "channel e1 sample " + std::to_string(e1Peak + 1) + " is a strain of "});
        cases.push_back({"e1 nan" + x, With(vmd, e1, nan),
                         "channel e1 sample " + std::to_string(e1Peak + 1) + " is not a number"});
        // The file keeps strain in thousandths: 1e30 there is 1e33 ‰.
        cases.push_back({"e1 1e30" + x, With(vmd, e1, 1e30f),
                         "channel e1 sample " + std::to_string(e1Peak + 1) + " is a strain of 1e+36" + strain});
        cases.push_back({"zeros" + x, zeros, noBlow});
        cases.push_back({"L 1e-30" + x, With(vmd, h + vmdfix::kTestLength, 1e-30f),
                         "test length (below the gauges) 1e-30 m (a pile has 1 to 1000 m)"});
        cases.push_back({"area 1e-30" + x, With(vmd, h + vmdfix::kArea, 1e-30f),
                         "area 1e-30 m² (a pile has 0.0001 to 20 m²)"});
    }

    // W01: the blow group's values (f64); the strain gauges store counts,
    // whose widest value is a strain no gauge reads.
    const std::vector<std::uint8_t> w01 = vmdfix::ReadFile(kSamples + "/P07-20.W01");
    cases.push_back({"area 1e-30.W01", With(w01, W01Value(w01, 3, 5), 1e-30),
                     "area 1e-30 m² (a pile has 0.0001 to 20 m²)"});
    // The file keeps the specific weight (× 9.81).
    cases.push_back({"density 1e-30.W01", With(w01, W01Value(w01, 9, 5), 1e-30),
                     "density 1.0193679e-31 kg/m³ (a pile has 100 to 23000 kg/m³)"});
    {
        std::vector<std::uint8_t> flat = w01;
        for (int c = 0; c < 4; ++c)
            std::fill_n(flat.begin() + static_cast<std::ptrdiff_t>(W01Samples(w01, c)), 2 * 1024, std::uint8_t{0});
        cases.push_back({"zeros.W01", flat, noBlow});
        const std::int16_t widest = 32767;
        cases.push_back({"e1 widest count.W01", With(w01, W01Samples(w01, 2) + 2 * 300, widest),
                         "channel e1 sample 301 is a strain of "});
    }

    // The other analyser's numbered text: a velocity line of "99999999999"
    // gave VMX 122 m/s and class I; 45000 counts are 55 m/s.
    const std::vector<std::uint8_t> whole = vmdfix::ReadFile(kSamples + "/P07-20.000");
    const std::string text(whole.begin(), whole.end());
    std::vector<std::size_t> lineStart{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            lineStart.push_back(i + 1);
    const auto withLine = [&](int line, const std::string& replacement) {
        const std::size_t from = lineStart[static_cast<std::size_t>(line - 1)];
        const std::size_t to = text.find("\r\n", from);
        std::string t = text;
        t.replace(from, to - from, replacement);
        return Bytes(t);
    };
    cases.push_back({"velocity 99999999999.000", withLine(13, "99999999999" + std::string(69, ' ')),
                     "velocity sample 1 is 99999 (the end of its five-character column: a value beyond the format's "
                     "columns)"});
    std::string zeros13;
    for (int k = 0; k < 13; ++k)
        zeros13 += "    0";
    cases.push_back({"velocity 45000.000", withLine(13, "    0    045000" + zeros13),
                     "velocity sample 3 is 54.93164 m/s (a pile head moves at most 50 m/s)"});
    {
        std::string t = text;
        for (int line = 13; line <= 141; ++line) {
            if (line == 77)
                continue;
            const std::size_t from = lineStart[static_cast<std::size_t>(line - 1)];
            const std::size_t to = t.find("\r\n", from);
            std::string zeroRow;
            for (int k = 0; k < 16; ++k)
                zeroRow += "    0";
            t.replace(from, to - from, zeroRow);
        }
        cases.push_back({"zeros.000", Bytes(t), noBlow});
    }

    // CASE result records: force and ZV of the analysis, eight channels.
    const auto cas = [this](const std::function<void(CasDataBlock&)>& damage) { return DamagedCas(damage); };
    cases.push_back({"force 1e30.cas", cas([](CasDataBlock& d) { d.force[100] = 1e30f; }),
                     "force sample 101 is 1e+30 kN, a strain of "});
    cases.push_back({"zv 1e30.cas", cas([](CasDataBlock& d) { d.zv[100] = 1e30f; }),
                     "velocity (ZV) sample 101 is 1e+30 kN, "});
    cases.push_back({"A2 1e30.cas", cas([](CasDataBlock& d) { d.accel[1][7] = -1e30f; }),
                     "channel A2 sample 8 is -1e+30" + accel});
    cases.push_back({"zeros.cas", cas([](CasDataBlock& d) {
                         d.force.fill(0.0f);
                         d.zv.fill(0.0f);
                     }),
                     noBlow});
    cases.push_back({"area 1e-30.cas", cas([](CasDataBlock& d) { d.area = 1e-30f; }),
                     "area 1e-30 m² (a pile has 0.0001 to 20 m²)"});

    // Fit records: the wave block at 289, its force from 8, ZV from 16,392.
    const std::vector<std::uint8_t> fit = vmdfix::ReadFile(kSamples + "/P07-20.fit");
    const std::size_t wave = 289;
    cases.push_back({"force 1e30.fit", With(fit, wave + 8 + 4 * 200, 1e30f),
                     "force sample 201 is 1e+30 kN, a strain of "});
    cases.push_back({"zv nan.fit", With(fit, wave + 16392 + 4 * 10, nan), "velocity (ZV) sample 11 is not a number"});
    {
        std::vector<std::uint8_t> flat = fit;
        std::fill_n(flat.begin() + static_cast<std::ptrdiff_t>(wave + 8), 2 * 4 * 4096, std::uint8_t{0});
        cases.push_back({"zeros.fit", flat, noBlow});
    }
    cases.push_back({"density 1e-30.fit", With(fit, wave + 163864, 1e-30f),
                     "density 1e-30 kg/m³ (a pile has 100 to 23000 kg/m³)"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        vmdfix::WriteFile(path, c.bytes);
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.OpenDataFile(path));
        ASSERT_EQ(sink.count(), 1u);
        const std::string& message = sink.messages()[0].text;
        EXPECT_EQ(message.rfind("Cannot open " + path + ":\n", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(frame.GetFilePath(), kSamples + "/P07-20.QTV");
    }
}

// In a driving record a damaged blow is one blow less, never the whole
// record: blow 1 damaged opens the record at blow 2 and says so; the
// pile-driving job computes the other blows and names the damaged ones.
TEST_F(DamagedRecordTest, DamagedBlowsOfADrivingRecordLeaveTheOthers)
{
    const std::string p07 = kSamples + "/P07.VMDX";
    std::vector<std::uint8_t> bytes = vmdfix::ReadFile(p07);
    CVmdFile file;
    ASSERT_TRUE(file.Read(p07, 1));
    ASSERT_EQ(file.GetTestInfo().blowCount, 20);
    const std::size_t peak1 = PeakOf(file.GetChannel(0));
    bytes = With(bytes, VmdSampleOffset(bytes, 1, 0, peak1), 1e30f);
    ASSERT_TRUE(file.Read(p07, 7));
    const std::size_t peak7 = PeakOf(file.GetChannel(5));
    bytes = With(bytes, VmdSampleOffset(bytes, 7, 5, peak7), std::numeric_limits<float>::infinity());
    const std::string path = folder / "P07.VMDX";
    vmdfix::WriteFile(path, bytes);

    RecordingMessageSink sink;
    ASSERT_TRUE(frame.OpenDataFile(path));
    EXPECT_EQ(frame.GetCurrentBlow(), 2);
    EXPECT_TRUE(frame.IsHammerMarkedInvalid(1));
    ASSERT_EQ(sink.count(), 1u);
    const std::string blow1 = "Blow 1 of " + path + " cannot be shown (channel A1 sample " + std::to_string(peak1 + 1)
                              + " is 1e+30 m/s² (an accelerometer on a pile reads at most 490333 m/s², 50000 g)); it "
                                "is marked invalid.";
    EXPECT_EQ(sink.messages()[0].text, blow1);
    sink.clear();

    DrivingRecordJob job(frame);
    ASSERT_TRUE(job.Run());
    std::vector<int> computed;
    for (const DrivingBlowValues& v : job.Values())
        computed.push_back(v.blow);
    std::vector<int> expected;
    for (int b = 2; b <= 20; ++b)
        if (b != 7)
            expected.push_back(b);
    EXPECT_EQ(computed, expected);
    ASSERT_EQ(job.LeftOut().size(), 2u);
    EXPECT_EQ(job.LeftOut()[0].blow, 1);
    EXPECT_EQ(job.LeftOut()[0].reason, blow1);
    EXPECT_EQ(job.LeftOut()[1].blow, 7);
    EXPECT_EQ(job.LeftOut()[1].reason, "Blow 7 of " + path + " cannot be shown (channel e2 sample "
                                           + std::to_string(peak7 + 1) + " is not a number); it is marked invalid.");
    EXPECT_NE(job.LeftOutText().find("The pile-driving records show the other 18 blows; 2 blows were left out."),
              std::string::npos);
    EXPECT_EQ(sink.count(), 0u) << "the job's messages stay in the job";
}

// A W01 header counting no blow was refused for the empty blow's "sample
// interval 0 µs", one counting -1 for "more than the file's bytes can
// hold": each is refused for its count, with the real reason.
TEST_F(DamagedRecordTest, AW01HeaderIsRefusedForItsBlowCount)
{
    const std::vector<std::uint8_t> one = vmdfix::ReadFile(kSamples + "/P07-20.W01");
    // The record header's blow count: item 4 of group 2, four bytes.
    const std::array<std::uint8_t, 4> countHead{4, 2, 4, 0};
    const auto countAt = std::search(one.begin(), one.end(), countHead.begin(), countHead.end());
    ASSERT_NE(countAt, one.end());
    const std::size_t at = static_cast<std::size_t>(countAt - one.begin()) + countHead.size();
    const struct {
        std::int32_t blows;
        const char* reason;
    } cases[] = {
        {0, "blow count 0 (a record holds at least one blow)"},
        {-1, "blow count -1 (a record holds at least one blow)"},
        {2'000'000'000, "blow count 2000000000 (more than the file's bytes can hold)"},
    };
    const std::string path = folder / "count.W01";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blows);
        vmdfix::WriteFile(path, With(one, at, c.blows));
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.OpenDataFile(path));
        ASSERT_EQ(sink.count(), 1u);
        const std::string& message = sink.messages()[0].text;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(message.find("sample interval"), std::string::npos) << message;
    }
}

// A W01 record of several blows whose blow 1 holds a strain no gauge reads
// was refused whole; like the VMD family it opens at its first sound blow,
// blow 1 marked invalid with the reason said, and the other blows stay.
TEST_F(DamagedRecordTest, AW01RecordWithBlow1DamagedOpensAtBlow2)
{
    // Three copies of the sample's one blow (its group 5 to the file's
    // end) behind its header, whose blow count (item 4 of group 2, u32)
    // says 3; the strain gauge e1 of blow 1 holds the widest count.
    const std::vector<std::uint8_t> one = vmdfix::ReadFile(kSamples + "/P07-20.W01");
    const std::array<std::uint8_t, 4> blowBegin{0, 5, 0, 0};
    const auto blowAt = std::search(one.begin(), one.end(), blowBegin.begin(), blowBegin.end());
    ASSERT_NE(blowAt, one.end());
    std::vector<std::uint8_t> three(one.begin(), blowAt);
    for (int b = 0; b < 3; ++b)
        three.insert(three.end(), blowAt, one.end());
    const std::array<std::uint8_t, 4> countHead{4, 2, 4, 0};
    const auto countAt = std::search(three.begin(), three.end(), countHead.begin(), countHead.end());
    ASSERT_NE(countAt, three.end());
    three = With(three, static_cast<std::size_t>(countAt - three.begin()) + countHead.size(), std::uint32_t{3});
    three = With(three, W01Samples(three, 2) + 2 * 300, std::int16_t{32767});
    const std::string path = folder / "drive.W01";
    vmdfix::WriteFile(path, three);

    RecordingMessageSink sink;
    ASSERT_TRUE(frame.OpenDataFile(path));
    EXPECT_EQ(frame.GetFilePath(), path);
    EXPECT_EQ(frame.GetCurrentBlow(), 2);
    EXPECT_TRUE(frame.IsHammerMarkedInvalid(1));
    EXPECT_FALSE(frame.IsHammerMarkedInvalid(2));
    EXPECT_FALSE(frame.IsHammerMarkedInvalid(3));
    ASSERT_EQ(sink.count(), 1u);
    const std::string& message = sink.messages()[0].text;
    EXPECT_EQ(message.rfind("Blow 1 of " + path + " cannot be shown (channel e1 sample 301 is a strain of ", 0), 0u)
        << message;
    EXPECT_NE(message.find("); it is marked invalid."), std::string::npos) << message;
    sink.clear();
    EXPECT_TRUE(frame.SelectHammerBlow(3, 0));
    EXPECT_EQ(frame.GetCurrentBlow(), 3);
    EXPECT_EQ(sink.count(), 0u);

    // With every blow damaged nothing is shown: refused with blow 1's
    // reason.
    for (int c : {6, 10})
        three = With(three, W01Samples(three, c) + 2 * 300, std::int16_t{32767});
    vmdfix::WriteFile(path, three);
    ASSERT_TRUE(frame.OpenDataFile(kSamples + "/P07-20.QTV"));
    sink.clear();
    EXPECT_FALSE(frame.OpenDataFile(path));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text.rfind("Cannot open " + path + ":\nDamaged record: blow 1: channel e1 sample 301", 0),
              0u)
        << sink.messages()[0].text;
}
