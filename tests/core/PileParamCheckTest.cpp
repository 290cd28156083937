// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileParamCheck.h"

#include "UiLanguageScope.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A damaged header field passed as a pile: a negative wave speed put t2
// before the impact, an area of -1 gave 1e9 J of energy. Each value no pile
// has is refused with its name, its value and the range a pile has; the
// values of real piles, the ends of the ranges among them, pass.
TEST(PileParamCheckTest, NamesTheParameterItsValueAndItsRange)
{
    const LanguageScope english(kEnglish);
    struct Case {
        PileParam param;
        float value;
        const char* expected; // empty: a pile can have it
    };
    const Case cases[] = {
        {PileParam::WaveSpeed, -0.001f, "wave speed -1 m/s (a pile has 1500 to 10000 m/s)"},
        // An i16 field of m/s at its largest.
        {PileParam::WaveSpeed, 32.767f, "wave speed 32767 m/s (a pile has 1500 to 10000 m/s)"},
        {PileParam::OverallWaveSpeed, 1.499f, "overall wave speed 1499 m/s (a pile has 1500 to 10000 m/s)"},
        {PileParam::WaveSpeed, 1.5f, ""},
        {PileParam::OverallWaveSpeed, 10.0f, ""},
        {PileParam::WaveSpeed, 5.12f, ""}, // steel
        {PileParam::TestLength, kNaN, "test length (below the gauges) nan m (a pile has 1 to 1000 m)"},
        {PileParam::TestLength, kInf, "test length (below the gauges) inf m (a pile has 1 to 1000 m)"},
        {PileParam::TestLength, 3e38f, "test length (below the gauges) 3e+38 m (a pile has 1 to 1000 m)"},
        {PileParam::TestLength, 0.0f, "test length (below the gauges) 0 m (a pile has 1 to 1000 m)"},
        {PileParam::TestLength, 19.0f, ""},
        // Values above 0 but below every pile's passed as "more than 0" and
        // printed "LE(m) 0.00 ... Pile Level I".
        {PileParam::TestLength, 1e-30f, "test length (below the gauges) 1e-30 m (a pile has 1 to 1000 m)"},
        {PileParam::TestLength, 0.99f, "test length (below the gauges) 0.99 m (a pile has 1 to 1000 m)"},
        // Refused, it was told as "1 m (a pile has 1 to 1000 m)".
        {PileParam::TestLength, 0.9999f, "test length (below the gauges) 0.9999 m (a pile has 1 to 1000 m)"},
        {PileParam::TestLength, 1.0f, ""},
        {PileParam::Area, 1e-30f, "area 1e-30 m² (a pile has 0.0001 to 20 m²)"},
        {PileParam::Area, 0.00049f, ""}, // a steel bar micropile of 25 mm
        {PileParam::Density, 1e-30f, "density 1e-30 kg/m³ (a pile has 100 to 23000 kg/m³)"},
        {PileParam::Density, 450.0f, ""}, // timber
        {PileParam::EmbeddedLength, 0.0f, ""},
        {PileParam::Area, -1.0f, "area -1 m² (a pile has 0.0001 to 20 m²)"},
        {PileParam::Area, 0.16f, ""},
        {PileParam::Density, 0.0f, "density 0 kg/m³ (a pile has 100 to 23000 kg/m³)"},
        {PileParam::Density, 23000.0f, ""},
        {PileParam::Jc, 1.01f, "Jc 1.01 (a pile has 0 to 1)"},
        // Refused, they were told rounded into the range: "Jc 1 (a pile has
        // 0 to 1)", "perimeter 100 m (... 0.01 to 100 m)". A value a hair
        // beside a whole number outside the range is still told whole.
        {PileParam::Jc, 1.0000001f, "Jc 1.0000001 (a pile has 0 to 1)"},
        {PileParam::Perimeter, 100.00001f, "perimeter 100.00001 m (a pile has 0.01 to 100 m)"},
        {PileParam::Density, 99.99999f, "density 99.99999 kg/m³ (a pile has 100 to 23000 kg/m³)"},
        {PileParam::Jc, 0.0f, ""},
        // 100 m² gave RMX 1.6 million kN; the largest bored pile, 5 m
        // across, has 19.6 m².
        {PileParam::Area, 100.0f, "area 100 m² (a pile has 0.0001 to 20 m²)"},
        {PileParam::Area, 19.6f, ""},
        // Told as "area 20 m²" beside a range that ends at 20.
        {PileParam::Area, 20.001f, "area 20.001 m² (a pile has 0.0001 to 20 m²)"},
        {PileParam::Sensitivity, 1e30f, "sensitivity 1e+30 (a sensor has 0.0001 to 1000000)"},
        {PileParam::ReplayFactor, kNaN, "replay factor nan (at most 1000000 in size)"},
        // A negative sensitivity turned a concrete pile's wave round: RMX
        // four times the pile's and 74 MPa of tension. No sensor has one,
        // nor one of 0 (a record's 0 says the channel has none).
        {PileParam::Sensitivity, -98.0f, "sensitivity -98 (a sensor has 0.0001 to 1000000)"},
        {PileParam::Sensitivity, 0.0f, "sensitivity 0 (a sensor has 0.0001 to 1000000)"},
        {PileParam::Sensitivity, 0.35f, ""},
        // The program writes a replay factor of 0 for a channel left out of
        // the choice; a stored one's sign is dropped.
        {PileParam::ReplayFactor, 0.0f, ""},
        {PileParam::ReplayFactor, -1.5f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(PileParamCheck::Check(c.param, c.value), c.expected);
        EXPECT_EQ(PileParamCheck::Range(c.param).Holds(c.value), *c.expected == '\0');
    }
}

// The engineer with a Chinese window reads the same refusal in Chinese.
TEST(PileParamCheckTest, SpeaksTheWindowsLanguage)
{
    const LanguageScope chinese(kChinese);
    EXPECT_EQ(PileParamCheck::Check(PileParam::WaveSpeed, -0.001f), "波速 -1 m/s（桩的取值为 1500 至 10000 m/s）");
    EXPECT_EQ(PileParamCheck::Check(PileParam::Area, -1.0f), "截面积 -1 m²（桩的取值为 0.0001 至 20 m²）");
}

// A blow of one sample showed flat waves as "Integrity, Level I". A 20 m
// pile at c_L 4000 m/s returns its toe's reflection 2L/c = 10 ms after the
// impact: 200 samples at 50 µs. A record that ends before holds no CASE
// value; a length no record of 4096 samples reaches is the length's fault.
TEST(PileParamCheckTest, TheRecordMustLastUntilTheToeReflects)
{
    const LanguageScope english(kEnglish);
    PileBlowParams blow;
    blow.testLength = 20.0f;
    blow.area = 0.16f;
    blow.waveSpeed = 4.0f;
    blow.overallWaveSpeed = 4.0f;
    blow.density = 2450.0f;
    blow.jc = 0.4f;
    blow.dt = 0.05f;
    struct Case {
        int count;
        float length;
        const char* expected;
    };
    const Case cases[] = {
        {1024, 20.0f, ""},
        {200, 20.0f, ""},
        {199, 20.0f, "sample count 199 (2L/c of 10 ms needs at least 200 samples at 50 µs)"},
        {1, 20.0f, "sample count 1 (2L/c of 10 ms needs at least 200 samples at 50 µs)"},
        // 1024 × 0.05 ms × 4 km/s / 2 = 102.4 m, the reach a typed length has too.
        {1024, 102.4f, ""},
        {1024, 900.0f,
         "test length (below the gauges) 900 m (a record of 1024 samples at 50 µs and 4000 m/s reaches at most "
         "102.4 m)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        blow.count = c.count;
        blow.testLength = c.length;
        EXPECT_EQ(PileParamCheck::Check(blow), c.expected);
    }
    blow.count = 1024;
    blow.testLength = 20.0f;
    blow.jc = -0.2f;
    EXPECT_EQ(PileParamCheck::Check(blow), "Jc -0.2 (a pile has 0 to 1)");
    // A record without a Jc of its own is not asked for one.
    blow.jc.reset();
    EXPECT_EQ(PileParamCheck::Check(blow), "");
    blow.density = -kInf;
    EXPECT_EQ(PileParamCheck::Check(blow), "density -inf kg/m³ (a pile has 100 to 23000 kg/m³)");
}

} // namespace
