// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseReportModel.h"

#include "AppSettings.h"
#include "CaseReportPages.h"
#include "MathOperation.h"

#include <algorithm>

namespace {

struct Caption {
    const char* english;
    const char* chinese;
};

const char* Pick(const Caption& caption)
{
    return g_UiLanguage == 1 ? caption.english : caption.chinese;
}

// N comes from the caption array, so a caption table whose size differs from its std::array does
// not compile.
template <std::size_t N>
void SetTexts(std::array<std::string, N>& out, const Caption (&captions)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        out[i] = Pick(captions[i]);
}

// The seventh header has no caption, in either language.
const Caption kHeaderCaptions[CReportItem::kHeaderCount] = {
    {"Project", "工程名称"},        {"Pile ID", "桩号"},         {"Date Testing", "检测日期"},
    {"Dept. Testing", "检测单位"},  {"Tested By", "检测人员"},   {"Instrument Testing", "检测仪器"},
    {"", ""}};

const Caption kProjectCaptions[CReportItem::kProjectCount] = {
    {"Project", "工地名称"},          {"Pile ID", "桩号"},           {"Dept. Testing", "检测单位"},
    {"Tested By", "检测人员"},        {"Hammer Weight(kN)", "锤重(kN)"}, {"Drop Height(m)", "落高(m)"},
    {"File Name", "文件名称"},        {"Date Testing", "检测日期"},  {"Time Testing", "检测时间"},
    {"Blow Number", "锤数"}};

const Caption kPileCaptions[CReportItem::kPileCount] = {
    {"Pile Len(m)", "总桩长(m)"},
    {"Density(kg/m³)", "容重(kg/m³)"},
    {"LP(m)", "灌入深度(m)"},
    {"Pile Type", "桩型"},
    {"Elastic Modulus(GPa)", "弹性模量(GPa)"},
    {"Pile Diameter(mm)", "桩径(mm)"},
    {"AR(m²)", "截面积(m²)"},
    {"JC", "阻尼系数"},
    {"Date Const.", "灌注日期"},
    {"WS(m/s)", "弹性波速(m/s)"},
    {"Wave Impedance(kN.s/m)", "波阻抗(kN.s/m)"},
    {"Lag(ms)", "时间差(ms)"},
    {"Belled Information", "扩底信息"},
    {"Calculated speed (m/s)", "平均波速(m/s)"}};

const Caption kResultCaptions[CReportItem::kResultCount] = {
    {"RMX(kN)", "最大阻力法(kN)"},     {"VMX(m/s)", "最大质点速度(m/s)"}, {"CSX(MPa)", "最大压应力(MPa)"},
    {"BminL(m)", "最小完整性位置(m)"}, {"DMX(mm)", "桩顶最大位移(mm)"},   {"RSU(kN)", "卸载法(kN)"},
    {"DFN(mm)", "最终位移(mm)"},       {"TSX(MPa)", "最大拉应力(MPa)"},   {"RSP(kN)", "阻尼系数法(kN)"},
    {"RTL(kN)", "总阻力(kN)"},         {"FMX(kN)", "最大打击力(kN)"},     {"EMX(kN.m)", "最大能量(kN.m)"},
    {"BETA", "完整性系数"},            {"RMN(kN)", "最小阻力法(kN)"}};

// The capacity captions whose unit follows the force unit.
constexpr int kForceResults[] = {0, 5, 8, 9, 10, 11, 13};

// The opening and closing parentheses, ASCII and full-width.
constexpr const char* kOpen[] = {"(", "（"};
constexpr const char* kClose[] = {")", "）"};

// Where the text inside the first parentheses starts and how long it is.
bool FindParentheses(const std::string& label, std::size_t& start, std::size_t& length)
{
    // npos is the largest size_t, so the first mark found beats it; the earlier of the ASCII and
    // full-width opening marks is used, and its byte length sets where the inner text starts.
    std::size_t open = std::string::npos;
    std::size_t openLength = 0;
    for (const char* mark : kOpen) {
        const std::size_t at = label.find(mark);
        if (at < open) {
            open = at;
            openLength = std::char_traits<char>::length(mark);
        }
    }
    if (open == std::string::npos)
        return false;
    start = open + openLength;
    // The earliest closing mark of either kind after the opening one ends the text, so an ASCII
    // opening mark may close with a full-width one. For "Hammer Weight(kN)", start is 14, close is
    // 16 and length is 2.
    std::size_t close = std::string::npos;
    for (const char* mark : kClose)
        close = std::min(close, label.find(mark, start));
    if (close == std::string::npos)
        return false;
    length = close - start;
    return true;
}

// Only " / " with the spaces counts as the separator; "0.85 / II" becomes "0.85", and text without
// it is returned whole.
std::string CutAtSlash(const std::string& text)
{
    const std::size_t at = text.find(" / ");
    return at == std::string::npos ? text : text.substr(0, at);
}

// No space before the parenthesis: WithUnit("FMX", "t") gives "FMX(t)", unlike the " (t)" form of
// the result block.
std::string WithUnit(const char* name, const std::string& unit)
{
    return std::string(name) + "(" + unit + ")";
}

} // namespace

// Empty when there is no opening mark, or no closing mark after it.
std::string TextInParentheses(const std::string& label)
{
    std::size_t start = 0;
    std::size_t length = 0;
    return FindParentheses(label, start, length) ? label.substr(start, length) : std::string();
}

std::string ReplaceInParentheses(const std::string& label, const std::string& from, const std::string& to)
{
    std::size_t start = 0;
    std::size_t length = 0;
    // An empty from would match at every position and never end the loop, so the label is returned
    // as it is.
    if (from.empty() || !FindParentheses(label, start, length))
        return label;
    std::string inside = label.substr(start, length);
    // The next search starts after the inserted text, so a to that contains from is not replaced
    // again. For example, "kN" to "t" turns "Wave Impedance(kN.s/m)" into "Wave Impedance(t.s/m)".
    for (std::size_t at = inside.find(from); at != std::string::npos; at = inside.find(from, at + to.size()))
        inside.replace(at, from.size(), to);
    return label.substr(0, start) + inside + label.substr(start + length);
}

CCaseReportModel::CCaseReportModel(CPrintPageSettings* pageSettings)
    : m_pPageSettings(pageSettings)
{
    SetCaptions();
}

void CCaseReportModel::SetCaptions()
{
    SetTexts(m_strHeaderCaptions, kHeaderCaptions);
    SetTexts(m_strProjectCaptions, kProjectCaptions);
    SetTexts(m_strPileCaptions, kPileCaptions);
    SetTexts(m_strResultCaptions, kResultCaptions);
    // The sensor captions are the same in both languages; the last two slots stay empty.
    m_strSensorCaptions = {"ε1(μV/με)", "ε2(μV/με)", "ε1/ε2", "A1(mV/g)", "A2(mV/g)", "A1/A2", "", ""};
}

void CCaseReportModel::SetForceUnit(const std::string& unit, float gravity)
{
    m_strForceUnit = unit;
    m_fGravity = gravity;
    // The previous unit is read from the hammer-weight caption, and only that caption and the
    // impedance caption are rewritten here; result captions follow in PrepareResultTexts.
    const std::string old = TextInParentheses(m_strProjectCaptions[kHammerWeight]);
    if (old != m_strForceUnit) {
        m_strProjectCaptions[kHammerWeight] = ReplaceInParentheses(m_strProjectCaptions[kHammerWeight], old, unit);
        m_strPileCaptions[kImpedance] = ReplaceInParentheses(m_strPileCaptions[kImpedance], old, unit);
    }
}

// Not const: a gravity at or below zero, within 0.0001, is replaced by 9.8 and kept. With unit "t"
// and gravity 9.8, a force of 98 kN is shown as 10.
float CCaseReportModel::GetForceFactor()
{
    if (MathOperation::IsLessOrEqual(m_fGravity, 0.0f, 0.0001f))
        m_fGravity = 9.8f;
    return m_strForceUnit == "t" ? 1.0f / m_fGravity : 1.0f;
}

float CCaseReportModel::ToDisplayForce(float kN)
{
    return kN * GetForceFactor();
}

void CCaseReportModel::SetSensorCaptions(int sensorMode)
{
    // Mode 0 names strain channels ε1 and ε2; any other mode names accelerometers A3 and A4. Slots
    // 3 to 5 are always A1 and A2. Mode 1 gives "A3(mV/g)", "A4(mV/g)" and "A3/A4".
    const int first = sensorMode == 0 ? 1 : 3;
    const char* const kind = sensorMode == 0 ? "ε" : "A";
    const char* const unit = sensorMode == 0 ? "(μV/με)" : "(mV/g)";
    const std::string a = kind + std::to_string(first);
    const std::string b = kind + std::to_string(first + 1);
    m_strSensorCaptions[0] = a + unit;
    m_strSensorCaptions[1] = b + unit;
    m_strSensorCaptions[2] = a + "/" + b;
    m_strSensorCaptions[3] = "A1(mV/g)";
    m_strSensorCaptions[4] = "A2(mV/g)";
    m_strSensorCaptions[5] = "A1/A2";
}

// The same channel names as SetSensorCaptions, without units.
std::array<std::string, 6> CCaseReportModel::SensorCheckCaptions(int sensorMode)
{
    if (sensorMode == 0)
        return {"ε1", "ε2", "ε1/ε2", "A1", "A2", "A1/A2"};
    return {"A3", "A4", "A3/A4", "A1", "A2", "A1/A2"};
}

void CCaseReportModel::BuildTableCaptions()
{
    const bool english = g_UiLanguage == 1;
    const std::string& u = m_strForceUnit;
    const std::array<std::string, 9> pile =
        english ? std::array<std::string, 9>{"Pile ID", "Pile Len(m)", "LP(m)", "AR(m²)", "WS(m/s)",
                                             WithUnit("FMX", u), "EMX(kN.m)", "TSX(MPa)", "JC(-)"}
                : std::array<std::string, 9>{"桩号", "桩长(m)", "入土桩长(m)", "桩身截面积(m²)", "波速(m/s)",
                                             WithUnit("最大打击力", u), "最大能量(kN.m)", "最大拉应力(MPa)", "JC(-)"};
    // The pile table holds nine captions in cells 0..8, and RefreshTableValues puts the matching
    // values in cells 9..17.
    for (std::size_t c = 0; c < pile.size(); ++c)
        m_strPileTable[c] = pile[c];

    const std::array<std::array<std::string, 3>, 3> header =
        english ? std::array<std::array<std::string, 3>, 3>{{{"Project Site", "Date Const.", "Tester"},
                                                             {"Pile ID", "Date Test", "Analyser"},
                                                             {"", "Date Analyse", "Reviewer"}}}
                : std::array<std::array<std::string, 3>, 3>{{{"工地名称", "灌注时间", "检测人员"},
                                                             {"桩    号", "检测时间", "分析人员"},
                                                             {"", "分析时间", "审核人员"}}};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            m_strHeaderBlock[r * 6 + c] = header[r][c];

    const std::string spaced = " (" + u + ")";
    const std::array<std::string, 15> result = {english ? "Pile ID" : "桩号",
                                                "RSP" + spaced,
                                                "BETA",
                                                english ? "Pile Len" : "桩长",
                                                "Jc",
                                                "VMX (m/s)",
                                                "RAU" + spaced,
                                                "RSU" + spaced,
                                                "RMN" + spaced,
                                                "RMX" + spaced,
                                                "RTL" + spaced,
                                                "DMX (mm)",
                                                "FMX" + spaced,
                                                "EMX (kN.m)",
                                                "DFN (mm)"};
    // The result block alternates caption and value: caption k at 2k and its value at 2k + 1, so
    // BETA lands at 4 and its value at 5.
    for (std::size_t k = 0; k < result.size(); ++k)
        m_strResultBlock[k * 2] = result[k];
}

void CCaseReportModel::BuildReportTexts(const CTestInfo& info, const TestParamBlock& params,
                                        const CCaseCalc& calc, const CBlowRecord& record,
                                        const CaseReportContext& context)
{
    // Captions first, then the values, and only then the table cells, which copy from those
    // values.
    BuildTableCaptions();
    FillReportValues(info, params, calc, record, context);
    RefreshTableValues();
}

void CCaseReportModel::FillReportValues(const CTestInfo& info, const TestParamBlock& params,
                                        const CCaseCalc& calc, const CBlowRecord& record,
                                        CaseReportContext context)
{
    // context is a copy, so setting the force factor here does not change the caller's context.
    context.forceFactor = GetForceFactor();
    CReportItem item;
    ::FillReportValues(info, params, calc, record, context, item);
    TakeValues(item);
}

// Only texts are copied; the calculation, blow record and file type of an item are taken in
// LoadItem.
void CCaseReportModel::TakeValues(const CReportItem& item)
{
    m_strHeaderValues = item.m_strHeader;
    m_strProjectValues = item.m_strProject;
    m_strSensorValues = item.m_strSensor;
    m_strPileValues = item.m_strPile;
    m_strResultValues = item.m_strResult;
    m_strRauText = item.m_strRau;
    m_strClassText = item.m_strClass;
}

void CCaseReportModel::RefreshTableValues()
{
    const std::array<const std::string*, 9> pile = {
        &m_strProjectValues[1], &m_strPileValues[0],  &m_strPileValues[2],   &m_strPileValues[6], &m_strPileValues[9],
        &m_strResultValues[10], &m_strResultValues[11], &m_strResultValues[7], &m_strPileValues[7]};
    for (std::size_t c = 0; c < pile.size(); ++c)
        m_strPileTable[9 + c] = *pile[c];

    const std::array<std::string, 9> header = {m_strProjectValues[0], m_strPileValues[8], m_strProjectValues[3],
                                               m_strProjectValues[1], m_strProjectValues[kTestDate], "",
                                               "", "", ""};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            m_strHeaderBlock[r * 6 + 3 + c] = header[r * 3 + c];

    // In mode 0 the class is cut off; in mode 1 " / " and the class are appended once, since the
    // check for the separator stops a second append. Other modes leave the text as it is.
    std::string beta = m_strResultValues[kIntegrity];
    if (m_nBetaMode == 0)
        beta = CutAtSlash(beta);
    else if (m_nBetaMode == 1 && beta.find(" / ") == std::string::npos)
        beta += " / " + m_strClassText;
    const std::array<std::string, 15> result = {
        m_strProjectValues[1],  m_strResultValues[8],  beta,
        m_strPileValues[0],     m_strPileValues[7],    m_strResultValues[1],
        m_strRauText,           m_strResultValues[5],  m_strResultValues[13],
        m_strResultValues[0],   m_strResultValues[9],  m_strResultValues[4],
        m_strResultValues[10],  m_strResultValues[11], m_strResultValues[6]};
    for (std::size_t k = 0; k < result.size(); ++k)
        m_strResultBlock[k * 2 + 1] = result[k];
    // Written back so the result values and the result block show the same BETA text.
    m_strResultValues[kIntegrity] = beta;
}

void CCaseReportModel::PrepareResultTexts()
{
    const bool english = g_UiLanguage == 1;
    std::string& beta = m_strResultValues[kIntegrity];
    // Keeps the BETA caption, the result-block cells 4 and 5 and the value in step for modes 0 and
    // 1; other modes change none of them.
    if (m_nBetaMode == 0) {
        m_strResultCaptions[kIntegrity] = english ? "BETA" : "完整性系数";
        beta = CutAtSlash(beta);
        m_strResultBlock[4] = "BETA";
        m_strResultBlock[5] = beta;
    } else if (m_nBetaMode == 1) {
        m_strResultCaptions[kIntegrity] = english ? "BETA/LEVEL" : "完整性系数 / 类别";
        if (beta.find(" / ") == std::string::npos)
            beta += " / " + m_strClassText;
        m_strResultBlock[4] = "BETA / LEVEL";
        m_strResultBlock[5] = beta;
    }

    // The RMX caption holds the unit in use; when it already shows m_strForceUnit, no caption is
    // rewritten.
    const std::string old = TextInParentheses(m_strResultCaptions[0]);
    if (old == m_strForceUnit)
        return;
    for (const int i : kForceResults) {
        std::string& caption = m_strResultCaptions[static_cast<std::size_t>(i)];
        // The energy caption keeps its kN.m whatever the force unit.
        if (caption.find("kN.m") != std::string::npos || caption.find("t.m") != std::string::npos)
            continue;
        // For example, with the unit "t", "RMX(kN)" becomes "RMX(t)".
        caption = ReplaceInParentheses(caption, old, m_strForceUnit);
    }
}

void CCaseReportModel::AddCurrentItem(const CCaseCalc* calc, const CBlowRecord* record)
{
    CReportItem item;
    item.m_strHeader = m_strHeaderValues;
    item.m_strProject = m_strProjectValues;
    item.m_strSensor = m_strSensorValues;
    item.m_strPile = m_strPileValues;
    item.m_strResult = m_strResultValues;
    item.m_strRau = m_strRauText;
    item.m_strClass = m_strClassText;
    // The texts are copied from the model's current values, so they must be filled first, for
    // example by BuildReportTexts.
    item.SetCopies(calc, record);
    m_Items.Add(std::move(item));
}

bool CCaseReportModel::LoadItem(int index)
{
    if (index < 0 || index >= m_Items.GetCount())
        return false;
    const CReportItem& item = m_Items.GetAt(index);
    // The header values follow the titles the engineer chose, and a custom
    // title keeps its typed value: only the mapping may change them.
    const std::array<std::string, kHeaderCount> headerValues = m_strHeaderValues;
    TakeValues(item);
    if (m_fnMapItemHeader) {
        m_strHeaderValues = headerValues;
        m_fnMapItemHeader(item);
    }
    // Notes and the file type come from the loaded item, not from the open test.
    m_pReportCalc = item.GetCaseCalc();
    m_pReportRecord = item.GetBlowRecord();
    m_nReportFileType = item.m_nFileType;
    RefreshTableValues();
    m_nLoadedItem = index;
    return true;
}

std::vector<std::string> CCaseReportModel::ReportNotes(const std::vector<ShownCaseValue>& shown) const
{
    // Empty until an item with both a calculation and a blow record is loaded.
    if (m_pReportCalc == nullptr || m_pReportRecord == nullptr)
        return {};
    return CaseValueNotes(*m_pReportRecord, *m_pReportCalc, shown,
                          m_nReportFileType >= 0 ? m_nReportFileType : appSettings().m_nFileType);
}

int CCaseReportModel::GetPageItemCount() const
{
    // At least one, so an empty list still counts as one item of pages.
    return std::max(1, m_Items.GetCount());
}

int CCaseReportModel::CountPages()
{
    // m_nPagesPerItem is refreshed here from the curve checks, and LoadPageItem relies on it, so
    // this runs before pages are loaded.
    m_nPagesPerItem = PagesPerItem(m_nCurveChecks);
    return CountReportPages(m_nPagesPerItem, m_Items.GetCount());
}

int CCaseReportModel::LoadPageItem(int page)
{
    const ReportPagePlace place = PlaceOfPage(page, m_nPagesPerItem);
    // An item is loaded only when the page belongs to a different one; m_nLoadedItem is set even
    // when LoadItem refuses the index, so the texts loaded before stay and the same index is not
    // tried again.
    if (place.item != m_nLoadedItem) {
        LoadItem(place.item);
        m_nLoadedItem = place.item;
    }
    return place.subPage;
}
