// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "TimeZoneScope.h"

#include <gtest/gtest.h>

#include <optional>

// The dates and clock times a test file holds were worked out in UTC: the
// test program that includes this header runs its tests in UTC whatever
// zone it is started in (CTest sets TZ=UTC; a direct run takes the
// engineer's zone), and puts the zone back afterwards. A test that works in
// another zone sets it with its own TimeZoneScope.
class UtcTestZone : public ::testing::Environment {
public:
    void SetUp() override { m_zone.emplace("UTC"); }
    void TearDown() override { m_zone.reset(); }

private:
    std::optional<TimeZoneScope> m_zone;
};

inline ::testing::Environment* const g_utcTestZone = ::testing::AddGlobalTestEnvironment(new UtcTestZone);
