// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ResultSummary.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "DataFileType.h"
#include "FrameState.h"
#include "SampleBlow.h"
#include "TestParamBlock.h"
#include "TestPaths.h"
#include "WaveSelection.h"
#include "../support/UiLanguageScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

float ToTonnes(float kN)
{
    return kN / 9.8f;
}

float AsKiloNewtons(float kN)
{
    return kN;
}

float Peak(const float* x, int n)
{
    return *std::max_element(x, x + n);
}

// A frame holding the simulated blow, its CASE computation loaded through
// the wave selection as the CASE Analysis command leaves it.
struct CaseFrame {
    std::unique_ptr<FrameState> frame = std::make_unique<FrameState>();

    CaseFrame()
    {
        sampleblow::LoadSampleBlow(*frame);
        auto sel = std::make_unique<WaveSelection>();
        sel->Init(&frame->GetCaseCalc(), &frame->GetBlowRecord());
        const TestParamBlock& p = frame->GetTestParams();
        EXPECT_TRUE(sel->ApplyToCaseCalc(p.jc, p.dropHeight, p.hammerWeight));
    }
};

// The box shows forces in the chosen unit: 1960 kN is 200.00 t at g = 9.8.
// The sample blow's values, worked from how it was made: EA = c^2 rho A =
// 4^2 x 2400 x 0.2 = 7680 MN, so channel 1's 0.25 thousandths are 1920 kN
// and the four channels' mean (100, 95, 90, 85 %) peaks at 0.925 x 1920 =
// 1776 kN: FMX 1776.00 kN, 181.22 t, and CSX 1776 / 0.2 = 8880 kPa, 8.88
// MPa. The velocity peaks at 0.925 x 3 = 2.775 m/s with the force, both
// sin^2 pulses of 4 ms, whose product integrates to 3/8 of 4 ms: EMX =
// 1776 x 2.775 x 1.5 ms = 7.39 kN.m, plus the reflected pair (-0.2 x
// 1776 kN with -0.6 x 2.775 m/s) 355.2 x 0.555 x 1.5 ms = 0.30 kN.m:
// 7.69 kN.m.
TEST(ResultSummaryTest, ShowsTheComputationInTheDisplayUnit)
{
    EXPECT_EQ(FormatFixed2(ToTonnes(1960.0f)), "200.00");
    CaseFrame f;
    const CCaseCalc& calc = f.frame->GetCaseCalc();
    ASSERT_GT(calc.CalcRMX(), 100.0f);
    const ResultSummary t = FormatResultSummary(calc, 7, DataFileType::Vmd, &ToTonnes);
    const ResultSummary kn = FormatResultSummary(calc, 7, DataFileType::Vmd, &AsKiloNewtons);
    EXPECT_EQ(t.blow, "7");
    EXPECT_EQ(kn.fmx, "1776.00");
    EXPECT_EQ(t.fmx, "181.22");
    // The capacities in tonnes are those in kN over 9.8.
    for (const auto& [tonnes, kiloNewtons] : {std::pair{t.rmx, kn.rmx}, {t.rsp, kn.rsp}, {t.rsu, kn.rsu}})
        EXPECT_NEAR(std::stod(tonnes), std::stod(kiloNewtons) / 9.8, 0.006) << kiloNewtons;
    // Quantities that are not forces keep their units.
    EXPECT_EQ(t.vmx, kn.vmx);
    EXPECT_NEAR(std::stod(t.vmx), 2.775, 0.03);
    EXPECT_NEAR(std::stod(t.emx), 7.69, 0.05);
    EXPECT_EQ(t.csx, "8.88");
    EXPECT_EQ(t.tsn, t.tsx);
    // No change of impedance along the pile: BETA 1.
    EXPECT_EQ(t.bta, "1.00");
}

// Class 0 (none) shows no class, not the first item; a class above the
// list shows the last.
TEST(ResultSummaryTest, IntegrityClassItem)
{
    const struct {
        int integrityClass, item;
    } cases[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 1}, {4, 3}, {5, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(IntegrityClassItem(c.integrityClass), c.item) << c.integrityClass;

    CaseFrame f;
    f.frame->GetCaseCalc().SetIntegrityClass(4);
    // The class is the engineer's; the description follows the blow, whose
    // sound pile reads BETA 1.00: no defect to name.
    for (const auto& [language, description] : {std::pair{kEnglish, "Integrity"}, std::pair{kChinese, "桩身完整"}}) {
        LanguageScope scope(language);
        const ResultSummary s = FormatResultSummary(f.frame->GetCaseCalc(), 1, DataFileType::Vmd, &AsKiloNewtons);
        EXPECT_EQ(s.classItem, 3);
        EXPECT_EQ(s.description, description);
    }
}

// DFN of a single-blow QTV record is where the pile came to rest, the last
// sample; of every other record the mean of the last 100 samples.
TEST(ResultSummaryTest, FinalDisplacementFollowsTheRecordType)
{
    std::vector<float> d(300);
    for (std::size_t i = 0; i < d.size(); ++i)
        d[i] = static_cast<float>(i);
    const CWaveSeries displacement(d.data(), 300, 0.05f);
    EXPECT_EQ(FinalDisplacementDFN(displacement, DataFileType::Qtv), 299.0f);
    for (const int type : {DataFileType::Vmd, DataFileType::Numbered, DataFileType::W01, DataFileType::CaseResult,
                           DataFileType::None}) {
        EXPECT_FLOAT_EQ(FinalDisplacementDFN(displacement, type), 249.5f) << type;
    }
}

// The original-wave mode computes on the spot with the blow's own channel
// choice and leaves the CASE analysis alone; the CASE mode shows the CASE
// analysis; other modes and a save in progress show nothing new.
TEST(ResultSummaryTest, WhatEachModeShows)
{
    CaseFrame f;
    FrameState& frame = *f.frame;
    const float caseFmx = frame.GetCaseCalc().GetForceSeries().PeakValue();
    frame.GetChannelSettings().SetBlowChannelPairs(0, 0, 1);

    const std::optional<ResultSummary> original = ComputeResultSummary(frame, FrameState::ModeOriginalWaves, &AsKiloNewtons);
    ASSERT_TRUE(original.has_value());
    // Channel 1 alone: its 0.25 thousandths of EA = 7680 MN, 1920 kN.
    EXPECT_EQ(original->fmx, "1920.00");
    // The CASE analysis averages four channels reading 100 % down to 85 %,
    // 0.925 x 1920 = 1776 kN, and is left as it was.
    EXPECT_EQ(frame.GetCaseCalc().GetForceSeries().PeakValue(), caseFmx);

    const std::optional<ResultSummary> analysis = ComputeResultSummary(frame, FrameState::ModeCaseAnalysis, &AsKiloNewtons);
    ASSERT_TRUE(analysis.has_value());
    EXPECT_EQ(analysis->fmx, "1776.00");

    for (const int mode : {0, 3, 4, 5, 6})
        EXPECT_FALSE(ComputeResultSummary(frame, mode, &AsKiloNewtons).has_value()) << mode;
    frame.SetSaving(true);
    EXPECT_FALSE(ComputeResultSummary(frame, FrameState::ModeOriginalWaves, &AsKiloNewtons).has_value());
    EXPECT_FALSE(ComputeResultSummary(frame, FrameState::ModeCaseAnalysis, &AsKiloNewtons).has_value());
}

// A real record: choosing its two force rows gives the average of the two
// strain channels' forces, and the CASE computation works on that.
TEST(ResultSummaryTest, SampleRecordTwoForceRowsAverage)
{
    auto frame = std::make_unique<FrameState>();
    ASSERT_TRUE(frame->OpenDataFile(Sample("P07.VMDX")));
    ASSERT_TRUE(frame->SelectHammerBlow(12, 0));
    const CBlowRecord& rec = frame->GetBlowRecord();
    auto calc = std::make_unique<CCaseCalc>();
    auto sel = std::make_unique<WaveSelection>();
    sel->Init(calc.get(), &rec);
    ASSERT_EQ(sel->GetForceRowCount(), 2);
    sel->SelectForceChannel(1);
    sel->ToggleForceRow(1);
    ASSERT_EQ(sel->CountSelectedForce(), 2);
    const float* f1 = rec.GetStrainChannel(0)->GetForceData();
    const float* f2 = rec.GetStrainChannel(1)->GetForceData();
    const int n = rec.GetCount();
    ASSERT_GT(n, 500);
    ASSERT_NE(Peak(f1, n), Peak(f2, n));
    for (int i = 0; i < n; ++i)
        ASSERT_FLOAT_EQ(sel->GetForce()[i], (f1[i] + f2[i]) / 2.0f) << i;
    const TestParamBlock& p = frame->GetTestParams();
    ASSERT_TRUE(sel->ApplyToCaseCalc(p.jc, p.dropHeight, p.hammerWeight));
    const float fmx = std::max(Peak(f1, n), Peak(f2, n));
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(calc->GetForceSeries().ValueAt(i), (f1[i] + f2[i]) / 2.0f, 1e-5f * fmx) << i;
}

} // namespace

// A computation of its own made of the blow (for a Save As copy's drift
// line, a length checked against the toe, the driving table on a worker)
// takes the blow's channels, but the combination the engineer applied last
// stays the one the next analysis takes over.
TEST(ResultSummaryTest, AComputationOfItsOwnKeepsTheEngineersChannels)
{
    CaseFrame f;
    const WaveRowFlags chosen = {1, 0, 0, 0};
    g_LastForceSelection = chosen;
    g_LastVelocitySelection = chosen;
    const std::unique_ptr<CCaseCalc> own = MakeBlowCaseCalc(*f.frame);
    ASSERT_GT(own->GetCount(), 0);
    EXPECT_EQ(g_LastForceSelection, chosen);
    EXPECT_EQ(g_LastVelocitySelection, chosen);
    g_LastForceSelection = {};
    g_LastVelocitySelection = {};
}
