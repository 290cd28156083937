// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportDictionary.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CTestInfo.h"
#include "DepthOrderMark.h"
#include "LengthText.h"
#include "MathOperation.h"
#include "PileDrivingBlowRecord.h"
#include "ResultSummary.h"
#include "StaticCapacity.h"
#include "TestParamBlock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// True when the interface language is 1. Every table in this file picks its English or Chinese
// column by it, at the moment of the call.
bool English()
{
    return g_UiLanguage == 1;
}

// The value keys of the integrity texts, in the order FormatPileTexts makes
// them.
const char* const kEnglishKeys[CReportDictionary::kValueCount] = {
    "ProjectName", "TestUnit", "Tester", "Reviewer",        "DateTest",  "TimeTest",   "PileID",     "LE",
    "2L/C",        "PileArea", "WC",     "Beta",            "IntergrityLevel", "Integrity", "Penetration"};
// Same order as kEnglishKeys. BuildValueKeys normalizes one of the two arrays, so the value keys
// follow the language set when the dictionary was built.
const char* const kChineseKeys[CReportDictionary::kValueCount] = {
    "工程名称", "检测单位", "检测人员", "审核人",     "检测日期",   "检测时间", "桩号",  "测点下桩长",
    "时间差",   "截面积",   "平均波速", "完整性系数", "完整性类别", "完整性评价", "贯入度"};

// Item keys (the print flags' order) and their captions.
struct CaptionRow {
    const char* key;
    const char* english;
    const char* chinese;
};

// InitCaptions maps each item key to its caption in the current language. The first column is the
// key GetCaption takes, not the stored value key.
const CaptionRow kCaptions[] = {
    {"ProjectName", "ProjectName", "工程名称"},
    {"TestingUnit", "TestUnit", "检测单位"},
    {"Operatcr", "Tester", "检测人员"},
    {"Reviewer", "Reviewer", "审核人"},
    {"TestDate", "DateTest", "检测日期"},
    {"TestTime", "TimeTest", "检测时间"},
    {"PileName", "PileID", "桩号"},
    {"LE", "LE", "测点下桩长"},
    {"DeltaT", "2L/C", "时间差"},
    {"AR", "PileArea", "截面积"},
    {"WC", "WC", "平均波速"},
    {"Beta", "Beta", "完整性系数"},
    {"IntergrityLevel", "IntergrityLevel", "完整性类别"},
    {"IntergrityDescription", "Intergrity", "完整性评价"},
    {"DFN", "Penetration", "贯入度"},
};

// The derived InitCaptions writes these over the base captions. Shared keys such as "ProjectName"
// or "TestDate" then return the driving captions ("Project", "Date Testing") in a driving
// dictionary.
const CaptionRow kDrivingCaptions[] = {
    {"ProjectName", "Project", "工程名称"},
    {"PileID", "Pile ID", "桩号"},
    {"TestDate", "Date Testing", "检测日期"},
    {"TestingUnit", "Dept Testing", "检测单位"},
    {"Operatcr", "Tested By", "检测人员"},
    {"TestInstrument", "Instrument Testing", "检测仪器"},
    {"No", "No.", "序号"},
    {"HammerID", "BL#", "锤号"},
    {"EmbeddedLength", "E-depth", "入土桩长"},
    {"TestTime", "Time", "时间"},
    {"CSX", "CSX", "CSX"},
    {"CSI", "CSI", "CSI"},
    {"EMX", "EMX", "EMX"},
    {"FMX", "FMX", "FMX"},
    {"RSP", "RSP", "RSP"},
    {"RMX", "RMX", "RMX"},
    {"RSU", "RSU", "RSU"},
    {"ETR", "ETR", "ETR"},
};

struct Alias {
    const char* text;
    const char* key;
};

// Applied last in NormalizeCaption, and only to a whole caption once its units and blanks are
// gone. For example, "Wave Speed (m/s)" becomes "WaveSpeed", which becomes "WC".
const Alias kEnglishAliases[] = {
    {"DateTesting", "DateTest"},
    {"ReflexTime", "2L/C"},
    {"WaveSpeed", "WC"},
    {"PileLevel", "IntergrityLevel"},
    // The area caption of the printed pages, "CSA(m²)".
    {"CSA", "PileArea"},
};
const Alias kChineseAliases[] = {
    {"桩底反射时间", "时间差"},
    {"波速", "平均波速"},
    {"桩类别", "完整性类别"},
    {"测试人", "检测人员"},
};

// Searching again from at, not from after it, because the erase shifts the next characters to at.
// This way "::" loses both colons.
void RemoveAll(std::string& text, const std::string& part)
{
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

std::string WithoutBlanks(std::string text)
{
    // Only spaces and tabs go. Line breaks are removed separately by NormalizeCaption.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    return text;
}

std::string Fixed(double value, int decimals)
{
    return MathOperation::FormatNumber(value, 'f', decimals);
}

// The values of the table with two decimals, rounded as the window rounds
// them.
std::string Fixed2(float value)
{
    return FormatFixed2(value);
}

} // namespace

// The keys must exist before ResetValues, which opens an empty list under each of them. The
// qualified call keeps the base captions here; a driving dictionary adds its own in its own
// constructor.
CReportDictionary::CReportDictionary()
{
    BuildValueKeys();
    ResetValues();
    CReportDictionary::InitCaptions();
}

CReportDictionary::~CReportDictionary() = default;

// The keys are stored normalized, so they compare equal to captions that Lookup and StoreValue
// normalize the same way.
void CReportDictionary::BuildValueKeys()
{
    m_ValueKeys.clear();
    for (int i = 0; i < kValueCount; ++i)
        m_ValueKeys.push_back(NormalizeCaption(English() ? kEnglishKeys[i] : kChineseKeys[i]));
}

void CReportDictionary::InitCaptions()
{
    for (const CaptionRow& row : kCaptions)
        m_Captions[row.key] = English() ? row.english : row.chinese;
}

// An unknown key gives an empty caption.
std::string CReportDictionary::GetCaption(const std::string& key) const
{
    const auto found = m_Captions.find(key);
    return found != m_Captions.end() ? found->second : std::string();
}

// Collects the marker times, β, the integrity class and its text from calc. The final displacement
// comes from calc's displacement series, read according to fileType.
PileResultValues CReportDictionary::GetPileResult(const CCaseCalc& calc, int fileType)
{
    PileResultValues result;
    result.t1 = calc.GetPeakTime();
    result.t2 = calc.GetReflectTime();
    result.beta = calc.GetBeta();
    result.integrityClass = calc.GetIntegrityClass();
    result.integrityText = calc.GetIntegrityText();
    result.dfn = FinalDisplacementDFN(calc.GetDisplacementSeries(), fileType);
    return result;
}

// The entries follow kEnglishKeys one for one, since SetValues and AppendValues pair them by
// index. For example, t1 = 1.2 and t2 = 3.5 give 2.3 ms, shown as "2300".
std::array<std::string, CReportDictionary::kValueCount> CReportDictionary::FormatPileTexts(
    const CTestInfo& info, const TestParamBlock& params, const PileResultValues& result) const
{
    return {
        info.m_strProjectName,
        info.m_strTestCompany,
        info.m_strOperator,
        std::string(), // the reviewer signs on paper
        MathOperation::ReformatDate(info.m_strTestDate, m_nDateStyle),
        MathOperation::ReformatTime(info.m_strTestTime),
        info.m_strPileId,
        Fixed(params.testLength, 2),
        // Marker times in ms, the reflection time in µs.
        Fixed((static_cast<double>(result.t2) - static_cast<double>(result.t1)) * 1000.0, 0),
        Fixed(params.area, 4),
        // Wave speed in m/ms, shown in m/s.
        Fixed(static_cast<double>(params.waveSpeed) * 1000.0, 0),
        Fixed(result.beta, 2),
        MathOperation::ToRomanText(result.integrityClass),
        result.integrityText,
        Fixed(result.dfn, 2),
    };
}

// Normalizing the key lets a stored "Pile ID" (kept as "PileID") be found by a template caption
// such as "Pile ID:".
void CReportDictionary::StoreValue(const std::string& key, const std::string& text)
{
    m_Values[NormalizeCaption(key)] = text;
}

// Replaces all single-pile values and keeps one copy of calc and one empty drift notice. The
// accumulated lists and the selected index are left as they are.
void CReportDictionary::SetValues(const CTestInfo& info, const TestParamBlock& params, const CCaseCalc& calc,
                                  int fileType)
{
    m_Values.clear();
    const auto texts = FormatPileTexts(info, params, GetPileResult(calc, fileType));
    for (int i = 0; i < kValueCount; ++i)
        m_Values[m_ValueKeys[i]] = texts[i];
    m_CalcCopies.clear();
    m_CalcCopies.push_back(std::make_unique<CCaseCalc>(calc));
    m_Drift.assign(1, DriftNotice{});
}

// An accumulated pile leaves m_Values alone until SelectPile copies its entries in.
void CReportDictionary::AppendValues(const CTestInfo& info, const TestParamBlock& params, const CCaseCalc& calc,
                                     int fileType)
{
    const auto texts = FormatPileTexts(info, params, GetPileResult(calc, fileType));
    // Each pile takes one entry in every list; an empty text shows as "/".
    for (int i = 0; i < kValueCount; ++i)
        m_Lists[m_ValueKeys[i]].push_back(texts[i].empty() ? "/" : texts[i]);
    m_CalcCopies.push_back(std::make_unique<CCaseCalc>(calc));
    m_Drift.emplace_back();
    ++m_nAccumulatedPiles;
}

// Does nothing before any pile is appended. A negative index keeps the current values, but it is
// still stored, so GetCurrentCalc and GetCurrentDrift then return nothing. An index past a list
// keeps that key's value.
void CReportDictionary::SelectPile(int index)
{
    if (m_nAccumulatedPiles == 0)
        return;
    if (index >= 0) {
        for (const std::string& key : m_ValueKeys) {
            const std::vector<std::string>& list = m_Lists[key];
            if (static_cast<std::size_t>(index) < list.size())
                m_Values[key] = list[static_cast<std::size_t>(index)];
        }
    }
    m_nSelectedPile = index;
}

// Neither m_Values nor the selected index is reset. The subscript creates an empty list under each
// value key.
void CReportDictionary::ResetValues()
{
    m_Lists.clear();
    m_nAccumulatedPiles = 0;
    m_CalcCopies.clear();
    m_Drift.clear();
    for (const std::string& key : m_ValueKeys)
        m_Lists[key];
}

// Null when no pile is selected or the index has no stored copy.
const CCaseCalc* CReportDictionary::GetCurrentCalc() const
{
    if (m_nSelectedPile < 0 || static_cast<std::size_t>(m_nSelectedPile) >= m_CalcCopies.size())
        return nullptr;
    return m_CalcCopies[static_cast<std::size_t>(m_nSelectedPile)].get();
}

// The notice belongs to the pile set or appended last; with none, it is dropped.
void CReportDictionary::SetDrift(const DriftNotice& drift)
{
    if (!m_Drift.empty())
        m_Drift.back() = drift;
}

DriftNotice CReportDictionary::GetCurrentDrift() const
{
    if (m_nSelectedPile < 0 || static_cast<std::size_t>(m_nSelectedPile) >= m_Drift.size())
        return {};
    return m_Drift[static_cast<std::size_t>(m_nSelectedPile)];
}

// The first unit of this list found in the text cuts it there, and blanks before the cut go too.
// So "CSA(m²)" gives "CSA", and "RMX (kN) max" gives "RMX".
std::string CReportDictionary::StripUnit(const std::string& text)
{
    static const char* const kUnits[] = {
        "(mm)",   "（mm）",   "(m)",   "（m）",   "(m/s)", "（m/s）", "(us)", "（us）",
        "(µs)",   "（µs）",   "(μs)",  "（μs）",  "(m2)",  "（m2）",  "(m²)", "（m²）",
        "(MPa)",  "（MPa）",  "(kN.m)", "（kN.m）", "(kN)", "（kN）", "(t)",  "（t）",
        "(%)",    "（%）"};
    for (const char* unit : kUnits) {
        const std::size_t at = text.find(unit);
        if (at != std::string::npos)
            return WithoutBlanks(text.substr(0, at));
    }
    return text;
}

// Colons of either width, line breaks, units and blanks go before the alias lookup. In English,
// "Date Testing:" becomes "DateTesting", then "DateTest", the same key the driving dictionary
// stores.
std::string CReportDictionary::NormalizeCaption(const std::string& caption) const
{
    std::string text = caption;
    RemoveAll(text, "：");
    RemoveAll(text, ":");
    RemoveAll(text, "\r\n");
    return ResolveCaptionAlias(WithoutBlanks(StripUnit(text)));
}

std::string CReportDictionary::ResolveCaptionAlias(const std::string& text) const
{
    const auto resolve = [&text](const auto& aliases) -> std::string {
        for (const Alias& alias : aliases) {
            if (text == alias.text)
                return alias.key;
        }
        return text;
    };
    return English() ? resolve(kEnglishAliases) : resolve(kChineseAliases);
}

// An empty caption gives an empty text, not defaultText.
std::string CReportDictionary::Lookup(const std::string& caption, const std::string& defaultText) const
{
    if (caption.empty())
        return {};
    // The joined date and time of a template cell, with or without blanks.
    const std::string compact = WithoutBlanks(caption);
    // The joined cell takes its date and time from the unnormalized keys of the current language.
    // A missing part is an empty text, so with neither the result is a single blank.
    if (compact == "DateTest/Time" || compact == "DateTesting/Time" || compact == "检测日期/时间") {
        const auto text = [this](const char* key) {
            const auto found = m_Values.find(key);
            return found != m_Values.end() ? found->second : std::string();
        };
        return English() ? text("DateTest") + " " + text("TimeTest") : text("检测日期") + " " + text("检测时间");
    }
    const auto found = m_Values.find(NormalizeCaption(caption));
    return found != m_Values.end() ? found->second : defaultText;
}

// --- Pile-driving records ------------------------------------------------------

CPileDrivingReportDictionary::CPileDrivingReportDictionary()
{
    CPileDrivingReportDictionary::InitCaptions();
}

// Runs after the base captions are in place and overwrites the keys both tables share.
void CPileDrivingReportDictionary::InitCaptions()
{
    for (const CaptionRow& row : kDrivingCaptions)
        m_Captions[row.key] = English() ? row.english : row.chinese;
}

// Only the six header items are stored. Earlier values, blow values among them, are not cleared.
void CPileDrivingReportDictionary::SetValues(const CTestInfo& info, const TestParamBlock& /*params*/,
                                             const CCaseCalc& /*calc*/, int /*fileType*/)
{
    const bool english = English();
    StoreValue(english ? "Project" : "工程名称", info.m_strProjectName);
    StoreValue(english ? "Pile ID" : "桩号", info.m_strPileId);
    StoreValue(english ? "Date Testing" : "检测日期", MathOperation::ReformatDate(info.m_strTestDate, m_nDateStyle));
    StoreValue(english ? "Dept Testing" : "检测单位", info.m_strTestCompany);
    StoreValue(english ? "Tested By" : "检测人员", info.m_strOperator);
    StoreValue(english ? "Instrument Testing" : "检测仪器", info.m_strInstrumentModel);
}

// Each call overwrites the previous row's values under the same keys. A row's cells must therefore
// be read before the next call, as the Word writer does row by row.
void CPileDrivingReportDictionary::SetBlowValues(int row, const PileDrivingBlowRecord& record,
                                                 bool averagesNoCapacity, bool outOfDepthOrder)
{
    const bool english = English();
    // The average row is no blow: it has no number, only "AVG" as its blow,
    // marked where it averages a capacity below 0.
    StoreValue(english ? "No." : "序号", record.blowNumber == 0 ? std::string() : std::to_string(row));
    StoreValue(english ? "BL#" : "锤号", record.blowNumber == 0 ? (averagesNoCapacity ? "AVG*" : "AVG")
                                                                 : std::to_string(record.blowNumber));
    StoreValue(english ? "E-depth" : "入土桩长",
               LengthText(record.embeddedLength) + (outOfDepthOrder ? OutOfDepthOrderMark() : ""));
    StoreValue(english ? "Time" : "时间", MathOperation::LocalTimeText(static_cast<std::time_t>(record.time)));
    const std::pair<const char*, float> results[] = {
        {"CSX", record.csx}, {"CSI", record.csi}, {"EMX", record.emx}, {"FMX", record.fmx},
        {"RSP", record.rsp}, {"RMX", record.rmx}, {"RSU", record.rsu}, {"ETR", record.etr},
    };
    // RSP, RMX and RSU go through CapacityText, and RMX is marked as a least value when rmxAtLeast
    // is set. ETR has its own text, and the other values use two fixed decimals.
    for (const auto& [key, value] : results) {
        const bool capacity = key == std::string("RSP") || key == std::string("RMX") || key == std::string("RSU");
        // RMX of a scan the record cut short, or a mean over one, is the least.
        const bool atLeast = record.rmxAtLeast && key == std::string("RMX");
        // ETR is none (a dash) where the blow has none; the notes under
        // the table say why.
        const bool ratio = key == std::string("ETR");
        StoreValue(key, capacity ? AtLeastText(atLeast, CapacityText(value))
                                 : ratio ? EnergyTransferRatioText(value) : Fixed2(value));
    }
}
