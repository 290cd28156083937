// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CFitFile.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CTvxModel.h"
#include "FrameObserver.h"
#include "FrameState.h"
#include "MatchModelLoad.h"
#include "MessageSink.h"
#include "PileParamCheck.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"
#include "VmdFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using vmdfix::Image;
using vmdfix::ReadFile;
using vmdfix::TempFile;
using vmdfix::WriteFile;

namespace {

// File offsets from the layout tables.
constexpr std::size_t kCase = 256;
constexpr std::size_t kWave = 289;
constexpr std::size_t kSettings = 164273;
constexpr std::size_t kSoil = 164294;
constexpr std::size_t kArrays = 165774;
// Block offsets of the wave and model block.
constexpr std::size_t kF = 8;
constexpr std::size_t kZv = 16392;
constexpr std::size_t kAccel = 32776;
constexpr std::size_t kStrain = 98312;
constexpr std::size_t kResults = 163848;
constexpr std::size_t kDensity = 163864;
constexpr std::size_t kWaveSpeed = 163872;
constexpr std::size_t kPileLength = 163880;
constexpr std::size_t kAccelSens = 163888;
constexpr std::size_t kAccelPair = 163920;
constexpr std::size_t kStrainSens = 163936;
constexpr std::size_t kStrainPair = 163968;

// What a fixture record holds.
struct FitSpec {
    std::uint32_t version = 1;
    float L = 20.0f; // 40 segments of 0.5 m in the model
    float dt = 0.05f;
    std::int32_t count = 1024;
    float c = 4.0f;
    float t1 = 2.0f;
    float t2 = 12.0f;
    std::int32_t segments = 40;
    std::uint32_t fitWindow = 1;
};

float Zv(int i)
{
    return i < 80 ? 1000.0f * std::sin(std::numbers::pi_v<float> * static_cast<float>(i) / 80.0f) : 0.0f;
}

float Force(int i)
{
    return Zv(i) + (i >= 150 && i < 250 ? 200.0f : 0.0f);
}

// Segment value i of array k ('R', 'Q', 'J', 'Z', 'A', 'C'), each within
// the model's limits for its letter.
float SegmentValue(int k, int i)
{
    const float x = static_cast<float>(i);
    switch (k) {
    case 0: return 5.0f + x;
    case 1: return 1.0f + 0.05f * x;
    case 2: return 0.2f + 0.01f * x;
    case 3: return 1900.0f + x;
    case 4: return 0.2f + 0.001f * x;
    default: return 1.5f + 0.01f * x;
    }
}

Image MakeFit(const FitSpec& s)
{
    Image img;
    img.PutBytes(0, "Fit");
    img.PutU32(20, s.version);
    img.PutBytes(24, "Harbour Pier");
    img.PutBytes(196, "P-07");
    img.PutF32(kCase + 0, 0.4f);
    img.PutI32(kCase + 4, 2);
    img.PutBytes(kCase + 8, "C");
    img.PutF32(kCase + 9, 90.0f);
    img.PutF32(kCase + 13, 1.5f);
    img.PutF32(kCase + 17, 60.0f);
    img.PutF32(kCase + 21, 1.0f);
    img.PutF32(kCase + 25, s.t1);
    img.PutF32(kCase + 29, s.t2);
    img.PutF32(kWave + 0, s.dt);
    img.PutI32(kWave + 4, s.count);
    for (int i = 0; i < 4096; ++i) {
        const auto o = 4 * static_cast<std::size_t>(i);
        img.PutF32(kWave + kF + o, i < s.count ? Force(i) : 0.0f);
        img.PutF32(kWave + kZv + o, i < s.count ? Zv(i) : 0.0f);
        for (int k = 0; k < 4; ++k) {
            const std::size_t curve = 16384 * static_cast<std::size_t>(k) + o;
            img.PutF32(kWave + kAccel + curve, static_cast<float>(k + 1) * 0.5f * Zv(i));
            // Strains in ‰, below 1 ‰ as gauges read them.
            img.PutF32(kWave + kStrain + curve, static_cast<float>((k + 1) * 10 + i % 7) / 64.0f);
        }
    }
    for (std::size_t k = 0; k < 4; ++k) {
        img.PutF32(kWave + kResults + 4 * k, 100.0f + static_cast<float>(k));
        const float x = static_cast<float>(k);
        img.PutF32(kWave + kAccelSens + 4 * k, 1.1f + 0.1f * x);
        img.PutF32(kWave + kAccelSens + 16 + 4 * k, 0.9f);
        img.PutU32(kWave + kAccelPair + 4 * k, k == 1 ? 0 : 1);
        img.PutF32(kWave + kStrainSens + 4 * k, 2.1f + 0.1f * x);
        img.PutF32(kWave + kStrainSens + 16 + 4 * k, 1.5f);
        img.PutU32(kWave + kStrainPair + 4 * k, k == 0 ? 0 : 1);
    }
    img.PutF32(kWave + kDensity, 2400.0f);
    img.PutF32(kWave + kDensity + 4, 90.0f);
    img.PutF32(kWave + kWaveSpeed, s.c);
    img.PutF32(kWave + kWaveSpeed + 4, 0.2f);
    img.PutF32(kWave + kPileLength, s.L);
    img.PutF32(kWave + kPileLength + 4, 0.03f);
    img.PutBytes(kSettings, "IS");
    const std::uint8_t flags[6] = {1, 0, 1, 0, 1, 1};
    for (std::size_t i = 0; i < 6; ++i)
        img.PutBytes(kSettings + 2 + i, std::string(1, static_cast<char>(flags[i])));
    img.PutU32(kSettings + 8, s.fitWindow);
    img.PutI32(kSettings + 12, 5);
    img.PutI32(kSettings + 16, 20);
    img.PutBytes(kSettings + 20, "U");
    for (std::size_t i = 0; i < 50; ++i) {
        const float x = static_cast<float>(i);
        img.PutF32(kSoil + 4 * i, 0.5f + 0.01f * x);
        img.PutF32(kSoil + 200 + 4 * i, 100.0f + x);
        img.PutF32(kSoil + 400 + 4 * i, 1.0f + 0.1f * x);
        img.PutF32(kSoil + 600 + 4 * i, 5.0f);
        img.PutF32(kSoil + 800 + 4 * i, 0.5f + 0.01f * x);
        img.PutF32(kSoil + 1000 + 4 * i, 2.0f);
        img.PutF32(kSoil + 1200 + 4 * i, 0.05f);
    }
    const float soil[18] = {0.7f, 0.9f, 0.6f, 2.0f, 800.0f, 2.5f, 0.3f, 0.75f, 0.0f,
                            10.0f, 20.0f, 0.2f, 3000.0f, 400.0f, 6.0f, 1.0f, 1.2f, 0.2f};
    for (std::size_t i = 0; i < 18; ++i)
        img.PutF32(kSoil + 1400 + 4 * i, soil[i]);
    img.PutI32(kSoil + 1472, 3); // informative only
    img.PutI32(kSoil + 1476, s.segments);
    for (int k = 0; k < 6; ++k) {
        for (int i = 0; i < s.segments; ++i) {
            const auto at = kArrays + 4 * (static_cast<std::size_t>(k) * static_cast<std::size_t>(s.segments)
                                           + static_cast<std::size_t>(i));
            img.PutF32(at, SegmentValue(k, i));
        }
    }
    img.Grow(kArrays + 24 * static_cast<std::size_t>(std::max(s.segments, 0)));
    return img;
}

class Listener : public FrameObserver {
public:
    void blowLoaded(bool allPages) override { loads.push_back(allPages); }
    void matchModelRestored() override { ++restored; }
    std::vector<bool> loads;
    int restored = 0;
};

class FitTest : public ::testing::Test {
protected:
    void SetUp() override { appSettings() = AppSettings(); }
    void TearDown() override { appSettings() = AppSettings(); }
    LanguageScope language{kEnglish};
    RecordingMessageSink sink;
};

using CFitFileTest = FitTest;
using ReadFitFileTest = FitTest;

// --- The image ------------------------------------------------------------------------

TEST_F(CFitFileTest, ReadsEveryBlockAtItsOffset)
{
    Image img = MakeFit({});
    img.PutF32(kSoil + 1432, 4.2f); // the ground 4.2 m below the gauges
    ASSERT_EQ(img.bytes.size(), 165774u + 24u * 40u);
    auto rec = std::make_unique<CFitFile>();
    ASSERT_TRUE(rec->ReadImage(img.bytes));
    EXPECT_EQ(AnsiFieldText(rec->GetInfo().pileId), "P-07");
    EXPECT_EQ(rec->GetCase().lengthLock, 'C');
    EXPECT_EQ(rec->GetCase().hammerWeight, 60.0f);
    EXPECT_EQ(rec->GetCase().t2, 12.0f);
    const FitWaveBlock& w = rec->GetWave();
    EXPECT_EQ(w.count, 1024);
    EXPECT_EQ(w.zv[40], Zv(40));
    EXPECT_EQ(w.strain[3][4095], static_cast<float>(40 + 4095 % 7) / 64.0f);
    EXPECT_EQ(w.matchQuality, 103.0f);
    EXPECT_EQ(w.pileDamping, 0.03f);
    EXPECT_EQ(w.strainPair[0], 0u);
    EXPECT_EQ(rec->GetSettings().toeModel, 'S');
    EXPECT_EQ(rec->GetSettings().optimise[4], 1);
    EXPECT_EQ(rec->GetSettings().lastSegment, 20);
    EXPECT_EQ(rec->GetSettings().matchCurve, 'U');
    EXPECT_EQ(rec->GetSoil().upperR[49], 149.0f);
    EXPECT_EQ(rec->GetSoil().quRatio, 0.6f);
    EXPECT_EQ(rec->GetSoil().gradeDepth, 4.2f);
    EXPECT_EQ(rec->GetSoil().toeLowerJ, 0.2f);
    EXPECT_EQ(rec->GetSoil().segmentCount, 40);
    for (int k = 0; k < CFitFile::kArrays; ++k) {
        ASSERT_EQ(rec->GetSegmentValues(k).size(), 40u);
        EXPECT_EQ(rec->GetSegmentValues(k)[39], SegmentValue(k, 39));
    }
    EXPECT_EQ(rec->MakeImage(), img.bytes);
}

TEST_F(CFitFileTest, WriteStampsTheTagAndRoundTripsByteForByte)
{
    Image img = MakeFit({});
    img.PutBytes(0, "Other tag");
    auto rec = std::make_unique<CFitFile>();
    ASSERT_TRUE(rec->ReadImage(img.bytes));
    TempFile first("first.fit");
    TempFile second("second.fit");
    ASSERT_TRUE(rec->Write(first.path()));
    const std::vector<std::uint8_t> written = ReadFile(first.path());
    ASSERT_EQ(written.size(), 165774u + 24u * 40u);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 4), std::string("Fit\0", 4));
    EXPECT_TRUE(std::all_of(written.begin() + 4, written.begin() + 20, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(written[20], 1);
    // Apart from the tag, what was read is written.
    EXPECT_TRUE(std::equal(written.begin() + 24, written.end(), img.bytes.begin() + 24));

    auto again = std::make_unique<CFitFile>();
    ASSERT_TRUE(again->Read(first.path()));
    ASSERT_TRUE(again->Write(second.path()));
    EXPECT_EQ(ReadFile(second.path()), written);
    EXPECT_TRUE(sink.messages().empty());
}

// A stored model that cannot be the fitted pile's: fewer segments than the
// pile's model has (the rest kept their starting values: one stored segment
// gave 11,650 kN of shaft where 1,002 were kept, none a total of 2,525 kN),
// or a value outside the range the model holds of it: the model used to keep
// its starting value in its place without a word (NaN damping took the
// match quality from 0.054 to 0.57). Each is refused with the field, the
// value the file holds and the model's range.
TEST_F(CFitFileTest, RefusesAStoredModelNoPileHas)
{
    // The fixture's pile: 20 m in segments of 0.5 m, 40 segments.
    const auto segmentAt = [](int k, int i) { return kArrays + 4 * static_cast<std::size_t>(k * 40 + i); };
    const auto layerAt = [](std::size_t table, std::size_t layer) { return kSoil + 200 * table + 4 * layer; };
    struct Case {
        const char* name;
        std::function<void(Image&)> damage;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no segments", [](Image& i) { i.PutI32(kSoil + 1476, 0); },
         "segment count 0 (the pile's model has 40 segments)"},
        {"one segment", [](Image& i) { i.PutI32(kSoil + 1476, 1); },
         "segment count 1 (the pile's model has 40 segments)"},
        {"one segment short", [](Image& i) { i.PutI32(kSoil + 1476, 39); },
         "segment count 39 (the pile's model has 40 segments)"},
        {"negative shaft resistance", [&](Image& i) { i.PutF32(segmentAt(0, 6), -5.0f); },
         "shaft resistance of segment 7 -5 kPa (a model's value is 0 to 500)"},
        {"shaft resistance above the model's", [&](Image& i) { i.PutF32(segmentAt(0, 0), 501.0f); },
         "shaft resistance of segment 1 501 kPa (a model's value is 0 to 500)"},
        {"negative shaft quake", [&](Image& i) { i.PutF32(segmentAt(1, 0), -0.5f); },
         "shaft quake of segment 1 -0.5 mm (a model's value is 0.1 to 10)"},
        {"shaft quake below the model's", [&](Image& i) { i.PutF32(segmentAt(1, 3), 0.05f); },
         "shaft quake of segment 4 0.05 mm (a model's value is 0.1 to 10)"},
        {"shaft damping NaN", [&](Image& i) { i.PutF32(segmentAt(2, 39), std::nanf("")); },
         "shaft damping of segment 40 nan s/m (a model's value is a number)"},
        {"infinite impedance", [&](Image& i) { i.PutF32(segmentAt(3, 2), std::numeric_limits<float>::infinity()); },
         "impedance of segment 3 inf (a model's value is 0.01 to 5000000)"},
        {"area of no pile", [&](Image& i) { i.PutF32(segmentAt(4, 0), 25.0f); },
         "area of segment 1 25 m² (a model's value is 0.0001 to 20)"},
        {"perimeter of no pile", [&](Image& i) { i.PutF32(segmentAt(5, 39), 150.0f); },
         "perimeter of segment 40 150 m (a model's value is 0.01 to 100)"},
        // The toe page takes a toe resistance down to -100 kN.
        {"toe resistance -101 kN", [](Image& i) { i.PutF32(kSoil + 1416, -101.0f); },
         "toe resistance -101 kN (a model's value is -100 to 1000000)"},
        {"toe resistance above the model's", [](Image& i) { i.PutF32(kSoil + 1416, 1.5e6f); },
         "toe resistance 1500000 kN (a model's value is -100 to 1000000)"},
        {"toe resistance NaN", [](Image& i) { i.PutF32(kSoil + 1416, std::nanf("")); },
         "toe resistance nan kN (a model's value is a number)"},
        {"negative toe quake", [](Image& i) { i.PutF32(kSoil + 1420, -2.5f); },
         "toe quake -2.5 mm (a model's value is 0.1 to 50)"},
        {"toe gap above the model's", [](Image& i) { i.PutF32(kSoil + 1412, 501.0f); },
         "toe gap 501 mm (a model's value is 0 to 500)"},
        {"toe damping NaN", [](Image& i) { i.PutF32(kSoil + 1424, std::nanf("")); },
         "toe damping nan s/m (a model's value is a number)"},
        {"toe radiation damping above the model's", [](Image& i) { i.PutF32(kSoil + 1444, 1.5f); },
         "toe radiation damping 1.5 (a model's value is 0 to 1)"},
        {"toe lower bound above the model's", [](Image& i) { i.PutF32(kSoil + 1452, 2.0e6f); },
         "lower bound of toe resistance 2000000 kN (a model's value is -100 to 1000000)"},
        {"toe upper bound of no number", [](Image& i) { i.PutF32(kSoil + 1448, INFINITY); },
         "upper bound of toe resistance inf kN (a model's value is -100 to 1000000)"},
        // Bounds that cross hold no value: Auto Calculate left the toe
        // where it was and named no bound.
        {"toe upper bound below its lower", [](Image& i) { i.PutF32(kSoil + 1448, -1.0f); },
         "upper bound of toe resistance -1 kN (below its lower bound 400 kN; a lower bound is at most its upper)"},
        {"layer lower bound above its upper", [&](Image& i) { i.PutF32(layerAt(2, 0), 450.0f); },
         "upper bound of shaft resistance of layer 1 100 kPa (below its lower bound 450 kPa; a lower bound is at most "
         "its upper)"},
        {"toe quake bound of 0", [](Image& i) { i.PutF32(kSoil + 1460, 0.0f); },
         "lower bound of toe quake 0 mm (a model's value is 0.01 to 50)"},
        {"layer bound above the model's", [&](Image& i) { i.PutF32(layerAt(1, 3), 600.0f); },
         "upper bound of shaft resistance of layer 4 600 kPa (a model's value is 0 to 500)"},
        {"negative layer thickness", [&](Image& i) { i.PutF32(layerAt(0, 0), -1.0f); },
         "thickness of layer 1 -1 m (a model's value is 0 to 1000)"},
        // A layer of no thickness bounds no segment; one that has some
        // bounds the soil with every bound it holds.
        {"layer quake bound of 0", [&](Image& i) { i.PutF32(layerAt(4, 49), 0.0f); },
         "lower bound of shaft quake of layer 50 0 mm (a model's value is 0.01 to 10)"},
        {"shaft Ru/Rl above 1", [](Image& i) { i.PutF32(kSoil + 1400, 1.3f); },
         "shaft Ru/Rl 1.3 (a model's value is 0 to 1)"},
        {"toe Rn/Rl NaN", [](Image& i) { i.PutF32(kSoil + 1428, std::nanf("")); },
         "toe Rn/Rl nan (a model's value is a number)"},
        {"pile damping NaN", [](Image& i) { i.PutF32(kWave + kPileLength + 4, std::nanf("")); },
         "pile damping nan (a model's value is a number)"},
        {"negative pile damping", [](Image& i) { i.PutF32(kWave + kPileLength + 4, -0.02f); },
         "pile damping -0.02 (a model's value is 0 to 1)"},
        // A NaN hammer weight gave the blow an energy transfer ratio of 0.
        {"hammer weight NaN", [](Image& i) { i.PutF32(kCase + 17, std::nanf("")); }, "hammer weight nan kN (a number)"},
        {"drop height infinite", [](Image& i) { i.PutF32(kCase + 13, std::numeric_limits<float>::infinity()); },
         "drop height inf m (a number)"},
        // The ground lies inside the fixture's 20 m pile.
        {"ground depth NaN", [](Image& i) { i.PutF32(kSoil + 1432, std::nanf("")); },
         "ground depth nan m (the ground's depth is a number)"},
        {"ground depth infinite", [](Image& i) { i.PutF32(kSoil + 1432, std::numeric_limits<float>::infinity()); },
         "ground depth inf m (the ground lies 0 m to less than the pile's 20 m below the gauges)"},
        {"ground depth -infinite", [](Image& i) { i.PutF32(kSoil + 1432, -std::numeric_limits<float>::infinity()); },
         "ground depth -inf m (the ground lies 0 m to less than the pile's 20 m below the gauges)"},
        {"ground above the gauges", [](Image& i) { i.PutF32(kSoil + 1432, -1.0f); },
         "ground depth -1 m (the ground lies 0 m to less than the pile's 20 m below the gauges)"},
        {"ground at the toe", [](Image& i) { i.PutF32(kSoil + 1432, 20.0f); },
         "ground depth 20 m (the ground lies 0 m to less than the pile's 20 m below the gauges)"},
        {"ground below the toe", [](Image& i) { i.PutF32(kSoil + 1432, 20.5f); },
         "ground depth 20.5 m (the ground lies 0 m to less than the pile's 20 m below the gauges)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = MakeFit({});
        c.damage(img);
        auto rec = std::make_unique<CFitFile>();
        EXPECT_FALSE(rec->ReadImage(img.bytes));
        EXPECT_EQ(rec->GetFault(), c.message);
    }
}

// A record that leaves the layers it does not use all 0 (thickness and
// bounds) opens: such a layer bounds no segment.
TEST_F(CFitFileTest, TakesLayersOfNoThicknessWhateverTheirBounds)
{
    Image img = MakeFit({});
    for (std::size_t table = 0; table < 7; ++table)
        img.PutF32(kSoil + 200 * table + 4 * 49, 0.0f);
    auto rec = std::make_unique<CFitFile>();
    EXPECT_TRUE(rec->ReadImage(img.bytes)) << rec->GetFault();
}

// Border Set once took quake bounds from 0.01 mm: a fit saved with such a
// bound opens, its bound acting as the least quake the model holds.
TEST_F(CFitFileTest, TakesTheQuakeBoundsBorderSetOnceTook)
{
    Image img = MakeFit({});
    img.PutF32(kSoil + 200 * 4, 0.05f); // the first layer's lower quake bound
    img.PutF32(kSoil + 1460, 0.01f);     // the toe's lower quake bound
    auto rec = std::make_unique<CFitFile>();
    EXPECT_TRUE(rec->ReadImage(img.bytes)) << rec->GetFault();
}

TEST_F(CFitFileTest, RefusesDamagedRecordsAndKeepsWhatItHeld)
{
    struct Case {
        const char* name;
        void (*damage)(Image&);
    };
    const Case cases[] = {
        {"version 0", [](Image& i) { i.PutU32(20, 0); }},
        {"version 2", [](Image& i) { i.PutU32(20, 2); }},
        {"no samples", [](Image& i) { i.PutI32(kWave + 4, 0); }},
        {"4097 samples", [](Image& i) { i.PutI32(kWave + 4, 4097); }},
        {"t2 at t1", [](Image& i) { i.PutF32(kCase + 29, 2.0f); }},
        {"t2 NaN", [](Image& i) { i.PutF32(kCase + 29, std::nanf("")); }},
        {"negative density", [](Image& i) { i.PutF32(kWave + kDensity, -1.0f); }},
        {"negative Jc", [](Image& i) { i.PutF32(kCase, -0.1f); }},
        {"negative time step", [](Image& i) { i.PutF32(kWave, -0.05f); }},
        {"negative segment count", [](Image& i) { i.PutI32(kSoil + 1476, -1); }},
        {"more segments than the model has", [](Image& i) {
             i.PutI32(kSoil + 1476, 41);
             i.Grow(kArrays + 24 * 41);
         }},
        {"a pile of a million segments", [](Image& i) { i.PutF32(kWave + kPileLength, 1.0e6f); }},
        {"a model of too many steps", [](Image& i) { i.PutF32(kWave, 5.0f); }},
        {"arrays one byte short", [](Image& i) { i.bytes.pop_back(); }},
        {"blocks one byte short", [](Image& i) { i.bytes.resize(165773); }},
        {"longer than any record", [](Image& i) { i.bytes.resize(CFitFile::kLongestFile + 1); }},
    };
    auto kept = std::make_unique<CFitFile>();
    ASSERT_TRUE(kept->ReadImage(MakeFit({}).bytes));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = MakeFit({});
        img.PutF32(kCase + 9, 77.0f); // so that a partial read would show
        c.damage(img);
        auto rec = std::make_unique<CFitFile>(*kept);
        EXPECT_FALSE(rec->ReadImage(img.bytes));
        EXPECT_EQ(rec->GetCase().ratedEnergy, 90.0f);
        EXPECT_EQ(rec->GetSegmentValues(0).size(), 40u);

        TempFile file("damaged.fit");
        WriteFile(file.path(), img.bytes);
        sink.clear();
        FrameState state;
        state.SetFilePath("/data/before.vmd");
        state.UpdateTitle();
        const std::string title = state.GetTitle();
        EXPECT_FALSE(state.ReadFitFile(file.path()));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "Can't Open File");
        EXPECT_EQ(sink.messages()[0].caption, "ERROR");
        EXPECT_EQ(state.GetTitle(), title);
        EXPECT_EQ(state.GetCurrentBlow(), 0);
        EXPECT_EQ(state.GetFunctionMode(), FrameState::ModeNone);
    }
}

TEST_F(CFitFileTest, ReadHeaderAndFilesThatCannotBeOpened)
{
    TempFile file("header.fit");
    Image img = MakeFit({});
    img.bytes.resize(256); // the header is all it needs
    WriteFile(file.path(), img.bytes);
    CFitFile rec;
    ASSERT_TRUE(rec.ReadHeader(file.path()));
    EXPECT_EQ(AnsiFieldText(rec.GetInfo().projectName), "Harbour Pier");
    EXPECT_EQ(rec.GetTag().TagText(), "Fit");
    img.bytes.resize(255);
    WriteFile(file.path(), img.bytes);
    EXPECT_FALSE(rec.ReadHeader(file.path()));
    EXPECT_FALSE(rec.ReadHeader("/nonexistent/x.fit"));
    EXPECT_TRUE(sink.messages().empty());

    // The full reader and the writer report what they cannot open.
    EXPECT_FALSE(rec.Read("/nonexistent/x.fit"));
    EXPECT_FALSE(rec.Write("/nonexistent/folder/x.fit"));
    ASSERT_EQ(sink.count(), 2u);
    // The writer then says which file and why.
    EXPECT_EQ(sink.messages()[1].text,
              "Can't Open File\nCannot write /nonexistent/folder/x.fit: the folder /nonexistent/folder does not exist.");
    for (const auto& m : sink.messages()) {
        EXPECT_TRUE(m.text.starts_with("Can't Open File"));
        EXPECT_EQ(m.caption, "ERROR");
        EXPECT_EQ(m.type, MsgBox::MB_OK);
    }
}

TEST_F(CFitFileTest, WriteNeedsEveryArrayOfTheSegmentCount)
{
    auto rec = std::make_unique<CFitFile>();
    ASSERT_TRUE(rec->ReadImage(MakeFit({}).bytes));
    rec->SetSegmentValues(3, std::vector<float>(39, 1.0f));
    TempFile file("short.fit");
    EXPECT_FALSE(rec->Write(file.path()));
    EXPECT_TRUE(ReadFile(file.path()).empty());
    EXPECT_TRUE(sink.messages().empty());
}

// --- Opening a record -------------------------------------------------------------------

TEST_F(ReadFitFileTest, RestoresTheAnalysisFromTheRecord)
{
    TempFile file("open.fit");
    WriteFile(file.path(), MakeFit({}).bytes);
    FrameState state;
    Listener listener;
    state.SetObserver(&listener);
    state.SetRecordKind(3);
    ASSERT_TRUE(state.ReadFitFile(file.path()));
    // The record's stored match quality, 103, is none its soil gives: the
    // one message is the notice that says so.
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].text.rfind("This fit was made with another model", 0), 0u);
    EXPECT_EQ(state.GetCurrentBlow(), 1);
    EXPECT_EQ(state.GetRecordKind(), 3); // left as it was
    EXPECT_EQ(state.GetFunctionMode(), FrameState::ModeMatchAnalysis);
    EXPECT_EQ(state.GetTitle(), FrameState::GetVersionBanner() + file.path());
    EXPECT_EQ(listener.loads, std::vector<bool>{true});
    EXPECT_EQ(listener.restored, 1);

    // The blow record: every channel, whatever its pair flag.
    const CBlowRecord& blow = state.GetBlowRecord();
    EXPECT_EQ(blow.GetCount(), 1024);
    EXPECT_EQ(blow.GetDt(), 0.05f);
    EXPECT_EQ(blow.GetWaveSpeed(), 4.0f);
    EXPECT_EQ(blow.GetAreaCopy(), 0.2f);
    EXPECT_EQ(blow.GetHammerWeight(), 1.0f);
    EXPECT_TRUE(blow.GetAccelChannel(1)->HasCurveToShow());
    EXPECT_TRUE(blow.GetStrainChannel(0)->HasCurveToShow());
    EXPECT_EQ(blow.GetStrainChannel(2)->GetFactor1(), 2.3f);

    // The CASE computation, with c_L = c and the stored markers.
    const CCaseCalc& calc = state.GetCaseCalc();
    EXPECT_EQ(calc.GetWaveSpeed(), 4.0f);
    EXPECT_EQ(calc.GetPeakTime(), 2.0f);
    EXPECT_EQ(calc.GetReflectTime(), 12.0f);
    EXPECT_FLOAT_EQ(calc.GetLength(), 20.0f);
    EXPECT_EQ(calc.GetJc(), 0.4f);

    // The model.
    const CTvxModel& model = state.GetTvxModel();
    EXPECT_EQ(model.GetSegmentCount(), 40);
    EXPECT_EQ(model.GetPileLength(), 20.0f);
    EXPECT_EQ(model.GetShaftModel(), 'I');
    EXPECT_EQ(model.GetToeModel(), 'S');
    EXPECT_TRUE(model.IsOptimised('R'));
    EXPECT_FALSE(model.IsOptimised('Q'));
    EXPECT_TRUE(model.IsOptimised('J'));
    EXPECT_FALSE(model.IsOptimised('B'));
    EXPECT_TRUE(model.IsOptimised('r'));
    EXPECT_TRUE(model.IsOptimised('q'));
    EXPECT_EQ(model.GetMatchCurve(), 'U');
    // All 50 layers, whatever the stored layer count says.
    EXPECT_EQ(model.GetLayerThickness(49), 0.5f + 0.01f * 49.0f);
    EXPECT_EQ(model.GetLayerUpper('R', 49), 149.0f);
    EXPECT_EQ(model.GetLayerLower('Q', 30), 0.5f + 0.01f * 30.0f);
    for (int k = 0; k < CFitFile::kArrays; ++k) {
        const char letter = CFitFile::kSegmentLetters[static_cast<std::size_t>(k)];
        EXPECT_EQ(model.GetSegmentValue(letter, 0), SegmentValue(k, 0)) << letter;
        EXPECT_EQ(model.GetSegmentValue(letter, 39), SegmentValue(k, 39)) << letter;
    }
    // The one stored Qu/Ql ratio serves the shaft and the toe.
    EXPECT_EQ(model.GetShaftRuRatio(), 0.7f);
    EXPECT_EQ(model.GetShaftRnRatio(), 0.9f);
    EXPECT_EQ(model.GetShaftQuRatio(), 0.6f);
    EXPECT_EQ(model.GetToeQuRatio(), 0.6f);
    EXPECT_EQ(model.GetToeRnRatio(), 0.75f);
    EXPECT_EQ(model.GetToeValue('G'), 2.0f);
    EXPECT_EQ(model.GetToeValue('R'), 800.0f);
    EXPECT_EQ(model.GetToeValue('M'), 10.0f);
    EXPECT_EQ(model.GetToeValue('j'), 0.2f);
    EXPECT_EQ(model.GetDefaultUpper('R'), 3000.0f);
    EXPECT_EQ(model.GetDefaultLower('J'), 0.2f);
    int first = 0;
    int last = 0;
    model.GetOptimiseRange(first, last);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 20);
    // One calculation ran.
    EXPECT_GT(model.GetMatchQuality(), 0.0f);

    EXPECT_TRUE(state.GetMatchView().fitWindow);
    EXPECT_EQ(state.GetMatchView().firstSegment, 5);
    EXPECT_EQ(state.GetMatchView().lastSegment, 20);
    EXPECT_FALSE(state.GetMatchView().resultMode);
    EXPECT_EQ(state.GetMatchView().displayLetter, 'U');

    // Test information and parameters.
    EXPECT_EQ(state.GetTestInfo().m_strPileId, "P-07");
    EXPECT_EQ(state.GetTestInfo().m_nBlowCount, 1);
    // A fit record stores no test time: the field says so ("/", no value),
    // where it showed the clock's time of opening.
    EXPECT_EQ(state.GetTestInfo().m_strTestTime, "/");
    const TestParamBlock& p = state.GetTestParams();
    EXPECT_EQ(p.pileLength, 20.0f);
    EXPECT_EQ(p.testLength, 20.0f);
    EXPECT_EQ(p.embeddedLength, 20.0f);
    EXPECT_EQ(p.area, 0.2f);
    EXPECT_EQ(p.waveSpeed, 4.0f);
    EXPECT_EQ(p.overallWaveSpeed, 4.0f);
    EXPECT_EQ(p.accelPair, (std::array<bool, 4>{true, false, true, true}));
    EXPECT_EQ(p.strainReplay[3], 1.5f);
    EXPECT_EQ(p.density, 2400.0f);
    EXPECT_EQ(p.ratedEnergy, 90.0f);
    EXPECT_EQ(p.dropHeight, 1.5f);
    EXPECT_EQ(p.sectionShape, 2);
    EXPECT_EQ(p.sectionDims, (std::array<float, 4>{1.0f, 1.0f, 0.1f, 0.0f}));
    // The perimeter is the segments' (1.5 m), not the stand-in section's
    // 4 m, which a new analysis would have built its segments from.
    EXPECT_EQ(p.perimeter, SegmentValue(5, 0));
}

// A record holds values the old caps of the model dropped without a word:
// a segment at 401 kPa opened at its starting value (the shaft 1,034.6 kN,
// MQ 0.071), a toe of 120,205 kN, which the fit gives a 10 m2 barrette
// within its bound of 20 MPa over its bearing area, at 500 kN. The model
// opened holds each as stored, and the shaft is the sum of R x C x 0.5 m.
TEST_F(ReadFitFileTest, ValuesAboveTheOldCapsOpenAsStored)
{
    Image img = MakeFit({});
    img.PutF32(kArrays + 4 * 5, 401.0f); // 'R' of segment 6
    img.PutF32(kSoil + 1416, 120205.0f);
    img.PutF32(kSoil + 1448, 311943.0f);
    img.PutF32(kSoil + 1420, 25.0f); // a toe quake of 25 mm
    TempFile file("caps.fit");
    WriteFile(file.path(), img.bytes);
    FrameState state;
    ASSERT_TRUE(state.ReadFitFile(file.path()));
    const CTvxModel& model = state.GetTvxModel();
    EXPECT_EQ(model.GetSegmentValue('R', 5), 401.0f);
    EXPECT_EQ(model.GetToeValue('R'), 120205.0f);
    EXPECT_EQ(model.GetDefaultUpper('R'), 311943.0f);
    EXPECT_EQ(model.GetToeValue('Q'), 25.0f);
    double shaft = 0.0;
    for (int i = 0; i < 40; ++i) {
        const double r = i == 5 ? 401.0 : static_cast<double>(SegmentValue(0, i));
        shaft += r * static_cast<double>(SegmentValue(5, i)) * 0.5;
    }
    EXPECT_NEAR(model.GetShaftResistance(), shaft, 1e-5 * shaft);
}

TEST_F(ReadFitFileTest, NoFitWindowResetsTheRangeButKeepsTheSegments)
{
    FitSpec recipe;
    recipe.fitWindow = 0;
    TempFile file("nowindow.fit");
    WriteFile(file.path(), MakeFit(recipe).bytes);
    FrameState state;
    ASSERT_TRUE(state.ReadFitFile(file.path()));
    const CTvxModel& model = state.GetTvxModel();
    EXPECT_FALSE(model.HasOptimiseRange());
    EXPECT_FALSE(state.GetMatchView().fitWindow);
    EXPECT_EQ(state.GetMatchView().firstSegment, 5);
    EXPECT_EQ(state.GetMatchView().lastSegment, 20);
    EXPECT_EQ(model.GetSegmentCount(), 40);
    EXPECT_EQ(model.GetSegmentValue('Z', 0), SegmentValue(3, 0));
}

// --- Saving and reopening the live analysis ---------------------------------------------

// The analysis command's load of the model from the CASE computation.
void LoadMatch(FrameState& state)
{
    std::vector<float> f(1024);
    std::vector<float> zv(1024);
    for (int i = 0; i < 1024; ++i) {
        f[static_cast<std::size_t>(i)] = Force(i);
        zv[static_cast<std::size_t>(i)] = Zv(i);
    }
    CCaseCalc& calc = state.GetCaseCalc();
    ASSERT_TRUE(calc.SetPileParams(2400.0f, 4.0f, 4.0f, 0.2f, 0.4f, 1.5f, 60.0f));
    ASSERT_TRUE(calc.SetData(f.data(), zv.data(), 1024, 0.05f));
    calc.SetPileLength(19.13f);
    CTvxModel& model = state.GetTvxModel();
    ASSERT_TRUE(LoadModelFromCase(model, calc, 1.6f));
    // The engineer's soil.
    for (int i = 0; i < model.GetSegmentCount(); ++i)
        model.SetSegmentValue('R', i, 3.0f + 0.5f * static_cast<float>(i));
    model.SetSegmentValue('Z', 10, 1500.0f);
    model.SetToeValue('R', 350.0f);
    model.SetToeValue('Q', 3.0f);
    model.SetShaftModel('I');
    model.SetOptimiseFlag('Q', false, 0);
    model.SetOptimiseRange(4, 12);
    model.SetMatchCurve('F');
    model.Run();
    state.GetMatchView().fitWindow = true;
    state.GetMatchView().firstSegment = 4;
    state.GetMatchView().lastSegment = 12;
}

// Save Result Record in the signal matching, then the record opened again:
// the model holds the engineer's soil, ground line, toe bounds and fit
// settings, and gives the match quality it was saved with. Saved again from
// the reopened analysis, the segment arrays and the settings come out the
// same.
TEST_F(ReadFitFileTest, ReopenedModelGivesTheStoredMatchQuality)
{
    TempFile file("saved.fit");
    TempFile again("again.fit");
    float stored = 0.0f;
    float shaft = 0.0f;
    {
        FrameState saved;
        LoadMatch(saved);
        // 3.5 m of pile above the ground and the engineer's own toe bounds.
        saved.GetTvxModel().SetGradeDepth(3.5f);
        saved.GetTvxModel().SetDefaultBounds('R', 900.0f, 100.0f);
        saved.GetTvxModel().SetDefaultBounds('Q', 4.5f, 1.5f);
        saved.GetTvxModel().Run();
        stored = saved.GetTvxModel().GetMatchQuality();
        shaft = saved.GetTvxModel().GetShaftResistance();
        ASSERT_GT(stored, 0.0f);
        saved.SetFunctionMode(FrameState::ModeMatchAnalysis);
        ASSERT_TRUE(saved.SaveResultRecord(file.path()));
    }
    FrameState reopened;
    ASSERT_TRUE(reopened.ReadFitFile(file.path()));
    const CTvxModel& model = reopened.GetTvxModel();
    EXPECT_NEAR(model.GetMatchQuality(), stored, 1e-4f * stored);
    EXPECT_NEAR(model.GetShaftResistance(), shaft, 1e-4f * shaft);
    EXPECT_EQ(model.GetShaftModel(), 'I');
    EXPECT_FALSE(model.IsOptimised('Q'));
    EXPECT_FLOAT_EQ(model.GetGradeDepth(), 3.5f);
    EXPECT_FLOAT_EQ(model.GetDefaultUpper('R'), 900.0f);
    EXPECT_FLOAT_EQ(model.GetDefaultLower('R'), 100.0f);
    EXPECT_FLOAT_EQ(model.GetDefaultUpper('Q'), 4.5f);
    EXPECT_FLOAT_EQ(model.GetDefaultLower('Q'), 1.5f);
    EXPECT_FLOAT_EQ(model.GetToeValue('R'), 350.0f);
    EXPECT_FLOAT_EQ(model.GetToeValue('Q'), 3.0f);
    int first = 0;
    int last = 0;
    model.GetOptimiseRange(first, last);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 12);

    auto reread = std::make_unique<CFitFile>();
    ASSERT_TRUE(reread->Read(file.path()));
    reopened.SetFunctionMode(FrameState::ModeMatchAnalysis);
    ASSERT_TRUE(reopened.SaveResultRecord(again.path()));
    auto second = std::make_unique<CFitFile>();
    ASSERT_TRUE(second->Read(again.path()));
    for (int k = 0; k < CFitFile::kArrays; ++k) {
        const std::span<const float> a = reread->GetSegmentValues(k);
        const std::span<const float> b = second->GetSegmentValues(k);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << k;
    }
    EXPECT_EQ(second->GetSettings().matchCurve, 'F');
    EXPECT_FLOAT_EQ(second->GetSoil().gradeDepth, 3.5f);
    // The program's own fit reproduces its match: no notice on either open.
    EXPECT_FALSE(reopened.GetFitReopenCheck().differs);
    EXPECT_TRUE(sink.messages().empty());
}

// The earlier program gave a pile of more than 25.07 m perimeter (a
// 1.2 x 12 m wall panel, 26.4 m) a default toe bound of 20 MPa over the
// area of that perimeter's circle, above the model's cap of 1,000,000 kN,
// and its fit was refused. It opens with the bound read as the cap, said
// once, and is saved again with the cap.
TEST_F(ReadFitFileTest, AToeBoundAboveTheCapOpensAsTheCapSaidOnce)
{
    Image img = MakeFit({});
    const float perimeter = 2.0f * (1.2f + 12.0f);
    const float bound = 20000.0f * perimeter * perimeter / (4.0f * std::numbers::pi_v<float>);
    ASSERT_GT(bound, 1.0e6f);
    img.PutF32(kSoil + 1448, bound);
    TempFile file("panel.fit");
    WriteFile(file.path(), img.bytes);
    FrameState state;
    ASSERT_TRUE(state.ReadFitFile(file.path()));
    EXPECT_EQ(state.GetTvxModel().GetDefaultUpper('R'), 1.0e6f);
    ASSERT_EQ(sink.messages().size(), 1u);
    const std::string& text = sink.messages()[0].text;
    EXPECT_NE(text.find(PileParamCheck::Number(bound) + " kN"), std::string::npos) << text;
    EXPECT_NE(text.find("1000000 kN"), std::string::npos) << text;

    TempFile again("panel-again.fit");
    state.SetFunctionMode(FrameState::ModeMatchAnalysis);
    ASSERT_TRUE(state.SaveResultRecord(again.path()));
    auto saved = std::make_unique<CFitFile>();
    ASSERT_TRUE(saved->Read(again.path()));
    EXPECT_EQ(saved->GetSoil().toeUpperR, 1.0e6f);
    EXPECT_TRUE(saved->GetNotice().empty());
}

// The extended soil model fits the shaft's and the toe's unloading quakes
// apart. The file's one Qu/Ql field holds the toe's; the shaft's was lost,
// so a fit of shaft 0.873 and toe 1 reopened with the shaft at 1, another
// match quality and a notice that the fit came from another model. Both
// come back; a record of the earlier program, without the shaft's, gives
// the shaft the file's one ratio as before, and so does one whose kept
// ratio is no ratio the shaft can have.
TEST_F(ReadFitFileTest, TheShaftAndTheToeKeepTheirOwnQuRatios)
{
    TempFile file("extended.fit");
    float mq = 0.0f;
    {
        FrameState saved;
        LoadMatch(saved);
        CTvxModel& model = saved.GetTvxModel();
        model.SetShaftQuRatio(0.873f);
        model.SetToeQuRatio(1.0f);
        model.Run();
        mq = model.GetMatchQuality();
        saved.SetFunctionMode(FrameState::ModeMatchAnalysis);
        ASSERT_TRUE(saved.SaveResultRecord(file.path()));
    }
    FrameState reopened;
    ASSERT_TRUE(reopened.ReadFitFile(file.path()));
    EXPECT_EQ(reopened.GetTvxModel().GetShaftQuRatio(), 0.873f);
    EXPECT_EQ(reopened.GetTvxModel().GetToeQuRatio(), 1.0f);
    EXPECT_NEAR(reopened.GetTvxModel().GetMatchQuality(), mq, 1e-4f * mq);
    EXPECT_FALSE(reopened.GetFitReopenCheck().differs);
    EXPECT_TRUE(sink.messages().empty());

    struct Case {
        const char* name;
        const char* tag;
        float kept;
    };
    const Case earlier[] = {
        {"the earlier program's record", "", 0.0f},
        {"a kept ratio above 1", "SQUQ", 1.5f},
        {"the bytes without the tag", "SQUX", 0.873f},
    };
    for (const Case& c : earlier) {
        SCOPED_TRACE(c.name);
        Image img = MakeFit({});
        img.PutBytes(12, c.tag);
        img.PutF32(16, c.kept);
        auto rec = std::make_unique<CFitFile>();
        ASSERT_TRUE(rec->ReadImage(img.bytes)) << rec->GetFault();
        EXPECT_FALSE(rec->GetShaftQuRatio().has_value());
        TempFile old("earlier.fit");
        WriteFile(old.path(), img.bytes);
        FrameState state;
        ASSERT_TRUE(state.ReadFitFile(old.path()));
        EXPECT_EQ(state.GetTvxModel().GetShaftQuRatio(), 0.6f);
        EXPECT_EQ(state.GetTvxModel().GetToeQuRatio(), 0.6f);
    }
}

// Every field the writer stores comes back with the record: saved, opened
// and saved again, the fit holds the same bytes, but for the waves and the
// resistances, which the reopened analysis computes again to a float's
// last bit.
TEST_F(ReadFitFileTest, AFitSavedAgainHoldsWhatItWasSavedWith)
{
    TempFile file("first.fit");
    TempFile again("again.fit");
    {
        FrameState saved;
        LoadMatch(saved);
        saved.GetTvxModel().SetShaftQuRatio(0.873f);
        saved.GetTvxModel().SetGradeDepth(1.5f);
        saved.GetTvxModel().Run();
        saved.SetFunctionMode(FrameState::ModeMatchAnalysis);
        ASSERT_TRUE(saved.SaveResultRecord(file.path()));
    }
    FrameState reopened;
    ASSERT_TRUE(reopened.ReadFitFile(file.path()));
    reopened.SetFunctionMode(FrameState::ModeMatchAnalysis);
    ASSERT_TRUE(reopened.SaveResultRecord(again.path()));
    const std::vector<std::uint8_t> first = ReadFile(file.path());
    const std::vector<std::uint8_t> second = ReadFile(again.path());
    ASSERT_EQ(second.size(), first.size());
    // The measured F and ZV, then the shaft, toe and total resistance and
    // the match quality.
    const auto computed = [](std::size_t at) {
        return (at >= kWave + kF && at < kWave + kAccel) || (at >= kWave + kResults && at < kWave + kResults + 16);
    };
    for (std::size_t at = 0; at < first.size(); at += computed(at) ? 4 : 1) {
        if (computed(at)) {
            float a = 0.0f;
            float b = 0.0f;
            std::memcpy(&a, first.data() + at, 4);
            std::memcpy(&b, second.data() + at, 4);
            if (!(std::fabs(a - b) <= 1e-6f * std::max(std::fabs(a), 1.0f))) {
                ADD_FAILURE() << "value at byte " << at << ": " << a << " came back as " << b;
                break;
            }
        } else if (first[at] != second[at]) {
            ADD_FAILURE() << "byte " << at << " differs: the field there did not come back";
            break;
        }
    }
    EXPECT_TRUE(sink.messages().empty());
}

// A fit saved before the program's toe law changed (the sample P07-20.fit
// as it was then): its stored soil no longer gives the match quality the
// file stores, so the reopened curves are not those the fit was judged on.
// The open says so once, with both match qualities, and still shows the
// stored soil with this program's curves.
TEST_F(ReadFitFileTest, AFitOfAnotherModelSaysSoOnce)
{
    const std::string path = TestData("P07-20-earlier-toe-law.fit");
    auto stored = std::make_unique<CFitFile>();
    ASSERT_TRUE(stored->Read(path));
    FrameState state;
    ASSERT_TRUE(state.ReadFitFile(path));
    const FrameState::FitReopenCheck& check = state.GetFitReopenCheck();
    EXPECT_EQ(check.mqStored, stored->GetWave().matchQuality);
    EXPECT_EQ(check.mq, state.GetTvxModel().GetMatchQuality());
    EXPECT_GT(std::fabs(check.mq - check.mqStored), 0.02f);
    EXPECT_TRUE(check.differs);
    EXPECT_EQ(state.GetTvxModel().GetToeValue('R'), stored->GetSoil().toeR);
    ASSERT_EQ(sink.messages().size(), 1u);
    const std::string& text = sink.messages()[0].text;
    EXPECT_EQ(sink.messages()[0].caption, "Information");
    EXPECT_EQ(text.rfind("This fit was made with another model", 0), 0u) << text;
    char mqs[2][32];
    std::snprintf(mqs[0], sizeof mqs[0], "%.2f", static_cast<double>(check.mqStored));
    std::snprintf(mqs[1], sizeof mqs[1], "%.2f", static_cast<double>(check.mq));
    EXPECT_NE(text.find(std::string("stores a match quality of ") + mqs[0]), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("gives its stored soil ") + mqs[1]), std::string::npos) << text;
    EXPECT_NE(text.find("Auto Calculate fits it again"), std::string::npos) << text;
}

} // namespace
