// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TwoPairRecords.h"

#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "CQtvFile.h"
#include "FrameState.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

// The QTV, W01 and X01 loads all take their replay factors from this one
// rule; the strain side is not the mirror of the accelerometer side, which
// is what a shared rule could get wrong for one of them.
TEST(TwoPairRecordsTest, ReplayPairsFollowTheFirstBlowsChoices)
{
    struct Case {
        int accelChoice;
        int strainChoice;
        std::array<float, 2> accel;
        std::array<float, 2> strain;
    };
    const Case cases[] = {
        {0, 0, {1.1f, 1.2f}, {2.1f, 2.2f}},
        {1, 1, {1.1f, 0.0f}, {2.1f, 0.0f}},
        {2, 2, {0.0f, 1.2f}, {0.0f, 2.2f}},
        // Any other choice keeps both accelerometers but only the second
        // gauge.
        {3, 3, {1.1f, 1.2f}, {0.0f, 2.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("choices " + std::to_string(c.accelChoice) + ", " + std::to_string(c.strainChoice));
        CChannelSettings settings;
        settings.SetBlowAdjustFactors(0, {1.1f, 1.2f, 1.3f, 1.4f, 2.1f, 2.2f, 2.3f, 2.4f});
        settings.SetBlowChannelPairs(0, c.accelChoice, c.strainChoice);
        // A later blow's choices do not count.
        settings.SetBlowChannelPairs(1, 1, 1);
        const ReplayPairs pairs = FirstBlowReplayPairs(settings);
        EXPECT_EQ(pairs.accel, c.accel);
        EXPECT_EQ(pairs.strain, c.strain);
    }
}

// Each gauge of a reloaded blow gets its own alternative factor pair: the
// second gauge once took the first gauge's divisor.
TEST(TwoPairRecordsTest, AReloadGivesEachChannelItsOwnAlternativeFactors)
{
    const auto rec = std::make_unique<CQtvFile>();
    rec->m_fDensity2 = 2400.0f;
    rec->m_fWaveSpeed = 4.0f;
    rec->m_fOverallWaveSpeed = 3.8f;
    rec->m_fArea = 0.2f;
    rec->m_fTestLength = 19.0f;
    rec->m_fDt = 0.05f;
    rec->m_fHammerWeight = 60.0f;
    rec->m_fAccelSensitivity = {1.0f, 1.0f};
    rec->m_fStrainSensitivity = {1.0f, 1.0f};
    for (CQtvFile::Channel& channel : rec->m_Channels) {
        for (std::size_t i = 0; i + 2 < channel.size(); ++i)
            channel[i] = static_cast<float>(i % 50);
    }

    FrameState frame;
    ASSERT_TRUE(frame.LoadQtvBlow(*rec, 0, {1.0f, 1.0f}, {1.0f, 1.0f}, {3.0f, 4.0f, 5.0f, 6.0f},
                                  {1.5f, 2.5f, 3.5f, 4.5f}));
    const CBlowRecord& blow = frame.GetBlowRecord();
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("pair channel " + std::to_string(k));
        const auto i = static_cast<std::size_t>(k);
        EXPECT_FLOAT_EQ(blow.GetAccelChannel(k)->GetSensitivity(), (std::array{3.0f, 4.0f})[i]);
        EXPECT_FLOAT_EQ(blow.GetAccelChannel(k)->GetBaseSensitivity(), (std::array{1.5f, 2.5f})[i]);
        EXPECT_FLOAT_EQ(blow.GetStrainChannel(k)->GetFactor1(), (std::array{5.0f, 6.0f})[i]);
        EXPECT_FLOAT_EQ(blow.GetStrainChannel(k)->GetFactor2(), (std::array{3.5f, 4.5f})[i]);
    }
}
