// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// A channel counts only where it measured the blow, on every path that uses
// it. The sample pile P12 with one channel (e1, e2, A1 or A2) holding each
// shape a field channel takes: opened, and written by every format of Save
// As and opened again, the blow gives what it gives with that channel
// marked absent (its sensitivity 0) when the channel measured no blow, to
// every consumer: Result Info's CASE values, BETA and class, the force and
// ZV the CASE computation and the signal matching work on, the averaged
// waves and the pile-driving monitor's values. A live channel is kept.
#include "FrameState.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "ChannelShapes.h"
#include "DataFileType.h"
#include "DrivingBlowValues.h"
#include "DrivingRecordJob.h"
#include "FileBytes.h"
#include "MessageSink.h"
#include "OpenFixture.h"
#include "ResultSummary.h"
#include "SaveAsChoice.h"
#include "TestPaths.h"
#include "VmdxSampleLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using filebytes::Bytes;
using filebytes::ReadBytes;
using filebytes::WriteBytes;

// Channel (0 A1 … 3 A4, 4 e1 … 7 e4) of P12's blow as stored.
std::vector<float> StoredChannel(const Bytes& bytes, int channel)
{
    std::vector<float> x(vmdxlayout::kSamples);
    std::memcpy(x.data(), bytes.data() + vmdxlayout::SampleAt(1, channel), 4 * x.size());
    return x;
}

void StoreChannel(Bytes& bytes, int channel, const std::vector<float>& x)
{
    std::memcpy(bytes.data() + vmdxlayout::SampleAt(1, channel), x.data(), 4 * x.size());
}

// The first sample a twentieth of the way to the channel's largest.
int ImpactOf(const std::vector<float>& x)
{
    const float peak = channelshapes::PeakOf(x);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::fabs(x[i] - x.front()) > peak / 20.0f)
            return static_cast<int>(i);
    }
    return 0;
}

struct Slot {
    const char* name;
    int channel;     // as stored
    int partner;     // the other of its pair
    std::size_t sensitivity; // in the blow header: A1..A4 at 120, e1..e4 at 168
    bool strain;
    int index;       // in the blow record
};

constexpr Slot kSlots[] = {
    {"e1", 4, 5, 168, true, 0},
    {"e2", 5, 4, 168 + 4, true, 1},
    {"A1", 0, 1, 120, false, 0},
    {"A2", 1, 0, 120 + 4, false, 1},
};

// What the blow gives: Result Info's values, the computation's force and
// ZV (what the fit is built from), the averaged waves and the monitor's row.
struct Given {
    ResultSummary summary;
    std::vector<float> force;
    std::vector<float> zv;
    std::vector<float> averageForce;
    std::vector<float> averageZv;
    std::vector<float> monitor;
};

Given GivenBy(FrameState& frame)
{
    Given g;
    const std::optional<ResultSummary> s =
        ComputeResultSummary(frame, FrameState::ModeOriginalWaves, [](float kN) { return kN; });
    EXPECT_TRUE(s.has_value());
    if (s)
        g.summary = *s;
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(frame);
    const int n = calc->GetCount();
    for (int i = 0; i < n; ++i) {
        g.force.push_back(calc->GetForceSeries().ValueAt(i));
        g.zv.push_back(calc->GetZVSeries().ValueAt(i));
    }
    const CBlowRecord& rec = frame.GetBlowRecord();
    for (int i = 0; i < rec.GetCount(); ++i) {
        g.averageForce.push_back(rec.GetDerivedData(CBlowRecord::kAvgForce)[i]);
        g.averageZv.push_back(rec.GetDerivedData(CBlowRecord::kAvgZv)[i]);
    }
    DrivingRecordJob job(frame);
    if (job.Run() && !job.Values().empty()) {
        const DrivingBlowValues& v = job.Values().front();
        g.monitor = {v.fmx, v.rsp, v.rmx, v.emx, v.csx, v.csi, v.tsx};
    }
    return g;
}

// Every value the engineer and the analyses read, the same.
void ExpectSameBlow(const Given& a, const Given& b)
{
    const ResultSummary& x = a.summary;
    const ResultSummary& y = b.summary;
    EXPECT_EQ(x.rsp, y.rsp);
    EXPECT_EQ(x.rmx, y.rmx);
    EXPECT_EQ(x.rsu, y.rsu);
    EXPECT_EQ(x.fmx, y.fmx);
    EXPECT_EQ(x.vmx, y.vmx);
    EXPECT_EQ(x.emx, y.emx);
    EXPECT_EQ(x.dmx, y.dmx);
    EXPECT_EQ(x.dfn, y.dfn);
    EXPECT_EQ(x.csx, y.csx);
    EXPECT_EQ(x.tsx, y.tsx);
    EXPECT_EQ(x.bta, y.bta);
    EXPECT_EQ(x.classItem, y.classItem);
    EXPECT_EQ(x.drift, y.drift);
    EXPECT_EQ(a.force, b.force);
    EXPECT_EQ(a.zv, b.zv);
    EXPECT_EQ(a.averageForce, b.averageForce);
    EXPECT_EQ(a.averageZv, b.averageZv);
    EXPECT_EQ(a.monitor, b.monitor);
}

class ChannelJudgementTableTest : public openfix::OpenGround {
protected:
    openfix::TempFolder folder;
    const Bytes p12 = ReadBytes(Sample("P12.VMD"));
    RecordingMessageSink sink;

    std::unique_ptr<FrameState> Open(const std::string& path)
    {
        auto frame = std::make_unique<FrameState>();
        EXPECT_TRUE(frame->OpenDataFile(path)) << path;
        return frame;
    }

    // The blow written by Save As in the format of the extension, as the
    // command writes it (the channels it offers, the list before writing
    // answered Save), and opened again.
    std::unique_ptr<FrameState> SavedAndReopened(FrameState& frame, const std::string& name, const std::string& ext)
    {
        SaveAsChoice choice;
        choice.SetFileName(folder / (name + "." + ext), appSettings().m_nSensorMode);
        choice.ChooseFirstChannels(frame.GetBlowRecord());
        sink.clear();
        EXPECT_TRUE(frame.OnSaveAs(choice)) << choice.GetTargetPath() << "\n" << ListBeforeSaving();
        // X01 records are written for other analysers; the program does
        // not open them.
        if (DataFileType::GetPathType(choice.GetTargetPath()) == DataFileType::X01)
            return nullptr;
        return Open(choice.GetTargetPath());
    }

    // What the list shown before the save said.
    std::string ListBeforeSaving() const
    {
        std::string text;
        for (const RecordingMessageSink::Message& m : sink.messages())
            text += m.text + "\n";
        return text;
    }
};

} // namespace

TEST_F(ChannelJudgementTableTest, AChannelCountsOnlyWhereItMeasuredTheBlowInEveryFormatAndConsumer)
{
    for (const Slot& slot : kSlots) {
        const std::vector<float> live = StoredChannel(p12, slot.partner);
        // A count of a 12-bit converter over the blow's range.
        const float count = channelshapes::PeakOf(live) / 1500.0f;
        const channelshapes::Blow blow{live, ImpactOf(live), count};

        // The reference: the same blow with the channel marked absent.
        Bytes absentBytes = p12;
        const float zero = 0.0f;
        std::memcpy(absentBytes.data() + vmdxlayout::kFirstBlow + slot.sensitivity, &zero, 4);
        const std::string absentName = std::string("absent-") + slot.name;
        WriteBytes(folder / (absentName + ".VMD"), absentBytes);
        const auto absent = Open(folder / (absentName + ".VMD"));
        const Given absentGiven = GivenBy(*absent);
        std::vector<Given> absentCopies;
        for (const std::string& ext : SaveAsChoice::Extensions()) {
            const auto copy = SavedAndReopened(*absent, absentName + "-copy", ext);
            absentCopies.push_back(copy != nullptr ? GivenBy(*copy) : Given{});
        }

        int shapeNumber = 0;
        for (const channelshapes::Shape& shape : channelshapes::Shapes()) {
            ++shapeNumber;
            SCOPED_TRACE(std::string(shape.name) + " as " + slot.name);
            Bytes bytes = p12;
            StoreChannel(bytes, slot.channel, shape.make(blow));
            const std::string name = std::string("shaped-") + slot.name;
            WriteBytes(folder / (name + ".VMD"), bytes);
            const auto shaped = Open(folder / (name + ".VMD"));
            const CBlowRecord& rec = shaped->GetBlowRecord();
            const CChannelBase& judged = slot.strain ? static_cast<const CChannelBase&>(*rec.GetStrainChannel(slot.index))
                                                     : *rec.GetAccelChannel(slot.index);
            ASSERT_EQ(judged.IsMeasured(), shape.measured);
            const Given given = GivenBy(*shaped);
            if (!shape.measured) {
                ExpectSameBlow(given, absentGiven);
                EXPECT_NE(given.summary.channelsNote.find(std::string(slot.name) + " recorded nothing"),
                          std::string::npos)
                    << given.summary.channelsNote;
            } else {
                EXPECT_EQ(given.summary.channelsNote, "");
            }

            std::size_t format = 0;
            for (const std::string& ext : SaveAsChoice::Extensions()) {
                SCOPED_TRACE(ext);
                const std::string written = name + "-" + std::to_string(shapeNumber);
                const auto reopened = SavedAndReopened(*shaped, written, ext);
                const std::string list = ListBeforeSaving();
                if (reopened != nullptr) {
                    const Given again = GivenBy(*reopened);
                    if (!shape.measured)
                        ExpectSameBlow(again, absentCopies[format]);
                    else
                        EXPECT_EQ(again.summary.channelsNote, "");
                }
                // A .000 keeps one force and one velocity: the list says
                // which channels it averages and which it leaves out.
                if (ext == "000") {
                    const char kind = slot.strain ? 'E' : 'A';
                    const std::string leftOut = std::string(1, kind) + std::to_string(slot.index + 1)
                                                + " recorded nothing and is left out";
                    EXPECT_EQ(list.find(leftOut) != std::string::npos, !shape.measured) << list;
                    EXPECT_NE(list.find(shape.measured || !slot.strain ? "the force is the mean of E1 and E2"
                                                                          : "the force is E"),
                              std::string::npos)
                        << list;
                }
                ++format;
            }
        }
    }
}

namespace {

// A block of a .000 record (the 1,024 counts after "VEL:" or "FOR:")
// replaced by the counts given.
std::string WithBlockCounts(const std::string& text, const char* tag, const std::vector<int>& counts)
{
    const std::size_t marker = text.find(tag);
    EXPECT_NE(marker, std::string::npos);
    const std::size_t from = text.find('\n', marker) + 1;
    std::string block;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        char value[8];
        std::snprintf(value, sizeof value, "%5d", counts[i]);
        block += value;
        if (i % 16 == 15)
            block += "\r\n";
    }
    std::size_t to = from;
    for (int line = 0; line < 64; ++line)
        to = text.find('\n', to) + 1;
    return text.substr(0, from) + block + text.substr(to);
}

std::string WithForceCounts(const std::string& text, const std::vector<int>& counts)
{
    return WithBlockCounts(text, "FOR:", counts);
}

} // namespace

// A .000 force block of −1/0/+1 counts (and of noise of a few counts) was
// judged only after the reader had converted it, and opened with FMX 1.91
// kN beside capacities of 1,393 kN. It is judged on the file's counts: the
// blow has no force and says so; a block of the blow's own counts opens.
TEST_F(ChannelJudgementTableTest, ANumberedFileIsJudgedOnItsCounts)
{
    const Bytes source = ReadBytes(Sample("P07-20.000"));
    const std::string text(source.begin(), source.end());
    channelshapes::Noise noise(7);
    std::vector<int> flicker(1024);
    std::vector<int> electrical(1024);
    for (std::size_t i = 0; i < flicker.size(); ++i) {
        flicker[i] = noise.Next(-1, 1, false);
        electrical[i] = noise.Next(2, 5, true);
    }
    for (const auto& [name, counts] : {std::pair{"flicker", flicker}, std::pair{"noise", electrical}}) {
        SCOPED_TRACE(name);
        const std::string path = folder / (std::string(name) + ".000");
        const std::string changed = WithForceCounts(text, counts);
        WriteBytes(path, Bytes(changed.begin(), changed.end()));
        const auto frame = Open(path);
        EXPECT_TRUE(frame->GetBlowRecord().GetStrainChannel(0)->RecordedNothing());
        EXPECT_TRUE(frame->GetBlowRecord().GetAccelChannel(0)->IsMeasured());
        const std::optional<ResultSummary> s =
            ComputeResultSummary(*frame, FrameState::ModeOriginalWaves, [](float kN) { return kN; });
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->fmx, "");
        EXPECT_EQ(s->rsp, "");
        EXPECT_NE(s->description.find("the force channels e1 and e2 recorded nothing"), std::string::npos)
            << s->description;
    }
    const auto original = Open(Sample("P07-20.000"));
    EXPECT_TRUE(original->GetBlowRecord().GetStrainChannel(0)->IsMeasured());
}

namespace {

// The 1,024 counts of a .000 record's force block.
std::vector<int> ForceCounts(const std::string& text)
{
    const std::size_t marker = text.find("FOR:");
    EXPECT_NE(marker, std::string::npos);
    std::istringstream block(text.substr(text.find('\n', marker) + 1));
    std::vector<int> counts(1024);
    for (int& c : counts)
        block >> c;
    return counts;
}

} // namespace

// A soft force in a .000 record, 30 counts at its peak in noise of ±30
// counts, its velocity at full strength, 156 samples before the impact:
// its power over its own pulse stands far above the rest's (a mean square
// of about 30² / 2 over the pulse against noise whose squares spread by
// about 270), yet it was weighed over the span of the velocity's far
// longer blow and "the force channels e1 and e2 recorded nothing". It is
// live in every draw; the same noise alone is not.
TEST_F(ChannelJudgementTableTest, ASoftForceOfANumberedFileIsWeighedOverItsOwnPulse)
{
    const Bytes source = ReadBytes(Sample("P07-20.000"));
    const std::string text(source.begin(), source.end());
    const std::vector<int> full = ForceCounts(text);
    const int peak = *std::max_element(full.begin(), full.end());
    ASSERT_GT(peak, 1000);
    ASSERT_EQ(std::find_if(full.begin(), full.end(), [](int c) { return c != 0; }) - full.begin(), 156);
    for (std::uint32_t draw = 1; draw <= 3; ++draw) {
        SCOPED_TRACE("noise draw " + std::to_string(draw));
        channelshapes::Noise noise(draw * 31337u);
        std::vector<int> soft(full.size());
        std::vector<int> alone(full.size());
        for (std::size_t i = 0; i < soft.size(); ++i) {
            soft[i] = static_cast<int>(std::lround(30.0 * full[i] / peak)) + noise.Next(-30, 30, false);
            alone[i] = noise.Next(-30, 30, false);
        }
        for (const auto& [name, counts, live] :
             {std::tuple{"soft", soft, true}, std::tuple{"noise alone", alone, false}}) {
            SCOPED_TRACE(name);
            const std::string path = folder / (std::string("soft-") + std::to_string(draw) + ".000");
            const std::string changed = WithForceCounts(text, counts);
            WriteBytes(path, Bytes(changed.begin(), changed.end()));
            const auto frame = Open(path);
            EXPECT_EQ(frame->GetBlowRecord().GetStrainChannel(0)->IsMeasured(), live);
            EXPECT_TRUE(frame->GetBlowRecord().GetAccelChannel(0)->IsMeasured());
        }
    }
}

namespace {

// The counts of a .000 record's block (after "VEL:" or "FOR:").
std::vector<int> BlockCounts(const std::string& text, const char* tag)
{
    const std::size_t marker = text.find(tag);
    EXPECT_NE(marker, std::string::npos);
    std::istringstream block(text.substr(text.find('\n', marker) + 1));
    std::vector<int> counts(1024);
    for (int& c : counts)
        block >> c;
    return counts;
}

// How clearly a pulse's power over the samples it lasts stands above
// noise of ±`noise` whole counts drawn evenly: its mean square against the
// standard error of the noise's mean square over as many samples.
double Clearance(const std::vector<int>& pulse, int noise)
{
    double power = 0.0;
    int width = 0;
    for (const int c : pulse) {
        if (c != 0) {
            power += static_cast<double>(c) * c;
            ++width;
        }
    }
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

// A .000 whose force and velocity are both soft, 15 to 50 counts at their
// peaks in noise of ±10 or ±30 counts, 20 samples of rest before the
// impact (P07-20's blow, scaled down and begun later): no channel stands
// out of its noise sample by sample, and both were "recorded nothing" (57
// of 72 such noisy draws). Each channel whose pulse stands 16 standard
// errors of the noise's power clear is live, on draws of noise not used
// elsewhere, and the blow gives CASE values; noise alone in the force
// beside a live velocity stays dead. A force that steps at 30 ms to 1,500
// kN (or down to −1,500) and holds it, its step spread over 1 to 200
// samples by the instrument's filter, beside the live velocity (a loose
// gauge), or a velocity that does so beside the live force, is no blow:
// "recorded nothing", where over 4 samples and more it was live with FMX
// 1,507 kN, and, once that was mended, over 20 and 25 samples still was,
// with FMX 2,871 kN; so is a step that rings past its level first, one
// down to the zero from a level held from the start, and the force and the
// velocity stepping away from their zero together.
TEST_F(ChannelJudgementTableTest, ASoftBlowIsLiveAndASpreadStepIsNotInANumberedFile)
{
    const Bytes source = ReadBytes(Sample("P07-20.000"));
    const std::string text(source.begin(), source.end());
    const std::vector<int> force = BlockCounts(text, "FOR:");
    const std::vector<int> velocity = BlockCounts(text, "VEL:");
    const int forcePeak = *std::max_element(force.begin(), force.end());
    const int velocityPeak = *std::max_element(velocity.begin(), velocity.end());
    const auto rise = std::find_if(force.begin(), force.end(), [](int c) { return c != 0; }) - force.begin();
    ASSERT_GT(rise, 20);
    // Scaled to `peak` counts and begun 20 samples before the rise.
    const auto soft = [rise](const std::vector<int>& x, int top, int peak) {
        std::vector<int> y(x.size(), 0);
        for (std::size_t i = 0; i + static_cast<std::size_t>(rise - 20) < x.size(); ++i)
            y[i] = static_cast<int>(std::lround(static_cast<double>(peak) * x[i + static_cast<std::size_t>(rise - 20)]
                                                / top));
        return y;
    };
    const auto open = [&](const std::vector<int>& f, const std::vector<int>& v, const std::string& name) {
        const std::string changed = WithBlockCounts(WithBlockCounts(text, "FOR:", f), "VEL:", v);
        const std::string path = folder / (name + ".000");
        WriteBytes(path, Bytes(changed.begin(), changed.end()));
        return Open(path);
    };
    std::uint32_t seed = 60013;
    int clear = 0;
    for (const int peak : {15, 25, 35, 50}) {
        const std::vector<int> f = soft(force, forcePeak, peak);
        const std::vector<int> v = soft(velocity, velocityPeak, peak);
        for (const int counts : {10, 30}) {
            const bool forceLive = Clearance(f, counts) >= 16.0;
            const bool velocityLive = Clearance(v, counts) >= 16.0;
            for (int draw = 0; draw < 3; ++draw) {
                SCOPED_TRACE(std::to_string(peak) + " counts at the peaks in ±" + std::to_string(counts)
                             + " counts, draw " + std::to_string(draw));
                channelshapes::Noise noise(++seed * 40503u);
                std::vector<int> nf = f;
                std::vector<int> nv = v;
                std::vector<int> alone(f.size());
                for (std::size_t i = 0; i < f.size(); ++i) {
                    nf[i] += noise.Next(-counts, counts, false);
                    nv[i] += noise.Next(-counts, counts, false);
                    alone[i] = noise.Next(-counts, counts, false);
                }
                const auto frame = open(nf, nv, "soft");
                const CBlowRecord& rec = frame->GetBlowRecord();
                if (forceLive) {
                    ++clear;
                    EXPECT_TRUE(rec.GetStrainChannel(0)->IsMeasured());
                }
                if (velocityLive) {
                    EXPECT_TRUE(rec.GetAccelChannel(0)->IsMeasured());
                }
                if (forceLive && velocityLive) {
                    const std::optional<ResultSummary> s =
                        ComputeResultSummary(*frame, FrameState::ModeOriginalWaves, [](float kN) { return kN; });
                    ASSERT_TRUE(s.has_value());
                    EXPECT_NE(s->fmx, "") << s->description;
                    EXPECT_EQ(s->channelsNote, "");
                }
                const auto noisy = open(alone, nv, "alone");
                EXPECT_TRUE(noisy->GetBlowRecord().GetStrainChannel(0)->RecordedNothing());
            }
        }
    }
    EXPECT_GT(clear, 10);

    // 30 ms at P07-20's 50 µs.
    constexpr std::size_t kStepAt = 600;
    // Up or down from the stored zero, or down to it from a level held from
    // the first sample; plain, or ringing past its level by 30 % over 15
    // samples (a gauge's or a filter's ringing) before it holds it.
    for (const int spread : {1, 5, 10, 16, 17, 20, 25, 60, 200}) {
        for (const int sign : {1, -1, 0}) {
            for (const bool ringing : {false, true}) {
                SCOPED_TRACE(std::string("a step ")
                             + (sign > 0 ? "up" : sign < 0 ? "down" : "down to 0 from a level held from the start")
                             + " spread over " + std::to_string(spread) + " samples" + (ringing ? ", ringing" : ""));
                const double from = sign == 0 ? forcePeak : 0.0;
                const double to = sign == 0 ? 0.0 : sign * forcePeak;
                std::vector<int> step(force.size(), static_cast<int>(from));
                for (std::size_t i = kStepAt; i < step.size(); ++i) {
                    double share = std::min(1.0, static_cast<double>(i - kStepAt + 1) / static_cast<double>(spread));
                    const double k = static_cast<double>(i - kStepAt + 1) - spread;
                    if (ringing && k > 0.0)
                        share += 0.3 * std::exp(-k / 15.0) * std::cos(std::numbers::pi * k / 15.0);
                    step[i] = static_cast<int>(std::lround(from + (to - from) * share));
                }
                const auto loose = open(step, velocity, "loose-gauge");
                EXPECT_TRUE(loose->GetBlowRecord().GetStrainChannel(0)->RecordedNothing());
                EXPECT_TRUE(loose->GetBlowRecord().GetAccelChannel(0)->IsMeasured());
                const auto looseVelocity = open(force, step, "loose-accelerometer");
                EXPECT_TRUE(looseVelocity->GetBlowRecord().GetAccelChannel(0)->RecordedNothing());
                EXPECT_TRUE(looseVelocity->GetBlowRecord().GetStrainChannel(0)->IsMeasured());
                // Both gauges stepping away from their zero together are no
                // blow either (they gave FMX 2,871 kN, EMX 110 kJ); both
                // falling to it together from the start is a top the record
                // begins on.
                if (sign != 0) {
                    const auto both = open(step, step, "both-stepped");
                    EXPECT_TRUE(both->GetBlowRecord().GetStrainChannel(0)->RecordedNothing());
                    EXPECT_TRUE(both->GetBlowRecord().GetAccelChannel(0)->RecordedNothing());
                }
            }
        }
    }
}
