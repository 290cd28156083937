// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The per-file state's operations on X01 record files: the open routine's
// refusal, the blow import with its loader, and Save As.
#include "FrameState.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "DataFileType.h"
#include "OpenFailure.h"
#include "FrameObserver.h"
#include "MathOperation.h"
#include "NumericGuards.h"
#include "ProgramUtils.h"
#include "TwoPairRecords.h"
#include "X01Record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <vector>

bool FrameState::ReadX01File(const std::string& /*path*/)
{
    ShowInfoBox(ReaderRefusalText(DataFileType::X01));
    // Sound or damaged, an X01 file is refused: the reader's word alone
    // reads as if another X01 file would open.
    return RefuseDamagedRecord(X01RefusalReason());
}

bool FrameState::LoadX01Blow(int mode, int /*flag*/, int blowNumber)
{
    const bool reload = blowNumber == -1;
    CX01File file;
    file.m_strPath = m_strFilePath;
    X01Record rec;
    // The reload takes the blow shown, so that an edit of its sensor
    // factors does not jump back to the first blow.
    const int index = reload ? std::max(m_nCurrentBlow, 1) - 1 : blowNumber - 1;
    if (!file.Read(rec, index)) {
        ShowInfoBox("打开X01格式文件失败！");
        return false;
    }
    if (!reload) {
        const Sensitivities accel = {rec.fAccelSens[0], rec.fAccelSens[1], 0.0f, 0.0f};
        const Sensitivities strain = {rec.fStrainSens[0], rec.fStrainSens[1], 0.0f, 0.0f};
        SetChannelSelection(true, &accel, &strain);
    }

    // The replay factors an X01 file is shown with are those of the first
    // blow.
    const ReplayPairs replay = FirstBlowReplayPairs(*m_pChannelSettings);
    const Sensitivities fileSens = {rec.fAccelSens[0], rec.fAccelSens[1], rec.fStrainSens[0], rec.fStrainSens[1]};
    const Sensitivities secondFactors = {1.0f, 1.0f, 1.0f, 1.0f};

    // The frame's pile data win over the file's; samples, interval, stamp,
    // replay factors, embedded length and project stay as read.
    const TestParamBlock& p = m_TestParams;
    rec.fAccelSens = {p.accelSensitivity[0], p.accelSensitivity[1]};
    rec.fStrainSens = {p.strainSensitivity[0], p.strainSensitivity[1]};
    rec.fTestLength = p.testLength;
    rec.fArea = p.area;
    rec.fWaveSpeed = p.waveSpeed;
    rec.fWaveSpeedL = p.overallWaveSpeed;
    rec.fJc = p.jc;
    rec.fDensity = p.density;
    if (!LoadX01Blow(rec, mode, replay.accel, replay.strain, fileSens, secondFactors)) {
        // The emptied record is drawn instead of the blow it replaced.
        m_pObserver->redrawNeeded();
        return false;
    }

    if (!reload) {
        CTestInfo info = m_TestInfo;
        info.m_strProjectName = rec.strProject;
        info.m_nBlowCount = file.m_nBlowCount;
        if (rec.bDated)
            SetUtcStampTexts(info, rec.tStamp);
        else
            info.SetUndated();
        SetTestInfo(info);
    }

    TestParamBlock block = m_TestParams;
    // The block holds the pile below the gauges at 8216 and the embedded
    // length at 8322; the file has no field for the whole pile.
    block.pileLength = rec.fTestLength;
    block.embeddedLength = rec.fEmbeddedLength;
    block.testLength = rec.fTestLength;
    block.area = rec.fArea;
    block.waveSpeed = rec.fWaveSpeed;
    block.overallWaveSpeed = rec.fWaveSpeedL;
    block.jc = rec.fJc;
    block.accelSensitivity = {rec.fAccelSens[0], rec.fAccelSens[1], 0.0f, 0.0f};
    block.accelReplay = {rec.fAccelReplay[0], rec.fAccelReplay[1], 0.0f, 0.0f};
    block.strainSensitivity = {rec.fStrainSens[0], rec.fStrainSens[1], 0.0f, 0.0f};
    block.strainReplay = {rec.fStrainReplay[0], rec.fStrainReplay[1], 0.0f, 0.0f};
    block.density = rec.fDensity;
    block.dropHeight = CCaseCalc::kHammerNotGiven;
    block.hammerWeight = CCaseCalc::kHammerNotGiven;
    block.testTime = rec.bDated ? LocalStampOfReading(rec.tStamp) : 0;
    SetTwoPairDefaults(block);
    ApplyTestParams(block);
    RefreshReloadedBlow();
    return true;
}

bool FrameState::LoadX01Blow(const X01Record& rec, int mode, const std::array<float, 2>& accelReplay,
                             const std::array<float, 2>& strainReplay, const Sensitivities& fileSens,
                             const Sensitivities& secondFactors)
{
    // The record stores the strain gauges before the accelerometers.
    const TwoPairData pairs{{rec.fCh[2], rec.fCh[3]}, {rec.fAccelSens[0], rec.fAccelSens[1]},
                            {rec.fCh[0], rec.fCh[1]}, {rec.fStrainSens[0], rec.fStrainSens[1]},
                            {rec.fHeard[2], rec.fHeard[3]}, {rec.fHeard[0], rec.fHeard[1]}};
    const bool initialised = m_pBlowRecord->Init(rec.fDensity, rec.fWaveSpeedL, rec.fWaveSpeedL, rec.fArea,
                                                 rec.fTestLength, X01Record::kSamples,
                                                 static_cast<float>(rec.nIntervalUs) / 1000.0f, 1.0f);
    return LoadTwoPairBlow(initialised, pairs, mode, {accelReplay, strainReplay}, fileSens, secondFactors);
}

bool FrameState::SaveAsX01File(const std::string& path, int strainA, int strainB, int accelA, int accelB)
{
    const CBlowRecord& blow = *m_pBlowRecord;
    const TestParamBlock& p = m_TestParams;
    X01Record rec;
    rec.fStrainReplay = {1.0f, 1.0f};
    rec.fAccelReplay = {1.0f, 1.0f};
    // The file keeps factors, not sensitivities.
    rec.fStrainSens = {static_cast<float>(1000.0 / static_cast<double>(p.strainSensitivity[0])),
                       static_cast<float>(1000.0 / static_cast<double>(p.strainSensitivity[1]))};
    rec.fAccelSens = {static_cast<float>(1000.0 / (static_cast<double>(p.accelSensitivity[0]) * 9.8)),
                      static_cast<float>(1000.0 / (static_cast<double>(p.accelSensitivity[1]) * 9.8))};
    rec.fTestLength = p.testLength;
    rec.fEmbeddedLength = p.embeddedLength;
    rec.fArea = p.area * 1000.0f;
    rec.fModulus = p.density * p.waveSpeed * p.waveSpeed / 1000.0f;
    rec.fDensity = p.density * 9.81f / 1000.0f;
    rec.fWaveSpeed = p.waveSpeed * 1000.0f;
    rec.fWaveSpeedL = p.overallWaveSpeed * 1000.0f;
    rec.fJc = p.jc;
    // The file stores the reading of the test's clock, as the side panel
    // shows it.
    const std::time_t stamp = ShownTestReadingAsUtc();
    rec.tStamp = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        stamp, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    // An undated record is written undated, never dated by its saving.
    rec.bDated = m_TestInfo.IsDated();
    const int count = blow.GetCount();
    // 1024 samples span the whole blow, so their interval is the blow's
    // stretched by count / 1024; the velocity is summed with it too.
    const float dt = blow.GetDt() * static_cast<float>(count) / 1024.0f;
    rec.nIntervalUs = NearestWholeUsI16(static_cast<double>(dt) * 1000.0);
    rec.strProject = m_TestInfo.m_strProjectName;

    const bool aa = appSettings().m_nSensorMode == 1;
    for (int i = 0; i < X01Record::kSamples; ++i) {
        const int j = ResampledIndex(i, count, X01Record::kSamples);
        const auto k = static_cast<std::size_t>(i);
        rec.fCh[0][k] = StrainSampleAt(blow, strainA, j, aa) / 1000.0f;
        rec.fCh[1][k] = StrainSampleAt(blow, strainB, j, aa) / 1000.0f;
        rec.fCh[2][k] = AccelSampleOver(blow, accelA, i, count, X01Record::kSamples);
        rec.fCh[3][k] = AccelSampleOver(blow, accelB, i, count, X01Record::kSamples);
    }
    CX01File file;
    return file.Write(rec, path, 0);
}
