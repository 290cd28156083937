// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrivingRecordJob.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CVmdFile.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ScratchFolder.h"
#include "WaveSelection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

const std::string kSamples = TARVEX_SAMPLES;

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
    EXPECT_EQ(frame->m_nCurrentBlow, 1) << "the frame's blow never switches";

    // The CASE view's values, on the frame itself.
    for (const DrivingBlowValues& v : job.Values()) {
        SCOPED_TRACE("blow " + std::to_string(v.blow));
        EXPECT_NE(v.blow, 9);
        if (v.blow != frame->m_nCurrentBlow) {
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

// The energy ratio never passes 100 %: a hammer lighter than the energy
// measured gives 100.
TEST_F(DrivingRecordJobTest, EnergyRatioAtMost100)
{
    const auto frame = Open(kSamples + "/P07.VMDX");
    TestParamBlock block = frame->GetTestParams();
    block.hammerWeight = 0.01f;
    frame->ApplyTestParams(block);
    EXPECT_EQ(ComputeDrivingBlow(*frame, frame->GetCaseCalc()).etr, 100.0f);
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
