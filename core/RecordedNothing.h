// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A gauge that recorded nothing (a broken cable, a sensor not fitted but
// left with its sensitivity) leaves a channel of zeros, or of one value
// throughout, flickering at most by the last digit its record can hold.
// Such a channel is no measurement: averaged with a live gauge it halves the
// blow, alone it gives CASE values and a fit of zeros.
//
// The samples are judged in the units their record stores them in, where
// its resolution lies; the sensitivity scales samples and resolution alike.

// The step of the samples' coding, read from the samples themselves: the
// largest of 1, 0.1, ... 1e-6 of which every sample is a whole multiple (a
// converter's counts, a text format's last decimal), else the spacing of
// single-precision floats at the largest sample, so that a record of plain
// floats counts only a constant as nothing. A step is read only from three
// levels or more: two alone may be a converter flickering by one step or a
// single spike, and a spike is a measurement. 0 for no samples or a sample
// that is no finite number.
double SampleResolution(std::span<const float> samples);

// Whether the samples recorded nothing: after their zero line (any constant
// offset) they stay within one step of their coding (SampleResolution)
// either side of it. A
// single spike of a live converter is no flicker of its last digit, and a
// blow quiet for its first samples moves later: both are measurements.
// False for no samples and for samples that are no finite numbers (readers
// refuse those with their own reason).
bool RecordedNothing(std::span<const float> samples);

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

// A table of blows: the note of each blow worked without a channel that
// recorded nothing, a line a blow ("Blow 3: Channel e2 recorded nothing
// ..."); empty when no blow was.
struct BlowSilentChannels {
    int blow = 0;
    SilentChannels silent;
};
std::string SilentChannelsBlowsText(const std::vector<BlowSilentChannels>& blows, bool chinese);
