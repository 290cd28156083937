// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The per-file state's operations on CASE result records: the reader, the
// blow loader and the channel-pair rule.
#include "FrameState.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "BlowInitRefusal.h"
#include "CBlowRecord.h"
#include "CCasFile.h"
#include "CCaseCalc.h"
#include "RecordedNothing.h"
#include "CChannelSettings.h"
#include "DataFileType.h"
#include "FrameObserver.h"
#include "GlobalTables.h"
#include "MathOperation.h"
#include "MessageSink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>

namespace {

constexpr float kEps = 0.0001f;

void ChoiceToFlags(int choice, std::uint32_t& first, std::uint32_t& second)
{
    first = choice == 2 ? 0u : 1u;
    second = choice == 1 ? 0u : 1u;
}

int ChoiceFromFlags(std::uint32_t first, std::uint32_t second)
{
    if (first != 0 && second == 0)
        return 1;
    if (first == 0 && second != 0)
        return 2;
    return 0;
}

// The marker stored as a time after t1, or -1 for none.
float MarkerFromStored(float stored, float t1)
{
    return MathOperation::IsEqual(stored, -1.0f, kEps) ? -1.0f : t1 + stored;
}

} // namespace

void RestoreCaseChoices(CCaseCalc& calc, int method, char lengthLock)
{
    if (method >= CCaseCalc::MethodRSP && method <= CCaseCalc::MethodRSU)
        calc.SetMethod(method);
    if (lengthLock == 'L' || lengthLock == 'C')
        calc.SetLengthLock(lengthLock);
}

void FrameState::SyncChannelPairs(CasDataBlock& data, int& accelChoice, int& strainChoice,
                                  PairDirection direction)
{
    // In sensor mode 1 the force comes from the second accelerometer pair,
    // so the strain choice is kept in accelerometer flags 3 and 4.
    std::uint32_t* accel = &data.accelPair[0];
    std::uint32_t* strain = appSettings().m_nSensorMode == 1 ? &data.accelPair[2] : &data.strainPair[0];
    if (direction == PairsToFlags) {
        ChoiceToFlags(accelChoice, accel[0], accel[1]);
        ChoiceToFlags(strainChoice, strain[0], strain[1]);
    } else {
        accelChoice = ChoiceFromFlags(accel[0], accel[1]);
        strainChoice = ChoiceFromFlags(strain[0], strain[1]);
    }
}

bool FrameState::ReadCasFile(const std::string& path)
{
    // The reader refuses versions other than 1 and 2, sample counts outside
    // the arrays and markers that give no wave speed.
    auto rec = std::make_unique<CCasFile>();
    if (!rec->Read(path)) {
        ShowMessage(ReaderRefusalText(DataFileType::CaseResult), "Error", MsgBox::MB_OK);
        return false;
    }
    // The reader has refused the sampling, pile values, gains and samples
    // no blow has.
    const CasDataBlock& d = rec->GetCaseData();
    const CasResultBlock& result = rec->GetResult();

    m_bFileLoaded = true;
    appSettings().m_nSensorMode = static_cast<int>(rec->GetTag().version) - 1;
    m_nRecordKind = -2;
    m_nCurrentBlow = 1;
    ResetHammerMarks(1);
    // An index outside the three standards keeps the current one.
    SetStandard(result.standard);

    const float waveSpeedL = rec->GetOverallWaveSpeed();
    CCaseCalc& calc = *m_pCaseCalc;
    const std::uint8_t betaMethod = appSettings().m_bDefectAutoAnalysis ? 1 : 0;
    calc.SetBetaMethod(betaMethod);
    // The capacity method and the length lock the analysis was saved with;
    // a value no analysis has keeps the one in use.
    RestoreCaseChoices(calc, d.method, d.lengthLock);
    calc.SetPileParams(d.density, d.waveSpeed, waveSpeedL, d.area, d.jc, d.dropHeight, d.hammerWeight);
    calc.SetData(d.force.data(), d.zv.data(), d.count, d.dt);
    // A stored force or ZV that recorded nothing (saved from a blow whose
    // gauges or accelerometers recorded nothing) holds no CASE value.
    const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(d.count, 0, CCaseCalc::kMaxSamples));
    const std::span<const float> curves[] = {std::span<const float>(d.force.data(), std::min(count, d.force.size())),
                                             std::span<const float>(d.zv.data(), std::min(count, d.zv.size()))};
    calc.SetMissingChannels(RecordedNothing(curves[0], curves), RecordedNothing(curves[1], curves));
    calc.SetTimes(d.t0, d.t1, d.t2);

    CTestInfo info = rec->GetInfo().ToTestInfo();
    info.m_strTestTime = AnsiFieldText(rec->GetTime().testTime);
    SetTestInfo(info);

    const CasParamBlock& stored = rec->GetParams();
    m_nRecordBlow = stored.GetBlowNumber();
    m_nRecordBlowCount = m_nRecordBlow > 0 ? stored.GetBlowCount() : 0;
    TestParamBlock block;
    block.pileLength = stored.pileLength;
    block.embeddedLength = stored.embeddedLength;
    block.testLength = d.length;
    block.area = d.area;
    block.waveSpeed = d.waveSpeed;
    block.overallWaveSpeed = waveSpeedL;
    block.jc = d.jc;
    for (std::size_t k = 0; k < 4; ++k) {
        block.accelSensitivity[k] = d.accelSens[k];
        block.accelReplay[k] = d.accelReplay[k];
        block.accelPair[k] = d.accelPair[k] != 0;
        block.strainSensitivity[k] = d.strainSens[k];
        block.strainReplay[k] = d.strainReplay[k];
        block.strainPair[k] = d.strainPair[k] != 0;
    }
    block.density = d.density;
    block.ratio = 0.02f;
    block.ratedEnergy = d.ratedEnergy;
    block.dropHeight = d.dropHeight;
    block.hammerWeight = d.hammerWeight;
    block.testTime = ResultTestTimeSeconds(m_TestInfo.m_strTestDate, m_TestInfo.m_strTestTime);
    if (stored.HasSection()) {
        SetSectionParams(stored.sectionShape, stored.sectionMm, block);
    } else {
        // A round section of the stored area, so that its perimeter is right.
        const float diameterMm = 2.0f * std::sqrt(d.area / std::numbers::pi_v<float>) * 1000.0f;
        SetSectionParams(1, {diameterMm, 0.0f, 0.0f, 0.0f}, block);
    }

    int accelChoice = 0;
    int strainChoice = 0;
    SyncChannelPairs(rec->GetCaseData(), accelChoice, strainChoice, PairsFromFlags);
    m_pChannelSettings->SetBlowChannelPairs(0, accelChoice, strainChoice);

    LoadCasRecord(*rec, waveSpeedL, true);

    // The sensitivities of the channels that hold data, for the writers.
    const CBlowRecord& blow = *m_pBlowRecord;
    float accelSum = 0.0f;
    float strainSum = 0.0f;
    int accelCount = 0;
    int strainCount = 0;
    for (int k = 0; k < CBlowRecord::kChannels; ++k) {
        const CAccelChannel* a = blow.GetAccelChannel(k);
        if (a != nullptr && a->IsMeasured()) {
            accelSum += a->GetSensitivity();
            ++accelCount;
        }
        const CStrainChannel* e = blow.GetStrainChannel(k);
        if (e != nullptr && e->IsMeasured()) {
            strainSum += e->GetFactor1();
            ++strainCount;
        }
    }
    calc.SetSensitivities(accelCount > 0 ? accelSum / static_cast<float>(accelCount) : 0.0f,
                          strainCount > 0 ? strainSum / static_cast<float>(strainCount) : 0.0f);

    if (rec->HasResultBlocks()) {
        appSettings().m_bDefectAutoAnalysis = result.betaMethod != 0;
        const std::uint8_t storedMethod = result.betaMethod != 0 ? 1 : 0;
        calc.SetBetaMethod(storedMethod);
        const float t1 = calc.GetPeakTime();
        calc.SetDefect(MarkerFromStored(result.defectTime, t1));
        calc.SetDefectOnset(MarkerFromStored(result.onsetTime, t1));
        calc.Recalc();
        // The class the engineer saw, forced or computed, comes back with
        // the record.
        if (result.integrityClass >= 1 && result.integrityClass <= 4)
            calc.SetIntegrityClass(result.integrityClass);
    }

    ApplyTestParams(block);
    m_pObserver->fileTreeChanged();
    RefreshSideInfo();
    m_pObserver->parameterPanelHidden();
    SetFunctionMode(ModeCaseAnalysis);
    m_strFilePath = path;
    UpdateTitle();
    return true;
}

bool FrameState::LoadCasRecord(const CCasFile& rec, float waveSpeedL, bool refresh)
{
    const CasDataBlock& d = rec.GetCaseData();
    CBlowRecord& blow = *m_pBlowRecord;
    // Every stored curve holds 4096 samples, the most Init keeps.
    if (!blow.Init(d.density, d.waveSpeed, waveSpeedL, d.area, d.length, d.count, d.dt,
                   d.hammerWeight)) {
        RefuseBlowRecord(blow);
        m_pObserver->blowLoaded(refresh);
        return false;
    }

    CBlowRecord::ChannelSamples accelRaw{};
    CBlowRecord::ChannelSamples strainRaw{};
    CBlowRecord::ChannelFactors s1{}, s2{}, k1{}, k2{};
    const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
    const bool aa = appSettings().m_nSensorMode == 1;
    for (std::size_t k = 0; k < 4; ++k) {
        accelRaw[k] = d.accel[k].data();
        strainRaw[k] = d.strain[k].data();
        // A channel whose pair flag is 0 gets zero factors and stays empty.
        if (!aa) {
            if (d.accelPair[k] != 0) {
                s1[k] = d.accelSens[k];
                s2[k] = d.accelReplay[k];
            }
            if (d.strainPair[k] != 0) {
                k1[k] = d.strainSens[k];
                k2[k] = d.strainReplay[k];
            }
        } else if (k < 2) {
            // The a-a arrangement: accelerometers 1 and 2 give the velocity,
            // accelerometers 3 and 4 (kept in the strain positions) the
            // force.
            if (d.accelPair[k] != 0) {
                s1[k] = d.accelSens[k];
                s2[k] = d.accelReplay[k];
            }
            if (d.accelPair[k + 2] != 0) {
                k1[k] = d.accelSens[k + 2];
                k2[k] = d.accelReplay[k + 2];
            }
        }
    }
    blow.SetAccelData(accelRaw, s1, s2, none, none);
    blow.SetStrainData(strainRaw, k1, k2, none, none);
    blow.SetChannelChoices(m_nCurrentBlow, *m_pChannelSettings);
    blow.UpdateDerivedCurves();
    m_pObserver->blowLoaded(refresh);
    return true;
}
