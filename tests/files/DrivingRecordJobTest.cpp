// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrivingRecordJob.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CVmdFile.h"
#include "DataFileType.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ScratchFolder.h"
#include "SideInfoCommit.h"
#include "TestPaths.h"
#include "VmdFixture.h"
#include "WaveSelection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

const std::string kSamples = SamplesDir();

std::unique_ptr<FrameState> Open(const std::string& path)
{
    auto frame = std::make_unique<FrameState>();
    EXPECT_TRUE(frame->OpenDataFile(path));
    return frame;
}

class DrivingRecordJobTest : public ::testing::Test {
protected:
    void SetUp() override { InitGlobalTables(); }
    RecordingMessageSink sink;
};

// Every blow's values are those the CASE analysis shows for that blow with
// its own channel choices: the frame's computation loaded through a wave
// selection of the blow's force and velocity pair. Blows with other choices
// than the first pair's mean, and a blow marked invalid, are in the record.
TEST_F(DrivingRecordJobTest, EveryValidBlowAsTheCaseAnalysisShowsIt)
{
    const auto frame = Open(kSamples + "/P07.VMDX");
    // Blow 3: the first strain gauge only; blow 6: the second accelerometer;
    // blow 9 deleted.
    frame->GetChannelSettings().SetChannelPairAt(2, 0, 1);
    frame->GetChannelSettings().SetChannelPairAt(5, 2, 0);
    frame->SetBlowValid(9, false);

    DrivingRecordJob job(*frame);
    ASSERT_EQ(job.Blows().size(), 19u);
    ASSERT_TRUE(job.Run()) << job.ErrorText();
    ASSERT_EQ(job.Values().size(), 19u);
    EXPECT_EQ(frame->GetCurrentBlow(), 1) << "the frame's blow never switches";

    // The CASE view's values, on the frame itself.
    for (const DrivingBlowValues& v : job.Values()) {
        SCOPED_TRACE("blow " + std::to_string(v.blow));
        EXPECT_NE(v.blow, 9);
        if (v.blow != frame->GetCurrentBlow()) {
            ASSERT_TRUE(frame->SelectHammerBlow(v.blow, 0));
        }
        WaveSelection selection;
        selection.Init(&frame->GetCaseCalc(), &frame->GetBlowRecord());
        const int index = v.blow - 1;
        selection.SelectForceChannel(frame->GetChannelSettings().GetBlowStrainChoice(index));
        selection.SelectVelocityChannel(frame->GetChannelSettings().GetBlowAccelChoice(index));
        const TestParamBlock& p = frame->GetTestParams();
        ASSERT_TRUE(selection.ApplyToCaseCalc(p.jc, p.dropHeight, p.hammerWeight));
        const CCaseCalc& calc = frame->GetCaseCalc();
        EXPECT_EQ(v.csx, calc.CalcMaxCompressionStress() / 1000.0f);
        EXPECT_EQ(v.csi, selection.GetMaxChannelStress() / 1000.0f);
        EXPECT_EQ(v.emx, calc.GetEnergySeries().PeakValue() / 1000.0f);
        EXPECT_EQ(v.fmx, calc.GetForceSeries().PeakValue());
        EXPECT_EQ(v.rsp, calc.CalcRSP());
        EXPECT_EQ(v.rmx, calc.CalcRMX());
        EXPECT_EQ(v.rsu, calc.CalcRSU());
        EXPECT_EQ(v.time, static_cast<std::uint32_t>(p.testTime));
        EXPECT_EQ(v.embeddedLength, p.embeddedLength);
        EXPECT_GT(v.etr, 0.0f);
        EXPECT_LE(v.etr, 100.0f);
    }
    // The sample's pile goes from 7.5 m to 17 m; the choices changed blows
    // 3 and 6 only against their neighbours' pattern.
    EXPECT_FLOAT_EQ(job.Values().front().embeddedLength, 7.5f);
    EXPECT_FLOAT_EQ(job.Values().back().embeddedLength, 17.0f);
    EXPECT_EQ(sink.count(), 0u);
}

// The job works on what the frame held when it was made: the engineer's
// edit of blow 5 (Jc 0.70, committed as Enter in the panel does, not saved)
// is in its values, and a frame that then shows another blow and opens a
// record of another type (a QTV file, whose final displacement is taken
// otherwise) changes nothing of them, computed on a thread of its own; the
// program keeps the type of the record it shows.
TEST_F(DrivingRecordJobTest, TheRecordAsTheFrameHeldItWhenTheJobWasMade)
{
    const auto frame = Open(kSamples + "/P07.VMDX");
    ASSERT_TRUE(frame->SelectHammerBlow(5, 0));
    const float unedited = ComputeDrivingBlow(*frame, frame->GetCaseCalc()).rmx;
    SidePageTexts pages = GetSidePageTexts(*frame);
    pages.pile.jc = "0.70";
    ASSERT_EQ(SideInfoCommit::ApplyEdits(*frame, pages), "");
    const float edited = ComputeDrivingBlow(*frame, frame->GetCaseCalc()).rmx;
    ASSERT_NE(edited, unedited);
    ASSERT_TRUE(frame->SelectHammerBlow(1, 0));

    DrivingRecordJob first(*frame);
    DrivingRecordJob second(*frame);
    ASSERT_TRUE(first.Run()) << first.ErrorText();
    ASSERT_TRUE(frame->SelectHammerBlow(12, 0));
    ASSERT_TRUE(frame->OpenDataFile(kSamples + "/P07-20.QTV"));
    ASSERT_EQ(appSettings().m_nFileType, DataFileType::Qtv);
    bool ran = false;
    std::thread worker([&second, &ran] { ran = second.Run(); });
    worker.join();
    ASSERT_TRUE(ran) << second.ErrorText();
    EXPECT_EQ(appSettings().m_nFileType, DataFileType::Qtv);

    ASSERT_EQ(first.Values().size(), 20u);
    ASSERT_EQ(second.Values().size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(second.Values()[i].blow, first.Values()[i].blow);
        EXPECT_EQ(second.Values()[i].rmx, first.Values()[i].rmx);
        EXPECT_EQ(second.Values()[i].fmx, first.Values()[i].fmx);
        EXPECT_EQ(second.Values()[i].embeddedLength, first.Values()[i].embeddedLength);
        EXPECT_EQ(second.Values()[i].dfn, first.Values()[i].dfn);
    }
    EXPECT_EQ(first.Values()[4].rmx, edited);
    EXPECT_EQ(sink.count(), 0u);
}

// A record whose blows were recorded in two sensor arrangements (blows 3
// and 20 with two accelerometer pairs, the others with a force and a
// velocity pair): every blow's values are those the frame shows when it
// switches to that blow, and a job run on a thread of its own leaves the
// program's arrangement that of the blow the frame shows.
TEST_F(DrivingRecordJobTest, BlowsOfAnotherSensorArrangement)
{
    const scratch::ScratchFolder folder;
    const std::filesystem::path path = folder / "tarvex-driving-arrangement.VMDX";
    {
        std::ifstream in(kSamples + "/P07.VMDX", std::ios::binary);
        vmdfix::Image image{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
        const vmdfix::Layout layout; // the sample's offsets and 1024 samples a channel
        for (const int blow : {3, 20}) {
            const std::size_t codes = vmdfix::BlowStart(layout, blow) + vmdfix::kCodes;
            ASSERT_EQ(image.GetU32(codes + 4), 0u);
            image.PutI32(codes + 4, 2);
            image.PutI32(codes + 8, 0);
        }
        vmdfix::WriteFile(path.string(), image.bytes);
    }
    const auto frame = Open(path.string());

    // The sample has no accelerometers in A3 and A4 (their sensitivities
    // are 0): blows 3 and 20, whose force would come from them, have no
    // force channel and so no CASE value, as the frame shows them.
    const std::string noForce = "该锤击没有含数据的力通道，因此没有 CASE 值"; // the Chinese interface
    std::map<int, DrivingBlowValues> shown;
    for (int blow = 1; blow <= 20; ++blow) {
        SCOPED_TRACE("blow " + std::to_string(blow));
        if (blow != frame->GetCurrentBlow()) {
            ASSERT_TRUE(frame->SelectHammerBlow(blow, 0));
        }
        ASSERT_EQ(appSettings().m_nSensorMode, blow == 3 || blow == 20 ? 1 : 0);
        std::string noCase;
        shown[blow] = ComputeDrivingBlow(*frame, frame->GetCaseCalc(), &noCase);
        EXPECT_EQ(noCase, blow == 3 || blow == 20 ? noForce : std::string());
    }
    ASSERT_TRUE(frame->SelectHammerBlow(1, 0));

    DrivingRecordJob job(*frame);
    bool ran = false;
    std::thread worker([&job, &ran] { ran = job.Run(); });
    worker.join();
    ASSERT_TRUE(ran) << job.ErrorText();
    EXPECT_EQ(appSettings().m_nSensorMode, 0) << "the frame shows blow 1";

    ASSERT_EQ(job.Values().size(), 18u);
    ASSERT_EQ(job.LeftOut().size(), 2u);
    EXPECT_EQ(job.LeftOut()[0].blow, 3);
    EXPECT_EQ(job.LeftOut()[1].blow, 20);
    EXPECT_NE(job.LeftOut()[1].reason.find(noForce), std::string::npos) << job.LeftOut()[1].reason;
    for (const DrivingBlowValues& v : job.Values()) {
        SCOPED_TRACE("blow " + std::to_string(v.blow));
        EXPECT_NE(v.blow, 3);
        EXPECT_NE(v.blow, 20);
        const DrivingBlowValues& s = shown.at(v.blow);
        EXPECT_EQ(v.fmx, s.fmx);
        EXPECT_EQ(v.csx, s.csx);
        EXPECT_EQ(v.emx, s.emx);
        EXPECT_EQ(v.rmx, s.rmx);
        EXPECT_EQ(v.dmx, s.dmx);
        EXPECT_EQ(v.dfn, s.dfn);
    }
    EXPECT_EQ(sink.count(), 0u);
}

// A hammer whose drop gives less than the energy measured cannot have
// given it: 0.01 kN stated for P07's blow of about 17 kN.m gives no ratio,
// with that reason, never 100 %.
TEST_F(DrivingRecordJobTest, NoEnergyRatioFromAHammerBelowTheEnergyMeasured)
{
    const auto frame = Open(kSamples + "/P07.VMDX");
    TestParamBlock block = frame->GetTestParams();
    block.hammerWeight = 0.01f;
    frame->ApplyTestParams(block);
    const DrivingBlowValues v = ComputeDrivingBlow(*frame, frame->GetCaseCalc());
    ASSERT_GT(v.emx, 0.01f * block.dropHeight);
    EXPECT_TRUE(std::isnan(v.etr)) << v.etr;
    EXPECT_EQ(v.etrNone, EtrNone::BeyondHammer);
}

// A run that is asked to stop ends before the next blow; one whose record
// has gone says which blow it could not read, without a message box.
TEST_F(DrivingRecordJobTest, StopAndFailure)
{
    const scratch::ScratchFolder folder;
    const std::filesystem::path copy = folder / "tarvex-driving-job-test.VMDX";
    std::filesystem::copy_file(kSamples + "/P07.VMDX", copy, std::filesystem::copy_options::overwrite_existing);
    const auto frame = Open(copy.string());
    {
        DrivingRecordJob job(*frame);
        int calls = 0;
        EXPECT_FALSE(job.Run({}, [&calls] { return ++calls > 5; }));
        EXPECT_TRUE(job.Stopped());
        EXPECT_FALSE(job.Failed());
        EXPECT_EQ(job.Values().size(), 5u);
    }
    {
        // Cut short after the first blow: blow 2 is no longer there. Run on
        // a thread of its own, as the monitor runs it.
        CVmdFile file;
        ASSERT_TRUE(file.Read(copy.string(), 1));
        std::filesystem::resize_file(copy, 4000);
        DrivingRecordJob job(*frame);
        bool ran = true;
        std::thread worker([&job, &ran] { ran = job.Run(); });
        worker.join();
        EXPECT_FALSE(ran);
        EXPECT_TRUE(job.Failed());
        EXPECT_FALSE(job.ErrorText().empty());
    }
    EXPECT_EQ(sink.count(), 0u) << "the worker's messages go to the job";
}

} // namespace
