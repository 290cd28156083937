// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Switching between the blows of the open record, and loading the current
// blow again after the sensor factors were edited.
#include "FrameState.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "BlowFault.h"
#include "CBlowRecord.h"
#include "CCasFile.h"
#include "CChannelSettings.h"
#include "CQtvFile.h"
#include "CVmdFile.h"
#include "DataFileType.h"
#include "DateText.h"
#include "FrameObserver.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "TwoPairRecords.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace {

// The four replay factors of one kind for a channel choice: the chosen
// channel alone, or the first pair for "both".
std::array<float, 4> ReplayByChoice(int choice, const CChannelSettings& settings, int blowIndex, int firstTable)
{
    const auto table = [&](int k) { return settings.GetBlowAdjustFactor(blowIndex, firstTable + k); };
    switch (choice) {
    case 1:
        return {table(0), 0.0f, 0.0f, 0.0f};
    case 2:
        return {0.0f, table(1), 0.0f, 0.0f};
    case 3:
        return {0.0f, 0.0f, table(2), 0.0f};
    case 4:
        return {0.0f, 0.0f, 0.0f, table(3)};
    default:
        return {table(0), table(1), 0.0f, 0.0f};
    }
}

void ShowFileMoved()
{
    if (g_UiLanguage == 1)
        ShowMessage("File Moved!", "Error", MsgBox::MB_OK);
    else
        ShowMessage("请检查您打开的文件的位置是否被移动！", "Tarvex", MsgBox::MB_OK);
}

} // namespace

void FrameState::ApplyKeptEdits(VmdBlowHeader& h, const TestParamBlock& p)
{
    h.pileLength = p.pileLength;
    h.testLength = p.testLength;
    h.embeddedLength = p.embeddedLength;
    h.area = p.area;
    h.waveSpeed = p.waveSpeed * 1000.0f;
    h.overallWaveSpeed = p.overallWaveSpeed * 1000.0f;
    // Both density fields: the plain load reads one, the reload the other.
    h.density = p.density;
    h.secondDensity = p.density;
    h.jc = p.jc;
    h.dropHeight = p.dropHeight;
    h.hammerWeight = p.hammerWeight;
    h.accelReplay = p.accelReplay;
    h.strainReplay = p.strainReplay;
}

bool FrameState::SelectHammerBlow(int blow, int flag)
{
    if (m_TestInfo.m_nBlowCount == 1 || m_bSaving)
        return false;
    if (m_bVmdxSaved) {
        // The saved file is rewritten in place by the next save, blow by
        // the slot it was written to: the blow shown stays until the record
        // is opened again. Said once, so that a key held down is no row of
        // messages.
        if (blow != m_nCurrentBlow && !m_bSwitchHeldTold) {
            m_bSwitchHeldTold = true;
            ShowInfoBox(g_UiLanguage == 1
                            ? "The record was saved as a VMDX file: open it again to show another blow. Blow "
                                  + std::to_string(m_nCurrentBlow) + " stays shown."
                            : "记录已保存为VMDX文件：请重新打开文件后再显示其他锤。当前仍显示第"
                                  + std::to_string(m_nCurrentBlow) + "锤。");
        }
        return false;
    }
    // A private copy of the record switches with its own settings.
    const ThreadSettingsScope own(m_pOwnSettings.get());
    // The loaders read the channel choices of the current blow, so the
    // blow is current while it loads and only stays so when it loaded.
    const int previous = m_nCurrentBlow;
    bool loaded = false;
    switch (DataFileType::GetPathType(m_strFilePath)) {
    case DataFileType::Vmd:
        return SwitchVmdBlow(blow, false, 0);
    case DataFileType::X01:
        m_nCurrentBlow = blow;
        loaded = LoadX01Blow(0, flag, blow);
        break;
    case DataFileType::W01:
        // Its blows are saved one at a time: the waves edited on the blow
        // shown go with it, so the engineer is asked first (a blow just
        // deleted takes its edits along).
        if (blow != previous && IsBlowValid(previous) && ShownWavesEdited()
            && !m_pObserver->mayDropShownWaves(blow))
            return false;
        m_nCurrentBlow = blow;
        loaded = LoadW01Blow(0, flag, blow);
        break;
    default:
        return false;
    }
    if (!loaded)
        m_nCurrentBlow = previous;
    return loaded;
}

bool FrameState::ReloadHammerBlow(int blow, int kind, int flag)
{
    switch (DataFileType::GetPathType(m_strFilePath)) {
    case DataFileType::Vmd:
        return SwitchVmdBlow(blow, true, kind);
    case DataFileType::Qtv:
        return ReloadQtvBlow(1, flag);
    case DataFileType::CaseResult:
        return ReloadCasBlow(1, flag);
    case DataFileType::X01:
        return LoadX01Blow(1, flag, -1);
    case DataFileType::W01:
        return LoadW01Blow(1, flag, -1);
    default:
        return false;
    }
}

bool FrameState::SwitchVmdBlow(int blow, bool reload, int kind)
{
    CVmdFile file;
    // The reader takes blow 0 for blow 1; here it is a blow the record does
    // not have.
    if (blow < 1 || !file.Read(m_strFilePath, blow)) {
        ShowFileMoved();
        return false;
    }
    if (DataFileType::HasListedExtension(m_strFilePath, "VMD3"))
        file.ReadVmd3Clock();
    // A damaged blow is said and marked; the blow shown stays.
    if (const std::string fault = file.BlowFault(); !fault.empty()) {
        MarkDamagedBlow(blow);
        ShowInfoBox(blowfault::MarkedInvalid(m_strFilePath, blow, blow, fault));
        m_pObserver->redrawNeeded();
        return false;
    }
    // The waves the engineer edited stay with their blow: kept before the
    // record takes another (or the same blow again from its file).
    if (!reload)
        KeepShownWaves();
    // The loader reads the new blow's channel choices; a blow the record
    // refuses leaves the previous blow number current.
    const int previous = m_nCurrentBlow;
    m_nCurrentBlow = blow;
    VmdBlowHeader& h = file.GetBlowHeader();
    if (!reload) {
        const Sensitivities accel = h.accelSensitivity;
        const Sensitivities strain = h.strainSensitivity;
        SetChannelSelection(true, &accel, &strain);
    }

    CChannelSettings& settings = *m_pChannelSettings;
    const int index = blow - 1;
    const bool vmdx = DataFileType::HasListedExtension(m_strFilePath, "VMDX");
    // The blow shown is loaded again after an edit: what the engineer
    // committed wins over what its file says.
    const bool again = reload || blow == previous;
    // The pile ID shown: the file's, or the frame's own text where the
    // frame's wins. The frame's is kept as it is: through the header's
    // field (cut to leave room for a terminator) an ID that fills the
    // field's 20 bytes would lose its last one.
    std::optional<std::string> framePileId;
    if (vmdx && !again) {
        // A .VMDX blow was written with its own settings; those the
        // engineer committed for it since win.
        if (const TestParamBlock* kept = GetKeptBlowEdits(blow))
            ApplyKeptEdits(h, *kept);
        settings.SetEmbeddedLengthAt(index, h.embeddedLength);
    } else {
        // Other records keep per-blow settings in the channel settings and
        // the pile section in the parameter block, not in the blow headers.
        if (appSettings().m_nSensorMode == 1) {
            PlaceBlowReplayFactors(h, index);
        } else {
            h.accelReplay = ReplayByChoice(settings.GetBlowAccelChoice(index), settings, index, 0);
            h.strainReplay = ReplayByChoice(settings.GetBlowStrainChoice(index), settings, index, 4);
        }
        SetAnsiField(h.pileId, m_TestInfo.m_strPileId);
        framePileId = m_TestInfo.m_strPileId;
        const TestParamBlock& p = m_TestParams;
        h.area = p.area;
        h.waveSpeed = p.waveSpeed * 1000.0f;
        h.overallWaveSpeed = p.overallWaveSpeed * 1000.0f;
        h.secondDensity = p.density;
        h.pileLength = settings.GetBlowPileLength(index);
        h.testLength = settings.GetBlowTestLength(index);
        h.embeddedLength = settings.GetBlowEmbeddedLength(index);
        h.jc = settings.GetBlowJc(index);
        if (vmdx) {
            // The store keeps the first blow's lengths for every blow of a
            // .VMDX record; the block holds the shown blow's.
            h.pileLength = p.pileLength;
            h.testLength = p.testLength;
            h.embeddedLength = p.embeddedLength;
            h.jc = p.jc;
        }
    }

    // The sensors are the record's: every blow is shown with the
    // sensitivities the panel shows (and Save As VMDX writes into every
    // blow). A blow's samples are read with the sensitivities they were
    // recorded with, and the block's then rescale them (RefreshAfterLoad);
    // the reload keeps the samples it holds and takes the new ones at once.
    const CChannelSettings::Factors& sens = settings.GetAdjustFactors();
    if (reload) {
        for (std::size_t i = 0; i < 4; ++i) {
            h.accelSensitivity[i] = sens[i];
            h.strainSensitivity[i] = sens[4 + i];
        }
    }

    bool loaded = false;
    if (!reload) {
        NormaliseVmdChannelCodes(file);
        loaded = LoadVmdBlow(file, false);
    } else {
        // The sensor arrangement was settled when the record was read.
        if (m_nRecordKind == 3) {
            const bool pairsOfAccelerometers = file.HoldsAccelerometerPairs();
            h.channelCodes = pairsOfAccelerometers ? std::array<std::int32_t, 4>{1, 1, 1, 1}
                                                   : std::array<std::int32_t, 4>{1, 1, 0, 0};
        }
        loaded = LoadVmdBlowKind(file, kind, false);
    }
    if (!loaded) {
        m_nCurrentBlow = previous;
        return false;
    }
    // A blow edited before shows its waves as it was left.
    if (!reload && ShowKeptWaves(blow))
        m_pObserver->blowLoaded(false);

    CTestInfo info = m_TestInfo;
    info.m_strTestTime = StampTimeText(h.testTime, StampClock::Local);
    info.m_nBlowCount = file.GetTestInfo().blowCount;
    info.m_strPileId = framePileId ? *framePileId : AnsiFieldText(h.pileId);
    SetTestInfo(info);

    TestParamBlock block = m_TestParams;
    block.pileLength = h.pileLength;
    block.testLength = h.testLength;
    block.embeddedLength = h.embeddedLength;
    block.area = h.area;
    block.waveSpeed = h.waveSpeed / 1000.0f;
    block.overallWaveSpeed = h.overallWaveSpeed / 1000.0f;
    block.jc = h.jc;
    block.density = h.secondDensity;
    block.dropHeight = h.dropHeight;
    block.hammerWeight = h.hammerWeight;
    block.ratedEnergy = h.dropHeight * h.hammerWeight;
    block.testTime = h.testTime;
    const bool aa = appSettings().m_nSensorMode == 1;
    for (std::size_t i = 0; i < 4; ++i) {
        block.accelSensitivity[i] = sens[i];
        block.accelReplay[i] = h.accelReplay[i];
        block.accelPair[i] = h.channelCodes[i] != 0;
        block.strainSensitivity[i] = sens[4 + i];
        block.strainReplay[i] = h.strainReplay[i];
        block.strainPair[i] = !aa && h.channelCodes[i] != 0;
    }
    block.perimeter = kPerimeterNotGiven;
    block.ratio = 0.02f;
    SetSectionParams(file.GetSectionShape(), file.GetSectionDims(), block);
    ApplyTestParams(block);

    RefreshAfterLoad();
    const bool refreshPanel = reload || m_nFunctionMode != ModePileDriving;
    const bool clearSelection = reload ? m_nFunctionMode == ModeOriginalWaves : m_nFunctionMode != ModePileDriving;
    if (refreshPanel)
        RefreshSideInfo();
    if (clearSelection) {
        m_pBlowRecord->SelectCurve('N', 0);
        m_pObserver->redrawNeeded();
    }
    return true;
}

bool FrameState::ReloadQtvBlow(int mode, int /*unused*/)
{
    CQtvFile rec;
    if (!rec.Read(m_strFilePath)) {
        ShowMessage(ReaderRefusalText(DataFileType::Qtv), "Error", MsgBox::MB_OK);
        return false;
    }

    // A QTV file holds one blow: its replay factors are those of blow 1.
    const ReplayPairs replay = FirstBlowReplayPairs(*m_pChannelSettings);

    // The file's sensitivities go along as the alternative factors; the
    // frame's pile data and sensitivities win.
    const Sensitivities fileSens = {rec.m_fAccelSensitivity[0], rec.m_fAccelSensitivity[1],
                                    rec.m_fStrainSensitivity[0], rec.m_fStrainSensitivity[1]};
    const TestParamBlock& p = m_TestParams;
    rec.m_fAccelSensitivity = {p.accelSensitivity[0], p.accelSensitivity[1]};
    rec.m_fStrainSensitivity = {p.strainSensitivity[0], p.strainSensitivity[1]};
    rec.m_fTestLength = p.pileLength;
    rec.m_fArea = p.area;
    rec.m_fWaveSpeed = p.waveSpeed;
    rec.m_fOverallWaveSpeed = p.overallWaveSpeed;
    rec.m_fDensity = p.density;
    rec.m_fDensity2 = p.density;
    rec.m_fJc = p.jc;
    if (!LoadQtvBlow(rec, mode, replay.accel, replay.strain, fileSens, {1.0f, 1.0f, 1.0f, 1.0f})) {
        // The emptied record is drawn instead of the blow it replaced.
        m_pObserver->redrawNeeded();
        return false;
    }
    // The pages draw the blow as it was read again, with its one length.
    m_pObserver->blowLoaded(false);

    TestParamBlock block = m_TestParams;
    block.pileLength = rec.m_fTestLength;
    block.embeddedLength = rec.m_fTestLength;
    block.testLength = rec.m_fTestLength;
    block.dropHeight = rec.m_fDropHeight;
    block.hammerWeight = rec.m_fHammerWeight;
    block.ratedEnergy = rec.m_fRatedEnergy;
    // The test time stays the record's: a reload is no new test, and the
    // clock's time would date a copy of an undated record by its saving.
    block.density = rec.m_fDensity2;
    block.area = rec.m_fArea;
    block.waveSpeed = rec.m_fWaveSpeed;
    block.overallWaveSpeed = rec.m_fOverallWaveSpeed;
    block.jc = rec.m_fJc;
    block.accelSensitivity = {rec.m_fAccelSensitivity[0], rec.m_fAccelSensitivity[1], 0.0f, 0.0f};
    block.strainSensitivity = {rec.m_fStrainSensitivity[0], rec.m_fStrainSensitivity[1], 0.0f, 0.0f};
    SetTwoPairDefaults(block);
    ApplyTestParams(block);
    RefreshReloadedBlow();
    return true;
}

bool FrameState::ReloadCasBlow(int /*mode*/, int /*unused*/)
{
    // About 165 kB: on the heap.
    const auto rec = std::make_unique<CCasFile>();
    if (!rec->Read(m_strFilePath))
        return false;

    // The record's pair flags win where they choose a channel; the current
    // blow's choices then go back into the flags the loader reads.
    CChannelSettings& settings = *m_pChannelSettings;
    const int index = m_nCurrentBlow - 1;
    int accelChoice = 0;
    int strainChoice = 0;
    SyncChannelPairs(rec->GetCaseData(), accelChoice, strainChoice, PairsFromFlags);
    if (accelChoice != 0 || strainChoice != 0) {
        settings.SetBlowChannelPairs(index, accelChoice != 0 ? accelChoice : settings.GetBlowAccelChoice(index),
                                     strainChoice != 0 ? strainChoice : settings.GetBlowStrainChoice(index));
    }
    accelChoice = settings.GetBlowAccelChoice(index);
    strainChoice = settings.GetBlowStrainChoice(index);
    SyncChannelPairs(rec->GetCaseData(), accelChoice, strainChoice, PairsToFlags);
    if (!LoadCasRecord(*rec, m_TestParams.overallWaveSpeed, false))
        return false;
    RefreshReloadedBlow();
    return true;
}
