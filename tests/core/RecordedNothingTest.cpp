// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RecordedNothing.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "DriftNotice.h"
#include "WaveSelection.h"
#include "ChannelShapes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kN = 1024;
constexpr float kDt = 0.05f;

// A half-sine blow from sample start, 80 samples long, of the given peak.
std::vector<float> Blow(float peak, int start = 150)
{
    std::vector<float> x(kN, 0.0f);
    for (int i = start; i < start + 80 && i < kN; ++i) {
        const float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(i - start) / 80.0f);
        x[static_cast<std::size_t>(i)] = peak * s;
    }
    return x;
}

std::vector<float> Filled(float value)
{
    return std::vector<float>(kN, value);
}

// The samples with the listed ones set.
std::vector<float> With(std::vector<float> x, std::initializer_list<std::pair<int, float>> samples)
{
    for (const auto& [i, v] : samples)
        x[static_cast<std::size_t>(i)] = v;
    return x;
}

} // namespace

// One curve judged alone (a stored force or ZV): what a dead gauge leaves
// against what a live one holds that looks close to it.
TEST(RecordedNothingTest, ACurveAloneIsNothingWithoutABlowAndSomethingWithOne)
{
    const struct {
        const char* name;
        std::vector<float> samples;
        bool nothing;
    } cases[] = {
        {"zeros (a broken cable)", Filled(0.0f), true},
        {"one offset throughout (a zero line off 0)", Filled(-2048.0f), true},
        {"counts flickering by one", With(Filled(2048.0f), {{10, 2047.0f}, {300, 2049.0f}, {301, 2048.0f}}), true},
        {"one spike of a converter among zeros", With(Filled(0.0f), {{400, 1800.0f}}), true},
        {"a blow in counts", Blow(1500.0f), false},
        // VMD strain channels hold strain / 1000 as plain floats.
        {"a blow of tiny floats", Blow(5.5e-4f), false},
        {"a blow quiet for its first 900 samples", Blow(2.2f, 900), false},
        {"a blow starting at the first sample", Blow(300.0f, 0), false},
        {"a blow on an offset", [] {
             std::vector<float> x = Blow(300.0f);
             for (float& v : x)
                 v += 2048.0f;
             return x;
         }(), false},
        {"no samples", {}, true},
        {"a sample that is no number", With(Filled(0.0f), {{3, std::numeric_limits<float>::quiet_NaN()}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordedNothing(c.samples), c.nothing);
    }
}

// The step is the coding's: whole counts, a text's last decimal, or the
// spacing of floats where the samples hold plain floats.
TEST(RecordedNothingTest, TheStepIsTheCodingsOwn)
{
    EXPECT_EQ(SampleResolution(std::vector<float>{2047.0f, 2048.0f, 1000.0f}), 1.0);
    EXPECT_EQ(SampleResolution(std::vector<float>{2047.0f, 2048.0f, 2048.0f}),
              static_cast<double>(std::nextafter(2048.0f, 4096.0f) - 2048.0f));
    EXPECT_DOUBLE_EQ(SampleResolution(std::vector<float>{0.25f, 0.5f, 1.75f}), 0.01);
    EXPECT_DOUBLE_EQ(SampleResolution(std::vector<float>{0.1f, -0.3f, 12.7f}), 0.1);
    const float top = 0.12345679f;
    EXPECT_EQ(SampleResolution(std::vector<float>{top, 0.0f}),
              static_cast<double>(std::nextafter(top, 1.0f) - top));
}

namespace {

// Converter counts of a blow: e1 a strain pulse of 1,500 counts, A1 the
// acceleration of a velocity pulse (its largest about 470 counts), each
// with a count of noise either way, struck at sample 150.
constexpr int kImpact = 150;

std::vector<float> WithNoise(std::vector<float> x, std::uint32_t seed)
{
    channelshapes::Noise noise(seed);
    for (float& v : x)
        v = std::round(v) + static_cast<float>(noise.Next(-1, 1, false));
    return x;
}

std::vector<float> LiveStrain()
{
    return WithNoise(Blow(1500.0f, kImpact), 3);
}

std::vector<float> LiveAcceleration()
{
    const std::vector<float> v = Blow(6000.0f, kImpact);
    std::vector<float> a(kN, 0.0f);
    for (std::size_t i = 1; i < a.size(); ++i)
        a[i] = (v[i] - v[i - 1]);
    return WithNoise(a, 5);
}

// A blow of two gauges and two accelerometers, each channel as given (null:
// marked absent, no samples loaded).
struct TwoPairBlow {
    std::unique_ptr<CBlowRecord> record = std::make_unique<CBlowRecord>();

    TwoPairBlow(const std::vector<float>* e1, const std::vector<float>* e2, const std::vector<float>* a1,
                const std::vector<float>* a2)
    {
        EXPECT_TRUE(record->Init(2450.0f, 4.0f, 4.0f, 0.16f, 20.0f, kN, kDt, 25.0f));
        const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
        // A count is a microstrain (1 / 1e6), and 0.05 m/s² of acceleration.
        const CBlowRecord::ChannelFactors perMillion{1e6f, 1e6f, 1e6f, 1e6f};
        const CBlowRecord::ChannelFactors accelFactor{0.05f, 0.05f, 0.05f, 0.05f};
        const CBlowRecord::ChannelFactors one{1.0f, 1.0f, 1.0f, 1.0f};
        const auto data = [](const std::vector<float>* x) { return x != nullptr ? x->data() : nullptr; };
        record->SetStrainData({data(e1), data(e2), nullptr, nullptr}, one, perMillion, none, none);
        record->SetAccelData({data(a1), data(a2), nullptr, nullptr}, accelFactor, one, none, none);
        record->UpdateDerivedCurves();
    }
};

// A channel of the blow: which kind and which of the pair.
struct Slot {
    const char* name;
    bool strain;
    int channel;
};
constexpr Slot kSlots[] = {{"e1", true, 0}, {"e2", true, 1}, {"A1", false, 0}, {"A2", false, 1}};

} // namespace

// Each shape a field channel takes, in each slot of a blow whose other
// channels are live: the record says whether it measured the blow, judged
// on its own noise at rest before the impact the live ones show. The live
// ones stay measured whatever their partner holds.
TEST(RecordedNothingTest, EveryShapeInEverySlotIsJudgedByTheBlowItShows)
{
    const std::vector<float> strain = LiveStrain();
    const std::vector<float> accel = LiveAcceleration();
    for (const channelshapes::Shape& shape : channelshapes::Shapes()) {
        for (const Slot& slot : kSlots) {
            SCOPED_TRACE(std::string(shape.name) + " as " + slot.name);
            const std::vector<float>& partner = slot.strain ? strain : accel;
            const std::vector<float> shaped = shape.make({partner, kImpact, 1.0f});
            std::array<const std::vector<float>*, 4> channels = {&strain, &strain, &accel, &accel};
            channels[static_cast<std::size_t>((slot.strain ? 0 : 2) + slot.channel)] = &shaped;
            const TwoPairBlow blow(channels[0], channels[1], channels[2], channels[3]);
            for (int k = 0; k < 2; ++k) {
                const bool isShaped = k == slot.channel;
                const CChannelBase& s = *blow.record->GetStrainChannel(k);
                const CChannelBase& a = *blow.record->GetAccelChannel(k);
                const CChannelBase& judged = slot.strain ? s : a;
                const CChannelBase& other = slot.strain ? a : s;
                EXPECT_EQ(judged.IsMeasured(), isShaped ? shape.measured : true) << k;
                EXPECT_EQ(judged.RecordedNothing(), isShaped && !shape.measured) << k;
                EXPECT_TRUE(other.IsMeasured()) << k;
            }
        }
    }
}

// A second gauge or accelerometer that measured no blow, in every shape a
// dead one takes, is the same blow as one without it: the averaged curves
// are the live channel's alone (not half of it), the CASE computation's F
// and ZV are those of the blow with the channel marked absent, the drift
// correction moves what it moves there, and the computation is told which
// chosen channels were left out.
TEST(RecordedNothingTest, ADeadSecondChannelLeavesTheBlowOfTheLiveOne)
{
    const std::vector<float> strain = LiveStrain();
    const std::vector<float> accel = LiveAcceleration();
    const TwoPairBlow absent(&strain, nullptr, &accel, nullptr);
    auto absentCalc = std::make_unique<CCaseCalc>();
    auto absentSelection = std::make_unique<WaveSelection>();
    absentSelection->Init(absentCalc.get(), absent.record.get());
    ASSERT_TRUE(absentSelection->ApplyToCaseCalc(0.5f, 1.0f, 25.0f));
    const DriftNotice absentNotice = FindDriftNotice(*absent.record, *absentCalc);
    for (const channelshapes::Shape& shape : channelshapes::Shapes()) {
        if (shape.measured)
            continue;
        for (const bool strainDead : {true, false}) {
            SCOPED_TRACE(std::string(shape.name) + (strainDead ? " as e2" : " as A2"));
            const std::vector<float> dead = shape.make({strainDead ? strain : accel, kImpact, 1.0f});
            const TwoPairBlow blow(&strain, strainDead ? &dead : nullptr, &accel, strainDead ? nullptr : &dead);
            for (const int slot : {CBlowRecord::kAvgForce, CBlowRecord::kAvgVelocity, CBlowRecord::kAvgZv,
                                   CBlowRecord::kAvgEnergy, CBlowRecord::kAvgDisplacement}) {
                for (int i = 0; i < kN; ++i)
                    ASSERT_FLOAT_EQ(blow.record->GetDerivedData(slot)[i], absent.record->GetDerivedData(slot)[i])
                        << "slot " << slot << " sample " << i;
            }
            auto calc = std::make_unique<CCaseCalc>();
            auto selection = std::make_unique<WaveSelection>();
            selection->Init(calc.get(), blow.record.get());
            ASSERT_TRUE(selection->ApplyToCaseCalc(0.5f, 1.0f, 25.0f));
            EXPECT_FALSE(calc->HasNoForceChannel());
            EXPECT_FALSE(calc->HasNoVelocityChannel());
            EXPECT_EQ(calc->GetSilentForceChannels(), strainDead ? 0b10 : 0);
            EXPECT_EQ(calc->GetSilentVelocityChannels(), strainDead ? 0 : 0b10);
            for (int i = 0; i < kN; ++i) {
                ASSERT_FLOAT_EQ(selection->GetForce()[i], absentSelection->GetForce()[i]) << i;
                ASSERT_FLOAT_EQ(selection->GetZv()[i], absentSelection->GetZv()[i]) << i;
            }
            const DriftNotice notice = FindDriftNotice(*blow.record, *calc);
            EXPECT_FLOAT_EQ(notice.setMovedAtEnd, absentNotice.setMovedAtEnd);
            EXPECT_FLOAT_EQ(notice.zvMoved, absentNotice.zvMoved);
        }
    }
}

// Every gauge (or accelerometer) dead leaves the blow without that wave,
// and the reason names them; channels marked absent keep their own reason.
TEST(RecordedNothingTest, NoLiveChannelOfAKindIsNoWaveAndSaysWhichRecordedNothing)
{
    const std::vector<float> zeros = Filled(0.0f);
    const std::vector<float> accel = LiveAcceleration();
    const TwoPairBlow blow(&zeros, &zeros, &accel, nullptr);
    auto calc = std::make_unique<CCaseCalc>();
    auto selection = std::make_unique<WaveSelection>();
    selection->Init(calc.get(), blow.record.get());
    selection->ApplyToCaseCalc(0.5f, 1.0f, 25.0f);
    EXPECT_TRUE(calc->HasNoForceChannel());
    EXPECT_FALSE(calc->HasNoVelocityChannel());
    EXPECT_EQ(calc->GetSilentForceChannels(), 0b11);
    EXPECT_EQ(MissingWaveFault(true, false, {0b11, 0}, false),
              "the force channels e1 and e2 recorded nothing (from the impact on, the samples stay within the noise "
              "shown at rest before the impact, or hold one level), so the blow has no CASE value");
    EXPECT_EQ(MissingWaveFault(false, true, {0, 0b1000}, true),
              "加速度通道 A4 未记录到数据（自冲击起各采样值都在其冲击前静止时的噪声之内，或保持同一数值），因此该锤击没有 CASE 值");
    EXPECT_EQ(MissingWaveFault(true, true, {0, 0}, false),
              "the blow has no force and no velocity channel with data, so it has no CASE value");
    EXPECT_EQ(SilentChannelsNote({0b10, 0b11}, false),
              "Channel e2 recorded nothing and is left out of the force; channels A1 and A2 recorded nothing and "
              "are left out of the velocity (from the impact on, the samples stay within the noise shown at rest "
              "before the impact, or hold one level).");
    EXPECT_EQ(SilentChannelsNote({}, false), "");
}

// A gauge dead through a drive is said once for the blows that lacked it,
// a run of blows by its ends; blows that lacked other channels get their
// own line, in the order of their first blow.
TEST(RecordedNothingTest, TheDriveNamesEachSetOfDeadChannelsOnce)
{
    constexpr std::uint8_t kE2 = 0b10;
    constexpr std::uint8_t kE1E2 = 0b11;
    std::vector<BlowSilentChannels> drive;
    for (int blow = 1; blow <= 20; ++blow)
        drive.push_back({blow, {blow == 9 ? kE1E2 : kE2, 0}});
    drive.push_back({21, {0, 0}});
    drive.push_back({25, {kE2, 0}});
    const std::string why = " (from the impact on, the samples stay within the noise shown at rest before the "
                            "impact, or hold one level).";
    EXPECT_EQ(SilentChannelsBlowsText(drive, false),
              "Blows 1–8, 10–20, 25: Channel e2 recorded nothing and is left out of the force" + why
                  + "\nBlow 9: Channels e1 and e2 recorded nothing and are left out of the force" + why);
    const std::string zh = SilentChannelsBlowsText(drive, true);
    EXPECT_EQ(zh.rfind("锤击 1–8、10–20、25：通道 e2 未记录到数据，未计入力", 0), 0u) << zh;
    EXPECT_NE(zh.find("\n第 9 锤：通道 e1"), std::string::npos) << zh;
    EXPECT_EQ(SilentChannelsBlowsText({{4, {0, 0}}}, false), "");
}
