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
#include "CCaseCalc.h"
#include "ChannelShapes.h"
#include "DriftNotice.h"
#include "FileBytes.h"
#include "JoinedW01.h"
#include "MessageSink.h"
#include "OpenFixture.h"
#include "ResultSummary.h"
#include "SaveAsChoice.h"
#include "TestPaths.h"
#include "VmdxSampleLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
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
                // Its velocity lacks what came before the record: no value
                // read from it is given (the whole blow has none where the
                // record holds no rise to its first peak), and Result Info
                // says where the record begins.
                EXPECT_TRUE(s.rsp.empty() || s.rsp == kNoValueDash) << s.rsp;
                EXPECT_TRUE(s.vmx.empty() || s.vmx == kNoValueDash) << s.vmx;
                EXPECT_NE((s.description + s.begunNote).find("record begins inside its blow"), std::string::npos)
                    << s.description;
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

namespace {

// P07-20's blow as the instrument's two files keep it: the QTV with its
// four channels (A1, A2, e1, e2) closing the file, in the units it stores,
// and the numbered text file with its velocity and force blocks in counts.
constexpr std::size_t kQtvChannels = 4;
constexpr std::size_t kQtvSamples = 1024;
constexpr std::size_t kQtvE1 = 2;

using QtvChannels = std::array<std::vector<float>, kQtvChannels>;

std::size_t QtvFirstSample(const Bytes& qtv)
{
    return qtv.size() - kQtvChannels * kQtvSamples * 4;
}

QtvChannels QtvStored(const Bytes& qtv)
{
    QtvChannels x;
    for (std::size_t k = 0; k < kQtvChannels; ++k) {
        x[k].resize(kQtvSamples);
        std::memcpy(x[k].data(), qtv.data() + QtvFirstSample(qtv) + k * kQtvSamples * 4, kQtvSamples * 4);
    }
    return x;
}

Bytes QtvWith(Bytes qtv, const QtvChannels& x)
{
    for (std::size_t k = 0; k < kQtvChannels; ++k)
        std::memcpy(qtv.data() + QtvFirstSample(qtv) + k * kQtvSamples * 4, x[k].data(), kQtvSamples * 4);
    return qtv;
}

// The numbered text file's lines, and where its two blocks of 64 rows of
// sixteen five-character counts begin.
struct NumberedText {
    std::vector<std::string> lines;
    std::size_t velocityRow = 0;
    std::size_t forceRow = 0;
};

NumberedText ReadNumbered(const Bytes& bytes)
{
    NumberedText text;
    std::string line;
    for (const std::uint8_t b : bytes) {
        if (b == '\n') {
            text.lines.push_back(line);
            line.clear();
        } else if (b != '\r') {
            line += static_cast<char>(b);
        }
    }
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (text.lines[i].rfind("VEL:", 0) == 0)
            text.velocityRow = i + 1;
        if (text.lines[i].rfind("FOR:", 0) == 0)
            text.forceRow = i + 1;
    }
    return text;
}

std::vector<int> BlockOf(const NumberedText& text, std::size_t row)
{
    std::vector<int> counts;
    for (std::size_t r = 0; r < 64; ++r)
        for (std::size_t k = 0; k < 16; ++k)
            counts.push_back(std::stoi(text.lines[row + r].substr(5 * k, 5)));
    return counts;
}

void SetBlock(NumberedText& text, std::size_t row, const std::vector<int>& counts)
{
    for (std::size_t r = 0; r < 64; ++r) {
        std::string line;
        for (std::size_t k = 0; k < 16; ++k) {
            char column[8];
            std::snprintf(column, sizeof column, "%5d", counts[16 * r + k]);
            line += column;
        }
        text.lines[row + r] = line;
    }
}

Bytes BytesOf(const NumberedText& text)
{
    Bytes bytes;
    for (const std::string& line : text.lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

// What the instrument adds to a channel: nothing, its converter's steps
// alone (the gauge's peak 1,500 counts of a 12-bit converter), or noise of
// ±3 or ±30 of those counts with them.
struct Coding {
    const char* name;
    bool steps;
    int counts;
};

constexpr Coding kCodings[] = {{"no noise", false, 0}, {"coding steps", true, 0}, {"±3 counts", true, 3},
                               {"±30 counts", true, 30}};

std::vector<float> Coded(std::vector<float> x, const Coding& coding, std::uint32_t seed)
{
    if (!coding.steps)
        return x;
    const float count = channelshapes::PeakOf(x) / 1500.0f;
    channelshapes::Noise noise(seed);
    for (float& v : x) {
        const int added = coding.counts > 0 ? noise.Next(-coding.counts, coding.counts, false) : 0;
        v = (std::round(v / count) + static_cast<float>(added)) * count;
    }
    return x;
}

std::vector<int> CodedCounts(std::vector<int> x, const Coding& coding, std::uint32_t seed)
{
    channelshapes::Noise noise(seed);
    for (int& v : x)
        v += coding.counts > 0 ? noise.Next(-coding.counts, coding.counts, false) : 0;
    return x;
}

// A series begun `by` samples later, the end held at its last sample.
template <typename T>
std::vector<T> LaterBy(const std::vector<T>& x, int by)
{
    std::vector<T> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        y[i] = x[std::min(i + static_cast<std::size_t>(by), x.size() - 1)];
    return y;
}

// Where a row's record begins: a number of samples before the blow's rise,
// a share of its pulse into it, or just past its first peak.
struct Beginning {
    int before = 0;
    int percent = 0;
    bool pastPeak = false;
    bool Inside() const { return percent > 0 || pastPeak; }
    std::string Name() const
    {
        if (pastPeak)
            return "two samples past its first peak";
        return Inside() ? std::to_string(percent) + " % into the pulse"
                        : std::to_string(before) + " samples before the rise";
    }
};

constexpr Beginning kBeginnings[] = {{12, 0, false}, {3, 0, false},  {0, 0, false},
                                     {0, 10, false}, {0, 30, false}, {0, 60, false}, {0, 0, true}};

// What a record holds of its blow, from where it begins: the rest before
// the rise (or the rise's first step, from rest), the rise to the blow's
// first peak without what came before it, or neither.
enum class Holds { Rest, Rise, Neither };

// A blow's pulse in its force: the first sample that leaves the first, its
// first peak (the largest sample), and its width, from the rise while the
// force stays above a tenth of its peak. A record holds the rise to the
// peak where it begins before it, its first force below the peak by more
// than 5 % of it, the least a rise stands out by.
struct Pulse {
    int rise = 0;
    int top = 0;
    int width = 0;
    std::vector<double> above; // each sample's force above the first, as a share of the peak

    template <typename T>
    explicit Pulse(const std::vector<T>& force)
    {
        rise = static_cast<int>(std::find_if(force.begin(), force.end(), [&](T v) { return v != force.front(); }) -
                                force.begin());
        top = static_cast<int>(std::max_element(force.begin(), force.end()) - force.begin());
        const double peak = static_cast<double>(force[static_cast<std::size_t>(top)]);
        int end = top;
        while (end < static_cast<int>(force.size()) &&
               static_cast<double>(force[static_cast<std::size_t>(end)] - force.front()) > peak / 10.0)
            ++end;
        width = end - rise;
        for (const T v : force)
            above.push_back(static_cast<double>(v - force.front()) / (peak - static_cast<double>(force.front())));
    }
    int FirstSample(const Beginning& b) const
    {
        if (b.pastPeak)
            return top + 2;
        return b.Inside() ? rise + width * b.percent / 100 : rise - b.before;
    }
    Holds HoldsOf(const Beginning& b) const
    {
        const int first = FirstSample(b);
        if (first <= rise)
            return Holds::Rest;
        return first < top && above[static_cast<std::size_t>(first)] < 0.95 ? Holds::Rise : Holds::Neither;
    }
};

// The values of a blow that depend on what came before its record, each
// with the text Result Info shows.
struct Shown {
    const char* name;
    std::string ResultSummary::*field;
};
// Read from the velocity as it stands (a summed velocity lacks the speed the
// pile had at the first sample) ...
constexpr Shown kFromVelocity[] = {{"VMX", &ResultSummary::vmx}, {"RSP", &ResultSummary::rsp},
                                   {"RMX", &ResultSummary::rmx}, {"RSU", &ResultSummary::rsu},
                                   {"TSX", &ResultSummary::tsx}};
// ... worked from the blow's start (the energy and motion before the first
// sample are not in the record, nor the rise from its onset BETA takes) ...
constexpr Shown kFromStart[] = {{"EMX", &ResultSummary::emx}, {"DMX", &ResultSummary::dmx},
                                {"DFN", &ResultSummary::dfn}, {"BTA", &ResultSummary::bta}};
// ... and the largest force, the gauges' rest level kept by the format.
constexpr Shown kForce[] = {{"FMX", &ResultSummary::fmx}, {"CSX", &ResultSummary::csx}};

template <std::size_t N>
void ExpectDashes(const ResultSummary& s, const Shown (&values)[N])
{
    for (const Shown& v : values)
        EXPECT_EQ(s.*v.field, kNoValueDash) << v.name << " is none";
}

template <std::size_t N>
void ExpectAsWhole(const ResultSummary& s, const ResultSummary& whole, const Shown (&values)[N], double share)
{
    for (const Shown& v : values)
        ExpectWithin(v.name, s.*v.field, whole.*v.field, share);
}

// P07-20's blow as the field analyser's W01 keeps it: four sample records
// (A1, A2, e1, e2, item 6 of group 6: a count, then the samples as signed
// 16-bit counts), the gauges' about a level of their own (2,048 counts),
// which its reader takes from the mean of the first 80 samples.
struct W01Samples {
    std::array<std::size_t, 4> first{}; // where each record's first sample lies
    std::array<std::vector<int>, 4> counts;
};

W01Samples W01SamplesOf(const Bytes& w01)
{
    W01Samples x;
    std::size_t k = 0;
    for (const joinedw01::Head& h : joinedw01::Heads(std::string(w01.begin(), w01.end()))) {
        if (h.item != 6 || h.group != 6 || k >= 4)
            continue;
        const std::size_t count = w01[h.at + 4] | static_cast<std::size_t>(w01[h.at + 5]) << 8;
        x.first[k] = h.at + 6;
        for (std::size_t i = 0; i < count; ++i) {
            std::int16_t v = 0;
            std::memcpy(&v, w01.data() + x.first[k] + 2 * i, 2);
            x.counts[k].push_back(v);
        }
        ++k;
    }
    return x;
}

Bytes W01With(Bytes w01, const W01Samples& at, const std::array<std::vector<int>, 4>& counts)
{
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t i = 0; i < counts[k].size(); ++i) {
            const auto v = static_cast<std::int16_t>(counts[k][i]);
            std::memcpy(w01.data() + at.first[k] + 2 * i, &v, 2);
        }
    }
    return w01;
}

// A blow of which the record gives no value: Result Info shows none and
// says where the record begins.
void ExpectNoCaseValue(const ResultSummary& s, const std::string& why)
{
    for (const Shown& v : kFromVelocity)
        EXPECT_EQ(s.*v.field, "") << v.name;
    for (const Shown& v : kForce)
        EXPECT_EQ(s.*v.field, "") << v.name;
    EXPECT_NE(s.description.find(why), std::string::npos) << s.description;
}

} // namespace

// A late trigger begins the record inside its blow. Each value is given
// from what the record holds, and is none, with a note, where it needs what
// came before the first sample (the QTV begun 30 % into the rise gave VMX
// 1.05 m/s for 2.23 and RSP +40 %; a .000 begun 90 % into the pulse EMX 0).
// An accelerometer's velocity, summed from the first sample, lacks the
// speed the pile had there: every value read from it is none, while FMX
// and CSX, the force its gauges stored, stand where the record holds the
// rise to the first peak. A stored velocity (the numbered text file) holds
// that speed: VMX, FMX and the capacities are the blow's, but the energy
// and the displacement, summed from the blow's start, are none. A record
// that holds no rise to its first peak gives nothing. A blow recorded from
// before its rise, or rising at its first sample from rest, gives the
// values of the whole record in every format, clean, in coding steps or
// under noise.
TEST_F(BlowAnywhereInRecordTest, ARecordBegunInsideItsBlowGivesOnlyWhatItHolds)
{
    const Bytes qtv = ReadBytes(Sample("P07-20.QTV"));
    const QtvChannels stored = QtvStored(qtv);
    const Pulse pulse(stored[kQtvE1]);
    // Every channel rests until the force rises.
    for (const std::vector<float>& c : stored)
        ASSERT_EQ(Pulse(c).rise, pulse.rise);
    ASSERT_GT(pulse.rise, 12);
    ASSERT_GT(pulse.width, 10);
    // The table walks every kind of beginning.
    ASSERT_EQ(pulse.HoldsOf({0, 10, false}), Holds::Rise);
    ASSERT_EQ(pulse.HoldsOf({0, 60, false}), Holds::Neither);

    const auto open = [&](const std::string& name, const Bytes& bytes) {
        const std::string path = folder / (std::to_string(++written) + name);
        WriteBytes(path, bytes);
        auto frame = std::make_unique<FrameState>();
        EXPECT_TRUE(frame->OpenDataFile(path)) << path;
        return frame;
    };
    // The notice of the drift names the cause too: the velocity ends off 0
    // by the speed the record lacks, not by a pile still moving.
    const auto expectBegunNotice = [](const FrameState& frame) {
        const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(frame);
        const DriftNotice notice = FindDriftNotice(frame.GetBlowRecord(), *calc);
        ASSERT_TRUE(notice.mayEndBeforeRest);
        EXPECT_EQ(notice.FirstCause(), DriftNotice::Cause::kBegunInBlow);
        EXPECT_EQ(DriftNoticeText(notice, false).rfind("The record begins inside its blow: its velocity is worked as "
                                                       "measured, without a drift correction.",
                                                       0),
                  0u)
            << DriftNoticeText(notice, false);
    };

    // The formats that store acceleration: the QTV as the instrument wrote
    // it, and the VMD the program saves of it.
    for (std::size_t n = 0; n < std::size(kCodings); ++n) {
        const Coding& coding = kCodings[n];
        QtvChannels coded;
        for (std::size_t k = 0; k < kQtvChannels; ++k)
            coded[k] = Coded(stored[k], coding, static_cast<std::uint32_t>(10 * n + k + 1));
        const ResultSummary whole = SummaryOf(*open(".QTV", QtvWith(qtv, coded)));
        ASSERT_NE(whole.vmx, "") << whole.description;
        for (const Beginning& b : kBeginnings) {
            QtvChannels later;
            for (std::size_t k = 0; k < kQtvChannels; ++k)
                later[k] = LaterBy(coded[k], pulse.FirstSample(b));
            const auto frame = open(".QTV", QtvWith(qtv, later));
            if (b.Inside()) {
                SCOPED_TRACE(std::string("QTV notice, ") + coding.name + ", the record begun " + b.Name());
                expectBegunNotice(*frame);
            }
            const std::string path = folder / (std::to_string(++written) + ".VMD");
            ASSERT_TRUE(frame->SaveVmdFile(path, 0, 1, 0, 1, 3)) << path;
            auto copy = std::make_unique<FrameState>();
            ASSERT_TRUE(copy->OpenDataFile(path)) << path;
            for (const auto& [format, s] :
                 {std::pair<std::string, ResultSummary>{"QTV", SummaryOf(*frame)}, {"VMD", SummaryOf(*copy)}}) {
                SCOPED_TRACE(format + ", " + coding.name + ", the record begun " + b.Name() + ": " + s.description
                             + s.begunNote);
                if (pulse.HoldsOf(b) == Holds::Neither) {
                    ExpectNoCaseValue(s, "the record begins inside its blow");
                    continue;
                }
                if (pulse.HoldsOf(b) == Holds::Rise) {
                    // The velocity lacks its level: what is read from it
                    // and what sums it is none; the force is the gauges'.
                    ExpectDashes(s, kFromVelocity);
                    ExpectDashes(s, kFromStart);
                    ExpectAsWhole(s, whole, kForce, 0.01);
                    EXPECT_EQ(s.classItem, -1);
                    EXPECT_EQ(s.begunNote.rfind("The record begins inside its blow", 0), 0u);
                    EXPECT_NE(s.begunNote.find("FMX and CSX are the force it holds"), std::string::npos);
                    continue;
                }
                if (format == "QTV" && b.before == 0 && coding.counts == 0) {
                    // Whatever the drift notice says of a record that rises
                    // at its first sample, it names no beginning inside
                    // the blow.
                    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(*frame);
                    const DriftNotice notice = FindDriftNotice(frame->GetBlowRecord(), *calc);
                    EXPECT_EQ(DriftNoticeText(notice, false).find("begins inside"), std::string::npos);
                }
                EXPECT_EQ(s.begunNote, "");
                // The noise of the samples before the rise a later record
                // lacks is summed into the whole record's velocity: ±30
                // counts (standard deviation 30 / √3 of the peak's 1,500)
                // over the 156 samples P07-20 keeps before its rise, on
                // each of the two accelerometers averaged, against a
                // velocity peak of 17.5 peak accelerations' samples, moves
                // it by 3 x 0.56 % (1.7 %) at most, and the set over the
                // 51 ms that follow by that velocity times 51 ms.
                const double lacked = coding.counts / std::sqrt(3.0) / 1500.0 *
                                      std::sqrt(static_cast<double>(pulse.FirstSample(b))) / 17.5 / std::sqrt(2.0);
                const double share = 0.01 + 3.0 * lacked;
                ExpectWithin("VMX", s.vmx, whole.vmx, share);
                ExpectAsWhole(s, whole, kForce, 0.01);
                ExpectWithin("EMX", s.emx, whole.emx, share);
                ExpectWithin("RMX", s.rmx, whole.rmx, share);
                ExpectWithin("RSP", s.rsp, whole.rsp, share);
                EXPECT_NEAR(Number(s.dfn), Number(whole.dfn), 0.2 + 3.0 * lacked * Number(whole.vmx) * 51.0)
                    << s.dfn << " against " << whole.dfn;
                EXPECT_NEAR(Number(s.bta), Number(whole.bta), 0.01);
            }
        }
    }

    // The W01 the field analyser writes, its samples in counts: a velocity
    // summed from its accelerometers, and a force whose zero line is the
    // mean of its gauges' first 80 samples. Begun inside its blow, or on
    // its rise's first step, it holds no rest to tell its first force
    // from: no value. Begun fewer
    // than 80 samples before its rise, its zero line takes in the pulse:
    // every value worked from the force is none, those of the
    // accelerometers alone (VMX, DMX, DFN) stand. Its rise at sample 84,
    // the zero line quiet, it gives the values of the whole record.
    const Bytes w01 = ReadBytes(Sample("P07-20.W01"));
    const W01Samples w01Samples = W01SamplesOf(w01);
    ASSERT_EQ(w01Samples.counts[3].size(), kQtvSamples);
    const Pulse w01Pulse(w01Samples.counts[2]);
    ASSERT_GT(w01Pulse.rise, 84);
    const int accelPeak = std::abs(*std::min_element(w01Samples.counts[0].begin(), w01Samples.counts[0].end()));
    const int gaugePeak = w01Samples.counts[2][static_cast<std::size_t>(w01Pulse.top)] - w01Samples.counts[2].front();
    constexpr Shown kFromForce[] = {{"FMX", &ResultSummary::fmx}, {"CSX", &ResultSummary::csx},
                                    {"RSP", &ResultSummary::rsp}, {"RMX", &ResultSummary::rmx},
                                    {"RSU", &ResultSummary::rsu}, {"TSX", &ResultSummary::tsx},
                                    {"EMX", &ResultSummary::emx}, {"BTA", &ResultSummary::bta}};
    for (std::size_t n = 0; n < std::size(kCodings); ++n) {
        const Coding& coding = kCodings[n];
        std::array<std::vector<int>, 4> coded;
        for (std::size_t k = 0; k < 4; ++k)
            coded[k] = CodedCounts(w01Samples.counts[k], coding, static_cast<std::uint32_t>(300 + 10 * n + k));
        const ResultSummary whole = SummaryOf(*open(".W01", W01With(w01, w01Samples, coded)));
        ASSERT_NE(whole.vmx, "") << whole.description;
        std::vector<Beginning> rows(std::begin(kBeginnings), std::end(kBeginnings));
        rows.insert(rows.begin(), {84, 0, false});
        for (const Beginning& b : rows) {
            const int first = w01Pulse.FirstSample(b);
            std::array<std::vector<int>, 4> later;
            for (std::size_t k = 0; k < 4; ++k)
                later[k] = LaterBy(coded[k], first);
            const ResultSummary s = SummaryOf(*open(".W01", W01With(w01, w01Samples, later)));
            SCOPED_TRACE(std::string("W01, ") + coding.name + ", the record begun " + b.Name() + ": " + s.description
                         + s.begunNote);
            if (b.Inside() || (b.before == 0 && s.vmx.empty())) {
                // No sample at rest before the blow, and a zero line that
                // takes the blow in: nothing tells the first force from
                // rest, nor a record begun inside its blow from one that
                // rises at its first sample (whose first step, under noise
                // of as many counts, may stand among its rest, and the
                // record then gives the accelerometers' values below).
                ExpectNoCaseValue(s, "the record holds no rest before its blow");
                continue;
            }
            // The noise the later record lacks before its rise, summed into
            // the whole's velocity, as for the QTV; the zero line of 80
            // noisy samples moves the force by 3 standard deviations of
            // their mean.
            const double lacked = coding.counts / std::sqrt(3.0) / accelPeak *
                                  std::sqrt(static_cast<double>(first)) / 17.5 / std::sqrt(2.0);
            const double share = 0.01 + 3.0 * lacked;
            ExpectWithin("VMX", s.vmx, whole.vmx, share);
            EXPECT_NEAR(Number(s.dmx), Number(whole.dmx), 0.2 + 3.0 * lacked * Number(whole.vmx) * 51.0);
            EXPECT_NEAR(Number(s.dfn), Number(whole.dfn), 0.2 + 3.0 * lacked * Number(whole.vmx) * 51.0);
            if (b.before < 80) {
                ExpectDashes(s, kFromForce);
                EXPECT_EQ(s.begunNote.rfind("The record's force takes its zero line from the mean of its first 80 "
                                            "samples",
                                            0),
                          0u);
                continue;
            }
            EXPECT_EQ(s.begunNote, "");
            const double zero = 0.01 + 3.0 * coding.counts / std::sqrt(3.0) / std::sqrt(80.0) / gaugePeak;
            for (const char* name : {"FMX", "CSX"})
                ExpectWithin(name, name[0] == 'F' ? s.fmx : s.csx, name[0] == 'F' ? whole.fmx : whole.csx,
                             zero + static_cast<double>(coding.counts) / gaugePeak);
            ExpectWithin("EMX", s.emx, whole.emx, zero + share);
        }
    }

    // The numbered text file stores the velocity itself, in counts: its
    // values are worked from what it holds wherever it begins.
    const NumberedText numbered = ReadNumbered(ReadBytes(Sample("P07-20.000")));
    ASSERT_GT(numbered.forceRow, numbered.velocityRow);
    const std::vector<int> velocity = BlockOf(numbered, numbered.velocityRow);
    const std::vector<int> force = BlockOf(numbered, numbered.forceRow);
    const Pulse counted(force);
    ASSERT_EQ(Pulse(velocity).rise, counted.rise);
    ASSERT_GT(counted.rise, 12);
    ASSERT_EQ(counted.HoldsOf({0, 10, false}), Holds::Rise);
    for (std::size_t n = 0; n < std::size(kCodings); ++n) {
        const Coding& coding = kCodings[n];
        NumberedText text = numbered;
        const std::vector<int> v = CodedCounts(velocity, coding, static_cast<std::uint32_t>(100 + n));
        const std::vector<int> f = CodedCounts(force, coding, static_cast<std::uint32_t>(200 + n));
        SetBlock(text, text.velocityRow, v);
        SetBlock(text, text.forceRow, f);
        const ResultSummary whole = SummaryOf(*open(".000", BytesOf(text)));
        ASSERT_NE(whole.vmx, "") << whole.description;
        for (const Beginning& b : kBeginnings) {
            SCOPED_TRACE(std::string(".000, ") + coding.name + ", the record begun " + b.Name());
            SetBlock(text, text.velocityRow, LaterBy(v, counted.FirstSample(b)));
            SetBlock(text, text.forceRow, LaterBy(f, counted.FirstSample(b)));
            const ResultSummary s = SummaryOf(*open(".000", BytesOf(text)));
            SCOPED_TRACE(s.description + s.begunNote);
            if (counted.HoldsOf(b) == Holds::Neither) {
                ExpectNoCaseValue(s, "the record begins inside its blow and holds no rise to its first peak");
                continue;
            }
            // The velocity as stored: what is read from it, and the force,
            // are the blow's.
            ExpectWithin("VMX", s.vmx, whole.vmx, 0.01);
            ExpectAsWhole(s, whole, kForce, 0.01);
            ExpectWithin("RSP", s.rsp, whole.rsp, 0.01);
            ExpectWithin("RMX", s.rmx, whole.rmx, 0.01);
            ExpectWithin("RSU", s.rsu, whole.rsu, 0.01);
            ExpectWithin("TSX", s.tsx, whole.tsx, 0.01);
            if (counted.HoldsOf(b) == Holds::Rise) {
                ExpectDashes(s, kFromStart);
                EXPECT_EQ(s.begunNote.rfind("The record begins inside its blow", 0), 0u);
                EXPECT_NE(s.begunNote.find("EMX, EFN, ETR, DMX, DFN, AMX and BTA are none"), std::string::npos);
                EXPECT_EQ(s.classItem, -1);
                continue;
            }
            EXPECT_EQ(s.begunNote, "");
            ExpectWithin("EMX", s.emx, whole.emx, 0.01);
            EXPECT_NEAR(Number(s.dfn), Number(whole.dfn), 0.2) << s.dfn << " against " << whole.dfn;
            // BETA reads the waves' change at single samples, which the
            // noise moves by its counts of 1/819.2 m/s against the peak.
            const double noise = coding.counts / 819.2 / Number(whole.vmx);
            EXPECT_NEAR(Number(s.bta), Number(whole.bta), 0.01 + 2.0 * noise);
        }
    }
}

// A numbered text file stores the velocity of every sample. Taken as its
// differences from the first sample, one sample's error moved every
// velocity by as much: P07-20.000 with that sample off by 2 % of the peak
// gave VMX 2.184 m/s for 2.228 and DFN 0.44 mm for 2.58. As stored, an
// error of the first sample moves VMX by nothing (it is not the peak) and
// the set by that sample alone (2 % of 2.23 m/s over 0.05 ms, 0.002 mm);
// noise of ±10 counts (0.012 m/s) moves VMX by a count at most and the set,
// summed over 1,024 samples of 0.05 ms, by 3 x 10 / √3 counts x √1024 x
// 0.05 ms = 0.034 mm at most. Saved as .000 again, the copy keeps every
// velocity it was opened with, the first sample's too.
TEST_F(BlowAnywhereInRecordTest, ANumberedFileKeepsTheVelocityItStores)
{
    const NumberedText numbered = ReadNumbered(ReadBytes(Sample("P07-20.000")));
    const std::vector<int> velocity = BlockOf(numbered, numbered.velocityRow);
    const int peak = *std::max_element(velocity.begin(), velocity.end());
    const auto openAs = [&](const std::vector<int>& v) {
        NumberedText text = numbered;
        SetBlock(text, text.velocityRow, v);
        const std::string path = folder / ("v-" + std::to_string(++written) + ".000");
        WriteBytes(path, BytesOf(text));
        auto frame = std::make_unique<FrameState>();
        EXPECT_TRUE(frame->OpenDataFile(path)) << path;
        return frame;
    };
    const ResultSummary stored = SummaryOf(*openAs(velocity));
    const double count = 1.0 / 819.2; // m/s
    struct Row {
        const char* name;
        std::vector<int> velocity;
        double vmx; // m/s the row may move VMX by
        double dfn; // mm
    };
    std::vector<Row> rows;
    std::vector<int> off = velocity;
    off[0] += peak / 50;
    rows.push_back({"the first sample off by 2 % of the peak", off, 0.005, 0.01});
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        std::vector<int> noisy = velocity;
        channelshapes::Noise noise(seed);
        for (int& v : noisy)
            v += noise.Next(-10, 10, false);
        rows.push_back({"±10 counts", noisy, 10.0 * count + 0.005, 0.034 + 0.01});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto frame = openAs(row.velocity);
        const ResultSummary s = SummaryOf(*frame);
        EXPECT_NEAR(Number(s.vmx), Number(stored.vmx), row.vmx);
        EXPECT_NEAR(Number(s.dfn), Number(stored.dfn), row.dfn);
        // The velocity shown at every sample is the one the file stores.
        const float* shown = frame->GetBlowRecord().GetAccelChannel(0)->GetVelocityData();
        for (std::size_t i = 0; i < row.velocity.size(); ++i)
            ASSERT_NEAR(shown[i], row.velocity[i] * count, 1e-4) << i;

        const std::string copy = folder / ("copy-" + std::to_string(++written) + ".000");
        ASSERT_TRUE(frame->SaveAs000File(copy, 0, 1, 0, 1));
        const std::vector<int> saved = BlockOf(ReadNumbered(ReadBytes(copy)), numbered.velocityRow);
        for (std::size_t i = 0; i < row.velocity.size(); ++i)
            ASSERT_NEAR(saved[i], row.velocity[i], 1) << i;
    }
}

namespace {

// Every value a record begun inside its blow may lack, as Result Info
// shows it.
constexpr Shown kBegunShown[] = {{"VMX", &ResultSummary::vmx}, {"RSP", &ResultSummary::rsp},
                                 {"RMX", &ResultSummary::rmx}, {"RSU", &ResultSummary::rsu},
                                 {"TSX", &ResultSummary::tsx}, {"EMX", &ResultSummary::emx},
                                 {"DMX", &ResultSummary::dmx}, {"DFN", &ResultSummary::dfn},
                                 {"BTA", &ResultSummary::bta}, {"FMX", &ResultSummary::fmx},
                                 {"CSX", &ResultSummary::csx}};

// A value none: the dash of a value the record cannot give, or nothing at
// all where the blow has no CASE value.
bool NoneShown(const std::string& shown)
{
    return shown.empty() || shown == kNoValueDash;
}

// The tolerance of a copy's value against the record's: the counts each
// format stores its samples in move no value by more.
double CopyTolerance(const char* name, double record)
{
    if (std::string(name) == "DFN" || std::string(name) == "DMX")
        return 0.2;
    if (std::string(name) == "BTA")
        return 0.02;
    return 0.01 * std::fabs(record) + 0.005;
}

} // namespace

// A copy keeps what its record holds. The formats that sum an
// accelerometer's velocity keep no mark of where their record began, and
// their writers store a velocity kept at the first sample as that sample's
// acceleration, which their readers take for a rise from rest within it:
// P07-20.000 begun at its peak, which gives no value, reopened from its QTV
// copy with BETA 0.66 and a defective class; begun 20 % into its rise it
// gives no DFN, and its QTV copy gave 2.327 mm. Begun 20, 45, 50 and 80 %
// into the rise, at the peak, and held on a flat top for 70 % of the
// record, saved by Save As as QTV, VMD, VMD3, W01 and .000 (the window's
// command, through the list it shows): every copy either reopens with each
// value the record gives (within the counts it is stored in), none where
// the record has none, and none elsewhere only where the list shown
// before writing said so; or the save is refused with why, and the file
// already at the target stays as it was. A copy of the record begun before
// its blow is written and reopens with its values.
TEST_F(BlowAnywhereInRecordTest, ACopyKeepsWhereItsRecordBegan)
{
    const NumberedText numbered = ReadNumbered(ReadBytes(Sample("P07-20.000")));
    const std::vector<int> velocity = BlockOf(numbered, numbered.velocityRow);
    const std::vector<int> force = BlockOf(numbered, numbered.forceRow);
    const Pulse counted(force);
    ASSERT_GT(counted.top, counted.rise + 10);

    struct Row {
        std::string name;
        std::vector<int> velocity;
        std::vector<int> force;
        bool inside;
    };
    std::vector<Row> rows;
    rows.push_back({"begun 20 samples before its rise", LaterBy(velocity, counted.rise - 20),
                    LaterBy(force, counted.rise - 20), false});
    for (const int percent : {20, 45, 50, 80}) {
        const int first = counted.rise + (counted.top - counted.rise) * percent / 100;
        rows.push_back({"begun " + std::to_string(percent) + " % into its rise", LaterBy(velocity, first),
                        LaterBy(force, first), true});
    }
    rows.push_back({"begun at its peak", LaterBy(velocity, counted.top), LaterBy(force, counted.top), true});
    // Its force and velocity held at their tops for 70 % of the record, then
    // the blow's fall.
    const auto flatTop = [&](const std::vector<int>& x) {
        const std::size_t held = x.size() * 7 / 10;
        std::vector<int> y(x.size());
        for (std::size_t i = 0; i < y.size(); ++i)
            y[i] = x[i < held ? static_cast<std::size_t>(counted.top)
                              : std::min(x.size() - 1, static_cast<std::size_t>(counted.top) + i - held)];
        return y;
    };
    rows.push_back({"held on its flat top for 70 % of the record", flatTop(velocity), flatTop(force), true});

    RecordingMessageSink sink;
    constexpr const char* kFormats[] = {"QTV", "VMD", "VMD3", "W01", "000"};
    const std::string untouched = "the file that was there";
    int refused = 0;
    int kept = 0;
    const auto walkCopies = [&](FrameState& frame, const std::string& name, bool inside) {
        const ResultSummary record = SummaryOf(frame);
        // The table walks records begun inside their blow that give some
        // values, and those that give none.
        if (inside) {
            EXPECT_NE(record.description + record.begunNote, "") << name;
        }
        for (const char* format : kFormats) {
            SCOPED_TRACE(std::string(format) + " copy of " + name + ": " + record.description + record.begunNote);
            const std::string target = folder / ("copy-" + std::to_string(++written) + "." + format);
            WriteBytes(target, Bytes(untouched.begin(), untouched.end()));
            SaveAsChoice choice;
            choice.SetFileName(target, appSettings().m_nSensorMode);
            choice.ChooseFirstChannels(frame.GetBlowRecord());
            sink.clear();
            const bool saved = frame.OnSaveAs(choice);
            std::string said;
            for (const RecordingMessageSink::Message& m : sink.messages())
                said += m.text + "\n";
            if (!saved) {
                ++refused;
                EXPECT_TRUE(inside);
                EXPECT_NE(said.find("Nothing was written"), std::string::npos) << said;
                EXPECT_NE(said.find("the record begins inside its blow"), std::string::npos) << said;
                const Bytes there = ReadBytes(target);
                EXPECT_EQ(std::string(there.begin(), there.end()), untouched);
                continue;
            }
            ++kept;
            // The copy opened beside the record takes the program's file
            // type with it; the record keeps its own.
            const AppSettings settings = appSettings();
            auto copy = std::make_unique<FrameState>();
            ASSERT_TRUE(copy->OpenDataFile(target));
            const ResultSummary s = SummaryOf(*copy);
            appSettings() = settings;
            SCOPED_TRACE("the copy: " + s.description + s.begunNote + "\nthe list before writing: " + said);
            // A copy that opens with no CASE value where its record has
            // them is said to before it is written, not as a few values.
            if (!NoneShown(record.vmx) && NoneShown(s.vmx) && NoneShown(s.fmx)) {
                EXPECT_NE(said.find("no CASE value"), std::string::npos) << said;
            }
            for (const Shown& v : kBegunShown) {
                const std::string& mine = record.*v.field;
                const std::string& theirs = s.*v.field;
                if (NoneShown(mine)) {
                    EXPECT_TRUE(NoneShown(theirs)) << v.name << " " << theirs << " from a record that has none";
                    continue;
                }
                if (NoneShown(theirs)) {
                    EXPECT_TRUE(said.find(v.name) != std::string::npos
                                || said.find("no CASE value") != std::string::npos)
                        << v.name << " none unsaid";
                    continue;
                }
                // A format without Jc reopens the capacities with its own,
                // which the list names.
                const bool byJc = std::string(v.name) == "RSP" || std::string(v.name) == "RMX"
                                  || std::string(v.name) == "RSU";
                if (byJc && said.find("Jc (") != std::string::npos)
                    continue;
                EXPECT_NEAR(Number(theirs), Number(mine), CopyTolerance(v.name, Number(mine)))
                    << v.name << ": " << theirs << " against " << mine;
            }
            if (record.classItem < 0) {
                EXPECT_EQ(s.classItem, -1);
            }
            if (!inside) {
                EXPECT_NE(s.vmx, "");
            }
        }
    };
    for (const Row& row : rows) {
        NumberedText text = numbered;
        SetBlock(text, text.velocityRow, row.velocity);
        SetBlock(text, text.forceRow, row.force);
        const std::string source = folder / ("record-" + std::to_string(++written) + ".000");
        WriteBytes(source, BytesOf(text));
        auto frame = std::make_unique<FrameState>();
        ASSERT_TRUE(frame->OpenDataFile(source)) << row.name;
        walkCopies(*frame, "the .000 " + row.name, row.inside);
    }
    // An accelerometer's record begun inside its blow lacks the pile's
    // speed at its first sample; a .000 copy would store the velocity as
    // the pile's.
    const Bytes qtv = ReadBytes(Sample("P07-20.QTV"));
    const QtvChannels stored = QtvStored(qtv);
    const Pulse pulse(stored[kQtvE1]);
    for (const int percent : {0, 30, 50}) {
        const int first = percent == 0 ? pulse.rise - 20 : pulse.rise + (pulse.top - pulse.rise) * percent / 100;
        QtvChannels later;
        for (std::size_t k = 0; k < kQtvChannels; ++k)
            later[k] = LaterBy(stored[k], first);
        const std::string source = folder / ("record-" + std::to_string(++written) + ".QTV");
        WriteBytes(source, QtvWith(qtv, later));
        auto frame = std::make_unique<FrameState>();
        ASSERT_TRUE(frame->OpenDataFile(source));
        walkCopies(*frame, "the QTV begun " + std::to_string(percent) + " % into its rise", percent > 0);
    }
    // Both ends of the door are walked.
    EXPECT_GT(refused, 0);
    EXPECT_GT(kept, 0);
}
