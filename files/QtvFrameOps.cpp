// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The per-file state's operations on QTV single-blow files: the reader, the
// two blow loaders and the two writers.
#include "FrameState.h"

#include "AppSettings.h"
#include "BlowFault.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CQtvFile.h"
#include "DataFileType.h"
#include "DateText.h"
#include "FileErrorMessage.h"
#include "FrameObserver.h"
#include "MessageSink.h"
#include "PileParamCheck.h"
#include "ProgramUtils.h"
#include "TwoPairRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

#include <sys/stat.h>

namespace {

std::string FormatLocal(std::time_t t, const char* format)
{
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return {};
    char text[64] = {};
    const std::size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

float SensitivityOf(const std::array<float, 4>& sensitivities, int channel)
{
    return channel >= 0 && channel < 4 ? sensitivities[static_cast<std::size_t>(channel)] : 0.0f;
}

// The record's two pairs: the accelerometers, then the strain gauges.
TwoPairData QtvPairs(const CQtvFile& rec)
{
    return {{rec.m_Channels[0], rec.m_Channels[1]}, rec.m_fAccelSensitivity,
            {rec.m_Channels[2], rec.m_Channels[3]}, rec.m_fStrainSensitivity,
            {rec.m_Heard[0], rec.m_Heard[1]}, {rec.m_Heard[2], rec.m_Heard[3]}};
}

bool InitFromQtv(CBlowRecord& blow, const CQtvFile& rec)
{
    return blow.Init(rec.m_fDensity2, rec.m_fWaveSpeed, rec.m_fOverallWaveSpeed, rec.m_fArea, rec.m_fTestLength,
                     std::clamp(rec.m_nCount, 1, CQtvFile::kSamples), rec.m_fDt, rec.m_fHammerWeight);
}

} // namespace

bool FrameState::ReadQtvFile(const std::string& path)
{
    CQtvFile rec;
    if (!rec.Read(path)) {
        // The open routine tells the reason after the reader's word.
        m_strRecordFault = rec.Fault();
        ShowMessage(ReaderRefusalText(DataFileType::Qtv), "Error", MsgBox::MB_OK);
        return false;
    }
    std::string fault = blowfault::SamplingAndPile(PileBlowParams{
        .testLength = rec.m_fTestLength,
        .area = rec.m_fArea,
        .waveSpeed = rec.m_fWaveSpeed,
        .overallWaveSpeed = rec.m_fOverallWaveSpeed,
        .density = rec.m_fDensity2,
        .jc = rec.m_fJc,
        .count = CQtvFile::kSamples,
        .dt = rec.m_fDt,
    });
    if (fault.empty())
        // The file keeps the accelerometers' sensitivities times 98.
        fault = blowfault::TwoPairGains(
            rec.m_fAccelSensitivity, rec.m_fStrainSensitivity,
            std::array<double, 4>{static_cast<double>(rec.m_fAccelSensitivity[0]) * 98.0,
             static_cast<double>(rec.m_fAccelSensitivity[1]) * 98.0,
             static_cast<double>(rec.m_fStrainSensitivity[0]), static_cast<double>(rec.m_fStrainSensitivity[1])});
    if (fault.empty())
        fault = blowfault::HammerNumbers(rec.m_fDropHeight, rec.m_fHammerWeight);
    if (fault.empty() && rec.m_bHasSection)
        fault = blowfault::Section(rec.m_nSectionShape, rec.m_fSectionDims, rec.m_fPerimeter);
    static constexpr std::array<const char*, 4> kNames{"A1", "A2", "e1", "e2"};
    for (std::size_t c = 0; c < rec.m_Channels.size() && fault.empty(); ++c)
        fault = blowfault::Channel(kNames[c], rec.m_Channels[c],
                                   c < 2 ? blowfault::Measure::Acceleration : blowfault::Measure::Strain);
    bool flat = true;
    for (std::size_t c = 0; c < rec.m_Channels.size(); ++c)
        flat = flat && blowfault::Flat(rec.m_Channels[c], c < 2 ? blowfault::Measure::Acceleration
                                                               : blowfault::Measure::Strain);
    if (fault.empty() && flat)
        fault = blowfault::NoBlowRecorded();
    if (!fault.empty())
        return RefuseDamagedRecord(fault);
    struct stat st {};
    const std::time_t written = ::stat(path.c_str(), &st) == 0 ? st.st_mtime : GetClockTime();

    m_bFileLoaded = true;
    appSettings().m_nSensorMode = 0;
    m_pChannelSettings->SetBlowChannelPairs(0, 0, 0);
    // The loader reads the current blow's channel choices.
    m_nCurrentBlow = 1;
    LoadQtvRecord(rec);

    CTestInfo info;
    info.m_strProjectName = rec.m_strSite;
    info.m_strTestCompany = rec.m_strTestCompany;
    info.m_strOperator = rec.m_strOperator;
    info.m_strTestDate = FormatLocal(written, "%Y-%m-%d");
    info.m_strConstructionDate = info.m_strTestDate;
    info.m_strTestTime = FormatLocal(written, "%H:%M:%S");
    // The file's time stands for the test's date; one no test has (an
    // archive's 1 January 1970, a time past 2037 that no 32-bit stamp
    // holds) is no date or time of the test at all.
    const bool dated = DateTextFault(PileParam::TestDate, info.m_strTestDate).empty();
    if (!dated)
        info.SetUndated();
    info.m_nBlowCount = 1;
    info.m_strPileId = CQtvFile::PileIdFromPath(path);
    info.m_strInstrumentModel = m_TestInfo.m_strInstrumentModel;
    SetTestInfo(info);

    TestParamBlock block;
    block.pileLength = rec.m_fTestLength;
    block.embeddedLength = rec.m_fTestLength;
    block.testLength = rec.m_fTestLength;
    block.area = rec.m_fArea;
    block.waveSpeed = rec.m_fWaveSpeed;
    block.overallWaveSpeed = rec.m_fOverallWaveSpeed;
    block.jc = rec.m_fJc;
    block.accelSensitivity = {rec.m_fAccelSensitivity[0], rec.m_fAccelSensitivity[1], 0.0f, 0.0f};
    block.accelReplay = {1.0f, 1.0f, 1.0f, 1.0f};
    block.strainSensitivity = {rec.m_fStrainSensitivity[0], rec.m_fStrainSensitivity[1], 0.0f, 0.0f};
    block.strainReplay = {1.0f, 1.0f, 1.0f, 1.0f};
    block.density = rec.m_fDensity2;
    block.ratedEnergy = rec.m_fRatedEnergy;
    block.dropHeight = rec.m_fDropHeight;
    block.hammerWeight = rec.m_fHammerWeight;
    // Seconds since 1970 of the last write, which the table's years all
    // hold; an undated record keeps none.
    block.testTime = dated ? static_cast<std::int32_t>(written) : 0;
    SetTwoPairDefaults(block);
    if (rec.m_bHasSection) {
        block.sectionShape = rec.m_nSectionShape;
        block.sectionDims = rec.m_fSectionDims;
        block.perimeter = rec.m_fPerimeter;
    }
    ApplyTestParams(block);
    SetChannelSelection(true);
    m_nRecordKind = 0;

    m_pObserver->fileTreeChanged();
    RefreshSideInfo();
    ShowOriginalWaves();
    RefreshAfterLoad();
    UpdateTitle();
    return true;
}

bool FrameState::LoadQtvRecord(const CQtvFile& rec)
{
    return LoadTwoPairRecord(InitFromQtv(*m_pBlowRecord, rec), QtvPairs(rec));
}

bool FrameState::LoadQtvBlow(const CQtvFile& rec, int mode, const std::array<float, 2>& accelReplay,
                             const std::array<float, 2>& strainReplay, const Sensitivities& fileSens,
                             const Sensitivities& factors)
{
    return LoadTwoPairBlow(InitFromQtv(*m_pBlowRecord, rec), QtvPairs(rec), mode, {accelReplay, strainReplay},
                           fileSens, factors);
}

namespace {

// The parameters and texts both QTV writers take from the frame.
CQtvFile QtvFromFrame(const TestParamBlock& p, const CTestInfo& info, const CBlowRecord& blow)
{
    CQtvFile rec;
    rec.m_fDropHeight = p.dropHeight;
    rec.m_fHammerWeight = p.hammerWeight;
    rec.m_strTestCompany = info.m_strTestCompany;
    rec.m_strOperator = info.m_strOperator;
    rec.m_strSite = info.m_strProjectName;
    rec.m_fTestLength = p.testLength;
    rec.m_fArea = p.area;
    rec.m_fArea2 = p.area;
    rec.m_fArea3 = p.area;
    rec.m_fDensity = p.density;
    rec.m_fDensity2 = p.density;
    rec.m_fRatedEnergy = p.ratedEnergy;
    rec.m_fJc = p.jc;
    // The file keeps whole m/s, cut toward zero: the small lift keeps a
    // speed that float arithmetic left just below a whole metre per second
    // (4.0999994 km/s for 4.1) from being cut to the metre below.
    rec.m_fWaveSpeed = p.waveSpeed + 0.00005f;
    rec.m_fOverallWaveSpeed = p.overallWaveSpeed;
    // 1024 samples span the whole blow.
    rec.m_fDt = blow.GetDt() * static_cast<float>(blow.GetCount()) / 1024.0f;
    return rec;
}

bool WriteQtv(CQtvFile& rec, const std::string& path)
{
    int error = 0;
    if (rec.Write(path, &error))
        return true;
    ShowWriteErrorMessage(path, error);
    return false;
}

} // namespace

bool FrameState::SaveAsQtvFile(const std::string& path, int strainA, int strainB, int accelA, int accelB)
{
    const CBlowRecord& blow = *m_pBlowRecord;
    const TestParamBlock& p = m_TestParams;
    CQtvFile rec = QtvFromFrame(p, m_TestInfo, blow);
    const bool aa = appSettings().m_nSensorMode == 1;
    rec.m_fAccelSensitivity = {SensitivityOf(p.accelSensitivity, accelA), SensitivityOf(p.accelSensitivity, accelB)};
    if (aa) {
        // The force channels hold the second accelerometer pair.
        rec.m_fStrainSensitivity = {7.1f, 7.1f};
    } else {
        rec.m_fStrainSensitivity = {SensitivityOf(p.strainSensitivity, strainA),
                                    SensitivityOf(p.strainSensitivity, strainB)};
    }
    // The section, which the layout has no field for, behind the head's tag.
    rec.m_bHasSection = true;
    rec.m_nSectionShape = p.sectionShape;
    rec.m_fSectionDims = p.sectionDims;
    rec.m_fPerimeter = p.perimeter;
    // A blow of up to 1024 samples keeps its own samples at its own
    // interval, its count in the head; the rest of the 1024 holds the pile
    // at rest after it (no acceleration, the last strain), for readers that
    // take all 1024. A longer blow is kept as 1024 samples spanning it.
    const int count = blow.GetCount();
    const int n = std::clamp(count, 1, CQtvFile::kSamples);
    rec.m_nCount = n;
    rec.m_fDt = blow.GetDt() * static_cast<float>(std::max(count, 1)) / static_cast<float>(n);
    for (int i = 0; i < CQtvFile::kSamples; ++i) {
        const int kept = std::min(i, n - 1);
        const int j = ResampledIndex(kept, count, n);
        const auto k = static_cast<std::size_t>(i);
        rec.m_Channels[0][k] = i < n ? AccelSampleOver(blow, accelA, i, count, n) : 0.0f;
        rec.m_Channels[1][k] = i < n ? AccelSampleOver(blow, accelB, i, count, n) : 0.0f;
        rec.m_Channels[2][k] = StrainSampleAt(blow, strainA, j, aa);
        rec.m_Channels[3][k] = StrainSampleAt(blow, strainB, j, aa);
    }
    return WriteQtv(rec, path);
}

bool FrameState::SaveQtvForHolvan(const std::string& path)
{
    const CBlowRecord& blow = *m_pBlowRecord;
    const CCaseCalc& calc = *m_pCaseCalc;
    CQtvFile rec = QtvFromFrame(m_TestParams, m_TestInfo, blow);
    rec.m_fAccelSensitivity = {calc.GetAccelSensitivity(), calc.GetAccelSensitivity()};
    const float strainSens = appSettings().m_nSensorMode == 1 ? 7.1f : calc.GetStrainSensitivity();
    rec.m_fStrainSensitivity = {strainSens, strainSens};
    // The samples below are the CASE waves' own, one for each of the blow's
    // up to 1024, at its interval: not spread over 1024 as Save As spreads
    // a shorter blow, so the interval is the blow's (a blow of 512 at 50 µs
    // was given 25 µs), and the count says where the blow ends.
    rec.m_fDt = blow.GetDt();
    rec.m_nCount = std::clamp(blow.GetCount(), 1, CQtvFile::kSamples);

    // The other program reads acceleration and strain: velocity from ZV,
    // its differences per second, strain from the force.
    const float rho = blow.GetDensity();
    const float c = blow.GetImpedanceWaveSpeed();
    const float area = blow.GetArea();
    const float dtSeconds = blow.GetDt() / 1000.0f;
    const CWaveSeries& zv = calc.GetZVSeries();
    const CWaveSeries& force = calc.GetForceSeries();
    for (CQtvFile::Channel& channel : rec.m_Channels)
        channel.fill(0.0f);
    const int zvCount = std::min(zv.GetCount(), CQtvFile::kSamples);
    float previous = zvCount > 0 ? zv.ValueAt(0) / (rho * c * area) : 0.0f;
    for (int i = 1; i < zvCount; ++i) {
        const float v = zv.ValueAt(i) / (rho * c * area);
        const float a = (v - previous) / dtSeconds;
        rec.m_Channels[0][static_cast<std::size_t>(i)] = a;
        rec.m_Channels[1][static_cast<std::size_t>(i)] = a;
        previous = v;
    }
    const int forceCount = std::min(force.GetCount(), CQtvFile::kSamples);
    for (int i = 0; i < forceCount; ++i) {
        const float strain = force.ValueAt(i) / (c * c * rho * area);
        rec.m_Channels[2][static_cast<std::size_t>(i)] = strain;
        rec.m_Channels[3][static_cast<std::size_t>(i)] = strain;
    }
    return WriteQtv(rec, path);
}
