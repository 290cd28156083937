// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// One blow reads the same in every copy Save As writes, or the list shown
// before writing names what the copy reads otherwise. The sample QTV of
// P07 with its gauge e2 changed as field records have it: resting at
// +2,000 counts, recording nothing, missing (sensitivity 0), or reading
// four fifths of e1 (bending) while the blow's force is e1 alone; each
// saved in every format with the channels the Save As dialog starts with,
// and reopened (an X01 file, which the program does not open, only saved).
#include "FrameState.h"

#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "DataFileType.h"
#include "FileBytes.h"
#include "MessageSink.h"
#include "OpenFixture.h"
#include "ResultSummary.h"
#include "SaveAsChoice.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using filebytes::Bytes;

// The QTV file's fourth channel (strain gauge e2): 1,024 float counts from
// byte 256 + 3 x 4,096; its sensitivity an f64 at byte 187.
constexpr std::size_t kE2Samples = 256 + 3 * 4096;
constexpr std::size_t kE2Sensitivity = 187;

void ChangeE2(Bytes& bytes, const std::function<float(float)>& change)
{
    for (std::size_t i = 0; i < 1024; ++i) {
        float x = 0.0f;
        std::memcpy(&x, bytes.data() + kE2Samples + 4 * i, 4);
        x = change(x);
        std::memcpy(bytes.data() + kE2Samples + 4 * i, &x, 4);
    }
}

// What the engineer reads of the blow: FMX as Result Info shows it (kN),
// and which gauges count.
struct Reading {
    double fmx = 0.0;
    std::string channelsNote;
    int gaugesMeasured = 0;
    bool e2RecordedNothing = false;
};

Reading ReadingOf(const FrameState& frame)
{
    Reading r;
    const std::optional<ResultSummary> s =
        ComputeResultSummary(frame, FrameState::ModeOriginalWaves, [](float kN) { return kN; });
    EXPECT_TRUE(s.has_value());
    if (s && !s->fmx.empty())
        r.fmx = std::stod(s->fmx);
    if (s)
        r.channelsNote = s->channelsNote;
    const CBlowRecord& rec = frame.GetBlowRecord();
    for (int k = 0; k < CBlowRecord::kChannels; ++k)
        r.gaugesMeasured += rec.GetStrainChannel(k)->IsMeasured() ? 1 : 0;
    r.e2RecordedNothing = rec.GetStrainChannel(1)->RecordedNothing();
    return r;
}

// The two FMX figures a line of the list names: "FMX 4778.8 kN reopens as
// 3500.6 kN".
bool NamedFmx(const std::string& line, double& here, double& copy)
{
    const std::size_t at = line.find("FMX ");
    return at != std::string::npos
           && std::sscanf(line.c_str() + at, "FMX %lf kN reopens as %lf kN", &here, &copy) == 2;
}

class SaveAsChannelsTest : public openfix::OpenGround {
protected:
    openfix::TempFolder folder;
    RecordingMessageSink sink;
};

} // namespace

TEST_F(SaveAsChannelsTest, EveryCopyReadsAsTheBlowOrTheListNamesWhy)
{
    struct Variant {
        const char* name;
        std::function<void(Bytes&)> change;
        // The blow's force: 0 both gauges, 1 e1 alone.
        int forceChoice;
        // The formats whose reader reads the force otherwise, and the word
        // of the list's line that names why ("" for none).
        std::function<const char*(const std::string& ext)> named;
    };
    const auto none = [](const std::string&) { return ""; };
    const Variant variants[] = {
        {"as recorded", [](Bytes&) {}, 0, none},
        // A W01 or X01 reader takes each gauge's first 80 samples as its
        // zero line; the others keep the level e2 rests at.
        {"e2 resting at +2,000 counts", [](Bytes& b) { ChangeE2(b, [](float x) { return x + 2000.0f; }); }, 0,
         [](const std::string& ext) { return ext == "W01" || ext == "X01" ? "Rest level" : ""; }},
        // Written as it was recorded, e2 reopens as recording nothing.
        {"e2 recorded nothing", [](Bytes& b) { ChangeE2(b, [](float) { return 0.0f; }); }, 0, none},
        // No second gauge: a format that writes e1 twice and reopens with
        // two gauges says so; W01 keeps e2's sensitivity 0, and e2 absent.
        {"no gauge e2",
         [](Bytes& b) {
             const double zero = 0.0;
             std::memcpy(b.data() + kE2Sensitivity, &zero, 8);
         },
         0,
         [](const std::string& ext) { return ext == "QTV" || ext.starts_with("VMD") ? "Channels (E1 is written" : ""; }},
        // e2 reads 80 % of e1, and the engineer works the force from e1
        // alone: a format without a place for that choice reopens with the
        // mean, 10 % lower.
        {"e1 alone, e2 bent to 80 %", [](Bytes& b) { ChangeE2(b, [](float x) { return 0.8f * x; }); }, 1,
         [](const std::string& ext) { return ext == "000" ? "" : "Channel choice"; }},
    };
    const Bytes sample = filebytes::ReadBytes(Sample("P07-20.QTV"));
    int n = 0;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        Bytes bytes = sample;
        v.change(bytes);
        const std::string source = folder / ("source" + std::to_string(++n) + ".QTV");
        filebytes::WriteBytes(source, bytes);
        FrameState original;
        ASSERT_TRUE(original.OpenDataFile(source));
        if (v.forceChoice != 0)
            original.GetChannelSettings().SetBlowChannelPairs(0, 0, v.forceChoice);
        const Reading before = ReadingOf(original);
        ASSERT_GT(before.fmx, 0.0);

        for (const std::string& ext : SaveAsChoice::Extensions()) {
            SCOPED_TRACE(ext);
            SaveAsChoice choice;
            choice.SetFileName(folder / ("copy" + std::to_string(n) + "." + ext), appSettings().m_nSensorMode);
            choice.ChooseFirstChannels(original.GetBlowRecord());
            sink.clear();
            ASSERT_TRUE(original.OnSaveAs(choice));
            std::string list;
            for (const RecordingMessageSink::Message& m : sink.messages())
                list += m.text + "\n";
            const std::string why = v.named(ext);
            for (const char* word : {"Rest level", "Channel choice", "Channels (E1 is written"}) {
                EXPECT_EQ(list.find(word) != std::string::npos, why == word) << word << "\n" << list;
            }
            if (ext == "X01")
                continue;
            FrameState copy;
            ASSERT_TRUE(copy.OpenDataFile(choice.GetTargetPath()));
            const Reading after = ReadingOf(copy);
            if (why.empty() || why.starts_with("Channels")) {
                // The force within what the formats' rounding moves it
                // (a W01 count, a .000 count: well under 0.1 %).
                EXPECT_NEAR(after.fmx, before.fmx, 1e-3 * before.fmx);
                // A gauge that recorded nothing is kept as such, and named
                // as the record names it.
                EXPECT_EQ(after.e2RecordedNothing, before.e2RecordedNothing && ext != "000");
                EXPECT_EQ(after.channelsNote.find("e2 recorded nothing") != std::string::npos,
                          before.e2RecordedNothing && ext != "000")
                    << after.channelsNote;
            } else {
                // Named with the figures the engineer will read in each.
                double here = 0.0;
                double there = 0.0;
                const std::size_t at = list.find(why);
                ASSERT_TRUE(NamedFmx(list.substr(at, list.find('\n', at) - at), here, there)) << list;
                EXPECT_NEAR(here, before.fmx, 0.06);
                EXPECT_NEAR(there, after.fmx, 0.06);
                EXPECT_GT(std::fabs(after.fmx - before.fmx), 0.05 * before.fmx);
            }
            if (why.starts_with("Channels")) {
                EXPECT_EQ(after.gaugesMeasured, 2);
            } else if (ext != "000") {
                EXPECT_EQ(after.gaugesMeasured, before.gaugesMeasured);
            }
        }
    }
}
