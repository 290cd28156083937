// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ResultSummary.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "DataFileType.h"
#include "FrameState.h"
#include "WaveSelection.h"

#include <algorithm>
#include <charconv>
#include <string>

float FinalDisplacementDFN(const CWaveSeries& displacement, int fileType)
{
    return fileType == DataFileType::Qtv ? displacement.LastValue() : displacement.TailMean();
}

std::string FormatFixed2(float value)
{
    char text[64];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 2);
    return std::string(text, written.ec == std::errc() ? written.ptr : text);
}

int IntegrityClassItem(int integrityClass)
{
    if (integrityClass <= 0)
        return -1;
    return std::min(integrityClass - 1, 3);
}

ResultSummary FormatResultSummary(const CCaseCalc& calc, int blow, int fileType, ForceConverter toDisplay)
{
    const float impedance = calc.GetArea() * calc.GetMaterialWaveSpeed() * calc.GetDensity();
    ResultSummary s;
    s.blow = std::to_string(blow);
    s.rsp = FormatFixed2(toDisplay(calc.CalcRSP(-1.0f, -1.0f, -1.0f)));
    s.rmx = FormatFixed2(toDisplay(calc.CalcRMX(-1.0f, -1.0f, -1.0f)));
    s.rsu = FormatFixed2(toDisplay(calc.CalcRSU(-1.0f, -1.0f, -1.0f)));
    s.fmx = FormatFixed2(toDisplay(calc.GetForceSeries().PeakValue()));
    s.vmx = FormatFixed2(calc.GetZVSeries().PeakValue() / impedance);
    s.emx = FormatFixed2(calc.GetEnergySeries().PeakValue() / 1000.0f);
    s.dmx = FormatFixed2(calc.GetDisplacementSeries().PeakValue());
    s.dfn = FormatFixed2(FinalDisplacementDFN(calc.GetDisplacementSeries(), fileType));
    s.csx = FormatFixed2(calc.CalcMaxCompressionStress() / 1000.0f);
    s.tsx = FormatFixed2(calc.CalcMaxTensionStress() / 1000.0f);
    s.tsn = s.tsx;
    s.bta = FormatFixed2(calc.GetBeta());
    s.classItem = IntegrityClassItem(calc.GetIntegrityClass());
    s.description = calc.GetIntegrityText();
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
    selection->ApplyToCaseCalc(p.jc, p.dropHeight, p.hammerWeight);
    return calc;
}

std::optional<ResultSummary> ComputeResultSummary(const FrameState& frame, int mode, ForceConverter toDisplay)
{
    if ((mode != FrameState::ModeOriginalWaves && mode != FrameState::ModeCaseAnalysis) || frame.IsSaving())
        return std::nullopt;
    const int fileType = appSettings().m_nFileType;
    if (mode == FrameState::ModeCaseAnalysis)
        return FormatResultSummary(frame.GetCaseCalc(), frame.GetShownBlow(), fileType, toDisplay);
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(frame);
    return FormatResultSummary(*calc, frame.GetShownBlow(), fileType, toDisplay);
}
