// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CCaseCalc;

// The program-wide tables: names for the pile settings dialog and the report
// header editor, the pens and named colours of the colour pickers, the curve
// pens every wave page draws with, the integrity-class thresholds of the
// selected testing standard and the text of the busy window.
//
// InitGlobalTables builds them, together with the application settings and
// the pile and soil model, in one fixed order. Call it once at start-up,
// before the application loads its configuration, and at the start of tests
// that read these tables. Texts are UTF-8; colours are 0x00BBGGRR values and
// become Qt colours only where they are drawn.

// A colour as 0x00BBGGRR: red in the low byte.
using ColorRef = std::uint32_t;

// Pen line styles; the tables use only solid lines.
enum PenStyle : int { PenSolid = 0 };

struct PenDefinition {
    ColorRef color = 0;
    int style = PenSolid;
    int width = 1; // pixels
};

// A colour with its English name in a 16-byte zero-padded field, as the
// colour-picker controls list it.
struct NamedColor {
    ColorRef color = 0;
    std::array<char, 16> name{};
};

// The integrity thresholds of one testing standard, with its menu text.
struct TestingStandard {
    const char* menuTextChinese;
    const char* menuTextEnglish;
    std::array<float, 4> thresholds;
};

constexpr int kPileShapeCount = 9;
constexpr int kInstrumentModelCount = 10;
constexpr int kReportHeaderValueCount = 7;
constexpr int kReportHeaderFieldCount = 9;
constexpr int kColorNameCount = 5;
constexpr int kCurvePenCount = 16;
constexpr int kStandardCount = 3;

using CurvePenTable = std::array<PenDefinition, kCurvePenCount>;

// The colour of three-dimensional dark shadows on a default desktop. The
// platform layer passes the palette's own value to InitGlobalTables.
constexpr ColorRef kDefaultDarkShadowColor = 0x00696969;

// Index 0..2 of the standard, in menu order.
extern const std::array<TestingStandard, kStandardCount> kTestingStandards;
// Report header field names in both languages; the header editor swaps
// g_ReportHeaderFields to the English ones when it opens in English.
extern const std::array<const char*, kReportHeaderFieldCount> kReportHeaderFieldsChinese;
extern const std::array<const char*, kReportHeaderFieldCount> kReportHeaderFieldsEnglish;

extern std::string g_BusyText;
extern std::array<std::string, kPileShapeCount> g_PileShapeNames;
// Thresholds [0]..[3] of the integrity classes; [1], [2] and [3] are the
// limits of classes II, III and IV.
extern std::array<float, 4> g_BetaThresholds;
extern std::array<std::string, kInstrumentModelCount> g_InstrumentModels;
// Project, pile, date, testing unit, tester, instrument and enlarged-end
// information of the open test.
extern std::array<std::string, kReportHeaderValueCount> g_ReportHeaderValues;
extern std::array<std::string, kReportHeaderFieldCount> g_ReportHeaderFields;
extern PenDefinition g_PenShadow;
extern PenDefinition g_PenBlack;
extern PenDefinition g_PenWhite;
extern std::array<NamedColor, kColorNameCount> g_ColorNames;
// The curve pens of the wave pages and printed charts; changed by the
// curve-format settings and never stored.
extern CurvePenTable g_DisplaySettings;

// Builds every table above in order, then the application settings and the
// empty pile and soil model with its reference set.
void InitGlobalTables(ColorRef darkShadowColor = kDefaultDarkShadowColor);

// Writes the default curve pens into pens.
void InitCurvePens(CurvePenTable& pens);

// The name of a row of the shape list (g_PileShapeNames' order) in the
// interface language; the other type for a row outside the list.
std::string PileShapeName(int row);
// The display name of a section-shape code of the data files, in the
// interface language. Code 4 is the "other" type, and so is any code
// outside 0..8.
std::string GetSectionTypeName(int shapeCode);

// The perimeter in m of a pile section with dimensions d1..d4 in m; 0 for
// the other type and unknown codes.
float GetSectionPerimeter(int shapeCode, float d1, float d2, float d3, float d4);
// The cross-section area in m² of a pile section with dimensions d1..d4 in
// m (outer size, second size, inner diameter, H-pile thickness); 0 for the
// other type and unknown codes.
float GetSectionArea(int shapeCode, float d1, float d2, float d3, float d4);

// Selects testing standard 0..2: stores it in the application settings and
// loads its thresholds. When caseCalc is given, its integrity class is
// recomputed against them. Returns false, changing nothing, for any other
// index; checking the menu item and refreshing the side panel are left to
// the caller.
bool SetStandard(int standard, CCaseCalc* caseCalc = nullptr);
