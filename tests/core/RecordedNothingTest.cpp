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
#include <span>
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

std::vector<float> LiveStrain(int impact = kImpact)
{
    return WithNoise(Blow(1500.0f, impact), 3);
}

std::vector<float> LiveAcceleration(int impact = kImpact)
{
    const std::vector<float> v = Blow(6000.0f, impact);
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
// on its own noise at rest before the impact the live ones show, or, where
// the blow strikes within the record's first samples, at rest at its end.
// The live ones stay measured whatever their partner holds.
TEST(RecordedNothingTest, EveryShapeInEverySlotIsJudgedByTheBlowItShows)
{
    for (const int impact : {kImpact, 0, 1, 2, 3, 12}) {
        const std::vector<float> strain = LiveStrain(impact);
        const std::vector<float> accel = LiveAcceleration(impact);
        for (const channelshapes::Shape& shape : channelshapes::Shapes()) {
            for (const Slot& slot : kSlots) {
                SCOPED_TRACE(std::string(shape.name) + " as " + slot.name + ", the blow at sample "
                             + std::to_string(impact));
                const std::vector<float>& partner = slot.strain ? strain : accel;
                const std::vector<float> shaped = shape.make({partner, impact, 1.0f});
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

namespace {

// A pulse of 2,000 counts, width samples long, with a count of noise
// either way: rising in one sample (the top at once, then falling) or over
// several (a half sine). Its first sample `into` samples into the pulse
// lies at `at` in a record of kN samples.
std::vector<float> Pulse(int width, bool oneSampleRise, int at, int into, std::uint32_t seed)
{
    std::vector<float> x(kN, 0.0f);
    for (int k = into; k < width; ++k) {
        const int i = at + k - into;
        if (i >= kN)
            break;
        const float phase = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(width);
        x[static_cast<std::size_t>(i)] = 2000.0f * (oneSampleRise ? std::cos(phase / 2.0f) : std::sin(phase));
    }
    return WithNoise(x, seed);
}

} // namespace

// A channel that measured its blow is live wherever the record begins: 0
// to 12 samples before a rise in one sample or over several, and a record
// that begins 10, 30 or 60 % into the pulse, whatever the pulse's width,
// judged alone (a stored curve) and with a partner that measured it too.
// Nothing before such an impact tells the rest, and no sample of the pulse
// may stand in for it.
TEST(RecordedNothingTest, APulseIsLiveWhereverTheRecordBegins)
{
    std::uint32_t seed = 100;
    for (const int width : {10, 16, 25, 40, 80, 160, 300}) {
        for (const bool oneSample : {true, false}) {
            struct Start {
                int at;
                int percentInto;
            };
            std::vector<Start> starts;
            for (const int before : {0, 1, 2, 3, 5, 8, 12, 150})
                starts.push_back({before, 0});
            for (const int percent : {10, 30, 60})
                starts.push_back({0, percent});
            for (const Start& start : starts) {
                const int into = width * start.percentInto / 100;
                SCOPED_TRACE("width " + std::to_string(width) + (oneSample ? ", one-sample rise" : ", gradual rise")
                             + ", " + std::to_string(start.at) + " samples before it, the record beginning "
                             + std::to_string(start.percentInto) + " % into it");
                const std::vector<float> x = Pulse(width, oneSample, start.at, into, ++seed);
                EXPECT_FALSE(RecordedNothing(x));
                const std::vector<float> partner = Pulse(width, oneSample, start.at, into, ++seed);
                const std::span<const float> record[] = {x, partner};
                EXPECT_EQ(MeasuredChannels(record), (std::vector<bool>{true, true}));
            }
        }
    }
}

// A soft blow, 60 counts on both gauges, with noise of ±30 counts on e1
// (on both, in the last column): the blow stands out of that noise over
// its whole pulse though hardly a sample of it does, and e1 is live in
// every noise draw, wherever the blow strikes. A gauge of that noise alone
// stays dead in every draw.
TEST(RecordedNothingTest, ASoftBlowInWideNoiseIsLiveAndTheNoiseAloneIsNot)
{
    for (const int impact : {kImpact, 0, 2, 12}) {
        const std::vector<float> accel = LiveAcceleration(impact);
        const std::vector<float> soft = WithNoise(Blow(60.0f, impact), 7);
        for (std::uint32_t draw = 1; draw <= 12; ++draw) {
            SCOPED_TRACE("the blow at sample " + std::to_string(impact) + ", noise draw " + std::to_string(draw));
            channelshapes::Noise noise(draw * 7919u);
            std::vector<float> noisy = Blow(60.0f, impact);
            std::vector<float> noiseAlone(kN);
            std::vector<float> otherNoisy = Blow(60.0f, impact);
            for (std::size_t i = 0; i < noisy.size(); ++i) {
                noisy[i] = std::round(noisy[i]) + static_cast<float>(noise.Next(-30, 30, false));
                noiseAlone[i] = static_cast<float>(noise.Next(-30, 30, false));
                otherNoisy[i] = std::round(otherNoisy[i]) + static_cast<float>(noise.Next(-30, 30, false));
            }
            const TwoPairBlow one(&noisy, &soft, &accel, &accel);
            EXPECT_TRUE(one.record->GetStrainChannel(0)->IsMeasured());
            EXPECT_TRUE(one.record->GetStrainChannel(1)->IsMeasured());
            const TwoPairBlow both(&noisy, &otherNoisy, &accel, &accel);
            EXPECT_TRUE(both.record->GetStrainChannel(0)->IsMeasured());
            EXPECT_TRUE(both.record->GetStrainChannel(1)->IsMeasured());
            const TwoPairBlow dead(&noiseAlone, &soft, &accel, &accel);
            EXPECT_TRUE(dead.record->GetStrainChannel(0)->RecordedNothing());
            EXPECT_TRUE(dead.record->GetStrainChannel(1)->IsMeasured());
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
