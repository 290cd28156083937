// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ResultSummary.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CaseReflection.h"
#include "CChannelSettings.h"
#include "CW01File.h"
#include "DataFileType.h"
#include "DriftNotice.h"
#include "FrameState.h"
#include "RecordBeginning.h"
#include "RecordedNothing.h"
#include "StaticCapacity.h"
#include "WaveSelection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

float FinalDisplacementDFN(const CWaveSeries& displacement, int fileType)
{
    return fileType == DataFileType::Qtv ? displacement.LastValue() : displacement.TailMean();
}

RecordBeginning BlowRecordBeginning(const CCaseCalc& calc, int fileType)
{
    switch (fileType) {
    case DataFileType::Numbered:
        return FindRecordBeginning(calc, VelocitySource::Stored);
    case DataFileType::Qtv:
    case DataFileType::Vmd:
        return FindRecordBeginning(calc, VelocitySource::Summed);
    case DataFileType::W01:
    case DataFileType::X01:
        // Their readers take a gauge's zero line from its first 80 samples.
        return FindRecordBeginning(calc, VelocitySource::Summed, CW01File::kBaselineSamples);
    default:
        // Force and ZV handed over as such (a CSV, a CASE result): the ZV
        // may be stored or summed.
        return FindRecordBeginning(calc, VelocitySource::Either);
    }
}

std::string BegunIntegrityFault(const CCaseCalc& calc)
{
    const RecordBeginning beginning = BlowRecordBeginning(calc, appSettings().m_nFileType);
    return BegunValuesOf(beginning).IsNone(CaseValue::BETA) ? BegunValuesNote(beginning, g_UiLanguage != 1)
                                                           : std::string();
}

std::string FormatFixed2(float value)
{
    // A value that is no number (a model that left the physical, a channel
    // that divides by nothing) is none to show: the field stays empty
    // rather than reading "nan" or "inf".
    if (!std::isfinite(value))
        return {};
    char text[64];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 2);
    return std::string(text, written.ec == std::errc() ? written.ptr : text);
}

std::string EnergyTransferRatioText(float etr)
{
    return std::isfinite(etr) ? FormatFixed2(etr) : kNoValueDash;
}

int IntegrityClassItem(int integrityClass)
{
    if (integrityClass <= 0)
        return -1;
    return std::min(integrityClass - 1, 3);
}

ResultSummary FormatResultSummary(const CCaseCalc& calc, int blow, int fileType, ForceConverter toDisplay)
{
    return FormatResultSummary(calc, blow, fileType, toDisplay, DriftNotice());
}

ResultSummary FormatResultSummary(const CCaseCalc& calc, int blow, int fileType, ForceConverter toDisplay,
                                  const DriftNotice& drift)
{
    const bool chinese = g_UiLanguage != 1;
    const float impedance = calc.GetArea() * calc.GetMaterialWaveSpeed() * calc.GetDensity();
    ResultSummary s;
    s.blow = std::to_string(blow);
    const float rsp = calc.CalcRSP(-1.0f, -1.0f, -1.0f);
    const CCaseCalc::RmxScan scan = calc.CalcRMXScan(-1.0f, -1.0f, -1.0f);
    const float rmx = scan.value;
    const float rsu = calc.CalcRSU(-1.0f, -1.0f, -1.0f);
    s.rsp = CapacityText(toDisplay(rsp));
    s.rmx = AtLeastText(scan.cut, CapacityText(toDisplay(rmx)));
    s.rsu = CapacityText(toDisplay(rsu));
    if (IsNoCapacity(rsp) || IsNoCapacity(rmx) || IsNoCapacity(rsu))
        s.capacityNote = DriftCapacityNote(drift, chinese);
    if (scan.cut) {
        s.capacityNote += (s.capacityNote.empty() ? "" : "\n") +
                          RmxAtLeastNote(scan.scannedMs, scan.fullMs, chinese);
    }
    s.fmx = FormatFixed2(toDisplay(calc.GetForceSeries().PeakValue()));
    s.vmx = FormatFixed2(calc.GetZVSeries().PeakValue() / impedance);
    s.emx = FormatFixed2(calc.GetEnergySeries().PeakValue() / 1000.0f);
    s.dmx = FormatFixed2(calc.GetDisplacementSeries().PeakValue());
    const float dfn = FinalDisplacementDFN(calc.GetDisplacementSeries(), fileType);
    s.dfn = FormatFixed2(dfn) + (IsNoSet(dfn) ? kNoCapacityMark : "");
    s.setNote = DriftSetNote(dfn, drift, fileType == DataFileType::Qtv, chinese);
    s.csx = FormatFixed2(calc.CalcMaxCompressionStress() / 1000.0f);
    s.tsx = FormatFixed2(calc.CalcMaxTensionStress() / 1000.0f);
    s.tsn = s.tsx;
    s.bta = FormatFixed2(calc.GetBeta());
    s.classItem = IntegrityClassItem(calc.GetIntegrityClass());
    s.description = calc.GetIntegrityText();
    // A record begun inside its blow gives only the values worked from
    // what it holds: the others are none, said why.
    const RecordBeginning beginning = BlowRecordBeginning(calc, fileType);
    const BegunValues none = BegunValuesOf(beginning);
    if (none.Any()) {
        const std::pair<CaseValue, std::string ResultSummary::*> fields[] = {
            {CaseValue::RSP, &ResultSummary::rsp}, {CaseValue::RMX, &ResultSummary::rmx},
            {CaseValue::RSU, &ResultSummary::rsu}, {CaseValue::FMX, &ResultSummary::fmx},
            {CaseValue::VMX, &ResultSummary::vmx}, {CaseValue::EMX, &ResultSummary::emx},
            {CaseValue::DMX, &ResultSummary::dmx}, {CaseValue::DFN, &ResultSummary::dfn},
            {CaseValue::CSX, &ResultSummary::csx}, {CaseValue::TSX, &ResultSummary::tsx},
            {CaseValue::TSX, &ResultSummary::tsn}, {CaseValue::BETA, &ResultSummary::bta}};
        for (const auto& [of, field] : fields) {
            if (none.IsNone(of))
                s.*field = kNoValueDash;
        }
        if (none.IsNone(CaseValue::RSP))
            s.capacityNote.clear();
        if (none.IsNone(CaseValue::DFN))
            s.setNote.clear();
        if (none.IsNone(CaseValue::BETA)) {
            s.classItem = -1;
            s.description.clear();
        }
        s.begunNote = BegunValuesNote(beginning, chinese);
    }
    // A class below I read where the correction moved ZV names it.
    if (!none.IsNone(CaseValue::BETA) && calc.GetIntegrityClass() != 1) {
        if (const std::string note = DriftIntegrityNote(drift, chinese); !note.empty()) {
            // The integrity sentence ends without a stop.
            const std::string stop = chinese ? "。" : ".";
            const bool stopped = s.description.size() >= stop.size() &&
                                 s.description.compare(s.description.size() - stop.size(), stop.size(), stop) == 0;
            s.description += (stopped ? std::string(chinese ? "" : " ") : stop + (chinese ? "" : " ")) + note;
        }
    }
    s.drift = DriftNoticeText(drift, chinese);
    s.channelsNote = SilentChannelsNote({calc.GetSilentForceChannels(), calc.GetSilentVelocityChannels()}, chinese);
    return s;
}

void SelectBlowChannels(const FrameState& frame, WaveSelection& selection, CCaseCalc* calc)
{
    selection.Init(calc, &frame.GetBlowRecord());
    const int index = frame.GetCurrentBlow() - 1;
    selection.SelectForceChannel(frame.GetChannelSettings().GetBlowStrainChoice(index));
    selection.SelectVelocityChannel(frame.GetChannelSettings().GetBlowAccelChoice(index));
}

std::unique_ptr<CCaseCalc> MakeBlowCaseCalc(const FrameState& frame)
{
    auto calc = std::make_unique<CCaseCalc>(frame.GetCaseCalc());
    auto selection = std::make_unique<WaveSelection>();
    SelectBlowChannels(frame, *selection, calc.get());
    const TestParamBlock& p = frame.GetTestParams();
    // A copy: the channels the engineer chose last stay his.
    selection->ApplyTo(*calc, p.jc, p.dropHeight, p.hammerWeight);
    return calc;
}

namespace {

ToeReflection CaseToe(const CCaseCalc& calc)
{
    return {
        .testLength = calc.GetLength(),
        .overallWaveSpeed = calc.GetWaveSpeed(),
        .peakTime = calc.GetPeakTime(),
        .count = calc.GetCount(),
        .dt = calc.GetDt(),
    };
}

// The blow's own computation may hold its length cut to the record (a
// length lock on the wave speed): the blow record's length and wave speed
// tell where the reflection really returns.
ToeReflection BlowToe(const FrameState& frame, const CCaseCalc& calc)
{
    ToeReflection toe = CaseToe(calc);
    toe.testLength = frame.GetBlowRecord().GetPileLength();
    toe.overallWaveSpeed = frame.GetBlowRecord().GetWaveSpeed();
    return toe;
}

ResultSummary NoCaseValue(int blow, const std::string& fault)
{
    ResultSummary s;
    s.blow = std::to_string(blow);
    s.description = fault;
    return s;
}

} // namespace

namespace {

// A blow of which no channel gave the force (or the velocity) holds zeros
// in its place: a CASE value read from it is no pile's (a record whose
// kind byte lost its force channels gave RMX 1,723 kN with FMX 0; one whose
// gauges recorded zeros, RMX 1,698 kN).
std::string MissingChannelFault(const CCaseCalc& calc)
{
    if (std::string fault = MissingWaveFault(calc.HasNoForceChannel(), calc.HasNoVelocityChannel(),
                                             {calc.GetSilentForceChannels(), calc.GetSilentVelocityChannels()},
                                             g_UiLanguage != 1);
        !fault.empty())
        return fault;
    // A record begun inside its blow whose velocity was summed from its
    // first sample lacks the speed the pile had before it: VMX 1.05 m/s for
    // 2.23 and RSP +40 % were given as measured. Where it lacks the force's
    // peak or zero as well, or holds no rise to t1, no value is the blow's;
    // otherwise each value it cannot give is none on its own.
    return BegunInBlowFault(BlowRecordBeginning(calc, appSettings().m_nFileType), g_UiLanguage != 1);
}

} // namespace

std::string CaseReflectionFault(const CCaseCalc& calc)
{
    if (std::string fault = MissingChannelFault(calc); !fault.empty())
        return fault;
    return CheckToeReflection(CaseToe(calc));
}

std::string BlowReflectionFault(const FrameState& frame, const CCaseCalc& calc)
{
    if (std::string fault = MissingChannelFault(calc); !fault.empty())
        return fault;
    return CheckToeReflection(BlowToe(frame, calc));
}

std::optional<ToeReflection> ShownBlowToe(const FrameState& frame)
{
    const int mode = frame.GetFunctionMode();
    if (mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult)
        return CaseToe(frame.GetCaseCalc());
    if (frame.GetBlowRecord().GetCount() < 1)
        return std::nullopt;
    return BlowToe(frame, *MakeBlowCaseCalc(frame));
}

std::string ShownBlowReflectionFault(const FrameState& frame)
{
    const int mode = frame.GetFunctionMode();
    if (mode == FrameState::ModeCaseAnalysis || mode == FrameState::ModeCaseResult)
        return CaseReflectionFault(frame.GetCaseCalc());
    if (frame.GetBlowRecord().GetCount() < 1)
        return {};
    return BlowReflectionFault(frame, *MakeBlowCaseCalc(frame));
}

// A blow without a CASE value (its toe reflection returns after its record
// ends) shows its number and, as the description, why.
std::optional<ResultSummary> ComputeResultSummary(const FrameState& frame, int mode, ForceConverter toDisplay)
{
    if ((mode != FrameState::ModeOriginalWaves && mode != FrameState::ModeCaseAnalysis) || frame.IsSaving())
        return std::nullopt;
    const int fileType = appSettings().m_nFileType;
    if (mode == FrameState::ModeCaseAnalysis) {
        const CCaseCalc& calc = frame.GetCaseCalc();
        if (const std::string fault = CaseReflectionFault(calc); !fault.empty())
            return NoCaseValue(frame.GetShownBlow(), fault);
        return FormatResultSummary(calc, frame.GetShownBlow(), fileType, toDisplay,
                                   FindDriftNotice(frame.GetBlowRecord(), calc));
    }
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(frame);
    if (const std::string fault = BlowReflectionFault(frame, *calc); !fault.empty())
        return NoCaseValue(frame.GetShownBlow(), fault);
    return FormatResultSummary(*calc, frame.GetShownBlow(), fileType, toDisplay,
                               FindDriftNotice(frame.GetBlowRecord(), *calc));
}
