// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "WaveSelection.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int kN = 512;
constexpr float kDt = 0.05f;

float Pulse(int i, int start)
{
    if (i < start || i > start + 80)
        return 0.0f;
    const float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(i - start) / 80.0f);
    return s * s;
}

// A blow whose strain channels 1, 3 and 4 hold data (channel 2 is empty),
// with first factors 1, 2 and 4 and pulses of different sizes and times, so
// that every row's force differs; accelerometers 1 and 2 with
// sensitivities 0.3 and 0.5, or none.
struct Blow {
    std::unique_ptr<CBlowRecord> record = std::make_unique<CBlowRecord>();
    std::array<std::vector<float>, 4> strain;
    std::array<std::vector<float>, 4> accel;

    explicit Blow(bool withAccel = true)
    {
        EXPECT_TRUE(record->Init(2400.0f, 4.0f, 4.0f, 0.1f, 20.0f, kN, kDt, 10.0f));
        CBlowRecord::ChannelSamples strainRaw{};
        CBlowRecord::ChannelSamples accelRaw{};
        for (std::size_t k = 0; k < 4; ++k) {
            strain[k].resize(kN);
            accel[k].resize(kN);
            for (int i = 0; i < kN; ++i) {
                const auto j = static_cast<std::size_t>(i);
                strain[k][j] = 1e-4f * static_cast<float>(k + 1) * Pulse(i, 100 + 7 * static_cast<int>(k));
                accel[k][j] = 500.0f * static_cast<float>(k + 1) * (Pulse(i, 100) - Pulse(i - 1, 100));
            }
        }
        strainRaw = {strain[0].data(), nullptr, strain[2].data(), strain[3].data()};
        if (withAccel)
            accelRaw = {accel[0].data(), accel[1].data(), nullptr, nullptr};
        const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
        record->SetStrainData(strainRaw, {1.0f, 1.0f, 2.0f, 4.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
        record->SetAccelData(accelRaw, {0.3f, 0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
    }

    const float* Force(int channel) const { return record->GetStrainChannel(channel - 1)->GetForceData(); }
    const float* Zv(int channel) const { return record->GetAccelChannel(channel - 1)->GetZvData(); }
};

// The flags applied last live for the whole process: each test starts
// from none applied.
class WaveSelectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_LastForceSelection = {};
        g_LastVelocitySelection = {};
    }
    void TearDown() override { SetUp(); }
};

void ExpectMean(const WaveSelection& sel, const std::vector<const float*>& curves)
{
    ASSERT_EQ(sel.GetSampleCount(), kN);
    for (int i = 0; i < kN; ++i) {
        float sum = 0.0f;
        for (const float* c : curves)
            sum += c[i];
        const float expected = curves.empty() ? 0.0f : sum / static_cast<float>(curves.size());
        ASSERT_FLOAT_EQ(sel.GetForce()[i], expected) << "sample " << i;
    }
}

TEST_F(WaveSelectionTest, RowsAreTheValidChannelsInOrderAndAllStartChosen)
{
    Blow blow;
    auto sel = std::make_unique<WaveSelection>();
    sel->Init(nullptr, blow.record.get());
    ASSERT_EQ(sel->GetForceRowCount(), 3);
    EXPECT_EQ(sel->GetForceRowChannel(0), 1);
    EXPECT_EQ(sel->GetForceRowChannel(1), 3);
    EXPECT_EQ(sel->GetForceRowChannel(2), 4);
    EXPECT_EQ(sel->GetForceRowChannel(3), 0);
    EXPECT_EQ(sel->GetVelocityRowCount(), 2);
    EXPECT_EQ(sel->CountSelectedForce(), 3);
    EXPECT_EQ(sel->CountSelectedVelocity(), 2);
    ExpectMean(*sel, {blow.Force(1), blow.Force(3), blow.Force(4)});
    EXPECT_FLOAT_EQ(sel->GetMeanForceFactor(), 7.0f / 3.0f);
    EXPECT_FLOAT_EQ(sel->GetMeanVelFactor(), 0.4f);
}

// Rows 0 and 1 of three: F = (F1 + F2) / 2 sample by sample, with the mean
// of those two channels' factors.
TEST_F(WaveSelectionTest, TwoRowsOfThreeGiveTheirMeanAndMeanFactor)
{
    Blow blow;
    auto sel = std::make_unique<WaveSelection>();
    sel->Init(nullptr, blow.record.get());
    sel->ToggleForceRow(2);
    EXPECT_EQ(sel->CountUsedForceRows(), 2);
    ExpectMean(*sel, {blow.Force(1), blow.Force(3)});
    EXPECT_FLOAT_EQ(sel->GetMeanForceFactor(), 1.5f);
    // The velocity side is untouched by the force rows.
    for (int i = 0; i < kN; ++i)
        ASSERT_FLOAT_EQ(sel->GetZv()[i], (blow.Zv(1)[i] + blow.Zv(2)[i]) / 2.0f) << i;
}

TEST_F(WaveSelectionTest, TheLastChosenRowCannotBeUnchosen)
{
    Blow blow;
    auto sel = std::make_unique<WaveSelection>();
    sel->Init(nullptr, blow.record.get());
    sel->SelectForceChannel(3);
    sel->ToggleForceRow(1);
    EXPECT_TRUE(sel->IsForceRowChosen(1));
    EXPECT_EQ(sel->CountSelectedForce(), 1);
    ExpectMean(*sel, {blow.Force(3)});
    sel->ToggleVelocityRow(0);
    sel->ToggleVelocityRow(1);
    EXPECT_TRUE(sel->IsVelocityRowChosen(1));
    EXPECT_FALSE(sel->IsVelocityRowChosen(0));
    // A click below the rows chooses nothing new.
    sel->ToggleForceRow(3);
    EXPECT_EQ(sel->CountSelectedForce(), 1);
}

// The CASE view's reload takes the channels applied last over, unless either
// kind has none set: channel 3 is row 1 of a blow without channel 2.
TEST_F(WaveSelectionTest, GlobalSelectionIsTakenOnlyWhenBothKindsHaveAFlag)
{
    const struct {
        const char* name;
        WaveRowFlags force;
        WaveRowFlags velocity;
        bool taken;
    } cases[] = {
        {"both set", {0, 0, 1, 0}, {0, 1, 0, 0}, true},
        {"force empty", {0, 0, 0, 0}, {1, 0, 0, 0}, false},
        {"velocity empty", {0, 0, 1, 0}, {0, 0, 0, 0}, false},
        {"both empty", {0, 0, 0, 0}, {0, 0, 0, 0}, false},
    };
    Blow blow;
    auto sel = std::make_unique<WaveSelection>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sel->Init(nullptr, blow.record.get());
        g_LastForceSelection = c.force;
        g_LastVelocitySelection = c.velocity;
        sel->LoadGlobalSelection();
        if (c.taken) {
            EXPECT_EQ(sel->GetForceFlags(), (WaveRowFlags{0, 1, 0, 0}));
            EXPECT_EQ(sel->GetVelocityFlags(), (WaveRowFlags{0, 1, 0, 0}));
            ExpectMean(*sel, {blow.Force(3)});
        } else {
            EXPECT_EQ(sel->CountSelectedForce(), 3);
            EXPECT_EQ(sel->CountSelectedVelocity(), 2);
        }
    }
}

// Channels taken over from a blow with more channels: a channel this blow
// does not have adds nothing and does not count in the divisor, so F is
// not scaled down; the ones it has are chosen whatever their rows.
TEST_F(WaveSelectionTest, AFlagForAChannelTheBlowLacksNeitherAddsNorCounts)
{
    Blow blow;
    auto sel = std::make_unique<WaveSelection>();
    sel->Init(nullptr, blow.record.get());
    g_LastForceSelection = {0, 1, 0, 1};
    g_LastVelocitySelection = {0, 1, 1, 0};
    sel->LoadGlobalSelection();
    EXPECT_EQ(sel->CountUsedForceRows(), 1);
    ExpectMean(*sel, {blow.Force(4)});
    EXPECT_FLOAT_EQ(sel->GetMeanForceFactor(), 4.0f);
    EXPECT_EQ(sel->CountUsedVelocityRows(), 1);
    for (int i = 0; i < kN; ++i)
        ASSERT_FLOAT_EQ(sel->GetZv()[i], blow.Zv(2)[i]) << i;
    EXPECT_FLOAT_EQ(sel->GetMeanVelFactor(), 0.5f);
}

// Choosing a row without a curve chooses nothing: the force is zero with a
// mean factor 0, and the computation still gets numbers, never 0/0. The
// same when a blow has no channel of a kind at all.
TEST_F(WaveSelectionTest, NoChannelOfAKindCombinesToZerosNotNaN)
{
    Blow blow(false);
    auto calc = std::make_unique<CCaseCalc>();
    auto sel = std::make_unique<WaveSelection>();
    sel->Init(calc.get(), blow.record.get());
    sel->SelectForceChannel(2);
    EXPECT_EQ(sel->GetVelocityRowCount(), 0);
    EXPECT_EQ(sel->CountUsedForceRows(), 0);
    EXPECT_EQ(sel->CountUsedVelocityRows(), 0);
    EXPECT_EQ(sel->GetMeanForceFactor(), 0.0f);
    EXPECT_EQ(sel->GetMeanVelFactor(), 0.0f);
    ExpectMean(*sel, {});
    for (int i = 0; i < kN; ++i)
        ASSERT_EQ(sel->GetZv()[i], 0.0f) << i;

    ASSERT_TRUE(sel->ApplyToCaseCalc(0.4f, 1.0f, 25.0f));
    EXPECT_EQ(calc->GetForceSeries().PeakValue(), 0.0f);
    EXPECT_EQ(calc->GetZVSeries().PeakValue(), 0.0f);
    for (const float v : {calc->CalcRSP(), calc->CalcRMX(), calc->GetAccelSensitivity(), calc->GetStrainSensitivity()})
        EXPECT_TRUE(std::isfinite(v)) << v;
}

// A blow's channel choice names a channel: channel 3 of a blow without
// channel 2 is its second row.
TEST_F(WaveSelectionTest, SelectChannelChoosesThatChannelsRowOrKeepsTheSelection)
{
    Blow blow;
    auto sel = std::make_unique<WaveSelection>();
    sel->Init(nullptr, blow.record.get());
    sel->SelectForceChannel(0);
    EXPECT_EQ(sel->CountSelectedForce(), 3);
    sel->SelectForceChannel(3);
    EXPECT_EQ(sel->GetForceFlags(), (WaveRowFlags{0, 1, 0, 0}));
    ExpectMean(*sel, {blow.Force(3)});
    sel->SelectForceChannel(7);
    EXPECT_EQ(sel->GetForceFlags(), (WaveRowFlags{0, 1, 0, 0}));
    sel->SelectVelocityChannel(-1);
    EXPECT_EQ(sel->CountSelectedVelocity(), 2);
}

// OK hands the combination over: the computation works on F and ZV with the
// record's pile and the test's Jc, and the flags become the last applied.
TEST_F(WaveSelectionTest, ApplyHandsTheCombinationAndThePileToTheComputation)
{
    Blow blow;
    blow.record->SetPileLength(18.0f);
    auto calc = std::make_unique<CCaseCalc>();
    auto sel = std::make_unique<WaveSelection>();
    sel->Init(calc.get(), blow.record.get());
    sel->ToggleForceRow(0);
    sel->ToggleVelocityRow(1);
    ASSERT_TRUE(sel->ApplyToCaseCalc(0.4f, 1.2f, 25.0f));
    // Kept by channel: rows 1 and 2 are channels 3 and 4.
    EXPECT_EQ(g_LastForceSelection, (WaveRowFlags{0, 0, 1, 1}));
    EXPECT_EQ(g_LastVelocitySelection, (WaveRowFlags{1, 0, 0, 0}));
    ASSERT_EQ(calc->GetCount(), kN);
    for (int i = 0; i < kN; ++i) {
        ASSERT_NEAR(calc->GetForceSeries().ValueAt(i), (blow.Force(3)[i] + blow.Force(4)[i]) / 2.0f, 1e-3f) << i;
        ASSERT_NEAR(calc->GetZVSeries().ValueAt(i), blow.Zv(1)[i], 1e-3f) << i;
    }
    EXPECT_EQ(calc->GetDensity(), 2400.0f);
    EXPECT_EQ(calc->GetArea(), 0.1f);
    EXPECT_EQ(calc->GetJc(), 0.4f);
    EXPECT_FLOAT_EQ(calc->GetLength(), 18.0f);
    EXPECT_FLOAT_EQ(calc->GetStrainSensitivity(), 3.0f);
    EXPECT_FLOAT_EQ(calc->GetAccelSensitivity(), 0.3f);
}

TEST_F(WaveSelectionTest, MaxChannelStressIsTheLargestPeakOverTheArea)
{
    Blow blow;
    auto calc = std::make_unique<CCaseCalc>();
    auto sel = std::make_unique<WaveSelection>();
    sel->Init(calc.get(), blow.record.get());
    sel->SelectForceChannel(1);
    ASSERT_TRUE(sel->ApplyToCaseCalc(0.4f, 1.0f, 25.0f));
    float peak = 0.0f;
    for (int i = 0; i < kN; ++i)
        peak = std::max(peak, blow.Force(4)[i]);
    EXPECT_FLOAT_EQ(sel->GetMaxChannelStress(), peak / 0.1f);
    calc->SetPileSection(2400.0f, 4.0f, 0.0f);
    EXPECT_EQ(sel->GetMaxChannelStress(), 0.0f);
}

TEST(WaveSelectionRowAtTest, RowOfAClick)
{
    const struct {
        int y, height, rows, row;
    } cases[] = {
        {0, 100, 3, 0},   {32, 100, 3, 0}, {33, 100, 3, 1}, {99, 100, 3, 2},
        {120, 100, 3, 2}, {5, 100, 0, -1}, {0, 2, 3, -1},   {-1, 100, 2, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaveSelectionRowAt(c.y, c.height, c.rows), c.row) << c.y << " " << c.height << " " << c.rows;
}

} // namespace
