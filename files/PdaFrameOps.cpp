// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The per-file state's operations on the other analyser's numbered text
// files: the reader with its loader, and Save As.
#include "FrameState.h"

#include "AppSettings.h"
#include "BlowFault.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "CPdaTextConverter.h"
#include "DataFileType.h"
#include "DateText.h"
#include "FileErrorMessage.h"
#include "FrameObserver.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "NumericGuards.h"
#include "PileParamCheck.h"
#include "ProgramUtils.h"
#include "TwoPairRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kSamples = PdaRecord::kSamples;

// The channels a blow's channel choice keeps of two: 1 the first, 2 the
// second, any other choice both (one when both name the same channel).
std::vector<int> ByChoice(int choice, int first, int second)
{
    if (choice == 1 || first == second)
        return {first};
    if (choice == 2)
        return {second};
    return {first, second};
}

// Of the channels kept, those that measured the blow; all of them when
// none did. Left out: the channels of the pair the blow's choice names
// (the first, the second, or both) that recorded nothing, whether or not
// the Save As lists (which offer only live channels) could choose them.
template <typename Channel>
void SplitMeasured(const std::vector<int>& kept, int choice, Channel channel, std::vector<int>& merged,
                   std::vector<int>& leftOut)
{
    for (const int k : kept) {
        if (channel(k) != nullptr && channel(k)->IsMeasured())
            merged.push_back(k);
    }
    if (merged.empty()) {
        merged = kept;
        return;
    }
    for (const int k : ByChoice(choice, 0, 1)) {
        if (channel(k) != nullptr && channel(k)->RecordedNothing())
            leftOut.push_back(k);
    }
}

float MeanOf(const std::vector<int>& channels, const std::function<float(int)>& sample)
{
    if (channels.empty())
        return 0.0f;
    float sum = 0.0f;
    for (const int k : channels)
        sum += sample(k);
    return sum / static_cast<float>(channels.size());
}

// dt x 1000 to the nearest whole us, 0 for an interval that gives no
// whole microsecond (or none at all).
std::int32_t IntervalUs(float dtMs)
{
    return NearestWholeUs(static_cast<double>(dtMs) * 1000.0);
}

} // namespace

bool FrameState::Read000File(const std::string& path)
{
    CPdaTextConverter converter;
    converter.m_strPath = path;
    const auto rec = std::make_unique<PdaRecord>();
    std::string fault;
    if (!converter.ConvertPdaFile(*rec, &fault)) {
        // The open routine tells the reason after the reader's word.
        m_strRecordFault = fault;
        ShowMessage(ReaderRefusalText(DataFileType::Numbered), "Error", MsgBox::MB_OK);
        return false;
    }
    // A frequency that is no whole number of µs is read at the nearest one;
    // where that moves the time base as far as Save As names, so does the
    // open.
    if (WholeUsMovesInterval(rec->statedInterval)) {
        char said[320];
        const double hz = 1000000.0 / rec->statedInterval;
        if (g_UiLanguage == 1)
            std::snprintf(said, sizeof said,
                          "The file's sampling frequency of %.6g Hz gives a sample interval of %.2f µs, which is "
                          "read as %d µs, the nearest whole µs.",
                          hz, rec->statedInterval, rec->sampleInterval);
        else
            std::snprintf(said, sizeof said, "文件的采样频率 %.6g Hz 给出的采样间隔为 %.2f µs，按最接近的整微秒读作 %d µs。",
                          hz, rec->statedInterval, rec->sampleInterval);
        ShowInfoBox(said);
    }

    m_bFileLoaded = true;
    appSettings().m_nSensorMode = 0;
    ResetHammerMarks(1);
    // The loader reads the current blow's channel choices.
    m_nCurrentBlow = 1;
    Load000Record(*rec);

    CTestInfo info;
    info.m_strProjectName = rec->projectName.empty() ? "000" : rec->projectName;
    info.m_strTestCompany = "VELMARIS";
    info.m_strOperator = "VOSKEL";
    // A file without a date, or with one that is no day, opens undated:
    // the clock's time of opening is no time of the test.
    const bool dated = rec->testYear > 0 && CalendarDate{rec->testYear, rec->testMonth, rec->testDay}.IsValid();
    if (dated) {
        info.m_strTestDate = DateText(CalendarDate{rec->testYear, rec->testMonth, rec->testDay});
        info.m_strTestTime = std::to_string(rec->testHour) + ":" + std::to_string(rec->testMinute) + ":"
                             + std::to_string(rec->testSecond);
    } else {
        info.SetUndated();
        info.m_strConstructionDate.clear();
    }
    info.m_nBlowCount = 1;
    info.m_strPileId = rec->pileName.empty() ? "1#" : rec->pileName;
    info.m_strInstrumentModel = m_TestInfo.m_strInstrumentModel;
    SetTestInfo(info);

    TestParamBlock block;
    block.pileLength = rec->pileLength;
    block.embeddedLength = rec->pileLength;
    block.testLength = rec->length;
    block.area = rec->area / 1000.0f;
    block.waveSpeed = rec->waveSpeed / 1000.0f;
    block.overallWaveSpeed = rec->waveSpeed / 1000.0f;
    block.jc = 0.4f;
    block.accelSensitivity = {rec->accelSensitivity1, rec->accelSensitivity1, 0.0f, 0.0f};
    block.accelReplay = {1.0f, 1.0f, 1.0f, 1.0f};
    block.strainSensitivity = {rec->strainSensitivity1, rec->strainSensitivity1, 0.0f, 0.0f};
    block.strainReplay = {1.0f, 1.0f, 1.0f, 1.0f};
    block.density = rec->density2;
    block.ratedEnergy = 90.0f;
    block.dropHeight = CCaseCalc::kHammerNotGiven;
    block.hammerWeight = CCaseCalc::kHammerNotGiven;
    block.testTime = 0;
    if (dated) {
        const std::time_t t = LocalTimeOf(rec->testYear, rec->testMonth, rec->testDay, rec->testHour,
                                          rec->testMinute, rec->testSecond);
        if (t != static_cast<std::time_t>(-1))
            block.testTime = static_cast<std::int32_t>(static_cast<std::uint32_t>(t));
    }
    SetTwoPairDefaults(block);
    ApplyTestParams(block);
    SetChannelSelection(true);

    m_pObserver->fileTreeChanged();
    RefreshSideInfo();
    ShowOriginalWaves();
    m_nRecordKind = 1;
    RefreshAfterLoad();
    UpdateTitle();
    return true;
}

bool FrameState::Load000Record(const PdaRecord& rec)
{
    const auto dt = static_cast<float>(static_cast<double>(rec.sampleInterval) / 1000.0);
    // A file of 512 samples is a blow of 512, not one of 1024 ending in zeros.
    const int count = rec.sampleCount == 512 ? 512 : kSamples;
    const bool initialised = m_pBlowRecord->Init(rec.density2, rec.waveSpeed / 1000.0f, rec.waveSpeed / 1000.0f,
                                                 rec.area / 1000.0f, rec.length, count, dt, 1.0f);
    // Both channels of each pair carry the one block of the file.
    // Both are judged on the file's counts, the velocity's before it was
    // differenced into accelerations.
    const auto n = static_cast<std::size_t>(count);
    const std::span<const float> velocityCounts = std::span(rec.velocityCounts).first(std::min(n, rec.velocityCounts.size()));
    const std::span<const float> forceCounts = std::span(rec.forceCounts).first(std::min(n, rec.forceCounts.size()));
    return LoadTwoPairRecord(initialised, {{rec.velocityBlock, rec.velocityBlock},
                                           {rec.accelSensitivity1, rec.accelSensitivity1},
                                           {rec.forceBlock, rec.forceBlock},
                                           {rec.strainSensitivity1, rec.strainSensitivity1},
                                           {velocityCounts, velocityCounts},
                                           {forceCounts, forceCounts}});
}

void FrameState::Fill000Header(PdaRecord& rec) const
{
    const CBlowRecord& blow = *m_pBlowRecord;
    const TestParamBlock& p = m_TestParams;
    rec.area = p.area * 1000.0f;
    rec.waveSpeed = p.overallWaveSpeed * 1000.0f;
    rec.rawSpecificWeight = p.density / 1000.0f;
    // The layout holds 512 or 1024 samples: a blow of 512 keeps its own,
    // any other is taken as 1024 spanning it, at the interval stretched by
    // count / 1024.
    const int count = blow.GetCount();
    const int stored = count == 512 ? 512 : kSamples;
    rec.sampleCount = stored;
    rec.sampleInterval = IntervalUs(blow.GetDt() * static_cast<float>(count) / static_cast<float>(stored));
    // LE is the pile below the gauges, the length the analysis works with;
    // LP the whole pile.
    rec.length = p.testLength;
    rec.pileLength = p.pileLength;
    rec.projectName = m_TestInfo.m_strProjectName;
    rec.pileName = m_TestInfo.m_strPileId;
    CalendarDate date;
    if (ParseDateText(m_TestInfo.m_strTestDate, date)) {
        rec.testYear = date.year;
        rec.testMonth = date.month;
        rec.testDay = date.day;
        int h = -1;
        int m = -1;
        int sec = -1;
        if (ParseClockText(m_TestInfo.m_strTestTime, h, m, sec) && h >= 0 && h <= 23 && m >= 0 && m <= 59 && sec >= 0 && sec <= 59) {
            rec.testHour = h;
            rec.testMinute = m;
            rec.testSecond = sec;
        }
    }
    rec.waveSpeed2 = p.waveSpeed * 1000.0f;
    rec.density1 = p.density;
    rec.density2 = p.density;
    rec.accelSensitivity1 = p.accelSensitivity[0] * 10.0f;
    rec.accelSensitivity2 = p.accelSensitivity[1] * 10.0f;
    const bool equivalent = appSettings().m_nSensorMode == 1;
    rec.strainSensitivity1 = equivalent ? 7.1f : p.strainSensitivity[0];
    rec.strainSensitivity2 = equivalent ? 7.1f : p.strainSensitivity[1];
}

FrameState::NumberedReadBack FrameState::ReadBack000() const
{
    NumberedReadBack back;
    const auto written = std::make_unique<PdaRecord>();
    Fill000Header(*written);
    // Without a whole microsecond the layout has no frequency to write; a
    // wave speed no pile has the reader replaces, and says so.
    back.fault = blowfault::Sampling(std::int64_t{written->sampleInterval}, written->sampleCount);
    if (back.fault.empty())
        back.fault = PileParamCheck::Check(PileParam::OverallWaveSpeed, m_TestParams.overallWaveSpeed);
    if (!back.fault.empty())
        return back;
    const std::string text = CPdaTextConverter::ExportPakText(*written);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const auto read = std::make_unique<PdaRecord>();
    if (!CPdaTextConverter::ImportPdaText(bytes, *read, &back.fault))
        return back;
    CPdaTextConverter::ScalePdaRecord(*read);
    back.fault = CPdaTextConverter::PileFault(*read);
    back.area = read->area / 1000.0f;
    back.density = read->density2;
    // SP holds the density in t/m³ to two decimals (5 kg/m³ at most); from
    // 10.00 on its reader takes it in kN/m³, a tenth of the pile's mass: a
    // density of 9,995 kg/m³ or more is not kept, whatever is written.
    constexpr float kSpRounding = 5.5f;
    if (back.fault.empty() && !(std::fabs(back.density - m_TestParams.density) <= kSpRounding)) {
        char said[240];
        const auto sp = static_cast<double>(read->rawSpecificWeight);
        std::snprintf(said, sizeof said,
                      g_UiLanguage == 1 ? "density %.0f kg/m³ (SP keeps a specific weight in t/m³ below 10 only: %.2f "
                                          "reopens as %.2f kN/m³, %.0f kg/m³)"
                                        : "密度 %.0f kg/m³（SP 只以 t/m³ 保存小于 10 的重度：%.2f 重新打开后为 %.2f "
                                          "kN/m³，即 %.0f kg/m³）",
                      static_cast<double>(m_TestParams.density), sp, sp, static_cast<double>(back.density));
        back.fault = said;
    }
    return back;
}

FrameState::NumberedMerge FrameState::MergeFor000(int strainA, int strainB, int accelA, int accelB) const
{
    const CBlowRecord& blow = *m_pBlowRecord;
    const CChannelSettings& settings = *m_pChannelSettings;
    NumberedMerge merge;
    const int strainChoice = settings.GetBlowStrainChoice(m_nCurrentBlow - 1);
    const int accelChoice = settings.GetBlowAccelChoice(m_nCurrentBlow - 1);
    SplitMeasured(ByChoice(strainChoice, strainA, strainB), strainChoice,
                  [&blow](int k) { return blow.GetStrainChannel(k); }, merge.strain, merge.strainLeftOut);
    SplitMeasured(ByChoice(accelChoice, accelA, accelB), accelChoice,
                  [&blow](int k) { return blow.GetAccelChannel(k); }, merge.accel, merge.accelLeftOut);
    return merge;
}

bool FrameState::SaveAs000File(const std::string& path, int strainA, int strainB, int accelA, int accelB)
{
    const CBlowRecord& blow = *m_pBlowRecord;
    const auto rec = std::make_unique<PdaRecord>();
    Fill000Header(*rec);
    const int count = blow.GetCount();
    const int stored = rec->sampleCount;
    const bool equivalent = appSettings().m_nSensorMode == 1;
    // The layout stores the frequency 1,000,000 / interval and integrates
    // the accelerations over the interval: it needs a whole microsecond.
    if (rec->sampleInterval < 1) {
        ShowInfoBox(g_UiLanguage == 1 ? "The sample interval is below 1 µs, cannot convert!"
                                      : "采样间隔小于1微秒，不能转换");
        return false;
    }

    // One force and one velocity: the mean of the chosen channels that
    // measured the blow, so that a dead gauge does not halve it.
    const NumberedMerge merge = MergeFor000(strainA, strainB, accelA, accelB);
    for (int i = 0; i < stored; ++i) {
        const int j = ResampledIndex(i, count, stored);
        const auto k = static_cast<std::size_t>(i);
        rec->velocityBlock[k] =
            MeanOf(merge.accel, [&](int ch) { return AccelSampleOver(blow, ch, i, count, stored); });
        rec->forceBlock[k] =
            MeanOf(merge.strain, [&](int ch) { return StrainSampleAt(blow, ch, j, equivalent) / 1000.0f; });
    }
    int error = 0;
    if (CPdaTextConverter::ExportPak(*rec, path, &error))
        return true;
    ShowWriteErrorMessage(path, error);
    return false;
}
