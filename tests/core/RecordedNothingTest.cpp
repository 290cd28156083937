// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "RecordedNothing.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "DriftNotice.h"
#include "WaveSelection.h"

#include <gtest/gtest.h>

#include <cmath>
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

// What a channel holds when its gauge recorded nothing, in the codings
// records use, against what a live one holds that looks close to it. The
// step of a coding is read from the samples alone.
TEST(RecordedNothingTest, ConstantWithinTheCodingsStepIsNothingAndAnyBlowIsSomething)
{
    const struct {
        const char* name;
        std::vector<float> samples;
        bool nothing;
    } cases[] = {
        {"zeros (a broken cable)", Filled(0.0f), true},
        {"one offset throughout (a zero line off 0)", Filled(-2048.0f), true},
        {"a float offset throughout", Filled(0.12345679f), true},
        // A 12-bit converter at rest: its counts flicker by one either way.
        {"counts flickering by one", With(Filled(2048.0f), {{10, 2047.0f}, {300, 2049.0f}, {301, 2048.0f}}), true},
        // A text record's last decimal.
        {"hundredths flickering by one", With(Filled(0.0f), {{5, 0.01f}, {700, -0.01f}}), true},
        // Two levels alone cannot tell a step from a spike.
        {"one count above the zero line once", With(Filled(0.0f), {{400, 1.0f}}), false},
        {"a spike of a thousandth", With(Filled(0.0f), {{100, 0.001f}}), false},
        {"one spike of a live converter", With(Filled(0.0f), {{400, 1800.0f}}), false},
        {"a spike of three counts", With(Filled(0.0f), {{400, 3.0f}}), false},
        {"hundredths moving by three", With(Filled(0.0f), {{5, 0.03f}}), false},
        {"a blow in counts", Blow(1500.0f), false},
        // VMD strain channels hold strain / 1000 as plain floats.
        {"a blow of tiny floats", Blow(5.5e-4f), false},
        {"a blow quiet for its first 900 samples", Blow(2.2f, 900), false},
        {"a blow on an offset", [] {
             std::vector<float> x = Blow(300.0f);
             for (float& v : x)
                 v += 2048.0f;
             return x;
         }(), false},
        {"no samples", {}, false},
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

// A blow of two gauges and two accelerometers; the second of a kind as
// given (null: marked absent, no samples loaded).
struct TwoPairBlow {
    std::unique_ptr<CBlowRecord> record = std::make_unique<CBlowRecord>();
    std::vector<float> e1 = Blow(5.5e-4f);
    std::vector<float> a1 = [] {
        // An acceleration that integrates to a velocity pulse and ends at
        // rest off 0, so that the drift correction has work to do.
        std::vector<float> a(kN, 0.0f);
        const std::vector<float> v = Blow(2.0f);
        for (std::size_t i = 1; i < a.size(); ++i)
            a[i] = (v[i] - v[i - 1]) * 1000.0f / kDt + 0.5f;
        return a;
    }();

    TwoPairBlow(const std::vector<float>* e2, const std::vector<float>* a2)
    {
        EXPECT_TRUE(record->Init(2450.0f, 4.0f, 4.0f, 0.16f, 20.0f, kN, kDt, 25.0f));
        const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
        const CBlowRecord::ChannelFactors one{1.0f, 1.0f, 1.0f, 1.0f};
        record->SetStrainData({e1.data(), e2 != nullptr ? e2->data() : nullptr, nullptr, nullptr}, one, one, none,
                              none);
        record->SetAccelData({a1.data(), a2 != nullptr ? a2->data() : nullptr, nullptr, nullptr}, one, one, none,
                             none);
        record->UpdateDerivedCurves();
    }
};

} // namespace

// A second gauge or accelerometer that recorded nothing is the same blow as
// one without it: the force, ZV, velocity and the averaged curves are the
// live channel's alone (not half of it), the drift correction starts where
// the live one rises (not at the dead one's sample 0), and the CASE
// computation is told which chosen channels were left out.
TEST(RecordedNothingTest, ADeadSecondChannelLeavesTheBlowOfTheLiveOne)
{
    const std::vector<float> zeros = Filled(0.0f);
    const std::vector<float> offset = Filled(-3.0f);
    const TwoPairBlow absent(nullptr, nullptr);
    const struct {
        const char* name;
        const std::vector<float>* e2;
        const std::vector<float>* a2;
        std::uint8_t silentForce;
        std::uint8_t silentVelocity;
    } cases[] = {
        {"e2 of zeros", &zeros, nullptr, 0b10, 0},
        {"A2 of zeros", nullptr, &zeros, 0, 0b10},
        {"both on an offset", &offset, &offset, 0b10, 0b10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TwoPairBlow dead(c.e2, c.a2);
        for (const int slot : {CBlowRecord::kAvgForce, CBlowRecord::kAvgVelocity, CBlowRecord::kAvgZv,
                               CBlowRecord::kAvgEnergy, CBlowRecord::kAvgDisplacement}) {
            for (int i = 0; i < kN; ++i)
                ASSERT_FLOAT_EQ(dead.record->GetDerivedData(slot)[i], absent.record->GetDerivedData(slot)[i])
                    << "slot " << slot << " sample " << i;
        }
        auto calc = std::make_unique<CCaseCalc>();
        auto selection = std::make_unique<WaveSelection>();
        selection->Init(calc.get(), dead.record.get());
        ASSERT_TRUE(selection->ApplyToCaseCalc(0.5f, 1.0f, 25.0f));
        EXPECT_FALSE(calc->HasNoForceChannel());
        EXPECT_FALSE(calc->HasNoVelocityChannel());
        EXPECT_EQ(calc->GetSilentForceChannels(), c.silentForce);
        EXPECT_EQ(calc->GetSilentVelocityChannels(), c.silentVelocity);
        // F is e1's force itself: c² ρ A times its strain.
        EXPECT_FLOAT_EQ(calc->GetForceSeries().PeakValue(), 16.0f * 2450.0f * 0.16f * 5.5e-4f);
        for (int i = 0; i < kN; ++i)
            ASSERT_FLOAT_EQ(selection->GetZv()[i], absent.record->GetAccelChannel(0)->GetZvData()[i]) << i;
        // What the drift correction moved is the live channel's, not half.
        auto absentCalc = std::make_unique<CCaseCalc>();
        auto absentSelection = std::make_unique<WaveSelection>();
        absentSelection->Init(absentCalc.get(), absent.record.get());
        ASSERT_TRUE(absentSelection->ApplyToCaseCalc(0.5f, 1.0f, 25.0f));
        const DriftNotice deadNotice = FindDriftNotice(*dead.record, *calc);
        const DriftNotice absentNotice = FindDriftNotice(*absent.record, *absentCalc);
        EXPECT_NE(absentNotice.setMovedAtEnd, 0.0f);
        EXPECT_FLOAT_EQ(deadNotice.setMovedAtEnd, absentNotice.setMovedAtEnd);
        EXPECT_FLOAT_EQ(deadNotice.zvMoved, absentNotice.zvMoved);
    }
}

// Every gauge (or accelerometer) dead leaves the blow without that wave,
// and the reason names them; channels marked absent keep their own reason.
TEST(RecordedNothingTest, NoLiveChannelOfAKindIsNoWaveAndSaysWhichRecordedNothing)
{
    const std::vector<float> zeros = Filled(0.0f);
    TwoPairBlow blow(&zeros, nullptr);
    blow.e1 = zeros;
    blow.record->SetStrainData({blow.e1.data(), zeros.data(), nullptr, nullptr}, {1.0f, 1.0f, 1.0f, 1.0f},
                               {1.0f, 1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f, -1.0f});
    auto calc = std::make_unique<CCaseCalc>();
    auto selection = std::make_unique<WaveSelection>();
    selection->Init(calc.get(), blow.record.get());
    selection->ApplyToCaseCalc(0.5f, 1.0f, 25.0f);
    EXPECT_TRUE(calc->HasNoForceChannel());
    EXPECT_FALSE(calc->HasNoVelocityChannel());
    EXPECT_EQ(calc->GetSilentForceChannels(), 0b11);
    EXPECT_EQ(MissingWaveFault(true, false, {0b11, 0}, false),
              "the force channels e1 and e2 recorded nothing (after the zero line every sample stays within one "
              "step of the record's resolution), so the blow has no CASE value");
    EXPECT_EQ(MissingWaveFault(false, true, {0, 0b1000}, true),
              "加速度通道 A4 未记录到数据（去掉零线后各采样值都在记录的一个分辨率步长之内），因此该锤击没有 CASE 值");
    EXPECT_EQ(MissingWaveFault(true, true, {0, 0}, false),
              "the blow has no force and no velocity channel with data, so it has no CASE value");
    EXPECT_EQ(SilentChannelsNote({0b10, 0b11}, false),
              "Channel e2 recorded nothing and is left out of the force; channels A1 and A2 recorded nothing and "
              "are left out of the velocity (after the zero line every sample stays within one step of the "
              "record's resolution).");
    EXPECT_EQ(SilentChannelsNote({}, false), "");
}
