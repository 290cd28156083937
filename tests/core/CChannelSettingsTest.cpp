// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CChannelSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// The last blow the tables hold and the first past them.
constexpr int kLast = CChannelSettings::kMaxBlows - 1;
constexpr int kPast = CChannelSettings::kMaxBlows;
} // namespace

TEST(CChannelSettingsTest, NewTablesHoldTheirDefaults)
{
    const auto s = std::make_unique<CChannelSettings>();
    for (int i : {0, 1999, 2000, 9998, kLast}) {
        EXPECT_EQ(s->GetBlowAccelChoice(i), 0);
        EXPECT_EQ(s->GetBlowStrainChoice(i), 0);
        EXPECT_EQ(s->GetBlowEmbeddedLength(i), 10.0f);
        for (int ch = 0; ch < 8; ++ch)
            EXPECT_EQ(s->GetBlowAdjustFactor(i, ch), 1.0f);
    }
}

// A record read from its first blow fills every later blow; a bad index must
// neither write outside the tables nor change them.
TEST(CChannelSettingsTest, SettersFillFromTheIndexToTheEndAndIgnoreOthers)
{
    const auto s = std::make_unique<CChannelSettings>();
    s->SetBlowChannelPairs(0, 1, 2);
    s->SetBlowChannelPairs(1998, 2, 1);
    s->SetBlowChannelPairs(-1, 4, 4);
    s->SetBlowChannelPairs(kPast, 4, 4);
    EXPECT_EQ(s->GetBlowAccelChoice(0), 1);
    EXPECT_EQ(s->GetBlowStrainChoice(1997), 2);
    EXPECT_EQ(s->GetBlowAccelChoice(1998), 2);
    EXPECT_EQ(s->GetBlowStrainChoice(kLast), 1);

    s->SetBlowPileLength(5, 21.5f);
    s->SetBlowTestLength(5, 20.0f);
    s->SetBlowJc(5, 0.4f);
    s->SetBlowEmbeddedLength(5, 18.0f);
    s->SetBlowJc(kPast, 9.0f);
    s->SetBlowPileLength(-5, 9.0f);
    EXPECT_EQ(s->GetBlowPileLength(4), 0.0f);
    EXPECT_EQ(s->GetBlowPileLength(5), 21.5f);
    EXPECT_EQ(s->GetBlowTestLength(kLast), 20.0f);
    EXPECT_EQ(s->GetBlowJc(kLast), 0.4f);
    EXPECT_EQ(s->GetBlowEmbeddedLength(4), 10.0f);
    EXPECT_EQ(s->GetBlowEmbeddedLength(kLast), 18.0f);

    // The pile-driving monitor's single-entry write.
    s->SetEmbeddedLengthAt(7, 3.0f);
    s->SetEmbeddedLengthAt(kPast, 3.0f);
    EXPECT_EQ(s->GetBlowEmbeddedLength(6), 18.0f);
    EXPECT_EQ(s->GetBlowEmbeddedLength(7), 3.0f);
    EXPECT_EQ(s->GetBlowEmbeddedLength(8), 18.0f);
    // Only a length set for the blow itself stands for it; the filled-in
    // ones are stand-ins, and a new fill makes them so again.
    EXPECT_TRUE(s->IsEmbeddedLengthSet(5));
    EXPECT_FALSE(s->IsEmbeddedLengthSet(6));
    EXPECT_TRUE(s->IsEmbeddedLengthSet(7));
    EXPECT_FALSE(s->IsEmbeddedLengthSet(kPast));
    s->SetBlowEmbeddedLength(0, 12.0f);
    EXPECT_TRUE(s->IsEmbeddedLengthSet(0));
    EXPECT_FALSE(s->IsEmbeddedLengthSet(7));

    s->SetBlowAdjustFactors(100, {1.1f, 1.2f, 1.3f, 1.4f, 2.1f, 2.2f, 2.3f, 2.4f});
    EXPECT_EQ(s->GetBlowAdjustFactors(99), (CChannelSettings::Factors{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(s->GetBlowAdjustFactors(kLast),
              (CChannelSettings::Factors{1.1f, 1.2f, 1.3f, 1.4f, 2.1f, 2.2f, 2.3f, 2.4f}));
    EXPECT_EQ(s->GetBlowAdjustFactor(100, 4), 2.1f);

    s->SetAdjustFactors({0.1f, 0.2f, 0.3f, 0.4f, 1.5f, 1.6f, 1.7f, 1.8f});
    EXPECT_EQ(s->GetAdjustFactors()[4], 1.5f);
}

TEST(CChannelSettingsTest, GettersOutsideTheTablesGiveZero)
{
    const auto s = std::make_unique<CChannelSettings>();
    for (int i : {-1, kPast}) {
        EXPECT_EQ(s->GetBlowAccelChoice(i), 0);
        EXPECT_EQ(s->GetBlowEmbeddedLength(i), 0.0f);
        EXPECT_EQ(s->GetBlowAdjustFactor(i, 0), 0.0f);
        EXPECT_EQ(s->GetBlowAdjustFactors(i), CChannelSettings::Factors{});
    }
    EXPECT_EQ(s->GetBlowAdjustFactor(0, 8), 0.0f);
    EXPECT_EQ(s->GetBlowAdjustFactor(0, -1), 0.0f);
}

// A later setter call for an earlier blow overrides from there on: the value
// set before for a later blow is gone.
TEST(CChannelSettingsTest, EarlierSetterOverridesToTheEnd)
{
    const auto s = std::make_unique<CChannelSettings>();
    s->SetBlowEmbeddedLength(4, 12.5f);
    s->SetBlowEmbeddedLength(2, 11.0f);
    EXPECT_EQ(s->GetBlowEmbeddedLength(0), 10.0f);
    EXPECT_EQ(s->GetBlowEmbeddedLength(1), 10.0f);
    for (int i : {2, 4, 5, 1999, 2000, 9998, kLast})
        EXPECT_EQ(s->GetBlowEmbeddedLength(i), 11.0f) << i;

    // The dialog's single-entry write leaves its neighbours.
    s->SetChannelPairAt(2, 2, 3);
    s->SetChannelPairAt(kPast, 4, 4);
    EXPECT_EQ(s->GetBlowAccelChoice(2), 2);
    EXPECT_EQ(s->GetBlowStrainChoice(2), 3);
    EXPECT_EQ(s->GetBlowAccelChoice(3), 0);
    EXPECT_EQ(s->GetBlowStrainChoice(1), 0);
}

