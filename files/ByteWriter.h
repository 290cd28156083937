// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Builds a block of a data file in memory, little-endian, so that a writer
// can hand the finished block to the file in one write.
class ByteWriter {
public:
    ByteWriter() = default;

    const std::vector<std::uint8_t>& data() const { return m_Data; }
    std::size_t size() const { return m_Data.size(); }
    void reserve(std::size_t bytes) { m_Data.reserve(bytes); }
    void clear() { m_Data.clear(); }

    void writeBytes(std::span<const std::uint8_t> bytes);
    void writeBytes(std::span<const char> bytes);
    void writeZeros(std::size_t count);
    void writeU8(std::uint8_t value);
    void writeU16(std::uint16_t value);
    void writeI16(std::int16_t value);
    void writeU32(std::uint32_t value);
    void writeI32(std::int32_t value);
    void writeF32(float value);
    void writeF64(double value);
    // A run of floats, grown once: the sample arrays of the result records
    // are tens of thousands of them.
    void writeF32s(std::span<const float> values);
    // A fixed-width ANSI text field: the text in the file code page, cut
    // between characters so that it and its terminating zero fit, the rest of
    // the field zero.
    void writeText(std::size_t width, const std::string& text);

private:
    std::vector<std::uint8_t> m_Data;
};
