// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SampleWriter.h"

#include "AppSettings.h"
#include "AtomicSave.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CTestInfo.h"
#include "CTvxModel.h"
#include "FileErrorMessage.h"
#include "GaugeChannels.h"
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
constexpr const char* kInstrument = "QTV-M5";
constexpr const char* kTestDate = "2025-4-18";
constexpr const char* kCastDate = "2025-3-20";

// The two gauges of a pair read a little apart: their calibrations differ
// by a percent or two, and an impact a little off the pile's axis bends it,
// so that one strain transducer reads more than the mean at first and the
// other less. Their means are the simulated values.
constexpr float kStrainGain = 0.01f;
constexpr float kBending = 0.05f;
constexpr float kAccelGain = 0.015f;
// The zero offsets (counts) of the analyser's two strain converters.
constexpr std::array<int, 2> kStrainZero = {3, -5};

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
    m_Frame.SetCurrentBlow(1);
    m_Frame.GetChannelSettings().SetBlowChannelPairs(0, 0, 0);
}

bool SampleWriter::LoadBlow(const DrivingSample::Blow& blow, const SimulatedBlow& simulated, float dt,
                            const char* pileId)
{
    using namespace DrivingSample;
    const int count = static_cast<int>(simulated.force.size());
    CBlowRecord& rec = m_Frame.GetBlowRecord();
    if (!rec.Init(kDensity, kWaveSpeed, kWaveSpeed, kArea, kTestLength, count, dt, kHammerWeight))
        return false;
    rec.SetAreaCopy(kArea);

    GaugeChannels gauges;
    gauges.strain1 = simulated.Strain(1.0f - kStrainGain, kBending, dt);
    gauges.strain2 = simulated.Strain(1.0f + kStrainGain, -kBending, dt);
    gauges.accel1 = simulated.Acceleration(1.0f + kAccelGain, dt);
    gauges.accel2 = simulated.Acceleration(1.0f - kAccelGain, dt);
    gauges.strainSensitivity = kStrainSensitivity;
    gauges.accelSensitivity = kAccelSensitivity;
    if (!gauges.LoadInto(m_Frame))
        return false;

    CTestInfo info;
    info.m_strProjectName = kProject;
    info.m_strTestCompany = kCompany;
    info.m_strOperator = kOperator;
    info.m_strTestDate = kTestDate;
    info.m_strConstructionDate = kCastDate;
    info.m_nBlowCount = 1;
    info.m_strPileId = pileId;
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

    m_Gauges.project = kProject;
    m_Gauges.pileId = pileId;
    m_Gauges.clock = blow.testTime;
    m_Gauges.area = kArea;
    m_Gauges.waveSpeed = kWaveSpeed;
    m_Gauges.density = kDensity;
    m_Gauges.jc = kJc;
    m_Gauges.testLength = kTestLength;
    m_Gauges.dt = dt;
    m_Gauges.accelSensitivity = {kAccelSensitivity, kAccelSensitivity};
    m_Gauges.strainSensitivity = {kStrainSensitivity, kStrainSensitivity};
    m_Gauges.acceleration = {gauges.accel1, gauges.accel2};
    m_Gauges.strain = {gauges.strain1, gauges.strain2};
    m_Gauges.strainZero = kStrainZero;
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

bool SampleWriter::WriteVmd(const std::string& path)
{
    return m_Frame.SaveVmdFile(path, 0, 1, 0, 1, 3);
}

void SampleWriter::WriteQtv(const std::string& path)
{
    m_Frame.SaveAsQtvFile(path, 0, 1, 0, 1);
}

void SampleWriter::Write000(const std::string& path)
{
    m_Frame.SaveAs000File(path, 0, 1, 0, 1);
}

bool SampleWriter::WriteInstrumentW01(const std::string& path)
{
    const std::vector<std::uint8_t> image = InstrumentW01Image(m_Gauges);
    int error = EINVAL;
    if (image.empty() || !SaveFileAtomically(path, image, error)) {
        ShowFileErrorMessage(path, error);
        return false;
    }
    return true;
}

bool SampleWriter::LoadCase()
{
    const CBlowRecord& rec = m_Frame.GetBlowRecord();
    const TestParamBlock& p = m_Frame.GetTestParams();
    CCaseCalc& calc = m_Frame.GetCaseCalc();
    if (!calc.SetPileParams(p.density, p.waveSpeed, p.overallWaveSpeed, p.area, p.jc, p.dropHeight,
                            p.hammerWeight)
        || !calc.SetData(rec.GetDerivedData(CBlowRecord::kChosenForce),
                         rec.GetDerivedData(CBlowRecord::kChosenZv), rec.GetCount(), rec.GetDt()))
        return false;
    return calc.SetPileLength(p.testLength);
}

bool SampleWriter::WriteCaseResult(const std::string& path, float t1Shift)
{
    // BETA by the automatic search, the program's default.
    appSettings().m_bDefectAutoAnalysis = false;
    CCaseCalc& calc = m_Frame.GetCaseCalc();
    calc.SetBetaMethod(0);
    if (!LoadCase())
        return false;
    const float t1 = calc.GetPeakTime() + t1Shift;
    calc.SetMarkers(-1.0f, t1, t1 + 2.0f * calc.GetLength() / calc.GetWaveSpeed());
    calc.Recalc();
    m_Frame.SetFunctionMode(FrameState::ModeCaseAnalysis);
    const bool written = m_Frame.SaveResultRecord(path);
    m_Frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    return written;
}

bool SampleWriter::WriteFitResult(const std::string& path, const DrivingSample::Blow& blow)
{
    using namespace DrivingSample;
    if (!LoadCase())
        return false;
    const CCaseCalc& calc = m_Frame.GetCaseCalc();
    CTvxModel& model = m_Frame.GetTvxModel();
    model.SetPileParams(calc.GetDensity(), calc.GetMaterialWaveSpeed(), calc.GetWaveSpeed(), calc.GetLength(),
                        calc.GetArea(), kPerimeter, calc.GetCount(), calc.GetDt());
    if (!model.SetMeasuredRecords(calc.GetForceSeries(), calc.GetZVSeries()))
        return false;
    model.SetMatchWindowTimes(calc.GetOnsetTime(), calc.GetPeakTime());

    model.SetGradeDepth(kTestLength - blow.embeddedLength);
    // The match the engineer arrived at: the soil the blow was made with,
    // each segment holding the shaft resistance over its length.
    const float h = model.GetSegmentLength();
    for (int i = 0; i < model.GetSegmentCount(); ++i) {
        model.SetSegmentValue('R', i, SegmentShaftResistance(blow.embeddedLength, static_cast<float>(i) * h, h));
        model.SetSegmentValue('Q', i, kShaftQuake);
        model.SetSegmentValue('J', i, kShaftDamping);
    }
    model.SetToeValue('G', 0.0f);
    model.SetToeValue('R', static_cast<float>(SoilOf(blow).toe));
    model.SetToeValue('Q', kToeQuake);
    model.SetToeValue('J', kToeDamping);
    // The blow's soil unloads along its loading line, to its full
    // resistance, and its pile has no damping of its own: the model's
    // defaults (unloading to 80 % of it, 2 % pile damping) would not be the
    // soil the blow was made with and would match it far worse.
    model.SetShaftRuRatio(1.0f);
    model.SetShaftQuRatio(1.0f);
    model.SetToeQuRatio(1.0f);
    model.SetPileDamping(0.0f);
    model.SetMatchCurve('F');
    model.Run();

    m_Frame.GetMatchView().fitWindow = false;
    m_Frame.GetMatchView().firstSegment = 0;
    m_Frame.GetMatchView().lastSegment = model.GetSegmentCount() - 1;
    m_Frame.GetMatchView().resultMode = true;
    m_Frame.GetMatchView().displayLetter = 'F';
    m_Frame.SetFunctionMode(FrameState::ModeMatchAnalysis);
    const bool written = m_Frame.SaveResultRecord(path);
    m_Frame.SetFunctionMode(FrameState::ModeOriginalWaves);
    return written;
}
