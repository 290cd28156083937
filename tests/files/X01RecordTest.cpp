// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "X01Record.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "ClockFunctionScope.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "TimeZoneScope.h"
#include "UiLanguageScope.h"
#include "VmdFixture.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using vmdfix::ReadFile;
using vmdfix::TempFile;
using vmdfix::WriteFile;

namespace {

// 2009-02-12 14:30:00 as seconds since 1970 (UTC).
constexpr std::int64_t kFeb12_1430 = 1234449000;

// One block of an X01 file as the layout table gives it, written byte by
// byte apart from the production writer.
struct X01Block {
    std::array<std::array<std::int16_t, 1024>, 4> counts{};
    std::int16_t intervalUs = 250;
    double testLength = 10.0;
    double areaCm2 = 2000.0;
    double modulusMPa = 38400.0;
    double specificWeight = 23.544; // kN/m3 of 2400 kg/m3
    double waveSpeed = 4000.0;
    double waveSpeedL = 3800.0;
    std::string name = "PILE-7";
    std::array<std::uint8_t, 14> stamp{'2', '0', '0', '9', '0', '2', '1', '2', 0, 0, 30, 0, 14, 0};
    std::string project = "Harbour";
    double embedded = 9.0;
    std::array<std::int16_t, 2> accelFactor{102, 51};
    std::array<double, 2> strainFactor{200.0, 250.0};
    double jc = 0.4;
    std::array<float, 2> strainReplay{0.9f, 0.8f};
    std::array<float, 2> accelReplay{0.7f, 0.6f};

    X01Block()
    {
        for (auto& ch : counts)
            ch.fill(2048);
    }
};

void Put(std::vector<std::uint8_t>& out, std::size_t off, const void* data, std::size_t n)
{
    std::memcpy(out.data() + off, data, n);
}
void PutF64(std::vector<std::uint8_t>& out, std::size_t off, double v)
{
    Put(out, off, &v, 8);
}
void PutF32(std::vector<std::uint8_t>& out, std::size_t off, float v)
{
    Put(out, off, &v, 4);
}
void PutI16(std::vector<std::uint8_t>& out, std::size_t off, std::int16_t v)
{
    Put(out, off, &v, 2);
}
std::int16_t GetI16(const std::vector<std::uint8_t>& in, std::size_t off)
{
    std::int16_t v = 0;
    std::memcpy(&v, in.data() + off, 2);
    return v;
}
double GetF64(const std::vector<std::uint8_t>& in, std::size_t off)
{
    double v = 0.0;
    std::memcpy(&v, in.data() + off, 8);
    return v;
}

std::vector<std::uint8_t> MakeX01(const std::vector<X01Block>& blocks, std::size_t extra = 0)
{
    std::vector<std::uint8_t> out(blocks.size() * 8448 + extra, 0);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const X01Block& k = blocks[b];
        const std::size_t o = b * 8448;
        for (std::size_t c = 0; c < 4; ++c)
            Put(out, o + c * 2048, k.counts[c].data(), 2048);
        PutI16(out, o + 8192, 1);
        PutI16(out, o + 8198, k.intervalUs);
        PutF64(out, o + 8200, 1.0);
        PutF64(out, o + 8208, 1.0);
        PutF64(out, o + 8216, k.testLength);
        PutF64(out, o + 8224, k.areaCm2);
        PutF64(out, o + 8232, k.modulusMPa);
        PutF64(out, o + 8240, k.specificWeight);
        PutF64(out, o + 8248, k.waveSpeed);
        PutF64(out, o + 8256, k.waveSpeedL);
        Put(out, o + 8264, k.name.data(), std::min<std::size_t>(k.name.size(), 10));
        Put(out, o + 8274, k.stamp.data(), 14);
        Put(out, o + 8288, k.project.data(), std::min<std::size_t>(k.project.size(), 26));
        PutF64(out, o + 8322, k.embedded);
        PutI16(out, o + 8330, static_cast<std::int16_t>(b + 1));
        PutI16(out, o + 8334, k.accelFactor[0]);
        PutI16(out, o + 8336, k.accelFactor[1]);
        PutF64(out, o + 8346, k.strainFactor[0]);
        PutF64(out, o + 8354, k.strainFactor[1]);
        PutF64(out, o + 8396, k.jc);
        PutI16(out, o + 8404, 512);
        PutF32(out, o + 8432, k.strainReplay[0]);
        PutF32(out, o + 8436, k.strainReplay[1]);
        PutF32(out, o + 8440, k.accelReplay[0]);
        PutF32(out, o + 8444, k.accelReplay[1]);
    }
    return out;
}

// Three blocks told apart by Jc, the embedded length and the replay
// factors.
std::vector<X01Block> ThreeBlocks()
{
    std::vector<X01Block> blocks(3);
    for (std::size_t b = 0; b < 3; ++b) {
        const auto k = static_cast<float>(b + 1);
        blocks[b].jc = 0.1 * static_cast<double>(b + 1);
        blocks[b].embedded = 8.0 + static_cast<double>(b);
        blocks[b].accelReplay = {k, k + 0.5f};
        blocks[b].strainReplay = {k + 0.25f, k + 0.75f};
    }
    return blocks;
}

std::time_t FixedClock()
{
    return 1000000000;
}

class ClockScope : public ClockFunctionScope {
public:
    ClockScope() : ClockFunctionScope(&FixedClock) {}
};

// A folder of its own, so that the files written keep the names a test
// gives them (the name field is cut from them).
class TempFolder {
public:
    TempFolder() : m_path(::testing::TempDir() + "tarvex_x01_" + std::to_string(::getpid()))
    {
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace

TEST(X01RecordTest, TheBlowCountIsTheWholeBlocksAndTheIndexSelectsOne)
{
    TempFile file("three.x01");
    WriteFile(file.path(), MakeX01(ThreeBlocks(), 100));
    CX01File x01;
    x01.m_strPath = file.path();
    X01Record rec;
    ASSERT_TRUE(x01.Read(rec, 2));
    EXPECT_EQ(x01.m_nBlowCount, 3);
    EXPECT_FLOAT_EQ(rec.fJc, 0.3f);
    EXPECT_FLOAT_EQ(rec.fEmbeddedLength, 10.0f);
    for (const int index : {3, -1}) {
        SCOPED_TRACE(index);
        X01Record untouched;
        untouched.fJc = 7.0f;
        EXPECT_FALSE(x01.Read(untouched, index));
        EXPECT_EQ(untouched.fJc, 7.0f);
    }

    X01Record header;
    header.fCh[0][0] = 42.0f;
    CX01File list;
    ASSERT_TRUE(list.ReadHeader(file.path(), header));
    EXPECT_EQ(list.m_nBlowCount, 3);
    EXPECT_EQ(header.tStamp, kFeb12_1430);
    EXPECT_FLOAT_EQ(header.fJc, 0.1f);
    EXPECT_EQ(header.fCh[0][0], 42.0f); // no channels
    EXPECT_EQ(header.nIntervalUs, 250); // no conversion

    // Less than one whole block holds no blow.
    TempFile partial("partial.x01");
    std::vector<std::uint8_t> bytes = MakeX01(ThreeBlocks());
    bytes.resize(8447);
    WriteFile(partial.path(), bytes);
    CX01File none;
    none.m_strPath = partial.path();
    EXPECT_FALSE(none.Read(rec, 0));
    EXPECT_EQ(none.m_nBlowCount, 0);
    EXPECT_FALSE(none.ReadHeader(partial.path(), rec));
}

TEST(X01RecordTest, RawModeDeliversTheStoredCounts)
{
    std::vector<X01Block> blocks(1);
    blocks[0].testLength = 0.5; // would refuse the conversion
    blocks[0].counts[3][5] = -7;
    CX01File x01;
    x01.m_bRawCounts = true;
    X01Record rec;
    ASSERT_TRUE(x01.ReadImage(MakeX01(blocks), rec, 0));
    for (std::size_t c = 0; c < 4; ++c)
        EXPECT_EQ(rec.fCh[c][100], 2048.0f) << c;
    EXPECT_EQ(rec.fCh[3][5], -7.0f);
    EXPECT_EQ(rec.nIntervalUs, 250);
    EXPECT_FLOAT_EQ(rec.fAccelSens[0], 1000.0f / 102.0f);
}

// Strain: (count - baseline) / 200 / c; velocity (count - baseline) / 200,
// differenced over an interval r / c with r = L / trunc(L).
TEST(X01RecordTest, ConvertsCountsToStrainAndAcceleration)
{
    struct Case {
        const char* name;
        double testLength;
        std::int16_t interval;
        float accel;
    };
    // 0.05 per sample over 0.25 ms is 200; over 0.2625 ms 190.476.
    for (const Case& c : {Case{"whole metres", 10.0, 250, 200.0f}, Case{"10.5 m", 10.5, 262, 190.47619f}}) {
        SCOPED_TRACE(c.name);
        std::vector<X01Block> blocks(1);
        X01Block& b = blocks[0];
        b.testLength = c.testLength;
        b.intervalUs = 999;
        b.counts[0].fill(2100);
        b.counts[0][0] = 2139; // the mean of the first 80 is cut to 2100
        b.counts[0][100] = 2900;
        b.counts[1].fill(2000);
        b.counts[1][100] = 2400;
        for (std::size_t i = 0; i < 1024; ++i)
            b.counts[2][i] = static_cast<std::int16_t>(2000 + 10 * i);
        X01Record rec;
        CX01File x01;
        ASSERT_TRUE(x01.ReadImage(MakeX01(blocks), rec, 0));
        // Channel 1 has its own zero line, channel 2 another.
        EXPECT_FLOAT_EQ(rec.fCh[0][100], 1.0f);  // 800 / 200 / 4
        EXPECT_FLOAT_EQ(rec.fCh[0][1], 0.0f);
        EXPECT_FLOAT_EQ(rec.fCh[1][100], 0.5f);  // 400 / 200 / 4
        // Counts near 10,000 differ in the 4th decimal after the division.
        EXPECT_NEAR(rec.fCh[2][0], c.accel, 0.05f);
        EXPECT_NEAR(rec.fCh[2][1022], c.accel, 0.05f);
        EXPECT_EQ(rec.fCh[2][1023], rec.fCh[2][1022]);
        EXPECT_EQ(rec.fCh[3][500], 0.0f);
        EXPECT_EQ(rec.nIntervalUs, c.interval);
        EXPECT_FLOAT_EQ(rec.fTestLength, static_cast<float>(c.testLength));
        EXPECT_FLOAT_EQ(rec.fArea, 0.2f);
        EXPECT_FLOAT_EQ(rec.fDensity, 2400.0f);
        EXPECT_FLOAT_EQ(rec.fWaveSpeed, 4.0f);
        EXPECT_FLOAT_EQ(rec.fWaveSpeedL, 4.0f); // the stored c_L is not used
        EXPECT_FLOAT_EQ(rec.fModulus, 38400.0f);
        EXPECT_FLOAT_EQ(rec.fStrainSens[0], 5.0f);
        EXPECT_FLOAT_EQ(rec.fStrainSens[1], 4.0f);
        EXPECT_FLOAT_EQ(rec.fAccelSens[0], 1000.0f / 102.0f / 9.8f);
        EXPECT_FLOAT_EQ(rec.fAccelSens[1], 1000.0f / 51.0f / 9.8f);
        EXPECT_FLOAT_EQ(rec.fEmbeddedLength, 9.0f);
        EXPECT_EQ(rec.strName, "PILE-7");
        EXPECT_EQ(rec.strProject, "Harbour");
        EXPECT_EQ(rec.tStamp, kFeb12_1430);
        EXPECT_EQ(rec.fAccelReplay, (std::array<float, 2>{0.7f, 0.6f}));
        EXPECT_EQ(rec.fStrainReplay, (std::array<float, 2>{0.9f, 0.8f}));
    }
}

// Below 1 m the whole metres of the test length are 0 and the interval
// would not be finite; a wave speed of 0 likewise. Such a blow is refused.
TEST(X01RecordTest, RefusesABlowWithoutAUsableSampleInterval)
{
    struct Case {
        const char* name;
        double testLength;
        double waveSpeed;
        bool accepted;
    };
    for (const Case& c : {Case{"0.5 m", 0.5, 4000.0, false}, Case{"0 m", 0.0, 4000.0, false},
                          Case{"c = 0", 10.0, 0.0, false}, Case{"c = 40 m/s: 25 ms", 10.0, 40.0, true},
                          Case{"c = 10 m/s: 100 ms, beyond 16 bits", 10.0, 10.0, false},
                          Case{"1 m", 1.0, 4000.0, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<X01Block> blocks(1);
        blocks[0].testLength = c.testLength;
        blocks[0].waveSpeed = c.waveSpeed;
        X01Record rec;
        rec.fJc = 7.0f;
        CX01File x01;
        EXPECT_EQ(x01.ReadImage(MakeX01(blocks), rec, 0), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(rec.fJc, 7.0f);
        }
    }
}

TEST(X01RecordTest, AnEmbeddedLengthOfZeroBecomesTheTestLength)
{
    std::vector<X01Block> blocks(1);
    blocks[0].embedded = 0.0;
    blocks[0].testLength = 12.0;
    X01Record rec;
    CX01File x01;
    ASSERT_TRUE(x01.ReadImage(MakeX01(blocks), rec, 0));
    EXPECT_FLOAT_EQ(rec.fEmbeddedLength, 12.0f);
}

TEST(X01RecordTest, ParsesTheThreeStampForms)
{
    struct Case {
        const char* name;
        std::array<std::uint8_t, 14> text;
        bool ok;
        std::int64_t t;
    };
    using S = std::array<std::uint8_t, 14>;
    const Case cases[] = {
        {"binary stamp", S{'2', '0', '0', '9', '0', '2', '1', '2', 0, 0, 30, 0, 14, 0}, true, kFeb12_1430},
        {"DD-Mon-YY", S{'1', '2', '-', 'F', 'e', 'b', '-', '0', '9', 0, 30, 0, 14, 0}, true, kFeb12_1430},
        {"DD-Monthname-YY at 8:00", S{'1', '2', '-', 'F', 'e', 'b', 'r', 'u', 'a', 'r', 'y', '-', '0', '9'}, true,
         1234425600},
        // Hour 0 is a time of day like any other.
        {"hour 0", S{'2', '0', '0', '9', '0', '2', '1', '2', 0, 0, 5, 6, 0, 0}, true, 1234397106},
        // 24:00:00, a 60th minute or second are carried, as every reader
        // carries them: 2009-02-13 00:00 UTC is 1,234,483,200 s (1,234,567,890
        // less 23:31:30); a clock past 24:00:00 is no time.
        {"hour 24", S{'2', '0', '0', '9', '0', '2', '1', '2', 0, 0, 0, 0, 24, 0}, true, 1234483200},
        {"hour 24, minute 30", S{'2', '0', '0', '9', '0', '2', '1', '2', 0, 0, 30, 0, 24, 0}, false, 0},
        {"hour 24 of 31 December 2037 is 2038", S{'2', '0', '3', '7', '1', '2', '3', '1', 0, 0, 0, 0, 24, 0}, false,
         0},
        {"minute 60", S{'2', '0', '0', '9', '0', '2', '1', '2', 0, 0, 60, 0, 1, 0}, true, 1234483200 - 86400 + 7200},
        {"second 60", S{'2', '0', '0', '9', '0', '2', '1', '2', 0, 0, 0, 60, 1, 0}, true, 1234483200 - 86400 + 3660},
        {"minute 61", S{'2', '0', '0', '9', '0', '2', '1', '2', 0, 0, 61, 0, 1, 0}, false, 0},
        {"year 1969", S{'1', '9', '6', '9', '0', '2', '1', '2', 0, 0, 0, 0, 1, 0}, false, 0},
        {"month 13", S{'2', '0', '0', '9', '1', '3', '1', '2', 0, 0, 0, 0, 1, 0}, false, 0},
        {"day 0", S{'2', '0', '0', '9', '0', '2', '0', '0', 0, 0, 0, 0, 1, 0}, false, 0},
        {"month case matters", S{'1', '2', '-', 'f', 'e', 'b', '-', '0', '9', 0, 30, 0, 14, 0}, false, 0},
        {"month name of 10 bytes", S{'1', '2', '-', 'S', 'e', 'p', 't', 'e', 'm', 'b', 'e', 'r', 's', '-'}, false,
         0},
        {"no second dash", S{'1', '2', '-', 'M', 'a', 'r', 'c', 'h', ' ', '0', '9', 0, 0, 0}, false, 0},
        {"empty", S{}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t t = 99;
        EXPECT_EQ(CX01File::ParseStamp(c.text, t), c.ok);
        EXPECT_EQ(t, c.ok ? c.t : 99);
    }
}

// A block whose stamp is no time (hour 25) is undated: the time the file
// was read is no time of the test.
TEST(X01RecordTest, ABlockWithoutAReadableStampIsUndated)
{
    ClockScope clock;
    std::vector<X01Block> blocks(1);
    blocks[0].stamp = {'2', '0', '0', '9', '0', '2', '1', '2', 0, 0, 0, 0, 25, 0};
    CX01File x01;
    X01Record rec;
    ASSERT_TRUE(x01.ReadImage(MakeX01(blocks), rec, 0));
    EXPECT_FALSE(rec.bDated);
    EXPECT_NE(rec.tStamp, FixedClock());
}

// The stamp holds the analyser's wall clock: the writer stores the reading
// the stamp counts as UTC, as the reader takes it, in any zone.
TEST(X01RecordTest, FormatStampWritesTheReadingInAnyZone)
{
    TimeZoneScope tz("CST-8");
    std::array<std::uint8_t, 26> out{};
    out.fill(0xAA);
    CX01File::FormatStamp(kFeb12_1430, out);
    const std::array<std::uint8_t, 14> expected = {'2', '0', '0', '9', '0', '2', '1', '2', 0, 0, 30, 0, 14, 0};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
    for (std::size_t i = 14; i < out.size(); ++i)
        EXPECT_EQ(out[i], 0) << i;
    std::int64_t t = 0;
    ASSERT_TRUE(CX01File::ParseStamp(std::span<const std::uint8_t>(out.data(), 14), t));
    EXPECT_EQ(t, kFeb12_1430);
}

TEST(X01RecordTest, StoredCountsCutTowardZeroAndSaturate)
{
    struct Case {
        float sample;
        std::int16_t stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{0.0f, 2048}, Case{1.9f, 2049}, Case{-0.5f, 2048}, Case{-1.0f, 2048},
                          Case{-1.5f, 2048}, Case{-2.0f, 2047}, Case{30719.0f, 32767}, Case{30720.0f, 32767},
                          Case{1e9f, 32767}, Case{-34816.0f, -32767}, Case{-34817.0f, -32768}, Case{-1e9f, -32768}, Case{nan, 2048}}) {
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(CX01File::StoredCount(c.sample), c.stored);
    }
}

TEST(X01RecordTest, TheNameFieldIsTheFileNameUpToItsFirstDot)
{
    struct Case {
        const char* file;
        int language;
        std::vector<std::uint8_t> field;
    };
    const Case cases[] = {
        {"PILE-12.A.x01", kEnglish, {'P', 'I', 'L', 'E', '-', '1', '2', 0, 0, 0}},
        // A name that fills the field has no terminator.
        {"ABCDEFGHIJKL.x01", kEnglish, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}},
        {"noext", kEnglish, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Double-byte characters are never cut in half: 9 bytes, then 0.
        {"a桩号一二三四.x01", kChinese, {'a', 0xD7, 0xAE, 0xBA, 0xC5, 0xD2, 0xBB, 0xB6, 0xFE, 0}},
        {"桩号一二三四.x01", kChinese, {0xD7, 0xAE, 0xBA, 0xC5, 0xD2, 0xBB, 0xB6, 0xFE, 0xC8, 0xFD}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LanguageScope language(c.language);
        const std::string path = folder.path(c.file);
        X01Record rec;
        CX01File x01;
        ASSERT_TRUE(x01.Write(rec, path, 0));
        EXPECT_EQ(x01.m_strPath, path);
        const std::vector<std::uint8_t> bytes = ReadFile(path);
        ASSERT_EQ(bytes.size(), 8448u);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8264, bytes.begin() + 8274), c.field);
    }
    // Read back, a full field is its 10 bytes.
    X01Record back;
    CX01File reader;
    ASSERT_TRUE(reader.ReadHeader(folder.path("ABCDEFGHIJKL.x01"), back));
    EXPECT_EQ(back.strName, "ABCDEFGHIJ");
}

// A record in the writer's units comes back from the reader in the
// program's units; the stored counts are checked by hand.
TEST(X01RecordTest, AWrittenBlockReadsBack)
{
    X01Record out;
    out.fStrainReplay = {0.9f, 0.8f};
    out.fAccelReplay = {0.7f, 0.6f};
    out.fStrainSens = {200.0f, 250.0f};   // sensitivities 5 and 4
    out.fAccelSens = {102.04f, 51.9f};    // stored cut: 102, 51
    out.fTestLength = 10.0f;
    out.fArea = 200.0f;                   // 0.2 m2
    out.fModulus = 38.4f;                 // 38,400 MPa
    out.fDensity = 23.544f;               // kN/m3
    out.fWaveSpeedL = 3800.0f;
    out.fWaveSpeed = 4000.0f;
    out.tStamp = static_cast<std::int32_t>(kFeb12_1430);
    out.fJc = 0.45f;
    out.fEmbeddedLength = 9.5f;
    out.nIntervalUs = 250;
    out.strProject = "Harbour Pier East";
    // 5000 x 0.001 x 88.34981 = 441.7: stored 2489, after a zero line of
    // 80 samples stored as 2048.
    std::fill(out.fCh[0].begin() + 80, out.fCh[0].end(), 0.001f);
    // Summed over 250 us: v = 0.025 i m/s, x 102.04 / 5.12855.
    out.fCh[2].fill(100.0f);
    const X01Record kept = out;

    TempFolder folder;
    const std::string path = folder.path("P-3.x01");
    CX01File writer;
    ASSERT_TRUE(writer.Write(out, path, 4));
    EXPECT_EQ(out.fCh, kept.fCh); // the record is not changed by writing
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), 8448u);
    EXPECT_EQ(GetI16(bytes, 0), 2048);
    EXPECT_EQ(GetI16(bytes, 200), 2489);
    EXPECT_EQ(GetI16(bytes, 2048), 2048);
    EXPECT_EQ(GetI16(bytes, 4096), 2048);           // v[0] = 0
    EXPECT_EQ(GetI16(bytes, 4096 + 200), 2097);     // v = 2.5: 49.7 counts
    EXPECT_EQ(GetI16(bytes, 4096 + 2000), 2545);    // v = 25: 497.4
    EXPECT_EQ(GetI16(bytes, 8192), 1);
    EXPECT_EQ(GetI16(bytes, 8198), 250);
    EXPECT_EQ(GetF64(bytes, 8224), 2000.0);
    EXPECT_EQ(GetF64(bytes, 8256), 3800.0);
    EXPECT_EQ(GetI16(bytes, 8330), 5);              // blow number
    EXPECT_EQ(GetI16(bytes, 8334), 102);
    EXPECT_EQ(GetI16(bytes, 8336), 51);
    EXPECT_EQ(GetF64(bytes, 8362), 2000.0);
    EXPECT_EQ(bytes[8378], 0x02);
    EXPECT_EQ(bytes[8379], 0x20);
    EXPECT_EQ(GetI16(bytes, 8404), 512);
    EXPECT_TRUE(std::equal(bytes.begin() + 8274, bytes.begin() + 8288, bytes.begin() + 8406));
    EXPECT_TRUE(std::all_of(bytes.begin() + 8420, bytes.begin() + 8432, [](std::uint8_t b) { return b == 0; }));

    X01Record in;
    CX01File reader;
    reader.m_strPath = path;
    ASSERT_TRUE(reader.Read(in, 0));
    EXPECT_EQ(reader.m_nBlowCount, 1);
    EXPECT_EQ(in.fStrainReplay, out.fStrainReplay);
    EXPECT_EQ(in.fAccelReplay, out.fAccelReplay);
    EXPECT_FLOAT_EQ(in.fStrainSens[0], 5.0f);
    EXPECT_FLOAT_EQ(in.fStrainSens[1], 4.0f);
    EXPECT_FLOAT_EQ(in.fAccelSens[0], 1000.0f / 102.0f / 9.8f);
    EXPECT_FLOAT_EQ(in.fTestLength, 10.0f);
    EXPECT_FLOAT_EQ(in.fArea, 0.2f);
    EXPECT_FLOAT_EQ(in.fModulus, 38400.0f);
    EXPECT_FLOAT_EQ(in.fDensity, 2400.0f);
    EXPECT_FLOAT_EQ(in.fWaveSpeed, 4.0f);
    EXPECT_EQ(in.tStamp, kFeb12_1430); // the tests run in UTC
    EXPECT_FLOAT_EQ(in.fJc, 0.45f);
    EXPECT_FLOAT_EQ(in.fEmbeddedLength, 9.5f);
    EXPECT_EQ(in.nIntervalUs, 250);
    EXPECT_EQ(in.strProject, "Harbour Pier East");
    EXPECT_EQ(in.strName, "P-3");
    // Strain: 441 counts over the zero line / 200 / 4 km/s.
    EXPECT_FLOAT_EQ(in.fCh[0][500], 441.0f / 200.0f / 4.0f);
}

TEST(X01RecordTest, FileErrorsAreReported)
{
    LanguageScope language(kEnglish);
    RecordingMessageSink sink;
    X01Record rec;
    CX01File empty;
    EXPECT_FALSE(empty.Read(rec, 0));
    EXPECT_FALSE(empty.Write(rec, "", 0));
    EXPECT_EQ(sink.count(), 0u);

    const std::string missing = ::testing::TempDir() + "tarvex_no_such_folder/x.x01";
    CX01File x01;
    EXPECT_FALSE(x01.Write(rec, missing, 0));
    x01.m_strPath = missing;
    EXPECT_FALSE(x01.Read(rec, 0));
    EXPECT_FALSE(x01.ReadHeader(missing, rec));
    ASSERT_EQ(sink.count(), 3u);
    // The writer tells the folder; the readers the file.
    EXPECT_EQ(sink.messages()[0].text, "Cannot write " + missing + ": the folder "
                                           + std::filesystem::path(missing).parent_path().string() + " does not exist.");
    EXPECT_EQ(sink.messages()[1].text, missing + " was not found.");
    EXPECT_EQ(sink.messages()[2].text, missing + " was not found.");
}

// --- The per-file state's X01 operations ---------------------------------

namespace {

class X01FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings().m_nSensorMode = 0;
        WriteFile(file.path(), MakeX01(ThreeBlocks()));
        frame.SetFilePath(file.path());
        frame.SetFunctionMode(FrameState::ModeOriginalWaves);
        ASSERT_TRUE(frame.GetBlowRecord().Init(2400.0f, 4.0f, 3.8f, 0.2f, 19.0f, 1024, 0.05f, 60.0f));
        frame.ApplyTestParams(Params());
        frame.GetChannelSettings().SetBlowAdjustFactors(0, {1, 1, 1, 1, 1, 1, 1, 1});
        CTestInfo info;
        info.m_strProjectName = "before";
        info.m_strTestDate = "2024-3-5";
        info.m_strTestTime = "07:08:09";
        frame.SetTestInfo(info);
    }
    void TearDown() override { appSettings().m_nSensorMode = m_savedSensorMode; }

    static TestParamBlock Params()
    {
        TestParamBlock p;
        p.pileLength = 20.0f;
        p.embeddedLength = 18.0f;
        p.testLength = 19.0f;
        p.area = 0.25f;
        p.waveSpeed = 4.1f;
        p.overallWaveSpeed = 3.8f;
        p.jc = 0.5f;
        p.accelSensitivity = {1.1f, 1.2f, 1.3f, 1.4f};
        p.accelReplay = {0.5f, 0.5f, 0.5f, 0.5f};
        p.strainSensitivity = {2.1f, 2.2f, 2.3f, 2.4f};
        p.strainReplay = {0.5f, 0.5f, 0.5f, 0.5f};
        p.perimeter = 1.6f;
        p.density = 2450.0f;
        p.ratio = 0.1f;
        p.ratedEnergy = 72.0f;
        p.dropHeight = 1.2f;
        p.hammerWeight = 60.0f;
        p.testTime = 1709622489; // 2024-03-05 07:08:09
        return p;
    }

    int m_savedSensorMode = appSettings().m_nSensorMode;
    LanguageScope language{kEnglish};
    TempFile file{"record.X01"};
    FrameState frame;
};

} // namespace

TEST_F(X01FrameTest, TheOpenRoutineRefusesX01Files)
{
    struct Case {
        int language;
        const char* text;
    };
    for (const Case& c : {Case{kEnglish, "The file's format is invalid!"}, Case{kChinese, "此文件格式不合法！"}}) {
        LanguageScope scope(c.language);
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.ReadX01File(file.path()));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.text);
        EXPECT_FALSE(frame.IsFileLoaded());
    }
}

TEST_F(X01FrameTest, LoadX01BlowLoadsTheBlowWithTheFramesPileData)
{
    frame.SetCurrentBlow(2);
    ASSERT_TRUE(frame.LoadX01Blow(0, 0, 2));

    const FrameState::Sensitivities accel = {1000.0f / 102.0f / 9.8f, 1000.0f / 51.0f / 9.8f, 0.0f, 0.0f};
    const FrameState::Sensitivities strain = {5.0f, 4.0f, 0.0f, 0.0f};
    // The file's sensitivities are selected; the refresh after the load
    // then applies the block's.
    EXPECT_EQ(frame.GetSavedAccelSensitivities(), accel);
    EXPECT_EQ(frame.GetSavedStrainSensitivities(), strain);
    EXPECT_EQ(frame.GetAppliedAccelSensitivities(), (FrameState::Sensitivities{1.1f, 1.2f, 0.0f, 0.0f}));

    const CTestInfo& info = frame.GetTestInfo();
    EXPECT_EQ(info.m_strProjectName, "Harbour");
    EXPECT_EQ(info.m_nBlowCount, 3);
    EXPECT_EQ(info.m_strTestDate, "2009Y2M12D");
    EXPECT_EQ(info.m_strConstructionDate, "2009Y2M12D");
    EXPECT_EQ(info.m_strTestTime, "14:30:0");

    const TestParamBlock& p = frame.GetTestParams();
    // Each length from its own field: the pile below the gauges at 8216
    // (which stands for the whole pile too: the block has no field for it),
    // block 2's embedded length at 8322.
    EXPECT_FLOAT_EQ(p.pileLength, 19.0f);
    EXPECT_FLOAT_EQ(p.embeddedLength, 9.0f);
    EXPECT_FLOAT_EQ(p.testLength, 19.0f);
    EXPECT_FLOAT_EQ(p.area, 0.25f);
    EXPECT_FLOAT_EQ(p.waveSpeed, 4.1f);
    EXPECT_FLOAT_EQ(p.overallWaveSpeed, 3.8f);
    EXPECT_FLOAT_EQ(p.jc, 0.5f);
    EXPECT_EQ(p.accelSensitivity, (std::array<float, 4>{1.1f, 1.2f, 0.0f, 0.0f}));
    EXPECT_EQ(p.accelReplay, (std::array<float, 4>{2.0f, 2.5f, 0.0f, 0.0f}));
    EXPECT_EQ(p.accelPair, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(p.strainSensitivity, (std::array<float, 4>{2.1f, 2.2f, 0.0f, 0.0f}));
    EXPECT_EQ(p.strainReplay, (std::array<float, 4>{2.25f, 2.75f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(p.perimeter, 1.0f);
    EXPECT_FLOAT_EQ(p.density, 2450.0f);
    EXPECT_FLOAT_EQ(p.ratio, 0.02f);
    EXPECT_FLOAT_EQ(p.ratedEnergy, 72.0f); // kept
    EXPECT_FLOAT_EQ(p.dropHeight, 90.0f);
    EXPECT_FLOAT_EQ(p.hammerWeight, 90.0f);
    EXPECT_EQ(p.testTime, kFeb12_1430);
    EXPECT_EQ(p.sectionShape, 2);
    EXPECT_EQ(p.sectionDims, (std::array<float, 4>{1.0f, 1.0f, 0.1f, 0.0f}));

    const CBlowRecord& rec = frame.GetBlowRecord();
    EXPECT_EQ(rec.GetCount(), 1024);
    EXPECT_FLOAT_EQ(rec.GetDt(), 0.25f); // 10 m at 4 km/s: 250 us
    EXPECT_FLOAT_EQ(rec.GetDensity(), 2450.0f);
    // Loaded with c_L in both places and a hammer weight of 1; the refresh
    // after the load brings in the block's c and hammer weight.
    EXPECT_FLOAT_EQ(rec.GetImpedanceWaveSpeed(), 4.1f);
    EXPECT_FLOAT_EQ(rec.GetWaveSpeed(), 3.8f);
    EXPECT_FLOAT_EQ(rec.GetArea(), 0.25f);
    EXPECT_FLOAT_EQ(rec.GetHammerWeight(), 90.0f);
    EXPECT_TRUE(rec.GetAccelChannel(0)->HasCurveToShow());
    EXPECT_TRUE(rec.GetAccelChannel(1)->HasCurveToShow());
    EXPECT_FALSE(rec.GetAccelChannel(2)->HasCurveToShow());
    EXPECT_TRUE(rec.GetStrainChannel(0)->HasCurveToShow());
    EXPECT_FALSE(rec.GetStrainChannel(3)->HasCurveToShow());

    TempFile chinese("record2.X01");
    WriteFile(chinese.path(), MakeX01(ThreeBlocks()));
    LanguageScope scope(kChinese);
    frame.SetFilePath(chinese.path());
    ASSERT_TRUE(frame.LoadX01Blow(0, 0, 1));
    EXPECT_EQ(frame.GetTestInfo().m_strTestDate, "2009年2月12日");
}

// After an edit of the sensor factors the blow shown is read again, not
// the first one; the test information and the channel selection stay.
TEST_F(X01FrameTest, TheReloadReadsTheCurrentBlow)
{
    frame.SetCurrentBlow(3);
    const FrameState::Sensitivities applied = {9.0f, 9.0f, 9.0f, 9.0f};
    frame.SetChannelSelection(true, &applied, &applied);
    ASSERT_TRUE(frame.LoadX01Blow(1, 1, -1));
    EXPECT_EQ(frame.GetTestInfo().m_strProjectName, "before");
    // The saved selection stays; the refresh applies the block's.
    EXPECT_EQ(frame.GetSavedAccelSensitivities(), applied);
    EXPECT_EQ(frame.GetSavedStrainSensitivities(), applied);
    const TestParamBlock& p = frame.GetTestParams();
    EXPECT_EQ(p.accelReplay, (std::array<float, 4>{3.0f, 3.5f, 0.0f, 0.0f})); // block 3
    EXPECT_FLOAT_EQ(p.testLength, 19.0f);
    EXPECT_FLOAT_EQ(p.embeddedLength, 10.0f); // block 3's
    EXPECT_FLOAT_EQ(p.dropHeight, 90.0f);
    EXPECT_FLOAT_EQ(p.ratio, 0.02f);
}

// The replay factors come from the first blow's channel choices; the two
// rules differ for the choices above 2.
TEST_F(X01FrameTest, TheChannelChoicesOfTheFirstBlowPickTheReplayFactors)
{
    struct Case {
        int accelChoice;
        int strainChoice;
        bool a1, a2, e1, e2;
    };
    const Case cases[] = {
        {0, 0, true, true, true, true},   {1, 1, true, false, true, false},
        {2, 2, false, true, false, true}, {3, 3, true, true, false, true},
        {4, 4, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.accelChoice << "/" << c.strainChoice);
        frame.GetChannelSettings().SetBlowChannelPairs(0, c.accelChoice, c.strainChoice);
        ASSERT_TRUE(frame.LoadX01Blow(0, 0, 1));
        const CBlowRecord& rec = frame.GetBlowRecord();
        // A replay factor of 0 leaves its channel without data.
        EXPECT_EQ(rec.GetAccelChannel(0)->HasCurveToShow(), c.a1);
        EXPECT_EQ(rec.GetAccelChannel(1)->HasCurveToShow(), c.a2);
        EXPECT_EQ(rec.GetStrainChannel(0)->HasCurveToShow(), c.e1);
        EXPECT_EQ(rec.GetStrainChannel(1)->HasCurveToShow(), c.e2);
    }
}

TEST_F(X01FrameTest, ABlowThatCannotBeReadChangesNothing)
{
    RecordingMessageSink sink;
    EXPECT_FALSE(frame.LoadX01Blow(0, 0, 4));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "打开X01格式文件失败！");
    EXPECT_EQ(frame.GetTestInfo().m_strProjectName, "before");
    EXPECT_FLOAT_EQ(frame.GetTestParams().testLength, 19.0f);
    EXPECT_FLOAT_EQ(frame.GetBlowRecord().GetDt(), 0.05f);

    // A file gone first shows the file error.
    sink.clear();
    frame.SetFilePath(::testing::TempDir() + "tarvex_no_such_file.X01");
    EXPECT_FALSE(frame.LoadX01Blow(0, 0, 1));
    ASSERT_EQ(sink.count(), 2u);
    EXPECT_EQ(sink.messages()[1].text, "打开X01格式文件失败！");
}

// Save As X01: 1024 samples spanning the blow at the interval that keeps
// its time axis, every replay factor 1.0, the frame's parameters. The
// velocity the file stores is the blow's: an acceleration that only the
// samples left out carry still moves the pile.
TEST_F(X01FrameTest, SaveAsX01FileWritesTheChosenChannelsSpanningTheBlow)
{
    constexpr int n = 2048;
    // Even samples 0, odd samples 100: the strain kept is every second
    // sample's, 0.
    std::vector<float> strain(n, 0.0f);
    std::vector<float> accel(n, 0.0f);
    for (std::size_t i = 1; i + 2 < strain.size(); i += 2) {
        strain[i] = 100.0f;
        accel[i] = 100.0f;
    }
    CBlowRecord& blow = frame.GetBlowRecord();
    ASSERT_TRUE(blow.Init(2400.0f, 4.0f, 3.8f, 0.2f, 19.0f, n, 0.025f, 60.0f));
    const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
    blow.SetAccelData({nullptr, accel.data(), nullptr, nullptr}, {0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
                      none, none);
    blow.SetStrainData({nullptr, nullptr, strain.data(), nullptr}, {0.0f, 0.0f, 1.0f, 0.0f},
                       {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
    frame.ApplyTestParams(Params());
    CTestInfo info = frame.GetTestInfo();
    info.m_strProjectName = "Quay";
    frame.SetTestInfo(info);

    TempFolder folder;
    const std::string path = folder.path("saved.X01");
    frame.SaveAsX01File(path, 2, 2, 1, 1);
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), 8448u);
    // The velocity the blow reaches by sample 2 (i - 1), its acceleration
    // curve summed over 0.025 ms steps (the odd samples' 100 m/s2 less the
    // drift the channel takes out), which the file stores at kept sample i
    // (it sums one kept sample behind). The file's first accelerometer
    // factor, from A1's 1.1 mV/g, makes 1000 / (1.1 x 9.8) / 5.12855 counts
    // a m/s above the zero line 2048.
    const CWaveSeries* curve = blow.GetAccelChannel(1)->GetAccelCurve()->GetSeries();
    const double countsPerMs = 1000.0 / (1.1 * 9.8) / 5.12855;
    double velocity = 0.0;
    for (std::size_t i = 0; i < 1024; ++i) {
        ASSERT_EQ(GetI16(bytes, 2 * i), 2048) << i;
        if (i >= 2) {
            for (int j = static_cast<int>(2 * i) - 3; j <= static_cast<int>(2 * i) - 2; ++j)
                velocity += static_cast<double>(curve->ValueAt(j)) * 0.025e-3;
        }
        ASSERT_NEAR(GetI16(bytes, 4096 + 2 * i), 2048.0 + velocity * countsPerMs, 1.0) << i;
    }
    EXPECT_GT(GetI16(bytes, 4096 + 2 * 1023), 2048 + 30);
    EXPECT_EQ(GetI16(bytes, 8198), 50); // 0.025 ms x 2048 / 1024
    EXPECT_EQ(GetF64(bytes, 8256), static_cast<double>(3.8f * 1000.0f));

    X01Record rec;
    CX01File reader;
    ASSERT_TRUE(reader.ReadHeader(path, rec));
    EXPECT_EQ(rec.fStrainReplay, (std::array<float, 2>{1.0f, 1.0f}));
    EXPECT_EQ(rec.fAccelReplay, (std::array<float, 2>{1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(rec.fTestLength, 19.0f);
    EXPECT_FLOAT_EQ(rec.fEmbeddedLength, 18.0f);
    EXPECT_FLOAT_EQ(rec.fArea, 0.25f);
    EXPECT_FLOAT_EQ(rec.fDensity, 2450.0f);
    EXPECT_FLOAT_EQ(rec.fWaveSpeed, 4.1f);
    EXPECT_FLOAT_EQ(rec.fModulus, 2450.0f * 4.1f * 4.1f);
    EXPECT_FLOAT_EQ(rec.fJc, 0.5f);
    EXPECT_FLOAT_EQ(rec.fStrainSens[0], 2.1f);
    EXPECT_FLOAT_EQ(rec.fAccelSens[0], 1000.0f / 92.0f); // 1000 / (1.1 x 9.8) = 92.76, cut
    EXPECT_EQ(rec.tStamp, 1709622489); // the test date at the test time
    EXPECT_EQ(rec.strProject, "Quay");
    EXPECT_EQ(rec.strName, "saved");
}

// The file keeps the reading of the test's clock, which need not follow
// summer time: 02:30 on the day the zone skips that hour was written as
// 03:30; one in the hour it repeats is kept too.
TEST_F(X01FrameTest, SaveAsX01FileKeepsAReadingOfTheHoursSummerTimeSkipsOrRepeats)
{
    const TimeZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
    const struct {
        const char* date;
        const char* time;
        std::int32_t reading; // the date and time counted as UTC
    } cases[] = {{"2025Y3M9D", "2:30:0", 1741487400}, {"2025Y11M2D", "1:30:0", 1762047000}};
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        CTestInfo info = frame.GetTestInfo();
        info.m_strTestDate = c.date;
        info.m_strTestTime = c.time;
        frame.SetTestInfo(info);
        const std::string path = folder.path("summer.X01");
        ASSERT_TRUE(frame.SaveAsX01File(path, 0, 1, 0, 1));
        X01Record rec;
        CX01File reader;
        ASSERT_TRUE(reader.ReadHeader(path, rec));
        EXPECT_EQ(rec.tStamp, c.reading);
    }
}

TEST_F(X01FrameTest, SaveAsX01FileReportsATargetItCannotWrite)
{
    RecordingMessageSink sink;
    const std::string path = ::testing::TempDir() + "tarvex_no_such_folder/x.X01";
    frame.SaveAsX01File(path, 0, 1, 0, 1);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Cannot write " + path + ": the folder "
                                           + std::filesystem::path(path).parent_path().string() + " does not exist.");
}
