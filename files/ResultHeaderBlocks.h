// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ByteReader;
class ByteWriter;
class CTestInfo;

// The two blocks that open both result records (.cas/.cas2 and .fit): a
// 24-byte tag block and the 232-byte test-information block. Texts are
// fixed-width ANSI fields kept as their raw bytes, so that a record read
// from a file is written back unchanged.

// Tag block: char[20] tag text, u32 version word.
struct ResultTagBlock {
    static constexpr std::size_t kSize = 24;

    std::array<char, 20> tag{};
    std::uint32_t version = 0;

    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // The tag text up to its terminator (the whole field when it has none).
    std::string_view TagText() const;
    // Stores the text zero-padded; it must fit with its terminator.
    void SetTagText(std::string_view text);
};

// Test-information block.
struct ResultInfoBlock {
    static constexpr std::size_t kSize = 232;

    std::array<char, 50> projectName{};      // 0
    std::array<char, 50> testCompany{};      // 50
    std::array<char, 20> operatorName{};     // 100
    std::array<char, 32> testDate{};         // 120
    std::array<char, 20> constructionDate{}; // 152
    std::array<char, 20> pileId{};           // 172
    std::array<char, 40> instrumentModel{};  // 192

    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // The texts of the frame's test information, each cut to its field.
    void SetFromTestInfo(const CTestInfo& info);
    // A test information with the block's texts and a blow count of 1; the
    // test time is left empty.
    CTestInfo ToTestInfo() const;
    // The first of the two dates that no test has (DateFault); empty when
    // both are dates a record holds or texts that name no date.
    std::string DateFault() const;
};

// The test time text of a result record that stores none (a fit record, an
// older CASE record): shown and reported as no time, where "/" stands for a
// value the record does not hold, never as the clock's time of opening.
inline constexpr const char* kNoTestTimeText = "/";

// The test time of the parameter block (seconds since 1970) from a header's
// test date (any form, MathOperation::ReadDate) and clock time, read by
// the one rule of every reader (ReadClockText: 24:00:00 is the next day's
// midnight) as local time; a record that holds no time of day (kNoTestTimeText)
// keeps its day's start. 0 when the date names no day: the record's date is
// never made today's.
std::int32_t ResultTestTimeSeconds(const std::string& testDate, const std::string& testTime);
// A header's test date and clock texts as every reader reads them
// (ReadClockText): a clock carried (24:00:00, a 60th minute or second)
// moves the date to the day it names and the clock to the time ("0:0:0");
// a clock that is no time of day (24:30:00, 99:99:99, -1:00:00, none)
// becomes kNoTestTimeText. A clock read as it stands keeps its text.
void CarryTestClock(std::array<char, 32>& testDate, std::array<char, 32>& testTime);

// The channel tables both result records keep after their curves: the
// accelerometers' sensitivities, replay factors and pair flags, then the
// strain gauges'.
void ReadChannelTables(ByteReader& in, std::span<float, 4> accelSens, std::span<float, 4> accelReplay,
                       std::span<std::uint32_t, 4> accelPair, std::span<float, 4> strainSens,
                       std::span<float, 4> strainReplay, std::span<std::uint32_t, 4> strainPair);
void WriteChannelTables(ByteWriter& out, std::span<const float, 4> accelSens, std::span<const float, 4> accelReplay,
                        std::span<const std::uint32_t, 4> accelPair, std::span<const float, 4> strainSens,
                        std::span<const float, 4> strainReplay, std::span<const std::uint32_t, 4> strainPair);

template <class Block>
void ReadChannelTables(ByteReader& in, Block& b)
{
    ReadChannelTables(in, b.accelSens, b.accelReplay, b.accelPair, b.strainSens, b.strainReplay, b.strainPair);
}

template <class Block>
void WriteChannelTables(ByteWriter& out, const Block& b)
{
    WriteChannelTables(out, b.accelSens, b.accelReplay, b.accelPair, b.strainSens, b.strainReplay, b.strainPair);
}

// Writes a result record's image atomically. A failure is reported with
// the record's own words first, then what failed and why; false then.
bool SaveResultImage(const std::string& path, const std::vector<std::uint8_t>& image);
