// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdint>
#include <span>
#include <string>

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
