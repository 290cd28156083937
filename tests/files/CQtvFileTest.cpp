// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CQtvFile.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "FileTimes.h"
#include "FrameObserver.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "RecordingObserver.h"
#include "UiLanguageScope.h"
#include "VmdFixture.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>


using vmdfix::ReadFile;
using vmdfix::TempFile;
using vmdfix::WriteFile;

namespace {

// QTV file images written byte by byte from the layout table, apart from
// the production writer.
struct QtvImage {
    std::vector<std::uint8_t> bytes;

    void Put(std::size_t off, const void* data, std::size_t n)
    {
        if (bytes.size() < off + n)
            bytes.resize(off + n, 0);
        std::memcpy(bytes.data() + off, data, n);
    }
    void PutText(std::size_t off, std::string_view text) { Put(off, text.data(), text.size()); }
    void PutI16(std::size_t off, std::int16_t v) { Put(off, &v, 2); }
    void PutF32(std::size_t off, float v) { Put(off, &v, 4); }
    void PutF64(std::size_t off, double v) { Put(off, &v, 8); }
    double GetF64(std::size_t off) const
    {
        double v = 0.0;
        std::memcpy(&v, bytes.data() + off, 8);
        return v;
    }
    float GetF32(std::size_t off) const
    {
        float v = 0.0f;
        std::memcpy(&v, bytes.data() + off, 4);
        return v;
    }
    std::int16_t GetI16(std::size_t off) const
    {
        std::int16_t v = 0;
        std::memcpy(&v, bytes.data() + off, 2);
        return v;
    }
};

// Stored count of sample i of channel c (0..3).
float StoredCount(int c, int i)
{
    return static_cast<float>((c + 1) * 1000 + i % 50) - 500.0f;
}

// A file whose "Time:" stands `shift` bytes later than in a written file,
// or, with noTime, a head without "Time:" whose fields stand where the
// reader then looks (as if "Time:" were at 137, 98 bytes later).
QtvImage MakeQtv(int shift = 0, bool noTime = false)
{
    QtvImage img;
    img.bytes.assign(16640 + static_cast<std::size_t>(shift), 0);
    img.PutText(0, "QTV\n");
    img.PutText(24, "\nSite:");
    img.PutText(30, "ABCDEFGH"); // 8 bytes without terminator
    img.PutText(38, "\n");
    const auto s = static_cast<std::size_t>(shift);
    if (!noTime)
        img.PutText(39 + s, "Time:");
    img.PutText(44 + s, "23-05-06");
    img.PutText(53 + s, "09:05:03");
    img.PutF64(130 + s, 19.5);
    img.PutI16(138 + s, 50);
    img.PutF64(147 + s, 0.2);
    img.PutF64(155 + s, 2450.0);
    img.PutF64(163 + s, 1.5 * 98.0);
    img.PutF64(171 + s, 2.5 * 98.0);
    img.PutF64(179 + s, 4.0);
    img.PutF64(187 + s, 5.0);
    img.PutF64(195 + s, 0.35);
    img.PutI16(203 + s, 3800);
    img.PutF32(206 + s, 3700.0f);
    img.PutF32(210 + s, 0.21f);
    img.PutF32(214 + s, 0.22f);
    img.PutF32(218 + s, 2400.0f);
    img.PutF32(222 + s, 60.0f);
    img.PutF32(226 + s, 1.5f);
    img.PutText(230 + s, "2023-05-06 09:05:03");
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 1024; ++i)
            img.PutF32(256 + s + static_cast<std::size_t>(4 * (c * 1024 + i)), StoredCount(c, i));
    }
    return img;
}

// Physical value of a stored count: 5 V over 32,767 counts, then mV/g for
// the accelerometers (x 1000 / s) and uV/ue for the gauges (x 2 / s).
float Physical(float count, double s, bool accel)
{
    return static_cast<float>(static_cast<double>(count) * 5.0 / 32767.0 * (accel ? 1000.0 : 2.0) / s);
}

void ExpectFixtureValues(const CQtvFile& q)
{
    EXPECT_EQ(q.m_strSite, "ABCDEFGH");
    EXPECT_EQ(q.m_strDate, "2023-05-06");
    EXPECT_EQ(q.m_strClock, "09:05:03");
    EXPECT_FLOAT_EQ(q.m_fTestLength, 19.5f);
    EXPECT_FLOAT_EQ(q.m_fDt, 0.05f);
    EXPECT_FLOAT_EQ(q.m_fArea, 0.2f);
    EXPECT_FLOAT_EQ(q.m_fDensity, 2450.0f);
    EXPECT_FLOAT_EQ(q.m_fAccelSensitivity[0], 1.5f);
    EXPECT_FLOAT_EQ(q.m_fAccelSensitivity[1], 2.5f);
    EXPECT_FLOAT_EQ(q.m_fStrainSensitivity[0], 4.0f);
    EXPECT_FLOAT_EQ(q.m_fStrainSensitivity[1], 5.0f);
    EXPECT_FLOAT_EQ(q.m_fJc, 0.35f);
    EXPECT_FLOAT_EQ(q.m_fWaveSpeed, 3.8f);
    EXPECT_FLOAT_EQ(q.m_fOverallWaveSpeed, 3.7f);
    EXPECT_FLOAT_EQ(q.m_fDensity2, 2400.0f);
    EXPECT_FLOAT_EQ(q.m_fHammerWeight, 60.0f);
    EXPECT_FLOAT_EQ(q.m_fDropHeight, 1.5f);
    EXPECT_FLOAT_EQ(q.m_fRatedEnergy, 90.0f);
    EXPECT_EQ(q.m_strFileDate, "2023-05-06");
    EXPECT_EQ(q.m_strFileClock, "09:05:03");
    const double sens[4] = {1.5, 2.5, 4.0, 5.0};
    for (int c = 0; c < 4; ++c) {
        for (const int i : {0, 7, 1023}) {
            EXPECT_FLOAT_EQ(q.m_Channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)],
                            Physical(StoredCount(c, i), sens[c], c < 2))
                << "channel " << c << " sample " << i;
        }
    }
}

} // namespace

TEST(CQtvFileTest, ReadsEveryFieldOfTheLayout)
{
    CQtvFile q;
    ASSERT_TRUE(q.ReadImage(MakeQtv().bytes));
    ExpectFixtureValues(q);
    EXPECT_EQ(q.m_nCount, 1024);
    // Not stored in the file: the defaults stay.
    EXPECT_EQ(q.m_strTestCompany, "QTV");
    EXPECT_EQ(q.m_strOperator, "None");
}

// A QTV file holds 1024 samples a channel and no section. A shorter blow
// was stretched over them at an interval cut to whole us (925 samples at
// 50 us came back at 45 us, RMX 2.8 % off) and the section came back as the
// 1 m default. The program keeps the blow's own count and the section in
// the head's blanks, which readers pass over, behind a tag ("TVX1 "): read
// back where it stands; a head of blanks, or a tag without it, give 1024
// samples and no section. A tag whose count no record holds was read as
// if it said nothing, and the blow opened stretched over 1024 samples: the
// record is refused naming the count.
TEST(CQtvFileTest, TheHeadsBlanksKeepTheCountAndTheSection)
{
    struct Case {
        const char* blanks; // at 62, behind the clock line
        int count;
        bool section;
        const char* fault = ""; // the record refused with it
    };
    const Case cases[] = {
        {"TVX1 N925 S2 1.41421 1.41421 0 0 P5.65685", 925, true},
        {"TVX1 N512", 512, false},
        {"", 1024, false},
        {"XYZ1 N925 S2 1 1 0 0 P4", 1024, false},
        {"TVX1 N0 S2 1 1 0 0 P4", 0, false, "sample count N0 (a record holds 1 to 1024)"},
        {"TVX1 N5000", 0, false, "sample count N5000 (a record holds 1 to 1024)"},
        // What a frame without a section saves; a section no pile has is
        // kept for the open routine to refuse (the table of ranges' test).
        {"TVX1 N700 S2 1 1 0 0 P0", 700, false},
    };
    const LanguageScope english(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blanks);
        QtvImage img = MakeQtv();
        img.PutText(62, std::string(64, ' '));
        img.PutText(62, c.blanks);
        CQtvFile q;
        ASSERT_EQ(q.ReadImage(img.bytes), std::string(c.fault).empty());
        EXPECT_EQ(q.Fault(), c.fault);
        if (!q.Fault().empty())
            continue;
        ExpectFixtureValues(q);
        EXPECT_EQ(q.m_nCount, c.count);
        EXPECT_EQ(q.m_bHasSection, c.section);
        if (c.section) {
            EXPECT_EQ(q.m_nSectionShape, 2);
            EXPECT_FLOAT_EQ(q.m_fSectionDims[0], 1.41421f);
            EXPECT_FLOAT_EQ(q.m_fPerimeter, 5.65685f);
        }
    }
    // Written and read back.
    CQtvFile written;
    ASSERT_TRUE(written.ReadImage(MakeQtv().bytes));
    written.m_nCount = 925;
    written.m_bHasSection = true;
    written.m_nSectionShape = 2;
    written.m_fSectionDims = {1.414f, 1.414f, 0.0f, 0.0f};
    written.m_fPerimeter = 5.656f;
    const std::vector<std::uint8_t> image = written.MakeImage();
    ASSERT_EQ(image.size(), 16640u);
    CQtvFile back;
    ASSERT_TRUE(back.ReadImage(image));
    EXPECT_EQ(back.m_nCount, 925);
    EXPECT_TRUE(back.m_bHasSection);
    EXPECT_FLOAT_EQ(back.m_fSectionDims[1], 1.414f);
    EXPECT_FLOAT_EQ(back.m_fPerimeter, 5.656f);
}

// Other writers put a few more bytes into the head; every field after
// "Time:" moves with it, the channels included.
TEST(CQtvFileTest, FieldsFollowWhereTimeStands)
{
    struct Case {
        const char* name;
        int shift;
        bool noTime;
    };
    for (const Case& c : {Case{"Time: 3 bytes later, channels from 259", 3, false},
                          Case{"Time: 60 bytes later", 60, false},
                          Case{"no Time: read as if it stood at 137", 98, true}}) {
        SCOPED_TRACE(c.name);
        CQtvFile q;
        ASSERT_TRUE(q.ReadImage(MakeQtv(c.shift, c.noTime).bytes));
        ExpectFixtureValues(q);
    }
}

// The bytes a record needs follow where its "Time:" stands: 16,640 with it
// where the writer puts it, one more for each byte later. A head without
// the mark gives no size, and so does one cut inside the bytes searched for
// it, which must then be read no further than they go.
TEST(CQtvFileTest, RecordSizeFollowsTimeAndStopsAtTheEndOfACutHead)
{
    EXPECT_EQ(CQtvFile::RecordSize(MakeQtv().bytes), 16640u);
    EXPECT_EQ(CQtvFile::RecordSize(MakeQtv(3).bytes), 16643u);
    EXPECT_EQ(CQtvFile::RecordSize(MakeQtv(98, true).bytes), std::nullopt);
    const std::vector<std::uint8_t> whole = MakeQtv().bytes;
    for (const std::size_t size : {0, 5, 30, 38, 40, 43}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> head(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(CQtvFile::RecordSize(head), std::nullopt);
    }
}

TEST(CQtvFileTest, RefusesFilesOutsideTheSizeBoundsAndShortChannels)
{
    struct Case {
        std::size_t size;
        bool accepted;
    };
    // 15,360 passes the size test but ends before the last channel does.
    for (const Case& c : {Case{15359, false}, Case{15360, false}, Case{16639, false}, Case{16640, true},
                          Case{17408, true}, Case{17409, false}}) {
        SCOPED_TRACE(c.size);
        QtvImage img = MakeQtv();
        img.bytes.resize(c.size, 0);
        TempFile file("size.QTV");
        WriteFile(file.path(), img.bytes);
        CQtvFile q;
        q.m_strSite = "kept";
        EXPECT_EQ(q.Read(file.path()), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(q.m_strSite, "kept"); // a refused file changes nothing
        }
    }
    CQtvFile q;
    EXPECT_FALSE(q.Read(::testing::TempDir() + "tarvex_no_such_file.QTV"));
}

// A sensitivity at or near zero would divide the counts by nothing; such a
// channel reads as zeros. The interval is open: (-1e-7, 1e-8).
TEST(CQtvFileTest, ANearZeroSensitivityGivesAChannelOfZeros)
{
    struct Case {
        double strainSens;
        bool zeros;
    };
    for (const Case& c : {Case{0.0, true}, Case{5e-9, true}, Case{-5e-8, true}, Case{-2e-7, false},
                          Case{2.0, false}}) {
        SCOPED_TRACE(c.strainSens);
        QtvImage img = MakeQtv();
        img.PutF64(179, c.strainSens);
        CQtvFile q;
        ASSERT_TRUE(q.ReadImage(img.bytes));
        const float expected = c.zeros ? 0.0f : Physical(StoredCount(2, 7), c.strainSens, false);
        EXPECT_FLOAT_EQ(q.m_Channels[2][7], expected);
        EXPECT_TRUE(std::isfinite(q.m_Channels[2][7]));
        // The other gauge is not affected.
        EXPECT_FLOAT_EQ(q.m_Channels[3][7], Physical(StoredCount(3, 7), 5.0, false));
    }
}

TEST(CQtvFileTest, WritesTheLayoutInExactly16640Bytes)
{
    CQtvFile q;
    ASSERT_TRUE(q.ReadImage(MakeQtv().bytes));
    q.m_strSite = "Harbour Pier";
    TempFile file("written.QTV");
    ASSERT_TRUE(q.Write(file.path()));
    QtvImage img;
    img.bytes = ReadFile(file.path());
    ASSERT_EQ(img.bytes.size(), 16640u);

    const std::uint8_t title[] = {0xB4, 0xF3, 0xD3, 0xA6, 0xB1, 0xE4, ' ', 'C', 'A', 'S', 'E', ' ', 0xB7, 0xA8};
    EXPECT_EQ(std::memcmp(img.bytes.data(), "QTV\n", 4), 0);
    EXPECT_EQ(std::memcmp(img.bytes.data() + 4, title, sizeof title), 0);
    EXPECT_EQ(std::memcmp(img.bytes.data() + 18, "      \nSite:", 12), 0);
    // The site is cut to 7 bytes and its terminator.
    EXPECT_EQ(std::memcmp(img.bytes.data() + 30, "Harbour\0", 8), 0);
    EXPECT_EQ(std::memcmp(img.bytes.data() + 38, "\nTime:10-01-01\0" "01-01-01\n", 24), 0);
    EXPECT_EQ(img.bytes[62], ' ');
    EXPECT_EQ(img.bytes[125], ' ');
    EXPECT_EQ(img.bytes[126], 0x1E);
    EXPECT_EQ(img.bytes[127], 0x01);
    EXPECT_EQ(img.GetI16(128), 1);
    EXPECT_EQ(img.GetF64(130), 19.5);
    EXPECT_EQ(img.GetI16(138), 50);
    EXPECT_EQ(img.bytes[140], 0x01);
    EXPECT_EQ(img.bytes[141], 0x01);
    EXPECT_EQ(img.bytes[142], 0x00);
    EXPECT_EQ(img.GetF64(147), static_cast<double>(0.2f));
    EXPECT_EQ(img.GetF64(163), 1.5 * 98.0);
    EXPECT_EQ(img.GetF64(187), 5.0);
    EXPECT_EQ(img.GetI16(203), 3800);
    EXPECT_EQ(img.bytes[205], 0xFF);
    EXPECT_FLOAT_EQ(img.GetF32(206), 3700.0f);
    EXPECT_EQ(img.GetF32(226), 1.5f);
    EXPECT_EQ(std::memcmp(img.bytes.data() + 230, "2010-01-01 00:00:00\0\0\0\0\0\0\0", 26), 0);
    // The counts come back as stored.
    EXPECT_NEAR(img.GetF32(256), StoredCount(0, 0), 1e-3);
    EXPECT_NEAR(img.GetF32(12544 + 4 * 1023), StoredCount(3, 1023), 1e-3);
}

TEST(CQtvFileTest, AWrittenRecordReadsBackWithinTheStoragePrecision)
{
    CQtvFile out;
    out.m_strSite = "P-7";
    out.m_fTestLength = 18.25f;
    out.m_fDt = 0.0488f; // stored to the nearest whole microsecond: 49
    out.m_fArea = 0.19635f;
    out.m_fDensity = 2500.0f;
    out.m_fAccelSensitivity = {1.234f, 0.987f};
    out.m_fStrainSensitivity = {3.45f, 6.78f};
    out.m_fJc = 0.42f;
    out.m_fWaveSpeed = 3.9f;
    out.m_fOverallWaveSpeed = 3.65f;
    out.m_fArea2 = 0.3f;
    out.m_fArea3 = 0.4f;
    out.m_fDensity2 = 2480.0f;
    out.m_fDropHeight = 1.2f;
    out.m_fHammerWeight = 75.0f;
    for (std::size_t c = 0; c < 4; ++c) {
        for (std::size_t i = 0; i < 1024; ++i)
            out.m_Channels[c][i] = std::sin(0.01f * static_cast<float>(i)) * static_cast<float>(c + 1) * 100.0f;
    }
    TempFile file("roundtrip.QTV");
    ASSERT_TRUE(out.Write(file.path()));
    CQtvFile in;
    ASSERT_TRUE(in.Read(file.path()));
    EXPECT_EQ(in.m_strSite, "P-7");
    EXPECT_EQ(in.m_strDate, "2010-01-01");
    EXPECT_EQ(in.m_strClock, "01-01-01");
    EXPECT_EQ(in.m_strFileDate, "2010-01-01");
    EXPECT_EQ(in.m_strFileClock, "00:00:00");
    EXPECT_EQ(in.m_fTestLength, out.m_fTestLength);
    // 48.9 µs kept to the nearest whole microsecond.
    EXPECT_FLOAT_EQ(in.m_fDt, 0.049f);
    EXPECT_EQ(in.m_fArea, out.m_fArea);
    EXPECT_EQ(in.m_fDensity, out.m_fDensity);
    EXPECT_EQ(in.m_fAccelSensitivity, out.m_fAccelSensitivity);
    EXPECT_EQ(in.m_fStrainSensitivity, out.m_fStrainSensitivity);
    EXPECT_EQ(in.m_fJc, out.m_fJc);
    EXPECT_FLOAT_EQ(in.m_fWaveSpeed, 3.9f); // 3900 m/s
    EXPECT_FLOAT_EQ(in.m_fOverallWaveSpeed, out.m_fOverallWaveSpeed);
    EXPECT_EQ(in.m_fArea2, out.m_fArea2);
    EXPECT_EQ(in.m_fArea3, out.m_fArea3);
    EXPECT_EQ(in.m_fDensity2, out.m_fDensity2);
    EXPECT_EQ(in.m_fDropHeight, out.m_fDropHeight);
    EXPECT_EQ(in.m_fHammerWeight, out.m_fHammerWeight);
    EXPECT_FLOAT_EQ(in.m_fRatedEnergy, 90.0f);
    for (std::size_t c = 0; c < 4; ++c) {
        for (std::size_t i = 0; i < 1024; ++i) {
            const float v = out.m_Channels[c][i];
            ASSERT_NEAR(in.m_Channels[c][i], v, 1e-5f * std::fabs(v) + 1e-6f) << c << " " << i;
        }
    }
}

TEST(CQtvFileTest, AFailedWriteKeepsTheOldFile)
{
    TempFile file("keep.QTV");
    WriteFile(file.path(), {1, 2, 3});
    CQtvFile q;
    int error = 0;
    EXPECT_FALSE(q.Write(::testing::TempDir() + "tarvex_no_such_folder/x.QTV", &error));
    EXPECT_NE(error, 0);
    EXPECT_EQ(ReadFile(file.path()).size(), 3u);
}

// --- The per-file state's QTV operations ---------------------------------

namespace {

class QtvFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings().m_nSensorMode = 1;
        frame.SetObserver(&observer);
    }
    void TearDown() override { appSettings().m_nSensorMode = m_savedSensorMode; }

    int m_savedSensorMode = appSettings().m_nSensorMode;
    LanguageScope language{kEnglish};
    RecordingObserver observer;
    FrameState frame;
};

// A blow of n samples: accelerometer k holds raw[i] = (k + 1) (i mod 97),
// strain gauge k holds (k + 1) (i mod 89); the last samples are zero so
// that no drift is removed and the acceleration curve is the raw data.
void LoadBlow(FrameState& frame, int n, float dt)
{
    static std::vector<float> accel[2];
    static std::vector<float> strain[2];
    for (int k = 0; k < 2; ++k) {
        accel[k].assign(static_cast<std::size_t>(n), 0.0f);
        strain[k].assign(static_cast<std::size_t>(n), 0.0f);
        for (int i = 0; i + 2 < n; ++i) {
            accel[k][static_cast<std::size_t>(i)] = static_cast<float>((k + 1) * (i % 97));
            strain[k][static_cast<std::size_t>(i)] = static_cast<float>((k + 1) * (i % 89));
        }
    }
    CBlowRecord& rec = frame.GetBlowRecord();
    ASSERT_TRUE(rec.Init(2400.0f, 4.0f, 3.8f, 0.2f, 19.0f, n, dt, 60.0f));
    const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
    rec.SetAccelData({accel[0].data(), accel[1].data(), nullptr, nullptr}, {1.0f, 1.0f, 0.0f, 0.0f},
                     {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
    rec.SetStrainData({strain[0].data(), strain[1].data(), nullptr, nullptr}, {1.0f, 1.0f, 0.0f, 0.0f},
                      {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
}

TestParamBlock SaveParams()
{
    TestParamBlock p;
    p.pileLength = 20.0f;
    p.embeddedLength = 18.0f;
    p.testLength = 19.0f;
    p.area = 0.2f;
    p.waveSpeed = 3.99996f;
    p.overallWaveSpeed = 3.8f;
    p.jc = 0.4f;
    p.accelSensitivity = {1.1f, 1.2f, 1.3f, 1.4f};
    p.strainSensitivity = {2.1f, 2.2f, 2.3f, 2.4f};
    p.density = 2400.0f;
    p.ratedEnergy = 72.0f;
    p.dropHeight = 1.2f;
    p.hammerWeight = 60.0f;
    return p;
}

} // namespace

TEST_F(QtvFrameTest, ReadQtvFileLoadsTheBlowAndTheFilesParameters)
{
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    frame.SetCurrentBlow(7);
    frame.SetRecordKind(3);
    observer.events.clear();
    TempFile file("Pile 12.QTV");
    WriteFile(file.path(), MakeQtv().bytes);
    SetTimes(file.path(), 1709622489); // 2024-03-05 07:08:09 UTC

    ASSERT_TRUE(frame.ReadQtvFile(file.path()));
    EXPECT_TRUE(frame.IsFileLoaded());
    EXPECT_EQ(appSettings().m_nSensorMode, 0);
    EXPECT_EQ(frame.GetCurrentBlow(), 1);
    EXPECT_EQ(frame.GetRecordKind(), 0);
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);

    const CTestInfo& info = frame.GetTestInfo();
    EXPECT_EQ(info.m_strProjectName, "ABCDEFGH");
    EXPECT_EQ(info.m_strTestCompany, "QTV");
    EXPECT_EQ(info.m_strOperator, "None");
    EXPECT_EQ(info.m_strTestDate, "2024-03-05");
    EXPECT_EQ(info.m_strConstructionDate, "2024-03-05");
    EXPECT_EQ(info.m_strTestTime, "07:08:09");
    EXPECT_EQ(info.m_nBlowCount, 1);
    EXPECT_EQ(info.m_strPileId, "tarvex_" + std::to_string(::getpid()) + "_Pile 12");
    EXPECT_EQ(info.m_strInstrumentModel, "QTV-M5");

    const TestParamBlock& p = frame.GetTestParams();
    EXPECT_FLOAT_EQ(p.pileLength, 19.5f);
    EXPECT_FLOAT_EQ(p.embeddedLength, 19.5f);
    EXPECT_FLOAT_EQ(p.testLength, 19.5f);
    EXPECT_FLOAT_EQ(p.area, 0.2f);
    EXPECT_FLOAT_EQ(p.waveSpeed, 3.8f);
    EXPECT_FLOAT_EQ(p.overallWaveSpeed, 3.7f);
    EXPECT_FLOAT_EQ(p.jc, 0.35f);
    EXPECT_EQ(p.accelSensitivity, (std::array<float, 4>{1.5f, 2.5f, 0.0f, 0.0f}));
    EXPECT_EQ(p.accelReplay, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(p.accelPair, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(p.strainSensitivity, (std::array<float, 4>{4.0f, 5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(p.strainPair, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_FLOAT_EQ(p.perimeter, 1.0f);
    EXPECT_FLOAT_EQ(p.density, 2400.0f); // density 2, not the one at 155
    EXPECT_FLOAT_EQ(p.ratio, 0.02f);
    EXPECT_FLOAT_EQ(p.ratedEnergy, 90.0f);
    EXPECT_FLOAT_EQ(p.dropHeight, 1.5f);
    EXPECT_FLOAT_EQ(p.hammerWeight, 60.0f);
    EXPECT_EQ(p.testTime, 1709622489);
    EXPECT_EQ(p.sectionShape, 2);
    EXPECT_EQ(frame.GetAppliedAccelSensitivities(), p.accelSensitivity);
    EXPECT_EQ(frame.GetSavedStrainSensitivities(), p.strainSensitivity);
    EXPECT_EQ(frame.GetChannelSettings().GetBlowAccelChoice(1999), 0);

    const CBlowRecord& rec = frame.GetBlowRecord();
    EXPECT_EQ(rec.GetCount(), 1024);
    EXPECT_FLOAT_EQ(rec.GetDt(), 0.05f);
    EXPECT_FLOAT_EQ(rec.GetDensity(), 2400.0f);
    EXPECT_FLOAT_EQ(rec.GetImpedanceWaveSpeed(), 3.8f);
    EXPECT_FLOAT_EQ(rec.GetWaveSpeed(), 3.7f);
    EXPECT_FLOAT_EQ(rec.GetHammerWeight(), 60.0f);
    EXPECT_TRUE(rec.GetAccelChannel(0)->HasCurveToShow());
    EXPECT_TRUE(rec.GetAccelChannel(1)->HasCurveToShow());
    EXPECT_FALSE(rec.GetAccelChannel(2)->HasCurveToShow());
    EXPECT_TRUE(rec.GetStrainChannel(1)->HasCurveToShow());
    EXPECT_FALSE(rec.GetStrainChannel(3)->HasCurveToShow());

    // Already showing the original waves: the page is redrawn, not switched;
    // the refresh after the load redraws the recomputed pages.
    const std::vector<std::string> expected = {"blow all", "redraw", "side", "redraw", "redraw", "title"};
    EXPECT_EQ(observer.events, expected);

    // From another mode the reader switches to the original waves.
    frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    observer.events.clear();
    ASSERT_TRUE(frame.ReadQtvFile(file.path()));
    EXPECT_EQ(frame.GetFunctionMode(), FrameState::ModeOriginalWaves);
    const std::vector<std::string> switched = {"blow all", "redraw", "side", "mode 1", "redraw", "title"};
    EXPECT_EQ(observer.events, switched);
}

TEST_F(QtvFrameTest, ARefusedQtvFileShowsFileNotOpenAndChangesNothing)
{
    struct Case {
        int language;
        const char* text;
    };
    for (const Case& c : {Case{kEnglish, "File Not Open"}, Case{kChinese, "文件打开失败"}}) {
        LanguageScope scope(c.language);
        TempFile file("short.QTV");
        QtvImage img = MakeQtv();
        img.bytes.resize(15359);
        WriteFile(file.path(), img.bytes);
        frame.SetCurrentBlow(4);
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.ReadQtvFile(file.path()));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.text);
        EXPECT_EQ(sink.messages()[0].caption, "Error");
        EXPECT_FALSE(frame.IsFileLoaded());
        EXPECT_EQ(frame.GetCurrentBlow(), 4);
        EXPECT_EQ(appSettings().m_nSensorMode, 1);
        EXPECT_EQ(frame.GetBlowRecord().GetCount(), 0);
    }
}

// Save As QTV: 1024 samples span the blow, the chosen channels and their
// sensitivities, the frame's parameters.
TEST_F(QtvFrameTest, SaveAsQtvFileWritesTheChosenChannelsSpanningTheBlow)
{
    appSettings().m_nSensorMode = 0;
    LoadBlow(frame, 2048, 0.025f);
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    frame.ApplyTestParams(SaveParams());
    CTestInfo info;
    info.m_strProjectName = "Quay";
    frame.SetTestInfo(info);

    TempFile file("save.QTV");
    // F1 = gauge 2, F2 = gauge 1, ZV1 = accelerometer 2, ZV2 = accelerometer 1.
    frame.SaveAsQtvFile(file.path(), 1, 0, 1, 0);
    CQtvFile q;
    ASSERT_TRUE(q.Read(file.path()));
    EXPECT_EQ(q.m_strSite, "Quay");
    EXPECT_FLOAT_EQ(q.m_fDt, 0.05f); // 2048 samples at 0.025 ms
    EXPECT_FLOAT_EQ(q.m_fTestLength, 19.0f);
    EXPECT_FLOAT_EQ(q.m_fArea, 0.2f);
    EXPECT_FLOAT_EQ(q.m_fDensity2, 2400.0f);
    EXPECT_FLOAT_EQ(q.m_fJc, 0.4f);
    // 3.99996 km/s is 3999.96 m/s: the lift makes it 4000, not 3999.
    EXPECT_FLOAT_EQ(q.m_fWaveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(q.m_fOverallWaveSpeed, 3.8f);
    EXPECT_FLOAT_EQ(q.m_fAccelSensitivity[0], 1.2f);
    EXPECT_FLOAT_EQ(q.m_fAccelSensitivity[1], 1.1f);
    EXPECT_FLOAT_EQ(q.m_fStrainSensitivity[0], 2.2f);
    EXPECT_FLOAT_EQ(q.m_fStrainSensitivity[1], 2.1f);
    EXPECT_FLOAT_EQ(q.m_fHammerWeight, 60.0f);
    EXPECT_FLOAT_EQ(q.m_fDropHeight, 1.2f);

    const CBlowRecord& rec = frame.GetBlowRecord();
    const CWaveSeries* a2 = rec.GetAccelChannel(1)->GetAccelCurve()->GetSeries();
    const CWaveSeries* e1 = rec.GetStrainChannel(0)->GetStrainCurve()->GetSeries();
    for (const int i : {0, 1, 37, 500, 1023}) {
        SCOPED_TRACE(i);
        // Every second sample of the blow; the acceleration over the two
        // samples each kept one stands for (the one before and itself), so
        // that the velocity keeps.
        const float accel = i == 0 ? a2->ValueAt(0) / 2.0f : (a2->ValueAt(2 * i - 1) + a2->ValueAt(2 * i)) / 2.0f;
        EXPECT_NEAR(q.m_Channels[0][static_cast<std::size_t>(i)], accel, 1e-4f * std::fabs(accel) + 1e-5f);
        EXPECT_NEAR(q.m_Channels[3][static_cast<std::size_t>(i)], e1->ValueAt(2 * i),
                    1e-4f * std::fabs(e1->ValueAt(2 * i)) + 1e-5f);
    }
    EXPECT_NE(q.m_Channels[0][37], a2->ValueAt(37));
}

TEST_F(QtvFrameTest, SaveAsQtvFileReportsATargetItCannotWrite)
{
    appSettings().m_nSensorMode = 0;
    LoadBlow(frame, 1024, 0.05f);
    RecordingMessageSink sink;
    const std::string path = ::testing::TempDir() + "tarvex_no_such_folder/x.QTV";
    frame.SaveAsQtvFile(path, 0, 1, 0, 1);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Cannot write " + path + ": the folder "
                                           + std::filesystem::path(path).parent_path().string() + " does not exist.");
}

// The file for the other analysis program: acceleration from the
// differences of v = ZV / (rho c A), strain F / (c^2 rho A), and zeros
// where the CASE computation has no sample, at the blow's own interval and
// with its count: a blow of 512 samples 50 µs apart was written as 1,024
// samples 25 µs apart (the interval scaled as if its samples spanned the
// whole blow), which halved every time and 2L/c of the copy.
TEST_F(QtvFrameTest, SaveQtvForHolvanWritesAccelerationAndStrainOfTheCaseWaves)
{
    appSettings().m_nSensorMode = 0;
    const struct {
        int count;
        float dt; // ms
    } blows[] = {{1024, 0.1f}, {512, 0.05f}, {925, 0.05f}};
    for (const auto& b : blows) {
        SCOPED_TRACE(testing::Message() << b.count << " samples at " << b.dt << " ms");
        // rho c A = 2000 x 4 x 0.25 = 2000; c^2 rho A = 8000.
        ASSERT_TRUE(frame.GetBlowRecord().Init(2000.0f, 4.0f, 4.0f, 0.25f, 19.0f, b.count, b.dt, 60.0f));
        frame.ApplyTestParams(SaveParams());
        CCaseCalc& calc = frame.GetCaseCalc();
        ASSERT_TRUE(calc.SetPileParams(2000.0f, 4.0f, 4.0f, 0.25f, 0.4f, 1.2f, 60.0f));
        calc.SetSensitivities(1.5f, 2.5f);
        constexpr int n = 500;
        std::vector<float> force(n, 800.0f);
        std::vector<float> zv(n);
        for (int i = 0; i < n; ++i)
            zv[static_cast<std::size_t>(i)] = 2.0f * static_cast<float>(i);
        ASSERT_TRUE(calc.SetData(force.data(), zv.data(), n, b.dt));

        TempFile file("holvan.QTV");
        frame.SaveQtvForHolvan(file.path());
        CQtvFile q;
        ASSERT_TRUE(q.Read(file.path()));
        // v grows by 2 / 2000 = 0.001 m/s a sample: 10 m/s2 at 0.1 ms.
        const float accel = 0.001f / (b.dt / 1000.0f);
        EXPECT_FLOAT_EQ(q.m_Channels[0][0], 0.0f);
        EXPECT_NEAR(q.m_Channels[0][1], accel, 1e-4f * accel);
        EXPECT_NEAR(q.m_Channels[1][499], accel, 1e-4f * accel);
        EXPECT_NEAR(q.m_Channels[2][0], 0.1f, 1e-6f); // 800 / 8000
        EXPECT_NEAR(q.m_Channels[3][499], 0.1f, 1e-6f);
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_EQ(q.m_Channels[c][500], 0.0f);
        EXPECT_FLOAT_EQ(q.m_fDt, b.dt);
        EXPECT_EQ(q.m_nCount, b.count);
        EXPECT_FLOAT_EQ(q.m_fAccelSensitivity[1], 1.5f);
        EXPECT_FLOAT_EQ(q.m_fStrainSensitivity[0], 2.5f);
    }
}
