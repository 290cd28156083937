// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "TwoPairRecords.h"

#include "BlowInitRefusal.h"
#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "CTestInfo.h"
#include "DateText.h"
#include "FrameObserver.h"
#include "FrameState.h"
#include "PaddedChannel.h"
#include "TestParamBlock.h"

#include <algorithm>
#include <ctime>
#include <limits>

// Reads the first blow's factors for A1 and A2 (channels 0 and 1) and for e1 and e2 (channels 4
// and 5), then zeroes the factor of any channel its choice drops. For example, accelerometer
// choice 2 gives {0, a2}.
ReplayPairs FirstBlowReplayPairs(const CChannelSettings& settings)
{
    const float a1 = settings.GetBlowAdjustFactor(0, 0);
    const float a2 = settings.GetBlowAdjustFactor(0, 1);
    const float e1 = settings.GetBlowAdjustFactor(0, 4);
    const float e2 = settings.GetBlowAdjustFactor(0, 5);
    ReplayPairs pairs;
    switch (settings.GetBlowAccelChoice(0)) {
    case 1:
        pairs.accel = {a1, 0.0f};
        break;
    case 2:
        pairs.accel = {0.0f, a2};
        break;
    default:
        pairs.accel = {a1, a2};
        break;
    }
    switch (settings.GetBlowStrainChoice(0)) {
    case 0:
        pairs.strain = {e1, e2};
        break;
    case 1:
        pairs.strain = {e1, 0.0f};
        break;
    default:
        pairs.strain = {0.0f, e2};
        break;
    }
    return pairs;
}

void LoadPlainTwoPairs(CBlowRecord& blow, std::array<const float*, 2> accel, std::array<float, 2> accelSens,
                       std::array<const float*, 2> strain, std::array<float, 2> strainSens)
{
    // A factor of -1 in all four channels marks that there are no alternative factors. Channels 3
    // and 4 get null samples and a sensitivity of 0.
    const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
    blow.SetAccelData({accel[0], accel[1], nullptr, nullptr}, {accelSens[0], accelSens[1], 0.0f, 0.0f},
                      {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
    blow.SetStrainData({strain[0], strain[1], nullptr, nullptr}, {strainSens[0], strainSens[1], 0.0f, 0.0f},
                       {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
}

// Sets only these words; pile sizes, sensitivities, test time and every other word keep what the
// reader stored.
void SetTwoPairDefaults(TestParamBlock& block)
{
    block.accelPair = {true, true, false, false};
    block.strainPair = {true, true, false, false};
    block.perimeter = kPerimeterNotGiven;
    block.ratio = 0.02f;
    block.sectionShape = 2;
    block.sectionDims = {1.0f, 1.0f, 0.1f, 0.0f};
}

void SetUtcStampTexts(CTestInfo& info, std::int32_t stamp)
{
    info.m_strTestDate = StampDateText(stamp, StampClock::Utc);
    // The construction date is set to the same text as the test date.
    info.m_strConstructionDate = info.m_strTestDate;
    info.m_strTestTime = StampTimeText(stamp, StampClock::Utc);
}

// Breaks the reading down as UTC, then asks the local zone for the moment with the same fields. In
// a zone 8 hours ahead of UTC, a reading that breaks down to 09:30 becomes the moment 8 hours
// earlier, which again shows 09:30 locally. The reading is returned unchanged if the breakdown
// fails, LocalTimeOf returns -1, or the result falls outside int32.
std::int32_t LocalStampOfReading(std::int32_t utcReading)
{
    std::tm tm{};
    if (!BreakDownStamp(utcReading, StampClock::Utc, tm))
        return utcReading;
    const std::time_t local =
        LocalTimeOf(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (local == static_cast<std::time_t>(-1) || local < std::numeric_limits<std::int32_t>::min()
        || local > std::numeric_limits<std::int32_t>::max())
        return utcReading;
    return static_cast<std::int32_t>(local);
}

int ResampledIndex(int i, int count, int samples)
{
    // Computed in 64 bits so count times i cannot overflow, then clamped to count - 1. With count
    // 2048 and 1024 samples, i = 3 gives 6. With count 512 and 1024 samples, i = 3 gives 1, so
    // each sample is used twice.
    const std::int64_t j = static_cast<std::int64_t>(count) * i / samples;
    return static_cast<int>(std::min<std::int64_t>(j, count - 1));
}

float AccelSampleAt(const CBlowRecord& rec, int channel, int j)
{
    const CAccelChannel* ch = rec.GetAccelChannel(channel);
    // A channel the record does not have yields 0; for a channel it has, the curve and its series
    // are read directly.
    return ch != nullptr ? ch->GetAccelCurve()->GetSeries()->ValueAt(j) : 0.0f;
}

float ResampledAcceleration(const CWaveSeries* series, int i, int count, int samples)
{
    if (series == nullptr)
        return 0.0f;
    // Wraps the series in a lambda so that curves and file channels share the same summing.
    return ResampledAccelerationOf([series](int j) { return series->ValueAt(j); }, i, count, samples);
}

float AccelSampleOver(const CBlowRecord& rec, int channel, int i, int count, int samples)
{
    const CAccelChannel* ch = rec.GetAccelChannel(channel);
    return ch != nullptr ? ResampledAcceleration(ch->GetAccelCurve()->GetSeries(), i, count, samples) : 0.0f;
}

float StrainSampleAt(const CBlowRecord& rec, int channel, int j, bool equivalent)
{
    const CStrainChannel* ch = rec.GetStrainChannel(channel);
    if (ch == nullptr)
        return 0.0f;
    // Either curve may be missing, and a missing curve yields 0.
    const CCurveRef* curve = equivalent ? ch->GetEquivalentStrainCurve() : ch->GetStrainCurve();
    return curve != nullptr ? curve->GetSeries()->ValueAt(j) : 0.0f;
}

namespace {

// The channels judged on the file's own samples where the reader
// converted them.
void HearTwoPairs(CBlowRecord& blow, const TwoPairData& data)
{
    // With no heard samples on any channel, the blow keeps judging the samples it loaded.
    if (data.accelHeard[0].empty() && data.accelHeard[1].empty() && data.strainHeard[0].empty()
        && data.strainHeard[1].empty())
        return;
    // Channels 3 and 4 get empty spans, as these records have no such channels.
    blow.HearFileSamples({data.accelHeard[0], data.accelHeard[1], {}, {}},
                         {data.strainHeard[0], data.strainHeard[1], {}, {}});
}

// The pointers passed to the loaders point into these four channels, each built for the blow's
// sample count. The object therefore lives through the whole load call.
struct PaddedPairs {
    PaddedPairs(const TwoPairData& data, int count)
        : a1(data.accel[0], count), a2(data.accel[1], count), e1(data.strain[0], count), e2(data.strain[1], count)
    {
    }
    PaddedChannel a1, a2, e1, e2;
};

} // namespace

bool FrameState::LoadTwoPairRecord(bool initialised, const TwoPairData& data)
{
    CBlowRecord& blow = *m_pBlowRecord;
    // When not initialised the record is refused instead. The observer is told blowLoaded(true)
    // either way, and the return value reports whether the data was loaded.
    if (initialised) {
        const PaddedPairs ch(data, blow.GetCount());
        LoadPlainTwoPairs(blow, {ch.a1.data(), ch.a2.data()}, data.accelSens, {ch.e1.data(), ch.e2.data()},
                          data.strainSens);
        HearTwoPairs(blow, data);
        // Applied only after the channel data is in place, so the current blow's choices and the
        // derived curves recomputed after them work on the new samples.
        blow.SetChannelChoices(m_nCurrentBlow, *m_pChannelSettings);
        blow.UpdateDerivedCurves();
    } else {
        RefuseBlowRecord(blow);
    }
    m_pObserver->blowLoaded(true);
    return initialised;
}

bool FrameState::LoadTwoPairBlow(bool initialised, const TwoPairData& data, int mode, const ReplayPairs& replay,
                                 const Sensitivities& fileSens, const Sensitivities& factors)
{
    CBlowRecord& blow = *m_pBlowRecord;
    // Unlike LoadTwoPairRecord, a refusal here returns at once without notifying the observer.
    if (!initialised) {
        RefuseBlowRecord(blow);
        return false;
    }
    const PaddedPairs ch(data, blow.GetCount());
    LoadTwoPairChannels(blow, mode, {ch.a1.data(), ch.a2.data()}, {ch.e1.data(), ch.e2.data()}, data.accelSens,
                        data.strainSens, replay.accel, replay.strain, fileSens, factors);
    // Mode 1 skips judging the file's own samples.
    if (mode != 1)
        HearTwoPairs(blow, data);
    blow.SetChannelChoices(m_nCurrentBlow, *m_pChannelSettings);
    blow.UpdateDerivedCurves();
    return true;
}
