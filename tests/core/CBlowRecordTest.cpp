// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CBlowRecord.h"

#include "AppSettings.h"
#include "CChannelSettings.h"
#include "CWaveSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kN = 1024;
constexpr float kDt = 0.05f; // ms
constexpr float kRho = 2400.0f;
constexpr float kC = 4.0f; // km/s
constexpr float kArea = 0.1f;
constexpr float kL = 20.0f;
// Z = rho c A and EA = c^2 rho A of that pile.
constexpr double kZ = 960.0;
constexpr double kEA = 3840.0;

// A velocity pulse V0 sin^2(pi i / P) over P samples, then rest.
constexpr int kP = 200;
constexpr double kV0 = 2.0;

double Velocity(int i)
{
    if (i < 0 || i > kP)
        return 0.0;
    const double s = std::sin(std::numbers::pi * i / kP);
    return kV0 * s * s;
}

// What a strain gauge at the pile head records for F = Z v.
std::vector<float> RawStrain(double scale = 1.0)
{
    std::vector<float> raw(kN);
    for (int i = 0; i < kN; ++i)
        raw[static_cast<std::size_t>(i)] = static_cast<float>(scale * kZ * Velocity(i) / kEA);
    return raw;
}

// What an accelerometer records for that velocity: dv/dt in m/s^2 with dt in ms.
std::vector<float> RawAccel(int delay = 0)
{
    std::vector<float> raw(kN, 0.0f);
    for (int i = 1; i < kN; ++i)
        raw[static_cast<std::size_t>(i)] = static_cast<float>(
            (Velocity(i - delay) - Velocity(i - 1 - delay)) / (static_cast<double>(kDt) / 1000.0));
    return raw;
}

CBlowRecord::ChannelSamples Samples(const std::vector<float>* a, const std::vector<float>* b = nullptr,
                                    const std::vector<float>* c = nullptr,
                                    const std::vector<float>* d = nullptr)
{
    return {a ? a->data() : nullptr, b ? b->data() : nullptr, c ? c->data() : nullptr,
            d ? d->data() : nullptr};
}

constexpr CBlowRecord::ChannelFactors kOnes{1.0f, 1.0f, 1.0f, 1.0f};
constexpr CBlowRecord::ChannelFactors kNoAlt{-1.0f, -1.0f, -1.0f, -1.0f};

// Restores the program's sensor mode that a test changes.
class SensorMode {
public:
    explicit SensorMode(int mode) : m_nSaved(appSettings().m_nSensorMode)
    {
        appSettings().m_nSensorMode = mode;
    }
    ~SensorMode() { appSettings().m_nSensorMode = m_nSaved; }

private:
    int m_nSaved;
};

float Value(CCurveRef* ref, int i)
{
    return ref->GetSeries()->ValueAt(i);
}

std::vector<float> Curve(const float* data)
{
    return std::vector<float>(data, data + kN);
}

class CBlowRecordTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rec->Init(kRho, kC, kC, kArea, kL, kN, kDt, 1.0f)); }

    void LoadStrain(CBlowRecord& r, const CBlowRecord::ChannelSamples& raw,
                    const CBlowRecord::ChannelFactors& k1 = kOnes,
                    const CBlowRecord::ChannelFactors& k2 = kOnes)
    {
        r.SetStrainData(raw, k1, k2, kNoAlt, kNoAlt);
    }
    void LoadAccel(CBlowRecord& r, const CBlowRecord::ChannelSamples& raw,
                   const CBlowRecord::ChannelFactors& s1 = kOnes,
                   const CBlowRecord::ChannelFactors& s2 = kOnes)
    {
        r.SetAccelData(raw, s1, s2, kNoAlt, kNoAlt);
    }
    // Blow 1 of a settings table with the given choices.
    void Choose(int accelChoice, int strainChoice, int blow = 1)
    {
        settings->SetBlowChannelPairs(0, accelChoice, strainChoice);
        rec->SetChannelChoices(blow, *settings);
    }
    const float* Slot(int slot) const { return rec->GetDerivedData(slot); }

    std::unique_ptr<CBlowRecord> rec = std::make_unique<CBlowRecord>();
    std::unique_ptr<CChannelSettings> settings = std::make_unique<CChannelSettings>();
};

void ExpectSame(const float* actual, const float* expected, const char* what)
{
    SCOPED_TRACE(what);
    for (int i = 0; i < kN; ++i)
        ASSERT_FLOAT_EQ(actual[i], expected[i]) << "sample " << i;
}

void ExpectZero(const float* actual, const char* what)
{
    SCOPED_TRACE(what);
    for (int i = 0; i < kN; ++i)
        ASSERT_EQ(actual[i], 0.0f) << "sample " << i;
}

} // namespace

TEST_F(CBlowRecordTest, InitRefusesUnusableParametersAndCapsTheCount)
{
    rec->SelectCurve('V', 2);
    struct Case {
        const char* name;
        int count;
        float dt, length;
    };
    const Case refused[] = {
        {"no samples", 0, kDt, kL},
        {"sample interval", kN, 5e-10f, kL},
        {"pile length", kN, kDt, 5e-10f},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(rec->Init(1.0f, 1.0f, 1.0f, 1.0f, c.length, c.count, c.dt, 9.0f));
        EXPECT_EQ(rec->GetCount(), kN);
        EXPECT_EQ(rec->GetDensity(), kRho);
        EXPECT_EQ(rec->GetSelectedKind(), 'V');
    }

    // More samples than a record holds are cut, so the derived curves never
    // reach past their arrays.
    ASSERT_TRUE(rec->Init(kRho, kC, 3.8f, kArea, kL, 5000, kDt, 1.0f));
    EXPECT_EQ(rec->GetCount(), 4096);
    EXPECT_EQ(rec->GetDerivedCurve(CBlowRecord::kAvgForce)->GetSeries()->GetCount(), 4096);
    EXPECT_EQ(rec->GetWaveSpeed(), 3.8f);
    EXPECT_EQ(rec->GetSelectedKind(), 'A');
    EXPECT_EQ(rec->GetSelectedChannel(), 0);
    EXPECT_EQ(rec->GetDerivedCurve(10), nullptr);
    EXPECT_EQ(rec->GetStrainChannel(4), nullptr);
}

// A blow built from a known force and velocity must give them back, whatever
// the channels' factors (the scaled curve carries them; strain and velocity
// do not), together with the energy and displacement of the pulse.
TEST_F(CBlowRecordTest, GivesBackTheForceAndVelocityItWasMadeFrom)
{
    const std::vector<float> strain = RawStrain();
    const std::vector<float> accel = RawAccel();
    LoadStrain(*rec, Samples(&strain, &strain), {2.5f, 0.8f, 1.0f, 1.0f}, {1.25f, 1.6f, 1.0f, 1.0f});
    LoadAccel(*rec, Samples(&accel, &accel), {3.0f, 0.5f, 1.0f, 1.0f}, {1.0f, 2.0f, 1.0f, 1.0f});
    rec->UpdateDerivedCurves();

    const double peakForce = kZ * kV0;
    for (int i = 0; i < kN; i += 7) {
        SCOPED_TRACE(i);
        const double v = Velocity(i);
        EXPECT_NEAR(Slot(CBlowRecord::kAvgForce)[i], kZ * v, 1e-5 * peakForce);
        EXPECT_NEAR(Slot(CBlowRecord::kAvgVelocity)[i], v, 1e-5 * kV0);
        EXPECT_NEAR(Slot(CBlowRecord::kAvgZv)[i], kZ * v, 1e-5 * peakForce);
    }
    // Energy: Z V0^2 * 3T/8; displacement: V0 T/2, with T = P dt = 10 ms.
    const double T = kP * static_cast<double>(kDt);
    EXPECT_NEAR(Slot(CBlowRecord::kAvgEnergy)[kN - 1], kZ * kV0 * kV0 * 3.0 * T / 8.0, 2e-4 * 14400.0);
    EXPECT_NEAR(Slot(CBlowRecord::kAvgDisplacement)[kN - 1], kV0 * T / 2.0, 1e-4);
    EXPECT_NEAR(Value(rec->GetDerivedCurve(CBlowRecord::kAvgEnergy), kN - 1),
                Slot(CBlowRecord::kAvgEnergy)[kN - 1], 0.0f);

    // A sensitivity changed after loading rescales that channel only.
    rec->GetStrainChannel(1)->SetFactor1(1.6f);
    rec->UpdateAverageForce();
    EXPECT_NEAR(Slot(CBlowRecord::kAvgForce)[kP / 2], 0.75 * kZ * kV0, 1e-5 * peakForce);
}

TEST_F(CBlowRecordTest, OnlyStrainTwoValidGivesItsForce)
{
    const std::vector<float> strain = RawStrain();
    LoadStrain(*rec, Samples(nullptr, &strain));
    Choose(0, 0);
    rec->UpdateDerivedCurves();
    const float* force2 = rec->GetStrainChannel(1)->GetForceData();
    ExpectSame(Slot(CBlowRecord::kAvgForce), force2, "average force");
    ExpectSame(Slot(CBlowRecord::kChosenForce), force2, "chosen force");
}

TEST_F(CBlowRecordTest, NoValidAccelerometerGivesZeroVelocityEnergyAndDisplacement)
{
    const std::vector<float> strain = RawStrain();
    const std::vector<float> accel = RawAccel();
    LoadStrain(*rec, Samples(&strain));
    LoadAccel(*rec, Samples(&accel));
    rec->UpdateDerivedCurves();
    ASSERT_GT(Slot(CBlowRecord::kAvgEnergy)[kN - 1], 1000.0f);

    // The next blow has no accelerometer data.
    LoadAccel(*rec, Samples(nullptr));
    rec->UpdateDerivedCurves();
    ExpectZero(Slot(CBlowRecord::kAvgVelocity), "velocity");
    ExpectZero(Slot(CBlowRecord::kAvgZv), "ZV");
    ExpectZero(Slot(CBlowRecord::kAvgEnergy), "energy");
    ExpectZero(Slot(CBlowRecord::kAvgDisplacement), "displacement");
}

TEST_F(CBlowRecordTest, ChosenCurvesFollowTheBlowsChoices)
{
    const std::vector<float> strain1 = RawStrain();
    const std::vector<float> strain2 = RawStrain(3.0);
    const std::vector<float> accel1 = RawAccel();
    const std::vector<float> accel2 = RawAccel(10);
    LoadStrain(*rec, Samples(&strain1, &strain2));
    LoadAccel(*rec, Samples(&accel1, &accel2));
    const float* f1 = rec->GetStrainChannel(0)->GetForceData();
    const float* v2 = rec->GetAccelChannel(1)->GetVelocityData();

    // Choice 0: the mean of the first pair (force 1 and 3 times it gives 2 times).
    Choose(0, 0);
    rec->UpdateDerivedCurves();
    EXPECT_NEAR(Slot(CBlowRecord::kChosenForce)[kP / 2], 2.0 * kZ * kV0, 1e-2);
    EXPECT_FLOAT_EQ(Slot(CBlowRecord::kChosenForce)[kP / 2], Slot(CBlowRecord::kAvgForce)[kP / 2]);

    // Accelerometer 2, strain 1.
    Choose(2, 1);
    rec->UpdateDerivedCurves();
    ExpectSame(Slot(CBlowRecord::kChosenForce), f1, "force 1");
    ExpectSame(Slot(CBlowRecord::kChosenVelocity), v2, "velocity 2");
    ExpectSame(Slot(CBlowRecord::kChosenZv), rec->GetAccelChannel(1)->GetZvData(), "ZV 2");
    EXPECT_NEAR(Slot(CBlowRecord::kChosenDisplacement)[kN - 1], kV0 * kP * static_cast<double>(kDt) / 2.0, 1e-4);
    // F1 . v2 with v2 late by 10 samples: less energy than the matched pair.
    EXPECT_LT(Slot(CBlowRecord::kChosenEnergy)[kN - 1], Slot(CBlowRecord::kAvgEnergy)[kN - 1]);

    // No blow shown: the chosen curves stay as they were.
    Choose(0, 2, 0);
    rec->UpdateDerivedCurves();
    ExpectSame(Slot(CBlowRecord::kChosenForce), f1, "kept force");

    // A choice naming a channel without data gives an empty curve, not the
    // channel's leftovers.
    LoadStrain(*rec, Samples(nullptr, &strain2));
    Choose(1, 1);
    rec->UpdateDerivedCurves();
    ExpectZero(Slot(CBlowRecord::kChosenForce), "force of an empty channel");
    ExpectZero(Slot(CBlowRecord::kChosenEnergy), "energy of an empty channel");

    // A blow beyond the tables counts as choice 0.
    Choose(1, 1, 2001);
    rec->UpdateDerivedCurves();
    ExpectSame(Slot(CBlowRecord::kChosenForce), rec->GetStrainChannel(1)->GetForceData(), "blow 2001");
}

namespace {

// A blow that comes to rest: 100 for ten samples from start, -100 for the
// next ten, then nothing; with an accelerometer that took an offset in the
// impact, from its peak at start on.
std::vector<float> PulseToRest(int start, float offset)
{
    std::vector<float> raw(kN, 0.0f);
    for (int i = start; i < kN; ++i)
        raw[static_cast<std::size_t>(i)] = offset;
    for (int i = start; i < start + 10; ++i) {
        raw[static_cast<std::size_t>(i)] += 100.0f;
        raw[static_cast<std::size_t>(i + 10)] -= 100.0f;
    }
    return raw;
}

} // namespace

// Two accelerometers of one blow, whose impacts rise at samples 50 and 80
// and which each took an offset in it (0.5 and -0.3). Each takes off its
// own offset from its own impact: its velocity before the impact is the
// measured one (0), after it the pulse's own (1000 x dt / 1000 on top), and
// at rest 0; the later channel is never moved from the earlier one's rise.
TEST_F(CBlowRecordTest, EachChannelTakesOffItsOwnOffsetFromItsOwnImpact)
{
    const std::vector<float> early = PulseToRest(51, 0.5f);
    const std::vector<float> late = PulseToRest(81, -0.3f);
    LoadAccel(*rec, Samples(&early, &late));
    const double top = 1000.0 * static_cast<double>(kDt) / 1000.0;
    for (const auto& [k, start] : {std::pair{0, 51}, std::pair{1, 81}}) {
        SCOPED_TRACE(k);
        const CAccelChannel* ch = rec->GetAccelChannel(k);
        EXPECT_FALSE(ch->EndsBeforeRest());
        EXPECT_EQ(ch->GetOffsetFrom(), start);
        for (int i = 0; i < start; ++i)
            ASSERT_EQ(ch->GetVelocityData()[i], 0.0f) << i;
        EXPECT_NEAR(ch->GetVelocityData()[start + 9], top, 1e-6);
        for (int i : {start + 20, 500, kN - 1})
            EXPECT_NEAR(ch->GetVelocityData()[i], 0.0f, 1e-6f) << i;
    }
}

// A blow that comes to rest with an offset: its copy, and a record loaded
// with its acceleration curves as a file holds them, are corrected alike
// and say the correction took off the same. After an edit that moves the
// first channel's impact from sample 51 to 91, its offset is taken off from
// there, as the edited curve loaded again takes it.
TEST_F(CBlowRecordTest, AnEditedBlowIsCorrectedAsItsCurvesLoadedAgain)
{
    const std::vector<float> early = PulseToRest(51, 0.5f);
    const std::vector<float> late = PulseToRest(81, 0.5f);
    LoadAccel(*rec, Samples(&early, &late), {2.0f, 2.0f, 1.0f, 1.0f});
    ASSERT_FALSE(rec->GetAccelChannel(0)->IsTailAtRest());
    const auto expectAlike = [](const CBlowRecord& a, const CBlowRecord& b) {
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            const CAccelChannel* x = a.GetAccelChannel(k);
            const CAccelChannel* y = b.GetAccelChannel(k);
            EXPECT_EQ(y->GetOffsetFrom(), x->GetOffsetFrom());
            EXPECT_EQ(y->EndsBeforeRest(), x->EndsBeforeRest());
            for (int i : {0, 60, 100, 500, kN - 2, kN - 1}) {
                EXPECT_NEAR(y->GetVelocityData()[i], x->GetVelocityData()[i], 1e-6f) << i;
                EXPECT_NEAR(y->GetDriftZvRemovedAt(i), x->GetDriftZvRemovedAt(i), 1e-3f) << i;
            }
            EXPECT_NEAR(y->GetDriftSetRemoved(), x->GetDriftSetRemoved(), 1e-5f);
        }
    };
    // The curves as a writer takes them, loaded with factors of 1.
    const auto reloaded = [this](const CBlowRecord& from) {
        std::vector<float> a(from.GetAccelChannel(0)->GetAccelData(), from.GetAccelChannel(0)->GetAccelData() + kN);
        std::vector<float> b(from.GetAccelChannel(1)->GetAccelData(), from.GetAccelChannel(1)->GetAccelData() + kN);
        auto again = std::make_unique<CBlowRecord>();
        EXPECT_TRUE(again->Init(kRho, kC, kC, kArea, kL, kN, kDt, 1.0f));
        LoadAccel(*again, Samples(&a, &b));
        return again;
    };
    EXPECT_EQ(rec->GetAccelChannel(0)->GetOffsetFrom(), 51);
    EXPECT_EQ(rec->GetAccelChannel(0)->GetAccelData()[kN - 1], early[kN - 1]);
    ASSERT_GT(rec->GetAccelChannel(0)->GetDriftSetRemoved(), 0.1f);
    expectAlike(*rec, CBlowRecord(*rec));
    expectAlike(*rec, *reloaded(*rec));

    rec->SelectCurve('A', 0);
    rec->GetSelectedAdjust()->MoveRight(40 * kDt);
    rec->ApplySelectedAdjust();
    EXPECT_EQ(rec->GetAccelChannel(0)->GetOffsetFrom(), 91);
    EXPECT_EQ(rec->GetAccelChannel(1)->GetOffsetFrom(), 81);
    expectAlike(*rec, CBlowRecord(*rec));
    expectAlike(*rec, *reloaded(*rec));
}

TEST_F(CBlowRecordTest, SelectsTheCurveToEdit)
{
    const std::vector<float> strain = RawStrain();
    const std::vector<float> accel = RawAccel();
    LoadStrain(*rec, Samples(&strain, &strain));
    LoadAccel(*rec, Samples(&accel));
    struct Case {
        char kind;
        int channel;
        char selected;
        CWaveAdjust* adjust;
    };
    const Case cases[] = {
        {'A', 0, 'A', &rec->GetAccelChannel(0)->GetAccelAdjust()},
        {'V', 0, 'V', &rec->GetAccelChannel(0)->GetVelocityAdjust()},
        {'E', 1, 'F', &rec->GetStrainChannel(1)->GetAdjust()},
        {'F', 0, 'F', &rec->GetStrainChannel(0)->GetAdjust()},
        {'A', 1, 'A', nullptr}, // no data on accelerometer 2
        {'F', 2, 'F', nullptr},
        {'E', 4, 'N', nullptr},
        {'F', -1, 'N', nullptr},
        {'X', 0, 'N', nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + std::to_string(c.channel));
        rec->SelectCurve(c.kind, c.channel);
        EXPECT_EQ(rec->GetSelectedKind(), c.selected);
        EXPECT_EQ(rec->GetSelectedAdjust(), c.adjust);
        rec->ApplySelectedAdjust(); // harmless without a selection
    }
}

TEST_F(CBlowRecordTest, AnEditOfTheSelectedCurveReachesTheDerivedCurves)
{
    const std::vector<float> strain = RawStrain();
    LoadStrain(*rec, Samples(&strain), {2.0f, 1.0f, 1.0f, 1.0f});
    rec->SelectCurve('F', 0);
    rec->GetSelectedAdjust()->MoveUp(0.01f);
    rec->ApplySelectedAdjust();
    rec->UpdateDerivedCurves();
    // strain + 0.01 / 2, times EA
    EXPECT_NEAR(Slot(CBlowRecord::kAvgForce)[kN - 1], 0.005 * kEA, 1e-3);
}

TEST_F(CBlowRecordTest, FiltersSwitchOnUndoAndOff)
{
    const std::vector<float> strain = RawStrain();
    const std::vector<float> accel = RawAccel();
    LoadStrain(*rec, Samples(&strain));
    LoadAccel(*rec, Samples(&accel));
    const std::vector<float> force = Curve(rec->GetStrainChannel(0)->GetForceData());
    const std::vector<float> velocity = Curve(rec->GetAccelChannel(0)->GetVelocityData());
    const int peak = kP / 2;

    rec->FilterStrainChannels(10.0f, 200.0f);
    rec->FilterAccelChannels(10.0f, 200.0f);
    EXPECT_TRUE(rec->GetStrainChannel(0)->GetAdjust().IsFilterOn());
    EXPECT_FALSE(rec->GetStrainChannel(1)->GetAdjust().IsFilterOn());
    EXPECT_TRUE(rec->GetAccelChannel(0)->GetAccelAdjust().IsFilterOn());
    // A 200 Hz low-pass flattens the 10 ms pulse.
    const float filteredForce = rec->GetStrainChannel(0)->GetForceData()[peak];
    EXPECT_LT(filteredForce, 0.95f * force[peak]);
    EXPECT_LT(rec->GetAccelChannel(0)->GetVelocityData()[peak], 0.95f * velocity[peak]);

    rec->UndoFiltersAll();
    EXPECT_TRUE(rec->GetStrainChannel(0)->GetAdjust().IsFilterOn());
    ExpectSame(rec->GetStrainChannel(0)->GetForceData(), force.data(), "undone force");
    ExpectSame(rec->GetAccelChannel(0)->GetVelocityData(), velocity.data(), "undone velocity");

    rec->FilterStrainChannels(10.0f, 200.0f);
    rec->FilterOffAll(true);
    EXPECT_FALSE(rec->GetStrainChannel(0)->GetAdjust().IsFilterOn());
    EXPECT_FLOAT_EQ(rec->GetStrainChannel(0)->GetForceData()[peak], filteredForce);

    rec->FilterStrainChannels(10.0f, 200.0f);
    rec->FilterOffAll(false);
    EXPECT_FALSE(rec->GetStrainChannel(0)->GetAdjust().IsFilterOn());
    // Off without keeping goes back to what was there when filtering was switched on.
    EXPECT_FLOAT_EQ(rec->GetStrainChannel(0)->GetForceData()[peak], filteredForce);
}

TEST_F(CBlowRecordTest, HammerWeightModeGivesForceFromThePercentage)
{
    SensorMode mode(1);
    ASSERT_TRUE(rec->Init(kRho, kC, kC, kArea, kL, kN, kDt, 200.0f));
    // A rising share, 50 % at sample 3: one value throughout would be a
    // gauge that recorded nothing.
    std::vector<float> percent(kN);
    for (std::size_t i = 0; i < percent.size(); ++i)
        percent[i] = 12.5f * static_cast<float>(i + 1);
    LoadStrain(*rec, Samples(&percent));
    rec->UpdateAverageForce();
    EXPECT_FLOAT_EQ(Slot(CBlowRecord::kAvgForce)[3], 100.0f);
    rec->SetHammerWeight(300.0f);
    rec->UpdateAverageForce();
    EXPECT_FLOAT_EQ(Slot(CBlowRecord::kAvgForce)[3], 150.0f);
    rec->SetImpedanceParams(2000.0f, kC, kArea);
    EXPECT_FLOAT_EQ(rec->GetStrainChannel(0)->GetForceData()[3], 150.0f);
    EXPECT_FLOAT_EQ(rec->GetStrainChannel(0)->GetEquivalentStrainData()[3], 150.0f / 3200.0f);
}

// The copy must show the edited curve, start its own edits from it, and
// never point into the source: the source is destroyed before the copy is
// read, so the address sanitizer catches any pointer left behind.
TEST_F(CBlowRecordTest, CopyStartsFromTheEditedCurveAndOwnsItsArrays)
{
    const std::vector<float> strain = RawStrain();
    const std::vector<float> accel = RawAccel();
    LoadStrain(*rec, Samples(&strain), {2.0f, 1.0f, 1.0f, 1.0f});
    LoadAccel(*rec, Samples(&accel));
    Choose(0, 0);
    rec->SelectCurve('F', 0);
    rec->GetSelectedAdjust()->MoveUp(0.01f);
    rec->ApplySelectedAdjust();
    rec->FilterStrainChannels(10.0f, 1000.0f);
    rec->UpdateDerivedCurves();
    const std::vector<float> edited = Curve(rec->GetStrainChannel(0)->GetForceData());
    const std::vector<float> velocity = Curve(rec->GetAccelChannel(0)->GetVelocityData());
    const std::vector<float> energy = Curve(Slot(CBlowRecord::kChosenEnergy));
    ASSERT_NE(edited[kN - 1], 0.0f); // the unedited force ends at 0

    auto copy = std::make_unique<CBlowRecord>(*rec);
    // Later edits of the source must not show in the copy, nor may the copy
    // need the source once it is gone.
    rec->GetSelectedAdjust()->MoveUp(1.0f);
    rec->ApplySelectedAdjust();
    rec->UpdateDerivedCurves();
    rec.reset();

    EXPECT_EQ(copy->GetCount(), kN);
    EXPECT_EQ(copy->GetSelectedKind(), 'F');
    CStrainChannel* ch = copy->GetStrainChannel(0);
    ASSERT_TRUE(ch->IsValid());
    EXPECT_FALSE(copy->GetStrainChannel(1)->IsValid());
    EXPECT_EQ(ch->GetForceCurve()->GetOwner(), &ch->GetAdjust());
    EXPECT_EQ(copy->GetSelectedAdjust(), &ch->GetAdjust());
    for (int i = 0; i < kN; i += 5) {
        ASSERT_FLOAT_EQ(Value(ch->GetForceCurve(), i), edited[static_cast<std::size_t>(i)]) << i;
        ASSERT_FLOAT_EQ(Value(copy->GetDerivedCurve(CBlowRecord::kAvgForce), i),
                        edited[static_cast<std::size_t>(i)]) << i;
        ASSERT_NEAR(Value(copy->GetAccelChannel(0)->GetVelocityCurve(), i),
                    velocity[static_cast<std::size_t>(i)], 1e-6f) << i;
        ASSERT_NEAR(copy->GetDerivedData(CBlowRecord::kChosenEnergy)[i],
                    energy[static_cast<std::size_t>(i)], 1e-3f) << i;
    }

    // The copy's filter starts off, and its Restore returns to the edited curve.
    EXPECT_FALSE(ch->GetAdjust().IsFilterOn());
    copy->GetSelectedAdjust()->MoveUp(0.2f);
    copy->ApplySelectedAdjust();
    EXPECT_GT(Value(ch->GetForceCurve(), 0), edited[0] + 100.0f);
    copy->GetSelectedAdjust()->Restore();
    copy->ApplySelectedAdjust();
    ExpectSame(ch->GetForceData(), edited.data(), "restored");

    copy->FilterStrainChannels(10.0f, 200.0f);
    EXPECT_LT(ch->GetForceData()[kP / 2], 0.95f * edited[kP / 2]);
    copy->FilterOffAll(false);
    ExpectSame(ch->GetForceData(), edited.data(), "filter off");
}

TEST_F(CBlowRecordTest, AssignmentTakesOverTheSourcesChannelsOnly)
{
    const std::vector<float> strain = RawStrain();
    const std::vector<float> accel = RawAccel();
    auto target = std::make_unique<CBlowRecord>();
    ASSERT_TRUE(target->Init(1000.0f, 3.0f, 3.0f, 0.2f, 10.0f, 512, 0.1f, 1.0f));
    LoadStrain(*target, Samples(&strain, &strain, &strain, &strain));
    LoadAccel(*target, Samples(&accel, &accel, &accel, &accel));

    LoadStrain(*rec, Samples(nullptr, nullptr, &strain));
    rec->UpdateDerivedCurves();
    *target = *rec;
    EXPECT_EQ(target->GetCount(), kN);
    EXPECT_EQ(target->GetDensity(), kRho);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(target->GetStrainChannel(k)->IsValid(), k == 2);
        EXPECT_FALSE(target->GetAccelChannel(k)->IsValid());
    }
    ExpectSame(target->GetDerivedData(CBlowRecord::kAvgForce), Slot(CBlowRecord::kAvgForce),
               "average force");

    CBlowRecord& self = *target;
    *target = self;
    EXPECT_TRUE(target->GetStrainChannel(2)->IsValid());
}

TEST(MatchWindowsTest, FromOnsetAndPeak)
{
    // Single precision throughout: 3 / 0.05 truncates to 60 in float, 59 in double.
    EXPECT_EQ(TimeToIndex(3.0f, 0.05f), 60);

    MatchWindows w{};
    SetMatchWindowIndices(w, 100, 130, 20.0f, 4.0f, 0.05f, 1024);
    EXPECT_EQ(w, (MatchWindows{100, 130, 300, 390, 430, 790}));

    SetMatchWindowIndices(w, 100, 130, 20.0f, 4.0f, 0.05f, 350);
    EXPECT_EQ(w, (MatchWindows{100, 130, 300, 349, 349, 349}));
    SetMatchWindowIndices(w, 2000, 130, 20.0f, 4.0f, 0.05f, 1024);
    EXPECT_EQ(w[0], 1023);

    SetMatchWindowsFromTimes(w, 5.0f, 6.5f, 20.0f, 4.0f, 0.05f, 1024);
    EXPECT_EQ(w, (MatchWindows{100, 130, 300, 390, 430, 790}));

    // Onset 100 (the curve leaves zero with a step), peak 130.
    std::vector<float> curve(1024, 0.0f);
    for (int i = 101; i <= 130; ++i)
        curve[static_cast<std::size_t>(i)] = 0.2f + 0.8f * static_cast<float>(i - 101) / 29.0f;
    for (int i = 131; i < 300; ++i)
        curve[static_cast<std::size_t>(i)] = static_cast<float>(300 - i) / 170.0f;
    DetectMatchWindows(w, curve.data(), 20.0f, 4.0f, 0.05f, 1024);
    EXPECT_EQ(w, (MatchWindows{100, 130, 300, 390, 430, 790}));
}

TEST(MatchWindowsTest, DegenerateParametersStayDefined)
{
    // Zero wave speed or interval make infinite quotients; the indices must
    // still be defined (the undefined-behaviour sanitizer checks the casts).
    MatchWindows w{};
    SetMatchWindowIndices(w, 100, 130, 20.0f, 0.0f, 0.05f, 1024);
    EXPECT_EQ(w[2], 1023);
    SetMatchWindowsFromTimes(w, 5.0f, 6.5f, 20.0f, 4.0f, 0.0f, 1024);
    for (int v : w)
        EXPECT_LE(v, 1023);
    EXPECT_EQ(TimeToIndex(std::nanf(""), 1.0f), 0);
    DetectMatchWindows(w, nullptr, 20.0f, 4.0f, 0.05f, 1024);
    EXPECT_EQ(w[0], 0);
}

TEST(ResampleCurveTest, InterpolatesAndHoldsTheLastSample)
{
    const float source[] = {0.0f, 10.0f, 20.0f, 30.0f};
    float target[8];
    EXPECT_EQ(ResampleCurve(source, 1.0f, 4, target, 0.5f, 8), 8);
    const float expected[] = {0, 5, 10, 15, 20, 25, 30, 30};
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ(target[k], expected[k]) << k;

    // Coarser target: every other source sample exactly.
    float coarse[2];
    EXPECT_EQ(ResampleCurve(source, 1.0f, 4, coarse, 2.0f, 2), 2);
    EXPECT_EQ(coarse[1], 20.0f);

    float untouched[2] = {-1.0f, -1.0f};
    EXPECT_EQ(ResampleCurve(source, 0.0f, 4, untouched, 1.0f, 2), 0);
    EXPECT_EQ(ResampleCurve(source, 1.0f, 0, untouched, 1.0f, 2), 0);
    EXPECT_EQ(ResampleCurve(nullptr, 1.0f, 4, untouched, 1.0f, 2), 0);
    EXPECT_EQ(untouched[0], -1.0f);
}
