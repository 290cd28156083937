// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPileDrivingPrintContent.h"

#include "AppSettings.h"

#include <algorithm>

namespace {

// Flags in order: six project items, the twelve table columns printNum to printTestTime (captioned
// by GetColumnCaption 0 to 11), the six curves, then printMergeCurve; the counting methods below
// rely on these ranges.
const PrintFlagField kFields[CPileDrivingPrintContent::kFlagCount] = {
    {"ProjectOption", "printProject", 1},
    {"ProjectOption", "printPileID", 1},
    {"ProjectOption", "printTestDate", 1},
    {"ProjectOption", "printTestUnit", 1},
    {"ProjectOption", "printOperatcr", 1},
    {"ProjectOption", "printTestInstrument", 1},
    {"ResultOption", "printNum", 1},
    {"ResultOption", "printHammerID", 1},
    {"ResultOption", "printEmbeddedLength", 1},
    {"ResultOption", "printCSX", 1},
    {"ResultOption", "printCSI", 1},
    {"ResultOption", "printEMX", 1},
    {"ResultOption", "printFMX", 1},
    {"ResultOption", "printRSP", 1},
    {"ResultOption", "printRMX", 1},
    {"ResultOption", "printRSU", 1},
    {"ResultOption", "printETR", 1},
    {"ResultOption", "printTestTime", 1},
    {"ResultCurve", "printCSXCurve", 1},
    {"ResultCurve", "printEMXCurve", 1},
    {"ResultCurve", "printRSPCurve", 0},
    {"ResultCurve", "printRMXCurve", 1},
    {"ResultCurve", "printRSUCurve", 0},
    {"ResultCurve", "printCSICurve", 0},
    {"ResultCurve", "printMergeCurve", 1},
};

} // namespace

CPileDrivingPrintContent::CPileDrivingPrintContent(CPrintPageSettings* pageSettings, std::string settingsFolder)
    : CBasePrintContent(pageSettings, std::move(settingsFolder))
{
    SetFlagDefaults();
}

CPileDrivingPrintContent::CPileDrivingPrintContent(const CPileDrivingPrintContent& other)
    : CBasePrintContent(other)
{
    // The report style, force unit and gravity of the base part are set to fixed values here
    // rather than taken from other; CopyOptions then brings over the driving options.
    m_nReportStyle = 0;
    m_strForceUnit = "kN";
    m_fGravity = 9.8f;
    CopyOptions(other);
}

CPileDrivingPrintContent& CPileDrivingPrintContent::operator=(const CPileDrivingPrintContent& other)
{
    // Only the options CopyOptions lists are assigned; the base part keeps its values, and
    // assigning an object to itself does nothing.
    if (this != &other)
        CopyOptions(other);
    return *this;
}

void CPileDrivingPrintContent::CopyOptions(const CPileDrivingPrintContent& other)
{
    m_nFlags = other.m_nFlags;
    m_nRowsPerPage = other.m_nRowsPerPage;
    m_nTablePageCount = other.m_nTablePageCount;
    m_nFigurePageCount = other.m_nFigurePageCount;
    m_nDrivingReportStyle = other.m_nDrivingReportStyle;
    m_nBitmapFormat = other.m_nBitmapFormat;
    m_strDrivingForceUnit = other.m_strDrivingForceUnit;
    m_fDrivingGravity = other.m_fDrivingGravity;
    m_fFontSize = other.m_fFontSize;
}

std::span<const PrintFlagField> CPileDrivingPrintContent::GetFlagFields() const
{
    return kFields;
}

void CPileDrivingPrintContent::ResetDefaults()
{
    SetFlagDefaults();
    CBasePrintContent::ResetDefaults();
    // The layout values are set after the flags and the base's defaults: 37 table rows a page, no
    // pages counted yet, font size 10.5.
    m_nRowsPerPage = 37;
    m_nTablePageCount = 0;
    m_nFigurePageCount = 0;
    m_fFontSize = 10.5f;
}

std::string CPileDrivingPrintContent::GetProjectItemCaption(int i)
{
    static const char* const kEnglish[kProjectItems] = {"Project",      "Pile ID",   "Date Testing",
                                                        "Dept Testing", "Tested By", "Instrument Testing"};
    static const char* const kChinese[kProjectItems] = {"工程名称", "桩号",     "检测日期",
                                                        "检测单位", "检测人员", "检测仪器"};
    // An index outside the six project items gives an empty caption.
    if (i < 0 || i >= kProjectItems)
        return {};
    return g_UiLanguage == 1 ? kEnglish[i] : kChinese[i];
}

std::string CPileDrivingPrintContent::GetColumnCaption(int i) const
{
    const bool english = g_UiLanguage == 1;
    switch (i) {
    case 0: return english ? "No." : "序号";
    case 1: return english ? "BL#" : "锤号";
    // "\r\n" splits a caption over two lines; the force columns take their unit from
    // m_strDrivingForceUnit, so with "kN" FMX reads FMX over (kN).
    case 2: return english ? "E-depth\r\n(m)" : "入土桩长\r\n(m)";
    case 3: return "CSX\r\n(MPa)";
    case 4: return "CSI\r\n(MPa)";
    case 5: return "EMX\r\n(kN.m)";
    case 6: return "FMX\r\n(" + m_strDrivingForceUnit + ")";
    case 7: return "RSP\r\n(" + m_strDrivingForceUnit + ")";
    case 8: return "RMX\r\n(" + m_strDrivingForceUnit + ")";
    case 9: return "RSU\r\n(" + m_strDrivingForceUnit + ")";
    case 10: return "ETR(%)";
    case 11: return english ? "Time" : "时间";
    default: return {};
    }
}

int CPileDrivingPrintContent::GetProjectRowCount() const
{
    int rows = 0;
    // The six project flags form two rows of three; a row counts when any of its flags is on, so
    // flags 0,0,0,1,0,0 give one row and all off give none.
    for (int row = 0; row < 2; ++row) {
        const auto first = m_nFlags.begin() + row * 3;
        if (std::any_of(first, first + 3, [](int flag) { return flag != 0; }))
            ++rows;
    }
    return rows;
}

void CPileDrivingPrintContent::GetProjectFlagGrid(int rows, std::span<int> grid) const
{
    for (int k = 0; k < kProjectItems; ++k) {
        // Only flags of the first rows rows are copied, and only while grid has room; other grid
        // entries keep what they held.
        if (k / 3 < rows && static_cast<std::size_t>(k) < grid.size())
            grid[k] = m_nFlags[k];
    }
}

int CPileDrivingPrintContent::GetSelectedCurveCount() const
{
    // The range stops before printMergeCurve, so only the six curve flags count; with CSX, EMX and
    // RMX on this gives 3.
    return static_cast<int>(std::count_if(m_nFlags.begin() + printCSXCurve, m_nFlags.begin() + printMergeCurve,
                                           [](int flag) { return flag != 0; }));
}

int CPileDrivingPrintContent::GetFigureCount() const
{
    // Merged curves share one figure; otherwise each selected curve has its own.
    return IsMergeCurve() ? 1 : GetSelectedCurveCount();
}

int CPileDrivingPrintContent::GetSelectedColumnCount() const
{
    // Counts the column flags printNum to printTestTime; with every column on this gives twelve.
    return static_cast<int>(std::count_if(m_nFlags.begin() + printNum, m_nFlags.begin() + printCSXCurve,
                                           [](int flag) { return flag != 0; }));
}

int CPileDrivingPrintContent::GetSelectedCurve(int n) const
{
    for (int curve = 0; curve < kCurves; ++curve) {
        // n counts down only on selected curves, as && skips the decrement on the others; with
        // CSX, EMX and RMX on, n 2 gives curve 3 and n 3 gives -1.
        if (m_nFlags[printCSXCurve + curve] != 0 && n-- == 0)
            return curve;
    }
    return -1;
}

int CPileDrivingPrintContent::GetCurveQuantityIndex(int curve)
{
    // Maps curve positions, in the order of the curve flags, to the chart drawer's quantity
    // numbers: CSX 0, EMX 2, RSP 4, RMX 5, RSU 6, CSI 1.
    static const int kQuantity[kCurves] = {0, 2, 4, 5, 6, 1};
    return curve >= 0 && curve < kCurves ? kQuantity[curve] : -1;
}

std::string CPileDrivingPrintContent::GetFontName()
{
    // Arial for the English interface, the Chinese face otherwise.
    return g_UiLanguage == 1 ? "Arial" : "宋体";
}
