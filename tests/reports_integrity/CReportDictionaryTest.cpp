// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportDictionary.h"

#include "CCaseCalc.h"
#include "CTestInfo.h"
#include "DataFileType.h"
#include "LocalTime.h"
#include "PileDrivingBlowRecord.h"
#include "TestParamBlock.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

namespace {

// Every field holds a different text, so a lookup that returns the wrong field shows up; the unit
// argument lets the pile tests give each pile its own test company.
CTestInfo MakeInfo(const std::string& unit)
{
    CTestInfo info;
    info.m_strProjectName = "Harbour Road";
    info.m_strTestCompany = unit;
    info.m_strOperator = "Li";
    info.m_strTestDate = "2024-03-05";
    info.m_strTestTime = "10:11:12";
    info.m_strPileId = "P7";
    info.m_strInstrumentModel = "PDA-8";
    return info;
}

// A length of 12 m, an area of 0.1256637 m² and a wave speed of 3.8 m/ms, shown in the texts as
// 12.00, 0.1257 and 3800.
TestParamBlock MakeParams()
{
    TestParamBlock params;
    params.testLength = 12.0f;
    params.area = 0.1256637f;
    params.waveSpeed = 3.8f;
    return params;
}

TEST(CReportDictionaryTest, NormalizeCaptionAndLookupTable)
{
    struct Case {
        int language;
        const char* caption;
        const char* key;
    };
    const Case cases[] = {
        {kEnglish, "LE(m)", "LE"},
        {kEnglish, "Reflex Time(us)", "2L/C"},
        {kEnglish, "Pile Level", "IntergrityLevel"},
        {kEnglish, "E-depth\r\n(m)", "E-depth"},
        {kEnglish, "EMX\r\n(kN.m)", "EMX"},
        {kEnglish, "ETR(%)", "ETR"},
        {kEnglish, "Project Name:", "ProjectName"},
        {kEnglish, "CSA(m²)", "PileArea"},
        {kEnglish, "Pile ID", "PileID"},
        {kChinese, "波速（m/s）", "平均波速"},
        {kChinese, "测试人", "检测人员"},
        {kChinese, "桩类别：", "完整性类别"},
        {kChinese, "截面积(m2)", "截面积"},
        // An alias of the other language is not applied.
        {kChinese, "Pile Level", "PileLevel"},
    };
    // Units in parentheses and after a line break are dropped and known aliases map to their keys,
    // so Reflex Time(us) becomes 2L/C; a caption with no alias, such as Pile Level in Chinese,
    // comes out without its space.
    for (const Case& c : cases) {
        LanguageScope language(c.language);
        const CReportDictionary dictionary;
        EXPECT_EQ(dictionary.NormalizeCaption(c.caption), c.key) << c.caption;
    }
    // StripUnit returns a caption that has no parenthesised unit unchanged.
    EXPECT_EQ(CReportDictionary::StripUnit("No unit here"), "No unit here");
}

TEST(CReportDictionaryTest, NumberTextsOfOnePile)
{
    LanguageScope english(kEnglish);
    const CReportDictionary dictionary;
    PileResultValues result;
    result.t1 = 2.5f;
    result.t2 = 8.75f;
    result.beta = 0.8523f;
    result.integrityClass = 3;
    result.integrityText = "Defect";
    result.dfn = 3.456f;
    const auto texts = dictionary.FormatPileTexts(MakeInfo("Lab"), MakeParams(), result);
    // 6250 is t2 - t1 = 8.75 - 2.5 = 6.25 ms shown in microseconds; beta 0.8523 rounds to 0.85,
    // class 3 shows as III, and dfn 3.456 rounds to 3.46.
    const std::array<std::string, CReportDictionary::kValueCount> expected = {
        "Harbour Road", "Lab",  "Li",     "",     "2024-03-05", "10:11:12", "P7",  "12.00",
        "6250",         "0.1257", "3800", "0.85", "III",      "Defect",   "3.46"};
    EXPECT_EQ(texts, expected);
}

// Every caption the printed pages and the templates look up finds a value in
// both languages.
TEST(CReportDictionaryTest, EveryPrintedCaptionResolves)
{
    const std::vector<std::string> english = {
        "Project Name", "Reviewer",        "Test Unit",  "Tester",          "Pile ID", "CSA(m²)",
        "Date Test",    "LE(m)",           "WC(m/s)",    "Reflex Time(us)", "Beta",    "Pile Level",
        "Penetration(mm)", "Integrity",    "ReflexTime"};
    const std::vector<std::string> chinese = {
        "工程名称", "审核人",       "检测单位",  "测试人",           "桩号",   "截面积(m²)", "截面积(m2)",
        "检测日期", "测点下桩长(m)", "波速（m/s）", "桩底反射时间（us）", "完整性系数", "桩类别",
        "贯入度(mm)", "完整性评价",   "桩底反射时间"};
    // Each language is paired with its own caption list, and both are checked against values set
    // from the same record.
    for (const auto& [language, captions] : {std::pair{kEnglish, english}, std::pair{kChinese, chinese}}) {
        LanguageScope scope(language);
        CReportDictionary dictionary;
        const CCaseCalc calc;
        dictionary.SetValues(MakeInfo("Lab"), MakeParams(), calc, DataFileType::Qtv);
        for (const std::string& caption : captions)
            EXPECT_NE(dictionary.Lookup(caption, "<none>"), "<none>") << caption;
        // The combined caption joins the date and the time with a single space.
        const std::string dateTime = language == kEnglish ? "Date Test/Time" : "检测日期 / 时间";
        EXPECT_EQ(dictionary.Lookup(dateTime, ""), "2024-03-05 10:11:12");
        EXPECT_EQ(dictionary.Lookup("Unknown", "dflt"), "dflt");
        // An unknown caption gives the fallback, but an empty caption gives an empty text instead
        // of the fallback.
        EXPECT_EQ(dictionary.Lookup("", "dflt"), "");
    }
}

TEST(CReportDictionaryTest, PilesKeepOneEntryEachEvenWithSeparatorsInValues)
{
    LanguageScope english(kEnglish);
    CReportDictionary dictionary;
    CCaseCalc calc;
    dictionary.SetValues(MakeInfo("Single"), MakeParams(), calc, DataFileType::Qtv);
    dictionary.SelectPile(2); // no piles accumulated: nothing changes
    EXPECT_EQ(dictionary.Lookup("TestUnit", ""), "Single");
    // GetCurrentCalc returns the same pointer on every call after SetValues.
    EXPECT_EQ(dictionary.GetCurrentCalc(), dictionary.GetCurrentCalc());
    ASSERT_NE(dictionary.GetCurrentCalc(), nullptr);

    // ResetValues drops the current calculation before the piles are accumulated.
    dictionary.ResetValues();
    EXPECT_EQ(dictionary.GetCurrentCalc(), nullptr);
    const std::string units[] = {"A;B", "", "C"};
    // Three piles with classes 1 to 3; the first unit holds a semicolon and the second is empty.
    for (int i = 0; i < 3; ++i) {
        calc.SetIntegrityClass(i + 1);
        dictionary.AppendValues(MakeInfo(units[i]), MakeParams(), calc, DataFileType::Qtv);
    }
    EXPECT_EQ(dictionary.GetPileCount(), 3);
    EXPECT_EQ(dictionary.Lookup("TestUnit", ""), "Single"); // appending leaves the current texts

    const struct {
        int pile;
        const char* unit;
        const char* level;
    } piles[] = {{1, "/", "II"}, {2, "C", "III"}, {0, "A;B", "I"}};
    for (const auto& p : piles) {
        dictionary.SelectPile(p.pile);
        EXPECT_EQ(dictionary.Lookup("Test Unit", ""), p.unit) << p.pile;
        EXPECT_EQ(dictionary.Lookup("Pile Level", ""), p.level) << p.pile;
        EXPECT_EQ(dictionary.Lookup("Reviewer", ""), "/") << p.pile;
        ASSERT_NE(dictionary.GetCurrentCalc(), nullptr);
        EXPECT_EQ(dictionary.GetCurrentCalc()->GetIntegrityClass(), p.pile + 1);
    }
    // An index past the last pile keeps the texts of pile 0, which was selected last, but leaves
    // no current calculation; a negative index clears the calculation in the same way.
    dictionary.SelectPile(5);
    EXPECT_EQ(dictionary.Lookup("Test Unit", ""), "A;B");
    EXPECT_EQ(dictionary.GetCurrentCalc(), nullptr);
    dictionary.SelectPile(-1);
    EXPECT_EQ(dictionary.GetCurrentCalc(), nullptr);
}

TEST(CReportDictionaryTest, PileDrivingProjectAndBlowTexts)
{
    for (const int language : {kEnglish, kChinese}) {
        LanguageScope scope(language);
        CPileDrivingReportDictionary dictionary;
        const CCaseCalc calc;
        dictionary.SetValues(MakeInfo("Lab"), MakeParams(), calc, DataFileType::Qtv);
        const bool en = language == kEnglish;
        // The pile-driving dictionary has captions of its own, and GetCaption maps a key back to
        // the caption in the current language.
        EXPECT_EQ(dictionary.Lookup(en ? "Dept Testing" : "检测单位", ""), "Lab");
        EXPECT_EQ(dictionary.Lookup(en ? "Instrument Testing" : "检测仪器", ""), "PDA-8");
        EXPECT_EQ(dictionary.Lookup(en ? "Date Testing" : "检测日期", ""), "2024-03-05");
        EXPECT_EQ(dictionary.GetCaption("TestDate"), en ? "Date Testing" : "检测日期");
        EXPECT_EQ(dictionary.GetCaption("Reviewer"), en ? "Reviewer" : "审核人");

        PileDrivingBlowRecord record;
        // Blow number 0 marks the average row.
        record.blowNumber = 0;
        record.embeddedLength = 7.126f;
        record.emx = 31.456f;
        record.etr = 55.0f;
        record.time = static_cast<std::uint32_t>(LocalTime(2024, 1, 2, 8, 5, 3));
        dictionary.SetBlowValues(4, record);
        // The average row is no blow: "AVG" and no row number.
        EXPECT_EQ(dictionary.Lookup(en ? "BL#" : "锤号", ""), "AVG");
        EXPECT_EQ(dictionary.Lookup(en ? "No." : "序号", "none"), "");
        EXPECT_EQ(dictionary.Lookup(en ? "Time" : "时间", ""), "08:05:03");
        // A length with the digits it has.
        EXPECT_EQ(dictionary.Lookup(en ? "E-depth\r\n(m)" : "入土桩长\r\n(m)", ""), "7.126");
        // EMX 31.456 is shown with two decimals as 31.46, and ETR 55 as 55.00.
        EXPECT_EQ(dictionary.Lookup("EMX\r\n(kN.m)", ""), "31.46");
        EXPECT_EQ(dictionary.Lookup("ETR(%)", ""), "55.00");
        record.blowNumber = 12;
        // The first argument of SetBlowValues is the row number shown under No., 5 here.
        dictionary.SetBlowValues(5, record);
        EXPECT_EQ(dictionary.Lookup(en ? "BL#" : "锤号", ""), "12");
        EXPECT_EQ(dictionary.Lookup(en ? "No." : "序号", ""), "5");
        // An embedded length halfway between two hundredths (16.125 m)
        // keeps its third decimal, as the window's tables show it; a
        // whole one shows two.
        record.embeddedLength = 16.125f;
        dictionary.SetBlowValues(5, record);
        EXPECT_EQ(dictionary.Lookup(en ? "E-depth\r\n(m)" : "入土桩长\r\n(m)", ""), "16.125");
        record.embeddedLength = 16.0f;
        dictionary.SetBlowValues(5, record);
        EXPECT_EQ(dictionary.Lookup(en ? "E-depth\r\n(m)" : "入土桩长\r\n(m)", ""), "16.00");
    }
}

} // namespace
