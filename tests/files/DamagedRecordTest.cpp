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

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using openfix::EventLog;
using openfix::TempFolder;
using openfix::VmdSpec;

namespace {

const std::string kSamples = TARVEX_SAMPLES;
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
        EXPECT_EQ(frame.m_nCurrentBlow, 1);
        EXPECT_TRUE(frame.SelectHammerBlow(3, 0));
        EXPECT_FALSE(frame.SelectHammerBlow(2, 0));
        EXPECT_EQ(frame.m_nCurrentBlow, 3);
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
        EXPECT_EQ(frame.m_nCurrentBlow, 2);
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
