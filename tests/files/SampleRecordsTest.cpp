// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The sample records in samples/, opened as the program opens them, read as
// field records of a pile-driving test: sampled as the instruments sample,
// a force pulse that ZV follows on the rise, CASE values in the range of a
// precast concrete pile under a drop hammer, and every format of one blow
// holding the same force and ZV.
#include "FrameState.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "GlobalTables.h"
#include "OpenFixture.h"
#include "TestParamBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSamples = TARVEX_SAMPLES;

// What the engineer reads from one opened blow.
struct BlowReading {
    float dt = 0.0f;
    int count = 0;
    float embeddedLength = 0.0f;
    float testLength = 0.0f;
    float jc = 0.0f;
    std::vector<float> force;
    std::vector<float> zv;
    // Peaks of the two strain transducers' forces and the two
    // accelerometers' velocities.
    std::array<float, 2> strainPeaks{};
    std::array<float, 2> accelPeaks{};
    // The CASE analysis as the program shows it after the open: a CASE
    // result record's own, else a fresh one from the chosen force and ZV.
    std::unique_ptr<CCaseCalc> calc;
};

float Peak(const float* x, int n)
{
    return *std::max_element(x, x + n);
}

// Opens path through the open routine, makes blow current when given, and
// reads it; fails the test when the program refuses it.
BlowReading Open(const std::string& path, int blow = 0)
{
    BlowReading r;
    auto frame = std::make_unique<FrameState>();
    EXPECT_TRUE(frame->OpenDataFile(path)) << path;
    if (blow > 0) {
        EXPECT_TRUE(frame->SelectHammerBlow(blow, 0)) << path << " blow " << blow;
    }
    const CBlowRecord& rec = frame->GetBlowRecord();
    const TestParamBlock& p = frame->GetTestParams();
    r.dt = rec.GetDt();
    r.count = rec.GetCount();
    r.embeddedLength = p.embeddedLength;
    r.testLength = p.testLength;
    r.jc = p.jc;
    const float* force = rec.GetDerivedData(CBlowRecord::kChosenForce);
    const float* zv = rec.GetDerivedData(CBlowRecord::kChosenZv);
    r.force.assign(force, force + r.count);
    r.zv.assign(zv, zv + r.count);
    for (int k = 0; k < 2; ++k) {
        const auto at = static_cast<std::size_t>(k);
        EXPECT_TRUE(rec.GetStrainChannel(k)->IsValid() && rec.GetAccelChannel(k)->IsValid()) << path;
        r.strainPeaks[at] = Peak(rec.GetStrainChannel(k)->GetForceData(), r.count);
        r.accelPeaks[at] = Peak(rec.GetAccelChannel(k)->GetVelocityData(), r.count);
    }

    const int mode = frame->GetFunctionMode();
    if (mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult) {
        r.calc = std::make_unique<CCaseCalc>(frame->GetCaseCalc());
    } else {
        r.calc = std::make_unique<CCaseCalc>();
        EXPECT_TRUE(r.calc->SetPileParams(p.density, p.waveSpeed, p.overallWaveSpeed, p.area, p.jc,
                                          p.dropHeight, p.hammerWeight));
        EXPECT_TRUE(r.calc->SetData(force, zv, r.count, r.dt));
        r.calc->SetPileLength(p.testLength);
    }
    return r;
}

enum class Pile { Sound, Damaged };
// The numbered text file keeps one force and one velocity: the means of
// the pairs.
enum class Gauges { Pairs, Means };

// What a field record of a driven precast pile looks like, and the CASE
// values the engineer signs off with.
void ExpectFieldRecord(const BlowReading& r, Pile pile, Gauges gauges = Gauges::Pairs)
{
    // 10 to 20 kHz, 1024 or 2048 samples.
    EXPECT_TRUE(r.count == 1024 || r.count == 2048) << r.count;
    EXPECT_GE(r.dt, 0.05f - 1e-6f);
    EXPECT_LE(r.dt, 0.1f + 1e-6f);

    const CCaseCalc& c = *r.calc;
    const float t0 = c.GetOnsetTime();
    EXPECT_GE(t0, 5.0f);
    EXPECT_LE(t0, 10.0f);

    // The impact is the largest ZV of the record, and F and ZV rise together
    // to it.
    const auto peakAt = static_cast<int>(std::max_element(r.zv.begin(), r.zv.end()) - r.zv.begin());
    const float fmx = *std::max_element(r.force.begin(), r.force.end());
    const float twoLc = 2.0f * c.GetLength() / c.GetWaveSpeed();
    EXPECT_GT(static_cast<float>(peakAt) * r.dt, t0);
    EXPECT_LT(static_cast<float>(peakAt) * r.dt, t0 + 0.5f * twoLc);
    for (int i = static_cast<int>(t0 / r.dt); i <= peakAt; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_NEAR(r.force[k], r.zv[k], 0.03f * fmx) << "at " << static_cast<float>(i) * r.dt << " ms";
    }
    // The ram stays on the pile for a few milliseconds: the force holds
    // above half its peak for 2 to 4 ms.
    const auto above = std::count_if(r.force.begin(), r.force.end(), [&](float f) { return f > 0.5f * fmx; });
    EXPECT_GE(static_cast<float>(above) * r.dt, 2.0f);
    EXPECT_LE(static_cast<float>(above) * r.dt, 4.0f);

    // The two transducers of a pair read a little apart.
    for (const auto& peaks : {r.strainPeaks, r.accelPeaks}) {
        if (gauges == Gauges::Means)
            break;
        const float spread = std::fabs(peaks[0] - peaks[1]) / std::max(peaks[0], peaks[1]);
        EXPECT_GT(spread, 0.005f);
        EXPECT_LT(spread, 0.15f);
    }

    // Forces in kN, EMX in kN.mm, CSX in kPa, DMX in mm.
    EXPECT_GE(c.CalcRMX(), 300.0f);
    EXPECT_LE(c.CalcRMX(), 5000.0f);
    const float emx = c.GetEnergySeries().PeakValue();
    EXPECT_GE(emx, 10000.0f);
    EXPECT_LE(emx, 100000.0f);
    EXPECT_GE(c.CalcMaxCompressionStress(), 5000.0f);
    EXPECT_LE(c.CalcMaxCompressionStress(), 25000.0f);
    const float dmx = c.GetDisplacementSeries().PeakValue();
    EXPECT_GE(dmx, 5.0f);
    EXPECT_LE(dmx, 30.0f);
    if (pile == Pile::Sound) {
        EXPECT_NEAR(c.GetBeta(), 1.0f, 0.01f);
        EXPECT_EQ(c.GetIntegrityClass(), 1);
    } else {
        EXPECT_GE(c.GetBeta(), 0.5f);
        EXPECT_LT(c.GetBeta(), 0.9f);
        EXPECT_GT(c.GetIntegrityClass(), 1);
    }
}

class SampleRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
        InitGlobalTables();
    }

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
};

} // namespace

// The driving record: 20 blows as the pile goes deeper, each a field record,
// the resistance growing and the pile moving less from the first to the last.
TEST_F(SampleRecordsTest, TheDrivingRecordFollowsThePileDown)
{
    float previousLength = 0.0f;
    std::vector<float> rmx;
    std::vector<float> dmx;
    for (int blow = 1; blow <= 20; ++blow) {
        SCOPED_TRACE(blow);
        const BlowReading r = Open(kSamples + "/P07.VMDX", blow);
        ExpectFieldRecord(r, Pile::Sound);
        EXPECT_GT(r.embeddedLength, previousLength);
        previousLength = r.embeddedLength;
        rmx.push_back(r.calc->CalcRMX());
        dmx.push_back(r.calc->GetDisplacementSeries().PeakValue());
    }
    EXPECT_GT(rmx.back(), 1.5f * rmx.front());
    EXPECT_LT(dmx.back(), 0.8f * dmx.front());
}

// Every single-blow sample, in every format the program opens, is a field
// record; the damaged pile's shows its impedance reduction.
TEST_F(SampleRecordsTest, EverySingleBlowSampleReadsAsAFieldRecord)
{
    const struct {
        const char* name;
        Pile pile;
        Gauges gauges;
    } samples[] = {
        {"P07-20.QTV", Pile::Sound, Gauges::Pairs},   {"P07-20.W01", Pile::Sound, Gauges::Pairs},
        {"P07-20.000", Pile::Sound, Gauges::Means},   {"P07-20.fit", Pile::Sound, Gauges::Pairs},
        {"P12.VMD", Pile::Damaged, Gauges::Pairs},    {"P12.cas", Pile::Damaged, Gauges::Pairs},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.name);
        ExpectFieldRecord(Open(kSamples + "/" + s.name), s.pile, s.gauges);
    }
}

// The formats of one blow hold the same force and ZV, each within its own
// resolution: the W01 record keeps the analyser's 16-bit counts (a strain
// count is EA / (200 c_L), 7.8 kN on this pile), the numbered text file
// whole numbers in its columns, a kN or two of force and ZV here; the
// others keep the values as floats. Each holds the pile below the gauges
// and, but for the numbered text file (which has no field for it and reads
// back the program's 0.4), Jc; so the CASE values the engineer signs off
// with come back the same, the numbered text file's at the Jc the engineer
// sets again.
TEST_F(SampleRecordsTest, TheFormatsOfOneBlowHoldTheSameForceAndZv)
{
    const struct {
        const char* reference;
        int blow;
        const char* name;
        float tolerance; // kN
        bool holdsJc;
    } pairs[] = {
        {"P07.VMDX", 20, "P07-20.QTV", 0.5f, true}, {"P07.VMDX", 20, "P07-20.fit", 0.5f, true},
        {"P07.VMDX", 20, "P07-20.000", 3.0f, false}, {"P07.VMDX", 20, "P07-20.W01", 8.0f, true},
        {"P12.VMD", 0, "P12.cas", 0.5f, true},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.name);
        BlowReading a = Open(kSamples + "/" + pair.reference, pair.blow);
        const BlowReading b = Open(kSamples + "/" + pair.name);
        ASSERT_EQ(a.count, b.count);
        EXPECT_NEAR(a.dt, b.dt, 1e-6f);
        float force = 0.0f;
        float zv = 0.0f;
        for (std::size_t i = 0; i < a.force.size(); ++i) {
            force = std::max(force, std::fabs(a.force[i] - b.force[i]));
            zv = std::max(zv, std::fabs(a.zv[i] - b.zv[i]));
        }
        EXPECT_LE(force, pair.tolerance);
        EXPECT_LE(zv, pair.tolerance);

        EXPECT_FLOAT_EQ(b.testLength, a.testLength);
        EXPECT_FLOAT_EQ(b.calc->GetLength(), a.calc->GetLength());
        EXPECT_FLOAT_EQ(b.jc, pair.holdsJc ? a.jc : 0.4f);
        CCaseCalc& reread = *b.calc;
        if (!pair.holdsJc) {
            reread.SetJc(a.jc);
            reread.Recalc();
        }
        // A CASE result record holds the engineer's markers: the blow is
        // compared as analysed with them. The resolution of the force
        // reaches the capacities: a few kN.
        CCaseCalc& original = *a.calc;
        original.SetTimes(reread.GetOnsetTime(), reread.GetPeakTime(), reread.GetReflectTime());
        original.Recalc();
        const float fmx = original.GetForceSeries().PeakValue();
        EXPECT_NEAR(reread.GetForceSeries().PeakValue(), fmx, pair.tolerance);
        EXPECT_NEAR(reread.CalcRSP(), original.CalcRSP(), 0.005f * fmx);
        EXPECT_NEAR(reread.CalcRMX(), original.CalcRMX(), 0.005f * fmx);
        EXPECT_NEAR(reread.GetBeta(), original.GetBeta(), 0.02f);
    }
}
