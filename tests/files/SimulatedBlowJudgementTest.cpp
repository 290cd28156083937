// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// Which channels measured a blow is told by what was recorded, however the
// record begins and however clean or noisy it is. The sample pile's last
// blow, made by the project's pile simulator, recorded by two gauges and
// two accelerometers: e1 and A1 given the blow, e2 a twenty-fifth of it
// (60 counts at its peak, a soft blow in ±30 counts of noise) and A2 only
// its converter's noise (zeros where there is none): the record
// begun 12, 3 or 0 samples before the rise or 10, 30 or 60 % into the
// force pulse; its samples as simulated, coded in whole counts of a 12-bit
// converter over the blow's range, or with noise of ±3 or ±30 counts; with
// and without a spike of 150 counts 20 samples before the record's end.
// Written as VMD and QTV by the program's writers, as the field analyser
// writes its W01 record, and as a .000 (one force, one velocity) by Save
// As, and opened through the open routine: each channel is live exactly
// where it was given the blow.
#include "FrameState.h"

#include "CBlowRecord.h"
#include "ChannelShapes.h"
#include "DrivingSample.h"
#include "FileBytes.h"
#include "GaugeChannels.h"
#include "InstrumentW01.h"
#include "OpenFixture.h"
#include "ResultSummary.h"
#include "SampleWriter.h"
#include "SimulatedBlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kN = 1024;
constexpr float kDt = 0.05f;
// The ram lands 12 samples into the simulated record.
constexpr float kOnset = 12 * kDt;

struct Start {
    const char* name;
    int before;  // samples before the rise, when percentInto is 0
    int percentInto;
};
constexpr Start kStarts[] = {{"12 samples before the rise", 12, 0}, {"3 samples before the rise", 3, 0},
                             {"at the rise", 0, 0},                 {"10 % into the pulse", 0, 10},
                             {"30 % into the pulse", 0, 30},        {"60 % into the pulse", 0, 60}};

struct NoiseLevel {
    const char* name;
    bool coded; // whole counts of the converter
    int counts; // noise either way
};
constexpr NoiseLevel kNoises[] = {
    {"as simulated", false, 0}, {"coded in counts", true, 0}, {"±3 counts", true, 3}, {"±30 counts", true, 30}};

// The first sample of the simulated force off 0, and the force pulse's
// length from there to where it falls below a tenth of its peak.
std::pair<int, int> PulseOf(const std::vector<float>& force)
{
    const auto rise = static_cast<int>(std::find_if(force.begin(), force.end(), [](float f) { return f > 0.0f; })
                                       - force.begin());
    const auto peak = std::max_element(force.begin(), force.end());
    const auto fall = std::find_if(peak, force.end(), [top = *peak](float f) { return f < top / 10.0f; });
    return {rise, static_cast<int>(fall - force.begin()) - rise};
}

// The blow recorded from `cut` samples into a record whose ram lands at
// kOnset: simulated over kN + cut samples, so that the record still ends
// where the simulator brought the pile to rest, and its first `cut` left
// out.
SimulatedBlow RecordedFrom(const DrivingSample::Blow& blow, int cut)
{
    SimulatedBlow simulated;
    EXPECT_TRUE(simulated.Simulate(blow, kN + cut, kDt, kOnset));
    simulated.force.erase(simulated.force.begin(), simulated.force.begin() + cut);
    simulated.velocity.erase(simulated.velocity.begin(), simulated.velocity.begin() + cut);
    simulated.onset -= static_cast<float>(cut) * kDt;
    return simulated;
}

// A channel as its converter records it: `live` (empty for a converter
// given no blow) in counts of `count`, coded and noised, with the spike.
std::vector<float> Recorded(const std::vector<float>& live, float count, const NoiseLevel& noise, bool spike,
                            channelshapes::Noise& draws)
{
    std::vector<float> x = live.empty() ? std::vector<float>(kN, 0.0f) : live;
    for (float& v : x) {
        if (noise.coded)
            v = std::round(v / count) * count;
        if (noise.counts > 0)
            v += static_cast<float>(draws.Next(-noise.counts, noise.counts, false)) * count;
    }
    if (spike)
        x[kN - 20] += 150.0f * count;
    return x;
}

// The largest sample's size (a record begun on its pulse starts off 0).
float LargestOf(const std::vector<float>& x)
{
    float peak = 0.0f;
    for (const float v : x)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

class SimulatedBlowJudgementTest : public openfix::OpenGround {
protected:
    openfix::TempFolder folder;

    std::unique_ptr<FrameState> Open(const std::string& path)
    {
        auto frame = std::make_unique<FrameState>();
        EXPECT_TRUE(frame->OpenDataFile(path)) << path;
        return frame;
    }
};

} // namespace

TEST_F(SimulatedBlowJudgementTest, EachChannelIsLiveExactlyWhereItWasGivenTheBlow)
{
    const DrivingSample::Blow blow = DrivingSample::MakeBlows().back();
    SimulatedBlow whole;
    ASSERT_TRUE(whole.Simulate(blow, kN, kDt, kOnset));
    const auto [rise, pulse] = PulseOf(whole.force);
    ASSERT_GE(rise, 12);
    ASSERT_GT(pulse, 20);

    unsigned seed = 1;
    for (const Start& start : kStarts) {
        const int cut = rise - start.before + pulse * start.percentInto / 100;
        const SimulatedBlow simulated = RecordedFrom(blow, cut);
        for (const NoiseLevel& noise : kNoises) {
            for (const bool spike : {false, true}) {
                const std::string cell = std::string(start.name) + ", " + noise.name + (spike ? ", a spike" : "");
                SCOPED_TRACE(cell);
                auto writer = std::make_unique<SampleWriter>();
                ASSERT_TRUE(writer->LoadBlow(blow, simulated, kDt, "P07"));
                channelshapes::Noise draws(++seed);
                const std::vector<float> strain = simulated.Strain(1.0f, 0.0f, kDt);
                const std::vector<float> accel = simulated.Acceleration(1.0f, kDt);
                // A count of a 12-bit converter over the blow's range.
                const float strainCount = LargestOf(strain) / 1500.0f;
                const float accelCount = LargestOf(accel) / 1500.0f;
                GaugeChannels gauges;
                gauges.strain1 = Recorded(strain, strainCount, noise, spike, draws);
                std::vector<float> soft = strain;
                for (float& v : soft)
                    v /= 25.0f;
                gauges.strain2 = Recorded(soft, strainCount, noise, spike, draws);
                gauges.accel1 = Recorded(accel, accelCount, noise, spike, draws);
                gauges.accel2 = Recorded({}, accelCount, noise, spike, draws);
                gauges.strainSensitivity = DrivingSample::kStrainSensitivity;
                gauges.accelSensitivity = DrivingSample::kAccelSensitivity;
                ASSERT_TRUE(gauges.LoadInto(writer->GetFrame()));

                InstrumentW01Blow w01;
                w01.project = "Judgement";
                w01.pileId = "P07";
                w01.clock = blow.testTime;
                w01.area = DrivingSample::kArea;
                w01.waveSpeed = DrivingSample::kWaveSpeed;
                w01.density = DrivingSample::kDensity;
                w01.jc = DrivingSample::kJc;
                w01.testLength = DrivingSample::kTestLength;
                w01.dt = kDt;
                w01.accelSensitivity = {DrivingSample::kAccelSensitivity, DrivingSample::kAccelSensitivity};
                w01.strainSensitivity = {DrivingSample::kStrainSensitivity, DrivingSample::kStrainSensitivity};
                w01.acceleration = {gauges.accel1, gauges.accel2};
                w01.strain = {gauges.strain1, gauges.strain2};

                const std::string stem = folder / ("blow-" + std::to_string(seed));
                ASSERT_TRUE(writer->WriteVmd(stem + ".VMD"));
                writer->WriteQtv(stem + ".QTV");
                filebytes::WriteBytes(stem + ".W01", InstrumentW01Image(w01));
                for (const char* ext : {".VMD", ".QTV", ".W01"}) {
                    SCOPED_TRACE(ext);
                    const auto frame = Open(stem + ext);
                    const CBlowRecord& rec = frame->GetBlowRecord();
                    EXPECT_TRUE(rec.GetStrainChannel(0)->IsMeasured());
                    EXPECT_TRUE(rec.GetStrainChannel(1)->IsMeasured());
                    EXPECT_TRUE(rec.GetAccelChannel(0)->IsMeasured());
                    EXPECT_TRUE(rec.GetAccelChannel(1)->RecordedNothing());
                }
                // A .000 keeps the force and the velocity of the channels
                // that measured the blow.
                writer->Write000(stem + ".000");
                const auto frame = Open(stem + ".000");
                const CBlowRecord& rec = frame->GetBlowRecord();
                EXPECT_TRUE(rec.GetStrainChannel(0)->IsMeasured());
                EXPECT_TRUE(rec.GetAccelChannel(0)->IsMeasured());
            }
        }
    }
}

// A trigger that came late begins the record on the flat top of its blow's
// pulse: 2,000 kN for 4 ms with ZV equal to the force (no resistance before
// the record ends), the record beginning 40 samples into it, the force and
// the velocity falling to rest together in one or two samples and held
// there. Written as VMD and QTV (acceleration) and as a .000 (velocity) by
// the program's writers and opened through the open routine: every gauge
// and accelerometer measured the blow, and Result Info says that the record
// begins inside its blow, its first sample's force the whole of its peak,
// not that a channel recorded nothing. (The W01 copy takes its zero line from
// its first 80 samples, which such a record does not hold at rest.)
TEST_F(SimulatedBlowJudgementTest, ARecordBegunOnItsFlatTopSaysWhereItBegins)
{
    constexpr int kWidth = 80;
    constexpr int kInto = 40;
    constexpr float kTop = 2000.0f; // kN
    const float impedance = DrivingSample::kDensity * DrivingSample::kWaveSpeed * DrivingSample::kArea;
    const DrivingSample::Blow blow = DrivingSample::MakeBlows().back();
    for (const int fall : {1, 2}) {
        SCOPED_TRACE("falling in " + std::to_string(fall) + " samples");
        SimulatedBlow top;
        top.force.assign(kN, 0.0f);
        for (int k = kInto; k < kWidth; ++k) {
            const int inward = std::min(k + 1, kWidth - k);
            top.force[static_cast<std::size_t>(k - kInto)] =
                kTop * std::min(1.0f, static_cast<float>(inward) / static_cast<float>(fall));
        }
        top.velocity = top.force;
        for (float& v : top.velocity)
            v /= impedance;
        top.onset = 0.0f;
        auto writer = std::make_unique<SampleWriter>();
        ASSERT_TRUE(writer->LoadBlow(blow, top, kDt, "P07"));
        GaugeChannels gauges;
        gauges.strain1 = top.Strain(1.0f, 0.0f, kDt);
        gauges.strain2 = gauges.strain1;
        gauges.accel1 = top.Acceleration(1.0f, kDt);
        gauges.accel2 = gauges.accel1;
        gauges.strainSensitivity = DrivingSample::kStrainSensitivity;
        gauges.accelSensitivity = DrivingSample::kAccelSensitivity;
        ASSERT_TRUE(gauges.LoadInto(writer->GetFrame()));
        const std::string stem = folder / ("top-" + std::to_string(fall));
        ASSERT_TRUE(writer->WriteVmd(stem + ".VMD"));
        writer->WriteQtv(stem + ".QTV");
        writer->Write000(stem + ".000");
        for (const char* ext : {".VMD", ".QTV", ".000"}) {
            SCOPED_TRACE(ext);
            const auto frame = Open(stem + ext);
            const CBlowRecord& rec = frame->GetBlowRecord();
            const int pairs = std::string(ext) == ".000" ? 1 : 2;
            for (int k = 0; k < pairs; ++k) {
                EXPECT_TRUE(rec.GetStrainChannel(k)->IsMeasured()) << k;
                EXPECT_TRUE(rec.GetAccelChannel(k)->IsMeasured()) << k;
            }
            const std::optional<ResultSummary> info =
                ComputeResultSummary(*frame, FrameState::ModeOriginalWaves, [](float kN) { return kN; });
            ASSERT_TRUE(info.has_value());
            EXPECT_EQ(info->description.rfind("the record begins inside its blow", 0), 0u) << info->description;
            EXPECT_NE(info->description.find("its first sample's force is 100 % of its peak"), std::string::npos)
                << info->description;
        }
    }
}
