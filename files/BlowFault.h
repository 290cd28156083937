// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

struct PileBlowParams;

// Why what a record states of one blow cannot be a measured blow: a short
// reason in the interface language for the message that refuses the file
// or the blow, empty when the blow can be one. A damaged blow shown as if
// it were sound reads as a pile (flat waves, integrity class I, capacities
// no pile has), so every reader asks before it shows a blow.
namespace blowfault {

// The sampling every instrument of the program's records stays within:
// from 1 MHz down to 100 Hz.
constexpr std::int64_t kMinIntervalUs = 1;
constexpr std::int64_t kMaxIntervalUs = 10000;
constexpr int kMaxSamples = 4096;

// The sample interval in microseconds and the count of samples per channel:
// a whole number of microseconds as an integer field stores it, or a
// float as the formats that store milliseconds give it.
std::string Sampling(std::int64_t intervalUs, std::int64_t count);
std::string Sampling(float intervalUs, std::int64_t count);
// The blow's sampling (its interval dt in milliseconds), then its pile: the
// first of the two that no measured blow has.
std::string SamplingAndPile(const PileBlowParams& blow);
// The first channel whose sensitivity or replay factor no transducer has:
// "channel A1: sensitivity nan (at most 1000000 in size)". A channel the
// record does not use may give 0 for both.
struct ChannelGain {
    const char* channel; // "A1", "e2"
    float sensitivity = 0.0f;
    float replay = 1.0f;
};
std::string Gains(std::span<const ChannelGain> channels);
// The same for a record of four pairs (A1 to A4, e1 to e4) and for one of
// two pairs with unit replay factors (A1, A2, e1, e2).
std::string FourPairGains(const std::array<float, 4>& accelSens, const std::array<float, 4>& accelReplay,
                          const std::array<float, 4>& strainSens, const std::array<float, 4>& strainReplay);
std::string TwoPairGains(const std::array<float, 2>& accelSens, const std::array<float, 2>& strainSens);
// The first sample that is not a finite number; block names the curve
// ("force", "velocity", "channel 3") in English, blockZh in Chinese.
std::string Samples(std::span<const float> samples, const char* block, const char* blockZh);
// A block of samples the file ends inside of.
std::string CutBlock(const char* block, const char* blockZh, int read, int expected);

// The reason of one blow of a record of several: "blow 1: ...".
std::string OfBlow(int blow, const std::string& fault);
// The message for blows first..last of the record at path that cannot be
// shown and are marked invalid, with the first one's reason.
std::string MarkedInvalid(const std::string& path, int first, int last, const std::string& fault);

} // namespace blowfault
