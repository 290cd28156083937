// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RecordedNothing.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "DriftNotice.h"
#include "WaveSelection.h"
#include "ChannelShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A half-sine blow from sample start, width samples long, of the given peak
// (a start below 0: the record begins -start samples into it).
std::vector<float> Blow(float peak, int start = 150, int width = 80)
{
    std::vector<float> x(kN, 0.0f);
    for (int i = std::max(start, 0); i < start + width && i < kN; ++i) {
        const float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(i - start)
                                 / static_cast<float>(width));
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

// The same counts as the converter codes them, with no noise: a rest of
// exactly one value.
std::vector<float> Coded(std::vector<float> x)
{
    for (float& v : x)
        v = std::round(v);
    return x;
}

std::vector<float> LiveStrain(int impact = kImpact, bool noisy = true)
{
    const std::vector<float> x = Blow(1500.0f, impact);
    return noisy ? WithNoise(x, 3) : Coded(x);
}

std::vector<float> LiveAcceleration(int impact = kImpact, bool noisy = true)
{
    const std::vector<float> v = Blow(6000.0f, impact);
    std::vector<float> a(kN, 0.0f);
    for (std::size_t i = 1; i < a.size(); ++i)
        a[i] = (v[i] - v[i - 1]);
    return noisy ? WithNoise(a, 5) : Coded(a);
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
// The live ones stay measured whatever their partner holds, with a count
// of noise or none (a rest of exactly one value).
TEST(RecordedNothingTest, EveryShapeInEverySlotIsJudgedByTheBlowItShows)
{
    std::vector<std::pair<bool, int>> blows;
    for (const bool noisy : {true, false}) {
        for (const int impact : {kImpact, 0, 1, 2, 3, 12})
            blows.emplace_back(noisy, impact);
    }
    for (const auto& [noisy, impact] : blows) {
        const std::vector<float> strain = LiveStrain(impact, noisy);
        const std::vector<float> accel = LiveAcceleration(impact, noisy);
        for (const channelshapes::Shape& shape : channelshapes::Shapes()) {
            for (const Slot& slot : kSlots) {
                SCOPED_TRACE(std::string(shape.name) + " as " + slot.name + ", the blow at sample "
                             + std::to_string(impact) + (noisy ? "" : ", no noise"));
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

namespace {

// A pulse with no noise at all, as closed-form waves give it: from a rest
// of exactly `rest` it rises evenly over `rise` samples by `top`, holds
// there and falls back as evenly, 80 samples from its first sample off the
// rest to its last; its first sample off the rest is `at` (below 0: the
// record begins -at samples into the pulse).
constexpr int kFlatTopWidth = 80;

std::vector<float> FlatTopPulse(float rest, float top, int rise, int at)
{
    constexpr int kWidth = kFlatTopWidth;
    std::vector<float> x(kN, rest);
    for (int k = std::max(0, -at); k < kWidth && at + k < kN; ++k) {
        const int inward = std::min(k + 1, kWidth - k);
        x[static_cast<std::size_t>(at + k)] =
            rest + top * std::min(1.0f, static_cast<float>(inward) / static_cast<float>(rise));
    }
    return x;
}

} // namespace

// A record with no noise (closed-form waves, a simulated blow kept as
// floats) rests on exactly one value. Its noise is no larger than its
// coding's step then: a pulse that passes few levels, rising in one, two
// or four samples onto a flat top, is a blow, struck where it leaves that
// value, in counts, on a converter's offset or as plain floats, alone (a
// stored force or ZV) and beside its partner (force = ZV), with or
// without one spike larger than the pulse near the end.
TEST(RecordedNothingTest, ANoiseFreePulseIsLiveHoweverFewLevelsItPasses)
{
    struct Coding {
        const char* name;
        float rest;
        float top;
    };
    constexpr Coding kCodings[] = {
        {"counts", 0.0f, 2000.0f}, {"counts on an offset", 2048.0f, -1500.0f}, {"plain floats", 0.0f, 1.46e-3f}};
    for (const Coding& coding : kCodings) {
        for (const int rise : {1, 2, 4, 8}) {
            for (const int at : {kImpact, 12, 3, 1}) {
                SCOPED_TRACE(std::string(coding.name) + ", rising in " + std::to_string(rise) + " samples at sample "
                             + std::to_string(at));
                const std::vector<float> x = FlatTopPulse(coding.rest, coding.top, rise, at);
                // One spike, larger than the pulse, 20 samples before the end.
                std::vector<float> spiked = x;
                spiked[kN - 20] += 2.0f * coding.top;
                for (const bool withSpike : {false, true}) {
                    SCOPED_TRACE(withSpike ? "a spike" : "");
                    const std::vector<float>* judged = withSpike ? &spiked : &x;
                    EXPECT_FALSE(RecordedNothing(*judged));
                    const std::span<const float> record[] = {*judged, *judged};
                    EXPECT_EQ(MeasuredChannels(record), (std::vector<bool>{true, true}));
                    EXPECT_EQ(BlowImpactIndex(record), at);
                }
            }
        }
    }
}

// A soft blow, 60 counts on both gauges, with noise of ±30 counts on e1
// (on both, in the second record): the blow stands out of that noise over
// its whole pulse though hardly a sample of it does, and e1 is live in
// every noise draw, wherever the blow strikes, with many samples at rest
// before it or few (0 to 20) and the rest then told by the record's end. A
// gauge of that noise alone stays dead in every draw. One spike of 150
// counts anywhere (at rest before the impact, on the pulse, 20 samples
// before the record's end) changes no verdict.
TEST(RecordedNothingTest, ASoftBlowInWideNoiseIsLiveAndTheNoiseAloneIsNot)
{
    for (const int impact : {kImpact, 0, 2, 4, 8, 12, 20}) {
        const std::vector<float> accel = LiveAcceleration(impact);
        const std::vector<float> soft = WithNoise(Blow(60.0f, impact), 7);
        // Where the spike lies (-1: none).
        const std::pair<const char*, int> spikes[] = {{"no spike", -1},
                                                      {"a spike 20 samples before the end", kN - 20},
                                                      {"a spike at rest before the impact", impact >= 2 ? impact / 2 : -1},
                                                      {"a spike on the pulse", impact + 40}};
        for (const auto& [spikeName, at] : spikes) {
            for (std::uint32_t draw = 1; draw <= 20; ++draw) {
                SCOPED_TRACE("the blow at sample " + std::to_string(impact) + ", " + spikeName + ", noise draw "
                             + std::to_string(draw));
                channelshapes::Noise noise(draw * 7919u);
                std::vector<float> noisy = Blow(60.0f, impact);
                std::vector<float> noiseAlone(kN);
                std::vector<float> otherNoisy = Blow(60.0f, impact);
                for (std::size_t i = 0; i < noisy.size(); ++i) {
                    noisy[i] = std::round(noisy[i]) + static_cast<float>(noise.Next(-30, 30, false));
                    noiseAlone[i] = static_cast<float>(noise.Next(-30, 30, false));
                    otherNoisy[i] = std::round(otherNoisy[i]) + static_cast<float>(noise.Next(-30, 30, false));
                }
                if (at >= 0) {
                    for (std::vector<float>* x : {&noisy, &noiseAlone, &otherNoisy})
                        (*x)[static_cast<std::size_t>(at)] += 150.0f;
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
}

// A soft gauge's power is weighed over its own pulse, not over the blow of
// a partner that moves far longer: 30 counts at its peak over 80 samples
// in ±30 counts of noise stand about 11 standard errors of that noise's
// power above the rest (a mean square of 30² / 2 = 450 over the pulse, the
// noise's squares spread by about 270: 270 × √(1/80 + 1/160) ≈ 37), beside
// an accelerometer whose blow lasts 600 samples, with 100 samples before
// the impact. The same noise alone stays dead.
TEST(RecordedNothingTest, ASoftGaugeIsWeighedOverItsOwnPulse)
{
    constexpr int kImpactAfter = 100;
    std::vector<float> longBlow = Blow(6000.0f, kImpactAfter, 600);
    std::vector<float> accel(kN, 0.0f);
    for (std::size_t i = 1; i < accel.size(); ++i)
        accel[i] = longBlow[i] - longBlow[i - 1];
    accel = WithNoise(accel, 5);
    const std::vector<float> strain = LiveStrain(kImpactAfter);
    for (std::uint32_t draw = 1; draw <= 3; ++draw) {
        SCOPED_TRACE("noise draw " + std::to_string(draw));
        channelshapes::Noise noise(draw * 104729u);
        std::vector<float> soft = Blow(30.0f, kImpactAfter);
        std::vector<float> noiseAlone(kN);
        for (std::size_t i = 0; i < soft.size(); ++i) {
            soft[i] = std::round(soft[i]) + static_cast<float>(noise.Next(-30, 30, false));
            noiseAlone[i] = static_cast<float>(noise.Next(-30, 30, false));
        }
        const TwoPairBlow blow(&soft, &noiseAlone, &accel, &accel);
        EXPECT_TRUE(blow.record->GetStrainChannel(0)->IsMeasured());
        EXPECT_TRUE(blow.record->GetStrainChannel(1)->RecordedNothing());
        const TwoPairBlow withLive(&soft, &strain, &accel, &accel);
        EXPECT_TRUE(withLive.record->GetStrainChannel(0)->IsMeasured());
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
              "shown at rest before the impact or at the record's quiet end, or hold one level), so the blow has no "
              "CASE value");
    EXPECT_EQ(MissingWaveFault(false, true, {0, 0b1000}, true),
              "加速度通道 A4 未记录到数据（自冲击起各采样值都在其冲击前或记录末尾静止时的噪声之内，或保持同一数值），因此该锤击没有 CASE 值");
    EXPECT_EQ(MissingWaveFault(true, true, {0, 0}, false),
              "the blow has no force and no velocity channel with data, so it has no CASE value");
    EXPECT_EQ(SilentChannelsNote({0b10, 0b11}, false),
              "Channel e2 recorded nothing and is left out of the force; channels A1 and A2 recorded nothing and "
              "are left out of the velocity (from the impact on, the samples stay within the noise shown at rest "
              "before the impact or at the record's quiet end, or hold one level).");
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
                            "impact or at the record's quiet end, or hold one level).";
    EXPECT_EQ(SilentChannelsBlowsText(drive, false),
              "Blows 1–8, 10–20, 25: Channel e2 recorded nothing and is left out of the force" + why
                  + "\nBlow 9: Channels e1 and e2 recorded nothing and are left out of the force" + why);
    const std::string zh = SilentChannelsBlowsText(drive, true);
    EXPECT_EQ(zh.rfind("锤击 1–8、10–20、25：通道 e2 未记录到数据，未计入力", 0), 0u) << zh;
    EXPECT_NE(zh.find("\n第 9 锤：通道 e1"), std::string::npos) << zh;
    EXPECT_EQ(SilentChannelsBlowsText({{4, {0, 0}}}, false), "");
}

namespace {

// How a converter records a channel: as plain floats, or in whole counts
// with noise of so many counts either way.
struct Recording {
    const char* name;
    bool counts;
    int noise;
};
constexpr Recording kRecordings[] = {
    {"plain floats", false, 0}, {"coding steps only", true, 0}, {"±3 counts", true, 3}, {"±30 counts", true, 30}};

std::vector<float> RecordedAs(std::vector<float> x, const Recording& recording, std::uint32_t seed)
{
    channelshapes::Noise noise(seed);
    for (float& v : x) {
        if (recording.counts)
            v = std::round(v) + static_cast<float>(noise.Next(-recording.noise, recording.noise, false));
    }
    return x;
}

// The acceleration an accelerometer records of a velocity: its change from
// the sample before, 0 at the first.
std::vector<float> ChangesOf(const std::vector<float>& v)
{
    std::vector<float> a(v.size(), 0.0f);
    for (std::size_t i = 1; i < v.size(); ++i)
        a[i] = v[i] - v[i - 1];
    return a;
}

} // namespace

// A trigger that came late begins the record on the flat top of its pulse:
// the force and the velocity both hold their top from the first sample and
// fall together to rest in one to three samples, the rest held to the end
// (a closed-form pulse; 1,500 counts, or plain floats). The force and a
// stored velocity (ZV) step together; an accelerometer records that fall as
// one to three samples of its own. Each measured the blow, in every
// recording, with the noise on the force alone or on both, wherever on the
// top the record begins; a gauge of zeros beside them did not. So did a
// force that falls from its top while a velocity pulse the record begins
// on (half-way up a 160-sample half sine) still lasts.
TEST(RecordedNothingTest, ARecordBegunOnItsFlatTopMeasuredItsBlow)
{
    std::uint32_t seed = 500;
    for (const Recording& recording : kRecordings) {
        const float top = recording.counts ? 1500.0f : 1.46e-3f;
        for (const int fall : {1, 2, 3}) {
            for (const int into : {fall, 40, kFlatTopWidth - fall - 8}) {
                for (const bool bothNoisy : {false, true}) {
                    SCOPED_TRACE(std::string(recording.name) + (bothNoisy ? " on both channels" : " on the force")
                                 + ", falling in " + std::to_string(fall) + " samples, the record begun "
                                 + std::to_string(into) + " samples into the pulse");
                    const std::vector<float> pulse = FlatTopPulse(0.0f, top, fall, -into);
                    const Recording clean{"", recording.counts, 0};
                    const std::vector<float> force = RecordedAs(pulse, recording, ++seed);
                    const std::vector<float> zv = RecordedAs(pulse, bothNoisy ? recording : clean, ++seed);
                    const std::vector<float> accel =
                        RecordedAs(ChangesOf(pulse), bothNoisy ? recording : clean, ++seed);
                    const std::vector<float> zeros = Filled(0.0f);
                    const std::span<const float> stored[] = {force, zv, zeros};
                    EXPECT_EQ(MeasuredChannels(stored), (std::vector<bool>{true, true, false}));
                    const std::span<const float> accelerometer[] = {force, accel, zeros};
                    EXPECT_EQ(MeasuredChannels(accelerometer), (std::vector<bool>{true, true, false}));
                    const std::vector<float> velocity = RecordedAs(Blow(top, -40, 160), recording, ++seed);
                    const std::span<const float> onPulse[] = {force, velocity, zeros};
                    EXPECT_EQ(MeasuredChannels(onPulse), (std::vector<bool>{true, true, false}));
                }
            }
        }
    }
}

// A channel that steps once to another level and holds it (a gauge
// slipping, a dead channel taking an offset) recorded no blow, wherever it
// steps: over its first samples, in the middle of the record or near its
// end, in every recording, alone, beside a live gauge struck at sample 150
// or at the first sample, or beside a gauge of noise. The live gauge stays
// measured.
TEST(RecordedNothingTest, AJumpToAHeldLevelIsNoBlowWhereverItLies)
{
    std::uint32_t seed = 900;
    for (const Recording& recording : kRecordings) {
        const float level = recording.counts ? 450.0f : 3.3e-4f;
        const float peak = recording.counts ? 1500.0f : 1.1e-3f;
        for (const int at : {4, kN / 2, kN - 40}) {
            std::vector<float> step(kN, 0.0f);
            std::fill(step.begin() + at, step.end(), level);
            const std::vector<float> jump = RecordedAs(step, recording, ++seed);
            for (const int impact : {kImpact, 0}) {
                SCOPED_TRACE(std::string(recording.name) + ", stepping at sample " + std::to_string(at)
                             + ", the live gauge struck at sample " + std::to_string(impact));
                const std::vector<float> live = RecordedAs(Blow(peak, impact), recording, ++seed);
                const std::span<const float> beside[] = {live, jump};
                EXPECT_EQ(MeasuredChannels(beside), (std::vector<bool>{true, false}));
            }
            SCOPED_TRACE(std::string(recording.name) + ", stepping at sample " + std::to_string(at));
            EXPECT_TRUE(RecordedNothing(jump));
            const std::vector<float> noise = RecordedAs(Filled(0.0f), recording, ++seed);
            const std::span<const float> withNoise[] = {noise, jump};
            EXPECT_EQ(MeasuredChannels(withNoise), (std::vector<bool>{false, false}));
        }
    }
}

namespace {

// How clearly a soft blow's power over its own pulse stands above noise of
// ±`noise` whole counts (each equally likely): its mean square over the
// samples it lasts against the standard error of the noise's mean square
// over as many. Worked from the blow as drawn, before any noise.
double SoftBlowClearance(const std::vector<float>& blow, int noise)
{
    double power = 0.0;
    int width = 0;
    for (const float x : blow) {
        if (x != 0.0f) {
            power += static_cast<double>(x) * static_cast<double>(x);
            ++width;
        }
    }
    if (noise == 0)
        return std::numeric_limits<double>::infinity();
    // Of a count drawn evenly from -a..a: E[x²] and E[x⁴].
    double m2 = 0.0;
    double m4 = 0.0;
    for (int k = -noise; k <= noise; ++k) {
        m2 += static_cast<double>(k) * k;
        m4 += static_cast<double>(k) * k * k * k;
    }
    m2 /= 2 * noise + 1;
    m4 /= 2 * noise + 1;
    return power / width / std::sqrt((m4 - m2 * m2) / width);
}

} // namespace

// A soft blow on every channel, none of which stands out of its noise
// sample by sample (a .000 of ±10 counts whose force and velocity reach 30
// to 45 counts was called dead on both, and 57 of 72 noisy draws of 15 to
// 50 counts with it): its power over its own pulse finds the blow. Peaks of
// 15 to 50 counts over 60 samples, in noise of none to ±30 counts, struck
// 20 or 150 samples into the record, on draws of noise not used elsewhere:
// every channel whose pulse stands 16 standard errors of the noise's power
// clear is live (those between are left to chance, either verdict true),
// a channel of the noise alone beside them dead, and a record of noise
// alone, or of a cable's noise that stops, is no blow.
TEST(RecordedNothingTest, ASoftBlowOnEveryChannelIsLiveByItsPower)
{
    std::uint32_t seed = 77003;
    int clear = 0;
    for (const int impact : {20, 150}) {
        for (const float peak : {15.0f, 22.0f, 30.0f, 40.0f, 50.0f}) {
            const std::vector<float> blow = Blow(peak, impact, 60);
            const std::vector<float> slower = Blow(0.8f * peak, impact, 60);
            for (const int counts : {0, 3, 10, 20, 30}) {
                const bool live = SoftBlowClearance(blow, counts) >= 16.0;
                const bool velocityLive = SoftBlowClearance(slower, counts) >= 16.0;
                for (int draw = 0; draw < 4; ++draw) {
                    SCOPED_TRACE(std::to_string(peak) + " counts at the peak struck at sample "
                                 + std::to_string(impact) + ", noise ±" + std::to_string(counts) + ", draw "
                                 + std::to_string(draw));
                    channelshapes::Noise noise(++seed * 2654435761u);
                    std::vector<float> force(kN);
                    std::vector<float> velocity(kN);
                    std::vector<float> alone(kN);
                    for (int i = 0; i < kN; ++i) {
                        const auto k = static_cast<std::size_t>(i);
                        force[k] = std::round(blow[k]) + static_cast<float>(noise.Next(-counts, counts, false));
                        velocity[k] = std::round(slower[k]) + static_cast<float>(noise.Next(-counts, counts, false));
                        alone[k] = static_cast<float>(noise.Next(-counts, counts, false));
                    }
                    const std::span<const float> record[] = {force, velocity, alone};
                    const std::vector<bool> measured = MeasuredChannels(record);
                    if (live) {
                        ++clear;
                        EXPECT_TRUE(measured[0]);
                        EXPECT_FALSE(RecordedNothing(force));
                    }
                    if (velocityLive) {
                        EXPECT_TRUE(measured[1]);
                    }
                    EXPECT_FALSE(measured[2]);
                    const std::span<const float> noiseAlone[] = {alone, alone};
                    EXPECT_EQ(MeasuredChannels(noiseAlone), (std::vector<bool>{false, false}));
                    // A cable that carried the noise and was cut.
                    std::vector<float> cut = alone;
                    std::fill(cut.begin() + impact + 30, cut.end(), 0.0f);
                    EXPECT_TRUE(RecordedNothing(cut));
                }
            }
        }
    }
    // The table holds the clear soft blows of the kind.
    EXPECT_GT(clear, 100);
}

// A step to a held level is no blow however many samples an instrument's
// filter spreads it over: a force that steps to its level at 30 ms over 1
// to 10 samples (evenly, or as a filter's smooth S) and holds it, beside a
// velocity struck at 5 ms, was live with FMX 1,507 kN from 4 samples on,
// and over 20 to 25 samples still was, with FMX 2,871 kN. Nor is it when a
// gauge's or a filter's ringing carries it past its level first (10 %
// dying in 5 samples, 30 % ringing over 15), nor a level held from the
// first sample and left for the stored zero, nor the force and the
// velocity stepping together away from it (FMX 2,871 kN, EMX 110 kJ):
// a step never comes back to the rest it left. Spread over 1 to 200
// samples, up or down, in every recording, as the force or as the
// velocity, beside the live partner, alone and beside the same step on the
// other channel, it is nothing; the partner stays live.
TEST(RecordedNothingTest, AStepSpreadOverSamplesIsNoBlow)
{
    enum class Way { Even, Smooth, Overshoot, Ringing };
    constexpr const char* kWayNames[] = {" evenly", " as a smooth S", " past its level by 10 % dying in 5 samples",
                                         " ringing by 30 % over 15 samples"};
    std::uint32_t seed = 81001;
    for (const Recording& recording : kRecordings) {
        const float size = recording.counts ? 1500.0f : 1.1e-3f;
        // Up or down from the stored zero, or from a level held from the
        // first sample down to that zero.
        for (const int direction : {1, -1, 0}) {
            for (const int spread : {1, 2, 3, 4, 5, 10, 16, 17, 25, 60, 200}) {
                for (const Way way : {Way::Even, Way::Smooth, Way::Overshoot, Way::Ringing}) {
                    const float from = direction == 0 ? size : 0.0f;
                    const float to = direction == 0 ? 0.0f : static_cast<float>(direction) * size;
                    std::vector<float> step(kN, from);
                    for (int i = 600; i < kN; ++i) {
                        const float share =
                            std::min(1.0f, static_cast<float>(i - 600 + 1) / static_cast<float>(spread));
                        const float k = static_cast<float>(i - 600 - spread + 1);
                        float shaped = way == Way::Smooth ? 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * share)
                                                          : share;
                        if (way == Way::Overshoot && k > 0.0f)
                            shaped += 0.1f * std::exp(-k / 5.0f);
                        if (way == Way::Ringing && k > 0.0f)
                            shaped += 0.3f * std::exp(-k / 15.0f) * std::cos(std::numbers::pi_v<float> * k / 15.0f);
                        step[static_cast<std::size_t>(i)] = from + (to - from) * shaped;
                    }
                    SCOPED_TRACE(std::string(recording.name) + ", a step "
                                 + (direction > 0 ? "up" : direction < 0 ? "down" : "down from a held level to 0")
                                 + " spread over " + std::to_string(spread) + " samples"
                                 + kWayNames[static_cast<int>(way)]);
                    const std::vector<float> jump = RecordedAs(step, recording, ++seed);
                    const std::vector<float> live = RecordedAs(Blow(size, 100, 80), recording, ++seed);
                    const std::span<const float> asForce[] = {jump, live};
                    EXPECT_EQ(MeasuredChannels(asForce), (std::vector<bool>{false, true}));
                    const std::span<const float> asVelocity[] = {live, jump};
                    EXPECT_EQ(MeasuredChannels(asVelocity), (std::vector<bool>{true, false}));
                    EXPECT_TRUE(RecordedNothing(jump));
                    // Both channels leaving a held level for the stored zero
                    // together is the fall of a top the record begins on.
                    if (direction == 0)
                        continue;
                    const std::vector<float> partner = RecordedAs(step, recording, ++seed);
                    const std::span<const float> together[] = {jump, partner};
                    EXPECT_EQ(MeasuredChannels(together), (std::vector<bool>{false, false}));
                }
            }
        }
    }
}
