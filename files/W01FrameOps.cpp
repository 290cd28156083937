// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The per-file state's operations on W01 record files: the reader, the blow
// import with its loader, and Save As.
#include "FrameState.h"

#include "AppSettings.h"
#include "BlowInitRefusal.h"
#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "CW01File.h"
#include "FileErrorMessage.h"
#include "FrameObserver.h"
#include "MathOperation.h"
#include "PaddedChannel.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kSamples = W01Blow::kSamples;


// Initialises the blow record from the record's blow block. The count is
// the largest channel count the file states, but no more than the samples
// a record holds. False when the record refuses the parameters.
bool InitBlowRecord(CBlowRecord& blow, const W01Blow& b)
{
    const int stated = std::max({b.nAccelCount[0], b.nAccelCount[1], b.nStrainCount[0], b.nStrainCount[1]});
    return blow.Init(b.fDensity, b.fWaveSpeed, b.fWaveSpeedL, b.fArea, b.fTestLength, std::min(stated, kSamples),
              b.fInterval * 1000.0f, 1.0f);
}

// The pair of replay factors a blow's channel choice leaves in use.
std::array<float, 2> AccelReplayPair(int choice, float first, float second)
{
    if (choice == 1)
        return {first, 0.0f};
    if (choice == 2)
        return {0.0f, second};
    return {first, second};
}

// Unlike the accelerometers, any strain choice other than 0 and 1 keeps
// only the second gauge.
std::array<float, 2> StrainReplayPair(int choice, float first, float second)
{
    if (choice == 1)
        return {first, 0.0f};
    if (choice == 0)
        return {first, second};
    return {0.0f, second};
}

// The stamp counts the stored wall-clock reading as UTC, so its UTC
// breakdown shows the reading as the analyser stored it.
void SetW01DateTexts(CTestInfo& info, std::int32_t stamp)
{
    const std::time_t t = stamp;
    std::tm tm{};
    if (gmtime_r(&t, &tm) == nullptr)
        return;
    const int year = tm.tm_year + 1900;
    const int month = tm.tm_mon + 1;
    const std::string y = std::to_string(year);
    const std::string m = std::to_string(month);
    const std::string d = std::to_string(tm.tm_mday);
    info.m_strTestDate = g_UiLanguage == 1 ? y + "Y" + m + "M" + d + "D" : y + "年" + m + "月" + d + "日";
    info.m_strConstructionDate = info.m_strTestDate;
    info.m_strTestTime = std::to_string(tm.tm_hour) + ":" + std::to_string(tm.tm_min) + ":"
                         + std::to_string(tm.tm_sec);
}

// The parameter words a W01 blow replaces; the rated energy stays.
void PutW01Params(TestParamBlock& p, const W01Blow& b)
{
    p.pileLength = b.fTestLength;
    p.embeddedLength = b.fTestLength;
    p.testLength = b.fTestLength;
    p.area = b.fArea;
    p.waveSpeed = b.fWaveSpeed;
    p.overallWaveSpeed = b.fWaveSpeedL;
    p.jc = b.fJc;
    p.accelSensitivity = {b.fAccelSens[0], b.fAccelSens[1], 0.0f, 0.0f};
    p.accelReplay = {1.0f, 1.0f, 0.0f, 0.0f};
    p.accelPair = {true, true, false, false};
    p.strainSensitivity = {b.fStrainSens[0], b.fStrainSens[1], 0.0f, 0.0f};
    p.strainReplay = {1.0f, 1.0f, 0.0f, 0.0f};
    p.strainPair = {true, true, false, false};
    p.perimeter = 1.0f;
    p.density = b.fDensity;
    p.ratio = 0.02f;
    p.dropHeight = 90.0f;
    p.hammerWeight = 90.0f;
    p.testTime = b.tStamp;
    p.sectionShape = 2;
    p.sectionDims = {1.0f, 1.0f, 0.1f, 0.0f};
}

// Sample i of 1024 taken from a blow of count samples: every sample for
// 1024, every fourth for 4096, each twice for 512.
int SourceIndex(int i, int count)
{
    const std::int64_t j = static_cast<std::int64_t>(count) * i / kSamples;
    return static_cast<int>(std::min<std::int64_t>(j, count - 1));
}

// Sample j of a channel's curve; 0 for a channel outside 0..3 or without
// the curve.
float AccelValue(const CBlowRecord& rec, int channel, int j)
{
    const CAccelChannel* ch = rec.GetAccelChannel(channel);
    return ch != nullptr ? ch->GetAccelCurve()->GetSeries()->ValueAt(j) : 0.0f;
}

float StrainValue(const CBlowRecord& rec, int channel, int j, bool equivalent)
{
    const CStrainChannel* ch = rec.GetStrainChannel(channel);
    if (ch == nullptr)
        return 0.0f;
    const CCurveRef* curve = equivalent ? ch->GetEquivalentStrainCurve() : ch->GetStrainCurve();
    return curve != nullptr ? curve->GetSeries()->ValueAt(j) : 0.0f;
}

// The file keeps 1000 / sensitivity; a sensitivity of 0 has no finite
// factor.
float StrainFactor(float sensitivity)
{
    if (sensitivity == 0.0f)
        return std::numeric_limits<float>::infinity();
    return static_cast<float>(1000.0 / static_cast<double>(sensitivity));
}

} // namespace

bool FrameState::ReadW01File(std::string path)
{
    CW01File file;
    file.m_strPath = path;
    const auto rec = std::make_unique<W01Record>();
    if (!file.Read(*rec, 1))
        return false;
    const W01Blow& b = rec->blow;

    m_bFileLoaded = true;
    m_strFilePath = path;
    appSettings().m_nSensorMode = 0;
    m_pChannelSettings->SetBlowChannelPairs(0, 0, 0);
    // The blow tree holds no more blows than the per-blow tables.
    ResetHammerMarks(std::min(rec->info.nBlowCount, CChannelSettings::kMaxBlows));
    // The loader reads the current blow's channel choices.
    m_nCurrentBlow = 1;
    LoadW01Record(*rec);

    CTestInfo info;
    info.m_strProjectName = rec->info.strProject;
    info.m_strTestCompany = "VELMARIS";
    info.m_strOperator = "VOSKEL";
    info.m_nBlowCount = rec->info.nBlowCount;
    info.m_strPileId = rec->info.strPileId;
    info.m_strInstrumentModel = m_TestInfo.m_strInstrumentModel;
    SetW01DateTexts(info, b.tStamp);
    SetTestInfo(info);

    TestParamBlock block = m_TestParams;
    PutW01Params(block, b);
    ApplyTestParams(block);
    SetChannelSelection(true);

    m_pObserver->fileTreeChanged();
    m_nRecordKind = 0;
    RefreshSideInfo();
    if (m_nFunctionMode != ModeOriginalWaves) {
        SetFunctionMode(ModeOriginalWaves);
    } else {
        m_pBlowRecord->SelectCurve('N', 0);
        m_pObserver->redrawNeeded();
    }
    RefreshAfterLoad();
    UpdateTitle();
    return true;
}

bool FrameState::LoadW01Blow(int mode, int /*flag*/, int blowNumber)
{
    CW01File file;
    file.m_strPath = m_strFilePath;
    const auto rec = std::make_unique<W01Record>();
    // -1: the reload after an edit of the sensor factors, of the blow shown.
    const int n = blowNumber == -1 ? std::max(m_nCurrentBlow, 1) : blowNumber;
    if (!file.Read(*rec, n)) {
        ShowInfoBox(g_UiLanguage == 1 ? "W01 File Not Open" : "W01 文件打开失败");
        return false;
    }
    W01Blow& b = rec->blow;
    if (blowNumber != -1) {
        const Sensitivities accel{b.fAccelSens[0], b.fAccelSens[1], 0.0f, 0.0f};
        const Sensitivities strain{b.fStrainSens[0], b.fStrainSens[1], 0.0f, 0.0f};
        SetChannelSelection(true, &accel, &strain);
    }

    // The replay factors are always those of the first blow.
    const CChannelSettings& settings = *m_pChannelSettings;
    const std::array<float, 2> accelReplay = AccelReplayPair(
        settings.GetBlowAccelChoice(0), settings.GetBlowAdjustFactor(0, 0), settings.GetBlowAdjustFactor(0, 1));
    const std::array<float, 2> strainReplay = StrainReplayPair(
        settings.GetBlowStrainChoice(0), settings.GetBlowAdjustFactor(0, 4), settings.GetBlowAdjustFactor(0, 5));
    const Sensitivities fileSens{b.fAccelSens[0], b.fAccelSens[1], b.fStrainSens[0], b.fStrainSens[1]};
    const Sensitivities secondFactors{1.0f, 1.0f, 1.0f, 1.0f};

    // The pile data and sensitivities in use stay; the samples, interval,
    // stamp and counts come from the file.
    const TestParamBlock& p = m_TestParams;
    b.fAccelSens = {p.accelSensitivity[0], p.accelSensitivity[1]};
    b.fStrainSens = {p.strainSensitivity[0], p.strainSensitivity[1]};
    b.fArea = p.area;
    b.fWaveSpeed = p.waveSpeed;
    b.fWaveSpeedL = p.overallWaveSpeed;
    b.fTestLength = p.testLength;
    b.fDensity = p.density;
    b.fJc = p.jc;
    if (!LoadW01Blow(*rec, mode, accelReplay, strainReplay, fileSens, secondFactors)) {
        // The emptied record is drawn instead of the blow it replaced.
        m_pObserver->redrawNeeded();
        return false;
    }

    if (blowNumber != -1) {
        CTestInfo info = m_TestInfo;
        info.m_strProjectName = rec->info.strProject;
        info.m_nBlowCount = rec->info.nBlowCount;
        SetW01DateTexts(info, b.tStamp);
        SetTestInfo(info);
    }
    TestParamBlock block = m_TestParams;
    PutW01Params(block, b);
    ApplyTestParams(block);

    RefreshAfterLoad();
    RefreshSideInfo();
    if (m_nFunctionMode == ModeOriginalWaves) {
        m_pBlowRecord->SelectCurve('N', 0);
        m_pObserver->redrawNeeded();
    }
    return true;
}

bool FrameState::LoadW01Record(const W01Record& rec)
{
    CBlowRecord& blow = *m_pBlowRecord;
    const W01Blow& b = rec.blow;
    if (!InitBlowRecord(blow, b)) {
        RefuseBlowRecord(blow);
        m_pObserver->blowLoaded(true);
        return false;
    }
    const int count = blow.GetCount();
    const PaddedChannel a1(b.fCh[0], count);
    const PaddedChannel a2(b.fCh[1], count);
    const PaddedChannel e1(b.fCh[2], count);
    const PaddedChannel e2(b.fCh[3], count);
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    blow.SetAccelData({a1.data(), a2.data(), nullptr, nullptr}, {b.fAccelSens[0], b.fAccelSens[1], 0.0f, 0.0f},
                      {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
    blow.SetStrainData({e1.data(), e2.data(), nullptr, nullptr},
                       {b.fStrainSens[0], b.fStrainSens[1], 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
    blow.SetChannelChoices(m_nCurrentBlow, *m_pChannelSettings);
    blow.UpdateDerivedCurves();
    m_pObserver->blowLoaded(true);
    return true;
}

bool FrameState::LoadW01Blow(const W01Record& rec, int mode, const std::array<float, 2>& accelReplay,
                             const std::array<float, 2>& strainReplay, const Sensitivities& fileSens,
                             const Sensitivities& secondFactors)
{
    CBlowRecord& blow = *m_pBlowRecord;
    const W01Blow& b = rec.blow;
    if (!InitBlowRecord(blow, b)) {
        RefuseBlowRecord(blow);
        return false;
    }
    const int count = blow.GetCount();
    const PaddedChannel a1(b.fCh[0], count);
    const PaddedChannel a2(b.fCh[1], count);
    const PaddedChannel e1(b.fCh[2], count);
    const PaddedChannel e2(b.fCh[3], count);
    LoadTwoPairChannels(blow, mode, {a1.data(), a2.data()}, {e1.data(), e2.data()},
                        {b.fAccelSens[0], b.fAccelSens[1]}, {b.fStrainSens[0], b.fStrainSens[1]}, accelReplay, strainReplay,
                        fileSens, secondFactors);
    blow.SetChannelChoices(m_nCurrentBlow, *m_pChannelSettings);
    blow.UpdateDerivedCurves();
    return true;
}

bool FrameState::SaveAsW01File(const std::string& path, int strainA, int strainB, int accelA, int accelB)
{
    const CBlowRecord& blow = *m_pBlowRecord;
    const TestParamBlock& p = m_TestParams;
    const auto rec = std::make_unique<W01Record>();
    W01Blow& b = rec->blow;
    b.fArea = p.area;
    b.fWaveSpeed = p.waveSpeed * 1000.0f;
    b.fWaveSpeedL = p.overallWaveSpeed * 1000.0f;
    b.fTestLength = p.testLength;
    b.fJc = p.jc;
    b.fDensity = p.density * 9.81f;
    b.fModulus = p.density * p.waveSpeed * p.waveSpeed * 1000000.0f;
    b.fInterval = blow.GetDt() / 1000.0f;
    b.fAccelSens = {p.accelSensitivity[0] * 9.8f * 5000.0f, p.accelSensitivity[1] * 9.8f * 5000.0f};
    b.fStrainSens = {StrainFactor(p.strainSensitivity[0]), StrainFactor(p.strainSensitivity[1])};
    b.tStamp = static_cast<std::int32_t>(MathOperation::ParseDate(m_TestInfo.m_strTestDate, p.testTime));
    rec->info.strProject = m_TestInfo.m_strProjectName;
    rec->info.strPileId = m_TestInfo.m_strPileId;

    const int count = blow.GetCount();
    const bool equivalent = appSettings().m_nSensorMode == 1;
    for (int i = 0; i < kSamples; ++i) {
        const int j = SourceIndex(i, count);
        const auto k = static_cast<std::size_t>(i);
        b.fCh[0][k] = AccelValue(blow, accelA, j);
        b.fCh[1][k] = AccelValue(blow, accelB, j);
        b.fCh[2][k] = StrainValue(blow, strainA, j, equivalent) / 1000.0f;
        b.fCh[3][k] = StrainValue(blow, strainB, j, equivalent) / 1000.0f;
    }
    int error = 0;
    if (CW01File::Write(*rec, path, &error))
        return true;
    ShowFileErrorMessage(path, error);
    return false;
}
