// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SideInfoFields.h"

#include "AppSettings.h"
#include "CChannelSettings.h"
#include "ClockFunctionScope.h"
#include "DateText.h"
#include "FrameState.h"
#include "LocalTime.h"
#include "ProgramUtils.h"
#include "../support/UiLanguageScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

class SensorModeScope {
public:
    explicit SensorModeScope(int mode) : m_saved(appSettings().m_nSensorMode) { appSettings().m_nSensorMode = mode; }
    ~SensorModeScope() { appSettings().m_nSensorMode = m_saved; }

private:
    int m_saved;
};

// The program's clock at local noon of 1 June 2026, so that "today" is known.
std::time_t FixedNoon()
{
    return LocalTime(2026, 6, 1, 12, 0, 0);
}

class ClockScope : public ClockFunctionScope {
public:
    ClockScope() : ClockFunctionScope(&FixedNoon) {}
};

const CalendarDate kMarch5{2024, 3, 5};

// A 12-blow record with the sample pile: 20 m, 0.16 m2, 4000 m/s, 2400
// kg/m3.
void LoadRecord(FrameState& state, int kind)
{
    CTestInfo info;
    info.m_nBlowCount = 12;
    info.m_strPileId = "P07";
    state.SetTestInfo(info);
    TestParamBlock params;
    params.pileLength = 20.0f;
    params.embeddedLength = 6.0f;
    params.testLength = 19.0f;
    params.area = 0.16f;
    params.waveSpeed = 4.0f;
    params.overallWaveSpeed = 3.85f;
    params.jc = 0.5f;
    params.density = 2400.0f;
    params.accelSensitivity = {0.35f, 0.36f, 0.0f, 0.0f};
    params.strainSensitivity = {1.5f, 1.25f, 0.0f, 0.0f};
    params.accelReplay = {1.0f, 0.0f, 1.0f, 1.0f};
    params.strainReplay = {0.0f, 1.0f, 1.0f, 1.0f};
    state.ApplyTestParams(params);
    state.SetRecordKind(kind);
    state.SetCurrentBlow(3);
}

} // namespace

// A wrong factor or format here shows every engineer a wrong pile: the
// values are the stored units scaled to what the page is labelled with.
TEST(SideInfoFieldsTest, PilePageFormatsEachValueInItsUnit)
{
    FrameState state;
    LoadRecord(state, 1);
    const PilePageFields pile = GetPilePageFields(state);
    EXPECT_EQ(pile.pileId, "P07");
    EXPECT_EQ(pile.pileLength, "20.00");
    EXPECT_EQ(pile.testLength, "19.00");
    EXPECT_EQ(pile.embeddedLength, "6.00");
    EXPECT_EQ(pile.area, "0.1600");
    EXPECT_EQ(pile.waveSpeed, "4000");
    EXPECT_EQ(pile.overallWaveSpeed, "3850");
    EXPECT_EQ(pile.jc, "0.50");
    EXPECT_EQ(pile.density, "2400");
    // 2400 kg/m3 x (4 km/s)^2 / 1000 = 38.4 GPa.
    EXPECT_EQ(pile.elasticModulus, "38.40");
    EXPECT_EQ(FormatElasticModulus(2400.0f, 4000.0f), "38.40");

    // Records that keep their settings per blow show the current blow's
    // embedded length, not the block's.
    state.GetChannelSettings().SetBlowEmbeddedLength(2, 7.25f);
    EXPECT_EQ(GetPilePageFields(state).embeddedLength, "6.00");
    state.SetRecordKind(3);
    EXPECT_EQ(GetPilePageFields(state).embeddedLength, "7.25");
}

TEST(SideInfoFieldsTest, SensorPagesShowMillivoltsPerGAndTheirSource)
{
    SensorModeScope mode(0);
    FrameState state;
    LoadRecord(state, 1);
    ChannelChecks checks{0, 0, 1, 1, 0, 0, 1, 1};
    SensorPageFields fields = GetSensorPageFields(state, checks);
    // 0.35 mV per m/s2 is 3.43 mV/g; strain gauges are shown as stored.
    EXPECT_EQ(fields.sensitivity[0], "3.43");
    EXPECT_EQ(fields.sensitivity[1], "3.53");
    EXPECT_EQ(fields.sensitivity[4], "1.50");
    EXPECT_EQ(fields.sensitivity[5], "1.25");
    EXPECT_EQ(fields.replay[1], "0.00");
    EXPECT_EQ(fields.replay[4], "0.00");
    // Version 1 keeps the checks the page had.
    EXPECT_EQ(checks, (ChannelChecks{0, 0, 1, 1, 0, 0, 1, 1}));

    // Version -1: the first pair of each kind checked where its factor is
    // not zero, the rest kept.
    state.SetRecordKind(-1);
    GetSensorPageFields(state, checks);
    EXPECT_EQ(checks, (ChannelChecks{1, 0, 1, 1, 0, 1, 1, 1}));

    // Per-blow settings: the current blow's factors and choices and the
    // current sensitivities.
    CChannelSettings& store = state.GetChannelSettings();
    store.SetBlowAdjustFactors(2, {0.9f, 1.1f, 1.0f, 1.0f, 1.2f, 0.8f, 1.0f, 1.0f});
    store.SetBlowChannelPairs(2, 2, 1);
    store.SetAdjustFactors({0.5f, 0.5f, 0.0f, 0.0f, 2.0f, 2.0f, 0.0f, 0.0f});
    state.SetRecordKind(3);
    fields = GetSensorPageFields(state, checks);
    EXPECT_EQ(fields.replay[0], "0.90");
    EXPECT_EQ(fields.replay[5], "0.80");
    EXPECT_EQ(fields.sensitivity[0], "4.90");
    EXPECT_EQ(fields.sensitivity[4], "2.00");
    EXPECT_EQ(checks, (ChannelChecks{0, 1, 0, 0, 1, 0, 0, 0}));
}

TEST(SideInfoFieldsTest, ChannelChecksEncodeThePairChoicesInBothSensorModes)
{
    struct Row {
        int v, f, sensorMode;
        ChannelChecks checks;
    };
    const Row rows[] = {
        {0, 0, 0, {1, 1, 0, 0, 1, 1, 0, 0}},
        {2, 1, 0, {0, 1, 0, 0, 1, 0, 0, 0}},
        {1, 2, 0, {1, 0, 0, 0, 0, 1, 0, 0}},
        {2, 1, 1, {0, 1, 1, 0, 0, 0, 0, 0}},
        {0, 2, 1, {1, 1, 0, 1, 0, 0, 0, 0}},
        {7, 0, 1, {1, 1, 1, 1, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.v << "," << row.f << " mode " << row.sensorMode);
        EXPECT_EQ(SetChannelChecks(row.v, row.f, row.sensorMode), row.checks);
        int v = -1;
        int f = -1;
        GetChannelChoice(row.checks, row.sensorMode, v, f);
        EXPECT_EQ(v, row.v == 7 ? 0 : row.v);
        EXPECT_EQ(f, row.f);
    }
    // Reading boxes the engineer set: only A2 and e2 gives (2, 2); nothing
    // checked, or e3 and e4 alone, gives (0, 0).
    struct ReadRow {
        ChannelChecks checks;
        int sensorMode, v, f;
    };
    const ReadRow reads[] = {
        {{0, 1, 0, 0, 0, 1, 0, 0}, 0, 2, 2},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
        {{0, 0, 0, 0, 0, 0, 1, 1}, 0, 0, 0},
        {{1, 0, 0, 1, 1, 0, 0, 0}, 1, 1, 2},
    };
    for (const ReadRow& row : reads) {
        int v = -1;
        int f = -1;
        GetChannelChoice(row.checks, row.sensorMode, v, f);
        EXPECT_EQ(v, row.v);
        EXPECT_EQ(f, row.f);
    }
}

TEST(SideInfoFieldsTest, ProjectPageAndBlowPosition)
{
    FrameState state;
    CTestInfo info;
    info.m_strProjectName = "Harbour Road Bridge";
    info.m_strTestDate = "2025Y4M18D";
    info.m_strTestTime = "9:30:0";
    info.m_nBlowCount = 1;
    state.SetTestInfo(info);
    ProjectPageFields project = GetProjectPageFields(state);
    EXPECT_EQ(project.projectName, "Harbour Road Bridge");
    EXPECT_EQ(project.testDate, "2025Y4M18D");
    EXPECT_EQ(project.testTime, "9:30:0");
    EXPECT_TRUE(project.testTimeEnabled);
    info.m_nBlowCount = 20;
    state.SetTestInfo(info);
    EXPECT_FALSE(GetProjectPageFields(state).testTimeEnabled);

    {
        LanguageScope english(kEnglish);
        EXPECT_EQ(FormatBlowPosition(3, 12), "No.3 of 12 Blows");
    }
    LanguageScope chinese(kChinese);
    EXPECT_EQ(FormatBlowPosition(3, 12), "共12锤,第3锤");
}

// A record's date is read in every form the formats and the panel write,
// whatever the interface language: a record dated in the English interface
// opens with its date in the Chinese one.
TEST(DateTextTest, ParseDateTextReadsEveryFormInEitherLanguage)
{
    ClockScope clock;
    struct Row {
        const char* text;
        CalendarDate date;
    };
    const Row rows[] = {
        {"2024-3-5", kMarch5},
        {"2024.03.05", kMarch5},
        {"2024/3/5", kMarch5},
        {"2024Y3M5D", kMarch5},
        {"2024年3月5日", kMarch5},
        // Without a day marker the day is what follows the month's.
        {"2024Y3M5", kMarch5},
        // month/day/year, and a time after the date
        {"3/5/2024", kMarch5},
        {"2024-03-05 09:30:00", kMarch5},
        {"2024-2-29", CalendarDate{2024, 2, 29}},
    };
    for (const int language : {kEnglish, kChinese}) {
        LanguageScope scope(language);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.text << " in language " << language);
            CalendarDate date{1999, 9, 9};
            EXPECT_TRUE(ParseDateText(row.text, date));
            EXPECT_EQ(date, row.date);
        }
    }
}

// A text that names no day must not silently become today's date, nor any
// other: the caller keeps the text as it is.
TEST(DateTextTest, ParseDateTextRefusesATextThatNamesNoDay)
{
    ClockScope clock;
    for (const int language : {kEnglish, kChinese}) {
        LanguageScope scope(language);
        for (const char* text : {"2024-0-5", "2024-3-32", "2023-2-29", "2024Y13M1D", "2024Y", "0-3-5", "", " ",
                                 "2024-3", "none"}) {
            SCOPED_TRACE(text);
            CalendarDate date{1999, 9, 9};
            EXPECT_FALSE(ParseDateText(text, date));
            EXPECT_EQ(date, (CalendarDate{1999, 9, 9}));
        }
    }
}

TEST(DateTextTest, NormalizeDateTextWritesTheStoredForm)
{
    struct Row {
        int language;
        const char* text;
        const char* normalized;
    };
    const Row rows[] = {
        {kEnglish, "3/5/2024", "2024Y3M5D"},
        {kEnglish, "2024/3/5", "2024Y3M5D"},
        {kEnglish, "2024-03-05", "2024Y3M5D"},
        {kChinese, "2024-03-05", "2024年3月5日"},
        {kChinese, "2024年3月5日", "2024年3月5日"},
        {kChinese, "2024Y3M5D", "2024年3月5日"},
        {kEnglish, "2024年3月5日", "2024Y3M5D"},
        {kEnglish, "2024.3.5", "2024Y3M5D"},
        // A text that names no day stays as it is.
        {kEnglish, "2024/3", "2024/3"},
        {kChinese, "2025Y2M30D", "2025Y2M30D"},
        {kEnglish, "", ""},
        {kEnglish, " ", " "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        LanguageScope language(row.language);
        std::string text = row.text;
        NormalizeDateText(text);
        EXPECT_EQ(text, row.normalized);
    }
}

TEST(BlowNavigationTest, NextAndNeighbourValidBlowSkipDeletedBlows)
{
    FrameState state;
    CTestInfo info;
    info.m_nBlowCount = 5;
    state.SetTestInfo(info);
    state.ResetBlowValidity(5);
    state.SetBlowValid(2, false);
    state.SetBlowValid(4, false);
    struct Row {
        int blow, next, down, up;
    };
    // Blows 1, 3 and 5 valid.
    const Row rows[] = {
        {1, 3, 3, -1},
        {3, 5, 5, 1},
        {5, 5, -1, 3},
        {4, 5, 5, 3},
        {0, -1, 1, -1},
        {6, -1, -1, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.blow);
        EXPECT_EQ(state.NextValidBlow(row.blow), row.next);
        EXPECT_EQ(state.NeighbourValidBlow(row.blow, 1), row.down);
        EXPECT_EQ(state.NeighbourValidBlow(row.blow, -1), row.up);
    }
    // Every later blow invalid: the highest valid one; none valid: -1.
    state.SetBlowValid(5, false);
    EXPECT_EQ(state.NextValidBlow(3), 3);
    state.SetBlowValid(1, false);
    state.SetBlowValid(3, false);
    EXPECT_EQ(state.NextValidBlow(3), -1);
}
