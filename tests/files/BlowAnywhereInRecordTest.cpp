// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// Instruments keep a pre-trigger of many samples, of a few, or none, and a
// late trigger begins the record on the pulse itself. The sample pile P12's
// blow (made by the project's pile simulator) recorded so: its rise, in one
// sample as simulated or over several as an instrument's filter smooths it,
// shifted to 0, 1, 2, 3 and 12 samples into the record or begun 10, 30 and
// 60 % into the pulse, with noise drawn on its first gauge. Opened, every
// channel that measured the blow is live, and a blow that keeps its rise
// gives the values of the same blow recorded with P12's long pre-trigger.
#include "FrameState.h"

#include "CBlowRecord.h"
#include "ChannelShapes.h"
#include "FileBytes.h"
#include "OpenFixture.h"
#include "ResultSummary.h"
#include "TestPaths.h"
#include "VmdxSampleLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using filebytes::Bytes;
using filebytes::ReadBytes;
using filebytes::WriteBytes;

constexpr int kN = static_cast<int>(vmdxlayout::kSamples);
constexpr int kChannels = 8; // A1..A4, e1..e4 as stored
constexpr int kE1 = 4;
// The channels P12 keeps: A1, A2, e1, e2.
constexpr std::array<int, 4> kKept = {0, 1, 4, 5};

using Channels = std::array<std::vector<float>, kChannels>;

Channels StoredChannels(const Bytes& bytes)
{
    Channels x;
    for (int k = 0; k < kChannels; ++k) {
        x[static_cast<std::size_t>(k)].resize(vmdxlayout::kSamples);
        std::memcpy(x[static_cast<std::size_t>(k)].data(), bytes.data() + vmdxlayout::SampleAt(1, k),
                    4 * vmdxlayout::kSamples);
    }
    return x;
}

Bytes WithChannels(Bytes bytes, const Channels& x)
{
    for (int k = 0; k < kChannels; ++k)
        std::memcpy(bytes.data() + vmdxlayout::SampleAt(1, k), x[static_cast<std::size_t>(k)].data(),
                    4 * vmdxlayout::kSamples);
    return bytes;
}

// The first sample on which a kept channel leaves the value it starts with.
int RiseOf(const Channels& x)
{
    int rise = kN;
    for (const int k : kKept) {
        const std::vector<float>& c = x[static_cast<std::size_t>(k)];
        for (int i = 0; i < kN; ++i) {
            if (c[static_cast<std::size_t>(i)] != c.front()) {
                rise = std::min(rise, i);
                break;
            }
        }
    }
    return rise;
}

// The same blow seen through a filter that spreads its rise over four
// samples: each sample the mean of itself and the three before it.
Channels Smoothed(const Channels& x)
{
    Channels y = x;
    for (int k = 0; k < kChannels; ++k) {
        const std::vector<float>& c = x[static_cast<std::size_t>(k)];
        for (int i = 0; i < kN; ++i) {
            float sum = 0.0f;
            for (int j = i - 3; j <= i; ++j)
                sum += c[static_cast<std::size_t>(std::max(j, 0))];
            y[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = sum / 4.0f;
        }
    }
    return y;
}

// The record begun `by` samples later: what the instrument keeps after the
// blow's last sample is the pile at rest, as the record ends.
Channels Later(const Channels& x, int by)
{
    Channels y = x;
    for (int k = 0; k < kChannels; ++k) {
        const std::vector<float>& c = x[static_cast<std::size_t>(k)];
        std::vector<float>& out = y[static_cast<std::size_t>(k)];
        for (int i = 0; i < kN; ++i)
            out[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(std::min(i + by, kN - 1))];
    }
    return y;
}

// Noise on e1 of up to `counts` counts of a 12-bit converter over the
// gauge's range (its peak 1,500 counts), drawn from seed.
Channels WithE1Noise(Channels x, int counts, std::uint32_t seed)
{
    std::vector<float>& e1 = x[kE1];
    const float count = channelshapes::PeakOf(e1) / 1500.0f;
    channelshapes::Noise noise(seed);
    for (float& v : e1)
        v += static_cast<float>(noise.Next(-counts, counts, false)) * count;
    return x;
}

struct Draw {
    const char* name;
    int counts;
    std::uint32_t seed;
};

// No noise, noise of a few counts, and noise of half the gauge's peak.
constexpr Draw kDraws[] = {{"no noise", 0, 0},        {"±3 counts, draw 1", 3, 1}, {"±3 counts, draw 2", 3, 2},
                           {"±750 counts, draw 1", 750, 3}, {"±750 counts, draw 2", 750, 4},
                           {"±750 counts, draw 3", 750, 5}};

double Number(const std::string& shown)
{
    return shown.empty() ? std::nan("") : std::stod(shown);
}

class BlowAnywhereInRecordTest : public openfix::OpenGround {
protected:
    openfix::TempFolder folder;
    const Bytes p12 = ReadBytes(Sample("P12.VMD"));
    int written = 0;

    std::unique_ptr<FrameState> Opened(const Channels& x)
    {
        const std::string path = folder / ("blow-" + std::to_string(++written) + ".VMD");
        WriteBytes(path, WithChannels(p12, x));
        auto frame = std::make_unique<FrameState>();
        EXPECT_TRUE(frame->OpenDataFile(path)) << path;
        return frame;
    }

    static void ExpectEveryChannelLive(const FrameState& frame)
    {
        const CBlowRecord& rec = frame.GetBlowRecord();
        for (int k = 0; k < 2; ++k) {
            EXPECT_TRUE(rec.GetStrainChannel(k)->IsMeasured()) << "e" << k + 1;
            EXPECT_TRUE(rec.GetAccelChannel(k)->IsMeasured()) << "A" << k + 1;
        }
    }

    static ResultSummary SummaryOf(const FrameState& frame)
    {
        const std::optional<ResultSummary> s =
            ComputeResultSummary(frame, FrameState::ModeOriginalWaves, [](float kilonewtons) { return kilonewtons; });
        EXPECT_TRUE(s.has_value());
        return s.value_or(ResultSummary{});
    }
};

// A value within a share of the one given with the pre-trigger, and the two
// decimals shown.
void ExpectWithin(const std::string& name, const std::string& shown, const std::string& reference, double share)
{
    const double a = Number(shown);
    const double b = Number(reference);
    EXPECT_NEAR(a, b, share * std::fabs(b) + 0.005) << name << ": " << shown << " against " << reference;
}

// The values of a blow recorded from its first samples against those of
// the same blow with a long pre-trigger: within 1 %, DFN within 0.2 mm,
// BETA within 0.01.
void ExpectTheValuesOf(const ResultSummary& s, const ResultSummary& reference)
{
    ExpectWithin("VMX", s.vmx, reference.vmx, 0.01);
    EXPECT_NEAR(Number(s.dfn), Number(reference.dfn), 0.2) << s.dfn << " against " << reference.dfn;
    ExpectWithin("FMX", s.fmx, reference.fmx, 0.01);
    ExpectWithin("EMX", s.emx, reference.emx, 0.01);
    ExpectWithin("RMX", s.rmx, reference.rmx, 0.01);
    EXPECT_NEAR(Number(s.bta), Number(reference.bta), 0.01);
}

} // namespace

TEST_F(BlowAnywhereInRecordTest, AShortPreTriggerGivesTheBlowOfALongOne)
{
    const Channels stored = StoredChannels(p12);
    for (const bool oneSample : {true, false}) {
        const Channels shaped = oneSample ? stored : Smoothed(stored);
        const int rise = RiseOf(shaped);
        ASSERT_GT(rise, 12);
        for (const Draw& draw : kDraws) {
            const Channels blow = draw.counts > 0 ? WithE1Noise(shaped, draw.counts, draw.seed) : shaped;
            const auto long_ = Opened(blow);
            ExpectEveryChannelLive(*long_);
            const ResultSummary reference = SummaryOf(*long_);
            for (const int before : {0, 1, 2, 3, 12}) {
                SCOPED_TRACE(std::string(oneSample ? "a rise in one sample" : "a rise over several") + ", "
                             + draw.name + ", " + std::to_string(before) + " samples before the rise");
                const auto frame = Opened(Later(blow, rise - before));
                ExpectEveryChannelLive(*frame);
                const ResultSummary s = SummaryOf(*frame);
                ExpectTheValuesOf(s, reference);
                EXPECT_EQ(s.classItem, reference.classItem);
                EXPECT_EQ(s.channelsNote, "");
                // A record that rises at its first samples ends as the one
                // with a long pre-trigger: at rest, with no note of a drift.
                if (oneSample) {
                    EXPECT_EQ(s.drift, reference.drift);
                }
            }
        }
    }
}

// A record that begins on the pulse holds no rest before it: its channels
// are judged by what the record does tell, and every one that measured the
// blow stays live, so the blow has its CASE values.
TEST_F(BlowAnywhereInRecordTest, ARecordBegunOnThePulseKeepsItsLiveChannels)
{
    const Channels stored = StoredChannels(p12);
    for (const bool oneSample : {true, false}) {
        const Channels shaped = oneSample ? stored : Smoothed(stored);
        const int rise = RiseOf(shaped);
        // The pulse: from its rise while e1 stays above a tenth of its peak.
        const std::vector<float>& e1 = shaped[kE1];
        const float peak = channelshapes::PeakOf(e1);
        const auto top = std::max_element(e1.begin(), e1.end()) - e1.begin();
        auto end = static_cast<int>(top);
        while (end < kN && e1[static_cast<std::size_t>(end)] - e1.front() > peak / 10.0f)
            ++end;
        const int width = end - rise;
        ASSERT_GT(width, 20);
        for (const Draw& draw : kDraws) {
            const Channels blow = draw.counts > 0 ? WithE1Noise(shaped, draw.counts, draw.seed) : shaped;
            for (const int percent : {10, 30, 60}) {
                SCOPED_TRACE(std::string(oneSample ? "a rise in one sample" : "a rise over several") + ", "
                             + draw.name + ", the record begun " + std::to_string(percent) + " % into the pulse");
                const auto frame = Opened(Later(blow, rise + width * percent / 100));
                ExpectEveryChannelLive(*frame);
                const ResultSummary s = SummaryOf(*frame);
                EXPECT_NE(s.rsp, "");
                EXPECT_NE(s.fmx, "");
                EXPECT_EQ(s.channelsNote, "");
            }
        }
    }
}

// A second format and pile: the blow of P07-20.QTV, whose four channels
// (A1, A2, e1, e2, as the instrument counted them) close the file, recorded
// with 0 to 12 samples before its rise gives the values of the file as
// kept, with its long pre-trigger.
TEST_F(BlowAnywhereInRecordTest, AQtvBlowShiftedToItsFirstSamplesGivesTheSameValues)
{
    constexpr std::size_t kQtvChannels = 4;
    constexpr std::size_t kQtvSamples = 1024;
    const Bytes qtv = ReadBytes(Sample("P07-20.QTV"));
    ASSERT_GT(qtv.size(), kQtvChannels * kQtvSamples * 4);
    const std::size_t first = qtv.size() - kQtvChannels * kQtvSamples * 4;
    std::array<std::vector<float>, kQtvChannels> stored;
    int rise = static_cast<int>(kQtvSamples);
    for (std::size_t k = 0; k < kQtvChannels; ++k) {
        stored[k].resize(kQtvSamples);
        std::memcpy(stored[k].data(), qtv.data() + first + k * kQtvSamples * 4, kQtvSamples * 4);
        const auto leaves = std::find_if(stored[k].begin(), stored[k].end(),
                                         [&](float v) { return v != stored[k].front(); });
        rise = std::min(rise, static_cast<int>(leaves - stored[k].begin()));
    }
    ASSERT_GT(rise, 12);
    const auto opened = [&](const Bytes& bytes) {
        const std::string path = folder / ("blow-" + std::to_string(++written) + ".QTV");
        WriteBytes(path, bytes);
        auto frame = std::make_unique<FrameState>();
        EXPECT_TRUE(frame->OpenDataFile(path)) << path;
        return frame;
    };
    const auto kept = opened(qtv);
    ExpectEveryChannelLive(*kept);
    const ResultSummary reference = SummaryOf(*kept);
    for (const int before : {0, 1, 2, 3, 12}) {
        SCOPED_TRACE(std::to_string(before) + " samples before the rise");
        Bytes shifted = qtv;
        for (std::size_t k = 0; k < kQtvChannels; ++k) {
            for (std::size_t i = 0; i < kQtvSamples; ++i) {
                const float v = stored[k][std::min(i + static_cast<std::size_t>(rise - before), kQtvSamples - 1)];
                std::memcpy(shifted.data() + first + (k * kQtvSamples + i) * 4, &v, 4);
            }
        }
        const auto frame = opened(shifted);
        ExpectEveryChannelLive(*frame);
        const ResultSummary s = SummaryOf(*frame);
        ExpectTheValuesOf(s, reference);
        ExpectWithin("RSP", s.rsp, reference.rsp, 0.01);
        EXPECT_EQ(s.channelsNote, "");
    }
}
