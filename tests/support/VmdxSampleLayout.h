// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstddef>

// Where the tests patch the bytes of a copy of a sample measured record
// (P07.VMDX, P12.VMD): the test information from byte 50 (the blow count
// at 50 + 64), then the blows from byte 166, each a 284-byte header and
// eight channels of `samples` single floats, the accelerometers A1 to A4
// first, then the strain gauges e1 to e4.
namespace vmdxlayout {

inline constexpr std::size_t kBlowCountAt = 50 + 64;
inline constexpr std::size_t kFirstBlow = 166;
inline constexpr std::size_t kBlowHeaderBytes = 284;
inline constexpr std::size_t kSamples = 1024;

// The bytes of one blow of a record of that many samples to a channel.
constexpr std::size_t BlowBytes(std::size_t samples = kSamples)
{
    return kBlowHeaderBytes + 8 * 4 * samples;
}

// Where blow (from 1) starts.
constexpr std::size_t BlowAt(int blow, std::size_t samples = kSamples)
{
    return kFirstBlow + static_cast<std::size_t>(blow - 1) * BlowBytes(samples);
}

// Where sample (from 0) of channel (0 A1 … 3 A4, 4 e1 … 7 e4) of blow
// (from 1) is stored.
constexpr std::size_t SampleAt(int blow, int channel, int sample = 0, std::size_t samples = kSamples)
{
    return BlowAt(blow, samples) + kBlowHeaderBytes
           + 4 * (static_cast<std::size_t>(channel) * samples + static_cast<std::size_t>(sample));
}

// Checked by hand against the offsets the record's format gives.
static_assert(SampleAt(1, 5, 300) == 166 + 284 + 4 * (5 * 1024 + 300));
static_assert(BlowAt(7) == 166 + 6 * (284 + 32 * 1024));

} // namespace vmdxlayout
