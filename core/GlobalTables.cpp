// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "GlobalTables.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CPileSoilModel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace {

constexpr std::array<const char*, kPileShapeCount> kPileShapeNames = {
    "空心圆桩", "实心圆桩", "方桩", "内圆外方桩", "正三角形桩",
    "正六边形桩", "正八边形桩", "H型桩", "其他桩型",
};

// The same shapes named in the English interface.
constexpr std::array<const char*, kPileShapeCount> kPileShapeNamesEnglish = {
    "Hollow round pile", "Solid round pile", "Square pile", "Square, round hole", "Triangular pile",
    "Hexagonal pile", "Octagonal pile", "H pile", "Other pile type",
};

// The data files number the shapes differently from the dialog's list: their
// code 4 is the "other" type, which the list keeps last.
constexpr std::array<int, 9> kShapeCodeToName = {0, 1, 2, 3, 8, 4, 5, 6, 7};
constexpr int kOtherShapeName = 8;

constexpr std::array<const char*, kInstrumentModelCount> kInstrumentModels = {
    "QTV-A9",    "QTV-A9(N)", "QTV-M5",    "QTV-M5(F)", "QTV-M5(E)",
    "QTV-DERVO", "QTV-M5(A)", "QTV-M5(B)", "QTV-M5(C)", "QTV-M5(D)",
};

struct ColorEntry {
    ColorRef color;
    const char* name;
};

constexpr std::array<ColorEntry, kColorNameCount> kColorNames = {{
    {0x000000, "Black"},
    {0x000080, "Maroon"},
    {0x008000, "Green"},
    {0x008080, "Olive"},
    {0x800000, "Navy"},
}};

constexpr CurvePenTable kCurvePens = {{
    {0x960000, PenSolid, 1},
    {0x000096, PenSolid, 2},
    {0x960000, PenSolid, 1},
    {0x000096, PenSolid, 2},
    {0x960000, PenSolid, 1},
    {0x000096, PenSolid, 2},
    {0x960000, PenSolid, 1},
    {0x960000, PenSolid, 2},
    {0x000096, PenSolid, 1},
    {0x0000FF, PenSolid, 1},
    {0xFF003F, PenSolid, 1},
    {0xBF007F, PenSolid, 1},
    {0x7F00BF, PenSolid, 1},
    {0x3F00FF, PenSolid, 1},
    {0x000096, PenSolid, 2},
    {0x960000, PenSolid, 1},
}};

// The same single-precision pi as the rest of the program.
constexpr float kPi = 3.1415927410125732f;

template <std::size_t N>
void FillStrings(std::array<std::string, N>& target, const std::array<const char*, N>& source)
{
    std::copy(source.begin(), source.end(), target.begin());
}

NamedColor MakeNamedColor(const ColorEntry& entry)
{
    NamedColor named;
    named.color = entry.color;
    // At most 15 characters, so the field always ends in a zero.
    const std::string_view name(entry.name);
    std::copy_n(name.begin(), std::min(name.size(), named.name.size() - 1), named.name.begin());
    return named;
}

} // namespace

const std::array<TestingStandard, kStandardCount> kTestingStandards = {{
    {"建筑基桩检测技术规范(JGJ 106-2014)", "Standard 1", {1.0f, 1.0f, 0.8f, 0.6f}},
    {"铁路工程基桩检测技术规程(TB 10218-2019)", "Standard 2", {1.0f, 1.0f, 0.8f, 0.6f}},
    {"公路工程基桩检测技术规程(JTG/T 3512-2020)", "Standard 3", {1.0f, 0.95f, 0.8f, 0.6f}},
}};

const std::array<const char*, kReportHeaderFieldCount> kReportHeaderFieldsChinese = {
    "工程名称", "桩号", "检测日期", "检测单位", "检测人员",
    "检测仪器", "扩底信息", "自定义", "退出",
};

const std::array<const char*, kReportHeaderFieldCount> kReportHeaderFieldsEnglish = {
    "Project",    "Pile ID",
    "Date Testing", "Dept. Testing",
    "Tested By",  "Instrument Testing",
    "Enlarged end of information", "Custom",
    "Exit",
};

std::string g_BusyText;
std::array<std::string, kPileShapeCount> g_PileShapeNames;
// Constant-initialised as well, so that code running before
// InitGlobalTables already judges against the start-up standard.
std::array<float, 4> g_BetaThresholds = {1.0f, 1.0f, 0.8f, 0.6f};
std::array<std::string, kInstrumentModelCount> g_InstrumentModels;
std::array<std::string, kReportHeaderValueCount> g_ReportHeaderValues;
std::array<std::string, kReportHeaderFieldCount> g_ReportHeaderFields;
PenDefinition g_PenShadow{kDefaultDarkShadowColor, PenSolid, 1};
PenDefinition g_PenBlack{0x000000, PenSolid, 1};
PenDefinition g_PenWhite{0xFFFFFF, PenSolid, 1};
std::array<NamedColor, kColorNameCount> g_ColorNames;
CurvePenTable g_DisplaySettings = kCurvePens;

void InitCurvePens(CurvePenTable& pens)
{
    pens = kCurvePens;
}

void InitGlobalTables(ColorRef darkShadowColor)
{
    // A fixed order, so that start-up and tests see the same state; the
    // reference set is copied from the model and therefore comes after it.
    g_BusyText = "操作正在进行中，请稍后...";
    FillStrings(g_PileShapeNames, kPileShapeNames);
    g_BetaThresholds = kTestingStandards[0].thresholds;
    FillStrings(g_InstrumentModels, kInstrumentModels);
    appSettings() = AppSettings{};
    g_ReportHeaderValues.fill(std::string());
    FillStrings(g_ReportHeaderFields, kReportHeaderFieldsChinese);
    g_PenShadow = PenDefinition{darkShadowColor, PenSolid, 1};
    g_PenBlack = PenDefinition{0x000000, PenSolid, 1};
    g_PenWhite = PenDefinition{0xFFFFFF, PenSolid, 1};
    std::transform(kColorNames.begin(), kColorNames.end(), g_ColorNames.begin(), MakeNamedColor);
    InitCurvePens(g_DisplaySettings);
    g_PileSoilModel.Free();
    // The reference set starts from the empty model: no segments, a zero toe.
    g_RefSegments = g_PileSoilModel.segments.get();
    g_RefToe = g_PileSoilModel.toe;
}

std::string PileShapeName(int row)
{
    const auto entry = static_cast<std::size_t>(row >= 0 && row < kPileShapeCount ? row : kOtherShapeName);
    return g_UiLanguage == 1 ? std::string(kPileShapeNamesEnglish[entry]) : g_PileShapeNames[entry];
}

std::string GetSectionTypeName(int shapeCode)
{
    int entry = kOtherShapeName;
    if (shapeCode >= 0 && shapeCode < static_cast<int>(kShapeCodeToName.size()))
        entry = kShapeCodeToName[static_cast<std::size_t>(shapeCode)];
    return PileShapeName(entry);
}

float GetSectionPerimeter(int shapeCode, float d1, float d2, float /*d3*/, float d4)
{
    switch (shapeCode) {
    case 0: // hollow round
    case 1: // solid round
        return kPi * d1;
    case 2: // square
    case 3: // square with a round hole
        return 2.0f * (d1 + d2);
    case 5: // triangle
        return 3.0f * d1;
    case 6: // hexagon
        return 6.0f * d1;
    case 7: // octagon
        return 8.0f * d1;
    case 8: // H pile
        return 2.0f * (d1 - d4) + 4.0f * d2;
    default:
        return 0.0f;
    }
}

float GetSectionArea(int shapeCode, float d1, float d2, float d3, float d4)
{
    // Single precision throughout, except each product with pi, which is
    // formed in double and rounded once.
    const auto timesPi = [](float v) {
        return static_cast<float>(static_cast<double>(kPi) * static_cast<double>(v));
    };
    const float hole = timesPi(d3 * d3) / 4.0f;
    switch (shapeCode) {
    case 0: // hollow round
        return timesPi(d1 * d1 - d3 * d3) / 4.0f;
    case 1: // solid round
        return timesPi(d1 * d1) / 4.0f;
    case 2: // square
        return d1 * d2;
    case 3: // square with a round hole
        return d1 * d2 - hole;
    case 5: // triangle
        return std::sqrt(3.0f) / 4.0f * d1 * d1 - hole;
    case 6: // hexagon
        return 3.0f * std::sqrt(3.0f) / 2.0f * d1 * d1 - hole;
    case 7: // octagon
        return 2.0f * (1.0f + std::sqrt(2.0f)) * d1 * d1 - hole;
    case 8: // H pile: web and two flanges of thickness d4
        return (2.0f * d2 + d1 - 2.0f * d4) * d4;
    default:
        return 0.0f;
    }
}

bool SetStandard(int standard, CCaseCalc* caseCalc)
{
    if (standard < 0 || standard >= kStandardCount)
        return false;
    appSettings().m_nStandard = standard;
    g_BetaThresholds = kTestingStandards[static_cast<std::size_t>(standard)].thresholds;
    if (caseCalc != nullptr)
        caseCalc->RecalcIntegrityClass();
    return true;
}
