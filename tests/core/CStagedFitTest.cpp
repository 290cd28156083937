// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The automatic fit finds the soil that made a blow: shaft and toe, not only
// their total, and nothing on pile standing in air; it starts from the model
// on screen, keeps the best model found and stops when told.
#include "CStagedFit.h"

#include "CBlowRecord.h"
#include "CStaticLoadSim.h"
#include "CTvxModel.h"
#include "DriftNotice.h"
#include "LumpedPileBlow.h"
#include "RecoveryBlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A pile and the soil a blow on it was made from.
struct KnownSoil {
    const char* name;
    float length;
    float area;
    float gradeDepth;    // m below the gauges
    float shaftTop;      // kPa at the ground
    float shaftGrowth;   // kPa/m below it
    float toe;           // kN
};

constexpr float kDensity = 2450.0f;
constexpr float kWaveSpeed = 4.0f;
constexpr float kShaftQuake = 2.5f;
constexpr float kShaftDamping = 0.4f;
constexpr float kToeQuake = 3.0f;
constexpr float kToeDamping = 0.5f;

float Perimeter(float area)
{
    return 4.0f * std::sqrt(area);
}

// Builds the model from a blow's force and ZV (kSamples at kDt), the
// ground where the soil has it, and chooses the force match.
void Load(CTvxModel& model, const KnownSoil& soil, std::vector<float>& force, std::vector<float>& zv)
{
    model.SetPileParams(kDensity, kWaveSpeed, kWaveSpeed, soil.length, soil.area, Perimeter(soil.area),
                        LumpedPileBlow::kSamples, LumpedPileBlow::kDt);
    ASSERT_TRUE(model.SetMeasuredArrays(force.data(), zv.data()));
    model.SetGradeDepth(soil.gradeDepth);
    model.SetMatchCurve('F');
}

// The model's shaft resistance above the ground (kN).
float ShaftInAir(const CTvxModel& model)
{
    float sum = 0.0f;
    for (int i = 0; i < model.GetSegmentCount(); ++i) {
        if (model.IsAboveGrade(i))
            sum += model.GetSegmentValue('R', i) * model.GetSegmentValue('C', i) * model.GetSegmentLength();
    }
    return sum;
}

// Gives the model's segments and toe the known soil.
void ApplySoil(CTvxModel& model, const KnownSoil& soil)
{
    const float h = model.GetSegmentLength();
    for (int i = 0; i < model.GetSegmentCount(); ++i) {
        // The unit resistance at the segment's middle below the ground.
        const float mid = model.GetDepthBelowGrade(i) - h / 2.0f;
        model.SetSegmentValue('R', i, mid > 0.0f ? soil.shaftTop + soil.shaftGrowth * mid : 0.0f);
        model.SetSegmentValue('Q', i, kShaftQuake);
        model.SetSegmentValue('J', i, kShaftDamping);
    }
    model.SetToeValue('R', soil.toe);
    model.SetToeValue('Q', kToeQuake);
    model.SetToeValue('J', kToeDamping);
}

// A blow made by the program's own model from the known soil: the force it
// computes for a half sine of velocity, read at the record's interval.
struct ModelMadeBlow {
    std::vector<float> force = std::vector<float>(LumpedPileBlow::kSamples, 0.0f);
    std::vector<float> zv = std::vector<float>(LumpedPileBlow::kSamples, 0.0f);
    double shaft = 0.0;

    explicit ModelMadeBlow(CTvxModel& model, const KnownSoil& soil)
    {
        const float z = kDensity * kWaveSpeed * soil.area;
        for (std::size_t i = 0; i < zv.size(); ++i) {
            const float t = static_cast<float>(i) * LumpedPileBlow::kDt - 2.0f;
            zv[i] = t > 0.0f && t < 6.0f ? z * 3.0f * std::sin(3.14159265f * t / 6.0f) : 0.0f;
            force[i] = zv[i];
        }
        Load(model, soil, force, zv);
        ApplySoil(model, soil);
        model.Run();
        shaft = model.GetShaftResistance();
        const CWaveSeries& computed = model.GetComputedForce();
        std::vector<float> steps(static_cast<std::size_t>(computed.GetCount()));
        for (int k = 0; k < computed.GetCount(); ++k)
            steps[static_cast<std::size_t>(k)] = computed.ValueAt(k);
        ResampleCurve(steps.data(), computed.GetDt(), computed.GetCount(), force.data(), LumpedPileBlow::kDt,
                      LumpedPileBlow::kSamples);
    }
};

LumpedPileBlow LumpedBlow(const KnownSoil& soil)
{
    LumpedPileBlow blow;
    const auto d = [](float x) { return static_cast<double>(x); };
    blow.length = d(soil.length);
    blow.area = d(soil.area);
    blow.perimeter = d(Perimeter(soil.area));
    blow.gradeDepth = d(soil.gradeDepth);
    blow.shaftTop = d(soil.shaftTop);
    blow.shaftGrowth = d(soil.shaftGrowth);
    blow.shaftQuake = d(kShaftQuake);
    blow.shaftDamping = d(kShaftDamping);
    blow.toeResistance = d(soil.toe);
    blow.toeQuake = d(kToeQuake);
    blow.toeDamping = d(kToeDamping);
    blow.Simulate();
    return blow;
}

// Friction, end-bearing and mixed piles, one standing 3 m in air, one long.
const KnownSoil kSoils[] = {
    {"friction", 20.0f, 0.16f, 0.0f, 20.0f, 3.0f, 300.0f},
    {"end bearing", 20.0f, 0.16f, 0.0f, 5.0f, 0.5f, 1400.0f},
    {"mixed", 20.0f, 0.16f, 0.0f, 10.0f, 2.0f, 800.0f},
    {"3 m in air", 20.0f, 0.16f, 3.0f, 10.0f, 3.0f, 900.0f},
    // Long enough that the fit searches its shaft again with more knots.
    {"36 m", 36.0f, 0.16f, 1.0f, 10.0f, 1.5f, 900.0f},
};

void ExpectFound(const CTvxModel& model, double shaft, double toe, const std::string& what)
{
    const double total = shaft + toe;
    const std::string found = what + ": MQ " + std::to_string(model.GetMatchQuality()) + ", shaft " +
                              std::to_string(model.GetShaftResistance()) + ", toe " + std::to_string(model.GetToeResistance());
    EXPECT_NEAR(model.GetTotalResistance(), total, 0.05 * total) << found;
    EXPECT_NEAR(model.GetShaftResistance(), shaft, 0.15 * shaft) << found;
    EXPECT_NEAR(model.GetToeResistance(), toe, 0.15 * toe) << found;
    EXPECT_EQ(ShaftInAir(model), 0.0f) << what;
}

class CStagedFitTest : public testing::Test {
protected:
    void TearDown() override { model->SetPileDamping(kPileDamping); }
    // The chain of masses has no material damping; neither has the model's
    // pile when it is compared with it.
    void WithoutPileDamping() { model->SetPileDamping(0.0f); }

    static constexpr float kPileDamping = 0.02f;
    std::unique_ptr<CTvxModel> model = std::make_unique<CTvxModel>();
};

} // namespace

// Blows made by the program's own model: fitted from the defaults the model
// comes back to the soil that made them.
TEST_F(CStagedFitTest, FindsTheSoilOfItsOwnBlows)
{
    for (const KnownSoil& soil : kSoils) {
        ModelMadeBlow blow(*model, soil);
        Load(*model, soil, blow.force, blow.zv);
        CStagedFit fit(*model);
        fit.Run(nullptr);
        ExpectFound(*model, blow.shaft, static_cast<double>(soil.toe), soil.name);
        EXPECT_LT(model->GetMatchQuality(), fit.StartMatchQuality() / 10.0f) << soil.name;
    }
}

// Blows of a pile simulated apart from the program, with another
// discretisation: the fit finds their shaft and toe as well.
TEST_F(CStagedFitTest, FindsTheSoilOfAnotherSimulatorsBlows)
{
    WithoutPileDamping();
    for (const KnownSoil& soil : kSoils) {
        LumpedPileBlow blow = LumpedBlow(soil);
        Load(*model, soil, blow.force, blow.zv);
        CStagedFit fit(*model);
        fit.Run(nullptr);
        ExpectFound(*model, blow.Shaft(), static_cast<double>(soil.toe), soil.name);
    }
}

// The fit starts from the model on screen: a model edited by hand to the soil
// that made the blow matches it already, and the fit keeps it so.
TEST_F(CStagedFitTest, StartsFromTheModelOnScreen)
{
    RecoveryBlow blow;
    blow.Make(*model);
    model->SetMatchCurve('F');
    RecoveryBlow::ApplyKnownSoil(*model);
    model->Run();
    const float handMade = model->GetMatchQuality();
    ASSERT_LT(handMade, 1e-3f);

    CStagedFit fit(*model);
    fit.Run(nullptr);
    EXPECT_FLOAT_EQ(fit.StartMatchQuality(), handMade);
    EXPECT_LE(model->GetMatchQuality(), handMade);
    EXPECT_NEAR(model->GetToeResistance(), RecoveryBlow::kToeResistance, 1.0);
    EXPECT_NEAR(model->GetTotalResistance(), RecoveryBlow::KnownTotal(), 1.0);
}

// A second fit from the first one's result can only improve it; a fit
// stopped early keeps the best model it had found, which the model then
// shows with its own match quality.
TEST_F(CStagedFitTest, KeepsTheBestModel)
{
    LumpedPileBlow blow = LumpedBlow(kSoils[2]);
    Load(*model, kSoils[2], blow.force, blow.zv);
    CStagedFit stopped(*model);
    float bestAtStop = 0.0f;
    const int trials = stopped.Run([&](int trial, float best) {
        bestAtStop = best;
        return trial < 40;
    });
    EXPECT_EQ(trials, 40);
    EXPECT_TRUE(stopped.Cancelled());
    EXPECT_LT(bestAtStop, stopped.StartMatchQuality());
    EXPECT_FLOAT_EQ(model->GetMatchQuality(), bestAtStop);

    CStagedFit first(*model);
    first.Run(nullptr);
    const float once = model->GetMatchQuality();
    EXPECT_LE(once, bestAtStop);
    CStagedFit second(*model);
    second.Run(nullptr);
    EXPECT_LE(model->GetMatchQuality(), once);
}

// Only what the fit settings tick moves, and with a fit window only its
// segments; a model without a comparison is only run.
TEST_F(CStagedFitTest, MovesOnlyWhatItMay)
{
    LumpedPileBlow blow = LumpedBlow(kSoils[2]);
    Load(*model, kSoils[2], blow.force, blow.zv);
    const int n = model->GetSegmentCount();
    const auto shaftValues = [&] {
        std::vector<float> v;
        for (int i = 0; i < n; ++i)
            for (const char letter : {'R', 'Q', 'J'})
                v.push_back(model->GetSegmentValue(letter, i));
        return v;
    };

    const std::vector<float> before = shaftValues();
    const float toeBefore = model->GetToeResistance();
    for (const char letter : {'R', 'Q', 'J'})
        model->SetOptimiseFlag(letter, false);
    CStagedFit toeOnly(*model);
    toeOnly.Run(nullptr, 300);
    EXPECT_EQ(shaftValues(), before);
    EXPECT_NE(model->GetToeResistance(), toeBefore);

    model->SetOptimiseFlag('R', true);
    model->SetOptimiseFlag('B', false);
    model->SetOptimiseRange(10, 19);
    const float toe = model->GetToeResistance();
    CStagedFit window(*model);
    window.Run(nullptr, 300);
    EXPECT_EQ(model->GetToeResistance(), toe);
    for (int i = 0; i < n; ++i) {
        if (i < 10 || i > 19) {
            EXPECT_EQ(model->GetSegmentValue('R', i), before[static_cast<std::size_t>(3 * i)]) << i;
        }
    }

    model->SetMatchCurve('N');
    CStagedFit none(*model);
    EXPECT_EQ(none.Run(nullptr), 0);

    // A window of 30 m on the long pile, searched to its end: its shaft is
    // searched once more with knots 5 m apart, still only inside it.
    const KnownSoil& longPile = kSoils[std::size(kSoils) - 1];
    LumpedPileBlow longBlow = LumpedBlow(longPile);
    Load(*model, longPile, longBlow.force, longBlow.zv);
    const int segments = model->GetSegmentCount();
    ASSERT_GE(segments, 36);
    model->SetOptimiseFlag('B', false);
    model->SetOptimiseRange(3, 32);
    ASSERT_GT(model->GetDepthBelowGrade(32) - model->GetDepthBelowGrade(3), 25.0f);
    std::vector<float> outside;
    for (int i = 0; i < segments; ++i)
        outside.push_back(model->GetSegmentValue('R', i));
    const float longToe = model->GetToeResistance();
    CStagedFit longWindow(*model);
    longWindow.Run(nullptr);
    EXPECT_EQ(model->GetToeResistance(), longToe);
    for (int i = 0; i < segments; ++i) {
        if (i < 3 || i > 32) {
            EXPECT_EQ(model->GetSegmentValue('R', i), outside[static_cast<std::size_t>(i)]) << i;
        }
    }
    EXPECT_LE(model->GetMatchQuality(), longWindow.StartMatchQuality());
}


// The engineer holds the toe below what the model on screen has: the blow
// was made with a 1400 kN toe, the model shows it, and the toe's upper
// bound is set to 1000 kN. The fit starts from the toe on that bound, says
// it moved it there from 1400 kN, and ends inside the bound, however much
// the blow wants more toe.
TEST_F(CStagedFitTest, StartsAndEndsInsideTheBoundsInForce)
{
    const KnownSoil soil = kSoils[1];
    ModelMadeBlow blow(*model, soil);
    model->SetDefaultBounds('R', 1000.0f, 0.0f);
    model->ApplyLayerBounds();
    ASSERT_FLOAT_EQ(model->GetToeValue('R'), soil.toe);

    CStagedFit fit(*model);
    fit.Run(nullptr, 1500);
    EXPECT_LE(model->GetToeValue('R'), 1000.0f);
    const std::vector<BroughtInside>& moved = fit.BroughtInsideBounds();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].hit.value, BoundHit::Value::ToeResistance);
    EXPECT_TRUE(moved[0].hit.upper);
    EXPECT_FLOAT_EQ(moved[0].hit.bound, 1000.0f);
    EXPECT_FLOAT_EQ(moved[0].was, soil.toe);
    EXPECT_NE(BroughtInsideSentence(moved, false).find("toe resistance from 1400 kN to its upper bound of 1000 kN"),
              std::string::npos);
}

// A toe on its upper bound of 1400 kN whose quake of 30 mm the blow never
// passes (a 3 m/s blow of 6 ms moves the top about 11 mm), under a shaft
// whose two layers hold it on upper bounds of 30 and 60 kPa. The verdict
// names the toe's bound, 1400 kN, and apart from it the least the blow
// shows the toe carries, less than the bound; each layer's shaft is named
// with its own bound and where it lies.
TEST_F(CStagedFitTest, TheVerdictNamesEachBoundInForce)
{
    const KnownSoil soil = kSoils[1];
    ModelMadeBlow blow(*model, soil);
    model->SetDefaultBounds('R', soil.toe, 0.0f);
    model->SetDefaultBounds('Q', 40.0f, 1.0f);
    model->SetToeValue('Q', 30.0f);
    model->SetLayerCount(2);
    model->SetLayerThickness(0, 10.0f);
    model->SetLayerThickness(1, 10.0f);
    model->SetLayerBounds('R', 0, 30.0f, 0.0f);
    model->SetLayerBounds('R', 1, 60.0f, 0.0f);
    model->ApplyLayerBounds();
    const float h = model->GetSegmentLength();
    int upperSegments = 0;
    for (int i = 0; i < model->GetSegmentCount(); ++i) {
        const bool upperLayer = static_cast<float>(i) * h < 10.0f;
        upperSegments += upperLayer ? 1 : 0;
        model->SetSegmentValue('R', i, upperLayer ? 30.0f : 60.0f);
    }
    model->Run();

    const ToeMobilisation verdict = FindToeMobilisation(*model);
    ASSERT_TRUE(verdict.onUpperBound);
    EXPECT_FALSE(verdict.mobilised);
    EXPECT_LT(verdict.maxDisplacement, 30.0f);
    EXPECT_GT(verdict.resistance, 0.0f);
    EXPECT_LT(verdict.resistance, soil.toe);
    const float split = static_cast<float>(upperSegments) * h;
    char upperLayer[96];
    char lowerLayer[96];
    std::snprintf(upperLayer, sizeof upperLayer, "shaft resistance on its upper bound of 30.0 kPa (0.0\u2013%.1f m)",
                  static_cast<double>(split));
    std::snprintf(lowerLayer, sizeof lowerLayer, "shaft resistance on its upper bound of 60.0 kPa (%.1f\u2013%.1f m)",
                  static_cast<double>(split), static_cast<double>(static_cast<float>(model->GetSegmentCount()) * h));
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        const FitVerdictNotes notes = FitVerdictSentences(verdict, DriftNotice(), chinese);
        char least[16];
        std::snprintf(least, sizeof least, "%.0f kN", static_cast<double>(verdict.resistance));
        EXPECT_NE(notes.toe.find(chinese ? "上限 1400 kN" : "upper bound of 1400 kN"), std::string::npos) << notes.toe;
        EXPECT_NE(notes.toe.find(least), std::string::npos) << notes.toe;
        if (!chinese) {
            EXPECT_NE(notes.bounds.find(upperLayer), std::string::npos) << notes.bounds;
            EXPECT_NE(notes.bounds.find(lowerLayer), std::string::npos) << notes.bounds;
        }
    }
}

// The end-bearing blow (a 1,400 kN toe) with its toe resistance on its
// lower bound, as a fit leaves a toe the blow did not move: 0 on a bound of
// 0, or 500 kN on a bound of 500. Either is the bound's, not a finding: the
// toe is not "mobilised", the least the blow shows of it is 0 kN, the
// sentence names the bound, and the static load test says its toe is that
// bound. On a bound of 0 the shaft with it is still the least the pile
// carries; a toe pressed up to a bound above 0 leaves the sum no floor. The
// toe at its own 1,400 kN, off both bounds, is none of this.
TEST_F(CStagedFitTest, AToeOnItsLowerBoundIsNotFound)
{
    const KnownSoil soil = kSoils[1];
    ModelMadeBlow blow(*model, soil);
    const struct {
        float lower;
        float toe;
        bool onBound;
        bool totalIsFloor;
    } cases[] = {{0.0f, 0.0f, true, true}, {500.0f, 500.0f, true, false}, {0.0f, soil.toe, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toe << " kN on a lower bound of " << c.lower);
        model->SetDefaultBounds('R', 4000.0f, c.lower);
        model->ApplyLayerBounds();
        model->SetToeValue('R', c.toe);
        model->Run();
        const ToeMobilisation verdict = FindToeMobilisation(*model);
        EXPECT_EQ(verdict.onLowerBound, c.onBound);
        EXPECT_FALSE(verdict.onUpperBound);
        if (!c.onBound) {
            EXPECT_TRUE(verdict.bounds.empty() || verdict.bounds.front().value != BoundHit::Value::ToeResistance);
            continue;
        }
        EXPECT_FALSE(verdict.mobilised);
        EXPECT_FLOAT_EQ(verdict.lowerBound, c.lower);
        EXPECT_FLOAT_EQ(verdict.resistance, 0.0f);
        EXPECT_EQ(verdict.totalIsFloor, c.totalIsFloor);
        EXPECT_FLOAT_EQ(verdict.total, model->GetShaftResistance());
        // What the toe would have to move to show its resistance: its quake
        // and a tenth, never 0.
        EXPECT_FLOAT_EQ(verdict.needed, model->GetToeValue('G') + 1.1f * model->GetToeValue('Q'));
        char bound[48];
        std::snprintf(bound, sizeof bound, "lower bound of %.0f kN", static_cast<double>(c.lower));
        const FitVerdictNotes notes = FitVerdictSentences(verdict, DriftNotice(), false);
        EXPECT_NE(notes.toe.find(std::string("The toe resistance ended on its ") + bound), std::string::npos)
            << notes.toe;
        EXPECT_EQ(notes.toe.find("no least value") == std::string::npos, c.totalIsFloor) << notes.toe;
        EXPECT_EQ(notes.bounds.find("toe resistance"), std::string::npos) << notes.bounds;
        EXPECT_NE(FitVerdictSentences(verdict, DriftNotice(), true).toe.find("下限"), std::string::npos);
        CStaticLoadSim test;
        SetupStaticLoadTest(test, *model, verdict);
        test.Run();
        EXPECT_NE(StaticLoadNote(test, verdict, false).find(std::string("The toe holds its ") + bound),
                  std::string::npos)
            << StaticLoadNote(test, verdict, false);
    }
}

// Bounds that leave a searched value no room settle it as surely as a fit
// that pressed it onto one bound: the engineer who pins the toe at 1,360 kN
// gets 1,360 kN back, not a finding of the blow. Each value the fit
// searches, pinned between equal bounds or bounds closer than the
// resolution it is given with, is on its bound, said as on its upper one,
// and the toe resistance so pinned gives no known toe and no least total.
// Bounds two resolutions apart with the value between them leave it room.
TEST_F(CStagedFitTest, AValueItsBoundsLeaveNoRoomIsOnThem)
{
    const KnownSoil soil = kSoils[1];
    for (const SearchedValueKind& kind : SearchedValueKinds()) {
        const float res = kind.Resolution();
        struct Case {
            float span;
            bool named;
        };
        for (const Case c : {Case{0.0f, true}, Case{0.5f * res, true}, Case{2.0f * res, false}}) {
            SCOPED_TRACE(testing::Message() << kind.english << ", bounds " << c.span << " apart");
            ModelMadeBlow blow(*model, soil);
            // The value the blow was made with, the bounds around it.
            const float x = kind.toe ? model->GetToeValue(kind.letter)
                                     : kind.letter == 'R' ? 20.0f : kind.letter == 'Q' ? kShaftQuake : kShaftDamping;
            const float lower = x - c.span / 2.0f;
            const float upper = lower + c.span;
            if (kind.toe) {
                model->SetDefaultBounds(kind.letter, upper, lower);
            } else {
                model->SetLayerCount(1);
                model->SetLayerThickness(0, soil.length);
                model->SetLayerBounds(kind.letter, 0, upper, lower);
                for (int i = 0; i < model->GetSegmentCount(); ++i)
                    model->SetSegmentValue(kind.letter, i, x);
            }
            model->ApplyLayerBounds();
            model->Run();
            const ToeMobilisation verdict = FindToeMobilisation(*model);
            const auto hit = std::find_if(verdict.bounds.begin(), verdict.bounds.end(),
                                          [&kind](const BoundHit& h) { return h.value == kind.value; });
            ASSERT_EQ(hit != verdict.bounds.end(), c.named);
            const bool toeResistance = kind.value == BoundHit::Value::ToeResistance;
            if (!c.named) {
                if (toeResistance) {
                    EXPECT_FALSE(verdict.onUpperBound || verdict.onLowerBound);
                }
                continue;
            }
            EXPECT_TRUE(hit->upper);
            EXPECT_FALSE(hit->outside);
            char said[96];
            std::snprintf(said, sizeof said, "%s on its upper bound of %.*f %s", kind.english, kind.digits,
                          static_cast<double>(upper), kind.unit);
            EXPECT_EQ(BoundHitText(*hit, false), said);
            if (toeResistance) {
                EXPECT_TRUE(verdict.onUpperBound);
                EXPECT_FALSE(verdict.mobilised);
                EXPECT_FALSE(verdict.totalIsFloor);
                EXPECT_NE(FitVerdictSentences(verdict, DriftNotice(), false).toe.find("ended on its upper bound"),
                          std::string::npos);
            } else {
                EXPECT_NE(FitVerdictSentences(verdict, DriftNotice(), false).bounds.find(said), std::string::npos);
            }
        }
    }
}

// A bound set after the fit that the value does not keep held nothing: the
// end-bearing soil's toe of 1400 kN under an upper bound of 1000 kN set
// later lies above it, said as such and not as "on" it, and is no reason
// to give the toe as a least value. Within 1 % of the span between the
// bounds (0 and the upper one) the toe sits on its bound, from either side.
TEST_F(CStagedFitTest, AValueBeyondABoundSetLaterIsOutsideIt)
{
    const KnownSoil soil = kSoils[1];
    ModelMadeBlow blow(*model, soil);
    struct Case {
        float upper;
        bool named;
        bool outside;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {1000.0f, true, true, "toe resistance of 1400 kN above its upper bound of 1000 kN", "桩端阻力 1400 kN 高于其上限 1000 kN"},
        {1395.0f, true, false, "toe resistance on its upper bound of 1395 kN", "桩端阻力在其上限 1395 kN"},
        {1410.0f, true, false, "toe resistance on its upper bound of 1410 kN", "桩端阻力在其上限 1410 kN"},
        {2000.0f, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper);
        model->SetDefaultBounds('R', c.upper, 0.0f);
        model->ApplyLayerBounds();
        ASSERT_FLOAT_EQ(model->GetToeValue('R'), soil.toe);
        model->Run();
        const ToeMobilisation verdict = FindToeMobilisation(*model);
        const auto toe = std::find_if(verdict.bounds.begin(), verdict.bounds.end(), [](const BoundHit& hit) {
            return hit.value == BoundHit::Value::ToeResistance;
        });
        ASSERT_EQ(toe != verdict.bounds.end(), c.named);
        EXPECT_EQ(verdict.onUpperBound, c.named && !c.outside);
        if (!c.named)
            continue;
        EXPECT_EQ(toe->outside, c.outside);
        EXPECT_EQ(BoundHitText(*toe, false), c.english);
        EXPECT_EQ(BoundHitText(*toe, true), c.chinese);
        const FitVerdictNotes notes = FitVerdictSentences(verdict, DriftNotice(), false);
        if (c.outside) {
            EXPECT_EQ(notes.toe.find("upper bound"), std::string::npos) << notes.toe;
            EXPECT_NE(notes.bounds.find(std::string("Outside the bounds now set, so not held by them: ") + c.english),
                      std::string::npos)
                << notes.bounds;
        } else {
            EXPECT_NE(notes.toe.find("ended on its upper bound"), std::string::npos) << notes.toe;
        }
    }
}
