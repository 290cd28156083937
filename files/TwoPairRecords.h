// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstdint>
#include <span>

class CBlowRecord;
class CWaveSeries;
class CChannelSettings;
class CTestInfo;
struct TestParamBlock;

// What the loaders and writers of the single-blow records with two
// accelerometers and two strain gauges (QTV, W01, X01, numbered text) have
// in common.

// The samples and sensitivities of a record's two pairs, as read.
struct TwoPairData {
    std::array<std::span<const float>, 2> accel;
    std::array<float, 2> accelSens{};
    std::array<std::span<const float>, 2> strain;
    std::array<float, 2> strainSens{};
    // The samples as the file holds them, where the reader converted them
    // before loading (counts, velocities): the channels are judged on these.
    // Empty: the loaded samples are the file's own.
    std::array<std::span<const float>, 2> accelHeard;
    std::array<std::span<const float>, 2> strainHeard;
};

// The replay factors a record of this kind is loaded with: those of the
// first blow, of the channels its choices leave in use.
struct ReplayPairs {
    std::array<float, 2> accel{};
    std::array<float, 2> strain{};
};
// Accelerometer choice 1 keeps the first channel, 2 the second, any other
// both. Unlike the accelerometers, any strain choice other than 0 and 1
// keeps only the second gauge.
ReplayPairs FirstBlowReplayPairs(const CChannelSettings& settings);

// Makes the two pairs the record's channels 1 and 2 with unit replay
// factors and no alternative factors (the plain load of a record just
// read). The curves must hold the record's count of samples.
void LoadPlainTwoPairs(CBlowRecord& blow, std::array<const float*, 2> accel, std::array<float, 2> accelSens,
                       std::array<const float*, 2> strain, std::array<float, 2> strainSens);

// The words every such record leaves the same: the first two channels of
// each kind in use, a unit perimeter, ratio 0.02 and the default section.
void SetTwoPairDefaults(TestParamBlock& block);

// The record's date, construction date and clock time from a stamp that
// holds the analyser's wall clock as if it were UTC: broken down as UTC,
// it shows the reading as stored.
void SetUtcStampTexts(CTestInfo& info, std::int32_t stamp);
// The moment a reading counted as UTC (a W01 or X01 stamp) names in the
// local zone, as the parameter block keeps every record's test time: the
// driving table, the workbooks and the writers break it down locally and
// so show the reading the side panel shows. The stamp itself when the
// reading names no local time.
std::int32_t LocalStampOfReading(std::int32_t utcReading);

// Sample i of samples taken from a blow of count samples: every sample
// when the counts agree, every second or fourth from a longer blow, each
// twice from a shorter one.
int ResampledIndex(int i, int count, int samples);

// Sample j of a channel's curve; 0 for a channel outside 0..3 or without
// the curve. The strain value is that of the equivalent strain curve when
// equivalent is set.
float AccelSampleAt(const CBlowRecord& rec, int channel, int j);
// Sample i of an acceleration resampled from count samples to samples.
// From a longer blow it is the acceleration over the span of samples it
// stands for (their sum over the kept interval): the velocity the kept
// samples integrate to is then the blow's own at every kept sample, where
// a pick of every second sample would drop the change of velocity of the
// others. From a blow no longer than kept, the sample picked.
float ResampledAcceleration(const CWaveSeries* series, int i, int count, int samples);
// The same of samples read through sample(j), j from 0 to count - 1: one
// resampling for the curves of the record and the channels of a file.
template <class SampleAt>
float ResampledAccelerationOf(const SampleAt& sample, int i, int count, int samples)
{
    if (count < 1 || samples < 1)
        return 0.0f;
    const int last = ResampledIndex(i, count, samples);
    if (count <= samples)
        return sample(last);
    const int first = i > 0 ? ResampledIndex(i - 1, count, samples) + 1 : 0;
    double sum = 0.0;
    for (int j = first; j <= last; ++j)
        sum += static_cast<double>(sample(j));
    return static_cast<float>(sum * static_cast<double>(samples) / static_cast<double>(count));
}
float AccelSampleOver(const CBlowRecord& rec, int channel, int i, int count, int samples);
float StrainSampleAt(const CBlowRecord& rec, int channel, int j, bool equivalent);
