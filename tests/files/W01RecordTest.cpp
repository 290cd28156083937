// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CW01File.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "ClockFunctionScope.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "TimeZoneScope.h"
#include "VmdFixture.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using vmdfix::TempFile;

// --- a W01 stream written record by record from the format's tables ---

struct Stream {
    std::vector<std::uint8_t> bytes;

    void Head(int item, int group, int length)
    {
        bytes.push_back(static_cast<std::uint8_t>(item));
        bytes.push_back(static_cast<std::uint8_t>(group));
        bytes.push_back(static_cast<std::uint8_t>(length & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((length >> 8) & 0xFF));
    }
    void Raw(std::uint64_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Empty(int item, int group) { Head(item, group, 0); }
    void U16(int item, int group, std::uint16_t v)
    {
        Head(item, group, 2);
        Raw(v, 2);
    }
    void U32(int item, int group, std::uint32_t v)
    {
        Head(item, group, 4);
        Raw(v, 4);
    }
    void F64(int item, int group, double v)
    {
        Head(item, group, 8);
        Raw(std::bit_cast<std::uint64_t>(v), 8);
    }
    void Text(int item, int group, const std::string& text)
    {
        Head(item, group, static_cast<int>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // A sample record: T = 2 + count x width unless given, the count, then
    // the samples.
    void Samples(const std::vector<int>& values, int width, int length = -1)
    {
        const int n = static_cast<int>(values.size());
        Head(6, 6, length >= 0 ? length : 2 + n * width);
        Raw(static_cast<std::uint64_t>(n), 2);
        for (const int v : values)
            Raw(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)), width);
    }
};

struct ChannelSpec {
    int statedCount = 1024;
    double factor = 0.0;
    std::vector<int> stored;
    int width = 2;
};

struct BlowSpec {
    std::array<std::uint16_t, 8> dateTime{2023, 5, 1, 6, 9, 5, 3, 0};
    double area = 0.2;
    double waveSpeed = 4000.0;
    double interval = 5e-5;
    double density = 2400.0 * 9.81;
    double modulus = 3.84e10;
    double jc = 0.4;
    double testLength = 19.0;
    double waveSpeedL = 3800.0;
    std::array<ChannelSpec, 4> channels;
    // Records of items and groups the reader does not know.
    bool unknownItems = false;
};

std::vector<int> Values(int count, const std::function<int(int)>& f)
{
    std::vector<int> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        v[static_cast<std::size_t>(i)] = f(i);
    return v;
}

// Accelerometer c (0, 1) of blow b as stored.
int AccelStored(int b, int c, int i)
{
    return 2048 + 100 * b + 10 * c + i % 7;
}

// Strain channel e (0, 1) of blow b: a baseline of 2048 over the first 80
// samples, then 2048 + 760 (b + e), which reads as b + e with c_L 3.8 km/s.
int StrainStored(int b, int e, int i)
{
    return i < 80 ? 2048 : 2048 + 760 * (b + e);
}

BlowSpec MakeBlow(int b)
{
    BlowSpec s;
    s.area = 0.1 * b;
    s.dateTime[6] = static_cast<std::uint16_t>(b);
    for (int c = 0; c < 2; ++c) {
        s.channels[static_cast<std::size_t>(c)].factor = (1.5 + c) * 49000.0;
        s.channels[static_cast<std::size_t>(c)].stored =
            Values(1024, [b, c](int i) { return AccelStored(b, c, i); });
        s.channels[static_cast<std::size_t>(2 + c)].factor = 1000.0 / (6.5 + c);
        s.channels[static_cast<std::size_t>(2 + c)].stored =
            Values(1024, [b, c](int i) { return StrainStored(b, c, i); });
    }
    return s;
}

void PutIdentification(Stream& s)
{
    s.Empty(0, 1);
    s.Text(2, 1, "Nov 06 2002 PAL");
    s.U32(3, 1, 101);
    s.Empty(1, 1);
}

void PutHeader(Stream& s, std::int32_t blowCount, bool unknownItems = false)
{
    s.Empty(0, 2);
    s.U32(3, 2, 0);
    s.U32(4, 2, static_cast<std::uint32_t>(blowCount));
    s.Empty(5, 2);
    if (unknownItems)
        s.Text(12, 2, "xyz");
    s.Text(8, 2, "Harbour Pier");
    s.Text(6, 2, "P-17");
    s.Text(7, 2, "2023-");
    s.Empty(0, 4);
    const std::array<std::pair<char, double>, 7> table{
        {{'w', 4000.0}, {'t', 19.0}, {'s', 0.2}, {'z', 2400.0 * 9.81}, {'v', 3800.0}, {'|', 0.4}, {'u', 3.84e10}}};
    for (const auto& [code, value] : table) {
        s.U32(2, 4, static_cast<std::uint32_t>(code));
        s.F64(3, 4, value);
        s.U16(4, 4, 1);
    }
    if (unknownItems) {
        s.U32(2, 4, 'q');
        s.F64(3, 4, 99.0);
        s.U16(4, 4, 1);
    }
    s.Empty(1, 4);
    s.Empty(0, 3);
    s.Empty(4, 3);
    s.F64(6, 3, 0.0);
    s.Empty(1, 3);
}

void PutChannel(Stream& s, int k, const ChannelSpec& c, bool unknownItems)
{
    const bool accel = k < 2;
    s.Head(0, 6, 2);
    s.Raw(accel ? 0x2000 : 0x2001, 2);
    s.Head(2, 6, 2);
    s.Raw(static_cast<std::uint64_t>(k % 2), 2);
    s.U16(4, 6, static_cast<std::uint16_t>(c.statedCount));
    s.U16(5, 6, 1);
    s.Text(13, 6, accel ? "A1" : "F1");
    if (unknownItems)
        s.Text(77, 6, "abcde");
    s.F64(accel ? 9 : 16, 6, c.factor);
    s.F64(15, 6, 1.0);
    s.Samples(c.stored, c.width);
    s.Empty(1, 6);
}

void PutBlow(Stream& s, const BlowSpec& b)
{
    s.Empty(0, 5);
    s.Head(18, 5, 16);
    for (const std::uint16_t v : b.dateTime)
        s.Raw(v, 2);
    s.F64(3, 5, b.area);
    s.F64(11, 5, b.waveSpeed);
    s.F64(12, 5, b.interval);
    s.F64(9, 5, b.density);
    s.F64(8, 5, b.modulus);
    s.F64(6, 3, 0.0);
    s.F64(13, 5, b.jc);
    s.F64(7, 5, b.testLength);
    s.F64(10, 5, b.waveSpeedL);
    if (b.unknownItems) {
        s.Text(99, 5, "abc");
        s.U32(4, 8, 7);
        s.Empty(1, 8);
        s.Empty(1, 3);
    }
    for (int k = 0; k < 4; ++k)
        PutChannel(s, k, b.channels[static_cast<std::size_t>(k)], b.unknownItems);
    s.Empty(1, 5);
}

std::vector<std::uint8_t> MakeFile(const std::vector<BlowSpec>& blows, bool unknownItems = false)
{
    Stream s;
    PutIdentification(s);
    PutHeader(s, static_cast<std::int32_t>(blows.size()), unknownItems);
    for (const BlowSpec& b : blows)
        PutBlow(s, b);
    s.Empty(0, 5);
    return s.bytes;
}

std::vector<std::uint8_t> MakeBlows(int n)
{
    std::vector<BlowSpec> blows;
    for (int b = 1; b <= n; ++b)
        blows.push_back(MakeBlow(b));
    return MakeFile(blows);
}

std::int32_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<std::int32_t>(timegm(&tm));
}

// 2030-01-02 03:04:05 UTC.
std::time_t FixedClock()
{
    return 1893553445;
}

class ClockScope : public ClockFunctionScope {
public:
    ClockScope() : ClockFunctionScope(&FixedClock) {}
};


class GlobalsScope {
public:
    GlobalsScope() : m_language(g_UiLanguage), m_sensorMode(appSettings().m_nSensorMode) { g_UiLanguage = 1; }
    ~GlobalsScope()
    {
        g_UiLanguage = m_language;
        appSettings().m_nSensorMode = m_sensorMode;
    }
    GlobalsScope(const GlobalsScope&) = delete;
    GlobalsScope& operator=(const GlobalsScope&) = delete;

private:
    int m_language;
    int m_sensorMode;
};

// A record whose every value differs from what a file gives, to see which
// fields a read leaves alone.
std::unique_ptr<W01Record> Sentinel()
{
    auto rec = std::make_unique<W01Record>();
    rec->info.strProject = "untouched";
    rec->info.nBlowCount = -7;
    rec->blow.fArea = -1.0f;
    for (auto& ch : rec->blow.fCh)
        ch.fill(-5.0f);
    return rec;
}

bool ReadImage(const std::vector<std::uint8_t>& image, W01Record& rec, int blow, bool raw = false,
               bool headerOnly = false)
{
    CW01File file;
    file.m_bRawCounts = raw;
    file.m_bHeaderOnly = headerOnly;
    return file.ReadImage(image, rec, blow);
}

// ---------------------------------------------------------------------------

TEST(W01RecordTest, DeliversTheAskedBlowOrTheLast)
{
    const std::vector<std::uint8_t> image = MakeBlows(3);
    const std::array<std::pair<int, int>, 6> cases{{{1, 1}, {2, 2}, {3, 3}, {5, 3}, {0, 3}, {-1, 3}}};
    for (const auto& [asked, delivered] : cases) {
        SCOPED_TRACE(asked);
        const auto rec = std::make_unique<W01Record>();
        ASSERT_TRUE(ReadImage(image, *rec, asked));
        EXPECT_EQ(rec->info.nBlowCount, 3);
        EXPECT_FLOAT_EQ(rec->blow.fArea, 0.1f * static_cast<float>(delivered));
        EXPECT_EQ(rec->blow.tStamp, Utc(2023, 5, 6, 9, 5, delivered));
        EXPECT_EQ(rec->blow.fCh[1][10], static_cast<float>(AccelStored(delivered, 1, 10)));
        EXPECT_FLOAT_EQ(rec->blow.fCh[3][500], static_cast<float>(delivered + 1));
    }
}

TEST(W01RecordTest, ConvertsToProgramUnits)
{
    const auto rec = std::make_unique<W01Record>();
    ASSERT_TRUE(ReadImage(MakeBlows(1), *rec, 1));
    const W01Info& info = rec->info;
    EXPECT_EQ(info.strProject, "Harbour Pier");
    EXPECT_EQ(info.strPileId, "P-17");
    EXPECT_EQ(info.strDateText, "2023-");
    EXPECT_FLOAT_EQ(info.fTableW, 4.0f);
    EXPECT_FLOAT_EQ(info.fTableT, 19.0f);
    EXPECT_FLOAT_EQ(info.fTableS, 0.2f);
    EXPECT_NEAR(info.fTableZ, 2400.0f, 0.01f);
    EXPECT_FLOAT_EQ(info.fTableV, 3.8f);
    EXPECT_FLOAT_EQ(info.fTableBar, 0.4f);
    EXPECT_FLOAT_EQ(info.fTableU, 38400.0f);
    const W01Blow& b = rec->blow;
    EXPECT_FLOAT_EQ(b.fWaveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(b.fWaveSpeedL, 3.8f);
    EXPECT_FLOAT_EQ(b.fInterval, 5e-5f);
    EXPECT_NEAR(b.fDensity, 2400.0f, 0.01f);
    EXPECT_FLOAT_EQ(b.fModulus, 38400.0f);
    EXPECT_FLOAT_EQ(b.fJc, 0.4f);
    EXPECT_FLOAT_EQ(b.fTestLength, 19.0f);
    EXPECT_EQ(b.nAccelCount[0], 1024);
    EXPECT_EQ(b.nStrainCount[1], 1024);
    EXPECT_FLOAT_EQ(b.fAccelSens[0], 1.5f);
    EXPECT_FLOAT_EQ(b.fAccelSens[1], 2.5f);
    EXPECT_FLOAT_EQ(b.fStrainSens[0], 6.5f);
    EXPECT_FLOAT_EQ(b.fStrainSens[1], 7.5f);
    // Accelerometers as stored; strain less the baseline, / 200 / c_L.
    EXPECT_EQ(b.fCh[0][3], 2048.0f + 100.0f + 3.0f);
    EXPECT_FLOAT_EQ(b.fCh[2][0], 0.0f);
    EXPECT_FLOAT_EQ(b.fCh[2][200], 1.0f);
    EXPECT_FLOAT_EQ(b.fCh[3][200], 2.0f);
}

TEST(W01RecordTest, RawCountsKeepTheStoredValuesLessTheStrainBaseline)
{
    BlowSpec blow = MakeBlow(1);
    blow.channels[0].stored = Values(1024, [](int) { return 2048; });
    // The baseline is the sum of the first 80 samples / 80, cut toward
    // zero: -81 / 80 gives -1, not -2.
    blow.channels[2].stored = Values(1024, [](int i) { return i == 0 ? -81 : i < 80 ? 0 : 2048; });
    blow.channels[3].stored = Values(1024, [](int i) { return i < 80 ? 2000 : 2048; });
    const auto rec = std::make_unique<W01Record>();
    ASSERT_TRUE(ReadImage(MakeFile({blow}), *rec, 1, true));
    EXPECT_EQ(rec->blow.fCh[0][500], 2048.0f);
    EXPECT_EQ(rec->blow.fCh[2][0], -80.0f);
    EXPECT_EQ(rec->blow.fCh[2][500], 2049.0f);
    EXPECT_EQ(rec->blow.fCh[3][500], 48.0f);
    // Stored values unconverted: the factors and wave speeds too.
    EXPECT_FLOAT_EQ(rec->blow.fWaveSpeed, 4000.0f);
    EXPECT_FLOAT_EQ(rec->blow.fAccelSens[0], 73500.0f);
}

TEST(W01RecordTest, SampleRecordsOfEveryLengthAndWidth)
{
    struct Case {
        const char* name;
        int count;
        int width;
    };
    const std::array<Case, 5> cases{{
        {"16-bit, 1500 samples: 1024 kept, 952 read past", 1500, 2},
        {"16-bit, 600 samples: zeros from 600", 600, 2},
        {"8-bit, 1024 samples", 1024, 1},
        {"8-bit, 1500 samples", 1500, 1},
        {"8-bit, 600 samples", 600, 1},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlowSpec blow = MakeBlow(1);
        // Signed values: an 8-bit -3 must not come back as 253.
        const auto value = [&c](int i) { return c.width == 2 ? 3000 - i : (i % 200) - 100; };
        blow.channels[0].stored = Values(c.count, value);
        blow.channels[0].width = c.width;
        blow.channels[2].stored = Values(c.count, value);
        blow.channels[2].width = c.width;
        const auto rec = Sentinel();
        ASSERT_TRUE(ReadImage(MakeFile({blow}), *rec, 1, true));
        int baseline = 0;
        if (c.width == 2) {
            int sum = 0;
            for (int i = 0; i < 80; ++i)
                sum += value(i);
            baseline = sum / 80;
        }
        for (int i : {0, 1, 599, 600, 1023}) {
            const float expected = i < c.count ? static_cast<float>(value(i)) : 0.0f;
            EXPECT_EQ(rec->blow.fCh[0][static_cast<std::size_t>(i)], expected) << i;
            EXPECT_EQ(rec->blow.fCh[2][static_cast<std::size_t>(i)],
                      i < c.count ? expected - static_cast<float>(baseline) : 0.0f)
                << i;
        }
        // The channel after the odd record is read from the right place.
        EXPECT_EQ(rec->blow.fCh[1][10], static_cast<float>(AccelStored(1, 1, 10)));
        EXPECT_EQ(rec->blow.fCh[3][500], 2048.0f + 760.0f * 2.0f - 2048.0f);
    }
}

TEST(W01RecordTest, SkipsItemsAndGroupsItDoesNotKnow)
{
    BlowSpec blow = MakeBlow(2);
    blow.unknownItems = true;
    const auto rec = std::make_unique<W01Record>();
    ASSERT_TRUE(ReadImage(MakeFile({blow}, true), *rec, 1));
    EXPECT_EQ(rec->info.strProject, "Harbour Pier");
    EXPECT_FLOAT_EQ(rec->info.fTableV, 3.8f);
    EXPECT_FLOAT_EQ(rec->blow.fArea, 0.2f);
    EXPECT_EQ(rec->blow.fCh[1][10], static_cast<float>(AccelStored(2, 1, 10)));
    EXPECT_FLOAT_EQ(rec->blow.fCh[3][500], 3.0f);
}

TEST(W01RecordTest, RefusesRecordsOfTheWrongGroup)
{
    const auto withBlowRecord = [](int item, int group) {
        Stream s;
        PutIdentification(s);
        PutHeader(s, 1);
        s.Empty(0, 5);
        s.U32(item, group, 1);
        PutBlow(s, MakeBlow(1));
        return s.bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
    };
    std::vector<Case> cases;
    {
        Stream s;
        s.Empty(0, 1);
        s.U32(3, 2, 101);
        cases.push_back({"group 2 inside the identification", s.bytes});
    }
    {
        Stream s;
        PutIdentification(s);
        s.Empty(0, 2);
        s.U32(3, 5, 0);
        cases.push_back({"group 5 inside the header", s.bytes});
    }
    cases.push_back({"group 4 inside a blow", withBlowRecord(2, 4)});
    cases.push_back({"group 7 inside a blow", withBlowRecord(2, 7)});
    cases.push_back({"group 1 inside a blow", withBlowRecord(2, 1)});
    cases.push_back({"group 9 inside a blow", withBlowRecord(2, 9)});
    cases.push_back({"group 0 inside a blow", withBlowRecord(2, 0)});
    {
        // The header promises two blows; the second is missing.
        Stream s;
        PutIdentification(s);
        PutHeader(s, 2);
        PutBlow(s, MakeBlow(1));
        cases.push_back({"a blow count beyond the blows", s.bytes});
    }
    cases.push_back({"an empty file", {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rec = Sentinel();
        EXPECT_FALSE(ReadImage(c.image, *rec, 2));
        EXPECT_EQ(rec->info.strProject, "untouched");
        EXPECT_EQ(rec->info.nBlowCount, -7);
        EXPECT_EQ(rec->blow.fCh[0][0], -5.0f);
    }
}

// A value of the blow's pile stored in other than its eight bytes: the
// reader passed it by and the blow opened with 0 there, without a word (a
// Jc of 0 took RMX from 2,316 to 3,874 kN). Refused at that item, naming it
// and its length; a record of the wrong group is named as such.
TEST(W01RecordTest, RefusesAValueItemOfTheWrongLength)
{
    GlobalsScope globals;
    // Identification 20 bytes (begin, 15 bytes of creator text, u32, end).
    const auto withItem = [](int item, int length) {
        Stream s;
        PutIdentification(s);
        PutHeader(s, 1);
        const std::size_t at = s.bytes.size();
        s.Empty(0, 5);
        s.Head(item, 5, length);
        s.Raw(0x3FD999999999999AULL, length);
        PutBlow(s, MakeBlow(1));
        return std::pair{s.bytes, at + 4};
    };
    struct Case {
        const char* name;
        int item;
        int length;
        const char* why;
    };
    const Case cases[] = {
        {"Jc in four bytes", 13, 4, "the Jc item holds 4 bytes (its value takes 8)"},
        {"Jc in two bytes", 13, 2, "the Jc item holds 2 bytes (its value takes 8)"},
        {"area in no bytes but the end's", 3, 0, "the area item holds 0 bytes (its value takes 8)"},
        {"wave speed in four bytes", 11, 4, "the wave speed item holds 4 bytes (its value takes 8)"},
        {"sample interval in two bytes", 12, 2, "the sample interval item holds 2 bytes (its value takes 8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [image, at] = withItem(c.item, c.length);
        const auto rec = Sentinel();
        CW01File file;
        EXPECT_FALSE(file.ReadImage(image, *rec, 1));
        EXPECT_EQ(file.GetFault(), "damaged at byte " + std::to_string(at) + ": " + c.why);
        EXPECT_EQ(rec->info.strProject, "untouched");
    }
    {
        SCOPED_TRACE("group 7 inside a blow");
        Stream s;
        PutIdentification(s);
        PutHeader(s, 1);
        s.Empty(0, 5);
        const std::size_t at = s.bytes.size();
        s.U32(2, 7, 1);
        PutBlow(s, MakeBlow(1));
        const auto rec = Sentinel();
        CW01File file;
        EXPECT_FALSE(file.ReadImage(s.bytes, *rec, 1));
        EXPECT_EQ(file.GetFault(), "damaged at byte " + std::to_string(at) + ": an item of group 7 has no place in a blow");
    }
}

TEST(W01RecordTest, RefusesEveryTruncatedStream)
{
    const std::vector<std::uint8_t> image = MakeBlows(1);
    // The final record, the begin record of a next blow, is never read.
    const std::size_t complete = image.size() - 4;
    for (std::size_t n = 0; n <= image.size(); ++n) {
        const std::vector<std::uint8_t> part(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n));
        const auto rec = Sentinel();
        const bool accepted = ReadImage(part, *rec, 1);
        ASSERT_EQ(accepted, n >= complete) << n;
        if (!accepted) {
            ASSERT_EQ(rec->info.nBlowCount, -7) << n;
        }
    }
}

TEST(W01RecordTest, RefusesSampleRecordsLongerThanTheStream)
{
    const auto withSamples = [](int count, int length) {
        Stream s;
        PutIdentification(s);
        PutHeader(s, 1);
        s.Empty(0, 5);
        s.Empty(0, 6);
        s.Samples(Values(count, [](int i) { return i; }), 2, length);
        s.Empty(1, 6);
        s.Empty(1, 5);
        return s.bytes;
    };
    const auto rec = std::make_unique<W01Record>();
    EXPECT_TRUE(ReadImage(withSamples(16, -1), *rec, 1));
    // A record length past the end of the stream.
    EXPECT_FALSE(ReadImage(withSamples(16, 0xFFFF), *rec, 1));
    // Samples past the end: a count of 200 in place of 16 makes the length
    // of 34 bytes read as 8-bit samples, 200 of them where 40 bytes are left.
    std::vector<std::uint8_t> shortSamples = withSamples(16, -1);
    const std::size_t countAt = shortSamples.size() - 8 - 32 - 2;
    shortSamples[countAt] = 200;
    EXPECT_FALSE(ReadImage(shortSamples, *rec, 1));
}

TEST(W01RecordTest, HeaderOnlyLeavesTheChannelsAlone)
{
    const auto rec = Sentinel();
    ASSERT_TRUE(ReadImage(MakeBlows(3), *rec, 1, false, true));
    EXPECT_EQ(rec->info.nBlowCount, 3);
    EXPECT_EQ(rec->blow.tStamp, Utc(2023, 5, 6, 9, 5, 1));
    EXPECT_FLOAT_EQ(rec->blow.fArea, 0.1f);
    for (const auto& ch : rec->blow.fCh)
        EXPECT_EQ(ch[100], -5.0f);
    EXPECT_EQ(rec->blow.nAccelCount[0], 0);
}

TEST(W01RecordTest, DateTimeRecord)
{
    // A reading that is no day and time leaves the blow undated: the
    // clock's time of reading is no time of the test (it stood there).
    const ClockScope clock;
    const auto now = static_cast<std::int32_t>(FixedClock());
    constexpr std::optional<std::int32_t> undated;
    struct Case {
        const char* name;
        std::array<std::uint16_t, 8> v;
        std::optional<std::int32_t> expected;
    };
    const std::array<Case, 10> cases{{
        {"a plain reading", {2023, 5, 1, 6, 9, 5, 3, 0}, Utc(2023, 5, 6, 9, 5, 3)},
        {"hour 0 is a time like any other", {2024, 3, 1, 5, 0, 10, 20, 0}, Utc(2024, 3, 5, 0, 10, 20)},
        {"hour 24 is midnight of the next day", {2024, 3, 1, 5, 24, 0, 0, 0}, Utc(2024, 3, 6, 0, 0, 0)},
        {"second 60 is the next minute", {2024, 3, 1, 5, 1, 2, 60, 0}, Utc(2024, 3, 5, 1, 3, 0)},
        {"minute 60 of 23:00 is midnight", {2024, 3, 1, 5, 23, 60, 0, 0}, Utc(2024, 3, 6, 0, 0, 0)},
        {"a clock past 24:00:00 is no time", {2024, 3, 1, 5, 24, 30, 0, 0}, undated},
        {"month 13", {2024, 13, 4, 5, 1, 2, 3, 0}, undated},
        {"day 0", {2024, 3, 1, 0, 1, 2, 3, 0}, undated},
        {"minute 61", {2024, 3, 1, 5, 1, 61, 3, 0}, undated},
        {"the unreadable time of the writer", {0, 0, 0, 0, 65535, 65535, 65535, 0}, undated},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlowSpec blow = MakeBlow(1);
        blow.dateTime = c.v;
        const auto rec = std::make_unique<W01Record>();
        ASSERT_TRUE(ReadImage(MakeFile({blow}), *rec, 1));
        EXPECT_EQ(rec->blow.bDated, c.expected.has_value());
        EXPECT_NE(rec->blow.tStamp, now);
        if (c.expected) {
            EXPECT_EQ(rec->blow.tStamp, *c.expected);
        }
    }
    // A day that exists but no test has (1969, before the records of these
    // formats; 2038, past the 32-bit seconds of every format's date) is no
    // moment to put the clock's in place of: the record is refused, naming
    // it.
    // 24:00 of 31 December 2037 is 1 January 2038: refused as 2038 is.
    const GlobalsScope english;
    const std::array<std::array<std::uint16_t, 8>, 3> refused{{
        {1969, 3, 1, 5, 1, 2, 3, 0},
        {2038, 3, 1, 5, 1, 2, 3, 0},
        {2037, 12, 1, 31, 24, 0, 0, 0},
    }};
    const std::array<const char*, 3> named{"1969-03-05", "2038-03-05", "2038-01-01"};
    for (std::size_t k = 0; k < refused.size(); ++k) {
        const std::string day = named[k];
        SCOPED_TRACE(day);
        BlowSpec blow = MakeBlow(1);
        blow.dateTime = refused[k];
        const auto rec = std::make_unique<W01Record>();
        CW01File file;
        EXPECT_FALSE(file.ReadImage(MakeFile({blow}), *rec, 1));
        EXPECT_NE(file.GetFault().find("test date " + day + " (a test is dated 1980 to 2037)"),
                  std::string::npos)
            << file.GetFault();
    }
    // A date-time record of another length leaves the blow undated.
    Stream s;
    PutIdentification(s);
    PutHeader(s, 1);
    s.Empty(0, 5);
    s.Head(18, 5, 12);
    s.bytes.insert(s.bytes.end(), 12, 0);
    s.Empty(1, 5);
    const auto rec = std::make_unique<W01Record>();
    ASSERT_TRUE(ReadImage(s.bytes, *rec, 1));
    EXPECT_FALSE(rec->blow.bDated);
    EXPECT_NE(rec->blow.tStamp, now);
}

TEST(W01RecordTest, StampCountsTheStoredReadingAsUtcInAnyZone)
{
    const TimeZoneScope zone("CST-8");
    const auto rec = std::make_unique<W01Record>();
    ASSERT_TRUE(ReadImage(MakeBlows(1), *rec, 1));
    EXPECT_EQ(rec->blow.tStamp, Utc(2023, 5, 6, 9, 5, 1));
}

// A record in the writer's units.
std::unique_ptr<W01Record> WriterRecord()
{
    auto rec = std::make_unique<W01Record>();
    rec->info.strProject = "Harbour Pier";
    rec->info.strPileId = "P-17";
    W01Blow& b = rec->blow;
    b.tStamp = Utc(2024, 3, 5, 0, 10, 20);
    b.fArea = 0.2f;
    b.fWaveSpeed = 4000.0f;
    b.fWaveSpeedL = 4000.0f;
    b.fInterval = 1e-4f;
    b.fDensity = 2400.0f * 9.81f;
    b.fModulus = 3.84e10f;
    b.fJc = 0.4f;
    b.fTestLength = 19.0f;
    b.fAccelSens = {1.5f * 49000.0f, 2.5f * 49000.0f};
    b.fStrainSens = {1000.0f / 6.5f, 1000.0f / 7.5f};
    for (std::size_t i = 0; i < 1024; ++i) {
        // Accelerations of 50 and -25 from sample 100 to 199: velocity
        // steps of 1.0 and -0.5 per sample at 0.1 ms.
        const bool pulse = i >= 100 && i < 200;
        b.fCh[0][i] = pulse ? 50.0f : 0.0f;
        b.fCh[1][i] = pulse ? -25.0f : 0.0f;
        // Strain rising from sample 80 on, 0 before: the baseline is 2048.
        const float x = i >= 80 && i < 380 ? static_cast<float>(i - 80) * 1e-4f : 0.0f;
        b.fCh[2][i] = x;
        b.fCh[3][i] = -x;
    }
    return rec;
}

TEST(W01RecordTest, WriterFollowsTheRecordTable)
{
    const ClockScope clock;
    const auto rec = WriterRecord();
    const std::vector<std::uint8_t> image = CW01File::WriteImage(*rec);
    // Hand count of the table: 9038 bytes and the two texts.
    EXPECT_EQ(image.size(), 9038u + 12u + 4u);

    using Head = std::tuple<int, int, int>;
    std::vector<Head> expected{{0, 1, 0},  {2, 1, 15}, {3, 1, 4},  {1, 1, 0},  {0, 2, 0}, {3, 2, 4},
                               {4, 2, 4},  {9, 2, 4},  {5, 2, 0},  {17, 2, 4}, {8, 2, 12}, {6, 2, 4},
                               {7, 2, 5},  {2, 2, 6},  {2, 2, 6},  {0, 4, 0}};
    for (int e = 0; e < 7; ++e)
        expected.insert(expected.end(), {{2, 4, 4}, {3, 4, 8}, {4, 4, 2}});
    expected.insert(expected.end(), {{1, 4, 0},  {0, 3, 0},  {4, 3, 0},  {6, 3, 8},  {1, 3, 0},  {0, 5, 0},
                                     {18, 5, 16}, {4, 5, 4},  {5, 5, 4},  {3, 5, 8},  {6, 5, 8},  {11, 5, 8},
                                     {12, 5, 8}, {9, 5, 8},  {8, 5, 8},  {6, 3, 8},  {13, 5, 8}, {7, 5, 8},
                                     {10, 5, 8}, {16, 5, 8}});
    for (int c = 0; c < 2; ++c)
        expected.insert(expected.end(), {{0, 6, 2}, {2, 6, 2}, {4, 6, 2}, {5, 6, 2}, {13, 6, 2}, {7, 6, 2},
                                         {9, 6, 8}, {14, 6, 8}, {15, 6, 8}, {6, 6, 2050}, {1, 6, 0}});
    for (int c = 0; c < 2; ++c)
        expected.insert(expected.end(), {{0, 6, 2}, {2, 6, 2}, {4, 6, 2}, {5, 6, 2}, {13, 6, 2}, {16, 6, 8},
                                         {14, 6, 8}, {15, 6, 8}, {18, 6, 8}, {6, 6, 2050}, {1, 6, 0}});
    expected.insert(expected.end(), {{1, 5, 0}, {0, 5, 0}});

    std::vector<Head> heads;
    std::size_t at = 0;
    while (at + 4 <= image.size()) {
        const int length = image[at + 2] | (image[at + 3] << 8);
        heads.emplace_back(image[at], image[at + 1], length);
        at += 4 + static_cast<std::size_t>(length);
    }
    EXPECT_EQ(at, image.size());
    EXPECT_EQ(heads, expected);

    const auto bytesAt = [&image](std::size_t offset, std::size_t n) {
        return std::vector<std::uint8_t>(image.begin() + static_cast<std::ptrdiff_t>(offset),
                                         image.begin() + static_cast<std::ptrdiff_t>(offset + n));
    };
    EXPECT_EQ(bytesAt(8, 15), std::vector<std::uint8_t>({'N', 'o', 'v', ' ', '0', '6', ' ', '2', '0', '0', '2',
                                                         ' ', 'P', 'A', 'L'}));
    // The date text: the year of the fixed clock and a dash.
    const std::size_t dateAt = 35 + 4 + 8 + 8 + 8 + 4 + 8 + (4 + 12) + (4 + 4) + 4;
    EXPECT_EQ(bytesAt(dateAt, 5), std::vector<std::uint8_t>({'2', '0', '3', '0', '-'}));
}

// A written file reads back as the blow that was written: the strain within
// a count, the accelerations as the whole counts the analyser records.
TEST(W01RecordTest, WriteThenReadGivesTheBlowBack)
{
    const ClockScope clock;
    const TempFile file("roundtrip.w01");
    const auto written = WriterRecord();
    ASSERT_TRUE(CW01File::Write(*written, file.path()));
    CW01File reader;
    reader.m_strPath = file.path();
    const auto rec = std::make_unique<W01Record>();
    ASSERT_TRUE(reader.Read(*rec, 1));

    const W01Blow& b = rec->blow;
    EXPECT_EQ(rec->info.nBlowCount, 1);
    EXPECT_EQ(rec->info.strProject, "Harbour Pier");
    EXPECT_EQ(rec->info.strPileId, "P-17");
    EXPECT_EQ(rec->info.strDateText, "2030-");
    EXPECT_EQ(b.tStamp, Utc(2024, 3, 5, 0, 10, 20));
    EXPECT_FLOAT_EQ(b.fArea, 0.2f);
    EXPECT_FLOAT_EQ(b.fWaveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(b.fWaveSpeedL, 4.0f);
    EXPECT_FLOAT_EQ(b.fInterval, 1e-4f);
    EXPECT_NEAR(b.fDensity, 2400.0f, 0.01f);
    EXPECT_FLOAT_EQ(b.fModulus, 38400.0f);
    EXPECT_FLOAT_EQ(b.fJc, 0.4f);
    EXPECT_FLOAT_EQ(b.fTestLength, 19.0f);
    EXPECT_FLOAT_EQ(b.fAccelSens[0], 1.5f);
    EXPECT_FLOAT_EQ(b.fAccelSens[1], 2.5f);
    EXPECT_FLOAT_EQ(b.fStrainSens[0], 6.5f);
    EXPECT_FLOAT_EQ(b.fStrainSens[1], 7.5f);
    EXPECT_FLOAT_EQ(rec->info.fTableV, 4.0f);
    EXPECT_EQ(b.nAccelCount[0], 1024);
    for (std::size_t i = 0; i < 1024; ++i) {
        // Strain x comes back as x x 1000 (the writer multiplied by c_L x
        // 200, the reader divides by 200 c_L in km/s), to one count of 1/800.
        const float x = i >= 80 && i < 380 ? static_cast<float>(i - 80) * 1e-4f : 0.0f;
        ASSERT_NEAR(b.fCh[2][i], 1000.0f * x, 0.0015f) << i;
        ASSERT_NEAR(b.fCh[3][i], -1000.0f * x, 0.0015f) << i;
        // Accelerations of 50 and -25 from sample 100 to 199, whole counts.
        const bool pulse = i >= 100 && i < 200;
        ASSERT_EQ(b.fCh[0][i], pulse ? 50.0f : 0.0f) << i;
        ASSERT_EQ(b.fCh[1][i], pulse ? -25.0f : 0.0f) << i;
    }
}

// A channel's sample record gives its count and its length; the reader
// takes the samples' width from length / count. A channel of one or two
// samples written as itself (4 bytes for one sample, 6 for two) was read
// as 8-bit samples and the rest of the file refused; it is written as
// 1024 samples, which its own come first in.
TEST(W01RecordTest, EveryChannelCountTheWriterKeepsReadsBack)
{
    const struct {
        std::uint16_t stated;
        std::uint16_t read;
    } cases[] = {{1, 1024}, {2, 1024}, {3, 3}, {512, 512}, {0, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stated);
        const auto rec = WriterRecord();
        rec->blow.fCh[0][0] = 7.0f;
        rec->blow.nAccelCount = {c.stated, c.stated};
        rec->blow.nStrainCount = {c.stated, c.stated};
        const std::vector<std::uint8_t> image = CW01File::WriteImage(*rec);
        const auto back = std::make_unique<W01Record>();
        ASSERT_TRUE(ReadImage(image, *back, 1, true));
        EXPECT_EQ(back->blow.nAccelCount[0], c.read);
        EXPECT_EQ(back->blow.nStrainCount[1], c.read);
        EXPECT_EQ(back->blow.fCh[0][0], 7.0f);
    }
}

TEST(W01RecordTest, WriterHoldsSamplesAtTheEndsOfTheRange)
{
    const auto rec = WriterRecord();
    rec->blow.fCh[2][500] = 1.0f;   // 1 x 4000 x 200: far above 32767
    rec->blow.fCh[2][501] = -1.0f;
    rec->blow.fCh[0][100] = 1.0e6f; // far beyond 32767 counts of 1 m/s2
    rec->blow.fCh[0][101] = -1.0e6f;
    const std::vector<std::uint8_t> image = CW01File::WriteImage(*rec);
    const auto back = std::make_unique<W01Record>();
    ASSERT_TRUE(ReadImage(image, *back, 1, true));
    EXPECT_EQ(back->blow.fCh[2][500], 32767.0f - 2048.0f);
    EXPECT_EQ(back->blow.fCh[2][501], -32768.0f - 2048.0f);
    EXPECT_EQ(back->blow.fCh[0][100], 32767.0f);
    EXPECT_EQ(back->blow.fCh[0][101], -32768.0f);
    // The neighbours keep their own values: nothing is summed into them.
    EXPECT_EQ(back->blow.fCh[0][102], 50.0f);
    EXPECT_EQ(back->blow.fCh[0][1023], 0.0f);
}

TEST(W01RecordTest, TextsLongerThanALengthByteAreCutBetweenCharacters)
{
    const GlobalsScope globals;
    const std::string latin(300, 'x');
    std::string chinese;
    for (int i = 0; i < 200; ++i)
        chinese += "桩";
    struct Case {
        int language;
        std::string text;
        std::string expected;
    };
    std::string chinese127;
    for (int i = 0; i < 127; ++i)
        chinese127 += "桩";
    // 255 bytes of code page 1252; 127 characters of two bytes in 936.
    const std::array<Case, 2> cases{{{1, latin, std::string(255, 'x')}, {2, chinese, chinese127}}};
    for (const Case& c : cases) {
        g_UiLanguage = c.language;
        const auto rec = WriterRecord();
        rec->info.strProject = c.text;
        const std::vector<std::uint8_t> image = CW01File::WriteImage(*rec);
        const auto back = std::make_unique<W01Record>();
        ASSERT_TRUE(ReadImage(image, *back, 1));
        EXPECT_EQ(back->info.strProject, c.expected);
        EXPECT_EQ(back->info.strPileId, "P-17");
    }
}

// --- the per-file state's W01 operations ---

class W01FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings().m_nSensorMode = 1;
        // A frame that shows the original waves, as after an earlier file.
        frame.SetFunctionMode(FrameState::ModeOriginalWaves);
        ASSERT_TRUE(frame.GetBlowRecord().Init(2400.0f, 4.0f, 4.0f, 0.2f, 20.0f, 1024, 0.05f, 1.0f));
        CTestInfo info;
        info.m_strInstrumentModel = "Model-Before";
        info.m_strTestTime = "1:2:3";
        frame.SetTestInfo(info);
        TestParamBlock block;
        block.ratedEnergy = 55.0f;
        block.waveSpeed = 4.0f;
        block.overallWaveSpeed = 4.0f;
        frame.ApplyTestParams(block);
    }

    GlobalsScope globals;
    FrameState frame;
};

TEST_F(W01FrameTest, ReadW01FileFillsTheFrame)
{
    const TempFile file("three.w01");
    vmdfix::WriteFile(file.path(), MakeBlows(3));
    ASSERT_TRUE(frame.ReadW01File(file.path()));

    EXPECT_TRUE(frame.IsFileLoaded());
    EXPECT_EQ(frame.GetFilePath(), file.path());
    EXPECT_EQ(appSettings().m_nSensorMode, 0);
    EXPECT_EQ(frame.GetCurrentBlow(), 1);
    EXPECT_EQ(frame.GetRecordKind(), 0);
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);
    EXPECT_EQ(frame.GetTitle(), FrameState::GetVersionBanner() + file.path());

    const CTestInfo& info = frame.GetTestInfo();
    EXPECT_EQ(info.m_strProjectName, "Harbour Pier");
    EXPECT_EQ(info.m_strTestCompany, "VELMARIS");
    EXPECT_EQ(info.m_strOperator, "VOSKEL");
    EXPECT_EQ(info.m_strInstrumentModel, "Model-Before");
    EXPECT_EQ(info.m_strPileId, "P-17");
    EXPECT_EQ(info.m_nBlowCount, 3);
    EXPECT_EQ(info.m_strTestDate, "2023Y5M6D");
    EXPECT_EQ(info.m_strConstructionDate, "2023Y5M6D");
    EXPECT_EQ(info.m_strTestTime, "9:5:1");

    const TestParamBlock& p = frame.GetTestParams();
    EXPECT_FLOAT_EQ(p.pileLength, 19.0f);
    EXPECT_FLOAT_EQ(p.embeddedLength, 19.0f);
    EXPECT_FLOAT_EQ(p.testLength, 19.0f);
    EXPECT_FLOAT_EQ(p.area, 0.1f);
    EXPECT_FLOAT_EQ(p.waveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(p.overallWaveSpeed, 3.8f);
    EXPECT_FLOAT_EQ(p.jc, 0.4f);
    EXPECT_EQ(p.accelSensitivity, (std::array<float, 4>{1.5f, 2.5f, 0.0f, 0.0f}));
    EXPECT_EQ(p.accelPair, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(p.strainReplay, (std::array<float, 4>{1.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(p.strainSensitivity[1], 7.5f);
    EXPECT_NEAR(p.density, 2400.0f, 0.01f);
    EXPECT_FLOAT_EQ(p.ratio, 0.02f);
    EXPECT_FLOAT_EQ(p.ratedEnergy, 55.0f);
    EXPECT_FLOAT_EQ(p.dropHeight, 90.0f);
    EXPECT_FLOAT_EQ(p.hammerWeight, 90.0f);
    EXPECT_EQ(p.testTime, Utc(2023, 5, 6, 9, 5, 1));
    EXPECT_EQ(p.sectionShape, 2);
    EXPECT_EQ(frame.GetAppliedStrainSensitivities(), p.strainSensitivity);
    EXPECT_EQ(frame.GetSavedAccelSensitivities(), p.accelSensitivity);

    const CBlowRecord& blow = frame.GetBlowRecord();
    EXPECT_EQ(blow.GetCount(), 1024);
    EXPECT_FLOAT_EQ(blow.GetDt(), 0.05f);
    EXPECT_TRUE(blow.GetAccelChannel(0)->HasCurveToShow());
    EXPECT_TRUE(blow.GetStrainChannel(1)->HasCurveToShow());
    EXPECT_FALSE(blow.GetStrainChannel(2)->HasCurveToShow());
    EXPECT_FLOAT_EQ(blow.GetStrainChannel(0)->GetStrainCurve()->GetSeries()->ValueAt(500), 1.0f);
}

TEST_F(W01FrameTest, ChineseDatesAndARefusedFileKeepTheState)
{
    g_UiLanguage = 0;
    const TempFile file("one.w01");
    vmdfix::WriteFile(file.path(), MakeBlows(1));
    ASSERT_TRUE(frame.ReadW01File(file.path()));
    EXPECT_EQ(frame.GetTestInfo().m_strTestDate, "2023年5月6日");

    std::vector<std::uint8_t> damaged = MakeBlows(1);
    damaged.resize(damaged.size() / 2);
    const TempFile bad("bad.w01");
    vmdfix::WriteFile(bad.path(), damaged);
    const RecordingMessageSink sink;
    EXPECT_FALSE(frame.ReadW01File(bad.path()));
    EXPECT_FALSE(frame.ReadW01File(""));
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(frame.GetFilePath(), file.path());
    EXPECT_EQ(frame.GetTestInfo().m_strProjectName, "Harbour Pier");
}

// One flipped byte in the blow count: the header states 5 blows, the stream
// holds 2. The record listed No.1 to No.5, and choosing blow 4 said only
// "W01 File Not Open", naming neither the file nor why. The blows it holds
// open; the others are marked invalid at once and named with the file and
// the reason, on opening and when chosen, as a damaged blow is.
TEST_F(W01FrameTest, AHeaderPromisingBlowsTheFileLacksOpensTheBlowsItHolds)
{
    std::vector<std::uint8_t> bytes = MakeBlows(2);
    // The record header's blow count: group 2, item 4, an i32.
    const std::array<std::uint8_t, 4> head{4, 2, 4, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
    ASSERT_NE(at, bytes.end());
    ASSERT_EQ(at[4], 2);
    at[4] = 5;
    const TempFile file("five.w01");
    vmdfix::WriteFile(file.path(), bytes);
    // The stream ends after blow 2, with the begin record of a blow that
    // never comes: blow 3 is cut short at the file's last byte.
    const std::string cut = "cut short at byte " + std::to_string(bytes.size());

    RecordingMessageSink sink;
    ASSERT_TRUE(frame.OpenDataFile(file.path()));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Blows 3 to 5 of " + file.path() + " cannot be shown (blow 3: " + cut
                                           + "); they are marked invalid.");
    EXPECT_EQ(frame.GetCurrentBlow(), 1);
    EXPECT_EQ(frame.GetTestInfo().m_nBlowCount, 5);
    for (int blow = 1; blow <= 5; ++blow)
        EXPECT_EQ(frame.IsHammerMarkedInvalid(blow), blow >= 3) << blow;

    // Blow 2 is held: it is shown. Blow 4 is not: it is named, and blow 2
    // stays shown.
    sink.clear();
    ASSERT_TRUE(frame.SelectHammerBlow(2, 1));
    EXPECT_EQ(frame.GetCurrentBlow(), 2);
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_FALSE(frame.SelectHammerBlow(4, 1));
    EXPECT_EQ(frame.GetCurrentBlow(), 2);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text,
              "Blow 4 of " + file.path() + " cannot be shown (" + cut + "); it is marked invalid.");
    EXPECT_FLOAT_EQ(frame.GetBlowRecord().GetStrainChannel(0)->GetStrainCurve()->GetSeries()->ValueAt(500), 2.0f);
}

TEST_F(W01FrameTest, BlowSwitchKeepsThePileDataAndReloadTakesTheCurrentBlow)
{
    const TempFile file("three.w01");
    vmdfix::WriteFile(file.path(), MakeBlows(3));
    ASSERT_TRUE(frame.ReadW01File(file.path()));
    TestParamBlock edited = frame.GetTestParams();
    edited.area = 0.3f;
    edited.accelSensitivity[0] = 3.0f;
    edited.density = 2000.0f;
    frame.ApplyTestParams(edited);

    frame.SetCurrentBlow(2);
    ASSERT_TRUE(frame.LoadW01Blow(0, 0, 2));
    const TestParamBlock& p = frame.GetTestParams();
    EXPECT_FLOAT_EQ(p.area, 0.3f);
    EXPECT_FLOAT_EQ(p.accelSensitivity[0], 3.0f);
    EXPECT_FLOAT_EQ(p.density, 2000.0f);
    EXPECT_EQ(p.testTime, Utc(2023, 5, 6, 9, 5, 2));
    EXPECT_EQ(frame.GetTestInfo().m_strTestTime, "9:5:2");
    // The channels use the file's sensitivities, which the saved selection
    // keeps; the refresh after the load applies the block's. The samples are
    // blow 2's.
    EXPECT_FLOAT_EQ(frame.GetSavedAccelSensitivities()[0], 1.5f);
    EXPECT_FLOAT_EQ(frame.GetAppliedAccelSensitivities()[0], 3.0f);
    const CBlowRecord& blow = frame.GetBlowRecord();
    EXPECT_FLOAT_EQ(blow.GetStrainChannel(0)->GetStrainCurve()->GetSeries()->ValueAt(500), 2.0f);

    // The reload after a sensor edit reads the blow shown, blow 3, and
    // leaves the test information alone.
    frame.SetCurrentBlow(3);
    ASSERT_TRUE(frame.LoadW01Blow(1, 0, -1));
    EXPECT_EQ(frame.GetTestParams().testTime, Utc(2023, 5, 6, 9, 5, 3));
    EXPECT_EQ(frame.GetTestInfo().m_strTestTime, "9:5:2");

    const RecordingMessageSink sink;
    frame.SetFilePath(file.path() + ".gone");
    EXPECT_FALSE(frame.LoadW01Blow(0, 0, 2));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text,
              "W01 File Not Open: " + file.path() + ".gone: it could not be read (No such file or directory)");
    EXPECT_EQ(frame.GetTestParams().testTime, Utc(2023, 5, 6, 9, 5, 3));
}

// A blow of n samples at dt (ms): accelerometer 1 a pulse, accelerometer 2
// its half; strain 1 and 2 from their raw values; c = c_L = 4 km/s.
void LoadSyntheticBlow(FrameState& frame, int n, float dt, const std::function<float(int)>& accel,
                       const std::function<float(int)>& strain)
{
    appSettings().m_nSensorMode = 0;
    CBlowRecord& blow = frame.GetBlowRecord();
    ASSERT_TRUE(blow.Init(2400.0f, 4.0f, 4.0f, 0.2f, 20.0f, n, dt, 1.0f));
    std::vector<float> a1(static_cast<std::size_t>(n)), a2(a1.size()), e1(a1.size()), e2(a1.size());
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        a1[k] = accel(i);
        a2[k] = accel(i) / 2.0f;
        e1[k] = strain(i);
        e2[k] = -strain(i);
    }
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    blow.SetAccelData({a1.data(), a2.data(), nullptr, nullptr}, {1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
                      none, none);
    blow.SetStrainData({e1.data(), e2.data(), nullptr, nullptr}, {1.0f, 1.0f, 0.0f, 0.0f},
                       {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
    TestParamBlock p = frame.GetTestParams();
    p.area = 0.2f;
    p.waveSpeed = 4.0f;
    p.overallWaveSpeed = 4.0f;
    p.testLength = 19.0f;
    p.jc = 0.5f;
    p.density = 2400.0f;
    p.accelSensitivity = {1.5f, 2.5f, 0.0f, 0.0f};
    p.strainSensitivity = {6.5f, 7.5f, 0.0f, 0.0f};
    p.testTime = Utc(2024, 3, 5, 0, 10, 20);
    frame.ApplyTestParams(p);
    CTestInfo info = frame.GetTestInfo();
    info.m_strProjectName = "Harbour Pier";
    info.m_strPileId = "P-17";
    info.m_strTestDate = "2024-3-5";
    info.m_strTestTime = "0:10:20";
    frame.SetTestInfo(info);
}

TEST_F(W01FrameTest, SaveAsW01FileWritesEveryFourthSampleOfALongBlow)
{
    // Strain j / 4096 at sample j: sample i of the file is j = 4 i. The
    // first 80 samples of the file are the baseline the reader removes.
    LoadSyntheticBlow(frame, 4096, 0.025f, [](int) { return 0.0f; },
                      [](int j) { return j < 320 ? 0.0f : static_cast<float>(j) / 4096.0f; });
    const TempFile file("saved.W01");
    frame.SaveAsW01File(file.path(), 0, 1, 0, 1);
    CW01File reader;
    reader.m_strPath = file.path();
    const auto rec = std::make_unique<W01Record>();
    ASSERT_TRUE(reader.Read(*rec, 1));
    const W01Blow& b = rec->blow;
    // 1024 samples over the 102.4 ms of the blow: 100 us apart.
    EXPECT_FLOAT_EQ(b.fInterval, 1.0e-4f);
    EXPECT_FLOAT_EQ(b.fAccelSens[1], 2.5f);
    EXPECT_FLOAT_EQ(b.fStrainSens[0], 6.5f);
    EXPECT_NEAR(b.fDensity, 2400.0f, 0.01f);
    EXPECT_FLOAT_EQ(b.fModulus, 38400.0f);
    EXPECT_FLOAT_EQ(b.fJc, 0.5f);
    EXPECT_EQ(b.tStamp, Utc(2024, 3, 5, 0, 10, 20));
    EXPECT_EQ(rec->info.strProject, "Harbour Pier");
    for (std::size_t i = 0; i < 1024; i += 37) {
        const float x = i < 80 ? 0.0f : static_cast<float>(4 * i) / 4096.0f;
        EXPECT_NEAR(b.fCh[2][i], x, 0.0015f) << i;
        EXPECT_NEAR(b.fCh[3][i], -x, 0.0015f) << i;
    }
}

// Saved as W01 and opened again, the blow is the one saved: its strain
// within a count and its accelerations as whole counts of 1 m/s2.
TEST_F(W01FrameTest, SaveThenOpenGivesTheBlowBack)
{
    LoadSyntheticBlow(
        frame, 1024, 0.1f, [](int i) { return i >= 100 && i < 200 ? 50.0f : 0.0f; },
        [](int i) { return i >= 80 && i < 380 ? static_cast<float>(i - 80) / 1000.0f : 0.0f; });
    const TempFile file("saved.W01");
    frame.SaveAsW01File(file.path(), 0, 1, 0, 1);

    FrameState other;
    other.SetFunctionMode(FrameState::ModeOriginalWaves);
    ASSERT_TRUE(other.ReadW01File(file.path()));
    const CBlowRecord& blow = other.GetBlowRecord();
    const TestParamBlock& p = other.GetTestParams();
    EXPECT_FLOAT_EQ(p.area, 0.2f);
    EXPECT_FLOAT_EQ(p.waveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(p.testLength, 19.0f);
    EXPECT_FLOAT_EQ(p.accelSensitivity[0], 1.5f);
    EXPECT_EQ(p.testTime, Utc(2024, 3, 5, 0, 10, 20));
    EXPECT_EQ(other.GetTestInfo().m_strTestTime, "0:10:20");
    EXPECT_TRUE(blow.GetAccelChannel(0)->HasCurveToShow());
    const CWaveSeries* strain = blow.GetStrainChannel(0)->GetStrainCurve()->GetSeries();
    for (int i = 0; i < 1024; ++i) {
        const float x = i >= 80 && i < 380 ? static_cast<float>(i - 80) / 1000.0f : 0.0f;
        ASSERT_NEAR(strain->ValueAt(i), x, 0.0015f) << i;
    }
    const CWaveSeries* saved = frame.GetBlowRecord().GetAccelChannel(0)->GetAccelCurve()->GetSeries();
    const CWaveSeries* read = blow.GetAccelChannel(0)->GetAccelCurve()->GetSeries();
    for (int i = 0; i < 1024; ++i)
        ASSERT_NEAR(read->ValueAt(i), saved->ValueAt(i), 0.5f) << i;
    const CWaveSeries* velocity = blow.GetAccelChannel(0)->GetVelocityCurve()->GetSeries();
    const CWaveSeries* savedVelocity = frame.GetBlowRecord().GetAccelChannel(0)->GetVelocityCurve()->GetSeries();
    // And so the velocity integrated from them (a few tenths of a m/s here).
    EXPECT_NEAR(velocity->PeakValue(), savedVelocity->PeakValue(), 1e-3f);
    EXPECT_GT(savedVelocity->PeakValue(), 0.3f);
}

// The analyser's layout has no item for the pile's section: a 1.414 m
// square with a perimeter of 5.656 m reopened as the 1 m default with a
// perimeter of 1 m. The program keeps it in an item of its own (item 40 of
// the blow, tagged "TVXS"), which other readers pass over; an item of that
// code without the tag, or with a section no pile has, is passed over too.
TEST_F(W01FrameTest, TheSectionIsKeptInAnItemOfItsOwn)
{
    LoadSyntheticBlow(
        frame, 1024, 0.1f, [](int i) { return i >= 100 && i < 200 ? 50.0f : 0.0f; }, [](int) { return 0.0f; });
    TestParamBlock p = frame.GetTestParams();
    p.sectionShape = 2;
    p.sectionDims = {1.414f, 1.414f, 0.0f, 0.0f};
    p.perimeter = 5.656f;
    frame.ApplyTestParams(p);
    const TempFile file("section.W01");
    ASSERT_TRUE(frame.SaveAsW01File(file.path(), 0, 1, 0, 1));
    FrameState other;
    other.SetFunctionMode(FrameState::ModeOriginalWaves);
    ASSERT_TRUE(other.ReadW01File(file.path()));
    EXPECT_EQ(other.GetTestParams().sectionShape, 2);
    EXPECT_FLOAT_EQ(other.GetTestParams().sectionDims[0], 1.414f);
    EXPECT_FLOAT_EQ(other.GetTestParams().sectionDims[1], 1.414f);
    EXPECT_FLOAT_EQ(other.GetTestParams().perimeter, 5.656f);

    // The item's bytes: head 40, group 5, length 48, then the tag, the
    // shape and five f64 values.
    std::vector<std::uint8_t> bytes = vmdfix::ReadFile(file.path());
    const std::array<std::uint8_t, 8> head{40, 5, 48, 0, 'T', 'V', 'X', 'S'};
    const auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
    ASSERT_NE(at, bytes.end());
    const auto item = static_cast<std::size_t>(at - bytes.begin());
    struct Damage {
        const char* what;
        std::size_t offset; // from the item's head
        std::uint8_t value;
    };
    // Another tag is another item, read past; a section no pile has is
    // kept for the open routine to refuse (the table of ranges' test).
    const Damage damages[] = {
        {"another tag", 7, 'X'},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<std::uint8_t> damaged = bytes;
        damaged[item + d.offset] = d.value;
        const TempFile copy("damaged.W01");
        vmdfix::WriteFile(copy.path(), damaged);
        CW01File reader;
        reader.m_strPath = copy.path();
        const auto rec = std::make_unique<W01Record>();
        ASSERT_TRUE(reader.Read(*rec, 1));
        EXPECT_FALSE(rec->blow.bHasSection);
    }
}

// A W01 file stores the reading of the test's clock. Saved at UTC+8, each
// save and open moved it by the zone's offset (09:05:03 came back as
// 17:05:03, then 01:05:03); the test's time is the same after every save,
// and the stamp the driving table breaks down locally is 09:05:03 local.
TEST_F(W01FrameTest, EverySaveAndOpenKeepsTheTestTimeInAnotherZone)
{
    const TimeZoneScope zone("CST-8");
    // A blow: a record of zeros is refused as holding none.
    LoadSyntheticBlow(
        frame, 1024, 0.1f, [](int i) { return i >= 100 && i < 200 ? 50.0f : 0.0f; }, [](int) { return 0.0f; });
    // 2024-03-05 09:05:03 local time, 01:05:03 UTC.
    TestParamBlock p = frame.GetTestParams();
    p.testTime = Utc(2024, 3, 5, 1, 5, 3);
    frame.ApplyTestParams(p);
    CTestInfo info = frame.GetTestInfo();
    info.m_strTestTime = "9:5:3";
    frame.SetTestInfo(info);
    const TempFile file("zone.W01");
    ASSERT_TRUE(frame.SaveAsW01File(file.path(), 0, 1, 0, 1));

    FrameState other;
    other.SetFunctionMode(FrameState::ModeOriginalWaves);
    ASSERT_TRUE(other.ReadW01File(file.path()));
    EXPECT_EQ(other.GetTestInfo().m_strTestDate, "2024Y3M5D");
    EXPECT_EQ(other.GetTestInfo().m_strTestTime, "9:5:3");
    EXPECT_EQ(other.GetTestParams().testTime, Utc(2024, 3, 5, 1, 5, 3));

    const TempFile again("again.W01");
    ASSERT_TRUE(other.SaveAsW01File(again.path(), 0, 1, 0, 1));
    FrameState third;
    third.SetFunctionMode(FrameState::ModeOriginalWaves);
    ASSERT_TRUE(third.ReadW01File(again.path()));
    EXPECT_EQ(third.GetTestInfo().m_strTestDate, "2024Y3M5D");
    EXPECT_EQ(third.GetTestInfo().m_strTestTime, "9:5:3");
}

// The analyser's clock need not follow summer time: a reading in the hour
// the zone skips in spring, or in the hour it repeats in autumn, is kept by
// every save in that zone (02:30 on the spring day came back as 03:30).
TEST_F(W01FrameTest, EverySaveKeepsAReadingOfTheHoursSummerTimeSkipsOrRepeats)
{
    const TimeZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
    LoadSyntheticBlow(
        frame, 1024, 0.1f, [](int i) { return i >= 100 && i < 200 ? 50.0f : 0.0f; }, [](int) { return 0.0f; });
    const struct {
        const char* date;
        const char* time;
    } cases[] = {{"2025Y3M9D", "2:30:0"}, {"2025Y11M2D", "1:30:0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        CTestInfo info = frame.GetTestInfo();
        info.m_strTestDate = c.date;
        info.m_strTestTime = c.time;
        frame.SetTestInfo(info);
        const TempFile file("summer.W01");
        ASSERT_TRUE(frame.SaveAsW01File(file.path(), 0, 1, 0, 1));
        FrameState other;
        other.SetFunctionMode(FrameState::ModeOriginalWaves);
        ASSERT_TRUE(other.ReadW01File(file.path()));
        const TempFile again("summer-again.W01");
        ASSERT_TRUE(other.SaveAsW01File(again.path(), 0, 1, 0, 1));
        FrameState third;
        third.SetFunctionMode(FrameState::ModeOriginalWaves);
        ASSERT_TRUE(third.ReadW01File(again.path()));
        EXPECT_EQ(other.GetTestInfo().m_strTestTime, c.time);
        EXPECT_EQ(third.GetTestInfo().m_strTestDate, c.date);
        EXPECT_EQ(third.GetTestInfo().m_strTestTime, c.time);
    }
}

TEST_F(W01FrameTest, SaveToAFolderThatDoesNotExistReportsTheFileError)
{
    LoadSyntheticBlow(frame, 1024, 0.1f, [](int) { return 0.0f; }, [](int) { return 0.0f; });
    const RecordingMessageSink sink;
    frame.SaveAsW01File(::testing::TempDir() + "no-such-folder/x.W01", 0, 1, 0, 1);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("no-such-folder/x.W01"), std::string::npos);
}

} // namespace
