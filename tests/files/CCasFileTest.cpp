// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCasFile.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CFitFile.h"
#include "FileTimes.h"
#include "FrameObserver.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "UiLanguageScope.h"
#include "VmdFixture.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>


using vmdfix::Image;
using vmdfix::ReadFile;
using vmdfix::TempFile;
using vmdfix::WriteFile;

namespace {

// File offsets of the blocks and block offsets of the CASE data block, from
// the layout tables.
constexpr std::size_t kData = 256;
// Start of the result block. It equals 256 + 163993, the end of the CASE data block, which is why
// an older image is exactly this long.
constexpr std::size_t kResult = 164249;
// The result block is 208 bytes (20 written plus 188 blanks), so the time block starts at 164249 +
// 208.
constexpr std::size_t kTime = 164457;
// The time block is 232 bytes (32 plus 200 blanks): 164457 + 232.
constexpr std::size_t kParam = 164689;
// The parameter block is 208 bytes (8 plus 200 blanks): 164689 + 208 gives the full record size.
constexpr std::size_t kFileSize = 164897;
// The force curve follows the eight 4-byte scalars stored at offsets 0 to 28.
constexpr std::size_t kF = 32;
// Each curve holds 4096 floats, i.e. 16384 bytes: 32 + 16384.
constexpr std::size_t kZv = 16416;
// The sample count follows the zv curve: 16416 + 16384.
constexpr std::size_t kN = 32800;
// Four accelerometer curves of 16384 bytes start right after the 4-byte count.
constexpr std::size_t kAccel = 32804;
// 32804 + 4 × 16384: four strain curves follow the four accelerometer curves.
constexpr std::size_t kStrain = 98340;
// 98340 + 65536, i.e. after the fourth strain curve.
constexpr std::size_t kJc = 163876;
constexpr std::size_t kMethod = 163880;
// The lock is a single byte, so T0 starts at 163885 and every field after it sits at an odd
// offset.
constexpr std::size_t kLock = 163884;
constexpr std::size_t kT0 = 163885;
constexpr std::size_t kT1 = 163889;
constexpr std::size_t kT2 = 163893;
// Each array of four values spans 16 bytes, which gives steps of 16 from here on.
constexpr std::size_t kAccelSens = 163897;
constexpr std::size_t kAccelReplay = 163913;
constexpr std::size_t kAccelPair = 163929;
constexpr std::size_t kStrainSens = 163945;
constexpr std::size_t kStrainReplay = 163961;
// It ends at 163993; adding kData (256) gives kResult.
constexpr std::size_t kStrainPair = 163977;

// 2023-05-06 09:15:03 UTC; the tests run with TZ=UTC.
constexpr std::int32_t kTestSeconds = 1683364503;
constexpr std::time_t kClock = 1700000000; // 22:13:20 UTC

// Installed where the older image would otherwise draw its time from the clock, so results do not
// depend on when the test runs.
std::time_t FixedClock()
{
    return kClock;
}

// What a fixture record holds; every field distinct.
struct CasSpec {
    std::string tag = "TvxCas-1";
    std::uint32_t version = 1;
    // The length is used with t1 and t2 for the overall wave speed: 2 × 19.13 / (12.5 − 2.5) =
    // 3.826.
    float L = 19.13f;
    float area = 0.2f;
    float c = 4.0f;
    float density = 2400.0f;
    float dt = 0.05f;
    // Must lie in 1..4096; RefusesDamagedRecords shows 0, −1 and 4097 being rejected.
    std::int32_t count = 1024;
    // t2 must be strictly greater than t1; equal or NaN values are refused.
    float t1 = 2.5f;
    float t2 = 12.5f;
    // Per-channel load flags; here accelerometer 1 is off and strain gauge 0 is off, so the
    // reader's gating is visible.
    std::array<std::uint32_t, 4> accelPair{1, 0, 1, 1};
    std::array<std::uint32_t, 4> strainPair{0, 1, 1, 1};
    // Overwrite result fields with spaces at block offsets 8 and 16, the way older writers left
    // them.
    bool blanksAt8 = false;
    bool blanksAt16 = false;
    // When false the parameter block keeps its blanks and the reader falls back to a round
    // section.
    bool section = true;
    bool old = false; // the older "TarvexFit" image of 164,249 bytes
};

// Encodes the channel and the sample, e.g. k = 3, i = 4095 gives 400 + 4095 % 13 = 400, so a value
// read from a wrong offset stands out.
float AccelRaw(int k, int i)
{
    return static_cast<float>((k + 1) * 100 + i % 13);
}

float StrainRaw(int k, int i)
{
    // Thousandths of a strain gauge's reading (‰), below 1 ‰ as gauges read.
    return static_cast<float>((k + 1) * 1000 + i % 17) / 4096.0f;
}

// A blow of one half-sine pulse and a later tension reflection in the
// force, as a drop of impedance returns it.
float Zv(int i)
{
    // A half-sine over samples 0..79 that peaks at 1000 at i = 40 and is zero afterwards.
    return i < 80 ? 1000.0f * std::sin(std::numbers::pi_v<float> * static_cast<float>(i) / 80.0f) : 0.0f;
}

float Force(int i)
{
    // A negative half-sine over samples 140..219, peaking at −300 at i = 180; Force(220) is
    // therefore 0.
    const float reflection = i >= 140 && i < 220
        ? -300.0f * std::sin(std::numbers::pi_v<float> * static_cast<float>(i - 140) / 80.0f)
        : 0.0f;
    return Zv(i) + reflection;
}

// Assembles a full record: header strings at fixed offsets, the CASE data block at kData, then the
// result, time and parameter blocks. With s.old it stops after the data block.
Image MakeCas(const CasSpec& s)
{
    Image img;
    img.PutBytes(0, s.tag);
    img.PutU32(20, s.version);
    img.PutBytes(24, "Harbour Pier");
    img.PutBytes(74, "Velmaris Lab");
    img.PutBytes(124, "Chen");
    img.PutBytes(144, "2023Y5M6D");
    img.PutBytes(176, "2023Y4M24D");
    img.PutBytes(196, "P-07");
    img.PutBytes(216, "QTV-M5");
    const std::size_t d = kData;
    img.PutF32(d + 0, s.L);
    img.PutF32(d + 4, s.area);
    img.PutF32(d + 8, s.c);
    img.PutF32(d + 12, s.density);
    img.PutF32(d + 16, 90.0f);
    img.PutF32(d + 20, 1.5f);
    img.PutF32(d + 24, 60.0f);
    img.PutF32(d + 28, s.dt);
    // All 4096 slots are written. Force and zv are zero past count, while the accelerometer and
    // strain curves fill every slot whatever the count.
    for (int i = 0; i < 4096; ++i) {
        const auto o = 4 * static_cast<std::size_t>(i);
        img.PutF32(d + kF + o, i < s.count ? Force(i) : 0.0f);
        img.PutF32(d + kZv + o, i < s.count ? Zv(i) : 0.0f);
        for (int k = 0; k < 4; ++k) {
            // Curve k of a group starts at 16384 × k within that group.
            const std::size_t curve = 16384 * static_cast<std::size_t>(k) + o;
            img.PutF32(d + kAccel + curve, AccelRaw(k, i));
            img.PutF32(d + kStrain + curve, StrainRaw(k, i));
        }
    }
    img.PutI32(d + kN, s.count);
    img.PutF32(d + kJc, 0.4f);
    img.PutI32(d + kMethod, 2);
    img.PutBytes(d + kLock, "C");
    img.PutF32(d + kT0, 1.0f);
    img.PutF32(d + kT1, s.t1);
    img.PutF32(d + kT2, s.t2);
    for (std::size_t k = 0; k < 4; ++k) {
        const float x = static_cast<float>(k);
        img.PutF32(d + kAccelSens + 4 * k, 1.1f + 0.1f * x);
        img.PutF32(d + kAccelReplay + 4 * k, 0.9f - 0.1f * x);
        img.PutU32(d + kAccelPair + 4 * k, s.accelPair[k]);
        img.PutF32(d + kStrainSens + 4 * k, 2.1f + 0.1f * x);
        img.PutF32(d + kStrainReplay + 4 * k, 1.5f + 0.1f * x);
        img.PutU32(d + kStrainPair + 4 * k, s.strainPair[k]);
    }
    // An older image ends at kResult, 164249 bytes.
    if (s.old)
        return img;
    img.PutF32(kResult + 0, 3.0f);
    img.PutI32(kResult + 4, 3);
    img.PutF32(kResult + 8, 2.0f);
    img.PutI32(kResult + 12, 1);
    img.PutI32(kResult + 16, 2);
    // Pads the result block after its five fields up to kTime.
    img.PutBytes(kResult + 20, std::string(188, ' '));
    // Per BlanksOfOlderWritersReadAsDefaults, blanks at offset 8 make the reader default both
    // onsetTime (−1) and betaMethod (0), even though betaMethod at offset 12 still holds 1.
    if (s.blanksAt8)
        img.PutBytes(kResult + 8, "    ");
    // Blanks here default only the standard to 0.
    if (s.blanksAt16)
        img.PutBytes(kResult + 16, "    ");
    img.PutBytes(kTime, "9:15:3");
    img.PutBytes(kTime + 32, std::string(200, ' '));
    img.PutF32(kParam + 0, 21.0f);
    img.PutF32(kParam + 4, 18.0f);
    // The blanks go first so that a record without a section keeps them. The section fields below
    // overwrite the start: shape 3 with 400 × 300 mm.
    img.PutBytes(kParam + 8, std::string(200, ' '));
    if (s.section) {
        img.PutI32(kParam + 8, 3);
        img.PutF32(kParam + 12, 400.0f);
        img.PutF32(kParam + 16, 300.0f);
        img.PutF32(kParam + 20, 0.0f);
        img.PutF32(kParam + 24, 0.0f);
    }
    // Pads the image to the full record size, so the parameter block's trailing bytes exist.
    img.Grow(kFileSize);
    return img;
}

// Returns null on refusal so tests can ASSERT_NE before touching the record.
std::unique_ptr<CCasFile> ReadImage(const Image& img)
{
    auto rec = std::make_unique<CCasFile>();
    if (!rec->ReadImage(img.bytes))
        return nullptr;
    return rec;
}

// Records each observer callback so tests can count reloads, panel hides and mode changes, or see
// that none happened.
class Listener : public FrameObserver {
public:
    void blowLoaded(bool allPages) override { loads.push_back(allPages); }
    void parameterPanelHidden() override { ++panelHidden; }
    void modeChanged(int mode) override { modes.push_back(mode); }
    std::vector<bool> loads;
    std::vector<int> modes;
    int panelHidden = 0;
};

// Every test starts from the program's defaults and leaves them so.
class CasTest : public ::testing::Test {
protected:
    // The settings object, the standard and the clock are process-wide. Opening a record changes
    // the sensor mode and the standard, so they are reset both before and after each test.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        appSettings() = AppSettings();
        SetStandard(0);
        SetClockFunction(nullptr);
    }
    // Fixes the UI language so expected message texts are the English ones.
    LanguageScope language{kEnglish};
    // Captures the message boxes raised during a test, so tests can check that there were none or
    // exactly which ones.
    RecordingMessageSink sink;
};

using CCasFileTest = CasTest;
using ReadCasFileTest = CasTest;

// --- The image ------------------------------------------------------------------

TEST_F(CCasFileTest, ReadsEveryBlockAtItsOffset)
{
    const auto rec = ReadImage(MakeCas({}));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetTag().TagText(), "TvxCas-1");
    EXPECT_EQ(rec->GetTag().version, 1u);
    EXPECT_EQ(AnsiFieldText(rec->GetInfo().pileId), "P-07");
    EXPECT_EQ(AnsiFieldText(rec->GetInfo().instrumentModel), "QTV-M5");
    const CasDataBlock& d = rec->GetCaseData();
    // Exact float equality holds because the bytes are copied from the image without any
    // arithmetic.
    EXPECT_EQ(d.length, 19.13f);
    EXPECT_EQ(d.dt, 0.05f);
    EXPECT_EQ(d.count, 1024);
    EXPECT_EQ(d.force[40], Force(40));
    EXPECT_EQ(d.zv[79], Zv(79));
    EXPECT_EQ(d.accel[3][4095], AccelRaw(3, 4095));
    EXPECT_EQ(d.strain[0][0], StrainRaw(0, 0));
    // The fields after the one-byte length lock sit at odd offsets.
    EXPECT_EQ(d.lengthLock, 'C');
    EXPECT_EQ(d.t0, 1.0f);
    EXPECT_EQ(d.t2, 12.5f);
    // Sensitivity k was written as 1.1 + 0.1k, so index 3 is 1.1 + 0.3.
    EXPECT_EQ(d.accelSens[3], 1.1f + 0.3f);
    EXPECT_EQ(d.strainPair[0], 0u);
    EXPECT_EQ(d.strainPair[1], 1u);
    EXPECT_TRUE(rec->HasResultBlocks());
    EXPECT_EQ(rec->GetResult().defectTime, 3.0f);
    EXPECT_EQ(rec->GetResult().integrityClass, 3);
    EXPECT_EQ(rec->GetResult().onsetTime, 2.0f);
    EXPECT_EQ(rec->GetResult().betaMethod, 1);
    EXPECT_EQ(rec->GetResult().standard, 2);
    EXPECT_EQ(AnsiFieldText(rec->GetTime().testTime), "9:15:3");
    EXPECT_EQ(rec->GetParams().embeddedLength, 18.0f);
    EXPECT_TRUE(rec->GetParams().HasSection());
    EXPECT_EQ(rec->GetParams().sectionMm[1], 300.0f);
    // The overall wave speed is 2L/(t2 − t1) = 2 × 19.13 / (12.5 − 2.5).
    EXPECT_FLOAT_EQ(rec->GetOverallWaveSpeed(), 2.0f * 19.13f / 10.0f);
}

TEST_F(CCasFileTest, WriteReadWriteIsByteIdentical)
{
    const Image img = MakeCas({});
    const auto rec = ReadImage(img);
    ASSERT_NE(rec, nullptr);
    // Rebuilding the image from the parsed blocks reproduces the input exactly, blank fill
    // included.
    EXPECT_EQ(rec->MakeImage(), img.bytes);

    TempFile first("first.cas");
    TempFile second("second.cas");
    ASSERT_TRUE(rec->Write(first.path()));
    const std::vector<std::uint8_t> written = ReadFile(first.path());
    // A full record is always written at kFileSize bytes.
    EXPECT_EQ(written.size(), kFileSize);
    CCasFile again;
    ASSERT_TRUE(again.Read(first.path()));
    ASSERT_TRUE(again.Write(second.path()));
    // A second read and write cycle gives identical bytes, so nothing drifts between saves.
    EXPECT_EQ(ReadFile(second.path()), written);
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(CCasFileTest, BlanksOfOlderWritersReadAsDefaults)
{
    CasSpec recipe;
    recipe.blanksAt8 = true;
    recipe.blanksAt16 = true;
    const auto rec = ReadImage(MakeCas(recipe));
    ASSERT_NE(rec, nullptr);
    // −1 means "no onset" when the stored field is blank.
    EXPECT_EQ(rec->GetResult().onsetTime, -1.0f);
    EXPECT_EQ(rec->GetResult().betaMethod, 0);
    EXPECT_EQ(rec->GetResult().standard, 0);
    // The fields before them are read as stored.
    EXPECT_EQ(rec->GetResult().integrityClass, 3);

    recipe.blanksAt8 = false;
    const auto onlyStandard = ReadImage(MakeCas(recipe));
    ASSERT_NE(onlyStandard, nullptr);
    EXPECT_EQ(onlyStandard->GetResult().betaMethod, 1);
    EXPECT_EQ(onlyStandard->GetResult().onsetTime, 2.0f);
    EXPECT_EQ(onlyStandard->GetResult().standard, 0);
}

TEST_F(CCasFileTest, OlderFitImageGetsDefaults)
{
    SetClockFunction(&FixedClock);
    CasSpec recipe;
    recipe.tag = "TarvexFit";
    recipe.old = true;
    const Image img = MakeCas(recipe);
    // An older image is just the header plus the CASE data block.
    ASSERT_EQ(img.bytes.size(), 164249u);
    const auto rec = ReadImage(img);
    ASSERT_NE(rec, nullptr);
    EXPECT_FALSE(rec->HasResultBlocks());
    EXPECT_EQ(rec->GetResult().defectTime, -1.0f);
    // Without result blocks the record reads as class 1 with no defect times.
    EXPECT_EQ(rec->GetResult().integrityClass, 1);
    EXPECT_EQ(rec->GetResult().onsetTime, -1.0f);
    EXPECT_EQ(rec->GetResult().betaMethod, 0);
    EXPECT_EQ(rec->GetResult().standard, 0);
    // The older image holds no test time: none, not the clock's.
    EXPECT_EQ(AnsiFieldText(rec->GetTime().testTime), "/");
    // With no parameter block, both the pile length and the embedded length fall back to the data
    // block's length L.
    EXPECT_EQ(rec->GetParams().pileLength, 19.13f);
    EXPECT_EQ(rec->GetParams().embeddedLength, 19.13f);
    EXPECT_FALSE(rec->GetParams().HasSection());
    // Written again it is a whole record that still reads as the old kind.
    const std::vector<std::uint8_t> written = rec->MakeImage();
    EXPECT_EQ(written.size(), kFileSize);
    // The first 164249 bytes are unchanged and the new blocks are appended after them.
    EXPECT_TRUE(std::equal(img.bytes.begin(), img.bytes.end(), written.begin()));
}

TEST_F(CCasFileTest, RefusesDamagedRecordsAndKeepsWhatItHeld)
{
    struct Case {
        const char* name;
        void (*damage)(Image&);
    };
    // Each case damages one thing: versions other than 1 and 2, counts outside 1..4096, t2 not
    // after t1, a non-finite or zero L, negative physical parameters, or a size that is neither an
    // older image nor a full record.
    const Case cases[] = {
        {"version 0", [](Image& i) { i.PutU32(20, 0); }},
        {"version 3", [](Image& i) { i.PutU32(20, 3); }},
        {"no samples", [](Image& i) { i.PutI32(kData + kN, 0); }},
        {"negative count", [](Image& i) { i.PutI32(kData + kN, -1); }},
        {"4097 samples", [](Image& i) { i.PutI32(kData + kN, 4097); }},
        {"t2 at t1", [](Image& i) { i.PutF32(kData + kT2, 2.5f); }},
        {"t2 before t1", [](Image& i) { i.PutF32(kData + kT2, 2.0f); }},
        {"t2 NaN", [](Image& i) { i.PutF32(kData + kT2, std::nanf("")); }},
        {"L of 0", [](Image& i) { i.PutF32(kData, 0.0f); }},
        {"L infinite", [](Image& i) { i.PutF32(kData, INFINITY); }},
        // fuzz_cas: the CASE computation refused these and kept the curves
        // of the record opened before.
        {"negative area", [](Image& i) { i.PutF32(kData + 4, -1.0f); }},
        {"negative wave speed", [](Image& i) { i.PutF32(kData + 8, -4.0f); }},
        {"negative density", [](Image& i) { i.PutF32(kData + 12, -2.4f); }},
        {"negative time step", [](Image& i) { i.PutF32(kData + 28, -0.05f); }},
        {"negative Jc", [](Image& i) { i.PutF32(kData + kJc, -0.1f); }},
        {"one byte short", [](Image& i) { i.bytes.pop_back(); }},
        {"only the old image's length", [](Image& i) { i.bytes.resize(164249); }},
        // fuzz_cas: the file was refused by its size, the same bytes in memory
        // were read.
        {"longer than any record", [](Image& i) { i.bytes.resize(CFitFile::kLongestFile + 1); }},
        {"old image one byte short", [](Image& i) {
             i.PutBytes(0, "TarvexFit");
             i.bytes.resize(164248);
         }},
    };
    const auto kept = ReadImage(MakeCas({}));
    ASSERT_NE(kept, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = MakeCas({});
        // The kept record has jc 0.4. If a refused read copied part of the data, jc would read
        // 0.9.
        img.PutF32(kData + kJc, 0.9f); // so that a partial read would show
        c.damage(img);
        // A fresh copy of the good record for each case, so one case cannot affect the next.
        CCasFile rec = *kept;
        EXPECT_FALSE(rec.ReadImage(img.bytes));
        EXPECT_EQ(rec.GetCaseData().jc, 0.4f);
        TempFile file("damaged.cas");
        WriteFile(file.path(), img.bytes);
        sink.clear();
        // CCasFile::Read fails without any message. Only FrameState, checked below, reports the
        // failure to the user.
        EXPECT_FALSE(rec.Read(file.path()));
        EXPECT_TRUE(sink.messages().empty());
        // Opened as a data file it is refused with the reader's message.
        FrameState state;
        EXPECT_FALSE(state.ReadCasFile(file.path()));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "File Not Open");
        EXPECT_FALSE(state.IsFileLoaded());
        EXPECT_EQ(state.GetFunctionMode(), FrameState::ModeNone);
    }
    sink.clear();
    // A missing file is refused in the same silent way.
    EXPECT_FALSE(CCasFile().Read("/nonexistent/x.cas"));
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(CCasFileTest, ReadHeaderTakesTheTestTime)
{
    TempFile file("header.cas");
    Image img = MakeCas({});
    WriteFile(file.path(), img.bytes);
    CCasFile rec;
    // ReadHeader takes the info and time blocks but not the curves, so the data block's count
    // stays 0.
    ASSERT_TRUE(rec.ReadHeader(file.path()));
    EXPECT_EQ(AnsiFieldText(rec.GetInfo().projectName), "Harbour Pier");
    EXPECT_EQ(AnsiFieldText(rec.GetTime().testTime), "9:15:3");
    EXPECT_EQ(rec.GetCaseData().count, 0); // not read

    // The old image's time is the file's last write.
    CasSpec recipe;
    recipe.tag = "TarvexFit";
    recipe.old = true;
    WriteFile(file.path(), MakeCas(recipe).bytes);
    // For an older image the test time comes from the file's modification time: kClock set here
    // reads back as 22:13:20 in UTC.
    ASSERT_NO_FATAL_FAILURE(SetTimes(file.path(), kClock));
    ASSERT_TRUE(rec.ReadHeader(file.path()));
    EXPECT_EQ(AnsiFieldText(rec.GetTime().testTime), "22:13:20");

    // Too short for its time block: refused, the object keeps what it had.
    img.bytes.resize(kTime + 10);
    WriteFile(file.path(), img.bytes);
    EXPECT_FALSE(rec.ReadHeader(file.path()));
    EXPECT_EQ(AnsiFieldText(rec.GetTime().testTime), "22:13:20");
    EXPECT_FALSE(rec.ReadHeader("/nonexistent/x.cas"));
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(CCasFileTest, WriteFailureIsReportedAndKeepsNoFile)
{
    const auto rec = ReadImage(MakeCas({}));
    ASSERT_NE(rec, nullptr);
    // A missing folder fails the write with one error box that names both the file and the folder.
    EXPECT_FALSE(rec->Write("/nonexistent/folder/x.cas"));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text,
              "Can't Open File\nCannot write /nonexistent/folder/x.cas: the folder /nonexistent/folder does not exist.");
    EXPECT_EQ(sink.messages()[0].caption, "ERROR");
    EXPECT_EQ(sink.messages()[0].type, MsgBox::MB_OK);
}

// --- Channel pairs ------------------------------------------------------------------

TEST_F(CCasFileTest, ChannelPairRule)
{
    struct Row {
        int choice;
        std::uint32_t first;
        std::uint32_t second;
        int readBack;
    };
    // Choices 0, 3, 4 and any other value write both flags.
    const Row rows[] = {{0, 1, 1, 0}, {1, 1, 0, 1}, {2, 0, 1, 2}, {3, 1, 1, 0}, {-5, 1, 1, 0}};
    for (const int mode : {0, 1}) {
        appSettings().m_nSensorMode = mode;
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " choice " << r.choice);
            auto d = std::make_unique<CasDataBlock>();
            d->accelPair = {7, 7, 7, 7};
            d->strainPair = {7, 7, 7, 7};
            int accel = r.choice;
            // The strain choice is 2 when the accelerometer choice is 1 and 1 otherwise, so both
            // strain flag patterns, (0,1) and (1,0), are covered.
            int strain = r.choice == 1 ? 2 : 1;
            FrameState::SyncChannelPairs(*d, accel, strain, FrameState::PairsToFlags);
            EXPECT_EQ(d->accelPair[0], r.first);
            EXPECT_EQ(d->accelPair[1], r.second);
            // The strain choice goes to the second accelerometer pair in mode 1.
            const std::uint32_t* strainFlags = mode == 1 ? &d->accelPair[2] : &d->strainPair[0];
            EXPECT_EQ(strainFlags[0], r.choice == 1 ? 0u : 1u);
            EXPECT_EQ(strainFlags[1], r.choice == 1 ? 1u : 0u);
            // The pair that is not the strain target keeps its 7s, which shows that a conversion
            // writes exactly two pairs.
            const std::uint32_t* untouched = mode == 1 ? &d->strainPair[0] : &d->accelPair[2];
            EXPECT_EQ(untouched[0], 7u);
            EXPECT_EQ(untouched[1], 7u);

            // The 99s are placeholders; reading from the flags must overwrite both.
            int accelBack = 99;
            int strainBack = 99;
            FrameState::SyncChannelPairs(*d, accelBack, strainBack, FrameState::PairsFromFlags);
            EXPECT_EQ(accelBack, r.readBack);
            EXPECT_EQ(strainBack, r.choice == 1 ? 2 : 1);
        }
    }
    // Neither flag set reads as both channels, and writes back as both.
    auto d = std::make_unique<CasDataBlock>();
    int accel = 9;
    int strain = 9;
    FrameState::SyncChannelPairs(*d, accel, strain, FrameState::PairsFromFlags);
    EXPECT_EQ(accel, 0);
    EXPECT_EQ(strain, 0);
    FrameState::SyncChannelPairs(*d, accel, strain, FrameState::PairsToFlags);
    EXPECT_EQ(d->accelPair[0], 1u);
    EXPECT_EQ(d->accelPair[1], 1u);
}

// --- Opening a record -------------------------------------------------------------------

TEST_F(ReadCasFileTest, RestoresTheFrameFromTheRecord)
{
    TempFile file("open.cas");
    WriteFile(file.path(), MakeCas({}).bytes);
    FrameState state;
    Listener listener;
    state.SetObserver(&listener);
    ASSERT_TRUE(state.ReadCasFile(file.path()));
    EXPECT_TRUE(sink.messages().empty());

    EXPECT_TRUE(state.IsFileLoaded());
    EXPECT_EQ(state.GetRecordKind(), -2);
    EXPECT_EQ(state.GetCurrentBlow(), 1);
    EXPECT_EQ(appSettings().m_nSensorMode, 0);
    // The standard comes from the result block's stored value, 2.
    EXPECT_EQ(appSettings().m_nStandard, 2);
    EXPECT_EQ(state.GetFunctionMode(), FrameState::ModeCaseAnalysis);
    EXPECT_EQ(listener.panelHidden, 1);
    EXPECT_EQ(listener.loads, std::vector<bool>{true});
    // On success the title becomes the version banner followed by the file path.
    EXPECT_EQ(state.GetTitle(), FrameState::GetVersionBanner() + file.path());

    const CTestInfo& info = state.GetTestInfo();
    EXPECT_EQ(info.m_strProjectName, "Harbour Pier");
    EXPECT_EQ(info.m_strConstructionDate, "2023Y4M24D");
    EXPECT_EQ(info.m_nBlowCount, 1);
    EXPECT_EQ(info.m_strTestTime, "9:15:3");

    const TestParamBlock& p = state.GetTestParams();
    // 2 × 19.13 / 10 = 3.826, the same overall wave speed the record itself reports.
    const float waveSpeedL = 2.0f * 19.13f / (12.5f - 2.5f);
    // The pile length comes from the parameter block (21), while the test length is the data
    // block's L (19.13).
    EXPECT_EQ(p.pileLength, 21.0f);
    EXPECT_EQ(p.embeddedLength, 18.0f);
    EXPECT_EQ(p.testLength, 19.13f);
    EXPECT_EQ(p.waveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(p.overallWaveSpeed, waveSpeedL);
    EXPECT_EQ(p.jc, 0.4f);
    EXPECT_EQ(p.accelReplay[2], 0.9f - 0.2f);
    EXPECT_EQ(p.accelPair, (std::array<bool, 4>{true, false, true, true}));
    EXPECT_EQ(p.strainPair, (std::array<bool, 4>{false, true, true, true}));
    EXPECT_EQ(p.density, 2400.0f);
    EXPECT_EQ(p.ratio, 0.02f);
    EXPECT_EQ(p.ratedEnergy, 90.0f);
    EXPECT_EQ(p.hammerWeight, 60.0f);
    // The date string "2023Y5M6D" and the time string "9:15:3" are combined into seconds.
    EXPECT_EQ(p.testTime, kTestSeconds);
    // A 400 x 300 mm rectangle.
    EXPECT_EQ(p.sectionShape, 3);
    // Millimetres become metres: 400 mm gives 0.4, and the perimeter is 2 × (0.4 + 0.3) = 1.4.
    EXPECT_FLOAT_EQ(p.sectionDims[0], 0.4f);
    EXPECT_FLOAT_EQ(p.perimeter, 1.4f);

    // (1, 0) and (0, 1): the first accelerometer, the second strain gauge.
    const CChannelSettings& settings = state.GetChannelSettings();
    EXPECT_EQ(settings.GetBlowAccelChoice(0), 1);
    EXPECT_EQ(settings.GetBlowStrainChoice(0), 2);
    // The choice applies to every blow, including the last index checked here.
    EXPECT_EQ(settings.GetBlowStrainChoice(1999), 2);

    const CCaseCalc& calc = state.GetCaseCalc();
    EXPECT_EQ(calc.GetCount(), 1024);
    EXPECT_FLOAT_EQ(calc.GetWaveSpeed(), waveSpeedL);
    EXPECT_EQ(calc.GetMaterialWaveSpeed(), 4.0f);
    EXPECT_EQ(calc.GetPeakTime(), 2.5f);
    EXPECT_EQ(calc.GetReflectTime(), 12.5f);
    EXPECT_FLOAT_EQ(calc.GetLength(), 19.13f);
    EXPECT_FLOAT_EQ(calc.GetForceSeries().ValueAt(220), Force(220));
    // The stored defect analysis: toggle on, markers after t1, the class.
    EXPECT_TRUE(appSettings().m_bDefectAutoAnalysis);
    // Stored times count from the peak: t1 2.5 + 3.0 gives 5.5, and 2.5 + 2.0 gives 4.5.
    EXPECT_FLOAT_EQ(calc.GetDefectTime(), 5.5f);
    EXPECT_FLOAT_EQ(calc.GetDefectOnset(), 4.5f);
    EXPECT_EQ(calc.GetIntegrityClass(), 3);

    // Pair flags gate the channels; the CASE computation averages the
    // sensitivities of the loaded ones.
    const CBlowRecord& blow = state.GetBlowRecord();
    EXPECT_EQ(blow.GetCount(), 1024);
    EXPECT_FLOAT_EQ(blow.GetWaveSpeed(), waveSpeedL);
    // Pair flags (1,0,1,1) and (0,1,1,1) decide which channels have a curve to show.
    EXPECT_TRUE(blow.GetAccelChannel(0)->HasCurveToShow());
    EXPECT_FALSE(blow.GetAccelChannel(1)->HasCurveToShow());
    EXPECT_FALSE(blow.GetStrainChannel(0)->HasCurveToShow());
    EXPECT_TRUE(blow.GetStrainChannel(3)->HasCurveToShow());
    EXPECT_EQ(blow.GetStrainChannel(3)->GetFactor1(), 2.1f + 0.3f);
    EXPECT_EQ(blow.GetStrainChannel(3)->GetFactor2(), 1.5f + 0.3f);
    EXPECT_FLOAT_EQ(blow.GetStrainChannel(1)->GetStrainData()[5], StrainRaw(1, 5));
    // Only loaded channels count: accelerometers 0, 2 and 3 have 1.1, 1.3 and 1.4; strain gauges
    // 1, 2 and 3 have 2.2, 2.3 and 2.4.
    EXPECT_FLOAT_EQ(calc.GetAccelSensitivity(), (1.1f + 1.3f + 1.4f) / 3.0f);
    EXPECT_FLOAT_EQ(calc.GetStrainSensitivity(), (2.2f + 2.3f + 2.4f) / 3.0f);
}

TEST_F(ReadCasFileTest, SensorModeOneTakesTheAccelerometerPairs)
{
    CasSpec recipe;
    // A version 2 record switches the sensor mode to 1.
    recipe.version = 2;
    recipe.accelPair = {1, 1, 0, 1};
    recipe.strainPair = {1, 1, 1, 1};
    TempFile file("open.cas2");
    WriteFile(file.path(), MakeCas(recipe).bytes);
    FrameState state;
    ASSERT_TRUE(state.ReadCasFile(file.path()));
    EXPECT_EQ(appSettings().m_nSensorMode, 1);
    const CBlowRecord& blow = state.GetBlowRecord();
    EXPECT_TRUE(blow.GetAccelChannel(0)->HasCurveToShow());
    EXPECT_TRUE(blow.GetAccelChannel(1)->HasCurveToShow());
    // The second accelerometer pair is the force: it fills the first two
    // strain positions, with its own factors and flags.
    EXPECT_FALSE(blow.GetAccelChannel(2)->HasCurveToShow());
    EXPECT_FALSE(blow.GetAccelChannel(3)->HasCurveToShow());
    EXPECT_FALSE(blow.GetStrainChannel(0)->HasCurveToShow());
    EXPECT_TRUE(blow.GetStrainChannel(1)->HasCurveToShow());
    // Strain position 1 holds accelerometer 3, so it carries that accelerometer's sensitivity, 1.1
    // + 0.3.
    EXPECT_EQ(blow.GetStrainChannel(1)->GetFactor1(), 1.1f + 0.3f);
    EXPECT_EQ(blow.GetStrainChannel(1)->GetForceMode(), 1);
    EXPECT_FALSE(blow.GetStrainChannel(2)->HasCurveToShow());
    // The strain choice comes from accelerometer flags 3 and 4: (0, 1).
    EXPECT_EQ(state.GetChannelSettings().GetBlowAccelChoice(0), 0);
    EXPECT_EQ(state.GetChannelSettings().GetBlowStrainChoice(0), 2);
}

TEST_F(ReadCasFileTest, RoundSectionAndBlanksOfOlderWriters)
{
    CasSpec recipe;
    recipe.section = false;
    recipe.blanksAt8 = true;
    recipe.blanksAt16 = true;
    TempFile file("old.cas");
    WriteFile(file.path(), MakeCas(recipe).bytes);
    FrameState state;
    // The settings are set beforehand so the test shows that the record overrides them: blank
    // result fields give betaMethod 0 and standard 0.
    appSettings().m_bDefectAutoAnalysis = true;
    SetStandard(1);
    ASSERT_TRUE(state.ReadCasFile(file.path()));
    const TestParamBlock& p = state.GetTestParams();
    // A round section of the stored area: diameter 2 sqrt(A / pi).
    EXPECT_EQ(p.sectionShape, 1);
    // For A = 0.2 the diameter is about 0.505 m and the perimeter 2√(πA) is about 1.585 m.
    EXPECT_FLOAT_EQ(p.sectionDims[0], 2.0f * std::sqrt(0.2f / std::numbers::pi_v<float>));
    EXPECT_FLOAT_EQ(p.perimeter, 2.0f * std::sqrt(std::numbers::pi_v<float> * 0.2f));
    EXPECT_FALSE(appSettings().m_bDefectAutoAnalysis);
    EXPECT_EQ(appSettings().m_nStandard, 0);
    EXPECT_EQ(state.GetCaseCalc().GetDefectOnset(), -1.0f);
}

TEST_F(ReadCasFileTest, OlderFitImageSkipsTheResultStep)
{
    SetClockFunction(&FixedClock);
    CasSpec recipe;
    recipe.tag = "TarvexFit";
    recipe.old = true;
    TempFile file("old.cas");
    WriteFile(file.path(), MakeCas(recipe).bytes);
    FrameState state;
    appSettings().m_bDefectAutoAnalysis = true;
    ASSERT_TRUE(state.ReadCasFile(file.path()));
    // The toggle stays and the computation derives its own markers.
    EXPECT_TRUE(appSettings().m_bDefectAutoAnalysis);
    EXPECT_EQ(state.GetTestInfo().m_strTestTime, "/");
    EXPECT_EQ(state.GetTestParams().pileLength, 19.13f);
    EXPECT_EQ(state.GetTestParams().embeddedLength, 19.13f);
    EXPECT_EQ(state.GetTestParams().sectionShape, 1);
    // A round section of area 0.2 has a perimeter of about 1.585 m.
    EXPECT_GT(state.GetTestParams().perimeter, 1.5f);
}

TEST_F(ReadCasFileTest, RefusedRecordChangesNothing)
{
    // The same failure is checked in both UI languages.
    for (const int lang : {kEnglish, kChinese}) {
        LanguageScope scope(lang);
        sink.clear();
        Image img = MakeCas({});
        // Version 3 is refused.
        img.PutU32(20, 3);
        TempFile file("refused.cas");
        WriteFile(file.path(), img.bytes);
        FrameState state;
        Listener listener;
        state.SetObserver(&listener);
        // A path and title are set first, so the test can prove that a failed open leaves them
        // unchanged.
        state.SetFilePath("/data/before.vmd");
        state.UpdateTitle();
        const std::string title = state.GetTitle();
        EXPECT_FALSE(state.ReadCasFile(file.path()));
        EXPECT_FALSE(state.ReadCasFile("/nonexistent/x.cas"));
        // One message for each failed open: the refused record and the missing file.
        ASSERT_EQ(sink.count(), 2u);
        EXPECT_EQ(sink.messages()[0].text, lang == kEnglish ? "File Not Open" : "文件打开失败");
        EXPECT_EQ(sink.messages()[1].text, sink.messages()[0].text);
        EXPECT_EQ(sink.messages()[0].caption, "Error");
        EXPECT_EQ(sink.messages()[0].type, MsgBox::MB_OK);
        EXPECT_FALSE(state.IsFileLoaded());
        EXPECT_EQ(state.GetRecordKind(), 0);
        EXPECT_EQ(state.GetTitle(), title);
        EXPECT_EQ(state.GetFunctionMode(), FrameState::ModeNone);
        EXPECT_EQ(appSettings().m_nSensorMode, 0);
        EXPECT_TRUE(listener.loads.empty());
    }
}

// --- Saving and reopening the live analysis ---------------------------------------------

// The record as the save command builds it from the live objects.
std::unique_ptr<CCasFile> CasFromState(FrameState& state)
{
    const CCaseCalc& calc = state.GetCaseCalc();
    const TestParamBlock& p = state.GetTestParams();
    ResultTagBlock tag;
    tag.SetTagText("TvxCas-1");
    // A record is written as version 2 in sensor mode 1, the same value the reader maps back to
    // mode 1.
    tag.version = appSettings().m_nSensorMode == 1 ? 2 : 1;
    ResultInfoBlock info;
    info.SetFromTestInfo(state.GetTestInfo());
    auto d = std::make_unique<CasDataBlock>();
    d->length = calc.GetLength();
    d->area = calc.GetArea();
    d->waveSpeed = calc.GetMaterialWaveSpeed();
    d->density = calc.GetDensity();
    d->ratedEnergy = p.ratedEnergy;
    d->dropHeight = p.dropHeight;
    d->hammerWeight = p.hammerWeight;
    d->dt = calc.GetDt();
    d->count = calc.GetCount();
    for (int i = 0; i < calc.GetCount(); ++i) {
        d->force[static_cast<std::size_t>(i)] = calc.GetForceSeries().ValueAt(i);
        d->zv[static_cast<std::size_t>(i)] = calc.GetZVSeries().ValueAt(i);
    }
    d->jc = calc.GetJc();
    d->method = calc.GetMethod();
    d->lengthLock = calc.GetLengthLock();
    d->t0 = calc.GetOnsetTime();
    d->t1 = calc.GetPeakTime();
    d->t2 = calc.GetReflectTime();
    d->accelSens = p.accelSensitivity;
    d->strainSens = p.strainSensitivity;
    for (std::size_t k = 0; k < 4; ++k) {
        d->accelPair[k] = p.accelPair[k] ? 1 : 0;
        d->strainPair[k] = p.strainPair[k] ? 1 : 0;
    }
    CasResultBlock result;
    // −1 means "none" and is kept as it is, within 0.0001. Other times are stored relative to the
    // peak; the reader adds t1 back, as 2.5 + 3.0 = 5.5 shows.
    const auto afterPeak = [&calc](float t) {
        return std::fabs(t + 1.0f) < 0.0001f ? -1.0f : calc.GetTimeAfterPeak(t);
    };
    result.defectTime = afterPeak(calc.GetDefectTime());
    result.integrityClass = calc.GetIntegrityClass();
    result.onsetTime = afterPeak(calc.GetDefectOnset());
    result.betaMethod = appSettings().m_bDefectAutoAnalysis ? 1 : 0;
    result.standard = appSettings().m_nStandard;
    CasTimeBlock time;
    SetAnsiField(time.testTime, state.GetTestInfo().m_strTestTime);
    CasParamBlock params;
    params.pileLength = p.pileLength;
    params.embeddedLength = p.embeddedLength;
    // Converts the section dimensions back to millimetres with the shape code.
    FrameState::GetSectionMm(p, params.sectionShape, params.sectionMm);
    auto rec = std::make_unique<CCasFile>();
    // Both the main and the extra blocks must be set so that Write produces a full record rather
    // than an older image.
    rec->SetMainBlocks(tag, info, *d);
    rec->SetExtraBlocks(time, params, result);
    return rec;
}

// A blow loaded as the wave selection loads it, with a defect analysis.
void LoadBlow(FrameState& state, bool fromMarkers)
{
    std::vector<float> f(1024);
    std::vector<float> zv(1024);
    for (int i = 0; i < 1024; ++i) {
        f[static_cast<std::size_t>(i)] = Force(i);
        zv[static_cast<std::size_t>(i)] = Zv(i);
    }
    // The toggle is stored in the result block's betaMethod when the record is saved.
    appSettings().m_bDefectAutoAnalysis = fromMarkers;
    CCaseCalc& calc = state.GetCaseCalc();
    const std::uint8_t method = fromMarkers ? 1 : 0;
    calc.SetBetaMethod(method);
    ASSERT_TRUE(calc.SetPileParams(2400.0f, 4.0f, 3.8f, 0.2f, 0.4f, 1.5f, 60.0f));
    ASSERT_TRUE(calc.SetData(f.data(), zv.data(), 1024, 0.05f));
    calc.SetPileLength(19.13f);
    // The markers are placed 5 and 7 time units after the peak, so the onset comes before the
    // defect. Recalc then runs with both of them.
    calc.SetDefectOnset(calc.GetPeakTime() + 5.0f);
    calc.SetDefect(calc.GetPeakTime() + 7.0f);
    calc.Recalc();

    CTestInfo info;
    info.m_strProjectName = "Harbour Pier";
    info.m_strTestDate = "2023Y5M6D";
    info.m_strTestTime = "9:15:3";
    state.SetTestInfo(info);
    TestParamBlock p;
    p.pileLength = 21.0f;
    p.embeddedLength = 18.0f;
    // Shape 0 with one dimension of 0.5; after the round trip the shape must still be 0.
    p.sectionShape = 0;
    p.sectionDims = {0.5f, 0.0f, 0.0f, 0.0f};
    p.hammerWeight = 60.0f;
    state.ApplyTestParams(p);
}

TEST_F(ReadCasFileTest, CaseResultsSurviveSavingAndReopening)
{
    for (const bool fromMarkers : {true, false}) {
        SCOPED_TRACE(fromMarkers ? "BETA from the markers" : "BETA from the search");
        FrameState saved;
        LoadBlow(saved, fromMarkers);
        CCaseCalc& calc = saved.GetCaseCalc();
        // The engineer overrides the class.
        const int computed = calc.GetIntegrityClass();
        // The forced class always differs from the computed one, so a restored value shows that
        // the override was kept.
        const int forced = computed == 4 ? 2 : 4;
        calc.SetIntegrityClass(forced);
        // Standard 1 is saved in the record.
        SetStandard(1);

        TempFile file("saved.cas");
        const auto rec = CasFromState(saved);
        ASSERT_TRUE(rec->Write(file.path()));

        // The settings are flipped before reopening, so the values that come back can only have
        // come from the file.
        appSettings().m_bDefectAutoAnalysis = !fromMarkers;
        SetStandard(0);
        FrameState reopened;
        ASSERT_TRUE(reopened.ReadCasFile(file.path()));
        const CCaseCalc& again = reopened.GetCaseCalc();
        EXPECT_EQ(appSettings().m_bDefectAutoAnalysis, fromMarkers);
        EXPECT_EQ(appSettings().m_nStandard, 1);
        // The relative tolerance of 1e−4 allows for the float round trip through time-after-peak
        // conversions.
        EXPECT_NEAR(again.CalcRSP(), calc.CalcRSP(), 1e-4f * std::fabs(calc.CalcRSP()));
        EXPECT_NEAR(again.CalcRMX(), calc.CalcRMX(), 1e-4f * std::fabs(calc.CalcRMX()));
        EXPECT_NEAR(again.GetBeta(), calc.GetBeta(), 1e-5f);
        EXPECT_EQ(again.GetIntegrityClass(), forced);
        // A report's copy keeps it too.
        const CCaseCalc copy(again);
        EXPECT_EQ(copy.GetIntegrityClass(), forced);

        // Saved again from the reopened state, the record says the same.
        const auto second = CasFromState(reopened);
        EXPECT_EQ(second->GetResult().integrityClass, forced);
        EXPECT_EQ(second->GetResult().standard, 1);
        EXPECT_EQ(second->GetParams().pileLength, 21.0f);
        EXPECT_EQ(second->GetParams().sectionShape, 0);
    }
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(ReadCasFileTest, ForcedClassSurvivesTheCopyAReportMakes)
{
    FrameState state;
    LoadBlow(state, false);
    CCaseCalc& calc = state.GetCaseCalc();
    const int computed = calc.GetIntegrityClass();
    const int forced = computed == 4 ? 2 : 4;
    calc.SetIntegrityClass(forced);
    const CCaseCalc copy(calc);
    EXPECT_EQ(copy.GetIntegrityClass(), forced);
    // Without a forced class the copy shows the computed one.
    calc.RecalcIntegrityClass();
    const CCaseCalc plain(calc);
    EXPECT_EQ(plain.GetIntegrityClass(), computed);
}

} // namespace
