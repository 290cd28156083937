// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The per-file state's operations on W01 record files: the reader, the blow
// import with its loader, and Save As.
#include "FrameState.h"

#include "AppSettings.h"
#include "BlowFault.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CW01File.h"
#include "FileErrorMessage.h"
#include "FrameObserver.h"
#include "MathOperation.h"
#include "PathText.h"
#include "PileParamCheck.h"
#include "ProgramUtils.h"
#include "TwoPairRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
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

// Why the blow cannot be a measured one; empty when it can.
std::string W01BlowFault(const W01Record& rec)
{
    const W01Blow& b = rec.blow;
    const int stated = std::max({b.nAccelCount[0], b.nAccelCount[1], b.nStrainCount[0], b.nStrainCount[1]});
    std::string fault = blowfault::SamplingAndPile(PileBlowParams{
        .testLength = b.fTestLength,
        .area = b.fArea,
        .waveSpeed = b.fWaveSpeed,
        .overallWaveSpeed = b.fWaveSpeedL,
        .density = b.fDensity,
        .jc = b.fJc,
        .count = std::min(stated, kSamples),
        .dt = b.fInterval * 1000.0f,
    });
    if (fault.empty())
        // The file keeps an accelerometer's sensitivity times 9.8 x 5000
        // and a strain gauge's as 1000 over it.
        fault = blowfault::TwoPairGains(b.fAccelSens, b.fStrainSens,
                                        std::array<double, 4>{static_cast<double>(b.fAccelSens[0]) * 49000.0,
                                         static_cast<double>(b.fAccelSens[1]) * 49000.0,
                                         1000.0 / static_cast<double>(b.fStrainSens[0]),
                                         1000.0 / static_cast<double>(b.fStrainSens[1])},
                                        {b.nAccelCount[0] > 0, b.nAccelCount[1] > 0, b.nStrainCount[0] > 0,
                                         b.nStrainCount[1] > 0});
    // The strain gauges' counts are read through the parameter table's c_L.
    if (fault.empty()) {
        fault = PileParamCheck::Check(PileParam::OverallWaveSpeed, rec.info.fTableV);
        if (!fault.empty())
            fault = (g_UiLanguage == 1 ? "parameter table: " : "参数表：") + fault;
    }
    if (fault.empty() && b.bHasSection)
        fault = blowfault::Section(b.nSectionShape, b.fSectionDims, b.fPerimeter);
    static constexpr std::array<const char*, 4> kNames{"A1", "A2", "e1", "e2"};
    const auto n = static_cast<std::size_t>(std::clamp(stated, 0, kSamples));
    for (std::size_t c = 0; c < kNames.size() && c < b.fCh.size() && fault.empty(); ++c)
        fault = blowfault::Channel(kNames[c], std::span(b.fCh[c]).first(n),
                                   c < 2 ? blowfault::Measure::Acceleration : blowfault::Measure::Strain);
    bool flat = true;
    for (std::size_t c = 0; c < kNames.size() && c < b.fCh.size(); ++c)
        flat = flat && blowfault::Flat(std::span(b.fCh[c]).first(n),
                                       c < 2 ? blowfault::Measure::Acceleration : blowfault::Measure::Strain);
    if (fault.empty() && flat)
        fault = blowfault::NoBlowRecorded();
    return fault;
}

// The date and time texts of a blow: its stored reading, or none for an
// undated blow.
void SetW01StampTexts(CTestInfo& info, const W01Blow& b)
{
    if (b.bDated)
        SetUtcStampTexts(info, b.tStamp);
    else
        info.SetUndated();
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
    p.strainSensitivity = {b.fStrainSens[0], b.fStrainSens[1], 0.0f, 0.0f};
    p.strainReplay = {1.0f, 1.0f, 0.0f, 0.0f};
    p.density = b.fDensity;
    p.dropHeight = CCaseCalc::kHammerNotGiven;
    p.hammerWeight = CCaseCalc::kHammerNotGiven;
    p.testTime = b.bDated ? LocalStampOfReading(b.tStamp) : 0;
    SetTwoPairDefaults(p);
    if (b.bHasSection) {
        p.sectionShape = b.nSectionShape;
        p.sectionDims = b.fSectionDims;
        p.perimeter = b.fPerimeter;
    }
}

// The record's two pairs: the accelerometers, then the strain gauges.
TwoPairData W01Pairs(const W01Blow& b)
{
    return {{b.fCh[0], b.fCh[1]}, {b.fAccelSens[0], b.fAccelSens[1]},
            {b.fCh[2], b.fCh[3]}, {b.fStrainSens[0], b.fStrainSens[1]},
            {b.fHeard[0], b.fHeard[1]}, {b.fHeard[2], b.fHeard[3]}};
}

// The file keeps 1000 / sensitivity; a sensitivity of 0 has no finite
// factor.
float StrainFactor(float sensitivity)
{
    if (sensitivity == 0.0f)
        return std::numeric_limits<float>::infinity();
    return static_cast<float>(1000.0 / static_cast<double>(sensitivity));
}

// The samples of a blow as a W01 file holds them: the chosen accelerometers
// and strain gauges (strain / 1000, the writer's unit before its scaling),
// with quiet samples put before the blow where its impact would otherwise
// fall within the zero line's samples.
struct W01Samples {
    int count = 0;
    // Samples put before the blow; as many are dropped from its quiet end
    // where the record has no room for them.
    int lead = 0;
    int dropped = 0;
    bool forceKept = true;
    std::array<std::array<float, kSamples>, 4> ch{};
};

W01Samples PlanW01Samples(const CBlowRecord& blow, float overallWaveSpeed, int strainA, int strainB, int accelA,
                          int accelB, bool equivalent)
{
    W01Samples plan;
    const int m = blow.GetCount();
    const int n = std::clamp(m, 0, kSamples);
    std::array<std::array<float, kSamples>, 4> source{};
    for (int i = 0; i < n; ++i) {
        const int j = ResampledIndex(i, m, n);
        const auto k = static_cast<std::size_t>(i);
        source[0][k] = AccelSampleOver(blow, accelA, i, m, n);
        source[1][k] = AccelSampleOver(blow, accelB, i, m, n);
        source[2][k] = StrainSampleAt(blow, strainA, j, equivalent) / 1000.0f;
        source[3][k] = StrainSampleAt(blow, strainB, j, equivalent) / 1000.0f;
    }
    plan.count = n;
    plan.ch = source;
    if (n < CW01File::kBaselineSamples)
        return plan;

    // The strain as the file counts it (200 counts a unit at each km/s of
    // c_L); a sample leaves the quiet before the impact when it moves from
    // the first by more than 1 % of the channel's peak (2 counts at least,
    // the gauges' noise).
    const auto counts = [&](std::size_t c, int i) {
        return std::trunc(static_cast<double>(source[c][static_cast<std::size_t>(i)])
                          * static_cast<double>(overallWaveSpeed) * 1000.0 * 200.0);
    };
    std::array<double, 4> tolerance{};
    for (std::size_t c = 0; c < 4; ++c) {
        double peak = 0.0;
        for (int i = 0; i < n; ++i) {
            const double x = c >= 2 ? counts(c, i) : static_cast<double>(source[c][static_cast<std::size_t>(i)]);
            peak = std::max(peak, std::fabs(x));
        }
        tolerance[c] = c >= 2 ? std::max(2.0, 0.01 * peak) : 0.01 * peak;
    }
    const auto strainQuiet = [&](int i) {
        return std::fabs(counts(2, i) - counts(2, 0)) <= tolerance[2]
               && std::fabs(counts(3, i) - counts(3, 0)) <= tolerance[3];
    };
    int impact = 0;
    while (impact < n && strainQuiet(impact))
        ++impact;
    if (impact >= CW01File::kBaselineSamples)
        return plan;

    // Move the blow later by what the zero line needs, and a few samples
    // more, so that the rise's first samples stay out of it too.
    constexpr int kMargin = 4;
    const int lead = CW01File::kBaselineSamples - impact + kMargin;
    const int dropped = std::max(0, n + lead - kSamples);
    // A dropped end is quiet when the force stays at its rest and the pile
    // moves no more than 0.1 % of its peak velocity over it: the velocity
    // a record ends with is read as the accelerometers' drift.
    const double dtSeconds = static_cast<double>(blow.GetDt()) * std::max(1, m) / std::max(1, n) / 1000.0;
    for (std::size_t c = 0; c < 2; ++c) {
        double v = 0.0;
        double peak = 0.0;
        double end = 0.0;
        for (int i = 0; i < n; ++i) {
            v += static_cast<double>(source[c][static_cast<std::size_t>(i)]) * dtSeconds;
            peak = std::max(peak, std::fabs(v));
            if (i == n - dropped - 1)
                end = v;
        }
        if (dropped > 0 && std::fabs(v - end) > 0.001 * peak) {
            plan.forceKept = false;
            return plan;
        }
    }
    for (int i = n - dropped; i < n; ++i) {
        const bool quiet = strainQuiet(i)
                           && std::fabs(static_cast<double>(source[0][static_cast<std::size_t>(i)])) <= tolerance[0]
                           && std::fabs(static_cast<double>(source[1][static_cast<std::size_t>(i)])) <= tolerance[1];
        if (!quiet) {
            plan.forceKept = false;
            return plan;
        }
    }
    plan.lead = lead;
    plan.dropped = dropped;
    plan.count = n + lead - dropped;
    for (std::size_t c = 0; c < 4; ++c) {
        // Before the blow the pile rests: no acceleration, the strain of
        // the blow's own first sample.
        const float rest = c >= 2 ? source[c][0] : 0.0f;
        for (int i = 0; i < plan.count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            plan.ch[c][k] = i < lead ? rest : source[c][static_cast<std::size_t>(i - lead)];
        }
        for (int i = plan.count; i < kSamples; ++i)
            plan.ch[c][static_cast<std::size_t>(i)] = 0.0f;
    }
    return plan;
}

} // namespace

bool FrameState::ReadW01File(std::string path)
{
    CW01File file;
    file.m_strPath = path;
    const auto rec = std::make_unique<W01Record>();
    if (!file.Read(*rec, 1))
        return false;
    // As in the VMD family, a damaged blow is never shown: the record opens
    // at its first sound blow with the damaged ones before it marked
    // invalid, and a record without a sound blow is refused with blow 1's
    // reason.
    // The reader has refused a count below 1 or above what a record holds.
    const int blowCount = rec->info.nBlowCount;
    int first = 1;
    const std::string firstFault = W01BlowFault(*rec);
    std::string fault = firstFault;
    while (!fault.empty()) {
        if (first >= blowCount)
            return RefuseDamagedRecord(blowCount == 1 ? firstFault : blowfault::OfBlow(1, firstFault));
        ++first;
        if (!file.Read(*rec, first))
            return RefuseDamagedRecord(blowfault::OfBlow(first, file.GetFault()));
        fault = W01BlowFault(*rec);
    }
    m_DamagedBlows.clear();
    if (first > 1) {
        for (int blow = 1; blow < first; ++blow)
            m_DamagedBlows.push_back(blow);
        ShowInfoBox(blowfault::MarkedInvalid(path, 1, first - 1, firstFault));
    }
    // A header that states more blows than the stream holds (one flipped
    // byte in the count) opens the blows it holds: the stream is read
    // through once, and the blows from the one it breaks in on are marked
    // invalid and named with the reason.
    if (first < blowCount) {
        CW01File whole;
        whole.m_strPath = path;
        const auto last = std::make_unique<W01Record>();
        if (!whole.Read(*last, blowCount)) {
            const int missing = std::max(whole.GetBlowsRead() + 1, first + 1);
            for (int blow = missing; blow <= blowCount; ++blow)
                m_DamagedBlows.push_back(blow);
            ShowInfoBox(blowfault::MarkedInvalid(path, missing, blowCount, whole.GetFault()));
        }
    }
    const W01Blow& b = rec->blow;

    m_bFileLoaded = true;
    m_strFilePath = path;
    appSettings().m_nSensorMode = 0;
    m_pChannelSettings->SetBlowChannelPairs(0, 0, 0);
    ResetHammerMarks(rec->info.nBlowCount);
    // The loader reads the current blow's channel choices.
    m_nCurrentBlow = first;
    LoadW01Record(*rec);

    CTestInfo info;
    info.m_strProjectName = rec->info.strProject;
    info.m_strTestCompany = "VELMARIS";
    info.m_strOperator = "VOSKEL";
    info.m_nBlowCount = rec->info.nBlowCount;
    info.m_strPileId = rec->info.strPileId;
    info.m_strInstrumentModel = m_TestInfo.m_strInstrumentModel;
    SetW01StampTexts(info, b);
    SetTestInfo(info);

    TestParamBlock block = m_TestParams;
    PutW01Params(block, b);
    ApplyTestParams(block);
    SetChannelSelection(true);

    m_pObserver->fileTreeChanged();
    m_nRecordKind = 0;
    RefreshSideInfo();
    ShowOriginalWaves();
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
    // A blow the stream does not hold (a header that states more) is said
    // and marked as a damaged one is, naming the file and the reason; the
    // blow shown stays.
    if (!file.Read(*rec, n)) {
        if (!file.GotBytes()) {
            ShowInfoBox((g_UiLanguage == 1 ? "W01 File Not Open: " : "W01 文件打开失败：") + ShownPathText(m_strFilePath)
                        + (g_UiLanguage == 1 ? ": " : "：") + file.GetFault());
            return false;
        }
        MarkDamagedBlow(n);
        ShowInfoBox(blowfault::MarkedInvalid(m_strFilePath, n, n, file.GetFault()));
        m_pObserver->redrawNeeded();
        return false;
    }
    W01Blow& b = rec->blow;
    // A damaged blow is said and marked; the blow shown stays.
    if (const std::string fault = W01BlowFault(*rec); !fault.empty()) {
        MarkDamagedBlow(n);
        ShowInfoBox(blowfault::MarkedInvalid(m_strFilePath, n, n, fault));
        m_pObserver->redrawNeeded();
        return false;
    }
    if (blowNumber != -1) {
        const Sensitivities accel{b.fAccelSens[0], b.fAccelSens[1], 0.0f, 0.0f};
        const Sensitivities strain{b.fStrainSens[0], b.fStrainSens[1], 0.0f, 0.0f};
        SetChannelSelection(true, &accel, &strain);
    }

    // The replay factors are always those of the first blow.
    const ReplayPairs replay = FirstBlowReplayPairs(*m_pChannelSettings);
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
    if (!LoadW01Blow(*rec, mode, replay.accel, replay.strain, fileSens, secondFactors)) {
        // The emptied record is drawn instead of the blow it replaced.
        m_pObserver->redrawNeeded();
        return false;
    }

    if (blowNumber != -1) {
        CTestInfo info = m_TestInfo;
        info.m_strProjectName = rec->info.strProject;
        info.m_nBlowCount = rec->info.nBlowCount;
        SetW01StampTexts(info, b);
        SetTestInfo(info);
    }
    TestParamBlock block = m_TestParams;
    PutW01Params(block, b);
    ApplyTestParams(block);
    RefreshReloadedBlow();
    return true;
}

bool FrameState::LoadW01Record(const W01Record& rec)
{
    return LoadTwoPairRecord(InitBlowRecord(*m_pBlowRecord, rec.blow), W01Pairs(rec.blow));
}

bool FrameState::LoadW01Blow(const W01Record& rec, int mode, const std::array<float, 2>& accelReplay,
                             const std::array<float, 2>& strainReplay, const Sensitivities& fileSens,
                             const Sensitivities& secondFactors)
{
    return LoadTwoPairBlow(InitBlowRecord(*m_pBlowRecord, rec.blow), W01Pairs(rec.blow), mode,
                           {accelReplay, strainReplay}, fileSens, secondFactors);
}

FrameState::W01ImpactMove FrameState::PlanW01Impact(int strainA, int strainB, int accelA, int accelB) const
{
    const CBlowRecord& blow = *m_pBlowRecord;
    const W01Samples plan = PlanW01Samples(blow, m_TestParams.overallWaveSpeed, strainA, strainB, accelA, accelB,
                                           appSettings().m_nSensorMode == 1);
    const int count = std::max(blow.GetCount(), 1);
    return {plan.forceKept, plan.lead, plan.dropped,
            blow.GetDt() * static_cast<float>(count) / static_cast<float>(std::min(count, kSamples))};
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
    const int count = blow.GetCount();
    const W01Samples plan = PlanW01Samples(blow, p.overallWaveSpeed, strainA, strainB, accelA, accelB,
                                           appSettings().m_nSensorMode == 1);
    // A longer blow is kept as 1024 samples spanning it; a shorter one at
    // its own interval.
    const int span = std::max(count, 1);
    b.fInterval =
        blow.GetDt() * static_cast<float>(span) / static_cast<float>(std::min(span, kSamples)) / 1000.0f;
    const auto stored = static_cast<std::uint16_t>(plan.count);
    b.nAccelCount = {stored, stored};
    b.nStrainCount = {stored, stored};
    b.fAccelSens = {p.accelSensitivity[0] * 9.8f * 5000.0f, p.accelSensitivity[1] * 9.8f * 5000.0f};
    b.fStrainSens = {StrainFactor(p.strainSensitivity[0]), StrainFactor(p.strainSensitivity[1])};
    // The file stores the reading of the test's clock: the date and time
    // the side panel shows, whatever the zone it is saved in.
    b.tStamp = ShownTestReadingAsUtc();
    // An undated record is written undated, never dated by its saving.
    b.bDated = m_TestInfo.IsDated();
    rec->info.strProject = m_TestInfo.m_strProjectName;
    rec->info.strPileId = m_TestInfo.m_strPileId;
    b.fCh = plan.ch;
    b.bHasSection = true;
    b.nSectionShape = p.sectionShape;
    b.fSectionDims = p.sectionDims;
    b.fPerimeter = p.perimeter;
    int error = 0;
    if (CW01File::Write(*rec, path, &error))
        return true;
    ShowWriteErrorMessage(path, error);
    return false;
}
