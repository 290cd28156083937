// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A blow longer than a format's 1,024 samples, saved in every format and
// opened again: a file that keeps every second sample but the old interval
// reopened as a blow of half the length, with the pile's capacity, its
// integrity and the depth of its damage all wrong.
#include "FrameState.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "DrivingSample.h"
#include "OpenFixture.h"
#include "SampleWriter.h"
#include "SaveAsFormats.h"
#include "ScratchFolder.h"
#include "SimulatedBlow.h"
#include "TestParamBlock.h"
#include "X01Record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// The CASE analysis the engineer starts on a record just opened: the chosen
// force and ZV with the record's pile, the markers found automatically.
std::unique_ptr<CCaseCalc> CaseOf(const FrameState& frame)
{
    const CBlowRecord& rec = frame.GetBlowRecord();
    const TestParamBlock& p = frame.GetTestParams();
    auto calc = std::make_unique<CCaseCalc>();
    EXPECT_TRUE(calc->SetPileParams(p.density, p.waveSpeed, p.overallWaveSpeed, p.area, p.jc, p.dropHeight,
                                    p.hammerWeight));
    EXPECT_TRUE(calc->SetData(rec.GetDerivedData(CBlowRecord::kChosenForce),
                              rec.GetDerivedData(CBlowRecord::kChosenZv), rec.GetCount(), rec.GetDt()));
    calc->SetPileLength(p.testLength);
    return calc;
}

class LongBlowSaveTest : public openfix::OpenGround {
protected:
    const scratch::ScratchFolder m_folder;
};

} // namespace

// The damaged pile P12 recorded with 2,048 samples 25 us apart (51.2 ms, as
// the 1,024 samples at 50 us of its sample): every format but .VMD3 keeps
// 1,024 of them, evenly over the blow, so it must store their interval,
// 50 us. Reopened, the blow lasts as long, t1 lies within one kept sample,
// the CASE values within 2 % and the integrity class is the same. An X01
// file is not opened by the program; its stored interval is read back.
TEST_F(LongBlowSaveTest, EveryFormatReopensTheWholeBlow)
{
    constexpr int kCount = 2048;
    constexpr float kDt = 0.025f;
    SampleWriter writer;
    SimulatedBlow simulated;
    const DrivingSample::Blow blow = DrivingSample::MakeDamagedBlow();
    ASSERT_TRUE(simulated.Simulate(blow, kCount, kDt));
    ASSERT_TRUE(writer.LoadBlow(blow, simulated, kDt, "P12"));
    FrameState& source = writer.GetFrame();
    const std::unique_ptr<CCaseCalc> original = CaseOf(source);
    const float duration = kCount * kDt;
    // One sample of the 1,024 kept.
    const float kept = duration / 1024.0f;
    ASSERT_GT(original->GetIntegrityClass(), 1);

    for (const saveas::Format& format : saveas::kFormats) {
        SCOPED_TRACE(format.name);
        const std::string path = m_folder / format.name;
        ASSERT_TRUE(format.save(source, path));
        if (std::string(format.name).ends_with(".X01")) {
            // The stored header, as it is: the reader takes the interval
            // the format derives from the pile.
            CX01File file;
            X01Record rec;
            ASSERT_TRUE(file.ReadHeader(path, rec));
            EXPECT_NEAR(static_cast<float>(rec.nIntervalUs) / 1000.0f * X01Record::kSamples, duration, kept);
            continue;
        }
        FrameState reopened;
        ASSERT_TRUE(reopened.OpenDataFile(path));
        const CBlowRecord& rec = reopened.GetBlowRecord();
        EXPECT_NEAR(static_cast<float>(rec.GetCount()) * rec.GetDt(), duration, kept);
        const std::unique_ptr<CCaseCalc> read = CaseOf(reopened);
        // The numbered text file holds no Jc: the engineer sets it again.
        read->SetJc(original->GetJc());
        read->Recalc();
        EXPECT_NEAR(read->GetPeakTime(), original->GetPeakTime(), kept);
        const float fmx = original->GetForceSeries().PeakValue();
        EXPECT_NEAR(read->GetForceSeries().PeakValue(), fmx, 0.02f * fmx);
        EXPECT_NEAR(read->CalcRMX(), original->CalcRMX(), 0.02f * original->CalcRMX());
        EXPECT_NEAR(read->GetBeta(), original->GetBeta(), 0.02f * original->GetBeta());
        EXPECT_EQ(read->GetIntegrityClass(), original->GetIntegrityClass());
        EXPECT_NEAR(read->GetBetaDefectTime() - read->GetPeakTime(),
                    original->GetBetaDefectTime() - original->GetPeakTime(), 2.0f * kept);
    }
}
