// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// A cursor over a byte buffer that knows where the buffer ends. Every read
// checks that enough bytes remain before it copies; a read that would pass
// the end copies nothing, leaves its output unchanged and puts the cursor
// into a failed state that every later read keeps, so a parser may read a
// whole block and test ok() once. Values are little-endian, as in every data
// file of the program.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : m_Data(data) {}

    std::size_t size() const { return m_Data.size(); }
    std::size_t offset() const { return m_nOffset; }
    std::size_t remaining() const { return m_Data.size() - m_nOffset; }
    bool ok() const { return m_bOk; }

    // Moves to an absolute offset; an offset past the end fails.
    bool seek(std::size_t offset);
    bool skip(std::size_t count);

    bool readBytes(std::span<std::uint8_t> out);
    bool readBytes(std::span<char> out);
    bool readU8(std::uint8_t& value);
    bool readU16(std::uint16_t& value);
    bool readI16(std::int16_t& value);
    bool readU32(std::uint32_t& value);
    bool readI32(std::int32_t& value);
    bool readF32(float& value);
    bool readF64(double& value);
    // A run of floats, checked once: the sample arrays of the result records
    // are tens of thousands of them.
    bool readF32s(std::span<float> values);
    // A fixed-width ANSI text field: at most width bytes, ending at the first
    // zero byte, decoded into the program's UTF-8 text.
    bool readText(std::size_t width, std::string& text);

private:
    // Checks that count bytes remain; on failure marks the cursor failed.
    bool take(std::size_t count);

    std::span<const std::uint8_t> m_Data;
    std::size_t m_nOffset = 0;
    bool m_bOk = true;
};
