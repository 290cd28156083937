// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The automatic CASE markers on every blow of the sample records, opened and
// switched as the program does.
#include "FrameState.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CTestInfo.h"
#include "OpenFixture.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SampleRecords()
{
    std::vector<std::string> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(SamplesDir(), ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".VMDX")
            paths.push_back(entry.path().string());
    }
    return paths;
}

} // namespace

// t1 is the first peak of ZV, the end of the rise that starts at t0: a
// hammer blow rises within 3 ms. Blows of easy driving, whose toe reflection
// brings ZV above the impact peak, put t1 a whole 2L/c later when it is taken
// at the largest sample.
TEST(SampleMarkersTest, FirstPeakFollowsTheOnsetOnEveryBlow)
{
    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    const std::vector<std::string> records = SampleRecords();
    ASSERT_FALSE(records.empty()) << "no .VMDX record in " << SamplesDir();
    for (const std::string& path : records) {
        SCOPED_TRACE(path);
        auto frame = std::make_unique<FrameState>();
        ASSERT_TRUE(frame->OpenDataFile(path));
        const int blows = frame->GetTestInfo().m_nBlowCount;
        EXPECT_GE(blows, 1);
        for (int blow = 1; blow <= blows; ++blow) {
            SCOPED_TRACE(testing::Message() << "blow " << blow);
            if (blow > 1) {
                ASSERT_TRUE(frame->SelectHammerBlow(blow, 0));
            }
            // Loaded the way the CASE analysis starts from a blow.
            const CBlowRecord& rec = frame->GetBlowRecord();
            const TestParamBlock& p = frame->GetTestParams();
            auto calc = std::make_unique<CCaseCalc>();
            ASSERT_TRUE(calc->SetPileParams(p.density, p.waveSpeed, p.overallWaveSpeed, p.area, p.jc,
                                            p.dropHeight, p.hammerWeight));
            ASSERT_TRUE(calc->SetData(rec.GetDerivedData(CBlowRecord::kChosenForce),
                                      rec.GetDerivedData(CBlowRecord::kChosenZv), rec.GetCount(),
                                      rec.GetDt()));
            calc->SetPileLength(p.testLength);
            EXPECT_GT(calc->GetPeakTime(), calc->GetOnsetTime());
            EXPECT_LE(calc->GetPeakTime() - calc->GetOnsetTime(), 3.0f);
        }
    }
}
