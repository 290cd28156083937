// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxModel.h"

#include "CPileSoilModel.h"
#include "CShaftSoilElement.h"
#include "CToeSoilElement.h"
#include "RecoveryBlow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A plain blow for the tests that need a model on a given pile: a 4 ms half
// sine of ZV starting at 2 ms, the force 1.1 times ZV.
struct PlainBlow {
    std::vector<float> force = std::vector<float>(1024, 0.0f);
    std::vector<float> zv = std::vector<float>(1024, 0.0f);

    PlainBlow()
    {
        for (std::size_t i = 0; i < zv.size(); ++i) {
            const float t = static_cast<float>(i) * 0.05f - 2.0f;
            if (t > 0.0f && t < 4.0f) {
                zv[i] = 3000.0f * std::sin(3.14159265f * t / 4.0f);
                force[i] = 1.1f * zv[i];
            }
        }
    }

    bool Load(CTvxModel& model, float length, float area = 0.1f, float perimeter = 1.2f)
    {
        model.SetPileParams(2450.0f, 4.0f, 4.0f, length, area, perimeter, 1024, 0.05f);
        return model.SetMeasuredArrays(force.data(), zv.data());
    }
};

class CTvxModelTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_PileSoilModel.Free();
        g_ShaftModel = 'S';
        g_ToeModel = 'S';
    }

    std::unique_ptr<CTvxModel> model = std::make_unique<CTvxModel>();
};

} // namespace

// The constructor builds the 20 m test pile; a build leaves 2 m layers down
// to the pile length whose bounds hold the soils of driven piles (0 to 300
// kPa on the shaft, 0 to 20 MPa at the toe), the initial reference set on
// screen, the standard soil laws, no range, and R, Q, J and the toe
// optimised with their own default kinds (10 parameters: a five-point R
// profile, one Q, one J, the toe's R, Q and J).
TEST_F(CTvxModelTest, BuildDefaults)
{
    ASSERT_EQ(model->GetSegmentCount(), 40);
    EXPECT_FLOAT_EQ(model->GetSegmentLength(), 0.5f);
    EXPECT_EQ(model->GetLayerCount(), 10);
    for (int layer : {0, 3, 7, 8, 49}) {
        SCOPED_TRACE(layer);
        EXPECT_FLOAT_EQ(model->GetLayerUpper('R', layer), 300.0f);
        EXPECT_FLOAT_EQ(model->GetLayerLower('R', layer), 0.0f);
        EXPECT_FLOAT_EQ(model->GetLayerUpper('Q', layer), 6.0f);
        EXPECT_FLOAT_EQ(model->GetLayerLower('Q', layer), 0.5f);
        EXPECT_FLOAT_EQ(model->GetLayerUpper('J', layer), 1.5f);
        EXPECT_FLOAT_EQ(model->GetLayerLower('J', layer), 0.1f);
        EXPECT_FLOAT_EQ(model->GetLayerThickness(layer), 2.0f);
    }

    const CPileSoilModel& pile = g_PileSoilModel;
    for (int i : {3, 4, 39}) {
        EXPECT_FLOAT_EQ(pile.upper[i][kSegR], 300.0f);
        EXPECT_FLOAT_EQ(pile.lower[i][kSegR], 0.0f);
    }
    EXPECT_FLOAT_EQ(pile.lower[39][kSegJ], 0.1f);
    EXPECT_FLOAT_EQ(pile.upper[39][kSegQ], 6.0f);
    // On screen: the initial set, 5 + 15 k kPa for the k-th 2 m of depth, at
    // most 95.
    EXPECT_FLOAT_EQ(model->GetSegmentValue('R', 3), 5.0f);
    EXPECT_FLOAT_EQ(model->GetSegmentValue('R', 4), 20.0f);
    EXPECT_FLOAT_EQ(model->GetSegmentValue('R', 39), 95.0f);
    EXPECT_FLOAT_EQ(model->GetSegmentValue('Q', 39), 2.5f);
    EXPECT_FLOAT_EQ(model->GetSegmentValue('J', 39), 1.0f);

    // Area 1 m2, 4 m round: 20 MPa over the circle of that perimeter,
    // 16 / 4 pi m2.
    const float bearing = 16.0f / (4.0f * 3.14159265f);
    EXPECT_FLOAT_EQ(model->GetDefaultUpper('R'), 20000.0f * bearing);
    EXPECT_FLOAT_EQ(model->GetDefaultLower('R'), 0.0f);
    EXPECT_FLOAT_EQ(pile.toeUpper[kToeR], 20000.0f * bearing);
    EXPECT_FLOAT_EQ(pile.toeLower[kToeR], 0.0f);
    EXPECT_FLOAT_EQ(pile.toeUpper[kToeQ], 9.99f);
    EXPECT_FLOAT_EQ(pile.toeLower[kToeQ], 0.5f);
    EXPECT_FLOAT_EQ(pile.toeUpper[kToeJ], 1.5f);
    EXPECT_FLOAT_EQ(pile.toeLower[kToeJ], 0.1f);

    // The penalty reads the bounds the layers wrote.
    const CMatchWindows& windows = model->GetMatchWindows();
    EXPECT_EQ(windows.upper, pile.upper.get());
    EXPECT_EQ(windows.lower, pile.lower.get());
    EXPECT_EQ(windows.toeUpper, &pile.toeUpper);
    EXPECT_EQ(windows.segmentCount, 40);
    EXPECT_EQ(windows.stepCount, model->GetStepCount());

    EXPECT_EQ(model->GetShaftModel(), 'S');
    EXPECT_EQ(model->GetToeModel(), 'S');
    EXPECT_FALSE(model->HasOptimiseRange());

    const COptSchedule& schedule = model->GetSchedule();
    EXPECT_EQ(schedule.GetKind('R'), 110);
    EXPECT_EQ(schedule.GetKind('Q'), 10);
    EXPECT_EQ(schedule.GetKind('J'), 10);
    EXPECT_EQ(schedule.GetKind('B'), 1);
    EXPECT_EQ(schedule.GetKind('Z'), -1);
    EXPECT_EQ(schedule.GetKind('O'), -1);
    EXPECT_TRUE(model->IsOptimised('R'));
    EXPECT_FALSE(model->IsOptimised('Z'));
    EXPECT_FALSE(model->IsOptimised('r'));
    EXPECT_FALSE(model->IsOptimised('q'));
    model->BeginFit();
    EXPECT_EQ(g_PileSoilModel.paramCount, 10);
    model->EndFit();
}

// The segment length is L/40 within [0.5 m, 1 m]; the layers reach the pile
// length, and a pile longer than the fifty layers stretches the last one.
TEST_F(CTvxModelTest, SegmentLengthAndLayersFollowThePileLength)
{
    struct Case {
        float length;
        int segments;
        float segmentLength;
        int layers;
        float lastThickness;
    };
    const Case cases[] = {
        {20.0f, 40, 0.5f, 10, 2.0f},
        {60.0f, 60, 1.0f, 30, 2.0f},
        {30.0f, 40, 0.75f, 15, 2.0f},
        {10.0f, 20, 0.5f, 5, 2.0f},
        {120.0f, 120, 1.0f, 50, 22.0f},
    };
    PlainBlow blow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ASSERT_TRUE(blow.Load(*model, c.length));
        EXPECT_EQ(model->GetSegmentCount(), c.segments);
        EXPECT_FLOAT_EQ(model->GetSegmentLength(), c.segmentLength);
        EXPECT_EQ(model->GetLayerCount(), c.layers);
        EXPECT_FLOAT_EQ(model->GetLayerThickness(c.layers - 1), c.lastThickness);
    }
}

// A toe R upper bound of a 20 MPa unit resistance over the area the toe
// bears on: above the 8.5 MPa of dense sand under the sample pile of 0.16
// m2, 1360 kN; under an H section of 0.0141 m2 and 1.24 m round, the soil
// between its flanges too, 2000 kN on rock.
TEST_F(CTvxModelTest, ToeUpperBoundFollowsTheBearingArea)
{
    PlainBlow blow;
    ASSERT_TRUE(blow.Load(*model, 20.0f, 0.2f));
    EXPECT_FLOAT_EQ(model->GetDefaultUpper('R'), 4000.0f);
    ASSERT_TRUE(blow.Load(*model, 20.0f, 0.16f));
    EXPECT_FLOAT_EQ(g_PileSoilModel.toeUpper[kToeR], 3200.0f);
    EXPECT_GT(g_PileSoilModel.toeUpper[kToeR], 1360.0f);
    ASSERT_TRUE(blow.Load(*model, 20.0f, 0.0141f, 1.24f));
    EXPECT_GT(g_PileSoilModel.toeUpper[kToeR], 2000.0f);
}

// A pile of one segment cannot be simulated, and a pile without impedance
// has no velocity: both builds are refused and leave the model as it was.
TEST_F(CTvxModelTest, RefusedBuildLeavesTheModel)
{
    PlainBlow blow;
    ASSERT_TRUE(blow.Load(*model, 30.0f));
    model->SetSegmentValue('R', 5, 77.0f);
    const int steps = model->GetStepCount();

    EXPECT_FALSE(blow.Load(*model, 0.9f));
    EXPECT_FALSE(blow.Load(*model, 30.0f, 0.0f));
    EXPECT_EQ(model->GetSegmentCount(), 40);
    EXPECT_FLOAT_EQ(model->GetSegmentLength(), 0.75f);
    EXPECT_EQ(model->GetStepCount(), steps);
    EXPECT_FLOAT_EQ(model->GetSegmentValue('R', 5), 77.0f);
    EXPECT_EQ(model->GetMeasuredForce().GetCount(), steps);
    model->SetMatchCurve('F');
    model->Run();
    EXPECT_TRUE(std::isfinite(model->GetMatchQuality()));
}

// The model's curves are sized by its own build; a pile model rebuilt behind
// its back with more steps is left alone until the next build instead of
// being written past the model's arrays.
TEST_F(CTvxModelTest, PileRebuiltElsewhereIsLeftAlone)
{
    model->SetMatchCurve('F');
    model->Run();
    const float mq = model->GetMatchQuality();
    const int steps = model->GetStepCount();
    PlainBlow blow;
    ASSERT_TRUE(g_PileSoilModel.Setup(20.0f, 0.5f, 3.1f, 3.1f, 1.0f, 4.0f, 100.0f, 0.05f, 1024,
                                      blow.force.data(), blow.zv.data()));
    ASSERT_GT(g_PileSoilModel.stepCount, steps);
    model->Run();
    model->BeginFit();
    model->FitStep();
    model->EndFit();
    EXPECT_EQ(model->GetMatchQuality(), mq);
    EXPECT_EQ(model->GetMeasuredForce().GetCount(), steps);
    ASSERT_TRUE(blow.Load(*model, 20.0f));
    model->Run();
    EXPECT_NE(model->GetMatchQuality(), mq);
}

// A second model made while the first lives, as when the program reads a
// record back beside the analysis on screen: building it, loading another
// pile into it, its soil laws and its damping leave the first model's pile,
// soil, laws and damping as they were once it goes, and the first matches
// as before.
TEST_F(CTvxModelTest, AModelMadeBesideAnotherLeavesItsPileAsItWas)
{
    PlainBlow blow;
    ASSERT_TRUE(blow.Load(*model, 12.0f));
    model->SetToeModel('I');
    model->SetPileDamping(0.3f);
    model->SetToeValue('R', 800.0f);
    model->SetMatchCurve('F');
    model->Run();
    const float mq = model->GetMatchQuality();
    const int segments = model->GetSegmentCount();
    {
        auto beside = std::make_unique<CTvxModel>();
        ASSERT_TRUE(blow.Load(*beside, 30.0f, 0.2f));
        beside->SetToeModel('S');
        beside->SetPileDamping(0.05f);
        beside->SetToeValue('R', 100.0f);
        beside->Run();
    }
    EXPECT_EQ(g_PileSoilModel.L, 12.0f);
    EXPECT_EQ(model->GetSegmentCount(), segments);
    EXPECT_EQ(model->GetToeModel(), 'I');
    EXPECT_EQ(model->GetPileDamping(), 0.3f);
    EXPECT_EQ(model->GetToeValue('R'), 800.0f);
    model->Run();
    EXPECT_EQ(model->GetMatchQuality(), mq);
}

// The model's step is the pile's travel time 2L/c over the 39 steps from the
// top node down to the toe node, so that the toe answers at 2L/c; the
// measured curves at that step are the record's samples where the step
// meets a sample (twice the record's interval); the wave split adds back.
TEST_F(CTvxModelTest, MeasuredCurvesAtTheModelStep)
{
    RecoveryBlow blow;
    blow.Make(*model);
    ASSERT_FLOAT_EQ(model->GetTimeStep(), 10.0f / 39.0f);
    ASSERT_EQ(model->GetStepCount(), 256);
    const CWaveSeries& F = model->GetMeasuredForce();
    const CWaveSeries& ZV = model->GetMeasuredZv();
    const CWaveSeries& WU = model->GetMeasuredWaveUp();
    const CWaveSeries& WD = model->GetMeasuredWaveDown();
    for (int k : {0, 9, 12, 40, 254}) {
        SCOPED_TRACE(k);
        const auto i = static_cast<std::size_t>(2 * k);
        EXPECT_NEAR(F.ValueAt(k), blow.force[i], 1e-2f);
        EXPECT_NEAR(ZV.ValueAt(k), blow.zv[i], 1e-2f);
        EXPECT_NEAR(WD.ValueAt(k) + WU.ValueAt(k), F.ValueAt(k), 1e-3f);
        EXPECT_NEAR(WD.ValueAt(k) - WU.ValueAt(k), ZV.ValueAt(k), 1e-3f);
    }
    EXPECT_FLOAT_EQ(F.GetDt(), 10.0f / 39.0f);
}

// The windows of the blow, in time: onset at 2 ms, peak at 4 ms, the toe's
// return 2L/c = 10 ms after the onset; w3 and w4 3 ms and 5 ms plus the rise
// after it, w5 20 ms after w3. Each is a sum of times cut to whole model
// steps, so it lies within four steps of its time. Times moved by 1 ms move
// every window with them.
TEST_F(CTvxModelTest, MatchWindows)
{
    RecoveryBlow blow;
    blow.Make(*model);
    const float step = model->GetTimeStep();
    const auto expectWindow = [&](int k, float ta, float tb) {
        SCOPED_TRACE(k);
        float a = 0.0f;
        float b = 0.0f;
        model->GetMatchWindowTimes(k, a, b);
        EXPECT_NEAR(a, ta, 4.0f * step);
        EXPECT_NEAR(b, tb, 4.0f * step);
    };
    expectWindow(0, 2.0f, 12.0f);
    EXPECT_NEAR(model->GetPeakTime(), 4.0f, step);
    EXPECT_NEAR(model->GetReflectionTime(), 14.0f, step);
    EXPECT_FLOAT_EQ(model->GetAnalysisLength(), 255.0f * step);

    model->SetMatchWindowTimes(3.0f, 5.0f);
    expectWindow(0, 3.0f, 13.0f);
    expectWindow(1, 13.0f, 18.0f);
    expectWindow(2, 13.0f, 20.0f);
    expectWindow(3, 20.0f, 38.0f);
    int a = -1;
    int b = -1;
    model->GetMatchWindowIndices(4, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // The peak time is held to the analysis length.
    model->SetMatchWindowTimes(3.0f, 70.0f);
    EXPECT_FLOAT_EQ(model->GetPeakTime(), 255.0f * step);
    EXPECT_FLOAT_EQ(model->GetReflectionTime(), 255.0f * step);
}

// Each letter stores only values inside its range, the ends included; a
// stored R or Q carries into Ru, Rn or Qu through the ratios (0.8 after a
// build); a segment outside the pile or another letter changes nothing.
TEST_F(CTvxModelTest, SegmentValues)
{
    struct Case {
        char letter;
        float value;
        float stored; // the value read back; the start value when refused
    };
    const int s = 7;
    const float z = model->GetSegmentValue('Z', s);
    const float r = model->GetSegmentValue('R', s);
    const Case cases[] = {
        {'Z', 0.005f, z},      {'Z', 500.0f, 500.0f}, {'Z', 5.1e6f, 500.0f},
        {'Z', 0.01f, 0.01f},   {'Z', 5.0e6f, 5.0e6f},
        {'J', -0.1f, 1.0f},    {'J', 10.0f, 10.0f},   {'J', 10.5f, 10.0f},
        {'R', 501.0f, r},      {'R', 500.0f, 500.0f}, {'R', -1.0f, 500.0f},
        {'R', 40.0f, 40.0f},   {'Q', 0.05f, 0.1f},    {'Q', -3.0f, 0.1f},
        {'Q', 12.0f, 0.1f},    {'Q', 2.0f, 2.0f},     {'A', 0.00005f, 1.0f},
        {'A', 0.3f, 0.3f},     {'A', 21.0f, 0.3f},    {'C', 0.0f, 4.0f},
        {'C', 1.5f, 1.5f},     {'C', 101.0f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " " + std::to_string(c.value));
        model->SetSegmentValue(c.letter, s, c.value);
        EXPECT_FLOAT_EQ(model->GetSegmentValue(c.letter, s), c.stored);
    }
    const SegmentRecord& segment = g_PileSoilModel.segments[s];
    EXPECT_FLOAT_EQ(segment[kSegRu], 32.0f);
    EXPECT_FLOAT_EQ(segment[kSegRn], 32.0f);
    EXPECT_FLOAT_EQ(segment[kSegQu], 1.6f);
    // 501 is above 500: R, Ru and Rn stay.
    model->SetSegmentValue('R', s, 501.0f);
    EXPECT_FLOAT_EQ(segment[kSegR], 40.0f);
    EXPECT_FLOAT_EQ(segment[kSegRu], 32.0f);
    EXPECT_FLOAT_EQ(segment[kSegRn], 32.0f);

    model->SetSegmentValue('R', -1, 10.0f);
    model->SetSegmentValue('R', 40, 10.0f);
    EXPECT_FLOAT_EQ(model->GetSegmentValue('R', 0), g_PileSoilModel.segments[0][kSegR]);
    EXPECT_FLOAT_EQ(model->GetSegmentValue('R', 39), g_PileSoilModel.segments[39][kSegR]);
    EXPECT_FLOAT_EQ(model->GetSegmentValue('R', 40), -1.0f);
    EXPECT_FLOAT_EQ(model->GetSegmentValue('R', -1), -1.0f);
    EXPECT_FLOAT_EQ(model->GetSegmentValue('X', 3), -1.0f);
}

TEST_F(CTvxModelTest, ToeValues)
{
    struct Case {
        char letter;
        float value;
        float stored; // the value read back; the previous value when refused
    };
    const Case cases[] = {
        {'G', 501.0f, 0.0f},      {'G', 2.0f, 2.0f},       {'J', 10.5f, 0.7f},
        {'J', 0.4f, 0.4f},        {'R', 900.0f, 900.0f},   {'R', -101.0f, 900.0f},
        {'R', 1.0e6f, 1.0e6f},    {'R', 1.1e6f, 1.0e6f},   {'R', 120205.0f, 120205.0f},
        {'R', -100.0f, -100.0f},  {'R', 900.0f, 900.0f},
        {'Q', 0.0f, 0.1f},        {'Q', 51.0f, 0.1f},      {'Q', 3.0f, 3.0f},
        {'M', -1.0f, 100.0f},     {'M', 200.0f, 200.0f},   {'m', 600000.0f, 1000.0f},
        {'m', 50.0f, 50.0f},      {'j', 1.5f, 0.5f},       {'j', 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " " + std::to_string(c.value));
        model->SetToeValue(c.letter, c.value);
        EXPECT_FLOAT_EQ(model->GetToeValue(c.letter), c.stored);
    }
    EXPECT_FLOAT_EQ(g_PileSoilModel.toe[kToeRn], 720.0f);
    EXPECT_FLOAT_EQ(g_PileSoilModel.toe[kToeQu], 2.4f);
    EXPECT_FLOAT_EQ(model->GetToeValue('x'), -1.0f);
}

// Shaft R x C x segment length summed; with the same R everywhere that is
// R x C x L.
TEST_F(CTvxModelTest, Resistances)
{
    for (int i = 0; i < model->GetSegmentCount(); ++i)
        model->SetSegmentValue('R', i, 10.0f);
    model->SetToeValue('R', 600.0f);
    EXPECT_NEAR(model->GetShaftResistance(), 10.0f * 4.0f * 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(model->GetToeResistance(), 600.0f);
    EXPECT_NEAR(model->GetTotalResistance(), 1400.0f, 1e-3f);
}

// A layer's bounds are the values its segments take: each bound is kept
// from one end of the segment's range to the other, and refused a step past
// it, so that the fit never ends on a value the model cannot hold.
TEST_F(CTvxModelTest, LayerSettersIgnoreWhatIsOutOfRange)
{
    struct Case {
        char letter;
        float upper;
        float lower;
        float upperKept;
        float lowerKept;
    };
    // The default layer: R 0 to 300 kPa, Q 0.5 to 6 mm, J 0.1 to 1.5 s/m.
    const Case cases[] = {
        {'R', 501.0f, -0.0001f, 300.0f, 0.0f}, {'R', 500.0f, 0.0f, 500.0f, 0.0f},
        {'Q', 10.5f, 0.005f, 6.0f, 0.5f},      {'Q', 10.0f, 0.1f, 10.0f, 0.1f},
        // A quake bound Border Set once took (from 0.01 mm) acts as the
        // least quake the model holds.
        {'Q', 6.0f, 0.05f, 6.0f, 0.1f},
        {'J', 10.01f, -0.01f, 1.5f, 0.1f},     {'J', 9.5f, 0.0f, 9.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " " + std::to_string(c.upper));
        model->SetLayerBounds(c.letter, 2, c.upper, c.lower);
        EXPECT_FLOAT_EQ(model->GetLayerUpper(c.letter, 2), c.upperKept);
        EXPECT_FLOAT_EQ(model->GetLayerLower(c.letter, 2), c.lowerKept);
        // What the layer takes, its segments hold.
        model->SetSegmentValue(c.letter, 9, c.upperKept);
        EXPECT_FLOAT_EQ(model->GetSegmentValue(c.letter, 9), c.upperKept);
        model->SetSegmentValue(c.letter, 9, c.lowerKept);
        EXPECT_FLOAT_EQ(model->GetSegmentValue(c.letter, 9), c.lowerKept);
    }
    model->SetLayerBounds('X', 2, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(model->GetLayerUpper('X', 2), -1.0f);
    EXPECT_FLOAT_EQ(model->GetLayerLower('X', 2), 0.0f);

    // Layers outside the table are neither written nor read.
    for (int layer : {-1, 50, 1000}) {
        SCOPED_TRACE(layer);
        model->SetLayerBounds('R', layer, 1.0f, 1.0f);
        model->SetLayerThickness(layer, 3.0f);
        EXPECT_FLOAT_EQ(model->GetLayerUpper('R', layer), -1.0f);
        EXPECT_FLOAT_EQ(model->GetLayerLower('R', layer), 0.0f);
        EXPECT_FLOAT_EQ(model->GetLayerThickness(layer), 0.0f);
    }

    model->SetLayerCount(-1);
    EXPECT_EQ(model->GetLayerCount(), 10);
    model->SetLayerCount(60);
    EXPECT_EQ(model->GetLayerCount(), 50);

    // New bounds reach the segments through ApplyLayerBounds: layer 2 covers
    // the segments starting at 4.0 to 5.5 m.
    model->ApplyLayerBounds();
    EXPECT_FLOAT_EQ(g_PileSoilModel.upper[8][kSegR], 500.0f);
    EXPECT_FLOAT_EQ(g_PileSoilModel.upper[11][kSegR], 500.0f);
    EXPECT_FLOAT_EQ(g_PileSoilModel.upper[12][kSegR], 300.0f);
    EXPECT_FLOAT_EQ(g_PileSoilModel.upper[8][kSegJ], 9.5f);
}

// 'r' and 'q' share the kind of 'O': bit 0 and bit 1.
TEST_F(CTvxModelTest, RatioFlagsShareTheKindOfO)
{
    const COptSchedule& schedule = model->GetSchedule();
    model->SetOptimiseFlag('r', true);
    EXPECT_EQ(schedule.GetKind('O'), 1);
    EXPECT_TRUE(model->IsOptimised('r'));
    EXPECT_FALSE(model->IsOptimised('q'));
    model->SetOptimiseFlag('q', true);
    EXPECT_EQ(schedule.GetKind('O'), 3);
    EXPECT_TRUE(model->IsOptimised('q'));
    model->SetOptimiseFlag('r', false);
    EXPECT_EQ(schedule.GetKind('O'), 2);
    EXPECT_FALSE(model->IsOptimised('r'));
    model->SetOptimiseFlag('q', false);
    EXPECT_EQ(schedule.GetKind('O'), -1);
    EXPECT_FALSE(model->IsOptimised('q'));
    EXPECT_FALSE(model->IsOptimised('r'));
}

TEST_F(CTvxModelTest, OptimiseFlags)
{
    const COptSchedule& schedule = model->GetSchedule();
    struct Case {
        char letter;
        bool on;
        int kind;
        int expected; // the schedule's kind afterwards (-1 disabled)
    };
    const Case cases[] = {
        {'R', true, 0, 110}, {'R', true, 20, 20},   {'R', false, 20, -1},
        {'Q', true, -3, 10}, {'Q', true, 30, 30},   {'J', true, 0, 10},
        {'B', true, 0, 1},   {'B', false, 1, -1},   {'Z', true, 0, -1},
        {'Z', true, 10, 10}, {'Z', false, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + std::to_string(c.kind));
        model->SetOptimiseFlag(c.letter, c.on, c.kind);
        EXPECT_EQ(schedule.GetKind(c.letter), c.expected);
        EXPECT_EQ(model->IsOptimised(c.letter), c.expected >= 1);
    }
    // 'O' takes its kind as given, which 'q' then reads.
    model->SetOptimiseFlag('O', true, 2);
    EXPECT_EQ(schedule.GetKind('O'), 2);
    EXPECT_TRUE(model->IsOptimised('q'));
    EXPECT_FALSE(model->IsOptimised('X'));
}

// A range must lie inside the pile with first <= last; times count one model
// step a segment from the onset.
TEST_F(CTvxModelTest, OptimiseRange)
{
    int first = 0;
    int last = 0;
    for (const auto& range : {std::pair{5, 3}, std::pair{0, 40}, std::pair{-1, 4}}) {
        model->SetOptimiseRange(range.first, range.second);
        model->GetOptimiseRange(first, last);
        EXPECT_EQ(first, -1);
        EXPECT_EQ(last, -1);
    }
    EXPECT_FALSE(model->HasOptimiseRange());

    model->SetOptimiseRange(2, 39);
    model->GetOptimiseRange(first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 39);
    EXPECT_TRUE(model->HasOptimiseRange());

    RecoveryBlow blow;
    blow.Make(*model); // a rebuild resets the range; onset at step 8
    EXPECT_FALSE(model->HasOptimiseRange());
    const float step = model->GetTimeStep();
    const float onset = 8.0f * step;
    model->SetOptimiseRangeTimes(onset + 3.2f * step, onset + 10.5f * step);
    model->GetOptimiseRange(first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 10);
    float t1 = 0.0f;
    float t2 = 0.0f;
    model->GetOptimiseRangeTimes(t1, t2);
    EXPECT_FLOAT_EQ(t1, onset + 3.0f * step);
    EXPECT_FLOAT_EQ(t2, onset + 10.0f * step);
    // Only the letters' ranges follow; a fit over them still compiles.
    model->BeginFit();
    EXPECT_EQ(g_PileSoilModel.paramCount, 10);
    model->EndFit();

    model->ResetOptimiseRange();
    model->GetOptimiseRange(first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

// A match letter other than F, V, U, D runs the simulation but scores
// nothing; each letter scores its own pair of curves.
TEST_F(CTvxModelTest, EvaluateByMatchCurve)
{
    RecoveryBlow blow;
    blow.Make(*model);
    model->SetMatchCurve('F');
    model->Run();
    const float mqForce = model->GetMatchQuality();
    const float objective = g_PileSoilModel.objective;
    EXPECT_GT(mqForce, 0.1f);
    EXPECT_GE(objective, mqForce);

    model->SetMatchCurve('N');
    model->SetSegmentValue('R', 10, 100.0f);
    model->Run();
    EXPECT_FLOAT_EQ(model->GetMatchQuality(), mqForce);
    EXPECT_FLOAT_EQ(g_PileSoilModel.objective, objective);
    EXPECT_NE(model->GetComputedForce().ValueAt(60), 0.0f);

    for (char letter : {'V', 'U', 'D'}) {
        SCOPED_TRACE(letter);
        model->SetMatchCurve(letter);
        model->Run();
        EXPECT_GT(model->GetMatchQuality(), 0.0f);
        EXPECT_NE(model->GetMatchQuality(), mqForce);
    }
}

// The perimeter has its own member: a rebuild without SetPileParams after an
// evaluation still gives the segments the perimeter, not the match quality.
TEST_F(CTvxModelTest, RebuildKeepsThePerimeter)
{
    RecoveryBlow blow;
    blow.Make(*model);
    model->SetMatchCurve('F');
    model->Run();
    ASSERT_GT(model->GetMatchQuality(), 0.0f);
    model->SetMeasuredArrays(blow.force.data(), blow.zv.data());
    EXPECT_FLOAT_EQ(model->GetSegmentValue('C', 0), RecoveryBlow::Perimeter());
    EXPECT_FLOAT_EQ(model->GetSegmentValue('C', 39), RecoveryBlow::Perimeter());
}

// A pile standing 3 m in air above the ground: its segments there carry no
// resistance whatever is written to them, nor may any fit give them some
// (their R bounds are 0); the depth below the ground counts from it.
TEST_F(CTvxModelTest, NothingAboveTheGround)
{
    PlainBlow blow;
    ASSERT_TRUE(blow.Load(*model, 20.0f));
    model->SetGradeDepth(3.0f);
    for (int i = 0; i < model->GetSegmentCount(); ++i)
        model->SetSegmentValue('R', i, 50.0f);
    const CPileSoilModel& pile = g_PileSoilModel;
    for (int i = 0; i < model->GetSegmentCount(); ++i) {
        SCOPED_TRACE(i);
        // Segment i reaches (i + 1) x 0.5 m below the gauges.
        const bool inAir = i < 6;
        EXPECT_FLOAT_EQ(model->GetDepthBelowGrade(i), 0.5f * static_cast<float>(i + 1) - 3.0f);
        EXPECT_EQ(model->IsAboveGrade(i), inAir);
        EXPECT_FLOAT_EQ(model->GetSegmentValue('R', i), inAir ? 0.0f : 50.0f);
        EXPECT_FLOAT_EQ(pile.upper[i][kSegR], inAir ? 0.0f : 300.0f);
    }
    EXPECT_NEAR(model->GetShaftResistance(), 50.0f * 1.2f * 17.0f, 1e-2f);

    // New layer bounds keep them at 0; a ground at or below the toe, or none,
    // leaves the whole pile in the soil.
    model->ApplyLayerBounds();
    EXPECT_FLOAT_EQ(pile.upper[5][kSegR], 0.0f);
    for (const float depth : {0.0f, -2.0f, 20.0f, 25.0f}) {
        model->SetGradeDepth(depth);
        EXPECT_FALSE(model->IsAboveGrade(0)) << depth;
        EXPECT_FLOAT_EQ(model->GetDepthBelowGrade(0), 0.5f) << depth;
    }
}

// The toe answers at 2L/c: a free pile (no soil) under a velocity pulse gives
// back the pulse's force at the top until the pulse, reflected at the free
// toe as tension, returns 2L/c after it started.
TEST_F(CTvxModelTest, TheToeAnswersAtTwoLOverC)
{
    RecoveryBlow blow;
    blow.Make(*model);
    for (int i = 0; i < model->GetSegmentCount(); ++i)
        model->SetSegmentValue('R', i, 0.0f);
    model->SetToeValue('R', 0.0f);
    model->SetPileDamping(0.0f);
    model->Run();
    model->SetPileDamping(0.02f);
    const CWaveSeries& F = model->GetComputedForce();
    const CWaveSeries& ZV = model->GetMeasuredZv();
    // The pulse starts at 2 ms; its return from the toe at 12 ms.
    int firstDrop = -1;
    for (int k = 0; k < F.GetCount() && firstDrop < 0; ++k) {
        if (F.ValueAt(k) < ZV.ValueAt(k) - 1.0f)
            firstDrop = k;
    }
    ASSERT_GE(firstDrop, 0);
    EXPECT_NEAR(static_cast<float>(firstDrop) * model->GetTimeStep(), 12.0f, 0.5f * model->GetTimeStep());
}
