// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A gauge that recorded nothing (a broken cable, a sensor not fitted but
// left with its sensitivity, a cable cut before the impact) leaves a
// channel that, from the impact on, stays within its own noise or holds one
// level: zeros, an offset, a converter flickering by its last counts,
// electrical noise, a lone spike, a jump to a level that never moves again.
// Such a channel is no measurement: averaged with a live gauge it halves the
// blow, alone it gives CASE values and a fit of nothing.
//
// A live channel is never taken for one: a gauge reading a tenth of its
// partner (bending) leaves its noise for as long as the blow lasts, a quiet
// accelerometer likewise, and a spike of a live channel is neither its
// noise nor its blow.
//
// The samples are judged as the file holds them (counts before any
// conversion), where the coding's step lies; every rule below is relative
// to the channel's own noise, so a sensitivity changes nothing.

// The step of the samples' coding, read from the samples themselves: the
// largest of 1, 0.1, ... 1e-6 of which every sample is a whole multiple (a
// converter's counts, a text format's last decimal), else the spacing of
// single-precision floats at the largest sample. A step is read only from
// three levels or more: two alone may be one step or a single spike. 0 for
// no samples or a sample that is no finite number.
double SampleResolution(std::span<const float> samples);

// What a channel's samples show of themselves, worked once for every
// question the record asks of them: the coding's step and the noise from
// sample to sample, the level it holds at rest, and its largest excursion
// held over several samples, where that begins and ends.
struct ChannelLook {
    std::size_t count = 0;
    bool finite = true;      // every sample a finite number
    double step = 0.0;       // of the coding (SampleResolution)
    double noise = 0.0;      // sample-to-sample noise, at least one coding step
    double zero = 0.0;       // the level at rest: at the start, else at the end
    double strength = 0.0;   // largest held excursion / noise
    int departure = -1;      // where the excursion leaves the noise around zero
    int end = -1;            // the sample after the excursion's last held one
    bool holdsLevel = false; // the excursion holds one level: a jump, no blow
    // Where a channel that holds one level from its first sample and
    // another to its last (holdsLevel, standing out of its noise) leaves
    // the first: -1 for any other.
    int leftAt = -1;
    // Such a channel comes to a level nearer the stored zero than the one
    // it left: a top falling back to rest, not a step away from it.
    bool leavesForZero = false;
    // The first sample stands off the rest the record's end shows: the
    // record begins on the channel's pulse.
    bool begunOn = false;
    // Where a channel that holds no excursion out of its noise has its
    // one sample furthest off the zero line, where that lies as far off as
    // a blow would: -1 for any other.
    int spike = -1;
    // Where a channel none of whose excursions stands out of its noise has
    // a pulse whose power does (a soft blow in wide noise), the rest of the
    // record quiet: its first sample and the sample after its last; -1 for
    // any other.
    int softFrom = -1;
    int softEnd = -1;
};
ChannelLook LookAt(std::span<const float> samples);

// The blow in a record: from the first sample on which any channel that
// stands out of its noise leaves its rest (the impact) to the sample after
// the last on which one of them is still held off it. impact -1 when no
// channel leaves its noise.
//
// A record whose trigger came late may begin on the flat top of its pulse:
// each channel that measured it holds one level from the first sample and
// leaves it where the blow falls, the force and the velocity together (a
// stored velocity or ZV steps with the force, an accelerometer records the
// fall as a spike). Alone, such a channel is a jump: one level left once.
// Where two channels leave their levels (or spike) on the same samples,
// that is the blow's fall, `fall`, and where no channel stands out of its
// noise otherwise the blow is found there. Where a channel that stands out
// begins on its pulse, the blow began before the record (impact 0), and a
// channel that leaves its level while it lasts is on that pulse's top. A
// level one channel alone leaves is a jump wherever it lies: no blow.
// Where no channel stands out of its noise and no fall is found, a soft
// blow is where the first channel's pulse stands out by its power.
struct RecordBlow {
    int impact = -1;
    int end = -1;
    int fall = -1;
    // Found by the power of soft pulses alone: a channel measured it where
    // its own pulse stands out so over the blow.
    bool soft = false;
};
RecordBlow BlowOfRecord(std::span<const ChannelLook> looks);

// The sample at which the blow strikes a record's channels
// (BlowOfRecord(...).impact of their looks).
int BlowImpactIndex(std::span<const std::span<const float>> channels);

// Whether a channel's samples measured the blow of its record. Its zero
// line and noise are read where the record is at rest: before the impact,
// or, where the record begins with the blow, at its end when that is at
// rest; else only its own steps and coding tell the noise, never samples
// of the pulse. From the impact on it must leave its noise around one
// level for longer than a spike, or its power over its own pulse must
// stand out of the power of whatever rest the record shows (the samples
// before the impact, however few, and its end past the blow where that is
// at rest) by the statistics of its samples (a soft blow in wide noise);
// a spike counts in neither. A channel that holds one level from its first
// sample and another to its last measured the blow only where the blow
// falls there or lasts there on a pulse the record begins on; a lone sample
// far off, only where the blow falls on it. False for no samples and, with
// no impact, for every channel. Samples that are no finite numbers count as
// measured: the readers refuse those with their own reason.
bool MeasuredTheBlow(std::span<const float> samples, const ChannelLook& look, RecordBlow blow);
// The same with the blow's end unknown: the judgement reads to the end of
// the record.
bool MeasuredTheBlow(std::span<const float> samples, int impact);

// The benchmark of a drive weighs the judgement by running the drive with
// it and without it; nothing else turns it off. Off, no channel's samples
// are looked at and every channel with samples counts as measured.
void SetChannelJudgementOn(bool on);
bool ChannelJudgementOn();

// Every channel of a record judged: whether each measured the blow.
std::vector<bool> MeasuredChannels(std::span<const std::span<const float>> channels);

// One curve judged alone (a stored force or ZV): the blow's impact read
// from the curves given with it.
bool RecordedNothing(std::span<const float> samples);
bool RecordedNothing(std::span<const float> samples, std::span<const std::span<const float>> record);

// What "recorded nothing" means, as the texts below say it after the
// channels: " (from the impact on, its samples stay within ...)".
const char* MissingWaveReason(bool chinese);

// Channels by name, bit k of bits for channel k + 1 with the given prefix
// ('e' for strain, 'A' for accelerometers), joined as the language joins a
// list: "A1", "A1 and A2", "e1, e2 and e3"; "A1、A2" in Chinese.
std::string ChannelNamesOf(std::uint8_t bits, char prefix, bool chinese);

// Names as a sentence lists them: "EMX", "EMX and DMX", "EMX, DMX and
// BTA"; Chinese "EMX、DMX".
std::string NamesListed(const std::vector<std::string>& names, bool chinese);

// What the texts below name: the channels that recorded nothing, bit k for
// channel k + 1, strain channels (e1..e4) for the force and accelerometers
// (A1..A4) for the velocity.
struct SilentChannels {
    std::uint8_t force = 0;
    std::uint8_t velocity = 0;
    bool Any() const { return force != 0 || velocity != 0; }
};

// Why a blow has no CASE value when no channel with data gives its force
// (noForce) or its velocity (noVelocity): the channels that recorded
// nothing by name, else that the blow has no such channel ("the force
// channels e1 and e2 recorded nothing (...), so the blow has no CASE
// value"). Empty when neither wave is missing.
std::string MissingWaveFault(bool noForce, bool noVelocity, SilentChannels silent, bool chinese);

// The channels that recorded nothing and were left out of a blow whose
// other channels measured it, a sentence: "Channel e2 recorded nothing and
// is left out of the force (...)." Empty when there are none.
std::string SilentChannelsNote(SilentChannels silent, bool chinese);

// A table of blows: the note of the blows worked without a channel that
// recorded nothing, a line for each set of channels, naming the blows that
// lacked it ("Blow 3: Channel e2 recorded nothing ...", "Blows 1–20:
// ..."), so that a gauge dead through a drive is said once; empty when no
// blow was.
struct BlowSilentChannels {
    int blow = 0;
    SilentChannels silent;
};
std::string SilentChannelsBlowsText(const std::vector<BlowSilentChannels>& blows, bool chinese);
