// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The sample records in samples/, opened as the program opens them, hold
// the test they were made from (tools/samplegen/DrivingSample.h): the pile,
// the hammer, the depth of each blow and the soil it was driven through.
// The CASE values the engineer signs off with are held to that soil.
#include "FrameState.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "DrivingSample.h"
#include "OpenFixture.h"
#include "TestParamBlock.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSampleFolder = SamplesDir();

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
    TestParamBlock params;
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
    r.params = p;
    const float* force = rec.GetDerivedData(CBlowRecord::kChosenForce);
    const float* zv = rec.GetDerivedData(CBlowRecord::kChosenZv);
    r.force.assign(force, force + r.count);
    r.zv.assign(zv, zv + r.count);
    for (int k = 0; k < 2; ++k) {
        const auto at = static_cast<std::size_t>(k);
        EXPECT_TRUE(rec.GetStrainChannel(k)->HasCurveToShow() && rec.GetAccelChannel(k)->HasCurveToShow()) << path;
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

// The numbered text file keeps one force and one velocity: the means of
// the pairs.
enum class Gauges { Pairs, Means };

// The static resistance (kN) of the soil a blow was made with: the shaft
// resistance over the embedded length and the toe's.
float StaticResistance(const DrivingSample::Blow& blow)
{
    using namespace DrivingSample;
    constexpr int kSteps = 2000;
    const float h = blow.embeddedLength / static_cast<float>(kSteps);
    float shaft = 0.0f;
    for (int i = 0; i < kSteps; ++i)
        shaft += ShaftResistance((static_cast<float>(i) + 0.5f) * h) * kPerimeter * h;
    return shaft + ToeResistance(blow.embeddedLength);
}

// What the opened blow must show of the blow it was made from.
void ExpectMadeFrom(const BlowReading& r, const DrivingSample::Blow& blow, Gauges gauges = Gauges::Pairs)
{
    using namespace DrivingSample;
    // Sampled as the instrument sampled it.
    EXPECT_EQ(r.count, kSamples);
    EXPECT_NEAR(r.dt, kDt, 1e-6f);

    // The ram lands on the cushion kOnset ms into the record; the wave needs
    // (kPileLength - kTestLength) / c to reach the gauges. t0, the foot of
    // the rise, lies between, give or take a sample.
    const CCaseCalc& c = *r.calc;
    EXPECT_GE(c.GetOnsetTime(), kOnset - kDt);
    EXPECT_LE(c.GetOnsetTime(), kOnset + (kPileLength - kTestLength) / kWaveSpeed + kDt);

    // Until the first reflection comes back the wave only runs down, so F
    // and ZV rise together to the peak.
    const auto peakAt = static_cast<int>(std::max_element(r.zv.begin(), r.zv.end()) - r.zv.begin());
    const float fmx = *std::max_element(r.force.begin(), r.force.end());
    const float twoLc = 2.0f * kTestLength / kWaveSpeed;
    const float t0 = c.GetOnsetTime();
    EXPECT_GT(static_cast<float>(peakAt) * r.dt, t0);
    EXPECT_LT(static_cast<float>(peakAt) * r.dt, t0 + 0.5f * twoLc);
    for (int i = static_cast<int>(t0 / r.dt); i <= peakAt; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_NEAR(r.force[k], r.zv[k], 0.03f * fmx) << "at " << static_cast<float>(i) * r.dt << " ms";
    }
    // The 25 kN ram rests on a cushion of 1000 kN/mm: the force holds above
    // half its peak for 2 to 4 ms.
    const auto above = std::count_if(r.force.begin(), r.force.end(), [&](float f) { return f > 0.5f * fmx; });
    EXPECT_GE(static_cast<float>(above) * r.dt, 2.0f);
    EXPECT_LE(static_cast<float>(above) * r.dt, 4.0f);

    // The two transducers of a pair read a little apart: their gains differ
    // by 2 to 3 % and an off-centre impact bends the pile.
    for (const auto& peaks : {r.strainPeaks, r.accelPeaks}) {
        if (gauges == Gauges::Means)
            break;
        const float spread = std::fabs(peaks[0] - peaks[1]) / std::max(peaks[0], peaks[1]);
        EXPECT_GT(spread, 0.005f);
        EXPECT_LT(spread, 0.15f);
    }

    // The capacity the engineer reads (RMX at the record's Jc) is the soil's
    // static resistance within the CASE method's 20 %: a fault that scales
    // it, or takes the wrong length or impedance, falls outside.
    const float ru = StaticResistance(blow);
    EXPECT_GE(c.CalcRMX(), 0.8f * ru) << "soil's static resistance " << ru << " kN";
    EXPECT_LE(c.CalcRMX(), 1.2f * ru) << "soil's static resistance " << ru << " kN";

    // EMX (kN.mm) cannot exceed what the ram brings to the cushion, the
    // share kFallEfficiency of its drop; the cushion loses at most half of
    // what it stores, and the pile takes the rest.
    const float delivered = kFallEfficiency * kHammerWeight * blow.dropHeight * 1000.0f;
    const float emx = c.GetEnergySeries().PeakValue();
    EXPECT_LE(emx, delivered);
    EXPECT_GE(emx, 0.5f * delivered);

    // The compression stress (kPa): the ram of mass m = W / g lands at
    // v0 = sqrt(2 g h kFallEfficiency) on the cushion, a spring k, over the
    // pile's impedance Z = rho c A. The cushion's squeeze s obeys
    // s'' + (k / Z) s' + (k / m) s = 0 from s = 0, s' = v0, so the force
    // k s peaks at k v0 / wd exp(-a tp) sin(wd tp), with a = k / 2Z,
    // wd = sqrt(k / m - a^2) and tp = atan(wd / a) / wd: 3426 kN for a
    // 1 m drop, 21.4 MPa over the 0.16 m2. The gauges' gains spread 2 to
    // 3 % and the soil's first reflections reach them before the peak:
    // within 3 % of that.
    {
        const auto d = [](float value) { return static_cast<double>(value); };
        const double k = d(kCushionStiffness) * 1.0e6;                      // N/m
        const double m = d(kHammerWeight) * 1000.0 / d(kGravity);           // kg
        const double z = d(kDensity) * d(kWaveSpeed) * 1000.0 * d(kArea);   // N.s/m
        const double v0 = std::sqrt(2.0 * d(kGravity) * d(blow.dropHeight) * d(kFallEfficiency));
        const double a = k / (2.0 * z);
        const double wd = std::sqrt(k / m - a * a);
        const double tp = std::atan(wd / a) / wd;
        const double peak = k * v0 / wd * std::exp(-a * tp) * std::sin(wd * tp) / 1000.0; // kN
        const double csx = peak / d(kArea);                                                // kPa
        EXPECT_NEAR(d(c.CalcMaxCompressionStress()), csx, 0.03 * csx);
    }
    // The displacement (mm). EMX = integral of F dD up to the top's largest
    // displacement, and F never exceeds FMX there: DMX >= EMX / FMX. The
    // soil takes that work: past its quake (at most the toe's 3 mm) it
    // resists with at least its static resistance, so, the pile below
    // near rest when its top stops, EMX >= Ru (DMX - 3 mm).
    const float dmx = c.GetDisplacementSeries().PeakValue();
    EXPECT_GE(dmx, emx / fmx);
    EXPECT_LE(dmx, emx / ru + kToeQuake);

    if (blow.damageShare >= 1.0f) {
        EXPECT_NEAR(c.GetBeta(), 1.0f, 0.01f);
        EXPECT_EQ(c.GetIntegrityClass(), 1);
    } else {
        // The crack keeps kDamageShare of the impedance over kDamageLength:
        // its top sends back (Z2 - Z1) / (Z2 + Z1) = -0.43 of the wave, its
        // bottom +0.35 of it 1 ms later. The crack is shorter than the rising
        // pulse (about 2 ms), so the bottom's reflection fills in part of the
        // dip and BETA, which takes the dip as one step, reads above the
        // share (0.40) but well below a sound pile's: the method's limit on a
        // short crack. Its depth, read from t1 to the dip, lies within the
        // crack's length of the crack's top (the dip comes early for the
        // same reason, and a t1 set later reads it shallower).
        EXPECT_GE(c.GetBeta(), blow.damageShare);
        EXPECT_LT(c.GetBeta(), 0.8f);
        EXPECT_GT(c.GetIntegrityClass(), 1);
        const float depth = (c.GetBetaDefectTime() - c.GetPeakTime()) * c.GetWaveSpeed() / 2.0f;
        EXPECT_NEAR(depth, kDamageDepth, kDamageLength);
    }
}

// The record holds the pile and the hammer of the blow.
void ExpectPileOf(const TestParamBlock& p, const DrivingSample::Blow& blow)
{
    using namespace DrivingSample;
    EXPECT_FLOAT_EQ(p.pileLength, kPileLength);
    EXPECT_FLOAT_EQ(p.testLength, kTestLength);
    EXPECT_FLOAT_EQ(p.embeddedLength, blow.embeddedLength);
    EXPECT_FLOAT_EQ(p.area, kArea);
    EXPECT_FLOAT_EQ(p.waveSpeed, kWaveSpeed);
    EXPECT_FLOAT_EQ(p.density, kDensity);
    EXPECT_FLOAT_EQ(p.jc, kJc);
    EXPECT_FLOAT_EQ(p.hammerWeight, kHammerWeight);
    EXPECT_FLOAT_EQ(p.dropHeight, blow.dropHeight);
}

class SampleRecordsTest : public openfix::OpenGround {};

} // namespace

// The driving record: the 20 kept blows in driving order, each holding its
// depth, its hammer drop and the capacity of the soil down to it; the pile
// moves less from the first blow to the last as the sand grows denser.
TEST_F(SampleRecordsTest, TheDrivingRecordFollowsThePileDown)
{
    const std::vector<DrivingSample::Blow> blows = DrivingSample::MakeBlows();
    ASSERT_EQ(blows.size(), 20u);
    std::vector<float> dmx;
    for (const DrivingSample::Blow& blow : blows) {
        SCOPED_TRACE(blow.number);
        const BlowReading r = Open(kSampleFolder + "/P07.VMDX", blow.number);
        ExpectPileOf(r.params, blow);
        ExpectMadeFrom(r, blow);
        dmx.push_back(r.calc->GetDisplacementSeries().PeakValue());
    }
    EXPECT_LT(dmx.back(), 0.8f * dmx.front());
}

// Every single-blow sample, in every format the program opens, shows the
// blow it was made from: P07's last blow, or the damaged pile P12 with its
// crack.
TEST_F(SampleRecordsTest, EverySingleBlowSampleShowsTheBlowItWasMadeFrom)
{
    const DrivingSample::Blow last = DrivingSample::MakeBlows().back();
    const DrivingSample::Blow damaged = DrivingSample::MakeDamagedBlow();
    const struct {
        const char* name;
        const DrivingSample::Blow& blow;
        Gauges gauges;
    } samples[] = {
        {"P07-20.QTV", last, Gauges::Pairs},   {"P07-20.W01", last, Gauges::Pairs},
        {"P07-20.000", last, Gauges::Means},   {"P07-20.fit", last, Gauges::Pairs},
        {"P12.VMD", damaged, Gauges::Pairs},   {"P12.cas", damaged, Gauges::Pairs},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.name);
        ExpectMadeFrom(Open(kSampleFolder + "/" + s.name), s.blow, s.gauges);
    }
    ExpectPileOf(Open(kSampleFolder + "/P12.VMD").params, damaged);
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
        BlowReading a = Open(kSampleFolder + "/" + pair.reference, pair.blow);
        const BlowReading b = Open(kSampleFolder + "/" + pair.name);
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
