// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "DrivingRecordJob.h"

#include "AppSettings.h"
#include "CaseReflection.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "DataFileType.h"
#include "DriftNotice.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ResultSummary.h"
#include "WaveSelection.h"

DrivingBlowValues ComputeDrivingBlow(const FrameState& frame, const CCaseCalc& base, std::string* noCase)
{
    // A private copy of the record computes with its own settings.
    const ThreadSettingsScope own(frame.GetOwnSettings());
    auto calc = std::make_unique<CCaseCalc>(base);
    auto selection = std::make_unique<WaveSelection>();
    SelectBlowChannels(frame, *selection, calc.get());
    const TestParamBlock& p = frame.GetTestParams();
    // A private computation, on a worker too: the channels the engineer
    // chose last stay his.
    selection->ApplyTo(*calc, p.jc, p.dropHeight, p.hammerWeight);
    const float jc = calc->GetJc();

    DrivingBlowValues v;
    v.blow = frame.GetCurrentBlow();
    v.time = static_cast<std::uint32_t>(p.testTime);
    v.testLength = p.testLength;
    v.embeddedLength = p.embeddedLength;
    v.tableEmbeddedLength = frame.GetChannelSettings().GetBlowEmbeddedLength(frame.GetCurrentBlow() - 1);
    v.csx = calc->CalcMaxCompressionStress() / 1000.0f;
    v.csi = selection->GetMaxChannelStress() / 1000.0f;
    v.tsx = calc->CalcMaxTensionStress() / 1000.0f;
    v.emx = calc->GetEnergySeries().PeakValue() / 1000.0f;
    v.fmx = calc->GetForceSeries().PeakValue();
    v.rsp = calc->CalcRSP(jc, -1.0f, -1.0f);
    const CCaseCalc::RmxScan rmx = calc->CalcRMXScan(jc, -1.0f, -1.0f);
    v.rmx = rmx.value;
    v.rmxAtLeast = rmx.cut;
    v.rmxScannedMs = rmx.scannedMs;
    v.rmxFullMs = rmx.fullMs;
    v.rsu = calc->CalcRSU(jc, -1.0f, -1.0f);
    // None (not a number) where the record states no hammer or one that
    // cannot have given the blow's energy.
    const EnergyTransfer etr = calc->CalcEnergyTransfer();
    v.etr = etr.percent;
    v.etrNone = etr.none;
    v.dmx = calc->GetDisplacementSeries().PeakValue();
    v.dfn = FinalDisplacementDFN(calc->GetDisplacementSeries(), appSettings().m_nFileType);
    v.beta = calc->GetBeta();
    v.drift = FindDriftNotice(frame.GetBlowRecord(), *calc);
    v.silent = {calc->GetSilentForceChannels(), calc->GetSilentVelocityChannels()};
    if (noCase != nullptr) {
        *noCase = BlowReflectionFault(frame, *calc);
        // The driving tables average each column over their blows and hold
        // no value that is none on its own: a blow whose record cannot give
        // some of its values (begun inside it, a force whose zero line takes
        // in the blow) is left out, naming them.
        if (noCase->empty())
            *noCase = BegunValuesNote(BlowRecordBeginning(*calc, appSettings().m_nFileType), g_UiLanguage != 1);
    }
    return v;
}

bool RecordSwitchesBlows(int fileType, int blowCount)
{
    return blowCount > 1 && (fileType == DataFileType::Vmd || fileType == DataFileType::W01);
}

DrivingRecordJob::DrivingRecordJob(const FrameState& frame)
    : m_nLanguage(g_UiLanguage), m_pCaseCalc(std::make_unique<CCaseCalc>(frame.GetCaseCalc()))
{
    const int count = frame.GetTestInfo().m_nBlowCount;
    const int fileType = DataFileType::GetPathType(frame.GetFilePath());
    const bool shown = frame.IsFileLoaded() && frame.IsBlowValid(frame.GetCurrentBlow());
    if (!RecordSwitchesBlows(fileType, count)) {
        // A record of one blow: its values come from the blow shown.
        if (frame.IsFileLoaded() && frame.IsBlowValid(1)) {
            std::string noCase;
            const DrivingBlowValues values = ComputeDrivingBlow(frame, *m_pCaseCalc, &noCase);
            Take(values, noCase);
        }
        return;
    }
    for (int blow = 1; blow <= count; ++blow) {
        if (frame.IsBlowValid(blow))
            m_Blows.push_back(blow);
    }
    // The blow shown is the one the engineer just looked at: its values are
    // those the result panel shows.
    if (shown) {
        m_nShownBlow = frame.GetCurrentBlow();
        m_ShownValues = ComputeDrivingBlow(frame, *m_pCaseCalc, &m_strShownNoCase);
    }
    m_pCopy = std::make_unique<FrameState>();
    frame.CopyRecordInto(*m_pCopy);
}

DrivingRecordJob::~DrivingRecordJob() = default;

void DrivingRecordJob::Fail(const std::string& english, const std::string& chinese)
{
    if (m_strError.empty())
        m_strError = m_nLanguage == 1 ? english : chinese;
}

void DrivingRecordJob::Take(const DrivingBlowValues& values, const std::string& noCase)
{
    if (noCase.empty()) {
        m_Values.push_back(values);
        return;
    }
    m_LeftOut.push_back(NoCaseLeftOut(values.blow, noCase, m_nLanguage));
}

bool DrivingRecordJob::Run(const std::function<void(int, int)>& progress, const std::function<bool()>& stop)
{
    if (m_Blows.empty())
        return true;
    FrameState& copy = *m_pCopy;
    m_Values.reserve(m_Blows.size());
    const int total = static_cast<int>(m_Blows.size());
    for (int i = 0; i < total; ++i) {
        if (stop && stop()) {
            m_bStopped = true;
            return false;
        }
        const int blow = m_Blows[static_cast<std::size_t>(i)];
        if (blow == m_nShownBlow) {
            Take(m_ShownValues, m_strShownNoCase);
        } else {
            // The copy starts at the blow shown without holding it, so every
            // other blow is a switch.
            FirstMessageSink kept(FirstMessageSink::Scope::Thread);
            if (copy.SelectHammerBlow(blow, 0)) {
                std::string noCase;
                const DrivingBlowValues values = ComputeDrivingBlow(copy, *m_pCaseCalc, &noCase);
                Take(values, noCase);
            } else if (copy.IsHammerMarkedInvalid(blow)) {
                // A damaged blow hides none of the others.
                m_LeftOut.push_back({blow, kept.First()});
            } else {
                const std::string why = kept.First();
                Fail("Blow " + std::to_string(blow) + " could not be read" + (why.empty() ? "." : ": " + why),
                     "无法读取第" + std::to_string(blow) + "锤" + (why.empty() ? "。" : ": " + why));
                return false;
            }
        }
        if (progress)
            progress(i + 1, total);
    }
    return true;
}

DrivingLeftOutBlow NoCaseLeftOut(int blow, const std::string& noCase, int language)
{
    const std::string number = std::to_string(blow);
    return {blow, (language == 1 ? "Blow " + number + ": " : "第" + number + "锤：") + noCase};
}

std::string DrivingLeftOutText(const std::vector<DrivingLeftOutBlow>& leftOut, std::size_t shown, int language)
{
    if (leftOut.empty())
        return {};
    std::string text;
    for (const DrivingLeftOutBlow& b : leftOut)
        text += b.reason + "\n";
    const std::string kept = std::to_string(shown);
    const std::string left = std::to_string(leftOut.size());
    // Damaged blows and blows without a CASE value alike.
    const std::string leftEnglish = left + (leftOut.size() == 1 ? " blow was" : " blows were") + " left out.";
    if (shown == 0)
        return text
               + (language == 1 ? "The pile-driving records show no blow; " + leftEnglish
                                : "打桩记录没有可显示的锤；" + left + " 锤未计入。");
    return text
           + (language == 1 ? "The pile-driving records show the other " + kept + " blows; " + leftEnglish
                            : "打桩记录显示其余 " + kept + " 锤；" + left + " 锤未计入。");
}

std::string DrivingRecordJob::LeftOutText() const
{
    return DrivingLeftOutText(m_LeftOut, m_Values.size(), m_nLanguage);
}
