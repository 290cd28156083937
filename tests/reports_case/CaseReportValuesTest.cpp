// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportValues.h"

#include "CReportItem.h"
#include "CTestInfo.h"
#include "CaseJcTable.h"
#include "AppSettings.h"
#include "DataFileType.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "ResultSummary.h"
#include "ReportTestBlow.h"
#include "TestParamBlock.h"
#include "TestPaths.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

namespace {

struct Fixture {
    CTestInfo info;
    TestParamBlock params;
    CCaseCalc calc;
    CBlowRecord record = MakeChannelRecord({true, true, false, false}, {true, true, false, false});
    CaseReportContext context;

    Fixture()
    {
        info.m_strProjectName = "Quay 4";
        info.m_strPileId = "P07";
        info.m_strTestCompany = "Lab";
        info.m_strOperator = "J. Doe";
        info.m_strTestDate = "2021-05-06";
        info.m_strTestTime = "10:11:12";
        info.m_strConstructionDate = "2021-03-01";
        info.m_strInstrumentModel = "X1";
        info.m_nBlowCount = 20;
        params.pileLength = 21.5f;
        params.embeddedLength = 18.25f;
        params.hammerWeight = 98.0f;
        params.dropHeight = 1.5f;
        params.strainSensitivity = {150.0f, 75.0f, 1.0f, 1.0f};
        params.accelSensitivity = {1.0f, 0.5f, 2.0f, 4.0f};
        params.sectionShape = 8;
        params.sectionDims = {0.3f, 0.2f, 0.0f, 0.015f};
        context.filePath = "/data/site/P07.cas";
        context.currentBlow = 3;
        context.enlargedEnd = "1200 mm bell";
        // Jc 0 stored, no toe reflection: RSP = RMX = RTL = the 980 kN peak.
        EXPECT_TRUE(LoadTriangleBlow(calc, 980.0f, 0.0f, 0.0f));
    }

    CReportItem Fill()
    {
        CReportItem item;
        FillReportValues(info, params, calc, record, context, item);
        return item;
    }
};

// The texts of a record worked out by hand: impedance 0.125 x 2048 x 4 =
// 1024 kN.s/m, E = 2048 x 4 x 4 / 1000 GPa, forces divided by 9.8 in t.
TEST(CaseReportValuesTest, ValueTextsOfARecordInTons)
{
    // The section names come from the program's tables.
    InitGlobalTables();
    // The Chinese interface: Chinese section names, Chinese dates.
    LanguageScope chinese(kChinese);
    Fixture f;
    f.context.forceFactor = 1.0f / 9.8f;
    const CReportItem item = f.Fill();

    const std::array<std::string, 7> header = {"Quay 4", "P07", "2021年5月6日", "Lab", "J. Doe", "X1", "1200 mm bell"};
    EXPECT_EQ(item.m_strHeader, header);
    // Hammer weight: the parameter word in kN, 98 kN = 10 t.
    const std::array<std::string, 10> project = {"Quay 4",  "P07",        "Lab",      "J. Doe", "10.00",
                                                 "1.50",    "P07.cas",    "2021年5月6日", "10:11:12", "3/20"};
    EXPECT_EQ(item.m_strProject, project);
    const std::array<std::string, 14> pile = {"21.50",  "2048",  "18.25",  "H型桩",      "32.77",
                                              "300*200-15", "0.1250", "0.00", "2021年3月1日", "4000",
                                              "104.49", "10.00", "1200 mm bell", "4000"};
    EXPECT_EQ(item.m_strPile, pile);
    {
        // The English report names the shape in English.
        LanguageScope english(kEnglish);
        EXPECT_EQ(f.Fill().m_strPile[3], "H pile");
    }
    EXPECT_EQ(item.m_strResult[8], "100.00") << "RSP 980 kN";
    EXPECT_EQ(item.m_strResult[0], "100.00") << "RMX at the stored Jc 0";
    EXPECT_EQ(item.m_strResult[9], "100.00") << "RTL";
    EXPECT_EQ(item.m_strResult[10], "100.00") << "FMX";
    EXPECT_EQ(item.m_strResult[1], "0.96") << "VMX = 980 / 1024 m/s";
    EXPECT_EQ(item.m_strResult[12], "1.00") << "no reflection, sound pile";
    EXPECT_EQ(item.m_strClass, "I");
}

// Dates and times as the record stores them come out in the documents'
// form, in the interface's language; a hammer of 2.55 t keeps its weight.
TEST(CaseReportValuesTest, DatesTimesAndWeightAsDocumentsShowThem)
{
    Fixture f;
    f.info.m_strTestDate = "2025Y4M18D";
    f.info.m_strTestTime = "9:30:0";
    f.info.m_strConstructionDate = "2025Y3M1D";
    f.params.hammerWeight = 2.55f * 9.8f;
    f.context.forceFactor = 1.0f / 9.8f;
    const struct {
        int language;
        const char* date;
        const char* built;
    } cases[] = {
        {kEnglish, "2025-04-18", "2025-03-01"},
        {kChinese, "2025年4月18日", "2025年3月1日"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        LanguageScope language(c.language);
        const CReportItem item = f.Fill();
        EXPECT_EQ(item.m_strHeader[2], c.date);
        EXPECT_EQ(item.m_strProject[7], c.date);
        EXPECT_EQ(item.m_strProject[8], "09:30:00");
        EXPECT_EQ(item.m_strPile[8], c.built);
        EXPECT_EQ(item.m_strProject[4], "2.55");
    }
    // A text that holds no date or time is printed as it was typed.
    f.info.m_strTestDate = "not recorded";
    f.info.m_strTestTime = "morning";
    const CReportItem item = f.Fill();
    EXPECT_EQ(item.m_strProject[7], "not recorded");
    EXPECT_EQ(item.m_strProject[8], "morning");
}

TEST(CaseReportValuesTest, SensorValuesFollowTheSensorMode)
{
    Fixture f;
    // Strain gauges: 150 and 75 uV/ue, ratio 2; A1 and A2 per g.
    CReportItem item = f.Fill();
    const std::array<std::string, 8> gauges = {"150.00", "75.00", "2.00", "9.80", "4.90", "2.00", "", ""};
    EXPECT_EQ(item.m_strSensor, gauges);

    // The a-a arrangement: strain positions 1 and 2 hold A3 and A4, whose
    // sensitivities are words 9 and 10 of the block.
    f.context.sensorMode = 1;
    item = f.Fill();
    const std::array<std::string, 8> accelerometers = {"19.60", "39.20", "0.50", "9.80", "4.90", "2.00", "", ""};
    EXPECT_EQ(item.m_strSensor, accelerometers);
}

TEST(CaseReportValuesTest, RatiosTakeTheFirstAndLastChannelWithData)
{
    TestParamBlock params;
    params.strainSensitivity = {100.0f, 50.0f, 25.0f, 20.0f};
    params.accelSensitivity = {8.0f, 4.0f, 2.0f, 1.0f};
    params.accelReplay = {3.0f, 3.0f, 3.0f, 3.0f};
    struct Case {
        const char* name;
        std::array<bool, 4> channels;
        int sensorMode;
        const char* strain;
        const char* accel;
    };
    const Case cases[] = {
        {"first two", {true, true, false, false}, 0, "2.00", "2.00"},
        {"first and last of three", {true, false, true, true}, 0, "5.00", "8.00"},
        {"one channel", {false, true, false, false}, 0, "0.00", "0.00"},
        {"none", {false, false, false, false}, 0, "0.00", "0.00"},
        // Positions 3 and 4 hold no accelerometer in the a-a arrangement:
        // the replay factors after A4 are never read as sensitivities.
        {"a-a, all four", {true, true, true, true}, 1, "2.00", "8.00"},
        {"a-a, positions 2 and 3", {false, true, true, false}, 1, "0.00", "2.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBlowRecord record = MakeChannelRecord(c.channels, c.channels);
        EXPECT_EQ(StrainRatioText(params, record, c.sensorMode), c.strain);
        EXPECT_EQ(AccelRatioText(params, record), c.accel);
    }
}

TEST(CaseReportValuesTest, SectionSizeByShape)
{
    struct Case {
        int shape;
        std::array<float, 4> dims;
        const char* expected;
    };
    const Case cases[] = {
        {0, {0.5f, 0.0f, 0.1f, 0.0f}, "500(100)"},
        {1, {0.5f, 0.0f, 0.6f, 0.0f}, "600"},
        {2, {0.4f, 0.35f, 0.1f, 0.0f}, "400*350"},
        {3, {0.4f, 0.4f, 0.2f, 0.0f}, "400*400(200)"},
        {4, {0.4f, 0.3f, 0.2f, 0.0f}, "400*300(200)"},
        {5, {0.3f, 0.0f, 0.05f, 0.0f}, "300(50)"},
        {7, {0.3f, 0.0f, 0.05f, 0.0f}, "300(50)"},
        {8, {0.3f, 0.2f, 0.0f, 0.015f}, "300*200-15"},
        {99, {0.4f, 0.3f, 0.2f, 0.015f}, "400*300(200)"},
        {-1, {0.4f, 0.3f, 0.2f, 0.015f}, "400*300(200)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        TestParamBlock params;
        params.sectionShape = c.shape;
        params.sectionDims = c.dims;
        EXPECT_EQ(GetSectionSizeText(params), c.expected);
    }
}

// A QTV record ends where the pile came to rest; every other record type
// averages its last 100 displacement samples.
TEST(CaseReportValuesTest, FinalDisplacementFollowsTheRecordType)
{
    Fixture f;
    const CWaveSeries& d = f.calc.GetDisplacementSeries();
    f.context.fileType = DataFileType::Qtv;
    const std::string last = f.Fill().m_strResult[6];
    f.context.fileType = DataFileType::Vmd;
    const std::string mean = f.Fill().m_strResult[6];
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(d.LastValue()));
    EXPECT_EQ(last, expected);
    std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(d.TailMean()));
    EXPECT_EQ(mean, expected);
}

// Peak 2400 kN down, half of it back from the toe: RSP = RMX = RSU =
// (1 - Jc) 2400 + (1 + Jc) 1200 = 3600 - 1200 Jc. The first row must be the
// value at Jc 0, not at the stored Jc 0.5.
TEST(CaseReportValuesTest, JcTableRowsAreAtTheirOwnJc)
{
    CCaseCalc calc;
    ASSERT_TRUE(LoadTriangleBlow(calc, 2400.0f, 0.5f, 0.5f));
    const std::array<JcTableRow, kJcTableRows> rows = ComputeJcTable(calc);
    for (int i = 0; i < kJcTableRows; ++i) {
        SCOPED_TRACE(i);
        const JcTableRow& row = rows[static_cast<std::size_t>(i)];
        const float expected = 3600.0f - 1200.0f * static_cast<float>(i) * 0.1f;
        EXPECT_FLOAT_EQ(row.jc, static_cast<float>(i) * 0.1f);
        EXPECT_NEAR(row.rsp, expected, 0.01f);
        EXPECT_NEAR(row.rmx, expected, 0.01f);
        EXPECT_NEAR(row.rsu, expected, 0.01f);
    }
    // Jc 0 exactly, as a computation that stores Jc 0 gives it.
    CCaseCalc atZero;
    ASSERT_TRUE(LoadTriangleBlow(atZero, 2400.0f, 0.5f, 0.0f));
    EXPECT_EQ(rows[0].rmx, atZero.CalcRMX());
    EXPECT_EQ(rows[0].rsu, atZero.CalcRSU());
    EXPECT_EQ(rows[0].rsp, atZero.CalcRSP());
}

float AsKiloNewtons(float kN)
{
    return kN;
}

// A CASE result sample opened through the program's open routine: the
// report prints what the side panel's result summary shows for it, worked
// out there by its own code.
TEST(CaseReportValuesTest, SampleRecordAgreesWithTheResultSummary)
{
    appSettings() = AppSettings();
    InitGlobalTables();
    FrameState frame;
    const std::string path = Sample("P12.cas");
    ASSERT_TRUE(frame.OpenDataFile(path));
    CReportItem item;
    FillReportValues(frame.GetTestInfo(), frame.GetTestParams(), frame.GetCaseCalc(), frame.GetBlowRecord(),
                     MakeFrameReportContext(frame, 1.0f), item);
    const ResultSummary summary =
        FormatResultSummary(frame.GetCaseCalc(), frame.GetCurrentBlow(), appSettings().m_nFileType, &AsKiloNewtons);
    EXPECT_EQ(item.m_strResult[8], summary.rsp);
    EXPECT_EQ(item.m_strResult[0], summary.rmx);
    EXPECT_EQ(item.m_strResult[5], summary.rsu);
    EXPECT_EQ(item.m_strResult[10], summary.fmx);
    EXPECT_EQ(item.m_strResult[1], summary.vmx);
    EXPECT_EQ(item.m_strResult[11], summary.emx);
    EXPECT_EQ(item.m_strResult[4], summary.dmx);
    EXPECT_EQ(item.m_strResult[6], summary.dfn);
    EXPECT_EQ(item.m_strResult[2], summary.csx);
    EXPECT_EQ(item.m_strResult[7], summary.tsx);
    EXPECT_EQ(item.m_strResult[12], summary.bta);
    EXPECT_EQ(item.m_strClass, "III") << "the sample's damaged pile";
    EXPECT_EQ(item.m_strProject[6], "P12.cas");
    EXPECT_EQ(item.m_strHeader[1], frame.GetTestInfo().m_strPileId);
    EXPECT_EQ(item.m_strPile[5], "400*400") << "a 400 mm square pile";
}

// A CASE result file read beside the open record: the item is the same as
// when the file is opened, and the program's settings stay those of the
// record that is open.
TEST(CaseReportValuesTest, CasFileItemLeavesTheOpenRecordsSettings)
{
    appSettings() = AppSettings();
    InitGlobalTables();
    const std::string path = Sample("P12.cas");
    FrameState opened;
    ASSERT_TRUE(opened.OpenDataFile(path));
    CReportItem expected;
    FillReportValues(opened.GetTestInfo(), opened.GetTestParams(), opened.GetCaseCalc(), opened.GetBlowRecord(),
                     MakeFrameReportContext(opened, 1.0f), expected);

    appSettings() = AppSettings();
    InitGlobalTables();
    appSettings().m_nFileType = DataFileType::Vmd;
    appSettings().m_nSensorMode = 1;
    appSettings().m_bDefectAutoAnalysis = true;
    const AppSettings before = appSettings();
    const auto thresholds = g_BetaThresholds;
    CReportItem item;
    ASSERT_TRUE(MakeCasFileReportItem(path, "bell", 1.0f, item));
    EXPECT_TRUE(item.HasData());
    EXPECT_EQ(item.m_strResult, expected.m_strResult);
    EXPECT_EQ(item.m_strSensor, expected.m_strSensor);
    EXPECT_EQ(item.m_strProject, expected.m_strProject);
    EXPECT_EQ(item.m_strClass, "III");
    EXPECT_EQ(item.m_strPile[12], "bell");
    EXPECT_EQ(appSettings().m_nFileType, before.m_nFileType);
    EXPECT_EQ(appSettings().m_nSensorMode, before.m_nSensorMode);
    EXPECT_EQ(appSettings().m_bDefectAutoAnalysis, before.m_bDefectAutoAnalysis);
    EXPECT_EQ(appSettings().m_nStandard, before.m_nStandard);
    EXPECT_EQ(g_BetaThresholds, thresholds);

    // A refused file leaves the item and the settings alone.
    RecordingMessageSink sink;
    const std::string bad = Sample("P07-20.QTV");
    EXPECT_FALSE(MakeCasFileReportItem(bad, "", 1.0f, item));
    EXPECT_EQ(item.m_strClass, "III");
    EXPECT_EQ(appSettings().m_nSensorMode, 1);
    EXPECT_EQ(sink.count(), 1u);
}

} // namespace
