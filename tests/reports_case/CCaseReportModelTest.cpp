// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseReportModel.h"

#include "CPrintPageSettings.h"
#include "CTestInfo.h"
#include "MessageSink.h"
#include "ReportTestBlow.h"
#include "TestParamBlock.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// The model with the texts of one record (RSP 980 kN, no reflection).
struct Loaded {
    // Filled by LoadTriangleBlow in the constructor; the record is built separately, and both are
    // passed to BuildReportTexts so that a test can also hand their addresses to AddCurrentItem.
    CCaseCalc calc;
    CBlowRecord record = MakeChannelRecord({true, true, false, false}, {true, true, false, false});
    CTestInfo info;
    TestParamBlock params;

    // The load result goes through EXPECT, so a failed load marks the test failed but still lets
    // the later assertions run against the calc as it stands.
    Loaded() { EXPECT_TRUE(LoadTriangleBlow(calc, 980.0f, 0.0f, 0.0f)); }

    // The pile id and hammer weight are set just before the texts are built, so the tables show
    // "P07" and a hammer weight of 98 kN. The force unit must already be set on the model, because
    // the texts are built in whatever unit it holds at this call.
    void Build(CCaseReportModel& model)
    {
        info.m_strPileId = "P07";
        params.hammerWeight = 98.0f;
        model.BuildReportTexts(info, params, calc, record, CaseReportContext());
    }
};

// In tons every force is divided by g with two decimals: 980 kN / 9.8 gives 100.00 and the 98 kN
// hammer gives 10.00. The unit shows in the pile table caption at 5 (value at 14) and in the
// result block's caption and value pair at 2 and 3.
TEST(CCaseReportModelTest, ForceUnitTonsDividesByG)
{
    LanguageScope english(kEnglish);
    CCaseReportModel model;
    // Set before Build, so the texts are created in tons from the start.
    model.SetForceUnit("t", 9.8f);
    Loaded loaded;
    loaded.Build(model);
    EXPECT_EQ(model.m_strResultValues[8], "100.00") << "RSP 980 kN";
    EXPECT_EQ(model.m_strProjectValues[4], "10.00") << "hammer weight 98 kN";
    EXPECT_EQ(model.m_strPileTable[5], "FMX(t)");
    EXPECT_EQ(model.m_strPileTable[14], "100.00");
    EXPECT_EQ(model.m_strResultBlock[2], "RSP (t)");
    EXPECT_EQ(model.m_strResultBlock[3], "100.00");

    // A g stored as 0 falls back to 9.8 and keeps it.
    model.m_fGravity = 0.0f;
    // With g stored as 0 the conversion still divides by 9.8, 980 / 9.8 = 100, and writes 9.8 back
    // into m_fGravity.
    EXPECT_FLOAT_EQ(model.ToDisplayForce(980.0f), 100.0f);
    EXPECT_FLOAT_EQ(model.m_fGravity, 9.8f);
    // Back in kN the value passes through unchanged: 980 stays 980.
    model.SetForceUnit("kN", 9.8f);
    EXPECT_FLOAT_EQ(model.ToDisplayForce(980.0f), 980.0f);
}

// Only the text inside the parentheses changes, so that a round trip
// through t gives the captions back letter for letter.
TEST(CCaseReportModelTest, ForceUnitCaptionsRoundTrip)
{
    // The captions are captured from a fresh model, which starts in kN, so the first
    // SetForceUnit("kN") must leave them exactly as they were.
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        CCaseReportModel model;
        const std::string hammer = model.m_strProjectCaptions[4];
        const std::string impedance = model.m_strPileCaptions[10];
        model.SetForceUnit("kN", 9.8f);
        EXPECT_EQ(model.m_strProjectCaptions[4], hammer);
        model.SetForceUnit("t", 9.8f);
        // "Hammer Weight(kN)" becomes "Hammer Weight(t)"; in the impedance caption only the kN
        // inside "kN.s/m" is replaced and ".s/m" is kept.
        EXPECT_EQ(model.m_strProjectCaptions[4], language == kEnglish ? "Hammer Weight(t)" : "锤重(t)");
        EXPECT_EQ(model.m_strPileCaptions[10], language == kEnglish ? "Wave Impedance(t.s/m)" : "波阻抗(t.s/m)");
        model.SetForceUnit("kN", 9.8f);
        EXPECT_EQ(model.m_strProjectCaptions[4], hammer);
        EXPECT_EQ(model.m_strPileCaptions[10], impedance);
    }
    // Pins the English kN captions that the loop only compared against a captured copy.
    LanguageScope english(kEnglish);
    CCaseReportModel model;
    EXPECT_EQ(model.m_strProjectCaptions[4], "Hammer Weight(kN)");
    EXPECT_EQ(model.m_strPileCaptions[10], "Wave Impedance(kN.s/m)");
}

TEST(CCaseReportModelTest, ResultCaptionsTakeTheUnitButEnergyKeepsKnM)
{
    for (const int language : {kEnglish, kChinese}) {
        SCOPED_TRACE(language);
        LanguageScope scope(language);
        CCaseReportModel model;
        const auto before = model.m_strResultCaptions;
        // In kN, PrepareResultTexts leaves every result caption as the constructor made it.
        model.PrepareResultTexts();
        EXPECT_EQ(model.m_strResultCaptions, before) << "kN changes nothing";
        model.SetForceUnit("t", 9.8f);
        model.PrepareResultTexts();
        EXPECT_EQ(model.m_strResultCaptions[0], language == kEnglish ? "RMX(t)" : "最大阻力法(t)");
        EXPECT_EQ(model.m_strResultCaptions[13], language == kEnglish ? "RMN(t)" : "最小阻力法(t)");
        // In tons, captions 0 and 13 take the new unit, while the listed indexes 1, 2, 3, 4, 6, 7,
        // 11 and 12 must still equal their kN text.
        for (const int kept : {1, 2, 3, 4, 6, 7, 11, 12})
            EXPECT_EQ(model.m_strResultCaptions[static_cast<std::size_t>(kept)],
                      before[static_cast<std::size_t>(kept)]);
    }
}

TEST(CCaseReportModelTest, BetaTextFollowsTheBetaMode)
{
    LanguageScope english(kEnglish);
    CCaseReportModel model;
    // The raw beta value and class text are written directly; RefreshTableValues and
    // PrepareResultTexts then derive the joined texts from them.
    model.m_strResultValues[12] = "0.95";
    model.m_strClassText = "II";
    model.m_nBetaMode = 1;
    model.RefreshTableValues();
    model.PrepareResultTexts();
    // In beta mode 1 the value and class join as "0.95 / II" both in result value 12 and in result
    // block cell 5. The block caption reads "BETA / LEVEL" with spaces, the result caption
    // "BETA/LEVEL" without.
    EXPECT_EQ(model.m_strResultValues[12], "0.95 / II");
    EXPECT_EQ(model.m_strResultBlock[5], "0.95 / II");
    EXPECT_EQ(model.m_strResultBlock[4], "BETA / LEVEL");
    EXPECT_EQ(model.m_strResultCaptions[12], "BETA/LEVEL");
    model.PrepareResultTexts();
    EXPECT_EQ(model.m_strResultValues[12], "0.95 / II") << "the class is appended once";

    // Switching back to mode 0 gives the bare "0.95" again, so no joined text is left behind in
    // the value.
    model.m_nBetaMode = 0;
    model.PrepareResultTexts();
    EXPECT_EQ(model.m_strResultValues[12], "0.95");
    EXPECT_EQ(model.m_strResultBlock[5], "0.95");
    EXPECT_EQ(model.m_strResultBlock[4], "BETA");
    EXPECT_EQ(model.m_strResultCaptions[12], "BETA");
}

// Every cell of the three report tables, with each value named after where
// it comes from, so that a table reading the wrong value shows.
TEST(CCaseReportModelTest, ReportTablesCellByCell)
{
    LanguageScope english(kEnglish);
    CCaseReportModel model;
    model.SetForceUnit("t", 9.8f);
    Loaded loaded;
    loaded.Build(model);
    // After Build and before RefreshTableValues every value is replaced by its group letter and
    // index (p project, l pile, r result), so each table cell names the source it was copied from.
    for (std::size_t i = 0; i < 10; ++i)
        model.m_strProjectValues[i] = "p" + std::to_string(i);
    for (std::size_t i = 0; i < 14; ++i) {
        model.m_strPileValues[i] = "l" + std::to_string(i);
        model.m_strResultValues[i] = "r" + std::to_string(i);
    }
    model.m_strRauText = "rau";
    model.RefreshTableValues();

    // Nine captions, then nine values. The pile id comes from project value 1, FMX from result 10,
    // EMX from result 11 and JC from pile value 7. The force captions are in tons because
    // SetForceUnit ran before Build, while EMX keeps kN.m.
    const std::array<std::string, 18> pile = {"Pile ID", "Pile Len(m)", "LP(m)",  "AR(m²)", "WS(m/s)", "FMX(t)",
                                              "EMX(kN.m)", "TSX(MPa)", "JC(-)",
                                              "p1",      "l0",          "l2",     "l6",     "l9",      "r10",
                                              "r11",     "r7",          "l7"};
    EXPECT_EQ(model.m_strPileTable, pile);
    // Three rows of six cells. Cells with no source stay empty, and cell 4 takes pile value 8
    // rather than a project value.
    const std::array<std::string, 18> header = {"Project Site", "Date Const.", "Tester", "p0", "l8", "p3",
                                                "Pile ID",      "Date Test",   "Analyser", "p1", "p7", "",
                                                "",             "Date Analyse", "Reviewer", "", "", ""};
    EXPECT_EQ(model.m_strHeaderBlock, header);
    // Fifteen caption and value pairs. The block puts a space before the unit ("RSP (t)") where
    // the pile table does not ("FMX(t)"), and RAU takes m_strRauText rather than a result value.
    const std::array<std::string, 30> result = {
        "Pile ID", "p1",  "RSP (t)", "r8",  "BETA",      "r12", "Pile Len", "l0",  "Jc",         "l7",
        "VMX (m/s)", "r1", "RAU (t)", "rau", "RSU (t)",  "r5",  "RMN (t)",  "r13", "RMX (t)",    "r0",
        "RTL (t)", "r9",  "DMX (mm)", "r4",  "FMX (t)",  "r10", "EMX (kN.m)", "r11", "DFN (mm)", "r6"};
    EXPECT_EQ(model.m_strResultBlock, result);
}

// Each loaded item shows its own texts and charts, never the previous one's.
TEST(CCaseReportModelTest, LoadItemShowsThatItemsOwnTexts)
{
    LanguageScope english(kEnglish);
    CCaseReportModel model;
    Loaded first;
    first.Build(model);
    // Each AddCurrentItem stores the texts as they are at that call: the first item keeps beta
    // "1.00" and pile id "P07", while the second gets the edited "0.60", "P12" and class "III".
    model.AddCurrentItem(&first.calc, &first.record);
    model.m_strResultValues[12] = "0.60";
    model.m_strProjectValues[1] = "P12";
    model.m_strClassText = "III";
    model.AddCurrentItem(&first.calc, &first.record);
    // With two items only indexes 0 and 1 are valid; 2, equal to the count, and -1 both return
    // false.
    EXPECT_FALSE(model.LoadItem(2));
    EXPECT_FALSE(model.LoadItem(-1));

    model.m_nBetaMode = 0;
    ASSERT_TRUE(model.LoadItem(0));
    EXPECT_EQ(model.m_strResultValues[12], "1.00");
    EXPECT_EQ(model.m_strPileTable[9], "P07");
    ASSERT_TRUE(model.LoadItem(1));
    EXPECT_EQ(model.m_nLoadedItem, 1);
    EXPECT_EQ(model.m_strResultValues[12], "0.60");
    EXPECT_EQ(model.m_strResultBlock[1], "P12");
    // The loaded item's own calc becomes the report calc, distinct from the calc it was added
    // from.
    EXPECT_EQ(model.m_pReportCalc, model.m_Items.GetAt(1).GetCaseCalc());
    EXPECT_NE(model.m_pReportCalc, &first.calc);
    // With beta mode 1 the first item joins its value with its own class text, "I", not the "III"
    // set before the second item was added.
    model.m_nBetaMode = 1;
    ASSERT_TRUE(model.LoadItem(0));
    EXPECT_EQ(model.m_strResultValues[12], "1.00 / I");
    EXPECT_EQ(model.GetPageItemCount(), 2);
}

// Sets n of the first boxes of a group.
template <std::size_t N>
void CheckFirst(std::array<int, N>& checks, int n)
{
    // Clears the whole group first, so no leftover tick counts; n of 0 leaves the group empty.
    checks.fill(0);
    for (int i = 0; i < n; ++i)
        checks[static_cast<std::size_t>(i)] = 1;
}

TEST(CCaseReportModelTest, CheckSelectionLimits)
{
    LanguageScope english(kEnglish);
    struct Case {
        const char* name;
        int format;
        int project, curves, pile, result;
        std::vector<std::string> messages;
    };
    const std::string projectMany = "Project information choice should be no more than 7！";
    const std::string projectFew = "Project information shall not be less than a choice!";
    const std::string curvesTwo = "Choose no more than 2 waveforms!";
    const std::string curvesFour = "When the report format is not Format 1, choose exactly 4 waveforms!";
    const std::string curvesFew = "Waveform selected choose which shall not be less than one！";
    const std::string pileMany = "Pile information choice should be no more than nine!";
    const std::string pileFew = "Pile information shall not be less than four choices";
    const std::string resultMany = "Results parameter selection should be no more than nine!";
    const std::string resultFew = "Results parameter selection should not be less than four!";
    // The cases give the limits. Format One takes one or two curves and Three exactly four. The
    // project group allows at most seven, except format Two, which accepts eight. Pile and result
    // need four to nine, yet Two accepts two of each, and Four reports its ten pile ticks but not
    // its ten results. When several groups fail, messages come in the order project, curves, pile,
    // result.
    const Case cases[] = {
        {"One, defaults", 0, 6, 2, 9, 9, {}},
        {"One, 3 curves", 0, 6, 3, 9, 9, {curvesTwo}},
        {"Three, 3 curves", 2, 6, 3, 9, 9, {curvesFour}},
        {"Three, no curve", 2, 6, 0, 9, 9, {curvesFour}},
        {"One, no curve", 0, 6, 0, 9, 9, {curvesFew}},
        {"Four, 8 project", 3, 8, 4, 9, 9, {projectMany}},
        {"Two, 8 project", 1, 8, 4, 9, 9, {}},
        {"Two, 2 pile", 1, 6, 4, 2, 2, {}},
        {"One, no project", 0, 0, 2, 9, 9, {projectFew}},
        {"Five, no project", 4, 0, 4, 9, 9, {projectFew}},
        {"One, project and pile", 0, 8, 2, 10, 9, {projectMany, pileMany}},
        {"One, 3 pile 3 result", 0, 6, 2, 3, 3, {pileFew, resultFew}},
        {"One, 10 result", 0, 6, 2, 9, 10, {resultMany}},
        {"Four, 10 pile 10 result", 3, 6, 4, 10, 10, {pileMany}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessageSink sink;
        CCaseReportModel model;
        model.m_nFormat = c.format;
        CheckFirst(model.m_nProjectChecks, c.project);
        CheckFirst(model.m_nCurveChecks, c.curves);
        // Origin and Results Info never count.
        model.m_nCurveChecks[8] = 1;
        model.m_nCurveChecks[9] = 1;
        CheckFirst(model.m_nPileChecks, c.pile);
        CheckFirst(model.m_nResultChecks, c.result);
        // CheckSelection returns true exactly when it showed no message.
        EXPECT_EQ(model.CheckSelection(), c.messages.empty());
        std::vector<std::string> shown;
        for (const RecordingMessageSink::Message& m : sink.messages())
            shown.push_back(m.text);
        EXPECT_EQ(shown, c.messages);
    }
}

TEST(CCaseReportModelTest, LimitMessagesInChinese)
{
    LanguageScope chinese(kChinese);
    RecordingMessageSink sink;
    CCaseReportModel model;
    model.m_nFormat = 2;
    // ResetSelection puts the format back to One, so format Three is set again afterwards; the
    // reset's two curves then fail Three's exact count of four.
    model.ResetSelection();
    model.m_nFormat = 2;
    EXPECT_FALSE(model.CheckSelection());
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "波形选选择必须选择4个");

    // The lower limit is one, and the message says so.
    sink.clear();
    model.m_nFormat = 0;
    model.m_nCurveChecks.fill(0);
    model.m_nProjectChecks.fill(0);
    // With both groups empty, format One reports two faults, project first, then curves.
    EXPECT_FALSE(model.CheckSelection());
    ASSERT_EQ(sink.count(), 2u);
    EXPECT_EQ(sink.messages()[0].text, "工程信息选择不应少于1个");
    EXPECT_EQ(sink.messages()[1].text, "波形选选择不应少于1个");
}

TEST(CCaseReportModelTest, ResetAndFormatDefaults)
{
    CPrintPageSettings settings;
    settings.m_nLeftMargin = 40;
    // The model keeps the settings pointer, which is how ResetSelection restores the page settings
    // checked below.
    CCaseReportModel model(&settings);
    model.m_nPileChecks[13] = 1;
    model.m_nBetaMode = 1;
    model.m_nFormat = 2;
    model.ResetSelection();
    EXPECT_EQ(model.m_nFormat, 0);
    EXPECT_EQ(model.m_nBetaMode, 0);
    // CountChecked counts ticks among the first n entries. After the reset that is 6 of 10 project
    // items, 2 of the first 8 curves, 9 of the first 13 pile items and 9 of 14 results.
    EXPECT_EQ(CCaseReportModel::CountChecked(model.m_nProjectChecks, 10), 6);
    EXPECT_EQ(CCaseReportModel::CountChecked(model.m_nCurveChecks, 8), 2);
    EXPECT_EQ(CCaseReportModel::CountChecked(model.m_nPileChecks, 13), 9);
    EXPECT_EQ(model.m_nPileChecks[13], 1) << "WC keeps its state";
    EXPECT_EQ(CCaseReportModel::CountChecked(model.m_nResultChecks, 14), 9);
    EXPECT_NE(settings.m_nLeftMargin, 40) << "the reset restores the page settings";
    {
        RecordingMessageSink sink;
        // With WC still ticked the pile group would hold 10 ticks, one above the limit of nine.
        model.m_nPileChecks[13] = 0;
        EXPECT_TRUE(model.CheckSelection()) << "the reset satisfies format One";
    }

    struct Case {
        int format;
        std::array<int, 10> curves;
    };
    const Case cases[] = {
        {1, {1, 1, 0, 0, 0, 1, 1, 0, 0, 0}},
        {2, {1, 1, 0, 0, 0, 1, 1, 0, 0, 0}},
        {3, {1, 1, 1, 0, 0, 0, 1, 0, 0, 0}},
        {4, {1, 1, 1, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The margin is set before and after the reset because the reset restores the page
        // settings; only the second value is the one ApplyFormatDefaults must leave alone.
        settings.m_nLeftMargin = 40;
        model.ResetSelection();
        settings.m_nLeftMargin = 40;
        model.m_nFormat = c.format;
        model.ApplyFormatDefaults(c.format);
        EXPECT_EQ(model.m_nCurveChecks, c.curves);
        EXPECT_EQ(settings.m_nLeftMargin, 40) << "a format without a record keeps the page settings";
    }
    // Format Four: RMX and RSU in, DMX out, and the format is Four.
    EXPECT_EQ(model.m_nFormat, 4);
    // The loop ended on format index 4; ApplyFormatDefaults(3) sets both m_nFormat and
    // m_nPrevFormat to 3.
    model.ApplyFormatDefaults(3);
    EXPECT_EQ(model.m_nFormat, 3);
    EXPECT_EQ(model.m_nPrevFormat, 3);
    EXPECT_EQ(model.m_nResultChecks[0], 1);
    EXPECT_EQ(model.m_nResultChecks[5], 1);
    EXPECT_EQ(model.m_nResultChecks[4], 0);
}

TEST(CCaseReportModelTest, SetGroupChecksCopiesTheGroupsSize)
{
    CCaseReportModel model;
    std::array<int, 14> ones{};
    ones.fill(1);
    model.m_nCurveChecks.fill(0);
    // The source holds 14 ones, but only the curve group's entries are copied and index 9 stays
    // unticked, so 9 of 10 count.
    model.SetGroupChecks(3, ones);
    EXPECT_EQ(CCaseReportModel::CountChecked(model.m_nCurveChecks, 10), 9) << "Results Info is not a layout's";
    model.SetGroupChecks(0, ones);
    EXPECT_EQ(CCaseReportModel::CountChecked(model.m_nProjectChecks, 10), 10);
    // A three-entry span ticks only the first three pile entries; the count of 3 shows nothing
    // past the span was ticked.
    model.SetGroupChecks(1, std::span<const int>(ones).first(3));
    EXPECT_EQ(CCaseReportModel::CountChecked(model.m_nPileChecks, 14), 3) << "a short array copies what it holds";
    // 7 names no group, so nothing is written and the result group keeps no tick.
    model.SetGroupChecks(7, ones);
    EXPECT_EQ(CCaseReportModel::CountChecked(model.m_nResultChecks, 14), 0);
}

// Format One with items whose date holds no time prints the date and time
// under the time caption; the other formats print the date alone, the same
// whichever format was printed before.
TEST(CCaseReportModelTest, DateCaptionRule)
{
    LanguageScope english(kEnglish);
    RecordingMessageSink sink;
    Loaded loaded;
    CCaseReportModel model;
    // A separate date and time let the two ways of printing the date be told apart.
    loaded.info.m_strTestDate = "2021-05-06";
    loaded.info.m_strTestTime = "10:11:12";
    loaded.Build(model);
    model.AddCurrentItem(&loaded.calc, &loaded.record);
    // Reset after the item is added, so format One and its default ticks apply when CheckSelection
    // runs.
    model.ResetSelection();

    // CheckSelection rewrites caption 7 and each stored item's project text 7 for the current
    // format; its return value is not what this test checks.
    model.CheckSelection();
    EXPECT_EQ(model.m_strProjectCaptions[7], "Time Testing");
    EXPECT_EQ(model.m_Items.GetAt(0).m_strProject[7], "2021-05-06 10:11:12");

    // Format Four prints the date alone, under its own caption: the date
    // holds no time of its own ("Date Test" names a date cut from a date
    // with its time).
    model.m_nFormat = 3;
    model.CheckSelection();
    EXPECT_EQ(model.m_strProjectCaptions[7], "Date Testing");
    EXPECT_EQ(model.m_Items.GetAt(0).m_strProject[7], "2021-05-06");

    // Whatever ran before, each format shows what belongs to it.
    for (const int format : {1, 0, 4, 0, 2}) {
        SCOPED_TRACE(format);
        model.m_nFormat = format;
        model.CheckSelection();
        EXPECT_EQ(model.m_strProjectCaptions[7], format == 0 ? "Time Testing" : "Date Testing");
        EXPECT_EQ(model.m_Items.GetAt(0).m_strProject[7], format == 0 ? "2021-05-06 10:11:12" : "2021-05-06");
    }

    // No item with data: format Four takes its caption all the same.
    CCaseReportModel empty;
    // With no items, format Four still sets its caption, but to "Date Test" rather than the "Date
    // Testing" it uses when an item with data is present.
    empty.m_nFormat = 3;
    empty.CheckSelection();
    EXPECT_EQ(empty.m_strProjectCaptions[7], "Date Test");
}

TEST(CCaseReportModelTest, SensorCaptionsBySensorMode)
{
    CCaseReportModel model;
    // Mode 1 puts the A3/A4 pair in the first three captions and mode 0 the strain-gauge pair.
    // Captions 3 to 5 are A1/A2 in both modes, and the last two stay empty.
    model.SetSensorCaptions(1);
    const std::array<std::string, 8> aa = {"A3(mV/g)", "A4(mV/g)", "A3/A4", "A1(mV/g)", "A2(mV/g)", "A1/A2", "", ""};
    EXPECT_EQ(model.m_strSensorCaptions, aa);
    model.SetSensorCaptions(0);
    const std::array<std::string, 8> gauges = {"ε1(μV/με)", "ε2(μV/με)", "ε1/ε2", "A1(mV/g)", "A2(mV/g)", "A1/A2",
                                               "",          ""};
    EXPECT_EQ(model.m_strSensorCaptions, gauges);
    // The static SensorCheckCaptions gives the same text for a mode without a model.
    EXPECT_EQ(CCaseReportModel::SensorCheckCaptions(1)[2], "A3/A4");
}

TEST(CCaseReportModelTest, TextInParentheses)
{
    // Full-width parentheses count as well as ASCII ones; text with no closing parenthesis, or
    // none at all, yields an empty string.
    EXPECT_EQ(TextInParentheses("Hammer Weight(kN)"), "kN");
    EXPECT_EQ(TextInParentheses("锤重（kN）"), "kN");
    EXPECT_EQ(TextInParentheses("JC"), "");
    EXPECT_EQ(TextInParentheses("open(only"), "");
    // Only text inside parentheses is replaced, every occurrence there: the kN after "(kN)" stays,
    // and "kN.kN" becomes "t.t".
    EXPECT_EQ(ReplaceInParentheses("Cut (kN) kN", "kN", "t"), "Cut (t) kN");
    EXPECT_EQ(ReplaceInParentheses("X(kN.kN)", "kN", "t"), "X(t.t)");
    EXPECT_EQ(ReplaceInParentheses("X(t)", "t", "kN"), "X(kN)");
}

// The layouts that lock the boxes set every item of their pattern and
// nothing else; Results Info, the sensors and the other layouts' free choice
// are the engineer's.
TEST(CCaseReportModelTest, LayoutSelectionPatterns)
{
    using Checks10 = std::array<int, 10>;
    using Checks14 = std::array<int, 14>;
    struct Case {
        int format;
        Checks10 project;
        Checks14 pile;
        Checks14 result;
        Checks10 curves;
    };
    const Checks10 pileName = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    // Formats Two, Three and Five lock the boxes; in the project group only index 1, the pile
    // name, stays ticked. Curve index 9 is 1 in these patterns only because the test ticked it
    // before and the layout leaves it alone.
    const Case cases[] = {
        {1, pileName, {1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0},
         {1, 1, 0, 0, 0, 1, 1, 0, 0, 1}},
        {2, pileName, {1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0},
         {1, 1, 0, 0, 0, 1, 1, 0, 0, 1}},
        {4, pileName, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {1, 1, 1, 0, 0, 0, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CCaseReportModel model;
        model.m_nProjectChecks.fill(1);
        model.m_nPileChecks.fill(1);
        model.m_nResultChecks.fill(1);
        model.m_nCurveChecks.fill(1);
        model.m_nSensorChecks.fill(1);
        model.ApplyLayoutSelection(c.format);
        EXPECT_EQ(model.m_nProjectChecks, c.project);
        EXPECT_EQ(model.m_nPileChecks, c.pile);
        EXPECT_EQ(model.m_nResultChecks, c.result);
        EXPECT_EQ(model.m_nCurveChecks, c.curves);
        // The last sensor entry keeps the tick the test set, since the layout touches no sensor
        // box.
        EXPECT_EQ(model.m_nSensorChecks[7], 1);
        // A locking layout turns the per-item checks off.
        EXPECT_FALSE(model.m_bItemChecksEnabled);
        model.m_nCurveChecks[9] = 0;
        model.ApplyLayoutSelection(c.format);
        EXPECT_EQ(model.m_nCurveChecks[9], 0) << "Results Info stays unchecked";
    }
    for (const int format : {0, 3}) {
        SCOPED_TRACE(format);
        CCaseReportModel model;
        // Format Two ticks five pile entries (0, 2, 6, 7 and 9). With index 13 ticked after it,
        // the free formats 0 and 3 must keep all six and turn the item checks back on.
        model.ApplyLayoutSelection(1);
        model.m_nPileChecks[13] = 1;
        model.ApplyLayoutSelection(format);
        EXPECT_TRUE(model.m_bItemChecksEnabled);
        EXPECT_EQ(model.m_nPileChecks[13], 1) << "free formats keep the choice";
        EXPECT_EQ(CCaseReportModel::CountChecked(model.m_nPileChecks, 14), 6);
    }
}

} // namespace
