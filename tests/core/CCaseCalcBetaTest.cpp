// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseCalc.h"

#include "AppSettings.h"
#include "GlobalTables.h"
#include "SimulatedPileBlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A pile whose numbers survive every float round trip: rho = c = A = 1, so
// F and ZV come back exactly, and dt = 1/16 ms is a power of two. The wave
// speed between length and time is 4 km/s (m/ms): L = 20 m gives
// 2L/c = 10 ms = 160 samples, a step at x = 8 m reflects 4 ms = 64 samples
// after the blow.
constexpr float kDt = 0.0625f;
constexpr int kCount = 1024;
constexpr float kWaveSpeed = 4.0f;
constexpr float kLength = 20.0f;
constexpr float kStepDepth = 8.0f;
constexpr int kStepDelay = 64;
constexpr float kPeak = 1000.0f;
constexpr float kPi = 3.14159265f;
// The blow starts at sample 64 (t0 = 4 ms); the first 32 samples are quiet,
// which is the baseline the rise estimate takes.
constexpr int kStart = 64;

enum class Pulse {
    // 2 ms half sine: peak at sample 80 (t1 = 5 ms), rise 16 samples.
    HalfSine,
    // 0.5 ms linear rise, 1.5 ms flat top, 0.5 ms fall: peak (first sample of
    // the top) at sample 72 (t1 = 4.5 ms), rise 8 samples, top until 96.
    FlatTop,
};

std::vector<float> WaveDown(Pulse pulse)
{
    std::vector<float> wd(kCount, 0.0f);
    for (int k = 0; k <= 40; ++k) {
        float v = 0.0f;
        if (pulse == Pulse::HalfSine)
            v = k <= 32 ? std::sin(kPi * static_cast<float>(k) / 32.0f) : 0.0f;
        else if (k <= 8)
            v = static_cast<float>(k) / 8.0f;
        else if (k <= 32)
            v = 1.0f;
        else
            v = static_cast<float>(40 - k) / 8.0f;
        wd[static_cast<std::size_t>(kStart + k)] = kPeak * std::max(v, 0.0f);
    }
    return wd;
}

struct Blow {
    std::vector<float> force;
    std::vector<float> zv;
};

// The top of a pile without soil whose impedance changes from Z1 to
// Z2 = ratio Z1 at depth x: the wave going up carries the reflected part
// (Z2 - Z1)/(Z2 + Z1) of the wave down, 2x/c later. No toe reflection: the
// search ends before it would arrive anyway.
Blow StepBlow(Pulse pulse, float ratio)
{
    const float r = (ratio - 1.0f) / (ratio + 1.0f);
    const std::vector<float> wd = WaveDown(pulse);
    Blow blow;
    for (int i = 0; i < kCount; ++i) {
        const float wu = i >= kStepDelay ? r * wd[static_cast<std::size_t>(i - kStepDelay)] : 0.0f;
        const float down = wd[static_cast<std::size_t>(i)];
        blow.force.push_back(down + wu);
        blow.zv.push_back(down - wu);
    }
    return blow;
}

// Loaded the way the wave selection loads a blow.
std::unique_ptr<CCaseCalc> Load(const Blow& blow, std::uint8_t betaMethod, float length = kLength)
{
    auto calc = std::make_unique<CCaseCalc>();
    calc->SetBetaMethod(betaMethod);
    EXPECT_TRUE(calc->SetPileParams(1.0f, 1.0f, kWaveSpeed, 1.0f, 0.5f, 1.0f, 100.0f));
    EXPECT_TRUE(calc->SetData(blow.force.data(), blow.zv.data(), kCount, kDt));
    EXPECT_TRUE(calc->SetPileLength(length));
    return calc;
}

// BETA from the markers, set by the engineer at the onset and the peak of
// the step's reflection: exactly Z2/Z1 up to float rounding, which makes it
// the way to give the class and sentence tests a BETA of their choice.
std::unique_ptr<CCaseCalc> LoadWithBeta(float beta)
{
    auto calc = Load(StepBlow(Pulse::HalfSine, beta), 1);
    calc->SetDefectOnset(static_cast<float>(kStart + kStepDelay) * kDt);
    calc->SetDefect(static_cast<float>(kStart + 16 + kStepDelay) * kDt);
    calc->Recalc();
    return calc;
}

class CCaseCalcBetaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedLanguage = g_UiLanguage;
        InitGlobalTables();
    }
    void TearDown() override
    {
        g_UiLanguage = m_SavedLanguage;
        InitGlobalTables();
    }

private:
    int m_SavedLanguage = 0;
};

} // namespace

TEST(CCaseCalcDifferentiateTest, ForwardDifferencesInPlaceAndApart)
{
    // Squares at dt 0.5: differences 1, 3, 5 over 0.5, the last one repeated.
    const std::vector<float> squares = {0.0f, 1.0f, 4.0f, 9.0f};
    const std::vector<float> expected = {2.0f, 6.0f, 10.0f, 10.0f};
    std::vector<float> apart(4, -1.0f);
    CCaseCalc::Differentiate(squares.data(), apart.data(), 4, 0.5f);
    EXPECT_EQ(apart, expected);
    std::vector<float> inPlace = squares;
    CCaseCalc::Differentiate(inPlace.data(), inPlace.data(), 4, 0.5f);
    EXPECT_EQ(inPlace, expected);

    // One sample has no neighbour; nothing is read or written past it.
    std::vector<float> one = {7.0f, 99.0f};
    CCaseCalc::Differentiate(one.data(), one.data(), 1, 0.5f);
    EXPECT_EQ(one, (std::vector<float>{0.0f, 99.0f}));
}

// The rise width is twice the 25-to-75 % rise, kept within 2..10 ms: a
// linear ramp of R ms gives R ms (the filter delays both crossings alike).
TEST_F(CCaseCalcBetaTest, RiseWidthOfLinearRampsWithinTwoToTenMs)
{
    struct Case {
        float riseMs;
        int expectedSamples;
    };
    const Case cases[] = {
        {0.5f, 32},  // 0.5 ms raised to 2 ms
        {4.0f, 64},  // 4 ms as it is
        {8.0f, 128}, // 8 ms as it is
        {30.0f, 160}, // 30 ms cut to 10 ms
    };
    auto calc = std::make_unique<CCaseCalc>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.riseMs);
        const int riseSamples = static_cast<int>(c.riseMs / kDt);
        std::vector<float> ramp(kCount, 0.0f);
        for (int i = kStart; i < kCount; ++i)
            ramp[static_cast<std::size_t>(i)] = kPeak * std::min(1.0f, static_cast<float>(i - kStart) / static_cast<float>(riseSamples));
        ASSERT_TRUE(calc->SetData(ramp.data(), ramp.data(), kCount, kDt));
        std::vector<float> x = ramp;
        EXPECT_NEAR(calc->EstimateRiseSamples(x), c.expectedSamples, 1);
        // x now holds the low-passed curve: the corner at the top is rounded.
        const std::size_t corner = static_cast<std::size_t>(kStart + riseSamples);
        if (corner < x.size()) {
            EXPECT_LT(x[corner], ramp[corner]);
        }
    }
}

// Classes with the 0.005 tolerance against the thresholds of the standard.
TEST_F(CCaseCalcBetaTest, ClassBoundariesPerStandard)
{
    struct Case {
        int standard;
        float beta;
        int expectedClass;
    };
    const Case cases[] = {
        {0, 0.996f, 1}, // within 0.005 of 1.0
        {0, 0.99f, 2},
        {0, 0.804f, 2}, // within 0.005 of 0.8
        {0, 0.79f, 3},
        {0, 0.7f, 3},
        {0, 0.596f, 3}, // within 0.005 of 0.6
        {0, 0.59f, 4},
        {1, 0.99f, 2},  // the second standard judges like the first
        {1, 0.79f, 3},
        {2, 0.99f, 1},  // the third one's class II starts below 0.95
        {2, 0.946f, 1},
        {2, 0.94f, 2},
        {2, 0.79f, 3},
        {2, 0.59f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "standard " << c.standard << " BETA " << c.beta);
        ASSERT_TRUE(SetStandard(c.standard));
        const auto calc = LoadWithBeta(c.beta);
        ASSERT_NEAR(calc->GetBeta(), c.beta, 1e-5);
        EXPECT_EQ(calc->GetIntegrityClass(), c.expectedClass);
    }
}

// Choosing a standard re-judges the CASE object at once, dropping a class
// the engineer forced.
TEST_F(CCaseCalcBetaTest, SetStandardRecomputesTheGivenObject)
{
    const auto calc = LoadWithBeta(0.946f);
    EXPECT_EQ(calc->GetIntegrityClass(), 2);
    calc->SetIntegrityClass(4);
    EXPECT_TRUE(SetStandard(2, calc.get()));
    EXPECT_EQ(calc->GetIntegrityClass(), 1);
    EXPECT_FALSE(SetStandard(3, calc.get()));
    EXPECT_EQ(appSettings().m_nStandard, 2);
    EXPECT_TRUE(SetStandard(0, calc.get()));
    EXPECT_EQ(calc->GetIntegrityClass(), 2);
}

TEST_F(CCaseCalcBetaTest, ForcedClassIsClampedAndLastsUntilRecomputed)
{
    const auto calc = LoadWithBeta(0.7f);
    ASSERT_EQ(calc->GetIntegrityClass(), 3);
    const int forced[][2] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {4, 4}, {5, 4}, {99, 4}};
    for (const auto& f : forced) {
        calc->SetIntegrityClass(f[0]);
        EXPECT_EQ(calc->GetIntegrityClass(), f[1]) << f[0];
    }
    EXPECT_EQ(calc->RecalcIntegrityClass(), 3);
    EXPECT_EQ(calc->GetIntegrityClass(), 3);
}

TEST_F(CCaseCalcBetaTest, SentenceInBothLanguages)
{
    struct Case {
        float beta;
        int forcedClass; // 0: none
        const char* english;
        const char* chinese;
    };
    // The defect of LoadWithBeta is 4 ms after t1: 4 ms x 4 m/ms / 2 = 8 m.
    const Case cases[] = {
        {0.7f, 0, "Defective at a depth of about 8.00m from the test point", "距测点约8.00m深度有缺陷"},
        {0.99f, 0, "Defective at a depth of about 8.00m from the test point", "距测点约8.00m深度有缺陷"},
        {0.996f, 0, "Integrity", "桩身完整"},
        // A forced class I speaks for an intact pile whatever BETA says.
        {0.7f, 1, "Integrity", "桩身完整"},
        {0.7f, 2, "Defective at a depth of about 8.00m from the test point", "距测点约8.00m深度有缺陷"},
        // A forced lower class does not make a sound BETA defective.
        {0.996f, 3, "Integrity", "桩身完整"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "BETA " << c.beta << " forced " << c.forcedClass);
        const auto calc = LoadWithBeta(c.beta);
        if (c.forcedClass != 0)
            calc->SetIntegrityClass(c.forcedClass);
        g_UiLanguage = 1;
        EXPECT_EQ(calc->GetIntegrityText(), c.english);
        g_UiLanguage = 0;
        EXPECT_EQ(calc->GetIntegrityText(), c.chinese);
        g_UiLanguage = 2;
        EXPECT_EQ(calc->GetIntegrityText(), c.chinese);
    }
}

// A uniform pile sends nothing up before the toe: BETA 1, class I, no
// defect, and the time is the end of the search (where the toe reflection
// starts, t2 - (t1 - t0)).
TEST_F(CCaseCalcBetaTest, SoundPileIsClassOne)
{
    for (Pulse pulse : {Pulse::HalfSine, Pulse::FlatTop}) {
        SCOPED_TRACE(static_cast<int>(pulse));
        const auto calc = Load(StepBlow(pulse, 1.0f), 0);
        const float searchEnd = calc->GetReflectTime() - (calc->GetPeakTime() - calc->GetOnsetTime());
        EXPECT_FLOAT_EQ(calc->GetBeta(), 1.0f);
        EXPECT_FLOAT_EQ(calc->GetBetaDefectTime(), searchEnd);
        EXPECT_FLOAT_EQ(calc->GetBetaDefectTime(), 4.0f + 10.0f);
        EXPECT_EQ(calc->GetIntegrityClass(), 1);
        EXPECT_FLOAT_EQ(calc->GetDefectTime(), -1.0f);
        EXPECT_EQ(calc->GetIntegrityText(), "桩身完整");
    }
}

// A pile so short that the toe reflection would start before t1 still gets
// a search of one step.
TEST_F(CCaseCalcBetaTest, ShortPileSearchesOneStep)
{
    const auto calc = Load(StepBlow(Pulse::HalfSine, 1.0f), 0, 1.0f);
    ASSERT_LE(calc->GetReflectTime() - (calc->GetPeakTime() - calc->GetOnsetTime()), calc->GetPeakTime());
    EXPECT_FLOAT_EQ(calc->GetBeta(), 1.0f);
    EXPECT_FLOAT_EQ(calc->GetBetaDefectTime(), calc->GetPeakTime() + kDt);
}

// The automatic search reads the waves where a centred moving mean of ZV
// (here 16 samples, 1 ms) peaks, which is where the reflection itself peaks:
// on the reflected top of a flat-topped pulse, at the reflected crest of a
// half sine (one sample later: the low-pass ahead of the mean delays the
// curve by about 0.1 ms). Either way BETA is Z2/Z1 and the depth that of the
// step.
TEST_F(CCaseCalcBetaTest, AutomaticSearchOnAnImpedanceStep)
{
    const float reflectionOnset = static_cast<float>(kStart + kStepDelay) * kDt; // 8 ms
    for (float ratio : {0.9f, 0.7f, 0.5f}) {
        SCOPED_TRACE(ratio);
        const auto flat = Load(StepBlow(Pulse::FlatTop, ratio), 0);
        EXPECT_NEAR(flat->GetBeta(), ratio, 1e-5f);
        // On the reflected top, 8.5 to 10 ms.
        EXPECT_GE(flat->GetBetaDefectTime(), reflectionOnset + 0.5f);
        EXPECT_LE(flat->GetBetaDefectTime(), reflectionOnset + 2.0f);
        EXPECT_GE(flat->GetDepthAtTime(flat->GetBetaDefectTime()), kStepDepth);
        // The defect marker follows the search.
        EXPECT_FLOAT_EQ(flat->GetDefectTime(), flat->GetBetaDefectTime());

        const auto sine = Load(StepBlow(Pulse::HalfSine, ratio), 0);
        EXPECT_NEAR(sine->GetBeta(), ratio, 0.002f);
        EXPECT_NEAR(sine->GetBetaDefectTime(), reflectionOnset + 1.0f, kDt);
        EXPECT_NEAR(sine->GetDepthAtTime(sine->GetBetaDefectTime()), kStepDepth, kDt * kWaveSpeed / 2.0f);
    }
}

// Blows of a pile simulated on its own, with shaft and toe resistance: 20 m
// at 4 km/s, 300 kN of shaft and 500 kN of toe resistance with damping, a
// 3000 kN half sine from 4 ms, and the impedance falling to Z2/Z1 from 8 m
// down. Whatever the rise of the pulse and the sample interval, BETA is
// within 0.05 of Z2/Z1, the depth within 1 m of 8 m, and the class the one
// of Z2/Z1; a pile without the step is sound.
TEST_F(CCaseCalcBetaTest, AutomaticSearchOnSimulatedPilesWithSoil)
{
    struct Case {
        float ratio;
        int expectedClass;
    };
    for (const Case& c : {Case{1.0f, 1}, Case{0.9f, 2}, Case{0.7f, 3}, Case{0.5f, 4}}) {
        for (const float rise : {1.0f, 2.0f}) {
            for (const float dt : {0.025f, 0.05f, 0.1f}) {
                SCOPED_TRACE(testing::Message() << "Z2/Z1 " << c.ratio << ", rise " << rise
                                                << " ms, dt " << dt << " ms");
                simblow::PileBlowSetup setup;
                setup.stepDepth = kStepDepth;
                setup.stepRatio = c.ratio;
                setup.riseMs = rise;
                setup.dt = dt;
                setup.shaftResistance = 300.0f;
                setup.shaftDamping = 150.0f;
                setup.toeResistance = 500.0f;
                setup.toeDamping = 250.0f;
                const simblow::PileBlow blow = simblow::Simulate(setup);
                auto calc = std::make_unique<CCaseCalc>();
                ASSERT_TRUE(calc->SetPileParams(1.0f, 1.0f, setup.waveSpeed, 1.0f, 0.5f, 1.0f, 100.0f));
                ASSERT_TRUE(calc->SetData(blow.force.data(), blow.zv.data(),
                                          static_cast<int>(blow.zv.size()), dt));
                ASSERT_TRUE(calc->SetPileLength(setup.length));

                EXPECT_EQ(calc->GetIntegrityClass(), c.expectedClass);
                if (c.ratio == 1.0f) {
                    EXPECT_FLOAT_EQ(calc->GetBeta(), 1.0f);
                    EXPECT_FLOAT_EQ(calc->GetDefectTime(), -1.0f);
                    continue;
                }
                EXPECT_NEAR(calc->GetBeta(), c.ratio, 0.05f);
                EXPECT_NEAR(calc->GetDepthAtTime(calc->GetBetaDefectTime()), kStepDepth, 1.0f);
            }
        }
    }
}

// With the markers on the reflection's onset and peak the formula reads the
// reflection where it is, on either pulse.
TEST_F(CCaseCalcBetaTest, MarkersOnAnImpedanceStep)
{
    struct Case {
        Pulse pulse;
        int rise;
    };
    for (const Case& c : {Case{Pulse::HalfSine, 16}, Case{Pulse::FlatTop, 8}}) {
        for (float ratio : {0.9f, 0.7f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.pulse) << " ratio " << ratio);
            const auto calc = Load(StepBlow(c.pulse, ratio), 1);
            EXPECT_FLOAT_EQ(calc->GetBeta(), 1.0f); // no markers yet
            const float onset = static_cast<float>(kStart + kStepDelay) * kDt;
            const float peak = static_cast<float>(kStart + c.rise + kStepDelay) * kDt;
            calc->SetDefectOnset(onset);
            calc->SetDefect(peak);
            calc->Recalc();
            EXPECT_NEAR(calc->GetBeta(), ratio, 1e-5);
            EXPECT_FLOAT_EQ(calc->GetBetaDefectTime(), peak);
            EXPECT_FLOAT_EQ(calc->GetDepthAtTime(calc->GetBetaDefectTime()), kStepDepth);
            g_UiLanguage = 1;
            EXPECT_EQ(calc->GetIntegrityText(), ratio < 0.95f
                                                    ? "Defective at a depth of about 8.00m from the test point"
                                                    : "Integrity");
        }
    }
}

// A missing marker lies one rise (t1 - t0) from the other, so either one
// alone finds the reflection of a pulse shaped like the blow.
TEST_F(CCaseCalcBetaTest, MarkersInferOneFromTheOther)
{
    const float onset = static_cast<float>(kStart + kStepDelay) * kDt; // 8 ms
    const float peak = onset + 16.0f * kDt;                             // 9 ms

    auto calc = Load(StepBlow(Pulse::HalfSine, 0.7f), 1);
    calc->SetDefectOnset(onset);
    calc->Recalc();
    EXPECT_NEAR(calc->GetBeta(), 0.7f, 1e-5);
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), peak);
    EXPECT_FLOAT_EQ(calc->GetDefectOnset(), onset);

    calc = Load(StepBlow(Pulse::HalfSine, 0.7f), 1);
    calc->SetDefect(peak);
    calc->Recalc();
    EXPECT_NEAR(calc->GetBeta(), 0.7f, 1e-5);
    EXPECT_FLOAT_EQ(calc->GetDefectOnset(), onset);
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), peak);
    EXPECT_EQ(calc->GetIntegrityClass(), 3);
}

// The marker formula has no lower clamp: an onset marker where F - ZV is
// large gives a negative BETA, which is class IV.
TEST_F(CCaseCalcBetaTest, MarkersCanGiveNegativeBeta)
{
    // A pile five times stiffer below 8 m sends compression up, r = 2/3:
    // F - ZV = 2 WU peaks at 4/3 P. Onset marker on that peak, defect marker
    // after the reflection has passed (Ux = 0):
    // (S1 - 2 Rx + Ux)/(S1 - Ux) = (2P - 8/3 P)/(2P) = -1/3.
    const auto calc = Load(StepBlow(Pulse::HalfSine, 5.0f), 1);
    const float reflectionPeak = static_cast<float>(kStart + 16 + kStepDelay) * kDt;
    calc->SetDefectOnset(reflectionPeak);
    calc->SetDefect(reflectionPeak + 24.0f * kDt);
    calc->Recalc();
    EXPECT_NEAR(calc->GetBeta(), -1.0f / 3.0f, 1e-5);
    EXPECT_EQ(calc->GetIntegrityClass(), 4);
}

// The wave selection sets keep-defect before a load: the search then keeps
// the engineer's defect marker and forced class through that load's
// recomputes; the next edit judges again.
TEST_F(CCaseCalcBetaTest, KeepDefectHoldsMarkerAndClassThroughOneLoad)
{
    const Blow blow = StepBlow(Pulse::FlatTop, 0.7f);
    auto calc = std::make_unique<CCaseCalc>();
    ASSERT_TRUE(calc->SetPileParams(1.0f, 1.0f, kWaveSpeed, 1.0f, 0.5f, 1.0f, 100.0f));
    calc->SetIntegrityClass(2);
    calc->SetKeepDefect();
    ASSERT_TRUE(calc->SetData(blow.force.data(), blow.zv.data(), kCount, kDt));
    ASSERT_TRUE(calc->SetPileLength(kLength));
    EXPECT_NEAR(calc->GetBeta(), 0.7f, 0.002f);
    EXPECT_EQ(calc->GetIntegrityClass(), 2);
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), -1.0f);

    calc->Recalc();
    EXPECT_EQ(calc->GetIntegrityClass(), 3);
    EXPECT_FLOAT_EQ(calc->GetDefectTime(), calc->GetBetaDefectTime());
}

// Records too short for the smoothing window, and sample intervals that make
// the rise width meaningless, must still keep every read inside the record
// (the sanitizer build watches this) and leave BETA within 0..1.
TEST_F(CCaseCalcBetaTest, DegenerateRecordsStayInsideTheirSamples)
{
    const std::vector<float> zv = {0.0f, 5.0f, 10.0f, 8.0f, 6.0f, 9.0f, 4.0f, 2.0f, 1.0f, 0.0f};
    const std::vector<float> force = {0.0f, 5.0f, 10.0f, 9.0f, 3.0f, 2.0f, 4.0f, 1.0f, 0.0f, 0.0f};
    for (int count = 1; count <= static_cast<int>(zv.size()); ++count) {
        for (float dt : {1.0f, 1e-6f, 0.0f, 100.0f}) {
            SCOPED_TRACE(testing::Message() << count << " samples at dt " << dt);
            auto calc = std::make_unique<CCaseCalc>();
            ASSERT_TRUE(calc->SetData(force.data(), zv.data(), count, dt));
            calc->SetPileLength(1.0f);
            EXPECT_GE(calc->GetBeta(), 0.0f);
            EXPECT_LE(calc->GetBeta(), 1.0f);
            calc->SetBetaMethod(1);
            calc->SetDefectOnset(0.5f * dt);
            calc->Recalc();
            EXPECT_GE(calc->GetIntegrityClass(), 1);
            EXPECT_LE(calc->GetIntegrityClass(), 4);
        }
    }
}
