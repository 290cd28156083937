// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Records whose sampling or samples cannot be a measured blow: refused at
// the open with the file and the reason, never shown as a pile with flat
// waves or capacities no pile has; in a record of several blows the damaged
// blow is marked invalid and said, the others open.
#include "FrameState.h"

#include "CCasFile.h"
#include "CQtvFile.h"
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
#include <string>
#include <vector>

using openfix::EventLog;
using openfix::TempFolder;
using openfix::VmdSpec;

namespace {

const std::string kSamples = SamplesDir();
const std::string kRange = " (a measured blow has 1 to 10000 µs)";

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
    return "test length (below the gauges) " + value + " m (a pile has more than 0, at most 1000 m)";
}
std::string Area(const std::string& value)
{
    return "area " + value + " m² (a pile has more than 0, at most 10000 m²)";
}
std::string Speed(const std::string& name, const std::string& value)
{
    return name + " " + value + " m/s (a pile has 1500 to 10000 m/s)";
}
std::string Density(const std::string& value)
{
    return "density " + value + " kg/m³ (a pile has more than 0, at most 23000 kg/m³)";
}
std::string JcFault(const std::string& value)
{
    return "Jc " + value + " (a pile has 0 to 1)";
}
std::string Gain(const std::string& channel, const std::string& name, const std::string& value)
{
    return "channel " + channel + ": " + name + " " + value + " (at most 1000000 in size)";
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
    const std::string le = " (the pile below the gauges has more than 4 and less than 200 m)";
    cases.push_back({"LE 0.000", edited("\n 19.0   2.45", "\n  0.0   2.45"), "000 File Not Open: LE 0 m" + le});
    cases.push_back({"LE -1.000", edited("\n 19.0   2.45", "\n -1.0   2.45"), "000 File Not Open: LE -1 m" + le});
    cases.push_back({"SP 0.000", edited("\n 19.0   2.45", "\n 19.0   0.00"),
                     "000 File Not Open: SP 0 (a specific weight has more than 1 and less than 10 t/m³, 10 to 100 "
                     "kN/m³, or more than 1000 and less than 10000 kg/m³)"});
    cases.push_back({"AR 0.000", edited("  1600  399", "     0  399"), "000 File Not Open: " + Area("0")});

    // CASE result records: L 19 m, 1024 samples at 50 µs; c_L is what the
    // markers give, 2L / (t2 - t1).
    const auto cas = [this](const std::function<void(CasDataBlock&)>& damage) {
        CCasFile rec;
        EXPECT_TRUE(rec.Read(kSamples + "/P12.cas"));
        damage(rec.GetCaseData());
        const std::string path = folder / "damaged.cas";
        EXPECT_TRUE(rec.Write(path));
        return vmdfix::ReadFile(path);
    };
    cases.push_back({"L.cas", cas([&](CasDataBlock& d) { d.length = nan; }), "File Not Open: " + Length("nan")});
    cases.push_back({"area.cas", cas([](CasDataBlock& d) { d.area = -1.0f; }), "File Not Open: " + Area("-1")});
    cases.push_back({"c.cas", cas([](CasDataBlock& d) { d.waveSpeed = 0.5f; }),
                     "File Not Open: " + Speed("wave speed", "500")});
    cases.push_back({"density.cas", cas([](CasDataBlock& d) { d.density = 0.0f; }), "File Not Open: " + Density("0")});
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

    // Fit records: the case block at 256 (Jc first), the wave block at 289.
    const std::vector<std::uint8_t> fit = vmdfix::ReadFile(kSamples + "/P07-20.fit");
    const std::size_t wave = 289;
    cases.push_back({"Jc.fit", With(fit, 256, 2.0f), "Can't Open File: " + JcFault("2")});
    cases.push_back({"density.fit", With(fit, wave + 163864, -1.0f), "Can't Open File: " + Density("-1")});
    cases.push_back({"c.fit", With(fit, wave + 163872, 0.3f), "Can't Open File: " + Speed("wave speed", "300")});
    cases.push_back({"area.fit", With(fit, wave + 163876, inf), "Can't Open File: " + Area("inf")});
    cases.push_back({"L.fit", With(fit, wave + 163880, 0.0f), "Can't Open File: " + Length("0")});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        vmdfix::WriteFile(path, c.bytes);
        ExpectRefused(path, c.reason + ".");
    }
}

// In a driving record only the blow with the damaged value is left out:
// the engineer switching to it is told which value, the blow shown stays.
TEST_F(DamagedRecordTest, ABlowWithAValueNoPileHasIsMarkedInvalid)
{
    VmdSpec recipe;
    recipe.blows = 3;
    const vmdfix::Layout layout{recipe.magic, recipe.kind, 50, 166, 1024, 3};
    vmdfix::Image img = openfix::MakeVmd(recipe);
    img.PutF32(vmdfix::BlowStart(layout, 2) + vmdfix::kArea, -1.0f);
    const std::string path = folder / "drive.VMDX";
    vmdfix::WriteFile(path, img.bytes);
    RecordingMessageSink sink;
    ASSERT_TRUE(frame.OpenDataFile(path));
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_TRUE(frame.SelectHammerBlow(3, 0));
    EXPECT_FALSE(frame.SelectHammerBlow(2, 0));
    EXPECT_EQ(frame.GetCurrentBlow(), 3);
    EXPECT_TRUE(frame.IsHammerMarkedInvalid(2));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Blow 2 of " + path + " cannot be shown (" + Area("-1") + "); it is marked invalid.");
}
