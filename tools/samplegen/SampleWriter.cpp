// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SampleWriter.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "CTestInfo.h"
#include "FileErrorMessage.h"
#include "SafeSaveFile.h"
#include "SimulatedBlow.h"
#include "TestParamBlock.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

// The texts every sample carries. Plain ASCII, so that the files read the
// same in either code page.
constexpr const char* kProject = "Harbour Road Bridge";
constexpr const char* kCompany = "Demo Pile Testing";
constexpr const char* kOperator = "L. Chen";
constexpr const char* kPileId = "P07";
constexpr const char* kInstrument = "QTV-M5";
constexpr const char* kTestDate = "2025-4-18";
constexpr const char* kCastDate = "2025-3-20";

// Two gauges of a pair read a little apart, as bending of the pile makes
// them do; their mean is the simulated value.
constexpr float kStrainSpread = 0.04f;
constexpr float kAccelSpread = 0.02f;

// "%d:%d:%d" of the time of day, as the readers show it.
std::string ClockText(std::int32_t seconds)
{
    const std::time_t t = seconds;
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%d:%d:%d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace

SampleWriter::SampleWriter()
{
    // Not a VMD-family file: the .VMD3 writer would otherwise look for the
    // record's own file. Force from strain, velocity from acceleration.
    appSettings().m_nFileType = -1;
    appSettings().m_nSensorMode = 0;
    m_Frame.m_nCurrentBlow = 1;
    m_Frame.GetChannelSettings().SetBlowChannelPairs(0, 0, 0);
}

bool SampleWriter::LoadBlow(const DrivingSample::Blow& blow, const SimulatedBlow& simulated, float dt)
{
    using namespace DrivingSample;
    const int count = static_cast<int>(simulated.force.size());
    CBlowRecord& rec = m_Frame.GetBlowRecord();
    if (!rec.Init(kDensity, kWaveSpeed, kWaveSpeed, kArea, kTestLength, count, dt, kHammerWeight))
        return false;
    rec.SetAreaCopy(kArea);

    const std::vector<float> e1 = simulated.Strain(1.0f + kStrainSpread);
    const std::vector<float> e2 = simulated.Strain(1.0f - kStrainSpread);
    const std::vector<float> a1 = simulated.Acceleration(1.0f + kAccelSpread, dt);
    const std::vector<float> a2 = simulated.Acceleration(1.0f - kAccelSpread, dt);
    const CBlowRecord::ChannelFactors none = {-1.0f, -1.0f, -1.0f, -1.0f};
    const CBlowRecord::ChannelFactors unit = {1.0f, 1.0f, 1.0f, 1.0f};
    rec.SetAccelData({a1.data(), a2.data(), nullptr, nullptr},
                     {kAccelSensitivity, kAccelSensitivity, 0.0f, 0.0f}, unit, none, none);
    rec.SetStrainData({e1.data(), e2.data(), nullptr, nullptr},
                      {kStrainSensitivity, kStrainSensitivity, 0.0f, 0.0f}, unit, none, none);
    rec.SetChannelChoices(m_Frame.m_nCurrentBlow, m_Frame.GetChannelSettings());
    rec.UpdateDerivedCurves();
    if (!rec.GetStrainChannel(0)->IsValid() || !rec.GetAccelChannel(0)->IsValid())
        return false;
    // The lengths are checked against what the shown record can measure.
    m_Frame.SetFunctionMode(FrameState::ModeOriginalWaves);

    CTestInfo info;
    info.m_strProjectName = kProject;
    info.m_strTestCompany = kCompany;
    info.m_strOperator = kOperator;
    info.m_strTestDate = kTestDate;
    info.m_strConstructionDate = kCastDate;
    info.m_nBlowCount = 1;
    info.m_strPileId = kPileId;
    info.m_strInstrumentModel = kInstrument;
    info.m_strTestTime = ClockText(blow.testTime);
    m_Frame.SetTestInfo(info);

    TestParamBlock p;
    p.pileLength = kPileLength;
    p.embeddedLength = blow.embeddedLength;
    p.testLength = kTestLength;
    p.area = kArea;
    p.waveSpeed = kWaveSpeed;
    p.overallWaveSpeed = kWaveSpeed;
    p.jc = kJc;
    p.accelSensitivity = {kAccelSensitivity, kAccelSensitivity, 0.0f, 0.0f};
    p.accelReplay = {1.0f, 1.0f, 1.0f, 1.0f};
    p.accelPair = {true, true, false, false};
    p.strainSensitivity = {kStrainSensitivity, kStrainSensitivity, 0.0f, 0.0f};
    p.strainReplay = {1.0f, 1.0f, 1.0f, 1.0f};
    p.strainPair = {true, true, false, false};
    p.perimeter = kPerimeter;
    p.density = kDensity;
    p.ratio = 0.02f;
    p.ratedEnergy = blow.dropHeight * kHammerWeight;
    p.dropHeight = blow.dropHeight;
    p.hammerWeight = kHammerWeight;
    p.testTime = blow.testTime;
    p.sectionShape = 2;
    p.sectionDims = {kSide, kSide, 0.0f, 0.0f};
    m_Frame.ApplyTestParams(p);
    m_Frame.SetChannelSelection(true);
    return true;
}

bool SampleWriter::AddRecordBlow(const std::string& scratchPath)
{
    if (!m_Frame.SaveVmdFile(scratchPath, 0, 1, 0, 1, 3))
        return false;
    CVmdFile file;
    if (!file.Read(scratchPath, 1)) {
        ShowFileErrorMessage(scratchPath, EIO);
        return false;
    }
    RecordBlow blow;
    blow.info = file.GetTestInfo();
    blow.header = file.GetBlowHeader();
    for (int c = 0; c < CVmdFile::kChannels; ++c) {
        const std::span<const float> samples = file.GetChannel(c);
        blow.channels[static_cast<std::size_t>(c)].assign(samples.begin(), samples.end());
    }
    file.Release();
    m_RecordBlows.push_back(std::move(blow));
    return true;
}

bool SampleWriter::WriteRecord(const std::string& path)
{
    if (m_RecordBlows.empty())
        return false;
    // The record's test information is its first blow's, counting them all.
    VmdTestInfo info = m_RecordBlows.front().info;
    info.blowCount = static_cast<std::int32_t>(m_RecordBlows.size());

    SafeSaveFile save(path);
    errno = 0;
    bool written = save.Begin() && CVmdFile::WriteHeader(save.GetTempPath(), info, 3, "QTVPDA5FX");
    for (std::size_t slot = 0; written && slot < m_RecordBlows.size(); ++slot) {
        const RecordBlow& blow = m_RecordBlows[slot];
        const auto& ch = blow.channels;
        const CVmdFile::ChannelBuffers accel{ch[0], ch[1], ch[2], ch[3]};
        const CVmdFile::ChannelBuffers strain{ch[4], ch[5], ch[6], ch[7]};
        written = CVmdFile::WriteBlow(save.GetTempPath(), blow.header, accel, strain, static_cast<int>(slot));
    }
    written = written && save.Commit();
    if (!written)
        ShowFileErrorMessage(path, errno != 0 ? errno : EIO);
    return written;
}

void SampleWriter::WriteQtv(const std::string& path)
{
    m_Frame.SaveAsQtvFile(path, 0, 1, 0, 1);
}

void SampleWriter::WriteX01(const std::string& path)
{
    m_Frame.SaveAsX01File(path, 0, 1, 0, 1);
}

void SampleWriter::WriteW01(const std::string& path)
{
    m_Frame.SaveAsW01File(path, 0, 1, 0, 1);
}

void SampleWriter::Write000(const std::string& path)
{
    m_Frame.SaveAs000File(path, 0, 1, 0, 1);
}
