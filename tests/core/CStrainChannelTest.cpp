// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CStrainChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A pile with EA = c^2 rho A = 4^2 * 2500 * 0.1 = 4000.
constexpr float kDt = 0.05f;
constexpr float kRho = 2500.0f;
constexpr float kC = 4.0f;
constexpr float kArea = 0.1f;
// The expected forces below multiply or divide by this value, so it must stay equal to kC squared
// times kRho times kArea.
constexpr float kEA = 4000.0f;

// The values repeat every 50 samples from -0.01 up to 0.039 (i = 49), so truncated or shifted data
// does not look like the full input.
std::vector<float> Ramp(int n)
{
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i % 50) - 0.01f;
    return v;
}

float At(CCurveRef* ref, int i)
{
    return ref->GetSeries()->ValueAt(i);
}

class CStrainChannelTest : public ::testing::Test {
protected:
    // Every load uses the fixture's dt, density, wave speed and area; an alternative factor of -1
    // leaves the pair unused in these tests.
    void Load(const std::vector<float>& raw, float k1 = 1.0f, float k2 = 1.0f, float k1alt = -1.0f,
              float k2alt = -1.0f)
    {
        ch->Load(raw.data(), static_cast<int>(raw.size()), kDt, kRho, kC, kArea, k1, k2, k1alt,
                 k2alt);
    }

    // One channel serves the whole test, so a later Load replaces the curves of an earlier one.
    std::unique_ptr<CStrainChannel> ch = std::make_unique<CStrainChannel>();
};

} // namespace

// Unusable factors or pile data must leave the channel without curves, so the
// record and the views skip it instead of showing garbage or infinities.
TEST_F(CStrainChannelTest, UnusableLoadsLeaveTheChannelNotValid)
{
    struct Case {
        const char* name;
        bool nullRaw;
        float k1, k2, k1alt, k2alt, rho, c, dt;
    };
    const Case cases[] = {
        {"k2 below 1e-4 even with an alternative pair", false, 1.0f, 0.00005f, 3.0f, 2.0f, kRho, kC, kDt},
        {"k1 below 1e-4", false, -0.00009f, 1.0f, -1.0f, -1.0f, kRho, kC, kDt},
        {"no samples", true, 1.0f, 1.0f, -1.0f, -1.0f, kRho, kC, kDt},
        {"density", false, 1.0f, 1.0f, -1.0f, -1.0f, 0.00005f, kC, kDt},
        {"wave speed", false, 1.0f, 1.0f, -1.0f, -1.0f, kRho, 0.00005f, kDt},
        {"sample interval", false, 1.0f, 1.0f, -1.0f, -1.0f, kRho, kC, 5e-9f},
    };
    const std::vector<float> raw = Ramp(100);
    // Each case gets a fresh channel, so no curves from an earlier good load can make a bad case
    // look valid.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto channel = std::make_unique<CStrainChannel>();
        channel->Load(c.nullRaw ? nullptr : raw.data(), 100, c.dt, c.rho, c.c, kArea, c.k1, c.k2,
                      c.k1alt, c.k2alt);
        EXPECT_FALSE(channel->HasCurveToShow());
        EXPECT_EQ(channel->GetStrainCurve(), nullptr);
        EXPECT_EQ(channel->GetForceCurve(), nullptr);
        EXPECT_EQ(channel->GetEquivalentStrainCurve(), nullptr);
    }
    // Negative factors are usable: only their size is tested.
    Load(raw, -2.0f, 1.0f);
    EXPECT_TRUE(ch->HasCurveToShow());
}

TEST_F(CStrainChannelTest, AlternativePairScalesButStrainIsTheRawValue)
{
    const std::vector<float> raw{0.0f, 2.0f, -4.0f, 8.0f};
    // The pair 3, 2 replaces 1, 1, so the scaled data is raw times 3 / 2 and the strain is that
    // times 2 / 3, back to raw; the force is strain times 4000.
    Load(raw, 1.0f, 1.0f, 3.0f, 2.0f);
    ASSERT_TRUE(ch->HasCurveToShow());
    EXPECT_EQ(ch->GetFactor1(), 3.0f);
    EXPECT_EQ(ch->GetFactor2(), 2.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(ch->GetScaledData()[i], raw[static_cast<std::size_t>(i)] * 1.5f);
        EXPECT_FLOAT_EQ(At(ch->GetStrainCurve(), i), raw[static_cast<std::size_t>(i)]);
        EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), i), raw[static_cast<std::size_t>(i)] * kEA);
    }
    // The curves' owner is the adjuster, so editing any of them edits the scaled curve.
    EXPECT_EQ(ch->GetForceCurve()->GetOwner(), &ch->GetAdjust());
    // The curves keep the sample interval passed to Load.
    EXPECT_EQ(ch->GetStrainCurve()->GetSeries()->GetDt(), kDt);
}

// Reads exactly the samples it is given: under the address sanitizer a read
// past the end of these vectors fails the test.
TEST_F(CStrainChannelTest, KeepsAtMost4096SamplesAndReadsNoFurther)
{
    Load(Ramp(5000));
    // 5000 samples are cut to 4096.
    EXPECT_EQ(ch->GetCount(), 4096);
    EXPECT_EQ(ch->GetForceCurve()->GetSeries()->GetCount(), 4096);

    const std::vector<float> shortRaw(10, 0.002f);
    Load(shortRaw);
    EXPECT_EQ(ch->GetCount(), 10);
    // 0.002 strain times EA 4000 gives 8.
    EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), 9), 8.0f);
    EXPECT_EQ(At(ch->GetForceCurve(), 10), 0.0f);
}

TEST_F(CStrainChannelTest, HammerWeightModeForceIgnoresThePile)
{
    // In force mode 1 the force comes from the samples and the hammer weight: 50 with weight 200
    // gives 100, and the equivalent strain is that force over EA.
    ch->SetForceMode(1);
    ch->SetHammerWeight(200.0f, false);
    Load(std::vector<float>(8, 50.0f));
    EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), 3), 100.0f);
    EXPECT_FLOAT_EQ(At(ch->GetEquivalentStrainCurve(), 3), 100.0f / kEA);

    // Lighter pile material: same force, larger equivalent strain.
    ch->SetPileParams(2000.0f, kC, kArea);
    EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), 3), 100.0f);
    EXPECT_FLOAT_EQ(At(ch->GetEquivalentStrainCurve(), 3), 100.0f / 3200.0f);

    // With false the curves keep the old force; with true they are rebuilt, and weight 300 scales
    // 100 to 150.
    ch->SetHammerWeight(300.0f, false);
    EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), 3), 100.0f);
    ch->SetHammerWeight(300.0f, true);
    EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), 3), 150.0f);
}

TEST_F(CStrainChannelTest, StrainModeForceFollowsThePile)
{
    Load(std::vector<float>(8, 0.5f));
    EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), 0), 2000.0f);
    // Wave speed 2 gives EA = 4 x 2500 x 0.1 = 1000, so strain 0.5 gives 500.
    ch->SetPileParams(kRho, 2.0f, kArea);
    EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), 0), 500.0f);
    // Values below the thresholds are ignored.
    ch->SetPileParams(kRho, 2.0f, 5e-8f);
    EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), 0), 500.0f);
}

TEST_F(CStrainChannelTest, ChangedFactorsRescaleStrainAndForce)
{
    Load(std::vector<float>(8, 0.5f));
    // The strain is the scaled data times factor 2 over factor 1: 0.5 / 2 = 0.25, then 0.5 x 4 / 2
    // = 1.0.
    ch->SetFactor1(2.0f);
    EXPECT_FLOAT_EQ(At(ch->GetStrainCurve(), 2), 0.25f);
    EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), 2), 1000.0f);
    ch->SetFactor2(4.0f);
    EXPECT_FLOAT_EQ(At(ch->GetStrainCurve(), 2), 1.0f);
    // A factor below 1e-4 is rejected and the old factor 4 stays.
    ch->SetFactor2(0.00009f);
    EXPECT_EQ(ch->GetFactor2(), 4.0f);
    EXPECT_FLOAT_EQ(At(ch->GetStrainCurve(), 2), 1.0f);
}

TEST_F(CStrainChannelTest, AnEditOfTheScaledCurveReachesStrainAfterRescale)
{
    Load(std::vector<float>(64, 0.5f), 2.0f, 1.0f);
    // Factors 2, 1 make the scaled data 1.0 and the strain 0.5; the edit raises the scaled data to
    // 1.5 but the strain only follows on Rescale: 1.5 / 2 = 0.75, force 0.75 x 4000 = 3000.
    ch->GetAdjust().MoveUp(0.5f);
    EXPECT_FLOAT_EQ(At(ch->GetStrainCurve(), 7), 0.5f);
    ch->Rescale();
    EXPECT_FLOAT_EQ(At(ch->GetStrainCurve(), 7), 0.75f);
    EXPECT_FLOAT_EQ(At(ch->GetForceCurve(), 7), 3000.0f);
}

// Mode 1 is the reload after factors changed: it must not replace the
// (possibly edited) samples.
TEST_F(CStrainChannelTest, LoadExModeOneKeepsTheSamples)
{
    Load(std::vector<float>(16, 0.5f));
    const std::vector<float> other(16, 9.0f);
    // The scaled data stays at 0.5 from the first load, so after Rescale factors 2, 1 give 0.25.
    ch->LoadEx(1, other.data(), 16, kDt, kRho, kC, kArea, 2.0f, 1.0f, 5.0f, 1.0f);
    EXPECT_TRUE(ch->HasCurveToShow());
    EXPECT_EQ(ch->GetFactor1(), 2.0f);
    EXPECT_FLOAT_EQ(ch->GetScaledData()[3], 0.5f);
    ch->Rescale();
    EXPECT_FLOAT_EQ(At(ch->GetStrainCurve(), 3), 0.25f);

    // A factor 2 of zero still leaves the channel without curves, even in mode 1.
    ch->LoadEx(1, other.data(), 16, kDt, kRho, kC, kArea, 2.0f, 0.0f, 5.0f, 1.0f);
    EXPECT_FALSE(ch->HasCurveToShow());
}
