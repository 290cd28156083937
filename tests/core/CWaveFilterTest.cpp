// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWaveFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kDtSec = 1e-5f; // 100 kHz, as a blow record samples
constexpr int kCount = 4096;

// Second-order Butterworth sections in the normalised form
// H(z) = g (1 + s z^-1 + z^-2) / (1 - c1 z^-1 + c2 z^-2), with
// a0 = K^2 + sqrt(2) K + 1, c1 = (2 - 2K^2) / a0, c2 = (K^2 - sqrt(2) K + 1) / a0
// and g = K^2 / a0 (low-pass, s = 2) or 1 / a0 (high-pass, s = -2).
// The high-pass prewarps, K = tan(pi fc dt); the low-pass does not, K = pi fc dt.
double ExpectedGain(bool highPass, double fc, double f, double dt)
{
    const double k = highPass ? std::tan(kPi * fc * dt) : kPi * fc * dt;
    const double r2 = std::sqrt(2.0);
    const double a0 = k * k + r2 * k + 1.0;
    const double c1 = (2.0 - 2.0 * k * k) / a0;
    const double c2 = (k * k - r2 * k + 1.0) / a0;
    const double g = highPass ? 1.0 / a0 : k * k / a0;
    const double s = highPass ? -2.0 : 2.0;
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f * dt);
    const std::complex<double> h = g * (1.0 + s * z1 + z1 * z1) / (1.0 - c1 * z1 + c2 * z1 * z1);
    return std::abs(h);
}

std::vector<float> Sine(double f)
{
    std::vector<float> v(kCount);
    for (int i = 0; i < kCount; ++i)
        v[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * kPi * f * i * static_cast<double>(kDtSec)));
    return v;
}

// Amplitude of frequency f over the last `window` samples (a whole number of
// periods), by projection on sine and cosine: the transient of the filter
// start has died out by then.
double Amplitude(const std::vector<float>& y, double f, int window)
{
    double a = 0.0;
    double b = 0.0;
    for (int i = kCount - window; i < kCount; ++i) {
        const double phase = 2.0 * kPi * f * i * static_cast<double>(kDtSec);
        a += static_cast<double>(y[static_cast<size_t>(i)]) * std::sin(phase);
        b += static_cast<double>(y[static_cast<size_t>(i)]) * std::cos(phase);
    }
    return 2.0 * std::hypot(a, b) / window;
}

} // namespace

TEST(CWaveFilterTest, ConstantPassesTheLowPass)
{
    std::vector<float> v(kCount, 3.0f);
    CWaveFilter f;
    f.Attach(v.data(), kCount, kDtSec, false);
    f.LowPass(2400.0f);
    for (int i = 0; i < kCount; i += 97)
        EXPECT_NEAR(v[static_cast<size_t>(i)], 3.0f, 3e-4f) << "sample " << i;
    EXPECT_NEAR(v.back(), 3.0f, 3e-4f);
}

TEST(CWaveFilterTest, ConstantDecaysThroughTheHighPass)
{
    std::vector<float> v(kCount, 3.0f);
    CWaveFilter f;
    f.Attach(v.data(), kCount, kDtSec, false);
    f.HighPass(200.0f);
    EXPECT_GT(v[0], 2.9f);
    // Time constant about 1.1 ms (110 samples): gone long before the end.
    EXPECT_LT(std::fabs(v[1000]), 0.05f);
    EXPECT_LT(std::fabs(v.back()), 1e-4f);
}

// The filters must have the response of their stated coefficients, which a
// wrong sign or a swapped coefficient would change.
TEST(CWaveFilterTest, SineGainMatchesTheTransferFunction)
{
    struct Case {
        const char* name;
        bool highPass;
        float fc;
        double f; // a whole number of periods in 2000 samples
    };
    const Case cases[] = {
        {"low-pass at the cut-off", false, 1000.0f, 1000.0},
        {"low-pass well above the cut-off", false, 1000.0f, 5000.0},
        {"low-pass below the cut-off", false, 2000.0f, 500.0},
        {"high-pass at the cut-off", true, 1000.0f, 1000.0},
        {"high-pass well above the cut-off", true, 1000.0f, 5000.0},
        {"high-pass below the cut-off", true, 2000.0f, 500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> v = Sine(c.f);
        CWaveFilter filter;
        filter.Attach(v.data(), kCount, kDtSec, false);
        if (c.highPass)
            filter.HighPass(c.fc);
        else
            filter.LowPass(c.fc);
        const double expected = ExpectedGain(c.highPass, static_cast<double>(c.fc), c.f, static_cast<double>(kDtSec));
        EXPECT_NEAR(Amplitude(v, c.f, 2000), expected, 5e-4 * expected + 1e-5);
    }
    // The prewarped high-pass is 3 dB down exactly at its cut-off.
    EXPECT_NEAR(ExpectedGain(true, 1000.0, 1000.0, static_cast<double>(kDtSec)), std::sqrt(0.5), 1e-9);
}

TEST(CWaveFilterTest, RestoreBringsBackTheSavedCopy)
{
    std::vector<float> v = Sine(3000.0);
    const std::vector<float> original = v;
    CWaveFilter f;
    f.Attach(v.data(), kCount, kDtSec, true);
    f.LowPass(500.0f);
    f.HighPass(100.0f);
    ASSERT_NE(v, original);
    f.Restore();
    EXPECT_EQ(v, original);
}

// Short, unusable and oversized targets must never be read or written
// outside their arrays.
TEST(CWaveFilterTest, LimitsAndGuards)
{
    // One sample: only the first output of the high-pass exists.
    std::vector<float> one{2.0f};
    CWaveFilter f;
    f.Attach(one.data(), 1, kDtSec, false);
    f.HighPass(1000.0f);
    const double k = std::tan(kPi * 1000.0 * static_cast<double>(kDtSec));
    EXPECT_NEAR(one[0], 2.0 / (k * k + std::sqrt(2.0) * k + 1.0), 1e-6);
    f.LowPass(1000.0f);
    EXPECT_NEAR(one[0], 2.0 / (k * k + std::sqrt(2.0) * k + 1.0), 1e-6);

    // A zero interval leaves the low-pass alone.
    std::vector<float> v = Sine(3000.0);
    const std::vector<float> original = v;
    f.Attach(v.data(), kCount, 0.0f, false);
    f.LowPass(1000.0f);
    EXPECT_EQ(v, original);

    // More than the fixed 4096 samples: the first 4096 only.
    std::vector<float> big(5000, 1.0f);
    big[4096] = 42.0f;
    f.Attach(big.data(), 5000, kDtSec, true);
    f.HighPass(200.0f);
    f.LowPass(200.0f);
    EXPECT_EQ(big[4096], 42.0f);
    f.Restore();
    EXPECT_EQ(big[4095], 1.0f);
    EXPECT_EQ(big[4096], 42.0f);
}
