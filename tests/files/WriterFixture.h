// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// A frame state holding a known blow, for the tests of the writers: a blow
// record whose curves are the raw samples below (every factor 1), test
// information and a parameter block with a distinct value in every field.
// Its dates and clock times are UTC's: the test programs that include it
// run in UTC whatever zone they are started in (UtcTestZone.h).

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "ClockFunctionScope.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ScratchFolder.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

namespace writerfix {

// Sample i of accelerometer channel k: exact in float for every count used.
// Samples 2 and 3 of every four are 0, so that each record (its count a
// multiple of 4) ends at rest and the channel keeps its samples as given
// instead of removing a tail drift.
inline float AccelRaw(int k, int i)
{
    return i % 4 >= 2 ? 0.0f : static_cast<float>((k + 1) * 10000 + i);
}

// Sample i of strain channel k: multiples of 250, so that a value stored in
// thousandths (quarters) reads back exactly.
inline float StrainRaw(int k, int i)
{
    return 250.0f * static_cast<float>(4 * k + i % 8 + 1);
}

// 2023-05-06 09:15:03 UTC.
constexpr std::int32_t kTestTime = 1683364503;
// "2023Y5M6D" and "2023Y4M24D" at the test time's time of day.
constexpr std::int32_t kTestDateSeconds = 1683364503;
constexpr std::int32_t kConstructionDateSeconds = 1682327703;

inline CTestInfo Info()
{
    CTestInfo info;
    info.m_strProjectName = "Harbour Pier";
    info.m_strTestCompany = "Velmaris Lab";
    info.m_strOperator = "Chen";
    info.m_strTestDate = "2023Y5M6D";
    info.m_strConstructionDate = "2023Y4M24D";
    info.m_nBlowCount = 1;
    info.m_strPileId = "P-07";
    info.m_strInstrumentModel = "QTV-M5";
    info.m_strTestTime = "9:15:3";
    return info;
}

inline TestParamBlock Params()
{
    TestParamBlock b;
    b.pileLength = 20.0f;
    b.embeddedLength = 18.0f;
    b.testLength = 19.0f;
    b.area = 0.2f;
    b.waveSpeed = 4.0f;
    b.overallWaveSpeed = 3.8f;
    b.jc = 0.4f;
    b.accelSensitivity = {1.1f, 1.2f, 1.3f, 1.4f};
    b.accelReplay = {0.9f, 0.8f, 0.7f, 0.6f};
    b.accelPair = {true, true, false, true};
    b.strainSensitivity = {2.1f, 2.2f, 2.3f, 2.4f};
    b.strainReplay = {1.5f, 1.6f, 1.7f, 1.8f};
    b.strainPair = {true, false, true, true};
    b.perimeter = 2.5f;
    b.density = 2400.0f;
    b.ratio = 0.02f;
    b.ratedEnergy = 90.0f;
    b.dropHeight = 1.5f;
    b.hammerWeight = 60.0f;
    b.testTime = kTestTime;
    b.sectionShape = 0;
    b.sectionDims = {0.8f, 0.75f, 0.25f, 0.0f};
    return b;
}

// Loads count samples at 0.05 ms into the frame's record; channels whose
// bit is clear in accelMask or strainMask hold no data. Then shows the
// record in original-wave mode and stores the information and parameters
// (the lengths must lie within the record's reach).
inline void LoadFrame(FrameState& frame, int count, unsigned accelMask = 0xF, unsigned strainMask = 0xF)
{
    CBlowRecord& rec = frame.GetBlowRecord();
    ASSERT_TRUE(rec.Init(2400.0f, 4.0f, 3.8f, 0.2f, 19.0f, count, 0.05f, 60.0f));
    const auto n = static_cast<std::size_t>(count);
    std::array<std::vector<float>, 4> accel;
    std::array<std::vector<float>, 4> strain;
    CBlowRecord::ChannelSamples accelRaw{};
    CBlowRecord::ChannelSamples strainRaw{};
    CBlowRecord::ChannelFactors s1{}, s2{}, k1{}, k2{};
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    for (int k = 0; k < 4; ++k) {
        const auto c = static_cast<std::size_t>(k);
        accel[c].resize(n);
        strain[c].resize(n);
        for (int i = 0; i < count; ++i) {
            accel[c][static_cast<std::size_t>(i)] = AccelRaw(k, i);
            strain[c][static_cast<std::size_t>(i)] = StrainRaw(k, i);
        }
        accelRaw[c] = accel[c].data();
        strainRaw[c] = strain[c].data();
        const bool accelOn = ((accelMask >> k) & 1u) != 0;
        const bool strainOn = ((strainMask >> k) & 1u) != 0;
        s1[c] = accelOn ? 1.0f : 0.0f;
        s2[c] = 1.0f;
        k1[c] = strainOn ? 1.0f : 0.0f;
        k2[c] = 1.0f;
    }
    rec.SetAccelData(accelRaw, s1, s2, none, none);
    rec.SetStrainData(strainRaw, k1, k2, none, none);
    frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    frame.SetTestInfo(Info());
    frame.ApplyTestParams(Params());
    ASSERT_EQ(frame.GetTestParams().pileLength, 20.0f);
}

// Restores the program-wide settings the writers read.
class GlobalsGuard {
public:
    GlobalsGuard()
        : m_language(g_UiLanguage), m_sensorMode(appSettings().m_nSensorMode),
          m_fileType(appSettings().m_nFileType)
    {
    }
    ~GlobalsGuard()
    {
        g_UiLanguage = m_language;
        appSettings().m_nSensorMode = m_sensorMode;
        appSettings().m_nFileType = m_fileType;
    }
    GlobalsGuard(const GlobalsGuard&) = delete;
    GlobalsGuard& operator=(const GlobalsGuard&) = delete;

private:
    int m_language;
    int m_sensorMode;
    int m_fileType;
};

// The ground of the Save As tests: the settings the writers read put back
// afterwards, English, the program's clock stopped at 2023-11-14 22:13:20
// UTC, a scratch folder and the messages recorded.
class SaveAsGround : public ::testing::Test {
protected:
    SaveAsGround() : m_clock(1700000000) { g_UiLanguage = 1; }
    GlobalsGuard m_globals;
    FixedClockScope m_clock;
    scratch::ScratchFolder m_folder;
    RecordingMessageSink m_sink;
};

} // namespace writerfix
