// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// A blow whose pile or sampling parameters the record refuses must not be
// drawn with the previous blow's count and interval: every loader shows the
// refusal once, leaves the record without channels and reports false, and
// the next good blow loads as usual.
#include "FrameState.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CQtvFile.h"
#include "CVmdFile.h"
#include "MessageSink.h"
#include "PdaRecord.h"
#include "UiLanguageScope.h"
#include "VmdFixture.h"
#include "W01Record.h"
#include "X01Record.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Every good blow: 1024 samples at 0.05 ms.
constexpr float kGoodDt = 0.05f;
constexpr const char* kEnglishText =
    "The blow's pile or sampling parameters are out of range; it cannot be shown.";

// Returns true as soon as any accelerometer or strain channel has a curve; false means the refusal
// left the record bare.
bool AnyValidChannel(const CBlowRecord& rec)
{
    for (int k = 0; k < CBlowRecord::kChannels; ++k) {
        if (rec.GetAccelChannel(k)->HasCurveToShow() || rec.GetStrainChannel(k)->HasCurveToShow())
            return true;
    }
    return false;
}

// A blow image with pairs {1, 0, 2, 0}, factors on every pair and the given
// test length and sample interval (us).
bool LoadVmd(FrameState& frame, float testLength, std::int32_t interval)
{
    const vmdfix::Layout layout;
    vmdfix::Image img = vmdfix::MakeImage(layout);
    // Offset of blow 1's header. The pile length is not written; the test length and interval
    // decide the outcome.
    const std::size_t h = vmdfix::BlowStart(layout, 1);
    img.PutF32(h + vmdfix::kTestLength, testLength);
    img.PutF32(h + vmdfix::kArea, 0.2f);
    img.PutF32(h + vmdfix::kDensity, 2400.0f);
    img.PutF32(h + vmdfix::kOverallWaveSpeed, 3800.0f);
    img.PutF32(h + vmdfix::kWaveSpeed, 4000.0f);
    // In microseconds: 50 gives the 0.05 ms step, and 0 is refused.
    img.PutI32(h + vmdfix::kInterval, interval);
    for (std::size_t i = 0; i < 4; ++i) {
        img.PutF32(h + vmdfix::kAccelSens + 4 * i, 1.0f);
        img.PutF32(h + vmdfix::kAccelReplay + 4 * i, 1.0f);
        img.PutF32(h + vmdfix::kStrainSens + 4 * i, 5.0f);
        img.PutF32(h + vmdfix::kStrainReplay + 4 * i, 2.0f);
    }
    CVmdFile vmd;
    // EXPECT_TRUE does not stop here, so the load runs even if reading the image fails.
    EXPECT_TRUE(vmd.ReadImage(img.bytes, 1));
    return frame.LoadVmdBlow(vmd, true);
}

bool LoadQtv(FrameState& frame, float testLength, float dt)
{
    const auto rec = std::make_unique<CQtvFile>();
    rec->m_fDensity2 = 2400.0f;
    rec->m_fWaveSpeed = 4.0f;
    rec->m_fOverallWaveSpeed = 3.8f;
    rec->m_fArea = 0.2f;
    rec->m_fTestLength = testLength;
    // The QTV record holds the step directly in ms, so kGoodDt goes in unchanged; its refusal
    // comes from a zero test length.
    rec->m_fDt = dt;
    rec->m_fHammerWeight = 60.0f;
    rec->m_fAccelSensitivity = {1.0f, 1.0f};
    rec->m_fStrainSensitivity = {5.0f, 5.0f};
    return frame.LoadQtvRecord(*rec);
}

bool LoadX01(FrameState& frame, float testLength, std::int16_t intervalUs)
{
    const auto rec = std::make_unique<X01Record>();
    rec->fDensity = 2400.0f;
    rec->fWaveSpeedL = 3.8f;
    rec->fArea = 0.2f;
    rec->fTestLength = testLength;
    // In microseconds, as for VMD; 0 is the refused case.
    rec->nIntervalUs = intervalUs;
    rec->fAccelSens = {1.0f, 1.0f};
    rec->fStrainSens = {5.0f, 5.0f};
    const FrameState::Sensitivities ones{1.0f, 1.0f, 1.0f, 1.0f};
    return frame.LoadX01Blow(*rec, 0, {1.0f, 1.0f}, {1.0f, 1.0f}, ones, ones);
}

bool LoadW01(FrameState& frame, float testLength, float intervalS)
{
    const auto rec = std::make_unique<W01Record>();
    W01Blow& b = rec->blow;
    b.fDensity = 2400.0f;
    b.fWaveSpeed = 4.0f;
    b.fWaveSpeedL = 3.8f;
    b.fArea = 0.2f;
    b.fTestLength = testLength;
    b.fInterval = intervalS;
    b.nAccelCount = {1024, 1024};
    b.nStrainCount = {1024, 1024};
    b.fAccelSens = {1.0f, 1.0f};
    b.fStrainSens = {5.0f, 5.0f};
    return frame.LoadW01Record(*rec);
}

bool Load000(FrameState& frame, float length, std::int32_t intervalUs)
{
    const auto rec = std::make_unique<PdaRecord>();
    rec->density2 = 2400.0f;
    rec->waveSpeed = 4000.0f;
    // The wave speed and area go in the record's own units, 4000 and 200; the interval is in
    // microseconds.
    rec->area = 200.0f;
    rec->length = length;
    rec->sampleInterval = intervalUs;
    rec->accelSensitivity1 = 1.0f;
    rec->strainSensitivity1 = 5.0f;
    return frame.Load000Record(*rec);
}

// One good and one refused loader per format, run against the same frame in turn.
struct Case {
    const char* name;
    std::function<bool(FrameState&)> good;
    std::function<bool(FrameState&)> refused;
};

} // namespace

TEST(InitRefusalTest, ARefusedBlowIsShownOnceAndLeavesNoChannelUntilAGoodBlowLoads)
{
    const LanguageScope english(kEnglish);
    const int sensorMode = appSettings().m_nSensorMode;
    appSettings().m_nSensorMode = 0;
    // Refusals by a zero pile length and by a zero sample interval.
    const Case cases[] = {
        {"VMD", [](FrameState& f) { return LoadVmd(f, 19.0f, 50); },
         [](FrameState& f) { return LoadVmd(f, 19.0f, 0); }},
        {"QTV", [](FrameState& f) { return LoadQtv(f, 19.0f, kGoodDt); },
         [](FrameState& f) { return LoadQtv(f, 0.0f, kGoodDt); }},
        {"X01", [](FrameState& f) { return LoadX01(f, 19.0f, 50); },
         [](FrameState& f) { return LoadX01(f, 19.0f, 0); }},
        {"W01", [](FrameState& f) { return LoadW01(f, 19.0f, 0.00005f); },
         [](FrameState& f) { return LoadW01(f, 0.0f, 0.00005f); }},
        {"000", [](FrameState& f) { return Load000(f, 19.0f, 50); },
         [](FrameState& f) { return Load000(f, 19.0f, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh frame per format, so no blow from another format is left over.
        FrameState frame;
        frame.SetCurrentBlow(1);
        RecordingMessageSink sink;
        ASSERT_TRUE(c.good(frame));
        ASSERT_TRUE(AnyValidChannel(frame.GetBlowRecord()));
        ASSERT_FLOAT_EQ(frame.GetBlowRecord().GetDt(), kGoodDt);

        EXPECT_FALSE(c.refused(frame));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, kEnglishText);
        const CBlowRecord& rec = frame.GetBlowRecord();
        EXPECT_FALSE(AnyValidChannel(rec));
        EXPECT_NE(rec.GetDt(), kGoodDt);

        // After the refusal, a good blow loads as usual and brings back channels, step and count.
        EXPECT_TRUE(c.good(frame));
        EXPECT_EQ(sink.count(), 1u);
        EXPECT_TRUE(AnyValidChannel(rec));
        EXPECT_FLOAT_EQ(rec.GetDt(), kGoodDt);
        EXPECT_EQ(rec.GetCount(), 1024);
    }
    appSettings().m_nSensorMode = sensorMode;
}

TEST(InitRefusalTest, TheRefusalSpeaksTheInterfaceLanguage)
{
    // Under the Chinese scope the same refusal, here from a zero QTV step, is shown in Chinese.
    const LanguageScope chinese(kChinese);
    FrameState frame;
    RecordingMessageSink sink;
    EXPECT_FALSE(LoadQtv(frame, 19.0f, 0.0f));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "该锤的桩参数或采样参数超出范围，无法显示。");
}
