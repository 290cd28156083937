// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CaseReportValues.h"

#include "RecordedNothing.h"

#include "AppSettings.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CReportItem.h"
#include "CStrainChannel.h"
#include "CTestInfo.h"
#include "CaseJcTable.h"
#include "DataFileType.h"
#include "DriftNotice.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MathOperation.h"
#include "ResultSummary.h"
#include "TestParamBlock.h"
#include "StaticCapacity.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// Accelerometer sensitivities are kept per m/s2 and shown per g.
constexpr float kGravity = 9.8f;

std::string Fixed(float value, int decimals)
{
    return MathOperation::FormatNumber(static_cast<double>(value), 'f', decimals);
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first channel's value over the last one's, "%.2f"; 0 without two.
std::string RatioText(const std::optional<float> (&values)[4])
{
    float a = 0.0f;
    float b = 0.0f;
    for (const std::optional<float>& v : values) {
        if (!v)
            continue;
        if (a == 0.0f)
            a = *v;
        else
            b = *v;
    }
    return Fixed(b > 0.0f ? a / b : 0.0f, 2);
}

} // namespace

std::string DocumentTimeText(const std::string& stored)
{
    return MathOperation::ReformatTime(stored);
}

std::string StrainRatioText(const TestParamBlock& params, const CBlowRecord& record, int sensorMode)
{
    std::optional<float> values[4];
    for (int i = 0; i < 4; ++i) {
        const CStrainChannel* channel = record.GetStrainChannel(i);
        if (channel == nullptr || !channel->HasCurveToShow())
            continue;
        const auto k = static_cast<std::size_t>(i);
        if (sensorMode == 0) {
            values[k] = params.strainSensitivity[k];
        } else if (i < 2) {
            // The a-a arrangement keeps the third and fourth accelerometers
            // in strain positions 1 and 2, with their sensitivities in the
            // acceleration group (A3, A4). No accelerometer sits in strain
            // positions 3 and 4, and the words after A4 are the first
            // accelerometers' second factors, so those are not read.
            values[k] = params.accelSensitivity[k + 2] * kGravity;
        }
    }
    return RatioText(values);
}

std::string AccelRatioText(const TestParamBlock& params, const CBlowRecord& record)
{
    std::optional<float> values[4];
    for (int i = 0; i < 4; ++i) {
        const CAccelChannel* channel = record.GetAccelChannel(i);
        if (channel != nullptr && channel->HasCurveToShow())
            values[static_cast<std::size_t>(i)] = params.accelSensitivity[static_cast<std::size_t>(i)];
    }
    return RatioText(values);
}

std::string GetSectionSizeText(const TestParamBlock& params)
{
    const float a = params.sectionDims[0] * 1000.0f;
    const float b = params.sectionDims[1] * 1000.0f;
    const float c = params.sectionDims[2] * 1000.0f;
    const float d = params.sectionDims[3] * 1000.0f;
    char text[256];
    switch (params.sectionShape) {
    case 0:
    case 5:
    case 6:
    case 7:
        std::snprintf(text, sizeof text, "%.0f(%.0f)", static_cast<double>(a), static_cast<double>(c));
        break;
    case 1:
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(c));
        break;
    case 2:
        std::snprintf(text, sizeof text, "%.0f*%.0f", static_cast<double>(a), static_cast<double>(b));
        break;
    case 8:
        std::snprintf(text, sizeof text, "%.0f*%.0f-%.0f", static_cast<double>(a), static_cast<double>(b),
                      static_cast<double>(d));
        break;
    default:
        // 3, the other type and every code outside the table.
        std::snprintf(text, sizeof text, "%.0f*%.0f(%.0f)", static_cast<double>(a), static_cast<double>(b),
                      static_cast<double>(c));
        break;
    }
    return text;
}

void FillReportValues(const CTestInfo& info, const TestParamBlock& params, const CCaseCalc& calc,
                      const CBlowRecord& record, const CaseReportContext& context, CReportItem& item)
{
    const float force = context.forceFactor;
    item.m_nFileType = context.fileType;

    item.m_strHeader = {info.m_strProjectName, info.m_strPileId,    DocumentDateText(info.m_strTestDate),
                        info.m_strTestCompany, info.m_strOperator,   info.m_strInstrumentModel,
                        context.enlargedEnd};

    char blow[64];
    std::snprintf(blow, sizeof blow, "%d/%d", context.currentBlow, info.m_nBlowCount);
    item.m_strProject = {info.m_strProjectName,
                         info.m_strPileId,
                         info.m_strTestCompany,
                         info.m_strOperator,
                         // The parameter word holds the weight in kN already.
                         Fixed(params.hammerWeight * force, 2),
                         Fixed(params.dropHeight, 2),
                         FileNameOf(context.filePath),
                         DocumentDateText(info.m_strTestDate),
                         DocumentTimeText(info.m_strTestTime),
                         blow};

    const bool strainGauges = context.sensorMode == 0;
    item.m_strSensor = {Fixed(strainGauges ? params.strainSensitivity[0] : params.accelSensitivity[2] * kGravity, 2),
                        Fixed(strainGauges ? params.strainSensitivity[1] : params.accelSensitivity[3] * kGravity, 2),
                        StrainRatioText(params, record, context.sensorMode),
                        Fixed(params.accelSensitivity[0] * kGravity, 2),
                        Fixed(params.accelSensitivity[1] * kGravity, 2),
                        AccelRatioText(params, record),
                        std::string(),
                        std::string()};

    const float rho = calc.GetDensity();
    const float c = calc.GetMaterialWaveSpeed();
    const float area = calc.GetArea();
    const float impedance = area * rho * c;
    item.m_strPile = {Fixed(params.pileLength, 2),
                      Fixed(rho, 0),
                      Fixed(params.embeddedLength, 2),
                      GetSectionTypeName(params.sectionShape),
                      Fixed(rho * c * c / 1000.0f, 2),
                      GetSectionSizeText(params),
                      Fixed(area, 4),
                      Fixed(calc.GetJc(), 2),
                      DocumentDateText(info.m_strConstructionDate),
                      Fixed(c * 1000.0f, 0),
                      Fixed(impedance * force, 2),
                      Fixed(2.0f * calc.GetLength() / calc.GetWaveSpeed(), 2),
                      context.enlargedEnd,
                      Fixed(calc.GetWaveSpeed() * 1000.0f, 0)};

    // -1: the stored Jc and markers. A static capacity below 0 is marked as
    // none, an RMX whose scan the record cut short as the least it can be.
    const CCaseCalc::RmxScan rmx = calc.CalcRMXScan(-1.0f, -1.0f, -1.0f);
    // A DFN below 0 is no set, marked as a capacity below 0 is.
    const float dfn = FinalDisplacementDFN(calc.GetDisplacementSeries(), context.fileType);
    item.m_strResult = {
        AtLeastText(rmx.cut, CapacityText(rmx.value * force)),
        Fixed(impedance > 0.0f ? calc.GetZVSeries().PeakValue() / impedance : 0.0f, 2),
        Fixed(calc.CalcMaxCompressionStress() / 1000.0f, 2),
        Fixed((calc.GetBetaDefectTime() - calc.GetPeakTime()) * calc.GetWaveSpeed() / 2.0f, 2),
        Fixed(calc.GetDisplacementSeries().PeakValue(), 2),
        CapacityText(calc.CalcRSU(-1.0f, -1.0f, -1.0f) * force),
        Fixed(dfn, 2) + (IsNoSet(dfn) ? kNoCapacityMark : ""),
        Fixed(calc.CalcMaxTensionStress() / 1000.0f, 2),
        CapacityText(calc.CalcRSP(-1.0f, -1.0f, -1.0f) * force),
        Fixed(calc.CalcTotalResistance(-1.0f, -1.0f, -1.0f) * force, 2),
        Fixed(calc.GetForceSeries().PeakValue() * force, 2),
        Fixed(calc.GetEnergySeries().PeakValue() / 1000.0f, 2),
        Fixed(calc.GetBeta(), 2),
        CapacityText(calc.CalcRMN(-1.0f, -1.0f, -1.0f) * force)};
    const CCaseCalc::AutoScan rau = calc.CalcAutoResistanceScan(0);
    item.m_strRau = ValueOrNone(rau.none, Fixed(rau.value * force, 2));
    item.m_strClass = MathOperation::ToRomanText(calc.GetIntegrityClass());
    // The values a record begun inside its blow cannot give are none.
    const BegunValues none = BegunValuesOf(BlowRecordBeginning(calc, context.fileType));
    constexpr CaseValue kResults[] = {CaseValue::RMX, CaseValue::VMX, CaseValue::CSX,  CaseValue::BETA,
                                      CaseValue::DMX, CaseValue::RSU, CaseValue::DFN,  CaseValue::TSX,
                                      CaseValue::RSP, CaseValue::Total, CaseValue::FMX, CaseValue::EMX,
                                      CaseValue::BETA, CaseValue::RMN};
    static_assert(std::size(kResults) == std::tuple_size_v<decltype(item.m_strResult)>);
    for (std::size_t i = 0; i < std::size(kResults); ++i) {
        if (none.IsNone(kResults[i]))
            item.m_strResult[i] = kNoValueMark;
    }
    if (none.IsNone(CaseValue::RAU))
        item.m_strRau = kNoValueMark;
    if (none.IsNone(CaseValue::BETA))
        item.m_strClass = kNoValueMark;
}

CaseReportContext MakeFrameReportContext(const FrameState& frame, float forceFactor)
{
    CaseReportContext context;
    context.filePath = frame.GetFilePath();
    context.currentBlow = frame.GetCurrentBlow();
    context.sensorMode = appSettings().m_nSensorMode;
    context.fileType = appSettings().m_nFileType;
    context.forceFactor = forceFactor;
    return context;
}

bool MakeCasFileReportItem(const std::string& path, const std::string& enlargedEnd, float forceFactor,
                           CReportItem& item)
{
    // The reader sets the program's sensor arrangement, defect analysis and
    // testing standard from the file; they belong to the record that is
    // open and are put back whatever happens.
    const AppSettings savedSettings = appSettings();
    const auto savedThresholds = g_BetaThresholds;
    FrameState frame;
    frame.SetFilePath(path);
    // A refused file is said once, with its name and why.
    bool read = frame.ReadListedCasFile(path);
    if (read) {
        CaseReportContext context = MakeFrameReportContext(frame, forceFactor);
        context.fileType = DataFileType::CaseResult;
        context.enlargedEnd = enlargedEnd;
        CReportItem made;
        FillReportValues(frame.GetTestInfo(), frame.GetTestParams(), frame.GetCaseCalc(), frame.GetBlowRecord(),
                         context, made);
        made.SetCopies(&frame.GetCaseCalc(), &frame.GetBlowRecord());
        item = std::move(made);
    }
    appSettings() = savedSettings;
    g_BetaThresholds = savedThresholds;
    return read;
}

std::vector<ShownCaseValue> ShownQuantityEntries(const std::vector<std::string>& entries)
{
    std::vector<ShownCaseValue> shown;
    for (const std::string& entry : entries) {
        const std::size_t colon = entry.find(':');
        const std::string name = entry.substr(0, colon);
        ShownCaseValue value;
        value.text = colon == std::string::npos ? std::string() : entry.substr(colon + 1);
        // The text ends in its unit: the mark stands before it.
        if (const std::size_t unit = value.text.rfind(' '); unit != std::string::npos)
            value.text.erase(unit);
        if (name == "RPCA" || name == "RXCA" || name == "RUCA")
            value.kind = ShownCaseValue::Kind::Capacity;
        else if (name == "STPI")
            value.kind = ShownCaseValue::Kind::Set;
        shown.push_back(std::move(value));
    }
    return shown;
}

std::vector<std::string> CaseValueNotes(const CBlowRecord& record, const CCaseCalc& calc,
                                        const std::vector<ShownCaseValue>& shown, int fileType)
{
    const bool chinese = g_UiLanguage != 1;
    if (shown.empty())
        return {};
    const auto any = [&shown](auto&& test) { return std::any_of(shown.begin(), shown.end(), test); };
    const bool none = any([](const ShownCaseValue& v) {
        return v.kind == ShownCaseValue::Kind::Capacity && IsMarkedNoCapacity(v.text);
    });
    const bool atLeast = any([](const ShownCaseValue& v) { return IsMarkedAtLeast(v.text); });
    const bool set = any([](const ShownCaseValue& v) { return v.kind == ShownCaseValue::Kind::Set; });
    // A value shown as none: the dash.
    const bool dashShown = any([](const ShownCaseValue& v) { return v.text == kNoValueMark; });
    const RecordBeginning beginning = BlowRecordBeginning(calc, fileType);
    const BegunValues begun = BegunValuesOf(beginning);
    const DriftNotice notice = FindDriftNotice(record, calc);
    std::vector<std::string> notes;
    // A record begun inside its blow: which values are none, and why.
    if (std::string note = BegunValuesNote(beginning, chinese); dashShown && !note.empty())
        notes.push_back(std::move(note));
    // Every value is read from the channels that measured the blow: one
    // that recorded nothing is named, left out.
    if (std::string silent =
            SilentChannelsNote({calc.GetSilentForceChannels(), calc.GetSilentVelocityChannels()}, chinese);
        !silent.empty())
        notes.push_back(std::move(silent));
    // The reason Result Info gives: the drift correction first where it
    // moved ZV far, then a Jc too high.
    if (none && !begun.IsNone(CaseValue::RSP))
        notes.push_back(DriftCapacityNote(notice, chinese));
    // The scan is cut short by the record alike at every Jc of the table.
    if (const CCaseCalc::RmxScan rmx = calc.CalcRMXScan(-1.0f, -1.0f, -1.0f); atLeast && rmx.cut)
        notes.push_back(RmxAtLeastNote(rmx.scannedMs, rmx.fullMs, chinese));
    // RAU and RA2 of a record that ends before the waves meet are none.
    const CCaseCalc::AutoScan rau = calc.CalcAutoResistanceScan(0);
    const CCaseCalc::AutoScan ra2 = calc.CalcAutoResistanceScan(1);
    if (std::string noAuto =
            NoAutoResistanceNote(rau.none && dashShown && !begun.IsNone(CaseValue::RAU),
                                 ra2.none && dashShown && !begun.IsNone(CaseValue::RA2),
                                 std::max(rau.searchedMs, ra2.searchedMs), chinese);
        !noAuto.empty())
        notes.push_back(std::move(noAuto));
    // Every CASE value is read from ZV: a record whose drift correction
    // moved it far says so under them.
    std::string drift = DriftNoticeText(notice, chinese);
    if (!drift.empty())
        notes.push_back(std::move(drift));
    // The set sums the whole record: the corrections move it even where
    // they give no notice.
    const float dfn = FinalDisplacementDFN(calc.GetDisplacementSeries(), fileType);
    if (std::string note = DriftSetNote(dfn, notice, fileType == DataFileType::Qtv, chinese);
        set && !begun.IsNone(CaseValue::DFN) && !note.empty())
        notes.push_back(std::move(note));
    return notes;
}
