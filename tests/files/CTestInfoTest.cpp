// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTestInfo.h"

#include "ClockFunctionScope.h"
#include "ProgramUtils.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

namespace {

// 2023-11-14 22:13:20 UTC.
std::time_t FixedClock()
{
    return 1700000000;
}

class ClockGuard : public ClockFunctionScope {
public:
    ClockGuard() : ClockFunctionScope(&FixedClock) {}
};

CTestInfo Filled()
{
    CTestInfo info;
    info.m_strProjectName = "Harbour Pier";
    info.m_strTestCompany = "Velmaris Lab";
    info.m_strOperator = "Chen";
    info.m_strTestDate = "2023Y5M6D";
    info.m_strConstructionDate = "2023Y4M24D";
    info.m_nBlowCount = 12;
    info.m_strPileId = "P-17";
    info.m_strInstrumentModel = "QTV-M5";
    info.m_strTestTime = "9:5:3";
    return info;
}

} // namespace

TEST(CTestInfoTest, AssignmentCopiesEveryField)
{
    ClockGuard clock;
    CTestInfo target;
    target = Filled();
    EXPECT_EQ(target.m_strProjectName, "Harbour Pier");
    EXPECT_EQ(target.m_strTestCompany, "Velmaris Lab");
    EXPECT_EQ(target.m_strOperator, "Chen");
    EXPECT_EQ(target.m_strTestDate, "2023Y5M6D");
    EXPECT_EQ(target.m_strConstructionDate, "2023Y4M24D");
    EXPECT_EQ(target.m_nBlowCount, 12);
    EXPECT_EQ(target.m_strPileId, "P-17");
    EXPECT_EQ(target.m_strInstrumentModel, "QTV-M5");
    EXPECT_EQ(target.m_strTestTime, "9:5:3");
}

// A file without a test time shows when it was opened instead of nothing.
TEST(CTestInfoTest, AnEmptyTestTimeTakesTheClockTime)
{
    ClockGuard clock;
    CTestInfo source = Filled();
    source.m_strTestTime.clear();
    CTestInfo target;
    target.m_strTestTime = "1:2:3";
    // The engineer's clock: 22:13:20 UTC is 06:13:20 the next morning in
    // UTC+8.
    {
        const TimeZoneScope zone("CST-8");
        target = source;
    }
    EXPECT_EQ(target.m_strTestTime, "06:13:20");
    EXPECT_EQ(target.m_strPileId, "P-17");

    // A copy made by construction stays a plain copy.
    const CTestInfo copy(source);
    EXPECT_EQ(copy.m_strTestTime, "");
}
