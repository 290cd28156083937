// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "GlobalTables.h"

#include "AppSettings.h"
#include "CPileSoilModel.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

class GlobalTablesTest : public ::testing::Test {
protected:
    // Each test starts from the start-up tables, and each one leaves them that way again, because
    // the tests rewrite shared globals such as the standard, the settings and the pens.
    void SetUp() override { InitGlobalTables(); }
    void TearDown() override { InitGlobalTables(); }
};

} // namespace

// Data files number the shapes 0..8 with the "other" type at 4, while the
// dialog lists it last; every unknown code must still name a shape.
TEST_F(GlobalTablesTest, SectionNameOfEveryShapeCode)
{
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {0, "空心圆桩"},   {1, "实心圆桩"},   {2, "方桩"},       {3, "内圆外方桩"},
        {4, "其他桩型"},   {5, "正三角形桩"}, {6, "正六边形桩"}, {7, "正八边形桩"},
        {8, "H型桩"},      {9, "其他桩型"},   {12, "其他桩型"},  {-1, "其他桩型"},
        {-2147483647 - 1, "其他桩型"},
    };
    // Streaming the code into each check names the failing shape code, because the cases share one
    // loop.
    for (const Case& c : cases)
        EXPECT_EQ(GetSectionTypeName(c.code), c.name) << c.code;
    // The dialog's list keeps the table order.
    EXPECT_EQ(g_PileShapeNames[4], "正三角形桩");
    // Index 8 holds the "other" name while index 4 holds the triangle, so the dialog's order
    // differs from the data-file codes checked above.
    EXPECT_EQ(g_PileShapeNames[8], "其他桩型");
}

TEST_F(GlobalTablesTest, SectionPerimeterPerShape)
{
    struct Case {
        int code;
        float d1, d2, d3, d4;
        float perimeter;
    };
    // Worked values: code 0 gives pi x 0.5 = 1.5707964 with its 0.1 second dimension unused; the
    // triangle, hexagon and octagon give 3 x 0.3, 6 x 0.2 and 8 x 0.2; codes 4, 9 and -1 give
    // zero.
    const Case cases[] = {
        {0, 0.5f, 0.1f, 0.0f, 0.0f, 1.5707964f}, // outer diameter only
        {1, 0.4f, 0.0f, 0.0f, 0.0f, 1.2566371f},
        {2, 0.4f, 0.4f, 0.0f, 0.0f, 1.6f},
        {3, 0.5f, 0.3f, 0.2f, 0.0f, 1.6f},
        {4, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f},
        {5, 0.3f, 0.0f, 0.0f, 0.0f, 0.9f},
        {6, 0.2f, 0.0f, 0.0f, 0.0f, 1.2f},
        {7, 0.2f, 0.0f, 0.0f, 0.0f, 1.6f},
        {8, 0.3f, 0.3f, 0.01f, 0.02f, 1.76f}, // 2 (0.3 - 0.02) + 4 x 0.3
        {9, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f},
        {-1, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f},
    };
    // A tolerance of 1e-6 absorbs float rounding in the pi and multiple-side products.
    for (const Case& c : cases)
        EXPECT_NEAR(GetSectionPerimeter(c.code, c.d1, c.d2, c.d3, c.d4), c.perimeter, 1e-6f) << c.code;
}

// The hole (third dimension) is taken out of every shape that can have one;
// the H pile is built from its thickness; unknown codes give no area.
TEST_F(GlobalTablesTest, SectionAreaPerShape)
{
    struct Case {
        int code;
        float d1, d2, d3, d4;
        float area;
    };
    // The square case expects 0.4 x 0.5 = 0.2, so its third dimension of 0.3 takes nothing off
    // that shape.
    const Case cases[] = {
        {0, 0.5f, 0.0f, 0.3f, 0.0f, 0.12566371f}, // pi (0.25 - 0.09) / 4 = 0.04 pi
        {1, 0.4f, 0.0f, 0.3f, 0.0f, 0.12566371f}, // the hole is ignored
        {2, 0.4f, 0.5f, 0.3f, 0.0f, 0.2f},
        {3, 0.5f, 0.5f, 0.2f, 0.0f, 0.21858407f}, // 0.25 - 0.01 pi
        {4, 0.5f, 0.5f, 0.2f, 0.1f, 0.0f},
        {5, 0.6f, 0.0f, 0.0f, 0.0f, 0.15588457f}, // sqrt(3) / 4 x 0.36
        {5, 0.6f, 0.0f, 0.1f, 0.0f, 0.14803059f}, // less 0.0025 pi
        {6, 0.2f, 0.0f, 0.0f, 0.0f, 0.10392305f}, // 3 sqrt(3) / 2 x 0.04
        {7, 0.2f, 0.0f, 0.0f, 0.0f, 0.19313708f}, // 2 (1 + sqrt(2)) x 0.04
        {8, 0.4f, 0.3f, 0.0f, 0.02f, 0.0192f},    // (0.6 + 0.4 - 0.04) x 0.02
        {9, 0.5f, 0.5f, 0.2f, 0.1f, 0.0f},
        {-1, 0.5f, 0.5f, 0.2f, 0.1f, 0.0f},
    };
    // The tolerance is tighter than for perimeters, because these areas are an order of magnitude
    // smaller.
    for (const Case& c : cases)
        EXPECT_NEAR(GetSectionArea(c.code, c.d1, c.d2, c.d3, c.d4), c.area, 1e-7f) << c.code;
}

TEST_F(GlobalTablesTest, StandardsLoadTheirThresholds)
{
    // The first two standards share one threshold set, and the third differs only in its second
    // entry.
    const std::array<float, 4> first = {1.0f, 1.0f, 0.8f, 0.6f};
    const std::array<float, 4> third = {1.0f, 0.95f, 0.8f, 0.6f};
    EXPECT_EQ(g_BetaThresholds, first);
    EXPECT_EQ(appSettings().m_nStandard, 0);

    // A valid index both loads the thresholds and records the index in the application settings.
    EXPECT_TRUE(SetStandard(2));
    EXPECT_EQ(g_BetaThresholds, third);
    EXPECT_EQ(appSettings().m_nStandard, 2);
    EXPECT_TRUE(SetStandard(1));
    EXPECT_EQ(g_BetaThresholds, first);
    EXPECT_EQ(appSettings().m_nStandard, 1);

    // An index outside the menu changes nothing.
    EXPECT_TRUE(SetStandard(2));
    // The bad values sit below zero, one past the last menu entry, and far out of range.
    for (int bad : {-1, 3, 40172}) {
        EXPECT_FALSE(SetStandard(bad)) << bad;
        EXPECT_EQ(g_BetaThresholds, third) << bad;
        EXPECT_EQ(appSettings().m_nStandard, 2) << bad;
    }

    // The menu text table is indexed the same way as SetStandard, from zero.
    EXPECT_STREQ(kTestingStandards[2].menuTextChinese, "公路工程基桩检测技术规程(JTG/T 3512-2020)");
    EXPECT_STREQ(kTestingStandards[0].menuTextEnglish, "Standard 1");
}

TEST_F(GlobalTablesTest, NameTablesInDialogOrder)
{
    EXPECT_EQ(g_BusyText, "操作正在进行中，请稍后...");
    EXPECT_EQ(g_InstrumentModels.front(), "QTV-A9");
    EXPECT_EQ(g_InstrumentModels[5], "QTV-DERVO");
    EXPECT_EQ(g_InstrumentModels.back(), "QTV-M5(D)");
    EXPECT_EQ(g_ReportHeaderFields.front(), "工程名称");
    EXPECT_EQ(g_ReportHeaderFields.back(), "退出");
    EXPECT_STREQ(kReportHeaderFieldsEnglish[6], "Enlarged end of information");
    EXPECT_STREQ(kReportHeaderFieldsEnglish[8], "Exit");
    // Every report header value starts as an empty string, so a report begins with blank fields.
    for (const std::string& value : g_ReportHeaderValues)
        EXPECT_TRUE(value.empty());
}

// The colour pickers read the names as zero-padded 16-byte fields and draw
// with 0x00BBGGRR values: Maroon is red 0x80 (low byte), Navy blue 0x80.
TEST_F(GlobalTablesTest, NamedColoursAndPens)
{
    struct Case {
        const char* name;
        ColorRef color;
    };
    const Case expected[] = {
        {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080}, {"Navy", 0x800000},
    };
    for (int i = 0; i < kColorNameCount; ++i) {
        const NamedColor& named = g_ColorNames[static_cast<std::size_t>(i)];
        EXPECT_STREQ(named.name.data(), expected[i].name);
        EXPECT_EQ(named.color, expected[i].color);
        // The last byte of each fixed name field must be zero, so a name always ends within its
        // field.
        EXPECT_EQ(named.name.back(), '\0');
    }

    // Without an argument, InitGlobalTables gives the shadow pen its built-in dark colour.
    EXPECT_EQ(g_PenShadow.color, kDefaultDarkShadowColor);
    EXPECT_EQ(g_PenBlack.color, 0x000000u);
    EXPECT_EQ(g_PenWhite.color, 0xFFFFFFu);
    for (const PenDefinition* pen : {&g_PenShadow, &g_PenBlack, &g_PenWhite}) {
        EXPECT_EQ(pen->style, PenSolid);
        EXPECT_EQ(pen->width, 1);
    }

    // The platform passes the palette's shadow colour.
    InitGlobalTables(0x00404040);
    EXPECT_EQ(g_PenShadow.color, 0x00404040u);
}

TEST_F(GlobalTablesTest, CurvePensStartFromTheDefaults)
{
    struct Case {
        int slot;
        PenDefinition pen;
    };
    const Case spot[] = {
        {0, {0x960000, PenSolid, 1}},  {1, {0x000096, PenSolid, 2}},  {7, {0x960000, PenSolid, 2}},
        {8, {0x000096, PenSolid, 1}},  {9, {0x0000FF, PenSolid, 1}},  {10, {0xFF003F, PenSolid, 1}},
        {13, {0x3F00FF, PenSolid, 1}}, {14, {0x000096, PenSolid, 2}}, {15, {0x960000, PenSolid, 1}},
    };
    // The table is zero-initialised first, so any slot that InitCurvePens left unset would fail
    // the spot checks.
    CurvePenTable pens{};
    InitCurvePens(pens);
    for (const Case& c : spot) {
        const PenDefinition& pen = pens[static_cast<std::size_t>(c.slot)];
        EXPECT_EQ(pen.color, c.pen.color) << c.slot;
        EXPECT_EQ(pen.style, c.pen.style) << c.slot;
        EXPECT_EQ(pen.width, c.pen.width) << c.slot;
    }
    // After InitGlobalTables, the global display pens must equal a freshly built default table
    // slot by slot.
    for (std::size_t i = 0; i < pens.size(); ++i)
        EXPECT_EQ(g_DisplaySettings[i].color, pens[i].color) << i;
}

// Tests and start-up must see the same state however the run has changed it.
TEST_F(GlobalTablesTest, InitRestoresEveryTable)
{
    // Every kind of table is changed here: the standard, the settings, the strings, the pens and
    // the reference toe.
    SetStandard(2);
    appSettings().m_nSensorMode = 1;
    appSettings().m_nFileType = 3;
    g_BusyText = "other";
    g_ReportHeaderFields[0] = "Project";
    g_ReportHeaderValues[1] = "P-17";
    g_DisplaySettings[3] = PenDefinition{0x123456, PenSolid, 5};
    g_PenWhite.width = 3;
    ToeRecord toe;
    toe[kToeR] = 500.0f;
    g_RefToe = toe;

    // A single call must undo all of the changes above.
    InitGlobalTables();
    EXPECT_EQ(g_BetaThresholds, (std::array<float, 4>{1.0f, 1.0f, 0.8f, 0.6f}));
    EXPECT_EQ(appSettings().m_nStandard, 0);
    EXPECT_EQ(appSettings().m_nSensorMode, 0);
    // The file type resets to -1, not to zero like the other settings.
    EXPECT_EQ(appSettings().m_nFileType, -1);
    EXPECT_EQ(g_BusyText, "操作正在进行中，请稍后...");
    EXPECT_EQ(g_ReportHeaderFields[0], "工程名称");
    EXPECT_TRUE(g_ReportHeaderValues[1].empty());
    EXPECT_EQ(g_DisplaySettings[3].color, 0x000096u);
    EXPECT_EQ(g_DisplaySettings[3].width, 2);
    EXPECT_EQ(g_PenWhite.width, 1);
    // The pile-soil model and the reference data are reset too: no segments, a null segment
    // pointer and a zero toe value.
    EXPECT_EQ(g_PileSoilModel.segmentCount, 0);
    EXPECT_EQ(g_RefSegments, nullptr);
    EXPECT_EQ(g_RefToe[kToeR], 0.0f);
}
