// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The reader of VMD-family records (.VMD, .VMD2, .VMD3, .VMDX).
#include "FrameState.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "BlowFault.h"
#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "CVmdFile.h"
#include "DataFileType.h"
#include "DateText.h"
#include "FrameObserver.h"
#include "PileParamCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

bool FrameState::ReadVmdFile(const std::string& path)
{
    CVmdFile file;
    if (!file.Read(path, 0)) {
        m_strRecordFault = file.GetFault();
        ShowVmdFileError();
        return false;
    }
    const VmdBlowHeader& h = file.GetBlowHeader();
    std::int32_t kind = file.GetKind();
    // Only the kinds with two force pairs may carry force channels in pairs
    // 3 and 4. Checked before anything changes, so that a refused file
    // leaves the open record as it was.
    if (kind != 3 && kind != 4 && (h.channelCodes[2] == 1 || h.channelCodes[3] == 1)) {
        const std::string k = std::to_string(kind);
        m_strRecordFault = g_UiLanguage == 1
                               ? "a force channel in pair 3 or 4, which a record of kind " + k + " does not have"
                               : "第 3 或第 4 对通道为力通道，而类型 " + k + " 的记录没有这两对力通道";
        ShowVmdFileError();
        return false;
    }
    // A damaged blow is never shown as a result: the record opens at its
    // first sound blow with the damaged ones before it marked invalid, and
    // a record without a sound blow is refused with blow 1's reason.
    // The reader has refused a count below 1 or above what a record holds.
    const int blowCount = file.GetTestInfo().blowCount;
    int first = 1;
    const std::string firstFault = file.BlowFault();
    std::string fault = firstFault;
    while (!fault.empty()) {
        if (first >= blowCount)
            return RefuseDamagedRecord(blowCount == 1 ? firstFault : blowfault::OfBlow(1, firstFault));
        ++first;
        if (!file.Read(path, first)) {
            m_strRecordFault = blowfault::OfBlow(first, file.GetFault());
            ShowVmdFileError();
            return false;
        }
        fault = file.BlowFault();
    }
    if (DataFileType::HasListedExtension(path, "VMD3"))
        file.ReadVmd3Clock();
    // A date no test has is refused, naming it: 0, a clock never set, would
    // open as 1 January 1970, and the side panel and every writer hold only
    // the dates of the table of ranges.
    for (const auto& [which, stamp] : {std::pair{PileParam::TestDate, file.GetTestInfo().testDate},
                                       std::pair{PileParam::ConstructionDate, file.GetTestInfo().constructionDate}}) {
        if (std::string date = StampFault(which, stamp, StampClock::Local); !date.empty()) {
            m_strRecordFault = std::move(date);
            ShowVmdFileError();
            return false;
        }
    }
    m_DamagedBlows.clear();
    // Edits kept for the blows of the record read before, values and waves.
    m_KeptBlowEdits.clear();
    ForgetKeptWaves();
    if (first > 1) {
        for (int blow = 1; blow < first; ++blow)
            m_DamagedBlows.push_back(blow);
        ShowInfoBox(blowfault::MarkedInvalid(path, 1, first - 1, firstFault));
    }

    m_bFileLoaded = true;
    // The open routine has set the path already; a caller loading file
    // after file gets it too, so that blow switching reads this record.
    m_strFilePath = path;
    if (kind == 3) {
        NormaliseVmdChannelCodes(file);
    } else if (kind == 4) {
        appSettings().m_nSensorMode = 1;
    } else {
        if (kind != -1)
            kind = 2;
        appSettings().m_nSensorMode = 0;
    }
    m_nRecordKind = kind;
    // The step an engineer gave the pile-driving groups before the record
    // was saved groups its blows again.
    m_fDrivingStep = file.GetDrivingStep();
    m_DrivingEnds = file.GetDrivingEnds();
    // A kept step no step has, or one longer than the pile, would make one
    // group of the whole drive: it is left out, and the groups come from
    // the blows.
    std::optional<float> refusedStep = file.GetRefusedDrivingStep();
    const bool pileGiven = PileParamCheck::Range(PileParam::PileLength).Holds(h.pileLength);
    if (pileGiven && m_fDrivingStep > h.pileLength) {
        refusedStep = m_fDrivingStep;
        m_fDrivingStep = 0.0f;
        m_DrivingEnds.reset();
    }
    if (refusedStep) {
        const PileParamRange step = PileParamCheck::Range(PileParam::DrivingStep);
        const std::string value = PileParamCheck::Number(*refusedStep) + " m";
        const std::string low = PileParamCheck::Number(step.low);
        const std::string high = PileParamCheck::Number(pileGiven ? h.pileLength : step.high) + " m";
        ShowInfoBox(g_UiLanguage == 1
                        ? "The pile-driving increment the record keeps, " + value + ", is left out (a step has "
                              + low + " to " + high + (pileGiven ? ", the pile's length" : "")
                              + "); the groups are made from the blows."
                        : "记录保存的入土桩长增量 " + value + " 未被采用（增量为 " + low + " 至 " + high
                              + (pileGiven ? "，即桩长" : "") + "）；分组按锤击确定。");
    }

    // Every blow starts with blow 1's settings; the engineer edits them per
    // blow later.
    CChannelSettings& settings = *m_pChannelSettings;
    CChannelSettings::Factors replay{};
    CChannelSettings::Factors sensitivities{};
    for (std::size_t i = 0; i < 4; ++i) {
        replay[i] = std::fabs(h.accelReplay[i]);
        replay[4 + i] = std::fabs(h.strainReplay[i]);
        sensitivities[i] = h.accelSensitivity[i];
        sensitivities[4 + i] = h.strainSensitivity[i];
    }
    settings.SetBlowAdjustFactors(0, replay);
    settings.SetBlowEmbeddedLength(0, h.embeddedLength);
    settings.SetBlowTestLength(0, h.testLength);
    settings.SetBlowPileLength(0, h.pileLength);
    settings.SetBlowJc(0, h.jc);
    settings.SetBlowChannelPairs(0, 0, 0);
    settings.SetAdjustFactors(sensitivities);

    // The record shows its first sound blow; its channel choices are the
    // blow's.
    m_nCurrentBlow = first;
    LoadVmdBlow(file, true);
    // The new record's parameters are checked against the blow just read
    // and applied to it, not to the CASE computation of the file shown
    // before: the original waves are shown first.
    const bool wasShowingWaves = m_nFunctionMode == ModeOriginalWaves;
    if (!wasShowingWaves)
        SetFunctionMode(ModeOriginalWaves);

    const VmdTestInfo& fi = file.GetTestInfo();
    CTestInfo info;
    info.m_strProjectName = AnsiFieldText(fi.projectName);
    info.m_strTestCompany = AnsiFieldText(fi.testCompany);
    info.m_strOperator = AnsiFieldText(fi.operatorName);
    info.m_strConstructionDate = StampDateText(fi.constructionDate, StampClock::Local);
    info.m_strTestDate = StampDateText(fi.testDate, StampClock::Local);
    info.m_nBlowCount = fi.blowCount;
    info.m_strPileId = AnsiFieldText(h.pileId);
    // The file's instrument field is not trusted: the frame keeps its own.
    info.m_strInstrumentModel = m_TestInfo.m_strInstrumentModel;
    info.m_strTestTime = StampTimeText(h.testTime, StampClock::Local);
    SetTestInfo(info);

    TestParamBlock block;
    block.pileLength = h.pileLength;
    block.embeddedLength = h.embeddedLength;
    block.testLength = h.testLength;
    block.area = h.area;
    block.waveSpeed = h.waveSpeed / 1000.0f;
    block.overallWaveSpeed = h.overallWaveSpeed / 1000.0f;
    block.jc = h.jc;
    const bool aa = appSettings().m_nSensorMode == 1;
    const std::array<std::int32_t, 4>& codes = file.GetBlowHeader().channelCodes;
    for (std::size_t i = 0; i < 4; ++i) {
        block.accelSensitivity[i] = h.accelSensitivity[i];
        block.accelReplay[i] = std::fabs(h.accelReplay[i]);
        block.accelPair[i] = codes[i] != 0;
        block.strainSensitivity[i] = h.strainSensitivity[i];
        block.strainReplay[i] = std::fabs(h.strainReplay[i]);
        // In the a-a arrangement there are no strain gauges.
        block.strainPair[i] = !aa && codes[i] != 0;
    }
    block.density = h.density;
    block.ratio = 0.02f;
    block.ratedEnergy = h.dropHeight * h.hammerWeight;
    block.dropHeight = h.dropHeight;
    block.hammerWeight = h.hammerWeight;
    block.testTime = h.testTime;
    SetSectionParams(file.GetSectionShape(), file.GetSectionDims(), block);
    ApplyTestParams(block);
    SetChannelSelection(true);

    m_pObserver->fileTreeChanged();
    RefreshSideInfo();
    // A VMDX save of the record open before must not keep blow 1 from
    // becoming current.
    m_bVmdxSaved = false;
    m_bSwitchHeldTold = false;
    SelectHammerBlow(first, 0);
    if (wasShowingWaves) {
        m_pBlowRecord->SelectCurve('N', 0);
        m_pObserver->redrawNeeded();
    }
    UpdateTitle();
    return true;
}
