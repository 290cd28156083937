// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ByteWriter.h"

#include "ProgramUtils.h"

#include <bit>
#include <cstring>

// The buffer only grows: no write can fail, and each value is appended after the last.
void ByteWriter::writeBytes(std::span<const std::uint8_t> bytes)
{
    m_Data.insert(m_Data.end(), bytes.begin(), bytes.end());
}

void ByteWriter::writeBytes(std::span<const char> bytes)
{
    // Each char is cast one by one, so bytes above 0x7F keep their values whether char is signed
    // or not.
    for (const char c : bytes)
        m_Data.push_back(static_cast<std::uint8_t>(c));
}

void ByteWriter::writeZeros(std::size_t count)
{
    m_Data.insert(m_Data.end(), count, std::uint8_t{0});
}

void ByteWriter::writeU8(std::uint8_t value)
{
    m_Data.push_back(value);
}

void ByteWriter::writeU16(std::uint16_t value)
{
    // Low byte first, the order ByteReader::readU16 reads.
    m_Data.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    m_Data.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::writeI16(std::int16_t value)
{
    writeU16(static_cast<std::uint16_t>(value));
}

void ByteWriter::writeU32(std::uint32_t value)
{
    // Shifts of 0, 8, 16 and 24 write 0x12345678 as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        m_Data.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFu));
}

void ByteWriter::writeI32(std::int32_t value)
{
    writeU32(static_cast<std::uint32_t>(value));
}

void ByteWriter::writeF32(float value)
{
    writeU32(std::bit_cast<std::uint32_t>(value));
}

void ByteWriter::writeF32s(std::span<const float> values)
{
    const std::size_t start = m_Data.size();
    // The buffer is sized once for the whole run, then filled in place: the host's own floats are
    // copied on a little-endian host, and each float's bits are written low byte first otherwise.
    m_Data.resize(start + 4 * values.size());
    std::uint8_t* p = m_Data.data() + start;
    if constexpr (std::endian::native == std::endian::little) {
        // The files are little-endian: a run is the host's own floats.
        if (!values.empty())
            std::memcpy(p, values.data(), 4 * values.size());
    } else {
        for (const float v : values) {
            const auto bits = std::bit_cast<std::uint32_t>(v);
            for (int shift = 0; shift < 32; shift += 8)
                *p++ = static_cast<std::uint8_t>((bits >> shift) & 0xFFu);
        }
    }
}

void ByteWriter::writeF64(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // Low word first, then high word, as ByteReader::readF64 reads them back.
    writeU32(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
    writeU32(static_cast<std::uint32_t>(bits >> 32));
}

void ByteWriter::writeText(std::size_t width, const std::string& text)
{
    const std::size_t start = m_Data.size();
    // The field is zeroed to exactly width bytes before the text goes in, so it always takes width
    // bytes and any byte the text leaves unwritten stays zero; a width of zero writes nothing.
    m_Data.resize(start + width, 0);
    if (width > 0)
        CStringToAnsiField(reinterpret_cast<char*>(m_Data.data() + start), width, text);
}
